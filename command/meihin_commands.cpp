/*
 * Carries out two treasure commands: taking an item from an officer into the force's store, and
 * granting a stored item to an officer. Both follow the same path: a check that there is something
 * to choose from, lists and a mode prepared by Init and Refresh, a dialog only when the player
 * acts, messages, and then the change to the game data. The mode decides how much is shown: 0 when
 * the player acts, 1 when he is the one affected, and another value when the change is made
 * silently. Messages come before the change because they describe the state it alters.
 */
#include "command/meihin_commands.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "command/command_frame.h"
#include "command/personnel_scenes.h"
#include "data/game.h"
#include "dialogs/meihin_bosshuu_dlg.h"
#include "dialogs/meihin_juyo_dlg.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_values.h"
#include "rules/council_lists.h"
#include "rules/history.h"
#include "rules/item.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/columns/item_columns.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

// Despite its name this also stands for no item and no force in the calls below.
constexpr int kNoMeihinOfficer = -1;
constexpr int kLocked = 2;
constexpr int kVoiceThanks = 119;
constexpr int kIntimacyTaken = 8;
constexpr int kIntimacyGiven = 4;

constexpr int kMsgNoGrantable = 11473;
constexpr int kMsgGrantSays = 11479;
constexpr int kMsgGrantByMessenger = 11481;
constexpr int kMsgGrantHistory = 11482;
constexpr int kMsgGrantToPlayer = 11483;
constexpr int kMsgGrantToPlayerByMessenger = 11485;
constexpr int kMsgGrantToPlayerHistory = 11486;
constexpr int kMsgNoConfiscatable = 11487;
constexpr int kMsgTakeSays = 11492;
constexpr int kMsgTakeGrateful = 11493;
constexpr int kMsgTakeReply = 11494;
constexpr int kMsgTakeByMessenger = 11495;
constexpr int kMsgTakeHistory = 11496;
constexpr int kMsgTakeFromPlayer = 11497;
constexpr int kMsgTakeFromPlayerByMessenger = 11498;
constexpr int kMsgTakeFromPlayerHistory = 11499;

constexpr int kItemColumnCategory = 3;
constexpr int kItemColumnLoyalty = 9;
constexpr int kColumnRecipient = 6;
constexpr int kMeihinColumnAbilitySum = 141;
constexpr int kColumnLoyalty = 114;

bool IsMeihinOfficer(int id) { return id >= 0 && id < CBushou::kCount; }
std::size_t MeihinSlot(int id) { return static_cast<std::size_t>(id); }

CItem* ItemById(int id) { return id >= 0 && id < CItem::kCount ? &GetGameData().items[MeihinSlot(id)] : nullptr; }
CBushou* Officer(int id) { return IsMeihinOfficer(id) ? FindBushou(id) : nullptr; }

void Slots(std::initializer_list<int> officers, int item) {
    SetPersonnelArgs(officers, kNoMeihinOfficer);
    GetMessageManager().SetItemArg(item, 0);
}

// The order of the officers fills the message slots, so a reply passes the same two officers the
// other way round.
void Say(int speaker, std::initializer_list<int> officers, int item, int messageId) {
    Slots(officers, item);
    SayCommandMessage(speaker, messageId);
}

// The text is built from whatever the message slots hold, so the caller must set them first. The
// entry is placed at the map position looked up for the officer.
void History(int a, int messageId) {
    int x = 0;
    int z = 0;
    GetBushouCityMapPosition(Officer(a), &x, &z);
    (void)AddBushouJishouEntry(GetGameData().GetDayCount(), a, GetMessage(static_cast<std::uint32_t>(messageId)), x, z);
}


// The sum is made in int and then held to the byte's range, so a loss cannot wrap: 5 with -9 gives
// 0, and 250 with 10 gives 255. The officer must not be null.
void AddLoyalty(CBushou* o, int amount) { o->gauge = static_cast<std::uint8_t>(std::clamp(o->gauge + amount, 0, 255)); }

int ItemKey(int column, const CItem* item) {
    int key = 0;
    (void)GetItemColumnValue(column, item, &key);
    return key;
}

}  // namespace

