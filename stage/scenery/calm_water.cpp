/*
 * Draws still water over a grid of map blocks, with one table entry of stream pointers and counts
 * for each block. Setup sizes two stream banks from the grid, BuildBlockMesh points an entry at
 * the shared quad or at streams filled from the banks, and Draw visits the entries that hold both
 * streams. A non-null vertex stream marks a block as built, so letting a block go clears that
 * pointer even when the entry keeps its index stream. Before Setup the table is null, and
 * building, releasing and drawing blocks do nothing. After ReleaseAllBlockMeshes, CreateSharedQuad
 * has to run again before open-water blocks can be drawn.
 */
#include "stage/scenery/calm_water.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <iterator>
#include <utility>

#include "app/game_heap.h"
#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/device/texture.h"
#include "engine/device/vertex_decl.h"
#include "engine/scene/camera.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/vertex_input.h"
#include "engine/shader/water_shader.h"
#include "engine/system/matrix.h"
#include "platform/gfx/types.h"
#include "render/scene_shader.h"
#include "stage/core/shader_input.h"
#include "stage/scenery/stage_environment.h"
#include "stage/scenery/stage_resource.h"
#include "stage/scenery/stage_shaders.h"
#include "stage/terrain/stage_desc.h"

namespace {

// A block's side in 4 x 4-cell squares, and a square's side in cells.
constexpr std::uint32_t kCalmSquareCells = 4;
// The work area is sized from this, while the loops use the grid's own block size. A block of more
// than 8 squares (32 cells) a side could fill the work area, and CCalmMeshWriter would then drop
// the quads left over.
constexpr std::uint32_t kCalmSquaresPerSide = 8;
// What a square adds to a mesh: one quad under full water, one quad per cell at a shore.
constexpr std::uint32_t kCalmFullSquareVertices = 4;
// Four strip indices and the two that join the quad to the one before it.
constexpr std::uint32_t kCalmFullSquareIndices = 6;
// Each of the 16 cells has four vertices of its own, 16 x 4 = 64; neighbouring quads share none.
constexpr std::uint32_t kCalmShoreSquareVertices = 64;
// 16 cells at six indices each, joins included.
constexpr std::uint32_t kCalmShoreSquareIndices = 96;
// The size classes grow in steps of this many vertices or indices.
constexpr std::uint32_t kCalmClassStep = 256;
// The work area of one block's mesh: room for its vertices and then its indices.
constexpr std::uint32_t kCalmScratchBytes = kCalmSquaresPerSide * kCalmSquaresPerSide * 1536;
constexpr std::uint8_t kCalmFullAlpha = 255;

// Bits of a block's kind: open water at one level all over; no water showing anywhere.
constexpr std::uint8_t kCalmKindOpenWater = 0x02;
constexpr std::uint8_t kCalmKindNoWater = 0x04;

// How the water is drawn: the material word (the water's colour as the diffuse source), the
// standard alpha blend, triangle strips, and which of the environment's water records is the calm
// water's.
constexpr std::uint32_t kCalmMaterialFlags = 0x102;
constexpr std::uint32_t kCalmBlend = 0x554400;
constexpr std::uint32_t kCalmStripCode = 4;

// Has to match SCalmWaterVertex: three floats at offset 0, then the colour word at offset 12, in a
// stride of 16 bytes.
const vhgl::S_DX9_VERTEX_ELEMENT kCalmWaterElements[] = {
    {0, 0, vhgl::kElementFloat3, 0, vhgl::kUsagePosition, 0},
    {0, 12, vhgl::kElementColor, 0, vhgl::kUsageColor, 0},
};

// The shared quad: a block's square at height 0, moved into place when drawn, and its strip.
const SCalmWaterVertex kCalmQuad[4] = {
    {0.0f, 0.0f, 0.0f, 0xFFFFFFFFu},
    {kCalmWaterQuadSide, 0.0f, 0.0f, 0xFFFFFFFFu},
    {0.0f, 0.0f, kCalmWaterQuadSide, 0xFFFFFFFFu},
    {kCalmWaterQuadSide, 0.0f, kCalmWaterQuadSide, 0xFFFFFFFFu},
};
// The triangles are 0-2-1 and 2-1-3. Corners and strip follow the same order as in
// CCalmMeshWriter::Quad, so the shared quad and the blocks' own quads face the same way.
const std::uint16_t kCalmQuadStrip[4] = {0, 2, 1, 3};

// The description the shader is given with the water: no elements of its own.
const vhgl::S_VERTEX_INPUT& CalmWaterInput() {
    // Made on the first call and then reused by each later draw.
    static const vhgl::S_VERTEX_INPUT input = MakeVertexInput(0, 0xFFFF, {});
    return input;
}

// Rounds up to a whole step: 1 and 256 both give 256, 257 gives 512, and 0 stays 0.
std::uint32_t CalmRoundUp(std::uint32_t n) { return (n + kCalmClassStep - 1) / kCalmClassStep * kCalmClassStep; }

// The water of coarse square (qx, qz): its byte (0 without water or outside the map) and level.
std::uint8_t CalmCoarseByte(const CStageDesc& desc, std::uint32_t qx, std::uint32_t qz) {
    const std::uint32_t rows = desc.cellsX / kCalmSquareCells;
    const std::uint32_t columns = desc.cellsZ / kCalmSquareCells;
    if (desc.coarseWater == nullptr || qx >= rows || qz >= columns) return 0;
    // This map runs fastest along z: with 64 columns, square (2, 5) is byte 2 x 64 + 5 = 133. The
    // block table runs the other way, fastest along x, so the two index formulas cannot be
    // exchanged.
    return desc.coarseWater[static_cast<std::size_t>(qx) * columns + qz];
}

float CalmCoarseLevel(const CStageDesc& desc, std::uint8_t byte) {
    // Byte 0 means no water, so the offset is not applied to it. With an offset of 2, byte 10 lies
    // 12 height steps up.
    return byte == 0 ? 0.0f : (static_cast<float>(byte) + desc.waterOffset) * TerrainHeightStep();
}

// Writes a block's strip: each quad's four vertices and its indices, joined to the quad before
// by repeating that quad's last index and this one's first.
class CCalmMeshWriter {
public:
    // Both rooms are counted in elements, not bytes. The writer only borrows the two arrays, which
    // must outlive it.
    CCalmMeshWriter(SCalmWaterVertex* vertices, std::uint32_t vertexRoom, std::uint16_t* indices,
                    std::uint32_t indexRoom)
        : vertices_(vertices), vertexRoom_(vertexRoom), indices_(indices), indexRoom_(indexRoom) {}

