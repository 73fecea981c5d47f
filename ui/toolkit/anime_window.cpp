/*
 * Keeps the animation state of a window and decides each frame what drives it. OwnOpen and
 * OwnClose raise ownAnimation, which makes Step ignore the layer until that animation ends;
 * otherwise Step starts what the layer's state asks for. A close passes from closing to closed,
 * and closed hides the window in IsAnimeVisible although its own visible flag stays on.
 */
#include "ui/toolkit/anime_window.h"

#include "ui/toolkit/window_layers.h"

namespace {

// No parent or a visible parent, and the own flag on.
bool IsShown(const CCmnView& window) {
    // Reads the window's raw flag: an animated window's IsVisible comes back here through
    // IsAnimeVisible, so calling it would recurse without end.
    return (window.parent == nullptr || window.parent->IsVisible()) && window.visible != 0;
}

}  // namespace

int GetAnimeLayerState(int layer) {
    if (layer < 0 || layer >= kWindowLayerCount) return kLayerSteady;
    return GetWindowLayers().LayerState(layer);
}

bool CAnimeWindowState::IsAnimeVisible(const CCmnView& window) const { return IsShown(window) && closed == 0; }

void CAnimeWindowState::AfterSetVisible(bool on) {
    if (!on || closed == 0 || reactOnlyWhenShown == 0) return;
    closed = 0;
    ResetControlTransform(setTransform);
}

void CAnimeWindowState::StartAnimation(int kind, int duration) {
    setTransform.Start(kind, duration, startAlpha, startScale, {startOffsetX, startOffsetY}, 0);
}

void CAnimeWindowState::OwnOpen(const CCmnView& window) {
    if (!IsShown(window)) return;
    ownAnimation = 1;
    closing = 0;
    closed = 0;
    StartAnimation(CCmnSetVSTrans2D::kOpen, openDuration);
}

void CAnimeWindowState::OwnClose(const CCmnView& window) {
    if (!IsShown(window)) return;
    ownAnimation = 1;
    closing = 1;
    StartAnimation(CCmnSetVSTrans2D::kClose, closeDuration);
}

void CAnimeWindowState::ResetAnimation() {
    ResetControlTransform(setTransform);
    ownAnimation = 0;
    closing = 0;
    closed = 0;
}

bool CAnimeWindowState::IsAnimationRunning() const {
    // A duration of 0 never counts as running, as no counter from 0 up is below it.
    return setTransform.kind != CCmnSetVSTrans2D::kNone && setTransform.counter < setTransform.duration;
}

void CAnimeWindowState::Step(CCmnView& window) {
    if (ownAnimation != 0) {
        // This frame only drops the flag; the layer is read again from the next Step, where a
        // finished own close can turn closed.
        if (!IsAnimationRunning()) ownAnimation = 0;
    } else if (reactOnlyWhenShown == 0 || IsShown(window)) {
        switch (GetAnimeLayerState(window.layer)) {
        case kLayerStateNone:
            ResetControlTransform(setTransform);
            closing = closed = 0;
            break;
        case kLayerOnAnimated:
            StartAnimation(CCmnSetVSTrans2D::kOpen, openDuration);
            closing = closed = 0;
            break;
        case kLayerOffAnimated:
            StartAnimation(CCmnSetVSTrans2D::kClose, closeDuration);
            closing = 1;
            break;
        case kLayerOnInstant:
            StartAnimation(CCmnSetVSTrans2D::kOpen, 0);
            closing = closed = 0;
            break;
        case kLayerOffInstant:
            StartAnimation(CCmnSetVSTrans2D::kClose, 0);
            closing = 1;
            break;
        default:
            break;
        }
        // Stands outside the switch so that steady frames also finish a close begun earlier; an
        // instant close turns closed in the same Step.
        if (closing != 0 && !IsAnimationRunning()) {
            closing = 0;
            closed = 1;
        }
    }
    window.SetBusy(IsAnimationRunning());
}
