/*
 * Paints the field's central cells onto a small corner picture and turns mouse positions on it
 * back into camera targets. The window owns the control, shows or hides it by the camera's state
 * and reads the mouse for it in HandleMouse. Two mappings are at work: MapWorld places camps,
 * units and pings smoothly, while WorldToMinimap and MinimapToCell work in whole cells. Pings wait
 * in fixed slots until DrawPings ages them out, so the control's Draw changes state as well as
 * painting.
 */
#include "battle/screen/battle_minimap.h"

#include <algorithm>
#include <cmath>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/screen_settings.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/war_field.h"
#include "battle/war_field_grid.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "engine/system/matrix.h"
#include "render/view.h"
#include "render/view_module.h"
#include "render/view_module_battle.h"
#include "render/view_set.h"
#include "sound/sound_entry.h"
#include "text/text_tables.h"
#include "ui/sprites/battle_painters.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr RSC_SPRITE_ID kMinimapBaseSprite = 992;
constexpr RSC_SPRITE_ID kMinimapPingSprite = 756;
// A cell is 250 world units, so 128 cells cover the 32000 of kWorldSpan, and cell 64 begins at 64
// x 250 = 16000, which is kWorldMin. These figures and the header's constants must change
// together.
constexpr float kMinimapCellUnits = 250.0f;
constexpr float kMinimapCells = 128.0f;
constexpr float kMinimapOutlineNear = 20.0f;
constexpr float kMinimapOutlineFar = 16000.0f;
constexpr float kMinimapLevelRay = 0.0000119f;
constexpr int kMinimapAnchorRight = 39;
constexpr int kMinimapAnchorBottom = 8;
constexpr int kMinimapPingStep = 2;
// With 2 added per draw, one pulse of 60 lasts 30 draws and a kPingLife of 360 holds six pulses.
constexpr int kMinimapPingPeriod = 60;

// The size of the base picture, the control's own without the sprite.
SPrimPoint MinimapPictureSize(const CCmnView& view) {
    const SPrimPoint s = GetSpriteSize(kMinimapBaseSprite);
    if (s.x > 0.0f && s.y > 0.0f) return s;
    return {static_cast<float>(view.width), static_cast<float>(view.height)};
}

// One ring of a ping: sprite 756 scaled about the point, additive; hidden outside its range.
void MinimapPingRing(CPrimSprt* prim, const SPrimPoint& centre, int b, int first, int last, int shift) {
    if (b < first || b > last || FindSpriteRow(kMinimapPingSprite) == nullptr) return prim->SetHidden(true);
    // The ring shrinks as b grows: with shift 0 it is 1.5 times the sprite at b = 0 and 1.5 - 0.05
    // x 28 = 0.1 at b = 28. Beyond b - shift = 30 the scale would be negative, which the first to
    // last range prevents.
    const float scale = 1.5f - 0.05f * static_cast<float>(b - shift);
    const SPrimPoint size = GetSpriteSize(kMinimapPingSprite);
    const SPrimPoint s{size.x * scale, size.y * scale};
    prim->SetHidden(false);
    (void)PaintSprite(prim, kMinimapPingSprite, {centre.x - s.x / 2.0f, centre.y - s.y / 2.0f});
    prim->SetBox({centre.x - s.x / 2.0f, centre.y - s.y / 2.0f}, s);
    prim->SetBlendIndex(kBlendAdditive);
}

// The minimap is a member of the war field, so the pointer is good only as long as that field
// exists.
CBattleMinimapCtrl* FindBattleMinimap() {
    CWarField* root = GetWarField();
    return root != nullptr ? &root->minimapWin.minimap : nullptr;
}

}  // namespace

bool IsBattleCameraCloseUp() {
    const auto* module = dynamic_cast<const CViewModuleBattle*>(GetCurrentViewModule());
    // This is a range test, so it depends on the numeric order of the states. A view module of
    // another kind, or none, counts as not close up.
    return module != nullptr && module->state >= kBattleLevel3To4 && module->state <= kBattleLevel4;
}

// ---- the control ----

void CBattleMinimapCtrl::ClearPings() {
    dotValues.fill(0.0f);
    pingSlots.fill(Ping{});
}

void CBattleMinimapCtrl::AddPing(const float world[4]) {
    for (Ping& p : pingSlots) {
        if (p.active != 0) continue;
        // A null unit marks a fixed ping: DrawPings then keeps this position instead of reading
        // one from a unit.
        p = Ping{1, 0, nullptr, {world[0], world[1], world[2], world[3]}};
        return;
    }
}

