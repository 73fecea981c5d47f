// The stage's frame drawing: the preparation of the display lists, the frame's passes in order
// and the device's clean-up after them, the marker pass, the 2-D fade overlay and lens flare, the
// draw list and the shadow casters.
#include <algorithm>
#include <cmath>

#include "app/screen_settings.h"
#include "engine/device/graphics_device.h"
#include "engine/scene/scene.h"
#include "library/social/social_wnd.h"
#include "render/display_list_mgr.h"
#include "render/scene_shader.h"
#include "render/shadow_scene.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/core/stage.h"

namespace {

// The objects collected for the draw list on the land map up to this zoom level.
constexpr int kLastObjectZoomLevel = 3;
// The distance the battle objects are collected within.
constexpr float kBattleCollectDistance = 25000000.0f;
// And the cities and buildings on the land map.
constexpr float kLandCollectDistance = 25000.0f;
constexpr std::uint32_t kMaxShadowCasters = 128;
constexpr std::uint32_t kFadeBlend = 0x554400;
constexpr std::uint32_t kVertexStreams = 4;

float DistanceSquared(const vhgl::S_VECTOR4& a, const vhgl::S_VECTOR4& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// An object's place in the world: where its first world matrix stands it.
vhgl::S_VECTOR4 PositionOf(const CArtificialObject& object) {
    const vhgl::S_MATRIX& world = object.GetMatrix(0);
    return {world.m[3][0], world.m[3][1], world.m[3][2], 1.0f};
}

// The box of part 0's model, turned and placed as the object stands.
SBoundingBox BoxOf(const CArtificialObject& object) {
    return SBoundingBox{object.boundsMin, object.boundsMax, &object.GetMatrix(0)};
}

}  // namespace

SShadowRecord* GetStageShadowSet() {
    if (!IsHighShadowQuality()) return nullptr;
    return &ReadStageShadowBuffer().shadow;
}

void CStage::CollectDrawObjects(const vhgl::CCamera& camera) {
    for (CArtificialObject* object : drawList) object->ReleaseModels();
    drawList.clear();
    if (IsBattleMap()) {
        battleObjects.ResetVisibility();
        battleObjects.CullAndSelectLevels(camera, drawList, kBattleCollectDistance);
    } else if (cameraCtrl.ZoomLevel() <= kLastObjectZoomLevel) {
        // Cities first, then the buildings.
        cityObjects.ResetVisibility();
        buildingObjects.ResetVisibility();
        cityObjects.CullAndSelectLevels(camera, drawList, kLandCollectDistance);
        buildingObjects.CullAndSelectLevels(camera, drawList, kLandCollectDistance);
    } else {
        for (CCityObject& city : cityObjects.pool) city.StopEffects();
        for (CBuildingObject& building : buildingObjects.pool) building.StopEffects();
    }
    // The list keeps the order the pools gave: the cities, then the buildings, each by index.
}

void CStage::PrepareDraw() {
    if (IsSocialWndShown() || drawPrepared != 0 || IsBackgroundBusy()) return;
    if (!IsBattleMap()) roadRender.Update();
    allocator.scratchB.Rewind();
    // The runs go to the buffer being written; without a write the frame keeps none.
    CDisplayListMgr* lists = WritingDisplayListMgr();
    const std::uint32_t b = lists != nullptr ? lists->WriteBuffer() : 0;

    CStageObjectCoordinator& objects = coordinators[0];
    objects.BeginFrame();
    for (CArtificialObject* object : drawList) object->SubmitMainPass(objects);
    vhgl::CoordinatorSort::Sort(objects);
    objects.Trim();
    if (lists != nullptr) {
        CopyCoordinatorToList(b, objects, lists->workScratch[b], *lists->List(0, kStageModelList));
    }

    CStageObjectCoordinator& nature = coordinators[1];
    nature.BeginFrame();
    natureModels.SubmitMainPass(nature);
    vhgl::CoordinatorSort::Sort(nature);
    nature.Trim();
    if (lists != nullptr) {
        CopyCoordinatorToList(b, nature, lists->workScratch[b], *lists->List(0, kStageNatureList));
    }

    if (desc.isBattleStage == 0) resources.PaintTerritoryMap();
    if (!IsBattleMap()) arrows.Rebuild();
    drawPrepared = 1;
}

bool CStage::Draw() {
    if (IsSocialWndShown() || drawPrepared == 0 || IsBackgroundBusy()) return false;
    vhgl::CScene* scene = GetViewScene();
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (scene == nullptr || device == nullptr) {
        // No device to draw with: the frame is spent all the same.
        drawPrepared = 0;
        return false;
    }
    CView& view = GetMainView();
    const SShadowRecord* shadow = GetStageShadowSet();
    view.UpdateMatrices();
    // The resources' per-frame parameters were set in Update; the pattern map binds its texture.
    patternMap.Apply();

    DrawReflectionPass(view, shadow, device);
    device->SetDefaultRenderStates();
    if (terrainPassEnabled != 0) DrawTerrainPass(view, shadow, device);
    if (objectPassEnabled != 0) DrawObjectPass(view, shadow, device);

    if (figures.count > 0) {
        figures.ApplyPassLight(ViewPassContext(EPassTarget::Figure));
        if (BeginViewPass("figures", view, shadow, EPassTarget::Figure)) {
            figures.Draw(device);
            EndViewPass();
        }
        SetModelColor(1.0f, 1.0f, 1.0f, 1.0f);
    }

    // The device left with nothing of the stage's bound. The scene's current shader drops its
    // state before the vertex and pixel shaders are unbound.
    SelectShader(*scene, nullptr);
    device->SetDepthBiasEnable(0);
    device->SetVertexDeclaration(nullptr);
    for (std::uint32_t stream = 0; stream < kVertexStreams; ++stream) device->SetVertexStream(stream, nullptr, 0, 0);
    device->SetIndexStream(nullptr);
    device->FlushPrimitiveBatch();
    device->SetDeviceVertexShader(nullptr);
    device->SetDevicePixelShader(nullptr);
    drawPrepared = 0;
    return true;
}

bool CStage::DrawMarkers() {
    if (IsSocialWndShown()) return false;
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (!BeginViewPass("markers", GetMainView(), nullptr, EPassTarget::Terrain)) return false;
    archMarker.Draw(device);
    while (arrowTexMarker.HasPendingBatch()) arrowTexMarker.FlushBatch(device);
    arrowTexMarker.Draw(device);
    EndViewPass();
    return true;
}

void CStage::DrawFadeOverlay() {
    std::uint32_t alpha = 255;
    if (!IsBackgroundBusy()) {
        if (!(fadeLevel > 0.0f)) return;
        alpha = static_cast<std::uint32_t>(fadeLevel * 255.0f);
        if (fadeSkip != 0) {
            fadeLevel = 0.0f;
            fadeSkip = 0;
        } else {
            fadeLevel -= 1.0f / 30.0f;
        }
    }
    // The picture before the change, as the post effects captured it; without a capture there is
    // nothing to fade from (a plain rectangle would flash over the map).
    const vhgl::S_DX9_GD_TEX_CTX* capture = SeasonCaptureTexture();
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (capture == nullptr || device == nullptr || !device->Begin2D()) return;
    device->SetAlphaBlendEnable(0, 1);
    device->SetBlendMode(kFadeBlend);
    device->SetDeviceVertexShader(nullptr);
    device->SetDevicePixelShader(nullptr);
    device->SetTexture(0, capture);
    const vhgl::S_DX9_RECT2D screen{0.0f, 0.0f, static_cast<float>(GetScreenWidth()),
                                    static_cast<float>(GetScreenHeight())};
    const vhgl::S_DX9_RECT2D texture{0.0f, 0.0f, 1.0f, 1.0f};
    device->DrawRect2D(screen, texture, alpha << 24 | 0x00FFFFFFu, 0.0f);
    device->End2D();
}

void CStage::DrawLensFlare() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr) return;
    vhgl::S_DX9_RENDER_STATE saved;
    saved.Assign(device);
    device->SetDefaultRenderStates();
    if (device->Begin2D()) {
        lensFlare.Draw(device);
        device->End2D();
    }
    saved.Apply(device);
}

