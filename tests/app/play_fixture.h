// What the tests of the flows, the strategy frame and the strategy loop share: the graphics
// library's system object with the "BackRead" worker, the game heap (locked, as the set-up job
// allocates from its thread, and large enough for the stage's terrain), a manual clock so that
// paced frames do not wait, every stand-in of play on the map back at its start, the stage as
// start-up leaves it, and optionally the demo archive with its text tables. Without the demo, a
// test that enters the strategy frame opens an archive of the stage's data files. Every test
// ends with the heap as it began.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/background_jobs.h"
#include "app/data_archive.h"
#include "app/field_operate.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "app/game_heap.h"
#include "app/game_steps.h"
#include "app/graphics_services.h"
#include "app/main_frame.h"
#include "app/memory_blocks.h"
#include "app/render_targets.h"
#include "app/screen_settings.h"
#include "app/shared_services.h"
#include "battle/war_mode.h"
#include "data/game.h"
#include "data/save_slot.h"
#include "data/save_version.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/system/system.h"
#include "events/story/event_runner.h"
#include "march/battle_resolve.h"
#include "march/battlefield.h"
#include "march/figures/gunzei_manager.h"
#include "march/target_func.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "render/shadow_scene.h"
#include "render/view_set.h"
#include "rules/game_start.h"
#include "screens/strategy_screen.h"
#include "library/extras_menu.h"
#include "setup/hero_chart_win.h"
#include "setup/hero_story.h"
#include "setup/new_game_setup.h"
#include "setup/scenario_select.h"
#include "setup/setup_flow.h"
#include "setup/setup_frame.h"
#include "setup/start_menu.h"
#include "stage/core/play_services.h"
#include "stage/core/stage.h"
#include "tests/support/office_player.h"
#include "tests/support/reading_player.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/demo_archive.h"
#include "tests/support/demo_folder.h"
#include "tests/support/headless_device.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_env.h"
#include "text/text_tables.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/demo_entries.h"
#include "tools/databuild/stage_files_writer.h"
#include "ui/play_windows.h"
#include "ui/system/message_win.h"
#include "tests/support/map_screen_reset.h"

