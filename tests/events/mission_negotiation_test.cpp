// The negotiation over a mission letter: Cao of Wei is the envoy with Xun beside him, Zhang of
// Shu the host and the officer addressed. Each letter kind is negotiated with the player in each
// role; the phases passed, the choices, the way into a debate and back, the value and the
// outcome that reaches the records.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <cstring>
#include <vector>

#include "app/run_frame.h"
#include "data/bushou.h"
#include "data/force.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "events/debate/debate_frame.h"
#include "events/debate/debate_manager.h"
#include "events/debate/mission_outcome.h"
#include "events/match/match_camera.h"
#include "events/match/match_entry.h"
#include "rules/bushou_values.h"
#include "library/social/social_run.h"
#include "library/social/social_state.h"
#include "library/social/social_wnd.h"
#include "lists/info_list.h"
#include "render/view_set.h"
#include "rules/command_state.h"
#include "sound/sound_entry.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "tests/rules/command_fixture.h"
#include "tests/support/info_browse_notes.h"
#include "tests/support/manual_clock.h"
#include "tests/support/standing_doubles.h"
#include "text/message_sources.h"
#include "ui/system/choice_box.h"
#include "ui/system/message_win.h"

namespace {

using W = zorel::test::World;
using zessen::CManager;
using zessen::GetDebateManager;

std::vector<int> g_negotiationAnswers;
std::size_t g_negotiationNext = 0;
int g_negotiationHostCommand = 2;

int NegotiationAnswer(const zessen::SMissionChoice& /*choice*/) {
    return g_negotiationNext < g_negotiationAnswers.size() ? g_negotiationAnswers[g_negotiationNext++] : 0;
}

// The host's side plays its command, the envoy's side charges: quick beats charge.
int NegotiationCommand(const MatchChoice& c) {
    return c.own == W::kZhang ? g_negotiationHostCommand : (g_negotiationHostCommand == 2 ? 0 : 2);
}

class MissionNegotiationTest : public zorel::test::CommandRulesTest {
    // The standing doubles come back after every case, whichever this one took off.
    zorel::test::ScopedStandingDoubles standing_;

protected:
    static constexpr int kLetter = 40;

