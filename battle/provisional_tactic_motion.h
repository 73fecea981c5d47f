// Stand-in until the tactic effects that move units are built.
// What the unit passes ask of the tactic effects with the moving flag: until they land no unit is
// under one and no unit has a forced heading.
#pragma once

class CWarUnit;

inline constexpr float kWarNoForcedHeading = -1.0f;

// The unit is under a tactic effect with the moving flag: never for now, but for the unit a test
// named.
[[nodiscard]] bool IsUnderMovingTactic(const CWarUnit* unit);
// The heading a moving tactic forces on the unit; kWarNoForcedHeading for none (always, for now).
[[nodiscard]] float GetWarUnitForcedHeading(const CWarUnit* unit);
// For tests until the moving tactics land: the unit counts as under one (null: none any more).
void SetWarUnitUnderMovingTactic(const CWarUnit* unit);
