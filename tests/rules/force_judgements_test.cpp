// The force-level judgements: aggression, the march bound of an attack, the strength already
// brought against a city and the daily chance gates.
#include <gtest/gtest.h>

#include <vector>

#include "rules/city_front.h"
#include "rules/force_judgements.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

// Pins down the judgements a force draws from its ruler's aggression, option 0 and whether the
// player serves in it. The setters change these inputs between calls and a value stays until it is
// overwritten, so the order of the lines within a test matters. The route bound is compared with a
// table, the strength on a city with the sortie rule's own result, and the chance gates are run
// over many days. Tests that depend on the ruler's aggression add the third force first, because
// with two forces left it is overridden.
class ForceJudgementsTest : public RulesWorldTest {
protected:
    static constexpr int kThird = 2;
    static constexpr int kThirdRuler = 60;
    // A third force with a ruler, so that the last-two-forces rule stays out of the way.
    void AddThirdForce() {
        world.AddForce(kThird);
        world.AddCorps(3, kThird);
        world.AddCity(5, 3);
        world.AddServing(kThirdRuler, 3, 5);
        // The ruler is what makes the force count: the aggression test later clears rulerId alone
        // and is down to two forces.
        world.MakeRuler(kThird, kThirdRuler);
    }
    void SetOption0(int v) { world.Game().state.option[0] = static_cast<std::uint8_t>(v); }
    // Stored without a range check, so a test can write 7 and see how the rule treats it.
    void SetAggression(int officerId, int v) { world.Officer(officerId).profileCodeE = static_cast<std::uint8_t>(v); }
    CForce* Wei() { return &world.Force(W::kWei); }
};

TEST_F(ForceJudgementsTest, AggressionIsTheRulersUnlessFewForcesRemainOrAFixedOfficerServes) {
    AddThirdForce();
    SetAggression(W::kCao, 1);
    EXPECT_EQ(GetForceThreatClass(Wei()), 1);
    SetAggression(W::kCao, 2);
    SetOption0(1);
    EXPECT_EQ(GetForceEffectiveAggression(Wei()), 3) << "2 and the option";
    // With the player in Wei the class is 3 and the addition 2. Option 1 is still set but no
    // longer decides the sum, which would otherwise be 3 + 1 = 4.
    world.SetPlayer(W::kXun);
    EXPECT_EQ(GetForceEffectiveAggression(Wei()), 5) << "3 and 2 for the player's force";
    EXPECT_EQ(GetForceEffectiveAggression(nullptr), 0);
    world.SetPlayer(TestWorld::kNone);
    // This 7 stays in place for the next checks on Wei, so each 3 they expect must come from the
    // player or from officer 220, not from the ruler.
    SetAggression(W::kCao, 7);
    EXPECT_EQ(GetForceThreatClass(Wei()), 0) << "a byte above 3 counts as nothing";
    world.SetPlayer(W::kXun);
    EXPECT_EQ(GetForceThreatClass(Wei()), 3) << "the player's force";
    // The player is taken out before officer 220 joins, or his presence alone would explain the 3.
    world.SetPlayer(TestWorld::kNone);
    world.AddServing(220, W::kWeiMain, W::kXuchang);
    EXPECT_EQ(GetForceThreatClass(Wei()), 3) << "officer 220 in force 0";
    world.AddServing(283, W::kWeiMain, W::kXuchang);
    SetAggression(W::kLiu, 0);
    EXPECT_EQ(GetForceThreatClass(&world.Force(W::kShu)), 0) << "officer 283 counts only in force 1";
    // Without this ruler only Wei and Shu remain, and Shu's class becomes 3 although its ruler's
    // own byte says 1.
    world.Force(kThird).rulerId = 0xFFFF;
    SetAggression(W::kLiu, 1);
    EXPECT_EQ(GetForceThreatClass(&world.Force(W::kShu)), 3) << "two forces left";
    EXPECT_EQ(GetForceThreatClass(&world.Force(kThird)), 0) << "no ruler";
    EXPECT_EQ(GetForceThreatClass(nullptr), 0);

}

TEST_F(ForceJudgementsTest, RouteBoundByOptionAndAggressionCappedBesideAHostileCity) {
    AddThirdForce();
    // Rows are the option and columns the aggression: option 1 with aggression 2 gives 20.
    const int table[3][4] = {{5, 7, 10, 15}, {10, 15, 20, 30}, {10, 20, 30, 60}};
    CCity* own = &world.City(W::kChenliu);
    CCity* foreign = &world.City(W::kXinye);
    CCity* quiet = &world.City(W::kPuyang);
    CCity* front = &world.City(W::kXuchang);
    // Makes Xuchang the neighbour of Shu's Xinye, and so the city that triggers the cap; Puyang is
    // the counterpart without it.
    front->neighbourCityId[0] = W::kXinye;
    for (int option = 0; option < 3; ++option) {
        SetOption0(option);
        for (int aggression = 0; aggression < 4; ++aggression) {
            SCOPED_TRACE(testing::Message() << "option " << option << " aggression " << aggression);
            SetAggression(W::kCao, aggression);
            const int t = table[option][aggression];
            EXPECT_EQ(GetForceAttackRouteBound(Wei(), own, nullptr), t);
            EXPECT_EQ(GetForceAttackRouteBound(Wei(), own, quiet), t);
            // For a city of another force the table plays no part: the bound is 60, or 35 beside a
            // hostile city.
            EXPECT_EQ(GetForceAttackRouteBound(Wei(), foreign, quiet), 60);
            EXPECT_EQ(GetForceAttackRouteBound(Wei(), foreign, front), 35);
            // The cap only lowers a bound. Option 2 with aggression 3 falls from 60 to 35, while
            // option 1 with aggression 3 stays at 30.
            EXPECT_EQ(GetForceAttackRouteBound(Wei(), own, front), std::min(t, 35));
        }
    }
    EXPECT_EQ(GetForceAttackRouteBound(nullptr, own, nullptr), 0);
    EXPECT_EQ(GetForceAttackRouteBound(Wei(), nullptr, nullptr), 0);
}

