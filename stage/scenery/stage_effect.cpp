/*
 * Keeps one long-lived effect going near the camera's target and, on the land map, scatters
 * ambient effects around it. Reset has to come first, since Update returns at once while the
 * object is inactive or has no stage description. Each Update picks an effect index from the map
 * kind, zoom level and season, starts or drops effects to match, moves the live one and then
 * counts toward the next ambient spawn. The slot array is the shared state: an effect is tied to
 * the address of its array element, while ambient effects are started without an owner and never
 * tracked.
 */
#include "stage/scenery/stage_effect.h"

#include <algorithm>
#include <cmath>

#include "app/shared_services.h"
#include "data/game.h"
#include "engine/system/matrix.h"
#include "render/render_manager.h"
#include "render/view_set.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/terrain/stage_desc.h"
#include "stage/terrain/terrain_grid.h"

namespace {

constexpr float kStageEffectPi = 3.14159265f;
// The long-lived effect is placed and faces along this turn about y.
constexpr float kStageEffectTurn = 4.712389f;
// The battle map's effect stands this much below the offset height.
constexpr float kStageEffectBattleSink = 2.4999237f;
// The ambient effects: within this radius of the target, 100-199 units above the ground.
constexpr float kStageEffectAmbientRadius = 2000.0f;
constexpr float kStageEffectAmbientLift = 100.0f;
constexpr int kStageEffectRandomSteps = 100;

vhgl::S_MATRIX StageEffectTurnY(float angle) { return vhgl::MatrixRotationAxis({0.0f, 1.0f, 0.0f}, angle); }

// An angle of -pi to just under pi in hundredths of a turn, from one random draw.
float StageEffectRandomAngle() {
    // A draw of 0 gives -pi, 50 gives 0 and 75 gives pi/2.
    return static_cast<float>(NextRandom(kStageEffectRandomSteps)) * 2.0f * kStageEffectPi /
               static_cast<float>(kStageEffectRandomSteps) -
           kStageEffectPi;
}

float StageEffectEyeDistance(const CView& view) {
    const float dx = view.target.x - view.eye.x;
    const float dy = view.target.y - view.eye.y;
    const float dz = view.target.z - view.eye.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int StageEffectZoomLevel() { return GetZoomLevel(GetStage().cameraCtrl.distance); }

}  // namespace

// The pointer is taken by reference because its own address is the ownership key. Pass the array
// element itself; a local copy would be asked about under a different address.
bool IsStageEffectSlotAlive(CEffectSlot* const& slot) { return slot != nullptr && slot->IsOwnedBy(&slot) && !slot->IsFree(); }

// The pointer is cleared even when the slot is no longer alive, so a stale one is dropped without
// stopping an effect that this element no longer owns.
void CStageEffect::Forget(CEffectSlot*& slot) {
    if (slot == nullptr) return;
    // A slot already fading keeps fading; either way it is freed once its effect has gone.
    if (IsStageEffectSlotAlive(slot)) StopEffectSlot(slot, slot->fading, true);
    slot = nullptr;
}

void CStageEffect::ForgetAll() {
    for (CEffectSlot*& slot : slots) Forget(slot);
}

void CStageEffect::Reset() {
    // A second call while active changes nothing, so held slots are not overwritten before Release
    // has stopped them.
    if (active != 0) return;
    NoteStageStep("CStageEffect::Setup");
    active = 1;
    elapsed = 0.0f;
    nextTime = 0.0f;
    slots = {};
}

void CStageEffect::Release() {
    if (active == 0) return;
    NoteStageStep("CStageEffect::Release");
    active = 0;
    ReleaseSlots();
    elapsed = 0.0f;
    nextTime = 0.0f;
}

void CStageEffect::ReleaseSlots() { ForgetAll(); }

// Levels 0 and 1 both switch everything on, 2 switches it off and drops the held slots, and other
// values are ignored.
void CStageEffect::SetQuality(int quality) {
    if (quality < 0 || quality > 2) return;
    if (quality < 2) {
        effectsEnabled = 1;
        ambientEnabled = 1;
        return;
    }
    effectsEnabled = 0;
    ambientEnabled = 0;
    ForgetAll();
}

bool CStageEffect::IsBattleMap() const { return desc != nullptr && desc->isBattleStage != 0; }

void CStageEffect::Update(float step) {
    if (active == 0 || desc == nullptr) return;
    elapsed += step;
    if (effectsEnabled != 0) UpdateEffects();
    const int index = SelectEffectIndex();
    if (index >= 0 && index < kNoEffectIndex) {
        CEffectSlot*& slot = slots[static_cast<std::size_t>(index)];
        if (IsStageEffectSlotAlive(slot)) {
            vhgl::S_VECTOR4 at{};
            ComputeEffectPosition(at);
            slot->SetPosition(at);
        }
    }
    if (timerEnabled != 0 && elapsed > nextTime) nextTime = elapsed + interval;
    if (ambientEnabled != 0) SpawnAmbient();
}

// The zoom level is tested before the season, so index 2 wins at the far level all year round.
// Nearer in, seasons 0 and 1 give index 0, and 2 and 3 give index 1.
int CStageEffect::SelectEffectIndex() const {
    if (IsBattleMap()) return StageEffectEyeDistance(GetMainView()) > kBattleEffectDistance ? 2 : kNoEffectIndex;
    const int level = StageEffectZoomLevel();
    if (level == kFarZoomLevel) return 2;
    if (level > kFarZoomLevel) return kNoEffectIndex;
    switch (GetGameData().GetSeason()) {
    case 0:
    case 1:
        return 0;
    case 2:
    case 3:
        return 1;
    default:
        return kNoEffectIndex;
    }
}

void CStageEffect::UpdateEffects() {
    if (!IsBattleMap()) {
        const CCameraCtrl& camera = GetStage().cameraCtrl;
        // While the zoom is changing, every slot is faded and let go, and the early return keeps
        // new effects from starting until the camera settles. FadeOut goes first because Forget
        // clears the pointer.
        if (camera.levelChanged || camera.distanceChanging) {
            for (CEffectSlot*& slot : slots) {
                if (IsStageEffectSlotAlive(slot)) slot->FadeOut();
                Forget(slot);
            }
            return;
        }
    }
    const int index = SelectEffectIndex();
    for (int i = 0; i < kNoEffectIndex; ++i) {
        if (i != index) Forget(slots[static_cast<std::size_t>(i)]);
    }
    if (index == kNoEffectIndex) return;
    CEffectSlot*& slot = slots[static_cast<std::size_t>(index)];
    if (IsStageEffectSlotAlive(slot)) return;
    // An effect that ended by itself leaves a dead pointer here; it is cleared and the effect
    // started again.
    Forget(slot);
    vhgl::S_VECTOR4 at{};
    ComputeEffectPosition(at);
    if (IsBattleMap() && index == 2) {
        // A full turn leaves the effect unrotated; row 3 then carries the position.
        vhgl::S_MATRIX placement = StageEffectTurnY(2.0f * kStageEffectPi);
        placement.m[3][0] = at.x;
        placement.m[3][1] = at.y;
        placement.m[3][2] = at.z;
        if (CRenderManager* effects = GetRenderManager()) slot = effects->PlayEffect(kLongLivedKind, placement, &slot, 0);
        return;
    }
    // Three quarters of a turn swing +z onto the x axis.
    const vhgl::S_VECTOR3 facing = vhgl::TransformVector({0.0f, 0.0f, 1.0f}, StageEffectTurnY(kStageEffectTurn));
    if (CRenderManager* effects = GetRenderManager()) {
        slot = effects->PlayEffectAt(kLongLivedKind, at, {facing.x, facing.y, facing.z, 0.0f}, 1.0f, 1.0f, &slot, 0);
    }
}

void CStageEffect::ComputeEffectPosition(vhgl::S_VECTOR4& out) const {
    const CView& view = GetMainView();
    const float reach = StageEffectEyeDistance(view) * distanceFactor;
    const vhgl::S_MATRIX turn = StageEffectTurnY(kStageEffectTurn);
    vhgl::S_VECTOR3 offset{0.0f, 0.0f, -reach};
    const bool battle = IsBattleMap();
    if (!battle && StageEffectZoomLevel() == kFarZoomLevel) {
        // Somewhere in a square of the reach's size around the target.
        const int n = static_cast<int>(reach);
        const float a = static_cast<float>(NextRandom(n));
        const float b = static_cast<float>(NextRandom(n));
        const float half = reach * 0.5f;
        // With a reach of 1000 the draws run from 0 to 999, so each offset lies between -500 and
        // 499.
        offset = {a - half, 0.0f, b - half};
    }
    const vhgl::S_VECTOR3 turned = vhgl::TransformVector(offset, turn);
    out = {view.target.x + turned.x, view.target.y + turned.y, view.target.z + turned.z, 1.0f};
    if (!battle) {
        out.y = 0.0f;
        return;
    }
    // Reached only on a battle map, which already implies that desc is not null. The higher of the
    // two ground heights counts: 100 with an offset of 50 gives about 147.5.
    const float ground = std::max(desc->GetTerrainHeightAt(out.x, out.z), GetTerrainCellHeight(*desc, out.x, out.z));
    out.y = ground + heightOffset - kStageEffectBattleSink;
}

void CStageEffect::SpawnAmbient() {
    if (desc == nullptr || IsBattleMap()) return;
    const int level = StageEffectZoomLevel();
    if (level > 2) return;
    // The counter grows by 2 per update, regardless of the time step. If full were 10, five
    // updates would fill it from 0 and the sixth would spawn.
    if (spawnCounter < kSpawnCounterFull) {
        spawnCounter = std::min(spawnCounter + 2, kSpawnCounterFull);
        return;
    }
    const float scale = level == 1 ? 2.0f : 1.0f;
    const CView& view = GetMainView();
    const float radius = std::min(static_cast<float>(GetStage().cameraCtrl.distance), kStageEffectAmbientRadius);
    const float angle = StageEffectRandomAngle();
    // The distance, not the area, is drawn evenly, so spawns crowd toward the target. A draw of 25
    // with a radius of 2000 gives 500.
    const float reach =
        static_cast<float>(NextRandom(kStageEffectRandomSteps)) * radius / static_cast<float>(kStageEffectRandomSteps);
    const float width = static_cast<float>(desc->cellsX) * desc->cellWidth;
    const float depth = static_cast<float>(desc->cellsZ) * desc->cellDepth;
    // Clamping keeps the spot on the map before its terrain height is looked up.
    const float x = std::clamp(view.target.x + std::cos(angle) * reach, 0.0f, width);
    const float z = std::clamp(view.target.z + std::sin(angle) * reach, 0.0f, depth);
    const float y = desc->GetTerrainHeightAt(x, z) + kStageEffectAmbientLift +
                    static_cast<float>(NextRandom(kStageEffectRandomSteps));
    const vhgl::S_MATRIX turn = StageEffectTurnY(StageEffectRandomAngle());
    vhgl::S_MATRIX placement{};
    for (int row = 0; row < 3; ++row) {
        // Only the rotation rows are scaled; the position is written afterwards, so doubling the
        // size does not move the effect.
        for (int column = 0; column < 4; ++column) placement.m[row][column] = turn.m[row][column] * scale;
    }
    placement.m[3][0] = x;
    placement.m[3][1] = y;
    placement.m[3][2] = z;
    placement.m[3][3] = 1.0f;
    if (CRenderManager* effects = GetRenderManager()) (void)effects->PlayEffect(kAmbientKind, placement, nullptr, 0);
    spawnCounter = 0;
}
