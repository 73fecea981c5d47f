// The build of the road meshes into the build set: each tile's ribbons, then the junctions. It runs
// on the worker (or on the caller of Rebuild) and writes only the build set, its streams and the
// road network's widths and block marks.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/game_heap.h"
#include "engine/device/stream.h"
#include "march/map_math.h"
#include "march/route.h"
#include "platform/sync.h"
#include "stage/scenery/curve_web.h"
#include "stage/scenery/road_render.h"
#include "stage/terrain/stage_desc.h"
#include "stage/terrain/terrain_grid.h"

namespace {

// Scratch of one tile's ribbons and of the junctions, from the work arena.
constexpr std::uint32_t kTileScratchVertexBytes = 2252800;
constexpr std::uint32_t kTileScratchIndexBytes = 892928;
constexpr std::uint32_t kJunctionScratchVertexBytes = 921600;
constexpr std::uint32_t kJunctionScratchIndexBytes = 2224128;
// Past this many gathered vertices a draw item is closed.
constexpr std::uint32_t kFlushVertices = 50000;
// Each end adds six vertices to a junction, so a full one comes to 42. Further ends of a curve are
// passed over, and the ends array has exactly this size.
constexpr std::uint32_t kMaxJunctionEnds = 7;
// The cell flag that darkens a road.
constexpr std::uint8_t kDarkCellFlag = 0x02;

// The value is used as the index into both colour tables below, so an entry added or moved here
// has to be added or moved in each of them.
enum EGround : int { kGroundLand = 0, kGroundDark = 1, kGroundWater = 2 };
constexpr std::uint32_t kSegmentColours[3] = {0xFFFFFFFFu, 0xFF202020u, 0xFFFF4010u};
constexpr std::uint32_t kJunctionColours[3] = {0xFFFFFFFFu, 0xFF404040u, 0xFFFF4010u};

struct SXZ {
    float x = 0.0f;
    float z = 0.0f;
};

// Two points in the same place give a zero vector instead of a division by zero, and the negated
// test sends a NaN the same way. With a zero side both banks fall on the point itself.
SXZ Normalised(float x, float z) {
    const float length = std::sqrt(x * x + z * z);
    if (!(length > 0.0f)) return {0.0f, 0.0f};
    return {x / length, z / length};
}

// The width is kept as the bit pattern of a float in an integer field, written by
// SetSegmentWidthFor with the matching cast. Junctions read it here; ribbons take currentWidth_
// instead.
float WidthOf(const SCurvePoint& p) { return std::bit_cast<float>(p.extra); }

}  // namespace

// The state of one run of BuildSet, handed by reference through the builders. Scratch pointers and
// capacities change for each tile and for the junctions, the gathered counts return to zero at
// each flush, and the set totals and dropped run on to the end.
struct CRoadRender::SBuild {
    std::uint32_t set = 0;
    SBuildInput input;
    SRoadVertex* vertices = nullptr;
    std::uint16_t* indices = nullptr;
    std::uint32_t vertexCapacity = 0;
    std::uint32_t indexCapacity = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t indexCount = 0;
    std::uint32_t dropped = 0;

    // The vertices and indices the set's streams already hold.
    std::uint32_t setVertices = 0;
    std::uint32_t setIndices = 0;

    // Indices are 16 bits and count from the start of the scratch, not of the stream, so one item
    // has to stay within 65,536 vertices. Its byte offset supplies the rest when it is drawn.
    void Index(std::uint32_t i) { indices[indexCount++] = static_cast<std::uint16_t>(i); }
};

// ---------------------------------------------------------------------------------------------
// Ground

float CRoadRender::GroundHeight(float x, float z) const { return desc_ != nullptr ? desc_->GetTerrainHeightAt(x, z) : 0.0f; }

float CRoadRender::WaterHeight(float x, float z) const {
    return desc_ != nullptr ? GetTerrainCellHeight(*desc_, x, z) : 0.0f;
}

