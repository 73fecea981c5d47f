// Stand-in until the sortie dialog is built.
#include "dialogs/provisional_sortie_preview.h"

#include <algorithm>

#include "rules/city_values.h"
#include "rules/record_ids.h"

namespace {

// Bounds both the plan's length and the city ids that can be edited, 0 to 59.
constexpr int kSortiePlanCities = 60;

// A closed dialog hides its entries without erasing them. The result points into the plan's
// vector, so adding or erasing entries can invalidate it.
const SShutsujinPlanEntry* FindPlanEntry(const SShutsujinDialogState& state, int city) {
    if (!state.open || city < 0) return nullptr;
    // The plan is a public vector that can be filled past the limit; entries from index 60 on are
    // ignored.
    const std::size_t count = std::min<std::size_t>(state.plan.size(), kSortiePlanCities);
    for (std::size_t n = 0; n < count; ++n)
        if (state.plan[n].city == city) return &state.plan[n];
    return nullptr;
}

}  // namespace

SShutsujinDialogState& GetShutsujinDialogState() {
    static SShutsujinDialogState state;
    return state;
}

void ResetShutsujinDialogState() { GetShutsujinDialogState() = SShutsujinDialogState{}; }

bool GetShutsujinCityPreview(int city, SShutsujinCityPreview* preview, bool* editable) {
    const SShutsujinDialogState& state = GetShutsujinDialogState();
    const SShutsujinPlanEntry* entry = FindPlanEntry(state, city);
    // Both outputs are reset before the entry is tested, so a false return leaves nothing of a
    // city asked about earlier. Either pointer may be null.
    if (preview != nullptr) *preview = SShutsujinCityPreview{};
    if (editable != nullptr) *editable = false;
    if (entry == nullptr) return false;
    if (preview != nullptr) {
        const CCity* record = FindCity(city);
        preview->forceId = GetCityForceId(record);
        preview->leaderId = ReadBushouId(static_cast<std::int16_t>(entry->leader));
        // The governor steps in only when the entry's leader reads as negative and the city has a
        // record.
        if (preview->leaderId < 0 && record != nullptr) preview->leaderId = ReadBushouId(record->taishuId);
        preview->troops = std::max(entry->soldiers, 0);
        preview->playerControlled = entry->playerControlled;
        preview->playerInArmy = entry->playerInArmy;
    }
    if (editable != nullptr) *editable = !state.locked;
    return true;
}

void RemoveShutsujinCity(int city) {
    SShutsujinDialogState& state = GetShutsujinDialogState();
    if (!state.open || state.locked) return;
    // Erases every entry of the city; the refresh is counted even when none matched.
    std::erase_if(state.plan, [city](const SShutsujinPlanEntry& entry) { return entry.city == city; });
    ++state.refreshes;
}

void EditShutsujinCity(int city) {
    SShutsujinDialogState& state = GetShutsujinDialogState();
    if (!state.open || city < 0 || city >= kSortiePlanCities) return;
    state.edits.push_back(city);
    // A repeated edit finds the entry and adds no second one. With 60 entries in the plan the edit
    // is still recorded, but the city gets no entry.
    if (FindPlanEntry(state, city) == nullptr && state.plan.size() < static_cast<std::size_t>(kSortiePlanCities))
        state.plan.push_back(SShutsujinPlanEntry{city, 0, -1, 0, 0});
    ++state.refreshes;
}

int GetShutsujinCitySoldiers(int city) {
    const SShutsujinPlanEntry* entry = FindPlanEntry(GetShutsujinDialogState(), city);
    return entry != nullptr ? entry->soldiers : 0;
}
