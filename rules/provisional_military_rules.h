// Provisional: the relief test and the heading test that the computer forces' defence reads,
// with the least each needs until the city and army rules that own them are built.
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
// The force may send its armies against the city: the city is held by no force or by one hostile
// to it.
[[nodiscard]] bool CanForceAttackCity(const CForce* force, const CCity* city, int flag);
// An army of the force is already bound for the city.
[[nodiscard]] bool IsCityUnderAttackBySide(const CCity* city, const CForce* force);
