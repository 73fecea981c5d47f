/*
 * Keeps the map's roads in two sets of draw items and streams, one on show while the other is
 * built. StartStreamUpdateThread makes the streams and the worker, AssignTiles sorts groups and
 * routes into tiles, and InitialBuild, which needs both, builds first. Update follows the camera:
 * a new zoom level starts a build through UpdateStreamJob, and a finished one, told by ready_, is
 * swapped in by flipping both set indices. Those indices, ready_ and the build counters are
 * guarded by HandOverSection. Draw sets the states, and DrawMeshes sends the tiles marked visible,
 * then the junctions.
 */
#include "stage/scenery/road_render.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/device/vertex_decl.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/vertex_input.h"
#include "engine/system/math_types.h"
#include "engine/system/system.h"
#include "march/route.h"
#include "platform/sync.h"
#include "render/scene_shader.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/shader_input.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "stage/scenery/curve_web.h"
#include "stage/scenery/stage_resource.h"
#include "stage/scenery/stage_shaders.h"
#include "stage/terrain/stage_desc.h"

namespace {

constexpr int kRoadShaderKind = 5;
constexpr std::uint32_t kRoadStripCode = 4;
constexpr std::uint32_t kRoadListCode = 3;
constexpr std::uint32_t kRoadAlphaGreater = 4;
constexpr std::uint32_t kRoadMaterialFlags = 0x122;
// Drawing adds this height through the world matrix, and DrawMeshes adds it again to the boxes it
// tests. The built vertices do not contain it, so both places have to use the same value.
constexpr float kRoadLift = 10.0f;

// The offsets 0, 12, 20 and 24 have to match position, map, strip and colour in SRoadVertex, whose
// size is the stride DrawMeshes passes. A change to the vertex needs a change here.
const vhgl::S_DX9_VERTEX_ELEMENT kRoadElements[] = {
    {0, 0, vhgl::kElementFloat3, 0, vhgl::kUsagePosition, 0},
    {0, 12, vhgl::kElementFloat2, 0, vhgl::kUsageTexCoord, 0},
    {0, 20, vhgl::kElementHalf2, 0, vhgl::kUsageTexCoord, 1},
    {0, 24, vhgl::kElementColor, 0, vhgl::kUsageColor, 0},
};

// The position and the ribbon's coordinate.
const vhgl::S_VERTEX_INPUT& RoadInput() {
    static const vhgl::S_VERTEX_INPUT input = MakeVertexInput(2, 1, {{0, 0, 1, 2, 3, 0}, {20, 2, 128, 0, 0, 0}});
    return input;
}

// The renderer whose worker runs UpdateStreamJob.
CRoadRender* gWorkerRenderer = nullptr;
// Stands in for the hand-over lock when the system can make none.
platform::CriticalSection gFallbackHandOver;

}  // namespace

// Both threads have to take the same section, so handOverLock_ may change only while the worker is
// stopped. StartStreamUpdateThread and Release stop it first for that reason.
platform::CriticalSection& CRoadRender::HandOverSection() const {
    return handOverLock_ != nullptr ? handOverLock_->Section() : gFallbackHandOver;
}

// The road grows with the camera's height so that it stays readable: level 0 gives 150 * 1.5 =
// 225, level 4 gives 1,200 and level 5 gives 80 * 20 = 1,600. With far set the factor is left out,
// and levels outside 0 to 6 are clamped.
float RoadWidthForLevel(int level, bool far) {
    constexpr std::array<float, 7> kBase = {150, 150, 150, 150, 150, 80, 80};
    constexpr std::array<float, 6> kFactor = {1.5f, 2.0f, 2.5f, 3.0f, 8.0f, 20.0f};
    // Level 6 without far (the camera moving in from the highest level) keeps the far width.
    const auto row = static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(kBase.size()) - 1));
    if (far || row >= kFactor.size()) return kBase[row];
    return kBase[row] * kFactor[row];
}

