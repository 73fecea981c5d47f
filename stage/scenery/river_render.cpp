/*
 * Turns river data into vertex and index meshes and draws them in two passes, a base pass and a
 * water pass. Setup keeps the sources and makes the vertex declaration. BuildStrips lays a
 * two-vertex-wide strip along each usable river, and BuildJunctions fans triangles over the places
 * where more than two river ends meet. Both builds fill the same stage scratch memory, cut it into
 * meshes and give it back, so they have to run one after the other. DrawBase and DrawWater send
 * both mesh lists through one shared draw loop with different shaders, and draw nothing before
 * Setup has made the declaration or after Release.
 */
#include "stage/scenery/river_render.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/device/texture.h"
#include "engine/device/texture_context.h"
#include "engine/device/vertex_decl.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/vertex_input.h"
#include "engine/shader/water_shader.h"
#include "engine/system/math_types.h"
#include "engine/system/matrix.h"
#include "march/map_math.h"
#include "platform/gfx/types.h"
#include "render/scene_shader.h"
#include "stage/core/shader_input.h"
#include "stage/core/shader_params.h"
#include "stage/core/stage_allocator.h"
#include "stage/core/stage_position.h"
#include "stage/scenery/curve_web.h"
#include "stage/scenery/stage_environment.h"
#include "stage/scenery/stage_resource.h"
#include "stage/scenery/stage_shaders.h"
#include "stage/terrain/stage_desc.h"
#include "stage/terrain/terrain_grid.h"