// The stored code is read as a signed byte before it is clamped, so 200 becomes -56 and then -1,
// while 110 becomes 100. A result of -1 is possible, and callers that add or subtract it get a
// change of 1 in the other direction.
int GetItemLoyaltyValue(const CItem* item) {
    return item != nullptr ? std::clamp<int>(static_cast<std::int8_t>(item->codeE), -1, 100) : 0;
}

// Measures how much an officer cares for an item, from his interest in its kind (g) and a general
// trait (a). The base is g + a + 3, and only a positive g adds a share of the item's loyalty
// value. With kind 5, the first switch on, profileCodeH 1 and value 20, g is 2 and a is 1: 6 + 3 *
// 20 / 8 = 6 + 7 = 13. With the switch off g stays 0 and the result is 4.
int GetItemCareAmount(const CBushou* officer, const CItem* item) {
    if (officer == nullptr || item == nullptr) return 0;
    const int kind = item->itemKind;
    int g = 0;
    if ((kind <= 10 && officer->profileSwitch[0] != 0) || (kind >= 11 && kind <= 18 && officer->profileSwitch[1] != 0) ||
        (kind >= 19 && kind <= 21 && officer->profileSwitch[2] != 0))
        g = 2;
    else if (kind == 22)
        g = officer->profileCodeG <= 2 ? officer->profileCodeG : -1;
    // Codes above 2 count as -1, here as for kind 22 above, and so lower the amount.
    const int a = officer->profileCodeH <= 2 ? officer->profileCodeH : -1;
    int r = g + a + 3;
    if (g > 0) r += (g + a) * GetItemLoyaltyValue(item) / 8;
    return r;
}

void ListConfiscatableItems(CCmdMeihinBosshuuParam::ItemList& list, int officerId) {
    list.clear();
    if (!IsMeihinOfficer(officerId)) return;
    const int force = GetBushouForceIdById(static_cast<std::uint32_t>(officerId));
    // Leaving on an invalid force id keeps officers without a valid force from being matched with
    // each other in the loop below.
    if (force < 0 || force >= CForce::kCount) return;
    for (CItem& item : GetGameData().items) {
        const int holder = item.GetOwnerId();
        if (!item.IsValid() || item.holdState == kLocked || Officer(holder) == nullptr) continue;
        // The officer's own items pass this test too, which is why Announce and Apply handle an
        // owner who is also the actor.
        if (GetBushouForceIdById(static_cast<std::uint32_t>(holder)) == force) (void)list.push_back(&item);
    }
}

void SortBosshuuItemList(CCmdMeihinBosshuuParam::ItemList& list) {
    std::vector<CItem*> v = list.ToVector();
    const auto by = [](int column, bool ascending) {
        return [column, ascending](const CItem* a, const CItem* b) {
            const int ka = ItemKey(column, a);
            const int kb = ItemKey(column, b);
            return ascending ? ka < kb : ka > kb;
        };
    };
    // The less important key is sorted first, and the second stable sort keeps that order within
    // equal categories. Items of category 2 with loyalty 5, category 1 with 3 and category 2 with
    // 9 end up as 1/3, 2/9, 2/5. Swapping the two sorts would make loyalty the main key.
    std::stable_sort(v.begin(), v.end(), by(kItemColumnLoyalty, false));
    std::stable_sort(v.begin(), v.end(), by(kItemColumnCategory, true));
    list.AssignFrom(v);
}

void SortJuyoRecipientList(CCmdMeihinJuyoParam::BushouList& list) {
    SortBushouByColumns(list, {{kColumnRecipient, true}, {kMeihinColumnAbilitySum, false}, {kColumnLoyalty, true}});
}

// ---------------------------------------------------------------------------------------------
// The confiscation.

void CCmdMeihinBosshuuParam::Reset() {
    actorId = kNoMeihinOfficer;
    itemList.clear();
    targetItemId = kNoMeihinOfficer;
    itemChosen = 0;
    itemFixed = 0;
    // Mode 3 is the silent case: Announce skips its messages and goes straight to Apply.
    mode = 3;
}

