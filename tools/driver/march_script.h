// The driver's march script: armies formed and launched at given hours toward given targets, and
// a line per marching army after each hour.
//
// A script line is "launch DAY HOUR ARMY OFFICER NODE node|place ID [TROOPS]": at that hour army
// record ARMY is formed round the officer, who leads unit ARMY of TROOPS men (1000 by default),
// and launched at graph node NODE toward the node or place ID. '#' starts a comment.
//
// "order DAY HOUR city|corps|force ID KIND LEVEL DAYS [TARGET...]" gives that owner a council
// order (up to five targets, -1 for the rest) due DAYS days later; "letter DAY HOUR ID KIND WORD0
// WORD1 OFFICER..." writes mission letter ID with its first two target words, the first officer
// leading it, every officer carrying it and its issuer's slot naming it; its goal is the largest,
// so that a work letter is not finished by the run. "switch DAY HOUR BIT..." sets those switches
// of the computer forces' handlers (0-99, as a story event does), keeping them off from that
// hour on. "work DAY HOUR ID KIND PLAN HOUSE" hands the player's officer letter ID of a city work
// (kind 0 market, 1 farmland, 2 scholar, 11 barracks of spearmen, 12 patrol) for the city he stands
// in, and he takes it up at once, his dialog answered with the plan and the facility at those
// places (0-4) and OK; it prints "march day D hour H: player work K ..." with what came of it.
// Each hour the script
// also prints "march day D hour H: <owner> N order ends" and "... letter L ends" for the orders and
// letters it gave that have ended.
#pragma once

#include <string>
#include <vector>

// A further unit of a launched army: its unit record, leader, soldiers, siege weapon (-1 none) and
// troop type.
struct MarchUnit {
    int unit = 0;
    int officer = 0;
    int troops = 1000;
    int weapon = -1;
    int troopType = 0;
};

struct MarchLaunch {
    enum class Verb { Launch, Order, Letter, Switch, Work };
    Verb verb = Verb::Launch;
    // An order's owner kind (0 city, 1 corps, 2 force), id, kind, level, days and targets; a
    // letter's id, kind, two words and officers; a switch line's bits; a work's letter id, kind,
    // plan place and facility place.
    std::vector<int> values;
    int day = 0;
    int hour = 0;
    int army = 0;
    int officer = 0;
    int node = 0;
    bool towardPlace = false;
    int target = 0;
    int troops = 1000;
    // The siege weapon the army's unit carries (a troop kind below 40), -1 none.
    int weapon = -1;
    // The troop type of the army's unit (0 spear, 2 bow, ...: a field troop type below 18).
    int troopType = 0;
    // The army's units after its first (unit record `army`), in the army's order.
    std::vector<MarchUnit> units;
};

// Reads the script; false (with the line in `error`) for a line that does not parse or names an
// army, officer, node or place out of range.
bool ReadMarchScript(const std::string& path, std::vector<MarchLaunch>* launches, std::string* error);

// Launch lines made from the game as it stands, for scenes that play the game without a script
// file: one army for each of the first `count` forces in play other than `skipForce`, led by its
// ruler from the first node out of his city toward the node `roads` roads further on, at the day
// and hour given. Each takes an army record and a unit that the game does not use.
std::vector<MarchLaunch> LaunchesOutOfRulersCities(int day, int hour, int count, int skipForce, int roads);

// Two armies that meet on the road out of the player's city within a few hours, for scenes of the
// player's battle: the computer forces' army handlers switched off (bits 80 and 83-88, as the
// driver's battle script does), then army 1 led by the player's officer and army 2 led by the
// other force's officer, both of `troops` men, set off from the city's node toward its first
// neighbour at the day and hour given. Empty when the player's officer stands in no city with a
// neighbour.
std::vector<MarchLaunch> BattleLaunchesOutOfPlayersCity(int day, int hour, int otherOfficer, int troops);
// An officer of the player's force in his city who is not the player's and stands in no army, the
// first by id; -1 when there is none.
[[nodiscard]] int FindPlayersCompanion();

// After the work of an hour: launches what the script has for it, then prints every army on the
// map: "march day D hour H: army A node N states S,S,... flags X", after a line for each city
// whose corps changed in the hour: "march day D hour H: city C passes to corps K".
void RunMarchScriptHour(const std::vector<MarchLaunch>& launches, int day, int hour);
