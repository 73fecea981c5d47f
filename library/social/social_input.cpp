// The relationship screen's input: the pointer over the nodes, the wheel's zoom, the keys that
// pan, the click that hurries an announcement on, and the right click or Escape that leaves.
#include <algorithm>
#include <cmath>

#include "library/social/social_camera.h"
#include "library/social/social_minimap.h"
#include "library/social/social_wnd.h"
#include "sound/sound_entry.h"
#include "ui/toolkit/input_state.h"

namespace {

constexpr int kSocInputHoverCooldown = 15;
constexpr int kSocInputChatterShowing = 2;

// Key usages of the panning keys.
constexpr int kSocInputKeyW = 26;
constexpr int kSocInputKeyA = 4;
constexpr int kSocInputKeyS = 22;
constexpr int kSocInputKeyD = 7;
constexpr int kSocInputKeyUp = 82;
constexpr int kSocInputKeyLeft = 80;
constexpr int kSocInputKeyDown = 81;
constexpr int kSocInputKeyRight = 79;

bool SocInputAnnouncing(const CSocialWnd& wnd) { return wnd.announcementByte != 0; }

}  // namespace

void CSocialWnd::Input() {
    if (!IsVisible()) return;
    if (mode == kSocModeTree || mode >= kSocModeRings) {
        int px = -1;
        int py = -1;
        GetMousePos(&px, &py);
        HandlePointer(px, py);
        (void)GetSocCameraCtrl().Update();
        glide.lastX = px;
        glide.lastY = py;
        if ((px != chatterX || py != chatterY) && chatterState == kSocInputChatterShowing) RestartChatter();
        chatterX = px;
        chatterY = py;
    }
    if (IsPadKeyPressed(kKeyUsageEscape)) {
        PlaySystemSe2();
        state.running = 0;
        state.decided = 1;
    }
}

void CSocialWnd::HandlePointer(int px, int py) {
    if (!IsMouseInClient()) return;
    if (GetSocialMiniMap().IsVisible() && GetSocialMiniMap().HitTest(px, py)) {
        if (hoveredNode != nullptr) hoveredNode->SetHovered(false);
        hoveredNode = nullptr;
        hoverBranch = -1;
        hoverCooldown = kSocInputHoverCooldown;
        return;
    }
    const CMouseState* mouse = FindMouseState();
    if (SocInputAnnouncing(*this)) {
        SkipAnnouncementStep(mouse != nullptr && (mouse->released & kMouseLeft) != 0);
    } else {
        UpdateHover(px, py);
    }
    if (mouse != nullptr) OnWheel(mouse->wheel);
    OnRightClick();
    if (!SocInputAnnouncing(*this)) PanByKeys();
}

void CSocialWnd::UpdateHover(int px, int py) {
    CSocialButton* hit = nullptr;
    for (CSocialButton* node : state.shown) {
        if (!node->IsVisible()) continue;
        node->SetHovered(false);
        if (node->HitTest(px, py)) hit = node;
    }
    if (hit != hoveredNode) {
        if (hoveredNode != nullptr) hoveredNode->SetHovered(false);
        hoveredNode = hit;
        hoverBranch = -1;
        hoverCooldown = kSocInputHoverCooldown;
    }
    if (hoveredNode != nullptr) hoveredNode->SetHovered(true);
}

void CSocialWnd::OnWheel(int wheel) {
    if (wheel == 0 || SocInputAnnouncing(*this)) return;
    GetSocCameraCtrl().ZoomStep(wheel > 0);
    glide.speedX = 0.0;
    glide.speedY = 0.0;
    glide.step = 30;
}

void CSocialWnd::OnRightClick() {
    const CMouseState* mouse = FindMouseState();
    if (mouse == nullptr || !mouse->IsClick(kMouseRight) || SocInputAnnouncing(*this)) return;
    PlaySystemSe2();
    if (mode == kSocModeChange) {
        transitionStep = transitionLength;
        return;
    }
    state.running = 0;
    state.decided = 1;
}

void CSocialWnd::PanByKeys() {
    const auto down = [](int letter, int arrow) { return IsPadKeyDown(letter) || IsPadKeyDown(arrow); };
    bool up = down(kSocInputKeyW, kSocInputKeyUp);
    bool left = down(kSocInputKeyA, kSocInputKeyLeft);
    const bool downKey = down(kSocInputKeyS, kSocInputKeyDown);
    const bool right = down(kSocInputKeyD, kSocInputKeyRight);
    if (downKey) up = false;
    if (right) left = false;
    if (!up && !left && !downKey && !right) {
        panKey = 0;
        return;
    }
    if (panKey != 0) {
        panHold += 2;
    } else {
        panHold = 0;
        panKey = 1;
    }
    CSocCameraCtrl& camera = GetSocCameraCtrl();
    const double distance = std::clamp(camera.distance, 125.0, 625.0);
    double speed = 20.0 * ((distance - 125.0) * 9.0 / 500.0 + 1.0);
    if (panHold <= 249) speed *= 0.5;
    else if (panHold > 3000) speed *= 2.0;
    else if (panHold > 1500) speed *= 1.5;
    if (left) camera.Pan(-speed, 0.0);
    if (right) camera.Pan(speed, 0.0);
    if (up) camera.Pan(0.0, speed);
    if (downKey) camera.Pan(0.0, -speed);
}
