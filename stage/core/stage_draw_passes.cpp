// The scene passes of the stage's frame: the water's reflection into its target, the terrain with
// the water, rivers, roads, sky and clouds, and the objects with the grass.
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/scene/camera.h"
#include "engine/shader/water_shader.h"
#include "engine/system/matrix.h"
#include "render/display_list_mgr.h"
#include "render/view_passes.h"
#include "stage/core/shader_params.h"
#include "stage/core/stage.h"
#include "stage/scenery/stage_shaders.h"
#include "stage/terrain/stage_desc.h"

namespace {

constexpr std::uint32_t kReflectionClear = 0xFFE6A064u;
constexpr float kReflectionFov = 1.8f;
constexpr float kSecondReflectionFov = 2.0f;
constexpr std::uint32_t kCullNone = 1;
constexpr std::uint32_t kCullClockwise = 2;
constexpr std::uint32_t kCullCounterClockwise = 3;
constexpr std::uint32_t kAlphaGreater = 4;
constexpr float kTerrainDepthBias = 0.0001f;
constexpr std::uint32_t kClearAll = vhgl::kClearColor | vhgl::kClearDepth | vhgl::kClearStencil;

// The plane y = height in the clip space of a camera: the plane times the transposed inverse of
// its view-projection.
void ClipPlaneAt(const vhgl::S_MATRIX& viewProjection, float height, float out[4]) {
    // The plane is positive above the height, so D3D9 clipping keeps what lies over the water.
    // Points are row vectors here, which is why out[j] sums along row j of the inverse. With a
    // singular matrix the identity stands in, and the world plane comes out unchanged.
    const float plane[4] = {0.0f, 1.0f, 0.0f, -height};
    vhgl::S_MATRIX inverse{};
    if (!vhgl::MatrixInverse(inverse, viewProjection)) inverse = vhgl::MatrixIdentity();
    for (int j = 0; j < 4; ++j) {
        out[j] = 0.0f;
        for (int i = 0; i < 4; ++i) out[j] += inverse.m[j][i] * plane[i];
    }
}

// Binds the reflection's colour and depth targets, cleared; false when they cannot be bound.
bool PushReflectionTarget(vhgl::CDX9GraphicsDevice* device, const CStageResource& resources, std::uint32_t colour) {
    // A missing colour target refuses the push, while a missing depth target is passed on as null.
    // After a true result the caller owes one PopRenderTargets.
    if (resources.reflectionTarget == nullptr) return false;
    vhgl::CDX9Surface* target = resources.reflectionTarget->GetSurface(0);
    vhgl::CDX9Surface* depth = resources.reflectionDepth != nullptr ? resources.reflectionDepth->GetSurface(0) : nullptr;
    if (target == nullptr) return false;
    return device->PushRenderTargetsWithDepth(&target, depth, 1, true, kClearAll, colour, 1.0f, 0);
}

// The stage's list of view 0 in the buffer being read, or null while no buffer is.
const CDisplayListMgr::SDisplayListBase* ReadList(std::uint32_t index) {
    const CDisplayListMgr* lists = ReadingDisplayListMgr();
    return lists != nullptr ? lists->List(0, index) : nullptr;
}

// Falls back to 0 without a manager. The passes use the index only with a list that ReadList
// returned non-null.
std::uint32_t ReadBuffer() {
    const CDisplayListMgr* lists = GetDisplayListMgr();
    return lists != nullptr ? lists->ReadBuffer() : 0;
}

}  // namespace

float CStage::ReflectionWaterHeight() const {
    // With a waterOffset of 0 the land map gives 330 * 0.001 * 100 * 3 - 0.1 = 98.9, and a battle
    // map 149.9. The last 0.1 puts the mirror plane just under the computed level.
    const float scale = IsBattleMap() ? 500.0f : 330.0f;
    return scale * 0.001f * 100.0f * (desc.waterOffset + 3.0f) - 0.1f;
}

