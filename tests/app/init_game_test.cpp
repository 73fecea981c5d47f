// The game's start-up and shutdown order, what stops start-up, what shutdown releases after a
// partial start-up, and the flow loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/app_main.h"
#include "app/field_operate.h"
#include "setup/setup_frame.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "app/game_steps.h"
#include "app/shared_services.h"
#include "data/game.h"

namespace {

using Names = std::vector<std::string>;

// The names of the start-up steps in table order. The tests use the list twice over: as the
// expected table, and as the expected log of a full start. A start that stops early is compared
// with the front part of it.
const Names kStartOrder = {
    "CreateInputStates",     "InitDataArchive",      "CreatePrim2DContext",    "LoadTextTables",
    "InitGlyphTable",        "InitTextRenderer",     "CreateRscStations",      "InitSoundManagers",
    "LoadSoundData",         "InitRenderTargetSet",  "CreatePortraitCache",    "CreateItemPictureCache",
    "CreateHelpPictureCache", "LoadMessageSet",      "CreateStillBgWinMgr",    "CreateFilterWinMgr",
    "LoadFaceSetChangeTable", "InitStage",           "RebuildMarchState",      "LoadScenarioData",
    "SetupNewGame",          "CreateEventManager",   "InitHeroStoryProgress",  "InitSocialWnd",
    "InitRenderManager",     "CreateViewSet",        "CreateDisplayListMgr",   "CreateStageRenderSet",
    "CreateViewModuleSlot",  "GetContentPackTables", "ResetSystemData",        "LoadSystemData",
    "ResetEditData",         "LoadEditData",         "ApplySoundVolumes",
};

// The steps whose failure ends start-up, in the same order as in kStartOrder, because the test
// collects them while walking the table. A failure of one of the others is passed over.
const Names kStoppingSteps = {
    "InitDataArchive",     "LoadTextTables",         "InitGlyphTable",         "InitTextRenderer",
    "CreateRscStations",   "InitSoundManagers",      "CreatePortraitCache",    "CreateItemPictureCache",
    "CreateHelpPictureCache", "LoadMessageSet",      "CreateStillBgWinMgr",    "CreateFilterWinMgr",
    "InitStage",           "LoadScenarioData",       "InitHeroStoryProgress",  "InitSocialWnd",
    "InitRenderManager",
};

// Runs largely backwards through start-up: the content pack tables go early and the input states,
// made first, go near the end. One release may cover several steps, as ReleasePictureCaches does.
// ReleaseGameRuntime holds two places, so a full shutdown logs it twice.
const Names kReleaseOrder = {
    "FinishPendingDeviceWork", "ReleaseContentPackTables", "ReleaseViewModuleSlot", "ReleaseStageRenderSet",
    "ReleaseDisplayListMgr",   "ClearViewTechniques",      "ReleaseViewSet",        "ReleaseRenderManager",
    "ReleaseEventManager",     "ReleaseGameRuntime",       "ReleaseStageResources", "ReleaseFaceSetChangeTable",
    "ReleaseFilterAndStillBg", "DestroyMessageSet",        "ReleasePictureCaches",  "ReleaseRenderTargets",
    "ShutdownSoundManagers",   "ReleaseRscStations",       "ReleaseTextSystem",     "ReleasePrim2DContext",
    "ShutdownDataArchive",     "ReleaseInputStates",       "ReleaseGameRuntime",
};

// The step that fails; every other step succeeds without touching a real subsystem.
std::string g_failing;

// Answers for a step, with 0 for failure and 1 for success. The comparison is of text, since
// g_failing is a std::string, so the name need not be the same pointer.
int Probe(const GameStep& step) { return g_failing == step.name ? 0 : 1; }

// The record of built steps, the probe and the log outlive a single test, so each test sets them
// up anew. TearDown shuts the game down while the probe and the log are still in place, and only
// then takes them away and clears the record.
class InitGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_failing.clear();
        SetBuiltGameSteps(0);
        SetGameStepProbe(&Probe);
        StartGameStepLog();
    }
    void TearDown() override {
        ShutdownGame();
        StopGameStepLog();
        SetGameStepProbe(nullptr);
        SetBuiltGameSteps(0);
    }
};

