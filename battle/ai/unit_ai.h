// A battle unit's own mind: the kind of the order at the head of its queue is its state, and
// three fixed lists of routines for each of the thirty states decide, once a frame, when the
// order is done (first pass: one end test; a test that fires has changed the queue and the
// pass goes on with the new state), what the unit keeps doing (second pass: every action once)
// and what it takes up of its own accord (third pass: tests in order until one fires, which puts
// a new order in front). The player's units and the computer's go through the same lists.
#pragma once

#include <array>

class CWarUnit;

enum EWarAiState : int {
    kAiNone = 0,
    kAiIdle = 1,
    kAiMove = 2,
    kAiAttack = 3,
    kAiTakePlace = 4,
    kAiGotoCell = 5,
    kAiChase = 6,
    kAiSkirmish = 7,
    kAiEngage = 8,
    kAiAssaultPlace = 9,
    kAiClash = 10,
    kAiHoldPlace = 11,
    kAiTacticTarget = 12,
    kAiTacticWait = 13,
    kAiBuildGoto = 14,
    kAiBuild = 15,
    kAiFollow = 24,
    kAiTacticPlace = 26,
    kAiJoin = 27,
    kAiJoined = 28,
    kAiSplit = 29,
};
inline constexpr int kWarAiStateCount = 30;
// Enemies and camps farther than this are left alone by a standing unit.
inline constexpr float kAiInitiativeRange = 2400.0f;

using WarAiRoutine = bool (*)(CWarUnit*);
// The routines of one state: its end test (null: none), its actions and its initiative tests,
// each list ended by a null entry.
struct SWarAiStateRoutines {
    WarAiRoutine end = nullptr;
    std::array<WarAiRoutine, 4> actions{};
    std::array<WarAiRoutine, 5> initiative{};
};
[[nodiscard]] const std::array<SWarAiStateRoutines, kWarAiStateCount>& GetWarAiStateTable();

// The first pass: true when an end test fired. A unit starting on an empty queue gets the idle
// order and answers false; one that ends up idle from another state lets its path go.
bool EvaluateUnitAi(CWarUnit* unit);
// The second pass: every action of the current state once.
void EvaluateUnitAiPass2(CWarUnit* unit);
// The third pass: true when an initiative test changed the state.
bool EvaluateUnitAiPass3(CWarUnit* unit);
// A chasing unit renews its path every 60 clock frames, a clashing one every 120, each unit on
// its own phase (two frames a unit index); nothing when no time went by.
void ScheduleAiReplan(CWarUnit* unit, float elapsed);

// Of the enemies near that touch the unit, within 75 degrees either side of its heading as seen
// from the origin (null: the unit's own position), the one with the fewest troops; null none.
[[nodiscard]] CWarUnit* FindEnemyAhead(const CWarUnit* unit, const float* origin);
// Of the enemies near with troops that touch the unit (closer than both radii and 0.01) on a
// cell within two levels of the unit's own, the one with the fewest troops; null none.
[[nodiscard]] CWarUnit* FindWeakestTouchingEnemy(const CWarUnit* unit);
// The place the unit faces across its edge as it walks: an enemy or free camp (0-7, its
// durability below 50000) whose area, widened by the unit's radius, holds the unit, or for a
// side-1 unit a standing gate part (8-11) within its radius whose face lies ahead; -1 none.
[[nodiscard]] int FindPlaceAhead(const CWarUnit* unit);
// The first enemy near with troops that touches the unit and charges under a moving tactic.
[[nodiscard]] CWarUnit* FindTouchingMovingEnemy(const CWarUnit* unit);

// ---- end tests ----
bool AiPass1Idle(CWarUnit* unit);
bool AiEndMoveOnArrival(CWarUnit* unit);
bool AiEndAttackWhenTargetGone(CWarUnit* unit);
bool AiEndTakePlace(CWarUnit* unit);
bool AiEndGotoCell(CWarUnit* unit);
bool AiEndChase(CWarUnit* unit);
bool AiEndSkirmish(CWarUnit* unit);
bool AiEndEngage(CWarUnit* unit);
bool AiEndAssaultPlace(CWarUnit* unit);
bool AiEndClash(CWarUnit* unit);
bool AiNeverEnds(CWarUnit* unit);
bool AiEndTacticTarget(CWarUnit* unit);
bool AiEndBuild(CWarUnit* unit);
bool AiFormJoint(CWarUnit* unit);
bool AiJointFormed(CWarUnit* unit);
bool AiSplitDone(CWarUnit* unit);
// ---- actions ----
bool AiOccupyCampOnWay(CWarUnit* unit);
bool AiLeaveCamp(CWarUnit* unit);
bool AiAssistJoint(CWarUnit* unit);
bool AiKeepFighting(CWarUnit* unit);
bool AiCheckJointAlive(CWarUnit* unit);
bool AiCheckSplitAlive(CWarUnit* unit);
// ---- initiative tests ----
bool AiSkirmishInReach(CWarUnit* unit);
bool AiSeizeNearbyObjective(CWarUnit* unit);
bool AiCounterNearestEnemy(CWarUnit* unit);
bool AiGotoTargetPlace(CWarUnit* unit);
bool AiChaseTarget(CWarUnit* unit);
bool AiEngageInReach(CWarUnit* unit);
bool AiAssaultInReach(CWarUnit* unit);
bool AiClashOnWay(CWarUnit* unit);
bool AiStartBuild(CWarUnit* unit);

// ---- what the battle screen reads of a unit's AI ----
// The countdowns (frames) of the joined, split and building states: the joint formation's wait,
// its release, and the build timer; zeros without a record.
[[nodiscard]] std::array<int, 3> GetWarUnitActionTimers(const CWarUnit* unit);
// The unit has joined a joint formation and waits in it.
[[nodiscard]] bool IsWarUnitWaiting(const CWarUnit* unit);
// The unit walks round a unit in its way (it strikes nothing meanwhile).
[[nodiscard]] bool IsWarUnitSpecial(const CWarUnit* unit);
