// The battle records' fields by meaning, mapped in one place. The records themselves (data/)
// keep their fields as the save stream lays them out; every reader and writer of the battle
// goes through the names below, so that a field means one thing wherever it is used.
//
// Ids read from a record count only within their ranges: an index or id out of range reads as
// none (-1). Setters store what they are given within the field's width.
#pragma once

#include <array>
#include <cstdint>

class CBattle;
class CBattleBase;
class CBattleButai;
class CBattleStage;
struct BattleButaiTrack;

// ---- the battle base (one per battle of the map) ----
namespace battle_base_field {
// The stage fought on: 0-59 city stages, 60-77 field stages, 78-85 gate stages, 86-89 the stages
// of the special road points; -1 for 90 or more.
[[nodiscard]] int GetStageId(const CBattleBase& base);
void SetStageId(CBattleBase& base, int stage);
// The place index (below 2500: 0-59 a city, 60-359 a town, 360-379 a pass gate), -1 for none.
[[nodiscard]] int GetPlaceIndex(const CBattleBase& base);
// The start day (the game's day counter).
[[nodiscard]] int GetStartDay(const CBattleBase& base);
void SetStartDay(CBattleBase& base, int day);
// The day (the game's day counter, 0 never) and the low byte of the battle time of the battle's
// last fight in battle mode, kept while the game runs.
[[nodiscard]] int GetLastFoughtDay(const CBattleBase& base);
[[nodiscard]] int GetLastFoughtTime(const CBattleBase& base);
void SetLastFought(CBattleBase& base, int day, int battleTime);
// The battle's two music cues and that of unit slot n (0-9) of the side, and their clearing.
[[nodiscard]] int GetMusicCue(const CBattleBase& base, unsigned n);
[[nodiscard]] int GetSlotMusicCue(const CBattleBase& base, int side, unsigned n);
void ClearMusicCues(CBattleBase& base);
// Camp n (0-11: camps 0-7, gate parts 8-11): its state, 0 neither, 1 side 0, 2 side 1, 3
// destroyed; 4 or more read as -1, and a state of 4 or more is stored as 255.
[[nodiscard]] int GetCampState(const CBattleBase& base, unsigned n);
void SetCampState(CBattleBase& base, unsigned n, int state);
// The side's commander-lost flags, both read together as the place taken by the map's battle.
[[nodiscard]] bool IsPlaceTaken(const CBattleBase& base);
void MarkPlaceTaken(CBattleBase& base);
[[nodiscard]] int GetCommanderLost(const CBattleBase& base, int side);
void SetCommanderLost(CBattleBase& base, int side);
// The side's count of units that fled or went over (saturating at 255).
[[nodiscard]] int GetDefectionCount(const CBattleBase& base, int side);
void AddDefection(CBattleBase& base, int side);
// The side's strength total summed at the battle's start (0-1000000): its starting troops.
[[nodiscard]] int GetStartTroops(const CBattleBase& base, int side);
// The random key of the battle's blocked areas (0-65535).
[[nodiscard]] int GetAreaKey(const CBattleBase& base);
void SetAreaKey(CBattleBase& base, int key);
// The one-time marks of the battle: side 1 broke through to the goal (and was rewarded), the
// gate was broken, the walls' damage is halved.
[[nodiscard]] int GetBreakthrough(const CBattleBase& base);
void SetBreakthrough(CBattleBase& base, int value);
[[nodiscard]] int GetGateBroken(const CBattleBase& base);
void SetGateBroken(CBattleBase& base, int value);
[[nodiscard]] int GetHalving(const CBattleBase& base);
void SetHalving(CBattleBase& base, int value);
// What unit slot n (0-9) of the side has done: kills (not below 0), damage to gates and siege
// weapons, losses (each 0-65535), the reward byte and the merit (0-65535), which the map's battle
// counts as the slot's victory points.
[[nodiscard]] int GetKills(const CBattleBase& base, int side, unsigned n);
void AddKills(CBattleBase& base, int side, unsigned n, int d);
[[nodiscard]] int GetGateDamage(const CBattleBase& base, int side, unsigned n);
void SetGateDamage(CBattleBase& base, int side, unsigned n, int v);
[[nodiscard]] int GetSiegeDamage(const CBattleBase& base, int side, unsigned n);
void SetSiegeDamage(CBattleBase& base, int side, unsigned n, int v);
[[nodiscard]] int GetLosses(const CBattleBase& base, int side, unsigned n);
void SetLosses(CBattleBase& base, int side, unsigned n, int v);
[[nodiscard]] int GetRewardMark(const CBattleBase& base, int side, unsigned n);
[[nodiscard]] int GetMerit(const CBattleBase& base, int side, unsigned n);
void SetMerit(CBattleBase& base, int side, unsigned n, int v);
// Siege-weapon slot n (0-14) of the side: its troop kind (below 40; -1 empty, and 39 reads as
// empty for placing), grade, maximum and current durability.
[[nodiscard]] int GetHeikiKind(const CBattleBase& base, int side, unsigned n);
void SetHeikiKind(CBattleBase& base, int side, unsigned n, int kind);
[[nodiscard]] int GetHeikiGrade(const CBattleBase& base, int side, unsigned n);
void SetHeikiGrade(CBattleBase& base, int side, unsigned n, int grade);
[[nodiscard]] int GetHeikiMaxDurability(const CBattleBase& base, int side, unsigned n);
void SetHeikiMaxDurability(CBattleBase& base, int side, unsigned n, int v);
[[nodiscard]] int GetHeikiDurability(const CBattleBase& base, int side, unsigned n);
void SetHeikiDurability(CBattleBase& base, int side, unsigned n, int v);
// Morale of side 0 and 1 and the player's own (0-100, 255 none): the record's side values and
// its common value.
[[nodiscard]] int GetSideMorale(const CBattleBase& base, int side);
void SetSideMorale(CBattleBase& base, int side, int v);
[[nodiscard]] int GetPlayerMorale(const CBattleBase& base);
void SetPlayerMorale(CBattleBase& base, int v);
// The battle base has held its one duel (1); any other value of the byte is none held.
[[nodiscard]] bool IsDuelHeld(const CBattleBase& base);
void SetDuelHeld(CBattleBase& base);
// A record whose side-0 or side-1 commander is none is free.
[[nodiscard]] bool IsFree(const CBattleBase& base);
}  // namespace battle_base_field

