/*
 * Builds and draws a coarse mesh with one vertex per block corner: the map's own grid, lowered
 * twins of it for walls, and a ring of blocks around the map that mirrors the map's heights. The
 * vertices of all regions are written once from the stage description; what is seen is chosen by
 * the index list alone. SetFar marks blocks in a bit field, then RebuildIndices turns those bits
 * and the sides facing the camera into one triangle strip, far blocks first and ring after. Draw
 * splits that strip at farSurfaceCount_ so the two parts can use different shaders. Setup has to
 * come first, and after Setup or Recreate the bits and the index list are empty and must be made
 * again.
 */
#include "stage/terrain/terrain_far_mesh.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <utility>

#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/device/texture_context.h"
#include "engine/device/vertex_decl.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/vertex_input.h"
#include "engine/system/matrix.h"
#include "march/map_math.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/shader_input.h"
#include "stage/core/stage_allocator.h"
#include "stage/scenery/stage_environment.h"
#include "stage/scenery/stage_resource.h"
#include "stage/scenery/stage_shaders.h"
#include "stage/terrain/stage_desc.h"

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
// The walls under the far blocks and the ring's edges hang ten cells deep.
constexpr float kSkirtCells = 10.0f;
// The map coordinate of a flat vertex keeps this far inside the map's rectangle.
constexpr float kMapInset = 1.0f / 1440.0f;
// The east strip draws its full width for its first rows only, then this many quads.
constexpr std::uint32_t kEastFullRows = 8;
constexpr std::uint32_t kEastShortQuads = 6;

// Offsets and formats must match SFarVertex: Fill writes through the struct and DrawRange uses its
// size as the stride. The elements add up to 12 + 8 + 8 + 4 + 4 = 36 bytes.
const vhgl::S_DX9_VERTEX_ELEMENT kFarElements[] = {
    {0, 0, vhgl::kElementFloat3, 0, vhgl::kUsagePosition, 0},
    {0, 12, vhgl::kElementHalf4, 0, vhgl::kUsageNormal, 0},
    {0, 20, vhgl::kElementHalf4, 0, vhgl::kUsageTangent, 0},
    {0, 28, vhgl::kElementHalf2, 0, vhgl::kUsageTexCoord, 0},
    {0, 32, vhgl::kElementHalf2, 0, vhgl::kUsageTexCoord, 1},
};

// Where a region's vertex (r, c) stands and which grid point it samples.
struct SRegionPoint {
    // World position of the vertex; its height comes later from the sampled point.
    float x = 0.0f;
    float z = 0.0f;
    // Grid point in cells, signed because mirroring on a small map can run below 0.
    std::int64_t gx = 0;
    std::int64_t gz = 0;
};

// How Fill treats a region. The two choices are independent: a region can be lowered and still
// take the flat normal and the clamped map coordinate.
struct SRegionKind {
    // Drops the vertex by kSkirtCells cell widths, making it the foot of a wall.
    bool lowered;
    // Takes normal and tangent from the grid point, and uses the grid coordinate as map coordinate
    // too.
    bool shaded;
};

// Indexed directly by the region's value, so the rows must stay in the order of EFarRegion.
constexpr SRegionKind kRegionKinds[kFarRegionCount] = {
    {false, false}, {true, true},   {false, false}, {false, false}, {false, false}, {false, false}, {false, false},
    {false, false}, {false, false}, {true, true},   {true, false},  {true, false},  {true, false},
};

// How the far mesh is drawn: the stage shader kinds of the far surface (plain and highlighted),
// the material flags of the terrain's environment block, triangle strips.
constexpr int kFarShaderKind = 2;
constexpr int kFarHighlightShaderKind = 3;
constexpr std::uint32_t kTriangleStripCode = 4;

// The lowered rows and columns of the skirts inside the strips they hang from.
constexpr std::uint32_t kNorthSkirtFirstRow = 16;
// Row 0 or column 0 of a skirt region stands for this row or column of its strip. At adds the
// offset when placing the vertices and RebuildIndices uses it to pick the surface quad; if the two
// differ, the walls no longer hang straight down.
constexpr std::uint32_t kWestSkirtFirstColumn = 21;

// Turns a region's (r, c) into a finished vertex. It keeps a reference to the description, so it
// must not outlive it; BuildTerrainGridMesh uses it as a local.
class CFarGrid {
public:
    explicit CFarGrid(const CStageDesc& desc)
        : desc_(desc), blocksX_(desc.BlocksX()), blocksZ_(desc.BlocksZ()), v_(blocksX_ + 1), u_(blocksZ_ + 1),
          bx_(static_cast<float>(desc.blockCellsX) * desc.cellWidth),
          bz_(static_cast<float>(desc.blockCellsZ) * desc.cellDepth) {}