// Reads the two tables without running a step, so a step that was moved, renamed or given another
// stop flag shows up here by itself.
TEST_F(InitGameTest, TablesAreInOrderAndKnowWhichStepsStop) {
    Names names;
    Names stopping;
    for (const GameStep& step : GetGameSteps()) {
        ASSERT_NE(step.init, nullptr) << step.name;
        names.emplace_back(step.name);
        if (step.stops) stopping.emplace_back(step.name);
    }
    EXPECT_EQ(names, kStartOrder);
    EXPECT_EQ(stopping, kStoppingSteps);

    Names releases;
    for (const ReleaseStep& step : GetReleaseSteps()) {
        ASSERT_NE(step.release, nullptr) << step.name;
        releases.emplace_back(step.name);
    }
    EXPECT_EQ(releases, kReleaseOrder);
}

TEST_F(InitGameTest, FullStartRunsEveryStepAndShutdownReleasesEverythingOnce) {
    ASSERT_TRUE(InitGame());
    EXPECT_EQ(GetInitGameFailure(), nullptr);
    // Taking the log also empties it, so the next comparison sees the releases alone.
    EXPECT_EQ(TakeGameStepLog(), kStartOrder);

    ShutdownGame();
    EXPECT_EQ(TakeGameStepLog(), kReleaseOrder);
    EXPECT_EQ(GetBuiltGameSteps(), 0u);

    // A second shutdown finds nothing left but the steps that are safe at any time.
    ShutdownGame();
    // With no step marked as built, only the releases that depend on none are logged.
    // ReleaseGameRuntime appears twice because of its two places in the table.
    EXPECT_EQ(TakeGameStepLog(),
              (Names{"FinishPendingDeviceWork", "ReleaseGameRuntime", "ReleaseRscStations", "ReleaseGameRuntime"}));
}

// A program that plays one game after another in the same process (as the screen tests do)
// starts each with the random numbers of a fresh program, not where the last game left them.
TEST_F(InitGameTest, EachStartUpDrawsTheRandomNumbersOfAFreshProgram) {
    // Each draw moves the shared generator on. Without a reset at start-up the second set would
    // carry on from the fifth number instead of repeating the first four.
    const auto draws = [] {
        std::vector<int> drawn;
        for (int i = 0; i < 4; ++i) drawn.push_back(NextRandom(1000));
        return drawn;
    };
    ASSERT_TRUE(InitGame());
    const std::vector<int> first = draws();
    ShutdownGame();
    ASSERT_TRUE(InitGame());
    EXPECT_EQ(draws(), first);
}

// A quit asked while the clock ran ends the strategy loop with its mode at running; the next
// start-up in the process enters the map as a fresh program does, its loop paused until the clock
// is started.
TEST_F(InitGameTest, EachStartUpFindsTheStrategyLoopPaused) {
    const int before = StrategyLoopMode;
    // Set by hand to what a quit in mid-run leaves behind; from a paused loop the test could not
    // tell whether start-up changes the mode.
    StrategyLoopMode = kLoopRun;
    ASSERT_TRUE(InitGame());
    EXPECT_EQ(StrategyLoopMode, kLoopPaused);
    StrategyLoopMode = before;
}