namespace {

// The capacities follow from the scratch byte sizes and are the limits the builds check before
// writing. At 51,200 vertices the highest index is 51,199, so a full strip mesh still fits 16-bit
// indices.
constexpr std::uint32_t kStripVertexCapacity = kRiverStripVertexBytes / sizeof(SRiverVertex);        // 51,200
constexpr std::uint32_t kStripIndexCapacity = kRiverStripIndexBytes / 2;                             // 548,864
constexpr std::uint32_t kJunctionVertexCapacity = kRiverJunctionVertexBytes / sizeof(SRiverVertex);  // 12,800
constexpr std::uint32_t kJunctionIndexCapacity = kRiverJunctionIndexBytes / 2;
// Six vertices (two triangles) for every river end of a junction.
constexpr std::uint32_t kJunctionVerticesPerEnd = 6;

// The draw: triangle strips and lists, alpha above 0 passing, source alpha over the rest, the
// base pass's faces turned clockwise dropped.
constexpr std::uint32_t kTriangleListCode = 3;
constexpr std::uint32_t kTriangleStripCode = 4;
constexpr std::uint32_t kRiverAlphaGreater = 4;
constexpr std::uint32_t kRiverBlendWord = 0x554400;
// The water colour of the stream's water record sets its material with these flags.
constexpr std::uint32_t kRiverWaterFlags = 0x102;
// The cell flag that shades the strip.
constexpr std::uint8_t kCellShadedFlag = 0x02;
// The meshes sit a little above where they were built.
constexpr float kDrawLift = 0.1f;

// The offsets have to match the layout of SRiverVertex: the colour at 36 takes 4 bytes, which
// gives the 40-byte stride that DrawMeshes passes as sizeof(SRiverVertex). Texture coordinate 0
// carries the flow pair and 1 the kind pair.
const vhgl::S_DX9_VERTEX_ELEMENT kRiverElements[] = {
    {0, 0, vhgl::kElementFloat3, 0, vhgl::kUsagePosition, 0}, {0, 12, vhgl::kElementHalf2, 0, vhgl::kUsageTexCoord, 0},
    {0, 16, vhgl::kElementHalf2, 0, vhgl::kUsageTexCoord, 1}, {0, 20, vhgl::kElementHalf4, 0, vhgl::kUsageNormal, 0},
    {0, 28, vhgl::kElementHalf4, 0, vhgl::kUsageTangent, 0},  {0, 36, vhgl::kElementColor, 0, vhgl::kUsageColor, 0},
};

// The river kind of a group: 0 and 1 run their texture in whole repeats, 2 opens at its first
// point and 3 at its last, both spanning half the texture along the river. A value above 3 is
// drawn as kind 0.
std::uint32_t KindOf(std::uint16_t groupValue) { return groupValue <= 3 ? groupValue : 0; }

// The texture coordinate 1 columns (left and right bank) of each kind.
constexpr float kKindColumns[4][2] = {{0.25f, 0.5f}, {0.5f, 0.75f}, {0.75f, 1.0f}, {0.75f, 1.0f}};

// The point keeps its full width as raw float bits in an integer field, so the bits are
// reinterpreted, not converted. Callers halve it to step from the centre line to a bank.
float RiverWidthOf(const SCurvePoint& p) { return std::bit_cast<float>(p.extra); }

struct SVec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
SVec3 Minus(const SCurvePoint& a, const SCurvePoint& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Length(const SVec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The unit normal of a direction in the ground plane, (dz, -dx) normalised; none for no direction.
void SideNormal(float dx, float dz, float* nx, float* nz) {
    // Direction (0, 10) gives normal (1, 0). Two equal points give a zero normal, which puts both
    // banks on the centre point instead of dividing by zero.
    const float length = std::hypot(dz, dx);
    *nx = length > 0.0f ? dz / length : 0.0f;
    *nz = length > 0.0f ? -dx / length : 0.0f;
}

// How many texture repeats a segment of that length takes at a point of that half width: one
// repeat every 32 half widths. A point without width adds none.
float RepeatsOf(float length, float half) { return half > 0.0f ? length / (half * 32.0f) : 0.0f; }

// The factor that stretches a river's total repeats to a whole number of them: one at least, the
// fraction rounded to the nearer whole. 1 for a river that takes none.
float RepeatFactor(float total) {
    // Written as a negated comparison so that NaN is caught together with zero and negative
    // totals.
    if (!(total > 0.0f) || !std::isfinite(total)) return 1.0f;
    // A total of 2.6 gives 3 / 2.6, one of 2.3 gives 2 / 2.3. A total of 0.3 has no whole part and
    // is stretched to one full repeat, since rounding it down would give a factor of 0.
    const float whole = std::trunc(total);
    if (whole == 0.0f) return 1.0f / total;
    return total - whole >= 0.5f ? (whole + 1.0f) / total : whole / total;
}

std::uint32_t StripColor(bool shaded, bool openEnd) {
    static constexpr std::uint32_t kColors[4] = {kRiverColorPlain, kRiverColorShaded, kRiverColorOpenEnd,
                                                 kRiverColorShadedOpenEnd};
    // Shaded adds 1 and an open end adds 2, so the table order has to stay plain, shaded, open
    // end, both.
    return kColors[(shaded ? 1 : 0) + (openEnd ? 2 : 0)];
}

void SetNormalUp(SRiverVertex& v) {
    const std::uint16_t zero = FloatToHalf(0.0f);
    v.normal[0] = zero;
    v.normal[1] = FloatToHalf(1.0f);
    v.normal[2] = zero;
    v.normal[3] = zero;
}

// The vector is stored as given, without normalising: strips pass a whole segment, so its length
// varies with the spacing of the points.
void SetTangent(SRiverVertex& v, float x, float y, float z) {
    v.tangent[0] = FloatToHalf(x);
    v.tangent[1] = FloatToHalf(y);
    v.tangent[2] = FloatToHalf(z);
    v.tangent[3] = FloatToHalf(1.0f);
}

// The translation sits in row 3, as row vectors need it, so a point's y grows by kDrawLift and x
// and z stay.
vhgl::S_MATRIX LiftMatrix() {
    vhgl::S_MATRIX m = vhgl::MatrixIdentity();
    m.m[3][1] = kDrawLift;
    return m;
}

}  // namespace

// The size goes to the device in bytes, two for each index. Without a device or any indices the
// result is null, and DrawMeshes skips a mesh that has no index stream.
vhgl::CDX9IndexStream* CreateIndexStreamFrom(const std::uint16_t* indices, std::uint32_t count) {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr || indices == nullptr || count == 0) return nullptr;
    return device->CreateIndexStream(indices, count * 2, vhgl::kIndexFormat16, vhgl::MakeStreamUsage(0, 0));
}

// Built on the first call and kept for the rest of the program, so the reference stays valid for
// callers.
const vhgl::S_VERTEX_INPUT& RiverBaseInput() {
    static const vhgl::S_VERTEX_INPUT input = MakeVertexInput(2, 1, {{0, 0, 1, 2, 3, 0}, {4, 2, 129, 0, 0, 0}});
    return input;
}

// Differs from the base input in the first and third values of the second record; the first record
// is the same.
const vhgl::S_VERTEX_INPUT& RiverWaterInput() {
    static const vhgl::S_VERTEX_INPUT input = MakeVertexInput(2, 1, {{0, 0, 1, 2, 3, 0}, {3, 2, 128, 0, 0, 0}});
    return input;
}

// ---------------------------------------------------------------------------------------------
// Life

CRiverRender::CRiverRender() = default;

// ReleaseMeshes empties the lists it walks, so a Release call before destruction leaves no stream
// to be released twice.
CRiverRender::~CRiverRender() {
    ReleaseMeshes(strips_);
    ReleaseMeshes(junctions_);
}

// The three arguments are kept as pointers and not owned, so they have to outlive the builds and
// draws. A second call keeps the declaration and reflection set already made. Without a device it
// still returns true, but the declaration stays null and both draws return at once.
bool CRiverRender::Setup(CStageDesc& desc, CStageResource& resources, CRiverData& riverData) {
    NoteStageStep("CRiverRender::Setup");
    desc_ = &desc;
    resources_ = &resources;
    riverData_ = &riverData;
    if (vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice(); device != nullptr) {
        if (declaration_ == nullptr) {
            declaration_ = device->GetVertexDeclaration(kRiverElements, std::size(kRiverElements));
        }
        if (reflection_ == nullptr) reflection_ = device->CreateTexContextList(1, 0, 0);
    }
    setUp_ = true;
    return true;
}

// Can be called again: pointers are nulled after use and setUp_ lets the step be noted once for
// each Setup. The device is needed to hand back the declaration; without one the pointer is just
// dropped.
void CRiverRender::Release() {
    if (setUp_) NoteStageStep("CRiverRender::Release");
    setUp_ = false;
    ReleaseMeshes(strips_);
    ReleaseMeshes(junctions_);
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (declaration_ != nullptr && device != nullptr) (void)device->ReleaseDeviceResource(declaration_);
    declaration_ = nullptr;
    if (reflection_ != nullptr) (void)reflection_->Release();
    reflection_ = nullptr;
}

void CRiverRender::ReleaseMeshes(std::vector<SRiverMesh>& meshes) {
    for (SRiverMesh& mesh : meshes) {
        // Either stream can be null, because AppendMesh stores a mesh even when the device was not
        // there to create its streams.
        if (mesh.vertices != nullptr) (void)mesh.vertices->Release();
        if (mesh.indices != nullptr) (void)mesh.indices->Release();
    }
    meshes.clear();
}

// Makes the device streams for one batch of scratch data. The caller's flush then starts over at
// the front of the same scratch, so this has to run before its counts are reset.
void CRiverRender::AppendMesh(std::vector<SRiverMesh>& meshes, const SRiverVertex* vertices, std::uint32_t vertexCount,
                              const std::uint16_t* indices, std::uint32_t indexCount) {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    SRiverMesh mesh;
    mesh.vertexCount = vertexCount;
    mesh.indexCount = indexCount;
    if (device != nullptr) {
        mesh.vertices = device->CreateVertexStream(
            vertices, vertexCount * static_cast<std::uint32_t>(sizeof(SRiverVertex)), vhgl::MakeStreamUsage(0, 0));
    }
    mesh.indices = CreateIndexStreamFrom(indices, indexCount);
    meshes.push_back(mesh);
}

// ---------------------------------------------------------------------------------------------
// The ground under the rivers

float CRiverRender::SurfaceAt(float x, float z) const {
    // Takes the higher of the terrain height and the cell height, so the water does not sink below
    // either one. It reads desc_ unchecked; the builds test it before they come here.
    return std::max(desc_->GetTerrainHeightAt(x, z), GetTerrainCellHeight(*desc_, x, z));
}

// Looks up the flag of the cell under a world position. Missing cells or a zero cell size count as
// unshaded, which also keeps the divisions and the n - 1 below valid.
bool CRiverRender::ShadedAt(float x, float z) const {
    const CStageDesc& desc = *desc_;
    if (desc.cells == nullptr || desc.cellsX == 0 || desc.cellsZ == 0 || desc.cellWidth == 0.0f ||
        desc.cellDepth == 0.0f) {
        return false;
    }
    const float fx = std::trunc((x - desc.originX) / desc.cellWidth);
    const float fz = std::trunc((z - desc.originZ) / desc.cellDepth);
    // Clamps while still in float, since converting a negative or too large float to an unsigned
    // integer is undefined. With 8 cells, -3 and NaN give 0, 2 gives 2 and 9 gives 7, so points
    // off the map take the nearest edge cell.
    const auto clampTo = [](float v, std::uint32_t n) {
        if (!(v > 0.0f)) return std::uint32_t{0};
        return v >= static_cast<float>(n - 1) ? n - 1 : static_cast<std::uint32_t>(v);
    };
    const CTerrainCell* cell = desc.Cell(clampTo(fx, desc.cellsX), clampTo(fz, desc.cellsZ));
    return cell != nullptr && (cell->flags & kCellShadedFlag) != 0;
}

// ---------------------------------------------------------------------------------------------
// Strips

void CRiverRender::BuildStrips() {
    // The old strips go before any check, so a build that cannot run leaves the list empty instead
    // of keeping meshes of earlier river data.
    ReleaseMeshes(strips_);
    CStageAllocator* allocator = GetStageAllocator();
    if (allocator == nullptr || desc_ == nullptr || riverData_ == nullptr) return;
    // Vertices and indices come from the same scratch, and each way out after a Take passes
    // through Rewind; a new early return has to do so too.
    SStageScratch& scratch = allocator->scratchA;
    auto* vertices = static_cast<SRiverVertex*>(scratch.Take(kRiverStripVertexBytes));
    auto* indices = vertices != nullptr ? static_cast<std::uint16_t*>(scratch.Take(kRiverStripIndexBytes)) : nullptr;
    if (vertices == nullptr || indices == nullptr) {
        scratch.Rewind();
        return;
    }
    std::uint32_t vertexCount = 0;
    std::uint32_t indexCount = 0;
    // Resetting both counts makes the next river write from the start of the scratch with indices
    // counted from 0 again, as each mesh has its own vertex stream.
    const auto flush = [&] {
        if (vertexCount != 0) AppendMesh(strips_, vertices, vertexCount, indices, indexCount);
        vertexCount = 0;
        indexCount = 0;
    };
    // Declared outside the loop so its storage is reused from river to river; it is cleared before
    // each one.
    std::vector<std::array<float, 2>> groundPlane;
    const std::uint32_t groupCount = static_cast<std::uint32_t>(riverData_->groups.size());
    for (std::uint32_t g = 0; g < groupCount; ++g) {
        const SPointGroup& group = riverData_->groups[g];
        const std::uint32_t n = group.pointCount;
        // One point gives no segment, and so no direction to set the banks across.
        if (group.points == nullptr || n < 2) continue;
        // A river too long for the scratch is left out; one that does not fit beside the rivers
        // before it starts a mesh of its own.
        if (2 * n > kStripVertexCapacity || 2 * n + 2 > kStripIndexCapacity) continue;
        // The two extra indices are room for the join below. After a flush the count is 0 and no
        // join is written, but the reserve does no harm.
        if (vertexCount + 2 * n > kStripVertexCapacity || indexCount + 2 * n + 2 > kStripIndexCapacity) flush();
        const SCurvePoint* points = group.points;
        // Joined to the river before by repeating its last index and this one's first.
        if (vertexCount != 0) {
            // The repeats form triangles without area that draw nothing. After a first river of 3
            // points the last index is 4; the join adds 4 and 7, and the next river begins 7, 6.
            // Two joining indices and two for each point keep every river starting at an even
            // place, so its faces keep their winding.
            indices[indexCount++] = static_cast<std::uint16_t>(vertexCount - 2);
            indices[indexCount++] = static_cast<std::uint16_t>(vertexCount + 1);
        }
        // The repeat factor, and the length in the ground plane.
        const std::uint32_t kind = KindOf(group.groupValue);
        // Kinds 2 and 3 place their texture by share of length and do not use the factor.
        float factor = 1.0f;
        if (kind <= 1) {
            float total = 0.0f;
            for (std::uint32_t j = 0; j + 1 < n; ++j) {
                // This sum has to use the same segment length and starting half width as the step
                // of v further down, or the last point would miss the whole repeat. With width 20,
                // a length of 3,200 takes 3,200 / (10 * 32) = 10 repeats.
                total += RepeatsOf(Length(Minus(points[j + 1], points[j])), RiverWidthOf(points[j]) * 0.5f);
            }
            factor = RepeatFactor(total);
        }
        groundPlane.clear();
        riverData_->AppendGroupXZ(g, groundPlane);
        const float length =
            PolylineLength2D(static_cast<std::int32_t>(groundPlane.size()), groundPlane.front().data());
        // Two vertices a point.
        float v = 0.0f;
        float distance = 0.0f;
        SVec3 previous{};
        const std::uint32_t base = vertexCount;
        for (std::uint32_t j = 0; j < n; ++j) {
            const SCurvePoint& p = points[j];
            // The last point has no segment after it and reuses the one before.
            const SVec3 d = j + 1 < n ? Minus(points[j + 1], p) : previous;
            // Averaging the segments on both sides of a point turns its banks halfway through the
            // bend. The vectors are not normalised, so the longer segment weighs more.
            const SVec3 side =
                j > 0 ? SVec3{(previous.x + d.x) * 0.5f, (previous.y + d.y) * 0.5f, (previous.z + d.z) * 0.5f} : d;
            float nx = 0.0f;
            float nz = 0.0f;
            SideNormal(side.x, side.z, &nx, &nz);
            const float half = RiverWidthOf(p) * 0.5f;
            const float lx = p.x - half * nx;
            const float lz = p.z - half * nz;
            const float rx = p.x + half * nx;
            const float rz = p.z + half * nz;
            float along = v;
            if (kind >= 2) {
                // Half the river's share covered so far, so kind 2 runs from 0 to 0.5 and kind 3
                // from 0.5 to 1. At 500 of 1,000 units the share is 0.25, giving 0.25 or 0.75. The
                // distance includes height and the length does not, so a sloping river can pass
                // 0.5 early; the clamp holds it there.
                const float share = length > 0.0f ? distance * 0.5f / length : 0.0f;
                along = kind == 2 ? std::clamp(share, 0.0f, 0.5f) : std::clamp(share + 0.5f, 0.5f, 1.0f);
            }
            const bool openEnd = (kind == 2 && j == 0) || (kind == 3 && j + 1 == n);
            // Shade is read once at the centre point, so both banks of a point get the same
            // colour.
            const std::uint32_t color = StripColor(ShadedAt(p.x, p.z), openEnd);
            const std::uint16_t flowV = FloatToHalf(0.4f * distance);
            const std::uint16_t kindV = FloatToHalf(along);
            SRiverVertex& left = vertices[vertexCount];
            SRiverVertex& right = vertices[vertexCount + 1];
            left.position[0] = lx;
            // Each bank takes the height of the ground beneath it, so the strip can tilt across
            // its width. The point's own y counts in the segment lengths and the tangent, not
            // here.
            left.position[1] = SurfaceAt(lx, lz) + kRiverLift;
            left.position[2] = lz;
            right.position[0] = rx;
            right.position[1] = SurfaceAt(rx, rz) + kRiverLift;
            right.position[2] = rz;
            // Across the river the flow coordinate runs from 0 to the half width, and along it
            // grows by 0.4 a unit: a 20-wide river spans 0 to 10, and 100 units along give 40.
            left.flow[0] = FloatToHalf(0.0f);
            left.flow[1] = flowV;
            right.flow[0] = FloatToHalf(half);
            right.flow[1] = flowV;
            left.kind[0] = FloatToHalf(kKindColumns[kind][0]);
            left.kind[1] = kindV;
            right.kind[0] = FloatToHalf(kKindColumns[kind][1]);
            right.kind[1] = kindV;
            for (SRiverVertex* out : {&left, &right}) {
                SetNormalUp(*out);
                // The tangent points against the order of the points.
                SetTangent(*out, -d.x, -d.y, -d.z);
                out->color = color;
            }
            const float step = Length(d);
            // Advanced after the vertices are written, so the first point sits at 0 and each later
            // one at the sum of the segments before it. The step taken after the last point is not
            // used.
            if (kind <= 1) v += RepeatsOf(step, half) * factor;
            distance += step;
            // Right bank first, then left. The join above relies on this order: it repeats
            // vertexCount - 2, the last left vertex, and vertexCount + 1, the coming right one.
            indices[indexCount++] = static_cast<std::uint16_t>(base + 2 * j + 1);
            indices[indexCount++] = static_cast<std::uint16_t>(base + 2 * j);
            vertexCount += 2;
            previous = d;
        }
        // A mesh once it holds enough.
        if (vertexCount > kRiverMeshVertices) flush();
    }
    // Sends out what the size limit has not yet flushed; with nothing pending it adds no mesh.
    flush();
    scratch.Rewind();
}

// ---------------------------------------------------------------------------------------------
// Junctions

void CRiverRender::BuildJunctions() {
    ReleaseMeshes(junctions_);
    CStageAllocator* allocator = GetStageAllocator();
    if (allocator == nullptr || desc_ == nullptr || riverData_ == nullptr) return;
    SStageScratch& scratch = allocator->scratchA;
    auto* vertices = static_cast<SRiverVertex*>(scratch.Take(kRiverJunctionVertexBytes));
    auto* indices = vertices != nullptr ? static_cast<std::uint16_t*>(scratch.Take(kRiverJunctionIndexBytes)) : nullptr;
    if (vertices == nullptr || indices == nullptr) {
        scratch.Rewind();
        return;
    }
    std::uint32_t vertexCount = 0;
    std::uint32_t indexCount = 0;
    const auto flush = [&] {
        if (vertexCount != 0) AppendMesh(junctions_, vertices, vertexCount, indices, indexCount);
        vertexCount = 0;
        indexCount = 0;
    };
    // One river end seen looking into its river: a lies on the side of the normal, b on the
    // opposite side.
    struct SBank {
        float ax, ay, az;
        float bx, by, bz;
    };
    std::vector<SBank> banks;
    const std::vector<SPointGroup>& groups = riverData_->groups;
    for (const SCurve& junction : riverData_->curves) {
        const std::uint32_t ends = junction.refCount;
        // Two ends or fewer get no fan.
        if (ends <= 2 || junction.refs == nullptr) continue;
        // Counted in 64 bits so that a large end count cannot wrap, here or in the sums with the
        // running counts below. The vertex capacity admits 2,133 ends: 2,133 * 6 = 12,798.
        const std::uint64_t need = std::uint64_t{ends} * kJunctionVerticesPerEnd;
        if (need > kJunctionVertexCapacity || need > kJunctionIndexCapacity) continue;
        // Each end's two bank points; a junction naming a river that is not there, or has
        // fewer than two points, is left out.
        banks.clear();
        for (std::uint32_t k = 0; k < ends; ++k) {
            // A reference packs the river's index in the masked bits and, in the flag, which end
            // meets here: set for the last point, clear for the first.
            const std::uint16_t ref = junction.refs[k];
            const std::uint32_t g = ref & kCurveRefGroupMask;
            // Leaving the loop early keeps banks shorter than ends, and the size test after the
            // loop then drops the whole junction.
            if (g >= groups.size() || groups[g].points == nullptr || groups[g].pointCount < 2) break;
            const SCurvePoint* points = groups[g].points;
            const std::uint32_t n = groups[g].pointCount;
            const bool last = (ref & kCurveRefFlag) != 0;
            const SCurvePoint& p = last ? points[n - 1] : points[0];
            // Always directed from the junction into the river, so a and b keep their sides
            // whichever end meets here. An end at (0, 0) with its neighbour at (0, 10) and width
            // 20 has a at (10, 0) and b at (-10, 0).
            const SVec3 inward = last ? Minus(points[n - 2], points[n - 1]) : Minus(points[1], points[0]);
            float nx = 0.0f;
            float nz = 0.0f;
            SideNormal(inward.x, inward.z, &nx, &nz);
            const float half = RiverWidthOf(p) * 0.5f;
            SBank bank{};
            bank.ax = p.x + half * nx;
            bank.az = p.z + half * nz;
            // Junction corners take the bare surface height, without the kRiverLift that the
            // strips add.
            bank.ay = SurfaceAt(bank.ax, bank.az);
            bank.bx = p.x - half * nx;
            bank.bz = p.z - half * nz;
            bank.by = SurfaceAt(bank.bx, bank.bz);
            banks.push_back(bank);
        }
        if (banks.size() != ends) continue;
        if (vertexCount + need > kJunctionVertexCapacity || indexCount + need > kJunctionIndexCapacity) flush();
        // The centre at the surface.
        const float cx = std::bit_cast<float>(junction.values[0]);
        // The centre is stored as float bits in integer values. Its height is sampled from the
        // ground, so values[1] is not read.
        const float cz = std::bit_cast<float>(junction.values[2]);
        const float cy = SurfaceAt(cx, cz);
        // Two triangles an end: (A, C, B) and (B, C, the next end's A).
        const auto put = [&](float x, float y, float z, float u, float w) {
            SRiverVertex& out = vertices[vertexCount];
            out.position[0] = x;
            out.position[1] = y;
            out.position[2] = z;
            // Taken from the world position, so triangles sharing a corner agree on the flow
            // there: x 200 and z 500 give 100 and 20.
            out.flow[0] = FloatToHalf(x * 0.5f);
            out.flow[1] = FloatToHalf(z * 0.04f);
            out.kind[0] = FloatToHalf(u);
            out.kind[1] = FloatToHalf(w);
            // Flat and plain, the tangent along x.
            SetNormalUp(out);
            SetTangent(out, 1.0f, 0.0f, 0.0f);
            out.color = kRiverColorPlain;
            // Every corner gets a vertex of its own, because the same bank point needs different
            // kind coordinates in its two triangles. Vertex and index counts therefore stay equal.
            indices[indexCount++] = static_cast<std::uint16_t>(vertexCount);
            ++vertexCount;
        };
        for (std::uint32_t k = 0; k < ends; ++k) {
            const SBank& a = banks[k];
            // The wrap closes the fan: with 3 ends, end 2 is joined to end 0. The second triangle
            // fills the gap between neighbours in the list, so the order of the references decides
            // which banks are joined.
            const SBank& next = banks[(k + 1) % ends];
            put(a.ax, a.ay, a.az, 0.0f, 0.0f);
            put(cx, cy, cz, 0.5f, 0.5f);
            put(a.bx, a.by, a.bz, 1.0f, 0.0f);
            put(a.bx, a.by, a.bz, 0.0f, 1.0f);
            put(cx, cy, cz, 0.5f, 0.5f);
            put(next.ax, next.ay, next.az, 0.0f, 0.0f);
        }
        // A mesh once it holds enough.
        if (vertexCount > kRiverMeshVertices) flush();
    }
    flush();
    scratch.Rewind();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CRiverRender::SetPassStates(vhgl::CDX9GraphicsDevice* device, bool cull) const {
    // These states are set and not restored afterwards. Depth is not written, so the rivers do not
    // hide what is drawn later.
    device->SetVertexDeclaration(declaration_);
    device->SetAlphaTestEnable(0);
    device->SetAlphaBlendEnable(0, 1);
    device->SetAlphaTest(kRiverAlphaGreater, 0);
    device->SetBlendMode(kRiverBlendWord);
    device->SetDepthWrite(0);
    // With cull false the mode already on the device stays in force; it is not switched off.
    if (cull) device->SetCullMode(static_cast<std::uint32_t>(platform::gfx::CullMode::Clockwise));
}

// Expects shader, states, input and lift to be set by the caller. For every pass it draws all
// strips, then all junctions, changing just the primitive code between them.
void CRiverRender::DrawMeshes(vhgl::CDX9GraphicsDevice* device, vhgl::CShader* shader) const {
    const std::uint32_t passes = shader->GetPassCount();
    for (std::uint32_t pass = 0; pass < passes; ++pass) {
        // A pass that does not begin is skipped without EndPass; EndPasses still runs once after
        // the loop.
        if (!shader->BeginPass(pass)) continue;
        (void)shader->Commit();
        for (const auto& [meshes, code] :
             {std::pair{&strips_, kTriangleStripCode}, std::pair{&junctions_, kTriangleListCode}}) {
            for (const SRiverMesh& mesh : *meshes) {
                // Meshes whose streams could not be created stay in the list and are passed over
                // here.
                if (mesh.vertices == nullptr || mesh.indices == nullptr || mesh.indexCount == 0) continue;
                device->SetVertexStream(0, mesh.vertices, sizeof(SRiverVertex), 0);
                device->SetIndexStream(mesh.indices);
                device->DrawIndexed(code, 0, mesh.vertexCount, 0, mesh.indexCount);
            }
        }
        shader->EndPass();
    }
    shader->EndPasses();
}

void CRiverRender::DrawBase(vhgl::CDX9GraphicsDevice* device) {
    // The declaration is null until Setup has run with a device, and again after Release.
    if (device == nullptr || resources_ == nullptr || declaration_ == nullptr) return;
    vhgl::CShader* shader = StageShaderOf(resources_->shaderSlots[kRiverBaseShaderKind]);
    if (shader == nullptr) return;
    SelectViewShader(shader);
    (void)shader->SetSkinning(0, 0, 0, 0);
    SetPassStates(device, true);
    SetShaderInput(shader, RiverBaseInput(), resources_->riverTextures, 0);
    if (shader->stateManager != nullptr) shader->stateManager->SetShaderMatrixParameter(0, LiftMatrix());
    DrawMeshes(device, shader);
}

void CRiverRender::DrawWater(vhgl::CDX9GraphicsDevice* device) {
    if (device == nullptr || resources_ == nullptr || declaration_ == nullptr) return;
    vhgl::CShader* shader = StageShaderOf(resources_->shaderSlots[kRiverWaterShaderKind]);
    if (shader == nullptr) return;
    // A shader of another class gives null here and is still drawn, just without the reflection
    // steps.
    auto* water = dynamic_cast<vhgl::CWaterShaderBase*>(shader);
    SelectViewShader(shader);
    // The reflection of the frame, through a set of its own (the target is made again on a reset).
    if (water != nullptr && reflection_ != nullptr) {
        vhgl::CDX9Texture* target = resources_->reflectionTarget;
        // With no target the entry is emptied and the shader is given no texture set, so nothing
        // from an earlier frame is read.
        reflection_->SetEntry(0, target != nullptr ? &target->entry : nullptr);
        SetShaderRenderTexture(*water, target != nullptr ? reflection_ : nullptr);
    }
    (void)shader->SetSkinning(0, 0, 0, 0);
    SetPassStates(device, false);
    // The stream's water colour as the material's colour and its colour scale.
    const SStageWaterParams& stream = GetStageEnvironment().currentWater[CStageEnvironment::kStreamWater];
    (void)shader->SetMaterialFlags(kRiverWaterFlags, reinterpret_cast<const float(*)[4]>(stream.values));
    if (shader->stateManager != nullptr) shader->stateManager->SetMaterialColorScale(stream.values);
    SetShaderInput(shader, RiverWaterInput(), resources_->riverTextures, 0);
    if (shader->stateManager != nullptr) shader->stateManager->SetShaderMatrixParameter(0, LiftMatrix());
    DrawMeshes(device, shader);
    // Detached after the draw, so neither the shader nor the set still points at the target if it
    // is remade before the next frame.
    if (water != nullptr) SetShaderRenderTexture(*water, nullptr);
    if (reflection_ != nullptr) reflection_->SetEntry(0, nullptr);
}
