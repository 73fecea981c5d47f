#include "stage/terrain/terrain_blend_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <tuple>
#include <vector>

#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/device/texture_context.h"
#include "engine/device/vertex_decl.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/vertex_input.h"
#include "engine/system/math_types.h"
#include "engine/system/matrix.h"
#include "march/map_math.h"
#include "platform/gfx/types.h"
#include "stage/core/shader_input.h"
#include "stage/core/stage_allocator.h"
#include "stage/scenery/stage_environment.h"
#include "stage/scenery/stage_resource.h"
#include "stage/scenery/stage_shaders.h"
#include "stage/terrain/stage_desc.h"

namespace {

constexpr std::uint32_t kBlockCells = CStageDesc::kBlockCells;  // along each side
constexpr std::uint32_t kCellsPerBlock = kBlockCells * kBlockCells;
constexpr std::uint32_t kGridSide = kBlockCells + 1;
constexpr std::uint32_t kCornersPerCell = 4;

// Whether the world transform the shader's draws take (palette entry 0) leaves every point where
// it is.
bool BlendIdentityWorld(const vhgl::CShader& shader) {
    vhgl::CShaderStateManager* states = shader.stateManager;
    if (states == nullptr) return false;
    const float(*rows)[4] = states->Palette();
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 4; ++k) {
            if (rows[r][k] != (r == k ? 1.0f : 0.0f)) return false;
        }
    }
    return true;
}
constexpr std::uint32_t kLayerBytesPerCell = kCornersPerCell * sizeof(STerrainLayerVertex);  // 64
constexpr std::uint32_t kIndicesPerCell = 6;                                                // 12 bytes
static_assert(kBlendBands * kBlendBandRows == kBlockCells && kBlendBandIndices == kBlendBandRows * kBlockCells * kIndicesPerCell &&
              kBlendSharedIndexCount == kBlendBands * kBlendBandIndices - 2, "the bands split the base strip");
// The map coordinate keeps this far inside the map's rectangle.
constexpr float kBlendMapInset = 1.0f / 1536.0f;
// The detail texture repeats every 4 x 4 blocks.
constexpr std::uint32_t kDetailRepeat = 4;

// Cell flags: the diagonal flipped, and overlay layer k at bit 4 + k.
constexpr std::uint8_t kCellFlipped = 0x01;
constexpr std::uint32_t kCellOverlayShift = 4;
// The ground libraries' features: the overlay layers' form (the first), the base layer's.
constexpr std::uint32_t kBlendLayerFeature = 0;
constexpr std::uint32_t kBlendBaseFeature = 1;
// The same two forms where the atlas's two scales are one: the second rectangle is not read.
constexpr std::uint32_t kBlendOneScaleFeatures = 2;

// How the terrain is drawn: the stage shader kinds (plain and highlighted), the material flags of
// the environment's terrain block, triangle strips, alpha above 0 passing.
constexpr int kBlendShaderKind = 0;
constexpr int kBlendHighlightShaderKind = 1;
constexpr std::uint32_t kBlendStripCode = 4;
constexpr std::uint32_t kAlphaGreaterCode = 4;

const vhgl::S_DX9_VERTEX_ELEMENT kBlendElements[] = {
    {0, 0, vhgl::kElementFloat3, 0, vhgl::kUsagePosition, 0}, {0, 12, vhgl::kElementHalf4, 0, vhgl::kUsageNormal, 0},
    {0, 20, vhgl::kElementHalf4, 0, vhgl::kUsageTangent, 0},  {0, 28, vhgl::kElementHalf2, 0, vhgl::kUsageTexCoord, 2},
    {1, 0, vhgl::kElementHalf2, 0, vhgl::kUsageTexCoord, 0},  {1, 4, vhgl::kElementHalf2, 0, vhgl::kUsageTexCoord, 1},
    {1, 8, vhgl::kElementHalf2, 0, vhgl::kUsageTexCoord, 3},  {1, 12, vhgl::kElementHalf2, 0, vhgl::kUsageTexCoord, 4},
};

CStageAllocator* BlendAllocator() { return GetStageAllocator(); }

// A stored unit component b as the half of b x 2 / 255 - 1, for every byte.
const std::array<std::uint16_t, 256>& UnitHalves() {
    static const std::array<std::uint16_t, 256> table = [] {
        std::array<std::uint16_t, 256> out{};
        for (std::size_t b = 0; b < out.size(); ++b) out[b] = FloatToHalf(static_cast<float>(b) * 2.0f / 255.0f - 1.0f);
        return out;
    }();
    return table;
}

// A rectangle's edges as halves; corner k takes (x0, y0), (x1, y0), (x0, y1), (x1, y1).
struct SRectHalves {
    std::uint16_t u[2];
    std::uint16_t v[2];
};
SRectHalves Halves(const SUvRect& rect) {
    return {{FloatToHalf(rect.uMin), FloatToHalf(rect.uMax)}, {FloatToHalf(rect.vMin), FloatToHalf(rect.vMax)}};
}
// The halves of atlas rectangles A and B by atlas unit, for the cells of one layer: a texture
// type repeats over a few units, so a block's cells reuse a handful. A slot holds one unit; the
// unit's column and row (mod 8) pick the slot.
class CAtlasHalves {
public:
    explicit CAtlasHalves(const CStageDesc& desc) : desc_(desc) { units_.fill(kEmpty); }
    void Get(std::uint32_t unit, SRectHalves& a, SRectHalves& b) {
        const std::uint32_t slot = (unit & 7u) | ((unit / CStageDesc::kAtlasUnits) & 7u) << 3;
        if (units_[slot] != unit) {
            units_[slot] = unit;
            a_[slot] = Halves(desc_.uvTableA[unit]);
            b_[slot] = Halves(desc_.uvTableB[unit]);
        }
        a = a_[slot];
        b = b_[slot];
    }

private:
    static constexpr std::uint32_t kEmpty = ~0u;
    const CStageDesc& desc_;
    std::array<std::uint32_t, 64> units_{};
    std::array<SRectHalves, 64> a_{};
    std::array<SRectHalves, 64> b_{};
};

