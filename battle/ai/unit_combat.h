// The fighting of battle units in battle ticks of 30 clock frames. In a frame whose clock crossed
// a tick boundary the root's combat pass runs, over the whole unit table each: the tick's start
// (`CWarUnit::BeginCombatTick`), the strikes (`CWarUnit::ResolveAttacks`), the losses
// (`CWarUnit::ApplyTickLosses`, the player's unit last) and the engagements. A strike only
// gathers its loss and morale blow on the struck unit; the losses are taken off once every unit
// has struck, so the order of the table does not change a tick's outcome.
//
// The power of a strike is the attacker's attack x 100 halved, against the defender's defence x
// 100; the loss is the ratio at 30 percent (at full weight on a unit without morale) and 84
// percent, rounded up; the morale blow weighs the ratio against the defender's troops (at least
// 3000). Main thread only; nothing is allocated.
#pragma once

class CWarUnit;

inline constexpr int kWarCombatTick = 30;
// The clock frames after a strike before the unit's strike cue may show again.
inline constexpr int kWarStrikeRecovery = 30;
// The troops a morale blow is weighed against at the least.
inline constexpr int kWarMoraleTroopFloor = 3000;

// The unit's close test: the two circles closer than their radii and 200, and nothing between
// them too steep to fight over (their height levels within 2, unless one of them is leaving).
[[nodiscard]] bool IsNearWithClearLine(const CWarUnit* a, const CWarUnit* b);
// The unit's defence value that a siege weapon's hit on it is divided by: its record's defence
// (value type 4), at least 1; 1 for no unit or record. Not its defence against a strike
// (`CWarUnit::GetDefence`, the troop value x 100 with its cover and camp): siege hits are weighed
// against the plain value.
[[nodiscard]] int GetWarUnitSiegeDefence(const CWarUnit* unit);
// The number of close attackers that the encirclement drain starts from, and its rate: 300 for
// two, 400 for three, 500 for five or more, none for one or four.
[[nodiscard]] int GetEncirclementDrainRate(int closeAttackers);
