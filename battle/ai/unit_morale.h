// A battle unit's morale as its fighting feels it.
#pragma once

class CWarUnit;

// How much a unit's low morale takes off the morale damage it deals and the relief from the
// encirclement drain, 0-80: 80 below 3333 morale, falling evenly to 0 at 6666 and above (the
// morale read within its side's ceiling).
[[nodiscard]] float GetWarUnitMoralePenalty(const CWarUnit* unit);
