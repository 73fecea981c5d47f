// The computer forces' development: the ten-day task test, the due tests, the quotas and the
// work under way, the development runs without a dialog, and the choice of the official who
// orders a city work and of the officer who does it.
#include "rules/ai_development.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "rules/ai_city_work.h"
#include "rules/city_values.h"
#include "rules/house_rewards.h"
#include "rules/ninmujou_posts.h"
#include "rules/random.h"
#include "tests/rules/command_fixture.h"

namespace zorel::test {
namespace {

using W = World;

// Sets Xinye up with 5000 gold, above the 1250 the due tests below probe, and starts a log of
// calls.
class AiDevelopmentTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        CCity& xinye = world.City(W::kXinye);
        xinye.hanei = 1;
        xinye.kin = 5000;
        StartCallLog();
    }
    void TearDown() override {
        StopCallLog();
        CommandRulesTest::TearDown();
    }
};

// Predicts each answer by drawing the same seeded number as the rule. Abilities are numbered from
// 0 in the order of SetAbilities, so ability 2 is the third value, 60.
TEST_F(AiDevelopmentTest, TaskTestFromAbilityClosenessAndSkill) {
    // Xun: ability 2 of 60, closeness -50 toward Cao, no skill 6: task 5 needs ability 2.
    SetAbilities(W::kXun, 50, 50, 60, 50);
    world.SetIntimacyMark(W::kXun, W::kCao, -50);
    int taken = 0;
    // Twenty blocks of ten days, starting on days 0 to 190. The draw is made once, on the first
    // day of a block, and has to explain the answer both on that day and nine days later.
    for (int day = 0; day < 200; day += 10) {
        world.SetDay(day);
        const int draw = SeededRandom(100, 10, W::kXun, 5, FindBushouNinmujou(W::kXun), 0, 0);
        EXPECT_EQ(CanBushouDoAiTask(W::kXun, 5, false, false), draw < 50) << day;
        taken += draw < 50 ? 1 : 0;
        world.SetDay(day + 9);
        EXPECT_EQ(CanBushouDoAiTask(W::kXun, 5, false, false), draw < 50) << "the same answer for ten days";
    }
    // Guards the loop itself: with 0 or 20 of 20 the chance would be a constant, and the
    // comparison above would say little about the draw.
    EXPECT_GT(taken, 0);
    EXPECT_LT(taken, 20);
    EXPECT_FALSE(CanBushouDoAiTask(W::kXun, 5, true, false)) << "strict: base ability below 70";
    SetAbilities(W::kXun, 50, 50, 100, 50);
    world.SetIntimacyMark(W::kXun, W::kCao, 0);
    EXPECT_FALSE(CanBushouDoAiTask(W::kXun, 10, true, false)) << "strict: no skill 6";
    EXPECT_TRUE(CanBushouDoAiTask(W::kXun, 10, true, true));
    EXPECT_FALSE(CanBushouDoAiTask(W::kXun, 30, false, false));
    EXPECT_FALSE(CanBushouDoAiTask(1300, 5, false, false));
    EXPECT_EQ(GetAiTask(25).skill, 8);
    EXPECT_EQ(GetAiTask(19).ability, 0);
}