TEST_F(InitGameTest, ShutdownEmptiesTheRuntimeListsAndTheArmies) {
    CGame& game = GetGameData();
    ASSERT_TRUE(game.cityList.Add(3));
    ASSERT_TRUE(game.gateList.Add(1));
    ASSERT_TRUE(game.townList.Add(7));
    ASSERT_TRUE(game.forceList.Add(2));
    ASSERT_TRUE(game.corpsList.Add(4));
    ASSERT_TRUE(game.officerList.Add(120));
    ASSERT_TRUE(game.itemList.Add(9));
    ASSERT_TRUE(game.heikaList.Add(0));
    ASSERT_TRUE(game.tacticsList.Add(5));
    ASSERT_TRUE(game.questList.Add(6));
    // The first and the last army are filled, so a clearing loop that misses either end is caught.
    game.gunzeis.front().leaderId = 11;
    game.gunzeis.back().leaderId = 12;

    // The probe answers for the steps, so no scenario is loaded over the entries made above and
    // shutdown finds them as they were put in.
    ASSERT_TRUE(InitGame());
    ShutdownGame();

    EXPECT_TRUE(game.cityList.Empty());
    EXPECT_TRUE(game.gateList.Empty());
    EXPECT_TRUE(game.townList.Empty());
    EXPECT_TRUE(game.forceList.Empty());
    EXPECT_TRUE(game.corpsList.Empty());
    EXPECT_TRUE(game.officerList.Empty());
    EXPECT_TRUE(game.itemList.Empty());
    EXPECT_TRUE(game.heikaList.Empty());
    EXPECT_TRUE(game.tacticsList.Empty());
    EXPECT_TRUE(game.questList.Empty());
    for (const CGunzei& gunzei : game.gunzeis) ASSERT_EQ(gunzei.leaderId, kNoId16);
}

TEST_F(InitGameTest, AFailingStoppingStepEndsStartUpThere) {
    for (const std::string& failing : kStoppingSteps) {
        SCOPED_TRACE(failing);
        g_failing = failing;
        // Forgets the steps of the previous round; the log is emptied next for the same reason.
        SetBuiltGameSteps(0);
        (void)TakeGameStepLog();

        EXPECT_FALSE(InitGame());
        // Null has to be ruled out first, because the next line compares the pointer's text with a
        // std::string.
        ASSERT_NE(GetInitGameFailure(), nullptr);
        EXPECT_EQ(GetInitGameFailure(), failing);
        // The failing step is logged as well, since it was tried, and the + 1 takes it into the
        // range. For LoadTextTables, the fourth step, the expected log is the first four names.
        const auto end = std::find(kStartOrder.begin(), kStartOrder.end(), failing) + 1;
        EXPECT_EQ(TakeGameStepLog(), Names(kStartOrder.begin(), end));

        // Nothing started after the failing step is released; the first step always is.
        ShutdownGame();
        const Names released = TakeGameStepLog();
        // CreateInputStates comes before every stopping step and succeeds in each round, so its
        // release must be there.
        EXPECT_NE(std::find(released.begin(), released.end(), "ReleaseInputStates"), released.end());
        // GetContentPackTables comes after the last stopping step, InitRenderManager, so it is
        // never reached in these rounds.
        EXPECT_EQ(std::find(released.begin(), released.end(), "ReleaseContentPackTables"), released.end());
        EXPECT_EQ(GetBuiltGameSteps(), 0u);
    }
}

// A step to fail and the whole release log that must follow, in order.
struct PartialCase {
    const char* failing;
    Names released;
};

