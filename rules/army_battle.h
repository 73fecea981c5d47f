// Armies and the battles they fight on the map: which units stand in a battle's rosters and the
// unit of an officer among a list.
#pragma once

#include <vector>

class CBattleBase;
class CButai;

// The unit's id stands in either roster of the battle base; false for a null unit or base.
[[nodiscard]] bool IsButaiInBattleBase(const CButai* unit, const CBattleBase* base);
// The first unit of the list among whose three officers the officer is, taken out of the list;
// null when none (an officer id of -1 matches nothing).
CButai* TakeButaiOfBushou(std::vector<CButai*>* units, int officerId);
