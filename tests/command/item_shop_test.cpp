// The shop: what it offers the player's officer, the purchase through its dialog, the sale
// through the item list, and the money and the shop's slots afterwards.
#include "command/item_shop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "command/command_frame.h"
#include "screens/commands/player_dispatch.h"
#include "dialogs/item_kounyuu_dlg.h"
#include "rules/item.h"
#include "tests/support/record_list_player.h"
#include "tests/command/message_log.h"
#include "tests/rules/command_fixture.h"
#include "turn/item_stock.h"
#include "ui/system/yes_no_box.h"

namespace zorel::test {
namespace {

using W = World;

// The products are lock numbers 52 for buying and 53 for selling. Each check has its own lock, and
// both refuse with M12528.
constexpr int kPurchaseLock = 6 * 8 + 4;
constexpr int kSaleLock = 6 * 8 + 5;
constexpr int kWine = 22;
// Stands for an empty shop slot in the lists built by Slots, where the game state stores 0xFFFF,
// and is also compared with GetOwnerId for an item nobody owns.
constexpr int kShopNone = -1;

// One queue shared by all the tests, which is why TearDown empties it: an answer left unused would
// otherwise go to the next test's first question.
std::deque<bool>& YesNoAnswers() {
    static std::deque<bool> answers;
    return answers;
}

// Hands out the scripted answers in order. With the queue empty the answer is no, so a question a
// test did not expect cannot confirm a sale.
bool AnswerYesNo(const char*) {
    if (YesNoAnswers().empty()) return false;
    const bool yes = YesNoAnswers().front();
    YesNoAnswers().pop_front();
    return yes;
}

// One item of the fixture.
struct SItemRow {
    // The id is also the item's index in the game's table. A price of -1 marks an item without a
    // price, which is neither offered nor sold.
    int id;
    int kind;
    int price;
    int value;
    bool everyday;
};

// Sets up one customer, Zhang, in Xinye with 1000 money, an emptied item table and five empty shop
// slots. Tests add items, then place them in slots for a purchase or give them an owner for a
// sale. The purchase dialog, the item list and the yes/no box are all scripted, and results are
// read from the owners, the money, the slots and the message, sound and call logs.
class ItemShopTest : public CommandRulesTest {
protected:
    ScopedItemListPlayer itemList_;
    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        for (int id = 12274; id <= 12285; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id) + " {i0} {i1}";
        // These two messages take a city, not a number; the directive puts it in an integer slot
        // so that the text shows its id, "c3" for Xinye.
        messages[12274] = "M12274{set i9 c0} c{i9}";
        messages[12282] = "M12282{set i9 c0} c{i9}";
        messages[12528] = "M12528";
        LoadMessages(messages);
        world.SetPlayer(W::kZhang);
        world.Officer(W::kZhang).SetPresentCityId(W::kXinye);
        world.Game().player.money = 1000;
        // Every item is cleared, so that only those a test adds can turn up in an offer or a sale
        // list. The id is set to the index because the tests compare lists by id.
        for (std::size_t n = 0; n < CItem::kCount; ++n) {
            CItem& item = world.Game().items[n];
            item.id = static_cast<std::uint16_t>(n);
            item.Clear();
        }
        world.Game().state.offeredItemId.fill(0xFFFF);
        // The double already in place is kept and put back in TearDown, not simply removed, since
        // this fixture did not install it.
        savedYesNo_ = GetYesNoBoxDouble();
        InstallYesNoBoxDouble(AnswerYesNo);
        // The purchase dialog cancels unless a test chooses in it.
        InstallItemKounyuuDialogDouble([](SItemKounyuuDlgParam&) { return false; });
        StartCallLog();
        (void)TakeMessageLog();
        (void)TakeSoundLog();
    }
    void TearDown() override {
        StopCallLog();
        InstallYesNoBoxDouble(savedYesNo_);
        YesNoAnswers().clear();
        InstallItemKounyuuDialogDouble(nullptr);
        itemList_.ChooseMany({});
        itemList_.runs.clear();
        CommandRulesTest::TearDown();
    }

