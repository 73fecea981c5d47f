// Provisional: the unit and coalition rules that the battles on the map call, until those rules
// are built.
// Attack power and troop-type value are a plain 50, a unit's leader has no skill and knows the
// tactics a test gives (none at first, all of kind 0 and one cost), and a defeated unit leaves the
// battle record and its army (an army left without units is wiped out, flag 0x80). Defeats are
// counted for the tests. The coalition's honour for an army's victory is recorded only.
#pragma once

#include <vector>

class CButai;

[[nodiscard]] int GetButaiAttackPower(const CButai* unit, int kind);
[[nodiscard]] int GetButaiHeikaValue(const CButai* unit, int kind);
[[nodiscard]] int GetButaiSkillValue(const CButai* unit, int skill);
// The tactics of the unit's leader, in the order they are tried.
[[nodiscard]] std::vector<int> ListButaiTactics(const CButai* unit);
[[nodiscard]] int GetButaiTacticCost(const CButai* unit, int tactic);
[[nodiscard]] int GetButaiTacticKind(int tactic);
// The tactics every unit's leader knows from now on, each of the cost.
void SetProvisionalButaiTactics(std::vector<int> tactics, int cost);
[[nodiscard]] int GetButaiAbility1(const CButai* unit);
[[nodiscard]] int GetButaiAbility2(const CButai* unit);
void ApplyButaiDefeat(const CButai* winner, CButai* defeated, int battleBaseId);
[[nodiscard]] int GetButaiDefeatCount();
void ResetButaiDefeatCount();

// The coalition's honour for a winning army (0-999) of a battle against the coalition's target.
void RewardCoalitionBattleVictory(int armyId);
// The army ids rewarded, in order.
[[nodiscard]] std::vector<int>& GetCoalitionRewardLog();
