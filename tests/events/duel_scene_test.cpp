// The duel's phase machine, rounds and riders, driven pass by pass as the duel's loop drives
// them: the introduction's lines, the opening strike, the round flow with its branches, the
// player's skip, the result record and the play record's counters; and the riders' paths,
// circling and fall; the frame's arena lighting, camera module and control, and its loading
// window while the scene loads.
#include "events/duel/duel_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "app/background_jobs.h"
#include "app/call_log.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "app/game_heap.h"
#include "app/screen_settings.h"
#include "app/shared_services.h"
#include "events/duel/duel_frame.h"
#include "events/duel/duel_timelines.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "events/match/match_camera.h"
#include "events/match/match_entry.h"
#include "events/match/match_music.h"
#include "events/match/result_cut_ins.h"
#include "render/post_effect_manager.h"
#include "render/view_module.h"
#include "rules/player_record.h"
#include "sound/sound_entry.h"
#include "stage/core/stage.h"
#include "stage/scenery/stage_environment.h"
#include "tests/events/match_world.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scoped_doubles.h"
#include "tools/databuild/scene_looks.h"
#include "ui/system/message_win.h"
#include "ui/toolkit/window_layers.h"

namespace {

using W = zorel::test::World;
using DuelManager = ikkiuchi::CManager;
using DuelRider = ikkiuchi::CUnit;

class DuelSceneTest : public zorel::test::MatchWorldTest {
protected:
    void SetUp() override {
        MatchWorldTest::SetUp();
        g_MatchTimeScale = 1.0f;
        g_MatchFrameRate = 1.0f;
        StartCallLog();
        StartSoundLog();
    }
    void TearDown() override {
        StopSoundLog();
        StopCallLog();
        ikkiuchi::GetDuelManager().End();
    }
    void SetWar(int cao, int xun) {
        world.Officer(W::kCao).ability[1] = static_cast<std::uint8_t>(cao);
        world.Officer(W::kXun).ability[1] = static_cast<std::uint8_t>(xun);
    }
    // Plays the duel of the request to its end, side A's commands chosen by the computer, and
    // gives the phases in the order they were entered.
    static std::vector<int> Play(const DuelRequest& request) {
        g_CurrentDuelRequest = request;
        DuelManager& m = ikkiuchi::GetDuelManager();
        m.Begin();
        std::vector<int> phases{m.phase};
        const auto note = [&phases, &m] {
            if (phases.back() != m.phase) phases.push_back(m.phase);
        };
        for (int pass = 0; pass < 20000 && m.phase != ikkiuchi::DUEL_DONE; ++pass) {
            m.Step();
            note();
            m.Update();
            note();
        }
        return phases;
    }
    static DuelRequest Request(int blow, int automatic) {
        DuelRequest r;
        r.Init(W::kCao, W::kXun, 0, blow, 0, automatic, -1, nullptr);
        return r;
    }
    static int Count(const std::vector<std::string>& log, const std::string& line) {
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }
    zorel::test::ScopedManualClock clock_;
};

TEST_F(DuelSceneTest, EqualAbilitiesGiveNoStrikeNoMarkAndTheModestLine) {
    SetWar(60, 60);
    const std::vector<int> phases = Play(Request(1, 1));
    const DuelManager& m = ikkiuchi::GetDuelManager();
    EXPECT_EQ(m.introVoice[0], 24);
    EXPECT_EQ(m.introVoice[1], 24);
    EXPECT_EQ(m.battleCry, -1);
    // The opening's exchange leads to the first round with both sides whole.
    const auto first = std::find(phases.begin(), phases.end(), ikkiuchi::DUEL_FIRST_ROUND);
    ASSERT_NE(first, phases.end());
    EXPECT_EQ(std::vector<int>(phases.begin(), first),
              (std::vector<int>{ikkiuchi::DUEL_INTRO, ikkiuchi::DUEL_OPEN_SCREEN, ikkiuchi::DUEL_OPENING_WAIT, ikkiuchi::DUEL_EXCHANGE}));
    EXPECT_EQ(Count(TakeSoundLog(), "Se 392"), 0);
    // Its end: the finish, the cut-in, the result, done; the record valid.
    ASSERT_GE(phases.size(), 4u);
    EXPECT_EQ(std::vector<int>(phases.end() - 4, phases.end()),
              (std::vector<int>{ikkiuchi::DUEL_FINISH, ikkiuchi::DUEL_RESULT_CUTIN, ikkiuchi::DUEL_RESULT, ikkiuchi::DUEL_DONE}));
    EXPECT_EQ(DuelMatchResult().valid, 1);
    const int a = m.Side(0).points;
    const int b = m.Side(1).points;
    EXPECT_EQ(DuelMatchResult().result, a > b ? 0 : a < b ? 1 : 2);
}

// The camera placed at a rider, or round the first one, stands where that rider stands in the
// world (the arena's centre plus his place in it) and turns with him, while the duel runs.
TEST_F(DuelSceneTest, TheCameraFindsTheRidersWhereTheyStandInTheWorld) {
    g_CurrentDuelRequest = Request(0, 1);
    DuelManager& m = ikkiuchi::GetDuelManager();
    m.Begin();
    m.Side(0).position = {-300.0f, 0.0f, 40.0f, 1.0f};
    m.Side(0).angle = 0.5f;
    m.Side(1).position = {0.0f, 0.0f, 1400.0f, 1.0f};
    m.Side(1).angle = 3.0f;
    const std::array<float, 4> a{kMatchSceneOrigin[0] - 300.0f, 0.0f, kMatchSceneOrigin[2] + 40.0f, 1.0f};
    const std::array<float, 4> b{kMatchSceneOrigin[0], 0.0f, kMatchSceneOrigin[2] + 1400.0f, 1.0f};
    EXPECT_EQ(event_match::GetParticipantPosition(0), a);
    EXPECT_EQ(event_match::GetParticipantPosition(1), b);
    EXPECT_FLOAT_EQ(event_match::GetParticipantAngle(1), 3.0f);
    EXPECT_EQ(event_match::GetMatchReferencePosition(), a);
    EXPECT_FLOAT_EQ(event_match::GetMatchReferenceAngle(), 0.5f);
    // A side the duel has no rider for stands nowhere.
    const std::array<float, 4> none{0.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(event_match::GetParticipantPosition(2), none);
    m.End();
    EXPECT_EQ(event_match::GetParticipantPosition(1), none);
}

TEST_F(DuelSceneTest, AOneBlowOpeningEndsTheDuelBeforeAnyRound) {
    SetWar(100, 30);
    const std::vector<int> phases = Play(Request(1, 1));
    const DuelManager& m = ikkiuchi::GetDuelManager();
    EXPECT_EQ(m.introVoice[1], 24);
    EXPECT_EQ(m.introVoice[0], 23);
    EXPECT_EQ(m.battleCry, 0);
    EXPECT_EQ(phases, (std::vector<int>{ikkiuchi::DUEL_INTRO, ikkiuchi::DUEL_OPEN_SCREEN, ikkiuchi::DUEL_OPENING_WAIT,
                                        ikkiuchi::DUEL_EXCHANGE, ikkiuchi::DUEL_FINISH, ikkiuchi::DUEL_RESULT_CUTIN,
                                        ikkiuchi::DUEL_RESULT, ikkiuchi::DUEL_DONE}));
    EXPECT_EQ(m.Side(1).points, 0);
    EXPECT_EQ(DuelMatchResult().result, 0);
    EXPECT_EQ(DuelMatchResult().valid, 1);
    // Ended before the fourth round: result kind 21; the loser is off his horse.
    const std::vector<std::string> log = TakeCallLog();
    EXPECT_EQ(Count(log, "DuelWinCutIn " + std::to_string(W::kCao) + " 21"), 1);
    EXPECT_EQ(m.Side(1).motion, ikkiuchi::DUEL_MOTION_LOSE);
    EXPECT_EQ(m.Side(1).horseFigure, -1);
}

TEST_F(DuelSceneTest, NoSupporterIsSoughtBeforeTheSecondRound) {
    SetWar(60, 55);
    const std::vector<int> phases = Play(Request(0, 1));
    const auto first = std::find(phases.begin(), phases.end(), ikkiuchi::DUEL_FIRST_ROUND);
    const auto choose = std::find(first, phases.end(), ikkiuchi::DUEL_CHOOSE);
    ASSERT_NE(choose, phases.end());
    EXPECT_EQ(std::find(phases.begin(), choose, ikkiuchi::DUEL_BOND_A), choose);
    EXPECT_EQ(*(first + 1), ikkiuchi::DUEL_HINT);
    EXPECT_EQ(DuelMatchResult().valid, 1);
}

// What follows a round, by its commands and its winner.
TEST_F(DuelSceneTest, TheNextRoundFollowsFromTheRoundJustPlayed) {
    struct Case {
        int a;
        int b;
        int winner;
        int firstGain;
        int round;
        int phase;
        bool aBlocked;
        bool bBlocked;
    };
    using P = ikkiuchi::DUEL_PHASE;
    for (const Case c : {Case{MATCH_HEAVY, MATCH_CHARGE, 0, 0, 0, P::DUEL_BLOCK_NOTICE, false, true},
                         Case{MATCH_CHARGE, MATCH_HEAVY, 1, 0, 0, P::DUEL_BLOCK_NOTICE, true, false},
                         Case{MATCH_GUARD, MATCH_QUICK, 1, 1, 1, P::DUEL_GUARD_GAIN, false, false},
                         Case{MATCH_QUICK, MATCH_CHARGE, 0, 0, 2, P::DUEL_BOND_A, false, false},
                         Case{MATCH_QUICK, MATCH_CHARGE, 0, 0, 4, P::DUEL_FINISH, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " round " << c.round);
        g_CurrentDuelRequest = Request(0, 1);
        DuelManager& m = ikkiuchi::GetDuelManager();
        m.Begin();
        m.introPending = false;
        m.round = c.round;
        (void)m.SetExchangeValue(0, c.a);
        (void)m.SetExchangeValue(1, c.b);
        m.outcome.winner = c.winner;
        m.outcome.firstGain = c.firstGain;
        m.NextRound();
        EXPECT_EQ(m.phase, c.phase);
        EXPECT_EQ(m.Side(0).flag, c.aBlocked);
        EXPECT_EQ(m.Side(1).flag, c.bBlocked);
        if (c.phase == P::DUEL_BLOCK_NOTICE) {
            // The blocked side can neither guard nor strike its best blow; the notice, then the
            // supporters.
            const int blocked = c.aBlocked ? 0 : 1;
            EXPECT_FALSE(m.CanUseCommand(blocked, MATCH_GUARD));
            EXPECT_FALSE(m.CanUseCommand(blocked, MATCH_SPECIAL));
            (void)TakeCallLog();
            m.Step();
            EXPECT_EQ(m.phase, P::DUEL_BOND_A);
            const std::vector<std::string> log = TakeCallLog();
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0].rfind("DuelSpeech 13438 ", 0), 0u);
        }
    }
}

TEST_F(DuelSceneTest, AClickSkipsTheExchangeOnlyWithinItsWindow) {
    struct Case {
        float timer;
        bool skips;
    };
    for (const Case c : {Case{2.0f, false}, Case{4.0f, true}, Case{118.0f, true}, Case{120.0f, false}}) {
        SCOPED_TRACE(c.timer);
        g_CurrentDuelRequest = Request(0, 1);
        DuelManager& m = ikkiuchi::GetDuelManager();
        m.Begin();
        m.introPending = false;
        m.opening = false;
        for (int s = 0; s < 2; ++s) m.Side(s).Setup(3, 100, s, s == 0 ? W::kCao : W::kXun, s == 0);
        (void)m.SetExchangeValue(0, MATCH_QUICK);
        (void)m.SetExchangeValue(1, MATCH_HEAVY);
        m.PlayExchangeMotions();
        m.timer = c.timer;
        m.SetClick(true);
        m.Step();
        EXPECT_EQ(m.phase, c.skips ? ikkiuchi::DUEL_EXCHANGE_SKIPPED : ikkiuchi::DUEL_EXCHANGE);
        if (c.skips) {
            // Both riders restart 715 from the centre.
            EXPECT_FLOAT_EQ(m.Side(0).position[2], 715.0f);
            EXPECT_FLOAT_EQ(m.Side(1).position[2], -715.0f);
            EXPECT_FLOAT_EQ(m.Side(0).timeline.time, ikkiuchi::kDuelImpactTime);
        }
    }
}

TEST_F(DuelSceneTest, AWinOfThePlayersOfficerCountsAndUnlocks) {
    world.SetPlayer(W::kCao);
    SetWar(100, 30);
    CPlayRecord& record = GetPlayRecord();
    record.recordWordA = 0;
    record.unlocked[18] = 0;
    record.unlocked[9] = 0;
    (void)Play(Request(1, 1));
    EXPECT_EQ(record.recordWordA, 1);
    EXPECT_EQ(record.GetUnlocked(18), 1);
    EXPECT_EQ(record.GetUnlocked(9), 0);
    EXPECT_EQ(GetPlayerDuelRecord().won, 1);
    record.recordWordA = 99;
    (void)Play(Request(1, 1));
    EXPECT_EQ(record.recordWordA, 100);
    EXPECT_EQ(record.GetUnlocked(9), 1);
}

TEST_F(DuelSceneTest, TheHelpIsCutOnAWholeCharacterAndTheMarksFollowTheHover) {
    g_CurrentDuelRequest = Request(0, 1);
    DuelManager& m = ikkiuchi::GetDuelManager();
    m.Begin();
    for (int s = 0; s < 2; ++s) m.Side(s).Setup(0, 100, s, s == 0 ? W::kCao : W::kXun, s == 0);
    m.SetHoveredCommand(MATCH_HEAVY);
    EXPECT_LT(std::strlen(m.help), sizeof(m.help));
    EXPECT_EQ(m.compareMarks, (std::array<int, 5>{2, 2, 1, 0, 1}));
    m.SetHoveredCommand(-1);
    EXPECT_EQ(m.compareMarks, (std::array<int, 5>{-1, -1, -1, -1, -1}));
    // Help by spirit and block: too little spirit, the spirit full, a blocked guard.
    EXPECT_EQ(ikkiuchi::DuelCommandHelp(MATCH_SPECIAL, 1, 10, false).message, 13423);
    EXPECT_EQ(ikkiuchi::DuelCommandHelp(MATCH_CHARGE, 10, 10, false).message, 13462);
    EXPECT_EQ(ikkiuchi::DuelCommandHelp(MATCH_GUARD, 0, 10, true).message, 13424);
    EXPECT_EQ(ikkiuchi::DuelCommandHelp(MATCH_QUICK, 0, 10, false).message, 13420);
}

TEST_F(DuelSceneTest, EqualCommandsGiveTheLoserTheVariantMotion) {
    EXPECT_EQ(ikkiuchi::DuelExchangeMotion(MATCH_HEAVY, MATCH_HEAVY, true), 13);
    EXPECT_EQ(ikkiuchi::DuelExchangeMotion(MATCH_HEAVY, MATCH_HEAVY, false), 12);
    EXPECT_EQ(ikkiuchi::DuelExchangeMotion(MATCH_QUICK, MATCH_QUICK, true), 16);
    EXPECT_EQ(ikkiuchi::DuelExchangeMotion(MATCH_SPECIAL, MATCH_SPECIAL, true), 19);
    EXPECT_EQ(ikkiuchi::DuelExchangeMotion(MATCH_GUARD, MATCH_GUARD, true), 9);
    EXPECT_EQ(ikkiuchi::DuelExchangeMotion(MATCH_HEAVY, MATCH_CHARGE, true), 12);
}

TEST_F(DuelSceneTest, TheTimelinesStandInIdOrderAndTheOpeningFollowsItsSchedule) {
    const std::span<const STimeline> table = ikkiuchi::DuelTimelines();
    ASSERT_EQ(table.size(), 34u);
    for (std::size_t n = 0; n < table.size(); ++n) {
        EXPECT_EQ(table[n].id, static_cast<int>(n));
        EXPECT_FALSE(table[n].requests.empty()) << n;
        for (const timing_data::CRequestObject* r : table[n].requests) EXPECT_NE(r, nullptr) << n;
    }
    std::vector<int> kinds;
    std::vector<int> starts;
    for (const timing_data::CRequestObject* r : table[0].requests) {
        kinds.push_back(r->kind);
        starts.push_back(r->start);
    }
    EXPECT_EQ(kinds, (std::vector<int>{24, 35, 32, 8, 11, 20, 18, 4, 4, 4, 4, 4}));
    EXPECT_EQ(starts, (std::vector<int>{0, 0, 1, 1, 1, 0, 0, 1, 7, 26, 33, 1}));
    EXPECT_EQ(table[0].requests[7]->period, 48);
}

// The riders' kinematics at full speed.
class DuelUnitTest : public DuelSceneTest {
protected:
    void SetUp() override {
        DuelSceneTest::SetUp();
        // The riders' own movement, without the timelines' changes of the match clock.
        for (int s = 0; s < 2; ++s) {
            units[s].Setup(0, 100, s, s == 0 ? W::kCao : W::kXun, s == 0);
            units[s].timeline.table = {};
        }
    }
    void Frame() {
        for (DuelRider& u : units) u.Update();
    }
    std::array<DuelRider, 2> units;
};

TEST_F(DuelUnitTest, ExchangeRidersMeetNearTheMiddleAndEndTogether) {
    ASSERT_FLOAT_EQ(GetMatchStep(), 2.0f);
    units[0].SetMotion(12);
    units[1].SetMotion(13);
    EXPECT_FLOAT_EQ(units[0].position[2], 3175.0f);
    EXPECT_FLOAT_EQ(units[1].position[2], -3175.0f);
    Frame();
    EXPECT_FLOAT_EQ(units[0].position[2], 3135.0f);
    float met = -1.0f;
    float time = 2.0f;
    while (!units[0].IsIdle() && time < 400.0f) {
        Frame();
        time += 2.0f;
        if (met < 0.0f && units[0].position[2] <= units[1].position[2]) met = time;
    }
    EXPECT_NEAR(met, 159.0f, 1.0f);
    EXPECT_FLOAT_EQ(time, 210.0f);
    // The same kind of idle for both.
    EXPECT_TRUE(units[1].IsIdle());
    EXPECT_EQ(units[0].motion == ikkiuchi::DUEL_MOTION_FACE_OFF, units[1].motion == ikkiuchi::DUEL_MOTION_FACE_OFF);
}

TEST_F(DuelUnitTest, ASkipTakesBothRidersAndTheCameraToTheBlow) {
    GetMatchCamera().JumpTo(0.0f);
    units[0].SetMotion(12);
    units[1].SetMotion(13);
    for (int n = 0; n < 10; ++n) Frame();
    for (DuelRider& u : units) u.SkipMotionToImpact();
    EXPECT_FLOAT_EQ(units[0].position[2], 715.0f);
    EXPECT_FLOAT_EQ(units[1].position[2], -715.0f);
    EXPECT_FLOAT_EQ(units[0].position[0], -50.0f);
    EXPECT_FLOAT_EQ(units[1].position[0], 50.0f);
    for (const DuelRider& u : units) {
        EXPECT_EQ(u.sceneWords[0], 88);
        EXPECT_FLOAT_EQ(u.clock, 0.0f);
        EXPECT_FLOAT_EQ(u.timeline.time, 122.0f);
    }
    for (int track = 0; track < CMatchCamera::kTracks; ++track) EXPECT_FLOAT_EQ(GetMatchCamera().Track(track).time, 122.0f / 60.0f);
    // 88 units left: 44 frames at full speed, then both are idle together.
    for (int n = 0; n < 43; ++n) Frame();
    EXPECT_FALSE(units[0].IsIdle());
    Frame();
    EXPECT_TRUE(units[0].IsIdle());
    EXPECT_TRUE(units[1].IsIdle());
    // Outside an exchange a skip does nothing.
    units[0].SetMotion(ikkiuchi::DUEL_MOTION_IDLE_A);
    const float z = units[0].position[2];
    units[0].SkipMotionToImpact();
    EXPECT_FLOAT_EQ(units[0].position[2], z);
    GetMatchCamera().JumpTo(0.0f);
}

TEST_F(DuelUnitTest, CirclingKeepsItsRadiusAndTheFallenLoserHasNoHorse) {
    units[0].SetMotion(ikkiuchi::DUEL_MOTION_IDLE_A);
    for (int n = 0; n < 500; ++n) {
        Frame();
        ASSERT_NEAR(units[0].Radius(), 700.0f, 0.01f);
    }
    units[1].horseFigure = 7;
    units[1].SetMotion(ikkiuchi::DUEL_MOTION_LOSE);
    EXPECT_EQ(units[1].horseFigure, -1);
    EXPECT_FLOAT_EQ(units[1].Radius(), 0.0f);
}

}  // namespace

