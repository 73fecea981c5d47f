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
    filter.Show(0, layer);
    CCmnWindow::Open();
    SetActive(false);
    return true;
}

bool CFilterWinMgr::CCaptionAnimeWindowBase::Init() {
    CFilterWinMgr* manager = static_cast<CFilterWinMgr*>(parent);
    if (manager != nullptr) {
        CCmnCaptionWin& bar = manager->captionBar;
        bar.x = 0;
        bar.y = 0;
        bar.width = kCaptionBarWidth;
        bar.height = kCaptionBarHeight;
        bar.parent = this;
        if (layer >= 0 && layer < kWindowLayerCount) bar.layer = layer;
        GetWindowLayers().AddView(&bar);
        CCmnSystemButtonSet& set = manager->systemButtons;
        set.parent = this;
        set.layer = layer;
        set.Setup();
        set.AddToFrame();
        set.ShowButtons(false);
    }
    CCmnWindow::Open();
    SetActive(false);
    return true;
}

void CFilterWinMgr::CCaptionAnimeWindowBase::Close() {
    CCmnWindow::Close();
    CFilterWinMgr* manager = static_cast<CFilterWinMgr*>(parent);
    if (manager == nullptr) return;
    manager->systemButtons.RemoveFromFrame();
    DetachFromLayer(&manager->captionBar);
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

CFilterWinMgr::~CFilterWinMgr() {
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
    SetVisible(false);
}

bool CFilterWinMgr::EnterNestedFrame() {
    filterWindow.AttachToLayers();
    captionWindow.AttachToLayers();
    GetWindowLayers().AddView(this);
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
    CCmnWindow::Close();
    TakeOffTransforms(captionWindow);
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
        g_testFilterWinMgr->~CFilterWinMgr();
        g_testFilterWinMgr = nullptr;
    } else {
        GameDelete(g_filterWinMgr);
    }
    g_filterWinMgr = nullptr;
}

CFilterWinMgr* GetFilterWinMgr() { return g_filterWinMgr; }

void ResetFilterWinMgr() {
    ReleaseFilterWinMgr();
    g_testFilterWinMgr = ::new (static_cast<void*>(g_testStorage)) CFilterWinMgr();
    g_filterWinMgr = g_testFilterWinMgr;
}

void StartFilterPanelSlide(const CCmnView& view, SFilterPanel& panel, int direction) {
    const auto* parent = dynamic_cast<const CCmnControl*>(view.parent);
    if ((parent != nullptr && !parent->IsActive()) || !view.IsVisible()) return;
    panel.pending = 1;
    panel.slide.direction = static_cast<std::uint8_t>(direction);
    panel.slide.step = 0;
    panel.slide.duration = direction == 0 ? panel.showDuration : panel.hideDuration;
    panel.slide.params = panel.params;
    panel.slide.progress = {};
    if (direction == 0) {
        panel.states = {};
    } else {
        panel.states[0] = 1;
    }
}

void StartFilterPanelSlide2(const CCmnView& view, SFilterPanel& panel, int direction) {
    StartFilterPanelSlide(view, panel, direction);
}

void CFilterWinMgr::StartPanelsHide() {
    StartFilterPanelSlide(captionBar, captionPanel, 1);
    StartFilterPanelSlide2(systemButtons, buttonPanel, 1);
}

void CFilterWinMgr::StartPanelsShow() {
    StartFilterPanelSlide(captionBar, captionPanel, 0);
    StartFilterPanelSlide2(systemButtons, buttonPanel, 0);
}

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

SHiddenFilterWinMgr HideFilterWinMgrForMenu(CFilterWinMgr* manager) {
    SHiddenFilterWinMgr hidden;
    if (manager == nullptr) return hidden;
    hidden.saved = SaveCaptionManagerState(*manager);
    hidden.wasVisible = manager->IsVisible();
    manager->SetVisible(false);
    return hidden;
}

void ShowMenuGuide(CFilterWinMgr* manager, int guide) {
    if (manager == nullptr) return;
    manager->captionBar.captionImage = guide;
    manager->systemButtons.ShowButtons(true);
    manager->caption[0] = '\0';
}

void DropMenuGuideIfHidden(CFilterWinMgr* manager) {
    if (manager == nullptr || manager->IsVisible()) return;
    manager->captionBar.captionImage = -1;
    manager->systemButtons.ShowButtons(false);
}

void RestoreFilterWinMgrAfterMenu(CFilterWinMgr* manager, const SHiddenFilterWinMgr& hidden) {
    if (manager == nullptr) return;
    RestoreCaptionManagerState(manager, hidden.saved);
    manager->SetVisible(hidden.wasVisible);
    if (!hidden.wasVisible) return;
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
        manager->captionBar.captionImage = guide;
        manager->captionBar.SetVisible(true);
        manager->SetVisible(true);
        manager->filterWindow.OwnOpen(manager->filterWindow);
        manager->captionWindow.OwnOpen(manager->captionWindow);
    } else {
        manager->filterWindow.OwnClose(manager->filterWindow);
        manager->captionWindow.OwnClose(manager->captionWindow);
    }
}

void HideFilterCaption(CFilterWinMgr* manager) {
    if (manager == nullptr) return;
    manager->SetVisible(false);
    manager->captionBar.captionImage = -1;
    manager->captionBar.SetVisible(false);
}
