// The amounts of a mission by the letter's kind and the band just below it that goes to a debate;
// the opening answer of a computer envoy; and each outcome applied to the records.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "data/bushou.h"
#include "data/bushou_behavior.h"
#include "data/force.h"
#include "data/ninmujou.h"
#include "events/debate/mission_outcome.h"
#include "events/debate/debate_manager.h"
#include "rules/bushou_work.h"
#include "rules/city_lists.h"
#include "rules/command_state.h"
#include "tests/rules/command_fixture.h"
#include "turn/bushou_behavior.h"

namespace {

using W = zorel::test::World;

TEST(MissionOutcomeTest, AmountsAndTheDebateBandByKind) {
    const struct {
        int kind;
        int amount;
        int threshold;
    } amounts[] = {{29, 0, 0},       {30, 1000, 700},  {31, 3000, 2100}, {32, 5000, 3500},
                   {33, 4000, 2800}, {34, 3000, 2100}, {35, 5000, 3500}, {36, 0, 0}};
    for (const auto& a : amounts) {
        EXPECT_EQ(GetMissionAmount(a.kind), a.amount) << a.kind;
        EXPECT_EQ(GetMissionThreshold(a.kind), a.threshold) << a.kind;
    }
    const struct {
        int value;
        int kind;
        bool near;
    } band[] = {{2100, 31, true}, {2099, 31, false}, {2999, 31, true}, {3000, 31, false}, {700, 30, false},
                {999, 30, false}, {3500, 35, true},  {0, 40, false},   {-1, 40, false}};
    CNinmujou letter;
    for (const auto& b : band) {
        letter.letterKind = static_cast<std::uint8_t>(b.kind);
        EXPECT_EQ(IsMissionValueNearAmount(b.value, &letter), b.near) << b.value << " " << b.kind;
    }
    EXPECT_FALSE(IsMissionValueNearAmount(2500, nullptr));
}

// Zhang of Shu holds the mission letter and is its host; Cao, Wei's ruler, is its envoy and Xun
// his companion. Shu has five pacts with Wei; the letter may draw on three of them.
class MissionOutcomeWorldTest : public zorel::test::CommandRulesTest {
protected:
    static constexpr int kLetter = 40;
    static constexpr int kPacts = 5;

    void SetUp() override {
        CommandRulesTest::SetUp();
        SetMissionNegotiationValue(0);
    }
    void TearDown() override {
        SetMissionNegotiationValue(0);
        CommandRulesTest::TearDown();
    }
    CNinmujou& Letter(int kind, int pactsDrawn = 3) {
        CNinmujou& l = world.GiveLetter(kLetter, kind, {W::kZhang});
        l.SetTargetWord(0, W::kWei);
        l.SetTargetWord(1, pactsDrawn);
        l.SetTargetWord(2, 0);
        l.SetTargetWord(3, 1);
        CBushou& host = world.Officer(W::kZhang);
        SetBushouMissionStage(host, 0);
        SetBushouMissionGathered(host, 0);
        host.SetMissionProgress(77);
        host.repute.fill(0);
        (void)world.Force(W::kShu).SetDiploValue3(W::kWei, kPacts);
        return l;
    }
    void Apply(int outcome, int base, int finalValue, int worth, const CNinmujou* letter) {
        ApplyMissionOutcome({W::kZhang, W::kCao, W::kXun}, outcome, base, finalValue, worth, W::kZhang, W::kCao, W::kXun,
                            letter);
    }
    [[nodiscard]] int Pacts() { return world.Force(W::kShu).GetDiploValue3(W::kWei); }
};

TEST_F(MissionOutcomeWorldTest, AnAgreementScoresTheHostAndSpendsThePacts) {
    const struct {
        int kind;
        int drawn;  // the pacts the letter may draw on
        int base;
        int score;  // (amount - (base + used pacts x 1500)) x 50 / amount + 50
        int pacts;  // left afterwards
    } cases[] = {
        {31, 3, 0, 25, 2}, {32, 3, 0, 55, 2}, {33, 3, 0, 44, 2}, {34, 3, 600, 15, 2},
        {32, 3, 6000, -5, 2},      // terms beyond the amount: below 0, the score stays but renown moves
        {32, -1, 0, 100, kPacts},  // no pact drawn on
        // A surrender advice never lowers the pacts, and draws on them as they come (the pacts
        // are not looked at after it: the advice ends Shu).
        {35, -1, 0, 115, -1},
    };
    // The player's officer as the host keeps his letter, and with it the score, to see.
    world.SetPlayer(W::kZhang);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        SCOPED_TRACE(c.base);
        const CNinmujou& l = Letter(c.kind, c.drawn);
        Apply(kMissionAgreed, c.base, 0, 0, &l);
        const CBushou& host = world.Officer(W::kZhang);
        EXPECT_EQ(host.GetMissionProgress(), c.score >= 0 ? c.score : 77);
        if (c.pacts >= 0) {
            EXPECT_EQ(Pacts(), c.pacts);
        }
        const WorkGain gain = GetWorkRenownGain(c.kind, c.score, -1, 0, 1);
        if (gain.index >= 0 && gain.index <= 2) {
            EXPECT_EQ(host.repute[static_cast<std::size_t>(gain.index)], gain.amount * 10 / 1000);
        }
        EXPECT_EQ(GetBushouMissionStage(host), 2);
        EXPECT_EQ(host.ninmujouId, kLetter);
        // Everyone at the table met.
        EXPECT_TRUE(host.KnowsBushou(W::kXun));
        EXPECT_TRUE(world.Officer(W::kXun).KnowsBushou(W::kZhang));
        EXPECT_TRUE(world.Officer(W::kCao).KnowsBushou(W::kXun));
    }
}