    void SetUp() override {
        CommandRulesTest::SetUp();
        g_negotiationAnswers.clear();
        g_negotiationNext = 0;
        g_negotiationHostCommand = 2;
        CManager& m = GetDebateManager();
        m.choiceHook = &NegotiationAnswer;
        m.commandHook = &NegotiationCommand;
    }
    void TearDown() override {
        CManager& m = GetDebateManager();
        m.End();
        m.choiceHook = nullptr;
        m.commandHook = nullptr;
        m.present = false;
        // A look at the map keeps the map's camera until the next debate starts: a case that
        // looks without starting one must not find the camera an earlier case kept.
        m.mapCameraSaved = false;
        InstallChoiceBoxDouble(nullptr);
        SetMissionNegotiationValue(0);
        CommandRulesTest::TearDown();
    }
    // A letter of the kind held by the host, with his stored terms.
    CNinmujou& Letter(int kind, int terms) {
        CNinmujou& l = world.GiveLetter(kLetter, kind, {W::kZhang});
        l.SetTargetWord(0, W::kWei);
        l.SetTargetWord(1, 0);
        l.SetTargetWord(2, 0);
        l.SetTargetWord(3, 1);
        CBushou& host = world.Officer(W::kZhang);
        SetBushouMissionStage(host, 0);
        SetBushouMissionGathered(host, terms);
        return l;
    }
    // Negotiates the letter with the player's officer (-1 none) to its end.
    void Negotiate(const CNinmujou& letter, int player, const std::vector<CBushou*>* joining = nullptr,
                   const std::vector<CBushou*>* supporters = nullptr, int hallKind = 1) {
        if (player >= 0) world.SetPlayer(player);
        DebateRequest r;
        r.Init(-1, -1, 0, hallKind, 0);
        r.joining = joining;
        r.supporters = supporters;
        r.parties = {W::kCao, W::kXun, W::kZhang, -1, -1, -1, -1, -1, -1};
        r.missionValues = {player, W::kZhang};
        r.letter = &letter;
        r.missionKind = letter.letterKind;
        r.missionDebate = 1;
        g_CurrentDebateRequest = r;
        CManager& m = GetDebateManager();
        m.Begin();
        for (int n = 0; n < 40000 && m.phase != zessen::DP_DONE; ++n) {
            // The player's buttons.
            if (m.phase == zessen::DP_CHOOSE && m.debaters[0].roundValues[static_cast<std::size_t>(m.round)] < 0) {
                MatchChoice c;
                c.own = m.debaters[0].officer;
                (void)m.SetExchangeValue(0, NegotiationCommand(c));
            }
            m.Step();
            m.Update();
        }
        ASSERT_EQ(m.phase, zessen::DP_DONE);
    }
    // The negotiation of the letter with Cao, the envoy, as the player, for the hall's own frame.
    void RequestWithTheEnvoyAsPlayer(const CNinmujou& letter) {
        world.SetPlayer(W::kCao);
        DebateRequest r;
        r.Init(-1, -1, 0, 1, 0);
        r.parties = {W::kCao, W::kXun, W::kZhang, -1, -1, -1, -1, -1, -1};
        r.missionValues = {W::kCao, W::kZhang};
        r.letter = &letter;
        r.missionKind = letter.letterKind;
        r.missionDebate = 1;
        g_CurrentDebateRequest = r;
    }
    // The negotiation's phases, the debate's left out.
    static std::vector<int> Trace() {
        std::vector<int> t;
        for (const int p : GetDebateManager().phases)
            if (p <= zessen::DP_MAP_VIEW || p == zessen::DP_DEBATE_START || p == zessen::DP_DONE)
                if (t.empty() || t.back() != p || p == zessen::DP_MISSION_COMPANION_CHOICE) t.push_back(p);
        return t;
    }
};

TEST_F(MissionNegotiationTest, ThePhasesByLetterKindAndThePlayersRole) {
    struct Case {
        const char* name;
        int kind;
        int player;
        int terms;
        std::vector<int> answers;
        std::vector<int> trace;
        int outcome;
    };
    const std::vector<Case> cases = {
        {"envoy agrees at once", 32, W::kCao, 0, {0}, {0, 1, 5, 6, 12, 36}, kMissionAgreed},
        {"companion agrees", 31, W::kXun, 0, {0}, {0, 1, 2, 3, 4, 6, 12, 36}, kMissionAgreed},
        {"companion looks at the map first", 34, W::kXun, 0, {2, 0}, {0, 1, 2, 3, 13, 3, 4, 6, 12, 36}, kMissionAgreed},
        {"envoy refuses far from the amount", 33, W::kCao, 0, {1}, {0, 1, 5, 6, 12, 36}, kMissionRefused},
        {"goodwill never goes to a debate", 30, W::kCao, 900, {1}, {0, 1, 5, 6, 12, 36}, kMissionRefused},
        {"envoy near the amount debates", 35, W::kCao, 3500, {1}, {0, 1, 5, 6, 9, 10, 15, 11, 12, 36}, kMissionAgreed},
        {"host offered a debate declines", 32, W::kZhang, 3500, {1}, {0, 1, 5, 6, 9, 12, 36}, kMissionOpen},
        {"no player: a computer envoy near the amount", 31, -1, 2500, {}, {0, 1, 5, 6, 9, 10, 15, 11, 12, 36}, kMissionAgreed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_negotiationAnswers = c.answers;
        g_negotiationNext = 0;
        const CNinmujou& l = Letter(c.kind, c.terms);
        Negotiate(l, c.player);
        EXPECT_EQ(Trace(), c.trace);
        EXPECT_EQ(GetDebateManager().mission.outcome, c.outcome);
        GetDebateManager().End();
    }
}

// What the player reads: every message of the set shows its number and what it was filled with
// (officer slots 0-4, place 0, integer 0), the speeches through the message window and the
// prompts through the choice box.
std::vector<std::pair<int, std::string>> g_negotiationRead;

// Names every officer by his id.
class NegotiationNames : public CMessageRecordSource {
public:
    int GetBushouColumnValue(int /*column*/, int officer, char* text, std::size_t size) override {
        if (text != nullptr) (void)std::snprintf(text, size, "#%d", officer);
        return officer;
    }
    const char* GetCityColoredName(int city) override {
        (void)std::snprintf(city_, sizeof(city_), "@%d", city);
        return city_;
    }

private:
    char city_[16] = {};
};

int NegotiationReadChoice(const char* question, int count, const char* const* answers) {
    g_negotiationRead.emplace_back(-1, question);
    for (int i = 0; i < count; ++i) g_negotiationRead.emplace_back(-2, answers[i]);
    return g_negotiationNext < g_negotiationAnswers.size() ? g_negotiationAnswers[g_negotiationNext++] : 0;
}

TEST_F(MissionNegotiationTest, TheSpeechesAndPromptsNameTheirOfficersPlacesAndNumbers) {
    std::map<std::uint32_t, std::string> sources;
    for (std::uint32_t id = 12385; id <= 12497; ++id)
        sources[id] = std::to_string(id) + ":{o0.6},{o1.6},{o2.6},{o3.6},{o4.6} p{p0.4} i{i0}";
    LoadMessages(sources);
    NegotiationNames names;
    SetMessageRecordSource(&names);
    world.MakeGundanLeader(W::kWeiEast, W::kXiahou);
    world.City(W::kXinye).hyourou = 4321;
    std::vector<CBushou*> joining{&world.Officer(W::kGuan), &world.Officer(W::kLiu), &world.Officer(W::kLu),
                                  &world.Officer(W::kYet)};
    std::vector<CBushou*> speakers{&world.Officer(W::kGuan), &world.Officer(W::kLiu), &world.Officer(W::kLu)};
    const int guanWorth = GetBushouWorthScore(W::kGuan);
    // The message, then what it was filled with; a prompt is read as "?" before its number.
    using Lines = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        int kind, w3, w4, terms, player;
        std::vector<int> answers;
        int relation, ties;
        bool lists;
        Lines lines;
    };
    const auto name = [](int id) { return "#" + std::to_string(id); };
    const std::string cao = name(W::kCao), xun = name(W::kXun), zhang = name(W::kZhang), liu = name(W::kLiu);
    const std::string guan = name(W::kGuan), yet = name(W::kYet), xiahou = name(W::kXiahou);
    const std::string puyang = "@" + std::to_string(W::kPuyang);
    const Case cases[] = {
        {"the companion argues over an officer asked back", 31, 2, W::kLiu, 0, W::kXun, {1}, 0, 0, false,
         {{"12385", zhang + "," + cao + "," + zhang + ",, p i0"},
          {"12386", cao + "," + zhang + "," + zhang + ",, p i0"},
          {"12390", zhang + "," + cao + "," + zhang + "," + liu + ", p i0"},
          {"12396", cao + "," + xun + ",,, p i0"},
          {"?12400", zhang + "," + cao + "," + liu + ",, p i0"},
          {"12425", xun + "," + cao + "," + zhang + "," + zhang + "," + liu + " p i0"},
          {"12431", cao + ",,,, p i0"},
          {"12458", cao + "," + zhang + ",,, p i0"},
          {"12489", cao + "," + zhang + "," + zhang + ",, p i0"},
          {"12490", zhang + "," + cao + "," + zhang + ",, p i0"}}},
        {"the envoy argues over a joint march on a city", 33, W::kPuyang, -1, 0, W::kCao, {1}, 0, 0, false,
         {{"12391", zhang + "," + cao + "," + zhang + ",, p" + puyang + " i0"},
          {"?12436", zhang + "," + cao + ",,, p" + puyang + " i1"},
          {"12459", cao + "," + zhang + ",,, p" + puyang + " i0"}}},
        {"the envoy agrees to a joint march and names the city's leader", 33, W::kPuyang, -1, 0, W::kCao, {0}, 0, 0, false,
         {{"12447", cao + "," + zhang + "," + xiahou + ",, p" + puyang + " i0"}}},
        {"a gift between friends counts their stores and the gifts", 30, 0, 1, -1, W::kCao, {1}, 3, 1, false,
         {{"12453", cao + "," + zhang + ",,, p i4321"},
          {"12465", cao + ",,,, p i3"},
          {"12466", zhang + ",,,, p i3"}}},
        {"the host's officers speak for the envoy", 32, 0, 1, 0, W::kCao, {1, 1}, 0, 0, true,
         {{"12467", guan + ",,,, p i0"},
          {"12468", guan + ",,,, p i3"},
          {"12469", cao + ",,,, p i" + std::to_string(guanWorth)},
          {"12470", zhang + "," + yet + ",,, p i1"},
          {"12471", cao + ",,,, p i1"}}},
        {"the host who is the player is asked", 32, 0, 1, 3500, W::kZhang, {1}, 0, 0, false,
         {{"12472", zhang + ",," + cao + ",, p i0"}, {"?12473", zhang + ",," + cao + ",, p i0"}}},
        {"the envoy hands the debate to his companion, who loses it", 35, 0, 1, 3500, W::kCao, {1, 0}, 0, 0, false,
         {{"12476", zhang + ",,,, p i0"},
          {"12477", xun + ",,,, p i0"},
          {"?12473", xun + ",,,, p i0"},
          {"12482", cao + ",,,, p i0"},
          {"12483", xun + ",,,, p i0"},
          {"12485", xun + "," + zhang + ",,, p i0"},
          {"12486", zhang + ",,,, p i0"}}},
    };
    InstallChoiceBoxDouble(&NegotiationReadChoice);
    CManager& m = GetDebateManager();
    m.choiceHook = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_negotiationAnswers = c.answers;
        g_negotiationNext = 0;
        g_negotiationRead.clear();
        CNinmujou& l = Letter(c.kind, c.terms);
        l.SetTargetWord(1, 5);
        l.SetTargetWord(2, c.w3);
        l.SetTargetWord(3, c.w4);
        (void)world.Force(W::kShu).SetDiploValue3(W::kWei, c.relation);
        world.Force(W::kShu).diploValue1[W::kWei] = static_cast<std::uint8_t>(c.ties);
        (void)TakeMessageLog();
        m.present = true;
        Negotiate(l, c.player, c.lists ? &joining : nullptr, c.lists ? &speakers : nullptr);
        m.present = false;
        // The speeches as the message window showed them: "Speaker <face> <id>:<fills>".
        std::vector<std::pair<std::string, std::string>> read;
        for (const std::string& line : TakeMessageLog()) {
            if (line.rfind("Speaker ", 0) != 0) continue;
            const std::size_t text = line.find(' ', 8) + 1;
            const std::size_t colon = line.find(':', text);
            if (colon != std::string::npos) read.emplace_back(line.substr(text, colon - text), line.substr(colon + 1));
        }
        for (const auto& [kind, text] : g_negotiationRead) {
            const std::size_t colon = text.find(':');
            if (kind == -1 && colon != std::string::npos) read.emplace_back("?" + text.substr(0, colon), text.substr(colon + 1));
        }
        for (const auto& line : c.lines) {
            const auto it = std::find_if(read.begin(), read.end(), [&line](const auto& r) { return r.first == line.first; });
            ASSERT_NE(it, read.end()) << line.first << " was not read";
            EXPECT_EQ(it->second, line.second) << line.first;
        }
        m.End();
    }
    // The debate's block notice takes the commands' names as texts.
    sources[13439] = "{o0.6}:{s0}/{s1}/{s2}";
    ReleaseMessageSet();
    LoadMessages(sources);
    zessen::SDebateFills notice;
    notice.officers[0] = W::kXun;
    notice.texts = {42, 50, 44};
    EXPECT_EQ(std::string(zessen::FillDebateMessage(13439, notice)), xun + ":g42/g50/g44");
    SetMessageRecordSource(nullptr);
}

