// The schedule of the simulation: what each hour runs and in which order, and when a month's
// driver runs before the hour.
#include "app/hour_handlers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "tests/app/call_log_fixture.h"
#include "data/game.h"

namespace hour_handlers_test {

using Calls = std::vector<std::string>;

// Builds the expected call logs from pieces, so that a case names only what its own hour adds. The
// expected lists must match the log exactly, in order and in length; a call added to the schedule
// has to be added here too.
class HourHandlersTest : public zorel::test::CallLogFixture {
protected:
    // The calls that Hour puts at the end of every list it builds. Hour0 cannot use them as a
    // block, because there BuildBushouActionOrder falls between StepForces and
    // RunBushouActionSlice.
    static Calls Tail() { return {"StepForces", "RunBushouActionSlice", "CheckPlayRecordUnlocks"}; }
    static Calls Hour0() {
        Calls calls = zorel::test::DailyProcessingCalls();
        for (const char* c : {"UpdateMapArmiesHourly", "BuildForceOrder", "StepForces", "BuildBushouActionOrder",
                              "RunBushouActionSlice", "TickEventCounters", "CheckEvents 0 0", "CheckPlayRecordUnlocks"})
            calls.emplace_back(c);
        return calls;
    }
    // Puts the hour's own calls between the army update and the tail. Hour({"StepButaiHourly"})
    // gives UpdateMapArmiesHourly, StepButaiHourly, StepForces, RunBushouActionSlice,
    // CheckPlayRecordUnlocks.
    static Calls Hour(std::vector<std::string> own) {
        Calls calls{"UpdateMapArmiesHourly"};
        calls.insert(calls.end(), own.begin(), own.end());
        for (const std::string& c : Tail()) calls.push_back(c);
        return calls;
    }
};

TEST_F(HourHandlersTest, EachHourRunsItsStepsInOrder) {
    struct Case {
        int hour;
        Calls calls;
    };
    // With hour 6 and hours 8 to 22 added below, each hour from 0 to 23 stands here once. The
    // hours need not be in sequence, since the log is taken after each one.
    std::vector<Case> cases = {
        {0, Hour0()},
        // Hour 1: the officers join the armies still forming; hours 2, 3 and 5: the cities'
        // daily upkeep (below). Neither leaves a record here.
        {1, Hour({})},
        {2, Hour({})},
        {3, Hour({})},
        {4, Hour({"StepButaiHourly"})},
        {5, Hour({})},
        {7, Hour({})},
        {23, Hour({"RunObjectivePass", "RunCouncilSessions", "RemindPlayerDomainOrder"})},
    };
    // Hour 6 updates the cities after the play-record check, not before it.
    Calls six = Hour({"UpdateSiegesDaily"});
    six.push_back("WearDownBesiegedCities");
    cases.push_back({6, six});
    // Hours 8 to 22 run only the common tail.
    for (int hour = 8; hour <= 22; ++hour) cases.push_back({hour, Hour({})});

    GetGameData().state.dayCount = 7;  // no month begins
    for (const Case& c : cases) {
        RunClockHour(c.hour);
        EXPECT_EQ(TakeCallLog(), c.calls) << "hour " << c.hour;
    }
    RunClockHour(24);
    RunClockHour(-1);
    // The log was last taken after the final case, so one look covers both hours, 24 and -1.
    EXPECT_TRUE(TakeCallLog().empty()) << "no hour outside 0-23";
}

TEST_F(HourHandlersTest, AMonthDriverRunsBeforeHourZeroOfTheMonthsFirstDay) {
    struct Case {
        int startMonth;
        int day;
        int hour;
        const char* driver;  // null: none
    };
    // Months count from 0 and last 30 days, and the driver follows (startMonth + day / 30) modulo
    // 12. Start month 2 at day 30 gives 3, April; start month 11 at day 30 gives 12, which wraps
    // to January.
    const Case cases[] = {
        {0, 0, 0, nullptr},                   // a new game at day 0 runs no driver
        {0, 30, 0, "ProcessOrdinaryMonth"},   // February
        {0, 90, 0, "ProcessApril"},
        {0, 180, 0, "ProcessJuly"},
        {0, 270, 0, "ProcessOctober"},
        {0, 360, 0, "ProcessJanuary"},
        {0, 30, 1, nullptr},                  // only at hour 0
        {0, 31, 0, nullptr},
        {2, 30, 0, "ProcessApril"},           // a scenario that starts in March
        {11, 30, 0, "ProcessJanuary"},
    };
    for (const Case& c : cases) {
        GetGameData().state.startMonth = static_cast<std::uint8_t>(c.startMonth);
        GetGameData().state.dayCount = static_cast<std::uint16_t>(c.day);
        RunClockHour(c.hour);
        const Calls calls = TakeCallLog();
        // Calling front() on an empty vector is undefined, so an empty log has to end the test
        // here.
        ASSERT_FALSE(calls.empty());
        if (c.driver == nullptr) {
            // rfind with position 0 can match only at the start of the string, so this is a prefix
            // test: a driver's name would give 0.
            EXPECT_NE(calls.front().rfind("Process", 0), 0u) << "day " << c.day << " hour " << c.hour;
        } else {
            EXPECT_EQ(calls.front(), c.driver) << "day " << c.day << " start month " << c.startMonth;
            // This call serves as the border between the month's calls and those of the day that
            // follows.
            const auto monthEnd = std::find(calls.begin(), calls.end(), "ShowMonthEndHelp");
            ASSERT_NE(monthEnd, calls.end());
            // std::find returns the end of the range it was given when nothing matches, here
            // monthEnd, so equality means that the daily handlers had not run yet.
            EXPECT_EQ(std::find(calls.begin(), monthEnd, "RunNinmujouHandlers"), monthEnd) << "the month comes first";
            EXPECT_NE(std::find(monthEnd, calls.end(), "RunNinmujouHandlers"), calls.end());
        }
    }
}

TEST_F(HourHandlersTest, HoursTwoThreeAndFiveKeepTheCities) {
    CGame& game = GetGameData();
    game.state.dayCount = 7;
    CCity& city = game.cities[4];
    city.id = 4;
    city.fushouhei = 40;
    city.heiJinkou = 100;
    city.troopPool[0] = 500;
    // The timer still stands at 1 after hour 1 and runs out at hour 2, when the pool of 500 joins
    // the 100 in the city. At hour 3 the 40 wounded make it 640, so the hours must run in this
    // sequence.
    city.troopPoolTimer[0] = 1;
    RunClockHour(1);
    EXPECT_EQ(city.heiJinkou, 100) << "returning troops arrive at hour 2";
    EXPECT_EQ(city.troopPoolTimer[0], 1);
    RunClockHour(2);
    EXPECT_EQ(city.heiJinkou, 600);
    EXPECT_EQ(city.troopPool[0], 0);
    EXPECT_EQ(city.fushouhei, 40) << "the wounded recover at hour 3";
    RunClockHour(3);
    EXPECT_EQ(city.fushouhei, 0);
    EXPECT_EQ(city.heiJinkou, 640);

    CGate& gate = game.gates[1];
    gate.id = 1;
    gate.maxDurability = 800;
    // Durability starts below the maximum so that a repair can show: hour 4 leaves it at 100 and
    // hour 5 adds 10.
    gate.durability = 100;
    (void)game.gateList.Add(1);
    RunClockHour(4);
    EXPECT_EQ(gate.durability, 100);
    RunClockHour(5);
    EXPECT_EQ(gate.durability, 110) << "walls and gates are repaired at hour 5";
}

TEST(HourHandlerTables, EverySlotHoldsItsHandler) {
    for (HourHandler handler : g_HourHandlers) EXPECT_NE(handler, nullptr);
    for (MonthDriver driver : g_MonthDrivers) EXPECT_NE(driver, nullptr);
    for (int hour = 8; hour <= 22; ++hour) EXPECT_EQ(g_HourHandlers[static_cast<std::size_t>(hour)], &HourHandlerDay);
    EXPECT_EQ(g_HourHandlers[23], &HourHandler23);
}

}  // namespace hour_handlers_test