TEST_F(AiDevelopmentTest, DueTestsByGoldLettersAndFlags) {
    CCity& xinye = world.City(W::kXinye);
    // 1100 gold is enough for commerce alone and 1250 for the other works too, so their threshold
    // lies above 1100 and at most at 1250.
    xinye.kin = 1100;
    EXPECT_TRUE(IsCityShougyouDue(W::kXinye));
    EXPECT_FALSE(IsCityNougyouDue(W::kXinye));
    EXPECT_FALSE(IsCityBunkaDue(W::kXinye));
    EXPECT_FALSE(IsCityMinshinDue(W::kXinye));
    EXPECT_FALSE(IsCityKunrenDue(W::kXinye, 3));
    xinye.kin = 1250;
    EXPECT_TRUE(IsCityNougyouDue(W::kXinye));
    EXPECT_TRUE(IsCityBunkaDue(W::kXinye));
    EXPECT_TRUE(IsCityMinshinDue(W::kXinye));
    EXPECT_TRUE(IsCityKunrenDue(W::kXinye, 1));
    // Bit n of the first byte is rule flag n, so 0x01 sets flag 0. Agriculture stays due with the
    // same gold, which shows that the flag and not the treasury stopped commerce.
    world.Game().state.scenarioFlagBits[0] = 0x01;  // rule flag 0 stops commerce
    EXPECT_FALSE(IsCityShougyouDue(W::kXinye));
    EXPECT_TRUE(IsCityNougyouDue(W::kXinye));
    // Cleared again, or commerce would stay refused by the flag and its letter check further down
    // would pass for the wrong reason.
    world.Game().state.scenarioFlagBits[0] = 0;
    // Kind 0 asks about one training figure, kind 3 about all three: with two of them at the 3000
    // limit, the third still keeps it due.
    xinye.yariJukuren = 3000;
    xinye.kibaJukuren = 3000;
    EXPECT_FALSE(IsCityKunrenDue(W::kXinye, 0)) << "at the last step";
    EXPECT_TRUE(IsCityKunrenDue(W::kXinye, 3)) << "bow still has room";
    // Everyone in Xinye carries a letter: nothing is due.
    world.GiveLetter(2600, 20, {W::kLiu});
    world.GiveLetter(2601, 20, {W::kGuan});
    world.GiveLetter(2602, 20, {W::kZhang});
    EXPECT_FALSE(IsCityShougyouDue(W::kXinye));
    EXPECT_FALSE(IsCityNougyouDue(W::kXinye));
    EXPECT_FALSE(IsCityBunkaDue(W::kXinye));
    EXPECT_FALSE(IsCityMinshinDue(W::kXinye));
    EXPECT_FALSE(IsCityKunrenDue(W::kXinye, 3));
    EXPECT_FALSE(IsCityShougyouDue(60));
}

TEST_F(AiDevelopmentTest, EachRuleFlagStopsItsOwnKind) {
    world.City(W::kXinye).kin = 5000;
    // Flags 0-4 stop commerce, agriculture, culture, training and public support, in this order.
    const std::array<bool (*)(int), 5> due = {
        IsCityShougyouDue, IsCityNougyouDue, IsCityBunkaDue, [](int c) { return IsCityKunrenDue(c, 3); },
        IsCityMinshinDue};
    // Sets one flag at a time and asks all five kinds, 25 answers in all. Flag 3 is 1 << 3 = 0x08
    // and must stop entry 3, training, and no other, so the array has to stay in flag order.
    for (int flag = 0; flag < 5; ++flag) {
        world.Game().state.scenarioFlagBits[0] = static_cast<std::uint8_t>(1u << flag);
        for (int kind = 0; kind < 5; ++kind) {
            EXPECT_EQ(due[static_cast<std::size_t>(kind)](W::kXinye), kind != flag) << "flag " << flag << " kind " << kind;
        }
    }
    world.Game().state.scenarioFlagBits[0] = 0;
}

