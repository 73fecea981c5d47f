// The modal run of a list window and the tab host with its own loop and run.
#include <array>

#include "app/run_frame.h"
#include "lists/list_window.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// A null flag means the list is not part of a chain, so it does not count as cleared.
bool ListRunChainCleared(const std::uint8_t* chainFlag) { return chainFlag != nullptr && *chainFlag == 0; }

// Both windows have to be visible; a caption standing alone does not count as the filter being up.
bool ListRunFilterUp(const CFilterWinMgr* manager) {
    return manager != nullptr && manager->filterWindow.IsVisible() && manager->captionWindow.IsVisible();
}

bool ListRunCaptionUp(const CFilterWinMgr* manager) { return manager != nullptr && manager->captionWindow.IsVisible(); }

// Runs frames while the window's (or, with the filter, also the filter's or the caption's)
// animation runs; false when the frame loop asks to quit.
bool ListRunWait(const CAnimeWindowState* state, bool withFilter) {
    const CFilterWinMgr* manager = withFilter ? GetFilterWinMgr() : nullptr;
    for (;;) {
        // Tested before the first frame, so a wait with nothing moving returns at once without
        // running one.
        const bool running = (state != nullptr && state->IsAnimationRunning()) || IsFilterCaptionSliding(manager);
        if (!running) return true;
        if (RunFrame() != 0) return false;
    }
}

}  // namespace

bool CIchiranListBase::ShouldEnd(int controlId) const {
    // This comes first, so a list that cannot be cancelled ignores even endNow and a cleared
    // chain.
    if (!cancellable) return false;
    if (endNow || ListRunChainCleared(chainFlag)) return true;
    if (controlId == kIchiranCloseId || controlId == kIchiranChainCloseId || controlId == kIchiranCancelId) return true;
    // The list itself being the activated control means two things: a choice when chosen is set, a
    // cancel when it is not.
    return GetWindowLayers().activated == this && !chosen;
}

bool CIchiranListBase::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    chosen = false;
    bool result = false;
    for (;;) {
        layers.UpdateMouse();
        const CCmnControl* clicked = layers.activated;
        const int id = clicked != nullptr ? clicked->GetId() : -1;
        if (id == kIchiranToggleAllId) ToggleAllChecks();
        if (id == kIchiranExtraId) OnExtraButton();
        bool stop = false;
        // A pane button confirms the run only for a list that is not top level; elsewhere the
        // click has no effect here.
        if (id >= kIchiranFirstPaneId && id <= kIchiranLastPaneId && !topLevel) {
            layers.ClearFocus();
            result = true;
            stop = true;
        }
        if ((clicked == this && chosen) || id == kIchiranOkId) {
            layers.ClearFocus();
            result = true;
            stop = true;
        }
        // An end request wins over an OK or a pane button of the same pass.
        if (ShouldEnd(id)) {
            // A cancel brings the starting ticks back, while an end asked for through endNow keeps
            // the current ones.
            if (!endNow) RevertChecks();
            runFinished = true;
            layers.ClearFocus();
            // Clearing the flag and returning true together make RunModal see a confirmed run
            // whose chain has ended, which closes the list and the filter.
            if (id == kIchiranChainCloseId && chainFlag != nullptr) {
                *chainFlag = 0;
                return true;
            }
            return false;
        }
        // One more frame runs even after OK; if it asks to quit, the result is false in spite of
        // the OK.
        if (RunFrame() != 0) return false;
        if (stop) return result;
    }
}

