// The battle's ground markers kept in step with the selection and the cursor once per battle
// frame: the free camera's effect, the selection rings, the markers under every unit by side and
// by whether the player controls it, the single hover marker while the markers are held back, the
// waypoints, the unit and aim markers, and the effect of a fallen camp.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "battle/battle_camps.h"
#include "battle/war_effect_slots.h"
#include "battle/war_field.h"
#include "battle/war_field_grid.h"
#include "battle/unit_commands.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "engine/system/math_types.h"
#include "march/battle_mode_helpers.h"
#include "render/effect_slot.h"
#include "render/render_manager.h"
#include "render/view_module.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/view.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Starts, scales and stops marker effects through the shared effect-slot object, with nothing done
// while that object is missing. UpdateBattleMarkers is the frame's entry: it settles rings and
// unit markers first, then runs the waypoint, unit and aim passes, and handles fallen camps last.
// What must survive from one frame to the next (the hold bytes, the marked unit, the camps already
// shown) sits in the field itself. Loops over the units stop at the first null, so the array has
// to be filled from the front without gaps.
constexpr int kMarkerRing = 71;
constexpr int kMarkerHoverOwn = 14;
constexpr int kMarkerHoverEnemy = 15;
constexpr int kMarkerHoverAllied = 258;
constexpr int kMarkerOwn = 217;
constexpr int kMarkerEnemy = 218;
constexpr int kMarkerAllied = 257;
constexpr int kMarkerCampFallen = 267;
constexpr int kMarkerFreeCamera = 313;
// A camp state compared with GetCampState, not an effect number like its neighbours.
constexpr int kMarkerCampGone = 3;
constexpr float kMarkerHeight = 30.0f;
constexpr int kMarkerWaypoints = 5;
constexpr int kMarkerLastScreenControl = 3221;
// Lengths up to this count as zero, so a direction is not taken from rounding noise.
constexpr float kMarkerNear = 0.0000119f;
constexpr float kMarkerHoverScale = 1.25f;
// The six markers under units. The selection ring is left out on purpose of these loops:
// MarkerStopAll leaves it running.
constexpr std::array<int, 6> kMarkerKinds{kMarkerHoverOwn, kMarkerHoverEnemy, kMarkerOwn, kMarkerEnemy, kMarkerAllied, kMarkerHoverAllied};

// Grows linearly with the unit's radius: 450 gives 1.35, 300 gives 0.9.
float MarkerScale(const CWarUnit* unit) { return unit->radius / 450.0f * 1.35f; }

void MarkerStop(CWarEffectSlots& slots, const CWarUnit* unit, std::initializer_list<int> kinds) {
    for (const int k : kinds) slots.StopUnitEffect(k, unit, false);
}

void MarkerStopAll(CWarEffectSlots& slots, const CWarUnit* unit) {
    for (const int k : kMarkerKinds) slots.StopUnitEffect(k, unit, false);
}

}  // namespace

// Side is tested before control, so an enemy gets the enemy marker whoever controls it. A unit of
// the player's side that the player does not control is 258 when hovered and 257 otherwise.
int WarGroundMarkerKind(const CWarUnit* unit, bool hovered) {
    if (!IsPlayerSideUnit(unit)) return hovered ? kMarkerHoverEnemy : kMarkerEnemy;
    if (IsPlayerControlledUnit(unit)) return hovered ? kMarkerHoverOwn : kMarkerOwn;
    return hovered ? kMarkerHoverAllied : kMarkerAllied;
}

// Two switches drive this: cont redraws the waypoints already placed, show adds one more marker
// under the cursor. Placed waypoints use indices 0 to count - 1 and the cursor marker uses index
// count, so with two waypoints set the cursor has marker 2.
void CWarField::UpdateWaypointMarkers(CWarEffectSlots& slots) {
    std::uint8_t show = waypointMarker;
    std::uint8_t cont = waypointMarker;
    const bool known = command >= 0 && command < kWarCommandCount;
    const SWarCommandTarget* row = known ? &GetWarCommandTargets()[static_cast<std::size_t>(command)] : nullptr;
    // With the field's own switch off, a command that has a ground cursor still keeps its placed
    // waypoints visible, and the cursor marker joins them while Shift is held.
    if (waypointMarker == 0 && row != nullptr && row->groundCursor != 0) {
        cont = 1;
        show = IsShiftKeyDown() ? 1 : 0;
    }
    CWarUnit* first = selection[0];
    if ((show == 0 && cont == 0) || first == nullptr || row == nullptr) return;
    // The clamp keeps the loop below inside the waypoint array, and a negative count draws none.
    const int count = std::clamp(waypointCount, 0, static_cast<int>(waypoints.size()));
    // The command can take a unit and the marked one is on another side, so the cursor means that
    // unit and not a ground point. The cursor marker goes.
    if ((row->mask & kWarTargetUnit) != 0 && markedUnit != nullptr && markedUnit->side != first->side) {
        slots.HideLevelMarker(first, count);
        return;
    }
    if (cont != 0) {
        for (int i = 0; i < count; ++i) {
            const std::array<float, 4>& w = waypoints[static_cast<std::size_t>(i)];
            slots.ShowLevelMarker(first, i, true, {w[0], w[1], w[2], 1.0f});
        }
    }
    if (show == 0) {
        slots.HideLevelMarker(first, count);
        return;
    }
    float ground[4];
    // Without a ground point under the cursor the cursor marker keeps its last place.
    if (!GetCursorGroundPoint(ground)) return;
    const vhgl::S_VECTOR4 at{ground[0], ground[1], ground[2], 1.0f};
    const SWarCellXZ cell = WorldToCell(at.x, at.z);
    const CCmnControl* over = GetWindowLayers().hovered;
    if (IsCellBlocked(cell.x, cell.z) || (over != nullptr && over->GetId() <= kMarkerLastScreenControl)) {
        slots.HideLevelMarker(first, count);
        return;
    }
    // The flag is true while Shift is held, except once five waypoints are placed.
    slots.ShowLevelMarker(first, count, IsShiftKeyDown() && count != kMarkerWaypoints, at);
}

