// Small helpers over the battle records that the battle, its computer side, its screen and the
// map's battle rules share: troop classes and their triangle, the kinds of the battle stages,
// the current battle and its battle base, the siege-weapon slots of a battle base, the officers
// of a battle unit, the battle's label texts, the battle clock and the battle's repeatable
// random draws. Every helper range-checks its ids and answers false, -1 or 0 out of range.
#pragma once

class CBattle;
class CBattleBase;
class CBattleButai;
class CButai;

// ---- troop classes (false for a troop kind above 39 and for a class outside 0-5) ----
[[nodiscard]] bool IsHeikaType0(int id);
[[nodiscard]] bool IsHeikaType1(int id);
[[nodiscard]] bool IsHeikaType2(int id);
[[nodiscard]] bool IsHeikaType3(int id);
[[nodiscard]] bool IsHeikaType4(int id);
// The kind itself is 26, 27 or 28.
[[nodiscard]] bool IsSiegeHeikaKind(int id);
// Class 0 beats 1, 1 beats 2, 2 beats 0.
[[nodiscard]] bool HasHeikaAdvantage(int a, int b);
[[nodiscard]] bool HasHeikaDisadvantage(int a, int b);
[[nodiscard]] bool IsSameHeikaType(int a, int b);

// ---- battle stages by index (false above 89 or for a kind above 28) ----
[[nodiscard]] int GetStageIndexKind(int stage);
[[nodiscard]] bool IsStageIndexKindBelow16(int stage);
[[nodiscard]] bool IsStageIndexKind16To26(int stage);
[[nodiscard]] bool IsStageIndexKind27(int stage);
[[nodiscard]] bool IsStageIndexKind28(int stage);

// ---- the current battle ----
// The battle state record.
[[nodiscard]] CBattle& GetBattleRecord();
// The battle base the battle record names, null for none (500 or more).
[[nodiscard]] CBattleBase* GetCurrentBattleBase();
// The battle unit record of index 0-19, null for another index.
[[nodiscard]] CBattleButai* GetBattleButaiRecord(int index);
// The battle clock: the battle record's time counter, 0 without a battle root.
[[nodiscard]] int GetWarClock();
// True while battle mode runs and one side has lost its main camp (outside stage kind 27) or
// has no unit left.
[[nodiscard]] bool IsCurrentBattleDecided();
// While battle mode runs: a unit of either side of the current battle base has that home city.
[[nodiscard]] bool IsCityInCurrentBattle(int city);

[[nodiscard]] bool AreOpposingSides(int a, int b);
// The gate (0-19) the battle base is fought at, -1 for none.
[[nodiscard]] int GetBattleBaseGateId(int base);
// A siege battle index (0-24) split into its side and slot: 0-9 side 0, 10-19 side 1 (slots
// 0-9), 20-24 the stage's fixed weapons on side 0 (slots 10-14). False for another index.
bool SplitSiegeBattleIndex(int battleIndex, int* side, int* slot);
// Arms the battle base's siege-weapon slots: with arm, the place's own weapons; with a unit
// (below 1000), the weapon it carries (or, with carried, a wall ramp). The code of the last slot
// filled (slot for side 0, slot + 10 for side 1), 25 when nothing was placed.
int PlaceBattleBaseHeiki(int base, bool arm, int unitId, bool carried);

// ---- a battle unit's officers ----
[[nodiscard]] int GetBattleButaiLeader(const CBattleButai* record);
// The n-th further officer present (flag 1), in officer order; -1 none.
[[nodiscard]] int GetBattleButaiDeputy(const CBattleButai* record, int n);
[[nodiscard]] int GetBattleButaiBestAbility1(const CBattleButai* record);
[[nodiscard]] int GetBattleButaiBestAbility2(const CBattleButai* record);
// Ability 0 of the unit's leader; 0 without a unit or leader.
[[nodiscard]] int GetButaiLeaderAbility0(const CButai* unit);
// The third count plus the attachment counts.
[[nodiscard]] int GetBattleButaiTotalCount(const CBattleButai* record);

// Label n (0-24) of the battle screen; "" for another n.
[[nodiscard]] const char* GetBattleLabelText(int index);

// Repeatable draws within a day and a battle moment.
[[nodiscard]] int DrawBattleRandom(int n, int k1, int k2, int k3, int k4);
[[nodiscard]] bool RollBattleChance(int percent, int k1, int k2, int k3);

// A tactic that blocks orders or holds the unit sits on the record.
[[nodiscard]] bool HasOrderBlockingTactic(const CBattleButai& record);