TEST_F(MissionNegotiationTest, TheDebateDecidesTheValue) {
    // The host (a computer) wins: the value reaches the amount.
    const CNinmujou& l = Letter(32, 3500);
    // Cao holds back, then debates himself.
    g_negotiationAnswers = {1, 1};
    g_negotiationHostCommand = 2;
    Negotiate(l, W::kCao);
    CManager& m = GetDebateManager();
    EXPECT_EQ(DebateMatchResult().result, 1);
    EXPECT_EQ(m.mission.finalValue, 5000);
    // The envoy's side debated with Q = 0: an advantage of 10 for it.
    EXPECT_EQ(g_CurrentDebateRequest.advantage, 10);
    EXPECT_EQ(g_CurrentDebateRequest.advantaged, m.mission.debater);
    EXPECT_EQ(g_CurrentDebateRequest.automatic, 0);
    m.End();
    // The envoy's side wins: 30 % of the amount off the value.
    const CNinmujou& l2 = Letter(32, 4000);
    g_negotiationAnswers = {1, 1};
    g_negotiationNext = 0;
    g_negotiationHostCommand = 0;
    Negotiate(l2, W::kCao);
    EXPECT_EQ(DebateMatchResult().result, 0);
    EXPECT_EQ(m.mission.finalValue, 4000 - 1500);
    EXPECT_EQ(m.mission.outcome, kMissionRefused);
}

