#include "data/game_clock.h"

#include <algorithm>

#include "data/game.h"

namespace {

constexpr int kLastTick = kTicksPerHour - 1;
constexpr int kStartYearMin = -400;
constexpr int kStartYearMax = 350;
constexpr int kLastMonth = kMonthsPerYear - 1;
constexpr std::uint16_t kLastDay = 0xFFFF;

// Days from the first day of the start year to the current day.
int DaysIntoStartYear(const GameStateBlock& s) {
    const int startMonth = std::min<int>(s.startMonth, kLastMonth);
    return s.dayCount + startMonth * kDaysPerMonth;
}

}  // namespace

std::uint16_t ClockStepTicks(std::uint8_t speed, std::uint8_t sceneMode) {
    const std::size_t index = std::min<std::size_t>(speed, kMapClockStep.size() - 1);
    return sceneMode == kSceneFieldBattle ? kBattleClockStep[index] : kMapClockStep[index];
}

int CGame::AdvanceClock() {
    int day = state.dayCount;
    int hour = state.hour;
    const int tick = std::min<int>(state.tick, kLastTick);
    int result = kNoNewHour;

    int step = ClockStepTicks(state.speed, state.sceneMode);
    if (day == 0 && hour == 0 && tick == 0) {
        // The first call of a new game reports hour 0 and never completes it.
        result = 0;
        if (step >= kTicksPerHour) step = kTicksPerHour / 2;
    }

    // Onto the next point of the step's grid, so that a change of speed lands on the new grid.
    int newTick = (tick / step + 1) * step;
    if (newTick >= kTicksPerHour) {
        newTick = 0;
        ++hour;
        // An hour past the day's end (from a damaged save) also starts the next day.
        if (hour >= kHoursPerDay) {
            hour = 0;
            ++day;
        }
        result = hour;
    }

    state.tick = static_cast<std::uint16_t>(std::min(newTick, kLastTick));
    state.hour = static_cast<std::uint8_t>(hour);
    if (day <= kLastDay) state.dayCount = static_cast<std::uint16_t>(day);
    return result;
}

std::uint16_t CGame::GetDayCount() const { return state.dayCount; }

int CGame::GetYear() const {
    const int startYear = std::clamp<int>(state.startYear, kStartYearMin, kStartYearMax);
    return startYear + DaysIntoStartYear(state) / kDaysPerYear;
}

int CGame::GetMonth() const { return DaysIntoStartYear(state) / kDaysPerMonth % kMonthsPerYear; }

int CGame::GetDayOfMonth() const { return DaysIntoStartYear(state) % kDaysPerMonth; }

int CGame::GetSeason() const { return GetMonth() / 3; }