namespace {

class DuelFrameTest : public DuelSceneTest {
protected:
    void SetUp() override {
        DuelSceneTest::SetUp();
        ResetStageEnvironment();
    }
    void TearDown() override {
        frame_services::ClearQuitRequest();
        DuelSceneTest::TearDown();
        ResetStageEnvironment();
    }
};

TEST_F(DuelFrameTest, TheFramePlaysTheDuelToItsRecordAndPutsTheClockBack) {
    SetWar(70, 55);
    g_CurrentDuelRequest = Request(0, 1);
    ikkiuchi::RunDuelScene();
    EXPECT_EQ(DuelMatchResult().valid, 1);
    EXPECT_FLOAT_EQ(g_MatchFrameRate, 1.0f);
    EXPECT_EQ(ikkiuchi::GetDuelManager().phase, ikkiuchi::DUEL_NONE);
}

TEST_F(DuelFrameTest, TheArenaHasItsLightingCameraModuleAndControlAndGivesTheMapBack) {
    RequestViewModule(kViewModuleMap, true);
    SwitchViewModule();
    CCameraCtrl& camera = GetStage().cameraCtrl;
    camera.lookAt.x = 123.0;
    camera.distance = 3700.0;
    g_CurrentDuelRequest = Request(0, 1);
    ikkiuchi::CFrame frame;
    ASSERT_EQ(PushFrame(&frame), kFrameRunning);
    EXPECT_EQ(GetStageEnvironment().currentSet, ikkiuchi::CFrame::kLightingSet);
    ASSERT_NE(GetCurrentViewModule(), nullptr);
    EXPECT_EQ(GetCurrentViewModule()->kind, kViewModuleDuel);
    const std::vector<CCmnControl*>& layer = frame.layers.Layer(kDefaultViewLayer);
    EXPECT_NE(std::find(layer.begin(), layer.end(), &frame.arena), layer.end()) << "the arena control is on its layer";
    EXPECT_EQ(frame.arena.width, GetScreenWidth());
    EXPECT_EQ(frame.arena.height, GetScreenHeight());
    EXPECT_LT(frame.arena.GetId(), 0) << "it never takes the hover from the windows";
    // What the duel does to the map's camera meanwhile is undone when it goes.
    camera.lookAt.x = 9.0;
    camera.distance = 50.0;
    PopFrame(&frame);
    EXPECT_EQ(GetStageEnvironment().currentSet, 0) << "the map's set is back";
    ASSERT_NE(GetCurrentViewModule(), nullptr);
    EXPECT_EQ(GetCurrentViewModule()->kind, kViewModuleMap);
    EXPECT_DOUBLE_EQ(camera.lookAt.x, 123.0);
    EXPECT_DOUBLE_EQ(camera.distance, 3700.0);
    DestroyViewModule();
}

TEST_F(DuelFrameTest, TheLoadingWindowShowsWhileTheArenaLoadsAndGoesWithTheLoad) {
    g_CurrentDuelRequest = Request(0, 1);
    ikkiuchi::CFrame frame;
    ASSERT_EQ(PushFrame(&frame), kFrameRunning);
    DuelManager& m = ikkiuchi::GetDuelManager();
    EXPECT_FALSE(m.loading.opened);
    // A load still on the reader: the window opens, takes no input, and the duel waits.
    ASSERT_TRUE(RegisterBackgroundJob(&ikkiuchi::LoadDuelScene, nullptr));
    const int phase = m.phase;
    frame.Update();
    EXPECT_TRUE(m.loading.opened);
    EXPECT_TRUE(m.loading.IsVisible());
    EXPECT_FALSE(m.loading.IsActive()) << "it takes no input";
    frame.Update();
    EXPECT_EQ(m.phase, phase) << "nothing of the duel runs while its scene loads";
    RemoveBackgroundJob(&ikkiuchi::LoadDuelScene);
    frame.Update();
    EXPECT_FALSE(m.loading.opened) << "the arena is loaded";
    EXPECT_FALSE(m.loading.IsVisible());
    PopFrame(&frame);
    ResetBackgroundJobTable();
}

// The post effects take the arena's look (the duel's rows of the look tables, the technique by
// the graphics quality) while the duel stands, hand it on only when it changed, and give the
// map's look back when it goes; the next duel hands its look again.
TEST_F(DuelFrameTest, TheArenaTakesItsLookWhileItStandsAndTheMapGetsItsOwnBack) {
    struct Case {
        int quality;
        std::uint16_t selector;
    };
    // The manager lives in the game heap, here over a region of the test's own.
    constexpr std::size_t kRegion = 1u << 20;
    void* region = std::aligned_alloc(4096, kRegion);
    ASSERT_NE(region, nullptr);
    ASSERT_TRUE(GetGameHeap().Init(region, kRegion));
    for (const Case c : {Case{0, 0xE4}, Case{1, 0xE4}, Case{2, 0x84}}) {
        SCOPED_TRACE(c.quality);
        CPostEffectManager* manager = CreatePostEffectManager();
        ASSERT_NE(manager, nullptr);
        std::string tone;
        std::string shaft;
        std::string error;
        ASSERT_TRUE(databuild::BuildLookTableEntry("", {"tone"}, &tone, &error)) << error;
        ASSERT_TRUE(databuild::BuildLookTableEntry("", {"shaft"}, &shaft, &error)) << error;
        ASSERT_TRUE(manager->toneTable.XlsAttach(tone.data(), tone.size()));
        ASSERT_TRUE(manager->shaftTable.XlsAttach(shaft.data(), shaft.size()));
        manager->initialised = true;
        SToneRecord duelTone;
        SLightShaftRecord duelShaft;
        ASSERT_TRUE(manager->ReadToneRow(duelTone, kLookDuel));
        ASSERT_TRUE(manager->ReadShaftRow(duelShaft, kLookDuel));
        // The map's look as the duel finds it.
        manager->pfx.techniqueSelector = 0xE0;
        manager->toneRecord[2] = 0.5f;
        GetScreenSettings().cgQuality = static_cast<std::uint8_t>(c.quality);

        for (int duel = 0; duel < 2; ++duel) {
            SCOPED_TRACE(duel);
            g_CurrentDuelRequest = Request(0, 1);
            ikkiuchi::CFrame frame;
            ASSERT_EQ(PushFrame(&frame), kFrameRunning);
            DuelManager& m = ikkiuchi::GetDuelManager();
            frame.Update();
            EXPECT_EQ(manager->pfx.techniqueSelector, 0xE0) << "no look before the arena stands";
            m.sceneReady = true;
            frame.Update();
            EXPECT_EQ(manager->pfx.techniqueSelector, c.selector);
            EXPECT_FLOAT_EQ(manager->toneRecord[2], duelTone[2]);
            EXPECT_FLOAT_EQ(manager->toneRecord[14], duelTone[14]);
            EXPECT_TRUE(manager->toneDirty);
            EXPECT_FLOAT_EQ(manager->shaftRecord[0], duelShaft[0]);
            EXPECT_TRUE(manager->shaftDirty);
            // Applied by the frame's draw; an unchanged look is not handed on again.
            manager->toneDirty = false;
            manager->shaftDirty = false;
            frame.Update();
            EXPECT_FALSE(manager->toneDirty);
            EXPECT_FALSE(manager->shaftDirty);
            PopFrame(&frame);
            EXPECT_EQ(manager->pfx.techniqueSelector, 0xE0) << "the map's technique is back";
            EXPECT_FLOAT_EQ(manager->toneRecord[2], 0.5f) << "and its look";
            EXPECT_FALSE(manager->toneDirty);
            EXPECT_FALSE(manager->shaftDirty);
        }
        manager->initialised = false;
        ReleasePostEffectManager();
    }
    GetScreenSettings().cgQuality = ScreenSettings{}.cgQuality;
    GetGameHeap().Detach();
    std::free(region);
}

TEST_F(DuelFrameTest, AQuitLeavesTheDuelUndecided) {
    g_CurrentDuelRequest = Request(0, 1);
    frame_services::RequestQuit();
    ikkiuchi::RunDuelScene();
    EXPECT_EQ(DuelMatchResult().valid, 0);
    EXPECT_EQ(DuelMatchResult().result, 2);
    EXPECT_EQ(ikkiuchi::GetDuelManager().phase, ikkiuchi::DUEL_NONE);
}

}  // namespace

