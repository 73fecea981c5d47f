// Redistribution: the superior's ruling on a plan, who may redistribute, the word to the player's
// officer of a computer plan, and the plan written through both roads.
#include "command/saibunpai_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "command/command_frame.h"
#include "dialogs/saibunpai_dlg.h"
#include "rules/gundan_rules.h"
#include "screens/command_plans.h"
#include "screens/strategy_screen.h"
#include "tests/rules/command_fixture.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

using W = World;

// Fixture for the redistribution command. Plan() writes the amounts into the one city list that
// the strategy screen holds, and Run() works from that list, so a second Plan() replaces the
// first. The player's officer decides the road: in mode 0 the actor is the player and the dialog
// is used, in mode 1 a superior rules on the plan, and mode 2 is a computer plan.
class SaibunpaiTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        // Each text names its own number, so a log or history line shows which message was used.
        // Only 11559 gets a place for a number, which lets a test read the value filled in.
        std::map<std::uint32_t, std::string> messages{{12528, "LOCKED"}};
        for (int id = 11548; id <= 11564; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        messages[11559] = "M11559 {i0}";
        LoadMessages(messages);
        world.AddReservedSpeakers();
        for (const int corps : {W::kWeiMain, W::kWeiEast}) (void)world.Force(W::kWei).gundanList.Add(corps);
        (void)world.Force(W::kShu).gundanList.Add(W::kShuMain);
        for (const int corps : {W::kWeiMain, W::kWeiEast, W::kShuMain}) RebuildGundanCityList(&world.Corps(corps));
        for (const int city : {W::kXuchang, W::kChenliu, W::kPuyang}) Stock(city, 1000, 1000);
        // The double accepts at once and leaves the amounts as Plan() set them. It stays installed
        // outside the fixture, so TearDown has to take it out again.
        InstallSaibunpaiDialogDouble([](CCmdSaibunpaiParam&) { return true; });
        (void)TakeMessageLog();
    }
    void TearDown() override {
        InstallSaibunpaiDialogDouble(nullptr);
        CommandRulesTest::TearDown();
    }
    void Stock(int city, int gold, int food) {
        world.City(city).kin = gold;
        world.City(city).hyourou = food;
    }
    // The plan over the cities with the planned gold of each (food as it stands).
    CCmdSaibunpaiExec Plan(int actor, std::vector<std::pair<int, int>> gold) {
        // SetCities comes before the amounts because it fills the list entries that the loop below
        // indexes, in the same order as the pairs. Refresh comes last, when actor, cities and
        // amounts are all in place, and the mode the tests check is read after it.
        CCmdSaibunpaiExec c;
        c.actorId = actor;
        std::vector<CCity*> cities;
        for (const auto& [city, amount] : gold) cities.push_back(&world.City(city));
        c.SetCities(cities);
        CSaibunpaiCityList& list = GetStrategyWinMgr().m_SaibunpaiList;
        for (std::size_t i = 0; i < gold.size(); ++i) list.cities[i].gold = gold[i].second;
        // The mark is set by hand, as the dialog double changes nothing.
        // APlanWithoutChangesWritesNothing covers a list that lacks it.
        list.changed = 1;
        c.Refresh();
        return c;
    }
    [[nodiscard]] int HistoryCount() { return world.Game().state.jishouCount; }
    [[nodiscard]] std::string NewestHistory() {
        const CGame& g = world.Game();
        // With no entries there is no newest one to index, so the empty text is returned first.
        return g.state.jishouCount == 0 ? "" : g.jishous[static_cast<std::size_t>(g.state.jishouNewest)].text.data();
    }
    [[nodiscard]] static bool Logged(const std::vector<std::string>& log, const std::string& text) {
        return std::any_of(log.begin(), log.end(), [&text](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

// The superior's limit lies between an average of 99 and one of 100 gold. Two cities at 100 would
// become 200 and 0, and he refuses; two at 99 would become 198 and 0, and he agrees.
TEST_F(SaibunpaiTest, TheSuperiorRefusesToEmptyACityThatIsNotPoor) {
    world.SetPlayer(W::kXun);
    const struct {
        const char* what;
        int gold;
        bool approved;
        const char* answer;
    } cases[] = {
        {"an average of 100 gold", 100, false, "M11562"},
        {"an average of 99 gold", 99, true, "M11559 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stock(W::kXuchang, c.gold, 1000);
        Stock(W::kChenliu, c.gold, 1000);
        CCmdSaibunpaiExec run = Plan(W::kXun, {{W::kXuchang, 2 * c.gold}, {W::kChenliu, 0}});
        ASSERT_EQ(run.mode, 1);
        (void)TakeMessageLog();
        EXPECT_EQ(run.Run(), c.approved);
        // After a refusal the gold must still be in the city: 100, not the planned 0.
        EXPECT_EQ(world.City(W::kChenliu).kin, c.approved ? 0 : c.gold);
        EXPECT_TRUE(Logged(TakeMessageLog(), c.answer));
        if (c.approved) {
            EXPECT_EQ(NewestHistory(), "M11561");
        }
    }
}

// A plan carried out shows the command bar again (its city buttons are refreshed); one the
// superior refused leaves the bar as it was.
TEST_F(SaibunpaiTest, ACarriedOutPlanRefreshesTheCommandBar) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    world.SetPlayer(W::kXun);
    world.Officer(W::kXun).locationKind = 0;
    for (const int gold : {100, 99}) {
        SCOPED_TRACE(gold);
        // The bar is hidden before each run, so a bar seen afterwards was shown by the run itself.
        // One left on the screen would make the refused case fail.
        screen.m_MainCmdWin.Show(false);
        Stock(W::kXuchang, gold, 1000);
        Stock(W::kChenliu, gold, 1000);
        CCmdSaibunpaiExec run = Plan(W::kXun, {{W::kXuchang, 2 * gold}, {W::kChenliu, 0}});
        const bool approved = run.Run();
        EXPECT_EQ(approved, gold == 99);
        EXPECT_EQ(screen.IsMainCmdWinShown(), approved);
    }
    screen.m_MainCmdWin.Show(false);
}

TEST_F(SaibunpaiTest, APlanWithoutChangesWritesNothing) {
    world.SetPlayer(W::kXun);
    // Built by hand, since Plan() would mark the list as changed. The amounts stay as the cities
    // have them, and Run() must return false with no message and no history entry.
    CCmdSaibunpaiExec run;
    run.actorId = W::kXun;
    run.SetCities({&world.City(W::kXuchang), &world.City(W::kChenliu)});
    run.Refresh();
    const int before = HistoryCount();
    EXPECT_FALSE(run.Run());
    EXPECT_TRUE(TakeMessageLog().empty());
    EXPECT_EQ(HistoryCount(), before);
    EXPECT_EQ(world.City(W::kXuchang).kin, 1000);
}

TEST_F(SaibunpaiTest, WhoMayRedistribute) {
    (void)world.AddServing(60, W::kWeiMain, W::kXuchang);
    world.MakeForceJuushin(W::kWei, 2, 60);  // post 3
    (void)world.AddServing(61, W::kWeiMain, W::kXuchang);
    world.MakeGundanJuushin(W::kWeiMain, 2, 61);  // post 7
    (void)world.AddServing(62, W::kWeiMain, W::kXuchang);
    world.MakeGundanJuushin(W::kWeiMain, 0, 62);  // post 5
    const struct {
        const char* what;
        int officer;
        bool ok;
        const char* reason;
    } cases[] = {
        {"the ruler", W::kCao, true, ""},
        {"the corps' first key retainer", 62, true, ""},
        {"the force's third key retainer", 60, false, "M11550"},
        {"the corps' third key retainer", 61, false, "M11550"},
        {"a governor", W::kCaoRen, false, "M11550"},
        {"a corps of one city", W::kXiahou, false, "M11549"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The buffer starts as "x", so the empty text expected for an allowed officer proves that
        // CanExecute cleared it.
        char reason[kCommandReasonSize] = "x";
        EXPECT_EQ(CCmdSaibunpaiExec::CanExecute(c.officer, reason), c.ok);
        EXPECT_STREQ(reason, c.reason);
    }
    // With nothing in the three cities even the ruler, allowed above, is refused, and with a
    // reason of its own.
    for (const int city : {W::kXuchang, W::kChenliu, W::kPuyang}) Stock(city, 0, 0);
    char reason[kCommandReasonSize] = "x";
    EXPECT_FALSE(CCmdSaibunpaiExec::CanExecute(W::kCao, reason));
    EXPECT_STREQ(reason, "M11548");
    // The cities are still empty here, so the answer LOCKED shows that the lock comes before the
    // empty stores.
    world.SetLock(command_lock::kRedistribution, true);
    EXPECT_FALSE(CCmdSaibunpaiExec::CanExecute(W::kCao, reason));
    EXPECT_STREQ(reason, "LOCKED");
}

TEST_F(SaibunpaiTest, AComputerPlanTellsTheGovernorOfHisCity) {
    world.SetPlayer(W::kCaoRen);  // governs Chenliu
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> plan;
        bool noted;
    } cases[] = {
        {"his city changes", {{W::kXuchang, 1500}, {W::kChenliu, 500}}, true},
        {"other cities change", {{W::kXuchang, 1500}, {W::kPuyang, 500}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Restocked for each case, because the case before has already moved 500 gold out of
        // Chenliu.
        for (const int city : {W::kXuchang, W::kChenliu, W::kPuyang}) Stock(city, 1000, 1000);
        CCmdSaibunpaiExec run = Plan(W::kCao, c.plan);
        ASSERT_EQ(run.mode, 2);
        const int before = HistoryCount();
        EXPECT_TRUE(run.Run());
        EXPECT_EQ(world.City(c.plan[1].first).kin, 500);
        EXPECT_EQ(HistoryCount(), before + (c.noted ? 1 : 0));
        if (c.noted) {
            EXPECT_EQ(NewestHistory(), "M11564");
        }
        // The governor learns of the plan from the history alone; neither case shows a message.
        EXPECT_TRUE(TakeMessageLog().empty());
    }
}

TEST_F(SaibunpaiTest, TheDialogAndTheComputerWriteThePlanAlike) {
    world.SetPlayer(W::kCao);
    CCmdSaibunpaiExec mine = Plan(W::kCao, {{W::kXuchang, 1700}, {W::kChenliu, 300}});
    ASSERT_EQ(mine.mode, 0);
    const int before = HistoryCount();
    EXPECT_TRUE(mine.Run());
    EXPECT_EQ(HistoryCount(), before + 1);
    EXPECT_EQ(NewestHistory(), "M11557");
    const int viaDialog[] = {world.City(W::kXuchang).kin, world.City(W::kChenliu).kin};

    for (const int city : {W::kXuchang, W::kChenliu}) Stock(city, 1000, 1000);
    // With Liu as the player, Cao is a computer ruler, and the same plan runs as mode 2 instead of
    // mode 0.
    world.SetPlayer(W::kLiu);
    CCmdSaibunpaiExec theirs = Plan(W::kCao, {{W::kXuchang, 1700}, {W::kChenliu, 300}});
    ASSERT_EQ(theirs.mode, 2);
    EXPECT_TRUE(theirs.Run());
    EXPECT_EQ(world.City(W::kXuchang).kin, viaDialog[0]);
    EXPECT_EQ(world.City(W::kChenliu).kin, viaDialog[1]);

    // Cancelled: nothing.
    world.SetPlayer(W::kCao);
    InstallSaibunpaiDialogDouble([](CCmdSaibunpaiParam&) { return false; });
    // The plan is already in the shared list when the dialog returns false, so Run() must leave it
    // unwritten: Xuchang keeps the 1700 of the computer's run and does not drop to 0.
    CCmdSaibunpaiExec cancelled = Plan(W::kCao, {{W::kXuchang, 0}, {W::kChenliu, 2000}});
    EXPECT_FALSE(cancelled.Run());
    EXPECT_EQ(world.City(W::kXuchang).kin, 1700);

    // A reset candidate over a plan without changes: nothing.
    GetStrategyWinMgr().m_SaibunpaiList.Clear();
    CCmdSaibunpaiExec reset;
    // Run() returns true for a reset candidate although it writes nothing, while the unchanged
    // plan of a real actor above gives false.
    EXPECT_TRUE(reset.Run());
    EXPECT_EQ(world.City(W::kXuchang).kin, 1700);
}

TEST_F(SaibunpaiTest, PlannedAmountsOutOfRangeLeaveTheCity) {
    world.SetPlayer(W::kLiu);
    // One gold amount is too high and the other is below 0. Such an amount is skipped, not cut to
    // the nearest limit, so both cities keep their 1000.
    CCmdSaibunpaiExec run = Plan(W::kCao, {{W::kXuchang, 1000001}, {W::kChenliu, -5}});
    // Entry 0 is Xuchang. Its food is in range and is written although the gold beside it is not,
    // so one bad amount does not hold back the other.
    GetStrategyWinMgr().m_SaibunpaiList.cities[0].food = 50;
    EXPECT_TRUE(run.Run());
    EXPECT_EQ(world.City(W::kXuchang).kin, 1000);
    EXPECT_EQ(world.City(W::kXuchang).hyourou, 50);
    EXPECT_EQ(world.City(W::kChenliu).kin, 1000);
}

}  // namespace
}  // namespace zorel::test
