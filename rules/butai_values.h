// The read-only rules over units: whether a unit record is free, where a unit stands (battle
// base, side, slot, battle unit), its force, whether the player's officer is in it, the combined
// abilities of its three officers, its attack and other strength values, its leader's aptitude,
// its tactic and skills, and who commands it in the field battle. Record twins give the none
// result for null, id twins for an id of 1000 or more.
#pragma once

#include <vector>

class CBattleBase;
class CButai;
class CCity;
class CTactics;

// The troop kind's fields as the unit rules read them: class 0-5 (-1 none), strength byte n
// (0-3, each at most 250) and price (-1 to 5000). Bad kinds give -1, 0 and 0.
[[nodiscard]] int GetHeikaClass(int kind);
[[nodiscard]] int GetHeikaStrength(int kind, int n);
// A tactic's value (at most 200) and whether its flag byte is set; 0 and false for a bad id.
[[nodiscard]] int GetTacticValue(int tacticId);
[[nodiscard]] bool HasTacticFlag(int tacticId);

[[nodiscard]] bool IsButaiFree(const CButai* unit);
// The first free unit id, -1 when none.
[[nodiscard]] int FindFreeButai();
[[nodiscard]] bool IsPlayerBushouInButai(const CButai* unit);
[[nodiscard]] bool IsPlayerBushouInButaiById(int unitId);
[[nodiscard]] bool HasButaiLeader(const CButai* unit);
// The first battle base (in id order) that holds the unit, side 0's slots before side 1's; the
// side and slot are written when asked (-1 when none). -1 when none.
[[nodiscard]] int FindButaiBattle(int unitId, int* outSide, int* outSlot = nullptr);
[[nodiscard]] int GetButaiTroopCapacity(const CButai* unit);
// Clears the list and appends every unit in use whose home city is the city, in id order;
// returns the count (0 for a null city).
int ListCityButai(std::vector<CButai*>* list, const CCity* city);
[[nodiscard]] int GetButaiHeikaFourthValue(const CButai* unit);
[[nodiscard]] int GetButaiForceId(const CButai* unit);
[[nodiscard]] int GetButaiForceIdById(int unitId);
// The officer is one of the three officers of any unit of the unit's army.
[[nodiscard]] bool IsBushouInGunzeiOfButai(const CButai* unit, int officerId);
[[nodiscard]] bool IsBushouInGunzeiOfButaiById(int unitId, int officerId);
// Another unit on either side of the battle base has soldiers.
[[nodiscard]] bool IsOtherButaiInBattleWithTroops(const CBattleBase* battle, int unitId);

// Combined ability 0-2 of the three officers (0-200): the leader in full, each deputy a fifth
// with a bond bonus toward the leader.
[[nodiscard]] int GetButaiAbility0(const CButai* unit);
[[nodiscard]] int GetButaiAbility1(const CButai* unit);
[[nodiscard]] int GetButaiAbility2(const CButai* unit);
// Strength values 0-999 from the first or second strength byte of the main troop kind, or of
// the second kind when second is nonzero.
[[nodiscard]] int GetButaiAttackPower(const CButai* unit, int second);
[[nodiscard]] int GetButaiSecondPower(const CButai* unit, int second);
[[nodiscard]] int GetButaiHeikaValue(const CButai* unit, int second);
// 0-3.
[[nodiscard]] int GetButaiLeaderAptitude(const CButai* unit);
// Clears the list and appends the leader's tactic (tactic 250 in place of a flagged one when
// substitute is set); returns the number appended, 0 or 1.
int ListButaiTactics(const CButai* unit, std::vector<const CTactics*>* list, bool substitute);
int ListButaiTacticsById(int unitId, std::vector<const CTactics*>* list, bool substitute);
// 0-200, or 255 when the leader may not use the tactic.
[[nodiscard]] int GetButaiTacticValue(const CButai* unit, int tacticId);
// The highest skill value of the three officers for skill N below 30; 0 otherwise.
[[nodiscard]] int GetButaiSkillValue(const CButai* unit, int skill);
[[nodiscard]] int GetButaiSkillValueById(int unitId, int skill);
// The index 0-19 of the battle unit in use that stands for the unit, -1.
[[nodiscard]] int FindButaiBattleUnit(int unitId);
// 2 when the player commands the unit in the field battle, else 0.
[[nodiscard]] int GetButaiControlMode(const CButai* unit);
