// The field battle's camera module (see view_module_battle.h).
#include "render/view_module_battle.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "app/screen_settings.h"
#include "battle/war_field_grid.h"
#include "battle/war_mode.h"
#include "data/battle_stage.h"
#include "data/game.h"
#include "engine/system/matrix.h"
#include "render/picking.h"
#include "stage/terrain/stage_desc.h"
#include "ui/toolkit/input_state.h"

namespace {

using vhgl::S_VECTOR4;

// Tolerance for treating a blend weight, the gap between two lifts or a saved coordinate as zero.
constexpr float kEpsilon = 1.1920929e-5f;
constexpr float kBattlePi = 3.14159265f;
constexpr float kCellSize = 250.0f;
constexpr float kFieldCells = 256.0f;
// The middle of the 256-cell square: 256 * 250 / 2 = 32000. Smaller fields are centred in the same
// square, so they share this point.
constexpr float kFieldCentre = 32000.0f;
// The terrain under the camera is probed inside the largest field.
constexpr float kProbeLimit = 64000.0f;
// The orbit keeps the eye this far over the terrain.
constexpr float kOrbitClearance = 100.0f;
// A stage index above the last record, and the field such an index stands for.
constexpr int kLastStageRecord = 89;
// A 176-cell field spans (256 - 176) * 250 / 2 = 10000 to (256 + 176) * 250 / 2 = 54000 on that
// axis.
constexpr std::uint16_t kDefaultFieldCells = 176;
constexpr std::uint16_t kMaxFieldCells = 256;
// Stages 86-89 keep the eye higher over the floor.
constexpr int kFirstHighStage = 86;
constexpr float kHighStageClearance = 700.0f;
// Neither the target nor the eye may end up lower than this, whatever the terrain; the level 3
// branch of ApplyConstraints does not apply it.
constexpr float kLowestHeight = 1200.0f;
// The level 3 eye stands this far over its target.
constexpr float kHighViewDrop = 16000.0f;
constexpr float kPanScale = 1.8f;
// Rotate holds the pitch between these two limits outside the high view; terrain can raise the
// lower one.
constexpr float kLowestPitch = 0.27925268f;   // 16 degrees
constexpr float kHighestPitch = 0.7853982f;  // 45 degrees

// Distance and field of view of the five levels.
constexpr float kLevelDistance[5] = {1200.0f, 4000.0f, 8000.0f, 16000.0f, 50000.0f};
// The angle narrows as the distance grows, so the picture widens more slowly than the distance
// alone would make it.
constexpr float kLevelFov[5] = {60.0f, 56.0f, 54.0f, 52.0f, 35.0f};
// Turns a level number into its resting state when a transition arrives. Resting states are
// multiples of 3, with the two transitions towards the next level between them.
constexpr std::int32_t kLevelState[5] = {kBattleLevel0, kBattleLevel1, kBattleLevel2, kBattleLevel3, kBattleLevel4};
// A transition ends within this distance of its level's.
constexpr float kArrivalTolerance = 0.1f;
// What the queries give at the five levels.
constexpr float kAnchorDistance[5] = {460.0f, 480.0f, 500.0f, 650.0f, 930.0f};
constexpr float kZoomFactor[5] = {6.3f, 3.1f, 3.0f, 2.16f, 0.85f};
constexpr float kZoomPairA[5] = {1.0f, 2.0f, 3.0f, 2.4f, 5.0f};
constexpr float kZoomPairB[5] = {1.0f, 2.0f, 3.0f, 4.8f, 10.0f};

// The pan steps of the screen edges (up and down, left and right) at speeds 1-3.
constexpr float kEdgeStepVertical[3] = {0.02f, 0.038f, 0.062f};
// In device units, where the screen is 2 wide, so 0.03 is 1.5 percent of its width before
// kPanScale.
constexpr float kEdgeStepHorizontal[3] = {0.015f, 0.03f, 0.05f};
constexpr std::int32_t kKeySpeed = 2;

float EdgeStep(const float (&steps)[3], std::int32_t speed) {
    // A speed of 0 or above 3 gives a zero step rather than reading past the table; Pan then only
    // reapplies the height rules.
    return speed >= 1 && speed <= 3 ? steps[speed - 1] : 0.0f;
}

float Length3(const S_VECTOR4& a, const S_VECTOR4& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool IsFinite3(const S_VECTOR4& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The w component is left out, since a point at the origin may still carry a w of 1.
bool IsZero3(const S_VECTOR4& v) {
    return std::fabs(v.x) <= kEpsilon && std::fabs(v.y) <= kEpsilon && std::fabs(v.z) <= kEpsilon;
}

// A saved camera fit to drag from: finite and ever saved.
bool IsUsableSave(const S_VECTOR4& target, const S_VECTOR4& eye) {
    return IsFinite3(target) && IsFinite3(eye) && !IsZero3(target) && !IsZero3(eye);
}

// A press position inside the configured screen.
bool IsOnConfiguredScreen(float x, float y) {
    // The range is half open: with a width of 1920, x = 1919 passes and 1920 does not.
    return x >= 0.0f && x < static_cast<float>(GetWindowWidth()) && y >= 0.0f &&
           y < static_cast<float>(GetWindowHeight());
}

// The lowest pitch that keeps the eye over the floor; the sine's argument is held to [-1, 1], as
// an eye far below the floor would otherwise have no angle at all.
float FloorPitch(float floor, float targetY, float distance) {
    // The sine is the rise needed over the orbit radius: a floor 600 over the target at distance
    // 1200 gives 0.5, a pitch of 30 degrees. A zero distance takes the sine as 1, which avoids the
    // division.
    const float s = distance > 0.0f ? (floor - targetY) / distance : 1.0f;
    return std::asin(std::clamp(s, -1.0f, 1.0f));
}

// Yaw 0 puts the eye on the +z side of the target and turns towards +x; pitch lifts it. The w of 0
// marks a direction, so callers take w from the target.
S_VECTOR4 OrbitOffset(float distance, float yaw, float pitch) {
    float sy = 0.0f;
    float cy = 0.0f;
    float sp = 0.0f;
    float cp = 0.0f;
    vhgl::SinCos(yaw, &sy, &cy);
    vhgl::SinCos(pitch, &sp, &cp);
    return S_VECTOR4{distance * cp * sy, distance * sp, distance * cp * cy, 0.0f};
}

// The terrain 100 under the eye placed at the offset from the target.
float OrbitFloor(const S_VECTOR4& target, const S_VECTOR4& offset) {
    // The eye may hang outside the square while its target is near an edge, so the probe point is
    // pulled back to 0..64000 before the terrain is asked.
    const float x = std::clamp(target.x + offset.x, 0.0f, kProbeLimit);
    const float z = std::clamp(target.z + offset.z, 0.0f, kProbeLimit);
    return GetTerrainHeightAt(x, z) + kOrbitClearance;
}

// The current battle stage; the battle mode keeps it (-1 without one).
int CurrentBattleStage() {
    const CWarMode* mode = GetWarMode();
    return mode != nullptr ? mode->stageIndex : -1;
}

// The field's width (0) or depth (1) in cells.
float FieldCells(std::size_t axis) {
    const int stage = CurrentBattleStage();
    // Without a stage, or with an index past the last record, the table is not read and the
    // default size serves both axes.
    if (stage < 0 || stage > kLastStageRecord) return kDefaultFieldCells;
    const std::uint16_t cells = GetGameData().battleStages[static_cast<std::size_t>(stage)].stageWord[axis];
    // A stored 0 becomes 1 and anything over 256 becomes 256, so the minimum stays below the
    // maximum and the field inside the square.
    return static_cast<float>(std::clamp<std::uint16_t>(cells, 1, kMaxFieldCells));
}

// The field is centred, so the cells it lacks are split evenly between both sides.
float FieldMin(std::size_t axis) { return (kFieldCells - FieldCells(axis)) * kCellSize * 0.5f; }
float FieldMax(std::size_t axis) { return (kFieldCells + FieldCells(axis)) * kCellSize * 0.5f; }

// A coordinate held inside the field; the correction it took.
float ClampToField(float& value, float low, float high) {
    if (value < low) {
        // The correction is signed so that the old value plus it gives the limit: 9600 against a
        // low of 10000 returns 400, and 54300 against a high of 54000 returns -300. PanFrom adds
        // it to the eye.
        const float correction = low - value;
        value = low;
        return correction;
    }
    if (value > high) {
        const float correction = high - value;
        value = high;
        return correction;
    }
    return 0.0f;
}

// A value of the five levels; during a transition the mix of its two levels by the step.
float LevelValue(std::int32_t state, float step, const float (&levels)[5], float otherwise) {
    if (state < kBattleLevel0 || state > kBattleLevel4) return otherwise;
    // Resting states hold their own level's value and ignore the step.
    if (state % 3 == 0) return levels[state / 3];
    // Both directions between two levels share the lower one: states 4 and 5 give 1. With
    // kZoomFactor, halfway through either is 3.1 + (3.0 - 3.1) * 0.5 = 3.05.
    const std::int32_t low = (state - 1) / 3;
    const float t = step / CViewModuleBattle::kTransitionSteps;
    return levels[low] + (levels[low + 1] - levels[low]) * t;
}

// The kept zoom state: the module is rebuilt when a scene hands the camera back, and its saved
// state must outlive it as the holder's saved view does.
std::int32_t g_keptState = kBattleLevel2;

}  // namespace

float GetBattleFieldMinX() { return FieldMin(0); }
float GetBattleFieldMaxX() { return FieldMax(0); }
float GetBattleFieldMinZ() { return FieldMin(1); }
float GetBattleFieldMaxZ() { return FieldMax(1); }

S_VECTOR4 GetBattleFieldCentre() {
    S_VECTOR4 centre{kFieldCentre, 0.0f, kFieldCentre, 1.0f};
    // The height comes from the camera floor at that point; the slide to the top view uses only x
    // and z.
    centre.y = GetBattleCameraFloor(centre.x, centre.z);
    return centre;
}

// A module rebuilt after a scene starts with the zoom state its predecessor saved, ready for
// RestoreView.
CViewModuleBattle::CViewModuleBattle() : savedState(g_keptState) {}
CViewModuleBattle::~CViewModuleBattle() = default;

// ---------------------------------------------------------------------------------------------
// Placement

void CViewModuleBattle::ApplyConstraints(S_VECTOR4 target, S_VECTOR4 eye) {
    // Every placement passes through here. Target and eye arrive as copies and, outside level 3,
    // are raised or lowered by the same amounts, so distance and angles survive. The matrices are
    // left to the caller, which can set the field of view first.
    if (view == nullptr) return;
    if (state == kBattleLevel3) {
        // At level 3 the eye keeps its height and the target is hung below it; terrain and lowest
        // height are not consulted.
        target.y = eye.y - kHighViewDrop;
    } else {
        // The lift over the camera floor, weighed by the zoom state.
        const float floorT = GetBattleCameraFloor(target.x, target.z);
        const float floorE = GetBattleCameraFloor(eye.x, eye.z);
        // Both lifts are measured from the target's height, so a full lift puts the target on the
        // chosen floor. With the target at 1000 and the eye's floor at 1300, both points rise 300;
        // with the target at 1600 they sink 300.
        const float liftT = floorT - target.y;
        const float liftE = floorE - target.y;
        const float most = std::max(liftE, liftT);
        // The weights choose which floor counts: both at level 0, where the higher wins, the eye's
        // alone at levels 1 and 2, and neither from level 3 to level 4 and back.
        float wT = state == kBattleLevel0 ? 1.0f : 0.0f;
        float wE = state >= kBattleLevel0 && state <= kBattleLevel2 ? 1.0f : 0.0f;
        if (state == kBattleLevel0To1) {
            // When the target's floor is the higher, the eye's floor is phased in with the step,
            // so leaving level 0 does not drop the camera in one frame.
            if (std::fabs(most - liftT) <= kEpsilon) wE = step / kTransitionSteps;
        } else if (state == kBattleLevel1To0) {
            // The step counts down on the way in, so this weight grows from 0 to 1 as level 0 is
            // reached.
            wT = (kTransitionSteps - step) / kTransitionSteps;
        } else if (state == kBattleLevel2To3 || state == kBattleLevel3To2) {
            // One formula serves both ways: the step rises on the way out and fades the floor, and
            // falls on the way in and brings it back.
            wE = (kTransitionSteps - step) / kTransitionSteps;
        }
        float lift = 0.0f;
        if (std::fabs(wT) <= kEpsilon) {
            lift = wE * liftE;
        } else if (std::fabs(wE) <= kEpsilon) {
            lift = wT * liftT;
        } else {
            lift = std::max(wE * liftE, wT * liftT);
        }
        // Around level 2 a raise is cut back when the eye is already high; lowering is left as it
        // is. With the target at 1000 and the eye's floor at 1300, the lift is 300 and the top
        // 1600. At level 2 an eye at 2500 then gets no lift, and one at 1500 gets only the 100
        // that brings it to the top.
        if (state >= kBattleLevel1To2 && state <= kBattleLevel3To2 && lift > 0.0f) {
            const float top = lift + floorE;
            if (eye.y > top) {
                if (state == kBattleLevel1To2 || state == kBattleLevel2To1) {
                    // The cut must meet level 1, where the full lift applies, and level 2, where a
                    // high eye gets none, so the lift fades between them: 300 is 150 halfway.
                    lift *= (kTransitionSteps - step) / kTransitionSteps;
                } else if (state == kBattleLevel2To3 || state == kBattleLevel3To2) {
                    // This multiplies a lift already weighted by the opposite fraction, so it
                    // vanishes at both ends. Halfway, 300 has become 150 and now 75.
                    lift *= step / kTransitionSteps;
                } else {
                    lift = 0.0f;
                }
            } else {
                lift = top - eye.y;
            }
        }
        target.y += lift;
        eye.y += lift;

        const int stage = CurrentBattleStage();
        if (stage >= kFirstHighStage && stage <= kLastStageRecord) {
            // The floor under the eye is still valid here, as the lift changed only heights. An
            // eye already 700 over it is not moved.
            const float up = std::max(0.0f, floorE + kHighStageClearance - eye.y);
            target.y += up;
            eye.y += up;
        }
        // The lower of the two points decides for both: a target at 900 with an eye at 1500 become
        // 1200 and 1800.
        const float up = std::max({0.0f, kLowestHeight - target.y, kLowestHeight - eye.y});
        target.y += up;
        eye.y += up;
    }
    // The qualified name calls the camera base's own SetTarget, whatever CView declares under that
    // name.
    view->vhgl::CCamera::SetTarget(target);
    view->SetEye(eye);
}

void CViewModuleBattle::SetDistance(float distance, float fovDegrees) {
    if (view == nullptr) return;
    const S_VECTOR4 target = view->target;
    S_VECTOR4 eye = view->eye;
    const float length = Length3(eye, target);
    // An eye lying on its target has no direction to scale along, so it is left there. Otherwise
    // it slides along its line to the target, which keeps yaw and pitch: from 8000 to 4000 the
    // offset is halved.
    if (length > 0.0f) {
        const float scale = distance / length;
        eye.x = target.x + (eye.x - target.x) * scale;
        eye.y = target.y + (eye.y - target.y) * scale;
        eye.z = target.z + (eye.z - target.z) * scale;
    }
    ApplyConstraints(target, eye);
    view->fovDegrees = fovDegrees;
    view->UpdateMatrices();
}

void CViewModuleBattle::Orbit(float distance, float yaw, float pitch, float fovDegrees) {
    if (view == nullptr) return;
    const S_VECTOR4 target = view->target;
    S_VECTOR4 offset = OrbitOffset(distance, yaw, pitch);
    // The terrain is probed under the wanted eye first. If the pitch would put the eye under that
    // floor, the offset is rebuilt with the lowest pitch that clears it, at the same distance and
    // yaw.
    const float lowest = FloorPitch(OrbitFloor(target, offset), target.y, distance);
    if (lowest > pitch) offset = OrbitOffset(distance, yaw, lowest);
    const S_VECTOR4 eye{target.x + offset.x, target.y + offset.y, target.z + offset.z, target.w};
    ApplyConstraints(target, eye);
    view->fovDegrees = fovDegrees;
    view->UpdateMatrices();
}

// The caller supplies the starting camera: a drag passes the one saved at the press, keys and
// edges the present one. The view must not be null here; Pan and OnLeftDrag check it first.
void CViewModuleBattle::PanFrom(S_VECTOR4 target, S_VECTOR4 eye, const S_VECTOR4& step) {
    // The step in device units carried onto the plane at the target's distance.
    const float distance = Length3(target, eye);
    // The height the view covers at the target's distance. At 8000 with 54 degrees it is about
    // 8152, so a step of 0.038 is about 155 units, or 279 after kPanScale.
    const float h = 2.0f * distance * std::tan(view->fovDegrees * kViewDegreesToRadians * 0.5f);
    const float wx = step.x * view->aspect * h * 0.5f;
    const float wy = step.y * h * 0.5f;
    float sy = 0.0f;
    float cy = 0.0f;
    vhgl::SinCos(view->yaw, &sy, &cy);
    // The step is turned by the yaw, so up and sideways on the screen stay so whichever way the
    // camera faces. A positive y brings the target towards the eye, as if the ground were pulled
    // along with the cursor.
    const float dx = kPanScale * (wy * sy - wx * cy);
    const float dz = kPanScale * (wx * sy + wy * cy);
    target.x += dx;
    target.z += dz;
    const float cx = ClampToField(target.x, GetBattleFieldMinX(), GetBattleFieldMaxX());
    const float cz = ClampToField(target.z, GetBattleFieldMinZ(), GetBattleFieldMaxZ());
    // The eye takes the same move and the same correction, so stopping at the field's edge neither
    // turns nor zooms the camera. A target at 53800 moved by 500 stops at 54000, and the eye moves
    // 200 too.
    eye.x += dx + cx;
    eye.z += dz + cz;
    ApplyConstraints(target, eye);
    view->UpdateMatrices();
}

void CViewModuleBattle::Pan(const S_VECTOR4& step) {
    if (view == nullptr) return;
    PanFrom(view->target, view->eye, step);
}

void CViewModuleBattle::Rotate(float dx, float dy) {
    if (view == nullptr) return;
    const S_VECTOR4 target = view->target;
    // The offsets count from the press, so they are added to the angles saved there, not to the
    // present ones. A drag across the whole window turns half a circle: 480 of 1920 pixels to the
    // right takes 45 degrees off the yaw.
    const float yaw = savedYaw - dx / static_cast<float>(GetWindowWidth()) * kBattlePi;
    const float distance = Length3(target, view->eye);
    // In the high view a drag changes only the yaw; the pitch stays at the one the zoom out ended
    // on.
    float pitch = topPitch;
    if (!IsHighView()) {
        // The whole window height is worth 45 degrees, so 216 of 1080 pixels downwards add 9.
        pitch = savedPitch + dy / static_cast<float>(GetWindowHeight()) * (kBattlePi / 4.0f);
        const float floor = OrbitFloor(target, OrbitOffset(distance, yaw, pitch));
        // Terrain can demand more than 16 degrees but never less. This limit is tested before the
        // upper one, so a floor that needs 50 degrees turns a pitch of 40 into 50.
        const float lowest = std::max(FloorPitch(floor, target.y, distance), kLowestPitch);
        if (pitch < lowest) {
            pitch = lowest;
        } else if (pitch > kHighestPitch) {
            pitch = kHighestPitch;
        }
    }
    const S_VECTOR4 offset = OrbitOffset(distance, yaw, pitch);
    const S_VECTOR4 eye{target.x + offset.x, target.y + offset.y, target.z + offset.z, target.w};
    ApplyConstraints(target, eye);
    view->UpdateMatrices();
}

// ---------------------------------------------------------------------------------------------
// Zoom

void CViewModuleBattle::Update() {
    if (view == nullptr) return;
    const bool wasZooming = IsZooming();
    // A transition runs between levels n and n + 1, out (1, 4, 7, 10) or in (2, 5, 8, 11).
    if (!wasZooming) return;
    const std::int32_t low = (state - 1) / 3;
    const float way = state % 3 == 1 ? 1.0f : -1.0f;
    // One step a call: upwards from 0 on the way out, downwards from kTransitionSteps on the way
    // in. Step 0 thus means the nearer level in both directions.
    step += way;
    const auto mix = [this](float from, float to) {
        return ((kTransitionSteps - step) * from + step * to) / kTransitionSteps;
    };
    const float nearDistance = kLevelDistance[low];
    const float farDistance = kLevelDistance[low + 1];
    const float d = mix(nearDistance, farDistance);
    const float fov = mix(kLevelFov[low], kLevelFov[low + 1]);
    if (low == 2) {
        // Towards the high view the camera tilts down as it draws back.
        Orbit(d, view->yaw, mix(startPitch, topPitch), fov);
    } else if (state == kBattleLevel3To4) {
        // Towards the top view the target slides over to the field's centre.
        S_VECTOR4 target = view->target;
        // The slide mixes from the target kept at the start, so it is even and ends on the centre.
        // The way back in has no slide: it goes through SetDistance and stays over the centre.
        target.x = mix(startTarget.x, fieldCentre.x);
        target.z = mix(startTarget.z, fieldCentre.z);
        view->vhgl::CCamera::SetTarget(target);
        Orbit(d, view->yaw, view->pitch, fov);
    } else {
        SetDistance(d, fov);
    }
    // The planned distance is compared, not the eye's actual one, which the height rules do not
    // change outside level 3. The state turns only after the camera is placed, so the last frame
    // still uses the transition's weights.
    if (way > 0.0f && d >= farDistance - kArrivalTolerance) state = kLevelState[low + 1];
    if (way < 0.0f && d <= nearDistance + kArrivalTolerance) state = kLevelState[low];
    if (wasZooming && !IsZooming()) {
        // A press during the zoom saves nothing, so the arrival does it; a button still held then
        // drags from the new camera instead of one from before the zoom.
        savedTarget = view->target;
        savedEye = view->eye;
    }
}

void CViewModuleBattle::ZoomStep() {
    // Only a resting level can start a transition. Notches arriving during one fall to the default
    // and are dropped, not queued.
    switch (state) {
        case kBattleLevel0: state = kBattleLevel0To1; break;
        case kBattleLevel1: state = kBattleLevel1To2; break;
        case kBattleLevel2:
            state = kBattleLevel2To3;
            if (view != nullptr) {
                // Kept before the camera tilts, so that zooming back in can return to this pitch.
                startYaw = view->yaw;
                startPitch = view->pitch;
            }
            topPitch = kTopPitch;
            break;
        case kBattleLevel3:
            // Returning here leaves both state and step untouched, so the camera rests at level 3.
            if (IsBattleTopViewForbidden()) return;
            state = kBattleLevel3To4;
            if (view != nullptr) startTarget = view->target;
            fieldCentre = GetBattleFieldCentre();
            break;
        default: return;
    }
    step = 0.0f;
}

void CViewModuleBattle::OnWheel(std::int32_t delta) {
    // Only the sign counts: -120 and -240 both go out by one level.
    if (delta < 0) {
        ZoomStep();
        return;
    }
    if (delta == 0) return;
    switch (state) {
        case kBattleLevel1: state = kBattleLevel1To0; break;
        case kBattleLevel2: state = kBattleLevel2To1; break;
        case kBattleLevel3: state = kBattleLevel3To2; break;
        case kBattleLevel4: state = kBattleLevel4To3; break;
        default: return;
    }
    // The way in starts from the farther end and Update counts it down. Level 0 has returned
    // above, as nothing is nearer.
    step = kTransitionSteps;
}

// ---------------------------------------------------------------------------------------------
// The module's life and the saved camera

void CViewModuleBattle::HandleInput() { CViewModuleBase::HandleInput(); }

void CViewModuleBattle::Attach(bool /*fresh*/) {
    // A new module starts at level 2 whatever the flag says. On the way back from a scene the
    // function ends below, and RestoreView brings the saved state back afterwards.
    state = kBattleLevel2;
    step = 0.0f;
    const ViewModuleSlot* slot = GetViewModuleSlot();
    if (slot == nullptr || slot->previousKind != kViewModuleMap) return;
    // A battle entered from the map: nothing kept of an earlier battle's zoom.
    g_keptState = kBattleLevel2;
    savedState = kBattleLevel2;
    if (view == nullptr) return;
    // The camera left by the map is brought under the battle's height rules before it is saved, so
    // the first drag has a valid start.
    ApplyConstraints(view->target, view->eye);
    savedTarget = view->target;
    savedEye = view->eye;
}

void CViewModuleBattle::Detach() {
    state = kBattleLevel2;
    step = 0.0f;
}

// The step can stay as it is: resting states do not read it, and each new transition sets it.
void CViewModuleBattle::ResetState() { state = kBattleLevel2; }
void CViewModuleBattle::Reset() { state = kBattleLevel2; }

void CViewModuleBattle::SaveView() {
    savedState = state;
    // The member dies with this module; the kept copy hands the state to the next one's
    // constructor.
    g_keptState = state;
    CViewModuleBase::SaveView();
}

void CViewModuleBattle::RestoreView() {
    // State and camera are restored together, as the distance in the saved view belongs to that
    // zoom level.
    state = savedState;
    CViewModuleBase::RestoreView();
}

void CViewModuleBattle::SetTarget(const S_VECTOR4& point) {
    // In the top view, and on the way to and from it, the target belongs to the field's centre, so
    // requests to look elsewhere are dropped.
    if (IsTopView() || view == nullptr) return;
    const S_VECTOR4 target = view->target;
    S_VECTOR4 eye = view->eye;
    // The eye moves by the same difference as the target, which keeps distance, yaw and pitch.
    eye.x += point.x - target.x;
    eye.y += point.y - target.y;
    eye.z += point.z - target.z;
    eye.w += point.w - target.w;
    ApplyConstraints(point, eye);
    view->UpdateMatrices();
}

// ---------------------------------------------------------------------------------------------
// Queries

bool CViewModuleBattle::IsZooming() const {
    switch (state) {
        case kBattleLevel0To1:
        case kBattleLevel1To0:
        case kBattleLevel1To2:
        case kBattleLevel2To1:
        case kBattleLevel2To3:
        case kBattleLevel3To2:
        case kBattleLevel3To4:
        case kBattleLevel4To3: return true;
        default: return false;
    }
}

// Unlike the high view this includes the transitions to and from level 4, so SetTarget is refused
// from the start of the slide.
bool CViewModuleBattle::IsTopView() const {
    return state == kBattleLevel3To4 || state == kBattleLevel4To3 || state == kBattleLevel4;
}
bool CViewModuleBattle::IsHighView() const { return state == kBattleLevel3 || state == kBattleLevel4; }
bool CViewModuleBattle::IsPieceView() const { return state == kBattleLevel3 || state == kBattleLevel4; }
// Level 3 counts as both middle and high, so callers testing several of these queries must mind
// their order.
bool CViewModuleBattle::IsMiddleView() const { return state == kBattleLevel2 || state == kBattleLevel3; }
bool CViewModuleBattle::IsLowView() const { return state == kBattleLevel1; }
bool CViewModuleBattle::IsClosestView() const { return state == kBattleLevel0; }

float CViewModuleBattle::GetFigureScale() const {
    if (view == nullptr) return 1.0f;
    // Figures grow with the distance so they stay readable: 1 up to 3000, about 2.67 at 8000, and
    // 5 from 15000 on.
    return std::clamp(Length3(view->target, view->eye) / 3000.0f, 1.0f, 5.0f);
}

// The fallback here and in the two queries below equals the level 2 value.
float CViewModuleBattle::GetScreenAnchorDistance() const { return LevelValue(state, step, kAnchorDistance, 500.0f); }
float CViewModuleBattle::GetZoomFactor() const { return LevelValue(state, step, kZoomFactor, 3.0f); }
void CViewModuleBattle::GetZoomFactorPair(float& a, float& b) const {
    a = LevelValue(state, step, kZoomPairA, 3.0f);
    b = LevelValue(state, step, kZoomPairB, 3.0f);
}

// ---------------------------------------------------------------------------------------------
// Input

void CViewModuleBattle::OnLeftPress() {
    if (IsZooming() || view == nullptr) return;
    savedTarget = view->target;
    savedEye = view->eye;
}

void CViewModuleBattle::OnLeftDrag() {
    // Level 4 shows the field from its centre and cannot be panned; with the control key held the
    // drag does not move the camera either.
    if (IsZooming() || view == nullptr || IsControlKeyDown() || state == kBattleLevel4) return;
    float px = 0.0f;
    float py = 0.0f;
    GetMousePressPosF(kMouseLeft, &px, &py);
    if (!IsOnConfiguredScreen(px, py) || !IsUsableSave(savedTarget, savedEye)) return;
    float mx = 0.0f;
    float my = 0.0f;
    GetMousePosF(&mx, &my);
    S_VECTOR4 at{};
    S_VECTOR4 from{};
    PixelToNdc(at, mx, my);
    PixelToNdc(from, px, py);
    // The step is the whole way from the press, applied to the camera saved there, so rounding
    // does not add up over the frames and a cursor brought back to its start brings the camera
    // back too.
    PanFrom(savedTarget, savedEye, S_VECTOR4{at.x - from.x, at.y - from.y, 0.0f, 1.0f});
}

void CViewModuleBattle::OnRightPress() {
    if (IsZooming() || view == nullptr) return;
    // Rotate adds the drag to these angles; without the save each frame would add the full offset
    // again.
    savedYaw = view->yaw;
    savedPitch = view->pitch;
}

void CViewModuleBattle::OnRightRelease() {
    if (IsZooming() || view == nullptr) return;
    view->UpdateMatrices();
}

void CViewModuleBattle::OnRightDrag() {
    if (IsZooming() || view == nullptr) return;
    float px = 0.0f;
    float py = 0.0f;
    GetMousePressPosF(kMouseRight, &px, &py);
    if (!IsOnConfiguredScreen(px, py) || !IsUsableSave(savedTarget, savedEye)) return;
    float mx = 0.0f;
    float my = 0.0f;
    GetMousePosF(&mx, &my);
    // Pixels since the press, not since the last frame, to match the angles saved there.
    Rotate(mx - px, my - py);
}

// Keys pan like a screen edge at speed 2, whatever speed the settings give the edges.
void CViewModuleBattle::OnKeyForward() { OnEdgeUp(kKeySpeed); }
void CViewModuleBattle::OnKeyBack() { OnEdgeDown(kKeySpeed); }
void CViewModuleBattle::OnKeyLeft() { OnEdgeLeft(kKeySpeed); }
void CViewModuleBattle::OnKeyRight() { OnEdgeRight(kKeySpeed); }

void CViewModuleBattle::OnEdgeUp(std::int32_t speed) {
    // The sign is opposite to a drag's: a drag upwards pulls the ground along, while the upper
    // edge sends the camera forward over it.
    Pan(S_VECTOR4{0.0f, -EdgeStep(kEdgeStepVertical, speed), 0.0f, 1.0f});
}
void CViewModuleBattle::OnEdgeDown(std::int32_t speed) {
    Pan(S_VECTOR4{0.0f, EdgeStep(kEdgeStepVertical, speed), 0.0f, 1.0f});
}
void CViewModuleBattle::OnEdgeLeft(std::int32_t speed) {
    Pan(S_VECTOR4{EdgeStep(kEdgeStepHorizontal, speed), 0.0f, 0.0f, 1.0f});
}
void CViewModuleBattle::OnEdgeRight(std::int32_t speed) {
    Pan(S_VECTOR4{-EdgeStep(kEdgeStepHorizontal, speed), 0.0f, 0.0f, 1.0f});
}