void CWarField::UpdateAimMarker(CWarEffectSlots& slots) {
    CWarUnit* first = selection[0];
    float at[4];
    // The ground point is asked for last, so past this test the array is filled and a first unit
    // exists.
    if (aimMarker == 0 || first == nullptr || !GetCursorGroundPoint(at)) {
        slots.HideOverheadMarker();
        return;
    }
    float p[3];
    GetWarUnitRecordPosition(first, p);
    // The vector runs from the unit to the cursor and is not normalised: unit (10, 0, 20) and
    // cursor (13, 0, 24) give (3, 0, 4). Facing 0 gives (0, 0, 1).
    vhgl::S_VECTOR4 d{at[0] - p[0], at[1] - p[1], at[2] - p[2], 0.0f};
    // A point on the unit itself aims where the unit faces.
    if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) <= kMarkerNear) d = {std::sin(first->facing), 0.0f, std::cos(first->facing), 0.0f};
    slots.ShowOverheadMarker(first, d);
}

void CWarField::UpdateFreeCameraEffect() {
    if (IsFreeCameraCurrent()) {
        // A filled slot means the effect was already started. An empty one is tried again next
        // frame, for example after there was no render manager.
        if (freeCameraEffect != nullptr) return;
        if (CRenderManager* manager = GetRenderManager()) freeCameraEffect = manager->PlayEffectAtOrigin(kMarkerFreeCamera, &freeCameraEffect, 0);
        return;
    }
    ReleaseEffectSlot(freeCameraEffect, true);
}

void CWarField::UpdateUnitMarker(CWarEffectSlots& slots) {
    CWarUnit* unit = GetHoveredWarUnit();
    const std::array<float, 4>& v = plates.pointerOffset;
    if (unit == nullptr || std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) <= kMarkerNear) {
        slots.HideUnitMarker();
        return;
    }
    // Capped because the count is kept in a byte: 256 would wrap to 0 and read as no opponents.
    const int n = std::min(CountMeleeOpponents(unit), 255);
    const bool before = unitMarkerVariant != 0;
    unitMarkerVariant = static_cast<std::uint8_t>(n);
    // Going between no opponents and some hides the marker for one frame. From 0 to 2 the stored
    // value becomes 2 and the marker is hidden; next frame both sides agree and it is shown in its
    // other form. From 1 to 3 nothing is hidden.
    if (before != (n != 0)) {
        slots.HideUnitMarker();
        return;
    }
    slots.ShowUnitMarker(unit, n != 0, {-v[0], -v[1], -v[2], 0.0f});
}

// Stops each ring before starting it anew for the selected units. The frame pass in
// UpdateBattleMarkers starts rings without that stop, and also drops them during a cut-in.
void CWarField::ShowSelectionRings() {
    CWarEffectSlots* slots = GetWarEffectSlots();
    if (slots == nullptr) return;
    const CWarUnit* hovered = GetHoveredWarUnit();
    for (CWarUnit* unit : units) {
        if (unit == nullptr) break;
        slots->StopUnitEffect(kMarkerRing, unit, false);
        if (unit->selected == 0) continue;
        const float s = MarkerScale(unit) * (unit == hovered ? kMarkerHoverScale : 1.0f);
        slots->StartUnitEffect(kMarkerHeight, kMarkerRing, unit, s, true);
    }
}

