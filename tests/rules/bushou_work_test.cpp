// What work gives: ability experience with its diminishing rate, the renown of works and
// actions, the command score, the exchange of signature skills, the restriction test and the
// reset of the player's per-officer day stamps.
#include "rules/bushou_work.h"

#include <gtest/gtest.h>

#include "rules/city_lists.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;
using WorkTest = RulesWorldTest;

// The amount is a value for the work, variant and slot, cut by a rate that falls as the ability
// climbs above its base or as the base itself gets high. Work 10 in slot 0 is worth 30: with
// ability 50 on base 50 it gives 30 x 50 % = 15, with 60 on 50 it gives 30 x 20 % = 6.
TEST_F(WorkTest, ExperienceByWorkAndGrowth) {
    CBushou* zhang = Rec(W::kZhang);
    struct Case {
        const char* what;
        int work, variant, slot;
        int current, base;  // of the ability the work trains (ability 2 unless said)
        int amount, ability;
    };
    const Case cases[] = {
        {"at the base: half", 10, 0, 0, 50, 50, 15, 2},
        {"10 above the base: a fifth", 10, 0, 0, 60, 50, 6, 2},
        {"25 above the base: 5 %, and 30 x 5 % gives 1", 10, 0, 0, 75, 50, 1, 2},
        {"a base of 80: a fifth", 20, 0, 1, 80, 80, 16, 2},
        {"a base of 90: 5 %", 23, 0, 1, 90, 90, 6, 2},
        {"a later variant of a domestic work", 3, 2, 0, 50, 50, 10, 0},
        {"work 11, slot 2: no ability", 11, 0, 2, 50, 50, 50, kNoWorkAbility},
        {"work 11, slot 1", 11, 0, 1, 50, 50, 30, 2},
        {"no entry for the slot", 40, 0, 1, 50, 50, 0, kNoWorkAbility},
        {"a later variant without an entry", 10, 1, 0, 50, 50, 0, kNoWorkAbility},
        {"a work of 50", 50, 0, 0, 50, 50, 0, kNoWorkAbility},
        {"slot 4", 10, 0, 4, 50, 50, 0, kNoWorkAbility},
    };
    for (const Case& c : cases) {
        zhang->ability = {50, 50, 50, 50};
        zhang->baseAbility = {50, 50, 50, 50};
        // A case that trains nothing has no ability index to write through, so its values go to
        // ability 2.
        const int trained = c.ability == kNoWorkAbility ? 2 : c.ability;
        zhang->ability[static_cast<std::size_t>(trained)] = static_cast<std::uint8_t>(c.current);
        zhang->baseAbility[static_cast<std::size_t>(trained)] = static_cast<std::uint8_t>(c.base);
        const WorkGain gain = GetWorkExperience(zhang, c.work, c.variant, c.slot);
        EXPECT_EQ(gain.amount, c.amount) << c.what;
        EXPECT_EQ(gain.index, c.ability) << c.what;
    }
    EXPECT_EQ(GetWorkExperience(nullptr, 10, 0, 0).amount, 0);
}

// Work 10 in slot 0 gives 15 points at ability 50 on base 50, and terrain 3 adds its value of 85.
// The sum is exactly 100, so one call is enough to cross the threshold.
TEST_F(WorkTest, GainingExperienceAddsTheTerrainBonus) {
    CBushou* zhang = Rec(W::kZhang);
    world.Game().chikeis[3].terrainValue[0] = 85;
    zhang->abilityExp = {0, 0, 0, 0};
    GainBushouWorkExperience(zhang, 10, false, 0, 0, 3);  // 15 + 85
    EXPECT_EQ(zhang->ability[2], 51) << "a hundred points make one ability point";
    const auto before = zhang->abilityExp;
    // The work reports 50 points here, but without an ability index neither the counters nor the
    // abilities may move, whatever the terrain adds.
    GainBushouWorkExperience(zhang, 11, false, 0, 2, 3);  // no ability: nothing applied
    EXPECT_EQ(zhang->abilityExp, before);
    EXPECT_EQ(zhang->ability, (std::array<std::uint8_t, 4>{50, 50, 51, 50}));
    GainBushouWorkExperienceById(1300, 10, false, 0, 0, 3);  // nothing
}