void Corner(const SRectHalves& rect, std::uint32_t k, std::uint16_t out[2]) {
    out[0] = rect.u[k & 1u];
    out[1] = rect.v[k >> 1];
}

// A cell's local position in its block, in row order.
struct SLocalCell {
    std::uint32_t i;  // along x
    std::uint32_t j;  // along z
};
SLocalCell LocalCell(std::uint32_t c) { return {c % kBlockCells, c / kBlockCells}; }

// The index strip of a layer as it is written: a cell's four indices in its diagonal's order,
// joined to the cell before by repeating the ends.
class CStripWriter {
public:
    explicit CStripWriter(std::uint16_t* data) : data_(data) {}
    void Cell(std::uint32_t c, bool flipped) {
        const auto g = static_cast<std::uint16_t>(c * kCornersPerCell);
        const std::uint16_t order[4] = {g, static_cast<std::uint16_t>(g + 2), static_cast<std::uint16_t>(g + 1),
                                        static_cast<std::uint16_t>(g + 3)};
        const std::uint16_t flippedOrder[4] = {static_cast<std::uint16_t>(g + 2), static_cast<std::uint16_t>(g + 3), g,
                                               static_cast<std::uint16_t>(g + 1)};
        const std::uint16_t* cell = flipped ? flippedOrder : order;
        if (count_ != 0) {
            data_[count_] = data_[count_ - 1];
            data_[count_ + 1] = cell[0];
            count_ += 2;
        }
        for (int k = 0; k < 4; ++k) data_[count_++] = cell[k];
    }
    [[nodiscard]] std::uint32_t Count() const { return count_; }

private:
    std::uint16_t* data_;
    std::uint32_t count_ = 0;
};

// Copies bytes into a buffer through a lock; false when it cannot be locked.
template <typename Stream>
bool Fill(Stream* stream, const void* data, std::uint32_t bytes) {
    void* target = stream->Lock(0, bytes, platform::gfx::kLockDiscard);
    if (target == nullptr) return false;
    std::memcpy(target, data, bytes);
    return stream->Unlock();
}

}  // namespace

const vhgl::S_VERTEX_INPUT& BlendBaseInput() {
    static const vhgl::S_VERTEX_INPUT input = MakeVertexInput(8, 1,
                                                        {{0, 0, 1, 2, 3, 0},
                                                         {0, 0, 0, 0, 0, 0},
                                                         {1, 2, 3, 0, 0, 0},
                                                         {3, 2, 128, 0, 0, 0},
                                                         {4, 3, 24, 0, 0, 0},
                                                         {5, 2, 129, 0, 0, 0},
                                                         {6, 2, 130, 0, 0, 0},
                                                         {7, 4, 131, 0, 3, 0}});
    return input;
}

const vhgl::S_VERTEX_INPUT& BlendLayerInput() {
    static const vhgl::S_VERTEX_INPUT input = MakeVertexInput(6, 2,
                                                        {{0, 0, 1, 2, 3, 0},
                                                         {2, 1, 0, 1, 0, 0},
                                                         {1, 2, 3, 0, 0, 0},
                                                         {3, 2, 128, 0, 0, 0},
                                                         {4, 3, 24, 0, 0, 0},
                                                         {7, 4, 131, 0, 3, 0}});
    return input;
}

// ---------------------------------------------------------------------------------------------
// Life

CTerrainBlendMesh::~CTerrainBlendMesh() = default;

void CTerrainBlendMesh::Attach(CStageDesc& desc, CStageResource& resources) {
    desc_ = &desc;
    resources_ = &resources;
    groundTextures_ = resources.groundTextures;
    highlight = false;
}

bool CTerrainBlendMesh::CreateDeclarations() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr) return false;
    if (baseDeclaration_ == nullptr) {
        baseDeclaration_ = device->GetVertexDeclaration(kBlendElements, std::size(kBlendElements));
    }
    if (layerDeclaration_ == nullptr) {
        layerDeclaration_ = device->GetVertexDeclaration(kBlendElements, std::size(kBlendElements));
    }
    return baseDeclaration_ != nullptr && layerDeclaration_ != nullptr;
}

bool CTerrainBlendMesh::InitVertexBank() {
    vertexBank_.Destroy();
    const auto classes = static_cast<std::uint32_t>(std::size(kBlendVertexClasses));
    return vertexBank_.Init(SStreamBankConfig{classes, kBlendVertexClasses});
}

bool CTerrainBlendMesh::InitIndexBank() {
    indexBank_.Destroy();
    const auto classes = static_cast<std::uint32_t>(std::size(kBlendIndexClasses));
    return indexBank_.Init(SStreamBankConfig{classes, kBlendIndexClasses});
}

bool CTerrainBlendMesh::BuildSharedIndices() {
    CStageAllocator* allocator = BlendAllocator();
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (desc_ != nullptr) verticesPerBlock_ = desc_->blockCellsX * desc_->blockCellsZ * kCornersPerCell;
    if (allocator == nullptr || device == nullptr) return false;
    SStageScratch& scratch = allocator->scratchA;
    auto* work = static_cast<std::uint16_t*>(scratch.Take(20000));
    bool made = false;
    if (work != nullptr) {
        CStripWriter strip(work);
        for (std::uint32_t c = 0; c < kCellsPerBlock; ++c) strip.Cell(c, false);
        if (sharedIndices_ != nullptr) sharedIndices_->Release();
        sharedIndices_ =
            device->CreateIndexStream(work, strip.Count() * 2, vhgl::kIndexFormat16, vhgl::MakeStreamUsage(0, 0));
        sharedIndexCount_ = sharedIndices_ != nullptr ? strip.Count() : 0;
        made = sharedIndices_ != nullptr;
    }
    scratch.Rewind();
    return made;
}

