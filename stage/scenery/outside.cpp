/*
 * Builds one static mesh of flat water quads around the map and draws it with the calm-water
 * shader. Setup converts the stage description's block rectangles to world units and BuildMesh
 * turns them into a vertex and an index stream. The rectangles are kept apart from the device
 * objects, so the mesh can be released and built again without another Setup. Draw binds the
 * reflection target, scales the water's alpha by the camera's distance and runs the shader's
 * passes over the whole strip.
 */
#include "stage/scenery/outside.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/device/texture.h"
#include "engine/device/texture_context.h"
#include "engine/device/vertex_decl.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/vertex_input.h"
#include "engine/shader/water_shader.h"
#include "engine/system/matrix.h"
#include "march/map_math.h"
#include "render/scene_shader.h"
#include "render/view_set.h"
#include "stage/core/shader_input.h"
#include "stage/core/shader_params.h"
#include "stage/scenery/stage_environment.h"
#include "stage/scenery/stage_resource.h"
#include "stage/scenery/stage_shaders.h"
#include "stage/terrain/stage_desc.h"

namespace {

// The offsets 0, 12 and 20 follow the layout of SOutsideVertex: 12 bytes of position, 8 of normal,
// 4 of colour. Change the two together.
const vhgl::S_DX9_VERTEX_ELEMENT kOutsideElements[] = {
    {0, 0, vhgl::kElementFloat3, 0, vhgl::kUsagePosition, 0},
    {0, 12, vhgl::kElementHalf4, 0, vhgl::kUsageNormal, 0},
    {0, 20, vhgl::kElementColor, 0, vhgl::kUsageColor, 0},
};

constexpr std::uint32_t kOutsideWhite = 0xFFFFFFFFu;
// A coarse water byte of 3: the level the outside water lies at.
constexpr float kOutsideWaterByte = 3.0f;
// The water's material flags word; the calm-water record is its data.
constexpr std::uint32_t kWaterMaterialFlags = 0x102;
constexpr std::uint32_t kOutsideTriangleStrip = 4;
constexpr std::uint32_t kAlphaGreater = 4;
constexpr std::uint32_t kCullClockwise = 2;

// The water shader reads the vertex data as its declaration gives it: no input description.
const vhgl::S_VERTEX_INPUT& OutsideInput() {
    static const vhgl::S_VERTEX_INPUT input = MakeVertexInput(0, 0xFFFF, {});
    return input;
}

// The result points into the texture itself, so it is only good while that texture lives.
vhgl::S_DX9_GD_TEX_CTX* EntryOfTarget(vhgl::CDX9Texture* texture) {
    return texture != nullptr ? &texture->entry : nullptr;
}

// The length from the eye to its target, not the height above the ground, so moving both together
// leaves the fade unchanged.
float ViewDistance() {
    const CView& view = GetMainView();
    const float dx = view.eye.x - view.target.x;
    const float dy = view.eye.y - view.target.y;
    const float dz = view.eye.z - view.target.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// The edges are block numbers: with blocks 800 units wide and an origin of -500, a left edge of 3
// becomes 3 x 800 - 500 = 1900.
OutsideRects OutsideRectsOf(const CStageDesc& desc) {
    OutsideRects rects{};
    const float blockX = static_cast<float>(desc.blockCellsX) * desc.cellWidth;
    const float blockZ = static_cast<float>(desc.blockCellsZ) * desc.cellDepth;
    // A null list or a negative count gives no rectangles, and a count above 17 is cut so the
    // array is not overrun. The rest stay all zero, which makes quads without area that cover no
    // pixels.
    const std::int32_t count =
        desc.outsideRects != nullptr ? std::clamp<std::int32_t>(desc.outsideRectCount, 0, kOutsideRectCount) : 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const STypeRect& r = desc.outsideRects[i];
        rects[static_cast<std::size_t>(i)] = SOutsideRect{static_cast<float>(r.left) * blockX + desc.originX,
                                                          static_cast<float>(r.top) * blockZ + desc.originZ,
                                                          static_cast<float>(r.right) * blockX + desc.originX,
                                                          static_cast<float>(r.bottom) * blockZ + desc.originZ};
    }
    return rects;
}

// With a height scale of 1000 and a water offset of 0 this is 1 x 100 x 3 = 300.
float OutsideWaterHeight(const CStageDesc& desc) {
    return static_cast<float>(TerrainHeightScale()) * 0.001f * 100.0f * (desc.waterOffset + kOutsideWaterByte);
}

// Fills both arrays completely whatever the rectangles hold: 68 vertices and 100 indices. The
// caller can therefore use the fixed counts.
void BuildOutsideMesh(const OutsideRects& rects, float h, SOutsideVertex vertices[kOutsideVertexCount],
                      std::uint16_t indices[kOutsideIndexCount]) {
    const std::uint16_t up[4] = {FloatToHalf(0.0f), FloatToHalf(1.0f), FloatToHalf(0.0f), FloatToHalf(0.0f)};
    std::uint32_t n = 0;
    for (std::uint32_t i = 0; i < kOutsideRectCount; ++i) {
        const SOutsideRect& r = rects[i];
        // The corner order matters to the strip below, which visits them as 0, 2, 1, 3.
        const float corners[4][2] = {{r.x0, r.z0}, {r.x1, r.z0}, {r.x0, r.z1}, {r.x1, r.z1}};
        for (std::uint32_t k = 0; k < 4; ++k) {
            SOutsideVertex& v = vertices[4 * i + k];
            v.position[0] = corners[k][0];
            v.position[1] = h;
            v.position[2] = corners[k][1];
            std::copy(std::begin(up), std::end(up), v.normal);
            v.color = kOutsideWhite;
        }
        const auto base = static_cast<std::uint16_t>(4 * i);
        // After 0, 2, 1, 3 the second quad adds 3, 4, 4, 6, 5, 7. The triangles with a repeated
        // index have no area. Each later quad adds six indices, an even number, so every quad
        // starts at an even place and keeps the same winding; an odd number would turn every other
        // quad over and culling would drop it.
        if (i != 0) {
            // Two repeated indices join the quad to the one before.
            indices[n] = indices[n - 1];
            ++n;
            indices[n++] = base;
        }
        indices[n++] = base;
        indices[n++] = static_cast<std::uint16_t>(base + 2);
        indices[n++] = static_cast<std::uint16_t>(base + 1);
        indices[n++] = static_cast<std::uint16_t>(base + 3);
    }
}

// Halfway, at 102300, it gives 1 - 54300 / 108600 = 0.5.
float OutsideFade(float cameraDistance) {
    const float d = std::clamp(cameraDistance, kOutsideFullDistance, kOutsideGoneDistance);
    return 1.0f - (d - kOutsideFullDistance) / (kOutsideGoneDistance - kOutsideFullDistance);
}

COutside::COutside() = default;
COutside::~COutside() = default;

// Keeps pointers to both arguments, so they must outlive this object's use of them. The
// description and the rectangles have to be in place before BuildMesh, which reads both. The
// result is true even when no mesh could be made.
bool COutside::Setup(CStageDesc& desc, CStageResource& resources) {
    NoteStageStep("COutside::Setup");
    desc_ = &desc;
    resources_ = &resources;
    rects_ = OutsideRectsOf(desc);
    BuildMesh();
    setUp_ = true;
    enabled = 1;
    allowed = 1;
    return true;
}

void COutside::BuildMesh() {
    // Lets go of the earlier mesh first, so building again does not leak it. Without a device the
    // streams then stay null.
    ReleaseMesh();
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr || desc_ == nullptr) return;
    SOutsideVertex vertices[kOutsideVertexCount];
    std::uint16_t indices[kOutsideIndexCount];
    BuildOutsideMesh(rects_, OutsideWaterHeight(*desc_), vertices, indices);
    declaration_ = device->GetVertexDeclaration(kOutsideElements, std::size(kOutsideElements));
    // A stream that cannot be made stays null: the area is then not drawn.
    vertexStream_ = device->CreateVertexStream(vertices, sizeof vertices, vhgl::MakeStreamUsage(0, 0));
    // Sixteen bits are enough, since the highest index is 67.
    indexStream_ =
        device->CreateIndexStream(indices, sizeof indices, vhgl::kIndexFormat16, vhgl::MakeStreamUsage(0, 0));
    vertexCount_ = kOutsideVertexCount;
    indexCount_ = kOutsideIndexCount;
}