    // The quad over grid points (i0, j0) to (i1, j1) at height y, each corner with its point's
    // water opacity.
    void Quad(const CStageDesc& desc, std::uint32_t i0, std::uint32_t j0, std::uint32_t i1, std::uint32_t j1, float y) {
        // A quad that does not fit is dropped whole, so the strip never ends in the middle of one.
        // The test asks for six indices even for the first quad, which takes only four.
        if (vertexCount_ + 4 > vertexRoom_ || indexCount_ + 6 > indexRoom_) return;
        const std::uint32_t corners[4][2] = {{i0, j0}, {i1, j0}, {i0, j1}, {i1, j1}};
        // The work area holds at most 4096 vertices, so a vertex number fits in 16 bits.
        const auto v = static_cast<std::uint16_t>(vertexCount_);
        for (const auto& corner : corners) {
            // A corner without a grid point gets opacity 0 and is fully transparent. Quads that
            // meet at a point read the same opacity there, so no seam shows between them.
            const CGrid* point = desc.Point(corner[0], corner[1]);
            SCalmWaterVertex& out = vertices_[vertexCount_++];
            out.x = desc.originX + static_cast<float>(corner[0]) * desc.cellWidth;
            out.y = y;
            out.z = desc.originZ + static_cast<float>(corner[1]) * desc.cellDepth;
            out.color = CalmWaterColor(point != nullptr ? point->waterAlpha : 0);
        }
        // Two quads give 0 2 1 3, 3 4, 4 6 5 7. The triangles across the join repeat an index, so
        // they have no area and draw nothing. Each later quad starts an even number of indices
        // into the strip, which keeps its triangles facing the same way as the first quad's.
        if (indexCount_ != 0) {
            indices_[indexCount_] = indices_[indexCount_ - 1];
            indices_[indexCount_ + 1] = v;
            indexCount_ += 2;
        }
        const std::uint16_t strip[4] = {v, static_cast<std::uint16_t>(v + 2), static_cast<std::uint16_t>(v + 1),
                                        static_cast<std::uint16_t>(v + 3)};
        for (const std::uint16_t index : strip) indices_[indexCount_++] = index;
    }