bool CTerrainBlendMesh::AllocBlockRecords() {
    CStageAllocator* allocator = BlendAllocator();
    if (blocks_ != nullptr && allocator != nullptr) allocator->Free(blocks_);
    blocks_ = nullptr;
    blockCount_ = 0;
    if (allocator == nullptr) return false;
    blocks_ = static_cast<STerrainBlockMesh*>(allocator->Alloc(kBlendBlockCount * sizeof(STerrainBlockMesh)));
    if (blocks_ == nullptr) return false;
    std::memset(static_cast<void*>(blocks_), 0, kBlendBlockCount * sizeof(STerrainBlockMesh));
    blockCount_ = kBlendBlockCount;
    facingGround_.assign(kBlendBlockCount, STerrainFacingGround{});
    return true;
}

void CTerrainBlendMesh::Release() {
    CStageAllocator* allocator = BlendAllocator();
    if (blocks_ != nullptr) {
        for (std::uint32_t r = 0; r < kBlendBlocksZ; ++r) {
            for (std::uint32_t c = 0; c < kBlendBlocksX; ++c) ReleaseBlock(c, r);
        }
        if (allocator != nullptr) allocator->Free(blocks_);
    }
    blocks_ = nullptr;
    blockCount_ = 0;
    if (sharedIndices_ != nullptr) sharedIndices_->Release();
    sharedIndices_ = nullptr;
    sharedIndexCount_ = 0;
    vertexBank_.Destroy();
    indexBank_.Destroy();
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    for (vhgl::CDX9VertexDeclaration** declaration : {&baseDeclaration_, &layerDeclaration_}) {
        if (*declaration != nullptr && device != nullptr) (void)device->ReleaseDeviceResource(*declaration);
        *declaration = nullptr;
    }
    groundTextures_ = nullptr;
    highlight = false;
    facingEye_ = false;
}

// ---------------------------------------------------------------------------------------------
// Blocks

STerrainBlockMesh* CTerrainBlendMesh::Record(std::uint32_t col, std::uint32_t row) const {
    if (blocks_ == nullptr || col >= kBlendBlocksX || row >= kBlendBlocksZ) return nullptr;
    const std::uint32_t index = row * kBlendBlocksX + col;
    return index < blockCount_ ? &blocks_[index] : nullptr;
}

const STerrainBlockMesh* CTerrainBlendMesh::Block(std::uint32_t col, std::uint32_t row) const { return Record(col, row); }

void CTerrainBlendMesh::ReleaseBlock(std::uint32_t col, std::uint32_t row) {
    STerrainBlockMesh* record = Record(col, row);
    if (record == nullptr) return;
    vertexBank_.Return(record->positions);
    for (STerrainLayerMesh& layer : record->layers) {
        vertexBank_.Return(layer.vertices);
        if (layer.indices != nullptr) indexBank_.Return(layer.indices);
    }
    *record = STerrainBlockMesh{};
    turnedAway_[row * kBlendBlocksX + col] = kFacingUnjudged;
    if (row * kBlendBlocksX + col < facingGround_.size()) facingGround_[row * kBlendBlocksX + col].measured = false;
}

void CTerrainBlendMesh::BuildBlock(std::uint32_t col, std::uint32_t row) {
    STerrainBlockMesh* record = Record(col, row);
    CStageAllocator* allocator = BlendAllocator();
    if (record == nullptr || allocator == nullptr || desc_ == nullptr || desc_->points == nullptr ||
        desc_->cells == nullptr || desc_->blockCellsX != kBlockCells || desc_->blockCellsZ != kBlockCells ||
        col >= desc_->BlocksX() || row >= desc_->BlocksZ()) {
        return;
    }
    ReleaseBlock(col, row);
    const CStageDesc& desc = *desc_;
    SStageScratch& scratch = allocator->scratchA;
    const std::uint32_t x0 = col * kBlockCells;
    const std::uint32_t z0 = row * kBlockCells;

    // 1. Every grid point of the block as a stream-0 vertex.
    auto* grid = static_cast<STerrainPositionVertex*>(scratch.Take(kGridSide * kGridSide * sizeof(STerrainPositionVertex)));
    if (grid == nullptr) {
        scratch.Rewind();
        return;
    }
    // The map coordinate of a grid point: u by its column, v by its row.
    const SUvRect& rect = desc.mapUvRect;
    std::uint16_t mapU[kGridSide];
    std::uint16_t mapV[kGridSide];
    for (std::uint32_t k = 0; k < kGridSide; ++k) {
        const float u = rect.uMin + (rect.uMax - rect.uMin) * static_cast<float>(x0 + k) / static_cast<float>(desc.cellsX);
        const float w = rect.vMin + (rect.vMax - rect.vMin) * static_cast<float>(z0 + k) / static_cast<float>(desc.cellsZ);
        mapU[k] = FloatToHalf(std::clamp(u, rect.uMin + kBlendMapInset, rect.uMax - kBlendMapInset));
        mapV[k] = FloatToHalf(std::clamp(w, rect.vMin + kBlendMapInset, rect.vMax - kBlendMapInset));
    }
    const std::array<std::uint16_t, 256>& unit = UnitHalves();
    const std::uint16_t zero = FloatToHalf(0.0f);
    const std::uint16_t one = FloatToHalf(1.0f);
    const float heightStep = TerrainHeightStep();
    std::array<float, 2>& range = heightRange_[row * kBlendBlocksX + col];
    range = {desc.points[static_cast<std::size_t>(x0) * (desc.cellsZ + 1) + z0].height * heightStep, 0.0f};
    range[1] = range[0];
    // Every field of every grid vertex is written: the block lies inside the grid (checked
    // above), so each of its points is there.
    for (std::uint32_t z = z0; z <= z0 + kBlockCells; ++z) {
        STerrainPositionVertex* line = grid + (z - z0) * kGridSide;
        for (std::uint32_t x = x0; x <= x0 + kBlockCells; ++x) {
            STerrainPositionVertex& v = line[x - x0];
            const CGrid& point = desc.points[static_cast<std::size_t>(x) * (desc.cellsZ + 1) + z];
            v.position[0] = desc.originX + static_cast<float>(x) * desc.cellWidth;
            v.position[1] = static_cast<float>(point.height) * heightStep;
            range[0] = std::min(range[0], v.position[1]);
            range[1] = std::max(range[1], v.position[1]);
            v.position[2] = desc.originZ + static_cast<float>(z) * desc.cellDepth;
            for (int k = 0; k < 3; ++k) {
                v.normal[k] = unit[point.normal[k]];
                v.tangent[k] = unit[point.axis[k]];
            }
            v.normal[3] = zero;
            v.tangent[3] = one;
            v.map[0] = mapU[x - x0];
            v.map[1] = mapV[z - z0];
        }
    }

    // 3. The positions: each cell's four corners, in row order.
    record->positions = vertexBank_.Acquire(kCellsPerBlock * kCornersPerCell * sizeof(STerrainPositionVertex),
                                            kBlendPositionClass);
    if (record->positions != nullptr) {
        auto* out = static_cast<STerrainPositionVertex*>(record->positions->Lock(
            0, kCellsPerBlock * kCornersPerCell * sizeof(STerrainPositionVertex), platform::gfx::kLockDiscard));
        if (out != nullptr) {
            for (std::uint32_t c = 0; c < kCellsPerBlock; ++c) {
                const SLocalCell cell = LocalCell(c);
                const std::uint32_t at = cell.j * kGridSide + cell.i;
                out[c * 4 + 0] = grid[at];
                out[c * 4 + 1] = grid[at + 1];
                out[c * 4 + 2] = grid[at + kGridSide];
                out[c * 4 + 3] = grid[at + kGridSide + 1];
            }
            (void)record->positions->Unlock();
        }
    }

    // 4 and 5. The grid is no longer needed: the layers take scratch A from its start. Each
    // layer walks the block's cells in row order.
    scratch.Rewind();
    std::array<const CTerrainCell*, kCellsPerBlock> cells;
    for (std::uint32_t c = 0; c < kCellsPerBlock; ++c) {
        const SLocalCell local = LocalCell(c);
        cells[c] = &desc.cells[static_cast<std::size_t>(x0 + local.i) * desc.cellsZ + z0 + local.j];
    }
    for (std::uint32_t entry = 0; entry < kTerrainLayerEntries; ++entry) BuildLayer(*record, entry, col, row, cells.data());
    scratch.Rewind();
}

