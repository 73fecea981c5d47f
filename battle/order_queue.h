// The order queue of a battle unit: twelve entries in its battle unit record, the order being
// carried out first. A free entry has kind 0 or 30 or more; the used entries stand at the front.
// The player's commands and the battle's computer side put orders in, the battle AI carries out
// the first, the battle screen shows them.
//
// An entry names a target cell (x, z), an order value (a float, or the battle unit record of a
// unit the order follows), the order kind 1-29, a target unit index (0-19), a camp (0-7 camps,
// 8-11 gate parts) and a siege-weapon row (0-24). Null units and records change nothing and
// answer none.
#pragma once

class CBattleButai;
class CWarUnit;

inline constexpr int kOrderQueueLength = 12;
inline constexpr int kOrderKindIdle = 1;          // pushed when the queue runs empty
inline constexpr int kOrderKindSiegeWeapon = 4;   // go to a siege weapon
inline constexpr int kOrderKindCell = 5;          // go to a cell
inline constexpr int kOrderKindRampage = 24;      // kept across a reset of a raging unit

// ---- the record's queue ----
// Adds an order of the kind at the end. A full queue drops it.
void PushOrder(CBattleButai* record, int kind);
// Moves entries 0-10 one down (the last order is lost) and empties entry 0 for the caller.
void InsertFrontOrder(CBattleButai* record);
// Entries 1-11 move up; entry 11 is emptied.
void PopFrontOrder(CBattleButai* record);
// Entries after slot (0-11) move up by one; entry 11 is emptied.
void RemoveOrderAt(CBattleButai* record, int slot);
// Empties every entry.
void ClearWarUnitOrders(CBattleButai* record);
// Empties every entry; a raging unit keeps its first order of kind 24 (its target unit) as its
// only order.
void ResetOrdersKeepingKind24(CBattleButai* record);
// The first entry of kind 14, -1 when none.
[[nodiscard]] int FindOrderOfKind14(const CBattleButai* record);
// The number of used entries at the front.
[[nodiscard]] int CountOrders(const CBattleButai* record);

// ---- orders given to a unit ----
// At the end: a cell, a cell index, a unit (target: its battle unit, may be null), a camp (its
// cell when the camp or gate part has a place), a siege weapon (kind 4; its cell when placed).
void PushCellOrder(CWarUnit* unit, int kind, int cellX, int cellZ);
void PushCellIndexOrder(CWarUnit* unit, int kind, int cellIndex);
void PushUnitOrder(CWarUnit* unit, int kind, int targetIndex, const CWarUnit* target);
void PushCampOrder(CWarUnit* unit, int kind, int camp);
void PushSiegeWeaponOrder(int row, CWarUnit* unit);
// First: a cell (kind 5), a unit (nothing when entry 0 already has this kind and target; with
// a value, the order value is that float), a camp, a siege weapon.
void InsertCellOrder(CWarUnit* unit, int cellIndex);
void InsertUnitOrder(CWarUnit* unit, int kind, int targetIndex);
void InsertUnitOrderWithValue(CWarUnit* unit, int kind, int targetIndex, const float* value);
void InsertCampOrder(CWarUnit* unit, int kind, int camp);
void InsertSiegeWeaponOrder(int row, CWarUnit* unit, int kind);

// Drops a finished idle order in front of a real one and starts the first order (its start's
// answer), or answers the first order's kind; an empty queue gets the idle order and the unit's
// path and routes are let go.
int AdvanceOrders(CWarUnit* unit);

// ---- queries ----
// The kind of entry slot (entry 0 for a slot above 11).
[[nodiscard]] int GetOrderKind(const CWarUnit* unit, int slot);
[[nodiscard]] bool IsCurrentOrderKind7To10(const CWarUnit* unit);
[[nodiscard]] bool IsOperatingSiegeWeapon(const CWarUnit* unit);
// The target cell as a cell index; -1 when either coordinate is negative.
[[nodiscard]] int GetCurrentOrderCellIndex(const CWarUnit* unit);
[[nodiscard]] int GetOrderCellIndex(const CWarUnit* unit, int slot);
// The target unit of the orders that follow a unit; -1 or null otherwise.
[[nodiscard]] int GetCurrentOrderTargetIndex(const CWarUnit* unit);
[[nodiscard]] CWarUnit* GetCurrentOrderTargetUnit(const CWarUnit* unit);
// The camp of the current order; -1 for the orders that follow a unit and for none.
[[nodiscard]] int GetCurrentOrderCamp(const CWarUnit* unit);
[[nodiscard]] int GetOrderTargetIndex(const CWarUnit* unit, int slot);
// The troop kind the unit fights with: its first (third on a hill stage), or the weapon it works.
[[nodiscard]] int GetWarUnitTroopKind(const CWarUnit* unit);