void CBattleMinimapCtrl::AddUnitPing(const CWarUnit* unit) {
    for (Ping& p : pingSlots) {
        if (p.active != 0) continue;
        // The position can stay zero, because DrawPings fills it from the unit before placing the
        // rings. The unit is held by bare pointer and read again on each draw, so it must outlive
        // the ping.
        p = Ping{1, 0, unit, {}};
        return;
    }
}

// Continuous and unclamped: on a control 140 wide, x = 32000 gives (32000 - 16000) x 140 / 32000 =
// 70, the middle, and a point outside the central field lands outside the picture.
SPrimPoint CBattleMinimapCtrl::MapWorld(float wx, float wz) const {
    const SPrimPoint at = ControlOrigin(*this);
    return {at.x + (wx - kWorldMin) * static_cast<float>(width) / kWorldSpan,
            at.y + (wz - kWorldMin) * static_cast<float>(height) / kWorldSpan};
}

SPrimPoint CBattleMinimapCtrl::WorldToMinimap(const float world[4]) const {
    const SPrimPoint size = MinimapPictureSize(*this);
    const SPrimPoint at = ControlOrigin(*this);
    // The cast drops the fraction, so the outline moves in whole cells: x = 20100 gives 80 - 64 =
    // 16, which is 16/128 of the picture's width. The returned point already includes the
    // control's origin.
    const float cx = static_cast<float>(static_cast<int>(world[0] / kMinimapCellUnits) - kFirstCell);
    const float cz = static_cast<float>(static_cast<int>(world[2] / kMinimapCellUnits) - kFirstCell);
    return {at.x + cx * size.x / kMinimapCells, at.y + cz * size.y / kMinimapCells};
}

CBattleMinimapCtrl::Cell CBattleMinimapCtrl::MinimapToCell(const SPrimPoint& point) const {
    const SPrimPoint size = MinimapPictureSize(*this);
    const SPrimPoint at = ControlOrigin(*this);
    // kFirstCell is added before the cast, so a point just left of the picture truncates to 63,
    // not 64, and IsPointInArea can reject it. On a picture 140 wide, 70 from the left gives 64 +
    // 64 = 128.
    return {static_cast<int>(kMinimapCells / size.x * (point.x - at.x) + static_cast<float>(kFirstCell)),
            static_cast<int>(kMinimapCells / size.y * (point.y - at.y) + static_cast<float>(kFirstCell))};
}

bool CBattleMinimapCtrl::IsPointInArea(const SPrimPoint& point, Cell* out) const {
    const Cell c = MinimapToCell(point);
    // The cell is written even for a point outside, so callers must test the result before using
    // it.
    if (out != nullptr) *out = c;
    return c.x >= kFirstCell && c.x <= kLastCell && c.z >= kFirstCell && c.z <= kLastCell;
}

void CBattleMinimapCtrl::DrawCampMarks(const SPrimPoint& /*at*/) {
    const CWarUnit* player = FindPlayerWarUnit();
    const bool playerSide0 = player != nullptr && player->side == 0;
    const bool base = GetCurrentBattleBase() != nullptr;
    for (int camp = 0; camp < kCamps; ++camp) {
        CPrimSprt& prim = prims.camps[static_cast<std::size_t>(camp)];
        SWarVec4 p{};
        const int state = GetCampState(camp);
        if (!GetBattleCampPosition(camp, &p) || state < 0 || state > 2) {
            prim.SetHidden(true);
            continue;
        }
        // State 1 goes with side 0 and state 2 with the other side. Without a player unit
        // playerSide0 is false, so state 2 counts as own.
        const bool own = state == 1 ? playerSide0 : !playerSide0;
        SetBattleMinimapUnitMark(&prim, MapWorld(p.x, p.z), state == 0, own, state != 0 && base && camp < 2);
    }
}

