/*
 * Pays out what a house used in a finished city work brings: gold, an item or food. RunHouseReward
 * checks the action and its officer, then hands over by action kind to the market or the farmland
 * routine, and these decide by house number whether anything is paid. Gold and food go to the
 * stock of the officer's home city, and the part that really went in raises his work progress and
 * is named in a history entry. The message manager's arguments are shared, so each text is
 * preceded by clearing and setting them.
 */
#include "rules/house_rewards.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/history.h"
#include "rules/item.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kHouseGold = 3;
constexpr int kHouseItem = 4;
constexpr int kHouseFood = 10;
constexpr int kHouseCount = 40;
constexpr int kSeReward = 7;
constexpr int kMsgKeepGold = 12136;
constexpr int kMsgCityGold = 12137;
constexpr int kHistGold = 12138;
constexpr int kMsgFood = 12141;
constexpr int kHistFood = 12142;
constexpr int kMsgItem = 12145;
constexpr int kProgressMax = 32767;
constexpr int kFindBelow = 20;
constexpr int kAdultItem = 22;
constexpr int kAdultAge = 20;
constexpr std::uint8_t kFixedItem = 2;
constexpr int kItemTypes = 24;

// Adds 12 percent of the amount, rounded down: 100 gives 12, 50 gives 6, and 8 gives nothing since
// 96 / 100 is 0. A negative progress counts as 0, so the mark for none does not eat into the rise.
// The cap is the largest value the 16-bit field can hold.
void RaiseProgress(CBushou* officer, int amount) {
    const int rise = amount * 12 / 100;
    std::int16_t& progress = officer->missionValue[0];
    const int base = progress < 0 ? 0 : progress;
    progress = static_cast<std::int16_t>(std::min(base + rise, kProgressMax));
}

const char* HouseName(int house) { return GetHouseName(house); }

// Read as a signed word, so 65535 becomes -1 and fails the lower bound of both pools.
int ItemRank(const CItem& item) { return static_cast<std::int16_t>(item.valueA); }

// An item can turn up only while it has neither a city nor an owning officer. The flag codeD
// splits the rest into two pools without overlap: clear with a rank of 0 to 80 for the first, set
// with a rank of 0 to 30 for the second.
bool ItemQualifies(const CItem& item, bool firstPool, int age) {
    if (item.itemKind >= kItemTypes || ReadCityId(item.codeI) >= 0 || ReadBushouId(item.ownerId) >= 0) return false;
    if (item.holdState == kFixedItem || item.codeE == 0) return false;
    if (item.itemKind == kAdultItem && age < kAdultAge) return false;
    const int rank = ItemRank(item);
    if (firstPool) return item.codeD == 0 && rank >= 0 && rank <= 80;
    return item.codeD != 0 && rank >= 0 && rank <= 30;
}

// One draw decides whether anything is found, a second one which pool is searched; in both, a
// value below 20 is the rarer outcome.
void FindItem(CBushou* officer, int id) {
    if (SeededRandom(100, 1, id, 0, 0, 0, 0) >= kFindBelow) return;
    const bool firstPool = SeededRandom(100, 1, id, 1, 0, 0, 0) < kFindBelow;
    const int age = GetBushouAge(officer);
    std::vector<CItem*> pool;
    for (CItem& item : GetGameData().items)
        if (item.id < CItem::kCount && ItemQualifies(item, firstPool, age)) pool.push_back(&item);
    // An empty pool ends the search without a word; the other pool is not tried, and the index
    // draw below needs a size above 0.
    if (pool.empty()) return;
    CItem* item = pool[static_cast<std::size_t>(SeededRandom(static_cast<int>(pool.size()), 1, id, 0, 0, 0, 0))];
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(id, 0);
    m.SetItemArg(item->id, 0);
    m.SetStringArg(HouseName(kHouseItem), 0);
    CMessageWin& win = GetMessageWin();
    win.ShowSpeakerMessage(id, GetMessage(kMsgItem));
    win.CloseMessage(true);
    // The transfer writes the history and shows its own message about the item's effect, so it
    // waits until the finding message is closed.
    ChangeItemOwner(item, id, -1, -1, true, true);
}

}  // namespace

int GetBehaviorHouse(const CBushouBehavior& action) { return action.paramByte[0]; }
void SetBehaviorHouse(CBushouBehavior& action, int house) {
    // The field is a byte, so 260 would wrap to 4 and pass for the item house. It is stored as 255
    // instead, which RunHouseReward turns away as not below 40.
    action.paramByte[0] = static_cast<std::uint8_t>(house >= 0 && house < 256 ? house : 255);
}
int GetBushouWorkProgress(const CBushou& officer) { return officer.missionValue[0]; }

