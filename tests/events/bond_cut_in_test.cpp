// The bond cut-ins: how long each plays, its schedule of effects, sound and band, the captions'
// fades, the ids that show nothing, and that a run cannot be cut short by clicks.
#include "events/match/bond_cut_ins.h"
#include "events/match/match_cut_ins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/war_field.h"
#include "battle/war_helpers.h"
#include "battle/war_mode.h"
#include "data/bushou.h"
#include "data/game.h"
#include "sound/sound_entry.h"
#include "tests/events/match_world.h"
#include "tests/support/manual_clock.h"
#include "ui/toolkit/window_layers.h"

namespace {

using W = zorel::test::World;

class BondCutInTest : public zorel::test::MatchWorldTest {
protected:
    void SetUp() override {
        MatchWorldTest::SetUp();
        StartSoundLog();
    }
    void TearDown() override { StopSoundLog(); }
    [[nodiscard]] static int Sounds(const char* line) {
        const std::vector<std::string> log = TakeSoundLog();
        return static_cast<int>(std::count(log.begin(), log.end(), std::string(line)));
    }
    [[nodiscard]] static bool OnLayer(const CCmnControl* control) {
        const std::vector<CCmnControl*>& list = GetWindowLayers().Layer(15);
        return std::find(list.begin(), list.end(), control) != list.end();
    }
    zorel::test::ScopedManualClock clock_;
};

TEST_F(BondCutInTest, EachCutInPlaysItsWholeTimeAndLeavesNothingBehind) {
    CKizunaCutIn fresh;
    fresh.Run(W::kCao, W::kXun, 30);
    EXPECT_EQ(fresh.tick, kBondCutInTicks);
    EXPECT_EQ(fresh.still.tick, kBondCutInTicks);
    EXPECT_EQ(Sounds("Se 138"), 1);
    EXPECT_FALSE(OnLayer(&fresh));
    EXPECT_FALSE(OnLayer(&fresh.still));
    EXPECT_FALSE(OnLayer(&fresh.filter));
    EXPECT_FALSE(OnLayer(&fresh.open));

    CKizunaKyoukaCutIn deepened;
    deepened.Run(W::kXun, 30);
    EXPECT_EQ(deepened.tick, kBondDeepenedCutInTicks);
    EXPECT_EQ(Sounds("Se 11"), 1);
    EXPECT_FALSE(OnLayer(&deepened));
    EXPECT_FALSE(OnLayer(&deepened.still));
}

TEST_F(BondCutInTest, AnOfficerBeyondTheRecordsOrAKindBeyondTheBondsShowsNothing) {
    struct Case {
        int a;
        int b;
        int kind;
    };
    for (const Case c : {Case{1300, W::kXun, 30}, Case{W::kCao, 1300, 30}, Case{W::kCao, W::kXun, 100}}) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.kind);
        CKizunaCutIn fresh;
        fresh.Run(c.a, c.b, c.kind);
        EXPECT_EQ(fresh.tick, 0);
        CKizunaKyoukaCutIn deepened;
        deepened.Run(c.b, c.kind);
        const bool refused = c.b >= 1300 || c.kind >= 100;
        EXPECT_EQ(deepened.tick, refused ? 0 : kBondDeepenedCutInTicks);
        EXPECT_EQ(Sounds("Se 138"), 0);
    }
}

// The schedule, tick by tick, of the new bond (40 effects and sound, 60 the band opens, 180 it
// closes over 120 ticks) and of the deepened one (40, 60, 210 closing over 20).
TEST_F(BondCutInTest, TheBandOpensAndClosesOnItsSchedule) {
    CKizunaCutIn fresh;
    fresh.filter.SetVisible(false);
    int soundTick = -1;
    for (int t = 2; t <= 300; t += 2) {
        fresh.Update();
        if (soundTick < 0 && Sounds("Se 138") == 1) soundTick = t;
        if (t == 58) {
            EXPECT_FALSE(fresh.filter.IsVisible());
            EXPECT_EQ(fresh.open.kind, CCmnSetVSTrans2D::kNone);
        }
        if (t == 60) {
            EXPECT_TRUE(fresh.filter.IsVisible());
            EXPECT_EQ(fresh.open.kind, CCmnSetVSTrans2D::kOpen);
            EXPECT_EQ(fresh.open.duration, 20);
        }
        if (t == 180) {
            EXPECT_EQ(fresh.open.kind, CCmnSetVSTrans2D::kClose);
            EXPECT_EQ(fresh.open.duration, 120);
        }
    }
    EXPECT_EQ(soundTick, 40);

    CKizunaKyoukaCutIn deepened;
    for (int t = 2; t <= 240; t += 2) {
        deepened.Update();
        if (t == 40) {
            EXPECT_EQ(Sounds("Se 11"), 1);
        }
        if (t == 208) {
            EXPECT_EQ(deepened.open.kind, CCmnSetVSTrans2D::kOpen);
        }
        if (t == 210) {
            EXPECT_EQ(deepened.open.kind, CCmnSetVSTrans2D::kClose);
            EXPECT_EQ(deepened.open.duration, 20);
        }
    }
}

