// Who holds an item: an officer, a force's treasury or nobody (the market). ChangeItemOwner is
// the one procedure that moves an item; beside it the return to the market, the market's
// offer and the message that tells the player's officer what a received item does.
//
// The item record's fields as these rules read them: the bound flag is `codeD`, the offer flags
// of lists 0-2 `codeF`-`codeH` (the first is also the shop's everyday flag), the owning force
// `holderPlace`, the last city `codeI`, the value (a signed byte) `codeE`, the price (a signed
// word) `valueA`, the second officer field `prevOwnerId`. The kind is `itemKind`. Code that reads
// value, price or the everyday flag goes through the getters below.
#pragma once

#include <vector>

#include "data/game.h"

// Moves the item to the officer (below 1300), else to the force's treasury (below 60), else to
// the market; giver is the officer who gives it (-1 none). With writeHistory the player's
// history notes a gain or gift of the player's officer; with showGain the player's officer is
// told what the item does. Nothing for a null item or one that never changes hands.
void ChangeItemOwner(CItem* item, int officerId, int forceId, int giverId, bool writeHistory, bool showGain);
// Back on the market: its last city is its holder's present city, or the home city of its
// force's ruler; then no owner, no force and no previous owner.
void ReturnItemToMarket(CItem* item);
// The items on offer list 0-2 that the officer may buy, in id order (empty for a null officer
// or a bad list).
void ListMarketItems(std::vector<CItem*>& list, const CBushou* officer, int offerList);
// The items open to the officer in list mode 1 (every item in play, in item order); empty for a
// null officer or another mode.
void ListBushouItems(std::vector<CItem*>& list, const CBushou* officer, int mode);
// The item's value (0-100; -1 for a negative byte), and the officer its second officer field
// names (-1 none).
[[nodiscard]] int GetItemValue(const CItem& item);
// The item's price, -1..30000 (a negative price: not for sale), and whether every shop sells it.
[[nodiscard]] int GetItemPrice(const CItem& item);
[[nodiscard]] bool IsItemEveryday(const CItem& item);
[[nodiscard]] int GetItemSecondBushouId(const CItem& item);
// Some item that the officer holds is of kind 0.
[[nodiscard]] bool HasBushouItemKind0(int officerId);
// Tells the player's officer what the item does, under its picture.
void ShowItemGainMessage(const CItem* item);
