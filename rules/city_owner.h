// The change of a city's owner: the one road by which a city moves into another corps or force
// with every consequence in a fixed order (letters, corps lists, officers, captives, conquest
// orders, towns, the old force's end, walls, the key officer, the governor, the armies), the
// appointment of a governor, and the release of cities that become ownerless.
#pragma once

#include <vector>

class CCity;

// Moves the city into the corps (120 or more: none); army is the army that took it (1000 or
// more: none). d and e go to the computer-force staffing of the new and the old owner, and either
// nonzero sends home the armies at the city; f asks for that staffing at once. The last city of a
// corps not led by the ruler takes the corps with it (merged away). Nothing for null.
void TransferCityToGundan(CCity* city, int corpsId, int armyId, int d, int e, bool f);
void TransferCityToGundanById(int cityId, int corpsId, int d, int e, bool f);

// The corps membership alone: the city's council letters (kind 42) end, the city changes corps
// lists, its officers are registered in it again and, unless its governor still holds it, the
// new corps' leader governs it.
void SetCityGundan(CCity* city, int corpsId);

// The consequences of a change of force (nothing inside one force): captives, conquest orders of
// the sending cities, the new corps and the new force, the city's own order, towns, the old
// force's end, walls and gates, the key officer, the governor and the armies at the city.
void HandleCityForceChange(CCity* city, int oldCorpsId, int newCorpsId, int armyId, int d, int e, bool f);

// Makes the officer (1300 or more: the leader of the city's corps) governor: a report in the
// player's history when he governs the player's home city, the city's order withdrawn; a plain
// officer takes post 8 (moved there first with move), a corps leader or ruler holds the city
// himself and dismisses its key retainers and old governor to post 12.
void AppointCityTaishu(CCity* city, int officerId, bool report, bool move);
void AppointCityTaishuById(int cityId, int officerId, bool report);
// A governor leaves the city (the post rules call this): his seat is emptied, and the leader of
// the city's corps takes the city himself (AppointCityTaishu with none), so the seat stays empty
// only in a city without a corps leader. The one who left keeps his post byte: his own post
// change is under way.
void VacateCityTaishu(int cityId, bool report);

// Frees the captives present in the city, except those of a force whose first agreement with the
// new force has run out.
void ReleaseCityCaptives(CCity* city, int newForceId);
// The key officer's fate when his home city is lost.
void HandleKeyBushouCityLost(CCity* city);
// Sends every army at the city, bound for it or fighting there, to its leader's home city.
void ReturnCityArmiesToBase(CCity* city);
// Makes the cities ownerless: first those without a corps leader among their officers, then
// those without the ruler; a city holding the ruler stays.
void ReleaseCities(std::vector<CCity*> cities);