TEST_F(MissionNegotiationTest, TheAdvantageOfTheValueCopy) {
    struct Case {
        int copy;
        int kind;
        int advantage;
        bool host;
    };
    const Case cases[] = {{3500, 32, 10, false}, {4999, 32, 1, false}, {5000, 32, 0, false}, {6500, 32, 10, true},
                          {2100, 31, 10, false}, {100, 29, 0, false},  {100, 36, 0, false}};
    for (const Case& c : cases) {
        const zessen::SMissionAdvantage a = zessen::ComputeMissionAdvantage(c.copy, c.kind);
        EXPECT_EQ(a.advantage, c.advantage) << c.copy << " " << c.kind;
        EXPECT_EQ(a.host, c.host) << c.copy << " " << c.kind;
    }
}

TEST_F(MissionNegotiationTest, AKindTwentyNineLetterGoesStraightToTheConclusion) {
    const CNinmujou& l = Letter(29, 100);
    g_negotiationAnswers = {1};
    Negotiate(l, W::kCao);
    EXPECT_EQ(Trace(), (std::vector<int>{0, 1, 5, 6, 12, 36}));
    EXPECT_EQ(DebateMatchResult().result, 2);
    EXPECT_EQ(DebateMatchResult().valid, 1);
}

TEST_F(MissionNegotiationTest, TheGaugeCoversTheWholeAmountInFiftyUpdates) {
    const CNinmujou& l = Letter(33, 0);
    DebateRequest r;
    r.letter = &l;
    g_CurrentDebateRequest = r;
    CManager& m = GetDebateManager();
    m.mission.value = 4000;
    m.mission.shown = 0;
    int updates = 0;
    while (m.mission.shown != m.mission.value && updates < 1000) {
        m.MoveNegotiationGauge();
        ++updates;
    }
    EXPECT_EQ(updates, 50);
    m.mission.value = -10;
    for (int n = 0; n < 60; ++n) m.MoveNegotiationGauge();
    EXPECT_EQ(m.mission.shown, -10);
}

