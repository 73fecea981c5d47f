// The planner's orders reach the units: the plan order a group step wrote into a unit's record is
// checked (its target may be gone) and read, which turns it into one of the battle's unit
// commands; a group member's move becomes its place in the group's formation around the cell.
// The per-unit passes run the reader once for every unit at the battle's set-up, and afterwards
// each unit in its own 80-frame slot (index remainders 0-9 spread over the slot 8 frames apart).
// Units under the player's control are left out. Main thread only.
#pragma once

class CWarUnit;

// The unit is under the player's control: a unit record (id below 1000) with the player's
// officer in it or handed to him (control mode 2).
[[nodiscard]] bool IsPlannerUnitPlayerControlled(const CWarUnit* unit);
// Ends a plan order whose target is gone (its kind and targets to none).
void ValidateUnitPlanOrder(CWarUnit* unit);
// Reads the plan order and issues the command; the read mark set at the end.
void ApplyUnitPlanOrder(CWarUnit* unit);
// On a stage of kind 27: a plan order to attack an enemy siege weapon within the unit's reach.
void OrderSiegeWeaponAttack(CWarUnit* unit);
// The command after its cell is looked at (an enemy camp there, the unit's own target or cell),
// then the unit's orders and path cleared and the command carried out.
void IssueUnitCommand(CWarUnit* unit, int command, int targetKind, int target);

// The set-up's pass over every computer-controlled unit, group leads first.
void StartPlannerUnitOrders();
// The units whose 80-frame slot began within the elapsed frames.
void StepPlannerUnitOrders(float elapsed);
// Unit index `index` (-1 for one outside 0-19) is due at the clock after `elapsed` frames.
[[nodiscard]] bool IsPlannerOrderSlotDue(int index, int clock, int elapsed);
