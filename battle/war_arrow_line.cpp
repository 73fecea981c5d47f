// The arrows' batch of quads on the graphics device: its buffers, the fill of a frame and its
// draw with the stage's line shader.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "battle/war_objects.h"
#include "battle/war_projectiles.h"
#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/device/vertex_decl.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/matrix.h"
#include "platform/gfx/types.h"
#include "render/scene_shader.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "stage/scenery/stage_resource.h"
#include "stage/scenery/stage_shaders.h"

namespace {

// Bytes per vertex: position 12, normal 12 and colour 4 make 28. Fill copies Point values straight
// into the stream, so Point, this stride and the element offsets below must change together.
constexpr std::uint32_t kArrowStride = 28;
// Matches Fill, which writes three separate indices for each triangle.
constexpr std::uint32_t kArrowTriangleList = 3;
// The engine's comparison "greater": the trails' pixels of any alpha above 0 are drawn.
constexpr std::uint32_t kArrowAlphaGreater = 4;
constexpr std::uint32_t kArrowBlend = 0x554400;
constexpr std::uint32_t kArrowAlternateBlend = 0x114400;
// The stage shader of lines and markers coloured by their vertices.
constexpr int kArrowShaderKind = 12;
constexpr std::uint32_t kArrowMaterialFlags = 0x22;
constexpr std::uint32_t kArrowSubVariant = 1;

const vhgl::S_DX9_VERTEX_ELEMENT kArrowElements[] = {
    {0, 0, vhgl::kElementFloat3, 0, vhgl::kUsagePosition, 0},
    {0, 12, vhgl::kElementFloat3, 0, vhgl::kUsageNormal, 0},
    {0, 24, vhgl::kElementColor, 0, vhgl::kUsageColor, 0},
};

}  // namespace

// Creates only what is still missing, so it can be called again: after a partial failure it
// returns false, keeps what it has and tries just the rest next time. Capacities must be above
// zero before the first call.
bool CArrowLine::CreateDeviceObjects() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr || pointCapacity <= 0 || indexCapacity <= 0) return false;
    if (declaration == nullptr) declaration = device->GetVertexDeclaration(kArrowElements, std::size(kArrowElements));
    // Dynamic, because Fill rewrites the contents with a discarding lock.
    if (vertexStream == nullptr)
        vertexStream = device->CreateVertexStream(nullptr, static_cast<std::int32_t>(pointCapacity * kArrowStride),
                                                  vhgl::MakeStreamUsage(vhgl::kStreamKindDynamic, 0));
    // Indices are 16 bits wide, hence two bytes each; a vertex number above 65535 cannot be
    // expressed.
    if (indexStream == nullptr)
        indexStream = device->CreateIndexStream(nullptr, static_cast<std::int32_t>(indexCapacity * 2), vhgl::kIndexFormat16,
                                                vhgl::MakeStreamUsage(vhgl::kStreamKindDynamic, 0));
    return declaration != nullptr && vertexStream != nullptr && indexStream != nullptr;
}

// The declaration goes back through the device, while the streams are released directly. Null
// pointers let CreateDeviceObjects build everything anew, and the zeroed counts keep Draw idle
// until the next Fill.
void CArrowLine::ReleaseDeviceObjects() {
    if (declaration != nullptr) {
        if (vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice()) (void)device->ReleaseDeviceResource(declaration);
        declaration = nullptr;
    }
    if (vertexStream != nullptr) (void)vertexStream->Release();
    if (indexStream != nullptr) (void)indexStream->Release();
    vertexStream = nullptr;
    indexStream = nullptr;
    writtenVertices = writtenIndices = 0;
}