namespace {

TEST(DuelResultKindTest, TheWinnersLineByHowTheDuelWasWon) {
    struct Case {
        bool killed;
        bool captured;
        int round;  // index 0..5
        int lead;
        int gap;  // the winner's war ability over the loser's
        int kind;
    };
    const Case cases[] = {
        {true, false, 4, 10, 0, 25},   {false, true, 4, 10, 0, 26},  {true, true, 0, 100, 50, 25},
        {false, false, 2, 5, 0, 21},   {false, false, 3, 5, 0, 22},   {false, false, 3, 85, 25, 21},
        {false, false, 3, 85, 10, 22}, {false, false, 5, 80, 20, 21}, {false, false, 5, 79, 20, 22},
        {false, false, 5, 80, 19, 22},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ikkiuchi::DuelResultKind(c.killed, c.captured, c.round, c.lead, c.gap), c.kind)
            << c.killed << c.captured << " round " << c.round << " lead " << c.lead << " gap " << c.gap;
}

}  // namespace

namespace {

// The opponent lets his stance slip only to the player's officer, and not while the player is
// blocked; a slipped attack leaves him only the quick and the heavy blow.
TEST_F(DuelSceneTest, TheOpponentHintsHisStanceOnlyToThePlayer) {
    struct Case {
        bool playerIsA;
        bool aBlocked;
        bool hints;  // on some day of the month
    };
    for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.playerIsA << c.aBlocked);
        world.SetPlayer(c.playerIsA ? W::kCao : -1);
        int hinted = 0;
        int days = 0;
        for (int day = 0; day < 30; ++day) {
            world.SetDay(day);
            g_CurrentDuelRequest = Request(0, 1);
            DuelManager& m = ikkiuchi::GetDuelManager();
            m.Begin();
            m.introPending = false;
            m.round = 1;
            m.Side(0).Setup(0, 100, 0, W::kCao, true);
            m.Side(1).Setup(3, 100, 1, W::kXun, false);
            m.Side(0).flag = c.aBlocked;
            m.phase = ikkiuchi::DUEL_HINT;
            m.Step();
            EXPECT_EQ(m.phase, ikkiuchi::DUEL_CHOOSE);
            ++days;
            if (m.enemyStance < 0) continue;
            ++hinted;
            const int stance = m.enemyStance;
            for (int command = 0; command < kMatchCommandCount; ++command) {
                const bool attack = command >= MATCH_QUICK;
                EXPECT_EQ(m.CanUseCommand(1, command), stance == 0 ? attack : !attack) << "stance " << stance << " command " << command;
            }
            // The opponent then keeps to it; after an attack hint he counts as blocked and has no
            // special blow.
            (void)m.SetExchangeValue(0, MATCH_QUICK);
            m.sceneReady = true;
            m.Update();
            m.sceneReady = false;
            const int chosen = m.Side(1).roundValues[1];
            if (stance == 0) {
                EXPECT_TRUE(chosen == MATCH_QUICK || chosen == MATCH_HEAVY) << chosen;
            } else {
                EXPECT_TRUE(chosen == MATCH_CHARGE || chosen == MATCH_GUARD) << chosen;
            }
            EXPECT_EQ(m.enemyStance, -1);
        }
        EXPECT_EQ(hinted > 0, c.hints);
        // About three days in four.
        if (c.hints) {
            EXPECT_LT(hinted, days);
        }
    }
    world.SetPlayer(-1);
}

}  // namespace

