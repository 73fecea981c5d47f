// A computer force fills the key-retainer posts of its heads slot by slot: the ability and kind
// of key-retainer skill each slot asks for, the lower id on a tie, and the player's officer put
// ahead only where his standing allows it.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "command/command_trace.h"
#include "tests/command/force_personnel_fixture.h"

namespace zorel::test {
namespace {

using W = World;
constexpr int kA = 41;
constexpr int kB = 42;
constexpr int kNoSkill = 255;
constexpr int kSixthClass = 1500;
constexpr int kFifthClass = 3000;
constexpr int kFourthClass = 5000;

class ForceJuushinTest : public ForcePersonnelTest {
protected:
    void SetUp() override {
        ForcePersonnelTest::SetUp();
        // Skills 0-5 of the kinds 0, 1, 2, 0, 1, 2.
        for (int k = 0; k < 6; ++k) {
            world.Game().juushinSkills[static_cast<std::size_t>(k)].id = static_cast<std::uint8_t>(k);
            world.Game().juushinSkills[static_cast<std::size_t>(k)].value = static_cast<std::uint8_t>(k % 3);
        }
        for (const int id : {kA, kB}) world.AddServing(id, W::kWeiMain, W::kChenliu);
        // Of the sixth rank class, the lowest that a key retainer may have. The ruler's best are
        // Xun, Bian and Pi, which leaves Chenliu's officers to its governor.
        for (const int id : {W::kLi, kA, kB, W::kXun, W::kBian, W::kPi}) world.Officer(id).merit = kSixthClass;
        for (const int id : {W::kXun, W::kBian, W::kPi}) SetAbilities(id, 90, 90, 90, 90);
        Skill(W::kXun, 3);
        Skill(W::kBian, 4);
        Skill(W::kPi, 5);
    }
    std::array<int, 3> Chenliu() {
        const CCity& c = world.City(W::kChenliu);
        return {c.juushinId[0], c.juushinId[1], c.juushinId[2]};
    }
    // Li alone in Chenliu's first slot again.
    void ResetChenliu() {
        CCity& c = world.City(W::kChenliu);
        for (auto& holder : c.juushinId) {
            if (holder >= 0) world.Officer(holder).post = 12;
            holder = -1;
        }
        world.MakeCityJuushin(W::kChenliu, 0, W::kLi);
    }
    void Skill(int id, int skill) { world.Officer(id).juushinSkillId = static_cast<std::uint8_t>(skill); }
    void Plan(bool direct = true) {
        (void)PlanForceJuushinNinmei(Turn(W::kWei, direct));
        EXPECT_TRUE(WorldIsConsistent(world.Game()));
    }
};

TEST_F(ForceJuushinTest, EqualCandidatesGoByTheLowerId) {
    Plan();
    // Li (15) keeps the first slot, then 41 the third and 42 the second.
    EXPECT_EQ(Chenliu(), (std::array<int, 3>{W::kLi, kB, kA}));
}

TEST_F(ForceJuushinTest, TheSlotsAbilityAndSkillDecide) {
    SetAbilities(kB, 50, 50, 60, 50);  // the first slot's ability 2
    SetAbilities(kA, 50, 50, 50, 70);  // the second slot's ability 3
    Skill(W::kLi, 2);                  // the third slot's kind
    Plan();
    EXPECT_EQ(Chenliu(), (std::array<int, 3>{kB, kA, W::kLi}));
}

TEST_F(ForceJuushinTest, AGovernorsCandidateLosesTheBonusToTheCorpsRetainersSkill) {
    struct Case {
        const char* name;
        int corpsSkill;
        int first;
    };
    const Case cases[] = {
        {"the corps retainer has another skill", 1, kB},
        {"the corps retainer has the same skill", 0, W::kLi},
    };
    world.MakeGundanJuushin(W::kWeiMain, 0, W::kRui);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Skill(W::kRui, c.corpsSkill);
        Skill(kB, 0);
        ResetChenliu();
        Plan();
        EXPECT_EQ(Chenliu()[0], c.first);
    }
}

TEST_F(ForceJuushinTest, TheBestHoldersAlreadyInPlaceChangeNothing) {
    Plan();
    Plan();
    CRecordSnapshot before;
    before.Take();
    Plan();
    EXPECT_TRUE(before.Delta().empty());
}

TEST_F(ForceJuushinTest, NothingOnTheTransferDayUnlessDirect) {
    const int day = PersonnelDay(W::kWei, 400);
    world.SetDay(day);
    Plan(false);
    EXPECT_EQ(Chenliu(), (std::array<int, 3>{W::kLi, -1, -1}));
    world.SetDay(day + 3);
    Plan(false);
    EXPECT_EQ(Chenliu(), (std::array<int, 3>{W::kLi, kB, kA}));
}

// The player's officer (41, of Chenliu, whose governor heads the slots) may be put ahead of the
// scores: with the slot's kind of skill, or without a skill when the slot's ability is his best;
// while no other candidate has a lower rank class than his own, raised by one for a post he does
// not hold yet.
TEST_F(ForceJuushinTest, ThePlayersOfficerPutAheadByHisStanding) {
    struct Case {
        const char* name;
        int skill;
        std::array<int, 4> abilities;
        int otherMerit;
        bool ahead;
    };
    const Case cases[] = {
        {"the slot's kind of skill", 0, {40, 40, 40, 40}, kSixthClass, true},
        {"another kind of skill", 1, {40, 40, 40, 40}, kSixthClass, false},
        {"no skill, the slot's ability his best", kNoSkill, {40, 40, 45, 40}, kSixthClass, true},
        {"no skill, another ability better", kNoSkill, {40, 40, 45, 46}, kSixthClass, false},
        {"a candidate of a lower class", kNoSkill, {40, 40, 45, 40}, kFourthClass, false},
    };
    world.SetPlayer(kA);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetChenliu();
        Skill(kA, c.skill);
        SetAbilities(kA, c.abilities[0], c.abilities[1], c.abilities[2], c.abilities[3]);
        world.Officer(kA).merit = kFifthClass;  // raised to the sixth for a post he does not hold
        // 42 would take the slot by his score.
        Skill(kB, 0);
        SetAbilities(kB, 60, 60, 60, 60);
        world.Officer(kB).merit = static_cast<std::uint16_t>(c.otherMerit);
        Plan();
        EXPECT_EQ(Chenliu()[0] == kA, c.ahead);
    }
}

}  // namespace
}  // namespace zorel::test