    // Works on each axis alone, giving a position in block steps and a sample in cells. Inside the
    // map both run together; in the ring the position goes outwards while the sample goes back
    // into the map, so heights are mirrored at the edge and meet there without a step.
    [[nodiscard]] SRegionPoint At(EFarRegion region, std::uint32_t r, std::uint32_t c) const {
        const auto sx = static_cast<std::int64_t>(desc_.blockCellsX);
        const auto sz = static_cast<std::int64_t>(desc_.blockCellsZ);
        const auto ri = static_cast<std::int64_t>(r);
        const auto ci = static_cast<std::int64_t>(c);
        const auto wide = static_cast<std::int64_t>(kFarRingWide);
        const auto deep = static_cast<std::int64_t>(kFarRingDeep);
        const auto lastColumn = static_cast<std::int64_t>(v_) - 1;
        const auto lastRow = static_cast<std::int64_t>(u_) - 1;
        // Columns to the west, rows to the north, columns to the east, rows to the south.
        const auto west = [&](std::int64_t col) { return std::pair{-(wide - col), sx * (wide - col)}; };
        // The last row, kFarRingDeep, is the map's own edge (position 0, sample 0); the row before
        // it stands one block outside and samples one block inside.
        const auto north = [&](std::int64_t row) { return std::pair{-(deep - row), sz * (deep - row)}; };
        // Column 0 is the map's edge. With 45 blocks across, column 1 stands at block step 46 and
        // samples the grid at 44 blocks.
        const auto east = [&](std::int64_t col) { return std::pair{lastColumn + col, sx * (lastColumn - col)}; };
        const auto south = [&](std::int64_t row) { return std::pair{lastRow + row, sz * (lastRow - row)}; };
        const auto inside = [](std::int64_t i, std::int64_t step) { return std::pair{i, step * i}; };
        std::pair<std::int64_t, std::int64_t> across{};  // block steps in x, sample in x
        std::pair<std::int64_t, std::int64_t> down{};    // block steps in z, sample in z
        switch (region) {
        case kFarMapGrid:
        case kFarLoweredGrid:
            across = inside(ci, sx);
            down = inside(ri, sz);
            break;
        case kFarNorthWest:
            across = west(ci);
            down = north(ri);
            break;
        case kFarNorthEast:
            across = east(ci);
            down = north(ri);
            break;
        case kFarSouthWest:
            across = west(ci);
            down = south(ri);
            break;
        case kFarNorthStrip:
            across = inside(ci, sx);
            down = north(ri);
            break;
        case kFarNorthSkirt:
            across = inside(ci, sx);
            // The skirt has only two rows, placed under strip rows 16 and 17.
            down = north(ri + kNorthSkirtFirstRow);
            break;
        case kFarSouthStrip:
        case kFarSouthSkirt:
            across = inside(ci, sx);
            down = south(ri);
            break;
        case kFarEastStrip:
        case kFarEastSkirt:
            across = east(ci);
            down = inside(ri, sz);
            break;
        case kFarWestStrip:
            across = west(ci);
            down = inside(ri, sz);
            break;
        case kFarWestSkirt:
            across = west(ci + kWestSkirtFirstColumn);
            down = inside(ri, sz);
            break;
        case kFarRegionCount: break;
        }
        SRegionPoint p;
        p.x = desc_.originX + static_cast<float>(across.first) * bx_;
        p.z = desc_.originZ + static_cast<float>(down.first) * bz_;
        p.gx = across.second;
        p.gz = down.second;
        return p;
    }