TEST_F(MissionNegotiationTest, AnAgreementReachesTheRecords) {
    const CNinmujou& l = Letter(32, 0);
    g_negotiationAnswers = {0};
    Negotiate(l, W::kCao);
    const CBushou& host = world.Officer(W::kZhang);
    EXPECT_GT(world.Force(W::kShu).GetDiploValue1(W::kWei), 0) << "the alliance is made";
    EXPECT_TRUE(host.KnowsBushou(W::kXun));
    EXPECT_TRUE(world.Officer(W::kCao).KnowsBushou(W::kZhang));
}

// Looking at the map from the hall twice: each look comes back to the choice it interrupted, and
// the second look starts from the map's camera as the first one found it, however the camera was
// moved in between.
double g_mapLookDistance = 0.0;
int g_mapLookPhase = -1;
int MapLookAnswer(const zessen::SMissionChoice& choice) {
    const int n = static_cast<int>(g_negotiationNext++);
    CCameraCtrl& camera = GetStage().cameraCtrl;
    if (n == 1) camera.distance = 9999.0;
    if (n == 2) {
        g_mapLookDistance = camera.distance;
        g_mapLookPhase = GetDebateManager().savedPhase;
    }
    (void)choice;
    return n < 2 ? 2 : 0;
}

TEST_F(MissionNegotiationTest, TheMapLookedAtFromTheHallKeepsThePhaseAndTheMapsCamera) {
    CCameraCtrl& camera = GetStage().cameraCtrl;
    const SCameraBlock before = camera.Block();
    camera.distance = 4321.0;
    GetDebateManager().choiceHook = &MapLookAnswer;
    g_mapLookDistance = 0.0;
    g_mapLookPhase = -1;
    const CNinmujou& l = Letter(32, 0);
    Negotiate(l, W::kCao);
    EXPECT_EQ(Trace(), (std::vector<int>{0, 1, 5, 13, 5, 13, 5, 6, 12, 36}));
    EXPECT_EQ(g_mapLookPhase, zessen::DP_MISSION_ENVOY_CHOICE) << "the phase the look interrupted is kept";
    EXPECT_EQ(g_mapLookDistance, 4321.0) << "the second look starts from the first look's camera";
    EXPECT_EQ(GetDebateManager().mission.outcome, kMissionAgreed);
    camera.SetBlock(before);
}

// The same negotiation held in the hall's own frame: its debate is argued there between the
// negotiation's phases, and the frame ends with the negotiation.
TEST_F(MissionNegotiationTest, TheNegotiationAndItsDebateRunInTheHallsFrame) {
    zorel::test::ScopedManualClock clock;
    const zessen::DebateSceneRunner saved = zessen::GetDebateSceneRunner();
    zessen::InstallDebateSceneRunner(nullptr);
    g_negotiationAnswers = {1};
    const CNinmujou& l = Letter(35, 3500);
    RequestWithTheEnvoyAsPlayer(l);
    StartSoundLog();
    zessen::RunDebateScene();
    const std::vector<std::string> sounds = TakeSoundLog();
    StopSoundLog();
    zessen::InstallDebateSceneRunner(saved);
    EXPECT_EQ(Trace(), (std::vector<int>{0, 1, 5, 6, 9, 10, 15, 11, 12, 36}));
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Se 391"), 1) << "the debate is announced once";
    EXPECT_EQ(GetDebateManager().phase, -1) << "the hall was put away";
}

// Where the hall's main view looked from and at as each thing was said, with the phase then.
struct SLookWhenSaid {
    int phase = -1;
    float eyeX = 0.0f;
    float eyeZ = 0.0f;
    float targetZ = 0.0f;
};
std::vector<SLookWhenSaid> g_looks;
void NoteTheLook(const zessen::SDebateSpeech& /*speech*/) {
    const CView& v = GetMainView();
    g_looks.push_back({GetDebateManager().phase, v.eye.x - kMatchSceneOrigin[0], v.eye.z - kMatchSceneOrigin[2],
                       v.target.z - kMatchSceneOrigin[2]});
}

