/*
 * Makes, drives and draws the map's two cloud layers and gives their graphics objects back. Setup
 * makes the near plane; each frame SetValues brings tint and wind, Update turns them into texture
 * drift and passes tint, place and height on, and Draw shows the plane while the camera is close
 * enough. The far quad has nothing to animate: Create makes its vertex data once, and Draw works
 * out its matrix anew at each call. Setup and Create come first, since the stage description
 * decides sizes and distances. A missing device, shader or texture means nothing is drawn, not a
 * failure.
 */
#include "stage/scenery/cloud.h"

#include <cmath>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/screen_settings.h"
#include "data/game.h"
#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/device/texture_context.h"
#include "engine/device/vertex_decl.h"
#include "engine/nature/cloud_plane.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/matrix.h"
#include "render/scene_shader.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/core/render_helpers.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "stage/scenery/stage_resource.h"
#include "stage/scenery/stage_shaders.h"
#include "stage/terrain/stage_desc.h"

namespace {

// An index into the stage resource's shaderSlots. CCloud::Draw also checks the type of the shader
// it finds there, so slot and type have to agree.
constexpr std::uint32_t kCloudShaderKind = 11;
constexpr std::uint32_t kFarCloudShaderKind = 9;
// The far-cloud kind's form that takes its texture (the plain form draws the colour alone).
constexpr std::uint32_t kFarCloudTexturedFeature = 1;
constexpr std::uint32_t kCloudCullClockwise = 2;
constexpr std::uint32_t kCloudDepthLessEqual = 3;
constexpr std::uint32_t kCloudTriangleStripCode = 4;
// Thirty degrees in radians; its cosine, about 0.866, is the share of the wind speed that drives
// the drift.
constexpr float kCloudPiOver6 = 0.5235988f;

// The far quad: four corners of a unit square about the origin in the plane y = 0, stride 20.
struct SFarCloudVertex {
    float position[3];
    std::uint16_t uv[2];  // half floats
    std::uint32_t color;
};
// 12 bytes of position, 4 of half floats and 4 of colour. The offsets 0, 12 and 16 in
// kFarCloudElements rest on this layout.
static_assert(sizeof(SFarCloudVertex) == 20);
constexpr std::uint16_t kCloudHalfZero = 0x0000;
// A half float whose exponent bits equal the bias of 15 and whose mantissa is empty: 1.0.
constexpr std::uint16_t kCloudHalfOne = 0x3C00;
// The corner order suits a triangle strip: corners 0, 1, 2 and then 1, 2, 3 give two triangles
// that share the diagonal.
constexpr SFarCloudVertex kFarCloudQuad[4] = {
    {{-0.5f, 0.0f, -0.5f}, {kCloudHalfZero, kCloudHalfZero}, 0xFFFFFFFFu},
    {{0.5f, 0.0f, -0.5f}, {kCloudHalfOne, kCloudHalfZero}, 0xFFFFFFFFu},
    {{-0.5f, 0.0f, 0.5f}, {kCloudHalfZero, kCloudHalfOne}, 0xFFFFFFFFu},
    {{0.5f, 0.0f, 0.5f}, {kCloudHalfOne, kCloudHalfOne}, 0xFFFFFFFFu},
};
const vhgl::S_DX9_VERTEX_ELEMENT kFarCloudElements[3] = {
    {0, 0, vhgl::kElementFloat3, 0, vhgl::kUsagePosition, 0},
    {0, 12, vhgl::kElementHalf2, 0, vhgl::kUsageTexCoord, 0},
    {0, 16, vhgl::kElementColor, 0, vhgl::kUsageColor, 0},
};
// The far quad's place and its share of the map's width and depth.
constexpr float kFarCloudX = 180000.0f;
constexpr float kFarCloudY = 96000.0f;
constexpr float kFarCloudZ = 140000.0f;
constexpr float kFarCloudWidthShare = 0.7f;
constexpr float kFarCloudWideDepthShare = 0.72f;
constexpr float kFarCloudDepthShare = 0.78f;
constexpr std::uint32_t kFarCloudMaterialFlags = 0x33;

float CameraEyeTargetDistance(const vhgl::S_CAMERA& view) {
    const float dx = view.eye.x - view.target.x;
    const float dy = view.eye.y - view.target.y;
    const float dz = view.eye.z - view.target.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// Only the distance that belongs to the stage kind counts, and both limits are inclusive: a land
// map still shows the plane at a zoom of 48,000 and drops it just beyond.
bool CloudPlaneShown(bool battleStage, float zoomDistance, float eyeTargetDistance) {
    return battleStage ? eyeTargetDistance <= kCloudBattleDrawDistance : zoomDistance <= kCloudLandDrawDistance;
}

// ---------------------------------------------------------------------------------------------
// The cloud plane

CCloud::CCloud() = default;
CCloud::~CCloud() = default;

// Without a description the stage counts as a land map.
bool CCloud::BattleStage() const { return desc != nullptr && desc->isBattleStage != 0; }

bool CCloud::Setup(CStageDesc& d, CStageResource& r) {
    NoteStageStep("CCloud::Setup");
    setUp_ = true;
    desc = &d;
    resources = &r;
    // Has to follow the assignment of desc: the plane's distance is picked by stage kind while the
    // plane is made.
    LoadTexture();
    return true;
}

void CCloud::LoadTexture() { LoadTextureForSeason(GetGameData().GetSeason()); }

// A season above 3 returns before the release, so the present plane stays. In the other cases the
// old plane goes first, and a failure after that leaves plane null, which Update, ApplyParameters
// and Draw accept.
void CCloud::LoadTextureForSeason(int season) {
    if (season > 3) return;
    ReleasePlane();
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr) return;
    // Without the texture the plane is made all the same (and draws nothing).
    vhgl::CDX9TexContext* texture = nullptr;
    if (const std::uint32_t size = GetArchiveEntrySize(kCloudTextureEntry); size != 0) {
        if (void* data = LoadArchiveEntry(kCloudTextureEntry, nullptr, 0, 0)) {
            texture = LoadTextureFromMemory(data, size, false);
            GameHeapFree(data);
        }
    }
    // The corner of -400,000 is half of 32 x 25,000 = 800,000 units, which centres the plane on
    // the world origin until ApplyParameters moves it over the middle of the map.
    const vhgl::S_CLOUD_PLANE_PARAMS params{kCloudPlaneCells,    kCloudPlaneCells,
                                            2,                   BattleStage() ? kCloudBattleDistance : kCloudLandDistance,
                                            kCloudPlaneCorner,   kCloudPlaneCorner,
                                            kCloudPlaneCellSize, kCloudPlaneCellSize};
    plane = vhgl::CCloudPlane::Create(params, texture, device, nullptr);
    // The plane holds its own reference.
    if (texture != nullptr) texture->Release();
    if (plane == nullptr) return;
    // Retiling a layer scales its speeds by the same factor, so the clouds keep their pace over
    // the ground: going from a scale of 4 to 8 doubles speedU. The factor needs the old scaleU, so
    // it is taken before the overwrite. Update later replaces these speeds.
    const float tiling[2] = {1.0f, kCloudSecondLayerTiling};
    for (std::uint32_t i = 0; i < 2; ++i) {
        vhgl::S_CLOUD_LAYER* layer = plane->Layer(i);
        if (layer == nullptr) continue;
        const float factor = tiling[i] / layer->scaleU;
        layer->scaleU = tiling[i];
        layer->scaleV = tiling[i];
        layer->speedU *= factor;
        layer->speedV *= factor;
    }
}

// Values 0-3 are the first colour, 4-7 the second, and 8-11 the mix, the wind speed, the spare and
// the height.
void CCloud::SetValues(const std::array<float, 12>& v) {
    for (int i = 0; i < 4; ++i) {
        values.colorA[i] = v[static_cast<std::size_t>(i)];
        values.colorB[i] = v[static_cast<std::size_t>(4 + i)];
    }
    values.colorMix = v[8];
    values.windSpeed = v[9];
    values.spare = v[10];
    // Holds until the next Update with a plane, which puts the stage kind's fixed height in its
    // place.
    values.planeHeight = v[11];
}

void CCloud::Update(float step) {
    if (plane == nullptr) return;
    values.planeHeight = BattleStage() ? kCloudBattleHeight : kCloudLandHeight;
    // The wind is a pace in world units; dividing by the plane's width and multiplying by the
    // tiling turns it into texture units. With a wind of 0.3, k is about 0.26: the first layer
    // gets 0.26 / 800,000 x 1 and the second, at half the pace, 0.13 / 800,000 x 8. The second
    // thus drifts half as fast over the ground although its coordinates run four times faster.
    const float k = std::cos(kCloudPiOver6) * values.windSpeed;
    const float across = static_cast<float>(plane->params.columns) * plane->params.cellWidth;
    const float speeds[2] = {k, k * 0.5f};
    for (std::uint32_t i = 0; i < 2; ++i) {
        vhgl::S_CLOUD_LAYER* layer = plane->Layer(i);
        if (layer == nullptr) continue;
        layer->speedU = speeds[i] / across * layer->scaleU;
        layer->speedV = 0.0f;
    }
    // Before the plane's own step, so that the step already works with this frame's tint and
    // height.
    ApplyParameters();
    plane->Update(step);
}

void CCloud::ApplyParameters() {
    if (plane == nullptr) return;
    const float mix = values.colorMix;
    // The mix serves twice, as the plane's target alpha and as the weight of the second colour.
    // With the default values 0.5 gives a red of 1.0 x 0.5 + 0.7 x 0.5 = 0.85. The fourth value of
    // each colour is not used here.
    plane->targetAlpha = mix;
    for (int i = 0; i < 3; ++i) plane->color[i] = values.colorA[i] * (1.0f - mix) + values.colorB[i] * mix;
    const vhgl::S_CLOUD_PLANE_PARAMS& p = plane->params;
    if (desc != nullptr) {
        // Half the map less half the plane: a map 600,000 units wide puts the origin at 300,000 -
        // 400,000 = -100,000, so the plane overhangs both sides equally.
        plane->params.originX = static_cast<float>(desc->cellsX) * desc->cellWidth * 0.5f -
                                static_cast<float>(p.columns) * p.cellWidth * 0.5f;
        plane->params.originZ = static_cast<float>(desc->cellsZ) * desc->cellDepth * 0.5f -
                                static_cast<float>(p.rows) * p.cellDepth * 0.5f;
    }
    plane->SetHeight(values.planeHeight);
}

void CCloud::Draw(vhgl::CDX9GraphicsDevice* device) {
    if (device == nullptr) return;
    const CStage& stage = GetStage();
    // Tested before any render state is touched, so a hidden plane leaves the device as it was.
    if (!CloudPlaneShown(BattleStage(), static_cast<float>(stage.cameraCtrl.distance),
                         CameraEyeTargetDistance(GetMainView()))) {
        return;
    }
    SelectViewShader(nullptr);
    device->SetDefaultRenderStates();
    device->SetDepthWrite(0);
    device->SetCullMode(kCloudCullClockwise);
    // The cast gives null when the slot holds another type of shader, and the plane is then
    // skipped.
    auto* shader = resources != nullptr
                       ? dynamic_cast<vhgl::CCloudPlaneShader*>(StageShaderOf(resources->shaderSlots[kCloudShaderKind]))
                       : nullptr;
    if (plane != nullptr && shader != nullptr && vhgl::BeginCloudShader(*shader)) {
        plane->Draw(*shader);
        vhgl::EndCloudShader(*shader);
    }
    // Outside the branch above, because depth writing was turned off whether or not the plane was
    // drawn.
    device->SetDepthWrite(1);
}

void CCloud::ReleasePlane() {
    if (plane != nullptr) plane->Release();
    plane = nullptr;
}

void CCloud::Release() {
    if (setUp_) NoteStageStep("CCloud::Release");
    setUp_ = false;
    ReleasePlane();
}

// ---------------------------------------------------------------------------------------------
// The far quad

CFarCloud::CFarCloud() = default;
CFarCloud::~CFarCloud() = default;

// Called again, it keeps a declaration and stream that already exist. Without a device they stay
// null, and Draw then returns early although visible is 1.
bool CFarCloud::Create(CStageDesc& d, CStageResource& r) {
    NoteStageStep("CFarCloud::Create");
    setUp_ = true;
    desc = &d;
    resources = &r;
    if (vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice()) {
        if (vertexDeclaration == nullptr) vertexDeclaration = device->GetVertexDeclaration(kFarCloudElements, 3);
        if (vertexStream == nullptr) vertexStream = device->CreateVertexStream(kFarCloudQuad, sizeof kFarCloudQuad, 0);
    }
    visible = 1;
    return true;
}

// The quad is one unit wide, so the scale is its full size in world units. A 1920 x 1080 window
// gives 5760 > 4320 and takes the 0.72 depth share; 1024 x 768 gives 3072 on both sides, is not
// wide and takes 0.78. Without a description the size is 0.
vhgl::S_MATRIX CFarCloud::WorldMatrix() const {
    const float width = desc != nullptr ? static_cast<float>(desc->cellsX) * desc->cellWidth : 0.0f;
    const float depth = desc != nullptr ? static_cast<float>(desc->cellsZ) * desc->cellDepth : 0.0f;
    // Wider than 4:3, compared exactly.
    const bool wide = std::int64_t{GetWindowWidth()} * 3 > std::int64_t{GetWindowHeight()} * 4;
    vhgl::S_MATRIX world{};
    MatrixScaling(&world, vhgl::S_VECTOR4{width * kFarCloudWidthShare, 1.0f,
                                          depth * (wide ? kFarCloudWideDepthShare : kFarCloudDepthShare), 1.0f});
    // The translation is written into row 3 after the scaling, so it is not scaled itself.
    world.m[3][0] = kFarCloudX;
    world.m[3][1] = kFarCloudY;
    world.m[3][2] = kFarCloudZ;
    return world;
}

void CFarCloud::Draw(vhgl::CDX9GraphicsDevice* device) {
    // Without its texture the quad would only hide the map under a flat colour.
    if (visible == 0 || device == nullptr || resources == nullptr || resources->farCloud == nullptr) return;
    vhgl::CShader* shader = StageShaderOf(resources->shaderSlots[kFarCloudShaderKind]);
    if (shader == nullptr || vertexDeclaration == nullptr || vertexStream == nullptr) return;
    SelectViewShader(shader);
    // The quad is opaque but writes no depth: nearer things already drawn hide it, and it blocks
    // nothing drawn after it.
    device->SetDepthTest(1);
    device->SetDepthFunc(kCloudDepthLessEqual);
    device->SetAlphaTestEnable(0);
    device->SetAlphaBlendEnable(0, 1);
    device->SetDepthWrite(0);
    (void)shader->SetSkinning(0, 0, 0, 0);
    // The colour, then twelve zeros.
    const float block[4][4] = {{1.0f, 1.0f, 1.0f, 1.0f}, {}, {}, {}};
    (void)shader->SetMaterialFlags(kFarCloudMaterialFlags, block);
    vhgl::S_MATERIAL_RECORD material{};
    material.environmentMap = -1;
    material.textureCount = 1;
    material.stageCount = 1;
    material.textures[0].samplerCodeA = 1;
    (void)shader->SetMaterial(material, resources->farCloud, 0);
    // The kind's textured form: its colour times the texture.
    (void)shader->SelectSubVariant(kFarCloudTexturedFeature);
    if (shader->stateManager != nullptr) shader->stateManager->SetShaderMatrixParameter(0, WorldMatrix());
    device->SetVertexDeclaration(vertexDeclaration);
    device->SetVertexStream(0, vertexStream, sizeof(SFarCloudVertex), 0);
    const std::uint32_t passes = shader->GetPassCount();
    for (std::uint32_t pass = 0; pass < passes; ++pass) {
        // A pass that does not begin is skipped without an EndPass; EndPasses still runs once
        // after the loop.
        if (!shader->BeginPass(pass)) continue;
        (void)shader->Commit();
        device->Draw(kCloudTriangleStripCode, 0, 4);
        shader->EndPass();
    }
    shader->EndPasses();
    device->SetDepthWrite(1);
}

void CFarCloud::Release() {
    if (setUp_) NoteStageStep("CFarCloud::Release");
    setUp_ = false;
    // The stream is released directly, while the declaration goes back through the device.
    // Clearing both pointers lets a later Create make them again.
    if (vertexStream != nullptr) vertexStream->Release();
    vertexStream = nullptr;
    if (vertexDeclaration != nullptr) {
        if (vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice()) (void)device->ReleaseDeviceResource(vertexDeclaration);
    }
    vertexDeclaration = nullptr;
}
