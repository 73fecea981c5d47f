/*
 * Shows forces in the shared list and turns a city picked on the map into a chosen force. Open
 * hides the list, offers the map and takes the officer counts; Run then decides between map and
 * list. Sorting and cell texts both pass their context through ForceListReference, so the order
 * matches the relation values shown when list and line contexts agree.
 */
#include "lists/force_list.h"

#include "data/city.h"
#include "data/force.h"
#include "lists/map_city_choice.h"
#include "rules/record_ids.h"
#include "rules/city_values.h"
#include "text/text_tables.h"

namespace {

constexpr std::int16_t kForceListPresets[kForceListTabCount][kIchiranColumnCount] = {
    {8, 10, 11, 26, 30, 32, 33, 34, 35, -1, -1, -1, -1, -1, -1, -1, -1},
    {8, 17, 18, 15, 19, 20, 21, 22, 16, 36, -1, -1, -1, -1, -1, -1, -1},
    {8, 26, 27, 28, 29, 30, 31, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {8, 7, 12, 13, 14, 37, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {8, 3, 4, 5, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};
constexpr int kForceListTabLabels[kForceListTabCount] = {793, 1028, 796, 797, 554};
constexpr int kForceListOtherTabLabel = 808;

// The provider's reference for the player's force.
int ForceListReference(int context) { return context >= 0 ? context : CForce::kCount; }

}  // namespace

const char* GetForceTabLabel(int tab) {
    return GetSystemText(tab >= 0 && tab < kForceListTabCount ? kForceListTabLabels[tab] : kForceListOtherTabLabel);
}

int SForceListTraits::PresetColumn(int tab, int index) {
    if (tab < 0 || tab >= kPresetCount || index < 0 || index >= kIchiranColumnCount) return -1;
    return kForceListPresets[tab][index];
}

const char* SForceListTraits::Value(int column, const CForce* force) {
    // No line stands behind this call, so relation columns measure against the player's force,
    // whatever context a line has.
    return GetForceColumnValue(column, force, nullptr, CForce::kCount);
}

void SForceListTraits::SetSortState(int column, int direction, int context) {
    SetForceSortState(column, direction, ForceListReference(context));
}

// Null and ids from kCount up give -1, which callers must not take for a force.
int SForceListTraits::RecordId(const CForce* force) { return force != nullptr && force->id < CForce::kCount ? force->id : -1; }

const char* CIchiranForceListLine::CellText(int column) {
    int key = 0;
    return GetForceColumnValue(column, row.record, &key, ForceListReference(columnContext));
}

void CIchiranForceList::Open() {
    // The base open comes first and the hiding after it, so the list stays unseen while the map
    // may still be chosen. mapPickEnabled is read here, so a caller must set it before Open.
    Base::Open();
    SetVisible(false);
    if (mapPickEnabled) {
        OfferMapButton(*this);
    }
    CountForceBushou();
}

void CIchiranForceList::SetTabs() { SetTabList({0, 1, 2, 3, 4}); }

void CIchiranForceList::PickOnMap() {
    PickRowCitiesOnMap(*this, kMapChoiceCityKind, [](const CForce* force) { return GetOfficerHomeCity(force->rulerId); });
}

void CIchiranForceList::CheckRowOfCity(int cityId) {
    const int force = GetCityForceIdById(cityId);
    // Without this test a city with no force, at -1, would match a row whose RecordId is also -1.
    if (force < 0 || force >= CForce::kCount) return;
    for (const Row& row : rows) {
        if (SForceListTraits::RecordId(row.record) != force) continue;
        checkedRecords.push_back(row.record);
        return;
    }
}

bool CIchiranForceList::Run(bool ownsFilterArg, bool animate) { return RunListWithMapFirst(*this, ownsFilterArg, animate); }

void RunForceListView(const std::vector<int>& forceIds) {
    std::vector<CForce*> forces;
    for (const int id : forceIds)
        if (CForce* force = FindForce(id)) forces.push_back(force);
    CIchiranForceList list;
    // Cleared before Open, which would otherwise offer the map button.
    list.mapPickEnabled = false;
    list.Open();
    list.SetRows(forces);
    list.SetMode(kIchiranModeView);
    list.SetTabs();
    list.columnContext = -1;
    // CellText reads the line's own context, not the list's, so both are set before the refresh.
    for (CIchiranForceListLine& line : list.lineObjects) line.columnContext = -1;
    list.RefreshLines();
    list.RefreshLines();
    (void)list.Run(true, true);
    list.Close();
}
