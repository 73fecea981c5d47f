// The scenario's two tables of 20 officers (the first its featured officers, whom the player may
// choose even before they have come into the game): the 40 words of the scenario record before its
// seven game options, the first table first.
#pragma once

inline constexpr int kScenarioOfficerTables = 2;
inline constexpr int kScenarioOfficerTableSize = 20;

// Officer id of entry i (0-19) of table t (0-1), -1 for none or out of range.
[[nodiscard]] int ScenarioTableOfficer(int table, int i);
