// The danger to a city from the armies bound for it (a level 0-5) and the march plan of an
// army. Armies on the map and the road graph are the march's; the road tests go through the
// route search.
#pragma once

#include <vector>

class CCity;
class CGunzei;
class STargetRef;

// The place index lies in the city's area: its graph node belongs to the city (the city's own
// place, its towns, gates and further places).
[[nodiscard]] bool IsPlaceInCityArea(const CCity* city, int placeIndex);
// Appends the force armies bound for the city (hostile to it, bound for it and in its area);
// true when the list is then not empty.
bool ListGunzeiBoundForCity(std::vector<CGunzei*>* list, int cityId);
[[nodiscard]] bool IsGunzeiBoundForCity(int armyId, int cityId);
// armies may be null: the armies bound for the city are listed.
[[nodiscard]] bool IsCityThreatened(const CCity* city, std::vector<CGunzei*>* armies);
[[nodiscard]] int GetCityThreatLevel(const CCity* city, std::vector<CGunzei*>* armies);
// The place (0-2499) near the city is one where the city's armies can meet those bound for it:
// strict takes a near place of the city's own or one linked to the city's node, otherwise the
// threat level decides between the two; never a city. armies may be null.
[[nodiscard]] bool IsCityInterceptPlace(const CCity* city, int placeIndex, bool strict, std::vector<CGunzei*>* armies);
// Plan 0-7 sets the plan (and the goal, when given); any other value lets the rule choose.
void SetGunzeiMarchPlan(CGunzei* army, int plan, const STargetRef* goal);