void CTerrainBlendMesh::BuildLayer(STerrainBlockMesh& record, std::uint32_t entry, std::uint32_t col, std::uint32_t row,
                                   const CTerrainCell* const* cells) {
    const CStageDesc& desc = *desc_;
    const auto cellAt = [&](std::uint32_t c) { return cells[c]; };
    // The cells this layer covers (every cell in the base), and whether the base needs its own
    // indices (a cell with its diagonal flipped).
    const auto covers = [&](const CTerrainCell* cell) {
        if (cell == nullptr) return false;
        return entry == 0 || (cell->flags >> (kCellOverlayShift + entry - 1) & 1u) != 0;
    };
    bool any = false;
    bool flipped = false;
    for (std::uint32_t c = 0; c < kCellsPerBlock; ++c) {
        const CTerrainCell* cell = cellAt(c);
        if (!covers(cell)) continue;
        any = true;
        if ((cell->flags & kCellFlipped) != 0) flipped = true;
    }
    STerrainLayerMesh& layer = record.layers[entry];
    layer = STerrainLayerMesh{};
    if (!any) return;
    const bool ownIndices = entry != 0 || flipped;

    SStageScratch& scratch = BlendAllocator()->scratchA;
    auto* vertices = static_cast<STerrainLayerVertex*>(scratch.Take(kCellsPerBlock * kLayerBytesPerCell));
    auto* indices = static_cast<std::uint16_t*>(scratch.Take(kCellsPerBlock * kIndicesPerCell * 2));
    if (vertices == nullptr || indices == nullptr) return;

    // The detail coordinate of a corner at local position (i, j) of the block.
    std::uint16_t detailU[kGridSide];
    std::uint16_t detailV[kGridSide];
    for (std::uint32_t i = 0; i < kGridSide; ++i) {
        const float along = static_cast<float>(i) / static_cast<float>(kBlockCells);
        detailU[i] = FloatToHalf((along + static_cast<float>(col % kDetailRepeat)) * 0.25f);
        detailV[i] = FloatToHalf((along + static_cast<float>(row % kDetailRepeat)) * 0.25f);
    }
    CStripWriter strip(indices);
    std::uint32_t written = 0;  // cells up to the last one written
    CAtlasHalves atlas(desc);
    std::uint32_t patternOf = ~0u;
    SRectHalves rectA{};
    SRectHalves rectB{};
    SRectHalves pattern{{0, 0}, {0, 0}};
    for (std::uint32_t c = 0; c < kCellsPerBlock; ++c) {
        const CTerrainCell* cell = cellAt(c);
        if (!covers(cell)) continue;
        const std::uint32_t a =
            std::min<std::uint32_t>(cell->atlasIndex[entry], CStageDesc::kAtlasUnits * CStageDesc::kAtlasUnits - 1);
        // The cells share a few atlas units and patterns: each rectangle is turned into halves
        // once for the cells that use it.
        atlas.Get(a, rectA, rectB);
        if (entry != 0) {
            const std::uint32_t p = cell->overlayPattern[entry - 1] & 15u;
            if (p != patternOf) {
                pattern = Halves(desc.patternUvs[p]);
                patternOf = p;
            }
        }
        const SLocalCell local = LocalCell(c);
        for (std::uint32_t k = 0; k < kCornersPerCell; ++k) {
            STerrainLayerVertex& v = vertices[c * kCornersPerCell + k];
            Corner(rectA, k, v.atlasA);
            Corner(pattern, k, v.pattern);
            Corner(rectB, k, v.atlasB);
            v.detail[0] = detailU[local.i + (k & 1u)];
            v.detail[1] = detailV[local.j + (k >> 1)];
        }
        if (ownIndices) strip.Cell(c, (cell->flags & kCellFlipped) != 0);
        written = c + 1;
    }
    const std::uint32_t bytes = written * kLayerBytesPerCell;
    layer.vertices = vertexBank_.Acquire(bytes, entry == 0 ? kBlendBaseClass : kBlendOverlayClass);
    if (layer.vertices != nullptr && !Fill(layer.vertices, vertices, bytes)) {
        vertexBank_.Return(layer.vertices);
        layer.vertices = nullptr;
    }
    if (!ownIndices) return;
    layer.indices = indexBank_.Acquire(strip.Count() * 2);
    if (layer.indices != nullptr && !Fill(layer.indices, indices, strip.Count() * 2)) {
        indexBank_.Return(layer.indices);
        layer.indices = nullptr;
    }
    layer.indexCount = layer.indices != nullptr ? strip.Count() : 0;
}