namespace {

std::vector<std::string>& DuelLinesSeen() {
    static std::vector<std::string> lines;
    return lines;
}

// The duel's officers say their lines in the message window while the duel is on the screen,
// each with his own face: a side that charges or guards says so.
TEST_F(DuelFrameTest, TheOfficersLinesAreShownInTheMessageWindow) {
    // The message set lives in the game heap, here over a region of the test's own, given back
    // however the case ends.
    constexpr std::size_t kBytes = 1u << 20;
    struct HeapRegion {
        void* region = std::aligned_alloc(4096, kBytes);
        ~HeapRegion() {
            ReleaseMessageSet();
            GetGameHeap().Detach();
            std::free(region);
        }
    } heap;
    ASSERT_NE(heap.region, nullptr);
    ASSERT_TRUE(GetGameHeap().Init(heap.region, kBytes));
    zorel::test::LoadTestMessages({{13440, "charge"}, {13441, "guard"}});
    const SMessageWinDouble reader{[](const std::string& line) { DuelLinesSeen().push_back(line); }, [] { return true; }};
    zorel::test::ScopedMessageWinDouble stand(&reader);
    int statements = 0;
    for (int day = 0; day < 20; ++day) {
        world.SetDay(day);
        DuelLinesSeen().clear();
        SetWar(60, 60);
        g_CurrentDuelRequest = Request(0, 1);
        ikkiuchi::RunDuelScene();
        ASSERT_EQ(DuelMatchResult().valid, 1);
        const std::vector<std::string> calls = TakeCallLog();
        // Every statement the duel made is one the player read, by its speaker.
        std::vector<std::string> said;
        for (const std::string& c : calls) {
            if (c.rfind("DuelSpeech 13440 ", 0) == 0 || c.rfind("DuelSpeech 13441 ", 0) == 0) {
                const std::string rest = c.substr(std::string("DuelSpeech 13440 ").size());
                said.push_back("Speaker " + rest.substr(0, rest.find(' ')) + (c[15] == '0' ? " charge" : " guard"));
            }
        }
        std::vector<std::string> shown;
        for (const std::string& l : DuelLinesSeen())
            if (l.rfind("Speaker ", 0) == 0) shown.push_back(l);
        EXPECT_EQ(shown, said) << day;
        statements += static_cast<int>(said.size());
    }
    EXPECT_GT(statements, 0);
    // Outside the duel's screen nothing is shown.
    DuelLinesSeen().clear();
    (void)Play(Request(0, 1));
    for (const std::string& l : DuelLinesSeen()) EXPECT_NE(l.rfind("Speaker ", 0), 0u) << l;
}

}  // namespace