// Gives the tile's index, row after row, or -1 off the map or without a tile size. With tiles of
// 1,000 by 1,000, the point (2500, 1200) is in column 2 of row 1, so its index is the number of
// columns plus 2.
int RoadTileOf(float x, float z, float tileWidth, float tileDepth) {
    if (!(tileWidth > 0.0f) || !(tileDepth > 0.0f)) return -1;
    const float column = std::trunc(x / tileWidth);
    const float row = std::trunc(z / tileDepth);
    // The negated tests turn a NaN away too; a point just left of or above the map truncates to 0
    // but lies outside it.
    if (!(x >= 0.0f) || !(z >= 0.0f) || column >= static_cast<float>(kRoadTileColumns) ||
        row >= static_cast<float>(kRoadTileRows)) {
        return -1;
    }
    return static_cast<int>(column) + static_cast<int>(kRoadTileColumns) * static_cast<int>(row);
}

// Counts the group's points in each tile and takes the fullest. Points off the map do not count.
// The strict comparison gives a tie to the lower index, and a group without a point on the map
// goes to tile 0, so the result can always be used as an index.
std::uint32_t FindMajorityTile(const SPointGroup& group, float tileWidth, float tileDepth) {
    std::array<std::uint32_t, kRoadTiles> counts{};
    for (std::uint32_t i = 0; i < group.pointCount && group.points != nullptr; ++i) {
        const int tile = RoadTileOf(group.points[i].x, group.points[i].z, tileWidth, tileDepth);
        if (tile >= 0) ++counts[static_cast<std::size_t>(tile)];
    }
    std::uint32_t best = 0;
    for (std::uint32_t t = 1; t < kRoadTiles; ++t) {
        if (counts[t] > counts[best]) best = t;
    }
    return best;
}

// The worker's job, also called directly when there is no thread. ready_ is raised only after
// BuildSet has returned; raised earlier, Update could put a half-written set on show. The lock is
// not held during the build, so the drawing does not wait for it.
void UpdateStreamJob() {
    CRoadRender* render = gWorkerRenderer;
    if (render == nullptr) return;
    render->BuildSet(render->jobInput_);
    platform::CriticalSectionGuard guard(render->HandOverSection());
    render->ready_ = true;
}

// ---------------------------------------------------------------------------------------------
// Life

CRoadRender::CRoadRender() = default;

// The worker goes first, since a running build still writes the tiles and junctions that are
// cleared below.
CRoadRender::~CRoadRender() {
    StopWorker(worker_);
    if (gWorkerRenderer == this) gWorkerRenderer = nullptr;
    for (auto& set : tiles_) {
        for (SRoadTile& tile : set) ClearMeshes(tile.items);
    }
    for (auto& items : junctions_) ClearMeshes(items);
}

// May be called again: the old worker is stopped and the old streams are released before anything
// new is made. It returns true even without a device; the streams are then null, the appends fail
// and Draw returns early.
bool CRoadRender::StartStreamUpdateThread(CStageDesc& desc, CStageResource& resources, CRoadData& roadData) {
    NoteStageStep("CRoadRender::StartStreamUpdateThread");
    StopWorker(worker_);
    ReleaseDevice();
    desc_ = &desc;
    resources_ = &resources;
    roadData_ = &roadData;
    // The roads follow the map camera's zoom.
    camera_ = &GetStage().cameraCtrl;
    // Starts as if the camera were at its highest, so an Update with far set sees no change of
    // level until the camera comes down.
    level_ = kRoadFarLevel;
    far_ = true;
    alongFactor_ = 0.15f;
    if (vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice(); device != nullptr) {
        declaration_ = device->GetVertexDeclaration(kRoadElements, static_cast<std::uint32_t>(std::size(kRoadElements)));
        // Each set has a vertex and an index stream of full size, so a build can fill one pair
        // while the items on show still point into the other.
        for (std::uint32_t set = 0; set < 2; ++set) {
            vertexStreams_[set] = device->CreateVertexStream(nullptr, kRoadSetVertices * sizeof(SRoadVertex),
                                                             vhgl::MakeStreamUsage(vhgl::kStreamKindDynamic, 0));
            indexStreams_[set] = device->CreateIndexStream(nullptr, kRoadSetIndices * 2, vhgl::kIndexFormat16,
                                                           vhgl::MakeStreamUsage(vhgl::kStreamKindDynamic, 0));
        }
    }
    vertexWriteOffset_ = 0;
    indexWriteOffset_ = 0;
    // A lock left from an earlier start is kept; a second one is not made.
    if (vhgl::CDX9System* system = vhgl::GetSystem(); system != nullptr && handOverLock_ == nullptr) {
        handOverLock_ = system->CreateCriticalSection();
    }
    {
        platform::CriticalSectionGuard guard(HandOverSection());
        // The two indices must differ. Update flips both with an exclusive or by 1, so a start of
        // 0 and 1 keeps them apart from then on.
        drawIndex_ = 0;
        buildIndex_ = 1;
        ready_ = false;
        builds_ = 0;
        dropped_ = 0;
    }
    pendingMarkClear_ = false;
    // Set before the worker starts, because UpdateStreamJob has no argument and does nothing while
    // this is null. There is one such pointer, so the job can serve one renderer at a time.
    gWorkerRenderer = this;
    // Without a system object there is no thread: the builds then run on the main thread.
    (void)StartWorker(worker_, WorkerKind::ThreadUpdateStream, &UpdateStreamJob);
    setUp_ = true;
    return true;
}

