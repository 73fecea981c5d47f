// The relationship screen's input: the pointer over the nodes, the wheel's zoom, the keys that
// pan, the click that hurries an announcement on, and the right click or Escape that leaves.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/screen_settings.h"
#include "data/bushou.h"
#include "data/game.h"
#include "library/social/social_camera.h"
#include "library/social/social_controls.h"
#include "library/social/social_menu.h"
#include "library/social/social_minimap.h"
#include "library/social/social_wnd.h"
#include "rules/player.h"
#include "sound/sound_entry.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kSocInputHoverCooldown = 15;
// Counted as horizontal plus vertical pixels and strictly exceeded: a move of 6 and 4 is still a
// click, 6 and 5 starts a drag.
constexpr int kSocInputDragStart = 10;
constexpr int kSocInputGlideSteps = 30;
// Together with the next constant this scales the glide's top speed to the camera distance: 2300
// at 7000, 230 at 700.
constexpr double kSocInputFarthest = 7000.0;
constexpr double kSocInputGlideLimit = 2300.0;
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

// While this holds, hover, wheel, right click and panning keys are off, and releasing the left
// button moves the announcement on.
bool SocInputAnnouncing(const CSocialWnd& wnd) { return wnd.announcementByte != 0; }

}  // namespace

void CSocialWnd::Input() {
    if (!IsVisible()) return;
    StepScreenEffects();
    if (mode == kSocModeTree || mode >= kSocModeRings) {
        int px = -1;
        int py = -1;
        GetMousePos(&px, &py);
        HandlePointer(px, py);
        (void)GetSocCameraCtrl().Update();
        StepGlide();
        // Stored only after HandlePointer, because OnDrag and StartGlide measure the pointer's
        // move against the position of the previous update.
        glide.lastX = px;
        glide.lastY = py;
        if ((px != chatterX || py != chatterY) && chatterState == kSocInputChatterShowing) RestartChatter();
        chatterX = px;
        chatterY = py;
    }
    // Stands outside the mode test above, so Escape also works while the view is changing.
    if (IsPadKeyPressed(kKeyUsageEscape)) {
        PlaySystemSe2();
        // With a panel open, Escape closes the panel only.
        if (IsPanelShown()) {
            ClosePanels();
            return;
        }
        state.running = 0;
        state.decided = 1;
    }
}

