// Stand-in until the gates and siege weapons of the battle are built.
// What the camps and the order queue ask of the gate manager and the siege-weapon manager. Until
// they land neither exists: no gate part has a position and no siege-weapon row is in use.
#pragma once

struct SWarVec4;

// The position of active gate part 0-3; false without a gate manager (always, for now).
[[nodiscard]] bool HasGatePartPosition(int part, SWarVec4* out);
// The placed position of siege-weapon row 0-24 in use; false without a siege-weapon manager.
[[nodiscard]] bool GetPlacedSiegeWeaponPosition(int row, SWarVec4* out);