namespace {

// The duel plays the opponent's own music while the two are shown to each other, the duel's
// track through the rounds, the winner's after it, and the music of before once it has gone.
TEST_F(DuelFrameTest, TheArenaPlaysTheOpponentsMusicThenTheDuelsThenTheWinnersAndPutsBackTheOneBefore) {
    struct Case {
        int cao;
        int xun;
    };
    for (const Case c : {Case{90, 20}, Case{20, 90}}) {
        SCOPED_TRACE(c.cao);
        SetWar(c.cao, c.xun);
        ScriptBgmStream(0x01, -1);
        PlayBgm(7, 0.5f);
        StartSoundLog();
        g_CurrentDuelRequest = Request(0, 1);
        ikkiuchi::RunDuelScene();
        std::vector<std::string> music;
        bool arena = false;
        for (const std::string& line : TakeSoundLog()) {
            if (line.rfind("Bgm ", 0) == 0 || line.rfind("StopBgm ", 0) == 0) music.push_back(line);
            arena = arena || line.rfind("Se 390", 0) == 0;
        }
        ClearBgmStreamScript();
        ASSERT_EQ(DuelMatchResult().valid, 1);
        ASSERT_NE(DuelMatchResult().result, 2);
        const std::vector<std::string> expected{"Bgm " + std::to_string(GetMatchMusicSlot(W::kXun)), "StopBgm 1000", "Bgm 31",
                                                "StopBgm 1000", DuelMatchResult().result == 0 ? "Bgm 64" : "Bgm 65",
                                                "StopBgm 1000", "Bgm 7"};
        EXPECT_EQ(music, expected);
        EXPECT_TRUE(arena);
        EXPECT_FALSE(ikkiuchi::GetDuelManager().info.IsVisible());
    }
}

}  // namespace