// For the player this rebuilds the list and leaves the item open to choice. For a computer actor
// the item must already be set; mode becomes 1 if the player owns it and otherwise keeps its
// value. An invalid actor or, for a computer actor, an invalid item clears the whole object.
void CCmdMeihinBosshuuParam::Refresh() {
    if (!IsMeihinOfficer(actorId)) {
        Reset();
        return;
    }
    itemChosen = 0;
    if (actorId == GetPlayerBushouId()) {
        mode = 0;
        ListConfiscatableItems(itemList, actorId);
        SortBosshuuItemList(itemList);
        return;
    }
    if (const CItem* item = ItemById(targetItemId)) {
        if (IsMeihinOfficer(item->GetOwnerId()) && item->GetOwnerId() == GetPlayerBushouId()) mode = 1;
        itemChosen = 1;
        SortBosshuuItemList(itemList);
        return;
    }
    Reset();
}

void CCmdMeihinBosshuuParam::Init() {
    if (IsMeihinOfficer(actorId) && actorId == GetPlayerBushouId()) {
        Refresh();
        return;
    }
    // A computer actor comes with his item already decided. The mode is not touched here; Refresh
    // is what detects that the player owns the item.
    itemFixed = 1;
    itemChosen = 1;
}

void CCmdMeihinBosshuuParam::CopyFrom(const CCmdMeihinBosshuuParam& other) {
    actorId = other.actorId;
    itemList.CopyFrom(other.itemList);
    targetItemId = other.targetItemId;
    itemChosen = other.itemChosen;
    itemFixed = other.itemFixed;
    mode = other.mode;
}

// Builds a list of its own, so it can be asked before any command object is prepared.
bool CCmdMeihinBosshuuParam::CanExecute(int officerId, char* reason) {
    if (!CheckCommandFrame(reason, command_lock::kConfiscateTreasure, officerId, kTestNone)) return false;
    ItemList items;
    ListConfiscatableItems(items, officerId);
    if (!items.empty()) return true;
    SetCommandReason(reason, kMsgNoConfiscatable);
    return false;
}

bool CCmdMeihinBosshuuParam::Run() {
    CCommandRun run;
    if (mode == 0) {
        run.HideLayers();
        // A cancelled dialog still has to pass through Finish, and it returns before Announce, so
        // no game data is changed.
        if (!RunMeihinBosshuuDialog(*this)) {
            run.Finish();
            return false;
        }
    }
    Announce();
    run.Finish();
    return true;
}

void CCmdMeihinBosshuuParam::Announce() {
    const CItem* item = ItemById(targetItemId);
    if (item == nullptr) return;
    const int a = actorId;
    const int i = targetItemId;
    // The owner must be read now, because Apply at the end of this method takes the item away from
    // him.
    const int o = item->GetOwnerId();
    if (mode == 0) {
        if (Officer(o) != nullptr && o != a) {
            if (!AreBushouApart(a, o)) {
                Say(a, {a, o}, i, kMsgTakeSays);
                AcquaintPersonnel(a, o);
                // The first reply needs a rewardable owner and a value above 0, which is also when
                // Apply lowers his loyalty, unless he is the player.
                const bool grateful = IsBushouRewardable(o) && GetItemLoyaltyValue(item) > 0;
                Say(o, {o, a}, i, grateful ? kMsgTakeGrateful : kMsgTakeReply);
            } else {
                Slots({a, kMessengerBushou, o}, i);
                GetMessageManager().SetNumberArgs(1, 0, 0, 0, 0);
                SayCommandMessage(a, kMsgTakeByMessenger);
            }
            CloseCommandMessages();
        }
        // The reply left the owner in the first slot, so the slots are set again with the actor
        // first for the history text. An actor who takes his own item gets only this entry.
        Slots({a, o}, i);
        GetMessageManager().SetNumberArgs(1, 0, 0, 0, 0);
        History(a, kMsgTakeHistory);
    } else if (mode == 1 && IsMeihinOfficer(o) && o == GetPlayerBushouId()) {
        if (!AreBushouApart(a, o)) {
            Say(a, {a, o}, i, kMsgTakeFromPlayer);
            AcquaintPersonnel(a, o);
        } else {
            Say(kMessengerBushou, {kMessengerBushou, o, a}, i, kMsgTakeFromPlayerByMessenger);
        }
        Slots({a, o}, i);
        GetMessageManager().SetNumberArg(1, 0);
        History(a, kMsgTakeFromPlayerHistory);
    }
    Apply();
}

