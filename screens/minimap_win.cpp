/*
 * Draws the minimap and turns mouse input over it into camera moves. While visible, the control
 * lays out the picture, city dots, view outline and pings, and UpdateViewFootprint stores its
 * screen position in toScreen. WorldToMinimap and MinimapToGrid both read that transform, so pings
 * and clicks are worked out against the position of the last draw. A click or drag goes from
 * screen point to grid cell to world point and then to the map focus. Open has to come before the
 * control's first Update, since it sets the history index from which new entries are counted.
 */
#include "screens/minimap_win.h"

#include <cmath>
#include <cstdlib>

#include "app/screen_settings.h"
#include "data/force_color.h"
#include "data/game.h"
#include "engine/system/matrix.h"
#include "render/view.h"
#include "render/view_module.h"
#include "render/view_set.h"
#include "rules/city_values.h"
#include "rules/history.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "stage/objects/city_object.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/sprites/painter_common.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/system/fade_filter.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr RSC_SPRITE_ID kMinimapPictureSprite = 993;
constexpr RSC_SPRITE_ID kMinimapDotSprite = 994;
constexpr RSC_SPRITE_ID kMinimapRimSprite = 995;
constexpr RSC_SPRITE_ID kMinimapHeadingSprite = 787;
constexpr int kMinimapHeadingKind = 130;
constexpr int kMinimapHeadingX = 148;
constexpr int kMinimapHeadingY = 84;
// Highest layer the children copy from the window; above it the map and the heading button keep
// the layer they already have.
constexpr int kMinimapLastLayer = 18;
constexpr int kMinimapWholeMapZoom = 5;
// Length of the history ring: Update needs it to count across the wrap and as the bound for an
// entry's index.
constexpr int kMinimapJishouRing = 2000;
constexpr float kMinimapFlatRay = 0.000011920929f;
constexpr int kMinimapHeadingSteps = 64;
constexpr int kMinimapPingOffset = 4;

// The picture's size in pixels; the control's own while the sprite has none (no stations loaded),
// so that the conversions stay finite.
SPrimPoint MinimapPictureSize() {
    const SPrimPoint size = GetSpriteSize(kMinimapPictureSprite);
    if (size.x > 0.0f && size.y > 0.0f) return size;
    return {static_cast<float>(kMinimapWinWidth), static_cast<float>(kMinimapWinHeight)};
}

// A world point's place on the picture, from its top-left corner: the map grid's cell of the
// point, scaled from the picture's columns and rows to its pixels.
SPrimPoint MinimapPicturePoint(float x, float z) {
    const SPrimPoint picture = MinimapPictureSize();
    // The int cast drops the part inside a cell, so all points of one cell share one spot. On a
    // picture 186 wide, x 180000 is column 720, 592 past the first column, and 592 / (1184 / 186)
    // is about 93, the middle.
    const float gx = static_cast<float>(static_cast<std::int32_t>(x / kMinimapCellSize));
    const float gz = static_cast<float>(static_cast<std::int32_t>(z / kMinimapCellSize));
    return {(gx - kMinimapFirstColumn) / (static_cast<float>(kMinimapPictureColumns) / picture.x),
            (gz - kMinimapFirstRow) / (static_cast<float>(kMinimapPictureRows) / picture.y)};
}

[[nodiscard]] bool MinimapStillBgShown() {
    const CStillBgWinMgr* still = GetStillBgWinMgr();
    return still != nullptr && still->IsVisible();
}

[[nodiscard]] int MinimapZoom() { return GetStage().cameraCtrl.ZoomLevel(); }

// The camera's look-at point to a world point at once: nothing at the whole-map level; a focused
// city is left first.
void MinimapSetLookAt(const float world[4]) {
    if (MinimapZoom() == kMinimapWholeMapZoom) return;
    GetMapFocus().FocusPosition(vhgl::S_VECTOR4{world[0], world[1], world[2], 1.0f}, 0);
}

// A manual move of the map camera stops it following the player.
void MinimapDropFollow() {
    std::uint8_t& follow = GetGameData().player.cameraFollow;
    if (follow != 0) follow = 0;
}

}  // namespace

// Gives the cell's corner of lowest x and z, not its centre: cell (720, 560) becomes (180000, 0,
// 140000, 1).
void MinimapCellToWorld(const SMinimapCell& cell, float out[4]) {
    out[0] = static_cast<float>(cell.x * kMinimapCellSize);
    out[1] = 0.0f;
    out[2] = static_cast<float>(cell.z * kMinimapCellSize);
    out[3] = 1.0f;
}

