// The provisions trade: the preset amounts and their caps, the exchange, the superior's ruling
// and who may trade at all.
#include "command/hyourou_commands.h"
#include "dialogs/hyourou_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "command/command_frame.h"
#include "tests/rules/command_fixture.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

using W = World;

// Runs the food trade in one city, Xuchang, without a real dialog. A test sets the gold and food,
// builds a refreshed command from them with Candidate, scripts the player's choice through the
// dialog double and calls Run, then reads the city's stock and the message log. The order matters,
// because the amounts and the mode are worked out when the command is refreshed.
class HyourouTest : public CommandRulesTest {
protected:
    static constexpr int kThirdRetainer = 60;
    static constexpr int kNoPost = 61;

    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages{{12528, "LOCKED"}};
        for (int id = 11518; id <= 11547; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        // This message alone carries a number slot, so a test can also see the argument it was
        // given, as in "M11546 0".
        messages[11546] = "M11546 {i0}";
        LoadMessages(messages);
        world.AddReservedSpeakers();
        CCity& xuchang = world.City(W::kXuchang);
        // Xuchang gets both buildings because the check wants one for each direction: without the
        // market a sale is refused with M11533, without the granary a purchase with M11518.
        xuchang.shougyouHouseId[0] = 2;  // the market
        xuchang.shougyouHouseLevel[0] = 1;
        xuchang.nougyouHouseId[0] = 9;   // the granary
        xuchang.nougyouHouseLevel[0] = 1;
        xuchang.kin = 1000;
        xuchang.hyourou = 1000;
        (void)world.AddServing(kThirdRetainer, W::kWeiMain, W::kXuchang);
        // The slot number counts from 0, so 2 makes this officer the third key retainer. The next
        // one serves in the same city but gets no post.
        world.MakeCityJuushin(W::kXuchang, 2, kThirdRetainer);
        (void)world.AddServing(kNoPost, W::kWeiMain, W::kXuchang);
        (void)TakeMessageLog();
    }
    void TearDown() override {
        // The double is installed outside the fixture object, so it has to be removed here or it
        // would answer the dialogs of later tests.
        InstallHyourouDialogDouble(nullptr);
        CommandRulesTest::TearDown();
    }

    // Serves the plain parameter type and both command types. The actor, the city and the city
    // list must be set before the refresh, which derives the mode, the presets and the maximum
    // from them.
    template <typename Exec>
    Exec Candidate(int actor, bool selling) {
        Exec e;
        e.actorId = actor;
        e.cityId = W::kXuchang;
        (void)e.cityList.push_back(&world.City(W::kXuchang));
        if (selling)
            e.RefreshBaikyaku();
        else
            e.RefreshKounyuu();
        return e;
    }
    void Stock(int gold, int food) {
        world.City(W::kXuchang).kin = gold;
        world.City(W::kXuchang).hyourou = food;
    }
};

// The sale presets are a tenth, two tenths and three tenths of the food, rounded down to even
// numbers: 30 gives 3, 6, 9 and so 2, 6, 8. For a purchase they are the same tenths of the gold
// figure, while the maximum is twice the gold. The room below 1000000 caps them all: 999990 gold
// leaves room for 10 more, which is 20 food.
TEST_F(HyourouTest, PresetAmountsAndTheirCaps) {
    const struct {
        const char* what;
        bool selling;
        int gold;
        int food;
        std::array<int, 3> presets;
        int maximum;
    } cases[] = {
        {"30 food to sell", true, 0, 30, {2, 6, 8}, 30},
        {"1000 food to sell", true, 0, 1000, {100, 200, 300}, 1000},
        {"selling with little room for gold", true, 999990, 1000, {20, 20, 20}, 20},
        {"an odd food stock", true, 0, 31, {2, 6, 8}, 30},
        {"200 gold to buy with", false, 200, 0, {20, 40, 60}, 400},
        {"buying with little room for food", false, 1000, 999970, {30, 30, 30}, 30},
        {"nothing to sell", true, 0, 0, {0, 0, 0}, 0},
    };
    world.SetPlayer(W::kCao);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stock(c.gold, c.food);
        const CCmdHyourouParam p = Candidate<CCmdHyourouParam>(W::kCao, c.selling);
        EXPECT_EQ(p.amounts[0], c.presets[0]);
        EXPECT_EQ(p.amounts[1], c.presets[1]);
        EXPECT_EQ(p.amounts[2], c.presets[2]);
        // The fourth entry holds the freely entered amount and starts at 0 after a refresh; tests
        // fill it and select it with choice 3.
        EXPECT_EQ(p.amounts[3], 0);
        EXPECT_EQ(p.maximum, c.maximum);
        EXPECT_EQ(p.cityCount, 1);
    }
}

