// Arrival at a city: free entry, the gate dialog of a closed city (talk, toll, turn back), the
// confrontation with the guard, the arrival itself and the wait and return steps.
#include "rules/city_arrival.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "tests/support/manual_clock.h"
#include "tests/support/match_outcome.h"
#include "rules/bushou_values.h"
#include "rules/command_state.h"
#include "rules/random.h"
#include "turn/bushou_behavior.h"
#include "tests/rules/command_fixture.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"
#include "ui/system/choice_box.h"
#include "screens/strategy_screen.h"

namespace zorel::test {
namespace {

using W = World;

// The choice window's stand-in: the questions asked (message ids) and the answers to give, in
// order (message ids); with no answer left, or one not offered, the run ends without an answer.
std::vector<int> g_questions;
std::deque<int> g_answers;

int AnswerChoice(const char* question, int kind, const char* const* answers) {
    g_questions.push_back(std::stoi(question));
    if (g_answers.empty()) return kChoiceNoAnswer;
    const int wanted = g_answers.front();
    g_answers.pop_front();
    for (int n = 0; n < kind; ++n)
        if (std::stoi(answers[n]) == wanted) return n;
    return kChoiceNoAnswer;
}

void SetChoiceAnswers(std::vector<int> answers) {
    g_answers.assign(answers.begin(), answers.end());
    g_questions.clear();
}

class ArrivalTest : public CommandRulesTest {
protected:
    // The duels a confrontation starts run their frames on a clock that moves without waiting.
    ScopedManualClock clock_;

