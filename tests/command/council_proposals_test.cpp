/*
 * Checks three parts of the council's proposal making apart from a whole meeting: the cautious
 * draw, the walk that picks target cities, and the domestic goals. The first is a plain function
 * of its numbers; the other two read the shared test world, so the tests set borders and city
 * values before they call. No dialogs or scripted choices take part.
 */
#include <gtest/gtest.h>

#include <vector>

#include "command/council_meeting.h"
#include "rules/city_lists.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

class CouncilProposalsTest : public RulesWorldTest {
protected:
    // Each city keeps its own neighbour list, so the border is written on both sides.
    void Neighbours(int a, int b) {
        (void)world.City(a).officerLists[kCityRinsetsuList].Add(static_cast<std::uint16_t>(b));
        (void)world.City(b).officerLists[kCityRinsetsuList].Add(static_cast<std::uint16_t>(a));
    }
};

TEST_F(CouncilProposalsTest, TheFreeProposalsOrderTurnsOnTheInclinations) {
    struct Case {
        int military, domestic, draw;
        bool cautious;
    };
    // Each pair of draws brackets the point where caution begins. The four pairs fit a bound of 51
    // + 12 x (military - domestic): 4 and 0 give 99, -1 and 0 give 39.
    const Case cases[] = {{4, 0, 98, false}, {4, 0, 99, true}, {0, 4, 2, false}, {0, 4, 3, true},
                          {2, 2, 50, false}, {2, 2, 51, true}, {-1, 0, 38, false}, {-1, 0, 39, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsCautiousDraw(c.military, c.domestic, c.draw), c.cautious) << c.military << c.domestic << c.draw;
    }
}

TEST_F(CouncilProposalsTest, TargetSelectionStopsAfterTheFirstCityThatTouchesNothing) {
    Neighbours(W::kXuchang, W::kXinye);
    CHyoujouExec exec;
    exec.councilCities = {&world.City(W::kXuchang)};
    exec.setting.hostileNeighbours = {&world.City(W::kXinye)};
    std::vector<CCity*> out;
    exec.SelectTargets(out, {&world.City(W::kXinye), &world.City(W::kLuoyang), &world.City(W::kPuyang)}, 4, 5);
    ASSERT_EQ(out.size(), 2u) << "the city that touches nothing is kept, and ends the walk";
    EXPECT_EQ(out[0]->id, W::kXinye);
    EXPECT_EQ(out[1]->id, W::kLuoyang);
    // The list still holds two cities from the call before, so a size of 1 also shows that
    // SelectTargets starts it afresh.
    exec.SelectTargets(out, {&world.City(W::kXinye), &world.City(W::kLuoyang)}, 4, 1);
    EXPECT_EQ(out.size(), 1u) << "at most max";
    // A difficulty above the bound ends the walk before the city is taken.
    exec.troops[W::kShu] = 1000;
    exec.SelectTargets(out, {&world.City(W::kXinye)}, 3, 5);
    EXPECT_TRUE(out.empty());
}

TEST_F(CouncilProposalsTest, DomesticGoalsClimbTheLadderWithinTheCeilings) {
    CCity& city = world.City(W::kXuchang);
    city.shougyou = city.nougyou = city.bunka = 0;
    const std::vector<CCity*> cities = {&city};
    CHyoujouMokuhyouParam out;
    const bool made = MakeNaiseiGoals(out, cities, &world.Officer(W::kCao));
    const int caps[] = {SumHyoujouGoalCeiling(cities, EHyoujouGoal::kCommerce),
                        SumHyoujouGoalCeiling(cities, EHyoujouGoal::kAgriculture),
                        SumHyoujouGoalCeiling(cities, EHyoujouGoal::kCulture)};
    // The ceilings come from the world's data, so a refusal is accepted when none of the three
    // reaches 500.
    if (caps[0] < 500 && caps[1] < 500 && caps[2] < 500) {
        EXPECT_FALSE(made) << "no category with room";
        return;
    }
    ASSERT_TRUE(made);
    for (int k = 0; k < 3; ++k) {
        const int goal = out.targets[static_cast<std::size_t>(k)];
        EXPECT_LE(goal, caps[k]);
        // A goal is a rung of the ladder or the ceiling itself: under a ceiling of 600, 500 and
        // 600 pass but 550 fails.
        EXPECT_TRUE(goal == caps[k] || goal == 50 || goal == 250 || goal == 500 || goal == 750 || goal == 1000) << goal;
    }
    EXPECT_EQ(out.targets[3], -1);
}

}  // namespace
}  // namespace zorel::test
