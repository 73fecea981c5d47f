// A battle unit's use of its leader's tactic: whether it may use one now, which units a tactic
// reaches, and what a use does (the show, the timed statuses on the targets, provoking, curing,
// turning and routing them, troops and morale, relocation, fire). The player's tactic command and
// the computer's tactic attempt both start a tactic through `UseTactic`; the checks and target
// tests also serve the computer's choice and the command list.
//
// A use spends the tactic points of its gauge in the current battle base (the player's own for a
// unit he controls on his side, else the side's). Main thread, inside the battle step.
#pragma once

#include <array>

#include "battle/war_unit.h"

class CBattleButai;
class CTactics;

// What a tactic aims at.
inline constexpr int kTacticTargetSelf = 0;
inline constexpr int kTacticTargetUnit = 1;
inline constexpr int kTacticTargetCell = 2;
inline constexpr int kTacticTargetAround = 3;
inline constexpr int kTacticTargetCamp = 4;
// A record's recent-tactic counter: raised by every use, at most this.
inline constexpr int kTacticRecentRaise = 10000;
inline constexpr int kTacticRecentMax = 32767;

// The tactic record when the id is below 300 and the record is in use; null otherwise.
[[nodiscard]] const CTactics* GetUsableTacticRecord(int tactic);
// The target kind 0-4, the side filter 0-3 (-1 for an invalid record or value) and the reach
// (at most 50000).
[[nodiscard]] int GetTacticTargetKind(int tactic);
[[nodiscard]] int GetTacticSideFilter(int tactic);
[[nodiscard]] float GetTacticReach(int tactic);
// The cost (at most 200), troop and morale percents (-100..100) as the battle reads them: tactics
// 84-89 cost 60, tactics 78 and 79 heal 25 and 18 percent, tactics 12 and 16 lower morale by 10
// percent, whatever their records hold. 0 for an invalid tactic.
[[nodiscard]] int GetTacticCost(int tactic);
[[nodiscard]] int GetTacticTroopPercent(int tactic);
[[nodiscard]] int GetTacticMoralePercent(int tactic);

// ---- tactic points ----
// The gauge the unit's tactics spend (0-100; 0 without a battle base or with no gauge).
[[nodiscard]] int GetTacticPoints(const CWarUnit* unit);
void SpendTacticPoints(const CWarUnit* unit, int cost);
// Side 0-1's gauge as stored (255 none; 255 without a battle base or for another side).
[[nodiscard]] int GetSideTacticPoints(int side);

// ---- the statuses a tactic leaves on a record ----
// The slot that holds the tactic, else the first free slot, else -1.
[[nodiscard]] int FindTacticStatusSlot(const CBattleButai& record, int tactic);
// The tactic of status slot n (0-7) while its time runs; null for a free or spent slot.
[[nodiscard]] const CTactics* GetRunningStatusTactic(const CBattleButai& record, unsigned n);
// The record carries a status of a tactic with the provoke (the rout) flag.
[[nodiscard]] bool HasProvokeStatus(const CWarUnit* unit);
[[nodiscard]] bool HasRoutStatus(const CWarUnit* unit);
// The record carries a status of a tactic with the fast-strike status flag: the unit may strike
// in every battle tick, each strike at 70 percent of its power.
[[nodiscard]] bool HasFastStrikeStatus(const CWarUnit* unit);
// The record carries a status of a tactic with the encirclement-guard status flag: attackers from
// opposite sides do not encircle the unit.
[[nodiscard]] bool IsUnderEncircleGuardTactic(const CWarUnit* unit);
// The record carries a status of a tactic with the no-morale-relief status flag (the unit's
// strikes take no account of the struck unit's low morale, and book their loss as a special
// strike's), or the no-morale-damage flag (strikes take none of its morale).
[[nodiscard]] bool HasNoMoraleReliefStatus(const CWarUnit* unit);
[[nodiscard]] bool HasNoMoraleDamageStatus(const CWarUnit* unit);
// The unit is under a moving tactic: its record carries a status of a tactic with the moving flag,
// which sends it charging straight along its forced heading and striking what it touches.
[[nodiscard]] bool IsUnderMovingTactic(const CWarUnit* unit);
// The heading of the straight charge a moving tactic gave the unit (its record's forced heading);
// kWarNoForcedHeading for none, and for a unit without a record.
inline constexpr float kWarNoForcedHeading = -1.0f;
[[nodiscard]] float GetWarUnitForcedHeading(const CWarUnit* unit);
// Every status of a tactic with the moving flag ends (slot freed, its formation restored); true
// when one did.
bool EndMovingTactics(CWarUnit* unit);
// Every provoke and rout status ends, and with each the unit's orders (its follow order kept).
void ClearHostileTacticStatuses(CBattleButai& record);
// The status of the tactic on the target, lengthened by the user's ability and an ally's assist;
// true when the target is affected (also for a tactic that leaves no status), false when its
// eight slots are taken by other tactics.
bool ApplyTacticStatus(CBattleButai& target, const CBattleButai& user, int tactic, const CBattleButai* ally, int bonus);
// Percent: 100 + the user's ability 2 against 80 (an ally target) or against the target's.
[[nodiscard]] float GetTacticDurationFactor(const CBattleButai& target, const CBattleButai& user, int tactic);

