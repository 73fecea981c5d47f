// The running clock as the strategy loop drives it: one AdvanceClock a pass and the work of each
// new hour. A recorded trace of the steps over whole days shows the order of each hour, that no
// hour is skipped or run twice at any speed, and on which days the month drivers run; the frame
// step counts play time by passes while the strategy loop runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "app/frame.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "app/hour_handlers.h"
#include "app/run_frame.h"
#include "data/game.h"
#include "data/game_clock.h"
#include "tests/app/call_log_fixture.h"
#include "tests/app/frame_test_support.h"
#include "tests/support/manual_clock.h"

namespace zorel::test {
namespace {

using Calls = std::vector<std::string>;

// One new hour of the trace: when it began and what it ran.
struct TracedHour {
    int day;
    int hour;
    Calls calls;
};

class ClockTraceTest : public CallLogFixture {
protected:
    // A new game's clock run pass by pass until hour 0 of `lastDay` has run.
    static std::vector<TracedHour> Run(int lastDay, int speed = 2, int sceneMode = 0, int startMonth = 0) {
        CGame& game = GetGameData();
        game.state.speed = static_cast<std::uint8_t>(speed);
        game.state.sceneMode = static_cast<std::uint8_t>(sceneMode);
        game.state.startMonth = static_cast<std::uint8_t>(startMonth);
        std::vector<TracedHour> trace;
        for (int pass = 0; pass < 100000; ++pass) {
            const int hour = game.AdvanceClock();
            if (hour == kNoNewHour) continue;
            RunClockHour(hour);
            trace.push_back({game.GetDayCount(), hour, TakeCallLog()});
            if (hour == 0 && game.GetDayCount() >= lastDay) break;
        }
        return trace;
    }

    static const TracedHour* Find(const std::vector<TracedHour>& trace, int day, int hour) {
        for (const TracedHour& h : trace) {
            if (h.day == day && h.hour == hour) return &h;
        }
        return nullptr;
    }

    // The drivers write their own names first, then their steps.
    static bool IsMonthDriver(const std::string& call) {
        for (const char* d : {"ProcessJanuary", "ProcessApril", "ProcessJuly", "ProcessOctober", "ProcessOrdinaryMonth"})
            if (call == d) return true;
        return false;
    }
};

TEST_F(ClockTraceTest, HoursRunInTheirOrderFromTheFirstHourOfANewGame) {
    const std::vector<TracedHour> trace = Run(2);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front().day, 0);
    EXPECT_EQ(trace.front().hour, 0) << "the first pass of a new game begins hour 0";

    // Day 0 begins with the day's processing and no month driver.
    Calls hour0 = zorel::test::DailyProcessingCalls();
    for (const char* c : {"UpdateMapArmiesHourly", "BuildForceOrder", "StepForces", "BuildBushouActionOrder",
                          "RunBushouActionSlice", "TickEventCounters", "CheckEvents 0 0", "CheckPlayRecordUnlocks"})
        hour0.emplace_back(c);
    for (int day : {0, 1, 2}) {
        const TracedHour* h = Find(trace, day, 0);
        ASSERT_NE(h, nullptr) << "day " << day;
        EXPECT_EQ(h->calls, hour0) << "day " << day;
    }

    // Hour 6 ends with the cities' update after the play-record check.
    const Calls tail6 = {"UpdateSiegesDaily", "StepForces", "RunBushouActionSlice", "CheckPlayRecordUnlocks",
                         "WearDownBesiegedCities"};
    const TracedHour* six = Find(trace, 1, 6);
    ASSERT_NE(six, nullptr);
    ASSERT_GE(six->calls.size(), tail6.size());
    EXPECT_EQ(Calls(six->calls.end() - static_cast<std::ptrdiff_t>(tail6.size()), six->calls.end()), tail6);
    EXPECT_EQ(six->calls.front(), "UpdateMapArmiesHourly");

