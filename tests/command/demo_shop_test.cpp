// The shop of the demo scenario, as a new game of it has it: the month's stock, the wares and
// wines with their prices, the merchant's face and words, and a purchase through the real data.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "command/item_shop.h"
#include "screens/commands/player_dispatch.h"
#include "data/game.h"
#include "dialogs/item_kounyuu_dlg.h"
#include "rules/item.h"
#include "tests/rules/test_world.h"
#include "tests/support/demo_game_fixture.h"
#include "tests/support/manual_clock.h"
#include "turn/item_stock.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

// Item id of the wine that counts as everyday goods, so it is offered even without rare goods.
constexpr int kWineEverywhere = 186;
// Item id of the wine that needs both rare goods and a buyer old enough.
constexpr int kRareWine = 187;

class DemoShopTest : public DemoGameFixture {
protected:
    void SetUp() override {
        DemoGameFixture::SetUp();
        StartMessageLog();
    }
    void TearDown() override {
        StopMessageLog();
        // The double is a lambda of one test; it is removed here so that a later test does not run
        // it.
        InstallItemKounyuuDialogDouble(nullptr);
        // Looks at the game data before the base fixture takes it down, so each test also shows
        // that its changes left the world consistent.
        EXPECT_TRUE(WorldIsConsistent(GetGameData()));
        DemoGameFixture::TearDown();
    }

    // The player's officer in his home city with the money.
    static void Play(int officer, int money) {
        CGame& game = GetGameData();
        game.player.bushouId = static_cast<std::uint16_t>(officer);
        game.player.money = money;
        CBushou& o = game.bushous[static_cast<std::size_t>(officer)];
        o.SetPresentCityId(o.cityId);
    }
    // Turns the shop's list into ids, in the order ListShopItems gives them, so the expectations
    // check order as well as content.
    static std::vector<int> Offer(bool rareGoods) {
        std::vector<CItem*> list;
        ListShopItems(list, rareGoods);
        std::vector<int> ids;
        for (const CItem* item : list) ids.push_back(item->id);
        return ids;
    }

    // As a member it is in place before SetUp and lasts until after TearDown.
    ScopedManualClock clock_;
};

TEST_F(DemoShopTest, TheStockHoldsAWineAndTheWaresAreOfferedByAge) {
    const CGame& game = GetGameData();
    Play(42, 1000);
    RefreshItemStock();
    const auto& slots = game.state.offeredItemId;
    // Either wine will do: with two of three drawn, at most one is missing, so these two cannot
    // both be absent.
    EXPECT_TRUE(std::find(slots.begin(), slots.end(), kWineEverywhere) != slots.end() ||
                std::find(slots.begin(), slots.end(), kRareWine) != slots.end())
        << "at least two of the three wines are drawn";
    struct Ware {
        int item;
        int kind;
        int price;
        bool everyday;
    };
    for (const Ware& w : {Ware{180, 4, 400, true}, Ware{181, 9, 900, true}, Ware{182, 12, 2500, false},
                          Ware{kWineEverywhere, 22, 300, true}, Ware{kRareWine, 22, 1200, false}}) {
        const CItem& item = game.items[static_cast<std::size_t>(w.item)];
        EXPECT_EQ(item.itemKind, w.kind) << w.item;
        EXPECT_EQ(GetItemPrice(item), w.price) << w.item;
        EXPECT_EQ(IsItemEveryday(item), w.everyday) << w.item;
        EXPECT_GT(GetItemValue(item), 0) << w.item;
        EXPECT_STRNE(item.GetName(), "") << w.item;
    }
    // The merchant has a face.
    EXPECT_EQ(game.bushous[kMerchantBushou].faceSetId, 86);
    EXPECT_TRUE(game.kaoSets[86].IsValid());
    // Officers of nineteen and twenty are offered what their age allows.
    GetGameData().state.offeredItemId = {180, 181, 182, kWineEverywhere, kRareWine};
    // The stock is now a fixed one, so the lists below do not depend on what the refresh drew.
    Play(42, 1000);
    EXPECT_EQ(Offer(false), (std::vector<int>{180, 181, kWineEverywhere})) << "20 years old";
    EXPECT_EQ(Offer(true), (std::vector<int>{180, 181, 182, kWineEverywhere, kRareWine}));
    // Item 182 stays although it is not everyday, while both wines go: age and rarity are separate
    // filters.
    Play(2, 1000);
    EXPECT_EQ(Offer(true), (std::vector<int>{180, 181, 182})) << "19 years old";
}

TEST_F(DemoShopTest, AWineIsBoughtWithTheMerchantsWords) {
    CGame& game = GetGameData();
    // 0xFFFF marks an empty slot; the purchase must write it into slot 1 and leave slot 0 alone.
    game.state.offeredItemId = {180, kWineEverywhere, 0xFFFF, 0xFFFF, 0xFFFF};
    Play(42, 1000);
    char reason[64];
    ASSERT_TRUE(CCmdItemKounyuuExec::CanExecute(reason)) << reason;
    // Plays the buyer: what it puts in chosen is bought, and true confirms the dialog.
    InstallItemKounyuuDialogDouble([](SItemKounyuuDlgParam& param) {
        for (CItem* item : param.offered)
            if (item->id == kWineEverywhere) param.chosen.push_back(item);
        return true;
    });
    (void)TakeMessageLog();
    // The command returns false although the purchase goes through, so success is read from the
    // owner, the purse (1000 - 300 = 700) and the stock.
    EXPECT_FALSE(RunPlayerCommand(248));
    EXPECT_EQ(game.items[kWineEverywhere].GetOwnerId(), 42);
    EXPECT_EQ(game.player.money, 700);
    EXPECT_EQ(game.state.offeredItemId[0], 180);
    EXPECT_EQ(game.state.offeredItemId[1], 0xFFFF);
    int merchantLines = 0;
    // The prefix "Speaker 986 " is 12 characters long, so a line counts only if words follow it.
    for (const std::string& line : TakeMessageLog())
        if (line.rfind("Speaker 986 ", 0) == 0 && line.size() > 12) ++merchantLines;
    EXPECT_EQ(merchantLines, 2) << "the greeting and the thanks";
}

}  // namespace
}  // namespace zorel::test