// While the parties talk the hall is seen across its length toward the other party, the target
// moved along it: from the envoy's end toward the host, or from the host's end toward the envoy
// when the host is the player's officer. While the two argue the debate's own look holds.
TEST_F(MissionNegotiationTest, TheNegotiationLooksAcrossTheHallAndTheDebateKeepsItsOwnLook) {
    struct Case {
        int player;
        int hallKind;
        float targetZ;
        float eyeX;
        float eyeZ;
        int answer;  // the envoy asks for a debate (1); the host takes it up (0)
    };
    const Case kCases[] = {{W::kCao, 1, -180.0f, -520.0f, -1580.0f, 1},
                           {W::kCao, 2, 170.0f, -520.0f, -1230.0f, 1},
                           {W::kZhang, 1, -120.0f, 520.0f, 1280.0f, 0}};
    const zessen::DebateSceneRunner saved = zessen::GetDebateSceneRunner();
    zessen::InstallDebateSceneRunner(nullptr);
    for (const Case& c : kCases) {
        zorel::test::ScopedManualClock clock;
        const CNinmujou& l = Letter(35, 3500);
        g_negotiationAnswers = {c.answer};
        g_negotiationNext = 0;
        g_looks.clear();
        RequestWithTheEnvoyAsPlayer(l);
        world.SetPlayer(c.player);
        g_CurrentDebateRequest.missionValues[0] = c.player;
        g_CurrentDebateRequest.kind = c.hallKind;
        GetDebateManager().speechHook = &NoteTheLook;
        zessen::RunDebateScene();
        GetDebateManager().speechHook = nullptr;
        int negotiated = 0;
        int argued = 0;
        for (const SLookWhenSaid& look : g_looks) {
            const bool debate = look.phase >= zessen::DP_DEBATE_START;
            const float targetZ = debate ? 0.0f : c.targetZ;
            const float eyeX = debate ? -520.0f : c.eyeX;
            const float eyeZ = debate ? -1400.0f : c.eyeZ;
            EXPECT_NEAR(look.targetZ, targetZ, 0.01f) << "player " << c.player << " kind " << c.hallKind << " phase " << look.phase;
            EXPECT_NEAR(look.eyeX, eyeX, 0.01f) << "player " << c.player << " kind " << c.hallKind << " phase " << look.phase;
            EXPECT_NEAR(look.eyeZ, eyeZ, 0.01f) << "player " << c.player << " kind " << c.hallKind << " phase " << look.phase;
            ++(debate ? argued : negotiated);
        }
        EXPECT_GT(negotiated, 0) << "player " << c.player;
        EXPECT_GT(argued, 0) << "player " << c.player;
        EXPECT_TRUE(std::any_of(g_looks.begin(), g_looks.end(), [](const SLookWhenSaid& k) { return k.phase == zessen::DP_MISSION_AFTER_DEBATE; }))
            << "the negotiation's look comes back after the debate, player " << c.player;
    }
    zessen::InstallDebateSceneRunner(saved);
}

// The play time when the last thing was said, and the message window's place then.
std::uint32_t g_lastSaidAt = 0;
bool g_lastSaidLow = false;
void NoteWhenSaid(const zessen::SDebateSpeech& /*speech*/) {
    g_lastSaidAt = GetGameData().state.playTime;
    g_lastSaidLow = GetMessageWin().eventPlacement;
}

// Once the conclusion has been said the hall lets twelve frames pass before the message window
// goes back to its place.
TEST_F(MissionNegotiationTest, TheConclusionLetsTwelveFramesPassBeforeTheWindowGoesBack) {
    zorel::test::ScopedManualClock clock;
    const zessen::DebateSceneRunner saved = zessen::GetDebateSceneRunner();
    zessen::InstallDebateSceneRunner(nullptr);
    // The window notes its lines and takes no frames of its own.
    const SMessageWinDouble stand{[](const std::string&) {}, [] { return true; }};
    InstallMessageWinDouble(&stand);
    GetDebateManager().speechHook = &NoteWhenSaid;
    g_negotiationAnswers = {1};
    const CNinmujou& l = Letter(29, 100);
    RequestWithTheEnvoyAsPlayer(l);
    GameStateBlock& state = GetGameData().state;
    state.isPlaying = 1;
    state.playTime = 0;
    zessen::RunDebateScene();
    const std::uint32_t end = state.playTime;
    state.isPlaying = 0;
    GetDebateManager().speechHook = nullptr;
    InstallMessageWinDouble(nullptr);
    zessen::InstallDebateSceneRunner(saved);
    ASSERT_EQ(Trace(), (std::vector<int>{0, 1, 5, 6, 12, 36}));
    EXPECT_TRUE(g_lastSaidLow) << "the conclusion is said with the window low";
    EXPECT_FALSE(GetMessageWin().eventPlacement);
    EXPECT_EQ((end - g_lastSaidAt) / static_cast<std::uint32_t>(GetFrameTicks()), 12u);
}


