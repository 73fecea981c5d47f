// Groups and formations of battle units. The army-level planner keeps up to 25 groups a side,
// each of up to ten members led by its first; on the field units march in a formation line,
// each linked toward the formation's leader and standing in a signed slot to its left or right
// (slot s stands s x 1600 world units from the leader, across its heading). Null units and units
// without record answer none.
#pragma once

#include "battle/war_unit.h"

struct SWarVec4;

inline constexpr float kFormationSlotSpacing = 1600.0f;
inline constexpr int kFormationLinkLimit = 40;

// ---- groups ----
[[nodiscard]] int GetWarGroupLeaderIndex(const CWarUnit* unit);
[[nodiscard]] bool IsWarGroupLeader(const CWarUnit* unit);
[[nodiscard]] int GetWarGroupMemberSlot(const CWarUnit* unit);
[[nodiscard]] int GetWarGroupFormationId(const CWarUnit* unit);
// Shown apart on the battle screen: its group's plan is 5, or it leads group 0, 1 or 4.
[[nodiscard]] bool IsWarUnitGroupMarked(const CWarUnit* unit);
// The group has at least two loose members of one kind group (22/25 or 23/24) while its leader
// stands clear of every listed unit.
[[nodiscard]] bool HasWarGroupLooseMembers(int side, int group);
// The unit's direction of movement (x, 0, z, 0), of length 1 or 0.
[[nodiscard]] SWarVec4 GetWarUnitMoveDirection(const CWarUnit* unit);

// ---- formations ----
[[nodiscard]] CWarUnit* GetFormationLeaderUnit(const CWarUnit* unit);
// Every unit of the table linked to the leader index on the leader's side, the leader included.
int CollectFormationMembers(int leaderIndex, WarUnitList& list);
// The member's stored slot when its chain of links reaches the leader within 40 links.
bool GetFormationSlotOf(const CWarUnit* leader, const CWarUnit* member, int* outSlot);
// The slot the member's place across the leader's heading and its link count give.
bool MeasureFormationSlot(const CWarUnit* leader, const CWarUnit* member, int* outSlot);
[[nodiscard]] CWarUnit* GetFormationMiddleUnit(const CWarUnit* unit);
bool GetFormationSlotPoint(SWarVec4* outPoint, const CWarUnit* leader, int slot);
// The free end of the line nearer the unit: the point, slot and end member's index.
bool FindFormationEndSlot(int* outIndex, SWarVec4* outPoint, int* outSlot, const CWarUnit* unit, int leaderIndex);
