/*
 * Lets the player pick a city from a plain list or on the map, then shows it in a list with four
 * detail pages and a button for its officers. The browse hands these steps to RunInfoBrowse, and
 * the pass object carries the picked city, the rows and the scroll position between them. A second
 * entry skips the picking and opens the detail list on one city. The tabs change the page the pane
 * paints, while the list keeps its single column of names.
 */
#include "lists/info_city_list.h"

#include <array>
#include <memory>

#include "battle/war_mode.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "dialogs/top_dlg_text.h"
#include "lists/info_bushou_list.h"
#include "lists/map_city_choice.h"
#include "rules/record_ids.h"
#include "text/text_tables.h"
#include "ui/toolkit/window_layers.h"

namespace {

// The index is the page number, which is also the tab id given out in SetTabs and the number the
// pane tests, so the order must not change alone.
constexpr int kInfoCityTabLabels[4] = {793, 834, 1079, 1545};
constexpr int kInfoCityNameColumn = 1;
constexpr int kInfoCityKeyGuide = 40;
constexpr int kInfoCityPageCount = 4;

bool InfoCityValid(const CCity* city) { return city != nullptr && SCityListTraits::RecordId(city) >= 0; }

// The map choice is not offered while a battle runs.
bool InfoCityMapAllowed() {
    // Without a war mode, or with one in another state than running, the map stays on offer.
    const CWarMode* war = GetWarMode();
    return war == nullptr || war->state != kWarStateRun;
}

// The plain city list of a browse pass (or the map's choice); true when the player picked a city.
bool InfoCityPick(SInfoBrowsePass<CCity>& pass, bool* mapFirst) {
    // The list lives for one pass; what must outlast it is copied into the pass and mapFirst
    // before the return.
    CIchiranCityList list;
    list.topLevel = false;
    list.ownsFilter = false;
    list.sharesScreenState = true;
    list.switchesLayers = false;
    if (pass.callerGaveFlag) list.closeButtonKinds = {17, 22};
    list.mapPickEnabled = InfoCityMapAllowed();
    list.mapFirst = *mapFirst;
    list.Open();
    ShowInfoListGuide(GetInfoBrowseKind(EInfoListKind::City).guideTextId);
    ClearInfoListCaption();
    list.SetRows(pass.working);
    list.SetMode(kIchiranModeSingle);
    list.SetTabs();
    for (CIchiranCityListLine& line : list.lineObjects) line.cellTextHook = &GetTopDlgCityParamText;
    list.RefreshLines();
    // The city picked earlier is brought into view first, then the stored scroll position is
    // applied.
    if (InfoCityValid(pass.picked)) list.ScrollToRecord(pass.picked);
    RestoreInfoListScroll(list, pass.scrollPosition);
    list.chainFlag = pass.flag;
    bool onMap = false;
    if (ShouldOfferMapFirst(list.mapFirst, list.mapPickEnabled)) {
        // The map choice runs while the list is not yet shown. If it sets endNow, the modal run is
        // skipped and the choice is read below just as after a run; otherwise the list opens as
        // usual.
        list.PickOnMap();
        onMap = list.endNow;
    }
    if (!onMap) {
        list.SetVisible(true);
        (void)list.RunModal(false, !pass.callerGaveFlag);
    }
    *mapFirst = list.mapFirst;
    list.Close();
    CCity* chosen = list.GetChosen();
    // Leaving without a choice keeps the pass's city, rows and scroll position as they were,
    // though mapFirst has already been handed back.
    if (!InfoCityValid(chosen)) return false;
    // A choice made on the map has no list position to come back to, so -1 is stored.
    pass.scrollPosition = onMap ? -1 : static_cast<int>(list.scrollBar.position);
    list.GetRowRecords(&pass.working);
    pass.picked = chosen;
    return true;
}

// Serves both the pane button and the browse's related step. Either may pass -1 for no city; the
// officer list is then run with no rows.
void InfoCityRunOfficers(int cityId, std::uint8_t* chainFlag) {
    std::vector<CBushou*> officers;
    CollectCityBushou(cityId, &officers);
    SInfoBrowseArgs args;
    args.chainFlag = chainFlag;
    args.ownsFilter = false;
    RunInfoIchiranBushouList(officers, args);
}

}  // namespace

// An id outside 0-3 and a missing text both give an empty string, so callers need no null test.
const char* GetInfoCityTabLabel(int tab) {
    if (tab < 0 || tab >= kInfoCityPageCount) return "";
    // Read from the tables each time: a label kept from tables since released would point into
    // freed text.
    const char* label = GetSystemText(kInfoCityTabLabels[static_cast<std::size_t>(tab)]);
    return label != nullptr ? label : "";
}

const SInfoBrowseKind& CInfoIchiranCityList::Kind() const { return GetInfoBrowseKind(EInfoListKind::City); }

SViewRect CInfoIchiranCityList::PaneButtonRect(int /*index*/) const { return SViewRect{16, 544, 68, 28}; }

void CInfoIchiranCityList::UpdatePaneButtons() {
    const int city = GetCheckedCityId();
    // With no city checked the button keeps its last state.
    if (city < 0) return;
    std::vector<CBushou*> officers;
    // Uses the same collection as the button's own list, so the button is enabled exactly when
    // that list would have rows.
    CollectCityBushou(city, &officers);
    paneButtons[0].SetEnabled(!officers.empty());
}

void CInfoIchiranCityList::RunPaneButtonInPlace(int button) {
    if (button == kInfoCityOfficersButton) InfoCityRunOfficers(GetCheckedCityId(), chainFlag);
}

