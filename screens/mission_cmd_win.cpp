/*
 * Shows a column of up to six command buttons above an anchor point and runs the menu of the one
 * that is pressed. Open lays out the buttons the player may see and makes the minimap ignore the
 * mouse, and Close undoes both, so the two belong together. In between, RunModalLoop repeats a
 * mouse update, one command step and one frame. Input signals a cancel by making the window itself
 * the activated control in the shared window layer set, which the loop tests after each frame.
 */
#include "screens/mission_cmd_win.h"

#include <cmath>
#include <cstddef>

#include "app/run_frame.h"
#include "rules/bushou_identity.h"
#include "rules/command_state.h"
#include "rules/player.h"
#include "screens/commands/force_menus.h"
#include "screens/strategy_screen.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kMissionCmdLayer = 7;
constexpr int kMissionMinimapCtrlId = 289;
constexpr int kMissionSubWinOffset = 124;
constexpr int kMissionLastControlId = 3221;

// Entries are found by id - 215 and matched by position to the window's button array, so they must
// stay in id order without gaps. Families may share a lock: {0, 3} alone disables 218, but is just
// one of the three needed for 217.
constexpr std::array<SMissionFamily, kMissionFamilyCount> kMissionFamilies = {{
    {215, 63, 3, {{{2, 3}, {2, 4}, {2, 5}}}},
    {216, 54, 3, {{{0, 0}, {0, 1}, {0, 2}}}},
    {217, 55, 3, {{{0, 3}, {0, 4}, {0, 5}}}},
    {218, 55, 1, {{{0, 3}}}},
    {219, 64, 2, {{{0, 6}, {0, 7}}}},
    {220, 56, 4, {{{1, 0}, {1, 1}, {1, 2}, {1, 3}}}},
    {221, 57, 7, {{{1, 4}, {1, 5}, {1, 6}, {1, 7}, {2, 0}, {2, 1}, {2, 2}}}},
}};

// The minimap window and its map control take no mouse while the column is up.
void SetMissionMinimapIgnoresMouse(bool on) {
    if (g_StrategyScreen == nullptr) return;
    CCmnControl& minimap = g_StrategyScreen->m_MinimapWin;
    minimap.SetIgnoresMouse(on);
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer)
        for (CCmnControl* control : layers.Layer(layer))
            if (control->parent == &minimap && control->GetId() == kMissionMinimapCtrlId) control->SetIgnoresMouse(on);
}

void ForgetMissionControl(CCmnControl* control) {
    GetWindowLayers().RemoveView(control);
    control->parent = nullptr;
}

}  // namespace

const std::array<SMissionFamily, kMissionFamilyCount>& GetMissionFamilies() { return kMissionFamilies; }

bool AreMissionFamilyLocksSet(int id) {
    if (id < kMissionFamilyFirstId || id >= kMissionFamilyFirstId + kMissionFamilyCount) return false;
    const SMissionFamily& family = kMissionFamilies[static_cast<std::size_t>(id - kMissionFamilyFirstId)];
    for (int i = 0; i < family.lockCount; ++i) {
        const auto& lock = family.locks[static_cast<std::size_t>(i)];
        // One open lock keeps the whole family usable: 219 is disabled when bits 6 and 7 of byte 0
        // are both set, not when one of them is.
        if (!IsCommandLocked(lock[0], lock[1])) return false;
    }
    return true;
}

CNinmujouSeichouMainWinBase::CNinmujouSeichouMainWinBase() { layer = kMissionCmdLayer; }

// tenthSlot chooses between two sets of buttons. With it set, only 218 and 221 can appear. Without
// it, 216 and 217 are certain once there is a player, while 215, 219, 220 and 221 depend on his
// standing. No player means no buttons.
bool CNinmujouSeichouMainWinBase::IsFamilyShown(int id) const {
    const CBushou* p = GetPlayerBushou();
    if (p == nullptr) return false;
    const bool tenth = tenthSlot != 0;
    switch (id) {
        case 215: return (IsBushouRuler(p) || IsBushouGundanLeader(p)) && !tenth;
        case 216:
        case 217: return !tenth;
        case 218: return tenth && !IsBushouForceJuushin2(p);
        case 219:
        case 220: return !IsBushouPost12(p) && !tenth;
        case 221: return IsBushouRuler(p) || IsBushouForceJuushin0(p) || tenth;
        default: return false;
    }
}

int CNinmujouSeichouMainWinBase::CountShownFamilies() const {
    int n = 0;
    for (const SMissionFamily& family : kMissionFamilies)
        if (IsFamilyShown(family.id)) ++n;
    return n;
}