void CStage::DrawReflectionPass(const vhgl::S_CAMERA& view, const SShadowRecord* shadow,
                                vhgl::CDX9GraphicsDevice* device) {
    // Beyond this zoom the land map leaves the target, the clip plane and the water shaders'
    // matrices as the last drawn frame left them.
    if (!IsBattleMap() && cameraCtrl.ZoomLevel() > kFarZoomLevel) return;
    if (!IsHighShadowQuality()) {
        // The lowest quality keeps the target cleared and draws nothing into it.
        if (PushReflectionTarget(device, resources, 0)) {
            NoteScenePass("reflection cleared");
            device->PopRenderTargets();
        }
        return;
    }
    if (PushReflectionTarget(device, resources, kReflectionClear)) {
        const float hw = ReflectionWaterHeight();
        // The view mirrored in the water's plane.
        vhgl::CCamera mirrored;
        vhgl::ReflectCameraInPlane(mirrored, view, hw, kReflectionFov);
        // Half a texel in texture coordinates, the usual D3D9 shift between pixel centres and
        // texel centres; a target 512 wide would give 0.5 / 512, about 0.00098.
        const float texel[2] = {0.5f / static_cast<float>(kReflectionTargetSize),
                                0.5f / static_cast<float>(kReflectionTargetSize)};
        float plane[4];
        ClipPlaneAt(mirrored.viewProjection, hw, plane);
        // Setting the plane does not switch clipping on; the draws below do that for themselves,
        // so the sky and clouds are drawn before it is enabled.
        device->SetClipPlane0(plane);

        if (BeginViewPass("reflection", mirrored, shadow, EPassTarget::Terrain)) {
            device->SetDefaultRenderStates();
            device->SetDepthTest(1);
            device->SetCullMode(kCullCounterClockwise);
            sky.Draw(device, true);
            cloud.Draw(device);
            device->SetClipPlaneEnable(vhgl::kReflectionClipModes);
            // Mirrored, the view turns the winding of the ground over; what it shows is what faces
            // the mirrored eye below the water, and the blocks that show nothing to it are left out.
            stageRender.blendMesh.mirrored = true;
            stageRender.blendMesh.SetFacingEye(&mirrored.eye);
            stageRender.blendMesh.DrawBase(device);
            stageRender.blendMesh.DrawLayers(device);
            // The mesh was lent the address of a local camera's eye, and DrawTerrainPass draws the
            // same mesh. Both the pointer and the mirrored flag must be put back before this block
            // ends, or the main view would be culled for the mirrored eye.
            stageRender.blendMesh.SetFacingEye(nullptr);
            stageRender.blendMesh.mirrored = false;
            device->SetClipPlaneEnable(0);
            EndViewPass();
        }
        const CDisplayListMgr::SDisplayListBase* objects = ReadList(kStageModelList);
        const CDisplayListMgr::SDisplayListBase* nature = ReadList(kStageNatureList);
        vhgl::CScene* scene = GetViewScene();
        // Only battle maps reflect objects; on the land map the reflection holds just sky, clouds
        // and ground.
        if (IsBattleMap() && scene != nullptr) {
            if (BeginViewPass("reflection objects", mirrored, shadow, EPassTarget::Object)) {
                device->SetClipPlaneEnable(vhgl::kReflectionClipModes);
                if (objects != nullptr) objects->DrawSolidAndBlended(*scene, ReadBuffer());
                device->SetClipPlaneEnable(0);
                EndViewPass();
            }
            if (battleStyleA == 2) {
                // The second, lower water plane gets its own camera, mirrored from the original
                // view and not from the first reflection. With hw at 149.9 and an offset of 20, it
                // would lie at 129.9.
                const float second = hw - secondWaterOffset;
                vhgl::CCamera lower;
                vhgl::ReflectCameraInPlane(lower, view, second, kSecondReflectionFov);
                float lowerPlane[4];
                ClipPlaneAt(lower.viewProjection, second, lowerPlane);
                // Replaces the first plane, which is no longer needed. The nature objects then go
                // into the same target without another clear, over what the first camera drew.
                device->SetClipPlane0(lowerPlane);
                if (BeginViewPass("second reflection", lower, shadow, EPassTarget::Third)) {
                    device->SetClipPlaneEnable(vhgl::kReflectionClipModes);
                    if (nature != nullptr) nature->DrawSolidAndBlended(*scene, ReadBuffer());
                    device->SetClipPlaneEnable(0);
                    EndViewPass();
                }
            }
        }
        // Balances the successful push, whether or not the view passes inside could begin.
        device->PopRenderTargets();
        // The water shaders look the reflection up through the mirrored camera.
        if (vhgl::CShader* water = StageShaderOf(resources.shaderSlots[kStageShaderCalmWater])) {
            (void)SetReflectionTextureMatrix(*water, texel, mirrored.viewProjection);
        }
        if (vhgl::CShader* second = StageShaderOf(resources.shaderSlots[kStageShaderStreamWater])) {
            (void)SetReflectionTextureMatrix(*second, texel, mirrored.viewProjection);
        }
    }
    // Also reached when the target could not be bound, so the next pass starts from default states
    // either way.
    device->SetDefaultRenderStates();
}