// A given action is looked up before the work, and -1 stands for no action. Work 50 has no entry
// of its own, so the first three rows get their amount from the action alone. A loss comes back as
// a negative amount.
TEST_F(WorkTest, RenownOfWorksAndActions) {
    struct Case {
        const char* what;
        int work, base, action, variant, slot;
        int amount, index;
    };
    const Case cases[] = {
        {"a loss of 30 on base 100", 50, 100, 20, 0, 3, -600, 2},
        {"action 31 slot 1", 50, 100, 31, 0, 1, 26000, 2},
        {"action 12 in a later variant", 50, 10, 12, 1, 0, 120, 0},
        {"an action before the work", 0, 10, 11, 0, 0, 120, 1},
        {"work 4 without an action", 4, 10, -1, 2, 0, 120, 1},
        {"work 23 slot 1", 23, 3, -1, 0, 1, 300, 2},
        {"no entry", 5, 100, -1, 0, 0, 0, kNoWorkRenown},
        {"neither a work nor an action", 50, 100, 60, 0, 0, 0, kNoWorkRenown},
        {"a later variant beyond slot 0", 0, 100, -1, 1, 1, 0, kNoWorkRenown},
        {"variant 3", 0, 100, -1, 3, 0, 0, kNoWorkRenown},
    };
    for (const Case& c : cases) {
        const WorkGain gain = GetWorkRenownGain(c.work, c.base, c.action, c.variant, c.slot);
        EXPECT_EQ(gain.amount, c.amount) << c.what;
        EXPECT_EQ(gain.index, c.index) << c.what;
    }
}

// The score joins abilities, weighted aptitude and the city's soldiers. With two to share the
// soldiers it is 25 x (100 + 4 x 60) = 8500 plus 4000 / 2 / 2 = 1000, together 9500.
TEST_F(WorkTest, CommandScore) {
    CBushou* zhang = Rec(W::kZhang);
    world.City(W::kXinye).heiJinkou = 4000;
    // 25 x (50 + 50 + 4 x (50 + 5 x (0 + 2 x 1))) + min(4000 / 2, capacity) / 2
    const int plain = 25 * (50 + 50 + 4 * (50 + 5 * 2)) + 2000 / 2;
    EXPECT_EQ(GetBushouCommandScore(zhang, W::kXinye, 2), plain);
    EXPECT_EQ(GetBushouCommandScoreById(W::kZhang, W::kXinye), 25 * (50 + 50 + 4 * (50 + 5 * 2)) + 4000 / 2);

    world.SetPlayer(W::kZhang);
    EXPECT_EQ(GetBushouCommandScore(zhang, W::kXinye, 2), plain + 3000) << "the player's officer";

    // An unusable city, a count of 0 and a null officer score 0; the count divides the soldiers,
    // so it has to be caught first.
    EXPECT_EQ(GetBushouCommandScore(zhang, 60, 2), 0);
    EXPECT_EQ(GetBushouCommandScore(zhang, W::kXinye, 0), 0);
    EXPECT_EQ(GetBushouCommandScore(nullptr, W::kXinye, 1), 0);

    // The key-retainer skill of a troop class raises that class's aptitude by one.
    world.SetPlayer(W::kWander);
    // With another officer as the player the 3000 is gone, and what remains is the aptitude: its
    // term grows from 5 x 2 to 5 x 4, which adds 25 x 4 x 10 = 1000.
    world.Game().juushinSkills[12].value = 0;
    world.Officer(W::kGuan).juushinSkillId = 12;  // the governor of Xinye
    // The lists must be rebuilt after the officer is given the skill, or they would not hold it.
    RebuildCityJuushinSkillLists();
    EXPECT_EQ(GetBushouCommandScore(zhang, W::kXinye, 2), plain + 25 * 4 * 5 * 2);
}

