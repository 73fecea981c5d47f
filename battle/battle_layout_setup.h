// The layout of a battle when it starts: which battle unit records belong to the battle and to
// which side, who commands, where the units and the camera stand, whether the player first
// deploys his units, and the start countdown. A battle starts new from the armies of the current
// battlefield on the map or resumes from the battle records kept in the game data. Main thread.
#pragma once

#include <array>
#include <cstdint>

class CButai;
class CWarUnit;

// The battle root's start state of one battle; the battle root holds it and clears it with
// every battle it prepares.
struct SWarStartState {
    int stageIndex = -1;
    std::uint8_t resumed = 0;
    // The start kind of a new battle: the battle started on the map on an earlier day (joined),
    // the same for a battle fought in battle mode before (re-entered), and the joined byte's copy
    // for the first frame's announcement.
    std::uint8_t joined = 0;
    std::uint8_t reentered = 0;
    std::uint8_t joinedAnnounce = 0;
    std::uint8_t startCutIn = 0;
    std::uint8_t startShown = 0;
    std::uint8_t showLayers = 0;
    std::uint8_t deployPhase = 0;
    // The start countdown: counting (the start trigger fires on the third frame) and its counter.
    std::uint8_t counting = 0;
    int counter = 0;
    std::uint8_t encounterTalksPending = 0;
    std::uint8_t announcing = 0;
    std::uint8_t helpShowing = 0;
    std::uint8_t cutIn = 0;
    std::array<int, 2> markers{};
    // The troops that stand for full strength on the battle's plates.
    int strengthRef = 0;
    // The battle unit indexes (0-19) of the two commanders' units; -1 none.
    std::array<int, 2> commanderUnit{-1, -1};
    // The talk request (kind and two officers, -1 none) and whether it waits.
    int talkKind = -1;
    std::array<int, 2> talkOfficers{-1, -1};
    std::uint8_t talkPending = 0;
    // Set whenever the set-up opened the deployment window.
    std::uint8_t deployWindowOpened = 0;

    void Clear() { *this = SWarStartState{}; }
};

// The whole layout of a battle on the stage (new, or resumed from the records).
void SetupStage(SWarStartState& start, int stageIndex, bool resume);
// A new battle: the armies of the current battlefield bound to the 20 battle unit records; a unit
// whose record names it already keeps its slot.
void AssignBattleUnits();
// Fills battle unit record `slot` for the unit and binds the battle unit of that index with the
// side; the unit joins the unit table unless it is full. Null for a null unit or a bad slot.
CWarUnit* SetupBattleUnit(CButai* unit, int slot, int side, bool isCommander);
// The unit record's id (its place among the game's unit records), -1 for another pointer.
[[nodiscard]] int GetButaiRecordId(const CButai* unit);
// A resumed battle: the battle units bound to the records that name units with troops.
void RestoreBattleUnits();
// Both sides' units at their side's start place.
void PlaceSideStarts(const SWarStartState& start);
// The camera behind the player's side, looking at the enemy.
void PlaceStartCamera(const SWarStartState& start);
// Stage kind 27, resumed: the formation links rebuilt from the records.
void RestoreFormations();
// The later set-up steps: the units' first paths, the enemy at one of his camps (not for a
// resumed battle; nothing without a player unit), the units standing on their side's wall ramps.
void PlanInitialPaths();
int PlaceEnemyAtCamp(const SWarStartState& start);
void MarkWallRampUnits();

// The camera the set-up placed last (eye and target), for the battle camera and tests.
struct SWarStartCamera {
    std::array<float, 3> eye{};
    std::array<float, 3> target{};
    float farDistance = 0.0f;
    int placed = 0;
};
[[nodiscard]] const SWarStartCamera& GetWarStartCamera();