void CBattleMinimapCtrl::DrawUnitDots(const SPrimPoint& /*at*/) {
    const CWarUnit* player = FindPlayerWarUnit();
    // The value -1 matches no side, so without a player on side 0 or 1 no dot is marked as own.
    const int playerSide = player != nullptr && (player->side == 0 || player->side == 1) ? player->side : -1;
    int n = 0;
    if (const WarUnitList* table = GetWarUnitTable()) {
        for (const CWarUnit* unit : *table) {
            // A null entry ends the scan, while a unit without troops is merely skipped. Since n
            // counts dots and not table entries, the used dots stay packed from index 0.
            if (unit == nullptr || n >= kDots) break;
            if (unit->record == nullptr || unit->record->GetTroops() <= 0) continue;
            float p[3];
            GetWarUnitRecordPosition(unit, p);
            SetBattleMinimapMark(&prims.dots[static_cast<std::size_t>(n)], MapWorld(p[0], p[2]),
                                 playerSide >= 0 && unit->side == playerSide);
            ++n;
        }
    }
    dotsShown = n;
    for (int i = n; i < kDots; ++i) {
        prims.dots[static_cast<std::size_t>(i)].SetHidden(true);
        dotValues[static_cast<std::size_t>(i)] = 0.0f;
    }
}

void CBattleMinimapCtrl::UpdateViewOutline(const SPrimPoint& /*at*/) {
    // Cleared ahead of the early returns, so a close-up camera or a matrix without an inverse
    // leaves no outline from the frame before.
    for (auto& end : outlineEnds) end = {};
    for (CPrimLine& line : prims.outline) line.SetHidden(true);
    if (IsBattleCameraCloseUp() || GetWarField() == nullptr) return;
    // A copy of the camera view that reaches only as far as the battle area.
    CView view = GetMainView();
    view.nearClip = kMinimapOutlineNear;
    // The far plane also limits a corner whose ray never meets the ground. Both clip distances
    // must be set before UpdateMatrices, as the inverse is built from its result.
    view.farClip = kMinimapOutlineFar;
    view.UpdateMatrices();
    vhgl::S_MATRIX inverse{};
    if (!vhgl::MatrixInverse(inverse, view.viewProjection)) return;
    static constexpr float kCorners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    std::array<SPrimPoint, 4> points{};
    for (int i = 0; i < 4; ++i) {
        // Each screen corner is taken on the far plane and brought back to world space; dividing
        // by w undoes the perspective.
        vhgl::S_VECTOR4 c = vhgl::Vec4Transform({kCorners[i][0], kCorners[i][1], 1.0f, 1.0f}, inverse);
        if (c.w != 0.0f) c = {c.x / c.w, c.y / c.w, c.z / c.w, 1.0f};
        const float dx = c.x - view.eye.x;
        const float dy = c.y - view.eye.y;
        const float dz = c.z - view.eye.z;
        float world[4] = {c.x, c.y, c.z, 1.0f};
        // The line from the eye to the far corner is cut at height 0. With the eye at 3000 and the
        // corner at -1000, dy is -4000 and t = 0.75, so the ground point lies three quarters of
        // the way along. A nearly level line is not divided, and it keeps the far corner, as does
        // a t outside 0 to 1.
        if (std::fabs(dy) > kMinimapLevelRay) {
            const float t = -view.eye.y / dy;
            if (t >= 0.0f && t <= 1.0f) {
                world[0] = view.eye.x + dx * t;
                world[1] = 0.0f;
                world[2] = view.eye.z + dz * t;
            }
        }
        points[static_cast<std::size_t>(i)] = WorldToMinimap(world);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        // The modulo closes the loop: the fourth line runs from corner 3 back to corner 0.
        outlineEnds[i] = {points[i], points[(i + 1) % 4]};
        CPrimLine& line = prims.outline[i];
        line.start = outlineEnds[i][0];
        line.end = outlineEnds[i][1];
        line.SetHidden(false);
    }
}

void CBattleMinimapCtrl::DrawPings(const SPrimPoint& /*at*/) {
    for (std::size_t i = 0; i < pingSlots.size(); ++i) {
        Ping& p = pingSlots[i];
        CPrimSprt& first = prims.pings[2 * i];
        CPrimSprt& second = prims.pings[2 * i + 1];
        if (p.active != 0) {
            // Age counts draws, not time: a ping is drawn 179 times and its slot is freed on the
            // 180th. Draw returns early while the control is hidden, so pings stand still during a
            // close-up.
            p.time += kMinimapPingStep;
            if (p.time >= kPingLife) p = Ping{};
        }
        if (p.active != 0 && p.unit != nullptr) {
            // A ping on a unit follows it every draw and ends early when the unit loses its record
            // or its last troops.
            if (p.unit->record == nullptr || p.unit->record->GetTroops() <= 0) {
                p = Ping{};
            } else {
                float q[3];
                GetWarUnitRecordPosition(p.unit, q);
                p.position = {q[0], q[1], q[2], 1.0f};
            }
        }
        if (p.active == 0) {
            HidePrims(&first, &second);
            continue;
        }
        const SPrimPoint centre = MapWorld(p.position[0], p.position[2]);
        const int b = p.time % kMinimapPingPeriod;
        // Since b is always even, the first ring shows from 0 to 28 and the second from 12 to 38.
        // From 40 to 58 both are hidden, which makes the pause between pulses.
        MinimapPingRing(&first, centre, b, 0, 29, 0);
        MinimapPingRing(&second, centre, b, 11, 39, 10);
    }
}

