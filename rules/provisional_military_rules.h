// Provisional until the game rules (the relief, heading and attack tests; no work filed for them yet) and the
// command rules (the start day of a force's commands) are built: the tests that the computer forces' defence
// and campaigns read, with the least each needs.
#pragma once

class CCity;
class CForce;

// The source city, held by the force and other than the target, can send a relief army: it has
// a commander (the ruler, or when the ruler is the player's officer the corps leader or the
// governor) with officers to go and soldiers to send, no threat, and a route to the target within
// the force's march bound. The commander and the route days are written on success.
[[nodiscard]] bool CanCitySendRelief(const CCity* source, int* commander, int* routeDays, const CCity* target,
                                     const CForce* force);
// An army the computer commands has the city's place or one of its area nodes as its mission
// target; an army under the player's command has the city as its target.
[[nodiscard]] bool IsGunzeiHeadingForCity(int armyId, int cityId);
// The force may send its armies against the city: a city on the map held by no force or by one
// hostile to it.
[[nodiscard]] bool CanForceAttackCity(const CForce* force, const CCity* city, int flag);
// An army of the force is already bound for the city.
[[nodiscard]] bool IsCityUnderAttackBySide(const CCity* city, const CForce* force);

// The force may give commands of the kind: the day counter has reached the start day of the
// kind's class (kind 80: 270, 180, 90 by game level; 6 and 12: 180, 120, 60; 9: 180, 90, 0;
// 20, 24, 25, 27: 180) plus 30 days for each step of standing below 3 plus the force's fixed
// draw of 0-29 days; any other kind is always open. *daysLeft (when given) takes the days still
// to wait (0 when open). False for a force without a ruler.
[[nodiscard]] bool IsForceCommandOpen(int forceId, int kind, int* daysLeft);
