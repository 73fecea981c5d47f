// Stand-in until the siege weapons' cell queries are built.
// What the field's path search asks of the siege-weapon manager: which weapon stands on a cell,
// whose it is, and whether a construction joins a bank cell and a water cell. Until the manager
// lands no weapon stands on any cell and no construction joins cells, but for the joins a test
// sets.
#pragma once

// The siege weapon (0-24) standing on cell (cx, cz) for the side (2: any side); -1 none.
[[nodiscard]] int FindWeaponOnCell(int cx, int cz, int side);
// The weapon belongs to the side.
[[nodiscard]] bool IsWeaponOfSide(int side, int weapon);
// A construction of the side joins grid cells (ax, az) and (bx, bz).
[[nodiscard]] bool WeaponLinksCells(int ax, int az, int bx, int bz, int side);
// For tests: a construction of the side joining the two cells (up to eight); side -1 removes
// every join.
void SetWeaponCellLink(int ax, int az, int bx, int bz, int side);

// The gate part (0-3) is down: without a gate manager, for another part, or at durability below 1.
[[nodiscard]] bool IsGatePartDown(int part);
