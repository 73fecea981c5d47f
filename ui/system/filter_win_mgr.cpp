/*
 * Runs the filter window and the caption window as one unit under a single global manager.
 * OpenForFrame sets both up on the current frame's layers and CloseForFrame takes them down;
 * between these, EnterNestedFrame and LeaveNestedFrame put them on another frame's layers and take
 * them off again. Each window stands between a control that sets a transform and one that resets
 * it, which lets it slide without moving its neighbours. The functions at the end save, hide,
 * restore and slide the pair for menus, and most accept a null manager.
 */
#include "ui/system/filter_win_mgr.h"

#include <cstring>
#include <new>

#include "app/game_heap.h"
#include "ui/toolkit/window_layers.h"

namespace {

inline constexpr int kManagerId = 17;
inline constexpr int kCaptionBarWidth = 1280;
inline constexpr int kCaptionBarHeight = 76;

CFilterWinMgr* g_filterWinMgr = nullptr;
// The tests' manager, outside the game heap; destroyed only by a release, never at exit.
alignas(CFilterWinMgr) unsigned char g_testStorage[sizeof(CFilterWinMgr)];
// Equal to g_filterWinMgr while the test manager is in use; ReleaseFilterWinMgr compares the two
// to choose how to destroy it.
CFilterWinMgr* g_testFilterWinMgr = nullptr;

// The transform pair of an animated window reset and taken off its layer.
void TakeOffTransforms(CAnimeWindowState& state) {
    ResetControlTransform(state.setTransform);
    DetachFromLayer(&state.setTransform);
    DetachFromLayer(&state.resetTransform);
}

}  // namespace

CFilterWinMgr::CFilterWinMgr() {
    visible = 0;
    filterWindow.parent = this;
    captionWindow.parent = this;
    // The layer has to be set before place runs, since place copies it to the transform controls.
    // The filter window's layer is already set by its base constructor.
    captionWindow.layer = kCaptionWindowLayer;
    // The transform controls stand on their window's layer, under the window.
    auto place = [](CCmnWindow& window, CAnimeWindowState& state) {
        for (CCmnControl* control :
             {static_cast<CCmnControl*>(&state.setTransform), static_cast<CCmnControl*>(&state.resetTransform)}) {
            control->parent = &window;
            control->layer = window.layer;
        }
    };
    place(filterWindow, filterWindow);
    place(captionWindow, captionWindow);
}

CFilterWinMgr::CFilterAnimeWindowBase::CFilterAnimeWindowBase() {
    layer = kFilterWindowLayer;
    filter.parent = this;
    filter.layer = kFilterWindowLayer;
}

bool CFilterWinMgr::CFilterAnimeWindowBase::Init() {
    // Level 0 is the backdrop alone: a soft copy of the screen with no dimming box.
    filter.Show(0, layer);
    CCmnWindow::Open();
    SetActive(false);
    return true;
}

bool CFilterWinMgr::CCaptionAnimeWindowBase::Init() {
    caption.x = 0;
    caption.y = 0;
    caption.width = kCaptionBarWidth;
    caption.height = kCaptionBarHeight;
    caption.parent = this;
    if (layer >= 0 && layer < kWindowLayerCount) caption.layer = layer;
    GetWindowLayers().AddView(&caption);
    systemButtons.parent = this;
    systemButtons.layer = layer;
    systemButtons.Setup();
    systemButtons.AddToFrame();
    systemButtons.ShowButtons(false);
    CCmnWindow::Open();
    SetActive(false);
    return true;
}

void CFilterWinMgr::CCaptionAnimeWindowBase::Close() {
    CCmnWindow::Close();
    systemButtons.RemoveFromFrame();
    DetachFromLayer(&caption);
}

void CFilterWinMgr::CFilterAnimeWindow::AttachToLayers() {
    CWindowLayerSet& layers = GetWindowLayers();
    // The list order matters: the transform is set first, the filter and window follow under it,
    // and the reset comes last so that later controls on the layer are not moved.
    for (CCmnControl* view : {static_cast<CCmnControl*>(&setTransform), static_cast<CCmnControl*>(&filter),
                              static_cast<CCmnControl*>(this), static_cast<CCmnControl*>(&resetTransform)}) {
        layers.AddView(view);
    }
}

