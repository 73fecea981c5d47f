// The end and wear of units outside the field battle: a unit beaten in a battle on the map takes
// a last loss and withdraws or is routed; a routed unit lets the winners recover, frees their
// side's captives, may lose an officer to capture or death and is destroyed; and once a day every
// army's units eat a day of food, units without food losing soldiers.
#pragma once

class CButai;
class CGunzei;
class CMessageManager;

// The loser's factor from the two sides' strength and his leader's ability; 0 when the unit is
// on neither side of the battle base.
[[nodiscard]] unsigned GetButaiBattleLossFactor(int battleBase, const CButai* unit);
// The soldiers of the battle root's units (each at most 30000); 0 without a battle root.
[[nodiscard]] unsigned GetWarFieldTotalTroops();
[[nodiscard]] unsigned GetButaiBattleLoss(const CButai* unit, unsigned factor);
// The unit lost the battle on the map: it takes its last loss, then withdraws home with the
// soldiers left or is routed.
void ResolveButaiBattleLoss(int battleBase, CButai* unit);
// The loser is routed (the winner may be null); battleIndex is the battle base (below 500).
void RoutButai(CButai* winner, CButai* loser, int battleIndex);
// The year and month of today in number arguments 0 and 1, as the notices of routed and
// dissolved units give them.
void SetButaiNoticeDateArgs(CMessageManager& m);
// The daily step of the units' food (the hour-4 step).
void StepButaiHourly();
// One unit of one army; noticeShown is the army's once-per-step notice flag.
void StepButaiSupply(CGunzei* army, int unitId, bool* noticeShown);
