/*
 * Keeps a strip of army buttons in step with the armies the player controls and moves the map
 * camera to the one clicked. Update rebuilds the id list and feeds the strip from it in the same
 * order, so an index reported by the strip can be used directly in rows. Init must set up the
 * strip and its click handler before Open adds it to the frame.
 */
#include "screens/army_list_win.h"

#include <algorithm>
#include <cstddef>

#include "data/game.h"
#include "march/army_launch.h"
#include "march/gunzei_func.h"
#include "rules/army_command.h"
#include "rules/gunzei_rules.h"
#include "stage/camera/map_focus.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kGunzeiListAnchorHeight = 64;
constexpr int kGunzeiListShiftX = -22;
constexpr int kGunzeiListShiftY = -76;

CArmyStrip::EntryList GunzeiListEntries(const std::vector<int>& armies) {
    CArmyStrip::EntryList entries;
    for (const int army : armies) entries.push_back(CGunzeiListButton::Entry{army, 1});
    return entries;
}

}  // namespace

std::vector<int> CGunzeiListWinBase::ListPlayerArmies() {
    std::vector<int> armies;
    // Ids are walked in ascending order, so two walks over the same armies give equal vectors and
    // Update can compare them directly.
    for (int army = 0; army < 1000; ++army)
        if (IsGunzeiPlayerControlled(army, false, false) && GetGunzeiJourneyFlagById(army) == 0) armies.push_back(army);
    return armies;
}

void CGunzeiListWinBase::Place() {
    const SAnchor at = GetBottomLeftWinAnchor(kGunzeiListAnchorHeight);
    x = at.x + kGunzeiListShiftX;
    y = at.y + kGunzeiListShiftY;
    width = kGunzeiListWidth;
    height = kGunzeiListHeight;
}

bool CGunzeiListWinBase::Init() {
    layer = kGunzeiListLayer;
    SetId(-1);
    Place();
    ClearRows();
    strip.Setup(kArmyStripId, this, GunzeiListEntries(rows), 0, 0, 0, kGunzeiListWidth, kGunzeiListHeight);
    strip.SetClickHandler(this, &CGunzeiListWinBase::OnArmyClicked);
    return true;
}

void CGunzeiListWinBase::Open() {
    if (keepClosed != 0) return;
    const std::vector<CCmnControl*>& list = GetWindowLayers().Layer(layer);
    // The base window is opened only when it is not yet on its layer, so a repeated Open does not
    // enter it twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) CCmnWindow::Open();
    if (!stripOn_) {
        strip.AddToFrame();
        stripOn_ = true;
    }
    SetActive(false);
    Update();
}

void CGunzeiListWinBase::Close() {
    if (stripOn_) {
        strip.RemoveFromFrame();
        stripOn_ = false;
    }
    CCmnWindow::Close();
}

void CGunzeiListWinBase::Update() {
    if (!IsVisible()) return;
    const std::vector<int> armies = ListPlayerArmies();
    // The strip gets new entries only on a change, such as {3, 7} becoming {7}.
    if (armies != rows) {
        rows = armies;
        strip.SetEntries(GunzeiListEntries(rows));
    }
    strip.SetVisible(!rows.empty());
    for (CGunzeiListButton& button : strip.buttons) button.gunzeiIndex = button.entry.key;
    // A hovered index past the end of a shortened list reads as -1.
    highlightedRow = strip.hoveredIndex >= 0 && strip.hoveredIndex < static_cast<int>(rows.size()) ? strip.hoveredIndex : -1;
}

void CGunzeiListWinBase::Relayout() { Place(); }

void CGunzeiListWinBase::ClearRows() {
    rows.clear();
    highlightedRow = -1;
    currentRow = -1;
}

void CGunzeiListWinBase::OnArmyClicked() {
    const int index = strip.decidedIndex;
    if (index < 0 || index >= static_cast<int>(rows.size())) return;
    currentRow = index;
    const int army = rows[static_cast<std::size_t>(index)];
    CGunzeiFunc* func = GetGunzeiFunc(static_cast<std::uint32_t>(army));
    // A listed id may have no active army object, and then there is no position to focus on.
    if (func == nullptr || !func->IsActive()) return;
    FollowCameraByte() = 0;
    float px = 0.0f;
    float py = 0.0f;
    float pz = 0.0f;
    func->GetWorldPosition(&px, &py, &pz);
    GetMapFocus().FocusArmy(vhgl::S_VECTOR4{px, py, pz, 1.0f});
}
