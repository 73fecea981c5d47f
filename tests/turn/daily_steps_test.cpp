// The small steps of the day at hour 0: the player's co-worker bond roll and the help-request
// marks of the mission letters.
#include "turn/daily_steps.h"

#include <gtest/gtest.h>

#include "data/game.h"
#include "data/ninmujou.h"
#include "rules/bonds.h"
#include "rules/kizuna_rules.h"
#include "rules/ninmujou_targets.h"
#include "rules/random.h"
#include "tests/rules/test_world.h"

namespace {

using zorel::test::TestWorld;
using zorel::test::World;
using zorel::test::WorldIsConsistent;

constexpr int kDailyLetter = 9;
constexpr int kWork = 40;

class DailyStepsTest : public ::testing::Test {
protected:
    void SetUp() override { world.BuildStandardScenario(); }
    void TearDown() override { EXPECT_TRUE(WorldIsConsistent(world.Game())); }

    // Li's commerce letter for his home city Chenliu and the market work that carries it out,
    // from the start day to the due day, with the helpers.
    CNinmujou& Work(int startDay, int dueDay, std::initializer_list<int> officers) {
        CNinmujou& letter = world.GiveLetter(kDailyLetter, 0, {World::kLi});
        letter.targetWord[1] = World::kChenliu;
        world.AddAction(kWork, 0, startDay, dueDay, officers);
        return letter;
    }

    TestWorld world;
};

TEST_F(DailyStepsTest, AHelpMarkNeedsAJoinableWorkInAnOwnedCity) {
    world.SetPlayer(World::kLi);  // his own letter: no visit test, marked without a draw
    // The 40 % draw of the city decides first; find a day on which it succeeds.
    int day = 20;
    while (SeededRandom(100, 1, World::kChenliu, 0, 0, 0, 0) >= 40) world.Game().state.dayCount = static_cast<std::uint16_t>(++day);
    struct Case {
        int start;
        int due;
        bool marked;
    };
    const Case cases[] = {
        {day - 3, day + 10, true},   // three days in, ten to go
        {day - 2, day + 10, false},  // started too lately
        {day - 3, day + 9, false},   // too little time left
    };
    for (const Case& c : cases) {
        CNinmujou& letter = Work(c.start, c.due, {World::kLi, World::kCaoRen});
        letter.letterFlag = 0;
        world.Game().state.dayCount = static_cast<std::uint16_t>(day);
        MarkCityLetterHelpRequest(World::kChenliu);
        EXPECT_EQ(letter.letterFlag != 0, c.marked) << "start " << c.start << " due " << c.due;
        letter.letterFlag = 1;
        ClearLetterHelpMarks();
        EXPECT_EQ(letter.letterFlag != 0, c.marked) << "a mark the work no longer fits is cleared";
    }
    // A city without an owning force is never marked.
    CNinmujou& letter = Work(day - 3, day + 10, {World::kLi});
    letter.letterFlag = 0;
    const int corps = world.City(World::kChenliu).gundanId;
    world.City(World::kChenliu).gundanId = 0xFF;
    MarkCityLetterHelpRequest(World::kChenliu);
    EXPECT_EQ(letter.letterFlag, 0);
    world.City(World::kChenliu).gundanId = static_cast<std::uint8_t>(corps);
    // A visitor who joined the work keeps it closed.
    world.Officer(World::kCaoRen).workKind = 1;
    Work(day - 3, day + 10, {World::kLi, World::kCaoRen});
    EXPECT_FALSE(CanPlayerJoinLetterWork(kDailyLetter));
    world.Officer(World::kCaoRen).workKind = 0;
    MarkCityLetterHelpRequest(99);  // no such city
}

// Li's work would be marked on a day the draw succeeds, but another letter of the city already
// carries the mark.
TEST_F(DailyStepsTest, OneMarkACity) {
    world.SetPlayer(World::kLi);
    int day = 20;
    world.Game().state.dayCount = static_cast<std::uint16_t>(day);
    while (SeededRandom(100, 1, World::kChenliu, 0, 0, 0, 0) >= 40) world.Game().state.dayCount = static_cast<std::uint16_t>(++day);
    CNinmujou& letter = Work(day - 3, day + 10, {World::kLi});
    ASSERT_TRUE(CanPlayerJoinLetterWork(kDailyLetter)) << "without the other mark his letter would be marked";
    // Cao Ren's own letter already carries the mark.
    CNinmujou& other = world.GiveLetter(18, 1, {World::kCaoRen});
    other.letterFlag = 1;
    MarkCityLetterHelpRequest(World::kChenliu);
    EXPECT_EQ(letter.letterFlag, 0);
}

TEST_F(DailyStepsTest, NoBondRollBeforeTheFifthDayOrForAVisitingHelper) {
    world.SetPlayer(World::kLi);
    world.Game().state.dayCount = 14;
    CBushou& li = world.Officer(World::kLi);
    struct Case {
        int start;
        bool joined;
        bool rolls;
    };
    for (const Case& c : {Case{10, false, false}, Case{9, true, false}}) {
        Work(c.start, 40, {World::kLi, World::kCaoRen});
        li.workKind = c.joined ? 1 : 0;
        const auto before = li.kizunaId;
        RollPlayerCoworkerKizuna();
        EXPECT_EQ(li.kizunaId, before) << "start " << c.start;
        li.workKind = 0;
    }
}

TEST_F(DailyStepsTest, TheBondRollBeginsOnTheFifthDayOfTheWork) {
    world.SetPlayer(World::kLi);
    world.Game().kizunas[40].bondState = 0;
    world.Game().kizunas[40].bondGrade = 0;  // a first bond, open to the next stage
    world.Game().player.kizunaWithPlayer[World::kCaoRen] = 40;  // the player's officer keeps his bonds there
    world.SetBond(World::kCaoRen, 0, World::kLi, 40);
    world.SetIntimacyMark(World::kCaoRen, World::kLi, 90);
    world.SetIntimacyMark(World::kLi, World::kCaoRen, 90);
    ASSERT_EQ(GetNextKizunaKind(&world.Officer(World::kLi), &world.Officer(World::kCaoRen), -1), 1);
    // A day on which Cao Ren's draw of the plain 5 % chance succeeds.
    int day = 10;
    world.Game().state.dayCount = static_cast<std::uint16_t>(day);
    while (SeededRandom(1000, 1, World::kCaoRen, 0, 0, 0, 0) >= 50) world.Game().state.dayCount = static_cast<std::uint16_t>(++day);
    Work(day - 4, day + 20, {World::kLi, World::kCaoRen});
    RollPlayerCoworkerKizuna();
    EXPECT_EQ(GetBushouKizunaId(&world.Officer(World::kLi), &world.Officer(World::kCaoRen)), 40) << "the fourth day";
    Work(day - 5, day + 20, {World::kLi, World::kCaoRen});
    RollPlayerCoworkerKizuna();
    EXPECT_NE(GetBushouKizunaId(&world.Officer(World::kLi), &world.Officer(World::kCaoRen)), 40) << "the fifth day";
}

}  // namespace