void CSocialWnd::HandlePointer(int px, int py) {
    if (!IsMouseInClient()) return;
    // Over the minimap or the controls the graph gets no input at all: the hover is dropped and
    // the wheel, button and drag steps below are not reached.
    if ((GetSocialMiniMap().IsVisible() && GetSocialMiniMap().HitTest(px, py)) || HitControls(px, py)) {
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
    // Buttons come before the drag: a press has to store its position before OnDrag measures the
    // distance from it.
    OnButtons(px, py);
    OnRightClick();
    OnDrag(px, py);
    if (!SocInputAnnouncing(*this)) PanByKeys();
}

void CSocialWnd::UpdateHover(int px, int py) {
    // Over a shortcut the hover is left as it was, so hoveredNode may be a node that is no longer
    // under the pointer.
    if (FindSocialShortcutAt(px, py) != nullptr) return;
    CSocialButton* hit = nullptr;
    for (CSocialButton* node : state.shown) {
        if (!node->IsVisible()) continue;
        node->SetHovered(false);
        // There is no early exit: where nodes overlap, the last one hit in state.shown wins.
        if (node->HitTest(px, py)) hit = node;
    }
    if (hit != hoveredNode) {
        // The old node may be hidden or gone from state.shown, in which case the loop above did
        // not clear its highlight.
        if (hoveredNode != nullptr) hoveredNode->SetHovered(false);
        hoveredNode = hit;
        hoverBranch = -1;
        hoverCooldown = kSocInputHoverCooldown;
    }
    if (hoveredNode != nullptr) hoveredNode->SetHovered(true);
}

void CSocialWnd::OnWheel(int wheel) {
    if (wheel == 0 || SocInputAnnouncing(*this)) return;
    // Only the wheel's direction counts, one zoom step per call however large the value.
    GetSocCameraCtrl().ZoomStep(wheel > 0);
    glide.speedX = 0.0;
    glide.speedY = 0.0;
    // Equals kSocInputGlideSteps, the value at which StepGlide does nothing, so zooming ends a
    // running glide.
    glide.step = 30;
}

// One click undoes one thing, in this order: a running change of view, the context menu, a
// shortcut, an open panel, and only then the screen itself.
void CSocialWnd::OnRightClick() {
    const CMouseState* mouse = FindMouseState();
    if (mouse == nullptr || !mouse->IsClick(kMouseRight) || SocInputAnnouncing(*this)) return;
    if (mode == kSocModeChange) {
        PlaySystemSe2();
        // Jumps to the end of the transition instead of cancelling it.
        transitionStep = transitionLength;
        return;
    }
    if (GetSocialContextMenu().IsVisible()) {
        PlaySystemSe2();
        HideSocialMenu();
        return;
    }
    int px = -1;
    int py = -1;
    GetMousePos(&px, &py);
    // A right click on a shortcut empties it and stays on the screen.
    if (CShortcutButton* button = FindSocialShortcutAt(px, py)) {
        button->ClearShortcut();
        return;
    }
    PlaySystemSe2();
    if (IsPanelShown()) {
        ClosePanels();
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
    // With opposite keys held, down beats up and right beats left, so the two never cancel out.
    if (downKey) up = false;
    if (right) left = false;
    if (!up && !left && !downKey && !right) {
        panKey = 0;
        return;
    }
    if (panKey != 0) {
        // Grows by 2 per update while any panning key stays down, and starts again at 0 once all
        // are released. Changing direction without letting go keeps the speed reached.
        panHold += 2;
    } else {
        panHold = 0;
        panKey = 1;
    }
    CSocCameraCtrl& camera = GetSocCameraCtrl();
    const double distance = std::clamp(camera.distance, 125.0, 625.0);
    // Runs from 20 at distance 125 to 200 at 625, so panning is faster from further away. At 375
    // it is 20 * (250 * 9 / 500 + 1) = 110.
    double speed = 20.0 * ((distance - 125.0) * 9.0 / 500.0 + 1.0);
    // Half speed up to a hold of 249, full up to 1500, one and a half times up to 3000, double
    // beyond. A base of 110 thus starts at 55 and ends at 220.
    if (panHold <= 249) speed *= 0.5;
    else if (panHold > 3000) speed *= 2.0;
    else if (panHold > 1500) speed *= 1.5;
    // The camera takes the vertical offset first and the horizontal one second.
    if (left) camera.Pan(0.0, -speed);
    if (right) camera.Pan(0.0, speed);
    if (up) camera.Pan(speed, 0.0);
    if (downKey) camera.Pan(-speed, 0.0);
}

void CSocialWnd::OnButtons(int px, int py) {
    const CMouseState* mouse = FindMouseState();
    if (mouse == nullptr) return;
    SocialScreenState& s = state;
    if ((mouse->pressed & kMouseLeft) != 0) {
        // A press is ignored while the camera's firstUpdate is still set, so no drag position is
        // recorded for it.
        if (GetSocCameraCtrl().firstUpdate != 0) return;
        s.dragPressX = px;
        s.dragPressY = py;
        // Remembers which window was under the pointer at the press; OnDrag pans only if it was
        // this one.
        s.dragPressControl = GetWindowLayers().hovered;
        glide.speedX = 0.0;
        glide.speedY = 0.0;
        glide.step = kSocInputGlideSteps;
        if (hoveredNode != nullptr) {
            // With an officer recorded, OnDrag leaves the camera alone and the release is treated
            // as a drop or a click on the node.
            s.dragBushou = hoveredNode->OfficerId();
            return;
        }
        if (GetSocialContextMenu().IsVisible()) HideSocialMenu();
        if (CShortcutButton* button = FindSocialShortcutAt(px, py)) button->BeginShortcutDrag();
        return;
    }
    const bool released = (mouse->released & kMouseLeft) != 0;
    // Catches a drag whose release was not seen here, for example because the pointer was outside
    // the client area, where HandlePointer returns early.
    const bool draggedOff = s.dragActive != 0 && (mouse->held & kMouseLeft) == 0;
    if (!released && !draggedOff) return;
    // Has to come before the click is handled, since OnNodeClick may open the context menu.
    ClosePanels();
    CShortcutButton* dropOn = FindSocialShortcutAt(px, py);
    if (s.dragActive != 0 && s.dragShortcut != 0) {
        // A shortcut officer dropped on a button moves there; dropped elsewhere he leaves the bar.
        if (dropOn != nullptr) {
            dropOn->RegisterShortcut(s.dragBushou);
        } else {
            for (CSocialShortcutWin& win : GetSocialControls().shortcuts)
                if (win.control.SlotIndex() == s.dragShortcutSlot) win.control.ClearShortcut();
        }
    } else if (s.dragActive != 0 && s.dragBushou < 0) {
        // A pan glides on after the button lets go.
        StartGlide(px - glide.lastX, py - glide.lastY);
    } else if (s.dragActive != 0) {
        if (dropOn != nullptr) dropOn->RegisterShortcut(s.dragBushou);
    } else if ((mode == kSocModeTree || mode == kSocModeRings) && hoveredNode != nullptr && hoveredNode->IsEnabled() &&
               hoveredNode->HitTest(px, py)) {
        // Reached only when no drag was active and the pointer is still on the enabled node, which
        // is tested again because hoveredNode can be out of date.
        OnNodeClick(hoveredNode);
    }
    // Each finished release clears the whole drag state; the -1 in dragPressX also keeps OnDrag
    // from starting a drag without a new press.
    s.dragActive = 0;
    s.dragShortcut = 0;
    s.dragShortcutSlot = -1;
    s.dragPressX = -1;
    s.dragPressY = -1;
    s.dragBushou = -1;
}

void CSocialWnd::OnDrag(int px, int py) {
    const CMouseState* mouse = FindMouseState();
    SocialScreenState& s = state;
    if (mouse == nullptr || (mouse->held & kMouseLeft) == 0 || s.dragShortcut != 0 || s.dragBushou >= 0) return;
    const CSocialMiniMapBase& minimap = GetSocialMiniMap();
    CSocCameraCtrl& camera = GetSocCameraCtrl();
    if (minimap.IsVisible() && minimap.HitTest(px, py) && minimap.HitTest(s.dragPressX, s.dragPressY)) {
        int wx = 0;
        int wy = 0;
        if (minimap.MiniMapToWorld(px, py, &wx, &wy)) camera.SetTargetXYZ(wx, wy, camera.targetZ);
    } else if (s.dragActive != 0 && s.dragPressControl == this && glide.step >= kSocInputGlideSteps &&
               camera.camera != nullptr) {
        // The pointer's move as a move on the plane at the camera's distance, so that the graph
        // follows the pointer.
        const int w = std::max(GetScreenWidth(), 1);
        const int h = std::max(GetScreenHeight(), 1);
        // Maps the screen to -1 to 1 with 0 in the middle: at a width of 1920, x = 1440 gives 0.5.
        const auto nx = [w](int x) { return static_cast<double>(x - w / 2) / w * 2.0; };
        const auto ny = [h](int y) { return static_cast<double>(h - h / 2 - y) / h * 2.0; };
        // The height of the plane visible at the camera's distance, with the field of view in
        // radians. Halving below matches the span of 2: 48 of 1920 pixels move the graph by 2.5 %
        // of the visible width.
        const double height = 2.0 * camera.distance * std::tan(camera.camera->fieldOfView / 2.0);
        const double width = height * camera.camera->aspect;
        const double dx = (nx(px) - nx(glide.lastX)) * width / 2.0;
        const double dy = (ny(py) - ny(glide.lastY)) * height / 2.0;
        camera.Pan(dy, -dx);
        // Keeps the latest move in world units, from which StartGlide takes the strength of the
        // glide.
        glide.dragX = dx;
        glide.dragY = dy;
    }
    // Checked after the panning above, so the graph starts to move in the update after the limit
    // is passed.
    if (s.dragPressX >= 0 && std::abs(px - s.dragPressX) + std::abs(py - s.dragPressY) > kSocInputDragStart)
        s.dragActive = 1;
}

void CSocialWnd::StartGlide(int dx, int dy) {
    // A pointer at rest when the button is released leaves no glide.
    if (dx == 0 && dy == 0) return;
    const double limit = GetSocCameraCtrl().distance / kSocInputFarthest * kSocInputGlideLimit;
    const double l = std::min(std::hypot(glide.dragX, glide.dragY), limit);
    // The smaller of the drag's world length and the pointer's pixel length counts, less a tenth.
    // With a limit of 230, a drag of 40 and a pointer move of 30 and 40 (length 50) give 36, split
    // into 21.6 and 28.8.
    const double t = 0.9 * std::min(l, std::hypot(static_cast<double>(dx), static_cast<double>(dy)));
    const double a = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
    glide.speedX = std::cos(a) * t;
    glide.speedY = std::sin(a) * t;
    glide.step = 0;
}

void CSocialWnd::StepGlide() {
    if (glide.step >= kSocInputGlideSteps) return;
    // Two per update makes 15 updates. The factor falls from 28/30 to 0 and adds up to 7, so a
    // glide covers seven times its starting speed.
    glide.step += 2;
    const double f = 1.0 - static_cast<double>(glide.step) / kSocInputGlideSteps;
    // The pointer's way in pixels, y downwards: the graph goes on after it.
    GetSocCameraCtrl().Pan(glide.speedY * f, -glide.speedX * f);
}

void CSocialWnd::OnNodeClick(CSocialButton* node) {
    if (node == nullptr) return;
    GetWindowLayers().ClearFocus();
    const int officer = node->OfficerId();
    menuBushou = officer;
    SocialScreenState& s = state;
    // In list mode a click picks the officer instead of opening the menu. The player's own officer
    // cannot be picked, and the pick is stored before the handler runs or the screen ends.
    if (s.listMode != 0) {
        if (officer == GetPlayerBushouId()) return;
        s.pickedBushou = officer;
        if (s.hasHandler != 0) ThirdAction();
        else s.running = 0;
        return;
    }
    CSocialContextMenu& menu = GetSocialContextMenu();
    menu.target = &GetGameData().bushous[static_cast<std::size_t>(officer)];
    menu.onShortcut = false;
    // In debate mode the shortcuts are not searched, so onShortcut stays false.
    if (s.debateMode == 0)
        for (const CSocialShortcutWin& win : GetSocialControls().shortcuts)
            if (win.control.GetShortcutOfficerId() == officer) menu.onShortcut = true;
    if (!menu.IsVisible()) {
        menu.Close();
        menu.Open();
    }
    // Beside the node's top-right corner, kept inside the screen with a margin of 5 %.
    float sx = 0.0f;
    float sy = 0.0f;
    ProjectSocialPoint(static_cast<float>(node->x + node->width), static_cast<float>(node->y), &sx, &sy);
    const int w = GetScreenWidth();
    const int h = GetScreenHeight();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. At width 1920 a menu 300 wide stays between 96 and 1524; one too wide to fit sits
    // at the left margin.
    menu.x = std::clamp(static_cast<int>(sx), w * 5 / 100, std::max(w * 5 / 100, w - menu.width - w * 5 / 100));
    menu.y = std::clamp(static_cast<int>(sy), h * 5 / 100, std::max(h * 5 / 100, h - menu.height - h * 5 / 100));
    menu.SetVisible(true);
}
