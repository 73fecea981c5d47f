/*
 * Checks council objectives: when two proposals count as the same, what a reset leaves, and how
 * difficulty is graded. The fixture zeroes the values of five cities, so a test sets just the
 * figures its sums need. Objective builds the proposal and Cities turns ids into the pointers the
 * grading functions take. The tables place values on both sides of the grade steps, so a moved
 * limit or a changed comparison shows up.
 */
#include "command/council_objective.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

// The orientation is derived from the kind, so a case cannot pair the two wrongly. A short brace
// list fills the rest of the array with 0, not -1, which is why the cases write out their empty
// slots as -1.
CHyoujouMokuhyouParam Objective(int kind, std::array<int, 5> targets, int proposer = 1, int difficulty = 0) {
    CHyoujouMokuhyouParam o;
    o.kind = kind;
    o.orientation = GetHyoujouOrientation(kind);
    o.targets = targets;
    o.proposer = proposer;
    o.difficulty = difficulty;
    o.duration = kHyoujouDuration;
    return o;
}

class CouncilObjectiveTest : public RulesWorldTest {
protected:
    void SetUp() override {
        RulesWorldTest::SetUp();
        for (int c : {W::kXuchang, W::kChenliu, W::kPuyang, W::kXinye, W::kLuoyang}) {
            CCity& city = world.City(c);
            city.shougyou = city.nougyou = city.bunka = 0;
            city.yariJukuren = city.kibaJukuren = city.yumiJukuren = 0;
            city.minshin = 0;
            city.heiJinkou = city.fushouhei = 0;
            city.troopPool.fill(0);
            city.troopPool2.fill(0);
        }
    }
    // The pointers lead into the world itself, so a value changed later through world.City is seen
    // by the grading functions.
    std::vector<CCity*> Cities(std::initializer_list<int> ids) {
        std::vector<CCity*> out;
        for (int id : ids) out.push_back(&world.City(id));
        return out;
    }
};

