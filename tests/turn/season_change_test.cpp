// The change of season over the map: its fades and holds, the wait for the stage's read, a click,
// a missing effect slot, a stage that never finishes and a battle.
#include "turn/season_change.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame.h"
#include "data/game.h"
#include "render/play_render.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "stage/play_stage.h"
#include "stage/stage.h"
#include "tests/app/frame_test_support.h"

namespace zorel::test {
namespace {

// What the show's frames saw: the slot's opacity in each, and the pass at which the player
// clicks or quits (-1 never).
struct SPasses {
    std::vector<float> opacity;
    int clickAt = -1;
    int quitAt = -1;
    bool clicked = false;
};
SPasses g_passes;

int Step() {
    const CEffectSlot* slot = LastEffectSlot();
    g_passes.opacity.push_back(slot != nullptr ? slot->containers[0].opacity : -1.0f);
    return static_cast<int>(g_passes.opacity.size()) == g_passes.quitAt ? kFrameQuit : kFrameRunning;
}

bool Click() {
    if (g_passes.clicked || static_cast<int>(g_passes.opacity.size()) != g_passes.clickAt) return false;
    g_passes.clicked = true;
    return true;
}

class SeasonChangeTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        ResetGameData();
        ResetStage();
        ResetPlayRender();
        g_passes = SPasses{};
        g_MapMarkerAnimOn = true;
        SetSeasonChangeHooks(&Step, &Click);
        StartSoundLog();
    }
    void TearDown() override {
        StopSoundLog();
        SetSeasonChangeHooks(nullptr, nullptr);
        ResetPlayRender();
        ResetStage();
        ResetGameData();
        FrameFixture::TearDown();
    }
    // The game in the first month of the season, the stage showing another one (or that one) in its
    // scenery and its lighting.
    static void AtSeason(int season, int shown) {
        GetGameData().state.startMonth = static_cast<std::uint8_t>(season * 3);
        GetStage().SetSeason(static_cast<std::uint8_t>(shown));
        GetStage().SelectSeasonSet(shown);
    }
    static int Frames() { return static_cast<int>(g_passes.opacity.size()); }
};

TEST_F(SeasonChangeTest, TheEffectFadesInHoldsWhileTheStageReadsAndFadesOut) {
    AtSeason(2, 1);
    GetStage().SetReadFrames(5);
    ShowSeasonChange(2);
    ASSERT_EQ(Frames(), 30 + 15 + 15 + 5 + 30);
    EXPECT_FLOAT_EQ(g_passes.opacity[0], 0.0f);
    EXPECT_FLOAT_EQ(g_passes.opacity[15], 0.5f);
    for (int n = 30; n < 65; ++n) EXPECT_FLOAT_EQ(g_passes.opacity[static_cast<std::size_t>(n)], 1.0f) << n;
    EXPECT_FLOAT_EQ(g_passes.opacity.back(), 2.0f / 60.0f);

    const CEffectSlot* slot = LastEffectSlot();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->kind, 211);
    EXPECT_FLOAT_EQ(slot->containers[0].colour[3], 1.0f);
    EXPECT_FLOAT_EQ(slot->containers[0].colour[0], 0.0f);
    EXPECT_FALSE(slot->IsActive()) << "stopped at the end";
    EXPECT_EQ(TakeSoundLog(), std::vector<std::string>{"Se 135"});
    EXPECT_EQ(GetStage().SeasonReloads(), 1);
    EXPECT_EQ(GetStage().Season(), 2);
    EXPECT_EQ(GetStage().EnvironmentSet(), 2) << "the season's lighting came with its scenery";
    EXPECT_FALSE(GetStage().IsCoverSkip()) << "the cover fades as usual";
    EXPECT_TRUE(g_MapMarkerAnimOn);
}

TEST_F(SeasonChangeTest, WhatTheShowWaitsFor) {
    struct Case {
        const char* what;
        int shown;       // the season the stage shows
        int readFrames;  // the frames its read takes (-1 never)
        int clickAt;
        int quitAt;
        bool noSlot;
        int frames;
        bool skipped;
        bool fixedStage = false;
    };
    const Case cases[] = {
        {"a click in the first frame waits only for the stage", 3, 7, 0, -1, false, 1 + 7, true},
        {"a click in the hold ends it at once", 3, 0, 40, -1, false, 40, true},
        {"a season already shown ends the wait at once", 0, 7, -1, -1, false, 90, false},
        {"a stage that never finishes ends after the bound", 3, CStage::kReadNever, -1, -1, false,
         60 + kSeasonReadWaitFrames + 30, false},
        {"without an effect slot nothing shows and nothing waits", 3, CStage::kReadNever, -1, -1, true, 0, false},
        {"a quit in the fade leaves the rest out", 3, CStage::kReadNever, -1, 10, false, 10, false},
        {"a stage in its fixed mode reloads nothing and is not waited for", 3, CStage::kReadNever, -1, -1, false, 90,
         false, true},
    };
    for (const Case& c : cases) {
        SetUp();
        AtSeason(0, c.shown);
        GetStage().SetReadFrames(c.readFrames);
        GetStage().SetFixedMode(c.fixedStage);
        SetEffectSlotsExhausted(c.noSlot);
        g_passes.clickAt = c.clickAt;
        g_passes.quitAt = c.quitAt;
        ShowSeasonChange(0);
        EXPECT_EQ(Frames(), c.frames) << c.what;
        EXPECT_EQ(GetStage().IsCoverSkip(), c.skipped) << c.what;
        EXPECT_EQ(GetStage().Season(), c.fixedStage ? 3 : 0) << c.what << ": the reload is asked for in every case";
        EXPECT_EQ(GetStage().EnvironmentSet(), 0) << c.what << ": the season's lighting in every case";
        EXPECT_EQ(TakeSoundLog().size(), c.noSlot ? 0u : 1u) << c.what << ": the season's sound";
        EXPECT_TRUE(g_MapMarkerAnimOn) << c.what;
        if (c.clickAt == 0) {
            EXPECT_FLOAT_EQ(g_passes.opacity.front(), 0.0f) << "shown at opacity 0 once";
        }
        TearDown();
    }
}

TEST_F(SeasonChangeTest, NothingHappensDuringABattleOrForAFifthSeason) {
    AtSeason(1, 0);
    g_MapMarkerAnimOn = false;
    GetGameData().state.sceneMode = 2;
    ShowSeasonChange(1);
    GetGameData().state.sceneMode = 0;
    ShowSeasonChange(4);
    EXPECT_EQ(Frames(), 0);
    EXPECT_EQ(LastEffectSlot(), nullptr);
    EXPECT_TRUE(TakeSoundLog().empty());
    EXPECT_EQ(GetStage().SeasonReloads(), 0);
    EXPECT_EQ(GetStage().EnvironmentSet(), 0) << "the lighting is left as it was";
    EXPECT_FALSE(g_MapMarkerAnimOn) << "the switch is left as it was";
}

TEST_F(SeasonChangeTest, ASlotHeldByAnotherOwnerIsOnlyMarkedForStopping) {
    AtSeason(1, 1);
    g_passes.clickAt = 0;
    // The slot the show gets is marked shared before its end.
    SetSeasonChangeHooks(
        [] {
            if (CEffectSlot* slot = LastEffectSlot()) slot->sharedOwner = true;
            return Step();
        },
        &Click);
    ShowSeasonChange(1);
    const CEffectSlot* slot = LastEffectSlot();
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->IsActive());
    EXPECT_TRUE(slot->stopMarked);
}

}  // namespace
}  // namespace zorel::test
