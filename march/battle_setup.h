// The set-up of a battle from two armies that meet: which army defends, the stage and place, the
// two sides' unit slots and camps, the units' start values, the armies standing near that join,
// the side commanders and the order in which the units act. Main thread only.
#pragma once

#include "rules/butai_values.h"

class CBattleBase;
class CBattlefield;
class CButai;
class CGunzeiFunc;
struct SBattleUnitEntry;

// Fills the record from the army that engages (a) and the army engaged (b), both added as
// members; a null record does nothing.
void SetUpBattleBase(CBattleBase* record, CGunzeiFunc* a, CGunzeiFunc* b, CBattlefield& battlefield);
// The rest of a new battlefield after its record: start values, the joining armies, the
// commanders and the unit order.
void SetUpNewBattlefield(CBattlefield& battlefield, CGunzeiFunc* a, CGunzeiFunc* b);
// b besieges a place of a's force that a stands near.
[[nodiscard]] bool IsBesiegingForceOf(const CGunzeiFunc* a, const CGunzeiFunc* b);
void JoinNearbyArmies(CBattlefield& battlefield, CGunzeiFunc* a, CGunzeiFunc* b);

// The key of a unit in the order of action: the mobility of its troop type (the third kind on
// the special road stages), at most 250.
[[nodiscard]] int GetBattleUnitOrderKey(const CButai& unit, bool specialStage);
[[nodiscard]] bool CompareBattleUnitOrder(const SBattleUnitEntry& x, const SBattleUnitEntry& y, bool specialStage);
[[nodiscard]] bool CompareJoiningButaiById(int x, int y);
[[nodiscard]] bool CompareJoiningGunzei(const CGunzeiFunc* x, const CGunzeiFunc* y, const CGunzeiFunc* reference);
// The force of a unit (GetButaiForceIdById) is the unit rules'.
