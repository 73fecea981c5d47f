// A sortie plan that a test holds where the open sortie dialog would be: while open, the dialog's
// link answers the city plates from it (the city's force, the named leader or else the governor,
// the soldiers, the two flags; nothing changes while locked) and notes each composition asked.
// Closed, the link is empty, as with no dialog.
#pragma once

#include <algorithm>
#include <vector>

#include "dialogs/sortie_dialog_link.h"
#include "rules/city_values.h"
#include "rules/record_ids.h"

namespace zorel::test {

struct SortiePlanEntry {
    int city = -1;
    int soldiers = 0;
    int leader = -1;  // -1: the city's governor leads
    bool involved = false;
    bool commands = false;
};

class SortiePlanLink {
public:
    SortiePlanLink() { ResetSortieDialogLink(); }
    ~SortiePlanLink() { ResetSortieDialogLink(); }
    SortiePlanLink(const SortiePlanLink&) = delete;
    SortiePlanLink& operator=(const SortiePlanLink&) = delete;

    void SetOpen(bool open) {
        ResetSortieDialogLink();
        if (!open) return;
        SSortieDialogLink& link = GetSortieDialogLink();
        link.cityInfo = [this](int city, SSortieCityInfo* info, bool* editable) {
            if (editable != nullptr) *editable = false;
            const SortiePlanEntry* entry = Find(city);
            if (entry == nullptr) return false;
            const CCity* record = FindCity(city);
            info->forceId = GetCityForceId(record);
            info->commanderId = entry->leader;
            if (info->commanderId < 0 && record != nullptr) info->commanderId = ReadBushouId(record->taishuId);
            info->soldiers = entry->soldiers;
            info->playerInvolved = entry->involved;
            info->playerCommands = entry->commands;
            if (editable != nullptr) *editable = !locked;
            return true;
        };
        link.removeArmy = [this](int city) {
            if (!locked) std::erase_if(plan, [city](const SortiePlanEntry& e) { return e.city == city; });
        };
        link.openComposition = [this](int city) {
            edits.push_back(city);
            return false;
        };
        link.citySoldiers = [this](int city) {
            const SortiePlanEntry* entry = Find(city);
            return entry != nullptr ? entry->soldiers : 0;
        };
    }

    bool locked = false;
    std::vector<SortiePlanEntry> plan;
    std::vector<int> edits;

private:
    [[nodiscard]] const SortiePlanEntry* Find(int city) const {
        if (city < 0) return nullptr;
        const auto at = std::find_if(plan.begin(), plan.end(), [city](const SortiePlanEntry& e) { return e.city == city; });
        return at != plan.end() ? &*at : nullptr;
    }
};

}  // namespace zorel::test