    [[nodiscard]] std::uint32_t VertexCount() const { return vertexCount_; }
    [[nodiscard]] std::uint32_t IndexCount() const { return indexCount_; }

private:
    SCalmWaterVertex* vertices_;
    std::uint32_t vertexRoom_;
    std::uint16_t* indices_;
    std::uint32_t indexRoom_;
    // Also the number that the next quad's first vertex will get.
    std::uint32_t vertexCount_ = 0;
    std::uint32_t indexCount_ = 0;
};

// False when the stream cannot be locked or unlocked. The caller still holds the stream then and
// has to give it back.
template <typename Stream>
bool FillCalmStream(Stream* stream, const void* data, std::uint32_t bytes) {
    // Discard gives up the stream's old contents, so whatever a draw reads must be written here. A
    // bank's stream may be larger than the data; the counts kept in the block's entry stop a draw
    // from reading past it.
    void* target = stream->Lock(0, bytes, platform::gfx::kLockDiscard);
    if (target == nullptr) return false;
    std::memcpy(target, data, bytes);
    return stream->Unlock();
}

// Takes the pointer by reference and clears it, so a second call on the same pointer does nothing.
template <typename T>
void DropCalmStream(T*& resource) {
    if (resource != nullptr) (void)resource->Release();
    resource = nullptr;
}

// The reflection as the water shader's own texture while the water is drawn (none lets it go):
// a render target carries no colour scale.
void BindCalmReflection(vhgl::CWaterShaderBase& water, vhgl::CDX9Texture* target) {
    // The old texture is let go first in both cases; without a target the shader is left with
    // none.
    vhgl::SetWaterTexture(water, nullptr);
    if (target == nullptr) return;
    water.waterContext = &target->entry;
    water.rgbScale = 1.0f;
    water.SetWord(3, 0);
}

}  // namespace

std::vector<SStreamBankClassSize> CalmWaterSizeClasses(std::vector<std::uint32_t> counts, std::uint32_t unitBytes) {
    std::vector<SStreamBankClassSize> classes;
    if (counts.empty()) return classes;
    // Largest first, so the bound only ever has to move down.
    std::sort(counts.begin(), counts.end(), std::greater<>());
    std::uint32_t bound = CalmRoundUp(counts.front());
    std::uint32_t members = 0;
    for (const std::uint32_t n : counts) {
        // Counts of 1000 and 100 start with a bound of 1024. 1000 is above 768 and joins that
        // class; 100 is not, so the class closes with one member and 100 falls in the next, with a
        // bound of 768. The bound drops a single step for each count, so a class may be roomier
        // than its members need but never too small for them.
        if (n <= bound - kCalmClassStep) {
            classes.push_back({bound * unitBytes, members});
            bound -= kCalmClassStep;
            members = 0;
        }
        ++members;
    }
    // The last class is still open when the walk ends, and it has at least one member.
    classes.push_back({bound * unitBytes, members});
    std::sort(classes.begin(), classes.end(),
              [](const SStreamBankClassSize& a, const SStreamBankClassSize& b) { return a.bufferSize < b.bufferSize; });
    return classes;
}

