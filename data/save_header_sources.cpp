// Provisional: the player record, the officer, force, scenario and city records do not carry
// their fields yet, and the officer and city rules are not there. Until they are, a game has no
// player officer, no scenario mode and no city held by a force, as a game that has not been set
// up shows them.
#include "data/save_header_sources.h"

#include "data/save_header.h"

bool GetSaveHeaderOfficer(const CGame&, SaveHeaderOfficer&) { return false; }

std::int16_t GetSaveHeaderScenarioMode(const CGame&) { return kNoHeaderValue; }

std::int16_t GetSaveHeaderCityColor(const CGame&, std::size_t) { return kNoHeaderValue; }
