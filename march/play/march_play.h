// What the flows and the strategy loop ask of the march logic over the game's records: the army
// figure manager and a battle's resolution on the map.
//
// Provisional: until the army figures are built the manager's pool is empty (no army gets a
// formation, each step does nothing), a disbanded army's formation is only marked, and a side is
// resolved by recording it on its battlefield. Main thread only.
#pragma once

#include <cstdint>

#include "march/battle_resolve.h"
#include "march/figures/gunzei_formation.h"
#include "march/figures/gunzei_manager.h"

class CBattleBase;
class CBattlefield;
class CGunzeiFunc;

[[nodiscard]] inline bool IsFormationShown(const CGunzeiFormation* f) { return f != nullptr && (f->flags & 0x401) == 0x1; }
void PlaceFormationAtArmy(CGunzeiFormation* formation, const CGunzeiFunc* army);



// Flag word bit of an army's map object: the player has been asked about its battle.
inline constexpr std::uint32_t kGunzeiFlagAsked = 0x200;

// For tests: the markers back to the start.
void ResetMarchPlay();
