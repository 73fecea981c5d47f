// The negotiation at the target force: who sits at the table, when a score near the goal goes
// to a debate, what the settlement hands on, and the scene held when the player's officer is
// there.
#include "command/koushou_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "screens/commands/player_dispatch.h"
#include "data/bushou_behavior.h"
#include "data/ninmujou.h"
#include "events/debate/mission_outcome.h"
#include "events/match/match_entry.h"
#include "ui/system/choice_box.h"
#include "tests/support/match_outcome.h"
#include "rules/bushou_actions.h"
#include "rules/bushou_values.h"
#include "rules/command_state.h"
#include "screens/koushou_request.h"
#include "turn/bushou_behavior.h"
#include "tests/rules/command_fixture.h"
#include "text/message_manager.h"

namespace zorel::test {
namespace {

using W = World;

class KoushouTest : public CommandRulesTest {
protected:
    static constexpr int kEnvoy = W::kZhang;
    static constexpr int kLetter = 40;
    static constexpr int kFirstHost = 60;  // officers 60-69 serve Wei in Xuchang

    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages{{12528, "LOCKED"}, {12357, "AWAY"}};
        for (int id = 12358; id <= 12384; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        // The alliance's proposal: a letter and forty double-byte characters.
        std::string proposal = "X{byte";
        for (int i = 0; i < 40; ++i) proposal += " C3 51";
        messages[12362] = proposal + "}";
        LoadMessages(messages);
        world.AddReservedSpeakers();
        for (int id = kFirstHost; id < kFirstHost + 10; ++id) (void)world.AddServing(id, W::kWeiMain, W::kXuchang);
        // The envoy of Shu stands in Xuchang, where Wei's ruler is.
        CBushou& envoy = world.Officer(kEnvoy);
        envoy.presentCityId = W::kXuchang;
        // The runtime list of active officers, as a loaded game has it.
        CGame& game = world.Game();
        game.officerList.Clear();
        for (const CBushou& o : game.bushous)
            if (o.IsValid() && o.GetState() >= 1 && o.GetState() <= 4) (void)game.officerList.Add(o.id);
        SetKoushouSettings({});
        GetMissionSettlements().clear();
        InstallChoiceBoxDouble(nullptr);
        zorel::test::ClearMatchRequests();
        StartCallLog();
    }
    void TearDown() override {
        StopCallLog();
        InstallChoiceBoxDouble(nullptr);
        GetMissionSettlements().clear();
        SetKoushouSettings({});
        CommandRulesTest::TearDown();
    }

