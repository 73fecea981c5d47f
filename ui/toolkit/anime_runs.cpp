// The modal runs of the animated windows: their own opens and closes, the waits that pump frames
// until the animations end, and the run over the dimming filter by its policy.
#include "app/run_frame.h"
#include "ui/toolkit/window_layers.h"
#include "screens/strategy_screen.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/anime_window.h"

namespace {

// Tests one policy condition against the facts of a finished run. For kOpenedRun on an already
// open window with the filter up before, a false loop gives closeParts true (loop false, not
// animated in) but hideManager false (not shown here), so the filter's windows close while the
// manager stays visible.
bool Holds(EFilterPartsWhen when, bool loopResult, bool animatedIn, bool shownHere) {
    switch (when) {
    case EFilterPartsWhen::kShownHere: return shownHere;
    case EFilterPartsWhen::kLoopFalse: return !loopResult;
    case EFilterPartsWhen::kAlways: return true;
    case EFilterPartsWhen::kAnimatedInOrShownHere: return animatedIn || shownHere;
    case EFilterPartsWhen::kShownHereOrLoopFalseNotAnimatedIn: return shownHere || (!loopResult && !animatedIn);
    case EFilterPartsWhen::kShownHereAndLoopFalse: return shownHere && !loopResult;
    }
    return false;
}

}  // namespace

// The condition is tested before each frame, so with nothing running no frame is pumped.
void WaitAnimeWindows(const CAnimeWindowState* window, bool withFilter) {
    const CFilterWinMgr* manager = withFilter ? GetFilterWinMgr() : nullptr;
    auto running = [&] {
        if (window != nullptr && window->IsAnimationRunning()) return true;
        return IsFilterCaptionSliding(manager);
    };
    while (running()) {
        // The caller isn't told that the wait was cut short; it goes on with its next step, with
        // the animation possibly unfinished.
        if (RunFrame() != 0) return;
    }
}

// self has to be the very pointer type that loop casts back to. state and window are base parts of
// the same object and may lie at other addresses, so neither can stand in for it.
bool RunAnimeModal(CAnimeWindowState& state, const CCmnView& window, bool closeAfter, AnimeRunLoop loop, void* self) {
    state.OwnOpen(window);
    WaitAnimeWindows(&state, false);
    const bool result = loop(self);
    if (closeAfter) {
        state.OwnClose(window);
        WaitAnimeWindows(&state, false);
    }
    return result;
}

bool RunFilteredModal(const SFilteredRunPolicy& policy, CAnimeWindowState& state, const CCmnView& window,
                      bool animateIn, AnimeRunLoop loop, void* self) {
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager == nullptr) {
        // No filter to bring in or take out: the window's own run.
        const bool animated = !policy.animateInByCaller || animateIn;
        if (animated) {
            state.OwnOpen(window);
            WaitAnimeWindows(&state, false);
        }
        const bool result = loop(self);
        // With kOpenedRun a true result returns here only if animateIn was false, leaving the
        // window open; after an animated open it falls through to the close.
        if (policy.returnOnTrue && result && !(policy.returnOnTrueOnlyNotAnimatedIn && animated)) return result;
        state.OwnClose(window);
        WaitAnimeWindows(&state, false);
        return policy.alwaysTrue || result;
    }
    // Read before the manager is switched on below. Read later, it would be true for the outermost
    // run as well, and that run would no longer know the filter is its own to take out.
    const bool wasShown = manager->IsVisible();
    const bool animated = !policy.animateInByCaller || animateIn;
    if (animated) {
        // A run nested in another finds the manager visible and animates only its own window.
        if (!wasShown) {
            manager->SetVisible(true);
            manager->filterWindow.OwnOpen(manager->filterWindow);
            manager->captionWindow.OwnOpen(manager->captionWindow);
        }
        state.OwnOpen(window);
        WaitAnimeWindows(&state, true);
    }
    const bool result = loop(self);
    if (policy.returnOnTrue && result && !(policy.returnOnTrueOnlyNotAnimatedIn && animated)) return result;

    // Visibility is read again because the loop may have hidden the manager itself.
    const bool shownHere = !wasShown && manager->IsVisible();
    if (Holds(policy.closeParts, result, animated, shownHere)) {
        manager->filterWindow.OwnClose(manager->filterWindow);
        manager->captionWindow.OwnClose(manager->captionWindow);
    }
    state.OwnClose(window);
    WaitAnimeWindows(&state, true);
    // Hiding comes after the wait, so the close animations get their frames first.
    if (Holds(policy.hideManager, result, animated, shownHere)) manager->SetVisible(false);
    return policy.alwaysTrue || result;
}

bool RunSelectStageModal(CAnimeWindowState& state, const CCmnView& window, bool showMapLayers, AnimeRunLoop selection,
                         void* self) {
    auto switchLayers = [](bool on) {
        const SLayerSwitch entries[] = {{8, on, false}, {2, on, true}, {1, on, false}};
        GetWindowLayers().SetLayersActive(entries, 3, false, false);
    };
    if (showMapLayers) switchLayers(true);
    state.OwnOpen(window);
    WaitAnimeWindows(&state, false);
    const bool result = selection(self);

    CStrategyWinMgr& screen = GetStrategyWinMgr();
    auto& minimap = screen.m_MinimapWin;
    // The mode is looked up after the selection, so a mode changed while it ran decides the
    // minimap.
    const ESelectMinimap after = FindSelectKind(screen.m_ScreenMode).minimap;
    if (after == ESelectMinimap::HideAfter) {
        if (minimap.IsVisible()) minimap.SetVisible(false);
    } else if (after == ESelectMinimap::ShowAfter) {
        if (!minimap.IsVisible()) minimap.SetVisible(true);
    }
    if (showMapLayers) switchLayers(false);
    state.OwnClose(window);
    WaitAnimeWindows(&state, false);
    return result;
}
