#include "ui/filter_win_mgr.h"

#include <cstring>
#include <optional>

#include "app/call_log.h"

namespace {

std::optional<CFilterWinMgr> g_filterWinMgr;

}  // namespace

CFilterWinMgr::CFilterWinMgr() {
    visible = 0;
    filterWindow.parent = this;
    filterWindow.layer = kFilterWindowLayer;
    captionWindow.parent = this;
    captionWindow.layer = kCaptionWindowLayer;
}

CFilterWinMgr* GetFilterWinMgr() {
    if (!g_filterWinMgr) g_filterWinMgr.emplace();
    return &*g_filterWinMgr;
}
void ResetFilterWinMgr() { g_filterWinMgr.emplace(); }

void CFilterWinMgr::StartPanelsHide() { RecordCall("FilterPanelsHide"); }
void CFilterWinMgr::StartPanelsShow() { RecordCall("FilterPanelsShow"); }

SCaptionManagerState SaveCaptionManagerState(const CFilterWinMgr& manager) {
    SCaptionManagerState state;
    state.captionImage = manager.captionBar.captionImage;
    state.shown = manager.shown;
    state.filterShown = manager.filterShown;
    state.systemButtons = manager.systemButtons;
    std::memcpy(state.caption, manager.caption, sizeof state.caption);
    return state;
}

void RestoreCaptionManagerState(CFilterWinMgr* manager, const SCaptionManagerState& state) {
    manager->captionBar.captionImage = state.captionImage;
    if (state.captionImage >= 0 && state.captionImage <= kCaptionImageLast) manager->systemButtons.ShowButtons(true);
    manager->shown = state.shown;
    manager->filterShown = state.filterShown;
    manager->systemButtons.CopyState(state.systemButtons);
    std::memcpy(manager->caption, state.caption, sizeof manager->caption);
}
