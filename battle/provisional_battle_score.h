// Stand-in until the battle core is built.
// What the battle set-up on the map asks of the battle core, until it is built: the siege
// weapons of a battle record are not filled.
#pragma once

class CBattleBase;
class CButai;

// The siege weapons of the record, for a place when the flag is set.
void SetUpBattleBaseWeapons(CBattleBase* record, bool forPlace, const CButai* unit);