// Without cells nothing is dark. A point off the map takes the nearest border cell, so a road that
// runs over the edge still gets an answer.
bool CRoadRender::CellMarked(float x, float z) const {
    if (desc_ == nullptr || desc_->cells == nullptr || desc_->cellsX == 0 || desc_->cellsZ == 0) return false;
    // With 100 cells of 50 units an offset of 120 gives cell 2 and one of 9,000 gives cell 99. The
    // cap at 1.0e9 comes before the cast because converting a float too large for the integer type
    // is undefined.
    const auto cellIndex = [](float offset, float size, std::uint32_t count) {
        const float f = std::trunc(offset / size);
        if (!(f > 0.0f)) return 0u;
        return std::min(static_cast<std::uint32_t>(std::min(f, 1.0e9f)), count - 1);
    };
    const std::uint32_t cx = cellIndex(x - desc_->originX, desc_->cellWidth, desc_->cellsX);
    const std::uint32_t cz = cellIndex(z - desc_->originZ, desc_->cellDepth, desc_->cellsZ);
    // Cells lie column by column: with 200 cells in z, cell (3, 5) is entry 605.
    return (desc_->cells[static_cast<std::size_t>(cx) * desc_->cellsZ + cz].flags & kDarkCellFlag) != 0;
}

// ---------------------------------------------------------------------------------------------
// The whole build

void CRoadRender::BuildSet(const SBuildInput& input) {
    if (roadData_ == nullptr || desc_ == nullptr) return;
    SBuild build;
    {
        // Update swaps the two indices under this lock; the build takes one copy and keeps to it
        // throughout.
        platform::CriticalSectionGuard guard(HandOverSection());
        build.set = static_cast<std::uint32_t>(buildIndex_);
    }
    build.input = input;
    // 1. The set is written from its start.
    vertexWriteOffset_ = 0;
    indexWriteOffset_ = 0;
    // 2. Each tile: its meshes dropped, its routes' widths refreshed, its ribbons built.
    CRouteAll& routes = GetRouteAll();
    for (SRoadTile& tile : tiles_[build.set]) {
        ClearMeshes(tile.items);
        for (const std::uint16_t r : tile.routes) {
            const CRouteData* route = routes.At(r);
            // This has to come before the ribbons: it writes the width into the route's points for
            // the junctions and leaves it in currentWidth_, which BuildGroup reads. With mark
            // false it sets no block marks.
            if (route != nullptr && route->HasEnds()) SetSegmentWidthFor(r, false, input);
        }
        BuildTileMesh(build, tile);
    }
    // 3. The junctions.
    BuildJunctions(build);
    // 4. Every block is up to date.
    CRoadData& road = *roadData_;
    if (road.blockMarks != nullptr) std::memset(road.blockMarks, 0, road.BlockMarkBytes());
    if (road.blockMarksSecond != nullptr) std::memset(road.blockMarksSecond, 0, road.BlockMarkBytes());
    // BuildCount and DroppedLastBuild read these counters under the same lock. ready_ is not
    // touched here; UpdateStreamJob and Rebuild raise it once this has returned.
    platform::CriticalSectionGuard guard(HandOverSection());
    ++builds_;
    dropped_ = build.dropped;
}

// ---------------------------------------------------------------------------------------------
// Streams

bool CRoadRender::AppendVertices(SBuild& build, SRoadDrawItem& item) {
    // The copy goes behind what the set's stream already holds. Without a stream, without room or
    // without a lock the answer is false and the write offset stays where it was.
    vhgl::CDX9VertexStream* stream = vertexStreams_[build.set];
    const std::uint32_t bytes = build.vertexCount * static_cast<std::uint32_t>(sizeof(SRoadVertex));
    if (stream == nullptr || vertexWriteOffset_ + bytes > stream->size) return false;
    void* target = stream->Lock(vertexWriteOffset_, bytes, 0);
    if (target == nullptr) return false;
    std::memcpy(target, build.vertices, bytes);
    (void)stream->Unlock();
    // The set's streams live as long as the renderer: an item names its stream without a reference
    // of its own, so that the build never changes a count the drawing's bindings change.
    item.vertices = stream;
    item.vertexCount = build.vertexCount;
    item.vertexOffset = vertexWriteOffset_;
    vertexWriteOffset_ += bytes;
    return true;
}

