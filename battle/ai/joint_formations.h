// Joint formations: units joined under a leader stand abreast of the formation's centre member,
// 1600 apart a slot, facing its way; a joined member more than 1760 from the member it follows
// is put 1600 behind it. The formation fields live in the units' battle records.
#pragma once

class CWarUnit;

inline constexpr float kJointSlotSpacing = 1600.0f;
inline constexpr float kJointTrailLimit = 1760.0f;

[[nodiscard]] int GetJointFormationLeaderIndex(const CWarUnit* unit);
[[nodiscard]] int GetJointFormationPredecessorIndex(const CWarUnit* unit);
// Joined, and no longer forming.
[[nodiscard]] bool IsActiveJointFormationMember(const CWarUnit* unit);
// The formation's centre member: the unit itself outside a formation, null without its leader.
[[nodiscard]] const CWarUnit* GetJointFormationCentre(const CWarUnit* unit);
// Every frame: the frame's start kept, and a member put at its slot beside the centre.
void PlaceInJointFormation(CWarUnit* unit);
// Every frame: the joined members of the unit's formation that trail too far pulled up.
void KeepJointFormationTrail(CWarUnit* unit);