bool CIchiranListBase::RunModal(bool ownsFilterArg, bool animate) {
    ownsFilter = ownsFilterArg;
    CFilterWinMgr* manager = GetFilterWinMgr();
    // Null for a list that does not share the screen state, which skips every step on
    // listFilterKept below. That field carries over between the lists of a chain whether one of
    // them left the filter up.
    CStrategyWinMgr* screen = sharesScreenState ? g_StrategyScreen : nullptr;
    CAnimeWindowState* anime = GetAnimeState();
    const bool filterWasUp = ListRunFilterUp(manager);
    // 2. The caption's system buttons are off during the run.
    std::array<bool, 3> buttonsEnabled{};
    if (manager != nullptr) {
        for (std::size_t i = 0; i < 3; ++i) {
            CImageButton& button = manager->SystemButtons().buttons[i];
            buttonsEnabled[i] = button.IsEnabled();
            button.SetEnabled(false);
            button.SetPressed(false);
        }
    }
    // Each return below calls this first; a new early return has to do the same or the system
    // buttons stay off.
    auto restoreButtons = [&] {
        if (manager == nullptr) return;
        for (std::size_t i = 0; i < 3; ++i) {
            CImageButton& button = manager->SystemButtons().buttons[i];
            button.SetEnabled(buttonsEnabled[i]);
            if (!buttonsEnabled[i]) button.SetPressed(false);
        }
    };
    // 3. Whether to open.
    bool open = animate && ownsFilter;
    // A filter kept from an earlier list of the chain means this one appears without an opening
    // animation.
    if (screen != nullptr && screen->listFilterKept != 0) open = false;
    if (open && sharesScreenState && ListRunCaptionUp(manager)) open = false;
    bool quitting = false;
    if (open) {
        // 4. The filter and the caption.
        if (!filterWasUp && manager != nullptr) {
            manager->SetVisible(true);
            manager->filterWindow.OwnOpen(manager->filterWindow);
            manager->captionWindow.OwnOpen(manager->captionWindow);
            // Noted here so that the following lists of the chain find the filter kept and do not
            // open it a second time.
            filterPutUp = true;
            if (screen != nullptr) screen->listFilterKept = 1;
        }
        // 5. The list's own open.
        if (anime != nullptr) {
            anime->OwnOpen(*this);
            quitting = !ListRunWait(anime, false);
        }
    }
    // A quit during the opening skips the loop and the closing steps.
    if (quitting) {
        restoreButtons();
        return false;
    }
    // 6. The loop.
    const bool result = RunLoop();
    // 7. A chain whose filter another step took down.
    if (screen != nullptr && screen->listFilterKept == 0) {
        restoreButtons();
        return result;
    }
    // 8. Whether to close.
    const bool chainEnded = ListRunChainCleared(chainFlag);
    const bool owned = ownsFilter && (animate || topLevel);
    // Without shared state an owning list closes either way. With it, a cancel closes, but a
    // confirmed run stays up for the next step unless the chain has ended: result true with a null
    // chainFlag gives false, with a flag of 0 true.
    const bool close = (owned && !sharesScreenState) || (owned && sharesScreenState && !result) || (result && chainEnded);
    if (close) {
        // 9. The filter.
        const bool closeFilter = (!filterWasUp && ListRunFilterUp(manager)) ||
                                 (animate && topLevel && sharesScreenState && ownsFilter && !result &&
                                  ListRunCaptionUp(manager)) ||
                                 (sharesScreenState && result && chainEnded);
        // A filter that was up before the run stays up for a list without shared state, since the
        // first case needs it to have been down and the other two need sharesScreenState.
        if (closeFilter && manager != nullptr) {
            manager->filterWindow.OwnClose(manager->filterWindow);
            manager->captionWindow.OwnClose(manager->captionWindow);
        }
        if (closeFilter && screen != nullptr) screen->listFilterKept = 0;
        // 10. The list's own close, then the filter hidden.
        if (anime != nullptr) anime->OwnClose(*this);
        (void)ListRunWait(anime, true);
        // Hidden only after the wait, or the closing slide would be cut off.
        if (manager != nullptr && (closeFilter || (ownsFilter && result && chainEnded))) {
            manager->SetVisible(false);
            filterPutUp = false;
        }
    }
    // 11. The system buttons back.
    restoreButtons();
    return result;
}

// ---------------------------------------------------------------------------------------------
// The tab host

CIchiranBase::CIchiranBase() { layer = kIchiranWindowLayer; }