// Gives back what belongs to the device but keeps each tile's groups and routes. It touches both
// sets, so no build may be running. The items go before the streams because they point to them
// without a reference of their own.
void CRoadRender::ReleaseDevice() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    for (auto& set : tiles_) {
        for (SRoadTile& tile : set) ClearMeshes(tile.items);
    }
    for (auto& items : junctions_) ClearMeshes(items);
    if (declaration_ != nullptr && device != nullptr) (void)device->ReleaseDeviceResource(declaration_);
    declaration_ = nullptr;
    for (vhgl::CDX9VertexStream*& stream : vertexStreams_) {
        if (stream != nullptr) stream->Release();
        stream = nullptr;
    }
    for (vhgl::CDX9IndexStream*& stream : indexStreams_) {
        if (stream != nullptr) stream->Release();
        stream = nullptr;
    }
}

// The worker is stopped before its lock and streams go away. Unlike ReleaseDevice this also
// empties the tiles' group and route lists, so AssignTiles has to run again before the next build.
void CRoadRender::Release() {
    StopWorker(worker_);
    if (gWorkerRenderer == this) gWorkerRenderer = nullptr;
    if (handOverLock_ != nullptr) handOverLock_->Release();
    handOverLock_ = nullptr;
    ReleaseDevice();
    for (auto& set : tiles_) {
        for (SRoadTile& tile : set) tile = SRoadTile{};
    }
    pendingMarkClear_ = false;
    if (setUp_) NoteStageStep("CRoadRender::Release");
    setUp_ = false;
}

// Emptying the list is enough: an item owns nothing, and the streams it names belong to the set.
void CRoadRender::ClearMeshes(std::vector<SRoadDrawItem>& items) { items.clear(); }

// Without a thread the build runs inside the call that starts it, so the answer is then false.
bool CRoadRender::WorkerBusy() { return worker_.HasThread() && !IsWorkerDone(worker_); }

void CRoadRender::WaitForBuild() {
    if (worker_.HasThread()) WaitForWorker(worker_);
}

// Like the getters below, returns a copy taken under the lock; the value may be out of date as
// soon as the lock is let go.
int CRoadRender::DrawIndex() const {
    platform::CriticalSectionGuard guard(HandOverSection());
    return drawIndex_;
}
int CRoadRender::BuildIndex() const {
    platform::CriticalSectionGuard guard(HandOverSection());
    return buildIndex_;
}
bool CRoadRender::ReadyPending() const {
    platform::CriticalSectionGuard guard(HandOverSection());
    return ready_;
}
std::uint32_t CRoadRender::BuildCount() const {
    platform::CriticalSectionGuard guard(HandOverSection());
    return builds_;
}
std::uint32_t CRoadRender::DroppedLastBuild() const {
    platform::CriticalSectionGuard guard(HandOverSection());
    return dropped_;
}

// Asks whether the set on show holds anything at all. The tiles' visible flags are not looked at.
bool CRoadRender::HasDrawMeshes() const {
    const std::uint32_t set = static_cast<std::uint32_t>(DrawIndex());
    if (!junctions_[set].empty()) return true;
    return std::any_of(tiles_[set].begin(), tiles_[set].end(), [](const SRoadTile& t) { return !t.items.empty(); });
}

// ---------------------------------------------------------------------------------------------
// Tiles and routes

