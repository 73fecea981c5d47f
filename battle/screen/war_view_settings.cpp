/*
 * Chooses and places the unit plates of the battle screen once per frame. LayoutUnitPlates drives
 * the steps in a fixed order: collect the units that deserve a plate, project them to the screen,
 * push overlapping boxes apart, then limit how far each plate may slide. Two local arrays carry
 * the result from step to step, and the index in the second is also the index of the plate window.
 * What must outlast the frame (last position, last matrix and a flag that they are valid) is kept
 * on each war unit, because a unit may get another plate window in the next frame.
 */
#include "battle/screen/war_view_settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/game_heap.h"
#include "app/screen_settings.h"
#include "battle/screen/field_plate_manager.h"
#include "battle/order_queue.h"
#include "battle/tactic_use.h"
#include "battle/war_field.h"
#include "battle/war_mode.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "engine/system/matrix.h"
#include "march/battle_record_fields.h"
#include "render/view.h"
#include "render/view_set.h"

namespace {

// This lift is in world units and is applied before projection; the next one is in screen units
// and applied after it.
constexpr float kLayoutAnchorLift = 200.0f;
constexpr float kLayoutPlateLift = 30.0f;
constexpr float kLayoutSameDistance = 2000.0f;
constexpr float kLayoutRangeCap = 50000.0f;
constexpr int kLayoutSpeechStyle = 7;

// The one instance, null before Create and after Destroy, so callers of GetWarViewSettings have to
// allow for null.
CWarViewSettings* g_viewSettings = nullptr;

std::array<float, 4> LayoutUnitPoint(const CWarUnit* unit, float lift) {
    float p[3] = {};
    GetWarUnitRecordPosition(unit, p);
    return {p[0], p[1] + lift, p[2], 1.0f};
}

float LayoutDistance(const std::array<float, 4>& a, const vhgl::S_VECTOR4& b) {
    const float dx = a[0] - b.x;
    const float dy = a[1] - b.y;
    const float dz = a[2] - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The unit stores its matrix as 16 plain floats. This function and the next copy in the same
// element order, so a matrix survives the round trip unchanged.
void LayoutMatrixToArray(const vhgl::S_MATRIX& m, std::array<float, 16>& out) { std::memcpy(out.data(), &m.m[0][0], sizeof(float) * 16); }
vhgl::S_MATRIX LayoutArrayToMatrix(const std::array<float, 16>& in) {
    vhgl::S_MATRIX m{};
    std::memcpy(&m.m[0][0], in.data(), sizeof(float) * 16);
    return m;
}

bool LayoutOnScreen(const std::array<float, 4>& p) {
    return p[0] >= 0.0f && p[0] <= static_cast<float>(GetScreenWidth()) && p[1] >= 0.0f &&
           p[1] <= static_cast<float>(GetScreenHeight()) && p[2] >= 0.0f && p[2] <= 1.0f;
}

// All conditions must hold: a field, its windows open and the war mode in its run state. Otherwise
// the layout closes every plate.
bool LayoutRunning(const CWarField* root) {
    const CWarMode* mode = GetWarMode();
    return root != nullptr && root->windowsOpen != 0 && mode != nullptr && mode->state == kWarStateRun;
}

void LayoutCloseAll() {
    if (CBattleFieldPlateManager* manager = GetFieldPlateManager())
        for (CBattleButaiInfoPlateWin& plate : manager->unitPlates) plate.Close();
}

// The bounds are inclusive: boxes exactly 32 apart still count as overlapping, which is why the
// pushes go slightly further than 32.
bool LayoutBoxesOverlap(const SPlacedPlate& a, const SPlacedPlate& b) {
    return std::fabs(a.position[0] - b.position[0]) <= kPlateBox && std::fabs(a.position[1] - b.position[1]) <= kPlateBox;
}

}  // namespace

// The fourth component of the input is ignored and taken as 1. The fourth output is the undivided
// w, and on failure the output is left untouched.
bool ProjectPlatePoint(const vhgl::S_MATRIX& matrix, const std::array<float, 4>& world, std::array<float, 4>& out) {
    const vhgl::S_VECTOR4 h = vhgl::Vec4Transform(vhgl::S_VECTOR4{world[0], world[1], world[2], 1.0f}, matrix);
    if (h.w == 0.0f) return false;
    out = {h.x / h.w, h.y / h.w, h.z / h.w, h.w};
    return true;
}

// The loop conditions test moved, so a push ends both loops and the search begins again at the
// first pair, since it may have caused a new overlap with an earlier box. The push limit is needed
// because pushes could otherwise go on undoing each other; boxes may then still overlap. With a
// count of 0 or 1 nothing is moved.
int SeparateOverlappingPlates(SPlacedPlate* plates, int count) {
    int pushes = 0;
    bool moved = true;
    while (moved) {
        moved = false;
        for (int k = 1; k < count && !moved; ++k) {
            for (int l = 0; l < k && !moved; ++l) {
                SPlacedPlate& later = plates[k];
                SPlacedPlate& earlier = plates[l];
                if (!LayoutBoxesOverlap(earlier, later)) continue;
                if (std::fabs(later.eyeDistance - earlier.eyeDistance) < kLayoutSameDistance) {
                    // Each box takes half of the missing width, and one gets 0.1 more to pass the
                    // inclusive test. Two boxes at the same x have a = 16: one moves 16 left, the
                    // other 16.1 right, and they end 32.1 apart.
                    const float a = (kPlateBox - std::fabs(later.position[0] - earlier.position[0])) / 2.0f;
                    // The anchors decide the sides, not the pushed positions, so plates keep the
                    // left-to-right order of their units. With equal anchors the earlier one goes
                    // left.
                    if (earlier.anchor[0] > later.anchor[0]) {
                        later.position[0] -= a;
                        earlier.position[0] += a + 0.1f;
                    } else {
                        earlier.position[0] -= a;
                        later.position[0] += a + 0.1f;
                    }
                } else {
                    SPlacedPlate& far = later.eyeDistance > earlier.eyeDistance ? later : earlier;
                    // Moving up means a smaller y. At equal height the far box rises 33. If it
                    // starts 10 below the near one it rises 23 to stand 13 above, still
                    // overlapping, and the next pass lifts it 20 more, to 33.
                    far.position[1] -= kPlateBox - std::fabs(later.position[1] - earlier.position[1]) + 1.0f;
                }
                moved = true;
                if (++pushes > kPlatePushLimit) return pushes;
            }
        }
    }
    return pushes;
}

std::array<float, 2> SmoothPlatePosition(const std::array<float, 2>& last, const std::array<float, 2>& lastProjection,
                                         const std::array<float, 2>& projection, const std::array<float, 2>& wanted) {
    // Carrying the plate along with the projection first keeps camera movement from using up the
    // slide limit. A last position of (100, 100) whose projection went from x 50 to 60 is carried
    // to (110, 100); if (210, 100) is wanted, the plate goes to (140, 100).
    const std::array<float, 2> carried = {last[0] + projection[0] - lastProjection[0], last[1] + projection[1] - lastProjection[1]};
    const float dx = wanted[0] - carried[0];
    const float dy = wanted[1] - carried[1];
    const float d = std::sqrt(dx * dx + dy * dy);
    // This return also keeps a distance of 0 from reaching the division below.
    if (d <= kPlateSlide) return wanted;
    return {carried[0] + dx / d * kPlateSlide, carried[1] + dy / d * kPlateSlide};
}

bool PassesPlateTacticFilter(const SPlateTacticFilter& filter, const CWarUnit* unit) {
    if (filter.actor == nullptr || filter.range <= 0.0f) return true;
    // Stands before the side and range tests, so the actor and assisting units pass whatever the
    // filter says.
    if (unit == filter.actor || unit->assistMarked != 0) return true;
    const bool hasPlayer = FindPlayerWarUnit() != nullptr;
    // Without a player unit, side 1 turns every remaining unit away, while side 2 turns none away
    // by side and leaves only the range to decide.
    if (filter.side == 1 && !(hasPlayer && IsPlayerSideUnit(unit))) return false;
    if (filter.side == 2 && hasPlayer && IsPlayerSideUnit(unit)) return false;
    const std::array<float, 4> a = LayoutUnitPoint(filter.actor, 0.0f);
    const std::array<float, 4> b = LayoutUnitPoint(unit, 0.0f);
    const float dx = a[0] - b[0];
    const float dy = a[1] - b[1];
    const float dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= filter.range;
}

CWarViewSettings* CWarViewSettings::Create() {
    // An existing instance is reused, but its style is set back to full either way.
    if (g_viewSettings == nullptr) g_viewSettings = GameNew<CWarViewSettings>();
    if (g_viewSettings != nullptr) g_viewSettings->plateStyle = 1;
    return g_viewSettings;
}

void CWarViewSettings::Destroy() {
    GameDelete(g_viewSettings);
    g_viewSettings = nullptr;
}

CWarViewSettings* GetWarViewSettings() { return g_viewSettings; }

void CWarViewSettings::EndFinishedSpeech(const std::array<CWarUnit*, 21>& units) {
    for (CWarUnit* unit : units) {
        if (unit == nullptr) break;
        // A duration of 0 means no speech, so idle units are skipped. The shown time is only
        // compared and reset here, not advanced.
        if (unit->speechDuration > 0 && unit->speechShown >= unit->speechDuration) {
            unit->speechText.fill('\0');
            unit->speechShown = 0;
            unit->speechDuration = 0;
        }
    }
}

void CWarViewSettings::TogglePlates() {
    plateStyle = plateStyle != 0 ? 0 : 1;
    // Every plate holds its own copy of the style, so the new value is written to all of them,
    // closed ones included.
    if (CBattleFieldPlateManager* manager = GetFieldPlateManager())
        for (CBattleButaiInfoPlateWin& plate : manager->unitPlates) plate.fullStyle = plateStyle;
}

int CWarViewSettings::CollectPlateCandidates(std::array<SPlateCandidate, kPlateCandidates>& out) {
    const CWarField* root = GetWarField();
    if (root == nullptr) return 0;
    // The default filter has no actor and lets every unit pass; it is filled only while a tactic
    // of target kind 1 with a positive reach is being aimed.
    SPlateTacticFilter filter;
    if (root->command == kWarCommandTactics && root->commandParam >= 0 && root->commandParam < 300 &&
        GetTacticTargetKind(root->commandParam) == 1) {
        // Falls back to the first selected unit when the field names no acting unit for the
        // tactic.
        const CWarUnit* actor = root->tacticUnit != nullptr ? root->tacticUnit : root->selection[0];
        const float range = GetTacticReach(root->commandParam);
        if (actor != nullptr && range > 0.0f) filter = {actor, GetTacticSideFilter(root->commandParam), std::min(range, kLayoutRangeCap)};
    }
    // Uses the distance from eye to target that LayoutUnitPlates stores beforehand; from 30000 on
    // no unit gets a plate.
    if (cameraDistance >= kPlateCameraCutoff) return 0;
    const CWarUnit* player = FindPlayerWarUnit();
    const vhgl::S_MATRIX& matrix = GetMainView().worldToPixel;
    int n = 0;
    for (CWarUnit* unit : root->units) {
        if (unit == nullptr || n >= kPlateCandidates) break;
        bool keep = unit->record != nullptr;
        // During deployment units of the other side get no plate, provided the player's unit is
        // known.
        if (keep && root->deployPhase != 0 && player != nullptr && unit->side != player->side) keep = false;
        if (keep && battle_butai_field::GetFieldState(*unit->record) == 2) keep = false;
        std::array<float, 4> anchor{};
        if (keep && (!ProjectPlatePoint(matrix, LayoutUnitPoint(unit, kLayoutAnchorLift), anchor) || anchor[2] > 1.0f)) keep = false;
        if (keep && !PassesPlateTacticFilter(filter, unit)) keep = false;
        if (!keep) {
            // Forgets the old position, so that a plate coming back later appears at its place at
            // once instead of sliding there from where it was last seen.
            unit->plateHasPrevious = 0;
            continue;
        }
        out[static_cast<std::size_t>(n++)] = {unit, anchor};
    }
    return n;
}

int CWarViewSettings::ProjectPlateCandidates(const std::array<SPlateCandidate, kPlateCandidates>& candidates, int count,
                                             std::array<SPlacedPlate, kPlateCandidates>& out) {
    const vhgl::S_VECTOR4& eye = GetMainView().eye;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const SPlateCandidate& c = candidates[static_cast<std::size_t>(i)];
        const std::array<float, 4> position = {c.anchor[0], c.anchor[1] - kLayoutPlateLift, c.anchor[2], c.anchor[3]};
        // The position may lie up to 32, one box size, beyond the left or upper edge, so a plate
        // partly off the screen is kept.
        if (position[0] < -32.0f || position[1] < -32.0f || position[0] > static_cast<float>(GetScreenWidth()) ||
            position[1] > static_cast<float>(GetScreenHeight())) {
            c.unit->plateHasPrevious = 0;
            continue;
        }
        // The distance is measured from the unit's own position, without the anchor's lift; the
        // overlap step uses it to tell near plates from far ones.
        out[static_cast<std::size_t>(n++)] = {c.unit, c.anchor, position, LayoutDistance(LayoutUnitPoint(c.unit, 0.0f), eye)};
    }
    return n;
}