float CalmWaterFade(float distance) {
    // Clamping first keeps the result within 0 to 1. Halfway, at 102,300, it is 1 - 54,300 /
    // 108,600 = 0.5.
    const float d = std::clamp(distance, kCalmWaterFadeNear, kCalmWaterFadeFar);
    return 1.0f - (d - kCalmWaterFadeNear) / (kCalmWaterFadeFar - kCalmWaterFadeNear);
}

SCalmWaterClasses ComputeCalmWaterClasses(const CStageDesc& desc) {
    std::vector<std::uint32_t> vertexCounts;
    std::vector<std::uint32_t> indexCounts;
    const std::uint32_t squaresX = desc.blockCellsX / kCalmSquareCells;
    const std::uint32_t squaresZ = desc.blockCellsZ / kCalmSquareCells;
    // Without grid points both lists stay empty, and so do the classes.
    if (desc.points != nullptr) {
        for (std::uint32_t bz = 0; bz < desc.BlocksZ(); ++bz) {
            for (std::uint32_t bx = 0; bx < desc.BlocksX(); ++bx) {
                std::uint32_t vertices = 0;
                std::uint32_t indices = 0;
                bool open = true;
                for (std::uint32_t sz = 0; sz < squaresZ; ++sz) {
                    for (std::uint32_t sx = 0; sx < squaresX; ++sx) {
                        const std::uint32_t qx = bx * squaresX + sx;
                        const std::uint32_t qz = bz * squaresZ + sz;
                        // A dry square adds no quads, yet it rules out the shared quad, which
                        // would lay water over it.
                        if (desc.IsSubBlockAlpha(qx, qz, 0)) {
                            open = false;
                        } else if (desc.IsSubBlockAlpha(qx, qz, kCalmFullAlpha)) {
                            vertices += kCalmFullSquareVertices;
                            indices += kCalmFullSquareIndices;
                        } else {
                            vertices += kCalmShoreSquareVertices;
                            indices += kCalmShoreSquareIndices;
                            open = false;
                        }
                    }
                }
                // A block wholly under full water is left out, because the shared quad can serve
                // it without a stream from the banks.
                if (open) continue;
                // The joins: two indices fewer than six a quad.
                if (indices > 1) indices -= 2;
                // A block that is dry all over ends here, as it never needs a stream.
                if (vertices == 0 || indices == 0) continue;
                // Both counts are added together, so the two banks are sized for the same blocks.
                vertexCounts.push_back(vertices);
                indexCounts.push_back(indices);
            }
        }
    }
    SCalmWaterClasses classes;
    classes.vertex = CalmWaterSizeClasses(std::move(vertexCounts), sizeof(SCalmWaterVertex));
    classes.index = CalmWaterSizeClasses(std::move(indexCounts), sizeof(std::uint16_t));
    return classes;
}

// ---------------------------------------------------------------------------------------------
// Life

CCalmWater::CCalmWater() = default;

CCalmWater::~CCalmWater() = default;