    // The envoy's letter of the kind to Wei, met before, with the stored score.
    CNinmujou& Letter(int kind, int storedScore, int first = -1, int second = -1) {
        CNinmujou& l = world.GiveLetter(kLetter, kind, {kEnvoy});
        l.SetTargetWord(0, W::kWei);
        l.SetTargetWord(1, 0);
        l.SetTargetWord(2, first);
        l.SetTargetWord(3, second);
        CBushou& envoy = world.Officer(kEnvoy);
        SetBushouMissionStage(envoy, 0);
        SetBushouMissionGathered(envoy, storedScore);
        return l;
    }
    [[nodiscard]] static SMissionSettlement LastResult() {
        EXPECT_FALSE(GetMissionSettlements().empty());
        return GetMissionSettlements().empty() ? SMissionSettlement{} : GetMissionSettlements().back();
    }
    void Negotiate(int envoy = kEnvoy) {
        CCmdKoushouExec k;
        k.envoy = envoy;
        EXPECT_TRUE(k.Run());
    }
};

TEST_F(KoushouTest, ThePlayersAvailability) {
    char reason[64] = "untouched";
    EXPECT_FALSE(CCmdKoushouExec::CanExecute(reason));
    EXPECT_STREQ(reason, "untouched") << "no player's officer, no text";

    world.SetPlayer(kEnvoy);
    EXPECT_FALSE(CCmdKoushouExec::CanExecute(reason));
    EXPECT_STREQ(reason, "untouched") << "no letter, no text";

    (void)Letter(32, 0);
    EXPECT_TRUE(CCmdKoushouExec::CanExecute(reason));
    for (const int lock : {5 * 8 + 6, 6 * 8 + 0}) {
        world.SetLock(lock, true);
        EXPECT_FALSE(CCmdKoushouExec::CanExecute(reason));
        EXPECT_STREQ(reason, "LOCKED");
        world.SetLock(lock, false);
    }
    world.Officer(W::kCao).locationKind = 4;
    EXPECT_FALSE(CCmdKoushouExec::CanExecute(reason));
    EXPECT_STREQ(reason, "AWAY");
    world.Officer(W::kCao).locationKind = 0;
}

TEST_F(KoushouTest, AScoreNearTheGoalIsDebatedUnseen) {
    const int threshold = 5000 * 70 / 100;
    const struct {
        const char* what;
        int kind;
        int stored;
        int debate;  // the unseen debate: 0 the host's side wins, 1 the envoy, 2 even
        bool debated;
        int score;
        int outcome;
    } cases[] = {
        {"at 70 %, debate won", 32, threshold, 0, true, 5000, kMissionAgreed},
        {"at 70 %, debate lost", 32, threshold, 1, true, threshold - 1500, kMissionOpen},
        {"at 70 %, debate even", 32, threshold, 2, true, threshold, kMissionOpen},
        {"one point below", 32, threshold - 1, 0, false, threshold - 1, kMissionOpen},
        {"at the goal", 32, 5000, 0, false, 5000, kMissionAgreed},
        {"nothing gathered", 32, 0, 0, false, 0, kMissionRefused},
        {"goodwill short of its goal", 30, 999, 0, false, 999, kMissionRefused},
        {"truce short, below the band", 34, 2000, 0, false, 2000, kMissionOpen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GetMissionSettlements().clear();
        zorel::test::ClearMatchRequests();
        // Every officer of the host's side, who may speak for it, and the envoy; two weak sides
        // land no blow that counts and end even.
        for (const int id : {W::kCao, W::kXun, kFirstHost, kFirstHost + 1, kFirstHost + 2, kFirstHost + 3, kFirstHost + 4,
                             kFirstHost + 5, kFirstHost + 6, kFirstHost + 7, kFirstHost + 8, kFirstHost + 9})
            zorel::test::MakeMatchAble(world.Officer(id), c.debate == 0);
        zorel::test::MakeMatchAble(world.Officer(kEnvoy), c.debate == 1);
        (void)Letter(c.kind, c.stored);
        world.SetAgreement(W::kShu, W::kWei, 0, 0);
        Negotiate();
        const bool debated = g_CurrentDebateRequest.first >= 0;
        EXPECT_EQ(debated, c.debated);
        const SMissionSettlement r = LastResult();
        EXPECT_EQ(r.finalValue, c.score);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.baseTerms, c.stored);
        EXPECT_EQ(r.host, kEnvoy);
        EXPECT_EQ(r.envoy, W::kCao);
        EXPECT_EQ(r.letter, kLetter);
        EXPECT_EQ(g_CurrentDebateRequest.missionDebate, 0) << "no negotiation scene";
    }
}

TEST_F(KoushouTest, TheDebateRequestFavoursTheSideTheScoreLeansTo) {
    // Wei's abler officer debates for the ruler; at the threshold the ruler's side is favoured.
    world.Officer(W::kXun).presentCityId = W::kChenliu;
    SetAbilities(kFirstHost, 50, 50, 90, 50);
    SetAbilities(W::kCao, 50, 50, 80, 50);
    (void)Letter(32, 3500);
    Negotiate();
    const DebateRequest d = g_CurrentDebateRequest;
    EXPECT_EQ(d.first, kFirstHost);
    EXPECT_EQ(d.second, kEnvoy);
    EXPECT_EQ(d.kind, -1);
    EXPECT_EQ(d.missionValues[0], 3500);
    EXPECT_EQ(d.advantage, -10);
    EXPECT_EQ(d.advantaged, kFirstHost);

    // Nearer the goal the handicap shrinks; a ruler abler than everyone debates himself.
    zorel::test::ClearMatchRequests();
    SetAbilities(W::kCao, 50, 50, 95, 50);
    (void)Letter(32, 4990);
    world.SetAgreement(W::kShu, W::kWei, 0, 0);  // whatever the first debate agreed
    Negotiate();
    const DebateRequest& e = g_CurrentDebateRequest;
    EXPECT_EQ(e.first, W::kCao);
    EXPECT_EQ(e.advantage, -1);
    EXPECT_EQ(e.advantaged, W::kCao);
}

TEST_F(KoushouTest, TheRepresentativeByRetainerAbilityAndRankClass) {
    SetAbilities(kFirstHost, 50, 50, 90, 50);     // rank class 8 (no merit): the ablest
    SetAbilities(kFirstHost + 1, 50, 50, 60, 50);  // rank class 0
    world.Officer(kFirstHost + 1).merit = 20000;
    const struct {
        const char* what;
        int limit;
        bool firstRetainer;
        int representative;
    } cases[] = {
        {"no limit: the ablest", 0, false, kFirstHost},
        {"below the limit of 95 only the first key retainer", 95, true, W::kXun},
        {"below the limit of 95, no key retainer: rank classes 0 and 1 still may", 95, false, kFirstHost + 1},
        {"at the limit of 90 the ablest again", 90, false, kFirstHost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GetMissionSettlements().clear();
        SetKoushouSettings({c.limit, 0});
        (void)Letter(32, 0);  // refused, the letter ends each time
        CBushou& xun = world.Officer(W::kXun);
        xun.presentCityId = c.firstRetainer ? W::kXuchang : W::kChenliu;
        SetAbilities(W::kXun, 50, 50, 10, 50);
        Negotiate();
        EXPECT_EQ(LastResult().companion, c.representative);
        xun.presentCityId = static_cast<std::uint8_t>(xun.cityId);
    }
}

TEST_F(KoushouTest, ContactsAtTheRulersSideAreTheParticipants) {
    (void)Letter(32, 0);
    CBushou& envoy = world.Officer(kEnvoy);
    // Six contacts, one of them away from the ruler; two hosts stand by as well.
    for (int s = 0; s < kSupporterSlots; ++s) SetBushouSupporterId(envoy, s, kFirstHost + 2 + s);
    world.Officer(kFirstHost + 7).presentCityId = W::kChenliu;
    for (int s = 0; s < kSupporterSlots; ++s) world.Officer(kFirstHost + 2 + s).merit = static_cast<std::uint16_t>(100 * s);
    Negotiate();
    const SMissionSettlement r = LastResult();
    int worth = 0;
    for (int s = 0; s < kSupporterSlots; ++s) worth += GetBushouWorthScore(kFirstHost + 2 + s);
    EXPECT_EQ(r.worthTotal, worth) << "every contact serving the target counts";
    EXPECT_EQ(r.finalValue, worth);
    // Five contacts at the ruler's side and one of the others fill the six seats, by worth.
    ASSERT_EQ(r.officers.size(), 6u);
    for (std::size_t i = 1; i < r.officers.size(); ++i)
        EXPECT_GE(GetBushouWorthScore(r.officers[i - 1]), GetBushouWorthScore(r.officers[i]));
    for (int s = 0; s < 5; ++s)
        EXPECT_NE(std::find(r.officers.begin(), r.officers.end(), kFirstHost + 2 + s), r.officers.end());

    // Six contacts at the ruler's side take every seat: nobody else is added.
    GetMissionSettlements().clear();
    world.Officer(kFirstHost + 7).presentCityId = W::kXuchang;
    Negotiate();
    std::vector<int> contacts;
    for (int s = 0; s < kSupporterSlots; ++s) contacts.push_back(kFirstHost + 2 + s);
    std::vector<int> seated = LastResult().officers;
    std::sort(seated.begin(), seated.end());
    EXPECT_EQ(seated, contacts);
}

TEST_F(KoushouTest, WithThePlayerAtTheTableTheNegotiationIsAScene) {
    world.SetPlayer(W::kCao);
    // The alliance's proposal text is longer than the request holds (see SetUp).
    (void)Letter(32, 0);
    // The player, at the near end of the table, agrees at once.
    InstallChoiceBoxDouble([](const char*, int, const char* const*) { return 0; });
    Negotiate();
    const DebateRequest& q = g_CurrentDebateRequest;
    EXPECT_EQ(q.missionDebate, 1);
    EXPECT_EQ(q.parties[0], W::kCao);
    EXPECT_EQ(q.parties[2], kEnvoy);
    EXPECT_EQ(q.missionValues[0], W::kCao);
    EXPECT_EQ(q.missionValues[1], W::kLiu);
    ASSERT_NE(q.letter, nullptr);
    EXPECT_EQ(q.letter->id, kLetter);
    EXPECT_EQ(q.kind, 0);
    ASSERT_NE(q.missionText, nullptr);
    const std::string proposal = q.missionText;
    EXPECT_LE(proposal.size(), 63u);
    EXPECT_EQ(proposal.size() % 2, 1u) << "cut after a whole character: " << proposal.size();
    EXPECT_EQ(proposal.substr(0, 1), "X");
    EXPECT_EQ(q.first, -1) << "no debate held";
    ASSERT_EQ(GetMissionSettlements().size(), 1u);
    EXPECT_EQ(GetMissionSettlements().front().outcome, kMissionAgreed);
    EXPECT_GT(world.Force(W::kShu).GetDiploValue1(W::kWei), 0) << "the alliance is made";
}

TEST_F(KoushouTest, WhoSpeaksBeforeTheSceneFollowsThePlayersSeat) {
    const struct {
        const char* what;
        int player;
        std::vector<std::string> speakers;
        bool visitorSound;
    } cases[] = {
        // The first key retainer at the ruler's side receives the envoy for the player as ruler.
        {"the player rules the target", W::kCao, {"Speaker 11 M12383", "Speaker 10 M12384"}, true},
        // The messenger announces the envoy to the player as the representative, who answers.
        {"the player represents the target", W::kXun, {"Speaker 971 M12369", "Speaker 11 M12379"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.SetPlayer(c.player);
        (void)Letter(32, 0);
        GetMissionSettlements().clear();
        // The scene is left unfinished at the player's first choice: nobody hears of an outcome
        // after it.
        InstallChoiceBoxDouble([](const char*, int, const char* const*) { return kChoiceNoAnswer; });
        (void)TakeMessageLog();
        (void)TakeSoundLog();
        Negotiate();
        std::vector<std::string> speakers;
        for (const std::string& line : TakeMessageLog())
            if (line.rfind("Speaker ", 0) == 0) speakers.push_back(line);
        // Those before the negotiation's own speeches.
        speakers.resize(std::min(speakers.size(), c.speakers.size()));
        EXPECT_EQ(speakers, c.speakers);
        const std::vector<std::string> sounds = TakeSoundLog();
        EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "Se 6") != sounds.end(), c.visitorSound);
        EXPECT_EQ(g_CurrentDebateRequest.missionDebate, 1);
        EXPECT_EQ(g_CurrentDebateRequest.parties[1], W::kXun);
        EXPECT_TRUE(GetMissionSettlements().empty());
    }
}

TEST_F(KoushouTest, AnAgreementIsCarriedOutAndEndsTheMission) {
    // An alliance agreed at the goal: the two forces are allied and the envoy's letter is done.
    (void)Letter(32, 5000);
    Negotiate();
    EXPECT_EQ(LastResult().outcome, kMissionAgreed);
    EXPECT_GT(world.Force(W::kShu).GetDiploValue1(W::kWei), 0);
    EXPECT_GT(world.Force(W::kWei).GetDiploValue1(W::kShu), 0);
    EXPECT_EQ(world.Officer(kEnvoy).ninmujouId, -1);

    // Goodwill agreed: the envoy waits for the answer, 30 days, 5 in the scenario of short stays.
    for (const int scenario : {0, 51}) {
        SCOPED_TRACE(scenario);
        world.Game().state.scenarioNo = static_cast<std::uint8_t>(scenario);
        world.SetDay(200);
        (void)Letter(30, 1000);
        Negotiate();
        EXPECT_EQ(LastResult().outcome, kMissionAgreed);
        const CBushou& envoy = world.Officer(kEnvoy);
        ASSERT_GE(envoy.behaviorId, 0);
        const CBushouBehavior& wait = world.Game().bushouBehaviors[static_cast<std::size_t>(envoy.behaviorId)];
        EXPECT_EQ(wait.kind, 31);
        EXPECT_EQ(wait.dueDay, scenario == 51 ? 205 : 230);
        EXPECT_EQ(envoy.ninmujouId, kLetter) << "the letter goes on";
        EndBushouBehavior(envoy.behaviorId);
    }
    world.Game().state.scenarioNo = 0;
}

TEST_F(KoushouTest, APartlyAgreedMissionGoesOnWithItsScore) {
    // An alliance met again with 960 gathered and no contacts: partly agreed, no debate. The
    // envoy keeps his letter and his score, and the mission is not done.
    (void)Letter(32, 960);
    Negotiate();
    EXPECT_EQ(LastResult().outcome, kMissionOpen);
    CBushou& envoy = world.Officer(kEnvoy);
    EXPECT_EQ(GetBushouMissionStage(envoy), 0);
    EXPECT_EQ(GetBushouMissionGathered(envoy), 960);
    EXPECT_FALSE(CompleteNinmujouIfAchieved(&envoy));
    EXPECT_EQ(envoy.ninmujouId, kLetter);
}

TEST_F(KoushouTest, ADiplomacyCommandOfTheOfficeAlwaysAnswersZero) {
    for (const int type : {235, 236, 238}) EXPECT_FALSE(RunPlayerCommand(type)) << type;
    EXPECT_TRUE(RunPlayerCommand(237)) << "no player's officer: no stay";
}

}  // namespace
}  // namespace zorel::test
