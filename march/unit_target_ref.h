// Whether a target reference names a unit for the battlefields: anything of the map but a place
// whose number lies in the units' range.
#pragma once

class STargetRef;

// True when the reference's object exists, its number (its index in its table, read as a signed
// 16-bit value) is 0 to 999, and it is not a place.
[[nodiscard]] bool IsUnitTargetRef(const STargetRef& ref);