namespace zorel::test {

// The player's start-menu choices, in order; once they run out, 7 (the frame ended).
inline std::vector<int>& StartMenuChoices() {
    static std::vector<int> choices;
    return choices;
}
inline int NextStartMenuChoice() {
    std::vector<int>& choices = StartMenuChoices();
    if (choices.empty()) return kStartChoiceEnded;
    const int choice = choices.front();
    choices.erase(choices.begin());
    return choice;
}
// The plain new game, its loads run on the test's thread.
inline NewGameSetupScript& PlainSetupScript() {
    static NewGameSetupScript script = [] {
        NewGameSetupScript plain = PlainNewGameScript();
        plain.inlineJobs = true;
        return plain;
    }();
    return script;
}
// The player backs out of the hero-story chart.
inline bool BackOutOfHeroChart() {
    SelectHeroScenario(-1);
    return false;
}
// The player leaves the extras as they open.
inline void LeaveExtrasAtOnce() {}
// The title is passed and the start menus give these choices; a new game is the plain one.
inline void ScriptStartMenu(std::vector<int> choices) {
    StartMenuChoices() = std::move(choices);
    SetStartMenuScript(&NextStartMenuChoice);
    SetNewGameSetupScript(&PlainSetupScript());
    SetScenarioSelectScript(&GetSetupScenario);
    SetHeroChartScript(&BackOutOfHeroChart);
    SetExtrasMenuScript(&LeaveExtrasAtOnce);
}

// Every stand-in and loop global of play on the map back to its start.
inline void ResetPlayState() {
    ResetFrameStack();
    frame_services::ResetFrameServices();
    ResetPlayStage();
    ResetPlayRender();
    SetShadowSceneCreationFails(false);
    ResetWarModeState();
    ResetMapScreen();
    ResetPlayWindows();
    DestroyEventRunner();
    SetEventRunnerRefused(false);
    ResetGunzeiManager();
    ResetBattleResolutions();
    ResetNewGameSetup();
    SetStartMenuScript(nullptr);
    SetScenarioSelectScript(nullptr);
    SetHeroChartScript(nullptr);
    SetExtrasMenuScript(nullptr);
    StartMenuChoices().clear();
    ResetFlowScript();
    SetStrategySetupStepHook(nullptr);
    GetStrategyLoopSettings() = StrategyLoopSettings{};
    GetBattlefieldManager().Reset();
    for (std::uint32_t army = 0; army < CGunzeiFunc::kCount; ++army) {
        GetGunzeiFunc(army)->flags = 0;
        GetGunzeiFunc(army)->StateStack().Reset();
    }
    SelectHeroScenario(-1);
    StrategyLoopMode = kLoopPaused;
    ClockPauseFlag = 0;
    StrategySetupDone = 0;
    JustLoadedFlag = 0;
    LoadedSaveVersion = kCurrentSaveVersion;
    ResetGameData();
    // The records just built hold the start-up state: the start menu has nothing to reset.
    GameDataDirty = false;
}

// The stage's data files the strategy frame's set-up reads, by entry: a flat land map of plain
// cells, no objects, no rivers, no effect placements; and the post effects' entries of the demo
// (the post-effect file, its textures, the height fog's shaders and picture, the scene looks'
// tables). The bytes are built once a process.
inline std::map<int, std::string> StageDataEntries() {
    static const std::string ground = [] {
        databuild::GroundFile file;
        file.ground = databuild::BlankGround(1440, 1120);
        return databuild::GroundFileImage(file);
    }();
    static const std::map<int, std::string> postEffects = [] {
        struct Source {
            int entry;
            const char* kind;
            std::vector<std::string> args;
        };
        const Source sources[] = {
            {20, "post_effect", {"4100", "game.txt"}},  {21, "post_effect_textures", {"effect"}},
            {22, "post_effect_textures", {"noise"}},     {27, "post_effect_textures", {"blur_weights"}},
            {23, "fog_shader", {"height_fog_mdl.txt"}}, {24, "fog_shader", {"height_fog_mdl_msk.txt"}},
            {25, "fog_shader", {"height_fog_msk.txt"}}, {26, "sea_clouds", {}},
            {28, "look_table", {"fog_model"}},          {29, "look_table", {"fog"}},
            {30, "look_table", {"tone"}},               {31, "look_table", {"shaft"}},
        };
        std::map<int, std::string> built;
        for (const Source& source : sources) {
            std::string error;
            EXPECT_TRUE(databuild::BuildDemoEntry(source.kind, DemoFolder(), source.args, &built[source.entry], &error))
                << error;
        }
        return built;
    }();
    std::map<int, std::string> entries = {
        {kStageGroundEntry, ground},
        {kStageObjectEntry, databuild::ObjectFileImage({})},
        {kStageRiverEntry, databuild::RiverFileImage({})},
        {kStageEffectEntry, databuild::EffectFileImage({})},
    };
    entries.insert(postEffects.begin(), postEffects.end());
    return entries;
}

// The archive fixture's system object and game heap (here locked and larger), and the stand-ins
// and the job table back at their start.
class PlayFixture : public ArchiveFixture {
protected:
    ScopedReadingPlayer reader_;
    ScopedOfficePlayer office_;

    // withDemo: the demo archive is built and opened, and its text tables read.
    void SetUpPlay(bool withDemo) {
        // The game's own heap: the stage's terrain arena, the ground file read whole and the
        // figures' frame blocks come on top of play's own needs; the pages a test does not use
        // are never touched.
        heapRegionSize_ = kMemoryBlockSizes[3];
        lazyHeap_ = true;
        ArchiveFixture::SetUp();
        vhgl::CDX9CriticalSection* lock = system_->CreateCriticalSection();
        ASSERT_NE(lock, nullptr);
        ASSERT_TRUE(GetGameHeap().AdoptLock(lock));
        ResetBackgroundJobTable();
        ResetPlayState();
        CStage::ResetForTests();
        GetStage().desc.Init();  // the land map's grid, as start-up leaves it
        ASSERT_TRUE(StartBackgroundReader());
        if (withDemo) {
            std::string error;
            ASSERT_TRUE(zorel::test::CopyDemoArchive(ArchiveFolder(), &error)) << error;
            ASSERT_TRUE(InitDataArchive());
            ASSERT_TRUE(LoadTextTables());
            demo_ = true;
            // The strategy frame's post effects are made on a device, as in the game.
            StartHeadlessDevice();
        }
        office_.Arm();
    }