// ---------------------------------------------------------------------------------------------
// The map control

CMinimapCtrl::CMinimapCtrl() {
    // -1 marks a free slot. The member initialiser leaves 0, which Update and Draw would take for
    // a ping that has just started.
    pingTimer.fill(-1);
    pingMapX.fill(0);
    pingMapZ.fill(0);
    toScreen = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
}

// The first pass compares the place alone, whatever the timer says, so a slot whose ping there has
// ended is taken again and no entry's place is held by two slots.
int CMinimapCtrl::FindPingSlot(std::int32_t mapX, std::int32_t mapZ) const {
    for (int i = 0; i < kMinimapPingSlots; ++i) {
        if (pingMapX[static_cast<std::size_t>(i)] == mapX && pingMapZ[static_cast<std::size_t>(i)] == mapZ) return i;
    }
    for (int i = 0; i < kMinimapPingSlots; ++i) {
        if (pingTimer[static_cast<std::size_t>(i)] == -1) return i;
    }
    // Every slot is running at another place, so the ping in slot 0 gives way.
    return 0;
}

void CMinimapCtrl::WorldToMinimap(const float world[4], float out[4]) const {
    const SPrimPoint local = MinimapPicturePoint(world[0], world[2]);
    const float mx = local.x;
    const float my = local.y;
    // Row vector times matrix, with the screen position in elements 12 and 13: for a control at
    // (1000, 600), picture point (93, 56) becomes (1093, 656).
    out[0] = mx * toScreen[0] + my * toScreen[4] + toScreen[12];
    out[1] = mx * toScreen[1] + my * toScreen[5] + toScreen[13];
    out[2] = 0.0f;
    out[3] = 1.0f;
}

// The way back from WorldToMinimap, down to the cell. The transpose undoes the rotation part only
// while that part carries no scale; a scaled toScreen would need a real inverse here.
void CMinimapCtrl::MinimapToGrid(std::int32_t sx, std::int32_t sy, SMinimapCell* cell) const {
    const SPrimPoint picture = MinimapPictureSize();
    const float dx = static_cast<float>(sx) - toScreen[12];
    const float dy = static_cast<float>(sy) - toScreen[13];
    // The transposed rotation part of the transform (the identity as it is built).
    const float lx = dx * toScreen[0] + dy * toScreen[1];
    const float ly = dx * toScreen[4] + dy * toScreen[5];
    // 100 pixels on a picture 186 wide give 100 * 1184 / 186 + 128 = 764.6, so column 764. The
    // cast cuts toward zero, so values between -1 and 0 become cell 0.
    cell->x = static_cast<std::int32_t>(lx * (static_cast<float>(kMinimapPictureColumns) / picture.x) +
                                        kMinimapFirstColumn);
    cell->z = static_cast<std::int32_t>(ly * (static_cast<float>(kMinimapPictureRows) / picture.y) + kMinimapFirstRow);
}

// The grid reaches beyond the columns and rows the picture shows, so a point just beside the
// picture can pass. The cell is filled in even when the result is false.
bool CMinimapCtrl::IsOnMapGrid(std::int32_t sx, std::int32_t sy, SMinimapCell* cell) const {
    MinimapToGrid(sx, sy, cell);
    return cell->x >= 0 && cell->x < kMinimapGridColumns && cell->z >= 0 && cell->z < kMinimapGridRows;
}