TEST_F(HyourouTest, TheModeByPostAndSuperior) {
    const struct {
        const char* what;
        int player;
        int actor;
        int mode;
    } cases[] = {
        {"the player's head", W::kCao, W::kCao, 0},
        {"the player's officer proposes", W::kXun, W::kXun, 1},
        {"the player's officer is the superior", W::kCao, W::kXun, 2},
        {"neither", W::kLiu, W::kXun, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.SetPlayer(c.player);
        const CCmdHyourouParam p = Candidate<CCmdHyourouParam>(c.actor, true);
        EXPECT_EQ(p.mode, c.mode);
    }
    // An actor id one past the last officer is replaced by -1 and falls into mode 3, the one where
    // the player has no part.
    CCmdHyourouParam none;
    none.actorId = CBushou::kCount;
    none.RefreshBaikyaku();
    EXPECT_EQ(none.mode, 3);
    EXPECT_EQ(none.actorId, -1);
}

// Amounts count food, and the gold is half of that rounded down: 11 food moves 5 gold, so selling
// takes 100/100 to 105/89 and buying the same amount back restores both. With Liu as the player
// the mode is 3, so the trade runs without a dialog double and without a message.
TEST_F(HyourouTest, TwoFoodForOneGold) {
    world.SetPlayer(W::kLiu);
    Stock(100, 100);
    CCmdHyourouBaikyakuExec sell = Candidate<CCmdHyourouBaikyakuExec>(W::kCao, true);
    sell.amounts[3] = 11;
    sell.choice = 3;
    ASSERT_EQ(sell.mode, 3);
    EXPECT_TRUE(sell.Run());
    EXPECT_EQ(world.City(W::kXuchang).kin, 105);
    EXPECT_EQ(world.City(W::kXuchang).hyourou, 89);

    CCmdHyourouKounyuuExec buy = Candidate<CCmdHyourouKounyuuExec>(W::kCao, false);
    buy.amounts[3] = 11;
    buy.choice = 3;
    EXPECT_TRUE(buy.Run());
    EXPECT_EQ(world.City(W::kXuchang).kin, 100);
    EXPECT_EQ(world.City(W::kXuchang).hyourou, 100);

    // Run still answers true here, so its result alone does not prove that goods changed hands.
    buy.choice = 4;  // none chosen: nothing moves
    EXPECT_TRUE(buy.Run());
    EXPECT_EQ(world.City(W::kXuchang).kin, 100);
    EXPECT_TRUE(TakeMessageLog().empty());
}

// A trade that went ahead shows the command bar again, which refreshes its city buttons; a
// cancelled one leaves the bar as it was.
TEST_F(HyourouTest, ATradeThatRanRefreshesTheCommandBar) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    world.SetPlayer(W::kCao);
    world.Officer(W::kCao).locationKind = 0;
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "traded" : "cancelled");
        // Hidden before each pass, so that a bar seen afterwards can only have been shown by Run.
        screen.m_MainCmdWin.Show(false);
        InstallHyourouDialogDouble([ok](bool, CCmdHyourouParam& h) {
            h.amounts[3] = 10;
            h.choice = 3;
            // A choice is filled in for both passes; the returned value alone decides whether the
            // trade goes ahead.
            return ok;
        });
        CCmdHyourouKounyuuExec buy = Candidate<CCmdHyourouKounyuuExec>(W::kCao, false);
        ASSERT_EQ(buy.mode, 0);
        EXPECT_EQ(buy.Run(), ok);
        EXPECT_EQ(screen.IsMainCmdWinShown(), ok);
    }
    screen.m_MainCmdWin.Show(false);
}