void CStage::DrawTerrainPass(const vhgl::S_CAMERA& view, const SShadowRecord* shadow,
                             vhgl::CDX9GraphicsDevice* device) {
    if (!BeginViewPass("terrain", view, shadow, EPassTarget::Terrain)) return;
    // The water judges its reflection's weight by the way to the eye of this view.
    for (const std::uint32_t kind : {kStageShaderCalmWater, kStageShaderStreamWater}) {
        // A shader slot may yield no shader; that water kind is then skipped and the pass goes on.
        if (vhgl::CShader* water = StageShaderOf(resources.shaderSlots[kind])) {
            (void)SetWaterEyeMatrix(*water, view.rolledView);
        }
    }
    const bool land = !IsBattleMap();
    device->SetDepthBias(1.0f, kTerrainDepthBias);
    // The bias value is set on both kinds of map but takes effect only on the land map, for the
    // ground, calm water and outside area.
    device->SetDepthBiasEnable(land ? 1 : 0);
    if (desc.isBattleStage == 0) stageRender.farMesh.Draw(device);
    stageRender.blendMesh.DrawBase(device);
    stageRender.blendMesh.DrawLayers(device);
    stageRender.calmWater.Draw(device);
    outside.Draw(device);
    // Switch and value are both put back here, so the rivers and roads that follow are drawn
    // without the ground's bias and do not compete with it at equal depth.
    device->SetDepthBiasEnable(0);
    device->SetDepthBias(1.0f, 0.0f);

    device->SetDefaultRenderStates();
    riverRender.DrawBase(device);
    riverRender.DrawWater(device);
    if (land) {
        // The roads also need this view's own matrix, which is why the pass hands it over along
        // with the device.
        roadRender.Draw(device, &view.viewProjection);
        farCloud.Draw(device);
    }
    sky.Draw(device, false);
    sky.DrawBackground(device);

    device->SetDepthBias(1.0f, kTerrainDepthBias);
    // Unlike the ground's, the clouds' bias is on for battle maps too. It is cleared again before
    // the pass ends so that it cannot leak into the objects.
    device->SetDepthBiasEnable(1);
    cloud.Draw(device);
    device->SetDepthBiasEnable(0);
    device->SetDepthBias(1.0f, 0.0f);
    EndViewPass();
}

void CStage::DrawObjectPass(const vhgl::S_CAMERA& view, const SShadowRecord* shadow,
                            vhgl::CDX9GraphicsDevice* device) {
    device->SetDefaultRenderStates();
    device->SetAlphaTestEnable(1);
    device->SetAlphaTest(kAlphaGreater, 0);
    if (!BeginViewPass("object", view, shadow, EPassTarget::Object)) return;
    vhgl::CScene& scene = *GetViewScene();
    // Taken once, so that all the lists below are drawn from the same buffer index.
    const std::uint32_t b = ReadBuffer();
    const CDisplayListMgr::SDisplayListBase* objects = ReadList(kStageModelList);
    const CDisplayListMgr::SDisplayListBase* nature = ReadList(kStageNatureList);
    device->SetCullMode(kCullClockwise);
    // Solid parts come first, so that the blended ones mix with finished colours and are tested
    // against their depth.
    if (objects != nullptr) objects->DrawSolid(scene, b);
    // Blended parts show both faces. The nature objects are drawn under this mode too, their solid
    // parts included.
    device->SetCullMode(kCullNone);
    if (objects != nullptr) objects->DrawBlended(scene, b);
    if (nature != nullptr) nature->DrawSolidAndBlended(scene, b);
    grass.Draw(device);
    EndViewPass();
}