    // Without the demo: writes and opens the archive of the stage's data files, less the entries
    // given, in place of any archive open.
    void OpenStageArchive(const std::vector<int>& leftOut = {}) {
        // With a device the stage also makes its textures, models and shaders: the demo's entries
        // give them, the stage's data files above stand in for the demo's own.
        const std::map<int, std::string>& demo = device_ != nullptr ? DemoEntries() : NoEntries();
        ShutdownDataArchive();
        databuild::ArchiveWriter writer;
        const std::map<int, std::string> stage = StageDataEntries();
        for (const auto& [entry, bytes] : demo) {
            if (stage.count(entry) != 0) continue;
            if (std::find(leftOut.begin(), leftOut.end(), entry) != leftOut.end()) continue;
            // Entries past the packed ones are the loose files.
            ASSERT_TRUE(entry < kFirstLooseEntry ? writer.AddStored(entry, bytes) : writer.AddLoose(entry, bytes)) << entry;
        }
        for (const auto& [entry, bytes] : StageDataEntries()) {
            bool left = false;
            for (int e : leftOut) left = left || e == entry;
            if (!left) {
                ASSERT_TRUE(writer.AddStored(entry, bytes)) << entry;
            }
        }
        ASSERT_TRUE(writer.Write(ArchiveFolder()));
        ASSERT_TRUE(InitDataArchive());
    }

    static constexpr int kFirstLooseEntry = 1207;

    static const std::map<int, std::string>& NoEntries() {
        static const std::map<int, std::string> none;
        return none;
    }

    // Every entry of the built demo archive, read once a process through the game's own loader.
    const std::map<int, std::string>& DemoEntries() {
        static const std::map<int, std::string> entries = [this] {
            std::map<int, std::string> read;
            ShutdownDataArchive();
            std::string error;
            EXPECT_TRUE(zorel::test::CopyDemoArchive(ArchiveFolder(), &error)) << error;
            EXPECT_TRUE(InitDataArchive());
            for (int entry = 0; entry < kArchiveEntryCount; ++entry) {
                if (!ArchiveEntryExists(entry)) continue;
                std::uint32_t size = 0;
                void* bytes = LoadArchiveData(entry, &size);
                if (bytes == nullptr) continue;
                read[entry].assign(static_cast<const char*>(bytes), size);
                GameHeapFree(bytes);
            }
            ShutdownDataArchive();
            return read;
        }();
        return entries;
    }

    // A headless graphics device at the screen size in effect with the render-texture set on it,
    // for the tests whose frames build the post effects; released by TearDown.
    void StartHeadlessDevice() {
        ASSERT_TRUE(zorel::test::StartHeadlessDevice(&platformSystem_, &device_, static_cast<std::uint32_t>(GetScreenWidth()),
                                        static_cast<std::uint32_t>(GetScreenHeight())));
        graphics_services::GraphicsServices services;
        services.createRenderTexture = &zorel::test::MakeHeadlessRenderTexture;
        graphics_services::InstallGraphicsServices(services);
        ASSERT_TRUE(InitRenderTargetSet());
    }

    void TearDown() override {
        ResetBackgroundJobTable();
        ReleasePendingLoad();
        ReleasePostEffectManager();
        ResetPlayState();
        CStage::ResetForTests();
        StopMessageLog();
        if (demo_) ReleaseTextTables();
        if (GetGameHeap().HasRegion()) GetGameHeap().DropLock();
        if (device_ != nullptr) {
            ReleaseTechniqueShaders();
            DestroyRenderTargetSet();
            graphics_services::ResetGraphicsServices();
            zorel::test::StopHeadlessDevice(&platformSystem_, &device_);
            platform::gfx::headless::ResetConfig();
        }
        ArchiveFixture::TearDown();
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
    bool demo_ = false;
    platform::gfx::System* platformSystem_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
};

}  // namespace zorel::test
