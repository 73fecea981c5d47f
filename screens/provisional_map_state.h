// Stand-in until the map screen is built.
// The strategic-map screen state that a new game starts afresh, until the screen's
// own reset is built. It only counts its runs.
#pragma once

void ResetStrategyMapState();
[[nodiscard]] int& ResetStrategyMapStateRuns();
