// Provisional until the game rules build the battle stages' names and the per-frame city step (no work filed
// for them yet): what play on the strategic map asks for, each doing the least its callers rely on.
#pragma once

// The name of the place of a battle stage (below 90) of the place kind (1 city, 0 field, 2 gate);
// null while there are no stage names.
[[nodiscard]] const char* GetBattleStageName(int stage, int placeKind);
// The per-frame city step (nothing moves between the hours yet).
void StepCitiesPerFrame();
// The unit rules that callers of this header read beside it.
#include "rules/butai_values.h"
