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

// True while a screen of the strategy side holds the running battle (the battle mode's hold
// flag, raised around the screens of a player officer's succession) or the current frame holds
// its message window under another window (its message-hold byte): the battle's sound level
// falls meanwhile.
[[nodiscard]] bool IsStrategyFrameHeld();

// The stage's camp objects 0-11 of the battle stage. The position is the fourth row of the
// object's world matrix (0, 0, 0, 1 by default): true for a present object unless all four
// values are 0. The matrix is the identity by default: true for a present object.
bool GetCampObjectPosition(float out[4], int camp);
bool GetCampObjectMatrix(float out[16], int camp);
// A new state byte restarts its timer; either setter asks the stage to refresh its objects (the
// mark only for a present object).
void SetCampObjectState(int camp, int value);
void SetCampObjectMark(int camp, int value);
// Point n (0-10) of the stage's camp object (the fourth row of its matrix n): false when the
// camp has no present object or there is no such point (out then stays 0, 0, 0, 1).
bool GetCampPointPosition(float out[4], int camp, int point);