TEST_F(InitGameTest, ShutdownAfterAPartialStartReleasesExactlyWhatWasBuilt) {
    // The cases stop start-up at growing depth. FinishPendingDeviceWork, ReleaseRscStations and
    // both ReleaseGameRuntime entries appear in each, whatever was built. When InitDataArchive
    // fails, only the input states add to them; when InitGlyphTable fails, the text tables already
    // stand, so ReleaseTextSystem runs too.
    const PartialCase cases[] = {
        {"InitDataArchive",
         {"FinishPendingDeviceWork", "ReleaseGameRuntime", "ReleaseRscStations", "ReleaseInputStates",
          "ReleaseGameRuntime"}},
        {"InitGlyphTable",
         {"FinishPendingDeviceWork", "ReleaseGameRuntime", "ReleaseRscStations", "ReleaseTextSystem", "ReleasePrim2DContext",
          "ShutdownDataArchive", "ReleaseInputStates", "ReleaseGameRuntime"}},
        // The item cache fails: the portrait cache stands and is released, as is the render-target set.
        {"CreateItemPictureCache",
         {"FinishPendingDeviceWork", "ReleaseGameRuntime", "ReleasePictureCaches", "ReleaseRenderTargets",
          "ShutdownSoundManagers", "ReleaseRscStations", "ReleaseTextSystem", "ReleasePrim2DContext",
          "ShutdownDataArchive", "ReleaseInputStates", "ReleaseGameRuntime"}},
        {"InitRenderManager",
         {"FinishPendingDeviceWork", "ReleaseEventManager", "ReleaseGameRuntime", "ReleaseStageResources",
          "ReleaseFaceSetChangeTable", "ReleaseFilterAndStillBg", "DestroyMessageSet", "ReleasePictureCaches",
          "ReleaseRenderTargets", "ShutdownSoundManagers", "ReleaseRscStations", "ReleaseTextSystem",
          "ReleasePrim2DContext", "ShutdownDataArchive", "ReleaseInputStates", "ReleaseGameRuntime"}},
    };
    for (const PartialCase& c : cases) {
        SCOPED_TRACE(c.failing);
        g_failing = c.failing;
        SetBuiltGameSteps(0);
        EXPECT_FALSE(InitGame());
        (void)TakeGameStepLog();
        ShutdownGame();
        EXPECT_EQ(TakeGameStepLog(), c.released);
    }
}

TEST_F(InitGameTest, StepsThatDoNotStopMayFailWithoutEndingStartUp) {
    for (const GameStep& step : GetGameSteps()) {
        if (step.stops) continue;
        SCOPED_TRACE(step.name);
        g_failing = step.name;
        SetBuiltGameSteps(0);
        EXPECT_TRUE(InitGame());
        // A failed step is logged like the others, so the log is the full list even though one
        // step did not succeed.
        EXPECT_EQ(TakeGameStepLog(), kStartOrder);
        // What failed was never built, so it is not released.
        ShutdownGame();
        (void)TakeGameStepLog();
    }
    g_failing = "InitRenderTargetSet";
    SetBuiltGameSteps(0);
    ASSERT_TRUE(InitGame());
    (void)TakeGameStepLog();
    ShutdownGame();
    const Names released = TakeGameStepLog();
    EXPECT_EQ(std::find(released.begin(), released.end(), "ReleaseRenderTargets"), released.end());
    // Together with the check above, the count shows that only ReleaseRenderTargets was left out
    // and the other releases still ran.
    EXPECT_EQ(released.size(), kReleaseOrder.size() - 1);
}

// ---------------------------------------------------------------------------------------------
// The flow loop

struct FlowCase {
    const char* what;
    std::vector<int> nexts;  // what each run names, in order
    int quitDuringRun;       // the run (0-based) that requests quit, -1 for none
    // The flows that must have run, in order. The loop opens with flow 0, so each list begins with
    // it.
    std::vector<int> ran;
};

// Script is a plain function without state of its own, so the tests steer it through these three
// values and have to set them before the loop starts.
std::vector<int> g_nexts;
std::vector<int> g_ran;
int g_quitRun = -1;

// Stands in for a flow's own choice. The run number is the size of g_ran before this run is added,
// so the second run is 1 and names g_nexts[1]. Once the list is used up it names no flow, which
// ends the loop. A run that requests quit still names its index.
int Script(int flowIndex) {
    const int run = static_cast<int>(g_ran.size());
    g_ran.push_back(flowIndex);
    if (run == g_quitRun) RequestQuit();
    return run < static_cast<int>(g_nexts.size()) ? g_nexts[static_cast<std::size_t>(run)] : kFlowNone;
}

class FlowLoopTest : public ::testing::Test {
protected:
    void SetUp() override { frame_services::ResetFrameServices(); }
    void TearDown() override {
        ResetFlowScript();
        SetFlowObserver(nullptr);
        frame_services::ResetFrameServices();
    }
};

