// The strategy frame: its background set-up on the "BackRead" thread, the frame state a failed
// set-up leaves, and the tear-down when the frame is left, also while the set-up still runs.
#include "app/main_frame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/app_main.h"
#include "app/frame_services.h"
#include "app/run_frame.h"
#include "battle/figures/figure_resources.h"
#include "battle/figures/unit_model_system.h"
#include "battle/war_duels.h"
#include "render/display_list_mgr.h"
#include "render/post_effect_manager.h"
#include "render/view_module.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "rules/city_lists.h"
#include "tests/app/play_fixture.h"
#include "ui/system/cut_in_banner.h"

namespace {

using zorel::test::PlayFixture;

class MainFrameTest : public PlayFixture {
protected:
    void SetUp() override {
        SetUpPlay(false);
        // The post effects of the set-up make their shaders and textures on a device.
        StartHeadlessDevice();
        OpenStageArchive();
    }

    // Runs frames until the set-up job has left the table, however many a loaded machine needs;
    // the last RunFrame result.
    static int RunUntilReady() {
        int state = kFrameRunning;
        while (!IsStrategyFrameReady()) state = RunFrame();
        return state;
    }
    static void ExpectTornDown() {
        EXPECT_EQ(GetShadowScene(), nullptr);
        EXPECT_EQ(GetWarMode(), nullptr);
        EXPECT_FALSE(IsUnitModelSystemCreated());
        EXPECT_EQ(GetPostEffectManager(), nullptr);
        EXPECT_EQ(GetStage().isSetUp, 0) << "the stage is released";
        EXPECT_EQ(GetEventRunner(), nullptr);
        EXPECT_FALSE(IsBackgroundJobRegistered(&CMainFrame::BackgroundSetup));
        EXPECT_FALSE(AreBattleLayersHidden()) << "the next game's battle hides the main layers itself";
        EXPECT_EQ(GetBattleLayerHideDepth(), 0);
    }
};

TEST_F(MainFrameTest, TheSetUpBuildsPlayAndLeavingTearsItDown) {
    MakePlayer(10);
    PrepareCutInBanner(10);
    CMainFrame frame;
    ASSERT_EQ(PushFrame(&frame), kFrameRunning);
    EXPECT_EQ(StrategySetupDone, 0);
    EXPECT_EQ(RunUntilReady(), kFrameRunning);
    EXPECT_EQ(StrategySetupDone, 1);
    EXPECT_EQ(frame.state, kFrameRunning);
    ASSERT_NE(GetShadowScene(), nullptr);
    EXPECT_NE(GetShadowScene()->shaderTable, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(GetShadowScene()) % 16, 0u);
    ASSERT_NE(GetPostEffectManager(), nullptr);
    EXPECT_TRUE(GetPostEffectManager()->IsInitialised()) << "the post effects are set up on the device";
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(GetPostEffectManager()) % 16, 0u);
    ASSERT_NE(GetWarMode(), nullptr);
    EXPECT_TRUE(IsUnitModelSystemCreated());
    EXPECT_EQ(GetStage().isSetUp, 1) << "the stage is set up";
    GetStage().roadRender.WaitForBuild();
    EXPECT_GE(GetStage().roadRender.BuildCount(), 2u) << "the roads' first build, then the worker's";
    // (With the device the frame's drawing may already have taken the worker's build up.)
    EXPECT_TRUE(IsScreenFadedOut()) << "done: the screen is set dark";
    EXPECT_EQ(GetBushouCutInBanner().active, 0) << "the banner is reset";

    // Every update gathers the skills of the posts anew: the ruler's skill, taken up since the
    // set-up, is active in his city after the next frame.
    CGame& game = GetGameData();
    game.forces[1].id = 1;
    game.forces[1].rulerId = 10;
    game.gundans[2].id = 2;
    game.gundans[2].forceId = 1;
    game.cities[3].gundanId = 2;
    game.juushinSkills[4].id = 4;
    game.bushous[10].juushinSkillId = 4;
    EXPECT_FALSE(HasCityJuushinSkillById(3, 4));

    // The first update after the set-up makes the requested map camera current.
    EXPECT_EQ(RunFrame(), kFrameRunning);
    EXPECT_TRUE(HasCityJuushinSkillById(3, 4));
    ASSERT_NE(GetCurrentViewModule(), nullptr);
    EXPECT_EQ(GetCurrentViewModule()->kind, kViewModuleMap);
    EXPECT_EQ(GetViewModuleSlot()->requestedKind, kViewModuleNone);

    PopFrame(&frame);
    ExpectTornDown();
}

