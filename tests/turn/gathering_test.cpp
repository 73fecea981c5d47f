// The gathering of scheduled action kind 22: the guest limit by the item, the candidates and the
// guest of honour, the walk over the candidates, what holding it changes and its due day.
#include "turn/gathering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "command/enkai_command.h"
#include "data/bushou_behavior.h"
#include "tests/support/officer_list_player.h"
#include "rules/bonds.h"
#include "tests/command/message_log.h"
#include "tests/rules/command_fixture.h"
#include "turn/bushou_behavior.h"
#include "tests/support/still_watch.h"
#include "ui/system/still_bg_win_mgr.h"
#include "screens/strategy_screen.h"

namespace zorel::test {
namespace {

using W = World;

// Takes a gathering from its set-up to its due day and checks who comes, what is asked and shown,
// and what changes in the world. Held runs the real choice of guests, while With names the guests
// itself so that holding can be checked apart from the draws. Both work on the fixture's world,
// where Item rewrites record 186 whenever a case needs an item. Choices in the officer list and
// answers to questions are scripted before the call, and lists, messages and screen effects are
// read back afterwards.
constexpr int kItem = 186;

// Keeps the order of the list, so that comparing the result also checks who comes first.
std::vector<int> Ids(const std::vector<CBushou*>& list) {
    std::vector<int> ids;
    for (const CBushou* o : list) ids.push_back(o->id);
    return ids;
}
bool Has(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Cao, the player's officer, at home in Xuchang with Xun, his wife Bian and the children Pi (14),
// Qing (12) and Rui (6).
class GatheringTest : public CommandRulesTest {
protected:
    // Plays the officer list: Choose scripts the rows to pick by index, with -1 for no choice, and
    // Shown gives the lists opened since runs was last cleared.
    ScopedOfficerListPlayer officerList_;
    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        // Each text names its own id, so that a case can search the shown messages for "M12543"
        // and the like.
        for (int id = 12538; id <= 12550; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        LoadMessages(messages);
        world.SetPlayer(W::kCao);
        world.SetDay(40);
        world.Game().player.money = 500;
        officerList_.Choose({});
        officerList_.runs.clear();
        zorel::test::BeginStillWatchCase();
        (void)TakeMessageLog();
    }
    // Scripted choices and answers are emptied here, so that what a case left over does not answer
    // the next one.
    void TearDown() override {
        officerList_.Choose({});
        officerList_.runs.clear();
        SetQuestionAnswers({});
        zorel::test::EndStillWatchCase();
        CommandRulesTest::TearDown();
    }

    // Sets up the one item record afresh. A later call in the same case also gives the item back
    // to Cao after a gathering has used it up.
    CItem& Item(int kind, int value) {
        CItem& item = world.Game().items[kItem];
        item.id = kItem;
        item.itemKind = static_cast<std::uint8_t>(kind);
        // The value is kept in one byte: -5 goes in as 251.
        item.codeE = static_cast<std::uint8_t>(value);
        item.ownerId = W::kCao;
        item.holdState = 1;
        return item;
    }
    // Every candidate near the host's standing and close to him, so that the draws mostly let
    // them come.
    void Welcome(int host) {
        for (const int id : {W::kCao, W::kXun, W::kBian, W::kPi, W::kQing, W::kRui}) {
            // The mark is the guest's opinion of the host; the host's opinion of the guest is left
            // as it was.
            if (id != host) world.SetIntimacyMark(id, host, 30);
        }
    }
    // The order is fixed: the limit depends on the item that InitGathering looked up, and the
    // choice of guests depends on the limit. The guests are pointers to officers of the fixture's
    // world, so the result must not outlive it.
    CGathering Held(int host, int item) {
        CGathering g;
        g.InitGathering(host, item);
        g.SetGuestLimit();
        g.ChooseGuests();
        return g;
    }
};

TEST_F(GatheringTest, TheGuestLimitFollowsTheItemsValue) {
    CGathering g;
    g.InitGathering(W::kCao, -1);
    g.SetGuestLimit();
    EXPECT_EQ(g.guestLimit, 2) << "no item";
    // The limits step up at 10, 15, 20 and 25, and the pairs 9 and 10, 14 and 15, 24 and 25 sit on
    // both sides of a step. The value -5 expects 7, the lowest step; read as the unsigned 251 it
    // would give 20.
    const std::map<int, int> cases = {{-5, 7}, {9, 7}, {10, 10}, {14, 10}, {15, 12}, {20, 15}, {24, 15}, {25, 20}, {100, 20}};
    for (const auto& [value, limit] : cases) {
        (void)Item(3, value);
        g.InitGathering(W::kCao, kItem);
        g.SetGuestLimit();
        EXPECT_EQ(g.guestLimit, limit) << value;
    }
    g.InitGathering(W::kCao, 400);
    EXPECT_EQ(g.itemRecord, nullptr) << "an item id of 400 is none";
    // The item id is valid here, yet its record is null too, because the host is looked up as a
    // condition for the rest.
    g.InitGathering(1300, kItem);
    EXPECT_EQ(g.hostRecord, nullptr);
    EXPECT_EQ(g.itemRecord, nullptr) << "no host clears everything";
}

TEST_F(GatheringTest, WithoutAnItemTwoGuestsComeAndNoGuestOfHonourIsAsked) {
    Welcome(W::kCao);
    const CGathering g = Held(W::kCao, -1);
    // All five candidates are well disposed, so it is the limit of 2 that stops the walk.
    EXPECT_EQ(g.guests.size(), 2u);
    EXPECT_TRUE(officerList_.Shown().empty());
    EXPECT_EQ(g.chosenGuest, -1);
}

TEST_F(GatheringTest, AWineItemOffersOnlyAdultsAsGuestOfHonourAndAnyOtherItemEveryone) {
    struct Case {
        int kind;
        std::vector<int> offered;
    };
    // Pi, Qing and Rui, aged 14, 12 and 6, are missing from the list for kind 22 and present for
    // kind 3. The rows are compared in order as well.
    const Case cases[] = {{22, {W::kXun, W::kBian}}, {3, {W::kXun, W::kBian, W::kPi, W::kQing, W::kRui}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Without this the second pass would find two lists and fail the count of one.
        officerList_.runs.clear();
        (void)Item(c.kind, 10);
        const CGathering g = Held(W::kCao, kItem);
        ASSERT_EQ(officerList_.Shown().size(), 1u);
        EXPECT_EQ(officerList_.Shown()[0], c.offered);
        EXPECT_EQ(g.chosenGuest, c.offered[0]) << "the first row, confirmed";
        ASSERT_FALSE(g.guests.empty());
        EXPECT_EQ(g.guests[0]->id, c.offered[0]) << "the guest of honour comes first";
    }
}

TEST_F(GatheringTest, TheGuestOfHonourComesWhenNobodyElseWould) {
    // An item of value 0 and a standing far above the host's: the draws never let anyone come.
    (void)Item(3, 0);
    for (const int id : {W::kXun, W::kBian, W::kPi, W::kQing, W::kRui}) world.Officer(id).intimacyTotal = 2000;
    // Row 1 is Bian, the second candidate after Xun. Picking her and not the first row shows that
    // the guest follows the choice.
    officerList_.Choose({1});
    const CGathering g = Held(W::kCao, kItem);
    EXPECT_EQ(g.chosenGuest, W::kBian);
    EXPECT_EQ(Ids(g.guests), std::vector<int>{W::kBian});
}

TEST_F(GatheringTest, ARefusedChoiceOrANoOpensTheListAgain) {
    (void)Item(3, 10);
    world.SetIntimacyMark(W::kXun, W::kCao, -60);
    // Xun thinks too little of the host; Bian is asked about and declined; no choice at last.
    officerList_.Choose({0, 1, -1});
    // Xun's refusal uses up no answer: the first, no, turns down Bian, and the second, yes,
    // confirms going without a guest of honour.
    SetQuestionAnswers({false, true});
    const CGathering g = Held(W::kCao, kItem);
    // One list for each scripted choice: the refusal and the no each bring it back, and the
    // confirmed -1 ends it.
    EXPECT_EQ(officerList_.Shown().size(), 3u);
    EXPECT_EQ(g.chosenGuest, -1);
    const std::string shown = TakeShownMessages();
    EXPECT_NE(shown.find("Speaker 10 M12543"), std::string::npos) << shown;
    EXPECT_NE(shown.find("YesNo M12542"), std::string::npos) << shown;
    EXPECT_NE(shown.find("YesNo M12541"), std::string::npos) << shown;
}

TEST_F(GatheringTest, OfficersOfClassesSixToNineAreNeverCandidates) {
    (void)Item(3, 30);
    // The values 5 and 10 lie just outside the barred range and 6 and 9 are its ends, so a bound
    // moved by one shows up.
    for (const int kind : {5, 6, 9, 10}) {
        SCOPED_TRACE(kind);
        officerList_.runs.clear();
        world.Officer(W::kXun).kind = static_cast<std::uint8_t>(kind);
        (void)Held(W::kCao, kItem);
        ASSERT_EQ(officerList_.Shown().size(), 1u);
        EXPECT_EQ(Has(officerList_.Shown()[0], W::kXun), kind < 6 || kind > 9);
    }
}

TEST_F(GatheringTest, ThePlayersOfficerIsAskedByTheMessengerAndANoKeepsHimAway) {
    world.AddReservedSpeakers();
    // Xun is the host here, which makes the player's officer one of the candidates.
    Welcome(W::kXun);
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        SetQuestionAnswers({yes});
        (void)Item(3, 30);
        // An item of value 30 allows 20 guests, so Cao stays away because of the answer and not
        // for lack of room.
        const CGathering g = Held(W::kXun, kItem);
        EXPECT_EQ(Has(Ids(g.guests), W::kCao), yes);
        EXPECT_NE(TakeShownMessages().find("Speaker 973 M12538"), std::string::npos);
    }
}

// Holding the gathering: acquaintances, closeness, bonds and the cost.
class HoldGatheringTest : public GatheringTest {
protected:
    // Skips the limit and the choice of guests, so no list opens and no draw decides who is there.
    CGathering With(int host, int item, std::vector<int> guests) {
        CGathering g;
        g.InitGathering(host, item);
        for (const int id : guests) g.guests.push_back(&world.Officer(id));
        return g;
    }
    // Close to each other as close can be without a bond.
    void Close(int a, int b) {
        // Closeness and mark are kept by each officer for the other, so both directions have to be
        // set.
        world.Officer(a).intimacy[static_cast<std::size_t>(b)] = 100;
        world.Officer(b).intimacy[static_cast<std::size_t>(a)] = 100;
        world.SetIntimacyMark(a, b, 80);
        world.SetIntimacyMark(b, a, 80);
    }
    // Takes slots 0 to count - 1, with a different number from 100 up in each.
    void FillBondSlots(int id, int count) {
        for (int slot = 0; slot < count; ++slot) world.SetBond(id, slot, 100 + slot, 1);
    }
};

TEST_F(HoldGatheringTest, HostAndGuestsGetAcquaintedAndCloser) {
    CGathering g = With(W::kXun, -1, {W::kPi, W::kQing});
    g.HoldGathering();
    // The pairs cover host with guest and guest with guest, each in both directions.
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{W::kXun, W::kPi}, {W::kPi, W::kXun}, {W::kPi, W::kQing}, {W::kQing, W::kPi}}) {
        EXPECT_TRUE(world.Officer(a).KnowsBushou(b)) << a << " " << b;
        EXPECT_GT(world.Officer(a).intimacy[static_cast<std::size_t>(b)], 0) << a << " " << b;
    }
}

TEST_F(HoldGatheringTest, OnlyThePlayersOwnGatheringWithoutAnItemCostsHisGold) {
    struct Case {
        int host;
        int item;
        int money;
    };
    // The cost is 100, from 500 to 400. The second case changes the host and the third adds an
    // item, and either is enough to leave the gold alone.
    const Case cases[] = {{W::kCao, -1, 400}, {W::kXun, -1, 500}, {W::kCao, kItem, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        world.Game().player.money = 500;
        (void)Item(22, 10);
        CGathering g = With(c.host, c.item, {W::kBian});
        g.HoldGathering();
        EXPECT_EQ(world.Game().player.GetMoney(), c.money);
        EXPECT_EQ(world.Game().items[kItem].ownerId, c.item < 0 ? W::kCao : kNoId16) << "a served item is used up";
    }
}

TEST_F(HoldGatheringTest, BondsNeedThreeFreeSlotsAndNeverReachTheExcludedOfficers) {
    world.AddServing(610, W::kWeiMain, W::kXuchang);
    world.AddServing(611, W::kWeiMain, W::kXuchang);
    struct Case {
        int guest;
        int filled;
        bool bond;
    };
    // Officer 611 shows the edge between 3 and 4 filled slots. Officer 610 has every slot free, so
    // only the exclusion can keep the bond away.
    const Case cases[] = {{611, 3, true}, {611, 4, false}, {610, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.guest << " " << c.filled);
        // The bond formed in the first pass would still be found in the second, which has the same
        // pair, so every slot is emptied first; 255 and -1 mark an empty one.
        for (CBushou& o : world.Game().bushous) o.kizunaId.fill(255);
        for (CBushou& o : world.Game().bushous) o.kizunaPartnerId.fill(-1);
        Close(W::kXun, c.guest);
        FillBondSlots(c.guest, c.filled);
        CGathering g = With(W::kCao, -1, {W::kXun, c.guest});
        g.HoldGathering();
        EXPECT_EQ(HasBushouKizuna(&world.Officer(W::kXun), &world.Officer(c.guest)), c.bond);
    }
}

TEST(GatheringBondExclusion, TheTwentyThreeOfficersOfTheListAndNoOthers) {
    const std::vector<int> excluded = {610, 94,  418, 283, 380, 286, 129, 426, 359, 241, 374, 333,
                                       83,  250, 76,  118, 527, 404, 396, 236, 496, 158, 137};
    // The range runs past both ends of the officer ids, so that -1 and 1300 are checked as not
    // excluded.
    for (int id = -1; id <= 1300; ++id)
        EXPECT_EQ(IsGatheringBondExcluded(id), Has(excluded, id)) << id;
}

// Xun and Bian are as close as the pairs that do bond above, but Cao is neither host nor guest.
TEST_F(HoldGatheringTest, WithoutThePlayersOfficerNoBondForms) {
    Close(W::kXun, W::kBian);
    CGathering g = With(W::kPi, -1, {W::kXun, W::kBian});
    g.HoldGathering();
    EXPECT_FALSE(HasBushouKizuna(&world.Officer(W::kXun), &world.Officer(W::kBian)));
    EXPECT_TRUE(TakeStillWatch().empty()) << "the screen is left as it was";
}

TEST_F(GatheringTest, TheReportOrderPutsThePreferredThenTheAcquaintedThenTheLowerStanding) {
    world.Officer(W::kXun).SetKnowsBushou(W::kCao, true);
    world.Officer(W::kPi).intimacyTotal = 5;
    // The list starts in exactly the reverse of the expected order, so no place is right by
    // chance.
    std::vector<CBushou*> list = {&world.Officer(W::kPi), &world.Officer(W::kQing), &world.Officer(W::kXun), &world.Officer(W::kRui)};
    const SGatheringReportOrder order{W::kCao, W::kRui};
    std::sort(list.begin(), list.end(), [&order](const CBushou* a, const CBushou* b) { return OrderGatheringReport(order, a, b); });
    EXPECT_EQ(Ids(list), (std::vector<int>{W::kRui, W::kXun, W::kQing, W::kPi}));
}

// An item id of 400 or more on the record is a banquet without item, held as one.
TEST_F(GatheringTest, TheDueDayHoldsTheGatheringAndEndsTheAction) {
    for (const int item : {-1, 450}) {
        SCOPED_TRACE(item);
        world.Game().player.money = 500;
        Welcome(W::kCao);
        // The action falls due on day 40, the day set in SetUp. Record 5 can be taken again in the
        // second pass because the first has freed it.
        world.AddAction(5, 22, 35, 40, {W::kCao});
        // The item id travels in the first parameter word of the action.
        world.Game().bushouBehaviors[5].paramWord[0] = static_cast<std::int16_t>(item);
        (void)TakeStillWatch();
        (void)TakeShownMessages();
        CStrategyWinMgr& screen = GetStrategyWinMgr();
        // Set beforehand, so that the 0 found afterwards proves the refresh was carried out.
        screen.cityInfoRefresh = 1;
        // The counter runs on from pass to pass, so only its rise by one is compared.
        const int refreshes = screen.m_CityInfoWin.refreshes;
        RunDueRecordHandlers();
        EXPECT_EQ(screen.cityInfoRefresh, 0) << "the player's own: the city window refreshed";
        EXPECT_EQ(screen.m_CityInfoWin.refreshes, refreshes + 1);
        // Kind 255 marks the record as free, and the -1 below releases the host from the action.
        EXPECT_EQ(world.Game().bushouBehaviors[5].kind, 255);
        EXPECT_EQ(world.Officer(W::kCao).behaviorId, -1);
        EXPECT_EQ(world.Game().player.GetMoney(), 400);
        const std::string shown = TakeShownMessages();
        EXPECT_NE(shown.find("M12546"), std::string::npos) << shown;
        EXPECT_EQ(TakeStillWatch(), (std::vector<std::string>{"still 8 x8"}));
        EXPECT_FALSE(GetStillBgWinMgr()->HasSceneBackground());
    }
}

}  // namespace
}  // namespace zorel::test