TEST_F(AiDevelopmentTest, WorkUnderWayInLetters) {
    CNinmujou& trade = world.GiveLetter(2600, 0, {W::kGuan});
    trade.SetTargetWord(1, W::kXuchang);
    trade.SetGoalWord(0, 300);
    Rec(W::kGuan)->missionValue[0] = 100;
    // In a training letter word 0 of the target is the city and word 1 the kind, so kind 2 finds
    // its 500 and kind 1 finds nothing.
    CNinmujou& train = world.GiveLetter(2601, 11, {W::kZhang});
    train.SetTargetWord(0, W::kXinye);
    train.SetTargetWord(1, 2);
    train.SetGoalWord(0, 500);
    Rec(W::kZhang)->missionValue[0] = -1;
    // A commerce letter counts when it names another city (so the rule has it).
    EXPECT_EQ(GetCityShougyouUnderWay(W::kXinye), 200);
    trade.SetTargetWord(1, W::kXinye);
    EXPECT_EQ(GetCityShougyouUnderWay(W::kXinye), 0);
    EXPECT_EQ(GetCityKunrenUnderWay(W::kXinye, 2), 500) << "a progress of -1 counts as 0";
    EXPECT_EQ(GetCityKunrenUnderWay(W::kXinye, 1), 0);
    // 500 - 700 would be -200, but the result stops at 0.
    Rec(W::kZhang)->missionValue[0] = 700;
    EXPECT_EQ(GetCityKunrenUnderWay(W::kXinye, 2), 0) << "past the goal counts nothing";
    EXPECT_EQ(GetCityNougyouUnderWay(60), 0);
}

// A quota is the target minus the city's present figure and stops at 0. The objective is looked up
// in the city, then its corps, then its force: kind 0 passes the question up, while kind 2 or 5 on
// the city ends the search.
TEST_F(AiDevelopmentTest, QuotasFromTheObjectives) {
    CCity& xinye = world.City(W::kXinye);
    CGundan& corps = world.Corps(W::kShuMain);
    CForce& shu = world.Force(W::kShu);
    xinye.shougyou = 400;
    corps.cityList.Clear();
    (void)corps.cityList.Add(W::kXinye);
    // A corps following a force whose objective is military: no domestic quota.
    xinye.policyKind = 0;
    corps.policyKind = 0;
    shu.policyKind = 3;
    shu.policyTarget = {5000, 5000, 5000, 5000, 5000};
    EXPECT_EQ(GetCityShougyouQuota(W::kXinye), 0);
    EXPECT_EQ(GetCityKunrenQuota(W::kXinye, 0), 5000 - GetCityJukuren(&xinye, 0));
    shu.policyKind = 2;
    EXPECT_EQ(GetCityShougyouQuota(W::kXinye), 5000 - GetCityShougyou(&xinye));
    // The corps now has an objective of its own, so its 1000 replaces the force's 5000; the first
    // of the five targets is the one for commerce.
    corps.policyKind = 2;
    corps.policyTarget = {1000, 0, 0, 0, 0};
    EXPECT_EQ(GetCityShougyouQuota(W::kXinye), 1000 - GetCityShougyou(&xinye));
    xinye.policyKind = 2;
    xinye.policyTarget = {100, 0, 0, 0, 0};
    EXPECT_EQ(GetCityShougyouQuota(W::kXinye), 0) << "already above the city's own objective";
    xinye.policyKind = 5;
    EXPECT_EQ(GetCityShougyouQuota(W::kXinye), 0);
    EXPECT_EQ(GetCityShougyouQuota(W::kLuoyang), 0) << "no force";
}

