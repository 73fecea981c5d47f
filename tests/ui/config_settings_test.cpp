// The settings working record: every field's load and write-back over a fresh settings object and
// over edge bytes, and what writing back tells the stage and the render targets.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/render_targets.h"
#include "data/environment.h"
#include "data/game.h"
#include "render/view_set.h"
#include "stage/core/play_services.h"
#include "stage/core/stage.h"
#include "ui/system/config_settings.h"

namespace {

// Load fills the record from one pair of blocks and Apply writes it into a second, untouched pair.
// The byte-for-byte comparison at the end therefore holds only if Load and Apply undo each other
// for every default.
TEST(SConfigSettings, FreshDefaultsLoadAsANewPlayerSeesThem) {
    CEnvironment environment;
    GameStateBlock game;
    // The seven options map one to one onto the first seven fields, in this order.
    game.option = {2, 1, 0, 1, 0, 1, 1};
    SConfigSettings s;
    s.Load(game, environment);
    const std::int32_t expected[kConfigFieldCount] = {
        2, 1, 0, 1, 0, 1, 1,  // game options
        1280, 720, 0,         // size in effect, window
        1, 0,                 // graphics 1, film 0
        0, -1, 0,             // display A, A - 1, B
        0,                    // byte 227 = 1
        9, 9, 9, 9,           // volumes
        100, 0, 0, 0, 0, 1, 0, 0,
    };
    for (int i = 0; i < kConfigFieldCount; ++i) EXPECT_EQ(s.field[static_cast<std::size_t>(i)], expected[i]) << i;

    // Written back unchanged, nothing moves.
    CEnvironment written;
    GameStateBlock game2;
    s.Apply(game2, written);
    EXPECT_EQ(written.playConfig, environment.playConfig);
    EXPECT_EQ(game2.option, game.option);
}

// Each case stores one byte in an otherwise fresh environment, checks the loaded field, then edits
// only that field and checks the byte Apply leaves. Clamping is thus tested in both directions.
TEST(SConfigSettings, EachFieldLoadsAndWritesBackByItsRule) {
    struct Case {
        int field;
        int byte;  // Play Config byte (-1: a screen value set below)
        int stored;
        int loaded;
        int edited;   // the field's value before writing back
        int written;  // the byte afterwards (-1: not written back)
    };
    // Some rules run opposite ways. Switch C is inverted, so stored 0 loads as 1 and any other
    // value, such as 5, as 0. Flag 21 counts only a stored 1 as on (2 loads as 0), while flag 24
    // takes 3 as on. The level stays within 85 to 100: stored 20 loads as 85, and an edited 101 is
    // written as 100. Option D has no such limit here, and 200 passes through unchanged.
    const Case cases[] = {
        {kCfgDisplayA, 0, 7, 3, 5, 3},
        {kCfgDisplayAMinus1, 0, 0, -1, 4, -1},
        {kCfgDisplayB, 1, 2, 2, -4, 0},
        {kCfgSwitchC, 227, 0, 1, 0, 1},
        {kCfgSwitchC, 227, 5, 0, 1, 0},
        {kCfgMusicVolume, 2, 12, 9, 12, 9},
        {kCfgSeVolume, 3, 0, 0, 3, 3},
        {kCfgVoiceVolume, 4, 9, 9, 0, 0},
        {kCfgFilmVolume, 5, 200, 9, 10, 9},
        {kCfgLevel, 228, 20, 85, 101, 100},
        {kCfgLevel, 228, 255, 100, 0, 85},
        {kCfgFlag21, 229, 1, 1, 7, 1},
        {kCfgFlag21, 229, 2, 0, 0, 0},
        {kCfgFlag22, 230, 0, 1, 1, 0},
        {kCfgFlag22, 230, 1, 0, 0, 1},
        {kCfgOptionD, 231, 200, 200, 17, 17},
        {kCfgFlag24, 248, 3, 1, 2, 1},
        {kCfgVoiceOption, 249, 0, 0, 1, 1},
        {kCfgOptionE, 250, 9, 3, 2, 2},
        {kCfgOptionF, 251, 255, 3, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("field " + std::to_string(c.field) + " stored " + std::to_string(c.stored));
        CEnvironment environment;
        GameStateBlock game;
        environment.playConfig[static_cast<std::size_t>(c.byte)] = static_cast<std::uint8_t>(c.stored);
        SConfigSettings s;
        s.Load(game, environment);
        EXPECT_EQ(s.field[static_cast<std::size_t>(c.field)], c.loaded);
        // Taken after Load and before the edit. Display A - 1 shares byte 0 with display A and is
        // not written back, so its edited 4 must leave the byte at this value.
        const std::uint8_t before = environment.playConfig[static_cast<std::size_t>(c.byte)];
        s.field[static_cast<std::size_t>(c.field)] = c.edited;
        s.Apply(game, environment);
        const int after = environment.playConfig[static_cast<std::size_t>(c.byte)];
        EXPECT_EQ(after, c.written < 0 ? before : c.written);
    }
}

// Load clamps into the record without touching the stored screen values: 3000 by 600 loads as 1920
// by 720, and a quality of 7 as 2.
TEST(SConfigSettings, ScreenValuesAreClampedAndOnlyTheQualitiesWriteBack) {
    CEnvironment environment;
    // A reference into the environment, so the checks at the end read what Apply really left
    // there.
    ScreenSettings& screen = environment.Screen();
    screen.width = 3000;
    screen.height = 600;
    screen.screenMode = 4;
    screen.cgQuality = 7;
    screen.filmMode = 5;
    GameStateBlock game;
    SConfigSettings s;
    s.Load(game, environment);
    EXPECT_EQ(s.field[kCfgScreenWidth], 1920);
    EXPECT_EQ(s.field[kCfgScreenHeight], 720);
    EXPECT_EQ(s.field[kCfgScreenMode], 1);
    EXPECT_EQ(s.field[kCfgGraphicsQuality], 2);
    EXPECT_EQ(s.field[kCfgFilmQuality], 2);
    // The width and mode edits must be dropped. The stored 3000 and 4 survive even though they lie
    // outside the range Load accepts.
    s.field[kCfgScreenWidth] = 1024;
    s.field[kCfgScreenMode] = 0;
    // Write-back clamps too: 9 is stored as 2.
    s.field[kCfgGraphicsQuality] = 9;
    s.field[kCfgFilmQuality] = 1;
    s.Apply(game, environment);
    EXPECT_EQ(screen.width, 3000);
    EXPECT_EQ(screen.screenMode, 4);
    EXPECT_EQ(screen.cgQuality, 2);
    EXPECT_EQ(screen.filmMode, 1);
}

// Load and Apply without arguments work on the process-wide settings, so the stage, the play
// render state and the target quality are reset first to start from known values.
TEST(SConfigSettings, WritingBackTellsTheStageAndTheRenderTargets) {
    ResetPlayStage();
    ResetPlayRender();
    GetRenderTargetQuality() = RenderTargetQuality{};
    SConfigSettings s;
    s.Load();
    s.field[kCfgGraphicsQuality] = 1;
    s.Apply();
    EXPECT_TRUE(IsHighShadowQuality());
    EXPECT_TRUE(GetStage().grass.dense);
    EXPECT_EQ(GetRenderTargetQuality().switches, 0);  // no render manager
    // Apply hands the quality to the render targets only once a manager exists. The first Apply
    // left the switch count at 0, and this one raises it to 1.
    GetRenderTargetQuality().managerExists = true;
    s.field[kCfgGraphicsQuality] = 2;
    s.Apply();
    EXPECT_FALSE(IsHighShadowQuality());
    EXPECT_FALSE(GetStage().grass.dense);
    EXPECT_FALSE(GetStage().cityView.walkersEnabled);
    EXPECT_EQ(GetRenderTargetQuality().quality, 2);
    EXPECT_EQ(GetRenderTargetQuality().switches, 1);
    // Put the process's settings back.
    s.field[kCfgGraphicsQuality] = 1;
    s.Apply();
    ResetPlayStage();
    ResetPlayRender();
}

}  // namespace