TEST_F(BondCutInTest, TheCaptionsFadeInHoldAndFadeOut) {
    struct Case {
        int tick;
        int first;
        int second;
    };
    // The new bond's captions: the fixed one from 80 to 200, the bond's name from 180 to 300.
    for (const Case c : {Case{78, 0, 0}, Case{80, 0, 0}, Case{90, 120, 0}, Case{100, 255, 0}, Case{178, 255, 0},
                         Case{190, 135, 120}, Case{200, 0, 255}, Case{278, 0, 255}, Case{290, 0, 135}, Case{300, 0, 0}}) {
        SCOPED_TRACE(c.tick);
        EXPECT_EQ(BondCaptionAlpha(c.tick, 80, 180), c.first);
        EXPECT_EQ(BondCaptionAlpha(c.tick, 180, 280), c.second);
    }
    // The deepened bond's: 1695 - 12 t and 12 t - 1440 cross at 130.
    EXPECT_EQ(BondCaptionAlpha(130, 40, 120), 135);
    EXPECT_EQ(BondCaptionAlpha(130, 120, 220), 120);
}

}  // namespace

namespace {

// The one-on-one scenes' own cut-ins: the big attack and the supporter's both end after the frame
// in which their counter reached 180 (91 frames) when nobody clicks, each with its sound once.
TEST_F(BondCutInTest, TheMatchCutInsEndAfterTheirTimeWithTheirSound) {
    event_match::CExCutIn attack;
    attack.Run(W::kCao, true);
    EXPECT_EQ(attack.tick, 182);
    EXPECT_EQ(Sounds("Se 388"), 1);
    EXPECT_FALSE(OnLayer(&attack));
    EXPECT_FALSE(OnLayer(&attack.still));
    event_match::CKizunaCutIn support;
    support.Run(W::kXun);
    EXPECT_EQ(support.tick, 182);
    EXPECT_EQ(Sounds("Se 387"), 1);
    EXPECT_FALSE(OnLayer(&support));
}

}  // namespace

namespace {

// In a field battle the cut-ins show the officers' battle faces, elsewhere their everyday ones.
TEST_F(BondCutInTest, TheFieldBattleShowsTheBattleFaces) {
    CGame& game = world.Game();
    for (const int id : {W::kCao, W::kXun}) {
        CBushou& o = world.Officer(id);
        o.faceSetId = static_cast<std::uint16_t>(id);
        game.kaoSets[static_cast<std::size_t>(id)].portraitId = {static_cast<std::int16_t>(100 + id),
                                                                 static_cast<std::int16_t>(200 + id)};
    }
    struct Case {
        std::uint8_t sceneMode;  // 0 map, 1 a place, 2 field battle
        int variantBase;
    };
    for (const Case c : {Case{0, 200}, Case{1, 200}, Case{2, 100}}) {
        SCOPED_TRACE(c.sceneMode);
        game.state.sceneMode = c.sceneMode;
        CKizunaCutIn fresh;
        fresh.Run(W::kCao, W::kXun, 30);
        EXPECT_EQ(fresh.still.faceA, c.variantBase + W::kCao);
        EXPECT_EQ(fresh.still.faceB, c.variantBase + W::kXun);
        CKizunaKyoukaCutIn deepened;
        deepened.Run(W::kXun, 30);
        EXPECT_EQ(deepened.still.face, c.variantBase + W::kXun);
    }
    game.state.sceneMode = 0;
}

}  // namespace

namespace {

// A cut-in that notes whether the battle was held while it played.
class WatchedCutIn : public CKizunaCutIn {
public:
    void Update() override {
        const CWarMode* war = GetWarMode();
        heldFrames += war != nullptr && war->holdFlag != 0 ? 1 : 0;
        ++frames;
        CKizunaCutIn::Update();
    }
    int heldFrames = 0;
    int frames = 0;
};

TEST_F(BondCutInTest, ARunningBattleIsHeldForTheWholeCutInAndThenGoesOn) {
    CreateWarMode();
    GetWarMode()->state = kWarStateRun;
    SetWarFieldPresent(true);
    const int counter = GetWarMode()->holdCounter;
    WatchedCutIn cutIn;
    cutIn.Run(W::kCao, W::kXun, 30);
    EXPECT_GT(cutIn.frames, 0);
    EXPECT_EQ(cutIn.heldFrames, cutIn.frames);
    EXPECT_EQ(GetWarMode()->holdFlag, 0);
    EXPECT_EQ(GetWarMode()->holdCounter, counter);
    DestroyWarMode();
    SetWarFieldPresent(false);
    // Without a battle nothing is held.
    WatchedCutIn quiet;
    quiet.Run(W::kCao, W::kXun, 30);
    EXPECT_EQ(quiet.heldFrames, 0);
}

}  // namespace
