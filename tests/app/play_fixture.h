// What the tests of the flows, the strategy frame and the strategy loop share: the graphics
// library's system object with the "BackRead" worker, the game heap (locked, as the set-up job
// allocates from its thread), a manual clock so that paced frames do not wait, every stand-in of
// play on the map back at its start, and optionally the demo archive with its text tables.
// Every test ends with the heap as it began.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/background_jobs.h"
#include "app/data_archive.h"
#include "app/field_operate.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "app/game_heap.h"
#include "app/game_steps.h"
#include "app/main_frame.h"
#include "app/provisional_services.h"
#include "app/shared_services.h"
#include "battle/war_mode.h"
#include "data/game.h"
#include "data/save_slot.h"
#include "data/save_version.h"
#include "engine/system/system.h"
#include "events/event_runner.h"
#include "march/battlefield.h"
#include "march/play/march_play.h"
#include "march/target_func.h"
#include "render/play_render.h"
#include "rules/game_start.h"
#include "screens/strategy_screen.h"
#include "setup/hero_story.h"
#include "setup/setup_flow.h"
#include "stage/play_stage.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_env.h"
#include "text/text_tables.h"
#include "tools/databuild/archive_writer.h"
#include "ui/message_win.h"
#include "ui/play_windows.h"

namespace zorel::test {

// Every stand-in and loop global of play on the map back to its start.
inline void ResetPlayState() {
    ResetFrameStack();
    frame_services::ResetFrameServices();
    ResetPlayStage();
    ResetPlayRender();
    ResetWarModeState();
    ResetStrategyScreen();
    ResetPlayWindows();
    ResetEventRunner();
    ResetMarchPlay();
    ResetSetupFlow();
    ResetFlowScript();
    SetStrategySetupStepHook(nullptr);
    GetStrategyLoopSettings() = StrategyLoopSettings{};
    GetBattlefieldManager().Clear();
    for (std::uint32_t army = 0; army < CGunzeiFunc::kCount; ++army) {
        GetGunzeiFunc(army)->flags = 0;
        GetGunzeiFunc(army)->StateStack().Reset();
    }
    SetCurrentHeroScenario(-1);
    StrategyLoopMode = kLoopPaused;
    ClockPauseFlag = 0;
    StrategySetupDone = 0;
    JustLoadedFlag = 0;
    LoadedSaveVersion = kCurrentSaveVersion;
    ResetGameData();
}

class PlayFixture : public ::testing::Test {
protected:
    static constexpr std::size_t kSystemBlock = 16 << 20;
    static constexpr std::size_t kHeapRegion = 48 << 20;

    // withDemo: the demo archive is built and opened, and its text tables read.
    void SetUpPlay(bool withDemo) {
        block_ = std::aligned_alloc(64, kSystemBlock);
        ASSERT_NE(block_, nullptr);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0x20007, 10, 0, 1, 0, 0}};
        system_ = vhgl::CreateSystem(block_, kSystemBlock, &params);
        ASSERT_NE(system_, nullptr);
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        vhgl::CDX9CriticalSection* lock = system_->CreateCriticalSection();
        ASSERT_NE(lock, nullptr);
        ASSERT_TRUE(GetGameHeap().AdoptLock(lock));
        startFree_ = GetGameHeap().FreeBytes();
        ResetBackgroundJobTable();
        ResetPlayState();
        ASSERT_TRUE(StartBackgroundReader());
        if (withDemo) {
            const std::string demo = (std::filesystem::path(__FILE__).parent_path() / "../../demo").lexically_normal();
            const std::string folder = TestPath("game");
            std::string error;
            ASSERT_TRUE(databuild::BuildDemoArchive(demo, folder, &error)) << error;
            SetDataArchiveFolder(folder);
            ASSERT_TRUE(InitDataArchive());
            ASSERT_TRUE(LoadTextTables());
            demo_ = true;
        }
    }

    void TearDown() override {
        ResetBackgroundJobTable();
        ReleasePendingLoad();
        ReleasePostEffectManager();
        ResetPlayState();
        StopMessageLog();
        if (demo_) {
            ReleaseTextTables();
            ShutdownDataArchive();
            GetDataArchive().ClearSlots();
            SetDataArchiveFolder(".");
        }
        if (GetGameHeap().HasRegion()) {
            EXPECT_EQ(GetGameHeap().FreeBytes(), startFree_) << "something kept game-heap memory";
            GetGameHeap().DropLock();
            GetGameHeap().Detach();
        }
        std::free(region_);
        if (system_ != nullptr) system_->Release();
        std::free(block_);
    }

    // The player's officer, at home in city 3 (the camera comes down to it at the start of play).
    static CBushou& MakePlayer(int id, int state = 3) {
        CGame& game = GetGameData();
        CBushou& officer = game.bushous[static_cast<std::size_t>(id)];
        officer.state = static_cast<std::uint8_t>(state);
        officer.cityId = 3;
        game.player.bushouId = static_cast<std::uint16_t>(id);
        return officer;
    }

    ScopedManualClock clock_;
    void* block_ = nullptr;
    vhgl::CDX9System* system_ = nullptr;
    void* region_ = nullptr;
    std::size_t startFree_ = 0;
    bool demo_ = false;
};

}  // namespace zorel::test
