// What belongs to a force: its officers, its cities, its corps list, the captives held in its
// cities, its capital and its ruler's corps, and its summed gold, food, troops and officers.
// Every list function empties the caller's list first (when one is given) and returns how many
// it found, so passing no list only counts. Id twins give 0, or -1 for ids, for an id of 60 or more.
#pragma once

#include <vector>

class CBushou;
class CCity;
class CForce;

// Officers 0-1299 of the force in id order, leaving out those posted 14-19, those in state 6 or
// 7, and the dead whose post is 17; optionally also the ruler and the captives' post 13.
int ListForceBushou(const CForce* force, std::vector<CBushou*>* list, bool skipRuler, bool skipPost13);
int ListForceBushouById(int forceId, std::vector<CBushou*>* list, bool skipRuler, bool skipPost13);
// The cities whose corps belongs to the force, in city id order.
int ListForceCities(const CForce* force, std::vector<CCity*>* list);
int ListForceCitiesById(int forceId, std::vector<CCity*>* list);
// Every corps (ids 0-119 in order) that belongs to the force, into the force's corps list.
void RebuildForceGundanList(CForce* force);

[[nodiscard]] int GetForceRulerGundanId(const CForce* force);
[[nodiscard]] int GetForceRulerGundanIdById(int forceId);
// The ruler's home city.
[[nodiscard]] int GetForceCapitalId(const CForce* force);
[[nodiscard]] int GetForceCapitalIdById(int forceId);
[[nodiscard]] int GetForceTotalTroops(const CForce* force, bool withUnits);
[[nodiscard]] int GetForceTotalTroopsById(int forceId);
// A city of one force has a neighbouring city of the other (ids 0-59, two different forces).
[[nodiscard]] bool DoForcesBorder(int forceA, int forceB);
// How close B's ruler feels toward A's ruler; 0 when either force has no ruler.
[[nodiscard]] int GetForceRulerClosenessById(int forceA, int forceB);
// Gold and food over every city of every corps in the force's corps list.
[[nodiscard]] int GetForceKin(const CForce* force);
[[nodiscard]] int GetForceKinById(int forceId);
[[nodiscard]] int GetForceHyourou(const CForce* force);
[[nodiscard]] int GetForceHyourouById(int forceId);
// The serving officers of those cities.
[[nodiscard]] int GetForceBushouCount(const CForce* force);

// Captives: held in force A's cities (A 0-59), and of them only those of force B (B 0-59); with
// A -1, every captive of force B held anywhere; with both -1, none.
int ListHoryoBushou(std::vector<CBushou*>* list, int forceA, int forceB);