// The letter of an officer (kind 31, sub-kind 2) offers his information list in place of the map:
// a list of him alone that only shows, and the same choice again after it.
TEST_F(MissionNegotiationTest, TheLettersOfficerIsShownAloneAndTheChoiceIsAskedAgain) {
    CNinmujou& l = Letter(31, 0);
    l.SetTargetWord(2, 2);
    l.SetTargetWord(3, W::kGuan);
    zorel::test::ScopedInfoBrowseNotes notes;
    g_negotiationAnswers = {2, 0};
    Negotiate(l, W::kXun);
    const std::vector<SInfoBrowseRequest>& shown = zorel::test::ScopedInfoBrowseNotes::Notes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, EInfoListKind::Bushou);
    EXPECT_EQ(shown[0].rows, (std::vector<int>{W::kGuan}));
    EXPECT_TRUE(shown[0].direct);
    EXPECT_EQ(g_negotiationNext, 2u);
    EXPECT_EQ(GetDebateManager().mission.outcome, kMissionAgreed);
}

namespace {

struct SRelationsSeen {
    std::vector<std::int16_t> officers;
    int centre = -2;
    int debateMode = -1;
    int runs = 0;
};
SRelationsSeen g_relationsSeen;

void SeeRelations(SocialScreenState& state) {
    g_relationsSeen.officers = GetSocialWnd().officerSet;
    g_relationsSeen.centre = state.centre;
    g_relationsSeen.debateMode = state.debateMode;
    ++g_relationsSeen.runs;
    LeaveSocialWndAtOnce(state);
}

}  // namespace

// The relationship screen over a list opens on its first officer with only the list's officers, in
// the debate's mode, and the map's camera it looks through is the one the first look kept.
TEST_F(MissionNegotiationTest, TheRelationsOpenOnTheListsFirstOfficerUnderTheMapsCamera) {
    const SocialWndDouble saved = GetSocialWndDouble();
    InstallSocialWndDouble(&SeeRelations);
    g_relationsSeen = {};
    CManager& m = GetDebateManager();
    m.ShowMissionRelations({});
    EXPECT_EQ(g_relationsSeen.runs, 0);
    CCameraCtrl& camera = GetStage().cameraCtrl;
    const SCameraBlock kept = camera.Block();
    m.ShowMissionRelations({W::kXun, W::kGuan, W::kLiu});
    EXPECT_EQ(g_relationsSeen.runs, 1);
    EXPECT_EQ(g_relationsSeen.officers, (std::vector<std::int16_t>{W::kXun, W::kGuan, W::kLiu}));
    EXPECT_EQ(g_relationsSeen.centre, W::kXun);
    EXPECT_EQ(g_relationsSeen.debateMode, 1);
    EXPECT_EQ(GetSocialWnd().state.debateMode, 0);
    EXPECT_TRUE(m.mapCameraSaved);
    EXPECT_EQ(std::memcmp(&m.savedMapCamera, &kept, sizeof kept), 0);
    InstallSocialWndDouble(saved);
}

}  // namespace

