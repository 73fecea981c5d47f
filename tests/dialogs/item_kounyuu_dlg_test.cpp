// The shop's purchase dialog run by scripted input over the city-work world (the player's officer
// Pi with 1000 gold): the offer's order and the items not for sale, the marks against the money,
// OK and the right click, and the round trip through the item list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data/game.h"
#include "data/item.h"
#include "dialogs/item_kounyuu_dlg.h"
#include "tests/support/record_list_player.h"
#include "tests/dialogs/city_work_dlg_fixture.h"
#include "ui/toolkit/anime_window.h"

namespace zorel::test {
namespace {

struct SShopItem {
    int id;
    int kind;
    int value;
    int price;  // as the record holds it: 0xFFFF reads -1
};

class ItemKounyuuDlg : public CityWorkDlgRunTest {
protected:
    std::vector<CItem*> Offer(std::initializer_list<SShopItem> items) {
        std::vector<CItem*> offer;
        for (const SShopItem& s : items) {
            CItem& item = world.Game().items[static_cast<std::size_t>(s.id)];
            item.Clear();
            item.id = static_cast<std::uint16_t>(s.id);
            item.itemKind = static_cast<std::uint8_t>(s.kind);
            item.codeE = static_cast<std::uint8_t>(s.value);
            item.valueA = static_cast<std::uint16_t>(s.price);
            offer.push_back(&item);
        }
        return offer;
    }
    static std::vector<int> CardItems(const CCmdItemKounyuuDlgBase& d) {
        std::vector<int> ids;
        for (std::size_t c = 0; c < d.cards.size(); ++c)
            if (d.cardItem[c] >= 0) ids.push_back(d.cards[c].itemId);
        return ids;
    }
    static std::vector<int> Ids(const std::vector<CItem*>& items) {
        std::vector<int> ids;
        for (const CItem* item : items) ids.push_back(item->id);
        return ids;
    }
    // A card's enabled and marked states, as "E", "M" or "-" each.
    static std::string Looks(const CCmdItemKounyuuDlgBase& d) {
        std::string s;
        for (std::size_t c = 0; c < d.cards.size(); ++c)
            if (d.cardItem[c] >= 0) s += d.cards[c].IsMarked() ? 'M' : d.cards[c].IsEnabled() ? 'E' : '-';
        return s;
    }
    // Opens the dialog over the offer, builds the script from its controls, runs it, closes it.
    bool Run(std::vector<CItem*> offer, std::vector<PopupPass> (*script)(const CCmdItemKounyuuDlgBase&),
             std::vector<CItem*>* chosen, std::string* looks = nullptr) {
        CCmnAnimeWindowWithFilter<CCmdItemKounyuuDlgBase> dialog;
        dialog.offered = std::move(offer);
        dialog.Open();
        std::vector<PopupPass> passes = script(dialog);
        if (looks != nullptr)
            for (PopupPass& pass : passes) pass.action = [&dialog, looks] { *looks = Looks(dialog); };
        Script(passes);
        const bool ok = dialog.RunModal();
        *chosen = dialog.chosen;
        dialog.Close();
        EXPECT_EQ(g_CmdDlgTop, nullptr);
        return ok;
    }
    static std::vector<PopupPass> Ok(const CCmdItemKounyuuDlgBase& d) { return ClickOn(d.buttons.buttons[0]); }
    static std::vector<PopupPass> Card(const CCmdItemKounyuuDlgBase& d, int c) {
        return ClickOn(d.cards[static_cast<std::size_t>(c)]);
    }
};

TEST_F(ItemKounyuuDlg, TheOfferIsSortedAndAnItemBelowPriceZeroGetsNoCard) {
    CCmnAnimeWindowWithFilter<CCmdItemKounyuuDlgBase> dialog;
    // Kind ascending, then value and price descending, then id; item 15 is not for sale.
    dialog.offered = Offer({{10, 2, 5, 100}, {11, 1, 5, 200}, {12, 1, 9, 50}, {13, 1, 9, 80}, {14, 1, 9, 80},
                            {15, 0, 9, 0xFFFF}});
    dialog.Open();
    EXPECT_EQ(Ids(dialog.offered), (std::vector<int>{15, 13, 14, 12, 11, 10}));
    EXPECT_EQ(CardItems(dialog), (std::vector<int>{13, 14, 12, 11, 10})) << "the unsaleable item takes no card";
    EXPECT_EQ(dialog.cards[0].GetId(), kItemShopFirstCardId);
    EXPECT_EQ(dialog.cards[4].x, 156 + 138 * 4);
    EXPECT_FALSE(dialog.buttons.buttons[0].IsEnabled()) << "OK waits for a mark";
    EXPECT_STREQ(dialog.moneyLeft.value.text, "1000");
    dialog.Close();
}

TEST_F(ItemKounyuuDlg, MarksKeepWithinTheMoneyLeft) {
    CCmnAnimeWindowWithFilter<CCmdItemKounyuuDlgBase> dialog;
    // 600, 300 and 500, and one dearer than the money (counted as 30000).
    dialog.offered = Offer({{20, 0, 0, 600}, {21, 1, 0, 300}, {22, 2, 0, 500}, {23, 3, 0, 32767}});
    dialog.Open();
    struct Case {
        std::vector<int> marked;
        const char* looks;
        int total;
        const char* left;
        bool ok;
    };
    for (const Case& c : {Case{{}, "EEE-", 0, "1000", false}, Case{{0}, "ME--", 600, "400", true},
                          Case{{0, 1}, "MM--", 900, "100", true}, Case{{1}, "EME-", 300, "700", true},
                          Case{{1, 2}, "-MM-", 800, "200", true}}) {
        for (std::size_t i = 0; i < 4; ++i)
            dialog.cards[i].SetMarked(std::find(c.marked.begin(), c.marked.end(), static_cast<int>(i)) != c.marked.end());
        dialog.RefreshTotal();
        EXPECT_EQ(Looks(dialog), c.looks) << c.total;
        EXPECT_EQ(dialog.total, c.total);
        EXPECT_STREQ(dialog.moneyLeft.value.text, c.left);
        EXPECT_EQ(dialog.buttons.buttons[0].IsEnabled(), c.ok) << c.total;
    }
    // Less money than the marks (it was spent meanwhile): the shortfall shows, OK goes off.
    world.Game().player.money = 700;
    for (std::size_t i = 0; i < 4; ++i) dialog.cards[i].SetMarked(i < 2);
    dialog.RefreshTotal();
    EXPECT_STREQ(dialog.moneyLeft.value.text, "-200");
    EXPECT_EQ(dialog.moneyLeft.value.colourSlot, 11);
    EXPECT_FALSE(dialog.buttons.buttons[0].IsEnabled());
    dialog.Close();
}

TEST_F(ItemKounyuuDlg, OkGivesTheMarkedItemsInTheOffersOrderAndTheRightClickCancels) {
    const auto offer = [this] { return Offer({{30, 0, 0, 200}, {31, 1, 0, 300}, {32, 2, 0, 400}}); };
    std::vector<CItem*> chosen;
    std::string looks;
    // The third card, then the first, then OK.
    EXPECT_TRUE(Run(offer(), [](const CCmdItemKounyuuDlgBase& d) { return Then(Then(Card(d, 2), Card(d, 0)), Ok(d)); },
                    &chosen, &looks));
    EXPECT_EQ(Ids(chosen), (std::vector<int>{30, 32}));
    EXPECT_EQ(looks, "MEM");

    // A card marked and unmarked again leaves OK off: its click does nothing, and the right
    // click cancels with the cancel sound.
    (void)TakeSoundLog();
    EXPECT_FALSE(Run(offer(),
                     [](const CCmdItemKounyuuDlgBase& d) { return Then(Then(Then(Card(d, 1), Card(d, 1)), Ok(d)), RightClick()); },
                     &chosen));
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(ScriptDone()) << "the click on the disabled OK ended nothing";
    const std::vector<std::string> sounds = Sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Se 2"), sounds.end());

    // Marks made and then cancelled give nothing back.
    EXPECT_FALSE(Run(offer(), [](const CCmdItemKounyuuDlgBase& d) { return Then(Card(d, 0), RightClick()); }, &chosen));
    EXPECT_TRUE(chosen.empty());
}

TEST_F(ItemKounyuuDlg, TheItemListRebuildsTheMarksFromItsTicks) {
    CCmnAnimeWindowWithFilter<CCmdItemKounyuuDlgBase> dialog;
    dialog.offered = Offer({{40, 0, 0, 600}, {41, 1, 0, 300}, {42, 2, 0, 200}, {43, 3, 0, 5000}});
    dialog.Open();
    dialog.cards[0].SetMarked(true);
    dialog.RefreshTotal();
    // The list closes with the second and third rows ticked (and the fourth, which it cannot tick).
    ScopedItemListPlayer itemList;
    itemList.ChooseMany({{1, 2, 3}});
    dialog.OpenItemList();
    ASSERT_EQ(itemList.runs.size(), 1u);
    const RecordListRun& run = itemList.runs.front();
    EXPECT_EQ(run.mode, kIchiranModeCheck);
    EXPECT_EQ(run.tabs, (std::vector<int>{2}));
    EXPECT_EQ(run.shown, (std::vector<int>{40, 41, 42, 43}));
    EXPECT_EQ(run.ticked, (std::vector<int>{40})) << "the list starts from the marks";
    EXPECT_EQ(run.locked, (std::vector<int>{43})) << "what the money left cannot cover";
    EXPECT_EQ(Looks(dialog), "-MM-") << "the first no longer fits the 500 left";
    EXPECT_EQ(dialog.total, 500);
    EXPECT_STREQ(dialog.moneyLeft.value.text, "500");
    // Left without a change, the list gives the marks back as they were.
    dialog.OpenItemList();
    EXPECT_EQ(Looks(dialog), "-MM-");
    EXPECT_EQ(dialog.total, 500);
    dialog.Close();

    // An empty offer: no cards, and the list does not open.
    CCmnAnimeWindowWithFilter<CCmdItemKounyuuDlgBase> empty;
    empty.Open();
    empty.OpenItemList();
    EXPECT_EQ(itemList.runs.size(), 2u);
    EXPECT_TRUE(CardItems(empty).empty());
    empty.Close();
}

TEST_F(ItemKounyuuDlg, TheHintsSayWhyOkOrACardIsOff) {
    CCmnAnimeWindowWithFilter<CCmdItemKounyuuDlgBase> dialog;
    // 600 and 300 with 1000 gold, and one dearer than the money.
    dialog.offered = Offer({{50, 0, 0, 600}, {51, 1, 0, 300}, {52, 2, 0, 5000}});
    dialog.Open();
    const auto hintOver = [&dialog](CCmnControl* view) {
        GetWindowLayers().hovered = view;
        dialog.UpdateHoverHint();
        GetWindowLayers().hovered = nullptr;
        return dialog.hint;
    };
    struct Case {
        std::vector<int> marked;
        int money;
        CCmnControl* over;
        int hint;
    };
    CCmnControl* ok = &dialog.buttons.buttons[0];
    for (const Case& c : {Case{{}, 1000, ok, 12279}, Case{{0}, 1000, ok, -1}, Case{{0, 1}, 800, ok, 12278},
                          Case{{}, 1000, &dialog.cards[2], 12278}, Case{{}, 1000, &dialog.cards[0], -1},
                          Case{{0}, 1000, &dialog.cards[1], -1}, Case{{0, 1}, 1000, &dialog.cards[2], 12278}}) {
        world.Game().player.money = c.money;
        for (std::size_t i = 0; i < 3; ++i)
            dialog.cards[i].SetMarked(std::find(c.marked.begin(), c.marked.end(), static_cast<int>(i)) != c.marked.end());
        dialog.RefreshTotal();
        EXPECT_EQ(hintOver(c.over), c.hint) << c.marked.size() << " marked, " << c.money << " gold";
    }
    dialog.Close();
}

}  // namespace
}  // namespace zorel::test
