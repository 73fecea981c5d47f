// Provisional: the march limits and the relief test that the computer forces' defence reads,
// with the least each needs until the force and city rules that own them are built. The force's
// standing reads no ruler's byte yet (it counts as 0).
#pragma once

class CCity;
class CForce;

// 0-3: 3 for every force while two or fewer forces have a ruler, else 3 for the player's force,
// for force 1 while officer 283 serves it and for force 0 while officer 220 serves it; 0 for a
// force without a ruler or a null one.
[[nodiscard]] int GetForceStanding(const CForce* force);
// Days an army of the force may march toward the target city: {5, 7, 10, 15, 10, 15, 20, 30, 10,
// 20, 30, 60} by game level x 4 + standing, at least 60 toward a city not the force's own, at most
// 35 from a source city with a hostile neighbour; 0 for missing records.
[[nodiscard]] int GetMarchDayLimit(const CForce* force, const CCity* target, const CCity* source);
// The source city, held by the force and other than the target, can send a relief army: it has
// a commander (the ruler, or when the ruler is the player's officer the corps leader or the
// governor) with officers to go and soldiers to send, no threat, and a route to the target within
// the march limit. The commander and the route days are written on success.
[[nodiscard]] bool CanCitySendRelief(const CCity* source, int* commander, int* routeDays, const CCity* target,
                                     const CForce* force);
// An army the computer commands has the city's place or one of its area nodes as its mission
// target; an army under the player's command has the city as its target.
[[nodiscard]] bool IsGunzeiHeadingForCity(int armyId, int cityId);