void CBattleMinimapCtrl::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    if (FindSpriteRow(kMinimapBaseSprite) == nullptr) {
        prims.base.SetHidden(true);
    } else {
        (void)PaintSprite(&prims.base, kMinimapBaseSprite, at);
    }
    DrawCampMarks(at);
    DrawUnitDots(at);
    UpdateViewOutline(at);
    DrawPings(at);
    QueueControlPrims(&prims);
}

void AddMinimapPing(const float world[4]) {
    if (CBattleMinimapCtrl* minimap = FindBattleMinimap()) minimap->AddPing(world);
}

// ---- the window ----

bool CenterCameraOnCell(int cx, int cz) {
    // The result is true even when nothing moves, so in HandleMouse it tells that the point was
    // over the area, not that the camera changed.
    if (!IsCellInBattleArea(cx, cz) || IsBattleCameraCloseUp()) return true;
    const SWarVec4 p = CellToWorld(cx, cz);
    FocusCameraOnPoint(p.x, p.y, p.z);
    return true;
}

void CBattleMinimapWin::Update() {
    if (GetWindowLayers().GetHoveredControlId() != kHoverId) return;
    if (CFrame* frame = GetCurrentFrame()) {
        frame->keyGuide = GetSystemText(kHelpText);
        frame->keyGuideSet = true;
    }
}

void CBattleMinimapWin::Draw() {
    // This must run while the window is hidden too, as it is what shows the window again after a
    // close-up.
    const bool shown = !IsBattleCameraCloseUp();
    SetVisible(shown);
    minimap.SetVisible(shown);
}

void CBattleMinimapWin::Input() { (void)HandleMouse(); }

void CBattleMinimapWin::Relayout() {
    // On a 1280 x 720 screen the corner is at 1280 - 140 - 39 = 1101 and 720 - 140 - 8 = 572.
    SetIdAndRect(id, SViewRect{GetScreenWidth() - kSize - kMinimapAnchorRight, GetScreenHeight() - kSize - kMinimapAnchorBottom,
                               kSize, kSize});
}

void CBattleMinimapWin::Open() {
    Relayout();
    CCmnWindow::Open();
    SetActive(false);
    minimap.id = kControlId;
    minimap.x = 0;
    minimap.y = 0;
    minimap.width = kSize;
    minimap.height = kSize;
    minimap.SetVisible(true);
    // Pings left from an earlier opening are dropped here, along with their unit pointers.
    minimap.ClearPings();
    AddChild(&minimap, kWindowLayerCount);
}

void CBattleMinimapWin::Close() {
    // Undoes the AddChild of Open; the control is a member and stays with the window.
    RemoveChild(&minimap);
    CCmnWindow::Close();
}

bool CBattleMinimapWin::HandleMouse() {
    float mx = -1.0f;
    float my = -1.0f;
    GetMousePosF(&mx, &my);
    if (!minimap.HitTest(static_cast<int>(mx), static_cast<int>(my))) return false;
    // While rectLineWin is open the minimap leaves the mouse alone, even with the cursor over it.
    if (const CWarField* root = GetWarField(); root != nullptr && root->rectLineWin.IsOpen()) return false;
    const CMouseState* mouse = FindMouseState();
    const bool held = mouse != nullptr && (mouse->held & kMouseLeft) != 0;
    CBattleMinimapCtrl::Cell cell;
    if (held) {
        // The first held frame only records where the press was; the camera follows from the next
        // held frame on.
        if (dragging == 0) {
            dragging = 1;
            pressAt = {mx, my};
            return false;
        }
        return minimap.IsPointInArea({mx, my}, &cell) && CenterCameraOnCell(cell.x, cell.z);
    }
    if (!IsMouseButtonReleased(kMouseLeft)) return false;
    dragging = 0;
    // Only a release exactly where the press was counts as a click.
    if (mx != pressAt.x || my != pressAt.y || !minimap.IsPointInArea({mx, my}, &cell)) return false;
    PlaySystemSe0();
    return CenterCameraOnCell(cell.x, cell.z);
}