// Running pings are aged before new ones are added, so a new ping is still at phase 0 for the next
// draw.
void CMinimapCtrl::Update() {
    for (std::int32_t& timer : pingTimer) {
        if (timer < 0) continue;
        timer += 2;
        // A ping that started at 0 reaches 60 on its thirtieth update, which frees the slot.
        if (timer >= kMinimapPingEnd) timer = -1;
    }
    const int newest = GetJishouIndex(0);
    if (newest != lastJishouIndex) {
        int n = newest - lastJishouIndex;
        // The ring has wrapped: from index 1998 to 3 the difference is -1995, and adding 2000
        // gives 5 new entries.
        if (n < 0) n += kMinimapJishouRing;
        const CGame& game = GetGameData();
        for (int k = 0; k < n; ++k) {
            const int index = GetJishouIndex(k);
            if (index < 0 || index >= kMinimapJishouRing) continue;
            const CJishou& entry = game.jishous[static_cast<std::size_t>(index)];
            const std::int32_t ex = entry.entryValueA;
            const std::int32_t ez = entry.entryValueB;
            // Entries with a zero in either value make no ping. This also keeps them from matching
            // the zeros that unused slots start with.
            if (ex == 0 || ez == 0) continue;
            const auto slot = static_cast<std::size_t>(FindPingSlot(ex, ez));
            pingTimer[slot] = 0;
            pingMapX[slot] = ex;
            pingMapZ[slot] = ez;
            // The entry's values are world units, not cells; WorldToMinimap does the division by
            // the cell size.
            const float world[4] = {static_cast<float>(ex), 0.0f, static_cast<float>(ez), 0.0f};
            float at[4] = {};
            WorldToMinimap(world, at);
            pingPos[slot] = {at[0], at[1]};
        }
    }
    lastJishouIndex = GetJishouIndex(0);
}

// Follows the ray from the eye to each far corner of the view and takes the point where it meets
// the ground, y = 0, then joins the four points on the minimap.
void CMinimapCtrl::UpdateViewFootprint(float ax, float ay) {
    // Set first, because the WorldToMinimap calls below already need this draw's position.
    toScreen = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, ax, ay, 0.0f, 1.0f};
    // A copy, so the clip planes changed below leave the main view alone.
    CView camera = GetMainView();
    const float dx = camera.eye.x - camera.target.x;
    const float dy = camera.eye.y - camera.target.y;
    const float dz = camera.eye.z - camera.target.z;
    // Puts the far plane at the look-at point's distance. That bounds the outline when a corner
    // ray does not reach the ground, because the far corner itself is used then.
    camera.SetClipPlanes(camera.nearClip, std::sqrt(dx * dx + dy * dy + dz * dz));
    (void)static_cast<vhgl::CCamera&>(camera).UpdateMatrices(true, true);
    vhgl::S_MATRIX inverse = vhgl::MatrixIdentity();
    (void)vhgl::MatrixInverse(inverse, camera.viewProjection);
    const vhgl::S_VECTOR4 eye = camera.eye;
    static constexpr float kCorners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}};
    SPrimPoint points[4] = {};
    for (int i = 0; i < 4; ++i) {
        vhgl::S_VECTOR4 f = vhgl::Vec4Transform(vhgl::S_VECTOR4{kCorners[i][0], kCorners[i][1], 1.0f, 1.0f}, inverse);
        if (f.w != 0.0f) {
            f.x /= f.w;
            f.y /= f.w;
            f.z /= f.w;
        }
        const float ddx = f.x - eye.x;
        const float ddy = f.y - eye.y;
        const float ddz = f.z - eye.z;
        float chosen[4] = {f.x, f.y, f.z, 1.0f};
        if (std::fabs(ddy) > kMinimapFlatRay) {
            // Share of the way from the eye to the corner at which the height is 0: eye at 100 and
            // corner at -100 give 0.5. With the corner at 20, t is 1.25, the ground lies beyond
            // it, and the corner's own x and z stand.
            const float t = -(eye.y / ddy);
            if (t >= 0.0f && t <= 1.0f) {
                chosen[0] = eye.x + ddx * t;
                chosen[1] = eye.y + ddy * t;
                chosen[2] = eye.z + ddz * t;
            }
        }
        float at[4] = {};
        WorldToMinimap(chosen, at);
        points[i] = {at[0], at[1]};
    }
    // The corners are stored row by row, so the outline runs 0, 1, 3, 2 and back to 0; the order
    // 0, 1, 2, 3 would draw both diagonals.
    static constexpr int kLines[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
    for (int i = 0; i < 4; ++i) {
        prims.footprint[static_cast<std::size_t>(i)].start = points[kLines[i][0]];
        prims.footprint[static_cast<std::size_t>(i)].end = points[kLines[i][1]];
    }
}

