// The month drivers: which driver runs when, and the order of each driver's steps.
#include "turn/month_drivers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "app/hour_handlers.h"
#include "data/game.h"
#include "tests/app/call_log_fixture.h"

namespace {

using Calls = std::vector<std::string>;

// Compares the calls that the month drivers leave in the call log with lists of the expected steps
// in order. The January list is built from the quarter list by inserting the yearly steps, so a
// change to the shared quarter steps reaches all four quarter drivers. The second test goes
// through RunClockHour instead and checks that the date picks the driver, that it runs at hour 0,
// and that it is finished before the daily handlers start. Taking the log also empties it, so
// every comparison sees the calls made since the last one.
Calls OrdinaryList() {
    return {"ProcessOrdinaryMonth",  "SnapshotBushouRanks",    "CheckEvents 19 1",       "ApplyScenarioDateRules",
            "RefreshBushouKaoSets",  "UpdateMonthlyKizuna 0",  "ProcessMonthlyHealth",   "RefreshItemStock",
            "ProgressCityFacilities", "ProgressCityTech",      "RaiseCityProsperity",    "ProcessCaptiveEscapes",
            "ApplyMonthlyDiscontent", "ResolveBushouPledges",  "ProcessDiplomacyTerms",  "ProcessRulerRanks",
            "ProcessCoalitionTerm",   "ShowMonthEndHelp"};
}

// The driver logs its own name first, so the name heads the list. The season runs from 0 for
// January to 3 for October and appears in the text of the season change.
Calls QuarterList(const std::string& driver, int season) {
    return {driver,
            "ShowMainScreenLayers 0",
            "ShowSeasonChange " + std::to_string(season),
            "SnapshotBushouRanks",
            "CheckEvents 19 1",
            "ApplyScenarioDateRules",
            "CheckSealDiscovery",
            "RefreshBushouKaoSets",
            "UpdateMonthlyKizuna 0",
            "ProcessMonthlyHealth",
            "RefreshItemStock",
            "CollectQuarterKin",
            "CollectQuarterHyourou",
            "UpdateCityPopulation",
            "ProgressCityFacilities",
            "ProgressCityTech",
            "RaiseCityProsperity",
            "ProcessCaptiveEscapes",
            "ApplyMonthlyDiscontent",
            "ResolveBushouPledges",
            "EasePlayerForceStanding",
            "ProcessDiplomacyTerms",
            "ProcessRulerRanks",
            "ProcessQuarterAdmiration",
            "ProcessCoalitions",
            "ProcessCoalitionTerm",
            "AwardQuarterKouseki",
            "ShowMonthEndHelp",
            "ShowMainScreenLayers 1"};
}

// The quarter list with the year's steps: the year limit after the season change, the gauges and
// the debut after the prosperity.
Calls JanuaryList() {
    Calls calls = QuarterList("ProcessJanuary", 0);
    // Inserting before the rank snapshot puts the year limit straight after the season change.
    calls.insert(std::find(calls.begin(), calls.end(), "SnapshotBushouRanks"), "EndGameAtYearLimit");
    // This position is looked up after the first insertion, because inserting into a vector can
    // invalidate iterators taken earlier. The added 1 places the new steps behind the prosperity
    // step.
    auto after = std::find(calls.begin(), calls.end(), "RaiseCityProsperity") + 1;
    calls.insert(after, {"RaiseServingGauges", "ProcessBushouDebut"});
    return calls;
}

class MonthDriversTest : public zorel::test::CallLogFixture {};

// The log without the help pages that the month's last step may show: they are no steps.
Calls TakeSteps() {
    Calls calls = TakeCallLog();
    // A call counts as a help page when its text starts with this prefix; the trailing space keeps
    // out longer names that merely begin the same way.
    std::erase_if(calls, [](const std::string& call) { return call.rfind("ShowHelpOnce ", 0) == 0; });
    return calls;
}

TEST_F(MonthDriversTest, EachDriverRunsItsStepsInOrder) {
    struct Case {
        void (*driver)();
        Calls calls;
    };
    const Case cases[] = {
        {&ProcessOrdinaryMonth, OrdinaryList()},
        {&ProcessApril, QuarterList("ProcessApril", 1)},
        {&ProcessJuly, QuarterList("ProcessJuly", 2)},
        {&ProcessOctober, QuarterList("ProcessOctober", 3)},
        {&ProcessJanuary, JanuaryList()},
    };
    for (const Case& c : cases) {
        c.driver();
        EXPECT_EQ(TakeSteps(), c.calls) << c.calls.front();
    }
    // The 1 is the driver's own entry and the rest are its steps. The sizes guard the lists
    // themselves against a step lost or added by mistake.
    EXPECT_EQ(OrdinaryList().size(), 1u + 17u);
    // These are the 17 ordinary steps and 11 that belong to the quarter.
    EXPECT_EQ(QuarterList("", 1).size(), 1u + 28u);
    // The year adds three to the quarter's 28: the year limit, the gauges and the debut.
    EXPECT_EQ(JanuaryList().size(), 1u + 31u);
}

// What the clock hour runs first on a given day: the driver, or the hour-0 handler's first step.
TEST_F(MonthDriversTest, OneDriverAMonthBeforeTheHourZeroHandler) {
    struct Case {
        int startMonth;
        int day;
        const char* first;
    };
    // Months count from 0 and last 30 days, so start month 4 and day 60 give 4 + 2 = 6, July.
    // Start month 14 is taken as 11, and 30 days later it is January. Day 29 is still inside the
    // first month, so no driver is due.
    const Case cases[] = {
        {0, 0, "RunNinmujouHandlers"},      // the first hour of the game runs no driver
        {11, 30, "ProcessJanuary"},         // a game started in December
        {14, 30, "ProcessJanuary"},         // a start month above 11 counts as December
        {14, 0, "RunNinmujouHandlers"},
        {0, 29, "RunNinmujouHandlers"},
        {0, 60, "ProcessOrdinaryMonth"},    // March
        {3, 60, "ProcessOrdinaryMonth"},    // June
        {4, 60, "ProcessJuly"},
    };
    for (const Case& c : cases) {
        GetGameData().state.startMonth = static_cast<std::uint8_t>(c.startMonth);
        GetGameData().state.dayCount = static_cast<std::uint16_t>(c.day);
        RunClockHour(0);
        const Calls calls = TakeCallLog();
        // The next line reads the first entry, which an empty log does not have.
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), c.first) << "start month " << c.startMonth << ", day " << c.day;
        // These three names cover the drivers that the table expects; the count would also show a
        // second one of them running in the same hour.
        const auto drivers = std::count_if(calls.begin(), calls.end(), [](const std::string& s) {
            return s == "ProcessJanuary" || s == "ProcessOrdinaryMonth" || s == "ProcessJuly";
        });
        // The driver names in the table start with P and the daily handler with R, so the first
        // letter tells whether one driver or none is expected.
        EXPECT_EQ(drivers, c.first[0] == 'P' ? 1 : 0);
        const auto daily = std::find(calls.begin(), calls.end(), "RunNinmujouHandlers");
        ASSERT_NE(daily, calls.end());
        // The search starts at the daily handlers, so it finds the month's last step only if that
        // step came too late.
        EXPECT_EQ(std::find(daily, calls.end(), "ShowMonthEndHelp"), calls.end()) << "the month ends before the day";
    }
    // The start month is still 4 from the last case, so day 30 falls in June, where the ordinary
    // driver would be due at hour 0. Its absence from the other 23 hours is therefore down to the
    // hour and not the date.
    GetGameData().state.dayCount = 30;
    for (int hour = 1; hour < 24; ++hour) RunClockHour(hour);
    for (const std::string& call : TakeCallLog()) EXPECT_NE(call, "ProcessOrdinaryMonth") << "only at hour 0";
}

}  // namespace
