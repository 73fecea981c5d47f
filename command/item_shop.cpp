/*
 * Lets the player's officer buy from and sell to the merchant of the city he stands in. BuildList
 * fills the list to trade from, Run greets, lets the player choose from that list and hands the
 * choice to Apply, and Apply moves items and money. Run does not build the list itself, so
 * BuildList has to come first. CanExecute needs no object: it builds a list of its own through the
 * same filters, so the command is open just when there is something to trade. Both sides share the
 * player's purse, and buying also empties the offer slots kept in the game state.
 */
#include "command/item_shop.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "app/frame_services.h"
#include "app/record_lists.h"
#include "command/command_frame.h"
#include "command/command_trace.h"
#include "command/main_screen_layers.h"
#include "data/game.h"
#include "dialogs/item_kounyuu_dlg.h"
#include "events/story/event_runner.h"
#include "lists/item_list.h"
#include "rules/bushou_getters.h"
#include "rules/item.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "text/message_manager.h"
#include "turn/item_stock.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace {

// Lock numbers count bits from byte 0, so byte 6, bit 4 gives 52 and the sale's lock is 53.
constexpr int kPurchaseLock = 6 * 8 + 4;  // lock byte 6, bit 0x10
constexpr int kSaleLock = 6 * 8 + 5;      // lock byte 6, bit 0x20
constexpr int kRareGoodsFacility = 4;
constexpr int kAdultKind = 22;
constexpr int kAdultAge = 20;
constexpr int kSpecialCounterLimit = 99;
constexpr int kTimingPurchase = 17;
constexpr int kSeTrade = 12;

constexpr int kMsgNothingOffered = 12274;
constexpr int kMsgGreetingRare = 12275;
constexpr int kMsgGreetingEveryday = 12276;
constexpr int kMsgBought = 12280;
constexpr int kMsgNothingOwned = 12282;
constexpr int kMsgSaleGreeting = 12283;
constexpr int kMsgSaleAsk = 12284;
constexpr int kMsgSold = 12285;

// The merchant speaks to the player's officer.
void MerchantSays(int messageId) {
    // Slot 0 is the merchant and slot 1 the player's officer; the other three are set to -1 so
    // that no officer of an earlier message stays in them.
    GetMessageManager().SetBushouArgs(kMerchantBushou, GetPlayerBushouId(), -1, -1, -1);
    TraceMessageSlots(messageId);
    GetMessageWin().ShowSpeakerMessage(kMerchantBushou, GetMessage(static_cast<std::uint32_t>(messageId)));
    GetMessageWin().CloseMessage(true);
}

// Layers 7, 8, 3, 2 and 1 off for the shop and on again on every way out.
class CShopLayers {
public:
    CShopLayers() { ShowMainScreenLayers(false, true); }
    // No copies: the destructor of a copy would switch the layers back on while the shop is still
    // open.
    CShopLayers(const CShopLayers&) = delete;
    CShopLayers& operator=(const CShopLayers&) = delete;
    ~CShopLayers() { ShowMainScreenLayers(true, false); }
};

// Whether the special item may show in the player's present city: only while its counter runs,
// and then not where its officer lives or stands, and elsewhere in one city in three.
bool IsSpecialItemVisible(const CBushou& player) {
    const int item = GetDesignatedItemId();
    const int officer = GetDesignatedItemOfficerId();
    // A counter of 99 still runs and 100 has ended. A missing item or officer also hides the item,
    // before the officer id is used as an index.
    if (GetDesignatedItemCounter() > kSpecialCounterLimit || item < 0 || officer < 0) return false;
    const int city = player.GetPresentCityId();
    const CBushou& holder = GetGameData().bushous[static_cast<std::size_t>(officer)];
    if (city == ReadCityId(holder.cityId) || city == holder.GetPresentCityId()) return false;
    // The three ids pick one remainder: officer 100, player 200 and item 31 add up to 331,
    // remainder 1, so cities 1, 4, 7 and so on show the item. The answer stays the same as long as
    // the ids do.
    return city >= 0 && city % 3 == (officer + static_cast<int>(player.id) + item) % 3;
}

// The field codeI is read as a city id; an item that names a city there counts as stored and is
// not offered for sale.
bool IsInStore(const CItem& item) { return ReadCityId(item.codeI) >= 0; }

// The city the player's officer stands in, -1 none.
int PlayerPresentCity() {
    const CBushou* player = GetPlayerBushou();
    return player != nullptr ? player->GetPresentCityId() : -1;
}