bool CCalmWater::Setup(CStageDesc& desc, CStageResource& resources) {
    // Has to come before the new pointers are stored, because Release clears them too.
    Release();
    desc_ = &desc;
    resources_ = &resources;
    if (vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice(); device != nullptr) {
        vertexDeclaration_ = device->GetVertexDeclaration(kCalmWaterElements, std::size(kCalmWaterElements));
    }
    blocksX_ = desc.BlocksX();
    const std::uint32_t count = blocksX_ * desc.BlocksZ();
    if (count != 0) {
        blockMeshes_ = static_cast<SCalmBlockMesh*>(GameHeapAlloc(16, sizeof(SCalmBlockMesh) * count));
        // blockCount_ is still 0 here, so the calls that look up blocks find none after a failed
        // set-up.
        if (blockMeshes_ == nullptr) return false;
        blockCount_ = count;
        // The heap gives raw memory, and the null tests elsewhere need each entry to start out
        // empty.
        std::fill_n(blockMeshes_, count, SCalmBlockMesh{});
    }
    (void)CreateSharedQuad();
    // Runs after CreateSharedQuad, because the entries take its index stream.
    for (std::uint32_t i = 0; i < blockCount_ && desc.blocks != nullptr; ++i) {
        // The low three bits are 2 or 3 when the open-water bit is set and the no-water bit is
        // not; a kind of 6 has both and is passed over. The entry gets the index stream alone, so
        // UsesSharedQuad already holds for it, but Draw skips it until BuildBlockMesh adds the
        // vertices.
        const std::uint8_t kind = desc.blocks[i].kind & 0x07;
        if (kind == 2 || kind == 3) blockMeshes_[i] = {nullptr, sharedQuadIndices_, 4, 4};
    }
    const SCalmWaterClasses classes = ComputeCalmWaterClasses(desc);
    (void)vertexBank_.Init({static_cast<std::uint32_t>(classes.vertex.size()), classes.vertex.data()});
    (void)indexBank_.Init({static_cast<std::uint32_t>(classes.index.size()), classes.index.data()});
    return true;
}

bool CCalmWater::CreateSharedQuad() {
    // Lets go of the earlier pair, so that repeated calls do not pile up streams.
    ReleaseSharedQuad();
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr) return false;
    sharedQuadVertices_ = device->CreateVertexStream(kCalmQuad, sizeof kCalmQuad, vhgl::MakeStreamUsage(0, 0));
    sharedQuadIndices_ = device->CreateIndexStream(kCalmQuadStrip, sizeof kCalmQuadStrip, vhgl::kIndexFormat16,
                                                   vhgl::MakeStreamUsage(0, 0));
    // If only one stream could be made, it is kept until ReleaseSharedQuad runs.
    return sharedQuadVertices_ != nullptr && sharedQuadIndices_ != nullptr;
}

void CCalmWater::ReleaseSharedQuad() {
    DropCalmStream(sharedQuadVertices_);
    DropCalmStream(sharedQuadIndices_);
}

void CCalmWater::FreeBlockTable() {
    if (blockMeshes_ != nullptr) GameHeapFree(blockMeshes_);
    // The pointer and both sizes are cleared together, since Entry tests them all before it
    // indexes the table.
    blockMeshes_ = nullptr;
    blockCount_ = 0;
    blocksX_ = 0;
}

