// The army-level planner: the computer's commander of each side of a field battle. It splits the
// battle units of each side into fifteen groups, keeps the members current while units fall,
// defect or pass into or out of the player's control, judges the field by zones and areas, and on
// its timers reviews each side's objectives, places newcomers, forms the pools, chooses the sides'
// plans and steps the groups. Both sides are planned alike; the units under the player's control
// stand in group 5, which the planner leaves alone.
//
// The run-time state lives in the planner object (one, from the work arena with the other battle
// objects); the groups' saved image, the side objectives, the zone levels and the area strengths
// live in the battle record (march/battle_record_fields.h), so a battle saved in the middle resumes
// with the same groups and plans. Main thread only.
#pragma once

#include <array>
#include <cstdint>

class CWarUnit;

inline constexpr int kPlanSides = 2;
inline constexpr int kPlanGroups = 15;
inline constexpr int kPlanMembers = 10;
inline constexpr int kPlanSavedGroups = 25;
inline constexpr int kPlanPools = 4;
inline constexpr int kPlanTroopCap = 30000;

// The role of a group, fixed by its number when the groups are built.
enum GROUP_ROLE : std::int32_t {
    ROLE_MAIN_BODY = 0,     // group 0: every unit not placed elsewhere
    ROLE_COMMANDER = 1,     // group 1: the commander's own unit, or one escort
    ROLE_MAN_CAMP = 2,      // group 2: makes for the nearest own camp
    ROLE_TAKE_CAMP = 3,     // group 3: makes for the nearest enemy camp
    ROLE_SECOND_BODY = 4,   // group 4: the allied contingents, or a share of one force
    ROLE_PLAYER = 5,        // group 5: the units under the player's control
    ROLE_FREE = 6,          // groups 6-14: detachments serving the group in their link
};

// A group, or a pool.
struct SPlanGroup {
    // Battle unit indices 0-19, -1 empty; the first `count` are the members, member 0 the lead.
    std::array<std::int32_t, kPlanMembers> units{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::int32_t role = -1;
    std::int32_t count = 0;
    // The live members' troops, each unit counted at most 30000.
    std::int32_t troops = 0;
    // Groups only: the group a free group serves; -1 none.
    std::int32_t link = -1;

    void Clear();
    [[nodiscard]] bool Lists(int unit) const;
};

class CWarPlanner {
public:
    // Countdowns in frames, refilled with their full period (16, 120, 60, 60 or 1200, 60).
    std::int32_t unitPassTimer = 0;
    std::int32_t strengthTimer = 0;
    std::int32_t groupStepTimer = 0;
    std::int32_t tacticTimer = 0;
    std::int32_t planTimer = 0;
    // The battle clock at the end of the last group step.
    std::int32_t lastGroupStepClock = 0;
    // 1 once the groups were built or restored; cleared when the plan choice re-forms them.
    std::uint8_t groupsReady = 0;
    std::array<std::array<SPlanGroup, kPlanGroups>, kPlanSides> groups{};
    std::array<std::array<SPlanGroup, kPlanPools>, kPlanSides> pools{};
    std::array<std::array<std::int32_t, kPlanPools>, kPlanSides> poolTarget{};

    // Every group and pool empty, the pool leads none (the timers keep their values).
    void ResetGroups();
    // ResetGroups, and the saved groups 0-14 of both sides cleared.
    void Reset();
    // The five timers, the last step clock and the ready flag to 0, as at creation.
    void ResetTimers();
    // Members that left the field or have no troops are dropped, the rest close up; then the sum.
    // A side above 1 or a group above 14 does nothing.
    void PruneGroup(int side, int group);
    void SumGroupTroops(int side, int group);
    // Units that came under the player's control move to group 5, those that left it to group 0.
    void SyncPlayerGroup();
    // After a unit's side was switched: out of its group of the old side, into group 5 (the
    // player's side) or group 0 of the new one. Nothing without the player's unit on the field.
    void MoveDefectedUnit(CWarUnit* unit);

    // The first groups of both sides from the unit table, or restored from the saved groups.
    void BuildGroups(bool restore);
    // The same build over two null-terminated lists (the set-up's trial pass); the units' group
    // numbers stay.
    void BuildGroupsFromLists(CWarUnit* const* listA, CWarUnit* const* listB);

    // The planning passes, in the order the planner runs them.
    void ReviewSideObjectives();
    void PlaceNewUnits();
    void BuildPools();
    void ChooseSidePlans();

    // Group member k of (side, group), or -1.
    [[nodiscard]] int Member(int side, int group, int k) const;
    [[nodiscard]] SPlanGroup* Group(int side, int group);
    [[nodiscard]] const SPlanGroup* Group(int side, int group) const;
};

// The set-up at the start of a battle: a whole trial pass over the two null-terminated lists,
// whose effects on the units stay, then the groups built anew from the unit table.
void SetUpWarPlanner(CWarUnit* const* listA, CWarUnit* const* listB);
// One step with the frames since the last (nothing for 0 frames or a decided battle).
void StepWarPlanner(std::uint32_t frames);
// The unit's troops (at most 30000); 0 for a null unit or one without record or troops.
[[nodiscard]] int GetWarUnitTroopsCapped(const CWarUnit* unit);
// The unit counts as under the player's control (its unit id below 1000).
[[nodiscard]] bool IsPlannerPlayerUnit(const CWarUnit* unit);

// ---- the field (war_planner_field.cpp) ----
// The zone levels of a walled stage (all 5 elsewhere), and each side's troops per area.
void UpdateZoneLevels();
void UpdateAreaStrength();
// The attackers' (side 1's) troops counted in the zone's areas; 0 for a zone above 4.
[[nodiscard]] int GetZoneStrength(int zone);
// The stage is walled: a city stage (kind below 16) or a gate (kind 28).
[[nodiscard]] bool IsPlannerStageWalled();
// The zone (0-4, -1 none) and the area (0-19, -1 none) under a unit's record position.
[[nodiscard]] int GetWarUnitZone(const CWarUnit* unit);
[[nodiscard]] int GetWarUnitArea(const CWarUnit* unit);

// ---- newcomers and bodies (war_planner_bodies.cpp) ----
struct SBodyStrength {
    int own = 0;
    int enemy = 0;
};
// The strength of a body of units against the enemy at an area (-1: where its first unit stands).
[[nodiscard]] SBodyStrength EvaluateBodyStrength(int side, const int* units, int count, int area, bool siege);