TEST_F(WorkTest, SelectByCommandScore) {
    world.City(W::kXinye).heiJinkou = 0;
    // Zhang stands first in the list, so Guan winning the tie shows that the id decides and not
    // the position.
    std::vector<CBushou*> list = {Rec(W::kZhang), Rec(W::kGuan)};
    EXPECT_EQ(SelectBushouByCommandScore(list, 1), W::kGuan) << "equal scores: the lower id";
    Rec(W::kZhang)->ability[0] = 60;
    EXPECT_EQ(SelectBushouByCommandScore(list, 1), W::kZhang);
    world.SetPlayer(W::kGuan);  // a governor (post 8) is taken at once
    Rec(W::kZhang)->ability[0] = 100;
    EXPECT_EQ(SelectBushouByCommandScore(list, 1), W::kGuan);
    // An empty list gives -1, which a caller must test before using it as an officer index.
    EXPECT_EQ(SelectBushouByCommandScore({}, 1), -1);
}

// Each officer offers the skill named by his profileCodeD: A can learn skill 5 from B, and B skill
// 3 from A.
TEST_F(WorkTest, TeachingSignatureSkills) {
    CBushou* a = Rec(W::kZhang);
    CBushou* b = Rec(W::kGuan);
    a->profileCodeD = 3;
    b->profileCodeD = 5;
    b->skillLevel[3] = 9;
    int outA = 7;
    int outB = 7;
    TeachBushouSkills(&outA, &outB, a, b, 100, 99);
    EXPECT_EQ(outA, 1);
    EXPECT_EQ(a->skillLevel[5], 1);
    EXPECT_EQ(outB, 0) << "B already knows A's skill at level 9";
    TeachBushouSkills(&outA, &outB, a, b, 99, 0);
    EXPECT_EQ(outA, 0);
    EXPECT_EQ(a->skillLevel[5], 1) << "x below 100 teaches nothing";
}

// An officer is restricted while both profile codes E and F are non-zero. A stage of kind 27 lifts
// this in the form that takes a stage, and a missing officer counts as unrestricted.
TEST_F(WorkTest, RestrictionAndPlayerTables) {
    CBushou* zhang = Rec(W::kZhang);
    zhang->profileCodeE = 1;
    zhang->profileCodeF = 1;
    EXPECT_FALSE(IsBushouUnrestricted(zhang, 89));
    EXPECT_FALSE(IsBushouUnrestrictedById(W::kZhang));
    world.Game().battleStages[89].stageByte[0] = 27;
    EXPECT_TRUE(IsBushouUnrestricted(zhang, 89)) << "a stage of kind 27";
    EXPECT_FALSE(IsBushouUnrestrictedById(W::kZhang)) << "the id twin tests no stage";
    zhang->profileCodeF = 0;
    EXPECT_TRUE(IsBushouUnrestricted(zhang, 0));
    zhang->profileCodeF = 9;  // out of range counts as set
    EXPECT_FALSE(IsBushouUnrestricted(zhang, 0));
    EXPECT_TRUE(IsBushouUnrestricted(nullptr, 0));
    EXPECT_TRUE(IsBushouUnrestrictedById(1300));

    CPlayer& player = world.Game().player;
    const auto n = static_cast<std::size_t>(W::kZhang);
    // Stamps of 7 make a cleared table, at 0, stand out. The two calls below use opposite flags,
    // so between them each flag is seen both set and unset.
    player.dayStampA[n] = player.dayStampB[n] = player.dayStampC[n] = player.dayStampD[n] = 7;
    ClearPlayerOfficerTablesById(W::kZhang, true, false, true, false);
    EXPECT_EQ(player.dayStampB[n], 0);
    EXPECT_EQ(player.dayStampA[n], 7);
    EXPECT_EQ(player.dayStampC[n], 0) << "the third flag clears the fourth table";
    EXPECT_EQ(player.dayStampD[n], 7);
    ClearPlayerOfficerTables(zhang, false, true, false, true);
    EXPECT_EQ(player.dayStampA[n], 0);
    EXPECT_EQ(player.dayStampD[n], 0);
}

}  // namespace
}  // namespace zorel::test