void CCalmWater::Release() {
    // Works on an object that was never set up as well, because Setup calls it first.
    vertexBank_.Destroy();
    indexBank_.Destroy();
    ReleaseSharedQuad();
    FreeBlockTable();
    if (vertexDeclaration_ != nullptr) {
        if (vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice(); device != nullptr) {
            (void)device->ReleaseDeviceResource(vertexDeclaration_);
        }
    }
    vertexDeclaration_ = nullptr;
    desc_ = nullptr;
    resources_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Block meshes

SCalmBlockMesh* CCalmWater::Entry(std::uint32_t bx, std::uint32_t bz) const {
    // The test for zero blocks across must stand before the division by blocksX_.
    if (blockMeshes_ == nullptr || blocksX_ == 0 || bx >= blocksX_ || bz >= blockCount_ / blocksX_) return nullptr;
    // x runs fastest: with 16 blocks across, block (3, 2) is entry 35. Draw turns the index back
    // into a column and a row the same way.
    return &blockMeshes_[bx + static_cast<std::size_t>(bz) * blocksX_];
}

const SCalmBlockMesh* CCalmWater::BlockMesh(std::uint32_t bx, std::uint32_t bz) const { return Entry(bx, bz); }

bool CCalmWater::UsesSharedQuad(const SCalmBlockMesh& mesh) const {
    // One matching stream is enough, because a hidden open-water block holds only the shared index
    // stream. The null tests keep an empty entry from matching a shared quad that does not exist.
    return (mesh.vertexStream != nullptr && mesh.vertexStream == sharedQuadVertices_) ||
           (mesh.indexStream != nullptr && mesh.indexStream == sharedQuadIndices_);
}

void CCalmWater::BuildBlockMesh(std::uint32_t bx, std::uint32_t bz, bool useSharedQuad) {
    SCalmBlockMesh* entry = Entry(bx, bz);
    // A block that already has vertices is left alone; building it again would lose the streams it
    // borrowed.
    if (entry == nullptr || desc_ == nullptr || entry->vertexStream != nullptr) return;
    const CBlockInfo* block = desc_->Block(bx, bz);
    // Tested before the open-water bit, so a block with both bits set gets nothing, even when the
    // shared quad is asked for.
    if (block == nullptr || (block->kind & kCalmKindNoWater) != 0) return;
    if ((block->kind & kCalmKindOpenWater) != 0 || useSharedQuad) {
        *entry = {sharedQuadVertices_, sharedQuadIndices_, 4, 4};
        return;
    }
    BuildOwnMesh(*entry, bx, bz);
}

void CCalmWater::BuildOwnMesh(SCalmBlockMesh& entry, std::uint32_t bx, std::uint32_t bz) {
    void* scratch = GameHeapAlloc(16, kCalmScratchBytes);
    if (scratch == nullptr) return;
    constexpr std::uint32_t kVertexRoom = kCalmSquaresPerSide * kCalmSquaresPerSide * kCalmShoreSquareVertices;
    constexpr std::uint32_t kIndexRoom = kCalmSquaresPerSide * kCalmSquaresPerSide * kCalmShoreSquareIndices;
    static_assert(kVertexRoom * sizeof(SCalmWaterVertex) + kIndexRoom * sizeof(std::uint16_t) <= kCalmScratchBytes);
    auto* vertices = static_cast<SCalmWaterVertex*>(scratch);
    // The indices start behind the room for all 4096 vertices, 65,536 bytes in. With 12,288 bytes
    // of indices, 77,824 of the 98,304 bytes can be used.
    auto* indices = reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(scratch) +
                                                     kVertexRoom * sizeof(SCalmWaterVertex));
    CCalmMeshWriter mesh(vertices, kVertexRoom, indices, kIndexRoom);
    const CStageDesc& desc = *desc_;
    const std::uint32_t squaresX = desc.blockCellsX / kCalmSquareCells;
    const std::uint32_t squaresZ = desc.blockCellsZ / kCalmSquareCells;
    for (std::uint32_t sz = 0; sz < squaresZ; ++sz) {
        for (std::uint32_t sx = 0; sx < squaresX; ++sx) {
            const std::uint32_t qx = bx * squaresX + sx;
            const std::uint32_t qz = bz * squaresZ + sz;
            const std::uint8_t byte = CalmCoarseByte(desc, qx, qz);
            // The level comes from the coarse map and the opacity from the grid points, so a
            // square needs both to show water.
            if (byte == 0 || desc.IsSubBlockAlpha(qx, qz, 0)) continue;
            // The whole square lies at one level. Squares at different levels can meet because
            // their quads share no vertices.
            const float y = CalmCoarseLevel(desc, byte);
            const std::uint32_t i0 = qx * kCalmSquareCells;
            const std::uint32_t j0 = qz * kCalmSquareCells;
            // With the same full opacity throughout, one quad looks the same as sixteen and costs
            // 4 vertices instead of 64.
            if (desc.IsSubBlockAlpha(qx, qz, kCalmFullAlpha)) {
                mesh.Quad(desc, i0, j0, i0 + kCalmSquareCells, j0 + kCalmSquareCells, y);
                continue;
            }
            for (std::uint32_t j = j0; j < j0 + kCalmSquareCells; ++j) {
                for (std::uint32_t i = i0; i < i0 + kCalmSquareCells; ++i) mesh.Quad(desc, i, j, i + 1, j + 1, y);
            }
        }
    }
    SCalmBlockMesh built;
    if (mesh.VertexCount() != 0) {
        const auto bytes = static_cast<std::uint32_t>(mesh.VertexCount() * sizeof(SCalmWaterVertex));
        built.vertexStream = vertexBank_.Acquire(bytes, 0);
        // A stream that could not be filled goes back at once, and the null pointer then marks the
        // mesh as incomplete.
        if (built.vertexStream != nullptr && !FillCalmStream(built.vertexStream, vertices, bytes)) {
            vertexBank_.Return(built.vertexStream);
            built.vertexStream = nullptr;
        }
    }
    if (mesh.IndexCount() != 0) {
        const auto bytes = static_cast<std::uint32_t>(mesh.IndexCount() * sizeof(std::uint16_t));
        built.indexStream = indexBank_.Acquire(bytes);
        if (built.indexStream != nullptr && !FillCalmStream(built.indexStream, indices, bytes)) {
            indexBank_.Return(built.indexStream);
            built.indexStream = nullptr;
        }
    }
    // A mesh that lacks either stream cannot be drawn: what it holds goes back to the banks, so
    // that none is lost when the block is built again.
    if (built.vertexStream == nullptr || built.indexStream == nullptr) {
        // One or both pointers are null here, so Return has to accept null.
        vertexBank_.Return(built.vertexStream);
        indexBank_.Return(built.indexStream);
        built = SCalmBlockMesh{};
    } else {
        // The counts come from the writer and not from the streams, which may be larger than the
        // mesh.
        built.vertexCount = mesh.VertexCount();
        built.indexCount = mesh.IndexCount();
    }
    // Stored in one go at the end, so the entry is either complete or empty.
    entry = built;
    // The streams hold copies by now. An early return added after the allocation would have to
    // free the work area as well.
    GameHeapFree(scratch);
}