TEST_F(AiDevelopmentTest, DevelopmentRunsWithExactlyOneWorker) {
    RunAiShougyou(W::kGuan, W::kXinye, {Rec(W::kZhang)});
    // Two workers, no worker and city 60 each have to leave no trace. That the training order
    // lands in letter 28, right after the commerce order in 27, shows that none of the three took
    // a letter.
    RunAiMinshin(W::kGuan, W::kXinye, {Rec(W::kZhang), Rec(W::kGuan)});
    RunAiNougyou(W::kGuan, W::kXinye, {});
    RunAiBunka(W::kGuan, 60, {Rec(W::kZhang)});
    RunAiKunren(W::kGuan, W::kXinye, {Rec(W::kZhang)}, 1);
    EXPECT_TRUE(TakeCallLog().empty());
    const CNinmujou& letter = world.Game().ninmujous[27];
    EXPECT_EQ(letter.letterKind, 0) << "the commerce order's letter, Guan's";
    EXPECT_EQ(letter.bushouId[0], W::kZhang);
    const CNinmujou& training = world.Game().ninmujous[28];
    EXPECT_EQ(training.letterKind, 11);
    EXPECT_EQ(training.targetWord[1], 1) << "cavalry";
    EXPECT_EQ(world.Officer(W::kZhang).ninmujouId, 28);
    // Makes both letters free again. The id is written back after Clear, and Zhang's own link is
    // cut as well, since letter and officer point at each other.
    const auto freeLetters = [&] {
        for (std::size_t l : {27u, 28u}) {
            world.Game().ninmujous[l].Clear();
            world.Game().ninmujous[l].id = static_cast<std::uint16_t>(l);
        }
        world.Officer(W::kZhang).ninmujouId = -1;
    };
    freeLetters();
    CCity& xinye = world.City(W::kXinye);
    xinye.yariJukuren = 3000;
    xinye.kibaJukuren = 3000;
    xinye.yumiJukuren = 3000;
    RunAiKunren(W::kGuan, W::kXinye, {Rec(W::kZhang)}, 3);
    EXPECT_TRUE(TakeCallLog().empty()) << "every kind trained to 3000";
    // Spear 3000, cavalry 1500, bow 2500: cavalry is the one below 2000, so kind 1 is ordered.
    // Finding it in letter 27 also shows that the run at full training took none.
    xinye.kibaJukuren = 1500;
    xinye.yumiJukuren = 2500;
    RunAiKunren(W::kGuan, W::kXinye, {Rec(W::kZhang)}, 3);
    EXPECT_TRUE(TakeCallLog().empty());
    EXPECT_EQ(world.Game().ninmujous[27].targetWord[1], 1) << "the kind below 2000";
    freeLetters();
}

// Xinye's officers for the assignment: 60, 61 and 62 its second, third and first key
// retainers; Guan and Zhang are out on letters unless a test needs them.
class CityWorkTest : public AiDevelopmentTest {
protected:
    // Key retainer slots count from 0: slot 0 is the first key retainer (62), slot 1 the second
    // (60) and slot 2 the third (61).
    void SetUp() override {
        AiDevelopmentTest::SetUp();
        for (int id : {60, 61, 62}) world.AddServing(id, W::kShuMain, W::kXinye);
        world.MakeCityJuushin(W::kXinye, 1, 60);
        world.MakeCityJuushin(W::kXinye, 2, 61);
        world.MakeCityJuushin(W::kXinye, 0, 62);
        world.City(W::kXinye).shougyou = 0;
    }
    // A retainer who always, or never, passes his ten-day chance.
    void Keen(int id, bool keen) {
        SetAbilities(id, keen ? 100 : 1, keen ? 100 : 1, keen ? 100 : 1, keen ? 100 : 1);
        world.SetIntimacyMark(id, W::kGuan, keen ? 100 : -100);
    }
};

TEST_F(CityWorkTest, BestWorkerByGainThenTheWeakerAllRounder) {
    world.GiveLetter(2700, 20, {W::kGuan});
    world.GiveLetter(2701, 20, {W::kZhang});
    std::vector<CBushou*> worker;
    int gain = -1;
    // 60 brings one point more (ability 3 of 63 against 60), however strong he is otherwise.
    SetAbilities(60, 100, 100, 100, 63);
    SetAbilities(61, 1, 1, 1, 60);
    SetAbilities(62, 1, 1, 1, 1);
    EXPECT_TRUE(PickBestCityWorker(&gain, worker, 62, W::kXinye, 0, 0, 0));
    EXPECT_EQ(worker, std::vector<CBushou*>{Rec(60)});
    EXPECT_EQ(gain, 31);
    // Equal gains: the lower ability sum.
    SetAbilities(60, 100, 100, 100, 60);
    // Both gain 30, and the ability sums are 360 for officer 60 against 63 for officer 61, so the
    // weaker man goes.
    EXPECT_TRUE(PickBestCityWorker(&gain, worker, 62, W::kXinye, 0, 0, 0));
    EXPECT_EQ(worker, std::vector<CBushou*>{Rec(61)});
    EXPECT_EQ(gain, 30);
    // A full tie: the earlier in the list.
    SetAbilities(60, 1, 1, 1, 60);
    EXPECT_TRUE(PickBestCityWorker(&gain, worker, 62, W::kXinye, 0, 0, 0));
    EXPECT_EQ(worker, std::vector<CBushou*>{Rec(60)});
    // With 5 in place of the first 0 nobody is found: the answer is false and both outputs are
    // reset, so the worker of the call before does not linger.
    EXPECT_FALSE(PickBestCityWorker(&gain, worker, 62, W::kXinye, 5, 0, 0));
    EXPECT_TRUE(worker.empty());
    EXPECT_EQ(gain, 0);
}