// Each frame writes a display-list buffer and draws from it. A frame that finds the next buffer
// still held submits nothing and draws no scene: the buffer being read keeps what it had and its
// reader keeps it.
TEST_F(MainFrameTest, AFrameWithoutABufferToWriteSubmitsNothing) {
    // The lists, and a scene that always begins (the frame draws only inside one), both back as
    // they were at the end.
    struct SLists {
        SLists() : services(frame_services::GetFrameServices()) {
            frame_services::FrameServices drawing = services;
            drawing.beginScene = [](std::uint32_t, std::uint32_t, float, std::uint32_t) { return true; };
            drawing.endScene = nullptr;
            drawing.present = nullptr;
            frame_services::InstallFrameServices(drawing);
            made = CreateDisplayListMgr() && GetDisplayListMgr()->Init();
        }
        ~SLists() {
            ReleaseDisplayListMgr();
            frame_services::InstallFrameServices(services);
        }
        frame_services::FrameServices services;
        bool made = false;
    } manager;
    ASSERT_TRUE(manager.made);
    MakePlayer(10);
    CMainFrame frame;
    ASSERT_EQ(PushFrame(&frame), kFrameRunning);
    EXPECT_EQ(RunUntilReady(), kFrameRunning);
    EXPECT_EQ(RunFrame(), kFrameRunning);
    CDisplayListMgr& lists = *GetDisplayListMgr();
    const std::uint32_t written = lists.latestIndex;
    EXPECT_FALSE(lists.IsWriting());
    EXPECT_FALSE(lists.IsReading());
    EXPECT_EQ(lists.ReadBuffer(), written) << "the frame drew the buffer it wrote";
    EXPECT_EQ(RunFrame(), kFrameRunning);
    EXPECT_EQ(lists.latestIndex, (written + 1) % 3) << "and the next frame the next one";

    const std::uint32_t read = lists.ReadBuffer();
    const std::uint32_t held = (read + 1) % 3;
    lists.busy[held] = 1;
    CDisplayListMgr::SDisplayListBase& objects = *lists.List(0, kStageModelList);
    objects.extraCount[read] = 7;
    EXPECT_EQ(RunFrame(), kFrameRunning);
    EXPECT_EQ(objects.extraCount[read], 7u) << "nothing copied into the buffer last read";
    EXPECT_EQ(lists.latestIndex, read) << "nothing published";
    EXPECT_EQ(lists.busy[held], 1);
    EXPECT_EQ(lists.busy[read], 0);
    EXPECT_FALSE(lists.IsWriting());

    lists.busy[held] = 0;
    objects.extraCount[read] = 0;
    EXPECT_EQ(RunFrame(), kFrameRunning);
    EXPECT_EQ(lists.latestIndex, held) << "the frames go on once the buffer is free";

    // A frame nobody sees (the headless runs') builds nothing to draw either.
    const std::uint32_t shown = lists.latestIndex;
    SetFramesUnseen(true);
    EXPECT_EQ(RunFrame(), kFrameRunning);
    SetFramesUnseen(false);
    EXPECT_EQ(lists.latestIndex, shown) << "an unseen frame writes no buffer";
    EXPECT_FALSE(lists.IsWriting());
    EXPECT_EQ(RunFrame(), kFrameRunning);
    EXPECT_EQ(lists.latestIndex, (shown + 1) % 3) << "the next frame seen writes the next one";
    PopFrame(&frame);
    ExpectTornDown();
}

TEST_F(MainFrameTest, AFailingSetUpStepEndsTheFrameWithStateTwo) {
    struct Case {
        const char* what;
        void (*fail)();
        int missingEntry;  // a data file of the set-up the archive lacks, or -1
    };
    const auto none = [] {};
    const Case cases[] = {
        {"the event runner, the last step", [] { SetEventRunnerRefused(true); }, -1},
        {"the shadow scene", [] { SetShadowSceneCreationFails(true); }, -1},
        {"the post effects' tone table", none, 30},
        {"the ground", none, kStageGroundEntry},
        {"the objects", none, kStageObjectEntry},
        {"the rivers", none, kStageRiverEntry},
        {"the unit figures' common models", none, kFigureModelFirstEntry},
    };
    // What the heap holds besides the set-up (the device's render-texture set).
    const std::size_t free = GetGameHeap().FreeBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zorel::test::ResetPlayState();
        c.fail();
        // The cases with every data file come first, on the archive of SetUp.
        if (c.missingEntry >= 0) OpenStageArchive({c.missingEntry});
        CMainFrame frame;
        ASSERT_EQ(PushFrame(&frame), kFrameRunning);
        EXPECT_EQ(RunUntilReady(), kFrameLeavePlay);
        EXPECT_EQ(StrategySetupDone, 0);
        EXPECT_EQ(frame.state, kFrameLeavePlay);
        if (c.missingEntry == kFigureModelFirstEntry) {
            EXPECT_EQ(GetWarMode(), nullptr) << "no battle objects after it";
        }
        PopFrame(&frame);
        ExpectTornDown();
        // The view set the stage's drawing made stays until shut-down: not the set-up's.
        GetViewSet().Release();
        EXPECT_EQ(GetGameHeap().FreeBytes(), free) << "a partly built set-up is freed";
    }
}

std::atomic<bool> g_blocked{false};
std::atomic<bool> g_released{false};

// Holds the set-up in its last step until it is cancelled.
void BlockLastStep(int step) {
    if (step != 7) return;
    g_blocked = true;
    while (!IsBackgroundJobCancelled()) std::this_thread::yield();
    // Slow to give up, so that leaving has to wait for it.
    for (int i = 0; i < 10'000; ++i) std::this_thread::yield();
    g_released = true;
}

TEST_F(MainFrameTest, QuitWhileTheSetUpRunsCancelsWaitsAndDestroysTheBattleObjects) {
    g_blocked = false;
    g_released = false;
    SetStrategySetupStepHook(&BlockLastStep);
    CMainFrame frame;
    ASSERT_EQ(PushFrame(&frame), kFrameRunning);
    while (!g_blocked) (void)RunFrame();
    EXPECT_GT(frame.loadingTicks, 0) << "the frame counts while it loads";
    ASSERT_NE(GetWarMode(), nullptr) << "built by the job before its last step";
    GetWarMode()->state = kWarStateRun;
    // The battle has hidden the main screen's layers and is left before it shows them again.
    BeginBattleLayerHide(true, false);

    RequestQuit();
    PopFrame(&frame);
    EXPECT_TRUE(g_released.load()) << "leaving waited for the job";
    EXPECT_EQ(StrategySetupDone, 0);
    ExpectTornDown();
}

}  // namespace
