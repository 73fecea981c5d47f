// Provisional: game rules that play on the strategic map asks for before their own homes exist:
// the name of a battle stage, the per-frame city step and the player's officer in a unit. Each does the least its callers rely on and goes when the
// rules that own it land.
#pragma once

// The name of the place of a battle stage (below 90) of the place kind (1 city, 0 field, 2 gate);
// null while there are no stage names.
[[nodiscard]] const char* GetBattleStageName(int stage, int placeKind);
// The per-frame city step (nothing moves between the hours yet).
void StepCitiesPerFrame();
// The unit rules that callers of this header read beside it.
#include "rules/butai_values.h"