void CRoadRender::AssignTiles() {
    // Fills both sets with the same lists and drops their meshes, so nothing is drawn until a
    // build has been swapped in. A running build walks these lists, hence the wait before they are
    // replaced.
    if (desc_ == nullptr || roadData_ == nullptr) return;
    WaitForBuild();
    tileWidth_ = static_cast<float>(desc_->cellsX) * desc_->cellWidth / static_cast<float>(kRoadTileColumns);
    tileDepth_ = static_cast<float>(desc_->cellsZ) * desc_->cellDepth / static_cast<float>(kRoadTileRows);
    const CRoadData& road = *roadData_;
    CRouteAll& routes = GetRouteAll();
    for (auto& set : tiles_) {
        for (SRoadTile& tile : set) tile = SRoadTile{};
        const auto groupEnd = std::min<std::size_t>(road.firstEmptyGroup, road.groups.size());
        for (std::size_t g = 0; g < groupEnd; ++g) {
            const SPointGroup& group = road.groups[g];
            // A group goes into the tile with most of its points and into those of its two end
            // points, so a road across a tile border still shows when only one end's tile is
            // visible. Its ribbon is then built once for each of these tiles.
            std::array<int, 3> tiles = {static_cast<int>(FindMajorityTile(group, tileWidth_, tileDepth_)), -1, -1};
            if (group.pointCount != 0 && group.points != nullptr) {
                const SCurvePoint& first = group.points[0];
                const SCurvePoint& last = group.points[group.pointCount - 1];
                tiles[1] = RoadTileOf(first.x, first.z, tileWidth_, tileDepth_);
                tiles[2] = RoadTileOf(last.x, last.z, tileWidth_, tileDepth_);
            }
            // A group whose tiles coincide is listed, and built, once in that tile.
            for (std::size_t k = 0; k < tiles.size(); ++k) {
                const int t = tiles[k];
                // Looks among the earlier entries only: {5, 2, 5} lists the group in tiles 5 and
                // 2, and {5, 5, -1} in tile 5 alone.
                if (t < 0 || std::find(tiles.begin(), tiles.begin() + static_cast<std::ptrdiff_t>(k), t) !=
                                 tiles.begin() + static_cast<std::ptrdiff_t>(k)) {
                    continue;
                }
                set[static_cast<std::size_t>(t)].groups.push_back(static_cast<std::uint16_t>(g));
            }
        }
        for (std::uint32_t r = 0; r < CRouteAll::kCount && r < road.routeRanges.size(); ++r) {
            const CRouteData* route = routes.At(r);
            // Closed routes are left out here, so BuildSet does not refresh their widths;
            // UpdateRouteVisibility still does.
            if (route == nullptr || !route->HasEnds() || (route->Flags() & CRouteData::kClosed) != 0) continue;
            const std::uint16_t g = road.routeRanges[r].group;
            if (g >= road.groups.size()) continue;
            set[FindMajorityTile(road.groups[g], tileWidth_, tileDepth_)].routes.push_back(static_cast<std::uint16_t>(r));
        }
    }
}

void CRoadRender::UpdateRouteVisibility() {
    if (roadData_ == nullptr) return;
    // The ranges, widths and block marks change only while no build reads them.
    WaitForBuild();
    CRoadData& road = *roadData_;
    CRouteAll& routes = GetRouteAll();
    for (std::uint32_t r = 0; r < CRouteAll::kCount; ++r) {
        const CRouteData* route = routes.At(r);
        if (route == nullptr || !route->HasEnds()) continue;
        // Either flag hides the route. Its range is then marked in the group, and BuildGroup
        // leaves out the points inside. No build is started here, so the change shows with the
        // next one.
        const bool hidden = (route->Flags() & (CRouteData::kRestricted | CRouteData::kClosed)) != 0;
        if (r < road.routeRanges.size()) {
            const SRouteRange& range = road.routeRanges[r];
            if (hidden) {
                road.MarkRange(range.group, range.first, range.last);
            } else {
                road.UnmarkRange(range.group, range.first, range.last);
            }
        }
        SetSegmentWidth(r, true);
    }
}

// For the main thread, at the present level. BuildSet passes its own input to SetSegmentWidthFor
// instead, because Update may change level_ and far_ while the worker builds.
void CRoadRender::SetSegmentWidth(std::uint32_t route, bool mark) {
    SetSegmentWidthFor(route, mark, SBuildInput{level_, far_});
}

