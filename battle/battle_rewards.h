// What battles pay their officers: renown, merit and ability experience for the kills, losses,
// structure damage, breakthroughs, victories and missions of a unit, and the per-slot statistics
// of the battle base that go with them. The field battle, the battles between marching armies on
// the map and a unit's withdrawal all pay through these formulas.
//
// A unit of a battle base is named by its (side, slot) pair. Every formula credits the unit's
// three officers: the leader the full share, the second and third officer a reduced one. All
// shares are unsigned integer divisions, truncated, taken in the order written; a formula does
// nothing for a null base, a side other than 0 and 1, a slot of 10 or more or an amount of 0.
#pragma once

class CBattleBase;
class CButai;
class CBushou;

// Officer index 0-2 (0 the leader) of the unit in the slot; null for a bad side, slot or index,
// an empty slot or an empty officer entry.
[[nodiscard]] CBushou* GetBattleSlotOfficer(const CBattleBase* base, int side, int slot, int officer);
// The side and slot of the unit (slots 0-9 in order, side 0's before side 1's at each slot);
// false, and both -1, when it stands in neither side.
[[nodiscard]] bool FindBattleBaseSlot(const CBattleBase* base, int unitId, int* side, int* slot);

// The slot's unit killed k enemy troops: pays the change of its running kill total's share of
// the other side's strength total. The caller adds k to the slot's kills afterwards.
void RewardBattleKills(CBattleBase* base, int side, int slot, int kills);
// The slot's unit lost k troops: charges the change of its running loss total's share. The
// caller adds k to the slot's losses afterwards.
void ChargeBattleLosses(CBattleBase* base, int side, int slot, int losses);
// The same for a unit id: nothing when the unit stands in no slot.
void ChargeUnitLosses(int unitId, CBattleBase* base, int losses);
// The slot's unit damaged a gate or a siege weapon by k: at least 1 merit and renown a call.
// The caller adds k to the slot's gate or siege-weapon damage afterwards.
void RewardStructureDamage(CBattleBase* base, int side, int slot, int damage);
// The slot's unit reached the goal area: paid once per slot and once per battle base (the caller
// then sets the slot's reward byte and the base's breakthrough byte).
void RewardBattleBreakthrough(CBattleBase* base, int side, int slot);
// A winning slot. A unit without a leader is taken out of its slot instead of the leader's pay.
void RewardBattleVictory(CBattleBase* base, int side, int slot);
// The winners at the end of a field battle, by the durability of the two main camps and the
// units left: every occupied slot of the winning side gets its victory.
void RewardBattleWinners(CBattleBase* base);
// A battle mission reached with grade 1-3 (5, 10 or 15 merit).
void RewardBattleMission(CBattleBase* base, int unitId, int grade);

// A unit of a marching army that fought on the map: amount a as battle pay, or as merit.
void RewardArmyUnitBattle(CButai* unit, int amount);
void RewardArmyUnitMerit(CButai* unit, int amount);
