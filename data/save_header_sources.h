// What the slot header takes from the rules and the records of the running game: the player's
// officer with his force, the scenario's mode, and the colour of each city's force.
#pragma once

#include <cstddef>
#include <cstdint>

class CGame;
struct SaveHeaderOfficer;

// Fills what the header shows of the player's officer; false when the player has none.
[[nodiscard]] bool GetSaveHeaderOfficer(const CGame& game, SaveHeaderOfficer& officer);
// The scenario record's mode byte (0 or 1), or -1.
[[nodiscard]] std::int16_t GetSaveHeaderScenarioMode(const CGame& game);
// The colour index of the force that holds the city, or -1 for a city without a force.
[[nodiscard]] std::int16_t GetSaveHeaderCityColor(const CGame& game, std::size_t city);
