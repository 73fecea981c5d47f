// The debate in its hall's frame: the kind's lighting and effect sets, the command help, an automatic debate held to
// its record with the clock, the lighting and the current match put back, the player's command
// buttons that wait for him, and a quit that leaves the debate undecided.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/background_jobs.h"
#include "app/call_log.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "data/bushou.h"
#include "events/debate/debate_frame.h"
#include "events/debate/debate_manager.h"
#include "events/match/match_camera.h"
#include "events/match/match_entry.h"
#include "events/match/match_rules.h"
#include "events/match/result_cut_ins.h"
#include "events/match/match_manager.h"
#include "render/effect_slot.h"
#include "render/view_module.h"
#include "render/view_set.h"
#include "sound/sound_entry.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "stage/scenery/stage_environment.h"
#include "tests/events/match_world.h"
#include "ui/system/message_win.h"
#include "tests/support/manual_clock.h"
#include "tests/support/social_wnd_script.h"
#include "tests/support/standing_doubles.h"

namespace {

using W = zorel::test::World;

TEST(DebateKindTest, EachKindHasItsLightingAndEffects) {
    struct Case {
        int kind;
        int set;
        int coordinator;
        int effects;
    };
    constexpr Case kCases[] = {{0, 33, 868, 880}, {1, 34, 872, 882}, {2, 35, 870, 881},
                               {3, 36, 866, 883}, {4, -1, 870, 881}, {-1, -1, 870, 881}};
    for (const Case& c : kCases) {
        EXPECT_EQ(zessen::DebateLightingSet(c.kind), c.set) << "kind " << c.kind;
        EXPECT_EQ(zessen::DebateEffectPair(c.kind).coordinator, c.coordinator) << "kind " << c.kind;
        EXPECT_EQ(zessen::DebateEffectPair(c.kind).effects, c.effects) << "kind " << c.kind;
    }
}

TEST(DebateKindTest, TheCommandHelpFollowsSpiritAndBlock) {
    struct Case {
        int command;
        int spirit;
        bool blocked;
        int message;
        int first;
        int second;
    };
    // Spirit maximum 10; command 3 costs 1, command 4 costs 2.
    constexpr Case kCases[] = {
        {0, 5, false, 13418, 1409, -1}, {0, 10, false, 13462, 1409, -1}, {1, 5, false, 13419, 42, 1409},
        {1, 5, true, 13425, -1, -1},    {2, 0, false, 13420, 44, -1},    {3, 5, false, 13421, 42, 50},
        {3, 0, false, 13423, 1409, -1}, {4, 1, false, 13423, 1409, -1},  {4, 2, false, 13422, 43, 44},
        {5, 5, false, -1, -1, -1},
    };
    for (const Case& c : kCases) {
        const zessen::SDebateHelp h = zessen::DebateCommandHelp(c.command, c.spirit, 10, c.blocked);
        EXPECT_EQ(h.message, c.message) << "command " << c.command << " spirit " << c.spirit;
        EXPECT_EQ(h.arguments[0], c.first) << "command " << c.command;
        EXPECT_EQ(h.arguments[1], c.second) << "command " << c.command;
    }
}

// The introduction puts motion 5 on the match camera's first track: with flag B turned half round
// and moved 80 along the hall in kind 2, -135 in the others; without it moved 135 in kind 1,
// else at the scene's origin.
TEST(DebateKindTest, TheIntroductionAimsTheMatchCameraByFlagBAndKind) {
    struct Case {
        bool flagB;
        int kind;
        float turn;
        float z;
    };
    constexpr float kPi = 3.14159265f;
    constexpr Case kCases[] = {{true, 2, kPi, 80.0f},  {true, 0, kPi, -135.0f}, {true, 1, kPi, -135.0f}, {true, 3, kPi, -135.0f},
                               {false, 1, 0.0f, 135.0f}, {false, 0, 0.0f, 0.0f},  {false, 2, 0.0f, 0.0f},    {false, 3, 0.0f, 0.0f}};
    for (const Case& c : kCases) {
        GetMatchCamera().PlayMotion(0, 9, 2.0f, true);
        zessen::AimDebateMatchCamera(c.flagB, c.kind);
        const CMatchCamera::STrack& t = GetMatchCamera().Track(0);
        EXPECT_EQ(t.motion, 5) << "flag B " << c.flagB << " kind " << c.kind;
        EXPECT_FLOAT_EQ(t.turn, c.turn) << "flag B " << c.flagB << " kind " << c.kind;
        EXPECT_FLOAT_EQ(t.placement[0], kMatchSceneOrigin[0]) << "flag B " << c.flagB << " kind " << c.kind;
        EXPECT_FLOAT_EQ(t.placement[1], kMatchSceneOrigin[1]) << "flag B " << c.flagB << " kind " << c.kind;
        EXPECT_FLOAT_EQ(t.placement[2], kMatchSceneOrigin[2] + c.z) << "flag B " << c.flagB << " kind " << c.kind;
        EXPECT_EQ(t.participant, -1);
        EXPECT_FALSE(t.loop);
        EXPECT_FLOAT_EQ(t.time, 0.0f);
        EXPECT_EQ(t.state, CMatchCamera::kPlaying);
    }
    GetMatchCamera().Release();
}

// The negotiation looks toward the envoy from the host's end when the host is the player's
// officer, else toward the host from the envoy's end, its target moved along the hall by kind.
TEST(DebateKindTest, TheNegotiationLooksAcrossTheHallTowardTheOtherParty) {
    struct Case {
        bool hostIsPlayer;
        int kind;
        float z;
        bool fromNear;
    };
    constexpr Case kCases[] = {{true, 0, -120.0f, false},  {true, 1, -120.0f, false}, {true, 2, -120.0f, false},
                               {true, 3, -120.0f, false},  {false, 0, -180.0f, true}, {false, 1, -180.0f, true},
                               {false, 2, 170.0f, true},   {false, 3, -180.0f, true}};
    for (const Case& c : kCases) {
        const zessen::SHallAim aim = zessen::NegotiationHallAim(c.hostIsPlayer, c.kind);
        EXPECT_FLOAT_EQ(aim.targetZ, c.z) << "host is player " << c.hostIsPlayer << " kind " << c.kind;
        EXPECT_EQ(aim.fromNear, c.fromNear) << "host is player " << c.hostIsPlayer << " kind " << c.kind;
    }
}

class DebateFrameTest : public zorel::test::MatchWorldTest {
    // The standing doubles come back after every case, whichever this one took off.
    zorel::test::ScopedStandingDoubles standing_;

protected:
    void SetUp() override {
        MatchWorldTest::SetUp();
        world.SetPlayer(W::kCao);
        saved_ = zessen::GetDebateSceneRunner();
        zessen::InstallDebateSceneRunner(nullptr);
        ResetStageEnvironment();
    }
    void TearDown() override {
        frame_services::ClearQuitRequest();
        ResetFrameStack();
        g_CurrentDebateRequest = DebateRequest{};
        zessen::InstallDebateSceneRunner(saved_);
        ResetStageEnvironment();
    }
    static DebateRequest Request(int kind, int automatic) {
        DebateRequest r;
        r.Init(W::kCao, W::kXun, automatic, kind, 0);
        return r;
    }
    zessen::DebateSceneRunner saved_ = nullptr;
    zorel::test::ScopedManualClock clock_;
};

TEST_F(DebateFrameTest, AnAutomaticDebateIsHeldToItsRecordAndTheHallIsPutAway) {
    g_CurrentDebateRequest = Request(2, 1);
    StartCallLog();
    zessen::RunDebateScene();
    const std::vector<std::string> calls = TakeCallLog();
    StopCallLog();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowHelpOnce 53"), 1) << "the debate's help, as its first round begins";
    EXPECT_EQ(DebateMatchResult().valid, 1);
    EXPECT_EQ(zessen::GetDebateManager().phase, -1);
    EXPECT_FLOAT_EQ(g_MatchFrameRate, 1.0f);
    EXPECT_EQ(event_match::GetCurrentMatchManager(), nullptr);
    EXPECT_EQ(GetStageEnvironment().currentSet, 0) << "the map's set is back";
}

// The map's track plays as the debate begins. While the two are shown to each other side B's
// own match music plays (Xun's record asks for the second one, Cao's would not) and fades; the
// hall plays the debate's music once the debaters stand, and at the end the winner's side's
// track after the debate's has faded (an even debate ends without one), which fades as the hall
// goes; leaving puts the map's track back.
TEST_F(DebateFrameTest, TheHallPlaysTheDebatesMusicThenTheWinnersTrackAndPutsBackTheOneBefore) {
    world.Officer(W::kCao).sex = 0;
    world.Officer(W::kXun).sex = 1;
    ScriptBgmStream(0x01, -1);
    PlayBgm(7, 0.5f);
    StartSoundLog();
    g_CurrentDebateRequest = Request(2, 1);
    zessen::RunDebateScene();
    std::vector<std::string> music;
    for (const std::string& line : TakeSoundLog())
        if (line.rfind("Bgm ", 0) == 0 || line.rfind("StopBgm ", 0) == 0) music.push_back(line);
    StopSoundLog();
    ClearBgmStreamScript();
    ASSERT_EQ(DebateMatchResult().valid, 1);
    std::vector<std::string> expected{"Bgm 62", "StopBgm 1000", "Bgm 32", "StopBgm 1000"};
    if (DebateMatchResult().result != 2) expected.push_back(DebateMatchResult().result == 0 ? "Bgm 64" : "Bgm 65");
    expected.push_back("StopBgm 1000");
    expected.push_back("Bgm 7");
    EXPECT_EQ(music, expected);
}

// Each speech with a voice plays the speaker's line toward his listener beside what sounds. An
// exchange's winner has his line asked of the voices at full volume, without a text; once it has
// ended the side that lost, or that guarded, answers with its reaction (29-31) toward the other.
TEST_F(DebateFrameTest, TheSpeechesPlayTheirVoicesTowardTheirListeners) {
    SetOfficerVoiceCue(900);
    StartSoundLog();
    g_CurrentDebateRequest = Request(2, 1);
    zessen::RunDebateScene();
    std::vector<std::string> voices;
    std::vector<std::string> reactions;
    int winnersLines = 0;
    for (const std::string& line : TakeSoundLog()) {
        if (line == "RequestVoice 900") ++winnersLines;
        if (line.rfind("VoiceOver ", 0) != 0) continue;
        const int situation = std::stoi(line.substr(10));
        (situation >= 29 && situation <= 31 ? reactions : voices).push_back(line);
    }
    StopSoundLog();
    SetOfficerVoiceCue(-1);
    ASSERT_EQ(DebateMatchResult().valid, 1);
    std::vector<std::string> expected;
    int ownText = 0;
    for (const zessen::SDebateSpeech& x : zessen::GetDebateManager().said) {
        if (x.situation < 0 || x.speaker < 0) continue;
        expected.push_back("VoiceOver " + std::to_string(x.situation) + " " + std::to_string(x.speaker) + " " +
                           std::to_string(x.listener));
        if (x.message < 0) ++ownText;
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(voices, expected);
    EXPECT_GT(ownText, 0) << "the opening lines speak their own texts";
    const std::vector<int>& phases = zessen::GetDebateManager().phases;
    const auto exchanges = std::count(phases.begin(), phases.end(), zessen::DP_EXCHANGE);
    EXPECT_GT(winnersLines, 0);
    EXPECT_LE(winnersLines, exchanges);
    EXPECT_GE(reactions.size(), static_cast<std::size_t>(winnersLines)) << "every exchange with a winner has a loser";
    const std::string cao = std::to_string(W::kCao);
    const std::string xun = std::to_string(W::kXun);
    for (const std::string& r : reactions) {
        const bool ok = r.ends_with(" " + cao + " " + xun) || r.ends_with(" " + xun + " " + cao);
        EXPECT_TRUE(ok) << r;
    }
}

// Both sides' commands round by round: A charges, B guards (no winner); A's quick beats B's
// heavy; A guards B's quick and gains; even quick blows; B charges into A's quick.
constexpr int kHallScriptA[5] = {0, 2, 1, 2, 2};
constexpr int kHallScriptB[5] = {1, 3, 2, 2, 0};
int HallScript(const MatchChoice& c) {
    return (c.own == W::kCao ? kHallScriptA : kHallScriptB)[static_cast<std::size_t>(c.round - 1)];
}

// The hall's sounds: the introduction, then its loop (the courtyard's in kind 3), a sound as each
// round begins and its own for the last, the spirit a charge or a guard's gain brings, each
// side's guard; and one declaration sound for every declaration side B makes.
TEST_F(DebateFrameTest, TheHallSoundsItsLoopItsRoundsAndWhatEachSidePlays) {
    zessen::CManager& m = zessen::GetDebateManager();
    m.commandHook = &HallScript;
    // Cao's wit wins the even blows.
    world.Officer(W::kCao).ability[2] = 90;
    world.Officer(W::kXun).ability[2] = 70;
    SetOfficerVoiceCue(900);
    for (const int kind : {2, 3}) {
        SCOPED_TRACE(kind);
        StartSoundLog();
        g_CurrentDebateRequest = Request(kind, 1);
        zessen::RunDebateScene();
        std::vector<std::string> heard;
        std::vector<std::string> reactions;
        int declarations = 0;
        for (const std::string& line : TakeSoundLog()) {
            for (const char* r : {"VoiceOver 29 ", "VoiceOver 30 ", "VoiceOver 31 "})
                if (line.rfind(r, 0) == 0) reactions.push_back(line.substr(10));
            // The header's spirit pips have their own sound.
            if (line == "Se 396") ++declarations;
            else if (line.rfind("Se ", 0) == 0 && line != "Se 397") heard.push_back(line.substr(3));
        }
        StopSoundLog();
        ASSERT_EQ(DebateMatchResult().valid, 1);
        const std::string loop = kind == 3 ? "390" : "516";
        EXPECT_EQ(heard, (std::vector<std::string>{"393", loop, "394", "7", "512", "394", "394", "389", "394", "7", "395",
                                                   "7"}));
        // Xun loses to the quick blow, Cao's guard meets one, Xun loses the even blow and his charge.
        EXPECT_EQ(reactions, (std::vector<std::string>{"30 11 10", "29 10 11", "30 11 10", "30 11 10"}));
        int declared = 0;
        for (const zessen::SDebateSpeech& x : m.said) declared += x.message == 13427 || x.message == 13429 ? 1 : 0;
        EXPECT_EQ(declarations, declared);
    }
    m.commandHook = nullptr;
    SetOfficerVoiceCue(-1);
}

// Side B opens with the special blow, then only charges.
int CutInScript(const MatchChoice& c) { return c.own == W::kCao ? 2 : (c.round == 1 ? 4 : 0); }
int g_resultCutInAsked = 0;

// A special blow that wins shows its cut-in (with its sound) before the exchange, and the end
// shows the result's cut-in, which waits for the player's click.
TEST_F(DebateFrameTest, TheHallShowsTheSpecialBlowsAndTheResultsCutIns) {
    zessen::CManager& m = zessen::GetDebateManager();
    m.commandHook = &CutInScript;
    const event_match::ResultCutInClickDouble saved = event_match::GetResultCutInClickDouble();
    event_match::InstallResultCutInClickDouble([](int) {
        ++g_resultCutInAsked;
        return true;
    });
    g_resultCutInAsked = 0;
    StartSoundLog();
    g_CurrentDebateRequest = Request(0, 1);
    zessen::RunDebateScene();
    const std::vector<std::string> log = TakeSoundLog();
    StopSoundLog();
    event_match::InstallResultCutInClickDouble(saved);
    m.commandHook = nullptr;
    ASSERT_EQ(DebateMatchResult().valid, 1);
    const std::vector<int>& phases = m.phases;
    ASSERT_EQ(std::count(phases.begin(), phases.end(), zessen::DP_EX_CUTIN), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Se 388"), 1) << "the special blow's cut-in";
    EXPECT_GT(g_resultCutInAsked, 0) << "the result's cut-in asked for the click";
}

// Side A attacks each round while side B only charges, or the other way round.
int SideAAttacks(const MatchChoice& c) { return c.own == W::kCao ? 2 : 0; }
int SideBAttacks(const MatchChoice& c) { return c.own == W::kCao ? 0 : 2; }
struct SDimSeen {
    bool visible = false;
    bool onLayer = false;
};
SDimSeen g_dimSeen;
bool DimmingFilterOnItsLayer() {
    const zessen::CManager& m = zessen::GetDebateManager();
    const std::vector<CCmnControl*>& list = GetWindowLayers().Layer(4);
    return std::find(list.begin(), list.end(), static_cast<const CCmnControl*>(&m.dimming)) != list.end();
}

// The hall is dimmed behind the winner's cut-in only (side B's win shows the loser's cut-in on
// the hall as it is), and the filter leaves its layer with the hall.
TEST_F(DebateFrameTest, TheHallIsDimmedBehindTheWinnersCutInAndTheFilterGoesWithTheHall) {
    struct Case {
        zessen::DebateCommandHook script;
        int cutIn;
        bool dimmed;
    };
    const Case kCases[] = {{&SideAAttacks, 0, true}, {&SideBAttacks, 1, false}};
    zessen::CManager& m = zessen::GetDebateManager();
    const event_match::ResultCutInClickDouble saved = event_match::GetResultCutInClickDouble();
    for (const Case& c : kCases) {
        m.commandHook = c.script;
        g_dimSeen = {};
        event_match::InstallResultCutInClickDouble([](int) {
            g_dimSeen.visible = zessen::GetDebateManager().dimming.IsVisible();
            g_dimSeen.onLayer = DimmingFilterOnItsLayer();
            return true;
        });
        g_CurrentDebateRequest = Request(0, 1);
        zessen::RunDebateScene();
        event_match::InstallResultCutInClickDouble(saved);
        m.commandHook = nullptr;
        ASSERT_EQ(DebateMatchResult().valid, 1);
        ASSERT_EQ(m.cutIn, c.cutIn);
        EXPECT_TRUE(g_dimSeen.onLayer) << "cut-in " << c.cutIn;
        EXPECT_EQ(g_dimSeen.visible, c.dimmed) << "cut-in " << c.cutIn;
        EXPECT_FALSE(m.dimming.IsVisible()) << "cut-in " << c.cutIn;
    }
    // Without a screen the debate runs in the current frame: the filter stands there while it
    // runs and is gone after it.
    g_CurrentDebateRequest = Request(0, 1);
    zessen::RunDebateWithoutScreen(0);
    EXPECT_FALSE(DimmingFilterOnItsLayer());
}

// Where the message window stood as each thing was said.
std::vector<std::pair<int, bool>> g_placedLow;
void NotePlacement(const zessen::SDebateSpeech& speech) {
    g_placedLow.emplace_back(speech.situation == 34 || speech.situation == 35 ? -speech.situation : speech.message,
                             GetMessageWin().eventPlacement);
}

// The opening lines are read at the message window's standard place; once the debaters stand it
// moves near the bottom of the screen (the advantage is announced there), and the hall puts it
// back as it ends.
TEST_F(DebateFrameTest, TheMessageWindowStandsLowWhileTheDebatersArgue) {
    zessen::CManager& m = zessen::GetDebateManager();
    m.speechHook = &NotePlacement;
    g_placedLow.clear();
    g_CurrentDebateRequest = Request(1, 1);
    g_CurrentDebateRequest.advantage = 2;
    g_CurrentDebateRequest.advantaged = W::kCao;
    zessen::RunDebateScene();
    m.speechHook = nullptr;
    ASSERT_EQ(DebateMatchResult().valid, 1);
    ASSERT_GE(g_placedLow.size(), 3u);
    EXPECT_EQ(g_placedLow[0], (std::pair<int, bool>{-34, false}));
    EXPECT_EQ(g_placedLow[1], (std::pair<int, bool>{-35, false}));
    EXPECT_EQ(g_placedLow[2], (std::pair<int, bool>{13455, true}));
    for (std::size_t i = 2; i < g_placedLow.size(); ++i) EXPECT_TRUE(g_placedLow[i].second) << "speech " << g_placedLow[i].first;
    EXPECT_FALSE(GetMessageWin().eventPlacement);
}

TEST_F(DebateFrameTest, TheHallWaitsForThePlayersCommandAndTakesItFromHisButtons) {
    g_CurrentDebateRequest = Request(3, 0);
    zessen::CFrame frame;
    ASSERT_EQ(PushFrame(&frame), kFrameRunning);
    EXPECT_EQ(GetStageEnvironment().currentSet, 36);
    EXPECT_FLOAT_EQ(g_MatchFrameRate, 0.9f);
    zessen::CManager& m = zessen::GetDebateManager();
    const auto step = [&frame] {
        frame.StepMatch();
        return RunFrame() == 0;
    };
    int passes = 0;
    while (m.phase != zessen::DP_CHOOSE && passes < 5000 && step()) ++passes;
    ASSERT_EQ(m.phase, zessen::DP_CHOOSE);
    // He is asked: the usable commands are his to press, and nothing moves without him.
    for (int n = 0; n < 100; ++n) ASSERT_TRUE(step());
    EXPECT_EQ(m.phase, zessen::DP_CHOOSE);
    ASSERT_TRUE(frame.uiOpen);
    for (std::size_t c = 0; c < 5; ++c)
        EXPECT_EQ(frame.ui.player.buttons[c].button.IsEnabled(), m.CanUseCommand(0, static_cast<int>(c))) << c;
    ASSERT_EQ(event_match::GetCurrentMatchManager(), &m) << "his buttons send to the debate";
    const int round = m.round;
    (void)event_match::GetCurrentMatchManager()->SetExchangeValue(0, 2);
    while (m.round == round && m.phase != zessen::DP_DONE && passes < 20000 && step()) ++passes;
    EXPECT_NE(m.round, round) << "the round was played with his command";
    PopFrame(&frame);
    EXPECT_EQ(DebateMatchResult().valid, 0) << "left before its end it settles nothing";
    EXPECT_EQ(GetStageEnvironment().currentSet, 0);
}

// Each round both command columns slide out once the commands are chosen and back in for the next
// choice: closing (hidden at the end) while the exchange is argued, open whenever the player is
// asked.
TEST_F(DebateFrameTest, TheCommandColumnsSlideOutForEachExchangeAndBackForEachChoice) {
    g_CurrentDebateRequest = Request(3, 0);
    zessen::CFrame frame;
    ASSERT_EQ(PushFrame(&frame), kFrameRunning);
    zessen::CManager& m = zessen::GetDebateManager();
    const auto out = [](const auto& window) { return window.closing != 0 || window.closed != 0; };
    int chooses = 0;
    int exchanges = 0;
    int lastPhase = m.phase;
    for (int pass = 0; pass < 20000 && m.phase != zessen::DP_DONE; ++pass) {
        frame.StepMatch();
        if (RunFrame() != 0) break;
        const bool entered = m.phase != lastPhase;
        lastPhase = m.phase;
        if (!entered || !frame.uiOpen) continue;
        if (m.phase == zessen::DP_CHOOSE) {
            ++chooses;
            for (std::size_t c = 0; c < 5; ++c) {
                EXPECT_FALSE(out(frame.ui.player.buttons[c])) << "round " << m.round << " player " << c;
                EXPECT_FALSE(frame.ui.player.buttons[c].button.IgnoresMouse()) << "round " << m.round << " " << c;
                EXPECT_FALSE(out(frame.ui.enemy.buttons[c])) << "round " << m.round << " opponent " << c;
            }
            (void)m.SetExchangeValue(0, MATCH_QUICK);
        }
        if (m.phase == zessen::DP_EXCHANGE && !m.opening) {
            ++exchanges;
            for (std::size_t c = 0; c < 5; ++c) {
                EXPECT_TRUE(out(frame.ui.player.buttons[c])) << "round " << m.round << " player " << c;
                EXPECT_TRUE(frame.ui.player.buttons[c].button.IgnoresMouse()) << c;
                EXPECT_TRUE(out(frame.ui.enemy.buttons[c])) << "round " << m.round << " opponent " << c;
            }
            EXPECT_TRUE(out(frame.ui.player.lines[1]));
        }
    }
    PopFrame(&frame);
    EXPECT_GE(chooses, 2) << "a debate of several rounds";
    EXPECT_GE(exchanges, 2);
}

// The headless players' hall: with the computer's choices on, nobody presses his buttons and the
// debate still runs every round to a valid record.
TEST_F(DebateFrameTest, WithTheComputersChoicesTheHallArguesForThePlayerToTheEnd) {
    zessen::CManager& m = zessen::GetDebateManager();
    m.computerChoices = true;
    g_CurrentDebateRequest = Request(1, 0);
    zessen::CFrame frame;
    ASSERT_EQ(PushFrame(&frame), kFrameRunning);
    int passes = 0;
    while (m.phase != zessen::DP_DONE && passes < 20000) {
        frame.StepMatch();
        if (RunFrame() != 0) break;
        ++passes;
    }
    const int phase = m.phase;
    PopFrame(&frame);
    m.computerChoices = false;
    EXPECT_EQ(phase, zessen::DP_DONE) << "the hall waited for a command nobody gives";
    EXPECT_EQ(DebateMatchResult().valid, 1);
    const std::vector<int>& phases = m.phases;
    EXPECT_GE(std::count(phases.begin(), phases.end(), zessen::DP_CHOOSE), 5) << "every round was argued";
}

// Told, the news has some of the officers who saw the debate send the player's officer word.
TEST_F(DebateFrameTest, ThePlayersWinOverANotableDebaterIsToldUnlessTheRequestIsReserved) {
    world.Game().player.bushouId = W::kCao;
    world.Officer(W::kCao).ability[2] = 100;
    world.Officer(W::kXun).ability[2] = 90;
    world.Officer(W::kXun).repute[2] = 2000;
    constexpr int kFirstOnlooker = 50;
    constexpr int kOnlookers = 12;
    for (int n = 0; n < kOnlookers; ++n) world.AddServing(kFirstOnlooker + n, W::kWeiMain, W::kXuchang).reputeCode[2] = 4;
    zorel::test::ScopedSocialWndScript screen;
    const auto wordSent = [this] {
        bool sent = false;
        for (std::uint16_t& stamp : world.Game().player.dayStampD) {
            sent = sent || stamp != 0;
            stamp = 0;
        }
        return sent;
    };
    int wins = 0;
    for (int reserved = 0; reserved < 2; ++reserved) {
        for (int n = 0; n < 6; ++n) {
            g_CurrentDebateRequest = Request(n % 4, 1);
            g_CurrentDebateRequest.reserved = static_cast<std::uint8_t>(reserved);
            (void)wordSent();
            zessen::RunDebateScene();
            ASSERT_EQ(DebateMatchResult().valid, 1);
            const bool won = DebateMatchResult().result == 0;
            wins += won ? 1 : 0;
            EXPECT_EQ(wordSent(), won && reserved == 0) << "debate " << n << " reserved " << reserved;
        }
    }
    EXPECT_GT(wins, 0) << "the stronger debater won none: nothing was checked";
}

TEST_F(DebateFrameTest, AQuitLeavesTheDebateUndecided) {
    g_CurrentDebateRequest = Request(0, 1);
    frame_services::RequestQuit();
    zessen::RunDebateScene();
    EXPECT_EQ(DebateMatchResult().result, 2);
    EXPECT_EQ(DebateMatchResult().valid, 0);
    EXPECT_EQ(zessen::GetDebateManager().phase, -1);
}

// The introduction aims the match camera as the revised flag B has it; with no camera motion
// loaded the hall keeps its own look while the two argue.
std::vector<float> g_targetsWhenSaid;
void NoteTheTarget(const zessen::SDebateSpeech& /*speech*/) {
    if (zessen::GetDebateManager().phase > zessen::DP_DEBATE_START) g_targetsWhenSaid.push_back(GetMainView().target.z);
}

TEST_F(DebateFrameTest, TheIntroductionAimsTheMatchCameraAndTheHallKeepsItsLook) {
    GetMatchCamera().Release();
    g_targetsWhenSaid.clear();
    g_CurrentDebateRequest = Request(1, 1);
    zessen::GetDebateManager().speechHook = &NoteTheTarget;
    zessen::RunDebateScene();
    zessen::GetDebateManager().speechHook = nullptr;
    const CMatchCamera::STrack& t = GetMatchCamera().Track(0);
    const bool flagB = g_CurrentDebateRequest.flagB != 0;
    EXPECT_EQ(t.motion, 5);
    EXPECT_FLOAT_EQ(t.turn, flagB ? 3.14159265f : 0.0f);
    EXPECT_FLOAT_EQ(t.placement[2], kMatchSceneOrigin[2] + (flagB ? -135.0f : 135.0f));
    ASSERT_FALSE(g_targetsWhenSaid.empty());
    for (const float z : g_targetsWhenSaid) EXPECT_FLOAT_EQ(z, kMatchSceneOrigin[2]);
    GetMatchCamera().Release();
}

TEST_F(DebateFrameTest, TheHallHasItsOwnCameraModuleAndGivesTheMapBackAsItLooked) {
    RequestViewModule(kViewModuleMap, true);
    SwitchViewModule();
    CCameraCtrl& camera = GetStage().cameraCtrl;
    CMapFocus& focus = GetMapFocus();
    camera.lookAt.x = 123.0;
    camera.distance = 3700.0;
    focus.closeUpCity = W::kXuchang;
    g_CurrentDebateRequest = Request(1, 1);
    zessen::CFrame frame;
    ASSERT_EQ(PushFrame(&frame), kFrameRunning);
    ASSERT_NE(GetCurrentViewModule(), nullptr);
    EXPECT_EQ(GetCurrentViewModule()->kind, kViewModuleDebate);
    // What the hall does to the map's camera and focus meanwhile is undone when it goes.
    camera.lookAt.x = 9.0;
    camera.distance = 50.0;
    focus.closeUpCity = -1;
    PopFrame(&frame);
    ASSERT_NE(GetCurrentViewModule(), nullptr);
    EXPECT_EQ(GetCurrentViewModule()->kind, kViewModuleMap);
    EXPECT_DOUBLE_EQ(camera.lookAt.x, 123.0);
    EXPECT_DOUBLE_EQ(camera.distance, 3700.0);
    EXPECT_TRUE(camera.changed) << "the camera writes the view again";
    EXPECT_EQ(focus.closeUpCity, W::kXuchang);
    DestroyViewModule();
    ResetMapFocus();
}

// While the hall is shown the render manager's effects are drawn in every layer they are
// submitted to, not only in the first; once it is left, a slot is drawn in one layer again.
TEST_F(DebateFrameTest, WhileTheHallIsShownEffectsAreDrawnInEveryLayerTheyAreSubmittedTo) {
    g_CurrentDebateRequest = Request(1, 1);
    ASSERT_FALSE(EffectSlotsResubmit());
    zessen::CFrame frame;
    ASSERT_EQ(PushFrame(&frame), kFrameRunning);
    EXPECT_TRUE(EffectSlotsResubmit());
    PopFrame(&frame);
    EXPECT_FALSE(EffectSlotsResubmit());
}

TEST_F(DebateFrameTest, TheLoadingWindowTurnsWhileTheHallLoadsAndGoesWithTheLoad) {
    g_CurrentDebateRequest = Request(0, 1);
    zessen::CFrame frame;
    ASSERT_EQ(PushFrame(&frame), kFrameRunning);
    zessen::CManager& m = zessen::GetDebateManager();
    EXPECT_FALSE(m.loading.opened);
    // A load still on the reader: the window opens and its indicator turns.
    ASSERT_TRUE(RegisterBackgroundJob(&zessen::LoadDebateScene, nullptr));
    frame.Update();
    EXPECT_TRUE(m.loading.opened);
    EXPECT_TRUE(m.loading.IsVisible());
    frame.Update();
    EXPECT_TRUE(m.loading.opened);
    EXPECT_FALSE(m.loading.IsActive()) << "it takes no input";
    RemoveBackgroundJob(&zessen::LoadDebateScene);
    frame.Update();
    EXPECT_FALSE(m.loading.opened) << "the hall is loaded";
    EXPECT_FALSE(m.loading.IsVisible());
    PopFrame(&frame);
    ResetBackgroundJobTable();
}

}  // namespace

namespace {

// Whether the hall stood dimmed as the side thanked his supporter, and as the debaters spoke
// otherwise.
struct SDimmedThanks {
    int thanks = 0;
    int thanksDimmed = 0;
    int othersDimmed = 0;
};
SDimmedThanks g_dimmedThanks;
void NoteDimmedThanks(const zessen::SDebateSpeech& speech) {
    const bool dimmed = zessen::GetDebateManager().dimming.IsVisible();
    if (speech.message == 13452 || speech.message == 13453) {
        ++g_dimmedThanks.thanks;
        g_dimmedThanks.thanksDimmed += dimmed ? 1 : 0;
    } else if (speech.message == 13459 || speech.message == 13460) {
        g_dimmedThanks.othersDimmed += dimmed ? 1 : 0;
    }
}

// Xiahou, bonded to Cao, steps in for him now and then over the days: the hall is dimmed behind
// his cut-in until Cao has named him, and never while the debaters make their statements.
TEST_F(DebateFrameTest, TheHallIsDimmedBehindASupportersCutIn) {
    world.AddServing(W::kXiahou, W::kWeiMain, W::kXuchang);
    world.SetBond(W::kXiahou, 0, W::kCao, 5);
    zessen::CManager& m = zessen::GetDebateManager();
    g_dimmedThanks = {};
    m.speechHook = &NoteDimmedThanks;
    for (int day = 0; day < 120 && g_dimmedThanks.thanks == 0; ++day) {
        world.SetDay(day);
        g_CurrentDebateRequest = Request(0, 1);
        zessen::RunDebateScene();
        ASSERT_EQ(DebateMatchResult().valid, 1);
        EXPECT_FALSE(m.dimming.IsVisible());
    }
    m.speechHook = nullptr;
    ASSERT_GT(g_dimmedThanks.thanks, 0) << "no supporter stepped in";
    EXPECT_EQ(g_dimmedThanks.thanksDimmed, g_dimmedThanks.thanks);
    EXPECT_EQ(g_dimmedThanks.othersDimmed, 0);
}

}  // namespace