// ---------------------------------------------------------------------------------------------
// Drawing

vhgl::CShader* CTerrainBlendMesh::Prepare(vhgl::CDX9GraphicsDevice* device, bool layers) {
    if (resources_ == nullptr) return nullptr;
    vhgl::CShader* shader =
        StageShaderOf(resources_->shaderSlots[highlight ? kBlendHighlightShaderKind : kBlendShaderKind]);
    if (shader == nullptr) return nullptr;
    UseGroundShader(shader);
    // The base layer has a form of its own where the library has one (it reads no pattern), and
    // both have one for a single scale of the atlas (rectangle B is rectangle A).
    const std::uint32_t feature = layers ? kBlendLayerFeature : kBlendBaseFeature;
    const bool oneScale = desc_ == nullptr || desc_->uvScaleA == desc_->uvScaleB;
    if (!(oneScale && shader->SelectSubVariant(feature + kBlendOneScaleFeatures)) && !shader->SelectSubVariant(feature)) {
        (void)shader->SelectSubVariant(kBlendLayerFeature);
    }
    device->SetVertexDeclaration(layers ? layerDeclaration_ : baseDeclaration_);
    device->SetAlphaTestEnable(layers ? 1 : 0);
    device->SetAlphaBlendEnable(0, layers ? 1 : 0);
    device->SetAlphaTest(kAlphaGreaterCode, 0);
    device->SetCullMode(static_cast<std::uint32_t>(mirrored ? platform::gfx::CullMode::CounterClockwise
                                                            : platform::gfx::CullMode::Clockwise));
    return shader;
}

bool CTerrainBlendMesh::OutsideView(std::uint32_t index, const vhgl::S_CAMERA& camera) const {
    return OutsideView(index, 0, kBlockCells, camera);
}

bool CTerrainBlendMesh::OutsideView(std::uint32_t index, std::uint32_t firstRow, std::uint32_t endRow,
                                    const vhgl::S_CAMERA& camera) const {
    if (desc_ == nullptr) return false;
    const CStageDesc& desc = *desc_;
    const std::uint32_t col = index % kBlendBlocksX;
    const std::uint32_t row = index / kBlendBlocksX;
    const float xs[2] = {desc.originX + static_cast<float>(col * kBlockCells) * desc.cellWidth,
                         desc.originX + static_cast<float>((col + 1) * kBlockCells) * desc.cellWidth};
    const float zs[2] = {desc.originZ + static_cast<float>(row * kBlockCells + firstRow) * desc.cellDepth,
                         desc.originZ + static_cast<float>(row * kBlockCells + endRow) * desc.cellDepth};
    const std::array<float, 2>& ys = heightRange_[index];
    // The box's eight corners in clip space (row vectors); outside when all of them lie beyond
    // the same one of the six sides.
    const float(&m)[4][4] = camera.viewProjection.m;
    std::uint32_t beyondAll = 0x3F;
    for (const float x : xs) {
        for (const float y : ys) {
            for (const float z : zs) {
                float clip[4];
                for (int k = 0; k < 4; ++k) clip[k] = x * m[0][k] + y * m[1][k] + z * m[2][k] + m[3][k];
                const float w = clip[3];
                const std::uint32_t beyond = (clip[0] < -w ? 0x01u : 0u) | (clip[0] > w ? 0x02u : 0u) |
                                             (clip[1] < -w ? 0x04u : 0u) | (clip[1] > w ? 0x08u : 0u) |
                                             (clip[2] < 0.0f ? 0x10u : 0u) | (clip[2] > w ? 0x20u : 0u);
                beyondAll &= beyond;
                if (beyondAll == 0) return false;
            }
        }
    }
    return true;
}

std::uint32_t CTerrainBlendMesh::BandsInView(std::uint32_t index, const vhgl::S_CAMERA& camera) const {
    std::uint32_t bands = 0;
    for (std::uint32_t band = 0; band < kBlendBands; ++band) {
        if (!OutsideView(index, band * kBlendBandRows, (band + 1) * kBlendBandRows, camera)) bands |= 1u << band;
    }
    return bands;
}

std::uint32_t CTerrainBlendMesh::CollectDrawBlocks(const vhgl::S_CAMERA* camera, bool nearestFirst) {
    struct SNear {
        float distance;
        std::uint16_t index;
    };
    std::array<SNear, kBlendBlockCount> found;
    std::uint32_t count = 0;
    const std::uint32_t records = std::min(blockCount_, kBlendBlockCount);
    for (std::uint32_t index = 0; index < records; ++index) {
        if (blocks_[index].positions == nullptr) continue;
        float distance = 0.0f;
        if (camera != nullptr && desc_ != nullptr && OutsideView(index, *camera)) continue;
        if (facingEye_ && TurnedAway(index)) continue;
        if (camera != nullptr && desc_ != nullptr) {
            const float half = static_cast<float>(kBlockCells) / 2.0f;
            const float x = desc_->originX + (static_cast<float>((index % kBlendBlocksX) * kBlockCells) + half) * desc_->cellWidth;
            const float z = desc_->originZ + (static_cast<float>((index / kBlendBlocksX) * kBlockCells) + half) * desc_->cellDepth;
            const float y = (heightRange_[index][0] + heightRange_[index][1]) / 2.0f;
            const float dx = x - camera->eye.x;
            const float dy = y - camera->eye.y;
            const float dz = z - camera->eye.z;
            distance = dx * dx + dy * dy + dz * dz;
        }
        found[count++] = SNear{distance, static_cast<std::uint16_t>(index)};
    }
    if (nearestFirst && camera != nullptr) {
        // Ties keep the record order.
        std::stable_sort(found.begin(), found.begin() + count,
                         [](const SNear& a, const SNear& b) { return a.distance < b.distance; });
    }
    for (std::uint32_t i = 0; i < count; ++i) drawOrder_[i] = found[i].index;
    return count;
}