TEST_F(MissionOutcomeWorldTest, AComputerHostsAgreedLetterIsDone) {
    world.SetPlayer(W::kCao);
    const CNinmujou& l = Letter(32);
    Apply(kMissionAgreed, 0, 0, 0, &l);
    EXPECT_GT(world.Force(W::kShu).GetDiploValue1(W::kWei), 0) << "the alliance is made";
    EXPECT_EQ(world.Officer(W::kZhang).ninmujouId, -1);
}

TEST_F(MissionOutcomeWorldTest, AgreedGoodwillWaitsForTheAnswer) {
    for (const int scenario : {0, 51}) {
        SCOPED_TRACE(scenario);
        world.Game().state.scenarioNo = static_cast<std::uint8_t>(scenario);
        world.SetDay(200);
        const CNinmujou& l = Letter(30);
        Apply(kMissionAgreed, 0, 0, 0, &l);
        const CBushou& host = world.Officer(W::kZhang);
        EXPECT_EQ(GetBushouMissionStage(host), 0);
        EXPECT_EQ(host.GetMissionProgress(), 77) << "goodwill is not scored";
        EXPECT_EQ(Pacts(), kPacts);
        EXPECT_EQ(host.ninmujouId, kLetter) << "the letter goes on";
        ASSERT_GE(host.behaviorId, 0);
        const CBushouBehavior& wait = world.Game().bushouBehaviors[static_cast<std::size_t>(host.behaviorId)];
        EXPECT_EQ(wait.kind, 31);
        EXPECT_EQ(wait.startDay, 200);
        EXPECT_EQ(wait.dueDay, scenario == 51 ? 205 : 230);
        EndBushouBehavior(host.behaviorId);
    }
    world.Game().state.scenarioNo = 0;
}

TEST_F(MissionOutcomeWorldTest, ARefusalEndsTheMissionAndAnOpenEndKeepsWhatIsLeft) {
    world.SetPlayer(W::kCao);
    const CNinmujou& refused = Letter(32);
    Apply(kMissionRefused, 0, 0, 0, &refused);
    EXPECT_EQ(world.Officer(W::kZhang).ninmujouId, -1) << "refused, the letter is done";
    EXPECT_EQ(Pacts(), kPacts);

    const struct {
        int finalValue;
        int worth;
        int kept;
    } open[] = {{1000, 200, 800}, {100, 300, 0}, {40000, 0, 123}};
    for (const auto& o : open) {
        SCOPED_TRACE(o.finalValue);
        const CNinmujou& l = Letter(32);
        SetBushouMissionGathered(world.Officer(W::kZhang), 123);
        Apply(kMissionOpen, 0, o.finalValue, o.worth, &l);
        EXPECT_EQ(GetBushouMissionStage(world.Officer(W::kZhang)), 0);
        EXPECT_EQ(GetBushouMissionGathered(world.Officer(W::kZhang)), o.kept);
        EXPECT_EQ(world.Officer(W::kZhang).ninmujouId, kLetter);
    }
}