// The pane needs no call here, because PaintPane reads the selected tab itself; just the lines are
// refreshed.
void CInfoIchiranCityList::OnTabChanged() {
    const int page = GetSelectedTabId();
    if (page < 0) return;
    ShowTabColumns(page);
    RefreshLines();
}

void CInfoIchiranCityList::Setup(const std::vector<CCity*>& cities) {
    SetRows(cities);
    SetMode(kIchiranModeMark);
    // The other kinds' key guide of the map screen's texts.
    keyGuide.SetText(GetMapScreenText(kInfoCityKeyGuide));
    SetLineWidth(kInfoCityLineWidth);
    SetTabs();
    ShowTabColumns(0);
    for (CIchiranCityListLine& line : lineObjects) line.cellTextHook = &GetTopDlgCityParamText;
    RefreshLines();
}

void CInfoIchiranCityList::SetTabs() {
    std::array<const char*, kIchiranTabCount> labels{};
    // Slots beyond the four pages stay at -1, so a search for a page cannot hit them.
    tab.tabIds.fill(-1);
    for (int i = 0; i < kInfoCityPageCount; ++i) {
        tab.tabIds[static_cast<std::size_t>(i)] = i;
        labels[static_cast<std::size_t>(i)] = GetInfoCityTabLabel(i);
    }
    tab.SetTabLabels(kInfoCityPageCount, labels.data());
}

// Searches the ids stored by SetTabs instead of taking the page for an index. The focus is cleared
// only once a tab is found.
void CInfoIchiranCityList::SelectTabById(int page) {
    for (int i = 0; i < tab.GetTabCount(); ++i) {
        if (tab.tabIds[static_cast<std::size_t>(i)] != page) continue;
        GetWindowLayers().ClearFocus();
        tab.SelectTab(i);
        return;
    }
}

void CInfoIchiranCityList::ShowTabColumns(int page) {
    shownTabId = page;
    std::array<std::int32_t, kIchiranColumnCount> ids{};
    ids.fill(-1);
    ids[0] = kInfoCityNameColumn;
    SetColumns(ids.data(), 1);
}

int CInfoIchiranCityList::GetSelectedTabId() const {
    const int index = tab.selectedIndex;
    if (index < 0 || index >= tab.GetTabCount()) return -1;
    return tab.tabIds[static_cast<std::size_t>(index)];
}

void CollectCityBushou(int cityId, std::vector<CBushou*>* officers) {
    // Cleared before the range test, so a bad id hands back an empty vector and not the caller's
    // old contents.
    officers->clear();
    if (cityId < 0 || cityId >= 60) return;
    CGame& game = GetGameData();
    for (std::size_t n = 0; n < game.officerList.Size(); ++n) {
        CBushou* officer = FindBushou(ReadBushouId(game.officerList.At(n)));
        if (officer == nullptr || officer->GetCityId() != cityId) continue;
        const int state = officer->state;
        if (state == 2 || state == 3 || state == 4 || state == 6) officers->push_back(officer);
    }
}

void RunInfoIchiranCityList(const std::vector<CCity*>& cities, std::uint8_t* chainFlag) {
    SInfoBrowseArgs args;
    args.chainFlag = chainFlag;
    args.ownsFilter = false;
    if (AnswerInfoBrowse(EInfoListKind::City, cities, args)) return;
    // Starts true, so the first pass may open on the map. It is shared with the stored pick step,
    // so the setting each list leaves behind reaches the next pass.
    auto mapFirst = std::make_shared<bool>(true);
    SInfoBrowseSteps<CCity> steps;
    steps.pick = [mapFirst](SInfoBrowsePass<CCity>& pass, const SInfoBrowseArgs&) {
        return InfoCityPick(pass, mapFirst.get());
    };
    steps.show = [](SInfoBrowsePass<CCity>& pass, const SInfoBrowseArgs&) {
        return ShowInInfoList<CInfoIchiranCityList>(pass);
    };
    steps.related = [](int button, CCity* picked, std::uint8_t* flag) {
        if (button == kInfoCityOfficersButton)
            InfoCityRunOfficers(InfoCityValid(picked) ? SCityListTraits::RecordId(picked) : -1, flag);
    };
    RunInfoBrowse(GetInfoBrowseKind(EInfoListKind::City), cities, args, steps);
}

void RunInfoIchiranCityView(int cityId, int page, const char* keyGuide) {
    CCity* city = FindCity(cityId);
    if (city == nullptr) return;
    const std::vector<CCity*> rows{city};
    SInfoBrowseArgs args;
    // These arguments go to AnswerInfoBrowse alone; the window below gets its page through
    // SelectTabById.
    args.firstTab = page;
    args.topLevel = true;
    if (AnswerInfoBrowse(EInfoListKind::City, rows, args, true)) return;
    CInfoIchiranCityList list;
    list.Open();
    list.Setup(rows);
    // Checking the one row gives the officers button its city, since it asks for the checked id.
    list.SetCheckedRows(rows);
    // Has to follow Setup, which writes the list's own key guide and would overwrite the caller's.
    if (keyGuide != nullptr) list.keyGuide.SetText(keyGuide);
    list.SelectTabById(page);
    (void)list.RunModal(true, true);
    list.Close();
}

void CInfoIchiranCityList::OnOpened() {
    CInfoIchiranRecordList::OnOpened();
    buildingBalloon.Setup();
    buildingBalloon.parent = this;
}

// Undoes OnOpened in reverse: the balloon leaves the layers and drops its pointer to this list
// before the base class closes.
void CInfoIchiranCityList::OnClosing() {
    GetWindowLayers().RemoveView(&buildingBalloon);
    buildingBalloon.parent = nullptr;
    CInfoIchiranRecordList::OnClosing();
}