void CTerrainBlendMesh::DrawEntry(vhgl::CDX9GraphicsDevice* device, vhgl::CShader* shader, std::uint32_t entry) {
    const vhgl::S_VERTEX_INPUT& input = entry == 0 ? BlendBaseInput() : BlendLayerInput();
    const std::uint32_t passes = shader->GetPassCount();
    for (std::uint32_t pass = 0; pass < passes; ++pass) {
        if (!shader->BeginPass(pass)) continue;
        SetShaderInput(shader, input, groundTextures_, 0);
        (void)shader->Commit();
        // The blocks are drawn where they lie (an identity world), so the pass's camera judges
        // them as they are.
        const vhgl::CShaderStateManager* states = shader->stateManager;
        const vhgl::S_CAMERA* camera = states != nullptr && states->HasPassEnvironment() && BlendIdentityWorld(*shader)
                                           ? &states->CurrentCamera()
                                           : nullptr;
        const std::uint32_t drawn = CollectDrawBlocks(camera, entry == 0);
        for (std::uint32_t i = 0; i < drawn; ++i) {
            const std::uint32_t index = drawOrder_[i];
            const STerrainBlockMesh& block = blocks_[index];
            const STerrainLayerMesh& layer = block.layers[entry];
            if (layer.vertices == nullptr) continue;
            vhgl::CDX9IndexStream* indices = layer.indices;
            std::uint32_t count = layer.indexCount;
            if (entry == 0 && indices == nullptr) {
                indices = sharedIndices_;
                count = sharedIndexCount_;
            }
            if (indices == nullptr || count == 0) continue;
            device->SetVertexStream(0, block.positions, sizeof(STerrainPositionVertex), 0);
            device->SetVertexStream(1, layer.vertices, sizeof(STerrainLayerVertex), 0);
            device->SetIndexStream(indices);
            // A block the view crosses draws only its bands of rows that lie in it: the vertices
            // of the rest are neither shaded nor sent to be clipped away. The base strip holds
            // every cell in row order, each band a stretch of it.
            const std::uint32_t bands = entry == 0 && camera != nullptr && count == kBlendSharedIndexCount
                                            ? BandsInView(index, *camera)
                                            : kAllBlendBands;
            for (std::uint32_t band = 0; band < kBlendBands;) {
                if ((bands >> band & 1u) == 0) {
                    ++band;
                    continue;
                }
                std::uint32_t end = band + 1;
                while (end < kBlendBands && (bands >> end & 1u) != 0) ++end;
                const std::uint32_t start = band * kBlendBandIndices;
                const std::uint32_t length = end == kBlendBands ? count - start : (end - band) * kBlendBandIndices - 2;
                device->DrawIndexed(kBlendStripCode, 0, verticesPerBlock_, start, length);
                band = end;
            }
        }
        shader->EndPass();
    }
    shader->EndPasses();
}

void CTerrainBlendMesh::DrawBase(vhgl::CDX9GraphicsDevice* device) {
    if (device == nullptr || blocks_ == nullptr) return;
    vhgl::CShader* shader = Prepare(device, false);
    if (shader == nullptr) return;
    DrawEntry(device, shader, 0);
}

void CTerrainBlendMesh::DrawLayers(vhgl::CDX9GraphicsDevice* device) {
    if (device == nullptr || blocks_ == nullptr) return;
    vhgl::CShader* shader = Prepare(device, true);
    if (shader == nullptr) return;
    for (std::uint32_t entry = 1; entry < kTerrainLayerEntries; ++entry) DrawEntry(device, shader, entry);
}

// ---------------------------------------------------------------------------------------------
// Facing

void CTerrainBlendMesh::SetFacingEye(const vhgl::S_VECTOR4* eye) {
    facingEye_ = eye != nullptr && blocks_ != nullptr;
    if (!facingEye_) return;
    facingPoint_ = {eye->x, eye->y, eye->z};
    turnedAway_.fill(kFacingUnjudged);
}

bool CTerrainBlendMesh::TurnedAway(std::uint32_t index) {
    std::uint8_t& judged = turnedAway_[index];
    if (judged == kFacingUnjudged) {
        const vhgl::S_VECTOR4 eye{facingPoint_[0], facingPoint_[1], facingPoint_[2], 1.0f};
        const std::uint32_t col = index % kBlendBlocksX;
        const std::uint32_t row = index / kBlendBlocksX;
        const STerrainBlockMesh* block = Record(col, row);
        if (block == nullptr || block->positions == nullptr || !FacingGroundReady(col, row)) {
            judged = 0;
        } else {
            if (facingGround_.size() < kBlendBlockCount) facingGround_.resize(kBlendBlockCount);
            STerrainFacingGround& ground = facingGround_[index];
            if (!ground.measured) MeasureFacingGround(col, row, ground);
            judged = FacesAwayFrom(col, row, eye, ground) ? 1 : 0;
        }
    }
    return judged != 0;
}

bool CTerrainBlendMesh::FacingGroundReady(std::uint32_t col, std::uint32_t row) const {
    return desc_ != nullptr && desc_->points != nullptr && desc_->cells != nullptr && desc_->blockCellsX == kBlockCells &&
           desc_->blockCellsZ == kBlockCells && col < desc_->BlocksX() && row < desc_->BlocksZ();
}

