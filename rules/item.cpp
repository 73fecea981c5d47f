/*
 * Moves items between officers, force treasuries and the market, lists what the market offers and
 * explains a gained item. The holder is spread over several fields of the item record: ownerId
 * names an officer, holderPlace a force, codeI the last city. ChangeItemOwner rewrites them
 * together and falls back on ReturnItemToMarket when the item gets no holder, so an officer and a
 * force are not both left as holder. After the move it can write the history and then show the
 * gain message; both fill the message manager's shared arguments before they fetch a text.
 */
#include "rules/item.h"

#include <algorithm>
#include <cstddef>

#include "battle/war_mode.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/history.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kKindNotForOfficers = 23;
constexpr int kKindForAdults = 22;
constexpr int kItemAdultAge = 20;
constexpr std::uint8_t kHeld = 1;
constexpr std::uint8_t kFixed = 2;
constexpr int kOfferLists = 3;
constexpr int kRequestLimit = 100;
constexpr int kSkillCount = 30;
constexpr int kSkillLevelMax = 9;
constexpr int kValueMax = 9999;
constexpr int kAbilityTypeText = 19391;
constexpr int kLastEffectType = 6;
constexpr int kSkillEffectType = 4;
constexpr int kSpecialItemA = 186;
constexpr int kSpecialItemB = 187;

constexpr std::uint32_t kHistGain = 13049;
constexpr std::uint32_t kHistGiven = 13050;
constexpr std::uint32_t kHistGivenTo = 13051;
constexpr std::uint32_t kGainAbility = 13052;
constexpr std::uint32_t kGainEffect = 13053;
constexpr std::uint32_t kGainSkill = 13054;
constexpr std::uint32_t kGainSpecial = 13055;
constexpr std::uint32_t kGainPlain = 13056;

// Decides whether an officer's item gets holdState 1. In any other state the item keeps holdState
// 0 although ownerId names him, so holdState 0 alone does not prove that an item is free.
bool HeldByOfficerState(const CBushou* officer) {
    const int state = officer == nullptr ? -1 : officer->state;
    return state == 2 || state == 3 || state == 4;
}

std::uint8_t OfferFlag(const CItem& item, int list) {
    switch (list) {
        case 0: return item.codeF;
        case 1: return item.codeG;
        // Stands for list 2; ListMarketItems has turned away numbers outside 0 to 2 before it
        // asks.
        default: return item.codeH;
    }
}

// The map position of the player's officer's present city, else his home city (homeOnly: his
// home city alone).
void PlayerCityPosition(const CBushou* player, bool homeOnly, int* x, int* z) {
    *x = 0;
    *z = 0;
    // The position is already 0, 0 here, and stays so for a null officer or one with no city.
    if (player == nullptr) return;
    int city = homeOnly ? -1 : player->GetPresentCityId();
    if (city < 0) city = ReadCityId(player->cityId);
    if (city >= 0) GetCityMapPosition(city, x, z);
}

// Notes a move only if the player's officer receives or gives the item. Receiving is tested first,
// so it wins when he is named as both. As giver he gets one text when another officer receives the
// item and a different one, placed at his home city, when no officer does.
void WriteItemHistory(const CItem& item, int officer, int giver) {
    CBushou* player = GetPlayerBushou();
    const int playerId = ReadOwnBushouId(player);
    if (playerId < 0) return;
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetItemArgs(ReadRecordId(static_cast<std::int16_t>(item.id), CItem::kCount));
    std::uint32_t text = 0;
    bool homeOnly = false;
    if (officer == playerId) {
        m.SetBushouArg(officer, 0);
        text = kHistGain;
    } else if (giver == playerId && officer >= 0) {
        m.SetBushouArg(giver, 0);
        m.SetBushouArg(officer, 1);
        text = kHistGivenTo;
    } else if (giver == playerId) {
        m.SetBushouArg(giver, 0);
        text = kHistGiven;
        homeOnly = true;
    } else {
        return;
    }
    int x = 0;
    int z = 0;
    PlayerCityPosition(player, homeOnly, &x, &z);
    (void)AddBushouJishouEntry(GetGameData().GetDayCount(), playerId, GetMessage(text), x, z);
}

}  // namespace

