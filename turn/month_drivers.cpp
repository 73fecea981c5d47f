// The five month drivers and their step lists.
#include "turn/month_drivers.h"

#include <array>
#include <span>

#include "app/call_log.h"
#include "command/main_screen_layers.h"
#include "events/story/event_runner.h"
#include "rules/bushou_monthly.h"
#include "turn/calendar_events.h"
#include "turn/captive_escapes.h"
#include "turn/city_facilities.h"
#include "turn/city_prosperity.h"
#include "turn/city_quarter.h"
#include "turn/city_tech.h"
#include "turn/coalitions.h"
#include "turn/diplomacy_terms.h"
#include "turn/item_stock.h"
#include "turn/january_officers.h"
#include "turn/monthly_health.h"
#include "turn/officer_upkeep.h"
#include "turn/quarter_admiration.h"
#include "turn/ruler_ranks.h"
#include "turn/season_change.h"

namespace {

// One step of a driver: its name in the call log (null for a step that records itself) and its
// routine.
struct SMonthStep {
    // RunSteps writes no log line for a null name. Giving a name to a step that records itself
    // would log that step twice.
    const char* trace;
    void (*run)();
};

// The story events of the month: timing code 19, argument 1.
constexpr int kMonthEventTiming = 19;

// The small wrappers exist because SMonthStep stores a plain function pointer without parameters;
// each one fixes the arguments its driver needs.
void HideLayers() { ShowMainScreenLayers(false, false); }
void ShowLayers() { ShowMainScreenLayers(true, false); }
void MonthEvents() { CheckEvents(kMonthEventTiming, true); }
void MonthKizuna() { UpdateMonthlyKizuna(false); }
// The season is a template parameter rather than an argument, so each season yields a function of
// its own whose address fits the step's run pointer.
template <int Season>
void SeasonChange() {
    ShowSeasonChange(Season);
}

// The size must equal the number of rows. A surplus row does not compile, but a missing one leaves
// a last entry with a null run pointer, which RunSteps would call.
constexpr std::array<SMonthStep, 17> kOrdinarySteps = {{
    {"SnapshotBushouRanks", &SnapshotBushouRanks},
    {nullptr, &MonthEvents},  // records itself
    {"ApplyScenarioDateRules", &ApplyScenarioDateRules},
    {"RefreshBushouKaoSets", &RefreshBushouKaoSets},
    {"UpdateMonthlyKizuna 0", &MonthKizuna},
    {"ProcessMonthlyHealth", &ProcessMonthlyHealth},
    {"RefreshItemStock", &RefreshItemStock},
    {"ProgressCityFacilities", &ProgressCityFacilities},
    {"ProgressCityTech", &ProgressCityTech},
    {"RaiseCityProsperity", &RaiseCityProsperity},
    {"ProcessCaptiveEscapes", &ProcessCaptiveEscapes},
    {"ApplyMonthlyDiscontent", &ApplyMonthlyDiscontent},
    {"ResolveBushouPledges", &ResolveBushouPledges},
    {"ProcessDiplomacyTerms", &ProcessDiplomacyTerms},
    {"ProcessRulerRanks", &ProcessRulerRanks},
    {"ProcessCoalitionTerm", &ProcessCoalitionTerm},
    {"ShowMonthEndHelp", &ShowMonthEndHelp},
}};

// The quarter list of the season; January adds its three yearly steps.
template <int Season, std::size_t N>
constexpr std::array<SMonthStep, N> QuarterSteps(const char* seasonTrace) {
    // The list length alone tells January from the other quarters: 28 shared steps plus three
    // yearly ones make 31. A new shared step therefore changes this number and all four sizes
    // given below.
    constexpr bool kYear = N == 31;
    std::array<SMonthStep, N> steps{};
    std::size_t n = 0;
    // Steps run in the order they are added. The lists are built at compile time, so one add too
    // many fails to compile, while one too few leaves a null run pointer at the end.
    auto add = [&steps, &n](const char* trace, void (*run)()) { steps[n++] = SMonthStep{trace, run}; };
    add("ShowMainScreenLayers 0", &HideLayers);
    add(seasonTrace, &SeasonChange<Season>);
    // The year limit comes before the rank snapshot and the month's events. Nothing in the list is
    // skipped after it: when it returns, the remaining steps still run.
    if (kYear) add("EndGameAtYearLimit", &EndGameAtYearLimit);
    add("SnapshotBushouRanks", &SnapshotBushouRanks);
    add(nullptr, &MonthEvents);
    add("ApplyScenarioDateRules", &ApplyScenarioDateRules);
    add("CheckSealDiscovery", &CheckSealDiscovery);
    add("RefreshBushouKaoSets", &RefreshBushouKaoSets);
    add("UpdateMonthlyKizuna 0", &MonthKizuna);
    add("ProcessMonthlyHealth", &ProcessMonthlyHealth);
    add("RefreshItemStock", &RefreshItemStock);
    add("CollectQuarterKin", &CollectQuarterKin);
    add("CollectQuarterHyourou", &CollectQuarterHyourou);
    add("UpdateCityPopulation", &UpdateCityPopulation);
    add("ProgressCityFacilities", &ProgressCityFacilities);
    add("ProgressCityTech", &ProgressCityTech);
    add("RaiseCityProsperity", &RaiseCityProsperity);
    // The other two yearly steps come after the city steps and before the captives' escapes, so
    // the steps from there on see their results.
    if (kYear) {
        add("RaiseServingGauges", &RaiseServingGauges);
        add("ProcessBushouDebut", &ProcessBushouDebut);
    }
    add("ProcessCaptiveEscapes", &ProcessCaptiveEscapes);
    add("ApplyMonthlyDiscontent", &ApplyMonthlyDiscontent);
    add("ResolveBushouPledges", &ResolveBushouPledges);
    add("EasePlayerForceStanding", &EasePlayerForceStanding);
    add("ProcessDiplomacyTerms", &ProcessDiplomacyTerms);
    add("ProcessRulerRanks", &ProcessRulerRanks);
    add("ProcessQuarterAdmiration", &ProcessQuarterAdmiration);
    add("ProcessCoalitions", &ProcessCoalitions);
    add("ProcessCoalitionTerm", &ProcessCoalitionTerm);
    add("AwardQuarterKouseki", &AwardQuarterKouseki);
    add("ShowMonthEndHelp", &ShowMonthEndHelp);
    // January passes false at both ends as well: the layers come back without a wait.
    add("ShowMainScreenLayers 1", &ShowLayers);
    return steps;
}

// The season number selects the function and the text is only its log name, so the two have to be
// kept in agreement by hand.
constexpr auto kJanuarySteps = QuarterSteps<0, 31>("ShowSeasonChange 0");
constexpr auto kAprilSteps = QuarterSteps<1, 28>("ShowSeasonChange 1");
constexpr auto kJulySteps = QuarterSteps<2, 28>("ShowSeasonChange 2");
constexpr auto kOctoberSteps = QuarterSteps<3, 28>("ShowSeasonChange 3");

void RunSteps(const char* driver, std::span<const SMonthStep> steps) {
    RecordCall(driver);
    for (const SMonthStep& step : steps) {
        // The name is logged before the step runs, so that whatever the step records itself stands
        // after its own name in the log.
        if (step.trace != nullptr) RecordCall(step.trace);
        step.run();
    }
}

}  // namespace

void ProcessJanuary() { RunSteps("ProcessJanuary", kJanuarySteps); }
void ProcessApril() { RunSteps("ProcessApril", kAprilSteps); }
void ProcessJuly() { RunSteps("ProcessJuly", kJulySteps); }
void ProcessOctober() { RunSteps("ProcessOctober", kOctoberSteps); }
void ProcessOrdinaryMonth() { RunSteps("ProcessOrdinaryMonth", kOrdinarySteps); }