TEST_F(CouncilObjectiveTest, TheSameProposalIsTheSameKindAndTargets) {
    const CHyoujouMokuhyouParam reset;
    EXPECT_EQ(reset.kind, -1);
    EXPECT_TRUE(IsSameHyoujouMokuhyou(reset, CHyoujouMokuhyouParam{}));
    struct Case {
        CHyoujouMokuhyouParam a, b;
        bool same;
    };
    // Kind 1 matches its targets in any order, but a third target breaks the match. Kind 2
    // compares three values by position and ignores proposer and difficulty. Kind 3 reads four
    // slots, so 9 against -1 in the fifth is no difference. Kind 4 differs in its second slot and
    // still matches, and kind 0 looks at no target.
    const Case cases[] = {
        {Objective(1, {3, 7, -1, -1, -1}), Objective(1, {7, 3, -1, -1, -1}), true},
        {Objective(1, {3, 7, 9, -1, -1}), Objective(1, {3, 7, -1, -1, -1}), false},
        {Objective(1, {3, 7, -1, -1, -1}), Objective(1, {3, 9, -1, -1, -1}), false},
        {Objective(2, {100, 200, 300, -1, -1}, 1, 0), Objective(2, {100, 200, 300, -1, -1}, 2, 4), true},
        {Objective(2, {100, 200, 300, -1, -1}), Objective(2, {100, 300, 200, -1, -1}), false},
        {Objective(3, {1, 2, 3, 4, -1}), Objective(3, {1, 2, 3, 4, 9}), true},
        {Objective(3, {1, 2, 3, 4, -1}), Objective(3, {1, 2, 3, 5, -1}), false},
        {Objective(4, {2, 8, -1, -1, -1}), Objective(4, {2, 9, -1, -1, -1}), true},
        {Objective(0, {}), Objective(0, {5, 5, 5, 5, 5}), true},
        {Objective(0, {}), reset, false},
        {Objective(2, {100, 200, 300, -1, -1}), Objective(3, {100, 200, 300, -1, -1}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSameHyoujouMokuhyou(c.a, c.b), c.same) << c.a.kind << " " << c.a.targets[0];
    }
}

// A reset proposal has -1 for proposer, orientation and difficulty, since 0 is a valid difficulty,
// while the vote count goes back to 0.
TEST_F(CouncilObjectiveTest, TheResetKeepsTheDuration) {
    CHyoujouMokuhyouParam o = Objective(2, {1, 2, 3, -1, -1});
    o.votes = 2;
    o.supporters = {Rec(W::kCao), Rec(W::kXun)};
    o.Reset();
    EXPECT_EQ(o.proposer, -1);
    EXPECT_EQ(o.orientation, -1);
    EXPECT_EQ(o.difficulty, -1);
    EXPECT_EQ(o.votes, 0);
    EXPECT_TRUE(o.supporters.empty());
    EXPECT_EQ(o.duration, kHyoujouDuration);
}

TEST_F(CouncilObjectiveTest, DomesticAndArmamentGradesChangeAtTheirThresholds) {
    // The present totals are summed over both cities: 1000 against the first domestic goal and 500
    // against the first armament goal.
    world.City(W::kXuchang).shougyou = 1000;
    world.City(W::kChenliu).yariJukuren = 500;
    const std::vector<CCity*> two = Cities({W::kXuchang, W::kChenliu});
    struct Case {
        int shortfall;
        int naisei, gunbi;
    };
    // Two cities: the domestic steps are 600, 1000, 1800, 2600; the armament ones 300, 600, 1000, 1400.
    const Case cases[] = {{0, 0, 0},    {299, 0, 0},  {300, 0, 1},  {599, 0, 1},  {600, 1, 2},
                          {999, 1, 2},  {1000, 2, 3}, {1399, 2, 3}, {1400, 2, 4}, {1799, 2, 4},
                          {1800, 3, 4}, {2599, 3, 4}, {2600, 4, 4}};
    for (const Case& c : cases) {
        // The shortfall split over two goals; a goal below the present total counts nothing.
        const int half = c.shortfall / 2;
        // For a shortfall of 599 the goals are 1299 and 300 against totals of 1000 and 0, so 299 +
        // 300 are missing: domestic grade 0, armament grade 1. Subtracting the half keeps the odd
        // unit.
        const CHyoujouMokuhyouParam naisei = Objective(2, {1000 + half, c.shortfall - half, 0, -1, -1});
        const CHyoujouMokuhyouParam gunbi = Objective(3, {500 + half, 0, 0, c.shortfall - half, -1});
        EXPECT_EQ(GetNaiseiNanido(two, naisei), c.naisei) << c.shortfall;
        EXPECT_EQ(GetGunbiNanido(two, gunbi), c.gunbi) << c.shortfall;
    }
    EXPECT_EQ(GetNaiseiNanido(two, Objective(2, {0, 0, 0, -1, -1})), 0) << "goals below the present totals";
    EXPECT_EQ(SumHyoujouGoalValue(two, EHyoujouGoal::kCommerce), 1000);
}

TEST_F(CouncilObjectiveTest, TheMilitaryGradeWeighsTheStrongestOwnerInFull) {
    const std::vector<CCity*> own = Cities({W::kLuoyang});
    HyoujouForceStrength strength{};
    struct Case {
        int ownTroops, wei, shu;
        std::vector<int> targets;
        int grade;
    };
    // With 100 own soldiers the grade rises at an enemy weight of 20, 40, 120 and 160. In the
    // two-owner cases Shu's 75 weighs 60 and reaches 160, where 74 falls one short. With no own
    // soldiers, a strength of 1 is already 100 percent and 2 is 200 percent.
    const Case cases[] = {
        {100, 19, 0, {W::kXuchang}, 0},   {100, 20, 0, {W::kXuchang}, 1},  {100, 39, 0, {W::kXuchang}, 1},
        {100, 40, 0, {W::kXuchang}, 2},   {100, 119, 0, {W::kXuchang}, 2}, {100, 120, 0, {W::kXuchang}, 3},
        {100, 159, 0, {W::kXuchang}, 3},  {100, 160, 0, {W::kXuchang}, 4},
        // Wei counted once over its two cities; Shu at 80 in 100: 100 + 59 stays below 160.
        {100, 100, 0, {W::kXuchang, W::kChenliu}, 2},
        {100, 100, 74, {W::kXuchang, W::kXinye}, 3},
        {100, 100, 75, {W::kXuchang, W::kXinye}, 4},
        // No own soldiers count as one.
        {0, 1, 0, {W::kXuchang}, 2},
        {0, 2, 0, {W::kXuchang}, 4},
        // A target of no force counts nothing.
        {0, 0, 0, {W::kLuoyang}, 0},
    };
    for (const Case& c : cases) {
        world.City(W::kLuoyang).heiJinkou = c.ownTroops;
        // The strength table outlives the loop turn, so both owners are rewritten for each case.
        strength[W::kWei] = c.wei;
        strength[W::kShu] = c.shu;
        std::vector<CCity*> targets;
        for (int id : c.targets) targets.push_back(&world.City(id));
        EXPECT_EQ(GetGunjiNanidoWith(own, targets, strength), c.grade) << c.ownTroops << " " << c.wei << " " << c.shu;
    }
}

TEST_F(CouncilObjectiveTest, TheDialogsGradeByTheTroopsOfEveryCityOfTheForce) {
    world.City(W::kLuoyang).heiJinkou = 100;
    world.City(W::kXuchang).heiJinkou = 30;
    world.City(W::kPuyang).heiJinkou = 30;
    const CHyoujouMokuhyouParam target = Objective(1, {W::kXuchang, -1, -1, -1, -1});
    // Xuchang alone would give 30 against 100, grade 1; Puyang's 30 lifts it to 60, within the 40
    // to 119 of grade 2.
    EXPECT_EQ(GetGunjiNanidoOfMokuhyou(Cities({W::kLuoyang}), target), 2) << "60 of Wei's three cities";
}

}  // namespace
}  // namespace zorel::test
