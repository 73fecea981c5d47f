// Stand-in until the siege weapons' cell queries are built.
// The durability a troop kind gives a siege weapon that a unit sets up: until the siege weapons'
// own rules land it is the troop kind's durability base (within 0-5000), whoever sets it up.
#pragma once

// The durability of a weapon of the kind (0-39) set up by the unit; 0 for a bad kind.
[[nodiscard]] int GetHeikaDurabilityFor(int unitId, int kind);