TEST_F(CityWorkTest, ThePlayerInTheStreetsIsNeverTheWorker) {
    world.GiveLetter(2700, 20, {W::kGuan});
    for (int id : {60, 61, 62}) SetAbilities(id, 1, 1, 1, 1);
    SetAbilities(W::kZhang, 100, 100, 100, 100);
    world.SetPlayer(W::kZhang);
    SetPlayerNextMissionDay(0);
    std::vector<CBushou*> worker;
    int gain = 0;
    EXPECT_TRUE(PickBestCityWorker(&gain, worker, 62, W::kXinye, 0, 0, 0));
    EXPECT_EQ(worker, std::vector<CBushou*>{Rec(W::kZhang)});
    // Being the player did not bar Zhang above; location kind 1 does. The call still succeeds
    // because 60 to 62 remain.
    world.Officer(W::kZhang).SetLocationKind(1);
    EXPECT_TRUE(PickBestCityWorker(&gain, worker, 62, W::kXinye, 0, 0, 0));
    EXPECT_NE(worker, std::vector<CBushou*>{Rec(W::kZhang)});
}

// The steps build on each other: an official made unwilling stays so, and the next in line is
// reached only because those before him have dropped out.
TEST_F(CityWorkTest, TheOfficialOrder) {
    for (int id : {60, 61, 62}) Keen(id, true);
    std::vector<CBushou*> worker;
    int gain = 0;
    EXPECT_EQ(PlanCityWorkAssignment(worker, &gain, W::kXinye, 0, 0), 60) << "domestic: the second key retainer";
    EXPECT_EQ(worker.size(), 1u);
    EXPECT_GT(gain, 0);
    EXPECT_EQ(PlanCityWorkAssignment(worker, &gain, W::kXinye, 4, 3), 61) << "military: the third";
    EXPECT_EQ(PlanCityWorkAssignment(worker, &gain, W::kXinye, 0, 5), 62) << "another task: the first";
    Keen(60, false);
    EXPECT_EQ(PlanCityWorkAssignment(worker, &gain, W::kXinye, 0, 0), 62) << "the second fails his chance";
    Keen(62, false);
    EXPECT_EQ(PlanCityWorkAssignment(worker, &gain, W::kXinye, 0, 0), W::kGuan) << "then the governor";
    world.GiveLetter(2702, 20, {W::kGuan});
    // Guan may still order while he holds a letter; make his seat's letters used instead.
    UseLetter(W::kXinye * 9 + 0);
    // With both letters of the governor's seat taken he has none left to write the order in, so
    // the ruler follows.
    UseLetter(W::kXinye * 9 + 1);
    EXPECT_EQ(PlanCityWorkAssignment(worker, &gain, W::kXinye, 0, 0), W::kLiu) << "the ruler last";
    // Luoyang has no force and so no official to ask: -1, with the worker and gain of the last
    // plan wiped.
    EXPECT_EQ(PlanCityWorkAssignment(worker, &gain, W::kLuoyang, 0, 0), -1);
    EXPECT_TRUE(worker.empty());
    EXPECT_EQ(gain, 0);
}

}  // namespace
}  // namespace zorel::test
