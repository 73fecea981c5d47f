// The quest offer: when an announced action and its actor can start a quest and none runs, the
// quest to offer is chosen, its giver, target, item or sum worked out, and its offer event run.
#pragma once

#include <vector>

class CBushou;
class CItem;

// True when an offer event ran.
bool TryOfferQuest(int kind);
// Whether an offer may be made now.
[[nodiscard]] bool CanOfferQuest();
// The quest (0-99) to offer for the action kind, or -1; with testOnly the first quest that
// passes every test, without scoring.
[[nodiscard]] int FindQuestToOffer(int kind, bool testOnly);
// Clears out and appends the first candidate who may give the quest; true when one was found.
bool FindQuestGiver(std::vector<int>& out, int questId, const std::vector<int>& candidates);
// True when the offer event ran; false, with nothing changed, when no origin, target or item
// could be found.
bool StartQuestOffer(int questId);
// The items of the player's item list that fit an item quest of the kind (5-7) with the actor.
[[nodiscard]] std::vector<const CItem*> ListQuestItems(int questKind, const CBushou* actor);
// The sum a quest of kind 8 asks of the player.
[[nodiscard]] int GetQuestAmount();
