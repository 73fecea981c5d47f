// City-work rules: base points, the plan, house, assistant, combination and bond terms of the
// gains with the city's condition and ceilings, the room test of a work, the letter reward,
// and the houses and plans a work may use.
#include "rules/naisei_gain.h"

#include <gtest/gtest.h>

#include <vector>

#include "rules/bushou_skills.h"
#include "rules/city_values.h"
#include "rules/random.h"
#include "tests/rules/command_fixture.h"

namespace zorel::test {
namespace {

using W = World;

// Pins the numbers of the city-work rules on a world whose records the tests write by hand. The
// fixture puts the city in a condition that leaves gains unscaled, and its helpers fill one plan
// or house record, so a test can add a single term and read its share from the total. A capped
// call then cuts that total to the room below the city's ceiling. Patrol and barracks works follow
// formulas of their own, and the last tests list the houses and plans a work may use. Records keep
// their values within a test, so the order of its steps matters.
constexpr int kNoPlan = 50;
constexpr int kNoHouse = 40;
constexpr int kNoCombo = 30;
// The scope decides which terms enter the sum: 2 takes the base points, 1 adds plan and house, 0
// also adds assistant, combination and bond.
constexpr int kScopeBase = 2;
constexpr int kScopeBasePlanHouse = 1;
constexpr int kScopeAll = 0;

class NaiseiGainTest : public CommandRulesTest {
protected:
    // The base set-up has to run first, as it prepares the world written to here. Rate 1000 means
    // a gain of 40 stays 40; at rate 250 it would be 10.
    void SetUp() override {
        CommandRulesTest::SetUp();
        world.City(W::kXinye).hanei = 1;  // good condition, rate 1000
    }
    // The bonus goes into planByte[1]; planByte[0] marks a rated plan and stays 0. A planCode of
    // 255 asks for no skill and a planValue of 0 costs nothing. The reference lets a test change
    // one of these afterwards.
    CBehaviorPlan& Plan(int p, int workKind, int bonus) {
        CBehaviorPlan& plan = world.Game().behaviorPlans[static_cast<std::size_t>(p)];
        plan.id = static_cast<std::int16_t>(p);
        plan.planKind = static_cast<std::uint8_t>(workKind);
        plan.planValue = 0;
        plan.planByte = {0, static_cast<std::uint8_t>(bonus)};
        plan.planCode = 255;
        return plan;
    }
    // A requirement of 255 lets any rank class use the house; a smaller number is the rank class
    // needed.
    CHouse& House(int h, int facility, int requirement, int bonus) {
        CHouse& house = world.Game().houses[static_cast<std::size_t>(h)];
        house.id = static_cast<std::uint8_t>(h);
        house.attr = {static_cast<std::uint8_t>(facility), static_cast<std::uint8_t>(requirement),
                      static_cast<std::uint8_t>(bonus), 0, 0};
        return house;
    }
    // Uncapped market work by one officer with no assistant and no combination, so that base,
    // plan, condition and scope are the only things that vary.
    int Gain(int base, int plan, bool chosen, int scope, int city = W::kXinye) {
        return ComputeNaiseiGain(W::kZhang, base, kWorkMarket, plan, chosen, -1, city, kNoCombo, false, scope, kNoHouse);
    }
};

// The expected points fit three slopes: 20 + (ability - 30) / 3 up to 60, half the ability up to
// 90, then one point for each further point. So 45 gives 25, 75 gives 37 after truncation and 100
// gives 55.
TEST_F(NaiseiGainTest, BasePointsByAbility) {
    struct Case {
        int ability;
        int points;
    };
    const Case cases[] = {{1, 20}, {30, 20}, {45, 25}, {60, 30}, {75, 37}, {90, 45}, {100, 55}};
    for (const Case& c : cases) {
        SetAbilities(W::kZhang, 50, c.ability, 50, 50);
        EXPECT_EQ(GetNaiseiBasePoints(W::kZhang, 1), c.points) << c.ability;
    }
    // Ability 100 with an item of 10 and a rank of 10: 120.
    CGame& game = world.Game();
    SetAbilities(W::kZhang, 50, 50, 100, 50);
    game.items[9].ownerId = W::kZhang;
    game.items[9].itemType = 2;
    game.items[9].itemValue = 10;
    game.ranks[4].rankKind = 2;
    game.ranks[4].rankLevel = 10;
    world.Officer(W::kZhang).rankId = 4;
    // The item and the rank lift the ability past 100 and the last slope goes on: 45 + (120 - 90)
    // = 75.
    EXPECT_EQ(GetNaiseiBasePoints(W::kZhang, 2), 75);
    // An unknown officer still gets the lowest value, 20, rather than 0.
    EXPECT_EQ(GetNaiseiBasePoints(1300, 2), 20);
}

TEST_F(NaiseiGainTest, PlanTermsAndTheCitysCondition) {
    Plan(3, kWorkMarket, 2);
    EXPECT_EQ(Gain(40, 3, false, kScopeBasePlanHouse), 28) << "no plan chosen: 30 % of 40 lost";
    EXPECT_EQ(Gain(40, kNoPlan, false, kScopeBasePlanHouse), 40) << "no plan at all: nothing lost";
    EXPECT_EQ(Gain(2, 3, false, kScopeBasePlanHouse), 1) << "the loss is at least 1";
    EXPECT_EQ(Gain(40, 3, false, kScopeBase), 40) << "base only";
    world.City(W::kXinye).hanei = 3;  // rate 250
    EXPECT_EQ(Gain(40, kNoPlan, true, kScopeBase), 10);
    // The plan's share is scaled apart from the base: 40 x 250 / 1000 = 10, while 2 x 250 / 1000 =
    // 0 is raised to 1. Scaling the sum of 42 at once would give 10.
    EXPECT_EQ(Gain(40, 3, true, kScopeBasePlanHouse), 11) << "a plan bonus of 2 still adds 1";
    world.City(W::kXinye).hanei = 2;  // rate 500
    EXPECT_EQ(Gain(40, kNoPlan, true, kScopeAll), 20);
}

TEST_F(NaiseiGainTest, SkillRaisesThePlanBonus) {
    Plan(6, kWorkFarmland, 10);
    EXPECT_EQ(GetBehaviorPlanBonus(30, 6, true, W::kZhang), 10);
    world.Officer(W::kZhang).skillLevel[1] = 4;
    const int v = GetBushouSkillValueById(W::kZhang, 1);
    // With v at 0 the formula below would give 11, not the plain 10 checked before the skill was
    // set.
    ASSERT_GT(v, 0);
    EXPECT_EQ(GetBehaviorPlanBonus(30, 6, true, W::kZhang), 10 + 10 * (v + 1) / 10);
    // A plan that was not chosen costs 30 % of the base points, here 9 of 30, whatever its own
    // bonus. With base 0 there is nothing to lose, and the least loss of 1 does not apply.
    EXPECT_EQ(GetBehaviorPlanBonus(30, 6, false, W::kZhang), -9);
    EXPECT_EQ(GetBehaviorPlanBonus(0, 6, false, W::kZhang), 0);
}

TEST_F(NaiseiGainTest, AssistantCombinationAndBondTerms) {
    SetAbilities(W::kGuan, 5, 5, 5, 5);
    EXPECT_EQ(GetHelperContribution(W::kGuan, kWorkMarket, W::kZhang, 3), 1) << "an assistant gives at least 1";
    // All four abilities are 80, so the differing results 8, 2 and 5 come from the kind of work
    // and not from the ability index passed last.
    SetAbilities(W::kGuan, 80, 80, 80, 80);
    EXPECT_EQ(GetHelperContribution(W::kGuan, kWorkMarket, W::kZhang, 3), 8);
    EXPECT_EQ(GetHelperContribution(W::kGuan, kWorkPatrol, W::kZhang, 1), 2);
    EXPECT_EQ(GetHelperContribution(W::kGuan, kWorkBarracks, W::kZhang, 0), 5);
    EXPECT_EQ(GetHelperContribution(1300, kWorkMarket, W::kZhang, 3), 0);

    CGame& game = world.Game();
    game.kizunas[7].id = 7;
    game.kizunas[7].bondGrade = 2;
    struct Row {
        bool patrol;
        bool barracks;
        int bonus;
    };
    // Grade 2 is worth 12, a quarter of it for patrol and three quarters for barracks. Patrol
    // decides when both flags are set.
    for (const Row& r : {Row{false, false, 12}, Row{true, false, 3}, Row{false, true, 9}, Row{true, true, 3}})
        EXPECT_EQ(GetKizunaBonus(7, r.patrol, r.barracks), r.bonus);
    game.kizunas[7].bondGrade = 5;
    EXPECT_EQ(GetKizunaBonus(7, false, false), 0) << "a level out of 0-4";
    EXPECT_EQ(GetKizunaBonus(100, false, false), 0);
    // Back to a valid grade, because the candidate below counts on this bond for 12 points.
    game.kizunas[7].bondGrade = 2;

    game.naiseiCombos[4].id = 4;
    game.naiseiCombos[4].codeA = 6;
    // The bond term is found through the pair: the actor's bond slot must name the assistant with
    // record 7.
    world.SetBond(W::kZhang, 0, W::kGuan, 7);
    SNaiseiCandidate c;
    c.actor = W::kZhang;
    c.assistant = W::kGuan;
    c.combination = 4;
    c.city = W::kXinye;
    c.scope = kScopeAll;
    SetAbilities(W::kZhang, 60, 60, 60, 60);
    // 30 base points; assistant 8, combination 6, bond 12.
    EXPECT_EQ(ComputeNaiseiCandidateGain(c), 56);
    // The bonus part is what the scope adds beyond the base: 56 - 30 = 26. With the narrower scope
    // below it falls to 0.
    EXPECT_EQ(ComputeNaiseiBonusPart(c), 26);
    c.scope = kScopeBasePlanHouse;
    EXPECT_EQ(ComputeNaiseiCandidateGain(c), 30);
    EXPECT_EQ(ComputeNaiseiBonusPart(c), 0);
}

// The points are worked out for each officer and then added: ability 50 gives 26 and 90 gives 45,
// together 71. Averaging the abilities first would give another result.
TEST_F(NaiseiGainTest, AnOfficerListStandsForTheActor) {
    SetAbilities(W::kZhang, 50, 50, 50, 50);
    SetAbilities(W::kGuan, 50, 50, 50, 90);
    const std::vector<CBushou*> officers = {Rec(W::kZhang), Rec(W::kGuan)};
    SNaiseiCandidate c;
    c.actor = 1300;
    // The candidate holds a pointer, so the vector must outlive the calls that use it.
    c.officers = &officers;
    c.ability = 3;
    c.city = W::kXinye;
    EXPECT_EQ(ComputeNaiseiCandidateGain(c), 26 + 45);
    c.officers = nullptr;
    // Without list or valid actor the gain is 0, although the base points alone would be 20 for
    // this id.
    EXPECT_EQ(ComputeNaiseiCandidateGain(c), 0);
}

TEST_F(NaiseiGainTest, CeilingsOfTheWorks) {
    CCity& xinye = world.City(W::kXinye);
    const int ceiling = GetCityShougyouLimitById(W::kXinye);
    ASSERT_GT(ceiling, 200);
    xinye.shougyou = static_cast<std::uint16_t>(ceiling);
    // Public order and spear training are filled as well, so patrol and barracks meet their own
    // ceilings below. Both still yield 1 there, while the market work yields 0.
    xinye.minshin = static_cast<std::uint16_t>(GetCityMinshinLimitById(W::kXinye));
    xinye.yariJukuren = 3000;
    EXPECT_EQ(ComputeNaiseiGain(W::kZhang, 40, kWorkMarket, kNoPlan, true, -1, W::kXinye, kNoCombo, true, kScopeAll,
                                kNoHouse),
              0)
        << "a capped market work at its ceiling";
    EXPECT_EQ(ComputeJunsatsuGain(W::kZhang, kNoPlan, -1, W::kXinye, kNoHouse, true), 1);
    SHeishaCandidate h;
    h.actor = W::kZhang;
    h.city = W::kXinye;
    h.capped = true;
    EXPECT_EQ(ComputeHeishaGain(h), 1);
    // Five points of room are left, so the gain of 40 is cut to 5.
    xinye.shougyou = static_cast<std::uint16_t>(ceiling - 5);
    EXPECT_EQ(ComputeNaiseiGain(W::kZhang, 40, kWorkMarket, kNoPlan, true, -1, W::kXinye, kNoCombo, true, kScopeAll,
                                kNoHouse),
              5);
    // A combination that makes the total negative gains nothing; it never takes the room.
    world.Game().naiseiCombos[2].id = 2;
    // The byte is stored as 128 but counts as -128: 40 - 128 is below zero, so the gain is 0. Read
    // as 128 it would have filled the room of 5.
    world.Game().naiseiCombos[2].codeA = static_cast<std::uint8_t>(-128);
    EXPECT_EQ(ComputeNaiseiGain(W::kZhang, 40, kWorkMarket, kNoPlan, true, -1, W::kXinye, 2, true, kScopeAll,
                                kNoHouse),
              0);
    // The cap is off, so the 1 below cannot come from the ceiling.
    h.capped = false;
    h.combination = 2;
    EXPECT_EQ(ComputeHeishaGain(h), 1) << "a negative barracks total still yields the least gain";
}

TEST_F(NaiseiGainTest, PatrolAndBarracksGains) {
    SetAbilities(W::kZhang, 80, 80, 50, 50);
    House(12, 2, 255, 25);
    // Patrol: 80 x 5 / 100 + 10 x 10 / 100 + house 25 - 10.
    EXPECT_EQ(ComputeJunsatsuGain(W::kZhang, kNoPlan, -1, W::kXinye, 12, false), 4 + 1 + 15);
    // Each entry earns the full 20 including the house bonus, and an officer listed twice counts
    // twice.
    EXPECT_EQ(SumJunsatsuGain({Rec(W::kZhang), Rec(W::kZhang)}, kNoPlan, -1, W::kXinye, 12, false), 40);
    EXPECT_EQ(SumJunsatsuGain({}, kNoPlan, -1, W::kXinye, 12, false), 0);
    // Barracks at training rate 100: 80 x 23 / 100 + 10 x 10 / 100 = 19, aptitude 1 adds 3.
    SHeishaCandidate h;
    h.actor = W::kZhang;
    h.city = W::kXinye;
    h.troopKind = 0;
    EXPECT_EQ(ComputeHeishaGain(h), 19 + 3);
    h.troopKind = 1;
    world.City(W::kXinye).kibaJukuren = 1500;  // rate 50
    // The training rate scales the 19 before the aptitude is added: 9 + 3 = 12. Scaling all 22
    // would give 11.
    EXPECT_EQ(ComputeHeishaGain(h), 19 * 50 / 100 + 3);
    // The least gain of 1 needs a valid officer; without one the result is 0.
    h.actor = 1300;
    EXPECT_EQ(ComputeHeishaGain(h), 0);
}

// A work needs room for one and a half times its points: 100 needs 150, which is also the value
// returned. With 149 left the answer is -1.
TEST_F(NaiseiGainTest, WorkWithinTheCeiling) {
    CCity& xinye = world.City(W::kXinye);
    const int ceiling = GetCityShougyouLimitById(W::kXinye);
    // The subtractions below go into an unsigned field and must not fall under zero.
    ASSERT_GE(ceiling, 150);
    xinye.shougyou = static_cast<std::uint16_t>(ceiling - 150);
    EXPECT_EQ(GetNaiseiWorkGain(100, kWorkMarket, W::kXinye, W::kZhang, -1), 150);
    xinye.shougyou = static_cast<std::uint16_t>(ceiling - 149);
    EXPECT_EQ(GetNaiseiWorkGain(100, kWorkMarket, W::kXinye, W::kZhang, -1), -1);
    // The city is emptied, so the -1 for the ruler cannot be due to missing room.
    xinye.shougyou = 0;
    EXPECT_EQ(GetNaiseiWorkGain(100, kWorkMarket, W::kXinye, W::kLiu, -1), -1) << "a ruler is his own superior";
    EXPECT_EQ(GetNaiseiWorkGain(100, kWorkMarket, 60, W::kZhang, -1), -1) << "no city, no room";
    EXPECT_EQ(GetNaiseiWorkGain(100, kWorkBarracks, 60, W::kZhang, 3), 150) << "any troop kind has room 3000";
    // 2001 points and half as much again pass 3000; 2000 would just fill it.
    EXPECT_EQ(GetNaiseiWorkGain(2001, kWorkBarracks, W::kXinye, W::kZhang, 5), -1);
}

TEST_F(NaiseiGainTest, LetterRewardOfAWork) {
    SetAbilities(W::kZhang, 60, 60, 60, 60);
    SNaiseiCandidate c;
    c.actor = W::kZhang;
    c.city = W::kXinye;
    // 30 points: (30 x 60 x 2000 / 100 / 100) x 11 / 100.
    EXPECT_EQ(GetNaiseiNinmujouReward(c), 39);
    c.workKind = kWorkPatrol;
    EXPECT_EQ(GetNaiseiNinmujouReward(c), 0);
    SHeishaCandidate h;
    h.actor = W::kZhang;
    h.city = W::kXinye;
    EXPECT_EQ(GetHeishaNinmujouReward(h), (ComputeHeishaGain(h) * 60 * 2000 / 100 / 100) * 11 / 100);
}

TEST_F(NaiseiGainTest, HousesAWorkMayUse) {
    House(0, 0, 255, 5);   // always there
    House(1, 0, 255, 8);   // built in the second slot of the commerce group
    House(2, 0, 3, 9);     // built, but needs rank class 3
    House(5, 0, 255, 9);   // not built
    House(7, 1, 255, 5);   // a farmland house
    House(24, 3, 255, 5);  // barracks, spear only
    House(25, 3, 255, 5);  // barracks, cavalry only
    CCity& xinye = world.City(W::kXinye);
    // A slot counts as built when its level is above 0, so id 9 at level 0 is not listed. House 0
    // is in no slot and is listed all the same.
    xinye.shougyouHouseId = {9, 1, 2, 255};
    xinye.shougyouHouseLevel = {0, 1, 1, 0};
    xinye.extraHouseId = {24, 25, 255, 255};
    xinye.extraHouseLevel = {1, 1, 0, 0};
    world.Officer(W::kZhang).merit = 0;  // rank class 8
    std::vector<int> houses;
    ListNaiseiHouses(houses, W::kZhang, W::kXinye, 0, false, -1);
    EXPECT_EQ(houses, (std::vector<int>{0, 1}));
    // The flag lifts the rank requirement and lets house 2 in, but the unbuilt house 5 stays out.
    // The list is replaced by each call, not appended to.
    ListNaiseiHouses(houses, W::kZhang, W::kXinye, 0, true, -1);
    EXPECT_EQ(houses, (std::vector<int>{0, 1, 2}));
    // The last argument is the troop kind: 1 keeps the cavalry house, -1 keeps both.
    ListNaiseiHouses(houses, W::kZhang, W::kXinye, 3, false, 1);
    EXPECT_EQ(houses, (std::vector<int>{25}));
    ListNaiseiHouses(houses, W::kZhang, W::kXinye, 3, false, -1);
    EXPECT_EQ(houses, (std::vector<int>{24, 25}));
    ListNaiseiHouses(houses, 1300, W::kXinye, 0, true, -1);
    EXPECT_TRUE(houses.empty());
}

TEST_F(NaiseiGainTest, PlansAWorkMayUse) {
    Plan(0, kWorkMarket, 1);
    Plan(1, kWorkMarket, 2).planCode = 6;       // needs skill 6
    Plan(2, kWorkMarket, 2).planValue = 1000;    // costs 1000
    Plan(4, kWorkMarket, 9);                     // a rare plan
    Plan(15, kWorkPatrol, 3).planByte[0] = 1;    // rated patrol plan
    Plan(16, kWorkPatrol, 3);
    // The purse set next is the player's, so the acting officer has to be the player for the cost
    // to be tested against it.
    world.SetPlayer(W::kZhang);
    world.Game().player.money = 1099;
    std::vector<int> plans;
    ListNaiseiBehaviorPlans(plans, W::kZhang, kWorkMarket, false);
    EXPECT_EQ(plans, std::vector<int>{0}) << "no skill 6, and 1099 is short of the cost and 100";
    world.Game().player.money = 1100;
    ListNaiseiBehaviorPlans(plans, W::kZhang, kWorkMarket, false);
    EXPECT_EQ(plans, (std::vector<int>{0, 2}));
    // With the flag set plan 1 appears although the officer lacks skill 6.
    ListNaiseiBehaviorPlans(plans, W::kZhang, kWorkMarket, true);
    EXPECT_EQ(plans, (std::vector<int>{0, 1, 2})) << "the rare plan needs its draw and achievements";
    world.Officer(W::kZhang).profileCodeG = 0;
    ListNaiseiBehaviorPlans(plans, W::kZhang, kWorkPatrol, false);
    EXPECT_EQ(plans, std::vector<int>{16});
    world.Officer(W::kZhang).intimacyTotal = 1501;
    ListNaiseiBehaviorPlans(plans, W::kZhang, kWorkMarket, true);
    // The draw is repeated here with the same arguments, because its outcome depends on the key
    // and either list can be right.
    const bool drawn = SeededRandom(100, 1, W::kZhang, kWorkMarket, 0, 0, 0) < 50;
    EXPECT_EQ(plans, drawn ? (std::vector<int>{0, 1, 2, 4}) : (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace zorel::test
