// The repeatable draw: the worked examples, the period, keys that mean none, and results that
// stay within [0, n).
#include "rules/random.h"

#include <gtest/gtest.h>

#include <climits>

#include "data/game.h"

namespace {

// Checks that a draw depends only on the date, the game's key and the arguments, so it can be
// repeated at will. SetDate writes both values straight into the game state that SeededRandom
// reads, and SetUp resets that state before each test.
class SeededRandomTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameData(); }
    static void SetDate(int day, int key) {
        GetGameData().state.dayCount = static_cast<std::uint16_t>(day);
        GetGameData().state.randomKey = static_cast<std::uint16_t>(key);
    }
};

TEST_F(SeededRandomTest, WorkedExamples) {
    SetDate(0, 0);
    EXPECT_EQ(SeededRandom(100, 1, 0, 0, 0, 0, 0), 87);
    // The draw of the day equals a draw with period 1.
    EXPECT_EQ(SeededRandomOfDay(100, 0, 0, 0, 0, 0), 87);
    SetDate(45, 12345);
    EXPECT_EQ(SeededRandom(37, 30, 5, 7, 3, 0, 11), 2);
}

TEST_F(SeededRandomTest, NoChoiceGivesZero) {
    SetDate(17, 999);
    for (int n : {1, 0, -1, INT_MIN}) EXPECT_EQ(SeededRandom(n, 1, 4, 5, 6, 7, 8), 0) << n;
}

TEST_F(SeededRandomTest, PeriodBelowOneIsOneDay) {
    for (int day : {0, 1, 29, 500}) {
        SetDate(day, 321);
        const int daily = SeededRandom(1000, 1, 9, 8, 7, 6, 0);
        EXPECT_EQ(SeededRandom(1000, 0, 9, 8, 7, 6, 0), daily) << day;
        EXPECT_EQ(SeededRandom(1000, -30, 9, 8, 7, 6, 0), daily) << day;
    }
}

TEST_F(SeededRandomTest, SameAnswerAllPeriodLong) {
    // Days 30 to 59 share one period, since day / 30 is 1 for each of them; day 60 starts the
    // next.
    SetDate(30, 4242);
    const int first = SeededRandom(1000000, 30, 12, 34, 0, 0, 0);
    for (int day = 31; day < 60; ++day) {
        SetDate(day, 4242);
        EXPECT_EQ(SeededRandom(1000000, 30, 12, 34, 0, 0, 0), first) << day;
    }
    // The next periods begin on days 60, 90, ...: at least one of them draws anew.
    bool changed = false;
    // One differing period is enough, because two periods may draw the same number by chance.
    for (int day = 60; day < 600 && !changed; day += 30) {
        SetDate(day, 4242);
        changed = SeededRandom(1000000, 30, 12, 34, 0, 0, 0) != first;
    }
    EXPECT_TRUE(changed);
}

TEST_F(SeededRandomTest, KeyOfNoneLeavesOnlyTheAddedKey) {
    SetDate(0, 0);
    const int base = SeededRandom(1000000, 1, -1, 0, 0, 0, 5);
    // A key of -1 in any of the four places tried drops the date, the game's key and the other
    // keys, so only the last argument still counts.
    for (int day : {3, 700, 65535}) {
        SetDate(day, day * 7);
        EXPECT_EQ(SeededRandom(1000000, 1, 3, 4, -1, 2, 5), base) << day;
        EXPECT_EQ(SeededRandom(1000000, 1, -1, 99, 98, 97, 5), base) << day;
    }
    EXPECT_NE(SeededRandom(1000000, 1, -1, 0, 0, 0, 6), base);
}

TEST_F(SeededRandomTest, LargeRangesNeverGoNegative) {
    for (int day = 0; day < 400; day += 7) {
        SetDate(day, 65535);
        // The days go up in sevens, so -day is 0, -7, -14 and so on, and never the -1 that means
        // no key.
        const int v = SeededRandom(INT_MAX, 1, day, -day, 0x7FFFFFFF, 0, 0);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST_F(SeededRandomTest, FollowsTheGameKey) {
    // A loaded game keeps its key, so the same day and keys draw the same; another key differs.
    SetDate(120, 777);
    const int before = SeededRandom(1000000, 1, 1, 2, 3, 4, 0);
    SetDate(120, 777);
    EXPECT_EQ(SeededRandom(1000000, 1, 1, 2, 3, 4, 0), before);
    SetDate(120, 778);
    EXPECT_NE(SeededRandom(1000000, 1, 1, 2, 3, 4, 0), before);
}

}  // namespace