    void Fill(EFarRegion region, SFarVertex& out, std::uint32_t r, std::uint32_t c) const {
        const SRegionPoint p = At(region, r, c);
        const SRegionKind kind = kRegionKinds[region];
        // The point is looked up with unsigned coordinates, so a negative sample is held at 0
        // first; without that it would wrap to a huge index. A null point gives height 0 and the
        // flat normal.
        const CGrid* point = desc_.Point(static_cast<std::uint32_t>(std::max<std::int64_t>(p.gx, 0)),
                                         static_cast<std::uint32_t>(std::max<std::int64_t>(p.gz, 0)));
        const float height = point != nullptr ? static_cast<float>(point->height) * TerrainHeightStep() : 0.0f;
        out.position[0] = p.x;
        out.position[1] = kind.lowered ? height - kSkirtCells * desc_.cellWidth : height;
        out.position[2] = p.z;
        // Maps a byte to -1..1: 0 gives -1, 255 gives 1, and 128 gives about 0.004, as no byte
        // hits 0 exactly.
        const auto unit = [](std::uint8_t b) { return FloatToHalf(static_cast<float>(b) * 2.0f / 255.0f - 1.0f); };
        if (kind.shaded && point != nullptr) {
            for (int k = 0; k < 3; ++k) {
                out.normal[k] = unit(point->normal[k]);
                out.tangent[k] = unit(point->axis[k]);
            }
            out.normal[3] = FloatToHalf(0.0f);
            out.tangent[3] = FloatToHalf(1.0f);
        } else {
            // Flat vertices point straight up, with the tangent along -z.
            const float normal[4] = {0.0f, 1.0f, 0.0f, 0.0f};
            const float tangent[4] = {0.0f, 0.0f, -1.0f, 1.0f};
            for (int k = 0; k < 4; ++k) {
                out.normal[k] = FloatToHalf(normal[k]);
                out.tangent[k] = FloatToHalf(tangent[k]);
            }
        }
        // Share of the map's width at the sampled point, not at the vertex's position, so in the
        // ring the picture is mirrored together with the heights.
        const float gu = static_cast<float>(p.gx) / static_cast<float>(desc_.cellsX);
        const float gv = static_cast<float>(p.gz) / static_cast<float>(desc_.cellsZ);
        out.grid[0] = FloatToHalf(gu);
        out.grid[1] = FloatToHalf(gv);
        if (kind.shaded) {
            out.map[0] = out.grid[0];
            out.map[1] = out.grid[1];
        } else {
            const SUvRect& rect = desc_.mapUvRect;
            const float mu = rect.uMin + (rect.uMax - rect.uMin) * gu;
            const float mv = rect.vMin + (rect.vMax - rect.vMin) * gv;
            // The inset keeps edge vertices off the rectangle's border, and samples outside the
            // map are pulled back in. std::clamp needs the lower bound not above the upper, so the
            // rectangle must be at least two insets wide and high.
            out.map[0] = FloatToHalf(std::clamp(mu, rect.uMin + kMapInset, rect.uMax - kMapInset));
            out.map[1] = FloatToHalf(std::clamp(mv, rect.vMin + kMapInset, rect.vMax - kMapInset));
        }
    }

private:
    const CStageDesc& desc_;
    // Members are initialised in the order they are declared, and v_ and u_ are computed from the
    // block counts, so these must stay above them.
    std::uint32_t blocksX_;
    std::uint32_t blocksZ_;
    std::uint32_t v_;
    std::uint32_t u_;
    // Size of a block in world units along x and z.
    float bx_;
    float bz_;
};

// The index list as it is written: past its room nothing more is kept.
class CIndexWriter {
public:
    CIndexWriter(std::uint16_t* data, std::uint32_t capacity) : data_(data), capacity_(capacity) {}

    void Push(std::uint32_t index) {
        // Indices are stored in 16 bits, so the mesh may have at most 65536 vertices. When the
        // room is used up, further indices are dropped and the count stands still; the tail of the
        // strip is lost but nothing is written past the end.
        if (count_ < capacity_) data_[count_++] = static_cast<std::uint16_t>(index);
    }
    [[nodiscard]] std::uint32_t Count() const { return count_; }
    // Gives 0 for an empty list, so joins are made only when something has been written.
    [[nodiscard]] std::uint32_t Last() const { return count_ != 0 ? data_[count_ - 1] : 0; }

    // Pairs (top i, bottom i) for columns from..to of a region `width` vertices wide, between its
    // rows `row` and row + 1; joined to what came before by repeating the two ends.
    void RowStrip(std::uint32_t base, std::uint32_t width, std::uint32_t row, std::uint32_t from, std::uint32_t to) {
        // With base 0, width 5, row 1 and columns 2 to 3, top is 5 and bottom 10, and the indices
        // are 7, 12, 8, 13: two triangles for one quad.
        const std::uint32_t top = base + row * width;
        const std::uint32_t bottom = top + width;
        // The repeated indices make triangles without area. Two are added and the strip itself has
        // an even length, so each strip starts at an even place and its triangles keep their
        // winding; an odd join would turn them over for culling.
        if (count_ != 0) {
            Push(Last());
            Push(top + from);
        }
        for (std::uint32_t i = from; i <= to; ++i) {
            Push(top + i);
            Push(bottom + i);
        }
    }