// Both penalties are worked out before the transfer, since they need the owner that the transfer
// removes. Value 12 takes loyalty from 80 to 68, and value -1 raises it to 81. The player's
// loyalty is left alone, but his intimacy with the actor can still fall.
void CCmdMeihinBosshuuParam::Apply() {
    CItem* item = ItemById(targetItemId);
    if (item == nullptr) return;
    const int a = actorId;
    CBushou* owner = Officer(item->GetOwnerId());
    const int o = owner != nullptr ? static_cast<int>(owner->id) : kNoMeihinOfficer;
    if (owner != nullptr && IsBushouRewardable(o) && o != a && o != GetPlayerBushouId())
        AddLoyalty(owner, -GetItemLoyaltyValue(item));
    if (owner != nullptr && Officer(a) != nullptr && o != a) {
        const int r = GetItemCareAmount(owner, item);
        // The loss is three times the care amount, so an amount of 13 asks for -39; amounts of 0
        // or less change nothing.
        if (r > 0) ChangeBushouIntimacy(owner, Officer(a), kIntimacyTaken, false, false, 0, -3 * r, false);
    }
    // No officer is named as the new holder; the item goes to the actor's force instead.
    ChangeItemOwner(item, kNoMeihinOfficer, GetBushouForceIdById(static_cast<std::uint32_t>(a)), kNoMeihinOfficer, true, true);
}

// ---------------------------------------------------------------------------------------------
// The grant.

void CCmdMeihinJuyoParam::Reset() {
    actorId = kNoMeihinOfficer;
    targetBushouId = kNoMeihinOfficer;
    targetItemId = kNoMeihinOfficer;
    recipientList.clear();
    itemList.clear();
    holdsKind5.fill(0);
    holdsKind4.fill(0);
    step = 0;
    mode = 2;
}

void CCmdMeihinJuyoParam::Refresh() {
    if (!IsMeihinOfficer(actorId)) {
        Reset();
        return;
    }
    const int player = GetPlayerBushouId();
    // The actor is tested first, so a player who grants an item to himself is handled as mode 0.
    mode = actorId == player ? 0 : IsMeihinOfficer(targetBushouId) && targetBushouId == player ? 1 : 2;
    SortJuyoRecipientList(recipientList);
}

// Prepares the choices for the player only; a computer actor must bring his recipient and item
// with him. Neither sorting nor the mode is done here, so Refresh has to follow once the
// recipients are listed.
void CCmdMeihinJuyoParam::Init() {
    if (!IsMeihinOfficer(actorId) || actorId != GetPlayerBushouId()) return;
    std::vector<CItem*> items;
    ListForceStoreItems(items, actorId);
    itemList.AssignFrom(items);
    std::vector<CBushou*> officers;
    ListKanshakuCandidatesByCity(officers, actorId, false);
    recipientList.AssignFrom(officers);
    for (const CBushou* o : recipientList) {
        for (const CItem& item : GetGameData().items) {
            if (!item.IsValid() || item.GetOwnerId() != o->id) continue;
            // The flags are indexed by officer id, not by place in the list, so sorting the
            // recipients later does not upset them. They are only set here; Reset is what clears
            // them.
            if (item.itemType == 5) holdsKind5[MeihinSlot(o->id)] = 1;
            if (item.itemType == 4) holdsKind4[MeihinSlot(o->id)] = 1;
        }
    }
}

void CCmdMeihinJuyoParam::CopyFrom(const CCmdMeihinJuyoParam& other) {
    actorId = other.actorId;
    targetBushouId = other.targetBushouId;
    targetItemId = other.targetItemId;
    recipientList.CopyFrom(other.recipientList);
    itemList.CopyFrom(other.itemList);
    holdsKind5 = other.holdsKind5;
    holdsKind4 = other.holdsKind4;
    step = other.step;
    mode = other.mode;
}