TEST_F(FlowLoopTest, RunsFlowsByIndexUntilOneNamesNoFlowOrQuitIsRequested) {
    // Each run's choice is the next flow to run. With {1, 3, 4}, flow 0 names 1, flow 1 names 3,
    // and flow 3 names 4, which ends the loop without running. In the last case run 1 names 3, but
    // the quit it requested keeps flow 3 from running.
    const FlowCase cases[] = {
        {"a run that names nothing ends", {kFlowNone}, -1, {0}},
        {"quit index", {1, 5}, -1, {0, 1}},
        {"index 4", {1, 3, 4}, -1, {0, 1, 3}},
        {"the main flow returns to the opening", {1, 3, 0, 2, 3, 5}, -1, {0, 1, 3, 0, 2, 3}},
        {"out of range", {1, 9}, -1, {0, 1}},
        {"quit ends the loop whatever index was named", {1, 3, 3}, 1, {0, 1}},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A quit requested in one case would otherwise still stand in the next and end its loop
        // early.
        frame_services::ResetFrameServices();
        g_nexts = c.nexts;
        g_ran.clear();
        g_quitRun = c.quitDuringRun;
        SetFlowScript(&Script);
        EXPECT_EQ(RunGameFlows(), 0);
        EXPECT_EQ(g_ran, c.ran);
    }
}

TEST_F(FlowLoopTest, OpeningSetsTheTitleValues) {
    // Cleared first, so that the value found afterwards can only come from the opening's run.
    TitleCoverBlack = false;
    g_nexts = {kFlowNone};
    g_ran.clear();
    g_quitRun = -1;
    SetFlowScript(&Script);
    EXPECT_EQ(RunGameFlows(), 0);
    EXPECT_TRUE(TitleCoverBlack);
}

TEST_F(FlowLoopTest, ScriptedFlowsNameQuitOnceQuitIsRequested) {
    // The script would name the main flow, so finding kFlowQuit below shows that the choice did
    // not come from it.
    g_nexts = {kFlowMain};
    g_ran.clear();
    g_quitRun = -1;
    SetFlowScript(&Script);
    RequestQuit();
    CMainFlow flow;
    flow.Run();
    EXPECT_EQ(flow.NextFlow(), kFlowQuit);
    EXPECT_TRUE(g_ran.empty()) << "the script is not asked once quit is requested";
}

// Each flow's index and choice as the observer saw them.
std::vector<std::pair<int, int>> g_observed;

// Records the script's choice before it may replace it. The count includes the current call: at
// the first setup it is 2 and the choice stands, at the second it is 4 and the choice becomes
// quit.
int RedirectSecondSetup(int flowIndex, int next) {
    g_observed.emplace_back(flowIndex, next);
    return flowIndex == kFlowSetup && g_observed.size() > 2 ? kFlowQuit : next;
}

TEST_F(FlowLoopTest, TheObserverSeesEveryChoiceAndMayChangeIt) {
    g_nexts = {kFlowSetup, kFlowMain, kFlowSetup, kFlowMain};
    g_ran.clear();
    g_quitRun = -1;
    g_observed.clear();
    SetFlowScript(&Script);
    SetFlowObserver(&RedirectSecondSetup);
    EXPECT_EQ(RunGameFlows(), 0);
    EXPECT_EQ(g_ran, (std::vector<int>{0, 1, 3, 1}));
    // The last pair holds 3, the choice the observer was given, not the quit it returned. That the
    // main flow does not run a second time shows that the loop followed the returned value.
    EXPECT_EQ(g_observed, (std::vector<std::pair<int, int>>{{0, 1}, {1, 3}, {3, 1}, {1, 3}}));
}

TEST(CloseAllowedTest, FollowsTheFlagWhileNothingLoads) {
    EXPECT_TRUE(IsCloseAllowed());
    SetCloseAllowed(false);
    EXPECT_FALSE(IsCloseAllowed());
    // Also puts the flag back to allowed, the state that the first check of this test expects to
    // find.
    SetCloseAllowed(true);
    EXPECT_TRUE(IsCloseAllowed());
}

}  // namespace
