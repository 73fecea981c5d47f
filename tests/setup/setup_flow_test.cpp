// The setup flow over the demo data: the title once after the opening, the start menu's choices
// and the flow that follows.
#include <gtest/gtest.h>

#include "app/frame_stack.h"
#include "app/game_steps.h"
#include "data/game.h"
#include "editor/bushou_edit_win.h"
#include "setup/hero_story.h"
#include "setup/setup_frame.h"
#include "setup/setup_paint.h"
#include "setup/start_menu.h"
#include "tests/app/play_fixture.h"

namespace {

using zorel::test::PlayFixture;
using zorel::test::ScriptStartMenu;
using zorel::test::StartMenuChoices;

// Drives CSetupFlow from start to end on scripted start-menu choices and checks which flow it
// names next and which globals it leaves behind. Every test queues its choices first, then builds
// a flow, calls Run and reads NextFlow once Run has returned. The fixture puts a double in the
// editor's place that only bumps this counter.
int g_setupFlowEditorRuns = 0;

class SetupFlowDemoTest : public PlayFixture {
protected:
    // The editor's own windows are tested by themselves; here it only has to be entered.
    void SetUp() override {
        SetUpPlay(true);
        g_setupFlowEditorRuns = 0;
        InstallBushouEditDouble([] { ++g_setupFlowEditorRuns; });
    }
    void TearDown() override {
        InstallBushouEditDouble(nullptr);
        // Both flags are global and outlive the flow; a title left pending would send the next
        // test's flow through the title first.
        TitlePending = false;
        GameDataDirty = false;
        PlayFixture::TearDown();
    }
};

TEST_F(SetupFlowDemoTest, ANewGameAfterTheTitleGoesOnToTheMainFlow) {
    TitlePending = true;
    TitleCoverBlack = true;
    ScriptStartMenu({kStartChoiceNewGame});
    CSetupFlow flow;
    flow.Run();
    EXPECT_EQ(flow.NextFlow(), kFlowMain);
    EXPECT_FALSE(TitlePending) << "the title shows once after the opening";
    EXPECT_TRUE(GameDataDirty) << "the start menu resets the game before it shows again";
    // The flow object is still alive here, so the frame, the atlas and the film's buffer have to
    // be given up by Run itself, not by the destructor.
    EXPECT_EQ(CurrentSetupFrame, nullptr);
    EXPECT_EQ(SetupAtlas, nullptr);
    EXPECT_EQ(GetCurrentFrame(), nullptr);
    EXPECT_EQ(TitleFilmPack.workBuffer, nullptr) << "the film's buffers go with the flow";
    EXPECT_GE(GetGameData().player.bushouId, 0);
}

TEST_F(SetupFlowDemoTest, TheMenuComesBackAfterChoicesThatStartNothing) {
    struct Case {
        const char* what;
        std::vector<int> choices;
        int next;
    };
    const Case cases[] = {
        {"the frame ends in the menu: set up again", {kStartChoiceEnded}, kFlowSetup},
        {"the extras and the editor start nothing", {kStartChoiceExtras, kStartChoiceEditor, kStartChoiceNewGame}, kFlowMain},
        {"a hero-story game's chart gives the menu back", {kStartChoiceHeroStory, kStartChoiceNewGame}, kFlowMain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptStartMenu(c.choices);
        CSetupFlow flow;
        flow.Run();
        EXPECT_EQ(flow.NextFlow(), c.next);
        // An empty queue shows that the flow asked the menu again: in the second case the extras
        // and the editor are used up before the new game leads to kFlowMain.
        EXPECT_TRUE(StartMenuChoices().empty());
    }
    // The count runs over all three cases; only the second scripts the editor.
    EXPECT_EQ(g_setupFlowEditorRuns, 1) << "the editor's choice enters the editor";
}

TEST_F(SetupFlowDemoTest, AHeroStoryScenarioStillSelectedOpensTheChartAtOnce) {
    SelectHeroScenario(50);
    ScriptStartMenu({kStartChoiceNewGame});
    CSetupFlow flow;
    flow.Run();
    EXPECT_EQ(flow.NextFlow(), kFlowMain);
    EXPECT_FALSE(IsHeroScenario(GetSelectedHeroScenario())) << "the chart left the hero-story scenario";
}

TEST_F(SetupFlowDemoTest, TheStartMenuResetsAGameThatASetupChanged) {
    ScriptStartMenu({kStartChoiceNewGame});
    CSetupFlow first;
    first.Run();
    ASSERT_EQ(first.NextFlow(), kFlowMain);
    GetGameData().state.dayCount = 45;
    ASSERT_TRUE(GameDataDirty);
    // Ending the menu starts no new game, so the day count can only fall from 45 to 0 through the
    // reset.
    ScriptStartMenu({kStartChoiceEnded});
    CSetupFlow second;
    second.Run();
    EXPECT_EQ(GetGameData().state.dayCount, 0) << "scenario 0 again before the menu showed";
}

}  // namespace
