/*
 * Reads the game data's town table for the town views: an id becomes a record, and a record yields
 * its kind classes, its name or its share holders. The game data itself is only read. The share
 * list is gathered, merged and ordered in a local vector and written out only once it is known to
 * hold something, so a false return leaves the caller's list and count untouched.
 */
#include "screens/town_record_helpers.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/city_values.h"
#include "rules/player.h"
#include "text/text_getters.h"

namespace {

constexpr int kTownForceCount = 60;
constexpr int kTownPlaceCount = 2500;
constexpr int kTownFirstClasses = 6;
constexpr int kTownSecondClasses = 3;
constexpr int kTownShareFull = 100;

}  // namespace

void TownInfoRef::Update() {
    if (townId >= 0 && townId < CTown::kCount) {
        record = &GetGameData().towns[static_cast<std::size_t>(townId)];
        return;
    }
    // A town that is gone shows nothing, rather than what the last one showed.
    townId = -1;
    record = nullptr;
}

bool GetTownKindClasses(const CTown& town, std::int32_t* first, std::int32_t* second) {
    if (first == nullptr) return false;
    *first = -1;
    if (second != nullptr) *second = -1;
    if (town.scenarioCode >= CTownKind::kCount) return true;
    const CTownKind& kind = GetGameData().townKinds[town.scenarioCode];
    *first = kind.codeA < kTownFirstClasses ? kind.codeA : -1;
    if (second != nullptr) *second = kind.codeB < kTownSecondClasses ? kind.codeB : -1;
    return true;
}

const char* GetTownDisplayName(const CTown& town) {
    const char* name = town.GetName();
    if (name != nullptr && name[0] != '\0') return name;
    if (town.scenarioWord < kTownPlaceCount) return GetPlaceName(town.scenarioWord);
    return nullptr;
}

bool GetTownShareList(const CTown* town, TownShareList* out, std::int32_t* count) {
    if (town == nullptr) return false;
    std::vector<STownShare> list;
    for (std::size_t slot = 0; slot < kTownShareSlots; ++slot) {
        const int force = town->shareCityId[slot];
        if (force >= kTownForceCount) continue;
        // Each slot becomes a fraction, capped before the summing: 45 gives 0.45 and 130 gives
        // 1.0. A slot with share 0 still makes its force a holder.
        const float share = static_cast<float>(std::min<int>(town->share[slot], kTownShareFull)) / kTownShareFull;
        const auto at = std::find_if(list.begin(), list.end(), [force](const STownShare& e) { return e.force == force; });
        if (at != list.end()) {
            at->share += share;
        } else {
            list.push_back({force, share});
        }
    }
    if (list.empty()) return false;

    // By force, then by share from the largest; the town city's owner and then the player's
    // force go to the front.
    SortTownSharesByForce(list);
    SortTownSharesByShare(list);
    MoveTownShareForceFirst(list, GetCityForceIdById(town->cityId));
    const int player = GetPlayerBushouId();
    MoveTownShareForceFirst(list, player >= 0 ? GetBushouForceIdById(static_cast<std::uint32_t>(player)) : -1);

    // The first stays first; the rest are written from the back.
    if (out != nullptr) {
        const std::size_t n = list.size();
        (*out)[0] = list[0];
        // The four slots keep n within the four places of out; places from n on keep their old
        // contents. With {P, X, Y, Z} in the list, out gets {P, Z, Y, X}.
        for (std::size_t i = 1; i < n; ++i) (*out)[i] = list[n - i];
    }
    if (count != nullptr) *count = static_cast<std::int32_t>(list.size());
    return true;
}