// Every pointer is cleared, so it can run repeatedly. The reflection list goes too, and the next
// Draw makes a new one. The declaration is handed back through the device, and without a device
// only the pointer is dropped.
void COutside::ReleaseMesh() {
    if (vertexStream_ != nullptr) (void)vertexStream_->Release();
    vertexStream_ = nullptr;
    if (indexStream_ != nullptr) (void)indexStream_->Release();
    indexStream_ = nullptr;
    if (reflection_ != nullptr) (void)reflection_->Release();
    reflection_ = nullptr;
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (declaration_ != nullptr && device != nullptr) (void)device->ReleaseDeviceResource(declaration_);
    declaration_ = nullptr;
}

// The description, the rectangles and the flags stay, so BuildMesh alone brings the water back.
// Until then the null streams keep Draw from issuing a draw call.
void COutside::Release() {
    ReleaseMesh();
    if (setUp_) NoteStageStep("COutside::Release");
    setUp_ = false;
}

void COutside::Draw(vhgl::CDX9GraphicsDevice* device) {
    if (enabled == 0 || device == nullptr || resources_ == nullptr) return;
    vhgl::CShader* shader = StageShaderOf(resources_->shaderSlots[kStageShaderCalmWater]);
    if (shader == nullptr) return;
    // The cast is unchecked: the calm-water slot must hold a shader derived from CWaterShaderBase.
    auto& water = static_cast<vhgl::CWaterShaderBase&>(*shader);
    SelectViewShader(shader);
    (void)shader->SetSkinning(0, 0, 0, 0);

    // The water reads the reflection's target through a list of its own, refreshed each draw
    // (the target is made again when the device is reset).
    if (reflection_ == nullptr) reflection_ = device->CreateTexContextList(1, 0, 0);
    if (reflection_ != nullptr) reflection_->SetEntry(0, EntryOfTarget(resources_->reflectionTarget));
    // Without a reflection target the shader gets null rather than a list with an empty entry.
    SetShaderRenderTexture(water, resources_->reflectionTarget != nullptr ? reflection_ : nullptr);

    device->SetVertexDeclaration(declaration_);
    device->SetAlphaTestEnable(0);
    device->SetAlphaBlendEnable(0, 1);
    device->SetAlphaTest(kAlphaGreater, 0);
    device->SetBlendMode(vhgl::kDefaultBlendWord);
    // Relies on the one winding that BuildOutsideMesh gives all the quads.
    device->SetCullMode(kCullClockwise);

    const SStageWaterParams& calm = GetStageEnvironment().currentWater[CStageEnvironment::kCalmWater];
    (void)shader->SetMaterialFlags(kWaterMaterialFlags, reinterpret_cast<const float(*)[4]>(calm.values));
    // Only the alpha fades: a calm alpha of 0.8 at half fade becomes 0.4. Past the far distance it
    // is 0, and the mesh is still submitted.
    const float colour[4] = {calm.values[0], calm.values[1], calm.values[2],
                             calm.values[3] * OutsideFade(ViewDistance())};
    if (shader->stateManager != nullptr) {
        shader->stateManager->SetMaterialColorScale(colour);
        shader->stateManager->SetShaderMatrixParameter(0, vhgl::MatrixIdentity());
    }

    if (vertexStream_ != nullptr && indexStream_ != nullptr) {
        const std::uint32_t passes = shader->GetPassCount();
        for (std::uint32_t pass = 0; pass < passes; ++pass) {
            SetShaderInput(shader, OutsideInput(), resources_->waterTextures, 0);
            device->SetVertexStream(0, vertexStream_, sizeof(SOutsideVertex), 0);
            device->SetIndexStream(indexStream_);
            // A pass that did not begin is skipped whole, without its EndPass.
            if (!shader->BeginPass(pass)) continue;
            (void)shader->Commit();
            device->DrawIndexed(kOutsideTriangleStrip, 0, vertexCount_, 0, indexCount_);
            shader->EndPass();
        }
        shader->EndPasses();
    }
    // Takes the list away from the shader again, so that it does not keep a pointer that
    // ReleaseMesh may release.
    SetShaderRenderTexture(water, nullptr);
}