TEST_F(MissionOutcomeWorldTest, ALetterOfNoMissionKindStaysOpen) {
    // Its amount is 0: nothing is scored against it.
    CNinmujou& l = Letter(32);
    l.letterKind = 40;
    Apply(kMissionAgreed, 0, 500, 100, &l);
    const CBushou& host = world.Officer(W::kZhang);
    EXPECT_EQ(GetBushouMissionStage(host), 0);
    EXPECT_EQ(GetBushouMissionGathered(host), 400);
    EXPECT_EQ(host.GetMissionProgress(), 77);
    EXPECT_EQ(Pacts(), kPacts);
    EXPECT_EQ(DecideMissionAnswer(W::kCao, W::kXun, W::kLiu, W::kZhang, &l), kMissionOpen);
}

TEST_F(MissionOutcomeWorldTest, TheOpeningAnswer) {
    CNinmujou& l = Letter(32);
    // The negotiation has not reached the amount yet, then it has.
    SetMissionNegotiationValue(4999);
    EXPECT_EQ(DecideMissionAnswer(W::kCao, W::kXun, W::kLiu, W::kZhang, &l), kMissionOpen);
    SetMissionNegotiationValue(5000);
    EXPECT_EQ(DecideMissionAnswer(W::kCao, W::kXun, W::kLiu, W::kZhang, &l), kMissionAgreed);
    // The envoy's grudge against the addressed officer or the host refuses at once.
    for (const int grudge : {W::kLiu, W::kZhang}) {
        world.SetGrudge(W::kCao, grudge);
        EXPECT_EQ(DecideMissionAnswer(W::kCao, W::kXun, W::kLiu, W::kZhang, &l), kMissionRefused) << grudge;
    }
    world.SetGrudge(W::kCao, -1);
    // A surrender advice among computer officers goes by its rating against the letter's bar.
    l.letterKind = 35;
    l.SetLetterByte(127);
    EXPECT_EQ(DecideMissionAnswer(W::kCao, W::kXun, W::kLiu, W::kZhang, &l), kMissionRefused);
    l.letterByte = -1;
    EXPECT_EQ(DecideMissionAnswer(W::kCao, W::kXun, W::kLiu, W::kZhang, &l), kMissionAgreed);
    // With the player's officer in the mission it goes by the negotiation instead.
    world.SetPlayer(W::kXun);
    SetMissionNegotiationValue(0);
    EXPECT_EQ(DecideMissionAnswer(W::kCao, W::kXun, W::kLiu, W::kZhang, &l), kMissionOpen);
}

// Between computer officers a surrender advice goes by how strongly the envoy's force (Wei)
// stands over the host's (Shu): the stronger envoy's advice is taken, the weaker one's refused.
TEST_F(MissionOutcomeWorldTest, ASurrenderAdviceIsTakenFromTheStrongerForceOnly) {
    // Xinye and Xuchang lie next to each other: the two forces border.
    world.City(W::kXinye).neighbourCityId[0] = W::kXuchang;
    world.City(W::kXuchang).neighbourCityId[0] = W::kXinye;
    RebuildCityRinsetsuList(&world.City(W::kXinye));
    RebuildCityRinsetsuList(&world.City(W::kXuchang));
    struct Case {
        const char* what;
        int weiSoldiers;
        int shuSoldiers;
        int caoAchievement;
        int liuAchievement;
        int answer;
    };
    const Case cases[] = {
        {"the envoy's force overwhelms the host's", 50000, 1000, 5000, 100, kMissionAgreed},
        {"the host's force overwhelms the envoy's", 1000, 50000, 100, 5000, kMissionRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CNinmujou& l = Letter(35);
        l.SetLetterByte(50);
        world.City(W::kXuchang).heiJinkou = c.weiSoldiers;
        world.City(W::kXinye).heiJinkou = c.shuSoldiers;
        world.Officer(W::kCao).intimacyTotal = static_cast<std::uint16_t>(c.caoAchievement);
        world.Officer(W::kLiu).intimacyTotal = static_cast<std::uint16_t>(c.liuAchievement);
        EXPECT_EQ(DecideMissionAnswer(W::kCao, W::kXun, W::kLiu, W::kZhang, &l), c.answer);
    }
}

}  // namespace