    CItem& Item(int id) { return world.Game().items[static_cast<std::size_t>(id)]; }
    // Fills in a cleared item and leaves its owner and hold state alone. The price goes through a
    // signed 16-bit type, so -1 is stored as 0xFFFF.
    void AddItem(const SItemRow& row) {
        CItem& item = Item(row.id);
        item.itemKind = static_cast<std::uint8_t>(row.kind);
        item.valueA = static_cast<std::uint16_t>(static_cast<std::int16_t>(row.price));
        item.codeE = static_cast<std::uint8_t>(row.value);
        item.codeF = row.everyday ? 1 : 0;
    }
    // The five shop slots, -1 for an empty one.
    void Stock(std::vector<int> ids) {
        // Slots beyond the given ids stay empty. There are five, and the loop does not check the
        // count, so a test must not pass more.
        auto& slots = world.Game().state.offeredItemId;
        slots.fill(0xFFFF);
        for (std::size_t n = 0; n < ids.size(); ++n) slots[n] = ids[n] < 0 ? 0xFFFF : static_cast<std::uint16_t>(ids[n]);
    }
    [[nodiscard]] std::vector<int> Slots() {
        std::vector<int> ids;
        for (const std::uint16_t id : world.Game().state.offeredItemId) ids.push_back(id == 0xFFFF ? kShopNone : id);
        return ids;
    }
    // Changes the owner only; an item that also stands in a shop slot stays there. Passing kNone
    // makes it ownerless again.
    void Own(int item, int officer) { Item(item).ownerId = static_cast<std::uint16_t>(officer); }
    [[nodiscard]] static std::vector<int> Ids(const std::vector<CItem*>& items) {
        std::vector<int> ids;
        for (const CItem* item : items) ids.push_back(item->id);
        return ids;
    }
    [[nodiscard]] static std::vector<int> Offer(bool rareGoods) {
        std::vector<CItem*> list;
        ListShopItems(list, rareGoods);
        return Ids(list);
    }
    // The purchase dialog picks these items of its offer (none: cancel).
    static void ChooseInDialog(std::vector<int> ids, bool ok = true) {
        // Picks only from what the command really offered, in the order of the offer, so asking
        // for an item outside it chooses nothing. The ids are captured by value because the double
        // is called after this function has returned.
        InstallItemKounyuuDialogDouble([ids, ok](SItemKounyuuDlgParam& param) {
            for (CItem* item : param.offered)
                if (std::find(ids.begin(), ids.end(), item->id) != ids.end()) param.chosen.push_back(item);
            return ok;
        });
    }
    [[nodiscard]] static bool Logged(const std::vector<std::string>& log, const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    YesNoBoxDouble savedYesNo_ = nullptr;
};

// Each item fails at most one condition: 2 is not everyday, 4 has no price, 5 has an owner and 6
// is held. Every refusal can thus be traced to its cause.
TEST_F(ItemShopTest, TheOfferKeepsToTheSlotsAndLeavesOutWhatIsNotForSale) {
    AddItem({1, 3, 100, 10, true});
    AddItem({2, 4, 200, 20, false});
    AddItem({3, 5, 300, 30, true});
    AddItem({4, 6, -1, 30, true});
    AddItem({5, 7, 50, 5, true});
    AddItem({6, 8, 60, 5, true});
    Own(5, W::kGuan);
    Item(6).holdState = 1;
    Stock({3, 4, 5, 1, 2});
    EXPECT_EQ(Offer(false), (std::vector<int>{3, 1})) << "everyday items only, in slot order";
    EXPECT_EQ(Offer(true), (std::vector<int>{3, 1, 2})) << "rare goods: every item in the slots";
    // The empty slot in the middle is skipped and does not end the list, so item 1 behind it is
    // still found.
    Stock({6, -1, 1});
    EXPECT_EQ(Offer(true), (std::vector<int>{1})) << "a held item is not in the shop";
    Item(1).codeI = static_cast<std::uint8_t>(W::kXinye);
    EXPECT_TRUE(Offer(true).empty()) << "nor one in a city's store";
    world.SetPlayer(TestWorld::kNone);
    Stock({3});
    EXPECT_TRUE(Offer(true).empty()) << "no player's officer";
}

TEST_F(ItemShopTest, WineIsNeverOfferedBelowTwenty) {
    AddItem({1, kWine, 100, 10, true});
    AddItem({2, 3, 100, 10, true});
    Stock({1, 2});
    struct Case {
        int birthYear;
        std::vector<int> offer;
    };
    // The limit lies between the birth years 181 and 182: the officer born in 182 is still too
    // young, the one born in 181 is just old enough. Only the wine drops out; the other item stays
    // on offer.
    for (const Case& c : {Case{182, {2}}, Case{181, {1, 2}}, Case{150, {1, 2}}}) {
        SCOPED_TRACE(c.birthYear);
        world.Officer(W::kZhang).birthYear = static_cast<std::int16_t>(c.birthYear);
        EXPECT_EQ(Offer(true), c.offer);
    }
}

TEST_F(ItemShopTest, TheSpecialItemShowsInAThirdOfTheOtherCities) {
    // 21 + 22 + 8 is 0 modulo 3, as are the home city 3 and the city 6 where its officer stands.
    const int special = 8;
    const int standing = 6;
    // Not an everyday item, so when Offer(false) shows it, that is due to its special status and
    // not to the ordinary rule.
    AddItem({special, 3, 500, 40, false});
    Stock({special});
    world.Officer(W::kGuan).SetPresentCityId(standing);
    // The last argument is its counter: at 5 the special rule applies, at 100 it no longer does.
    SetDesignatedItem(special, W::kGuan, 5);
    const int home = world.Officer(W::kGuan).cityId;
    // The count below relies on this: home city 3 and city 6 are both multiples of 3, so each
    // takes one away from the cities that would show the item.
    ASSERT_EQ(home, W::kXinye);
    int shown = 0;
    for (int city = 0; city < CCity::kCount; ++city) {
        world.Officer(W::kZhang).SetPresentCityId(city);
        const bool expected = city != home && city != standing && city % 3 == 0;
        EXPECT_EQ(Offer(false) == std::vector<int>{special}, expected) << "city " << city;
        shown += expected ? 1 : 0;
    }
    // Twenty city numbers divide by 3, and leaving out 3 and 6 makes 18. The fixed total keeps the
    // loop from passing with a wrong idea of which cities count.
    EXPECT_EQ(shown, 18);
    // With its counter past 99 it is an item like the others: not everyday, so not offered here.
    SetDesignatedItem(special, W::kGuan, 100);
    for (int city = 0; city < CCity::kCount; ++city) {
        world.Officer(W::kZhang).SetPresentCityId(city);
        EXPECT_TRUE(Offer(false).empty()) << "city " << city;
    }
}

// Only the first slot of kind 4 is looked at. In the second case that slot is not built, and the
// built one of the same kind behind it does not help. The vectors need an entry for each house
// slot, and a null city has no rare goods.
TEST_F(ItemShopTest, TheRareGoodsFlagIsTheFirstCommerceFacilityOfKindFour) {
    CCity& city = world.City(W::kXinye);
    struct Case {
        std::vector<int> kinds;
        std::vector<int> built;
        bool rare;
    };
    for (const Case& c : {Case{{0, 4, 4, 1}, {1, 1, 0, 0}, true}, Case{{0, 4, 4, 1}, {1, 0, 1, 0}, false},
                          Case{{0, 1, 2, 3}, {1, 1, 1, 1}, false}}) {
        for (std::size_t n = 0; n < CCity::kHouseSlots; ++n) {
            city.shougyouHouseId[n] = static_cast<std::uint8_t>(c.kinds[n]);
            city.shougyouHouseLevel[n] = static_cast<std::uint8_t>(c.built[n]);
        }
        EXPECT_EQ(HasCityRareGoods(&city), c.rare);
    }
    EXPECT_FALSE(HasCityRareGoods(nullptr));
}

// The buffer is reused from step to step, so each expected text also shows whether the check wrote
// to it. Without a player's officer it is untouched, while outside any city it is emptied.
TEST_F(ItemShopTest, TheAvailabilityTests) {
    char reason[kCommandReasonSize];
    std::strcpy(reason, "kept");
    world.SetPlayer(TestWorld::kNone);
    EXPECT_FALSE(CCmdItemKounyuuExec::CanExecute(reason));
    EXPECT_STREQ(reason, "kept") << "without a player's officer the buffer is left alone";
    world.SetPlayer(W::kZhang);
    EXPECT_FALSE(CCmdItemKounyuuExec::CanExecute(reason));
    EXPECT_STREQ(reason, "M12274 c3") << "an empty offer names the city";
    EXPECT_FALSE(CCmdItemBaikyakuExec::CanExecute(reason));
    EXPECT_STREQ(reason, "M12282 c3");
    AddItem({1, 3, 100, 10, true});
    AddItem({2, 3, -1, 10, true});
    Stock({1});
    Own(2, W::kZhang);
    EXPECT_TRUE(CCmdItemKounyuuExec::CanExecute(reason));
    EXPECT_FALSE(CCmdItemBaikyakuExec::CanExecute(reason)) << "an item without a price finds no buyer";
    // Zhang now owns a priced item beside the unpriced one, and one that can be sold is enough.
    Own(1, W::kZhang);
    EXPECT_TRUE(CCmdItemBaikyakuExec::CanExecute(reason));
    world.SetLock(kSaleLock, true);
    EXPECT_FALSE(CCmdItemBaikyakuExec::CanExecute(reason));
    EXPECT_STREQ(reason, "M12528");
    world.SetLock(kSaleLock, false);
    // Without an owner, item 1 is on offer again, so the refusal that follows comes from the lock
    // and not from an empty shop.
    Own(1, TestWorld::kNone);
    world.SetLock(kPurchaseLock, true);
    EXPECT_FALSE(CCmdItemKounyuuExec::CanExecute(reason));
    EXPECT_STREQ(reason, "M12528");
    world.SetLock(kPurchaseLock, false);
    world.Officer(W::kZhang).SetPresentCityId(TestWorld::kNone);
    EXPECT_FALSE(CCmdItemKounyuuExec::CanExecute(reason));
    EXPECT_STREQ(reason, "") << "in no city the shop does not apply";
}

// Item 3 costs 300 of the 1000 and stands in the slot with index 2. The later items close the gap
// and the last slot becomes empty, so the slots stay packed from the front.
TEST_F(ItemShopTest, BuyingTheItemOfSlotTwoMovesSlotsThreeAndFourUp) {
    for (int id = 1; id <= 5; ++id) AddItem({id, 3, 100 * id, 10, true});
    Stock({1, 2, 3, 4, 5});
    ChooseInDialog({3});
    // The dispatcher answers false after a purchase that went through and true when nothing was
    // bought, the reverse of the command's own Run.
    EXPECT_FALSE(RunPlayerCommand(248));
    EXPECT_EQ(Slots(), (std::vector<int>{1, 2, 4, 5, kShopNone}));
    EXPECT_EQ(Item(3).GetOwnerId(), W::kZhang);
    EXPECT_EQ(world.Game().player.money, 700);
    const std::vector<std::string> calls = TakeCallLog();
    EXPECT_TRUE(Logged(calls, "Dialog CCmdItemKounyuuDlgBase"));
    EXPECT_TRUE(Logged(calls, "RunEventChecks 17"));
    const std::string shown = TakeShownMessages();
    EXPECT_NE(shown.find("Speaker 986 M12276"), std::string::npos) << "every item is everyday: " << shown;
    EXPECT_NE(shown.find("Speaker 986 M12280"), std::string::npos) << shown;
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Se 12"}));
}

// Each chosen item is weighed in turn against the money still left: 800 leaves 200, 500 is
// refused, and 200 is then bought down to 0. One refusal does not stop the rest, and the refused
// item moves up to the first slot.
TEST_F(ItemShopTest, APurchaseDearerThanTheMoneyLeftIsRefused) {
    AddItem({1, 3, 800, 10, true});
    AddItem({2, 3, 500, 10, true});
    AddItem({3, 3, 200, 10, false});
    Stock({1, 2, 3});
    // A built facility of kind 4 turns on the rare goods; without it item 3, which is not
    // everyday, would be missing from the offer.
    world.City(W::kXinye).shougyouHouseId[1] = 4;
    world.City(W::kXinye).shougyouHouseLevel[1] = 1;
    CCmdItemKounyuuExec shop;
    shop.Reset();
    shop.BuildList();
    ASSERT_EQ(Ids(shop.offered), (std::vector<int>{1, 2, 3}));
    ChooseInDialog({1, 2, 3});
    EXPECT_TRUE(shop.Run());
    EXPECT_NE(TakeShownMessages().find("Speaker 986 M12275"), std::string::npos) << "a rare item is on offer";
    EXPECT_EQ(Item(1).GetOwnerId(), W::kZhang);
    EXPECT_EQ(Item(2).GetOwnerId(), kShopNone) << "500 is more than the 200 left";
    EXPECT_EQ(Item(3).GetOwnerId(), W::kZhang) << "the price equals the money left";
    EXPECT_EQ(world.Game().player.money, 0);
    EXPECT_EQ(Slots(), (std::vector<int>{2, kShopNone, kShopNone, kShopNone, kShopNone}));
    // Nothing affordable: no thanks, no event check, and the menu hears that nothing happened.
    (void)TakeCallLog();
    ChooseInDialog({2});
    EXPECT_TRUE(RunPlayerCommand(248));
    EXPECT_EQ(Item(2).GetOwnerId(), kShopNone);
    EXPECT_FALSE(Logged(TakeCallLog(), "RunEventChecks 17"));
    EXPECT_EQ(TakeShownMessages().find("M12280"), std::string::npos);
}

// Apply is called directly with hand-made choices, past the list and the dialog, to show that it
// checks the items again itself. A refusal must leave owner, money and slots as they were.
TEST_F(ItemShopTest, WhatCannotChangeHandsCostsNothing) {
    AddItem({1, 23, 100, 10, true});
    AddItem({2, 3, -1, 10, true});
    Stock({1});
    CCmdItemKounyuuExec shop;
    shop.chosen = {&Item(1), &Item(2)};
    EXPECT_FALSE(shop.Apply()) << "an item that never goes to an officer, and one without a price";
    EXPECT_EQ(world.Game().player.money, 1000);
    EXPECT_EQ(Slots(), (std::vector<int>{1, kShopNone, kShopNone, kShopNone, kShopNone}));
    AddItem({3, 3, 400, 10, true});
    Own(3, W::kZhang);
    Item(3).holdState = 2;
    CCmdItemBaikyakuExec sale;
    sale.chosen = {&Item(3)};
    EXPECT_FALSE(sale.Apply()) << "an item fixed to its holder is not sold";
    EXPECT_EQ(Item(3).GetOwnerId(), W::kZhang);
    EXPECT_EQ(world.Game().player.money, 1000);
}

// Kind and id sort upwards, value and price downwards. Within kind 1, item 8 leads with value 20,
// then 5 with price 300, and 3 comes before 4 because only their ids differ. Item 7 would sort
// near the front but belongs to another officer.
TEST_F(ItemShopTest, OwnedItemsSortByKindThenValueThenPriceThenId) {
    for (const SItemRow& row : {SItemRow{9, 2, 100, 10, false}, SItemRow{3, 1, 100, 10, false}, SItemRow{5, 1, 300, 10, false},
                                SItemRow{8, 1, 100, 20, false}, SItemRow{4, 1, 100, 10, false}, SItemRow{6, 0, 50, 5, false}}) {
        AddItem(row);
        Own(row.id, W::kZhang);
    }
    AddItem({7, 0, 50, 5, false});
    Own(7, W::kGuan);
    std::vector<CItem*> list;
    ListPlayerItems(list);
    EXPECT_EQ(Ids(list), (std::vector<int>{6, 8, 5, 3, 4, 9}));
}

TEST_F(ItemShopTest, ASaleAsksAgainAfterNoAndEndsWhenTheListIsLeft) {
    AddItem({1, 1, 300, 10, false});
    AddItem({2, 2, 200, 10, false});
    AddItem({3, 3, 100, 10, false});
    for (int id = 1; id <= 3; ++id) Own(id, W::kZhang);
    // The numbers are rows of the sorted list, not item ids: row 0 is item 1 and row 2 is item 3.
    // Each inner list serves one showing.
    itemList_.ChooseMany({{0}, {0, 2}});
    YesNoAnswers() = {false, true};
    EXPECT_FALSE(RunPlayerCommand(249));
    ASSERT_EQ(itemList_.runs.size(), 2U) << "the list is shown again after no";
    EXPECT_EQ(itemList_.runs[1].shown, (std::vector<int>{1, 2, 3}));
    const std::string shown = TakeShownMessages();
    EXPECT_NE(shown.find("Speaker 986 M12283"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Speaker 986 M12285"), std::string::npos) << shown;
    // Items 1 and 3 bring their full prices, 300 and 100, on top of 1000. The first choice,
    // answered with no, has sold nothing.
    EXPECT_EQ(world.Game().player.money, 1400);
    EXPECT_EQ(Item(1).GetOwnerId(), kShopNone);
    EXPECT_EQ(Item(2).GetOwnerId(), W::kZhang);
    EXPECT_EQ(Item(3).GetOwnerId(), kShopNone);
    // The list's clicks (two ticks, two OKs), then the sale.
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Se 0", "Se 0", "Se 0", "Se 0", "Se 12"}));
    // Leaving the list sells nothing and asks nothing.
    itemList_.runs.clear();
    // One showing in which nothing is picked, which counts as leaving the list.
    itemList_.ChooseMany({{}});
    CCmdItemBaikyakuExec sale;
    sale.Reset();
    sale.BuildList();
    EXPECT_FALSE(sale.Run());
    EXPECT_EQ(sale.cancelled, 1);
    EXPECT_EQ(itemList_.runs.size(), 1U);
    EXPECT_EQ(Item(2).GetOwnerId(), W::kZhang);
    EXPECT_EQ(world.Game().player.money, 1400);
    EXPECT_EQ(TakeShownMessages().find("M12285"), std::string::npos);
}

TEST_F(ItemShopTest, TheSaleQuestionCountsTheItemsAndTheirPrices) {
    AddItem({1, 1, 300, 10, false});
    AddItem({2, 2, 200, 10, false});
    for (int id = 1; id <= 2; ++id) Own(id, W::kZhang);
    // Only one showing is scripted, so when the list returns after the no, nothing is picked and
    // Run ends.
    itemList_.ChooseMany({{0, 1}});
    // Replaces the queued answers with a double that writes the question into the trace, where its
    // two numbers can be checked: 2 items and 300 + 200 = 500.
    InstallYesNoBoxDouble([](const char* text) {
        TraceLine(text);
        return false;
    });
    StartTraceLog();
    CCmdItemBaikyakuExec sale;
    sale.Reset();
    sale.BuildList();
    EXPECT_FALSE(sale.Run()) << "no, then the list is left";
    const std::vector<std::string> trace = TakeTraceLog();
    StopTraceLog();
    EXPECT_TRUE(Logged(trace, "M12284 2 500")) << ::testing::PrintToString(trace);
    EXPECT_EQ(world.Game().player.money, 1000);
}

}  // namespace
}  // namespace zorel::test