// Builds from the outside in: screen layers, window, tab strip, attached window, buttons, key
// guide. Close undoes these in reverse, so a part added here belongs at the mirrored place there.
void CIchiranBase::Open() {
    SwitchIchiranScreenLayers(false);
    CWindowLayerSet& layers = GetWindowLayers();
    savedHover = layers.hovered;
    layer = kIchiranWindowLayer;
    const SAnchor anchor = GetDialogAnchor(kIchiranWidth, kIchiranAnchorHeight);
    // The id -1 is also what RunLoop uses for no click, so the loops recognise the window by its
    // pointer instead.
    SetIdAndRect(-1, SViewRect{anchor.x, anchor.y, kIchiranWidth, kIchiranHeight});
    CCmnWindow::Open();
    if (tabStrip != nullptr) {
        tabStrip->parent = this;
        tabStrip->layer = layer;
        tabStrip->Open();
        tabStrip->SetTabClickHandler(this, &CIchiranBase::OnTabChanged);
    }
    if (attachedWindow != nullptr) {
        attachedWindow->parent = this;
        attachedWindow->Open();
        attachedWindow->SetActive(false);
    }
    SetUpIchiranBottomButtons(this, closeButtons, {-1, 22}, okButtons, okButtonKinds, switchButtons,
                              secondSwitchButtons);
    keyGuide.parent = this;
    keyGuide.layer = layer;
    layers.AddView(&keyGuide);
    chosen = false;
    // Every opening makes the window cancellable again; a caller who wants to forbid cancelling
    // has to do so after Open.
    cancellable = true;
    // Called last, so an override finds all parts in place; OnClosing likewise runs before any
    // part is taken down.
    OnOpened();
}

void CIchiranBase::Close() {
    OnClosing();
    GetWindowLayers().RemoveView(&keyGuide);
    TakeDownIchiranBottomButtons(closeButtons, okButtons, switchButtons, secondSwitchButtons);
    if (attachedWindow != nullptr) attachedWindow->Close();
    if (tabStrip != nullptr) tabStrip->Close();
    CCmnWindow::Close();
    SwitchIchiranScreenLayers(true);
}

void CIchiranBase::Input() {
    if (!cancellable || cancelBlocked) return;
    const CMouseState* mouse = FindMouseState();
    if (mouse == nullptr || !mouse->IsClick(kMouseRight)) return;
    PlaySystemSe2();
    // With chosen still false, RunLoop reads the activated window as a cancel.
    GetWindowLayers().activated = this;
}

void CIchiranBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetDlgWinBack(&back, {static_cast<float>(at.x), static_cast<float>(at.y)},
                  {static_cast<float>(kIchiranWidth), static_cast<float>(kIchiranHeight)}, true);
    QueueControlPrims(&back);
}

bool CIchiranBase::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    chosen = false;
    for (;;) {
        layers.UpdateMouse();
        const CCmnControl* clicked = layers.activated;
        const int id = clicked != nullptr ? clicked->GetId() : -1;
        if (id == kIchiranToggleAllId) ToggleAllChecks();
        bool stop = false;
        bool result = false;
        // Here OK is tested before the cancel, so it wins if both apply, unlike in the list's
        // loop, where an end request does.
        if ((clicked == this && chosen) || id == kIchiranOkId) {
            layers.ClearFocus();
            result = true;
            stop = true;
        } else if (cancellable && (id == kIchiranCloseId || id == kIchiranCancelId || (clicked == this && !chosen))) {
            OnCancelled();
            layers.ClearFocus();
            stop = true;
        }
        if (RunFrame() != 0) return false;
        if (stop) return result;
    }
}

bool CIchiranBase::RunModal() {
    CFilterWinMgr* manager = GetFilterWinMgr();
    CAnimeWindowState* anime = GetAnimeState();
    // Remembers whether this run put the filter up; one that was already visible is neither closed
    // nor hidden at the end.
    const bool showed = manager != nullptr && !manager->IsVisible();
    if (showed) {
        manager->SetVisible(true);
        manager->filterWindow.OwnOpen(manager->filterWindow);
        manager->captionWindow.OwnOpen(manager->captionWindow);
    }
    CWindowLayerSet& layers = GetWindowLayers();
    // The filter's layer is inactive while the host runs and is switched back on before the
    // closing animation.
    const SLayerSwitch off{kFilterWindowLayer, false, false};
    layers.SetLayersActive(&off, 1, false, false);
    if (anime != nullptr) anime->OwnOpen(*this);
    bool result = false;
    // A quit during the opening skips the loop and leaves the result false, but the closing steps
    // still run, so the layer is switched on again.
    if (ListRunWait(anime, false)) result = RunLoop();
    if (showed && manager->IsVisible()) {
        manager->filterWindow.OwnClose(manager->filterWindow);
        manager->captionWindow.OwnClose(manager->captionWindow);
    }
    const SLayerSwitch on{kFilterWindowLayer, true, false};
    layers.SetLayersActive(&on, 1, false, false);
    if (anime != nullptr) anime->OwnClose(*this);
    (void)ListRunWait(anime, true);
    if (showed) manager->SetVisible(false);
    return result;
}
