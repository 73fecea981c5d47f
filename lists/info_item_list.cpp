#include "lists/info_item_list.h"

#include "data/item.h"

namespace {

constexpr int kInfoItemNameColumn = 1;

bool InfoItemValid(const CItem* item) { return item != nullptr && item->id < CItem::kCount; }

// The plain item list of a browse pass; true when the player picked an item.
bool InfoItemPick(SInfoBrowsePass<CItem>& pass) {
    CIchiranItemList list;
    list.topLevel = false;
    list.ownsFilter = false;
    list.sharesScreenState = true;
    list.switchesLayers = !pass.callerGaveFlag;
    if (pass.callerGaveFlag) list.closeButtonKinds = {17, 22};
    list.Open();
    ShowInfoListGuide(GetInfoBrowseKind(EInfoListKind::Item).guideTextId);
    ClearInfoListCaption();
    list.SetRows(pass.working);
    list.SetMode(kIchiranModeSingle);
    list.SetTabs(-1);
    list.RefreshLines();
    if (InfoItemValid(pass.picked)) list.ScrollToRecord(pass.picked);
    RestoreInfoListScroll(list, pass.scrollPosition);
    list.chainFlag = pass.flag;
    (void)list.RunModal(false, true);
    list.Close();
    CItem* chosen = list.GetChosen();
    if (!InfoItemValid(chosen)) return false;
    pass.scrollPosition = static_cast<int>(list.scrollBar.position);
    list.GetRowRecords(&pass.working);
    pass.picked = chosen;
    return true;
}

}  // namespace

const SInfoBrowseKind& CInfoIchiranItemList::Kind() const { return GetInfoBrowseKind(EInfoListKind::Item); }

SViewRect CInfoIchiranItemList::PaneButtonRect(int /*index*/) const { return SViewRect{}; }

void CInfoIchiranItemList::OnTabChanged() {
    ShowNameColumn(kInfoItemNameColumn);
    RefreshLines();
}

void CInfoIchiranItemList::Setup(const std::vector<CItem*>& items) {
    SetupNameList(items, -1, kInfoItemLineWidth, kInfoItemNameColumn);
}

void RunInfoIchiranItemList(const std::vector<CItem*>& items, std::uint8_t* chainFlag) {
    SInfoBrowseArgs args;
    args.chainFlag = chainFlag;
    args.ownsFilter = false;
    if (InfoBrowseDouble answer = GetInfoBrowseDouble()) {
        std::vector<int> ids;
        for (const CItem* item : items)
            if (item != nullptr) ids.push_back(item->id);
        answer(SInfoBrowseRequest{EInfoListKind::Item, std::move(ids), args});
        return;
    }
    SInfoBrowseSteps<CItem> steps;
    steps.pick = [](SInfoBrowsePass<CItem>& pass, const SInfoBrowseArgs&) { return InfoItemPick(pass); };
    steps.show = [](SInfoBrowsePass<CItem>& pass, const SInfoBrowseArgs&) {
        return ShowInInfoList<CInfoIchiranItemList>(pass);
    };
    RunInfoBrowse(GetInfoBrowseKind(EInfoListKind::Item), items, args, steps);
}