// The superior refuses a sale of the whole food stock when the city holds more than 100 gold, and
// a purchase that spends all the gold when that is 100 or more and some food is left. The rows sit
// on both sides of each limit. Spending all 100 gold means asking for 200 food.
TEST_F(HyourouTest, TheSuperiorsRuling) {
    world.SetPlayer(W::kXun);
    const struct {
        const char* what;
        bool selling;
        int gold;
        int food;
        int amount;
        bool approved;
    } cases[] = {
        {"selling all the food with 101 gold", true, 101, 40, 40, false},
        {"selling all the food with 100 gold", true, 100, 40, 40, true},
        {"selling some of the food with 101 gold", true, 101, 40, 38, true},
        {"spending all 100 gold with food left", false, 100, 10, 200, false},
        {"spending all 99 gold", false, 99, 10, 198, true},
        {"spending all 100 gold with no food", false, 100, 0, 200, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stock(c.gold, c.food);
        // The amount is copied into the lambda, so the installed double keeps no reference to the
        // loop's row.
        InstallHyourouDialogDouble([amount = c.amount](bool, CCmdHyourouParam& h) {
            h.amounts[3] = amount;
            h.choice = 3;
            return true;
        });
        (void)TakeMessageLog();
        bool ran = false;
        if (c.selling) {
            CCmdHyourouBaikyakuExec e = Candidate<CCmdHyourouBaikyakuExec>(W::kXun, true);
            ASSERT_EQ(e.mode, 1);
            ran = e.Run();
        } else {
            CCmdHyourouKounyuuExec e = Candidate<CCmdHyourouKounyuuExec>(W::kXun, false);
            ASSERT_EQ(e.mode, 1);
            ran = e.Run();
        }
        EXPECT_EQ(ran, c.approved);
        // The signed change in food: negative for a sale, positive for a purchase and 0 after a
        // refusal. Buying 198 with 10 in stock must leave 208.
        const int sold = c.approved ? (c.selling ? -c.amount : c.amount) : 0;
        EXPECT_EQ(world.City(W::kXuchang).hyourou, c.food + sold);
        const std::vector<std::string> log = TakeMessageLog();
        const std::string answer = c.selling ? (c.approved ? "M11543" : "M11546 0") : (c.approved ? "M11528" : "M11531");
        // The answer is searched for inside each line, so other text around it, such as a speaker,
        // does not matter.
        EXPECT_NE(std::find_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(answer) != std::string::npos; }),
                  log.end());
    }
}

TEST_F(HyourouTest, WhoMayTrade) {
    const struct {
        const char* what;
        int officer;
        bool selling;
        bool ok;
        const char* reason;
    } cases[] = {
        {"the ruler sells", W::kCao, true, true, ""},
        {"the ruler buys", W::kCao, false, true, ""},
        {"a third key retainer sells", kThirdRetainer, true, false, "M11535"},
        {"a third key retainer buys", kThirdRetainer, false, false, "M11520"},
        {"an officer without a post sells", kNoPost, true, false, "M11535"},
        {"Liu has no market", W::kLiu, true, false, "M11533"},
        {"Liu has no granary", W::kLiu, false, false, "M11518"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts out non-empty so that the empty reason expected on success shows that the check
        // cleared the buffer.
        char reason[kCommandReasonSize] = "x";
        const bool ok = c.selling ? CCmdHyourouBaikyakuExec::CanExecute(c.officer, reason)
                                  : CCmdHyourouKounyuuExec::CanExecute(c.officer, reason);
        EXPECT_EQ(ok, c.ok);
        EXPECT_STREQ(reason, c.reason);
    }
    // A city that cannot sell: no food.
    Stock(1000, 1);
    // One food is in stock, not none: at two for one it would bring 0 gold. The reason differs
    // from the M11533 given for a missing market.
    char reason[kCommandReasonSize] = "x";
    EXPECT_FALSE(CCmdHyourouBaikyakuExec::CanExecute(W::kCao, reason));
    EXPECT_STREQ(reason, "M11534");
    // Cao passed the purchase check in the table above, and the reason now is the lock's own
    // message.
    world.SetLock(command_lock::kBuyProvisions, true);
    EXPECT_FALSE(CCmdHyourouKounyuuExec::CanExecute(W::kCao, reason));
    EXPECT_STREQ(reason, "LOCKED");
}

TEST_F(HyourouTest, TheHeadsDialogWritesTheHistory) {
    world.SetPlayer(W::kCao);
    Stock(0, 30);
    InstallHyourouDialogDouble([](bool, CCmdHyourouParam& h) {
        // Only the index is chosen; the amount is the third preset for 30 food, 8, which leaves 22
        // food and brings 4 gold.
        h.choice = 2;
        return true;
    });
    CCmdHyourouBaikyakuExec e = Candidate<CCmdHyourouBaikyakuExec>(W::kCao, true);
    const int before = world.Game().state.jishouCount;
    EXPECT_TRUE(e.Run());
    EXPECT_EQ(e.step, 1);  // one city: the dialog starts on the amounts
    EXPECT_EQ(world.City(W::kXuchang).hyourou, 22);
    EXPECT_EQ(world.City(W::kXuchang).kin, 4);
    EXPECT_EQ(world.Game().state.jishouCount, before + 1);

    InstallHyourouDialogDouble([](bool, CCmdHyourouParam&) { return false; });
    CCmdHyourouBaikyakuExec cancelled = Candidate<CCmdHyourouBaikyakuExec>(W::kCao, true);
    // A valid choice is set beforehand, so the unchanged stock shows that cancelling overrides it.
    cancelled.choice = 2;
    EXPECT_FALSE(cancelled.Run());
    EXPECT_EQ(world.City(W::kXuchang).hyourou, 22);
}

}  // namespace
}  // namespace zorel::test