void RunHouseReward(const CBushouBehavior* action) {
    if (action == nullptr || action->kind >= CBushouBehavior::kKindCount) return;
    CBushou* officer = FindBushou(action->GetBushouId(0));
    if (officer == nullptr || GetBushouPositionIndex(officer) > 12) return;
    const int house = GetBehaviorHouse(*action);
    if (house >= kHouseCount) return;
    if (action->kind == 0) RunShijouHouseReward(officer, house);
    else if (action->kind == 1) RunNouchiHouseReward(officer, house);
}

void RunShijouHouseReward(CBushou* officer, int house) {
    const int id = ReadOwnBushouId(officer);
    if (id < 0) return;
    const bool isPlayer = IsPlayerBushouRecord(officer);
    if (house == kHouseItem) {
        if (isPlayer) FindItem(officer, id);
        return;
    }
    if (house != kHouseGold) return;
    const int amount = SeededRandom(100, 1, 0, 0, 0, 0, 0) + 50;
    CMessageManager& m = GetMessageManager();
    if (isPlayer) {
        PlaySe(kSeReward);
        m.ClearArgs();
        m.SetNumberArg(amount, 0);
        m.SetStringArg(HouseName(kHouseGold), 0);
        CMessageWin& win = GetMessageWin();
        const bool keep = win.AskYesNo(GetMessage(kMsgKeepGold));
        win.CloseMessage(true);
        // Kept gold goes to the player's money alone, without work progress or a history entry. A
        // refusal falls through to the city, the same way as for other officers.
        if (keep) {
            GetGameData().player.AddMoney(amount);
            return;
        }
    }
    CCity* city = FindBushouHomeCity(officer);
    if (city == nullptr) return;
    // AddGold's result serves as the new stock, so subtracting the old one gives what really went
    // in. Progress and history use this difference, not the amount drawn.
    const int before = std::clamp(city->kin, 0, CCity::kStockMax);
    const int added = city->AddGold(amount) - before;
    if (added <= 0) return;
    RaiseProgress(officer, added);
    if (isPlayer) {
        // This message gets the city's whole stock after the gift, while the history entry further
        // down gets the part added. Both use number slot 0, hence the new clearing.
        m.ClearArgs();
        m.SetNumberArg(city->kin, 0);
        m.SetBushouArg(id, 0);
        CMessageWin& win = GetMessageWin();
        win.ShowMessage(GetMessage(kMsgCityGold));
        win.CloseMessage(true);
    }
    m.ClearArgs();
    m.SetBushouArg(id, 0);
    m.SetStringArg(HouseName(kHouseGold), 0);
    m.SetNumberArg(added, 0);
    int x = 0;
    int z = 0;
    GetCityMapPosition(city->id, &x, &z);
    (void)AddBushouJishouEntry(GetGameData().GetDayCount(), id, GetMessage(kHistGold), x, z);
}

void RunNouchiHouseReward(CBushou* officer, int house) {
    const int id = ReadOwnBushouId(officer);
    CCity* city = FindBushouHomeCity(officer);
    if (id < 0 || house != kHouseFood || city == nullptr) return;
    const int food = std::clamp(city->hyourou, 0, CCity::kStockMax);
    // Unlike gold, food is cut to the free room before it is added. With room for 40 and 110
    // drawn, 40 is added and progress rises by 40 * 12 / 100 = 4; a full city ends at the next
    // line.
    const int amount = std::min(SeededRandom(100, 1, 1, 1, 0, 0, 0) + 50, CCity::kStockMax - food);
    if (amount <= 0) return;
    city->AddFood(amount);
    RaiseProgress(officer, amount);
    CMessageManager& m = GetMessageManager();
    if (IsPlayerBushouRecord(officer)) {
        PlaySe(kSeReward);
        m.ClearArgs();
        m.SetCityArg(city->id, 0);
        m.SetNumberArg(amount, 0);
        m.SetStringArg(HouseName(kHouseFood), 0);
        CMessageWin& win = GetMessageWin();
        win.ShowMessage(GetMessage(kMsgFood));
        win.CloseMessage(true);
    }
    // Food is entered in the history of the officer's force, whereas gold goes into the officer's
    // own.
    m.ClearArgs();
    m.SetBushouArg(id, 0);
    m.SetStringArg(HouseName(kHouseFood), 0);
    m.SetNumberArg(amount, 0);
    int x = 0;
    int z = 0;
    GetCityMapPosition(city->id, &x, &z);
    (void)AddForceJishouEntry(GetGameData().GetDayCount(), GetBushouForceId(officer), GetMessage(kHistFood), x, z);
}
