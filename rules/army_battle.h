// Armies and the battles they fight on the map: which units stand in a battle's rosters, the
// unit of an officer among a list, withdrawing units of an army from its battle and asking the
// player whether he fights his army's battle in person.
#pragma once

#include <vector>

class CBattleBase;
class CButai;

// The unit's id stands in either roster of the battle base; false for a null unit or base.
[[nodiscard]] bool IsButaiInBattleBase(const CButai* unit, const CBattleBase* base);
// The first unit of the list among whose three officers the officer is, taken out of the list;
// null when none (an officer id of -1 matches nothing).
CButai* TakeButaiOfBushou(std::vector<CButai*>* units, int officerId);
// Tells the player that the unit leaves the army (0-999); nothing for a null unit or a bad id.
void ShowButaiLeavesMessage(const CButai* unit, int armyId);
// The listed units of the army leave its battle: those on neither roster are dissolved, the rest
// withdraw, the ruler's and then the leader's unit last. The player's order tells him of each
// dissolved unit and ends with the speaker's line; the computer's needs a battle base.
void WithdrawButaiFromBattle(const std::vector<CButai*>& units, int armyId, bool byComputer);
// Asks the player whether he fights the battle of his army in person; yes requests the battle
// and sets the clock running again when it was paused.
void AskJoinBattle(int armyId);