// ---- may the unit use it ----
// The tactic is valid and one of the unit leader's (on a stage of kind 27 only those usable there).
[[nodiscard]] bool IsTacticOfUnit(const CWarUnit* unit, int tactic);
[[nodiscard]] bool CanUseTactic(const CWarUnit* unit, int tactic, bool withCost);
struct STacticListEntry {
    int tactic = -1;
    bool usable = false;
};
inline constexpr int kTacticListSize = 301;
using TacticList = std::array<STacticListEntry, kTacticListSize>;
// The unit's tactics in id order with whether each may be used now; the rest of the table is
// cleared (tactic -1). True when at least one was listed.
bool ListUnitTactics(TacticList& table, const CWarUnit* unit);

// ---- which units it reaches ----
// The tests of one candidate: aimed at a unit (kinds 0 and 1, the aimed battle unit index), a
// cell (kind 2, the cell's x and z), a camp (kind 4) or around the user (kind 3).
[[nodiscard]] bool IsTacticTargetByUnit(int tactic, const CWarUnit* user, const CWarUnit* candidate, int aimedUnit);
[[nodiscard]] bool IsTacticTargetByCell(int tactic, const CWarUnit* user, const CWarUnit* candidate, int cellX, int cellZ);
[[nodiscard]] bool IsTacticTargetByCamp(int tactic, const CWarUnit* user, const CWarUnit* candidate, int camp);
[[nodiscard]] bool IsTacticTargetAroundUser(int tactic, const CWarUnit* user, const CWarUnit* candidate);
// The units of the table the test accepts, in table order (null-terminated); their count.
int CollectTacticTargetsByUnit(WarUnitList& out, int tactic, const CWarUnit* user, int aimedUnit);
int CollectTacticTargetsByCell(WarUnitList& out, int tactic, const CWarUnit* user, int cellX, int cellZ);
int CollectTacticTargetsByCamp(WarUnitList& out, int tactic, const CWarUnit* user, int camp);
int CollectTacticTargetsAroundUser(WarUnitList& out, int tactic, const CWarUnit* user);

// ---- the use ----
// With the best bonded ally's assist for a tactic that takes one: `target` is the aimed battle
// unit (kinds 0 and 1), cell index (2) or camp (4); `heading` the facing of a turning tactic.
bool UseTactic(CWarUnit* unit, int tactic, int target, float heading);
// The use itself; false with nothing changed when a check fails (and false after the effects for
// a relocation that is neither by cell nor by camp, which the checks refuse first).
bool ExecuteTactic(CWarUnit* unit, int tactic, int allyIndex, int bonus, int target, float heading);
// The sound of the use (790-798) by the first row of the tactic's kind that matches.
[[nodiscard]] int GetTacticSound(int tactic);