// ---- the battle state (the one record of the battle that runs) ----
// The siege placement and shot tables, the duel tally and the order entries' emptying are the
// records' own accessors (data/battle.h).
namespace battle_field {
inline constexpr unsigned kCampTimers = 8;
inline constexpr unsigned kZoneKinds = 5;
inline constexpr unsigned kStoredFacings = 20;
inline constexpr unsigned kGroupMembers = 10;
// The battle base fought for (below 500), -1 none.
[[nodiscard]] int GetBattleBaseId(const CBattle& battle);
void SetBattleBaseId(CBattle& battle, int base);
// The battle stage of the running battle (below 90), -1 none.
[[nodiscard]] int GetStageId(const CBattle& battle);
void SetStageId(CBattle& battle, int stage);
// The winner: 0 or 1 once decided, -1 undecided.
[[nodiscard]] int GetWinnerSide(const CBattle& battle);
void SetWinnerSide(CBattle& battle, int side);
// How the battle ended, 255 none.
[[nodiscard]] int GetEndKind(const CBattle& battle);
void SetEndKind(CBattle& battle, int kind);
// The battle time: clock ticks since the battle began.
[[nodiscard]] int GetBattleTime(const CBattle& battle);
void SetBattleTime(CBattle& battle, int ticks);
// The wind: direction 0-15 (the angle is the value x pi / 8) and level (1 or 3).
[[nodiscard]] int GetWindDirection(const CBattle& battle);
[[nodiscard]] int GetWindLevel(const CBattle& battle);
void SetWind(CBattle& battle, int direction, int level);
// Camp timer n (0-7); 0 for another n.
[[nodiscard]] int GetCampTimer(const CBattle& battle, unsigned n);
void SetCampTimer(CBattle& battle, unsigned n, int v);
// The flag byte (bit 0: the command review's hand-over message was shown).
[[nodiscard]] int GetFlags(const CBattle& battle);
void SetFlags(CBattle& battle, int flags);
// The kind of zone n (0-4); -1 for another n.
[[nodiscard]] int GetZoneKind(const CBattle& battle, unsigned n);
void SetZoneKind(CBattle& battle, unsigned n, int kind);
// The stored facing (radians) of battle unit index 0-19; 0 for another index.
[[nodiscard]] float GetStoredFacing(const CBattle& battle, int index);
void SetStoredFacing(CBattle& battle, int index, float facing);
// The mark counter of a stage cell (by cell index; 0 outside the table).
[[nodiscard]] int GetCellMark(const CBattle& battle, int cellIndex);
void SetCellMark(CBattle& battle, int cellIndex, int v);
// Group n (0-24) of a side: member k (0-9; a battle unit index 0-19, -1 none, and an index read
// out of range is none), its formation id and its plan byte (-1 none).
[[nodiscard]] int GetGroupMember(const CBattle& battle, int side, unsigned n, unsigned k);
void SetGroupMember(CBattle& battle, int side, unsigned n, unsigned k, int index);
[[nodiscard]] int GetGroupFormation(const CBattle& battle, int side, unsigned n);
void SetGroupFormation(CBattle& battle, int side, unsigned n, int formation);
[[nodiscard]] int GetGroupPlan(const CBattle& battle, int side, unsigned n);
void SetGroupPlan(CBattle& battle, int side, unsigned n, int plan);

// The army-level planner's saved image of group n (0-24) of a side, read and written whole. Every
// field reads -1 for none (cells 0 for none) and a value out of its range reads as none: units and
// unit targets 0-19, camps 0-11, siege weapons 0-24, areas 0-19, plan kinds 0-11, group links 0-24,
// formations 0-9. Writing stores each field within its range, none otherwise.
struct SSavedPlanGroup {
    std::array<int, kGroupMembers> units{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int formation = -1;
    int stepKind = -1;
    int stepUnit = -1;
    int stepCamp = -1;
    int stepCell = 0;
    int stepWeapon = -1;
    int planKind = -1;
    int planUnit = -1;
    int planCamp = -1;
    int planWeapon = -1;
    int linkSaved = -1;
    int planCell = 0;
    std::array<int, 8> route{-1, -1, -1, -1, -1, -1, -1, -1};
};
[[nodiscard]] SSavedPlanGroup GetSavedPlanGroup(const CBattle& battle, int side, unsigned n);
void SetSavedPlanGroup(CBattle& battle, int side, unsigned n, const SSavedPlanGroup& group);
// The two objectives of a side (slot A the main body's, slot B the second body's); -1 none, cells 0.
struct SSideObjective {
    int kindA = -1;
    int priorityA = -1;
    int unitA = -1;
    int campA = -1;
    int cellA = 0;
    int spareA = -1;
    int kindB = -1;
    int priorityB = -1;
    int unitB = -1;
    int campB = -1;
    int spareB = -1;
    int cellB = 0;
};
[[nodiscard]] SSideObjective GetSideObjective(const CBattle& battle, int side);
void SetSideObjective(CBattle& battle, int side, const SSideObjective& objective);
// The troops of side 0-1 the planner counts in area 0-19; 0 for another side or area.
[[nodiscard]] int GetAreaStrength(const CBattle& battle, int side, int area);
void SetAreaStrength(CBattle& battle, int side, int area, int troops);
// Battle mission slot n (0-2), the battle record's timer record n: the giver (an officer below
// 1300, -1 none), the state (4 empty), the kind (11 none; the byte as stored), the target unit
// (255 none), the camp (0-7, gate parts 8-11; 255 none), the frames since it started, the day the
// time is up and the reward. Another slot reads as a cleared record and is not written.
struct SWarMission {
    int giver = -1;
    int state = 4;
    int kind = 11;
    int targetUnit = 255;
    int camp = 255;
    std::uint32_t elapsedFrames = 0;
    int deadlineDay = 0;
    int reward = 0;
};
[[nodiscard]] SWarMission GetMission(const CBattle& battle, unsigned slot);
void SetMission(CBattle& battle, unsigned slot, const SWarMission& mission);
// The battle clock at which the last mission started.
[[nodiscard]] int GetLastMissionClock(const CBattle& battle);
void SetLastMissionClock(CBattle& battle, int clock);
}  // namespace battle_field

// ---- a battle unit record (one per battle unit index 0-19) ----
namespace battle_butai_field {
inline constexpr unsigned kOrders = 12;
inline constexpr unsigned kTactics = 8;
inline constexpr unsigned kStatuses = 10;
inline constexpr unsigned kOfficers = 3;
// The battle unit index (0-19), -1 none.
[[nodiscard]] int GetIndex(const CBattleButai& record);
// The unit record's id (below 1000), -1 none.
[[nodiscard]] int GetButaiId(const CBattleButai& record);
// The position on the field (world units; y is the height).
void GetPosition(const CBattleButai& record, float out[3]);
void SetPosition(CBattleButai& record, float x, float y, float z);
// The current command code.
[[nodiscard]] int GetCommand(const CBattleButai& record);
void SetCommand(CBattleButai& record, int code);
// The order group (0 none, 1-5).
[[nodiscard]] int GetOrderGroup(const CBattleButai& record);
void SetOrderGroup(CBattleButai& record, int group);
// The field state: 0 on the field, 1 set by the battle's set-up, 2 taken off the field, 3
// garrisoned in a camp.
[[nodiscard]] int GetFieldState(const CBattleButai& record);
void SetFieldState(CBattleButai& record, int state);
// The control byte (2: handed to the player), the pending-start and movement-lock bytes.
[[nodiscard]] int GetControl(const CBattleButai& record);
void SetControl(CBattleButai& record, int control);
[[nodiscard]] int GetPendingStart(const CBattleButai& record);
void SetPendingStart(CBattleButai& record, int v);
[[nodiscard]] int GetMoveLock(const CBattleButai& record);
void SetMoveLock(CBattleButai& record, int v);
// Officer n (0-2): his presence flag (255 none, 0 the first officer present, 1 each further one)
// and his battle state byte; -1 for another n.
[[nodiscard]] int GetOfficerFlag(const CBattleButai& record, unsigned n);
void SetOfficerFlag(CBattleButai& record, unsigned n, int flag);
[[nodiscard]] int GetOfficerState(const CBattleButai& record, unsigned n);
void SetOfficerState(CBattleButai& record, unsigned n, int state);
// Tactic-effect slot n (0-7): the tactic id (below 300, -1 empty) and its level (the assist
// bonus in percent), the battle steps it still lasts (16-bit) and the assisting ally's battle
// unit index (255 none).
[[nodiscard]] int GetTacticId(const CBattleButai& record, unsigned n);
[[nodiscard]] int GetTacticLevel(const CBattleButai& record, unsigned n);
void SetTactic(CBattleButai& record, unsigned n, int tactic, int level);
[[nodiscard]] int GetTacticRemaining(const CBattleButai& record, unsigned n);
void SetTacticRemaining(CBattleButai& record, unsigned n, int steps);
[[nodiscard]] int GetTacticAssistUnit(const CBattleButai& record, unsigned n);
void SetTacticAssistUnit(CBattleButai& record, unsigned n, int index);
// Timed status slot n (0-9): its kind (255 empty), value and timer.
[[nodiscard]] int GetStatusKind(const CBattleButai& record, unsigned n);
[[nodiscard]] int GetStatusValue(const CBattleButai& record, unsigned n);
[[nodiscard]] int GetStatusTimer(const CBattleButai& record, unsigned n);
void SetStatus(CBattleButai& record, unsigned n, int kind, int value, int timer);
// While either is nonzero the unit takes no orders from its controller.
[[nodiscard]] int GetOrderBlockCount(const CBattleButai& record);
void SetOrderBlockCount(CBattleButai& record, int count);
[[nodiscard]] int GetRampage(const CBattleButai& record);
void SetRampage(CBattleButai& record, int v);
// The army-level planner's target kind (255 none) and the keep flag of order kind 24.
[[nodiscard]] int GetPlanTargetKind(const CBattleButai& record);
void SetPlanTargetKind(CBattleButai& record, int kind);
[[nodiscard]] int GetKeepKind24(const CBattleButai& record);
void SetKeepKind24(CBattleButai& record, int v);
// The formation: the leader's and the next unit's battle unit index (-1 none, and an index read
// out of range is none), the formation flag, the signed slot, the wait count and the release
// countdown (frames).
[[nodiscard]] int GetFormationLeader(const CBattleButai& record);
void SetFormationLeader(CBattleButai& record, int index);
[[nodiscard]] int GetFormationNext(const CBattleButai& record);
void SetFormationNext(CBattleButai& record, int index);
[[nodiscard]] int GetFormationFlag(const CBattleButai& record);
void SetFormationFlag(CBattleButai& record, int v);
[[nodiscard]] int GetFormationSlot(const CBattleButai& record);
void SetFormationSlot(CBattleButai& record, int slot);
[[nodiscard]] int GetFormationWait(const CBattleButai& record);
void SetFormationWait(CBattleButai& record, int frames);
[[nodiscard]] int GetFormationRelease(const CBattleButai& record);
void SetFormationRelease(CBattleButai& record, int frames);
// The build countdown (frames) of a unit building its carried construction.
[[nodiscard]] int GetBuildTimer(const CBattleButai& record);
void SetBuildTimer(CBattleButai& record, int frames);
// The struck and collapse countdowns (frames).
[[nodiscard]] int GetStruckCountdown(const CBattleButai& record);
void SetStruckCountdown(CBattleButai& record, int frames);
[[nodiscard]] int GetCollapseCountdown(const CBattleButai& record);
void SetCollapseCountdown(CBattleButai& record, int frames);
// Duel wins and losses of officer n (0-2).
[[nodiscard]] int GetDuelWins(const CBattleButai& record, unsigned n);
void SetDuelWins(CBattleButai& record, unsigned n, int v);
[[nodiscard]] int GetDuelLosses(const CBattleButai& record, unsigned n);
void SetDuelLosses(CBattleButai& record, unsigned n, int v);
// The battle index (0-24) of the rolling weapon the unit released, -1 none.
[[nodiscard]] int GetLaunchedWeapon(const CBattleButai& record);
void SetLaunchedWeapon(CBattleButai& record, int index);
// The target unit's battle unit index (-1 none) and the talk mark.
[[nodiscard]] int GetTargetUnit(const CBattleButai& record);
void SetTargetUnit(CBattleButai& record, int index);
[[nodiscard]] int GetTalkMark(const CBattleButai& record);
void SetTalkMark(CBattleButai& record, int v);
// The soldiers' marks of the unit: the loss class of its last loss (0-2), its behaviour mark (1
// broke, 3 follows an encounter officer), the officer it follows after a scripted encounter (-1
// none), the encounter done, and the follow flag (its follow order kept over order resets).
[[nodiscard]] int GetLossClass(const CBattleButai& record);
void SetLossClass(CBattleButai& record, int v);
[[nodiscard]] int GetBehaviourMark(const CBattleButai& record);
void SetBehaviourMark(CBattleButai& record, int v);
[[nodiscard]] int GetEncounterOfficer(const CBattleButai& record);
void SetEncounterOfficer(CBattleButai& record, int officer);
[[nodiscard]] int GetEncounterMark(const CBattleButai& record);
void SetEncounterMark(CBattleButai& record, int v);
[[nodiscard]] int GetFollowFlag(const CBattleButai& record);
void SetFollowFlag(CBattleButai& record, int v);
// The unit's mark for the battle's missions, 0 or 1; kept only while the game runs (a record
// read from a save has it clear).
[[nodiscard]] int GetMissionHighlight(const CBattleButai& record);
void SetMissionHighlight(CBattleButai& record, int v);
// The unit's fatigue (0-65535), which falls as the battle's time goes by; 0 in a cleared record.
[[nodiscard]] int GetFatigue(const CBattleButai& record);
void SetFatigue(CBattleButai& record, int v);
// The unit's fighting timers, kept with the record so that a battle resumed from a save goes on
// where it stood: the frames of rout left (900 when the unit breaks), the frames of sustained
// fighting left, the special strike's cooldown (frames), the battle ticks before the unit may
// strike again, the frames of recovery after a strike, the unit marked for a special strike (a
// battle unit index, -1 none), the frames since the unit last struck or was struck, the recent
// tactics counter, and the troops lost in the last nine ticks in which the unit was struck, newest
// first. Each is stored within 0-65535 (the recovery within 0-255); a cleared record, and a record
// of a save written before the timers were kept, reads 0 in each and no marked unit.
inline constexpr unsigned kLossHistory = 9;
[[nodiscard]] int GetRoutTimer(const CBattleButai& record);
void SetRoutTimer(CBattleButai& record, int frames);
[[nodiscard]] int GetFightTimer(const CBattleButai& record);
void SetFightTimer(CBattleButai& record, int frames);
[[nodiscard]] int GetStrikeCooldown(const CBattleButai& record);
void SetStrikeCooldown(CBattleButai& record, int frames);
[[nodiscard]] int GetAttackInterval(const CBattleButai& record);
void SetAttackInterval(CBattleButai& record, int ticks);
[[nodiscard]] int GetStrikeRecovery(const CBattleButai& record);
void SetStrikeRecovery(CBattleButai& record, int frames);
[[nodiscard]] int GetStrikeTarget(const CBattleButai& record);
void SetStrikeTarget(CBattleButai& record, int index);
[[nodiscard]] int GetIdleCounter(const CBattleButai& record);
void SetIdleCounter(CBattleButai& record, int frames);
[[nodiscard]] int GetRecentTactics(const CBattleButai& record);
void SetRecentTactics(CBattleButai& record, int v);
// Entry n (0-8) of the loss history; 0 for another n. Pushing a loss drops the oldest.
[[nodiscard]] int GetLossHistory(const CBattleButai& record, unsigned n);
void SetLossHistory(CBattleButai& record, unsigned n, int troops);
void PushLossHistory(CBattleButai& record, int troops);
// Attachment n (0-9): its kind (0-6; another byte -1), count and id.
inline constexpr unsigned kAttachments = 10;
[[nodiscard]] int GetAttachmentKind(const CBattleButai& record, unsigned n);
[[nodiscard]] int GetAttachmentCount(const CBattleButai& record, unsigned n);
[[nodiscard]] int GetAttachmentId(const CBattleButai& record, unsigned n);
void SetAttachment(CBattleButai& record, unsigned n, int kind, int count, int id);
// The army-level planner's group of the unit (0-24 on its side), -1 none.
[[nodiscard]] int GetPlannerGroup(const CBattleButai& record);
void SetPlannerGroup(CBattleButai& record, int group);
// Order entry n (0-11) of the queue; null for another n.
[[nodiscard]] BattleButaiTrack* GetOrder(CBattleButai& record, unsigned n);
[[nodiscard]] const BattleButaiTrack* GetOrder(const CBattleButai& record, unsigned n);
}  // namespace battle_butai_field

// ---- an order entry of a battle unit's queue ----
namespace battle_order_field {
// The kind (1-29; 0 and 30 or more: a free entry).
[[nodiscard]] int GetKind(const BattleButaiTrack& order);
void SetKind(BattleButaiTrack& order, int kind);
// The target cell (-1 none).
[[nodiscard]] int GetCellX(const BattleButaiTrack& order);
[[nodiscard]] int GetCellZ(const BattleButaiTrack& order);
void SetCell(BattleButaiTrack& order, int cx, int cz);
// The order's value: a float, or for orders that follow a unit the battle unit index of the
// unit followed (an index read out of range is none, -1).
[[nodiscard]] float GetValue(const BattleButaiTrack& order);
void SetValue(BattleButaiTrack& order, float value);
[[nodiscard]] int GetValueUnit(const BattleButaiTrack& order);
void SetValueUnit(BattleButaiTrack& order, int index);
// The target unit's battle unit index, the target camp (0-11) and the target siege row (0-24);
// -1 none, and an index read out of range is none.
[[nodiscard]] int GetTargetUnit(const BattleButaiTrack& order);
void SetTargetUnit(BattleButaiTrack& order, int index);
[[nodiscard]] int GetTargetCamp(const BattleButaiTrack& order);
void SetTargetCamp(BattleButaiTrack& order, int camp);
[[nodiscard]] int GetTargetSiegeRow(const BattleButaiTrack& order);
void SetTargetSiegeRow(BattleButaiTrack& order, int row);
// Every field to its empty value.
void Empty(BattleButaiTrack& order);
}  // namespace battle_order_field

// ---- a battle stage (a master record of the scenario) ----
namespace battle_stage_field {
inline constexpr unsigned kFixedWeapons = 5;
// The stage kind (0-28: below 16 a city stage, 16-26 field stages, 27, 28 a pass gate); -1 for
// a larger byte. The field battle's start also reads it as the stage's field map.
[[nodiscard]] int GetKind(const CBattleStage& stage);
// The number of the city's walls and gates (read at most 4).
[[nodiscard]] int GetWallCount(const CBattleStage& stage);
// The battle area's width and depth in cells (each 1-256).
[[nodiscard]] int GetAreaWidth(const CBattleStage& stage);
[[nodiscard]] int GetAreaDepth(const CBattleStage& stage);
// The cell index of the stage-fixed weapon k (0-4, battle index 20 + k); -1 none.
[[nodiscard]] int GetFixedWeaponCell(const CBattleStage& stage, unsigned k);
// The state camp n starts with on the stage (entries 3-10, one byte for each of the camps 0-7:
// 0 held by neither side, 1 by side 0, 2 by side 1, 3 fallen); -1 when the stage gives camp n
// none (a byte of 4 or more, or camps 8-11, the place's walls and gate parts, which stay the
// defenders'). The setter stores 0-3 and none for anything else; camps 8-11 are not stored.
[[nodiscard]] int GetCampStart(const CBattleStage& stage, unsigned camp);
void SetCampStart(CBattleStage& stage, unsigned camp, int state);
}  // namespace battle_stage_field

// ---- the troop kinds as the battle reads them (master records; the tactics are read through
// battle/tactic_fields.h) ----
class CHeika;
namespace heika_field {
// The class byte (0-5; any other value -1).
[[nodiscard]] int GetClass(const CHeika& heika);
// The durability base (read signed, within -1..5000).
[[nodiscard]] int GetDurabilityBase(const CHeika& heika);
// The range in hundreds of world units (0-250).
[[nodiscard]] int GetRange(const CHeika& heika);
// What a special strike of the kind does besides its loss: 0 nothing, 1 the striker's morale
// rises, 2 the struck unit's morale falls (any other byte 0).
[[nodiscard]] int GetStrikeEffect(const CHeika& heika);
// The kind shoots.
[[nodiscard]] bool IsRanged(const CHeika& heika);
// The clock frames between two special strikes (0-30000).
[[nodiscard]] int GetStrikeCooldown(const CHeika& heika);
// A siege weapon's strength against units and against structures (the bytes after the range,
// each up to 250).
[[nodiscard]] int GetUnitDamageStrength(const CHeika& heika);
[[nodiscard]] int GetStructureDamageStrength(const CHeika& heika);
}  // namespace heika_field


// ---- the terrain kinds as the battle reads them (master records) ----
class CChikei;
namespace chikei_field {
// The terrain id (the record's own id, 0-39), -1 for none.
[[nodiscard]] int GetTerrainId(const CChikei& terrain);
// Nonzero: no unit may stand on a cell of it.
[[nodiscard]] int GetBlocked(const CChikei& terrain);
// The percent by which moving on it is slower.
[[nodiscard]] int GetMoveCost(const CChikei& terrain);
// The ground and footing classes (0-2; any other value -1).
[[nodiscard]] int GetGroundClass(const CChikei& terrain);
[[nodiscard]] int GetFootingClass(const CChikei& terrain);
}  // namespace chikei_field