TEST_F(ForceJudgementsTest, StrengthOnACityIsTheGivenOrTheCandidatesSorties) {
    world.City(W::kXuchang).heiJinkou = 20000;
    world.City(W::kXuchang).hyourou = 100000;
    CCity* target = &world.City(W::kXinye);
    const int sortie = GetCitySortieTroops(&world.City(W::kXuchang), target, W::kCao, false, -1);
    // Without a sortie above zero, the comparisons below could pass by matching 0 with 0.
    ASSERT_GT(sortie, 0);
    const std::vector<SAttackCandidate> candidates{{&world.City(W::kXuchang), W::kCao}, {&world.City(W::kLuoyang), W::kCao}};
    // Two candidates are given, yet the total equals Xuchang's sortie alone, so Luoyang adds
    // nothing.
    EXPECT_EQ(GetAttackStrengthOnCity(Wei(), target, &candidates, 0), sortie);
    EXPECT_EQ(GetAttackStrengthOnCity(Wei(), target, &candidates, 1234), 1234) << "a given strength replaces the candidates";
    EXPECT_EQ(GetAttackStrengthOnCity(Wei(), target, nullptr, 0), 0);
    // A missing force gives 0 even though a strength of 5 is passed in.
    EXPECT_EQ(GetAttackStrengthOnCity(nullptr, target, &candidates, 5), 0);
}

TEST_F(ForceJudgementsTest, ChanceGatesHoldForTheDayAndPassWhereCertain) {
    AddThirdForce();
    world.Game().algoTypes[1].id = 1;
    // Type 1 has its flag B set and leaves the gate to chance; type 2 has it clear and passes on
    // every day tried.
    world.Game().algoTypes[1].valueB = 1;
    world.Game().algoTypes[2].id = 2;
    world.Game().algoTypes[2].valueB = 0;
    SetForceAlgoType(*Wei(), 1);
    SetOption0(0);
    SetAggression(W::kCao, 1);
    int optionPasses = 0, aggressionPasses = 0, algoPasses = 0;
    const int kDays = 200;
    for (int day = 0; day < kDays; ++day) {
        world.SetDay(day);
        const bool option = PassesForceOptionChance(Wei());
        const bool aggression = PassesForceAggressionChance(Wei());
        const bool algo = PassesForceAlgoChance(Wei(), 7);
        // Asks again on the same day: the answer must hold, so a gate that drew a new random
        // number on each call would fail here.
        for (int again = 0; again < 3; ++again) {
            ASSERT_EQ(PassesForceOptionChance(Wei()), option) << day;
            ASSERT_EQ(PassesForceAggressionChance(Wei()), aggression) << day;
            ASSERT_EQ(PassesForceAlgoChance(Wei(), 7), algo) << day;
        }
        optionPasses += option;
        aggressionPasses += aggression;
        algoPasses += algo;
    }
    // 40 %, 50 % and 50 %: never all or none over so many days.
    for (const int passes : {optionPasses, aggressionPasses, algoPasses}) {
        EXPECT_GT(passes, 0);
        EXPECT_LT(passes, kDays);
    }
    // The highest option and aggression together with type 2 make all three gates certain, so a
    // single refusal in 200 days fails the test.
    SetOption0(2);
    SetAggression(W::kCao, 3);
    SetForceAlgoType(*Wei(), 2);
    for (int day = 0; day < kDays; ++day) {
        world.SetDay(day);
        ASSERT_TRUE(PassesForceOptionChance(Wei())) << day;
        ASSERT_TRUE(PassesForceAggressionChance(Wei())) << day;
        ASSERT_TRUE(PassesForceAlgoChance(Wei(), 7)) << "flag B clear";
    }
    // Back to the values that left the gates to chance above, so that passing on each of the 30
    // days is owed to the player's presence in Wei.
    SetOption0(0);
    SetAggression(W::kCao, 1);
    SetForceAlgoType(*Wei(), 1);
    world.SetPlayer(W::kXun);
    for (int day = 0; day < 30; ++day) {
        world.SetDay(day);
        EXPECT_TRUE(PassesForceOptionChance(Wei()) && PassesForceAlgoChance(Wei(), 7)) << "the player's force";
    }
    // Without a force the gates stay shut, so a caller takes no action for it.
    EXPECT_FALSE(PassesForceOptionChance(nullptr));
    EXPECT_FALSE(PassesForceAggressionChance(nullptr));
    EXPECT_FALSE(PassesForceAlgoChance(nullptr, 0));
}

}  // namespace
}  // namespace zorel::test