void CMinimapCtrl::Draw() {
    if (!IsVisible()) return;
    const SViewPoint abs = GetAbsolutePosition(*this);
    const float ax = static_cast<float>(abs.x);
    const float ay = static_cast<float>(abs.y);
    const SPrimPoint picture = MinimapPictureSize();
    const bool stations = !NoStationTable();
    if (stations && PaintSprite(&prims.mapSprite, kMinimapPictureSprite, {ax, ay})) {
        const PrimTexture copy = GetCapturedScreenTexture();
        if (copy != nullptr) {
            const float w = static_cast<float>(GetScreenWidth());
            const float h = static_cast<float>(GetScreenHeight());
            CPrimSprt& back = prims.backSprite;
            back.SetHidden(false);
            back.texture = copy;
            back.SetBox({ax, ay}, picture);
            // The texture holds the whole screen, so the part under the picture is picked by
            // fractions of the screen size: a left edge at 960 of 1920 gives 0.5.
            back.uvLeft = ax / w;
            back.uvTop = ay / h;
            back.uvRight = (ax + picture.x) / w;
            back.uvBottom = (ay + picture.y) / h;
        } else {
            prims.backSprite.SetHidden(true);
        }
    } else {
        HidePrims(&prims.backSprite, &prims.mapSprite);
    }
    const CGame& game = GetGameData();
    for (int i = 0; i < kMinimapCityDots; ++i) {
        auto& dot = prims.cityDots[static_cast<std::size_t>(i)];
        if (!stations) {
            HidePrims(&dot[0], &dot[1]);
            continue;
        }
        // The dot centred on the city's place on the picture, where the land shows it.
        const auto [cx, cz] = GetCityMapPosition(i);
        const SPrimPoint local = MinimapPicturePoint(static_cast<float>(cx), static_cast<float>(cz));
        const SPrimPoint size = GetSpriteSize(kMinimapDotSprite);
        const SPrimPoint at{ax + local.x - size.x * 0.5f, ay + local.y - size.y * 0.5f};
        (void)PaintSprite(&dot[0], kMinimapDotSprite, at);
        const int colour = GetCityForceColor(&game.cities[static_cast<std::size_t>(i)]);
        // Only the dot takes the owner's colour; the rim at the same point is not tinted here.
        dot[0].colour = PrimColourOf(GetForceColor(static_cast<unsigned>(colour), 255));
        (void)PaintSprite(&dot[1], kMinimapRimSprite, at);
    }
    UpdateViewFootprint(ax, ay);
    for (int i = 0; i < kMinimapPingSlots; ++i) {
        SMinimapPulsePrims& ping = prims.pings[static_cast<std::size_t>(i)];
        const std::int32_t timer = pingTimer[static_cast<std::size_t>(i)];
        if (timer < 0) {
            HidePrims(&ping.first, &ping.second);
            continue;
        }
        const SPrimPoint at = pingPos[static_cast<std::size_t>(i)];
        DrawMinimapPulse(&ping, {at.x + kMinimapPingOffset, at.y + kMinimapPingOffset}, timer % kMinimapPingEnd);
    }
    // In the order of the prims' members this rectangle covers just the footprint lines, which can
    // run far outside the minimap; clipOff ends it before the pings.
    prims.clipOn.x = abs.x;
    prims.clipOn.y = abs.y;
    prims.clipOn.width = width;
    prims.clipOn.height = height;
    prims.clipOn.enabled = 1;
    prims.clipOff.enabled = 0;
    QueueControlPrims(&prims);
}

// ---------------------------------------------------------------------------------------------
// The window

CMinimapWinBase::CMinimapWinBase() { layer = kMinimapLayer; }

void CMinimapWinBase::ResetPress() {
    pressX = pressY = -1;
    dragging = false;
    pressedControl = nullptr;
}

void CMinimapWinBase::Relayout() {
    const SAnchor at = GetMinimapWinAnchor();
    x = at.x;
    y = at.y;
    width = kMinimapWinWidth;
    height = kMinimapWinHeight;
}

