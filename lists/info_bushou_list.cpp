/*
 * Runs an officer browse as two modal lists, a plain one to pick from and an information list with
 * a detail pane, and drives that second list's tabs, selection and pane buttons. Both runs work on
 * one pass record: they take the rows, the picked officer and the scroll position from it and
 * write them back after closing, so the next run opens where the last one ended. In the
 * information list the checked row sets shownBushouId, which decides between three and four tabs
 * and whom the pane paints. The pane buttons lead to bonded officers or owned items, collected
 * here from the game's own lists.
 */
#include "lists/info_bushou_list.h"

#include <algorithm>
#include <cstdio>

#include "data/bushou.h"
#include "data/game.h"
#include "data/item.h"
#include "library/social/social_wnd.h"
#include "lists/info_item_list.h"
#include "rules/bonds.h"
#include "rules/list_sort.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/item_columns.h"
#include "text/text_tables.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kInfoBushouTabLabels[4] = {793, 805, 1012, 10};
constexpr int kInfoBushouNameColumn = 5;
constexpr int kInfoBushouKeyGuide = 71;
constexpr int kInfoBushouPaneX[2] = {16, 88};
constexpr int kInfoBushouPaneY = 544;
constexpr int kInfoBushouPaneWidth = 68;
constexpr int kInfoBushouPaneHeight = 28;
constexpr int kInfoBushouCloseKind = 17;
constexpr int kInfoBushouChainCloseKind = 22;
constexpr int kInfoBushouLimit = 1300;

// Accepts 0 to 1299. The -1 that stands for no officer fails the same test as an id past the
// limit.
bool InfoBushouValid(int id) { return id >= 0 && id < kInfoBushouLimit; }

// The plain officer list of a browse pass; true when the player picked an officer.
bool InfoBushouPick(SInfoBrowsePass<CBushou>& pass, const SInfoBrowseArgs& args, bool related) {
    CIchiranBushouList list;
    list.topLevel = related ? false : args.topLevel;
    list.ownsFilter = related ? false : args.ownsFilter;
    list.sharesScreenState = true;
    // Only a browse that is neither related nor started with its caller's flag switches the
    // layers. RunModal below gets the same condition, so the two must be changed together.
    list.switchesLayers = !related && !pass.callerGaveFlag;
    if (related || pass.callerGaveFlag) list.closeButtonKinds = {kInfoBushouCloseKind, kInfoBushouChainCloseKind};
    list.Open();
    ShowInfoListGuide(kInfoBushouGuide);
    ClearInfoListCaption();
    list.Setup(pass.working, kIchiranModeSingle, related ? -1 : args.firstTab, true, nullptr, -1);
    // The selection needs the rows from Setup, and the stored scroll position is put back after
    // it, so that position has the last word over where the list stands.
    if (pass.picked != nullptr) list.SelectBushou(pass.picked->id);
    RestoreInfoListScroll(list, pass.scrollPosition);
    list.chainFlag = pass.flag;
    (void)list.RunModal(!related && args.ownsFilter, !related && !pass.callerGaveFlag);
    list.Close();
    CBushou* chosen = list.GetChosen();
    // Leaving here writes nothing to the pass: its rows, picked officer and scroll position stay
    // as they were before this run.
    if (chosen == nullptr || !InfoBushouValid(chosen->id)) return false;
    pass.scrollPosition = static_cast<int>(list.scrollBar.position);
    // The rows are taken back from the list itself, so the information list opens on them as this
    // run left them.
    list.GetRowRecords(&pass.working);
    pass.picked = chosen;
    return true;
}

// The information list of a browse pass: the pane button that ended it, or none.
int InfoBushouShow(SInfoBrowsePass<CBushou>& pass, const SInfoBrowseArgs& args, bool related) {
    CInfoIchiranBushouList list;
    list.topLevel = false;
    list.ownsFilter = related ? false : args.ownsFilter;
    list.chainFlag = pass.flag;
    list.closeButtonKinds = {kInfoBushouCloseKind, kInfoBushouChainCloseKind};
    list.switchesLayers = false;
    // Keeps the bonded officers' button off in UpdatePaneButtons, so a related browse cannot open
    // another related browse from within.
    list.inRelatedBrowse = related;
    list.Open();
    list.sharesScreenState = true;
    ShowInfoListGuide(kInfoBushouGuide);
    ClearInfoListCaption();
    list.Setup(pass.working);
    list.SetCheckedRows(std::vector<CBushou*>{pass.picked});
    RestoreInfoListScroll(list, pass.scrollPosition);
    // Makes a pane button end the run with its number in paneButtonResult. The caller then opens
    // the list that belongs to it after this one has closed, through the related step.
    list.returnPaneButton = true;
    (void)list.RunModal(!related && args.ownsFilter, false);
    list.Close();
    pass.scrollPosition = static_cast<int>(list.scrollBar.position);
    // Without a chosen officer the earlier pick stays, so the plain list still has someone to
    // select when the browse goes back to it.
    if (CBushou* shown = list.GetChosen()) pass.picked = shown;
    list.GetRowRecords(&pass.working);
    // A result outside the button range, such as -1, is turned into kInfoListNoButton, the one
    // value that means no button ended the run.
    return list.paneButtonResult >= 0 && list.paneButtonResult < kInfoListNoButton ? list.paneButtonResult
                                                                                   : kInfoListNoButton;
}