namespace {

// The lowest and highest point of a square tile of cells and its least and greatest rise from a
// point to the next along x and along z; raw(i, j) is the height of the block's point i along x,
// j along z.
template <class Raw>
STerrainFacingTile MeasureFacingTile(const Raw& raw, std::uint32_t ti, std::uint32_t tj, std::uint32_t side) {
    STerrainFacingTile tile;
    tile.low = raw(ti, tj);
    tile.high = tile.low;
    tile.riseXLow = tile.riseZLow = 255;
    tile.riseXHigh = tile.riseZHigh = -255;
    for (std::uint32_t i = ti; i <= ti + side; ++i) {
        for (std::uint32_t j = tj; j <= tj + side; ++j) {
            const std::uint8_t h = raw(i, j);
            tile.low = std::min(tile.low, h);
            tile.high = std::max(tile.high, h);
            const auto rise = [h](std::uint8_t next) { return static_cast<std::int16_t>(next - h); };
            if (j < tj + side) {
                const std::int16_t z = rise(raw(i, j + 1));
                tile.riseZLow = std::min(tile.riseZLow, z);
                tile.riseZHigh = std::max(tile.riseZHigh, z);
            }
            if (i < ti + side) {
                const std::int16_t x = rise(raw(i + 1, j));
                tile.riseXLow = std::min(tile.riseXLow, x);
                tile.riseXHigh = std::max(tile.riseXHigh, x);
            }
        }
    }
    return tile;
}

constexpr std::uint32_t kFacingTile = 8;
constexpr std::uint32_t kFacingTilesAlong = CStageDesc::kBlockCells / kFacingTile;
static_assert(CStageDesc::kBlockCells % kFacingTile == 0 && (kFacingTile & (kFacingTile - 1)) == 0);
static_assert(kFacingTilesAlong * kFacingTilesAlong == std::tuple_size_v<decltype(STerrainFacingGround::eighths)>);
static_assert(4 * kFacingTilesAlong * kFacingTilesAlong == std::tuple_size_v<decltype(STerrainFacingGround::quarters)>);

}  // namespace

void CTerrainBlendMesh::MeasureFacingGround(std::uint32_t col, std::uint32_t row, STerrainFacingGround& out) const {
    const CStageDesc& desc = *desc_;
    const std::uint32_t x0 = col * kBlockCells;
    const std::uint32_t z0 = row * kBlockCells;
    const auto raw = [&](std::uint32_t i, std::uint32_t j) {
        return desc.points[static_cast<std::size_t>(x0 + i) * (desc.cellsZ + 1) + z0 + j].height;
    };
    for (std::uint32_t tj = 0; tj < kFacingTilesAlong; ++tj) {
        for (std::uint32_t ti = 0; ti < kFacingTilesAlong; ++ti) {
            out.eighths[tj * kFacingTilesAlong + ti] = MeasureFacingTile(raw, ti * kFacingTile, tj * kFacingTile, kFacingTile);
        }
    }
    constexpr std::uint32_t kQuarter = kFacingTile / 2;
    for (std::uint32_t tj = 0; tj < 2 * kFacingTilesAlong; ++tj) {
        for (std::uint32_t ti = 0; ti < 2 * kFacingTilesAlong; ++ti) {
            out.quarters[tj * 2 * kFacingTilesAlong + ti] = MeasureFacingTile(raw, ti * kQuarter, tj * kQuarter, kQuarter);
        }
    }
    out.whole = out.eighths[0];
    for (const STerrainFacingTile& tile : out.eighths) {
        out.whole.low = std::min(out.whole.low, tile.low);
        out.whole.high = std::max(out.whole.high, tile.high);
        out.whole.riseXLow = std::min(out.whole.riseXLow, tile.riseXLow);
        out.whole.riseXHigh = std::max(out.whole.riseXHigh, tile.riseXHigh);
        out.whole.riseZLow = std::min(out.whole.riseZLow, tile.riseZLow);
        out.whole.riseZHigh = std::max(out.whole.riseZHigh, tile.riseZHigh);
    }
    out.flat = out.whole.low == out.whole.high;
    out.measured = true;
}

bool CTerrainBlendMesh::FacesAwayFrom(std::uint32_t col, std::uint32_t row, const vhgl::S_VECTOR4& eye) const {
    if (!FacingGroundReady(col, row)) return false;
    STerrainFacingGround ground;
    MeasureFacingGround(col, row, ground);
    return FacesAwayFrom(col, row, eye, ground);
}