// Writes the level's width into every point of the route's range, the last point included and held
// within the group. With mark set, it also marks the block of each point whose width changes.
void CRoadRender::SetSegmentWidthFor(std::uint32_t route, bool mark, const SBuildInput& input) {
    if (roadData_ == nullptr || route >= roadData_->routeRanges.size()) return;
    CRoadData& road = *roadData_;
    const float w = RoadWidthForLevel(input.level, input.far);
    const SRouteRange& range = road.routeRanges[route];
    if (range.group < road.groups.size()) {
        SPointGroup& group = road.groups[range.group];
        const std::uint32_t last = std::min<std::uint32_t>(range.last, group.pointCount == 0 ? 0 : group.pointCount - 1u);
        for (std::uint32_t i = range.first; group.points != nullptr && i < group.pointCount && i <= last; ++i) {
            SCurvePoint& p = group.points[i];
            const std::uint32_t bits = std::bit_cast<std::uint32_t>(w);
            if (mark && p.extra != bits && road.blockMarks != nullptr && road.blockWidth > 0.0f && road.blockDepth > 0.0f) {
                const float bx = std::trunc(p.x / road.blockWidth);
                const float bz = std::trunc(p.z / road.blockDepth);
                if (bx >= 0.0f && bz >= 0.0f && bx < static_cast<float>(road.blocksX) && bz < static_cast<float>(road.blocksZ)) {
                    // One bit a block, row after row: with 64 blocks in x, block (3, 2) is bit
                    // 131, which is bit 3 of byte 16. ClearTileBlockMarks uses the same layout.
                    const auto bit = static_cast<std::uint32_t>(bx) + road.blocksX * static_cast<std::uint32_t>(bz);
                    road.blockMarks[bit / 8] = static_cast<std::uint8_t>(road.blockMarks[bit / 8] | (1u << (bit % 8)));
                }
            }
            p.extra = bits;
        }
    }
    // Set even when the range names no group. The width depends on the level alone, so every route
    // of one build leaves the same value for BuildGroup.
    currentWidth_ = w;
}

// ---------------------------------------------------------------------------------------------
// The builds

void CRoadRender::InitialBuild() {
    if (!setUp_) return;
    if (camera_ != nullptr) {
        far_ = camera_->far;
        level_ = GetZoomLevel(camera_->distance);
    }
    // This direct call leaves ready_ as it was. The job that follows raises it, so the first swap
    // comes with an Update after the job has ended.
    BuildSet(SBuildInput{level_, far_});
    // The job reads jobInput_ without a lock, so it has to be filled before the worker is
    // signalled.
    jobInput_ = SBuildInput{level_, far_};
    if (worker_.HasThread()) {
        SignalWorker(worker_);
    } else {
        UpdateStreamJob();
    }
}

void CRoadRender::Rebuild() {
    if (!setUp_) return;
    // A build still running on the worker uses the same set and write offsets as the one below, so
    // it has to end first.
    WaitForBuild();
    BuildSet(SBuildInput{level_, far_});
    // After a device reset the set on show lies in buffers made anew: the next frame shows this one.
    platform::CriticalSectionGuard guard(HandOverSection());
    ready_ = true;
}

void CRoadRender::ClearTileBlockMarks() {
    if (roadData_ == nullptr || roadData_->blockMarks == nullptr || desc_ == nullptr || desc_->blockCellsX == 0 ||
        desc_->blockCellsZ == 0) {
        return;
    }
    CRoadData& road = *roadData_;
    const std::uint32_t blocksX = desc_->cellsX / desc_->blockCellsX;
    const std::uint32_t blocksZ = desc_->cellsZ / desc_->blockCellsZ;
    const std::uint32_t cw = blocksX / kRoadTileColumns;
    const std::uint32_t ch = blocksZ / kRoadTileRows;
    for (std::uint32_t r = 0; r < kRoadTileRows; ++r) {
        for (std::uint32_t c = 0; c < kRoadTileColumns; ++c) {
            // Each tile covers its own blocks and those of the tiles next to it: with 8 blocks a
            // tile, column 2 runs from block 8 up to but not including 32, and column 0 from 0 to
            // 16. Update uses the same window for visibility.
            const std::uint32_t x0 = c == 0 ? 0 : (c - 1) * cw;
            const std::uint32_t z0 = r == 0 ? 0 : (r - 1) * ch;
            const std::uint32_t x1 = std::min(blocksX, (c + 2) * cw);
            const std::uint32_t z1 = std::min(blocksZ, (r + 2) * ch);
            // The window comes from the stage's block counts, the bits from the road network's, so
            // each loop is held to both.
            for (std::uint32_t z = z0; z < z1 && z < road.blocksZ; ++z) {
                for (std::uint32_t x = x0; x < x1 && x < road.blocksX; ++x) {
                    const std::uint32_t bit = x + road.blocksX * z;
                    road.blockMarks[bit / 8] = static_cast<std::uint8_t>(road.blockMarks[bit / 8] & ~(1u << (bit % 8)));
                }
            }
        }
    }
}

