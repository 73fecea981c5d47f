// The bonds between the leaders of battle units that a tactic's assist draws on: the best bonded
// ally of a unit, the bond between two units, the assist bonus by bond level and the factor it
// gives the tactic's amounts of its assist kind. Main thread.
#pragma once

class CWarUnit;

inline constexpr float kTacticAssistReach = 2000.0f;

// The battle unit index of the best bonded ally of battle unit `unitIndex`: among the other units
// of its side with troops within 2000 (in x, y and z) whose leaders share a bond with its
// leader, the highest bond level, the nearer on an equal level; -1 when none.
[[nodiscard]] int FindBondedAssistUnit(int unitIndex);
// The bond kind between the two units' leaders; -1 when none (or a unit is absent).
[[nodiscard]] int GetBondBetweenUnits(const CWarUnit* a, const CWarUnit* b);
// The tactic's assist kind (1-3), 0 for none or a tactic id of 300 or more.
[[nodiscard]] int GetTacticAssistKind(int tactic);
// 10, 12, 15, 20, 20 percent for bond levels 0-4 when the tactic assists at all; else 0.
[[nodiscard]] int GetAssistBonusPercent(int tactic, int bondLevel);
// 1 + bonus / 100 when the tactic's assist kind is `kind`, else 1.
[[nodiscard]] float GetTacticAssistFactor(int tactic, int kind, int bonus);