void ReturnItemToMarket(CItem* item) {
    if (item == nullptr) return;
    int city = -1;
    // The holder has to be looked up before the fields below are cleared, as they are the only
    // trace of him here. An owning officer comes first; the force is consulted only when no
    // officer is found.
    if (const CBushou* owner = FindBushou(ReadBushouId(item->ownerId))) {
        city = owner->GetPresentCityId();
    } else if (const CForce* force = FindForce(ReadForceId(item->holderPlace))) {
        const CBushou* ruler = FindBushou(ReadBushouId(force->rulerId));
        if (ruler != nullptr) city = ReadCityId(ruler->cityId);
    }
    item->codeI = city >= 0 ? static_cast<std::uint8_t>(city) : kNoId8;
    item->holdState = 0;
    item->prevOwnerId = kNoId16;
    item->ownerId = kNoId16;
    item->holderPlace = kNoId8;
}

// A valid officer takes precedence over a force id given with him. Ids that FindBushou does not
// resolve are read back as -1, and the history gets these read values, not the raw arguments.
void ChangeItemOwner(CItem* item, int officerId, int forceId, int giverId, bool writeHistory, bool showGain) {
    if (item == nullptr || item->holdState == kFixed) return;
    CBushou* officer = FindBushou(officerId);
    const int officerIdRead = ReadOwnBushouId(officer);
    const int giver = ReadOwnBushouId(FindBushou(giverId));
    if (officer != nullptr) {
        // Leaves before any field is written, so a refused item keeps its holder and neither
        // history nor message follows.
        if (item->itemKind == kKindNotForOfficers) return;
        const int current = ReadBushouId(item->ownerId);
        const bool toPlayer = IsPlayerBushouRecord(officer);
        // An item with codeD set passes to an officer other than the player's only if neither the
        // player's officer nor a force holds it now. Otherwise it lands on the market: a bound
        // item that the player's officer hands to another officer does not reach him.
        const bool allowed = item->codeD == 0 || toPlayer ||
                             (!(current >= 0 && IsPlayerBushou(static_cast<std::uint32_t>(current))) &&
                              ReadForceId(item->holderPlace) < 0);
        if (allowed) {
            item->holdState = HeldByOfficerState(officer) ? kHeld : 0;
            // The named giver becomes the previous owner, otherwise the holder until now: with
            // giver -1 and current 40 the field becomes 40. The old holder was read into `current`
            // above because the next statement overwrites ownerId.
            item->prevOwnerId = giver >= 0 ? static_cast<std::uint16_t>(giver)
                                           : (current >= 0 ? static_cast<std::uint16_t>(current) : kNoId16);
            item->ownerId = static_cast<std::uint16_t>(officerIdRead);
            item->holderPlace = kNoId8;
        } else {
            ReturnItemToMarket(item);
        }
    } else if (FindForce(forceId) != nullptr) {
        // A treasury item names no previous owner; of the three outcomes only a handover to an
        // officer fills that field.
        item->holdState = kHeld;
        item->prevOwnerId = kNoId16;
        item->ownerId = kNoId16;
        item->holderPlace = static_cast<std::uint8_t>(forceId);
    } else {
        ReturnItemToMarket(item);
    }
    if (writeHistory) WriteItemHistory(*item, officerIdRead, giver);
    if (showGain && officer != nullptr && IsPlayerBushouRecord(officer) && !IsWarRunning()) ShowItemGainMessage(item);
}

