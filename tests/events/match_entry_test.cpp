// The entries of the duel and the debate as their callers see them: the duel watched in its
// scene, the introduction's sound, a field battle's camera given back exactly, a story duel leaving the
// camera alone, faces that can never show not waited for, and a mission debate that plays no
// introduction and gives the map back.
#include "events/match/match_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "events/duel/duel_manager.h"
#include "render/view_set.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "tests/events/match_world.h"
#include "tests/support/manual_clock.h"
#include "tests/support/map_camera.h"
#include "tests/support/match_outcome.h"
#include "ui/toolkit/anime_window.h"

namespace {

using W = zorel::test::World;

class MatchEntryTest : public zorel::test::MatchWorldTest {
protected:
    void SetUp() override {
        MatchWorldTest::SetUp();
        ResetMainView();
        zorel::test::ResetMapCamera();
        zorel::test::ClearMatchRequests();
        StartSoundLog();
    }
    void TearDown() override {
        StopSoundLog();
        ResetMainView();
        // A debate or duel that gives the map back moves the map camera toward its city.
        zorel::test::ResetMapCamera();
    }
    [[nodiscard]] static int IntroSounds() {
        const std::vector<std::string> log = TakeSoundLog();
        return static_cast<int>(std::count(log.begin(), log.end(), std::string("Se 391")));
    }
    // The frames the entries run pace themselves on this clock, without waiting.
    zorel::test::ScopedManualClock clock_;
};

TEST_F(MatchEntryTest, AFieldBattlesDuelGivesItsCameraBackExactly) {
    struct Case {
        int field;
        const char* what;
    };
    for (const Case c : {Case{1, "field battle"}, Case{0, "story event"}}) {
        SCOPED_TRACE(c.what);
        CView& view = GetMainView();
        view.SetEye(vhgl::S_VECTOR4{1234.5f, 600.25f, -77.0f, 1.0f});
        view.SetTarget(vhgl::S_VECTOR4{10.0f, 0.5f, 20.0f, 1.0f});
        view.fovDegrees = 33.25f;
        DuelRequest r;
        r.Init(W::kCao, W::kXun, c.field, 1, 0, 0, -1, nullptr);
        EXPECT_EQ(r.StartDuel()->valid, 1);
        EXPECT_EQ(IntroSounds(), 1);
        EXPECT_FLOAT_EQ(view.eye.x, 1234.5f);
        EXPECT_FLOAT_EQ(view.eye.y, 600.25f);
        EXPECT_FLOAT_EQ(view.eye.z, -77.0f);
        EXPECT_FLOAT_EQ(view.target.z, 20.0f);
        EXPECT_FLOAT_EQ(view.fovDegrees, 33.25f);
    }
}

TEST_F(MatchEntryTest, AFaceThatCanNeverShowIsNotWaitedFor) {
    // The second side's id lies outside the officers: the duel is still held and ends.
    DuelRequest r;
    r.Init(W::kCao, 1400, 0, 0, 0, 0, -1, nullptr);
    EXPECT_EQ(r.StartDuel()->valid, 1);
    DebateRequest d;
    d.Init(-1, W::kXun, 0, 1, 0);
    EXPECT_EQ(d.StartDebate()->valid, 1);
    EXPECT_EQ(IntroSounds(), 2);
}

TEST_F(MatchEntryTest, AMissionDebatePlaysNoIntroductionAndGivesTheMapBack) {
    CCameraCtrl& camera = GetStage().cameraCtrl;
    const SCameraBlock before = camera.Block();
    camera.changed = false;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.m_HudShownA = false;
    DebateRequest d;
    d.Init(W::kCao, W::kXun, 0, 1, 0);
    d.missionDebate = 1;
    EXPECT_EQ(d.StartDebate()->valid, 1);
    EXPECT_EQ(IntroSounds(), 0);
    EXPECT_TRUE(camera.changed);
    EXPECT_EQ(std::memcmp(&camera.Block(), &before, sizeof(before)), 0);
    // No city window was open: the map's information windows show again.
    EXPECT_TRUE(screen.m_HudShownA);
    // An ordinary debate opens with its introduction.
    d.missionDebate = 0;
    EXPECT_EQ(d.StartDebate()->valid, 1);
    EXPECT_EQ(IntroSounds(), 1);
    // The windows the debate gave back stand in this test's frame: they go before it does.
    screen.Close();
    screen.Clear();
}

// The command that starts the negotiation fades the command layers out while it runs: the city
// window is still open, and the map comes back focused on its city.
TEST_F(MatchEntryTest, AMissionDebateRefocusesTheCityWhoseWindowItsCommandFadedOut) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    auto& window = screen.m_CityInfoWin;
    window.city = W::kXuchang;
    window.SetVisible(true);
    // As the window's step leaves it once its layer has faded out.
    static_cast<CAnimeWindowState&>(window).closed = 1;
    ASSERT_FALSE(window.IsVisible());
    DebateRequest d;
    d.Init(W::kCao, W::kXun, 0, 1, 0);
    d.missionDebate = 1;
    EXPECT_EQ(d.StartDebate()->valid, 1);
    EXPECT_EQ(screen.m_FocusCity, W::kXuchang);
    EXPECT_TRUE(screen.m_CityFocusOn);
    screen.Close();
    screen.Clear();
}

}  // namespace

namespace {

// The duel is watched in its scene: its phases run (the introduction's lines, a result cut-in)
// and the record is written once it has ended, the player's side chosen as the computer would.
TEST_F(MatchEntryTest, TheDuelIsWatchedToItsResultCutIn) {
    world.Game().player.bushouId = W::kCao;
    world.Officer(W::kCao).ability[1] = 90;
    world.Officer(W::kXun).ability[1] = 40;
    StartCallLog();
    DuelRequest r;
    r.Init(W::kCao, W::kXun, 0, 0, 0, 0, -1, nullptr);
    const MatchResult& result = *r.StartDuel();
    const std::vector<std::string> log = TakeCallLog();
    StopCallLog();
    EXPECT_EQ(result.valid, 1);
    EXPECT_EQ(result.result, 0);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("DuelSpeech", 0) == 0; }));
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("DuelWinCutIn 10 ", 0) == 0; }));
    EXPECT_EQ(ikkiuchi::GetDuelManager().phase, ikkiuchi::DUEL_NONE);
}

}  // namespace