    // Walls from a quad's surface corners down to their lowered twins, corners in the order
    // top-left, top-right, bottom-right, bottom-left.
    void SkirtRing(const std::uint32_t surface[4], const std::uint32_t lowered[4]) {
        // After earlier indices a ring takes 12: one repeat, the doubled first foot, and ten for
        // four walls. The doubling makes the walls start at an even place and so keep their
        // winding. On an empty list the ring would take 11 and start odd, which is why
        // RebuildIndices writes strips before rings.
        if (count_ != 0) Push(Last());
        Push(lowered[0]);
        Push(lowered[0]);
        Push(surface[0]);
        for (int k = 1; k < 4; ++k) {
            Push(lowered[k]);
            Push(surface[k]);
        }
        // Returns to the first corner to close the fourth wall.
        Push(lowered[0]);
        Push(surface[0]);
    }

private:
    std::uint16_t* data_;
    std::uint32_t capacity_;
    std::uint32_t count_ = 0;
};

// A quad's corners in a region `width` vertices wide: (c, r), (c + 1, r), (c + 1, r + 1), (c, r + 1).
void QuadCorners(std::uint32_t base, std::uint32_t width, std::uint32_t r, std::uint32_t c, std::uint32_t out[4]) {
    // With base 0, width 5, r = 1 and c = 2 the corners are 7, 8, 13, 12. Surface and lowered
    // quads must both come through here so that their corners pair up in SkirtRing.
    out[0] = base + r * width + c;
    out[1] = out[0] + 1;
    out[2] = out[1] + width;
    out[3] = out[0] + width;
}