// Both availability tests: a player's officer (else the reason is left alone), then the reason
// emptied, the lock, a city under his feet and something to trade there (else the message naming
// the city).
bool CheckShop(char* reason, int lock, bool (*hasGoods)(), int emptyMessage) {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return false;
    if (!CheckCommandFrame(reason, lock, player->id, kTestNone)) return false;
    const int city = player->GetPresentCityId();
    // Without a city the reason stays as the frame test left it, since the message about missing
    // goods needs a city to name.
    if (city < 0) return false;
    if (hasGoods()) return true;
    GetMessageManager().SetCityArg(city, 0);
    SetCommandReason(reason, emptyMessage);
    return false;
}

// What the merchant may buy back: an item with a price.
void ListSellableItems(std::vector<CItem*>& list) {
    ListPlayerItems(list);
    // Only a negative price means no price; an item priced 0 stays in the list.
    std::erase_if(list, [](const CItem* item) { return GetItemPrice(*item) < 0; });
}

}  // namespace

bool HasCityRareGoods(const CCity* city) {
    if (city == nullptr) return false;
    // The first facility of kind 4 decides alone. With kinds 2, 4, 4 at levels 1, 0, 3 the answer
    // is false, although the last one is built.
    for (std::size_t n = 0; n < CCity::kHouseSlots; ++n)
        if (city->shougyouHouseId[n] == kRareGoodsFacility) return city->shougyouHouseLevel[n] != 0;
    return false;
}

void ListShopItems(std::vector<CItem*>& list, bool rareGoods) {
    list.clear();
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return;
    CGame& game = GetGameData();
    const bool young = GetBushouAge(player) < kAdultAge;
    const int special = GetDesignatedItemId();
    const bool specialRuns = GetDesignatedItemCounter() <= kSpecialCounterLimit;
    const bool specialVisible = IsSpecialItemVisible(*player);
    for (const std::uint16_t id : game.state.offeredItemId) {
        // Skips empty slots, which Apply marks with kNoId16, and keeps the id within the item
        // table.
        if (id >= CItem::kCount) continue;
        CItem& item = game.items[id];
        if (item.holdState != 0 || item.GetOwnerId() >= 0 || IsInStore(item)) continue;
        if (young && item.itemKind == kAdultKind) continue;
        // Once the counter has passed 99 the special item is never visible, so it drops out here
        // even in a city with rare goods.
        if (id == special && !specialVisible) continue;
        // An item without a price is not for sale.
        if (GetItemPrice(item) < 0) continue;
        // Without rare goods only everyday items pass, and the special item whatever its class.
        if (rareGoods || (specialRuns && id == special) || IsItemEveryday(item)) list.push_back(&item);
    }
}

void ListPlayerItems(std::vector<CItem*>& list) {
    list.clear();
    const int player = GetPlayerBushouId();
    // Leaves before the comparison below, where a negative player id could match items that have
    // no owner.
    if (player < 0) return;
    for (CItem& item : GetGameData().items)
        if (item.IsValid() && item.GetOwnerId() == player) list.push_back(&item);
    SortItemRows(list);
}

// ---------------------------------------------------------------------------------------------
// Purchase

void CCmdItemKounyuuExec::Reset() {
    offered.clear();
    chosen.clear();
}

void CCmdItemKounyuuExec::BuildList() {
    offered.clear();
    ListShopItems(offered, HasCityRareGoods(FindCity(PlayerPresentCity())));
}

bool CCmdItemKounyuuExec::CanExecute(char* reason) {
    return CheckShop(reason, kPurchaseLock, [] {
        std::vector<CItem*> list;
        ListShopItems(list, HasCityRareGoods(FindCity(PlayerPresentCity())));
        return !list.empty();
    }, kMsgNothingOffered);
}

bool CCmdItemKounyuuExec::Run() {
    const CShopLayers layers;
    // The greeting follows the goods and not the city: the special item alone is enough for the
    // rare greeting when it is not an everyday one.
    const bool rare = std::any_of(offered.begin(), offered.end(), [](const CItem* item) { return !IsItemEveryday(*item); });
    MerchantSays(rare ? kMsgGreetingRare : kMsgGreetingEveryday);
    chosen.clear();
    bool bought = false;
    // Leaving the dialog drops whatever was ticked, so nothing is bought.
    if (!RunItemKounyuuDialog(offered, &chosen)) chosen.clear();
    if (!chosen.empty() && Apply()) {
        bought = true;
        PlayCommandSe(kSeTrade);
        // On a quit request only the thanks are skipped; the purchase already stands.
        if (!frame_services::IsQuitRequested()) MerchantSays(kMsgBought);
    }
    return bought;
}

