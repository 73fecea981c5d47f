// The full-size demo scenario: a whole world invented from small tables of name and place
// characters (demo/scenario/full_tables.txt) with a fixed seed. The same tables give the same
// scenario, byte for byte, on every build.
//
// The world fills every record table of the scenario: 1300 officers (serving, free, waiting,
// captive, not yet of age and dead, in families with fathers, mothers and wives, sworn groups and
// bonds), 60 cities on a connected map, the forces that hold them (a few large, many small),
// their corps, 300 towns, 20 gates, items and acquaintances. The names of the records are game
// texts, which every scenario shares: the text container takes the invented names for the rows
// that the game text source leaves empty.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace databuild {

struct FullScenario {
    std::string source;                  // the scenario source text (scenario_source.h)
    std::map<int, std::string> texts;    // game text row -> UTF-8 text of the invented names
    // The land's map: each city's neighbours (city c lies in column c % 10, row c / 10 of the
    // grid), and the two cities of the road each gate stands on.
    std::vector<std::vector<int>> cityNeighbours;
    std::vector<std::pair<int, int>> gateRoads;
};

// Invents the scenario from the tables' text. False, with the reason in *error, for tables that
// do not parse or are too small to name the world.
[[nodiscard]] bool InventFullScenario(const std::string& tables, FullScenario* out, std::string* error);

// full_scenario <tables>: the pack of the invented scenario's tables.
[[nodiscard]] bool BuildFullScenarioEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                          std::string* bytes, std::string* error);

}  // namespace databuild