void CWarViewSettings::SmoothPlatePositions(std::array<SPlacedPlate, kPlateCandidates>& placed, int count) {
    CBattleFieldPlateManager* manager = GetFieldPlateManager();
    const vhgl::S_MATRIX& now = GetMainView().worldToPixel;
    for (int i = 0; i < count; ++i) {
        SPlacedPlate& p = placed[static_cast<std::size_t>(i)];
        CBattleButaiInfoPlateWin* plate = manager != nullptr && i < kFieldUnitPlates ? &manager->unitPlates[static_cast<std::size_t>(i)] : nullptr;
        if (plate != nullptr && plate->isOpen == 0) plate->Open();
        CWarUnit& unit = *p.unit;
        if (unit.plateHasPrevious != 0) {
            // The unit's present position goes through both the old and the new matrix, so the
            // difference between the two points is the camera's movement alone.
            const std::array<float, 4> ground = LayoutUnitPoint(&unit, 0.0f);
            std::array<float, 4> before{};
            std::array<float, 4> after{};
            // If either point can't be projected or is off the screen, the slide is skipped and
            // the plate jumps to its new position.
            if (ProjectPlatePoint(LayoutArrayToMatrix(unit.plateMatrix), ground, before) && ProjectPlatePoint(now, ground, after) &&
                LayoutOnScreen(before) && LayoutOnScreen(after)) {
                const std::array<float, 2> to = SmoothPlatePosition({unit.platePosition[0], unit.platePosition[1]}, {before[0], before[1]},
                                                                    {after[0], after[1]}, {p.position[0], p.position[1]});
                p.position[0] = to[0];
                p.position[1] = to[1];
            }
        } else {
            unit.plateHasPrevious = 1;
        }
        // Saved after the slide, so the next frame continues from where the plate was really
        // shown. Matrix and position belong to the same frame and have to be stored together.
        LayoutMatrixToArray(now, unit.plateMatrix);
        unit.platePosition = p.position;
        if (plate != nullptr) {
            plate->lineFlag = 0;
            plate->SetPoint(p.position);
            plate->SetUnit(&unit);
        }
    }
}

