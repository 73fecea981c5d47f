/*
 * Tests the clock of the shared game data object: AdvanceClock, which moves time on by one step a
 * call, and the getters that turn the day count into a date. The cases write the clock fields
 * straight into the state block and compare what the calls return and leave behind. An hour has 40
 * ticks; apart from a new game's first call, a call returns 24 while the hour goes on and the new
 * hour, 0 to 23, when one completes.
 */
#include "data/game_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "data/game.h"

namespace {

class GameClockTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameData(); }
    // Bound when the fixture is built, before SetUp runs, so it stays good only because the reset
    // rebuilds the object where it stands.
    CGame& game = GetGameData();
};

// A run of AdvanceClock calls from a given clock state: the hour each call returns and where the
// clock stands after the last.
struct ClockCase {
    const char* name;
    std::uint16_t day;
    std::uint8_t hour;
    std::uint16_t tick;
    std::uint8_t speed;
    std::uint8_t sceneMode;
    // One entry a call, so its length also sets how many calls the case makes.
    std::vector<int> results;
    std::uint16_t endDay;
    std::uint8_t endHour;
    std::uint16_t endTick;
};

// The results of one hour: Repeat24(4, 6) gives 24, 24, 24, 24, 6, which is five calls, the last
// one completing the hour.
std::vector<int> Repeat24(int times, int last) {
    std::vector<int> results(static_cast<std::size_t>(times), 24);
    results.push_back(last);
    return results;
}

// A call moves to the next multiple of the step size, not a fixed distance on. On the map the size
// is 8 ticks at speed 0, so tick 20 goes to 24; at speed 1 it is 20, so tick 24 goes to 40, which
// is tick 0 of the next hour.
TEST_F(GameClockTest, AdvanceClockSteps) {
    const ClockCase cases[] = {
        // The first call of a new game reports hour 0 and, at speed 2, stops half way.
        {"first call, speed 2", 0, 0, 0, 2, 0, {0, 1}, 0, 1, 0},
        {"first call, speed 0", 0, 0, 0, 0, 0, {0}, 0, 0, 8},
        {"first call, battle speed 2", 0, 0, 0, 2, 2, {0}, 0, 0, 8},
        {"day 0 hour 0 past tick 0 is no first call", 0, 0, 20, 2, 0, {1}, 0, 1, 0},
        {"later day at hour 0 tick 0 is no first call", 1, 0, 0, 2, 0, {1}, 1, 1, 0},
        // The map's steps: 5, 2 and 1 calls an hour.
        {"map speed 0", 3, 5, 0, 0, 0, {24, 24, 24, 24, 6}, 3, 6, 0},
        {"map speed 1", 3, 5, 0, 1, 0, {24, 6}, 3, 6, 0},
        {"map speed 2", 3, 5, 0, 2, 0, {6, 7}, 3, 7, 0},
        {"camera on a place steps as the map", 3, 5, 0, 0, 1, {24, 24, 24, 24, 6}, 3, 6, 0},
        {"speed above 2 as 2", 3, 5, 0, 9, 0, {6}, 3, 6, 0},
        {"speed above 2 in battle as 2", 3, 5, 0, 9, 2, Repeat24(4, 6), 3, 6, 0},
        // The field battle's steps: 20, 10 and 5 calls an hour.
        {"battle speed 0", 3, 5, 0, 0, 2, Repeat24(19, 6), 3, 6, 0},
        {"battle speed 1", 3, 5, 0, 1, 2, Repeat24(9, 6), 3, 6, 0},
        {"battle speed 2", 3, 5, 0, 2, 2, Repeat24(4, 6), 3, 6, 0},
        // A change of speed lands on the new grid.
        {"speed 1 to 0 at tick 20", 3, 5, 20, 0, 0, {24}, 3, 5, 24},
        {"speed 0 to 1 at tick 24", 3, 5, 24, 1, 0, {6}, 3, 6, 0},
        {"tick off the battle grid", 3, 5, 3, 1, 2, {24}, 3, 5, 4},
        {"tick above 39 as 39", 3, 5, 90, 0, 2, {6}, 3, 6, 0},
        // The end of a day.
        {"hour 23 completes the day", 10, 23, 20, 1, 0, {0}, 11, 0, 0},
        {"day count stays at 65535", 65535, 23, 32, 0, 0, {0}, 65535, 0, 0},
        {"hour past the day's end starts the next day", 10, 30, 32, 0, 0, {0}, 11, 0, 0},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.name);
        game.Clear();
        game.state.dayCount = c.day;
        game.state.hour = c.hour;
        game.state.tick = c.tick;
        game.state.speed = c.speed;
        game.state.sceneMode = c.sceneMode;
        std::vector<int> results;
        for (std::size_t i = 0; i < c.results.size(); ++i) results.push_back(game.AdvanceClock());
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(game.GetDayCount(), c.endDay);
        EXPECT_EQ(game.state.hour, c.endHour);
        EXPECT_EQ(game.state.tick, c.endTick);
        EXPECT_EQ(game.state.speed, c.speed);  // the clock never changes the speed
    }
}

