// Provisional game rules of play on the strategic map (see provisional_play_rules.h).
#include "rules/provisional_play_rules.h"

#include "data/game.h"
#include "rules/city_values.h"
#include "rules/player.h"

const char* GetBattleStageName(int /*stage*/, int /*placeKind*/) { return nullptr; }

void StepCitiesPerFrame() {}