void CWarViewSettings::LayoutUnitPlates() {
    const CView& view = GetMainView();
    // Set before the early return, so the distance stays current even while no plates are laid
    // out.
    cameraDistance = LayoutDistance({view.eye.x, view.eye.y, view.eye.z, 1.0f}, view.target);
    CWarField* root = GetWarField();
    if (!LayoutRunning(root)) {
        LayoutCloseAll();
        return;
    }
    // Runs before the plates are filled, so a line whose time is up is no longer shown in this
    // frame.
    EndFinishedSpeech(root->units);
    std::array<SPlateCandidate, kPlateCandidates> candidates{};
    const int found = CollectPlateCandidates(candidates);
    std::array<SPlacedPlate, kPlateCandidates> placed{};
    const int count = ProjectPlateCandidates(candidates, found, placed);
    (void)SeparateOverlappingPlates(placed.data(), count);
    // The slide comes after the separation, so plates still on their way to separated places can
    // overlap for a few frames.
    SmoothPlatePositions(placed, count);
    CBattleFieldPlateManager* manager = GetFieldPlateManager();
    if (manager == nullptr) return;
    for (int i = 0; i < count && i < kFieldUnitPlates; ++i) {
        CBattleButaiInfoPlateWin& plate = manager->unitPlates[static_cast<std::size_t>(i)];
        // Relies on the previous step having given the unit at index i to the plate window with
        // the same index.
        CWarUnit& unit = *placed[static_cast<std::size_t>(i)].unit;
        if (unit.speechDuration > 0) {
            plate.speech.visible = 1;
            plate.speech.SetText(unit.speechText.data(), kLayoutSpeechStyle, unit.speechKind);
        } else {
            plate.speech.visible = 0;
        }
        const bool blinking = (unit.record != nullptr && battle_butai_field::GetFieldState(*unit.record) == 3) || GetOrderKind(&unit, 0) == 9;
        // Counts up by 2 in each layout while the unit blinks and falls back to 0 as soon as the
        // reason ends, so every blink starts from the same point.
        unit.plateBlink = blinking ? unit.plateBlink + 2 : 0;
        plate.hoverArea.SetClickHandler(&plate, &CBattleButaiInfoPlateWin::OnClick);
    }
    // Plates from the count upwards have no unit in this frame. With 5 units placed, indices 0 to
    // 4 stay open and the rest are closed.
    for (int i = count; i < kFieldUnitPlates; ++i) manager->unitPlates[static_cast<std::size_t>(i)].Close();
}