    void SetUp() override {
        CommandRulesTest::SetUp();
        world.SetPlayer(W::kZhang);
        // The choice window's question and answers show their message numbers.
        std::map<std::uint32_t, std::string> texts;
        for (const int id : {13078, 13079, 13081, 13082, 13091, 13093, 13094}) texts[static_cast<std::uint32_t>(id)] = std::to_string(id);
        LoadMessages(texts);
        InstallChoiceBoxDouble(&AnswerChoice);
        SetChoiceAnswers({});
        zorel::test::ClearMatchRequests();
    }
    void TearDown() override {
        InstallChoiceBoxDouble(nullptr);
        CommandRulesTest::TearDown();
    }
    CBushou& Player() { return world.Officer(W::kZhang); }
    // The player's officer carries a goodwill letter to Wei with the visit state given.
    void GiveMission(int state) {
        CNinmujou& letter = world.GiveLetter(600, 30, {W::kZhang});
        letter.targetWord[0] = W::kWei;
        Player().ninmujouId = 600;
        SetBushouGaikouVisitState(Player(), state);
    }
    static std::string Said(int speaker, int id) {
        return "Speaker " + std::to_string(speaker) + " " + GetMessage(static_cast<std::uint32_t>(id));
    }
    static bool Logged(const std::vector<std::string>& log, const std::string& line) {
        for (const std::string& l : log)
            if (l == line) return true;
        return false;
    }
};

TEST_F(ArrivalTest, FreeEntry) {
    constexpr int kNoMission = 99;
    struct Case {
        const char* what;
        int city;
        bool freeEntry;
        bool alliance;
        int mission;  // the visit state of a mission to Wei
        bool may;
    } cases[] = {
        {"a city of another force", W::kXuchang, false, false, kNoMission, false},
        {"his own force's city", W::kXinye, false, false, kNoMission, true},
        {"a city without owner", W::kLuoyang, false, false, kNoMission, true},
        {"the free-entry switch", W::kXuchang, true, false, kNoMission, true},
        {"an alliance", W::kXuchang, false, true, kNoMission, true},
        {"a diplomacy mission to the force", W::kChenliu, false, false, 0, true},
        {"after a refused first visit", W::kXuchang, false, false, 1, false},
        {"after a refused second visit", W::kXuchang, false, false, 2, false},
        {"before the first visit: the ruler's home city", W::kXuchang, false, false, -1, true},
        {"before the first visit: another city", W::kChenliu, false, false, -1, false},
    };
    for (const Case& c : cases) {
        SetFreeEntryOn(c.freeEntry);
        world.Force(W::kWei).diploValue1[W::kShu] = c.alliance ? 3 : 0;
        Player().ninmujouId = -1;
        if (c.mission != kNoMission) GiveMission(c.mission);
        EXPECT_EQ(MayPlayerEnterCity(c.city), c.may) << c.what;
    }
    SetFreeEntryOn(false);
    world.SetPlayer(1300);
    EXPECT_TRUE(MayPlayerEnterCity(W::kXuchang)) << "no player's officer";
}

TEST_F(ArrivalTest, TalkingPastTheGuardByAbility) {
    for (int ability : {60, 90}) {
        SetAbilities(W::kZhang, 50, 50, ability, 50);
        ASSERT_EQ(GetBushouEffectiveAbilityById(W::kZhang, 2), ability);
        const int chance = ability == 60 ? 50 : 81;  // 36 is below the floor of 50
        int passed = 0;
        for (int day = 0; day < 60; ++day) {
            world.SetDay(day);
            const bool talked = SeededRandom(100, 1, W::kZhang, W::kXuchang, 0, 0, 0) < chance;
            passed += talked ? 1 : 0;
            EXPECT_EQ(TryTalkPastGate(W::kXuchang), talked ? 2 : 1) << ability << " day " << day;
        }
        EXPECT_GT(passed, 0);
        EXPECT_LT(passed, 60);
    }
}

TEST_F(ArrivalTest, CaughtOnceHeIsAnsweredAndMayOnlyPayOrTurnBack) {
    SetBushouGateMark(Player(), 2);
    StartMessageLog();
    SetChoiceAnswers({13079, 13082});
    EXPECT_FALSE(RunCityGateDialog(W::kXuchang));
    EXPECT_TRUE(Logged(TakeMessageLog(), Said(kGateGuardBushou, 13083)));
    EXPECT_EQ(g_questions, (std::vector<int>{13078, 13078}));
    world.Game().player.money = 600;
    SetChoiceAnswers({13081});
    EXPECT_TRUE(RunCityGateDialog(W::kXuchang));
    EXPECT_EQ(world.Game().player.money, 100);
    SetChoiceAnswers({13081});
    EXPECT_FALSE(RunCityGateDialog(W::kXuchang)) << "the toll is not offered below 500";
    StopMessageLog();
}

TEST_F(ArrivalTest, ACaughtPlayerIsMarked) {
    SetAbilities(W::kZhang, 50, 50, 1, 50);
    // A day on which the talk fails, then the debate is lost.
    int day = 0;
    while (SeededRandom(100, 1, W::kZhang, W::kXuchang, 0, 0, 0) < 50) world.SetDay(++day);
    SetChoiceAnswers({13079});
    zorel::test::MakeMatchAble(world.Officer(kGateGuardBushou), true);
    EXPECT_FALSE(RunCityGateDialog(W::kXuchang));
    EXPECT_EQ(GetBushouGateMark(Player()), 2);
}

TEST_F(ArrivalTest, ForcingTheGateOnlyWithDispositionOne) {
    Player().profileCodeH = 0;
    zorel::test::MakeMatchAble(world.Officer(kGateGuardBushou), false);
    zorel::test::ClearMatchRequests();
    EXPECT_TRUE(ConfrontGateGuard(W::kZhang, W::kXuchang)) << "the debate alone, won";
    EXPECT_TRUE(g_questions.empty()) << "no question with the debate alone";
    EXPECT_EQ(g_CurrentDebateRequest.first, W::kZhang);
    EXPECT_EQ(g_CurrentDebateRequest.second, kGateGuardBushou);
    EXPECT_EQ(g_CurrentDuelRequest.first, -1);
    Player().profileCodeH = 1;
    SetAbilities(W::kZhang, 50, 50, 50, 50);
    SetChoiceAnswers({13094});
    zorel::test::ClearMatchRequests();
    EXPECT_TRUE(ConfrontGateGuard(W::kZhang, W::kXuchang));
    EXPECT_EQ(g_questions, std::vector<int>{13091});
    EXPECT_EQ(g_CurrentDuelRequest.first, W::kZhang) << "a duel";
    EXPECT_EQ(g_CurrentDuelRequest.oneBlow, 1);
    EXPECT_EQ(g_CurrentDebateRequest.first, -1);
    // Against a far abler guard the duel is lost and the gate stays shut.
    zorel::test::MakeMatchAble(world.Officer(kGateGuardBushou), true);
    SetChoiceAnswers({13094});
    EXPECT_FALSE(ConfrontGateGuard(W::kZhang, W::kXuchang));
    SetChoiceAnswers({});
    EXPECT_FALSE(ConfrontGateGuard(W::kZhang, W::kXuchang)) << "a cancelled question";
    EXPECT_TRUE(ConfrontGateGuard(W::kGuan, W::kXuchang)) << "not the player's officer";
}

// Forcing the gate skips the duel only with an effective ability above 89 (and a draw below 80):
// on a day both draws pass, 90 walks through, and 89 has to fight the guard.
TEST_F(ArrivalTest, ForcingTheGateWithoutADuelTakesAnAbilityOfNinety) {
    Player().profileCodeH = 1;
    zorel::test::MakeMatchAble(world.Officer(kGateGuardBushou), true);
    int day = 0;
    world.SetDay(day);
    while (SeededRandom(100, 1, 89, 0, 0, 0, 0) >= 80 || SeededRandom(100, 1, 90, 0, 0, 0, 0) >= 80) world.SetDay(++day);
    for (const int ability : {90, 89}) {
        SCOPED_TRACE(ability);
        SetAbilities(W::kZhang, 50, ability, 50, 50);
        ASSERT_EQ(GetBushouEffectiveAbilityById(W::kZhang, 1), ability);
        SetChoiceAnswers({13094});
        zorel::test::ClearMatchRequests();
        const bool passed = ConfrontGateGuard(W::kZhang, W::kXuchang);
        EXPECT_EQ(g_CurrentDuelRequest.first, ability == 90 ? -1 : W::kZhang) << "a duel only below 90";
        if (ability == 90) {
            EXPECT_TRUE(passed);
        }
    }
}

// The toll is offered with exactly 500 money, and takes it all.
TEST_F(ArrivalTest, TheTollIsOfferedWithExactlyFiveHundred) {
    SetBushouGateMark(Player(), 2);
    world.Game().player.money = 500;
    SetChoiceAnswers({13081});
    EXPECT_TRUE(RunCityGateDialog(W::kXuchang));
    EXPECT_EQ(world.Game().player.money, 0);
}

TEST_F(ArrivalTest, Arrival) {
    CBushou& guan = world.Officer(W::kGuan);
    guan.SetLocationKind(3);
    guan.gunzeiOrButaiId = 5;
    EXPECT_TRUE(ArriveBushouAtCity(W::kGuan, W::kXuchang));
    EXPECT_EQ(guan.GetPresentCityId(), W::kXuchang);
    EXPECT_EQ(guan.gunzeiOrButaiId, -1);
    EXPECT_EQ(guan.GetLocationKind(), 0);
    EXPECT_TRUE(ArriveBushouAtCity(1300, W::kXuchang));

    CBushou& wander = world.Officer(W::kWander);
    wander.SetLocationKind(3);
    wander.gunzeiOrButaiId = 6;
    EXPECT_TRUE(ArriveBushouAtCity(W::kWander, W::kXinye));
    EXPECT_EQ(wander.cityId, W::kXinye) << "a free officer belongs to the city he reaches";

    // The player's officer on a mission passes the gate and visits the officer he came for.
    GiveMission(0);
    Player().SetLocationKind(3);
    Player().gunzeiOrButaiId = 7;
    world.Game().player.playerWordB = W::kXun;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.m_CityCmdWin.Open();
    screen.m_InfoPending = true;
    screen.m_HeaderWin.timeControl.notifyPending = 0;
    EXPECT_TRUE(ArriveBushouAtCity(W::kZhang, W::kXuchang));
    EXPECT_EQ(GetPlayerVisitTargetId(), -1) << "the pending visit was taken";
    EXPECT_FALSE(screen.m_CityCmdWin.IsVisible()) << "the windows a click opened gave way to the gate";
    EXPECT_EQ(screen.m_HeaderWin.timeControl.notifyPending, 0) << "the clock's mark was taken back";
    EXPECT_TRUE(screen.m_CityFocusOn) << "the wait after the visit focuses his city";
    EXPECT_EQ(screen.m_FocusCity, Player().GetPresentCityId());
    // Without an officer to visit the mark stays for the clock.
    Player().SetLocationKind(3);
    Player().gunzeiOrButaiId = 7;
    EXPECT_TRUE(ArriveBushouAtCity(W::kZhang, W::kXuchang));
    EXPECT_EQ(screen.m_HeaderWin.timeControl.notifyPending, 1);
    // Refused at his first visit he meets the gate, and turns back.
    SetBushouGaikouVisitState(Player(), 1);
    Player().gunzeiOrButaiId = 7;
    EXPECT_FALSE(ArriveBushouAtCity(W::kZhang, W::kXuchang));
    EXPECT_EQ(g_questions, std::vector<int>{13078});
    EXPECT_EQ(Player().gunzeiOrButaiId, 7);
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

TEST_F(ArrivalTest, WaitAndReturn) {
    world.SetDay(100);
    StartBushouWait(W::kGuan, W::kZhang, true);
    const int action = world.Officer(W::kGuan).behaviorId;
    ASSERT_GE(action, 0);
    const CBushouBehavior& b = world.Game().bushouBehaviors[static_cast<std::size_t>(action)];
    EXPECT_EQ(b.kind, 29);
    EXPECT_EQ(b.startDay, 100);
    EXPECT_EQ(b.dueDay, 101);
    EXPECT_EQ(b.bushouId[0], W::kGuan);
    EXPECT_EQ(GetPlayerNextVisitDay(), 130) << "a visitor the player refused: no visit for 30 days";
    StartBushouWait(W::kGuan, W::kZhang, true);
    EXPECT_NE(world.Officer(W::kGuan).behaviorId, -1);
    EXPECT_EQ(world.Game().bushouBehaviors[static_cast<std::size_t>(action)].kind, 255) << "the old one ended";
    world.SetDay(65510);
    SetPlayerNextVisitDay(0);
    ReturnBushouToCity(W::kGuan, W::kZhang, true);
    EXPECT_EQ(GetPlayerNextVisitDay(), 0) << "no day past the counter";
    EXPECT_EQ(world.Officer(W::kGuan).behaviorId, -1);
    EXPECT_EQ(world.Officer(W::kGuan).GetLocationKind(), 0);
    world.SetDay(200);
    ReturnBushouToCity(W::kGuan, W::kLiu, true);
    EXPECT_EQ(GetPlayerNextVisitDay(), 0) << "the visited officer is not the player's";
    // The wait he left is ended by the day's due dispatch.
    world.SetDay(101);
    RunDueRecordHandlers();
    for (const CBushouBehavior& r : world.Game().bushouBehaviors) EXPECT_GE(r.kind, 50) << "record " << r.id;
}

}  // namespace
}  // namespace zorel::test