// The two runs of an officer browse; a related browse's lists keep button 83 off.
SInfoBrowseSteps<CBushou> InfoBushouSteps(bool related) {
    SInfoBrowseSteps<CBushou> steps;
    // The flag is captured by value because the steps are returned and run after this function's
    // parameter is gone.
    steps.pick = [related](SInfoBrowsePass<CBushou>& pass, const SInfoBrowseArgs& a) {
        return InfoBushouPick(pass, a, related);
    };
    steps.show = [related](SInfoBrowsePass<CBushou>& pass, const SInfoBrowseArgs& a) {
        return InfoBushouShow(pass, a, related);
    };
    // Without a picked officer the id is -1, for which both collecting functions give an empty
    // list.
    steps.related = [](int button, CBushou* picked, std::uint8_t* flag) {
        RunPaneButtonList(button, picked != nullptr ? picked->id : -1, flag);
    };
    return steps;
}

}  // namespace

// Does not return null: a tab outside 0 to 3 and a text that cannot be found both give an empty
// label. Tab 1, for example, reads system text 805.
const char* GetBushouInfoTabLabel(int tab) {
    if (tab < 0 || tab > 3) return "";
    // Read from the tables each time: a label kept from tables since released would point into
    // freed text.
    const char* label = GetSystemText(kInfoBushouTabLabels[static_cast<std::size_t>(tab)]);
    return label != nullptr ? label : "";
}

CInfoIchiranBushouList::CInfoIchiranBushouList() { sortColumn = kBushouListNoSort; }

// Judges shownBushouId, not the checked row, so FollowCheckedOfficer has to run first when the
// selection may have moved.
bool CInfoIchiranBushouList::ShowsMissionPage() const {
    return shownBushouId == GetPlayerBushouId() && SocialState().fromSetup == 0;
}

void CInfoIchiranBushouList::FollowCheckedOfficer() {
    const int id = GetCheckedBushouId();
    // An unchanged officer must leave at once. Rebuilding the tabs goes back to the columns of
    // page 0, and Draw and the selection handling come through here again and again.
    if (id == shownBushouId) return;
    shownBushouId = id;
    RefreshDetailTabs();
}

void CInfoIchiranBushouList::Draw() {
    CIchiranRecordList::Draw();
    // The pane's prims and the skill markers are not hidden with the list, so a hidden list has to
    // hide them itself.
    if (!IsVisible()) {
        pane.HideAll(skillMarkers);
        return;
    }
    // The shown officer follows the selection first, so that page 3 never shows for one who is
    // not the player's own officer.
    const bool onMissionPage = GetSelectedTabId() == kInfoBushouMissionPage;
    if (!checkedRecords.empty() && GetCheckedBushouId() != shownBushouId) FollowCheckedOfficer();
    if (onMissionPage && !ShowsMissionPage()) ShowPage(0);
    // With no row checked the officer is null, and Paint then hides the pane and draws nothing.
    pane.Paint(*this, checkedRecords.empty() ? nullptr : FindBushou(shownBushouId), GetSelectedTabId(), skillMarkers);
}

void CInfoIchiranBushouList::Open() {
    CInfoIchiranRecordList::Open();
    BuildBushouPlaceTables();
}

void CInfoIchiranBushouList::Close() {
    // Takes down the guide that Setup put up under the same condition.
    if (useSelectGuide) ShowInfoListGuide(-1);
    CInfoIchiranRecordList::Close();
}

void CInfoIchiranBushouList::Setup(const std::vector<CBushou*>& officers) {
    if (useSelectGuide) ShowInfoListGuide(kInfoBushouSelectGuide);
    SetRows(officers);
    SetMode(kIchiranModeMark);
    keyGuide.SetText(GetMapScreenText(kInfoBushouKeyGuide));
    SetLineWidth(kInfoBushouLineWidth);
    RefreshDetailTabs();
    // The cell text function is replaced before RefreshLines, so the first refresh already writes
    // the cells with it.
    for (CIchiranBushouListLine& line : lineObjects) line.cellTextFunction = &GetTopDlgParamText;
    RefreshLines();
}

