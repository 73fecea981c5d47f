/*
 * Gives every city the chance of one new facility in each of its four groups. Three groups measure
 * a development value in steps of 1000, and the fourth counts the training steps its troops have
 * reached. Either way Build asks for the kind through a dialog, marks a slot as built and lets
 * Announce tell the player if the city concerns him. While a field battle runs, the cities the
 * player decides for are passed over entirely.
 */
#include "turn/city_facilities.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "app/city_presentation.h"
#include "data/game.h"
#include "dialogs/house_gain.h"
#include "march/target_func.h"
#include "rules/bushou_getters.h"
#include "rules/city_values.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "turn/city_notices.h"

namespace {

constexpr int kKindCount = 40;
constexpr int kStep = 1000;
constexpr int kTrainingGroup = 3;
constexpr std::uint32_t kBusyFlags = CPlaceFunc::kFighting | CPlaceFunc::kBesieged;
constexpr std::array<int, 4> kGroupLabels{505, 506, 507, 1369};
constexpr int kSeGoodNews = 8;
constexpr int kMsgShown = 10378;
constexpr int kMsgHistory = 10379;

// Two parallel arrays of one group: index i in both is the same slot. They point into the city
// record, so a write through them changes the city.
struct SGroupSlots {
    std::array<std::uint8_t, CCity::kHouseSlots>* kind;
    std::array<std::uint8_t, CCity::kHouseSlots>* built;
};

SGroupSlots Slots(CCity& city, int group) {
    switch (group) {
        case 0: return {&city.shougyouHouseId, &city.shougyouHouseLevel};
        case 1: return {&city.nougyouHouseId, &city.nougyouHouseLevel};
        case 2: return {&city.bunkaHouseId, &city.bunkaHouseLevel};
        default: return {&city.extraHouseId, &city.extraHouseLevel};
    }
}

// Meant for groups 0 to 2. The stored value is capped before the town bonus is added, and the sum
// is clamped again, so a value already at the cap gains nothing from the bonus.
int GroupValue(const CCity& city, int group) {
    switch (group) {
        case 0: return std::clamp(std::min<int>(city.shougyou, CCity::kDevelopMax) + GetCityTownShougyouBonus(&city), 0, CCity::kDevelopMax);
        case 1: return std::clamp(std::min<int>(city.nougyou, CCity::kDevelopMax) + GetCityTownNougyouBonus(&city), 0, CCity::kDevelopMax);
        default: return std::min<int>(city.bunka, CCity::kDevelopMax);
    }
}

// The player's officer decides for the city by his post: its governor, one of its key retainers,
// the leader of its corps or the ruler of its force.
bool PlayerHoldsCity(const CCity& city, int player) {
    if (player < 0) return false;
    if (city.GetTaishuId() == player || GetCityGundanLeaderId(&city) == player || GetCityRulerId(&city) == player) return true;
    for (unsigned k = 0; k < 3; ++k) {
        if (city.GetJuushinId(k) == player) return true;
    }
    return false;
}

void Announce(CCity& city, int group, int kind, int slot) {
    const CBushou* player = GetPlayerBushou();
    const int playerId = GetPlayerBushouId();
    const int cityId = city.GetId();
    // The player's home city counts as his own only while his force holds it. A ruler or corps
    // leader who lives elsewhere gets the sound and the message, but no map show and no history
    // entry.
    const bool own = player != nullptr && GetBushouForceId(player) >= 0 && GetBushouForceId(player) == GetCityForceId(&city) &&
                     ReadCityId(player->cityId) == cityId;
    const bool concerned = own || (playerId >= 0 && (GetCityRulerId(&city) == playerId || GetCityGundanLeaderId(&city) == playerId));
    if (!concerned) return;
    auto setArgs = [cityId, group, kind]() {
        SetCityMessageArgs(cityId);
        CMessageManager& m = GetMessageManager();
        m.SetStringArg(GetSystemText(kGroupLabels[static_cast<std::size_t>(group)]), 0);
        m.SetStringArg(GetHouseName(kind), 1);
    };
    if (own) {
        ShowCityOnMap(cityId, kind, slot);
        setArgs();
        AddCityHistoryEntry(cityId, kMsgHistory);
    }
    // The history entry above is already written by now, so a field battle holds back only the
    // sound and the message.
    if (IsFieldBattleRunning()) return;
    (void)PlaySe(kSeGoodNews);
    // Needed here as well, since the first setting is skipped for a city that is not the player's
    // own.
    setArgs();
    ShowStepMessage(kMsgShown);
}

// The chosen kind marks the first slot of the group that holds it unbuilt; a kind outside 0-39
// builds nothing.
void Build(CCity& city, int group) {
    const int kind = RunHouseGainDialog(city.GetId(), group);
    if (kind < 0 || kind >= kKindCount) return;
    const SGroupSlots slots = Slots(city, group);
    for (std::size_t i = 0; i < CCity::kHouseSlots; ++i) {
        // Only the first match is marked, so a kind held in two slots takes two gains. If no
        // unbuilt slot holds the kind, nothing is built or announced.
        if ((*slots.kind)[i] == kind && (*slots.built)[i] == 0) {
            (*slots.built)[i] = 1;
            Announce(city, group, kind, static_cast<int>(i));
            return;
        }
    }
}

void ProgressValueGroup(CCity& city, int group, bool busy) {
    const SGroupSlots slots = Slots(city, group);
    int valid = 0;
    int built = 0;
    for (std::size_t i = 0; i < CCity::kHouseSlots; ++i) {
        // A kind byte of 40 or more marks a slot that is not in use; it counts neither as valid
        // nor as built.
        if ((*slots.kind)[i] >= kKindCount) continue;
        ++valid;
        if ((*slots.built)[i] != 0) ++built;
    }
    if (built >= valid || busy) return;
    const int value = GroupValue(city, group);
    bool mayBuild = false;
    // Facility n needs a value of n * 1000, at least n valid slots and fewer than n built. With
    // value 2300, three valid slots and one built, n = 2 passes; with two built, n = 3 would need
    // 3000 and nothing is gained.
    for (int n = 1; n <= 4; ++n) mayBuild = mayBuild || (value >= n * kStep && valid >= n && built <= n - 1);
    if (mayBuild) Build(city, group);
}

// Each of the three troop kinds counts one step at 1000 and a second at 2000. Training of 2100,
// 1000 and 900 reaches 2 + 1 + 0 = 3 steps, so the group may build while fewer than three slots
// are built. Unlike the value groups, this one goes on while the city is fighting or besieged.
void ProgressTrainingGroup(CCity& city) {
    int reached = 0;
    for (int troop = 0; troop < 3; ++troop) {
        const int training = GetCityJukuren(&city, troop);
        reached += (training >= kStep ? 1 : 0) + (training >= 2 * kStep ? 1 : 0);
    }
    const SGroupSlots slots = Slots(city, kTrainingGroup);
    const auto built = std::count_if(slots.built->begin(), slots.built->end(), [](std::uint8_t b) { return b != 0; });
    if (reached > 0 && built < reached) Build(city, kTrainingGroup);
}

}  // namespace

void ProgressCityFacilities() {
    const int player = GetPlayerBushouId();
    for (CCity& city : GetGameData().cities) {
        if (IsFieldBattleRunning() && PlayerHoldsCity(city, player)) continue;
        // A negative id is replaced by kCount rather than cast to a huge index. A null place
        // counts as not busy.
        const CPlaceFunc* place = GetPlaceFunc(city.GetId() >= 0 ? static_cast<std::uint32_t>(city.GetId()) : CPlaceFunc::kCount);
        const bool busy = place != nullptr && (place->flags & kBusyFlags) != 0;
        for (int group = 0; group < kTrainingGroup; ++group) ProgressValueGroup(city, group, busy);
        ProgressTrainingGroup(city);
    }
}