void CMinimapWinBase::Open() {
    const SAnchor at = GetMinimapWinAnchor();
    SetIdAndRect(-1, SViewRect{at.x, at.y, kMinimapWinWidth, kMinimapWinHeight});
    CCmnWindow::Open();
    SetActive(false);
    CWindowLayerSet& layers = GetWindowLayers();
    map.SetIdAndRect(kMinimapCtrlId, SViewRect{0, 0, kMinimapWinWidth, kMinimapWinHeight});
    // Entries written before the window opens count as seen, so opening it sets off no pings for
    // old history.
    map.lastJishouIndex = GetJishouIndex(0);
    map.parent = this;
    if (layer <= kMinimapLastLayer) map.layer = layer;
    // Removed before it is added, so a second Open without a Close does not register the map
    // twice.
    layers.RemoveView(&map);
    layers.AddView(&map);
    // A press left over from an earlier showing must not turn into a drag.
    ResetPress();
    const SPrimPoint size = GetSpriteSize(kMinimapHeadingSprite);
    headingButton.SetId(kMinimapHeadingButtonId);
    headingButton.x = kMinimapHeadingX;
    headingButton.y = kMinimapHeadingY;
    headingButton.width = static_cast<std::int32_t>(size.x);
    headingButton.height = static_cast<std::int32_t>(size.y);
    headingButton.imageKind = kMinimapHeadingKind;
    headingButton.scale = 1.0f;
    headingButton.SetClickHandler(this, &CMinimapWinBase::OnHeadingButtonClick);
    headingButton.parent = this;
    if (layer <= kMinimapLastLayer) headingButton.layer = layer;
    layers.RemoveView(&headingButton);
    layers.AddView(&headingButton);
}

void CMinimapWinBase::Close() {
    RemoveChild(&headingButton);
    RemoveChild(&map);
    CCmnWindow::Close();
}

void CMinimapWinBase::Update() {
    const bool still = MinimapStillBgShown();
    // Above zoom level 3 the button is disabled but stays visible; the still background hides it
    // as well.
    headingButton.SetEnabled(MinimapZoom() <= 3 && !still);
    headingButton.SetVisible(!still);
}

void CMinimapWinBase::OnHeadingButtonClick() {
    if (GetWindowLayers().GetActivatedControlId() != kMinimapHeadingButtonId) return;
    CCameraCtrl& camera = GetStage().cameraCtrl;
    // The present distance is passed back in, so the request asks for a new heading but no new
    // distance.
    camera.TurnTo(kMinimapHeadingSteps, 0.0, camera.distance);
}

void CMinimapWinBase::Input() { (void)HandleMouse(); }

// Returns true for a release over the map or a drag step that moved the view. The press itself and
// the frame that starts a drag return false.
bool CMinimapWinBase::HandleMouse() {
    if (MinimapStillBgShown()) return false;
    const CMouseState* mouse = FindMouseState();
    float mx = -1.0f;
    float my = -1.0f;
    if (mouse != nullptr) GetMousePosF(&mx, &my);
    const bool held = mouse != nullptr && (mouse->held & kMouseLeft) != 0;
    // Done before the hit test, so a drag also ends when the button is let go with the pointer off
    // the map.
    if (!held && dragging) ResetPress();
    const auto ix = static_cast<std::int32_t>(mx);
    const auto iy = static_cast<std::int32_t>(my);
    if (!map.HitTest(ix, iy)) return false;
    CWindowLayerSet& layers = GetWindowLayers();
    // The heading button lies on top of the map, so the pointer over it must not move the view.
    if (layers.hovered != nullptr && layers.hovered->GetId() == kMinimapHeadingButtonId) return false;
    if (mouse != nullptr && (mouse->pressed & kMouseLeft) != 0) {
        pressX = ix;
        pressY = iy;
        pressedControl = layers.hovered;
    } else if (mouse != nullptr && (mouse->released & kMouseLeft) != 0) {
        SMinimapCell cell;
        // Press and release must both lie on the map control; otherwise the release just clears
        // the press and still returns true.
        if (map.IsOnMapGrid(ix, iy, &cell) && map.HitTest(pressX, pressY)) {
            MinimapDropFollow();
            float world[4] = {};
            MinimapCellToWorld(cell, world);
            MinimapSetLookAt(world);
        }
        ResetPress();
        return true;
    }
    if (dragging) {
        if (pressedControl != &map) return false;
        SMinimapCell cell;
        // Off the grid the view stays where it is, but the drag goes on and resumes when the
        // pointer returns.
        if (!map.IsOnMapGrid(ix, iy, &cell)) return false;
        MinimapDropFollow();
        float world[4] = {};
        MinimapCellToWorld(cell, world);
        MinimapSetLookAt(world);
        HandleCurrentModuleInput();
        return true;
    }
    // The sum is cut to a whole number first: 6 across and 4 down is 10 and still a click, 6 and 5
    // is 11 and starts a drag. The view begins to follow on the next call.
    if (pressX >= 0 &&
        static_cast<std::int32_t>(std::fabs(my - static_cast<float>(pressY)) + std::fabs(mx - static_cast<float>(pressX))) >
            kMinimapDragThreshold) {
        dragging = true;
    }
    return false;
}