void CRoadRender::Update() {
    if (!setUp_ || desc_ == nullptr) return;
    // 1. The level the meshes should have.
    bool changed = false;
    if (camera_ != nullptr) {
        const int zoom = GetZoomLevel(camera_->distance);
        far_ = camera_->far;
        // While far is set, the level stays at kRoadFarLevel whatever the distance says, so
        // zooming up there starts no build.
        if (far_) {
            changed = level_ != kRoadFarLevel;
            if (changed) level_ = kRoadFarLevel;
        } else if (level_ != zoom) {
            changed = true;
            level_ = zoom;
        }
    }
    // 2. A finished build is handed to the drawing.
    {
        platform::CriticalSectionGuard guard(HandOverSection());
        // Both indices flip in one hold of the lock, from 0 and 1 to 1 and 0, and ready_ is taken
        // back so that one build is swapped in once.
        if (ready_) {
            ready_ = false;
            drawIndex_ ^= 1;
            buildIndex_ ^= 1;
        }
    }
    // 3 and 5. On a change an idle worker builds the new level; the change's clearing of the
    // block marks runs before the build starts, or after the running build has ended. A change
    // seen while a build runs starts no further build.
    const bool busy = WorkerBusy();
    if (changed) pendingMarkClear_ = true;
    if (!busy && pendingMarkClear_) {
        ClearTileBlockMarks();
        pendingMarkClear_ = false;
    }
    if (changed && !busy) {
        jobInput_ = SBuildInput{level_, far_};
        if (worker_.HasThread()) {
            SignalWorker(worker_);
        } else {
            UpdateStreamJob();
        }
    }
    // 4. Which tiles of the draw set show: those near a block in view, or all when the camera is high.
    if (desc_->blockCellsX == 0 || desc_->blockCellsZ == 0) return;
    const int zoom = camera_ != nullptr ? GetZoomLevel(camera_->distance) : kRoadFarLevel;
    const std::uint32_t blocksX = desc_->cellsX / desc_->blockCellsX;
    const std::uint32_t blocksZ = desc_->cellsZ / desc_->blockCellsZ;
    const std::uint32_t cw = blocksX / kRoadTileColumns;
    const std::uint32_t ch = blocksZ / kRoadTileRows;
    // Read after the swap above: the visible flags belong to a set, and a set just put on show
    // still has old ones.
    auto& set = tiles_[static_cast<std::size_t>(DrawIndex())];
    for (std::uint32_t r = 0; r < kRoadTileRows; ++r) {
        for (std::uint32_t c = 0; c < kRoadTileColumns; ++c) {
            const std::uint32_t x0 = c == 0 ? 0 : (c - 1) * cw;
            const std::uint32_t z0 = r == 0 ? 0 : (r - 1) * ch;
            const std::uint32_t x1 = std::min(blocksX, (c + 2) * cw);
            const std::uint32_t z1 = std::min(blocksZ, (r + 2) * ch);
            bool visible = false;
            for (std::uint32_t z = z0; z < z1 && !visible; ++z) {
                for (std::uint32_t x = x0; x < x1 && !visible; ++x) {
                    const std::uint32_t index = z * blocksX + x;
                    // Above zoom level 2 the first block looked at makes the tile visible. At
                    // levels 0 to 2 it takes a block with a detail value below 6, and without
                    // detail data no tile shows.
                    visible = zoom > 2 || (desc_->blockDetail != nullptr && index < desc_->blockCount &&
                                           desc_->blockDetail[index] < 6);
                }
            }
            set[r * kRoadTileColumns + c].visible = visible ? 1 : 0;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CRoadRender::Draw(vhgl::CDX9GraphicsDevice* device, const vhgl::S_MATRIX* viewProjection) {
    // Returns before any device state has been touched, so there is nothing to put back.
    if (device == nullptr || resources_ == nullptr || declaration_ == nullptr) return;
    vhgl::CShader* shader = StageShaderOf(resources_->shaderSlots[kRoadShaderKind]);
    // Without the road shader there is nothing to draw the ribbons with.
    if (shader == nullptr) return;
    (void)SelectStageShaderVariant(shader);
    SelectViewShader(shader);
    (void)shader->SetSkinning(0, 0, 0, 0);
    device->SetVertexDeclaration(declaration_);
    device->SetAlphaTestEnable(1);
    device->SetAlphaBlendEnable(0, 1);
    device->SetAlphaTest(kRoadAlphaGreater, 0);
    // Roads are tested against depth but do not write it, so overlapping ribbons and junction
    // patches do not cut each other off. Writing is turned on again at the end; the alpha states
    // stay as set here.
    device->SetDepthWrite(0);
    // At levels 4 and 5 the depth test is off as well, so ground that rises above a ribbon cannot
    // hide it. The flag is kept in a local so that the test is restored exactly when it was turned
    // off.
    const bool high = level_ == 4 || level_ == 5;
    if (high) device->SetDepthTest(0);
    if (shader->stateManager != nullptr) {
        // The shift stands in the fourth row and moves y alone.
        vhgl::S_MATRIX world{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, kRoadLift, 0, 1}}};
        shader->stateManager->SetShaderMatrixParameter(0, world);
    }
    const float colours[4][4] = {{1, 1, 1, 1}, {0.2f, 0.2f, 0.2f, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    (void)shader->SetMaterialFlags(kRoadMaterialFlags, colours);
    DrawMeshes(device, shader, viewProjection);
    device->SetDepthWrite(1);
    if (high) device->SetDepthTest(1);
}

void CRoadRender::DrawMeshes(vhgl::CDX9GraphicsDevice* device, vhgl::CShader* shader,
                             const vhgl::S_MATRIX* viewProjection) {
    // Read once, so all passes and the junctions draw from the same set.
    const auto set = static_cast<std::size_t>(DrawIndex());
    const auto inView = [viewProjection](const SRoadDrawItem& item) {
        // Without a matrix nothing is culled and each item with data is drawn.
        if (viewProjection == nullptr) return true;
        vhgl::S_VECTOR4 corners[8];
        for (int k = 0; k < 8; ++k) {
            // The bits of k choose the corner: k = 5 takes the greatest x, the least y and the
            // greatest z.
            corners[k] = vhgl::S_VECTOR4{(k & 1) != 0 ? item.boundsMax[0] : item.boundsMin[0],
                                         ((k & 2) != 0 ? item.boundsMax[1] : item.boundsMin[1]) + kRoadLift,
                                         (k & 4) != 0 ? item.boundsMax[2] : item.boundsMin[2], 1.0f};
        }
        return BoxIntersectsFrustum(corners, *viewProjection);
    };
    const auto draw = [&](const SRoadDrawItem& item, std::uint32_t code) {
        if (item.vertices == nullptr || item.indices == nullptr || item.vertexCount == 0 || item.indexCount == 0) return;
        if (!inView(item)) return;
        // The item's byte offset moves the stream to its first vertex. Its indices count from 0,
        // so the base vertex in the draw call below stays 0.
        device->SetVertexStream(0, item.vertices, sizeof(SRoadVertex), item.vertexOffset);
        device->SetIndexStream(item.indices);
        device->DrawIndexed(code, 0, item.vertexCount, item.firstIndex, item.indexCount);
    };
    const std::uint32_t passes = shader->GetPassCount();
    for (std::uint32_t pass = 0; pass < passes; ++pass) {
        // A pass that does not begin is skipped whole, its EndPass included.
        if (!shader->BeginPass(pass)) continue;
        SetShaderInput(shader, RoadInput(), resources_->road, 0);
        (void)shader->Commit();
        for (const SRoadTile& tile : tiles_[set]) {
            if (tile.visible == 0) continue;
            // Tile items were built as strips and junctions as separate triangles, so each needs
            // its own code. Junctions belong to no tile and are held back only by the view test.
            for (const SRoadDrawItem& item : tile.items) draw(item, kRoadStripCode);
        }
        for (const SRoadDrawItem& item : junctions_[set]) draw(item, kRoadListCode);
        shader->EndPass();
    }
    shader->EndPasses();
}
