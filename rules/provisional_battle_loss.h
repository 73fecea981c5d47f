// Provisional: the place labels that the armies' battle rules ask for before those land; a
// place's label is its name.
#pragma once

#include "rules/record_lists.h"

// The label kind of the battle base's stage (GetBattleStageClass) is the record lists' rule.
// The label of the place (below 2500) for the kind filter; for now its name.
[[nodiscard]] const char* GetPlaceLabel(int placeIndex, int kind);
