// The battle missions of the player's side: up to three at a time, each handed to the player's
// officer by an officer of his force, with a kind, a target unit or camp, a deadline on the
// game's day counter and a reward grade. The records live in the battle record (and so are
// saved with the game); the mission state beside them holds what one battle run needs.
//
// The battle root runs the per-frame steps after it advanced the battle clock; the battle input
// settles the ended missions once per step; the battle passes report what happens to the
// missions through the Notify entry points.
#pragma once

#include <array>
#include <cstdint>

#include "march/battle_record_fields.h"

class CWarUnit;
class CBattleButai;
class CBushou;

inline constexpr int kWarMissionSlots = 3;

enum WAR_MISSION_STATE : int {
    MISSION_ACTIVE = 0,
    MISSION_SUCCEEDED = 1,
    MISSION_FAILED = 2,
    MISSION_EMPTY = 4,
};

enum WAR_MISSION_KIND : int {
    MISSION_DEFEAT_UNIT = 0,
    MISSION_TAKE_CAMP = 1,
    MISSION_PINCER_UNIT = 2,
    MISSION_HOLD_CAMP = 3,
    MISSION_STRIKE_CAMP = 4,
    MISSION_ROUT_UNIT = 5,
    MISSION_BREAK_GATE = 6,
    MISSION_TAKE_HEADQUARTERS = 7,
    MISSION_HOLD_GATE = 8,
    MISSION_HOLD_ALL_CAMPS = 9,
    MISSION_KIND_NONE = 11,
};

// A mission record as the battle reads it (the battle record's timer record of the slot).
using SWarMission = battle_field::SWarMission;

// The mission record of slot 0-2 read and written whole; another slot reads as a cleared record
// and is not written.
[[nodiscard]] SWarMission GetWarMission(int slot);
void SetWarMission(int slot, const SWarMission& mission);
// The record back to its cleared values (another slot is ignored).
void ClearMissionRecord(int slot);
[[nodiscard]] int CountUsedMissions();
// The battle clock at which the last mission started.
[[nodiscard]] int GetLastMissionOfferClock();
void SetLastMissionOfferClock(int clock);

class CWarMissionState {
public:
    // Busy flags and the start clock cleared; the first offer counted as done when the battle
    // root exists and the battle clock is 30 or more (a resumed battle). Always true.
    bool Reset();
    // Whether to look for a new mission in this step of the given frames.
    [[nodiscard]] bool ShouldOfferMission(int frames);
    // The missions that succeeded are paid and freed (each slot once, guarded while its plate
    // speaks); then those that failed are freed.
    void SettleSucceededMissions();
    static void SettleFailedMissions();

    std::array<std::uint8_t, kWarMissionSlots> busy{};
    std::int32_t startClock = 0;
};

[[nodiscard]] CWarMissionState* GetWarMissionState();

// The per-frame steps, in this order after the battle clock advanced.
void AddMissionElapsedFrames(int frames);
void CompleteHoldMissions();
void CheckMissionFailures();
// The offers walked in order until one starts a mission.
void OfferWarMission();
// Offer number 0-10 tried at once, the candidate (-1 none) handed to its start.
bool OfferWarMissionForced(int offer, int candidate);
// While a forced offer runs: its candidate (-1 none).
[[nodiscard]] bool IsMissionOfferForced();
[[nodiscard]] int GetMissionForcedCandidate();
void ClearWarMission(int slot);

// The mission system's program-wide flags.
[[nodiscard]] bool IsFirstMissionOfferDone();
void SetFirstMissionOfferDone(bool done);

// The events of the battle.
void NotifyMissionsUnitDefeated(const CWarUnit* unit);
void NotifyMissionsUnitRouted(const CWarUnit* unit);
void NotifyMissionsUnitPincered(const CWarUnit* unit);
void NotifyMissionsCampFallen(int camp);
void NotifyMissionsCampStruck(int camp, const CWarUnit* unit);
void NotifyMissionsGateDestroyed(int part);
void NotifyMissionsHeadquartersTaken();

// ---- shared with the offers ----
// The units of the player's force on his side, in table order (none without a player's unit or
// a force 0-59).
int ListPlayerForceUnits(std::array<CWarUnit*, 20>& list);
// The officers (below 1300) of those units, in unit and slot order.
int ListPlayerForceOfficers(std::array<int, 60>& list);
// The other units of the player's side (not his, not his side commander's) whose leader has a
// bond of level 0-4 with the player's officer.
int ListBondPartnerUnits(std::array<CWarUnit*, 20>& list);
void ChooseMissionGiver(int slot);
void SetMissionDeadline(int slot);
void SetMissionReward(int slot);
// The merit grade (1-3) of a succeeded mission of kind 0-9; 0 for another kind.
[[nodiscard]] int GetMissionMeritGrade(int kind);
// A unit index above 19 is always valid; a beaten target or one on the player's side is not.
[[nodiscard]] bool IsMissionTargetValid(int unitIndex);
// The leader (officer slot 0 below 1300) of a unit; -1 none.
[[nodiscard]] int GetMissionUnitLeader(const CWarUnit* unit);
// The battle unit index 0-19 of a unit, -1 none.
[[nodiscard]] int GetMissionUnitIndex(const CWarUnit* unit);

// The offer table and the failure tests (war_mission_kinds.cpp).
struct SWarMissionHandler {
    bool (*check)();
    bool (*start)(int* slot);
};
inline constexpr int kWarMissionOffers = 11;
inline constexpr int kWarMissionKinds = 11;
[[nodiscard]] const SWarMissionHandler* GetWarMissionHandlers();
using WarMissionFailureTest = bool (*)(int slot);
[[nodiscard]] const WarMissionFailureTest* GetWarMissionFailureTests();
// The offer draws: r(n, key) and the 30 per cent draw of an offer.
[[nodiscard]] int DrawMission(int n, int key);
[[nodiscard]] bool PassMissionDraw(int key);
// The camps 2-7 held by the side (state side + 1); the enemy side of the player.
[[nodiscard]] int CountCampsHeldBySide(int side);
[[nodiscard]] int GetMissionEnemySide();
// Whether the player's unit stands on side 0 (false without one).
[[nodiscard]] bool IsPlayerOnSideZero();
