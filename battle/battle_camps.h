// Camps and the battle base of the running battle: the stage kind, the sides' commanders, units
// and troops, morale, the camps' states, places and areas, garrisons, the points around a camp
// and the durability of its buildings. Camp indexes 0-7 are the base's camps (0 and 1 the main
// camps of side 0 and side 1), 8-11 the gate parts 0-3.
//
// Every query answers its none value (-1, 0, false or as stated) and changes nothing when the
// battle record names no battle base.
#pragma once

class CWarUnit;
struct SWarVec4;

inline constexpr int kBattleCamps = 8;
inline constexpr int kBattleCampSlots = 12;   // the camps and the four gate parts
inline constexpr int kGarrisonedState = 3;    // the field state of a garrisoned unit

// ---- the stage kind of the current battle base ----
[[nodiscard]] bool IsBattleStageKindBelow16();
[[nodiscard]] bool IsBattleStageKind16To26();
[[nodiscard]] bool IsBattleStageKind27();
[[nodiscard]] bool IsBattleStageKind28();

// ---- commanders, units and per-side values ----
[[nodiscard]] int GetBattleSideCommander(int side);
void SetBattleSideCommander(int side, int officer);
[[nodiscard]] int GetBattleBaseSideButaiId(int side, int slot);
// The troops (each capped 30000) of the side's units that stand in the battle, and how many of
// them still have troops.
[[nodiscard]] int SumSideTroops(int side);
[[nodiscard]] int CountSideUnitsWithTroops(int side);
// The side's strength total; 100000 without a battle base.
[[nodiscard]] int GetBattleBaseSideValue(int side);

// ---- morale (0-100, 255 none) ----
// The player's own morale for a unit the player controls on a side where he has a unit, else
// the morale of the unit's side.
[[nodiscard]] int GetWarUnitMorale(const CWarUnit* unit);
void LowerWarUnitMorale(const CWarUnit* unit, int amount);

// ---- camp states: 0 unheld, 1 held by side 0, 2 held by side 1, 3 gone ----
[[nodiscard]] int GetCampState(int index);
void SetCampState(int index, int state);
[[nodiscard]] bool IsCampHeldBySide(int camp, int side);
[[nodiscard]] bool IsCampHeldByOtherSide(int camp, int side);
[[nodiscard]] bool IsCampHeldByOwnSide(const CWarUnit* unit, int camp);
// Whether the unit may take the camp: an unheld camp when neutralAllowed, a camp of the other
// side, or a camp whose state reads as none.
[[nodiscard]] bool CanTakeCamp(const CWarUnit* unit, bool neutralAllowed, int camp);
// Camps 2-7 held by the side; -1 without a battle base.
[[nodiscard]] int CountSideOuterCamps(int side);
// base: a battle base id, or 500 or more for the current one.
[[nodiscard]] bool IsMainCamp(int camp, int base);
[[nodiscard]] int GetSideMainCamp(int side);
[[nodiscard]] int GetEnemyMainCamp(int side);
[[nodiscard]] int CampIndexOrNone(int index);
[[nodiscard]] int CampIndexToGatePart(int index);
[[nodiscard]] int GatePartToCampIndex(int part);
[[nodiscard]] bool IsCampIndexBelow8(int index);
[[nodiscard]] bool IsCampIndex8To11(int index);

// ---- camp places and areas ----
// The camp's position from the stage, for a camp 0-7 in state 0-2; false (out zeroed) otherwise.
[[nodiscard]] bool GetBattleCampPosition(int camp, SWarVec4* out);
// The cell index of the stage position of camp or gate part 0-11 in state 0-2.
[[nodiscard]] bool GetCampCellIndex(int index, int* out);
// The camp's square size in cells (1-31); 0 for another index.
[[nodiscard]] int GetCampSize(int camp);
[[nodiscard]] bool IsPointInCamp(int camp, float x, float z);
[[nodiscard]] bool IsWarUnitInCampArea(const CWarUnit* unit, int camp);
[[nodiscard]] bool CircleOverlapsCamp(int camp, float r, float x, float z);
[[nodiscard]] bool IsWarUnitAtCamp(const CWarUnit* unit, int camp);
// The first camp 0-7 whose area holds the point (out -1 when none); the standing one only
// counts camps whose building still has durability.
bool FindCampAt(float x, float z, int* out);
bool FindStandingCampAt(float x, float z, int* out);
bool FindCampOfUnit(const CWarUnit* unit, int* out);
bool IsWarUnitInOwnCamp(const CWarUnit* unit, int* out);
bool FindOwnCampTouched(const CWarUnit* unit, int* out);
// The nearest camp of the other side (or of the own side) with a position; -1 when none.
int FindNearestEnemyCamp(const CWarUnit* unit, bool skipMain, float* distOut);
int FindNearestOwnCamp(const CWarUnit* unit, bool skipMain, float* distOut);

// ---- garrisons ----
void GarrisonWarUnit(CWarUnit* unit, int camp);
[[nodiscard]] int GetCampToGarrison(const CWarUnit* unit);
[[nodiscard]] bool IsGarrisonLeaving(const CWarUnit* unit);
[[nodiscard]] bool HasGarrisonInCamp(int camp);
// The garrison's holding strength (at most 399) and the defence it gives: 100-140 percent.
[[nodiscard]] int GetCampGarrisonStrength(int camp);
[[nodiscard]] int GetCampGarrisonBonus(int camp);
[[nodiscard]] bool AreGateFlagsClear();
[[nodiscard]] bool IsRecoveringInMainCamp(const CWarUnit* unit);
[[nodiscard]] int CountRecoveringInMainCamps();

// ---- points around camps ----
bool FindCampExitPoint(const CWarUnit* unit, SWarVec4* out);
bool GetCampSidePoint(int camp, SWarVec4* outPosition, SWarVec4* outDirection);
bool GetCampRingPoint(int camp, SWarVec4* outPosition, SWarVec4* outDirection);
bool GetCampMarkerPoint(int camp, int side, SWarVec4* out);

// ---- building durability (indexes 0-11) ----
[[nodiscard]] int GetCampDurability(int index);
int LowerCampDurability(int index, int amount);
void RaiseCampDurability(int index, int amount);
