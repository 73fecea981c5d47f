// Small rules over the armies and their map objects: which armies are in use, who is in an
// army, its force, corps, colour, troops and provisions, and the hostility tests between armies,
// forces and cities. The ById twins take an army id and give the failure value for a bad one.
#pragma once

#include <vector>

class CBattleBase;
class CBushou;
class CCity;
class CGunzei;
class CHeika;

// Free: its map object is not active, it carries neither busy mark (0x40, 0x80) and its leader
// is not a valid officer.
[[nodiscard]] bool IsGunzeiUnused(const CGunzei* army);
[[nodiscard]] bool IsGunzeiUnusedById(int armyId);
// 1 for an army formed for one officer's own journey; 0 for null or a bad id.
[[nodiscard]] int GetGunzeiJourneyFlag(const CGunzei* army);
[[nodiscard]] int GetGunzeiJourneyFlagById(int armyId);
// The lowest free army id; -1 when all are in use.
[[nodiscard]] int FindFreeGunzei();
// The player's officer leads the army or is one of its units' officers.
[[nodiscard]] bool IsPlayerInGunzei(const CGunzei* army);
[[nodiscard]] bool IsPlayerInGunzeiById(int armyId);
// The lowest army in use that holds the player's officer when its journey flag matches
// wantJourney (set for nonzero); -1 when none or the first such army does not match.
[[nodiscard]] int FindPlayerGunzei(int wantJourney);
// The lowest journey army in use led by the officer; -1 otherwise.
[[nodiscard]] int FindJourneyGunzeiOfLeader(int officerId);
// Its current state is the battle state or its map object is locked.
[[nodiscard]] bool IsGunzeiHeld(const CGunzei* army);
// Force, force colour and corps of the leader; -1 without.
[[nodiscard]] int GetGunzeiForceIdById(int armyId);
[[nodiscard]] int GetGunzeiForceColor(const CGunzei* army);
[[nodiscard]] int GetGunzeiForceColorById(int armyId);
[[nodiscard]] int GetGunzeiGundanId(const CGunzei* army);
[[nodiscard]] int GetGunzeiGundanIdById(int armyId);
// The unit (in slot order) among whose three officers the officer is; -1 when none.
[[nodiscard]] int FindBushouInGunzei(const CGunzei* army, int officerId);
[[nodiscard]] int FindBushouInGunzeiById(int armyId, int officerId);
// The force armies (journey flag 0) of the force, in id order, appended to the list when given.
int ListForceGunzei(int forceId, std::vector<CGunzei*>* list);
// Soldiers (each unit read capped 30000) and wounded of the valid units.
[[nodiscard]] int GetGunzeiTroops(const CGunzei* army);
[[nodiscard]] int GetGunzeiTroopsById(int armyId);
[[nodiscard]] int GetGunzeiWounded(const CGunzei* army);
// The leader's home city; -1 otherwise.
[[nodiscard]] int GetGunzeiLeaderHomeCityId(const CGunzei* army);
// Days of food (capped 180) of the first valid unit, and of the leader's unit; 0 when none.
[[nodiscard]] int GetGunzeiHyourouDays(const CGunzei* army);
[[nodiscard]] int GetGunzeiHyourouDaysById(int armyId);
[[nodiscard]] int GetGunzeiLeaderHyourouDays(const CGunzei* army);
[[nodiscard]] int CountGunzeiButai(const CGunzei* army);
// The three officers of every valid unit in slot order (the list emptied first); its size.
int ListGunzeiBushou(const CGunzei* army, std::vector<CBushou*>* list);
// Hostility of the army's force toward a force, a city's force, another army's force (bad ids
// hostile).
[[nodiscard]] bool IsGunzeiHostileToForce(const CGunzei* army, int forceId);
[[nodiscard]] bool IsGunzeiHostileToCity(const CGunzei* army, const CCity* city);
[[nodiscard]] bool IsGunzeiHostileToGunzei(const CGunzei* army, int otherArmyId);
// The battle base holding the army's first valid unit, with its side (0 or 1) in *side when
// given; -1 when none.
int GetGunzeiBattleBase(const CGunzei* army, int* side);
int GetGunzeiBattleBaseById(int armyId, int* side);
// A troop type's cost in the city: the stored cost (-1..5000), lowered by the city's percent
// discount for the kinds 0-5 (to nothing for a discount above 100); 0 for a null record.
[[nodiscard]] int GetHeikaCost(const CHeika* heika, int cityId);
[[nodiscard]] int GetHeikaCostById(int heikaId, int cityId);
