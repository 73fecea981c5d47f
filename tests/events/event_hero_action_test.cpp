// The entry actions that end a hero-story game, over the demo game: the clear and the two
// losses are the hero story's own ends, and outside a hero story they do nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/field_operate.h"
#include "app/frame_stack.h"
#include "data/game.h"
#include "data/system_data.h"
#include "events/story/event_manager.h"
#include "events/story/event_runner.h"
#include "events/story/event_state.h"
#include "platform/folders.h"
#include "rules/achievement.h"
#include "setup/hero_story.h"
#include "tests/events/event_desk.h"
#include "tests/support/demo_game_fixture.h"
#include "tests/support/system_data_file.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"
#include "ui/system/one_report_win.h"

namespace zorel::test {
namespace {

// Runs the entry actions 1730, 1740 and 1750 through a real event runner and reads their effect
// from the scenario's cleared mark, the message log and StrategyLoopMode. ActIn selects the
// scenario, loads a one-entry pack and makes a single check at timing 0. The runner, the system
// data and the loop mode are global, so set-up and teardown both put them back, and a case that
// runs two actions must reset the loop mode between them.
class EventHeroActionTest : public DemoGameFixture {
protected:
    void SetUp() override {
        DemoGameFixture::SetUp();
        ASSERT_TRUE(platform::CreateUserFolders());
        ResetSystemData();
        (void)InitHeroStoryProgress();
        RemoveSystemDataFile();
        ResetEventManager();
        DestroyEventRunner();
        ASSERT_TRUE(CreateEventRunner());
        StrategyLoopMode = kLoopRun;
    }
    void TearDown() override {
        DestroyEventRunner();
        ResetEventManager();
        ResetOneReportWin();
        (void)InitHeroStoryProgress();
        // A clear's achievement may be waiting for its notice: it goes with the system data.
        ResetAchievementAnnouncer();
        ResetSystemData();
        StrategyLoopMode = kLoopRun;
        GetActiveFrame().state = 0;
        DemoGameFixture::TearDown();
    }
    // Runs the action as the list of an entry that starts at once, in hero-story scenario n.
    static void ActIn(int n, const std::string& action) {
        // The selected hero scenario and the scenario in play are separate values, and the ends
        // need both: the last test selects 54 but plays 3, and nothing happens.
        SelectHeroScenario(n);
        GetGameData().state.scenarioNo = static_cast<std::uint8_t>(n);
        ResetEventRunner();
        // Resetting the runner leaves the occurred set as it stands, so a second action loaded as
        // the same entry could otherwise be held back as already fired.
        ClearEventOccurred(0);
        ASSERT_TRUE(AdoptEventPack(false, {}));
        ASSERT_TRUE(AdoptEventPack(true, CompileEventPack("set 1\nentry e\nif 1 1457 0 0\nif 2 679 1 0 0 0\n" + action)));
        IndexEventScripts();
        (void)CheckEvents(0, false);
    }
};

TEST_F(EventHeroActionTest, TheClearEndsTheHeroStoryAndMarksIt) {
    ActIn(54, "do 1730\n");
    EXPECT_TRUE(IsHeroScenarioCleared(54));
    EXPECT_EQ(StrategyLoopMode, kLoopLeave);
}

TEST_F(EventHeroActionTest, EachLossTellsItsOwnMessageAndMarksNothing) {
    const std::string first = GetMessage(32032);
    const std::string second = GetMessage(32033);
    // An empty text would be found in any log line, and two equal texts would let one loss pass
    // for the other.
    ASSERT_FALSE(first.empty());
    ASSERT_NE(first, second) << "the two losses have texts of their own";
    for (const auto& [action, message] : {std::pair{"do 1740\n", 32032}, std::pair{"do 1750\n", 32033}}) {
        // The first loss leaves the mode at kLoopLeave, which would let the second round pass even
        // if its action did nothing.
        StrategyLoopMode = kLoopRun;
        GetActiveFrame().state = 0;
        StartMessageLog();
        ActIn(50, action);
        const std::vector<std::string> log = TakeMessageLog();
        StopMessageLog();
        const std::string text = GetMessage(static_cast<std::uint32_t>(message));
        bool told = false;
        for (const std::string& line : log) told = told || line.find(text) != std::string::npos;
        EXPECT_TRUE(told) << action << " tells message " << message;
        EXPECT_FALSE(IsHeroScenarioCleared(50));
        EXPECT_EQ(StrategyLoopMode, kLoopLeave) << action;
    }
}

TEST_F(EventHeroActionTest, OutsideAHeroStoryTheEndsDoNothing) {
    SelectHeroScenario(54);
    GetGameData().state.scenarioNo = 3;
    ResetEventRunner();
    ASSERT_TRUE(AdoptEventPack(false, {}));
    ASSERT_TRUE(AdoptEventPack(true, CompileEventPack("set 1\nentry e\nif 1 1457 0 0\nif 2 679 1 0 0 0\ndo 1730\ndo 1740\n")));
    IndexEventScripts();
    // The entry itself must start, or the two checks below would hold without the actions having
    // been tried.
    EXPECT_TRUE(CheckEvents(0, false));
    EXPECT_FALSE(IsHeroScenarioCleared(54));
    EXPECT_EQ(StrategyLoopMode, kLoopRun);
}

}  // namespace
}  // namespace zorel::test
