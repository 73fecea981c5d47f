// The game clock's units and its step table. The clock's fields live in the game state block;
// CGame::AdvanceClock moves them and the calendar getters read them (data/game.h).
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kTicksPerHour = 40;
inline constexpr int kHoursPerDay = 24;
inline constexpr int kDaysPerMonth = 30;
inline constexpr int kMonthsPerYear = 12;
inline constexpr int kDaysPerYear = kDaysPerMonth * kMonthsPerYear;

// What AdvanceClock returns when no hour completed.
inline constexpr int kNoNewHour = 24;

// The scene mode in which the clock takes the slow steps.
inline constexpr std::uint8_t kSceneFieldBattle = 2;

// Ticks added per call by speed 0-2: on the map (scene modes 0 and 1) and in a field battle.
inline constexpr std::array<std::uint16_t, 3> kMapClockStep = {8, 20, 40};
inline constexpr std::array<std::uint16_t, 3> kBattleClockStep = {2, 4, 8};

// The ticks of one call at this speed (above 2 as 2) in this scene mode.
[[nodiscard]] std::uint16_t ClockStepTicks(std::uint8_t speed, std::uint8_t sceneMode);
