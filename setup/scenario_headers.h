// The scenario headers of the new-game list: one scenario record per archive entry, read without
// the scenario's own tables.
#pragma once

#include <array>
#include <cstddef>

#include "data/scenario.h"

// The records a list holds, and how many of them the headers can fill (scenarios 0-49).
inline constexpr int kScenarioHeaderSlots = 100;
inline constexpr int kScenarioHeaderCount = 50;
// The scenario only the play record's extra-scenario flag lists.
inline constexpr int kExtraScenario = 6;

using ScenarioHeaderList = std::array<CScenario, kScenarioHeaderSlots>;

// The archive entry of scenario n's header: 647 + n, or 1238 + n for the additional scenarios
// 30-32 (loose files); -1 outside 0-49.
[[nodiscard]] int ScenarioHeaderEntry(int n);

// Reads one header: a typed table (its magic and version checked) whose row block holds exactly
// one scenario row. False, with the record cleared, for anything else.
[[nodiscard]] bool ReadScenarioHeader(const void* image, std::size_t size, CScenario* record);

// The header belongs on the new-game list: listing kind 0, and scenario 6 only once the play
// record's extra-scenario flag is set.
[[nodiscard]] bool IsListedScenarioHeader(const CScenario& record);

// Clears every record, then fills them from index 0 with the listed headers of scenarios 0-49 in
// number order (a header that is missing, does not read or is not listed takes no place).
// Returns the number filled.
int LoadScenarioHeaderList(ScenarioHeaderList& records);
