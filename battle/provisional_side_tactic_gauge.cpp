/*
 * Sides 0 and 1 read an empty gauge, other values 255.
 */
#include "battle/provisional_side_tactic_gauge.h"

int GetSideTacticGauge(int side) { return side == 0 || side == 1 ? 0 : 255; }