void CFilterWinMgr::CFilterAnimeWindow::DetachFromLayers() {
    // These are the current frame's layers, so the detach has to run while the frame that was
    // attached to is still current.
    CWindowLayerSet& layers = GetWindowLayers();
    for (CCmnControl* view : {static_cast<CCmnControl*>(&setTransform), static_cast<CCmnControl*>(&filter),
                              static_cast<CCmnControl*>(this), static_cast<CCmnControl*>(&resetTransform)}) {
        layers.RemoveView(view);
    }
}

void CFilterWinMgr::CCaptionAnimeWindow::AttachToLayers() {
    CWindowLayerSet& layers = GetWindowLayers();
    layers.AddView(&setTransform);
    AddChild(&caption, kWindowLayerCount);
    systemButtons.AddToFrame();
    layers.AddView(this);
    layers.AddView(&resetTransform);
}

void CFilterWinMgr::CCaptionAnimeWindow::DetachFromLayers() {
    CWindowLayerSet& layers = GetWindowLayers();
    layers.RemoveView(&setTransform);
    RemoveChild(&caption);
    systemButtons.RemoveFromFrame();
    layers.RemoveView(this);
    layers.RemoveView(&resetTransform);
}

CFilterWinMgr::~CFilterWinMgr() {
    // The controls are members of the manager, so they leave the layer lists before their storage
    // goes; otherwise the lists would keep dangling pointers.
    filterWindow.DetachFromLayers();
    captionWindow.DetachFromLayers();
    DetachFromLayer(this);
}

void CFilterWinMgr::OpenForFrame() {
    filterWindow.parent = this;
    filterWindow.layer = kFilterWindowLayer;
    (void)filterWindow.Init();
    captionWindow.parent = this;
    captionWindow.layer = kCaptionWindowLayer;
    (void)captionWindow.Init();
    SetIdAndRect(kManagerId, SViewRect{});
    CCmnWindow::Open();
    SetActive(false);
    // The manager starts hidden; SlideFilterCaption, or a restored state that was shown, makes it
    // visible.
    SetVisible(false);
}

bool CFilterWinMgr::EnterNestedFrame() {
    filterWindow.AttachToLayers();
    captionWindow.AttachToLayers();
    GetWindowLayers().AddView(this);
    // The flag is saved before the manager is hidden. There is one slot for it, so each entry
    // needs its LeaveNestedFrame before the next entry.
    savedVisible = visible != 0;
    SetVisible(false);
    return true;
}

bool CFilterWinMgr::LeaveNestedFrame() {
    filterWindow.DetachFromLayers();
    captionWindow.DetachFromLayers();
    DetachFromLayer(this);
    SetVisible(savedVisible);
    return true;
}

void CFilterWinMgr::CloseForFrame() {
    // Closing runs in the reverse order of OpenForFrame: the manager, the caption window, then the
    // filter window.
    CCmnWindow::Close();
    TakeOffTransforms(captionWindow);
    // The qualified name bypasses virtual dispatch, so the base's plain Close runs here; the
    // filter window below is closed in the same way.
    captionWindow.CCaptionAnimeWindowBase::Close();
    TakeOffTransforms(filterWindow);
    filterWindow.CCmnWindow::Close();
    filterWindow.filter.Hide();
}

bool CreateFilterWinMgr() {
    if (g_filterWinMgr != nullptr) return true;
    g_filterWinMgr = GameNew<CFilterWinMgr>();
    return g_filterWinMgr != nullptr;
}

void ReleaseFilterWinMgr() {
    if (g_filterWinMgr != nullptr && g_filterWinMgr == g_testFilterWinMgr) {
        // The test manager was built by placement new in static storage, so only its destructor is
        // run; handing it to GameDelete would free memory the game heap never gave out.
        g_testFilterWinMgr->~CFilterWinMgr();
        g_testFilterWinMgr = nullptr;
    } else {
        GameDelete(g_filterWinMgr);
    }
    g_filterWinMgr = nullptr;
}

CFilterWinMgr* GetFilterWinMgr() { return g_filterWinMgr; }

void ResetFilterWinMgr() {
    // The old manager has to go first, because a test manager would occupy the same storage.
    ReleaseFilterWinMgr();
    g_testFilterWinMgr = ::new (static_cast<void*>(g_testStorage)) CFilterWinMgr();
    g_filterWinMgr = g_testFilterWinMgr;
}

