/*
 * Holds the one manager of a filter window and a caption window, built on first use, and saves and
 * restores its caption state. The constructor ties both windows to the manager and to their
 * layers. Init opens a window without leaving it active, and AttachToLayers adds its views between
 * two transform controls. DetachFromLayers takes the same views off again.
 */
#include "ui/filter_win_mgr.h"

#include <cstring>
#include <optional>

#include "app/call_log.h"
#include "ui/toolkit/window_layers.h"

namespace {

// The windows point back to the manager and their transform controls point to the windows, so the
// manager is built in place and must not be moved.
std::optional<CFilterWinMgr> g_filterWinMgr;

}  // namespace

CFilterWinMgr::CFilterWinMgr() {
    visible = 0;
    filterWindow.parent = this;
    captionWindow.parent = this;
    captionWindow.layer = kCaptionWindowLayer;
    // The transform controls stand on their window's layer, under the window.
    auto place = [](CCmnWindow& window, CAnimeWindowState& state) {
        for (CCmnControl* control :
             {static_cast<CCmnControl*>(&state.setTransform), static_cast<CCmnControl*>(&state.resetTransform)}) {
            control->parent = &window;
            control->layer = window.layer;
        }
    };
    // Both layers must be set before these calls, because place copies window.layer into the
    // controls. Each window is passed twice, once as the window and once as the holder of its
    // transform controls.
    place(filterWindow, filterWindow);
    place(captionWindow, captionWindow);
}

CFilterWinMgr::CFilterAnimeWindowBase::CFilterAnimeWindowBase() {
    layer = kFilterWindowLayer;
    filter.parent = this;
    filter.layer = kFilterWindowLayer;
}

bool CFilterWinMgr::CFilterAnimeWindowBase::Init() {
    filter.Show(0, layer);
    CCmnWindow::Open();
    SetActive(false);
    return true;
}

bool CFilterWinMgr::CCaptionAnimeWindowBase::Init() {
    CCmnWindow::Open();
    SetActive(false);
    return true;
}

void CFilterWinMgr::CFilterAnimeWindow::AttachToLayers() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (CCmnControl* view : {static_cast<CCmnControl*>(&setTransform), static_cast<CCmnControl*>(&filter),
                              static_cast<CCmnControl*>(this), static_cast<CCmnControl*>(&resetTransform)}) {
        layers.AddView(view);
    }
}

void CFilterWinMgr::CFilterAnimeWindow::DetachFromLayers() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (CCmnControl* view : {static_cast<CCmnControl*>(&setTransform), static_cast<CCmnControl*>(&filter),
                              static_cast<CCmnControl*>(this), static_cast<CCmnControl*>(&resetTransform)}) {
        layers.RemoveView(view);
    }
}

void CFilterWinMgr::CCaptionAnimeWindow::AttachToLayers() {
    // The cast relies on the parent set in the manager's constructor; the caption bar and the
    // buttons belong to the manager, not to this window.
    CFilterWinMgr* manager = static_cast<CFilterWinMgr*>(parent);
    CWindowLayerSet& layers = GetWindowLayers();
    layers.AddView(&setTransform);
    AddChild(&manager->captionBar, kWindowLayerCount);
    manager->systemButtons.AddToFrame();
    layers.AddView(this);
    layers.AddView(&resetTransform);
}

void CFilterWinMgr::CCaptionAnimeWindow::DetachFromLayers() {
    CFilterWinMgr* manager = static_cast<CFilterWinMgr*>(parent);
    CWindowLayerSet& layers = GetWindowLayers();
    layers.RemoveView(&setTransform);
    RemoveChild(&manager->captionBar);
    manager->systemButtons.RemoveFromFrame();
    layers.RemoveView(this);
    layers.RemoveView(&resetTransform);
}

CFilterWinMgr* GetFilterWinMgr() {
    if (!g_filterWinMgr) g_filterWinMgr.emplace();
    return &*g_filterWinMgr;
}
// Builds a new manager in the same storage, so its address stays while its state starts again.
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
    // An image outside 0 to kCaptionImageLast, such as -1, skips this call. The saved button state
    // is copied in afterwards, so it has the last word over ShowButtons.
    if (state.captionImage >= 0 && state.captionImage <= kCaptionImageLast) manager->systemButtons.ShowButtons(true);
    manager->shown = state.shown;
    manager->filterShown = state.filterShown;
    manager->systemButtons.CopyState(state.systemButtons);
    std::memcpy(manager->caption, state.caption, sizeof manager->caption);
}
