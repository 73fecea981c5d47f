/*
 * Counts resets in one static counter, returned by reference.
 */
#include "screens/provisional_map_state.h"

void ResetStrategyMapState() { ++ResetStrategyMapStateRuns(); }

int& ResetStrategyMapStateRuns() {
    static int runs = 0;
    return runs;
}