void ListMarketItems(std::vector<CItem*>& list, const CBushou* officer, int offerList) {
    list.clear();
    if (officer == nullptr || offerList < 0 || offerList >= kOfferLists) return;
    CGame& game = GetGameData();
    const bool young = GetBushouAge(officer) < kItemAdultAge;
    int requested = -1;
    // The item named by playerWordN is kept off lists 0 and 2 while playerCodeC, read as a signed
    // byte, lies in 0 to 99. A byte of 255 reads as -1 and switches this off; list 1 is not
    // affected.
    if ((offerList == 0 || offerList == 2) && static_cast<std::int8_t>(game.player.playerCodeC) >= 0 &&
        static_cast<std::int8_t>(game.player.playerCodeC) < kRequestLimit)
        requested = ReadRecordId(static_cast<std::int16_t>(game.player.playerWordN), CItem::kCount);
    for (CItem& item : game.items) {
        if (item.holdState != 0 || item.itemKind == kKindNotForOfficers) continue;
        if (young && item.itemKind == kKindForAdults) continue;
        // These tests are needed besides holdState, which ChangeItemOwner leaves at 0 for owners
        // whose state is not 2, 3 or 4.
        if (ReadForceId(item.holderPlace) >= 0 || ReadBushouId(item.ownerId) >= 0) continue;
        if (OfferFlag(item, offerList) == 0) continue;
        if (requested >= 0 && item.id == requested) continue;
        list.push_back(&item);
    }
}

void ListBushouItems(std::vector<CItem*>& list, const CBushou* officer, int mode) {
    list.clear();
    if (officer == nullptr || mode != 1) return;
    for (CItem& item : GetGameData().items)
        if (item.IsValid()) list.push_back(&item);
}

bool HasBushouItemKind0(int officerId) {
    // As an unsigned number -1 becomes huge, so one comparison turns away both ends. A negative id
    // must not reach the loop, where it could match items without an owner.
    if (static_cast<unsigned>(officerId) >= CBushou::kCount) return false;
    for (const CItem& item : GetGameData().items)
        if (ReadBushouId(item.ownerId) == officerId && item.itemKind == 0) return true;
    return false;
}

// The text follows from the item's type first: types 0 to 6 use the effect texts, and only above
// that do the skill, then the special kind or ids, and last the plain text count.
void ShowItemGainMessage(const CItem* item) {
    if (item == nullptr) return;
    const int id = ReadRecordId(static_cast<std::int16_t>(item->id), CItem::kCount);
    CMessageManager& m = GetMessageManager();
    m.SetItemArgs(id);
    const int type = item->itemType;
    const int skill = item->skillId < kSkillCount ? item->skillId : -1;
    const int level = std::min<int>(item->skillLevel, kSkillLevelMax);
    std::uint32_t text = kGainPlain;
    if (type <= kLastEffectType) {
        // The type is an offset into consecutive texts: type 2 reads text 19393.
        m.SetStringArgs(GetGameText(kAbilityTypeText + type), skill >= 0 ? GetSkillName(skill) : "", nullptr);
        if (type == kSkillEffectType) {
            m.SetNumberArgs(level, 0, 0, 0, 0);
            text = kGainEffect;
        } else {
            // Here the value takes number slot 0 and the level slot 1, while type 4 puts the level
            // in slot 0. The slots must match the text chosen next to them.
            m.SetNumberArgs(std::clamp<int>(item->itemValue, -1, kValueMax), level, 0, 0, 0);
            text = kGainAbility;
        }
    } else if (skill >= 0) {
        m.SetStringArgs(GetSkillName(skill), nullptr, nullptr);
        m.SetNumberArgs(level, 0, 0, 0, 0);
        text = kGainSkill;
    } else if (item->itemKind == kKindForAdults || id == kSpecialItemA || id == kSpecialItemB) {
        text = kGainSpecial;
    }
    CMessageWin& win = GetMessageWin();
    win.ShowItemMessage(id, GetMessage(text));
    win.CloseMessage(true);
}

// The byte is read as signed before clamping: 200 becomes -56 and so -1, while 120 becomes 100.
int GetItemValue(const CItem& item) { return std::clamp<int>(static_cast<std::int8_t>(item.codeE), -1, 100); }

// The word is read as signed: 40000 becomes -25536 and so -1, while 32000 is cut to 30000.
int GetItemPrice(const CItem& item) { return std::clamp<int>(static_cast<std::int16_t>(item.valueA), -1, 30000); }

bool IsItemEveryday(const CItem& item) { return item.codeF != 0; }

int GetItemSecondBushouId(const CItem& item) { return item.prevOwnerId < CBushou::kCount ? item.prevOwnerId : -1; }
