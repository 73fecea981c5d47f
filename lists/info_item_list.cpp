/*
 * Lets the player browse items by switching between a plain list for picking one and an
 * information list with a detail pane. RunInfoIchiranItemList supplies these two runs as steps to
 * RunInfoBrowse, which repeats them over one pass object that carries the rows and the picked item
 * from list to list.
 */
#include "lists/info_item_list.h"

#include "data/item.h"
#include "rules/list_sort.h"
#include "text/columns/item_columns.h"

namespace {

constexpr int kInfoItemNameColumn = 1;

bool InfoItemValid(const CItem* item) { return item != nullptr && item->id < CItem::kCount; }

// The plain item list of a browse pass, always animated; true when the player picked an item.
bool InfoItemPick(SInfoBrowsePass<CItem>& pass) {
    return PickInPlainList<CIchiranItemList>(pass, GetInfoBrowseKind(EInfoListKind::Item), true,
                                             [&pass](CIchiranItemList& list) {
                                                 list.SetRows(pass.working);
                                                 list.SetMode(kIchiranModeSingle);
                                                 list.SetTabs(-1);
                                                 list.RefreshLines();
                                                 // On the first pass this is the first row's item; on
                                                 // a return from the information list it brings the
                                                 // pass's current item back into view.
                                                 if (InfoItemValid(pass.picked)) list.ScrollToRecord(pass.picked);
                                             });
}

}  // namespace

const SInfoBrowseKind& CInfoIchiranItemList::Kind() const { return GetInfoBrowseKind(EInfoListKind::Item); }

// An empty rectangle, as the item kind has no pane buttons to place.
SViewRect CInfoIchiranItemList::PaneButtonRect(int /*index*/) const { return SViewRect{}; }

void CInfoIchiranItemList::OnTabChanged() {
    ShowNameColumn(kInfoItemNameColumn);
    RefreshLines();
}

void CInfoIchiranItemList::Setup(const std::vector<CItem*>& items) {
    SetupNameList(items, -1, kInfoItemLineWidth, kInfoItemNameColumn);
}

// The least important column is sorted first, so the last pass decides and earlier ones only break
// ties. Items equal in column 3 with column 9 values 5 and 8 come out as 8, 5. The shared column
// state is left at column 3 ascending.
void SortInfoItemBrowseRows(std::vector<CItem*>* items) {
    constexpr int kPasses[4][2] = {{0, 1}, {10, 0}, {9, 0}, {3, 1}};
    SItemColumnState& state = GetItemColumnState();
    for (const auto& pass : kPasses) {
        state.sortColumn = pass[0];
        state.sortAscending = pass[1];
        SortRecordList(*items, CompareItemByColumn);
    }
}

void RunInfoIchiranItemList(const std::vector<CItem*>& items, std::uint8_t* chainFlag) {
    SInfoBrowseArgs args;
    args.chainFlag = chainFlag;
    args.ownsFilter = false;
    // True means an installed answer has taken the request, so no list opens.
    if (AnswerInfoBrowse(EInfoListKind::Item, items, args)) return;
    SInfoBrowseSteps<CItem> steps;
    // The related step stays empty; RunInfoBrowse tests for that before calling it.
    steps.pick = [](SInfoBrowsePass<CItem>& pass, const SInfoBrowseArgs&) { return InfoItemPick(pass); };
    steps.show = [](SInfoBrowsePass<CItem>& pass, const SInfoBrowseArgs&) {
        return ShowInInfoList<CInfoIchiranItemList>(pass);
    };
    RunInfoBrowse(GetInfoBrowseKind(EInfoListKind::Item), items, args, steps);
}