    // Hour 23: its three own steps between the army update and the computer forces.
    const Calls hour23 = {"UpdateMapArmiesHourly", "RunObjectivePass", "RunCouncilSessions", "RemindPlayerDomainOrder",
                          "StepForces",            "RunBushouActionSlice", "CheckPlayRecordUnlocks"};
    for (int day : {0, 1}) {
        const TracedHour* h = Find(trace, day, 23);
        ASSERT_NE(h, nullptr) << "day " << day;
        EXPECT_EQ(h->calls, hour23) << "day " << day;
    }
}

TEST_F(ClockTraceTest, NoHourIsSkippedOrRunTwiceAtAnySpeed) {
    struct Case {
        int speed;
        int sceneMode;
    };
    const Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}, {7, 0}};
    ResetGameData();
    const std::vector<TracedHour> expected = Run(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", scene mode " << c.sceneMode);
        ResetGameData();
        const std::vector<TracedHour> trace = Run(3, c.speed, c.sceneMode);
        ASSERT_EQ(trace.size(), 3u * kHoursPerDay + 1);
        for (std::size_t i = 0; i < trace.size(); ++i) {
            EXPECT_EQ(trace[i].day, static_cast<int>(i) / kHoursPerDay) << "hour " << i;
            EXPECT_EQ(trace[i].hour, static_cast<int>(i) % kHoursPerDay) << "hour " << i;
            EXPECT_EQ(trace[i].calls, expected[i].calls) << "hour " << i;
        }
    }
}

TEST_F(ClockTraceTest, MonthDriversRunAtHourZeroOfDays30And60Only) {
    struct Case {
        int startMonth;
        const char* day30;
        const char* day60;
    };
    const Case cases[] = {
        {0, "ProcessOrdinaryMonth", "ProcessOrdinaryMonth"},
        {1, "ProcessOrdinaryMonth", "ProcessApril"},
        {2, "ProcessApril", "ProcessOrdinaryMonth"},
        {8, "ProcessOctober", "ProcessOrdinaryMonth"},
        {11, "ProcessJanuary", "ProcessOrdinaryMonth"},
        {12, "ProcessJanuary", "ProcessOrdinaryMonth"},  // taken as the last month
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start month " << c.startMonth);
        ResetGameData();
        const std::vector<TracedHour> trace = Run(61, 2, 0, c.startMonth);
        std::vector<std::string> drivers;
        std::vector<int> days;
        for (const TracedHour& h : trace) {
            for (std::size_t i = 0; i < h.calls.size(); ++i) {
                if (!IsMonthDriver(h.calls[i])) continue;
                EXPECT_EQ(h.hour, 0);
                EXPECT_EQ(i, 0u) << "the driver runs before the hour's handler";
                drivers.push_back(h.calls[i]);
                days.push_back(h.day);
            }
        }
        EXPECT_EQ(days, (std::vector<int>{30, 60})) << "never on day 0";
        EXPECT_EQ(drivers, (std::vector<std::string>{c.day30, c.day60}));
    }
}

// The frame step counts the game's play time once a pass while the strategy loop runs, so the
// play time of a game day follows the passes the clock needs for it at its speed.
class ClockPlayTimeTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        ResetGameData();
    }
    void TearDown() override {
        ResetGameData();
        FrameFixture::TearDown();
    }
};

TEST_F(ClockPlayTimeTest, ADayOfPlayCountsItsPasses) {
    struct Case {
        int speed;
        bool loopRunning;
        std::uint32_t playTime;
    };
    // From a new game to hour 0 of day 1: the first pass, then 24 hours of 1, 2 or 5 passes,
    // the first of them shorter by the first pass's ticks.
    const Case cases[] = {{2, true, 2 * 25}, {1, true, 2 * 48}, {0, true, 2 * 120}, {2, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << (c.loopRunning ? "" : ", outside the loop"));
        ResetGameData();
        CGame& game = GetGameData();
        game.state.speed = static_cast<std::uint8_t>(c.speed);
        game.state.isPlaying = c.loopRunning ? 1 : 0;
        ScopedManualClock clock;
        LoggingFrame frame("map");
        ASSERT_EQ(PushFrame(&frame), kFrameRunning);
        for (int pass = 0; pass < 1000; ++pass) {
            const int hour = game.AdvanceClock();
            if (hour < kNoNewHour) RunClockHour(hour);
            ASSERT_EQ(RunFrame(), kFrameRunning);
            if (hour == 0 && game.GetDayCount() == 1) break;
        }
        PopFrame(&frame);
        EXPECT_EQ(game.GetDayCount(), 1);
        EXPECT_EQ(game.state.playTime, c.playTime);
    }
}

}  // namespace
}  // namespace zorel::test
