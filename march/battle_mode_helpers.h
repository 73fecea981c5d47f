// What the battle mode asks of the map's battlefields: the units of the current battle record,
// the days it has lasted, and a battle broken off without a winner.
#pragma once

#include <vector>

class CButai;

// The units of the side's filled slots of the current battlefield's record, in slot order;
// false without one, for another side, or when none is filled.
bool ListBattleSideButai(std::vector<CButai*>* list, int side);
// The days since the current battle record's start day; -1 without one.
[[nodiscard]] int GetBattleDays();
// Ends the battle of the record with no winner: the player's side is written into the history,
// the record is cleared and its armies in battle leave that state. showMessages: the player is
// told, and the battle mode's records are reset.
void BreakOffBattle(bool showMessages, int battleBaseId);
