// Provisional until the command rules (the introduction candidates and the player's first timer) and the game
// rules (the tie between two officers) are built (no work filed for them yet): three rules of the visits,
// with the least that the visits need of them.
#pragma once

#include <vector>

class CBushou;

// The introducer's acquaintances (officers he knows, in the game in states 1-3) whom the
// recipient does not know yet and who are neither of the two nor already introduced to him.
void ListIntroductionCandidates(int recipientId, int introducerId, std::vector<int>* list);
// Officer a's first day stamp toward the player's officer b: when b is the player's, a differs
// and a's stamp has run out, the stamp runs 30 days from today and play-record unlock 32 is set.
// The bond cut-in and the history entry of the full rule are not given here.
void OpenPlayerTimerA(int a, int b, bool withCutIn);
// Strengthens the tie between the two: each one's intimacy toward the other rises by the
// smallest step of a change (the player hears of what concerns him). Null or the same officer:
// nothing.
void StrengthenBushouTie(CBushou* a, CBushou* b);