bool CCmdItemKounyuuExec::Apply() {
    CGame& game = GetGameData();
    CPlayer& purse = game.player;
    const int player = GetPlayerBushouId();
    auto& slots = game.state.offeredItemId;
    bool bought = false;
    for (CItem* item : chosen) {
        // Money is read anew for each item. With 500 in the purse and prices of 300, 250 and 200,
        // the first is bought, the second skipped and the third bought with the last 200.
        const int price = GetItemPrice(*item);
        // Only while the money covers the price, and only what changes hands is paid for.
        if (player < 0 || price < 0 || price > purse.GetMoney()) continue;
        ChangeItemOwner(item, player, -1, -1, true, false);
        if (item->GetOwnerId() != player) continue;
        (void)purse.SubMoney(price);
        bought = true;
        const auto slot = std::find(slots.begin(), slots.end(), item->id);
        if (slot != slots.end()) *slot = kNoId16;
    }
    // Closes the gaps without changing the order: A, empty, B, empty, C becomes A, B, C, empty,
    // empty.
    const auto end = std::stable_partition(slots.begin(), slots.end(), [](std::uint16_t id) { return id < CItem::kCount; });
    std::fill(end, slots.end(), kNoId16);
    // Event checks come last, so they find the items, the purse and the slots in their final
    // state; they are not asked for when nothing was bought.
    if (bought && PushEventCheck(false)) (void)RunEventChecks(kTimingPurchase);
    return bought;
}

// ---------------------------------------------------------------------------------------------
// Sale

void CCmdItemBaikyakuExec::Reset() {
    owned.clear();
    chosen.clear();
    cancelled = 0;
}

void CCmdItemBaikyakuExec::BuildList() {
    ListSellableItems(owned);
    chosen.clear();
}

bool CCmdItemBaikyakuExec::CanExecute(char* reason) {
    return CheckShop(reason, kSaleLock, [] {
        std::vector<CItem*> list;
        ListSellableItems(list);
        return !list.empty();
    }, kMsgNothingOwned);
}

bool CCmdItemBaikyakuExec::Run() {
    const CShopLayers layers;
    MerchantSays(kMsgSaleGreeting);
    chosen.clear();
    bool sold = false;
    while (!owned.empty()) {
        std::vector<CItem*> picked;
        // The last choice goes back in as the ticked items, so a "no" to the question returns the
        // player to the list with his ticks kept. Confirming with nothing ticked counts as
        // leaving.
        if (!RunItemList({.items = owned, .mode = kIchiranModeCheck, .ticked = chosen}, &picked) || picked.empty()) {
            cancelled = 1;
            break;
        }
        chosen.clear();
        int sum = 0;
        // Walking the owned list instead of the picked one keeps the list's order and counts each
        // item once.
        for (CItem* item : owned)
            if (std::find(picked.begin(), picked.end(), item) != picked.end()) {
                chosen.push_back(item);
                sum += GetItemPrice(*item);
            }
        CMessageManager& m = GetMessageManager();
        m.SetNumberArgs(static_cast<int>(chosen.size()), sum, 0, 0, 0);
        TraceMessageSlots(kMsgSaleAsk);
        const bool yes = RunYesNoBox(GetMessage(kMsgSaleAsk), true);
        GetMessageWin().CloseMessage(true);
        if (yes) {
            sold = true;
            break;
        }
    }
    if (!sold) {
        chosen.clear();
        return false;
    }
    sold = Apply();
    if (sold) {
        PlayCommandSe(kSeTrade);
        if (!frame_services::IsQuitRequested()) MerchantSays(kMsgSold);
    }
    return sold;
}

bool CCmdItemBaikyakuExec::Apply() {
    CPlayer& purse = GetGameData().player;
    const int player = GetPlayerBushouId();
    bool sold = false;
    for (CItem* item : chosen) {
        // The price is read before the owner changes, so it is that of the item while still his,
        // as in the sum he agreed to.
        const int price = GetItemPrice(*item);
        if (player < 0 || price < 0 || item->GetOwnerId() != player) continue;
        ChangeItemOwner(item, -1, -1, -1, true, true);
        // An item that never changes hands stays his and brings nothing.
        if (item->GetOwnerId() == player) continue;
        (void)purse.AddMoney(price);
        sold = true;
    }
    return sold;
}
