// Provisional until the game rules build the heading and attack tests that the computer forces' defence
// and campaigns read (no work filed for them yet), each with the least its callers need.
#pragma once

class CCity;
class CForce;

// An army the computer commands has the city's place or one of its area nodes as its mission
// target; an army under the player's command has the city as its target.
[[nodiscard]] bool IsGunzeiHeadingForCity(int armyId, int cityId);
// The force may send its armies against the city: a city on the map held by no force or by one
// hostile to it.
[[nodiscard]] bool CanForceAttackCity(const CForce* force, const CCity* city, int flag);
