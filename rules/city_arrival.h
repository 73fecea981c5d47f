// An officer's arrival at a city at the end of his journey, the gate of a city that is closed to
// the player's officer (talk past the guard, pay the toll or turn back, and the confrontation
// with the guard when he is caught), and the two small steps that end a journey or a visit.
#pragma once

// Fixed speaker officers.
inline constexpr int kGateGuardBushou = 978;

// The officer enters the city (true also for a bad id or an officer without an army); false when
// the player's officer turned back or was refused at the gate.
bool ArriveBushouAtCity(int officerId, int cityId);
// The player's officer may enter the city without the gate dialog.
[[nodiscard]] bool MayPlayerEnterCity(int cityId);
// The gate dialog; true when the player's officer gets in.
bool RunCityGateDialog(int cityId);
// 1 caught, 2 entered, 3 ask again.
int TryTalkPastGate(int cityId);
// The toll scene: 500 from the player's money; always 2.
int PayCityToll();
// After being caught: a debate or forcing the gate; true when he gets in. True at once for an
// officer who is not the player's.
bool ConfrontGateGuard(int officerId, int cityId);
// A one-day wait (scheduled action of kind 29); with the cooldown and the visited officer being
// the player's, visits to the player are held off for 30 days.
void StartBushouWait(int officerId, int visitedId, bool setCooldown);
// Ends the officer's journey: he stands in his city without army or scheduled action.
void ReturnBushouToCity(int officerId, int visitedId, bool setCooldown);