namespace {

bool g_duelDimmedAtResult = false;
bool g_duelDimFadingIn = false;

// The arena is dimmed behind the result's cut-in, whoever won, and the filter goes with the duel.
TEST_F(DuelFrameTest, TheArenaIsDimmedBehindTheResultsCutIn) {
    const event_match::ResultCutInClickDouble saved = event_match::GetResultCutInClickDouble();
    for (const bool aWins : {true, false}) {
        SCOPED_TRACE(aWins);
        SetWar(aWins ? 95 : 20, aWins ? 20 : 95);
        g_duelDimmedAtResult = false;
        event_match::InstallResultCutInClickDouble([](int) {
            const DuelManager& m = ikkiuchi::GetDuelManager();
            g_duelDimmedAtResult = m.dimming.IsVisible();
            g_duelDimFadingIn = m.dimTransform.kind == CCmnSetVSTrans2D::kOpen && m.dimTransform.duration == 60;
            return true;
        });
        g_CurrentDuelRequest = Request(0, 1);
        ikkiuchi::RunDuelScene();
        event_match::InstallResultCutInClickDouble(saved);
        ASSERT_EQ(DuelMatchResult().valid, 1);
        ASSERT_EQ(DuelMatchResult().result, aWins ? 0 : 1);
        EXPECT_TRUE(g_duelDimmedAtResult);
        EXPECT_TRUE(g_duelDimFadingIn) << "the dimming fades in with the cut-in";
        EXPECT_FALSE(ikkiuchi::GetDuelManager().dimming.IsVisible());
    }
}

// The dimming stands between its transform markers on layer 4; it fades in over 60 units as a
// cut-in begins and out over 60 after it, and the filter goes once its fade out has run.
TEST_F(DuelSceneTest, TheDimmingFadesInAndOutAroundACutIn) {
    g_CurrentDuelRequest = Request(0, 1);
    DuelManager& m = ikkiuchi::GetDuelManager();
    m.Begin();
    const std::vector<CCmnControl*>& layer = GetWindowLayers().Layer(4);
    const auto at = [&layer](const CCmnControl* c) { return std::find(layer.begin(), layer.end(), c) - layer.begin(); };
    ASSERT_LT(at(&m.dimTransform), static_cast<std::ptrdiff_t>(layer.size()));
    EXPECT_LT(at(&m.dimTransform), at(&m.dimming));
    EXPECT_LT(at(&m.dimming), at(&m.dimReset));
    EXPECT_LT(at(&m.dimReset), static_cast<std::ptrdiff_t>(layer.size()));
    EXPECT_FALSE(m.dimming.IsVisible());

    m.OpenDimming();
    EXPECT_TRUE(m.dimming.IsVisible());
    EXPECT_EQ(m.dimTransform.kind, CCmnSetVSTrans2D::kOpen);
    EXPECT_EQ(m.dimTransform.duration, 60);
    EXPECT_FLOAT_EQ(m.dimTransform.alpha, 0.0f) << "from nothing";
    EXPECT_FLOAT_EQ(m.dimTransform.scale, 1.0f);
    for (int n = 0; n < 30; ++n) m.dimTransform.Update();
    EXPECT_FALSE(m.dimTransform.IsTransformActive()) << "faded in after 60 units";

    m.CloseDimming();
    EXPECT_EQ(m.dimTransform.kind, CCmnSetVSTrans2D::kClose);
    EXPECT_EQ(m.dimTransform.duration, 60);
    for (int n = 0; n < 29; ++n) m.dimTransform.Update();
    m.Update();
    EXPECT_TRUE(m.dimming.IsVisible()) << "still fading out at 58 units";
    m.dimTransform.Update();
    m.Update();
    EXPECT_FALSE(m.dimming.IsVisible()) << "gone once faded out";
    EXPECT_EQ(m.dimTransform.kind, CCmnSetVSTrans2D::kNone);

    m.End();
    EXPECT_EQ(std::find(layer.begin(), layer.end(), &m.dimTransform), layer.end());
    EXPECT_EQ(std::find(layer.begin(), layer.end(), &m.dimReset), layer.end());
}

}  // namespace

