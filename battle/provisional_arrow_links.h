// Stand-in until the battle of ships links its units: the battle unit index a unit's record names
// as its linked unit on a battle of kind 27. No unit is linked yet (-1).
#pragma once

class CBattleButai;

[[nodiscard]] int GetWarUnitLinkedIndex(const CBattleButai& record);