// Works as AppendVertices does, but the scratch holds two bytes an index, so the stream has to be
// of the 16-bit format that StartStreamUpdateThread asks for.
bool CRoadRender::AppendIndices(SBuild& build, SRoadDrawItem& item) {
    vhgl::CDX9IndexStream* stream = indexStreams_[build.set];
    const std::uint32_t bytes = build.indexCount * 2;
    if (stream == nullptr || indexWriteOffset_ + bytes > stream->indexCount * stream->indexSize) return false;
    void* target = stream->Lock(indexWriteOffset_, bytes, 0);
    if (target == nullptr) return false;
    std::memcpy(target, build.indices, bytes);
    (void)stream->Unlock();
    item.indices = stream;
    item.indexCount = build.indexCount;
    // The draw counts in indices, the write offset in bytes: offset 600 in a 16-bit stream is
    // first index 300.
    item.firstIndex = indexWriteOffset_ / stream->indexSize;
    indexWriteOffset_ += bytes;
    return true;
}

// Turns the gathered scratch into one draw item and starts the scratch again at vertex 0. With
// nothing gathered it adds no item and returns true, so the builders can call it at their end
// without asking.
bool CRoadRender::Flush(SBuild& build, std::vector<SRoadDrawItem>& items) {
    bool appended = true;
    if (build.vertexCount != 0 && build.indexCount != 0) {
        SRoadDrawItem item;
        // The box starts from the first vertex, which the test above ensures, and grows over the
        // others. It is in built coordinates, without the lift added at drawing.
        for (int a = 0; a < 3; ++a) {
            item.boundsMin[a] = build.vertices[0].position[a];
            item.boundsMax[a] = build.vertices[0].position[a];
        }
        for (std::uint32_t v = 1; v < build.vertexCount; ++v) {
            for (int a = 0; a < 3; ++a) {
                item.boundsMin[a] = std::min(item.boundsMin[a], build.vertices[v].position[a]);
                item.boundsMax[a] = std::max(item.boundsMax[a], build.vertices[v].position[a]);
            }
        }
        // Indices are tried only once the vertices are in, and the item is listed only when both
        // are, so the drawing never meets an item with half its data.
        appended = AppendVertices(build, item) && AppendIndices(build, item);
        if (appended) items.push_back(item);
    }
    // What is added here is zeroed below, so the sum of set total and gathered count stays the
    // same: a flush makes room in an item, not in the set.
    build.setVertices += build.vertexCount;
    build.setIndices += build.indexCount;
    build.vertexCount = 0;
    build.indexCount = 0;
    return appended;
}

// ---------------------------------------------------------------------------------------------
// Ribbons

void CRoadRender::BuildTileMesh(SBuild& build, SRoadTile& tile) {
    if (tile.groups.empty()) return;
    // 1. Scratch; without it the tile builds nothing this time.
    void* vertices = GameHeapAlloc(16, kTileScratchVertexBytes);
    void* indices = GameHeapAlloc(16, kTileScratchIndexBytes);
    if (vertices != nullptr && indices != nullptr) {
        build.vertices = static_cast<SRoadVertex*>(vertices);
        build.indices = static_cast<std::uint16_t*>(indices);
        build.vertexCapacity = kTileScratchVertexBytes / static_cast<std::uint32_t>(sizeof(SRoadVertex));
        build.indexCapacity = kTileScratchIndexBytes / 2;
        build.vertexCount = 0;
        build.indexCount = 0;
        const CRoadData& road = *roadData_;
        // 2 and 3. One strip per group, the gathered groups closed into an item past 50,000
        // vertices. A group that does not fit beside the ones gathered gets an item of its own; one
        // that fits no item, or not in the set, is left out.
        for (const std::uint16_t g : tile.groups) {
            if (g >= road.groups.size()) continue;
            const SPointGroup& group = road.groups[g];
            // A single point has no direction, and BuildGroup reads the second point before its
            // loop starts.
            if (group.pointCount < 2 || group.points == nullptr) continue;
            const auto found = road.rangesByGroup.find(g);
            const std::vector<SPointRange>* hidden = found != road.rangesByGroup.end() ? &found->second : nullptr;
            EFit fit = BuildGroup(build, group, hidden);
            // After the flush the scratch is empty, and from an empty scratch BuildGroup answers
            // only Built or Dropped, so one more try is enough.
            if (fit == EFit::AfterFlush) {
                (void)Flush(build, tile.items);
                fit = BuildGroup(build, group, hidden);
            }
            if (fit != EFit::Built) ++build.dropped;
            // Tested once the group is in, so an item may end above the mark: 49,900 gathered
            // vertices and a fully shown group of 100 points close it at 50,100.
            if (build.vertexCount > kFlushVertices) (void)Flush(build, tile.items);
        }
        (void)Flush(build, tile.items);
    }
    // 4.
    GameHeapFree(vertices);
    GameHeapFree(indices);
    build.vertices = nullptr;
    build.indices = nullptr;
}