bool CCmdMeihinJuyoParam::CanExecute(int officerId, char* reason) {
    if (!CheckCommandFrame(reason, command_lock::kGrantTreasure, officerId, kTestNone)) return false;
    std::vector<CItem*> items;
    ListForceStoreItems(items, officerId);
    if (!items.empty()) return true;
    SetCommandReason(reason, kMsgNoGrantable);
    return false;
}

// Unlike the confiscation, the change is applied here and not by the message methods, so mode 2
// reaches Apply without a word spoken.
bool CCmdMeihinJuyoParam::Run() {
    CCommandRun run;
    if (mode == 0) {
        run.HideLayers();
        if (!RunMeihinJuyoDialog(*this)) {
            run.Finish();
            return false;
        }
        AnnounceGrant();
    } else if (mode == 1) {
        NotifyPlayerGrant();
    }
    Apply();
    run.Finish();
    return true;
}

void CCmdMeihinJuyoParam::AnnounceGrant() {
    const int a = actorId;
    const int r = targetBushouId;
    const int i = targetItemId;
    if (!AreBushouApart(a, r)) {
        // If the player is his own recipient the granting line is dropped and only the thanks are
        // spoken.
        if (!IsCommandPlayer(r)) {
            Say(a, {a, r}, i, kMsgGrantSays);
            AcquaintPersonnel(a, r);
        }
        // The voice call hands back the message id that goes with the voice, and that id is what
        // the recipient then says.
        int line = 0;
        (void)PlayOfficerVoice(kVoiceThanks, r, a, &line);
        Say(r, {r, a}, i, line);
    } else {
        Say(a, {a, kMessengerBushou, r}, i, kMsgGrantByMessenger);
    }
    CloseCommandMessages();
    // The thanks put the recipient first, so the slots are turned round again before the history
    // text is built.
    Slots({a, r}, i);
    History(a, kMsgGrantHistory);
}

void CCmdMeihinJuyoParam::NotifyPlayerGrant() {
    const int a = actorId;
    const int p = targetBushouId;
    const int i = targetItemId;
    if (!IsCommandPlayer(p)) return;
    if (!AreBushouApart(a, p)) {
        Say(a, {a, p}, i, kMsgGrantToPlayer);
        AcquaintPersonnel(a, p);
        int line = 0;
        (void)PlayOfficerVoice(kVoiceThanks, p, a, &line);
        Say(p, {p, a}, i, line);
    } else {
        Say(kMessengerBushou, {kMessengerBushou, p, a}, i, kMsgGrantToPlayerByMessenger);
    }
    Slots({a, p}, i);
    History(a, kMsgGrantToPlayerHistory);
}

void CCmdMeihinJuyoParam::Apply() {
    CItem* item = ItemById(targetItemId);
    if (item == nullptr) return;
    const int a = actorId;
    const int r = targetBushouId;
    // The transfer comes before the checks on the recipient; a grant to oneself moves the item but
    // changes neither loyalty nor intimacy.
    ChangeItemOwner(item, r, kNoMeihinOfficer, kNoMeihinOfficer, false, !IsCommandPlayer(a));
    CBushou* recipient = Officer(r);
    if (recipient == nullptr || r == a) return;
    // A value of -1 lowers the loyalty by 1, since only the rewardable test stands before it.
    AddLoyalty(recipient, IsBushouRewardable(r) ? GetItemLoyaltyValue(item) : 0);
    CBushou* actor = Officer(a);
    if (actor == nullptr) return;
    // Gifts raise intimacy no higher than the relation factor of the pair. With factor 60 and
    // intimacy 52 there is room for 8, so a care amount of 13 gives only 8. With intimacy already
    // at 70 the room is held at 0, so the gift does not lower it.
    const int room = std::max(0, GetRelationFactor(recipient, actor) - recipient->GetIntimacy(a));
    const int gain = std::min(std::max(GetItemCareAmount(recipient, item), 0), room);
    if (gain > 0) ChangeBushouIntimacy(recipient, actor, kIntimacyGiven, false, false, 0, gain, false);
}