void CInfoIchiranBushouList::RefreshDetailTabs() {
    const int count = ShowsMissionPage() ? 4 : 3;
    std::array<const char*, kIchiranTabCount> labels{};
    // Slots past the count keep -1, so no page number matches them. The player's own officer gets
    // ids 0, 1, 2, 3 and anyone else 0, 1, 2, -1.
    tab.tabIds.fill(-1);
    for (int i = 0; i < count; ++i) {
        tab.tabIds[static_cast<std::size_t>(i)] = i;
        labels[static_cast<std::size_t>(i)] = GetBushouInfoTabLabel(i);
    }
    tab.SetTabLabels(count, labels.data());
    SelectDetailPage(0);
}

// The known pages share one list column, the name, because the page's content is painted by the
// pane. An unknown page, such as the -1 of GetSelectedTabId, leaves the list without columns.
void CInfoIchiranBushouList::SelectDetailPage(int page) {
    std::array<std::int32_t, kIchiranColumnCount> ids{};
    ids.fill(-1);
    const bool known = page >= 0 && page <= kInfoBushouMissionPage;
    if (known) ids[0] = kInfoBushouNameColumn;
    SetColumns(ids.data(), known ? 1 : 0);
}

void CInfoIchiranBushouList::ShowPage(int page) {
    // Comes first because it may change the number of tabs searched below. A page without a tab,
    // such as 3 for an officer who is not the player's, leaves the selected tab as it is.
    FollowCheckedOfficer();
    for (int i = 0; i < tab.GetTabCount(); ++i) {
        if (tab.tabIds[static_cast<std::size_t>(i)] != page) continue;
        GetWindowLayers().ClearFocus();
        tab.SelectTab(i);
        return;
    }
}

// Turns the tab's position into its page number; -1 when the position lies outside the present
// tabs.
int CInfoIchiranBushouList::GetSelectedTabId() const {
    const int index = tab.selectedIndex;
    if (index < 0 || index >= tab.GetTabCount()) return -1;
    return tab.tabIds[static_cast<std::size_t>(index)];
}

void CInfoIchiranBushouList::OnTabChanged() {
    SelectDetailPage(GetSelectedTabId());
    RefreshLines();
}

void CInfoIchiranBushouList::SyncCheckedRows() {
    (void)SelectFromLines();
    // Read before the follow. If page 3 was open and the new officer has three tabs, the position
    // is no longer valid afterwards, and the return to tab 0 would be missed.
    const bool onMissionPage = GetSelectedTabId() == kInfoBushouMissionPage;
    FollowCheckedOfficer();
    if (onMissionPage && !ShowsMissionPage()) {
        GetWindowLayers().ClearFocus();
        tab.SelectTab(0);
    }
    FillLines(topRow);
    RefreshLines();
}

const SInfoBrowseKind& CInfoIchiranBushouList::Kind() const { return GetInfoBrowseKind(EInfoListKind::Bushou); }

SViewRect CInfoIchiranBushouList::PaneButtonRect(int index) const {
    // The buttons stand side by side: the first covers x 16 to 84, the second starts at 88.
    const int x = kInfoBushouPaneX[index == 0 ? 0 : 1];
    return SViewRect{x, kInfoBushouPaneY, kInfoBushouPaneWidth, kInfoBushouPaneHeight};
}

void CInfoIchiranBushouList::UpdatePaneButtons() {
    const int officer = GetCheckedBushouId();
    std::vector<int> bonds;
    // In a related browse the search is skipped, and the empty list turns the first button off
    // just as an officer without bonds does.
    if (!inRelatedBrowse && officer >= 0) CollectBondBushouIds(officer, &bonds);
    paneButtons[0].SetEnabled(!bonds.empty());
    // With no officer there is nobody whose items to show (owner -1 would match every item
    // that has no owner).
    std::vector<CItem*> items;
    if (officer >= 0) CollectOwnedItems(officer, &items);
    paneButtons[1].SetEnabled(!items.empty());
}

int CInfoIchiranBushouList::DefaultDirection(int column) const { return GetBushouColumnDefaultSort(column); }

void CInfoIchiranBushouList::SortRows() {
    // The comparison is given only the two records, so the column and direction must be stored
    // here before the sort starts.
    SetBushouSortState(sortColumn, sortAscending, -1);
    SortRecordList(rows, [](const Row& a, const Row& b) { return CompareBushouByColumn(a.record, b.record); });
}

