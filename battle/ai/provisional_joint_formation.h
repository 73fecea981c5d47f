// Stand-in until the joint formations of the battle of ships are built.
// What the heading step asks of a joint formation: until formations land every unit is its own
// formation's centre and no unit is an active member of another's.
#pragma once

class CWarUnit;

// The unit at the centre of the unit's joint formation: the unit itself, for now.
[[nodiscard]] const CWarUnit* GetJointFormationCentre(const CWarUnit* unit);
// The unit stands in another unit's active joint formation: never, for now.
[[nodiscard]] bool IsActiveJointFormationMember(const CWarUnit* unit);
