// What the mission letters' daily checks ask of the officer, city and force rules: the stock a
// force holds, the cities a letter covers, the officers a force can reach and the forces a
// diplomacy letter may still address.
#pragma once

#include <vector>

class CBushou;
class CCity;
class CForce;

// The gold (food) held in the force's cities; 0 for a force id of 60 or more.
[[nodiscard]] int GetForceTotalGoldById(int forceId);
[[nodiscard]] int GetForceTotalFoodById(int forceId);

// The cities the letter covers, by the block its id lies in: a city letter the home city of the
// issuer's superior, a force letter the cities of his force, a corps letter those of his corps;
// a free letter (2160 and above) none.
void ListNinmujouCities(std::vector<CCity*>& out, int letterId);

// The officers the officer's force may try to recruit (the recruiting targets of its cities and
// of the cities next to them); with busy, also those in a unit or on a journey.
void ListBushouInReachOfForce(std::vector<CBushou*>& out, int officerId, bool busy);
// The same, keeping only officers whose corps belongs to a force.
void ListServingBushouInReach(std::vector<CBushou*>& out, int officerId, bool busy);

// The forces that force A may still address with a diplomacy letter of kind 30-35 (the
// proposal lists of the diplomacy rules without their letter test); kind 31 with its demand
// type.
void ListGaikouTargets30(std::vector<CForce*>& out, int forceA, bool skipLetterTest);
void ListGaikouTargets31(std::vector<CForce*>& out, int forceA, int demandType, bool skipLetterTest);
void ListGaikouTargets32(std::vector<CForce*>& out, int forceA, bool skipLetterTest);
void ListGaikouTargets33(std::vector<CForce*>& out, int forceA, bool skipLetterTest);
void ListGaikouTargets34(std::vector<CForce*>& out, int forceA, bool skipLetterTest);
void ListGaikouTargets35(std::vector<CForce*>& out, int forceA, bool skipLetterTest);

// The work that carries the letter out is open for the player's officer to join: the holder is
// on the letter's city work (kind 0-4) through his action, the player's officer may visit every
// participant (not asked when he holds the letter himself), nobody joined it as a visitor, it
// began at least 3 days ago and has at least 10 days left.
[[nodiscard]] bool CanPlayerJoinLetterWork(int letterId);