// The in-place lists keep the game's order (a browse sorts the items first).
void CInfoIchiranBushouList::RunPaneButtonInPlace(int button) {
    if (button == kInfoBushouBondButton) {
        std::vector<int> ids;
        CollectBondBushouIds(GetCheckedBushouId(), &ids);
        RunRelatedBushouList(ids, chainFlag);
    } else if (button == kInfoBushouItemsButton) {
        std::vector<CItem*> items;
        const int officer = GetCheckedBushouId();
        if (officer >= 0) CollectOwnedItems(officer, &items);
        RunInfoIchiranItemList(items, chainFlag);
    }
}

// Clears the caller's vector first, so it can be reused. An officer is never listed as bonded to
// himself, and an id without a valid record is passed over before it is used as an index.
void CollectBondBushouIds(int officerId, std::vector<int>* ids) {
    ids->clear();
    if (!InfoBushouValid(officerId)) return;
    const CGame& game = GetGameData();
    for (std::size_t n = 0; n < game.officerList.Size(); ++n) {
        const int other = ReadBushouId(game.officerList.At(n));
        if (other < 0 || other == officerId) continue;
        const auto self = static_cast<std::uint32_t>(officerId);
        if (GetBushouKizunaIdById(self, static_cast<std::uint32_t>(other)) == -1) continue;
        const int state = game.bushous[static_cast<std::size_t>(other)].state;
        if (state >= 2 && state <= 4) ids->push_back(other);
    }
}

// Hands out pointers into the game's item table, which keeps owning the items. The vector is
// emptied even when the officer id is refused.
void CollectOwnedItems(int officerId, std::vector<CItem*>* items) {
    items->clear();
    if (!InfoBushouValid(officerId)) return;
    CGame& game = GetGameData();
    for (std::size_t n = 0; n < game.itemList.Size(); ++n) {
        const int id = ReadRecordId(game.itemList.At(n), CItem::kCount);
        if (id < 0) continue;
        CItem* item = &game.items[static_cast<std::size_t>(id)];
        if (item->GetOwnerId() == officerId) items->push_back(item);
    }
}

void RunInfoIchiranBushouList(const std::vector<CBushou*>& officers, const SInfoBrowseArgs& args) {
    // When AnswerInfoBrowse returns true the request is already dealt with and no list is opened.
    if (AnswerInfoBrowse(EInfoListKind::Bushou, officers, args)) return;
    RunInfoBrowse(GetInfoBrowseKind(EInfoListKind::Bushou), officers, args, InfoBushouSteps(false));
}

void RunInfoIchiranBushouView(const std::vector<CBushou*>& officers, const std::vector<CBushou*>& checked, int page,
                              bool selectGuide) {
    SInfoBrowseArgs args;
    args.firstTab = page;
    args.topLevel = true;
    if (AnswerInfoBrowse(EInfoListKind::Bushou, officers, args, true)) return;
    CInfoIchiranBushouList list;
    list.useSelectGuide = selectGuide;
    list.Open();
    list.Setup(officers);
    list.SetCheckedRows(checked);
    // Has to follow SetCheckedRows: ShowPage looks up the checked officer to decide which tabs
    // exist before it searches for the page.
    list.ShowPage(page);
    (void)list.RunModal(true, true);
    list.Close();
}

void RunRelatedBushouList(const std::vector<int>& ids, std::uint8_t* chainFlag) {
    std::vector<CBushou*> officers;
    // Ids without an officer are dropped here, so the browse gets no null rows.
    for (const int id : ids)
        if (CBushou* officer = FindBushou(id)) officers.push_back(officer);
    SInfoBrowseArgs args;
    args.chainFlag = chainFlag;
    args.ownsFilter = false;
    if (AnswerInfoBrowse(EInfoListKind::Bushou, officers, args)) return;
    RunInfoBrowse(GetRelatedBushouBrowseKind(), officers, args, InfoBushouSteps(true));
}

// Other button numbers do nothing. Unlike the in-place version, the items are sorted before their
// browse opens.
void RunPaneButtonList(int button, int officerId, std::uint8_t* chainFlag) {
    if (button == kInfoBushouBondButton) {
        std::vector<int> ids;
        CollectBondBushouIds(officerId, &ids);
        RunRelatedBushouList(ids, chainFlag);
    } else if (button == kInfoBushouItemsButton) {
        std::vector<CItem*> items;
        CollectOwnedItems(officerId, &items);
        SortInfoItemBrowseRows(&items);
        RunInfoIchiranItemList(items, chainFlag);
    }
}