// Copies the collected points and builds the quads' indices. The written counts start at 0, so a
// missing stream or a failed lock leaves Draw with nothing to draw instead of an earlier frame's
// counts.
void CArrowLine::Fill() {
    writtenVertices = writtenIndices = 0;
    const int vertices = std::min(static_cast<int>(points.size()), pointCapacity);
    if (vertexStream != nullptr && indexStream != nullptr && vertices > 0) {
        // The discarding lock gives up the old contents, so everything the draw needs has to be
        // written again here.
        auto* v = static_cast<Point*>(vertexStream->Lock(0, 0, platform::gfx::kLockDiscard));
        auto* i = static_cast<std::uint16_t*>(indexStream->Lock(0, 0, platform::gfx::kLockDiscard));
        // Both locks are needed for writing, but each stream that was locked is unlocked below
        // even if the other failed.
        if (v != nullptr && i != nullptr) {
            int written = 0;
            int indices = 0;
            for (std::size_t r = 0; r < runs.size(); ++r) {
                const int first = runs[r].first;
                // A run stores only its start; it ends where the next one starts, and the last one
                // ends with the points. The runs must therefore be in ascending order without
                // gaps.
                const int end = r + 1 < runs.size() ? runs[r + 1].first : static_cast<int>(points.size());
                for (int p = first; p < end && written < vertices; ++p) v[written++] = points[static_cast<std::size_t>(p)];
                // Points of other kinds are copied but get no indices. Leaving them out would
                // shift the vertices behind them away from the numbers the indices use.
                if (runs[r].kind != 1) continue;
                // Takes four points per quad and drops an incomplete rest: a run of 10 points
                // gives two quads and leaves two points unused. It also stops before a quad would
                // pass either capacity.
                for (int q = first; q + 3 < end && q + 3 < vertices && indices + 6 <= indexCapacity; q += 4) {
                    const auto a = static_cast<std::uint16_t>(q);
                    // Two triangles sharing the edge between points 1 and 2: a quad starting at
                    // vertex 4 gives 4, 5, 6 and 6, 5, 7. The index is the point's own number,
                    // which equals its place in the stream as long as the first run starts at 0.
                    for (const int k : {0, 1, 2, 2, 1, 3}) i[indices++] = static_cast<std::uint16_t>(a + k);
                }
            }
            writtenVertices = std::min(written, pointCapacity);
            writtenIndices = std::min(indices, indexCapacity);
        }
        if (v != nullptr) (void)vertexStream->Unlock();
        if (i != nullptr) (void)indexStream->Unlock();
    }
    // Reset even when nothing could be copied, so the queue counts do not grow from frame to
    // frame.
    queuedVertices = queuedIndices = 0;
}

// Draws what the last Fill wrote. No indices means no quads, even if vertices were copied.
void CArrowLine::Draw() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr || vertexStream == nullptr || indexStream == nullptr || writtenIndices <= 0) return;
    const CStageResource& resources = GetStage().resources;
    vhgl::CShader* shader = StageShaderOf(resources.shaderSlots[kArrowShaderKind]);
    if (shader == nullptr) return;
    SelectViewShader(shader);
    device->SetDefaultRenderStates();
    // The quads are flat and may be seen from either side, so neither side is culled.
    device->SetCullMode(static_cast<std::uint32_t>(platform::gfx::CullMode::None));
    device->SetAlphaTestEnable(1);
    device->SetAlphaTest(kArrowAlphaGreater, 0);
    device->SetAlphaBlendEnable(0, blend);
    device->SetBlendMode(alternateBlend != 0 ? kArrowAlternateBlend : kArrowBlend);
    device->SetDepthTest(1);
    device->SetDepthWrite(1);
    device->SetVertexDeclaration(declaration);
    device->SetVertexStream(0, vertexStream, kArrowStride, 0);
    device->SetIndexStream(indexStream);
    shader->MarkAllTexturesDirty();
    (void)shader->SelectVariant(0);
    (void)shader->SelectSubVariant(kArrowSubVariant);
    const float none[4][4] = {};
    (void)shader->SetMaterialFlags(kArrowMaterialFlags, none);
    (void)shader->SetSkinning(0, 0, 0, 0);
    if (shader->stateManager != nullptr) shader->stateManager->SetShaderMatrixParameter(0, vhgl::MatrixIdentity());
    const std::uint32_t passes = shader->GetPassCount();
    // The whole batch is drawn once per shader pass. A pass that fails to begin is skipped without
    // its EndPass.
    for (std::uint32_t pass = 0; pass < passes; ++pass) {
        if (!shader->BeginPass(pass)) continue;
        (void)shader->Commit();
        device->DrawIndexed(kArrowTriangleList, 0, static_cast<std::uint32_t>(writtenVertices), 0, static_cast<std::uint32_t>(writtenIndices));
        shader->EndPass();
    }
    shader->EndPasses();
    // The streams are unbound so that the device does not keep them as the current ones after this
    // draw.
    device->SetVertexStream(0, nullptr, 0, 0);
    device->SetIndexStream(nullptr);
}

// Fill has to come before Draw, and both run inside the view pass. If the pass does not begin,
// Fill is skipped too, and EndViewPass is called only for a pass that did begin.
void CWarProjectileManager::Draw() {
    if (batchOpen == 0 || line.points.empty()) return;
    if (!BeginViewPass("arrows", GetMainView(), nullptr, EPassTarget::Terrain)) return;
    line.Fill();
    line.Draw();
    EndViewPass();
}
