// The 3-D figure of an officer (a figure kind by sex, age, rank and post, and two gear kinds from
// the items he owns) and the marker a place or an army shows to an officer (his own force's, a
// hostile or a friendly force's, and its class). They read records and change nothing.
#pragma once

class CBushou;
class STargetRef;

// Figure kind 18-36, or the officer's own code below 100; 32 for null with the flag set, else 25.
[[nodiscard]] int GetBushouFigureKind(const CBushou* officer, int flag);
[[nodiscard]] int GetBushouFigureKindById(int id, int flag);
// First gear kind 0-10 (0 for null).
[[nodiscard]] int GetBushouFigureGearA(const CBushou* officer, int flag);
[[nodiscard]] int GetBushouFigureGearAById(int id, int flag);
// Second gear kind 0-7 (0 for null).
[[nodiscard]] int GetBushouFigureGearB(const CBushou* officer);
[[nodiscard]] int GetBushouFigureGearBById(int id);

// The marker (50-56, -1 none) and its class (1-4, -1 none) of a place index (cities 0-59, towns
// 60-359, gates 360-379, other places to 2499, armies 2500-3499) for the officer.
void GetPlaceMarker(const CBushou* officer, int place, int* outMarker, int* outClass);
void GetPlaceMarkerById(int id, int place, int* outMarker, int* outClass);
// The same for a map target: a place, an army or a graph node.
void GetTargetMarker(const STargetRef& target, const CBushou* officer, int* outMarker, int* outClass);
