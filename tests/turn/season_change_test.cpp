// The change of season over the map: its fades and holds, the wait for the stage's season step, a
// click, a missing effect slot, a stage that never finishes and a battle map.
#include "turn/season_change.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/frame.h"
#include "data/game.h"
#include "render/render_manager.h"
#include "render/view_set.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "stage/core/play_services.h"
#include "stage/core/stage.h"
#include "stage/scenery/stage_environment.h"
#include "tests/app/frame_test_support.h"
#include "tests/support/effect_rings.h"

namespace zorel::test {
namespace {

// What the show's frames saw: the slot's opacity in each, and the pass at which the player
// clicks or quits (-1 never). The stage's frame runs once a season change has waited stageAfter
// frames since its request (-1 never), so its step is done in that frame: the stage's worker has
// no thread here, and the frame runs its step when it signals it.
struct SPasses {
    std::vector<float> opacity;
    int clickAt = -1;
    int quitAt = -1;
    bool clicked = false;
    int stageAfter = 0;
    int waited = 0;
    // The show's slot and its kind, as the frames saw them.
    CEffectSlot* slot = nullptr;
    int kind = -1;
};
SPasses g_passes;
std::optional<EffectRings> g_seasonRings;

int Step() {
    CEffectSlot* slot = g_seasonRings->LastPersistent();
    if (slot != nullptr) {
        g_passes.slot = slot;
        g_passes.kind = slot->kind;
    }
    g_passes.opacity.push_back(slot != nullptr && slot->overrideCOn ? slot->overrideC : -1.0f);
    if (GetStage().backgroundState != 0 && g_passes.stageAfter >= 0 && ++g_passes.waited >= g_passes.stageAfter) {
        GetStage().Update();
    }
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
        g_seasonRings.emplace();
        ASSERT_TRUE(g_seasonRings->Ready());
        ResetGameData();
        CStage::ResetForTests();
        ResetStageEnvironment();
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
        CStage::ResetForTests();
        ResetStageEnvironment();
        ResetGameData();
        g_seasonRings.reset();
        FrameFixture::TearDown();
    }
    // The game in the first month of the season, the stage showing another one (or that one) in its
    // scenery and its lighting.
    static void AtSeason(int season, int shown) {
        GetGameData().state.startMonth = static_cast<std::uint8_t>(season * 3);
        GetStage().currentSeason = shown;
        GetStageEnvironment().SelectSeasonSet(shown, 0.0f);
    }
    // The stage has the season's scenery, or waits to reload it.
    static bool SeasonAskedFor(int season) {
        return GetStage().currentSeason == season || GetStage().backgroundState != 0;
    }
    static int Frames() { return static_cast<int>(g_passes.opacity.size()); }
};

TEST_F(SeasonChangeTest, TheEffectFadesInHoldsWhileTheStageReadsAndFadesOut) {
    AtSeason(2, 1);
    // Fifteen frames of the hold, then five of the wait.
    g_passes.stageAfter = 20;
    ShowSeasonChange(2);
    ASSERT_EQ(Frames(), 30 + 15 + 15 + 5 + 30);
    EXPECT_FLOAT_EQ(g_passes.opacity[0], 0.0f);
    EXPECT_FLOAT_EQ(g_passes.opacity[15], 0.5f);
    for (int n = 30; n < 65; ++n) EXPECT_FLOAT_EQ(g_passes.opacity[static_cast<std::size_t>(n)], 1.0f) << n;
    EXPECT_FLOAT_EQ(g_passes.opacity.back(), 2.0f / 60.0f);

    ASSERT_NE(g_passes.slot, nullptr);
    EXPECT_EQ(g_passes.kind, 211);
    EXPECT_TRUE(g_passes.slot->IsFree()) << "let go at the end";
    EXPECT_FALSE(g_passes.slot->overrideCOn) << "its opacity went with it";
    EXPECT_EQ(TakeSoundLog(), std::vector<std::string>{"Se 135"});
    EXPECT_EQ(GetStage().currentSeason, 2);
    EXPECT_FLOAT_EQ(GetStage().fadeLevel, 1.0f) << "and faded in";
    EXPECT_EQ(GetStageEnvironment().currentSet, 2) << "the season's lighting came with its scenery";
    EXPECT_EQ(GetStage().fadeSkip, 0) << "the fade runs as usual";
    EXPECT_TRUE(g_MapMarkerAnimOn);
}

TEST_F(SeasonChangeTest, WhatTheShowWaitsFor) {
    struct Case {
        const char* what;
        int shown;       // the season the stage shows
        int readFrames;  // the frames from the request to the stage's step (-1 never)
        int clickAt;
        int quitAt;
        bool noSlot;
        int frames;
        bool skipped;
        bool fixedStage = false;
    };
    const Case cases[] = {
        {"a click in the first frame waits only for the stage", 3, 7, 0, -1, false, 1 + 7, true},
        {"a click in the hold ends it at once, the stage's next frame done", 3, 1, 40, -1, false, 41, true},
        {"a season already shown ends the wait at once", 0, 7, -1, -1, false, 90, false},
        {"a stage that never finishes ends after the bound", 3, -1, -1, -1, false, 60 + kSeasonReadWaitFrames + 30,
         false},
        {"without an effect slot nothing shows and nothing waits", 3, -1, -1, -1, true, 0, false},
        {"a quit in the fade leaves the rest out", 3, -1, -1, 10, false, 10, false},
        {"a battle map reloads nothing and is not waited for", 3, -1, -1, -1, false, 90, false, true},
    };
    for (const Case& c : cases) {
        SetUp();
        AtSeason(0, c.shown);
        g_passes.stageAfter = c.readFrames;
        if (c.fixedStage) GetStage().stageData.stageMode = kStageModeBattle;
        if (c.noSlot) g_seasonRings->FillPersistent();
        g_passes.clickAt = c.clickAt;
        g_passes.quitAt = c.quitAt;
        ShowSeasonChange(0);
        EXPECT_EQ(Frames(), c.frames) << c.what;
        EXPECT_EQ(GetStage().fadeSkip, c.skipped ? 1 : 0) << c.what;
        if (c.fixedStage) {
            EXPECT_EQ(GetStage().currentSeason, 3) << c.what;
            EXPECT_EQ(GetStage().backgroundState, 0) << c.what << ": nothing asked of the worker";
        } else {
            EXPECT_TRUE(SeasonAskedFor(0)) << c.what << ": the reload is asked for in every case";
        }
        EXPECT_EQ(GetStageEnvironment().currentSet, 0) << c.what << ": the season's lighting in every case";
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
    EXPECT_EQ(g_seasonRings->LastPersistent(), nullptr);
    EXPECT_TRUE(TakeSoundLog().empty());
    EXPECT_EQ(GetStage().currentSeason, 0);
    EXPECT_EQ(GetStage().backgroundState, 0) << "no reload asked for";
    EXPECT_EQ(GetStageEnvironment().currentSet, 0) << "the lighting is left as it was";
    EXPECT_FALSE(g_MapMarkerAnimOn) << "the switch is left as it was";
}

TEST_F(SeasonChangeTest, ASlotHeldByAnotherOwnerIsOnlyMarkedForStopping) {
    AtSeason(1, 1);
    g_passes.clickAt = 0;
    // The slot the show gets is marked shared before its end.
    SetSeasonChangeHooks(
        [] {
            // The slot plays and is being drawn when the show ends.
            CEffectSlot* slot = g_seasonRings->LastPersistent();
            if (slot != nullptr && slot->effect == nullptr && g_seasonRings->GiveTemplate(slot->kind) &&
                g_seasonRings->StartInstance(slot)) {
                slot->flags |= kEffectSlotSubmitted;
            }
            return Step();
        },
        &Click);
    ShowSeasonChange(1);
    const CEffectSlot* slot = g_passes.slot;
    ASSERT_NE(slot, nullptr);
    EXPECT_NE(slot->effect, nullptr) << "not cut off while drawn";
    EXPECT_TRUE(slot->IsReleaseRequested()) << "freed after its draw";
}

}  // namespace
}  // namespace zorel::test