// Appends one group as a triangle strip, a left and a right vertex for each shown point. The item
// and set limits are checked after writing; AfterFlush asks the caller to flush and call again,
// Dropped says that would not help.
CRoadRender::EFit CRoadRender::BuildGroup(SBuild& build, const SPointGroup& group, const std::vector<SPointRange>* hidden) {
    const std::uint32_t n = group.pointCount;
    // The most a group writes: two vertices a point, four indices a pair with its restart.
    if (2 * n > build.vertexCapacity || 4 * n > build.indexCapacity) return EFit::Dropped;
    if (build.vertexCount + 2 * n > build.vertexCapacity || build.indexCount + 4 * n > build.indexCapacity) {
        return EFit::AfterFlush;
    }
    const std::uint32_t startVertices = build.vertexCount;
    const std::uint32_t startIndices = build.indexCount;
    const float width = currentWidth_;
    const float half = width * 0.5f;
    // With the factor 0.15 and a width of 150 this is 0.0015 a unit, so the coordinate grows by 1
    // over about 667 units. A wider road stretches it in step; the floor of 0.5 keeps a zero width
    // from dividing.
    const float alongScale = alongFactor_ * 1.5f / std::max(width, 0.5f);
    // Both bounds are open: a hidden range from 3 to 7 leaves out points 4, 5 and 6, while 3 still
    // ends the strip before it and 7 begins the next.
    const auto inside = [hidden](std::uint32_t j) {
        return hidden != nullptr &&
               std::any_of(hidden->begin(), hidden->end(), [j](const SPointRange& r) { return r.first < j && j < r.end; });
    };
    const auto atEnd = [hidden](std::uint32_t j) {
        return hidden != nullptr &&
               std::any_of(hidden->begin(), hidden->end(), [j](const SPointRange& r) { return r.end == j; });
    };
    const SCurvePoint* p = group.points;
    float along = 0.0f;
    bool firstPair = true;
    bool lastOnWater = false;
    SXZ previous{p[1].x - p[0].x, p[1].z - p[0].z};
    for (std::uint32_t j = 0; j < n; ++j) {
        // The way on to the next point (the last point keeps the one before), smoothed with the
        // way in after the first point.
        const SXZ current = j + 1 < n ? SXZ{p[j + 1].x - p[j].x, p[j + 1].z - p[j].z} : previous;
        // At a bend this turns the cross-line halfway: in by (10, 0) and out by (0, 10) gives (5,
        // 5).
        const SXZ d = j > 0 ? SXZ{(previous.x + current.x) * 0.5f, (previous.z + current.z) * 0.5f} : current;
        previous = current;
        // The skip comes after previous has moved on, so the first point behind a gap is smoothed
        // with the segment that really leads to it.
        if (inside(j)) continue;
        const SXZ side = Normalised(d.z, -d.x);
        const float lx = p[j].x - half * side.x;
        const float lz = p[j].z - half * side.z;
        const float rx = p[j].x + half * side.x;
        const float rz = p[j].z + half * side.z;
        float yl = GroundHeight(lx, lz);
        float yr = GroundHeight(rx, rz);
        const float yp = GroundHeight(p[j].x, p[j].z);
        // A ribbon across a crest is lifted so that its middle does not sink into the ground.
        const float excess = yp - (yl + yr) * 0.5f;
        if (excess > 0.0f) {
            yl += excess;
            yr += excess;
        }
        int kind = kGroundLand;
        // The middle point alone decides on water; each bank then takes the higher of its own
        // ground and water. Water goes before the dark flag.
        if (WaterHeight(p[j].x, p[j].z) > yp) {
            kind = kGroundWater;
            yl = std::max(yl, WaterHeight(lx, lz));
            yr = std::max(yr, WaterHeight(rx, rz));
        } else if (CellMarked(p[j].x, p[j].z)) {
            kind = kGroundDark;
        }
        const bool onWater = kind == kGroundWater;
        const std::uint32_t l = build.vertexCount;
        // A new strip at the group's first pair, after a hidden range and where the road passes
        // between land and water.
        const bool restart = l >= 2 && build.indexCount > 0 && (firstPair || atEnd(j) || onWater != lastOnWater);
        const std::uint16_t alongHalf = FloatToHalf(along);
        const auto vertex = [&](float x, float y, float z, float across) {
            SRoadVertex& v = build.vertices[build.vertexCount++];
            v.position[0] = x;
            v.position[1] = y;
            v.position[2] = z;
            v.map[0] = onWater ? 0.0f : x * 0.001f;
            v.map[1] = onWater ? 0.0f : z * 0.001f;
            v.strip[0] = FloatToHalf(across);
            v.strip[1] = alongHalf;
            v.colour = kSegmentColours[kind];
        };
        vertex(lx, yl, lz, 0.0f);
        vertex(rx, yr, rz, 0.5f);
        // The repeated indices make triangles without area, so strips join unseen. After a
        // two-point group (1, 0, 3, 2) the next one, at vertex 4, adds 2, 5 and then 5, 4. Two
        // extra indices are an even number, which keeps the winding. The first pair in the scratch
        // has no index to repeat.
        if (restart) {
            const std::uint16_t last = build.indices[build.indexCount - 1];
            build.indices[build.indexCount++] = last;
            build.Index(l + 1);
        }
        build.Index(l + 1);
        build.Index(l);
        firstPair = false;
        lastOnWater = onWater;
        // Added after the vertices, so the next point carries the distance up to itself. Hidden
        // points do not reach this line and add nothing.
        along += std::sqrt(current.x * current.x + current.z * current.z) * alongScale;
    }
    // A group past what one draw names, or what the set holds, is taken back whole.
    const bool overSet = build.setVertices + build.vertexCount > kRoadSetVertices ||
                         build.setIndices + build.indexCount > kRoadSetIndices;
    const bool overItem = build.vertexCount > kRoadItemVertices;
    if (!overSet && !overItem) return EFit::Built;
    // Setting the counts back undoes the group, as later writes go over its data. Past the item
    // limit another try helps only if other groups were ahead of it; past the set limit a flush
    // gains nothing.
    build.vertexCount = startVertices;
    build.indexCount = startIndices;
    return !overSet && startVertices != 0 ? EFit::AfterFlush : EFit::Dropped;
}