void CNinmujouSeichouMainWinBase::UpdateFamilyLocks() {
    for (std::size_t i = 0; i < families.size(); ++i)
        families[i].SetEnabled(!AreMissionFamilyLocksSet(kMissionFamilies[i].id));
}

void CNinmujouSeichouMainWinBase::SetVisible(bool on) {
    if (on) UpdateFamilyLocks();
    CCmnWindow::SetVisible(on);
}

void CNinmujouSeichouMainWinBase::Open() {
    const int n = CountShownFamilies();
    const float x0 = anchorX + 11.0f;
    // Keeps the bottom of the column fixed while it grows upwards. Six buttons start at anchorY -
    // 228 and one at anchorY - 48; in both cases the last button lies at anchorY - 48.
    const float y0 = anchorY + static_cast<float>((3 - n) * kMissionFamilySpacing) - 120.0f;
    SetIdAndRect(-1, SViewRect{0, 0, 0, 0});
    GetWindowLayers().AddView(this);
    SetActive(true);
    RefreshInputStates();
    const int px = static_cast<int>(std::trunc(x0)) + 18;
    int py = static_cast<int>(std::trunc(y0));
    for (std::size_t i = 0; i < families.size(); ++i) {
        CMainCmdButton& button = families[i];
        button.Setup(kMissionFamilies[i].id, kMissionFamilies[i].imageKind, px, py, 1.0f);
        button.forcedHover = 0;
        button.SetLatched(false);
        AddChild(&button, layer);
        button.SetVisible(false);
        // A family that is not shown stays a hidden child and does not advance py, so the visible
        // buttons close up without gaps.
        if (IsFamilyShown(kMissionFamilies[i].id)) {
            button.SetVisible(true);
            py += kMissionFamilySpacing;
        }
    }
    SetVisible(true);
    SetMissionMinimapIgnoresMouse(true);
}

void CNinmujouSeichouMainWinBase::Close() {
    // The buttons are members of this window, so the layer set has to drop its pointers to them
    // before the window is destroyed.
    for (CMainCmdButton& button : families) ForgetMissionControl(&button);
    CCmnWindow::Close();
    SetMissionMinimapIgnoresMouse(false);
}

void CNinmujouSeichouMainWinBase::Input() {
    const CMouseState* mouse = FindMouseState();
    if (mouse == nullptr) return;
    CWindowLayerSet& layers = GetWindowLayers();
    if (mouse->IsClick(kMouseRight)) {
        layers.activated = this;
        return;
    }
    if (mouse->IsClick(kMouseLeft)) {
        const CCmnControl* hovered = layers.hovered;
        if (hovered == nullptr || hovered->GetId() > kMissionLastControlId) layers.activated = this;
    }
}

bool CNinmujouSeichouMainWinBase::RunModalLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        const bool waiting = RunMissionCommandLoop(this);
        const int frame = RunFrame();
        // The frame runs even when a family has just finished, and only then is the loop left. The
        // result is false on every way out, so it does not tell a cancel from a completed command.
        if (layers.activated == this || frame != 0 || !waiting) return false;
    }
}

bool RunMissionCommandLoop(CNinmujouSeichouMainWinBase* window) {
    CWindowLayerSet& layers = GetWindowLayers();
    int id = layers.GetActivatedControlId();
    if (id < kMissionFamilyFirstId || id >= kMissionFamilyFirstId + kMissionFamilyCount) return true;
    for (;;) {
        CMainCmdButton& button = window->families[static_cast<std::size_t>(id - kMissionFamilyFirstId)];
        button.SetLatched(true);
        const SViewPoint at = GetAbsolutePosition(button);
        // The family's menu of force commands, as the government office opens it, to the right
        // of the button; its run's result is not used.
        const SForceMenuEnd end = RunForceFamilyMenu(id, window, at.x + kMissionSubWinOffset, at.y);
        int next = -1;
        // A menu that ended on another family's button passes control straight to that family: 216
        // ending on 220 latches button 5 and opens its menu. Ending on the same id, or on an id
        // outside the range, finishes the column.
        if (end.endId >= kMissionFamilyFirstId && end.endId < kMissionFamilyFirstId + kMissionFamilyCount &&
            end.endId != id)
            next = end.endId;
        // A raised stop flag overrides the switch, so no further menu is opened.
        if (window->stop != 0) next = -1;
        button.SetLatched(false);
        if (next < 0) return false;
        id = next;
    }
}