CStageAllocator* Allocator() { return GetStageAllocator(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Sizes

SFarRegionSize FarRegionSize(EFarRegion region, std::uint32_t blocksX, std::uint32_t blocksZ) {
    // Sizes count vertices, hence one more than the blocks along each side. CFarGrid::At must
    // accept the same rows and columns for a region, and the ring dimensions have to be changed in
    // both places together.
    const std::uint32_t v = blocksX + 1;
    const std::uint32_t u = blocksZ + 1;
    const std::uint32_t ringRows = kFarRingDeep + 1;
    const std::uint32_t ringColumns = kFarRingWide + 1;
    switch (region) {
    case kFarMapGrid:
    case kFarLoweredGrid: return {u, v};
    case kFarNorthWest:
    case kFarNorthEast:
    case kFarSouthWest: return {ringRows, ringColumns};
    case kFarNorthStrip:
    case kFarSouthStrip: return {ringRows, v};
    case kFarEastStrip:
    case kFarWestStrip: return {u, ringColumns};
    case kFarNorthSkirt:
    case kFarSouthSkirt: return {2, v};
    case kFarEastSkirt:
    case kFarWestSkirt: return {u, 2};
    case kFarRegionCount: break;
    }
    return {};
}

// Adds up the sizes of the regions before this one, so it holds only while BuildTerrainGridMesh
// writes them in enum order. Passing kFarRegionCount gives the total, which FarMeshVertexCount
// relies on.
std::uint32_t FarRegionBase(EFarRegion region, std::uint32_t blocksX, std::uint32_t blocksZ) {
    std::uint32_t base = 0;
    for (std::uint32_t r = 0; r < region && r < kFarRegionCount; ++r) {
        const SFarRegionSize size = FarRegionSize(static_cast<EFarRegion>(r), blocksX, blocksZ);
        base += size.rows * size.columns;
    }
    return base;
}

std::uint32_t FarMeshVertexCount(std::uint32_t blocksX, std::uint32_t blocksZ) {
    return FarRegionBase(kFarRegionCount, blocksX, blocksZ);
}

std::uint32_t FarMeshIndexBytes(std::uint32_t blocksX, std::uint32_t blocksZ) {
    // Size of the index buffer and, halved, the most indices RebuildIndices will write. For 45 x
    // 35 blocks it is 39480 + 51030 + 14908 = 105418 bytes, or 52709 indices.
    return blocksZ * (blocksX + 49) * 12 + blocksX * (blocksZ + 28) * 18 + 14908;
}

const vhgl::S_VERTEX_INPUT& FarMeshInput() {
    // Made on the first call and shared by later draws.
    static const vhgl::S_VERTEX_INPUT input = MakeVertexInput(6, 1,
                                                              {{0, 0, 1, 2, 3, 0},
                                                               {0, 0, 0, 0, 0, 0},
                                                               {1, 1, 3, 0, 0, 0},
                                                               {3, 1, 128, 0, 0, 0},
                                                               {4, 2, 129, 0, 0, 0},
                                                               {5, 2, 130, 0, 0, 0}});
    return input;
}

// Position and heading can only add sides, never take one away. Heading is in degrees and matched
// against bands within -180..180. For example x = 240000, z = 300000 and heading 45 give south,
// north and west, as the north and west bands overlap.
SFarSides FarSidesFacing(float x, float z, float heading, int zoomLevel) {
    SFarSides sides;
    // From this zoom level on, position and heading do not count, and neither north nor south is
    // drawn.
    if (zoomLevel >= kFarZoomLevel) {
        sides.west = true;
        sides.east = true;
        return sides;
    }
    sides.south = true;
    sides.west = x < 200000.0f;
    sides.east = x > 280000.0f;
    sides.north = z < 200000.0f;
    if (heading >= -67.5f && heading <= 67.5f) sides.north = true;
    if (heading >= 23.0f && heading <= 157.5f) {
        sides.west = true;
    } else if (heading >= -157.5f && heading <= -22.5f) {
        sides.east = true;
    }
    return sides;
}

// ---------------------------------------------------------------------------------------------
// Life

CTerrainFarMesh::~CTerrainFarMesh() = default;

std::uint32_t CTerrainFarMesh::BitBytes() const {
    // One bit a block, rounded up: 45 x 35 = 1575 blocks take 197 bytes. It is 0 before Setup.
    return desc_ != nullptr ? (desc_->BlocksX() * desc_->BlocksZ() + 7) / 8 : 0;
}

void CTerrainFarMesh::ZeroBits() {
    if (farBits_ != nullptr) std::memset(farBits_, 0, BitBytes());
}

// Keeps pointers to both arguments, so they must live as long as the mesh is in use. Calling it
// again frees the earlier bits before taking new ones.
bool CTerrainFarMesh::Setup(CStageDesc& desc, CStageResource& resources) {
    desc_ = &desc;
    resources_ = &resources;
    highlight = false;
    CStageAllocator* allocator = Allocator();
    if (farBits_ != nullptr && allocator != nullptr) allocator->Free(farBits_);
    // The size depends on desc_, which is why that is set above. The bytes are cleared by
    // Recreate; if there is no memory, IsFar answers false for all blocks and SetFar does nothing.
    farBits_ = allocator != nullptr && BitBytes() != 0 ? static_cast<std::uint8_t*>(allocator->Alloc(BitBytes())) : nullptr;
    return Recreate();
}

// Replaces both buffers but keeps an existing declaration and texture list. It returns true even
// when a device object could not be made; Draw then does nothing if a buffer is missing. The far
// marks are lost, so SetFar and RebuildIndices must follow.
bool CTerrainFarMesh::Recreate() {
    ZeroBits();
    dirty = true;
    (void)CreateDeclaration();
    (void)BuildTerrainGridMesh();
    (void)CreateIndexBuffer();
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    // A new list has none of the ground textures until AssignTextures is called.
    if (textures_ == nullptr && device != nullptr) textures_ = device->CreateTexContextList(kFarTextureSlots, 0, 0);
    return true;
}

void CTerrainFarMesh::ReleaseBuffers() {
    if (indexBuffer_ != nullptr) indexBuffer_->Release();
    indexBuffer_ = nullptr;
    if (vertexBuffer_ != nullptr) vertexBuffer_->Release();
    vertexBuffer_ = nullptr;
    // indexCount_ is left as it was; Draw checks the buffers as well, so a stale count draws
    // nothing.
    vertexCount_ = 0;
}

void CTerrainFarMesh::ReleaseDeviceObjects() {
    if (textures_ != nullptr) textures_->Release();
    textures_ = nullptr;
    ReleaseBuffers();
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    // The declaration came from the device and is given back through it, unlike the streams, which
    // are released directly.
    if (declaration_ != nullptr && device != nullptr) (void)device->ReleaseDeviceResource(declaration_);
    declaration_ = nullptr;
}

// Keeps the memory of the far bits and the description, so Recreate can follow without a new
// Setup.
void CTerrainFarMesh::Drop() {
    ReleaseDeviceObjects();
    indexCount_ = 0;
    farSurfaceCount_ = 0;
    highlight = false;
    dirty = true;
    ZeroBits();
}

void CTerrainFarMesh::Release() {
    // Drop still clears the far bits, so it runs before they are freed. The defaulted destructor
    // does not call Release; the owner has to.
    Drop();
    CStageAllocator* allocator = Allocator();
    if (farBits_ != nullptr && allocator != nullptr) allocator->Free(farBits_);
    farBits_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Device objects

bool CTerrainFarMesh::CreateDeclaration() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (declaration_ != nullptr) return true;
    if (device == nullptr) return false;
    declaration_ = device->GetVertexDeclaration(kFarElements, std::size(kFarElements));
    return declaration_ != nullptr;
}

bool CTerrainFarMesh::BuildTerrainGridMesh() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (desc_ == nullptr || device == nullptr) return false;
    // The old buffer goes first, so a failure further down leaves no buffer and a count of 0
    // rather than vertices of an earlier map.
    if (vertexBuffer_ != nullptr) vertexBuffer_->Release();
    vertexBuffer_ = nullptr;
    vertexCount_ = 0;
    const std::uint32_t blocksX = desc_->BlocksX();
    const std::uint32_t blocksZ = desc_->BlocksZ();
    const std::uint32_t count = FarMeshVertexCount(blocksX, blocksZ);
    vhgl::CDX9VertexStream* stream =
        device->CreateVertexStream(nullptr, count * sizeof(SFarVertex), vhgl::MakeStreamUsage(0, 0));
    if (stream == nullptr) return false;
    auto* out = static_cast<SFarVertex*>(stream->Lock(0, 0, 0));
    if (out == nullptr) {
        stream->Release();
        return false;
    }
    const CFarGrid grid(*desc_);
    std::uint32_t n = 0;
    // Writes every region, whichever sides are in view, so a turn of the camera needs only new
    // indices. The running n must reach FarRegionBase at the start of each region.
    for (std::uint32_t region = 0; region < kFarRegionCount; ++region) {
        const SFarRegionSize size = FarRegionSize(static_cast<EFarRegion>(region), blocksX, blocksZ);
        for (std::uint32_t r = 0; r < size.rows; ++r) {
            for (std::uint32_t c = 0; c < size.columns; ++c) grid.Fill(static_cast<EFarRegion>(region), out[n++], r, c);
        }
    }
    (void)stream->Unlock();
    // Taken over only once it is filled and unlocked.
    vertexBuffer_ = stream;
    vertexCount_ = count;
    return true;
}

bool CTerrainFarMesh::CreateIndexBuffer() {
    // Cleared before the checks, since a new buffer holds no valid indices and an old count must
    // not be drawn from it.
    indexCount_ = 0;
    farSurfaceCount_ = 0;
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (desc_ == nullptr || device == nullptr) return false;
    if (indexBuffer_ != nullptr) indexBuffer_->Release();
    // Dynamic, because RebuildIndices writes it again whenever the far blocks or the sides change.
    indexBuffer_ = device->CreateIndexStream(nullptr, FarMeshIndexBytes(desc_->BlocksX(), desc_->BlocksZ()),
                                             vhgl::kIndexFormat16, vhgl::MakeStreamUsage(vhgl::kStreamKindDynamic, 0));
    return indexBuffer_ != nullptr;
}

void CTerrainFarMesh::AssignTextures() {
    if (textures_ == nullptr || resources_ == nullptr || resources_->groundTextures == nullptr ||
        resources_->farGround == nullptr) {
        return;
    }
    const vhgl::CDX9TexContext* ground = resources_->groundTextures;
    // Slots are not copied one to one: ground slots 5 and 6 go to 4 and 5 here, and slot 2 is not
    // written. If a source is absent, the earlier entries stay.
    textures_->SetEntry(0, TextureOf(resources_->farGround, 0));
    textures_->SetEntry(1, SlotOf(ground, 1));
    textures_->SetEntry(3, SlotOf(ground, 3));
    textures_->SetEntry(4, SlotOf(ground, 5));
    textures_->SetEntry(5, SlotOf(ground, 6));
}

// ---------------------------------------------------------------------------------------------
// Far blocks and the index list

void CTerrainFarMesh::SetFar(std::uint32_t col, std::uint32_t row, bool far) {
    // A block outside the grid is ignored. The change shows only after the next RebuildIndices.
    if (farBits_ == nullptr || desc_ == nullptr || col >= desc_->BlocksX() || row >= desc_->BlocksZ()) return;
    // Row by row: with 45 blocks across, column 3 of row 2 is bit 93, which is bit 5 of byte 11.
    // IsFar must count the same way.
    const std::uint32_t bit = col + row * desc_->BlocksX();
    const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
    farBits_[bit / 8] = static_cast<std::uint8_t>(far ? farBits_[bit / 8] | mask : farBits_[bit / 8] & ~mask);
}

bool CTerrainFarMesh::IsFar(std::uint32_t col, std::uint32_t row) const {
    if (farBits_ == nullptr || desc_ == nullptr || col >= desc_->BlocksX() || row >= desc_->BlocksZ()) return false;
    const std::uint32_t bit = col + row * desc_->BlocksX();
    return (farBits_[bit / 8] >> (bit % 8) & 1u) != 0;
}

void CTerrainFarMesh::RebuildIndices(const CCameraCtrl& camera) {
    const float heading = static_cast<float>(camera.yaw) * kRadiansToDegrees;
    RebuildIndices(FarSidesFacing(static_cast<float>(camera.lookAt.x), static_cast<float>(camera.lookAt.z), heading,
                                  camera.ZoomLevel()));
}

// The list is put together in scratch memory and copied to the buffer in one go. The counts are
// cleared first, so each early return leaves nothing to draw.
void CTerrainFarMesh::RebuildIndices(const SFarSides& sides) {
    indexCount_ = 0;
    farSurfaceCount_ = 0;
    CStageAllocator* allocator = Allocator();
    if (desc_ == nullptr || allocator == nullptr) return;
    SStageScratch& scratch = allocator->scratchA;
    // Counted in indices, not bytes: the smaller of what the scratch still has and what the buffer
    // holds, so the copy below cannot overrun the buffer.
    const std::uint32_t room = std::min(scratch.Left() / 2, FarMeshIndexBytes(desc_->BlocksX(), desc_->BlocksZ()) / 2);
    auto* work = room != 0 ? static_cast<std::uint16_t*>(scratch.Take(room * 2)) : nullptr;
    if (work == nullptr) {
        scratch.Rewind();
        return;
    }
    const std::uint32_t bx = desc_->BlocksX();
    const std::uint32_t bz = desc_->BlocksZ();
    const std::uint32_t v = bx + 1;
    const auto base = [&](EFarRegion region) { return FarRegionBase(region, bx, bz); };
    CIndexWriter list(work, room);

    // The far surface: a strip over every run of far blocks of a row, then the walls under each.
    for (std::uint32_t t = 0; t < bz; ++t) {
        for (std::uint32_t c = 0; c < bx;) {
            if (!IsFar(c, t)) {
                ++c;
                continue;
            }
            // Far blocks 3 to 5 of a row give end = 5 and vertex columns 3 to 6: eight indices for
            // three quads, where separate strips would need joins between them.
            std::uint32_t end = c;
            while (end + 1 < bx && IsFar(end + 1, t)) ++end;
            list.RowStrip(base(kFarMapGrid), v, t, c, end + 1);
            c = end + 1;
        }
    }
    // The rings come after all the strips so that the list is not empty when the first one is
    // written; SkirtRing needs that to keep its winding.
    if (list.Count() != 0) {
        for (std::uint32_t t = 0; t < bz; ++t) {
            for (std::uint32_t c = 0; c < bx; ++c) {
                if (!IsFar(c, t)) continue;
                std::uint32_t surface[4];
                std::uint32_t lowered[4];
                QuadCorners(base(kFarMapGrid), v, t, c, surface);
                QuadCorners(base(kFarLoweredGrid), v, t, c, lowered);
                list.SkirtRing(surface, lowered);
            }
        }
    }
    // Marks where the ring begins. The next strip opens with its two joining indices, which fall
    // into the second draw as triangles without area.
    farSurfaceCount_ = list.Count();

    const std::uint32_t ringColumns = kFarRingWide + 1;
    const auto strips = [&](EFarRegion region, std::uint32_t width, std::uint32_t rows, std::uint32_t quads) {
        for (std::uint32_t r = 0; r < rows; ++r) list.RowStrip(base(region), width, r, 0, quads);
    };
    if (sides.north) {
        strips(kFarNorthWest, ringColumns, kFarRingDeep, kFarRingWide);
        strips(kFarNorthEast, ringColumns, kFarRingDeep, kFarRingWide);
        strips(kFarNorthStrip, v, kFarRingDeep, bx);
        for (std::uint32_t i = 0; i < bx; ++i) {
            std::uint32_t surface[4];
            std::uint32_t lowered[4];
            // The wall hangs from strip row 16, the row that the skirt's row 0 was placed under.
            QuadCorners(base(kFarNorthStrip), v, kNorthSkirtFirstRow, i, surface);
            QuadCorners(base(kFarNorthSkirt), v, 0, i, lowered);
            list.SkirtRing(surface, lowered);
        }
    }
    if (sides.south) {
        strips(kFarSouthWest, ringColumns, kFarRingDeep, kFarRingWide);
        strips(kFarSouthStrip, v, kFarRingDeep, bx);
    }
    if (sides.east) {
        for (std::uint32_t t = 0; t < bz; ++t) {
            // Rows 0 to 7 reach the full ring width, later ones stop after 6 quads; the vertices
            // beyond stay in the buffer unused.
            list.RowStrip(base(kFarEastStrip), ringColumns, t, 0, t < kEastFullRows ? kFarRingWide : kEastShortQuads);
        }
        for (std::uint32_t t = 0; t < bz; ++t) {
            std::uint32_t surface[4];
            std::uint32_t lowered[4];
            // Column 0 of the east strip is the map's edge, so these walls stand under the first
            // blocks outside it.
            QuadCorners(base(kFarEastStrip), ringColumns, t, 0, surface);
            QuadCorners(base(kFarEastSkirt), 2, t, 0, lowered);
            list.SkirtRing(surface, lowered);
        }
    }
    if (sides.west) {
        strips(kFarWestStrip, ringColumns, bz, kFarRingWide);
        for (std::uint32_t t = 0; t < bz; ++t) {
            std::uint32_t surface[4];
            std::uint32_t lowered[4];
            // Surface and lowered quads lie in regions of different widths, so each needs its own
            // width and base.
            QuadCorners(base(kFarWestStrip), ringColumns, t, kWestSkirtFirstColumn, surface);
            QuadCorners(base(kFarWestSkirt), 2, t, 0, lowered);
            list.SkirtRing(surface, lowered);
        }
    }
    if (list.Count() != 0 && indexBuffer_ != nullptr) {
        void* target = indexBuffer_->Lock(0, list.Count() * 2, 0);
        if (target != nullptr) {
            std::memcpy(target, work, list.Count() * 2);
            (void)indexBuffer_->Unlock();
            // Set only after a successful copy. If the lock fails, both counts are 0, which keeps
            // farSurfaceCount_ from exceeding indexCount_; Draw subtracts the two as unsigned
            // numbers.
            indexCount_ = list.Count();
        } else {
            farSurfaceCount_ = 0;
        }
    } else if (list.Count() != 0) {
        // Without a buffer the counts still tell what the list would hold.
        indexCount_ = list.Count();
    }
    // The work memory is given back here, after the last use of the list.
    scratch.Rewind();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CTerrainFarMesh::Draw(vhgl::CDX9GraphicsDevice* device) {
    if (device == nullptr || vertexBuffer_ == nullptr || indexBuffer_ == nullptr || indexCount_ == 0 ||
        resources_ == nullptr) {
        return;
    }
    const auto& slots = resources_->shaderSlots;
    // highlight changes the shader of the far blocks only; the ring keeps the plain one.
    DrawRange(device, StageShaderOf(slots[highlight ? kFarHighlightShaderKind : kFarShaderKind]), 0, farSurfaceCount_);
    DrawRange(device, StageShaderOf(slots[kFarShaderKind]), farSurfaceCount_, indexCount_ - farSurfaceCount_);
}

void CTerrainFarMesh::DrawRange(vhgl::CDX9GraphicsDevice* device, vhgl::CShader* shader, std::uint32_t first,
                                std::uint32_t count) {
    // An empty range returns before the scene's current shader is changed.
    if (shader == nullptr || count == 0) return;
    // The scene's current shader from here on (the next one drawn with, or the passes' clean-up,
    // lets it go), in its variant for the map shown.
    UseGroundShader(shader);
    device->SetVertexDeclaration(declaration_);
    device->SetAlphaTestEnable(0);
    device->SetAlphaBlendEnable(0, 0);
    device->SetCullMode(static_cast<std::uint32_t>(platform::gfx::CullMode::Clockwise));
    device->SetVertexStream(0, vertexBuffer_, sizeof(SFarVertex), 0);
    device->SetIndexStream(indexBuffer_);
    SetShaderInput(shader, FarMeshInput(), textures_, 0);
    const std::uint32_t passes = shader->GetPassCount();
    for (std::uint32_t pass = 0; pass < passes; ++pass) {
        if (!shader->BeginPass(pass)) continue;
        (void)shader->Commit();
        // first and count are in indices into the shared strip, and the vertex range covers the
        // whole mesh, as a strip may refer to regions far apart.
        device->DrawIndexed(kTriangleStripCode, 0, vertexCount_, first, count);
        shader->EndPass();
    }
    // Runs even when a pass could not begin.
    shader->EndPasses();
}
