/*
 * Works out which technologies of a city can be chosen and keeps the answer as a plain record.
 * Fill starts from Clear, picks one tier from the level and the number of completed slots, and
 * gives the occupied slots their states. The getters look the city up again, so they follow its
 * current governor.
 */
#include "dialogs/city_tech_choice.h"

#include <cstddef>

#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

namespace {

constexpr int kLevels = 4;
constexpr int kFaceVariant = 0;
constexpr int kEmptyText = 648;
// The first and last selectable slot of each tier; tier 0 selects none.
constexpr std::array<int, 4> kLow{12, 0, 4, 8};
constexpr std::array<int, 4> kHigh{12, 3, 7, 11};
constexpr int kStyleCompleted = 13;
constexpr int kStylePassedOver = 12;
constexpr int kStylePlain = 9;

}  // namespace

void CCityTechChoice::Clear() {
    city = -1;
    level = 0;
    tech.fill(-1);
    state.fill(kNoTech);
    chosen = -1;
}

void CCityTechChoice::Fill(int cityId) {
    Clear();
    const CCity* record = FindCity(cityId);
    if (record == nullptr) return;
    city = cityId;
    level = record->hanei < kLevels ? record->hanei : -1;
    int completed = 0;
    for (unsigned i = 0; i < kSlots; ++i) completed += record->GetTechDone(i) != 0 ? 1 : 0;
    // With level 1 and 3 completed, tier 2 opens: unfinished slots 0 to 3 are passed over, 4 to 7
    // selectable, 8 to 11 locked.
    const std::size_t tier = level < 1 ? 0 : completed < 2 ? 1 : completed < 4 ? 2 : 3;
    for (std::size_t i = 0; i < kSlots; ++i) {
        const int id = record->techId[i];
        // An empty slot keeps the -1 and kNoTech from Clear.
        if (id >= CCityTech::kCount) continue;
        tech[i] = id;
        const int slot = static_cast<int>(i);
        if (record->techDone[i] != 0) {
            state[i] = kCompleted;
        } else if (slot < kLow[tier]) {
            state[i] = kPassedOver;
        } else if (slot <= kHigh[tier]) {
            state[i] = kSelectable;
        } else {
            state[i] = kLocked;
        }
    }
}

int CCityTechChoice::GetGovernorFace() const {
    const CCity* record = FindCity(city);
    const int governor = record != nullptr ? record->GetTaishuId() : -1;
    return governor >= 0 ? GetBushouKaoIdById(static_cast<std::uint32_t>(governor), kFaceVariant) : -1;
}

bool CCityTechChoice::IsGovernorNotPlayer() const {
    const CCity* record = FindCity(city);
    return record == nullptr || record->GetTaishuId() < 0 || record->GetTaishuId() != GetPlayerBushouId();
}

const char* CCityTechChoice::GetTechLabel(int slot, int* style) const {
    const bool inRange = slot >= 0 && slot < kSlots;
    const int s = inRange ? state[static_cast<std::size_t>(slot)] : kNoTech;
    if (style != nullptr) *style = s == kCompleted ? kStyleCompleted : s == kPassedOver ? kStylePassedOver : kStylePlain;
    const int id = inRange ? tech[static_cast<std::size_t>(slot)] : -1;
    return id >= 0 ? GetCityTechName(id) : GetSystemText(kEmptyText);
}
