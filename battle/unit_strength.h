// A battle unit's fighting values: its abilities, attack, defence, troop value and leader
// aptitude with the tactics that act on it, the effects those tactics carry, the scaling of a
// tactic by its user, the amount of an effect that falls due in one update, and the distance the
// unit moves in one update.
//
// Eight tactic-effect slots of the battle unit record hold the tactics acting on the unit; a slot
// counts while its tactic id is below 300 and names a tactic record. Null records answer false,
// 0 or 1.0.
#pragma once

class CBattleButai;
class CWarUnit;

// ---- the effects of the tactics acting on the unit ----
[[nodiscard]] bool HasBlocksOrdersEffect(const CBattleButai* record);
[[nodiscard]] bool HasHoldsUnitEffect(const CBattleButai* record);
[[nodiscard]] bool HasEffectFlagA(const CBattleButai* record);
[[nodiscard]] bool HasEffectFlagB(const CBattleButai* record);
[[nodiscard]] bool HasEffectFlagC(const CBattleButai* record);
[[nodiscard]] bool HasEffectFlagD(const CBattleButai* record);
[[nodiscard]] bool HasEffectClass1(const CBattleButai* record);
[[nodiscard]] bool HasEffectClass2(const CBattleButai* record);
[[nodiscard]] bool HasEffectClass3(const CBattleButai* record);

// ---- tactic scaling ----
// level / 100 + 1 when the tactic scales by the selector, else 1.
[[nodiscard]] float GetTacticLevelFactor(int tactic, int selector, int level);
// 0.5-1.5 by the difference of the user's and the target's best officer in the ability the
// tactic scales by.
[[nodiscard]] float GetTacticAbilityFactor(int tactic, const CWarUnit* user, const CWarUnit* target);
// The bond combination's value 0-4 (10, 12, 15, 20, 20) of a tactic with a combination class.
[[nodiscard]] int GetTacticComboValue(int tactic, int index);

// ---- the unit's values ----
enum WarUnitValue : int {
    kWarValueAbility0 = 0,
    kWarValueAbility1 = 1,
    kWarValueAbility2 = 2,
    kWarValueAttack = 3,
    kWarValueDefence = 4,
    kWarValueTroops = 5,
    kWarValueAptitude = 6,
};
[[nodiscard]] int GetWarUnitValue(const CBattleButai* record, int type);
[[nodiscard]] int GetWarUnitAbility0(const CBattleButai* record);
[[nodiscard]] int GetWarUnitAbility1(const CBattleButai* record);
[[nodiscard]] int GetWarUnitAbility2(const CBattleButai* record);
[[nodiscard]] int GetWarUnitAttack(const CBattleButai* record);
[[nodiscard]] int GetWarUnitDefence(const CBattleButai* record);
[[nodiscard]] int GetWarUnitTroopValue(const CBattleButai* record);
[[nodiscard]] int GetWarUnitLeaderAptitude(const CBattleButai* record);
// The tactic part of the attack (3), defence (4) or troop (5) modifiers: their sum, but never
// beyond the strongest single effect of either sign.
[[nodiscard]] int GetWarUnitTacticPart(const CBattleButai* record, int type);

// The whole part of an amount accruing evenly every period steps that falls due within the last
// window steps of the battle.
[[nodiscard]] int GetPeriodicAmount(int window, float amount, float period);
// The distance the unit moves in the current update.
[[nodiscard]] float GetWarUnitMoveDistance(const CWarUnit* unit);