bool CTerrainBlendMesh::FacesAwayFrom(std::uint32_t col, std::uint32_t row, const vhgl::S_VECTOR4& eye,
                                      const STerrainFacingGround& ground) const {
    const CStageDesc& desc = *desc_;
    const double step = TerrainHeightStep();
    const double w = desc.cellWidth;
    const double d = desc.cellDepth;
    const std::uint32_t x0 = col * kBlockCells;
    const std::uint32_t z0 = row * kBlockCells;
    // The block's corners relative to the eye, so that the products stay small beside the map's
    // coordinates: x by column, z by row, and the height of a point as it is asked for.
    const auto xAt = [&](std::uint32_t i) { return desc.originX + static_cast<double>(x0 + i) * w - eye.x; };
    const auto zAt = [&](std::uint32_t j) { return desc.originZ + static_cast<double>(z0 + j) * d - eye.z; };
    const auto raw = [&](std::uint32_t i, std::uint32_t j) {
        return desc.points[static_cast<std::size_t>(x0 + i) * (desc.cellsZ + 1) + z0 + j].height;
    };
    const auto above = [&](std::uint8_t h) { return static_cast<double>(h) * step - eye.y; };
    // A flat block (one height at every point, as much of the land is): every triangle's normal
    // points straight up, so a triangle turns away when the eye lies below the block by the
    // margin seen from its first corner; the corner farthest from the eye is one of the block's
    // four, and when those four pass every triangle does.
    if (ground.flat) {
        const double rise = above(ground.eighths[0].low);
        bool away = rise > 0.0;
        for (std::uint32_t i : {0u, kBlockCells}) {
            for (std::uint32_t j : {0u, kBlockCells}) {
                const double x = xAt(i);
                const double z = zAt(j);
                away = away && rise * rise > 1.0e-6 * (x * x + rise * rise + z * z);
            }
        }
        if (away) return true;
    }
    const auto corner = [&](std::uint32_t i, std::uint32_t j, double out[3]) {
        out[0] = xAt(i);
        out[1] = above(raw(i, j));
        out[2] = zAt(j);
    };
    // A triangle turns its back when the eye lies below its plane: the upward normal n against the
    // way from a corner to the eye, -a, is negative. It must stay negative by a thousandth of
    // the two lengths' product (the eye at least about a twentieth of a degree below the plane),
    // compared squared.
    const auto turnsAway = [](const double a[3], const double b[3], const double c[3]) {
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        if (n[1] < 0.0) {
            for (double& k : n) k = -k;
        }
        const double toward = -(a[0] * n[0] + a[1] * n[1] + a[2] * n[2]);
        if (!(toward < 0.0)) return false;
        const double product = (a[0] * a[0] + a[1] * a[1] + a[2] * a[2]) * (n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        return toward * toward > 1.0e-6 * product;
    };
    const auto cellTurnsAway = [&](std::uint32_t i, std::uint32_t j) {
        double p[4][3];
        corner(i, j, p[0]);
        corner(i + 1, j, p[1]);
        corner(i, j + 1, p[2]);
        corner(i + 1, j + 1, p[3]);
        // The cell's two triangles: split from (x, z + 1) to (x + 1, z), or along the other
        // diagonal when the cell is flipped.
        const std::size_t cell = static_cast<std::size_t>(x0 + i) * desc.cellsZ + (z0 + j);
        const bool flipped = (desc.cells[cell].flags & kCellFlipped) != 0;
        return flipped ? turnsAway(p[2], p[3], p[0]) && turnsAway(p[3], p[0], p[1])
                       : turnsAway(p[0], p[2], p[1]) && turnsAway(p[2], p[1], p[3]);
    };
    // The cells go by square tiles, and most tiles are settled whole. Each triangle of a cell
    // has its legs along the cell's edges, so its plane rises by gx along x and gz along z, gx
    // the rise of one of the tile's x edges over the cell's width and gz of one of its z edges
    // over its depth; its upward normal is (-gx, 1, -gz), at most sqrt(1 + t * t) long with t
    // the steepest such pair's slope. A corner a of the tile (from the eye) lies across at dx
    // and dz, each within the tile's span, at least `low` above the eye and at most `high`, and
    // at most `reach` from it across. Against the normal a gives at least low - m, m the most
    // gx * dx + gz * dz can be over those ranges (never more than t * reach), and |a| is at most
    // sqrt(high * high + reach * reach). When (low - m) / sqrt(1 + t * t) is over the margin
    // times the second (a thousandth over, for rounding), every triangle of the tile passes the
    // test above, which need not be run. A tile that cannot be settled so goes by its four
    // quarters, and a single cell by its triangles. The block's and its 8- and 4-cell tiles'
    // heights and rises were measured with it; smaller ones are read here.
    const auto settled = [&](std::uint32_t ti, std::uint32_t tj, std::uint32_t side) {
        const STerrainFacingTile tile =
            side == kBlockCells       ? ground.whole
            : side == kFacingTile     ? ground.eighths[(tj / side) * kFacingTilesAlong + ti / side]
            : side == kFacingTile / 2 ? ground.quarters[(tj / side) * 2 * kFacingTilesAlong + ti / side]
                                      : MeasureFacingTile(raw, ti, tj, side);
        const double low = above(tile.low);
        if (!(low > 0.0)) return false;
        const double high = above(tile.high);
        const double dx[2] = {xAt(ti), xAt(ti + side)};
        const double dz[2] = {zAt(tj), zAt(tj + side)};
        double reach = 0.0;
        for (const double x : dx) {
            for (const double z : dz) reach = std::max(reach, x * x + z * z);
        }
        reach = std::sqrt(reach);
        const double gx[2] = {static_cast<double>(tile.riseXLow) * step / w, static_cast<double>(tile.riseXHigh) * step / w};
        const double gz[2] = {static_cast<double>(tile.riseZLow) * step / d, static_cast<double>(tile.riseZHigh) * step / d};
        const auto most = [](const double (&g)[2], const double (&span)[2]) {
            return std::max(std::max(g[0] * span[0], g[0] * span[1]), std::max(g[1] * span[0], g[1] * span[1]));
        };
        const double slopeSquared = std::max(gx[0] * gx[0], gx[1] * gx[1]) + std::max(gz[0] * gz[0], gz[1] * gz[1]);
        const double lean = std::min(std::sqrt(slopeSquared) * reach, most(gx, dx) + most(gz, dz));
        const double toward = (low - lean) / std::sqrt(1.0 + slopeSquared);
        return toward > 1.001e-3 * std::sqrt(high * high + reach * reach);
    };
    const auto tileTurnsAway = [&](const auto& self, std::uint32_t ti, std::uint32_t tj, std::uint32_t side) -> bool {
        if (settled(ti, tj, side)) return true;
        if (side == 1) return cellTurnsAway(ti, tj);
        const std::uint32_t half = side / 2;
        for (std::uint32_t qj : {tj, tj + half}) {
            for (std::uint32_t qi : {ti, ti + half}) {
                if (!self(self, qi, qj, half)) return false;
            }
        }
        return true;
    };
    // Most blocks the reflection judges lie wholly above its eye and are settled at once.
    if (settled(0, 0, kBlockCells)) return true;
    for (std::uint32_t tj = 0; tj < kBlockCells; tj += kFacingTile) {
        for (std::uint32_t ti = 0; ti < kBlockCells; ti += kFacingTile) {
            if (!tileTurnsAway(tileTurnsAway, ti, tj, kFacingTile)) return false;
        }
    }
    return true;
}