void CStage::CollectShadowCasters(SOrientedBoxList& list) {
    const vhgl::S_VECTOR4 eye = GetMainView().eye;
    const float limit = ShadowCasterDistance();
    const float limit2 = limit * limit;
    std::uint32_t records = 0;
    auto take = [&](CArtificialObject& object, int part) {
        if (records >= kMaxShadowCasters || object.GetPartModel(part) == nullptr) return;
        if (!(DistanceSquared(PositionOf(object), eye) < limit2)) return;
        object.SubmitShadowMapCasters(list, BoxOf(object));
        ++records;
    };
    if (IsBattleMap()) {
        for (CArtificialObject* object : drawList) take(*object, 0);
        natureModels.SubmitShadowMapCasters(list);
        return;
    }
    for (CCityObject& city : cityObjects.pool) {
        if ((city.flags & 1) != 0) take(city, 1);
    }
    for (CBuildingObject& building : buildingObjects.pool) {
        if ((building.flags & 1) != 0) take(building, 0);
    }
}

void CStage::AddShadowCasters(vhgl::CSceneCoordinatorBase& coordinator) {
    if (IsBattleMap()) {
        for (CArtificialObject* object : drawList) object->SubmitShadowPass(coordinator);
        natureModels.SubmitShadowPass(coordinator);
        return;
    }
    const vhgl::S_VECTOR4 eye = GetMainView().eye;
    const float limit = ShadowCasterDistance();
    const float limit2 = limit * limit;
    std::uint32_t added = 0;
    auto add = [&](CArtificialObject& object, int part) {
        if (added >= kMaxShadowCasters || (object.flags & 1) == 0 || object.GetPartModel(part) == nullptr) return;
        if (!(DistanceSquared(PositionOf(object), eye) < limit2)) return;
        object.SubmitShadowPass(coordinator);
        ++added;
    };
    for (CCityObject& city : cityObjects.pool) add(city, 1);
    for (CBuildingObject& building : buildingObjects.pool) add(building, 0);
}
