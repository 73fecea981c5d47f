// The month's shop stock: up to five item ids in the game record that the item purchase offers,
// chosen by repeatable draws keyed on the player's officer, so that the same day always offers
// the same items, also after a reload. The shop's designated item, when free, takes the first
// slot. Run by every month driver, at the start of a game and by the story events.
#pragma once

void RefreshItemStock();

// The designated item (-1 none), its officer (-1 none) and its counter (0-99 while it takes part).
[[nodiscard]] int GetDesignatedItemId();
[[nodiscard]] int GetDesignatedItemOfficerId();
[[nodiscard]] int GetDesignatedItemCounter();
void SetDesignatedItem(int itemId, int officerId, int counter);