// ---------------------------------------------------------------------------------------------
// Junctions

void CRoadRender::BuildJunctions(SBuild& build) {
    std::vector<SRoadDrawItem>& items = junctions_[build.set];
    // 1.
    ClearMeshes(items);
    void* vertices = GameHeapAlloc(16, kJunctionScratchVertexBytes);
    void* indices = GameHeapAlloc(16, kJunctionScratchIndexBytes);
    if (vertices != nullptr && indices != nullptr) {
        build.vertices = static_cast<SRoadVertex*>(vertices);
        build.indices = static_cast<std::uint16_t*>(indices);
        build.vertexCapacity = kJunctionScratchVertexBytes / static_cast<std::uint32_t>(sizeof(SRoadVertex));
        build.indexCapacity = kJunctionScratchIndexBytes / 2;
        build.vertexCount = 0;
        build.indexCount = 0;
        const CRoadData& road = *roadData_;
        struct SEnd {
            SCurvePoint point;
            float lx, ly, lz;
            float rx, ry, rz;
        };
        std::array<SEnd, kMaxJunctionEnds> ends{};
        // 2.
        for (const SCurve& curve : road.curves) {
            if (curve.refCount < 3 || curve.refs == nullptr) continue;
            const float cx = std::bit_cast<float>(curve.values[0]);
            const float cz = std::bit_cast<float>(curve.values[2]);
            float cy = GroundHeight(cx, cz);
            const float water = WaterHeight(cx, cz);
            const bool overWater = water > cy;
            if (overWater) cy = water;
            // The ends whose road is shown up to the junction, at most seven.
            std::uint32_t count = 0;
            for (std::uint32_t k = 0; k < curve.refCount && count < kMaxJunctionEnds; ++k) {
                // A reference packs a group index with a flag for the end that touches the
                // junction: the last point when set, the first when clear.
                const std::uint32_t g = curve.refs[k] & kCurveRefGroupMask;
                const bool lastEnd = (curve.refs[k] & kCurveRefFlag) != 0;
                if (g >= road.groups.size()) continue;
                const SPointGroup& group = road.groups[g];
                if (group.pointCount < 2 || group.points == nullptr) continue;
                const std::uint32_t n = group.pointCount;
                if (const auto found = road.rangesByGroup.find(g); found != road.rangesByGroup.end() && !found->second.empty()) {
                    // Only the first and the last range are looked at, so the list has to be in
                    // ascending order. A range reaching the touching end means the road is hidden
                    // there and gives the patch no corner.
                    if (!lastEnd && found->second.front().first == 0) continue;
                    if (lastEnd && found->second.back().end == n - 1) continue;
                }
                const SCurvePoint& at = group.points[lastEnd ? n - 1 : 0];
                const SCurvePoint& inward = group.points[lastEnd ? n - 2 : 1];
                // The direction leads away from the junction, so l and r are swapped against a
                // ribbon that starts here. At (0, 0) with the next point at (0, 100) and a width
                // of 225, l has x = 112.5 and r has -112.5.
                const SXZ side = Normalised(inward.z - at.z, -(inward.x - at.x));
                const float half = WidthOf(at) * 0.5f;
                SEnd& end = ends[count++];
                end.point = at;
                end.lx = at.x + half * side.x;
                end.lz = at.z + half * side.z;
                end.rx = at.x - half * side.x;
                end.rz = at.z - half * side.z;
                end.ly = GroundHeight(end.lx, end.lz);
                end.ry = GroundHeight(end.rx, end.rz);
                const float excess = GroundHeight(at.x, at.z) - (end.ly + end.ry) * 0.5f;
                if (excess > 0.0f) {
                    end.ly += excess;
                    end.ry += excess;
                }
            }
            // One end alone has no neighbour to span to. The test for three counts every
            // reference, so a junction of three with one hidden road still gets a patch from the
            // other two.
            if (count < 2) continue;
            // A junction that does not fit beside the ones gathered closes them first; one past
            // what the set holds is left out.
            const std::uint32_t needed = 6 * count;
            if (build.vertexCount + needed > build.vertexCapacity) (void)Flush(build, items);
            if (needed > build.vertexCapacity || build.setVertices + build.vertexCount + needed > kRoadSetVertices ||
                build.setIndices + build.indexCount + needed > kRoadSetIndices) {
                ++build.dropped;
                continue;
            }
            const bool centreDark = CellMarked(cx, cz);
            for (std::uint32_t k = 0; k < count; ++k) {
                const SEnd& end = ends[k];
                // The modulo takes the last end back to the first and closes the ring. Ends keep
                // the order of curve.refs, so the wedges fit only if that order goes round the
                // junction.
                const SEnd& next = ends[(k + 1) % count];
                int kind = kGroundLand;
                if (overWater) {
                    kind = kGroundWater;
                } else if (centreDark || CellMarked(end.point.x, end.point.z)) {
                    kind = kGroundDark;
                }
                const auto vertex = [&](float x, float y, float z, float u, float v) {
                    // Index and vertex run together and no vertex is shared: the left corner of
                    // next has the coordinate (0.5, 0.25) in this end's second triangle but (0, 0)
                    // in its own first one.
                    build.Index(build.vertexCount);
                    SRoadVertex& out = build.vertices[build.vertexCount++];
                    out.position[0] = x;
                    out.position[1] = y;
                    out.position[2] = z;
                    out.map[0] = overWater ? 0.0f : x * 0.001f;
                    out.map[1] = overWater ? 0.0f : z * 0.001f;
                    out.strip[0] = FloatToHalf(u);
                    out.strip[1] = FloatToHalf(v);
                    out.colour = kJunctionColours[kind];
                };
                // The first triangle covers the mouth of the road, the second the wedge between
                // this end and the next.
                vertex(end.lx, end.ly, end.lz, 0.0f, 0.0f);
                vertex(cx, cy, cz, 0.25f, 0.125f);
                vertex(end.rx, end.ry, end.rz, 0.5f, 0.0f);
                vertex(end.rx, end.ry, end.rz, 0.5f, 0.0f);
                vertex(cx, cy, cz, 0.25f, 0.125f);
                vertex(next.lx, next.ly, next.lz, 0.5f, 0.25f);
            }
            if (build.vertexCount > kFlushVertices) (void)Flush(build, items);
        }
        // 3.
        (void)Flush(build, items);
    }
    GameHeapFree(vertices);
    GameHeapFree(indices);
    build.vertices = nullptr;
    build.indices = nullptr;
}
