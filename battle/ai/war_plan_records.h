// The groups' plans as their saved records hold them, and the small services of the planner: the
// plan setter and the plan's and step's target positions, the hold stance of a unit's body, the
// shortlist of candidate objectives, the outnumbering tests of camps and routes over the areas.
#pragma once

#include <array>
#include <cstdint>

class CBattleButai;
class CWarUnit;
struct SWarVec4;

// The group-plan kinds a plan record holds (0-11).
enum WAR_PLAN_KIND : int {
    PLAN_TAKE_CAMP = 0,
    PLAN_MAN_CAMP = 1,
    PLAN_DEFEND_CAMP = 2,
    PLAN_ATTACK_UNIT = 3,
    PLAN_HOLD_POSITION = 4,
    PLAN_ADVANCE_TO_CELL = 5,
    PLAN_SUPPORT_UNIT = 6,
    PLAN_HOLD_WALLS = 7,
    PLAN_FOLLOW_GROUP = 8,
    PLAN_BREACH_AREA = 9,
    PLAN_INTERCEPT = 10,
    PLAN_GUARD_MAIN_CAMP = 11,
};

// The step kinds of a group's current step (0-8).
enum WAR_STEP_KIND : int {
    STEP_CLOSE_UP = 0,
    STEP_CHASE_UNIT = 1,
    STEP_MOVE_TO_CELL = 2,
    STEP_TAKE_CAMP = 3,
    STEP_ENGAGE = 4,
    STEP_HOLD_WALLS = 5,
    STEP_BREACH = 6,
    STEP_PAIR_GUARDS = 7,
    STEP_TAKE_WEAPON = 8,
};

// The objective kinds of a side's two slots.
enum WAR_OBJECTIVE_KIND : int {
    TAKE_CAMP = 0,
    ATTACK_UNIT = 1,
    ADVANCE_TO_AREA = 2,
    DEFEND_CAMP = 3,
    HOLD = 4,
    ENTER_AREA = 5,
    INTERCEPT = 6,
    STRIKE_MAIN_CAMP = 7,
    ASSAULT_MAIN_CAMP = 8,
};

// Writes a plan into group (side, group)'s record: false for a negative group or a kind above 11
// (which is stored, nothing else). A change of kind or target restarts the group's step; the
// members on the field get the group number and their plan order's read mark cleared.
bool SetGroupPlan(int kind, int target, const std::array<int, 8>* route, int side, int group);
void CopyPlanTargetsToStep(int side, int group);
// The world position of a group's plan target or step target (w 1); false when there is none.
bool GetGroupPlanTargetPosition(int side, int group, SWarVec4* out);
bool GetGroupStepTargetPosition(int side, int group, SWarVec4* out);
// The plan target of the unit's group (false without a group), and the target of the unit's own
// plan order (false for a null unit or one without troops).
bool GetUnitGroupPlanTargetPosition(const CWarUnit* unit, SWarVec4* out);
bool GetUnitOrderTargetPosition(const CWarUnit* unit, SWarVec4* out);
// A detachment's step follows the plan of the group it serves; and whether it still does.
void StartPlanFollowGroup(int side, int group);
[[nodiscard]] bool IsFollowStepCurrent(int side, int group);
// The plan order's read mark of a unit record back to unread.
void ClearWarPlanOrderRead(CBattleButai& record);
// Whether the unit's body holds, and holds for its objective.
struct SHoldStance {
    bool hold = false;
    bool forObjective = false;
};
[[nodiscard]] SHoldStance GetUnitHoldStance(const CWarUnit* unit);
// The unit holds back from the target unit: its body holds for its objective, there is no target,
// or the target stands 5000 or more from the body's plan target.
[[nodiscard]] bool ShouldUnitHoldBack(const CWarUnit* unit, const CWarUnit* target);

// ---- the shortlist of objectives ----
struct SWarPlanCandidate {
    int priority = -1;
    int score = 0;
    int kind = -1;
    int targetUnit = -1;
    int targetCamp = -1;
    int targetCell = 0;
    int spare = -1;
    std::array<int, 8> route{-1, -1, -1, -1, -1, -1, -1, -1};
    bool exclusive = false;
};
struct SWarPlanShortlist {
    SWarPlanCandidate best;
    SWarPlanCandidate second;
};
// True when the candidate entered the shortlist (as best or second).
bool OfferPlanCandidate(SWarPlanShortlist& list, const SWarPlanCandidate& candidate);

// ---- camps and routes ----
[[nodiscard]] bool IsMainCampOutnumbered(int side);
[[nodiscard]] bool IsOwnCampOutnumbered(int side, int camp);
// A route over the area graph from `from` to `to` (the areas between, in travel order, -1 after);
// false when there is none within 1.8 times the direct distance or, with `check`, when the side's
// own troops in an area of it exceed the threshold. Without `check` an area where the other side
// holds more than the threshold is closed.
bool FindAreaRoute(int from, std::array<int, 20>& route, int to, int side, int threshold, bool check);
// Whether the side holds the way to the target area along its area order (the allowance taken off
// the own troops where the unit, or the target, stands).
[[nodiscard]] bool IsAreaRouteHeld(int side, int targetArea, int unitIndex, int allowance);
// The unit of the side nearest (x, z) among those in the same area (closer than 100000); none.
[[nodiscard]] CWarUnit* FindNearestUnitInArea(int side, float x, float z);
// The central cell nearest (x, z) that serves the area under it as destination (its second area
// byte); false when there is none or the point lies in no area.
bool FindNearestCellLinkedToArea(float x, float z, int* cellX, int* cellZ);

// ---- the paths of the groups' leads (one record per saved group, side x 25 + group) ----
// The way point toward the target along the path of the group's lead: the target itself within
// 20 path cells, else the 20th cell; false (the target, or the origin when the search failed) when
// the lead is missing, already in the target's cell or no path is found.
bool PathTowardPosition(int group, int side, const SWarVec4& target, SWarVec4* waypoint);
// The group paths emptied (battle start and reset), and forgotten when the grid's nodes go.
void ResetGroupPaths();
void ForgetWarGroupPaths();
