// Studying under another officer: the chance by closeness, the ability gain, the skills on offer
// and the player's test.
#include "rules/bushou_learning.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/game.h"
#include "rules/random.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

// DayWhere repeats the seeded rolls that decide a study, so a test can choose a day by its outcome
// and does not depend on luck. Its arguments to SeededRandom must stay in step with those the
// rules use.
class LearningTest : public RulesWorldTest {
protected:
    void SetAbility(int id, int n, int value) {
        world.Officer(id).ability[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(value);
    }
    // A day on which the pair's study goes well (or not) with the chance given.
    int DayWhere(int learner, int teacher, int chance, bool goesWell, int second = -1, bool secondBelow60 = true) {
        // Days are tried in steps of 20, the same number the rolls take as their second argument.
        // The world is left on the day returned.
        for (int day = 0; day < 2000; day += 20) {
            world.SetDay(day);
            const bool well = chance > SeededRandom(100, 20, learner, teacher, 0, 0, 0);
            const bool low = SeededRandom(100, 20, learner, teacher, 1, 0, 0) < 60;
            // A negative second leaves the second roll out of the choice, and secondBelow60 then
            // has no effect.
            if (well == goesWell && (second < 0 || low == secondBelow60)) return day;
        }
        // No day matched. Callers assert that the result is at least 0 before they use it.
        return -1;
    }
};

// The figures fit (3 x closeness - 90) / 2, truncated and held between 17 and 100. Closeness 60
// gives 45, 97 gives 100.5 and so 100, and 41 gives 16 and is raised to 17.
TEST_F(LearningTest, ChanceByCloseness) {
    struct Case {
        int closeness;
        int chance;
    } cases[] = {{-100, 17}, {30, 17}, {41, 17}, {42, 18}, {60, 45}, {96, 99}, {97, 100}, {100, 100}};
    for (const Case& c : cases) {
        world.SetIntimacyMark(W::kGuan, W::kZhang, c.closeness);
        EXPECT_EQ(GetLearningChance(W::kZhang, W::kGuan), c.chance) << c.closeness;
    }
    EXPECT_EQ(GetLearningChance(1300, W::kGuan), 0);
    EXPECT_EQ(GetLearningChance(W::kZhang, -1), 0);
}

// Only the gain is checked. The day is not chosen here, so the outcome returned depends on the
// rolls and is dropped. A weaker teacher still gives 5, while a learner at 100 gains nothing.
TEST_F(LearningTest, AbilityGain) {
    struct Case {
        int learner;
        int teacher;
        int ability;
        int gain;
    } cases[] = {{90, 95, 0, 11}, {90, 60, 1, 5}, {100, 100, 2, 0}, {1, 100, 3, 99}, {50, 50, 4, 5}};
    for (const Case& c : cases) {
        for (int n = 0; n < 4; ++n) {
            SetAbility(W::kZhang, n, c.learner);
            SetAbility(W::kGuan, n, c.teacher);
        }
        // Starting at -1 makes a call that never writes the gain fail, even where 0 is expected.
        int gain = -1;
        int skill = 0;
        (void)TryLearnFromBushou(&gain, &skill, W::kZhang, W::kGuan, c.ability);
        EXPECT_EQ(gain, c.gain) << c.learner << " under " << c.teacher;
    }
}

TEST_F(LearningTest, SkillsOnOfferAndTheOutcome) {
    CBushou& zhang = world.Officer(W::kZhang);
    CBushou& guan = world.Officer(W::kGuan);
    for (std::size_t s = 0; s < 30; ++s) world.Game().skills[s].id = static_cast<std::uint8_t>(s);
    zhang.skillLevel[5] = 2;
    guan.skillLevel[5] = 4;
    guan.skillLevel[6] = 9;  // Zhang has none of skill 6: never offered
    zhang.skillLevel[7] = 3;
    guan.skillLevel[7] = 3;  // no better
    std::vector<CSkill*> list;
    ListLearnableSkills(&list, W::kGuan, W::kZhang, 2);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->id, 5);
    // The list still holds skill 5 from the call before, so this also shows that old entries are
    // cleared.
    ListLearnableSkills(&list, W::kGuan, W::kZhang, 4);
    EXPECT_TRUE(list.empty());

    world.SetIntimacyMark(W::kGuan, W::kZhang, 100);  // chance 100: every study goes well
    const int low = DayWhere(W::kZhang, W::kGuan, 100, true, 1, true);
    ASSERT_GE(low, 0);
    world.SetDay(low);
    int gain = 0;
    int skill = -1;
    EXPECT_EQ(TryLearnFromBushou(&gain, &skill, W::kZhang, W::kGuan, 2), kLearnSkill);
    EXPECT_EQ(skill, 5);
    // Same day and same rolls as the call above, but no skill qualifies. The skill number is
    // written back as -1 and does not keep the 5.
    EXPECT_EQ(TryLearnFromBushou(&gain, &skill, W::kZhang, W::kGuan, 3), kLearnNothingMore) << "nothing in group 3";
    EXPECT_EQ(skill, -1);

    // With the second roll at 60 or more the study is about the teacher's tactic, not a skill. It
    // succeeds only while the learner's auxId differs from the teacher's.
    const int high = DayWhere(W::kZhang, W::kGuan, 100, true, 1, false);
    ASSERT_GE(high, 0);
    world.SetDay(high);
    guan.auxId = 12;
    zhang.auxId = 12;
    EXPECT_EQ(TryLearnFromBushou(&gain, &skill, W::kZhang, W::kGuan, 2), kLearnNothingMore) << "the same tactic";
    zhang.auxId = -1;
    EXPECT_EQ(TryLearnFromBushou(&gain, &skill, W::kZhang, W::kGuan, 2), kLearnTactic);

    world.SetIntimacyMark(W::kGuan, W::kZhang, 0);  // chance 17
    const int failed = DayWhere(W::kZhang, W::kGuan, 17, false);
    ASSERT_GE(failed, 0);
    world.SetDay(failed);
    EXPECT_EQ(TryLearnFromBushou(&gain, &skill, W::kZhang, W::kGuan, 2), kLearnNothingMore);
    EXPECT_EQ(gain, 10) << "the gain comes all the same";
}

TEST_F(LearningTest, OnlyThePlayersOfficerStudiesAnOfficerHeKnows) {
    int reason = 9;
    EXPECT_FALSE(CanPlayerLearnFrom(&reason, W::kGuan, W::kLiu)) << "no player yet";
    EXPECT_EQ(reason, -1);
    world.SetPlayer(W::kZhang);
    // One bit per officer: byte id / 8, bit id % 8. Officer 13 would be bit 5 of byte 1.
    world.Game().player.markedBushou[W::kGuan / 8] |= 1 << (W::kGuan % 8);
    EXPECT_TRUE(CanPlayerLearnFrom(&reason, W::kZhang, W::kGuan));
    EXPECT_FALSE(CanPlayerLearnFrom(&reason, W::kGuan, W::kZhang)) << "a computer officer never studies";
    for (int n = 0; n < 4; ++n) SetAbility(W::kZhang, n, 100);
    EXPECT_FALSE(CanPlayerLearnFrom(&reason, W::kZhang, W::kGuan));
    EXPECT_EQ(reason, 1) << "nothing left to learn";
    EXPECT_FALSE(CanPlayerLearnFrom(&reason, W::kZhang, 1300));
}

}  // namespace
}  // namespace zorel::test
