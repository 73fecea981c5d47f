// Stand-in until the battle core is built.
// The type of a troop kind as the battle core's troop rules will give it: until they land the
// type is read from the troop kind's record (its class byte), as the unit values read it.
#pragma once

// Whether troop kind 0-39 has type 1 (false for any other id).
[[nodiscard]] bool IsHeikaType1(int heikaId);
