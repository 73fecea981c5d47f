// A battle unit's morale as its fighting feels it.
#pragma once

class CWarUnit;

// How much a unit's low morale takes off the morale damage it deals and the relief from the
// encirclement drain, 0-80: 80 below 3333 morale, falling evenly to 0 at 6666 and above (the
// morale read within its side's ceiling).
[[nodiscard]] float GetWarUnitMoralePenalty(const CWarUnit* unit);

// Lowers the unit's morale (its record's third count) by the amount, not below 0; when the morale
// within the side's ceiling reaches 0 the unit breaks, with its cues when it had morale before.
// The morale left.
int SubWarUnitMorale(CWarUnit* unit, int amount);
// Unless the unit routs: the morale rises by the amount within the side's ceiling.
void AddWarUnitMorale(CWarUnit* unit, int amount);
// The unit's morale (its record's third count) with the morale its timed statuses withhold and
// will give back, at most 20000; 0 without a record.
[[nodiscard]] int GetWarUnitMoraleWithStatuses(const CWarUnit* unit);
// The unit breaks: its orders give way to holding its side's main camp, its withheld morale is
// lost and it routs for 900 frames (with cues: the rout sound). A routing unit only answers its
// running rout timer.
int BreakWarUnit(CWarUnit* unit, bool cues);
// The rout ends: half the side's ceiling of morale comes back.
void RecoverWarUnit(CWarUnit* unit);

// The unit leaves the field: its record's field state becomes 2, it is marked for removal (the
// battle root takes it out of the unit table at the end of the frame) and every effect on it stops.
void RemoveWarUnitFromField(CWarUnit* unit);
// The unit's army unit is taken out of the rosters of the current battle base, so that the end of
// the battle no longer counts it on either side (a unit that left from its own main camp).
void TakeWarUnitOutOfBattleBase(CWarUnit* unit);

inline constexpr int kWarRoutFrames = 900;
inline constexpr int kWarOffFieldState = 2;