namespace {

int g_advantageAtResult = -2;

// From the first round on the header marks the abler side; equals get no mark.
// Each round the command columns slide out once both commands are chosen and back in for the next
// choice: on the screen they close while the exchange plays (hidden at the end of their closing,
// the player's buttons ignoring the mouse) and stand open again whenever a choice is asked.
TEST_F(DuelFrameTest, TheCommandColumnsSlideOutForEachExchangeAndBackForEachChoice) {
    SetWar(60, 55);
    g_CurrentDuelRequest = Request(0, 0);
    DuelManager& m = ikkiuchi::GetDuelManager();
    // The player's own buttons choose here.
    const bool computer = m.computerChoices;
    m.computerChoices = false;
    ikkiuchi::CFrame frame;
    ASSERT_EQ(PushFrame(&frame), kFrameRunning);
    const auto out = [](const auto& window) { return window.closing != 0 || window.closed != 0; };
    int chooses = 0;
    int exchanges = 0;
    int lastPhase = m.phase;
    for (int pass = 0; pass < 20000 && m.phase != ikkiuchi::DUEL_DONE; ++pass) {
        frame.StepMatch();
        if (RunFrame() != 0) break;
        const bool entered = m.phase != lastPhase;
        lastPhase = m.phase;
        if (m.phase == ikkiuchi::DUEL_CHOOSE && m.Command(0) < 0) {
            // The player is asked: both columns stand open, and he plays a quick blow.
            ++chooses;
            for (std::size_t c = 0; c < 5; ++c) {
                EXPECT_FALSE(out(frame.ui.player.buttons[c])) << "round " << m.round << " player " << c;
                EXPECT_FALSE(frame.ui.player.buttons[c].button.IgnoresMouse()) << "round " << m.round << " " << c;
                EXPECT_FALSE(out(frame.ui.enemy.buttons[c])) << "round " << m.round << " opponent " << c;
            }
            EXPECT_FALSE(out(frame.ui.player.lines[0]));
            (void)m.SetExchangeValue(0, MATCH_QUICK);
        }
        if (entered && (m.phase == ikkiuchi::DUEL_EXCHANGE || m.phase == ikkiuchi::DUEL_EXCHANGE_SKIPPED) && !m.opening) {
            ++exchanges;
            for (std::size_t c = 0; c < 5; ++c) {
                EXPECT_TRUE(out(frame.ui.player.buttons[c])) << "round " << m.round << " player " << c;
                EXPECT_TRUE(frame.ui.player.buttons[c].button.IgnoresMouse()) << c;
                EXPECT_TRUE(out(frame.ui.enemy.buttons[c])) << "round " << m.round << " opponent " << c;
            }
            EXPECT_TRUE(out(frame.ui.enemy.lines[1]));
        }
    }
    PopFrame(&frame);
    m.computerChoices = computer;
    EXPECT_GE(chooses, 2) << "a duel of several rounds";
    EXPECT_GE(exchanges, 2);
}

TEST_F(DuelFrameTest, TheHeaderMarksTheAblerSideThroughTheRounds) {
    const event_match::ResultCutInClickDouble saved = event_match::GetResultCutInClickDouble();
    struct Case {
        int cao;
        int xun;
        int kind;
    };
    for (const Case c : {Case{90, 30, 270}, Case{30, 90, 270}, Case{60, 60, -1}}) {
        SCOPED_TRACE(c.cao);
        SetWar(c.cao, c.xun);
        g_advantageAtResult = -2;
        event_match::InstallResultCutInClickDouble([](int) {
            const auto* frame = dynamic_cast<const ikkiuchi::CFrame*>(GetCurrentFrame());
            g_advantageAtResult = frame != nullptr ? frame->ui.header.advantage.kind : -3;
            return true;
        });
        g_CurrentDuelRequest = Request(0, 1);
        ikkiuchi::RunDuelScene();
        event_match::InstallResultCutInClickDouble(saved);
        if (DuelMatchResult().result == 2) continue;  // an even end shows no winner's cut-in
        EXPECT_EQ(g_advantageAtResult, c.kind);
    }
}

}  // namespace