void CFilterWinMgr::SetCaptionText(const char* text) {
    CCmnCaptionWin& bar = Caption();
    // The caller may pass the bar's own buffer, which the clearing below would wipe before it
    // could be copied.
    if (text == bar.caption) return;
    std::memset(bar.caption, 0, sizeof bar.caption);
    if (text != nullptr) bar.SetCaption(text);
}

void CFilterWinMgr::StartPanelsHide() {
    // This only starts the two animations; IsFilterCaptionSliding tells when both have ended.
    filterWindow.OwnClose(filterWindow);
    captionWindow.OwnClose(captionWindow);
}

void CFilterWinMgr::StartPanelsShow() {
    filterWindow.OwnOpen(filterWindow);
    captionWindow.OwnOpen(captionWindow);
}

SCaptionManagerState SaveCaptionManagerState(const CFilterWinMgr& manager) {
    SCaptionManagerState state;
    state.captionImage = manager.Caption().captionImage;
    state.shown = manager.visible != 0;
    state.filterShown = manager.IsFilterOn();
    state.systemButtons = manager.SystemButtons();
    std::memcpy(state.caption, manager.CaptionText(), sizeof state.caption);
    return state;
}

void RestoreCaptionManagerState(CFilterWinMgr* manager, const SCaptionManagerState& state) {
    manager->Caption().captionImage = state.captionImage;
    // The buttons are shown before CopyState, so the saved button state has the last word.
    if (state.captionImage >= 0 && state.captionImage <= kCaptionImageLast) manager->SystemButtons().ShowButtons(true);
    manager->SetVisible(state.shown);
    manager->SetFilterOn(state.filterShown);
    manager->SystemButtons().CopyState(state.systemButtons);
    std::memcpy(manager->Caption().caption, state.caption, sizeof state.caption);
}

SHiddenFilterWinMgr HideFilterWinMgrForMenu(CFilterWinMgr* manager) {
    SHiddenFilterWinMgr hidden;
    if (manager == nullptr) return hidden;
    // The state is taken before the manager is hidden, or the restore would bring back a hidden
    // one.
    hidden.saved = SaveCaptionManagerState(*manager);
    hidden.wasVisible = manager->IsVisible();
    manager->SetVisible(false);
    return hidden;
}

void ShowMenuGuide(CFilterWinMgr* manager, int guide) {
    if (manager == nullptr) return;
    // Only the contents change here; the manager's own visibility stays as it was.
    manager->Caption().captionImage = guide;
    manager->SystemButtons().ShowButtons(true);
    manager->SetCaptionText("");
}

void DropMenuGuideIfHidden(CFilterWinMgr* manager) {
    // A visible manager keeps its guide.
    if (manager == nullptr || manager->IsVisible()) return;
    manager->Caption().captionImage = -1;
    manager->SystemButtons().ShowButtons(false);
}

void RestoreFilterWinMgrAfterMenu(CFilterWinMgr* manager, const SHiddenFilterWinMgr& hidden) {
    if (manager == nullptr) return;
    RestoreCaptionManagerState(manager, hidden.saved);
    // This overrides the shown flag that the restored state has just set.
    manager->SetVisible(hidden.wasVisible);
    if (!hidden.wasVisible) return;
    // A visible manager comes back with its panels at their resting place, even if a slide had
    // moved them.
    ResetControlTransform(manager->filterWindow.setTransform);
    ResetControlTransform(manager->captionWindow.setTransform);
}

bool IsFilterCaptionSliding(const CFilterWinMgr* manager) {
    return manager != nullptr &&
           (manager->filterWindow.IsAnimationRunning() || manager->captionWindow.IsAnimationRunning());
}

void SlideFilterCaption(CFilterWinMgr* manager, int guide, bool in) {
    if (manager == nullptr) return;
    if (in) {
        manager->Caption().captionImage = guide;
        manager->Caption().SetVisible(true);
        // The manager is made visible before the slide in starts. A slide out leaves it visible so
        // that the movement can be seen, and HideFilterCaption does the hiding afterwards.
        manager->SetVisible(true);
        manager->StartPanelsShow();
    } else {
        manager->StartPanelsHide();
    }
}

void HideFilterCaption(CFilterWinMgr* manager) {
    if (manager == nullptr) return;
    manager->SetVisible(false);
    manager->Caption().captionImage = -1;
    manager->Caption().SetVisible(false);
}
