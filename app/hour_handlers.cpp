/*
 * Carries out the simulation's work for one clock hour. RunClockHour rejects hours outside the
 * table, does the day-start and month-start work when the hour is 0, then calls the hour's
 * handler. Hours 1 to 23 share the frame in RunHour: map armies first, the hour's own step next,
 * the common tail last. Hour 0 spells out a longer sequence, because it also builds the orders
 * that the later hours' slices work from.
 */
#include "app/hour_handlers.h"

#include "app/step_profile.h"

#include "command/force_ai.h"
#include "command/force_objectives.h"
#include "data/game.h"
#include "events/story/event_runner.h"
#include "events/story/event_state.h"
#include "march/march_hour.h"
#include "rules/achievement.h"
#include "rules/bushou_actions.h"
#include "rules/butai_defeat.h"
#include "rules/city_economy.h"
#include "rules/daily_processing.h"
#include "rules/game_start.h"
#include "rules/gunzei_orders.h"
#include "rules/player_record.h"
#include "turn/month_drivers.h"

namespace {

// What every hour ends with, after its own step.
void CommonTail() {
    {
        StepScope walk(ProfileStep::kForceWalk);
        GetForceAi().StepForces();
    }
    RunBushouActionSlice(GetBushouActionContext());
    CheckPlayRecordUnlocks();
}

// A null ownStep means the hour has no work of its own and goes straight from the armies to the
// tail.
void RunHour(void (*ownStep)()) {
    {
        StepScope march(ProfileStep::kMarch);
        UpdateMapArmiesHourly();
    }
    if (ownStep != nullptr) ownStep();
    CommonTail();
}

constexpr int kDaysPerMonth = 30;

// The profile's rows: hours 8 to 22 share their handler, and so do the ordinary months.
ProfileStep HourHandlerStep(int hour) {
    if (hour == 0) return ProfileStep::kHour0;
    // Relies on the rows kHour1 to kHour7 being consecutive in ProfileStep: hour 5 gives kHour1 +
    // 4.
    if (hour <= 7) return static_cast<ProfileStep>(static_cast<int>(ProfileStep::kHour1) + hour - 1);
    return hour == 23 ? ProfileStep::kHour23 : ProfileStep::kHourDay;
}

// The cases must agree with g_MonthDrivers, or a driver is recorded under another month's row.
ProfileStep MonthDriverStep(int month) {
    switch (month) {
        case 0: return ProfileStep::kJanuary;
        case 3: return ProfileStep::kApril;
        case 6: return ProfileStep::kJuly;
        case 9: return ProfileStep::kOctober;
        default: return ProfileStep::kOrdinaryMonth;
    }
}

}  // namespace

void HourHandler0() {
    {
        StepScope daily(ProfileStep::kHour0DailyProcessing);
        RunDailyProcessing();
    }
    {
        StepScope march(ProfileStep::kMarch);
        UpdateMapArmiesHourly();
    }
    {
        StepScope walk(ProfileStep::kForceWalk);
        // The force order is built once a day, here, before the first StepForces; the other hours
        // step without rebuilding it.
        GetForceAi().BuildForceOrder();
        GetForceAi().StepForces();
    }
    BuildBushouActionOrder();
    RunBushouActionSlice(GetBushouActionContext());
    TickEventCounters();
    CheckEvents(0, false);
    CheckPlayRecordUnlocks();
}

void HourHandler1() { RunHour(&SettleGunzeiBoarding); }
void HourHandler2() { RunHour(&SettleCityTroopPools); }
void HourHandler3() { RunHour(&HealCityFushouhei); }
void HourHandler4() { RunHour(&StepButaiHourly); }
void HourHandler5() { RunHour(&RepairTaikyuuDaily); }

void HourHandler6() {
    RunHour(&UpdateSiegesDaily);
    // Runs after RunHour has returned, so the forces and the action slice have had their turn
    // before the besieged cities are worn down.
    WearDownBesiegedCities();
}

void HourHandler7() { RunHour(nullptr); }
void HourHandlerDay() { RunHour(nullptr); }

void HourHandler23() {
    RunHour([] {
        RunObjectivePass();
        RunCouncilSessions();
        RemindPlayerDomainOrder();
    });
}

const std::array<HourHandler, 24> g_HourHandlers = {
    &HourHandler0,   &HourHandler1,   &HourHandler2,   &HourHandler3,   &HourHandler4,   &HourHandler5,
    &HourHandler6,   &HourHandler7,   &HourHandlerDay, &HourHandlerDay, &HourHandlerDay, &HourHandlerDay,
    &HourHandlerDay, &HourHandlerDay, &HourHandlerDay, &HourHandlerDay, &HourHandlerDay, &HourHandlerDay,
    &HourHandlerDay, &HourHandlerDay, &HourHandlerDay, &HourHandlerDay, &HourHandlerDay, &HourHandler23,
};

const std::array<MonthDriver, 12> g_MonthDrivers = {
    &ProcessJanuary,       &ProcessOrdinaryMonth, &ProcessOrdinaryMonth, &ProcessApril,
    &ProcessOrdinaryMonth, &ProcessOrdinaryMonth, &ProcessJuly,          &ProcessOrdinaryMonth,
    &ProcessOrdinaryMonth, &ProcessOctober,       &ProcessOrdinaryMonth, &ProcessOrdinaryMonth,
};

void RunClockHour(int hour) {
    // The negative test has to come before the cast to size_t below, which would turn -1 into a
    // huge index.
    if (hour < 0 || hour >= static_cast<int>(g_HourHandlers.size())) return;
    StepScope handler(HourHandlerStep(hour));
    const CGame& game = GetGameData();
    const int day = game.GetDayCount();
    // Each day starts from relation marks worked out afresh, as a load of a save made now would
    // find them: repute, bonds and agreements move them without a change of intimacy.
    if (hour == 0) {
        StepScope marks(ProfileStep::kHour0RelationMarks);
        SettleUnsavedRelationMarks();
    }
    // Day 0 is excluded because its remainder is also 0, which would run a month driver as the
    // game opens. With startMonth 3, day 30 gives 30 + 90 = 120, remainder 0, and the driver runs;
    // day 31 leaves 1 and it does not.
    if (hour == 0 && day != 0 && (day + game.state.startMonth * kDaysPerMonth) % kDaysPerMonth == 0) {
        const int month = game.GetMonth();
        if (month >= 0 && month < static_cast<int>(g_MonthDrivers.size())) {
            StepScope driver(MonthDriverStep(month));
            g_MonthDrivers[static_cast<std::size_t>(month)]();
        }
    }
    // Comes after the month driver, so on the first day of a month the daily processing works on
    // what the driver left.
    g_HourHandlers[static_cast<std::size_t>(hour)]();
}
