// The groups' plans at work: every 60 frames the group step carries each group of both sides one
// step along its plan. The start handler of a plan kind looks at the field once and chooses the
// group's first step; the step handler of the step kind then writes each member's plan order at
// every group step, until the group step ends the step and the plan starts again.
//
// The group step also keeps a live lead at the head of each group, lets urgent matters (fire,
// fighting, a siege-weapon hit) override the step, and the records' refresh keeps the saved
// groups' member lists agreeing with the units' own group numbers. Main thread only.
#pragma once

#include <array>

class CWarUnit;

using WarGroupHandler = void (*)(int side, int group);
inline constexpr int kWarGroupPlanKinds = 12;
inline constexpr int kWarGroupStepKinds = 9;

// ---- the group step (war_group_step.cpp) ----
// Both sides, every saved group 0-24; then the last step clock and the siege-weapon hit marks.
void StepGroupPlans();
// The current step is done, by its kind; by the group's role.
[[nodiscard]] bool IsGroupStepDone(int side, int group);
// The siege check of a move to a cell on a walled stage: the lead stands within 400 of its
// order's cell and a fixed weapon of the defenders (kinds 26-28) reaches that cell (its troop
// kind's range, at most 250, plus 10, times 100).
[[nodiscard]] bool IsDefendersWeaponInRangeOfOrder(const CWarUnit* lead);
[[nodiscard]] bool IsRoleStepDone(int side, int group);
// Fire, fighting, a siege-weapon hit or fire ahead may rewrite the step and clear the members'
// plan orders.
void CheckGroupInterrupts(int side, int group);
// The whole-table passes run before a group's plan starts again.
void ValidateGroupPlanTargets();
void AdvanceGroupRoutes();
void OrderLeadsAlongRoutes();
// The plan and its route cleared; the step keeps its values.
void ClearGroupPlanTargets(int side, int group);
// The saved groups' members made to agree with the units' group numbers; groups without members
// lose their plans, groups with members and no plan take plan kind 0.
void RefreshGroupRecords();

// ---- plan kinds and small steps (war_group_plans.cpp) ----
// Runs the start handler of the group's plan kind (0-11; another kind does nothing).
void StartGroupPlan(int side, int group);
extern const std::array<WarGroupHandler, kWarGroupPlanKinds> g_WarGroupStartHandlers;
extern const std::array<WarGroupHandler, kWarGroupStepKinds> g_WarGroupStepHandlers;

void StartPlanAdvanceOnCamp(int side, int group);
void StartPlanDefendCamp(int side, int group);
void StartPlanAttackUnit(int side, int group);
void StartPlanHoldPosition(int side, int group);
void StartPlanAdvanceToCell(int side, int group);
void StartPlanSupportUnit(int side, int group);
void StartPlanHoldWalls(int side, int group);
void StartPlanFollowGroupForward(int side, int group);
void StartPlanBreachArea(int side, int group);
void StartPlanIntercept(int side, int group);
void StartPlanGuardMainCamp(int side, int group);
// The group's step follows friendly unit `unit` of group `otherGroup`: its group's engaged enemy,
// its current order's target, or its place. Nothing for a unit outside 0-19 or a group outside 0-24.
void StartPlanSupportGroupUnit(int side, int group, int unit, int otherGroup);

void StepPlanCloseUp(int side, int group);
void StepPlanChaseUnit(int side, int group);
void StepPlanMoveToCell(int side, int group);
void StepPlanTakeCamp(int side, int group);
void StepPlanPairGuards(int side, int group);
void StepPlanTakeWeapon(int side, int group);
// The group can pair its units as guards of each other: its lead and every member on the field,
// no enemy nearer than 5000 to the lead, and a class (third kind 22/25, or 23/24) with more than
// one member of which one may guard.
[[nodiscard]] bool IsGroupReadyToPairGuards(int side, int group);

// ---- the engage step (war_plan_engage.cpp) ----
// The lead attacks the step's target; the members split by the line from the lead to it, each
// takes an enemy of its own side nobody covers, members on one enemy pair up, the rest attack
// their own nearest enemy. Nothing without a lead on the field or a target 0-19.
void StepPlanEngage(int side, int group);

// ---- shared by the three files ----
// The member is on the field: index 0-19, in the unit table, with a record and troops.
[[nodiscard]] CWarUnit* FindPresentGroupMember(int index);
// Writes the unit's plan order (read mark cleared when `unread`).
void WriteGroupMemberOrder(CWarUnit* unit, int kind, int target, int cell, int camp, int partner, int weapon);