void CCalmWater::ReleaseBlockMesh(std::uint32_t bx, std::uint32_t bz) {
    SCalmBlockMesh* entry = Entry(bx, bz);
    if (entry == nullptr) return;
    // Only streams borrowed from the banks are returned. A block on the shared quad keeps its
    // index stream and counts, and loses just the vertex pointer below.
    if (!UsesSharedQuad(*entry) && (entry->vertexStream != nullptr || entry->indexStream != nullptr)) {
        vertexBank_.Return(entry->vertexStream);
        indexBank_.Return(entry->indexStream);
        *entry = SCalmBlockMesh{};
    }
    // With this null, Draw skips the block and BuildBlockMesh will build it again.
    entry->vertexStream = nullptr;
}

void CCalmWater::ReleaseAllBlockMeshes() {
    for (std::uint32_t i = 0; i < blockCount_; ++i) {
        SCalmBlockMesh& entry = blockMeshes_[i];
        // Streams still out go back first: the banks' bits must be clear when their buffers come
        // back after the reset.
        if (!UsesSharedQuad(entry)) {
            vertexBank_.Return(entry.vertexStream);
            indexBank_.Return(entry.indexStream);
        }
        entry.vertexStream = nullptr;
        entry.indexStream = nullptr;
    }
    // Must stay after the loop: UsesSharedQuad compares with these pointers, and once they are
    // null the shared streams would be returned to the banks as if borrowed.
    ReleaseSharedQuad();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CCalmWater::Draw(vhgl::CDX9GraphicsDevice* device) {
    if (device == nullptr || desc_ == nullptr || resources_ == nullptr || blockMeshes_ == nullptr) return;
    vhgl::CShader* shader = StageShaderOf(resources_->shaderSlots[kStageShaderCalmWater]);
    if (shader == nullptr) return;
    // With nothing to draw, the device and the shader are left untouched.
    const bool any = std::any_of(blockMeshes_, blockMeshes_ + blockCount_, [](const SCalmBlockMesh& m) {
        return m.vertexStream != nullptr && m.indexStream != nullptr;
    });
    if (!any) return;

    (void)SelectStageShaderVariant(shader);
    SelectViewShader(shader);
    (void)shader->SetSkinning(0, 0, 0, 0);
    // With a shader of another type the water is still drawn, only without the reflection.
    auto* water = dynamic_cast<vhgl::CWaterShaderBase*>(shader);
    if (water != nullptr) BindCalmReflection(*water, resources_->reflectionTarget);

    device->SetVertexDeclaration(vertexDeclaration_);
    device->SetAlphaTestEnable(0);
    device->SetAlphaBlendEnable(0, 1);
    device->SetBlendMode(kCalmBlend);

    // The colour of the calm water of the environment's set, fading as the camera climbs.
    const SStageWaterParams& record = GetStageEnvironment().currentWater[CStageEnvironment::kCalmWater];
    (void)shader->SetMaterialFlags(kCalmMaterialFlags, reinterpret_cast<const float(*)[4]>(record.values));
    // Without a state manager the draw goes on, but neither the fade nor the block's world matrix
    // is set.
    vhgl::CShaderStateManager* state = shader->stateManager;
    if (state != nullptr) {
        const vhgl::S_CAMERA& camera = state->CurrentCamera();
        const float dx = camera.eye.x - camera.target.x;
        const float dy = camera.eye.y - camera.target.y;
        const float dz = camera.eye.z - camera.target.z;
        const float fade = CalmWaterFade(std::sqrt(dx * dx + dy * dy + dz * dz));
        // Only the fourth value, the opacity, is faded: at a fade of 0.5, 0.6 becomes 0.3. The
        // colour stays as recorded.
        const float scale[4] = {record.values[0], record.values[1], record.values[2], record.values[3] * fade};
        state->SetMaterialColorScale(scale);
    }

    const std::uint32_t passes = shader->GetPassCount();
    // A block's size in world units; 32 cells of 250 give 8000. The shared quad is moved but not
    // scaled, so it covers a block exactly only at that size.
    const float blockWidth = static_cast<float>(desc_->blockCellsX) * desc_->cellWidth;
    const float blockDepth = static_cast<float>(desc_->blockCellsZ) * desc_->cellDepth;
    for (std::uint32_t i = 0; i < blockCount_; ++i) {
        const SCalmBlockMesh& mesh = blockMeshes_[i];
        if (mesh.vertexStream == nullptr || mesh.indexStream == nullptr) continue;
        // A block's own vertices are already world positions, so they are drawn with the identity.
        vhgl::S_MATRIX world = vhgl::MatrixIdentity();
        if (UsesSharedQuad(mesh)) {
            // Entry 35 with 16 blocks across is column 3, row 2: three block widths and two block
            // depths from the grid's origin.
            world.m[3][0] = static_cast<float>(i % blocksX_) * blockWidth + desc_->originX;
            world.m[3][1] = desc_->blocks != nullptr ? desc_->blocks[i].waterLevel : 0.0f;
            world.m[3][2] = static_cast<float>(i / blocksX_) * blockDepth + desc_->originZ;
        }
        if (state != nullptr) state->SetShaderMatrixParameter(0, world);
        for (std::uint32_t pass = 0; pass < passes; ++pass) {
            // A pass that does not begin is skipped without an EndPass.
            if (!shader->BeginPass(pass)) continue;
            device->SetVertexStream(0, mesh.vertexStream, sizeof(SCalmWaterVertex), 0);
            device->SetIndexStream(mesh.indexStream);
            SetShaderInput(shader, CalmWaterInput(), resources_->waterTextures, 0);
            (void)shader->Commit();
            device->DrawIndexed(kCalmStripCode, 0, mesh.vertexCount, 0, mesh.indexCount);
            shader->EndPass();
        }
    }
    shader->EndPasses();
    // Done after the last pass, so the shader does not keep pointing at the render target once the
    // water is drawn.
    if (water != nullptr) BindCalmReflection(*water, nullptr);
}