TEST_F(GameClockTest, AFullDayAtEachSpeedReturnsEveryHourOnce) {
    const struct {
        std::uint8_t speed;
        std::uint8_t sceneMode;
        int callsPerHour;
    } cases[] = {{0, 0, 5}, {1, 0, 2}, {2, 0, 1}, {0, 2, 20}, {1, 2, 10}, {2, 2, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "speed " << int(c.speed) << " scene " << int(c.sceneMode));
        game.Clear();
        // Day 1, because day 0 at hour 0 and tick 0 counts as a new game's first call, which would
        // report an extra 0.
        game.state.dayCount = 1;
        game.state.speed = c.speed;
        game.state.sceneMode = c.sceneMode;
        std::vector<int> hours;
        for (int call = 0; call < 24 * c.callsPerHour; ++call) {
            const int result = game.AdvanceClock();
            if (result != 24) hours.push_back(result);
        }
        std::vector<int> expected;
        for (int h = 1; h < 24; ++h) expected.push_back(h);
        // Hour 0 comes last: the day starts in it, and it is reported only when hour 23 ends and
        // day 2 begins.
        expected.push_back(0);
        EXPECT_EQ(hours, expected);
        EXPECT_EQ(game.GetDayCount(), 2);
    }
}

// Months have 30 days, years 12 months, and a season is three months; months and days count from
// 0. Day 95 from month 2 is 3 months and 5 days on: month 5, day 5, season 1. Day 65535 is 182
// years and 15 days, so 184 becomes 366.
TEST_F(GameClockTest, CalendarFromTheStartDate) {
    const struct {
        std::int16_t startYear;
        std::uint8_t startMonth;
        std::uint16_t day;
        int year, month, dayOfMonth, season;
    } cases[] = {
        {200, 11, 0, 200, 11, 0, 3},
        {200, 11, 30, 201, 0, 0, 0},
        {200, 0, 29, 200, 0, 29, 0},
        {200, 0, 359, 200, 11, 29, 3},
        {200, 2, 95, 200, 5, 5, 1},
        {200, 0, 200, 200, 6, 20, 2},
        {500, 0, 0, 350, 0, 0, 0},    // the start year is held to 350
        {350, 0, 360, 351, 0, 0, 0},  // but the year itself may pass it
        {-500, 0, 0, -400, 0, 0, 0},
        {200, 12, 0, 200, 11, 0, 3},  // a start month above 11 as 11
        {200, 255, 30, 201, 0, 0, 0},
        {184, 0, 65535, 366, 0, 15, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.startYear << "/" << int(c.startMonth) << " day " << c.day);
        game.state.startYear = c.startYear;
        game.state.startMonth = c.startMonth;
        game.state.dayCount = c.day;
        EXPECT_EQ(game.GetYear(), c.year);
        EXPECT_EQ(game.GetMonth(), c.month);
        EXPECT_EQ(game.GetDayOfMonth(), c.dayOfMonth);
        EXPECT_EQ(game.GetSeason(), c.season);
    }
}

}  // namespace