namespace {

// A partial result: the host who is the player sent the envoy away. The officers of the envoy's
// force whom the host may court (here by closeness toward him) are named, the worthiest first
// (Dian's wit makes him worth more than Xun), and the player sees their relations with his own
// officer first; with nobody to court the host says nothing more and no screen opens.
TEST_F(MissionNegotiationTest, APartialResultShowsTheHostTheEnvoysOfficersHeMayCourt) {
    const SocialWndDouble saved = GetSocialWndDouble();
    InstallSocialWndDouble(&SeeRelations);
    SetAbilities(W::kDian, 50, 50, 95, 50);
    SetAbilities(W::kXun, 50, 50, 70, 50);
    ASSERT_GT(GetBushouWorthScore(W::kDian), GetBushouWorthScore(W::kXun));
    struct Case {
        const char* name;
        int xun, dian;  // their closeness toward Zhang
        std::vector<std::int16_t> shown;
    };
    const Case cases[] = {
        {"two he may court", 60, 70, {W::kZhang, W::kDian, W::kXun}},
        {"one he may court", 60, 0, {W::kZhang, W::kXun}},
        {"closeness just short", 49, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.SetIntimacyMark(W::kXun, W::kZhang, c.xun);
        world.SetIntimacyMark(W::kDian, W::kZhang, c.dian);
        g_relationsSeen = {};
        g_negotiationAnswers = {1};
        g_negotiationNext = 0;
        Negotiate(Letter(32, 3500), W::kZhang);
        CManager& m = GetDebateManager();
        ASSERT_EQ(m.mission.outcome, kMissionOpen);
        const auto named = std::find_if(m.said.begin(), m.said.end(), [](const zessen::SDebateSpeech& x) { return x.message == 12496; });
        if (c.shown.empty()) {
            EXPECT_EQ(named, m.said.end());
            EXPECT_EQ(g_relationsSeen.runs, 0);
        } else {
            ASSERT_NE(named, m.said.end());
            EXPECT_EQ(named->speaker, W::kZhang);
            EXPECT_EQ(named->fills.officers, (std::array<int, 5>{W::kZhang, -1, c.shown[1], W::kCao, -1}));
            EXPECT_EQ(g_relationsSeen.runs, 1);
            EXPECT_EQ(g_relationsSeen.officers, c.shown);
            EXPECT_EQ(g_relationsSeen.centre, W::kZhang);
        }
        m.End();
    }
    InstallSocialWndDouble(saved);
}

}  // namespace

namespace {

// A speech without a message of its own shows the text of the line its speaker says (every voice
// line here is the same line, message 50184), with the speaker's face: the host's greeting, the
// companion's word before he debates, the debaters' opening lines and a winner's big line.
TEST_F(MissionNegotiationTest, ALinesOwnTextReachesTheMessageWindowWithItsSpeakersFace) {
    std::map<std::uint32_t, std::string> sources;
    sources[50184] = "line:{o0.6}";
    LoadMessages(sources);
    NegotiationNames names;
    SetMessageRecordSource(&names);
    SetOfficerVoiceCue(900);
    g_negotiationAnswers = {1, 0};
    g_negotiationHostCommand = 4;
    world.Officer(W::kZhang).ability[2] = 90;
    CManager& m = GetDebateManager();
    (void)TakeMessageLog();
    m.present = true;
    Negotiate(Letter(35, 3500), W::kCao);
    m.present = false;
    SetOfficerVoiceCue(-1);
    SetMessageRecordSource(nullptr);
    std::vector<std::string> shown;
    for (const std::string& line : TakeMessageLog())
        if (line.rfind("Speaker ", 0) == 0 && line.find(" line:") != std::string::npos) shown.push_back(line);
    std::vector<std::string> expected;
    std::vector<int> situations;
    for (const zessen::SDebateSpeech& x : m.said) {
        if (x.message >= 0 || x.situation < 0) continue;
        expected.push_back("Speaker " + std::to_string(x.speaker) + " line:#" + std::to_string(x.speaker));
        situations.push_back(x.situation);
    }
    EXPECT_EQ(shown, expected);
    EXPECT_GE(shown.size(), 5u);
    for (const int s : {126, 117, 34, 35, 96})
        EXPECT_NE(std::find(situations.begin(), situations.end(), s), situations.end()) << "situation " << s;
}

}  // namespace

namespace {

// What the envoy's seat is doing as each thing is said.
std::vector<std::pair<int, int>> g_envoyGestures;
void NoteEnvoyGesture(const zessen::SDebateSpeech& speech) {
    g_envoyGestures.emplace_back(speech.message, GetDebateManager().seats[zessen::kSeatEnvoy].action);
}

// The envoy's seat gives its answer a gesture: he argues or gives way (the hall of kind 0 has its
// own gestures), and agrees with a bow once his word is said.
TEST_F(MissionNegotiationTest, TheEnvoysSeatGesturesWithTheConclusion) {
    struct Case {
        const char* name;
        int kind, player, terms, hall;
        std::vector<int> answers;
        int message;  // said while the gesture shows (0: the gesture that ends the negotiation)
        int gesture;
    };
    const Case cases[] = {
        {"he refuses far from the amount", 33, W::kCao, 0, 1, {1}, 12489, 6},
        {"he refuses in a hall of kind 0", 33, W::kCao, 0, 0, {1}, 12489, 13},
        {"the host sends him away", 32, W::kZhang, 3500, 1, {1}, 12493, 6},
        {"the host sends him away from a hall of kind 0", 32, W::kZhang, 3500, 0, {1}, 12493, 13},
        {"he agrees", 32, W::kCao, 0, 1, {0}, 0, 10},
        {"he agrees in a hall of kind 0", 32, W::kCao, 0, 0, {0}, 0, 15},
        {"he loses the debate he argued himself", 32, W::kCao, 3500, 1, {1, 1}, 12485, 6},
    };
    CManager& m = GetDebateManager();
    m.speechHook = &NoteEnvoyGesture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_envoyGestures.clear();
        g_negotiationAnswers = c.answers;
        g_negotiationNext = 0;
        g_negotiationHostCommand = 2;
        Negotiate(Letter(c.kind, c.terms), c.player, nullptr, nullptr, c.hall);
        if (c.message == 0) {
            EXPECT_EQ(m.seats[zessen::kSeatEnvoy].action, c.gesture);
        } else {
            const auto it = std::find_if(g_envoyGestures.begin(), g_envoyGestures.end(),
                                         [&c](const std::pair<int, int>& g) { return g.first == c.message; });
            ASSERT_NE(it, g_envoyGestures.end());
            EXPECT_EQ(it->second, c.gesture);
        }
        m.End();
    }
    m.speechHook = nullptr;
}

}  // namespace