void CWarField::UpdateBattleMarkers() {
    CWarEffectSlots* slots = GetWarEffectSlots();
    if (slots == nullptr) return;
    UpdateFreeCameraEffect();
    // The first byte holds the markers back this frame, the second is the value the previous frame
    // worked with, the third asks once for a full clear.
    std::uint8_t& held = markerHold[0];
    std::uint8_t& heldBefore = markerHold[1];
    std::uint8_t& clearRequest = markerHold[2];
    MarkUnitsInDragBox();
    // Only the player's side shows which way its units face.
    for (CWarUnit* unit : units) {
        if (unit == nullptr) break;
        if (!IsPlayerSideUnit(unit)) slots->HideDirectionMarker(unit);
    }
    // A change of hold in either direction clears the unit markers, so those of one mode do not
    // linger in the other.
    if (held != heldBefore || clearRequest != 0) {
        clearRequest = 0;
        for (CWarUnit* unit : units) {
            if (unit == nullptr) break;
            MarkerStopAll(*slots, unit);
        }
    }
    CWarUnit* hovered = GetHoveredWarUnit();
    for (CWarUnit* unit : units) {
        if (unit == nullptr) break;
        if (unit->selected == 0 || cutInShowing != 0) {
            slots->StopUnitEffect(kMarkerRing, unit, false);
        } else {
            const float s = MarkerScale(unit) * (unit == hovered ? kMarkerHoverScale : 1.0f);
            slots->StartUnitEffect(kMarkerHeight, kMarkerRing, unit, s, true);
        }
    }
    if (held == 0) {
        for (CWarUnit* unit : units) {
            if (unit == nullptr) break;
            // A selected unit shows its ring alone.
            if (unit->selected != 0) {
                MarkerStopAll(*slots, unit);
                continue;
            }
            const bool over = unit == hovered;
            // The cursor may have moved since the last frame, so the markers of the other form are
            // stopped before this unit's own is started.
            if (over) {
                MarkerStop(*slots, unit, {kMarkerOwn, kMarkerEnemy, kMarkerAllied});
            } else {
                MarkerStop(*slots, unit, {kMarkerHoverOwn, kMarkerHoverEnemy, kMarkerHoverAllied});
            }
            slots->StartUnitEffect(kMarkerHeight, WarGroundMarkerKind(unit, over), unit, MarkerScale(unit) * (over ? kMarkerHoverScale : 1.0f),
                                   true);
        }
    } else if (hovered == nullptr) {
        if (markedUnit != nullptr) MarkerStop(*slots, markedUnit, {kMarkerHoverOwn, kMarkerHoverEnemy, kMarkerHoverAllied});
        markedUnit = nullptr;
    } else if (hovered != markedUnit) {
        const int kind = IsPlayerSideUnit(hovered) ? kMarkerHoverOwn : kMarkerHoverEnemy;
        int first = kind;
        if (markedUnit != nullptr) {
            MarkerStop(*slots, markedUnit, {kMarkerHoverOwn, kMarkerHoverEnemy, kMarkerHoverAllied});
            first = IsPlayerSideUnit(markedUnit) ? kMarkerHoverOwn : kMarkerHoverEnemy;
        }
        slots->StartUnitEffect(kMarkerHeight, first, hovered, MarkerScale(hovered), false);
        // An enemy the pending command can aim at is marked larger as well.
        if (!IsPlayerSideUnit(hovered) && command >= 0 && command < kWarCommandCount &&
            GetWarCommandTargets()[static_cast<std::size_t>(command)].enemyTarget != 0)
            slots->StartUnitEffect(kMarkerHeight, kind, hovered, MarkerScale(hovered) * kMarkerHoverScale, false);
        // While the cursor stays on this unit the branch is skipped, and its marker is not started
        // again.
        markedUnit = hovered;
    }
    // Must come before the hold is changed below. After a cut-in the next frame still sees hold 1
    // and stores 1 here, then drops the hold to 0; the frame after finds 0 against 1, clears, and
    // places the normal markers.
    heldBefore = held;
    if (cutInShowing != 0) {
        for (CWarUnit* unit : units) {
            if (unit == nullptr) break;
            MarkerStopAll(*slots, unit);
        }
        markedUnit = nullptr;
        held = 1;
        heldBefore = 1;
    } else {
        // A hold lasts one frame unless it is set again before the next one.
        held = 0;
    }
    // Runs after the hover handling because it reads the marked unit settled there.
    UpdateWaypointMarkers(*slots);
    UpdateUnitMarker(*slots);
    UpdateAimMarker(*slots);
    // A fallen camp shows its effect once, or its camp-point marker in a frame that asks for it.
    const bool pointMarker = (GetActiveFrame().modeByte & kFrameModeCampPointMarker) != 0;
    for (int camp = 0; camp < kWarCamps; ++camp) {
        // One flag per camp, raised by either branch, so a camp handled in one way is not handled
        // again in the other.
        std::uint8_t& shown = fallenCamps[static_cast<std::size_t>(camp)];
        if (shown != 0 || GetCampState(camp) != kMarkerCampGone) continue;
        if (pointMarker) {
            slots->ShowCampPointMarker(camp, 0);
        } else {
            SWarVec4 at{0.0f, 0.0f, 0.0f, 1.0f};
            (void)GetCampMarkerPoint(camp, 0, &at);
            if (CRenderManager* manager = GetRenderManager())
                (void)manager->PlayEffectAt(kMarkerCampFallen, {at.x, at.y, at.z, 1.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, 1.0f, 1.0f, nullptr, 0);
        }
        shown = 1;
    }
}
