// Stand-in until the constructions that join cells are built.
// Whether a construction joins a bank cell and a water cell. Until they land no construction
// joins cells, but for the joins a test sets. Which weapon stands on a cell and whose it is are
// the siege weapons' own queries (siege_queries.h).
#pragma once

#include "battle/siege_queries.h"

// A construction of the side joins grid cells (ax, az) and (bx, bz).
[[nodiscard]] bool WeaponLinksCells(int ax, int az, int bx, int bz, int side);
// For tests: a construction of the side joining the two cells (up to eight); side -1 removes
// every join.
void SetWeaponCellLink(int ax, int az, int bx, int bz, int side);
