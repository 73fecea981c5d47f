// The roads of the land map: the road network's point groups laid on the ground as textured
// ribbons, with a patch where three roads or more meet. The map is cut into 9 x 7 tiles, each with
// its own meshes, drawn only while the ground near it is in view or the camera is high. The roads
// widen as the camera climbs and follow which routes are open, so they are rebuilt while the map
// runs: the worker "ThreadUpdateStream" builds into one of two buffer sets while the main thread
// draws the other, and a finished build is handed over by swapping the two under a lock.
//
// What the worker reads: the level and far flag it was handed when it was signalled, and the road
// network, whose hidden ranges, point widths and block marks the main thread changes only while
// no build runs (it waits for the worker, or keeps the change until the worker reports done).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/worker_threads.h"
#include "stage/core/stage_base.h"

class CCameraCtrl;
class CRoadData;
class CStageDesc;
class CStageResource;
struct SPointGroup;
struct SPointRange;
namespace platform {
class CriticalSection;
}
namespace vhgl {
class CDX9CriticalSection;
class CDX9GraphicsDevice;
class CDX9IndexStream;
class CDX9VertexDeclaration;
class CDX9VertexStream;
class CShader;
struct S_MATRIX;
}  // namespace vhgl

// One vertex of a road ribbon or junction.
struct SRoadVertex {
    float position[3];
    float map[2];            // x and z x 0.001 (0 over water)
    std::uint16_t strip[2];  // halves: across (0 left, 0.5 right), along
    std::uint32_t colour;    // A8R8G8B8
};
static_assert(sizeof(SRoadVertex) == 28, "a road vertex is 28 bytes");

// A mesh in one of the set's streams: counted references to both, the counts, the byte offset of
// its first vertex and its first index.
struct SRoadDrawItem {
    vhgl::CDX9VertexStream* vertices = nullptr;
    vhgl::CDX9IndexStream* indices = nullptr;
    std::uint32_t vertexCount = 0;
    std::uint32_t indexCount = 0;
    std::uint32_t vertexOffset = 0;
    std::uint32_t firstIndex = 0;
    // The box round its vertices (x, y, z), lifted as the draw lifts the roads: an item wholly
    // outside the view is not drawn.
    float boundsMin[3] = {0.0f, 0.0f, 0.0f};
    float boundsMax[3] = {0.0f, 0.0f, 0.0f};
};

struct SRoadTile {
    std::vector<SRoadDrawItem> items;
    std::vector<std::uint16_t> groups;  // point groups whose ribbons this tile builds
    std::vector<std::uint16_t> routes;  // routes whose widths this tile refreshes
    std::uint8_t visible = 0;
};

inline constexpr std::uint32_t kRoadTileColumns = 9;
inline constexpr std::uint32_t kRoadTileRows = 7;
inline constexpr std::uint32_t kRoadTiles = kRoadTileColumns * kRoadTileRows;
// What one buffer set holds, and what one draw can name with 16-bit indices.
inline constexpr std::uint32_t kRoadSetVertices = 102400;
inline constexpr std::uint32_t kRoadSetIndices = 102400;
inline constexpr std::uint32_t kRoadItemVertices = 65536;
// The level the meshes are built for while the camera is far.
inline constexpr int kRoadFarLevel = 6;

// The road width of a zoom level (the level's base alone while far; the far level's 80 at level 6).
[[nodiscard]] float RoadWidthForLevel(int level, bool far);
// The tile index (column + 9 x row) of a world point; -1 left of or above the map, or past its
// ninth column or seventh row.
[[nodiscard]] int RoadTileOf(float x, float z, float tileWidth, float tileDepth);
// The tile holding most of the group's points: ties go to the lower index, a group with none
// inside the map gives 0. Points outside the 63 tiles are not counted.
[[nodiscard]] std::uint32_t FindMajorityTile(const SPointGroup& group, float tileWidth, float tileDepth);
// The worker's job: a build on the renderer that started the worker, then ready set.
void UpdateStreamJob();

class CRoadRender : public CStageBase {
public:
    CRoadRender();
    virtual ~CRoadRender();

    // The stage's set-up: the pointers kept, the declaration and the four streams made, the worker
    // started (it waits for the first build's signal). True.
    bool StartStreamUpdateThread(CStageDesc& desc, CStageResource& resources, CRoadData& roadData);
    // After the object file is read: each tile's point groups and routes.
    void AssignTiles();
    // After the object file is read, and when the land map returns: each route's road shown or
    // hidden and its width applied.
    void UpdateRouteVisibility();
    // The strategy frame's set-up job: the first build on the calling thread, then the worker's.
    void InitialBuild();
    // Once a frame on the land map (main thread): the level, the hand-over and the tiles' visibility.
    void Update();
    // The stage's main pass on the land map. With the view's view-projection, a mesh whose box lies
    // wholly outside the view is left out (nothing of it would show).
    void Draw(vhgl::CDX9GraphicsDevice* device, const vhgl::S_MATRIX* viewProjection = nullptr);
    // The whole build into the build set, on the calling thread once a running build has ended,
    // handed to the drawing at the next frame (the device's reset).
    void Rebuild();
    // The worker stopped, then every mesh and stream let go.
    void Release();

    // A route's points take the width of the level; with mark, the blocks whose width changed are
    // marked for a rebuild. A route without a record is ignored.
    void SetSegmentWidth(std::uint32_t route, bool mark);

    // What the draw and the checks read.
    [[nodiscard]] int Level() const { return level_; }
    [[nodiscard]] bool Far() const { return far_; }
    [[nodiscard]] float CurrentWidth() const { return currentWidth_; }
    [[nodiscard]] int DrawIndex() const;
    [[nodiscard]] int BuildIndex() const;
    [[nodiscard]] bool ReadyPending() const;
    [[nodiscard]] const SRoadTile& Tile(std::uint32_t set, std::uint32_t tile) const { return tiles_[set & 1][tile]; }
    [[nodiscard]] const std::vector<SRoadDrawItem>& JunctionItems(std::uint32_t set) const { return junctions_[set & 1]; }
    [[nodiscard]] float TileWidth() const { return tileWidth_; }
    [[nodiscard]] float TileDepth() const { return tileDepth_; }
    // The draw set holds at least one mesh.
    [[nodiscard]] bool HasDrawMeshes() const;
    // How many builds have ended, and how many groups and junctions the last one left out for want
    // of room in its set or in a draw.
    [[nodiscard]] std::uint32_t BuildCount() const;
    [[nodiscard]] std::uint32_t DroppedLastBuild() const;
    [[nodiscard]] bool WorkerBusy();
    // Waits until a running build has ended.
    void WaitForBuild();
    [[nodiscard]] const vhgl::CDX9VertexStream* VertexStream(std::uint32_t set) const { return vertexStreams_[set & 1]; }

private:
    // What a build works from: handed to it before it starts.
    struct SBuildInput {
        int level = kRoadFarLevel;
        bool far = true;
    };
    // A build under way: its set, the scratch, the counts of the item being gathered.
    struct SBuild;

    void BuildSet(const SBuildInput& input);
    void SetSegmentWidthFor(std::uint32_t route, bool mark, const SBuildInput& input);
    void BuildTileMesh(SBuild& build, SRoadTile& tile);
    // Whether a group's strip went into the scratch, must wait for the gathered groups to close,
    // or fits no draw or no room left in the set.
    enum class EFit : std::uint8_t { Built, AfterFlush, Dropped };
    EFit BuildGroup(SBuild& build, const SPointGroup& group, const std::vector<SPointRange>* hidden);
    void BuildJunctions(SBuild& build);
    // The gathered scratch into the set's streams as one item; false when it does not fit.
    bool Flush(SBuild& build, std::vector<SRoadDrawItem>& items);
    bool AppendVertices(SBuild& build, SRoadDrawItem& item);
    bool AppendIndices(SBuild& build, SRoadDrawItem& item);
    void DrawMeshes(vhgl::CDX9GraphicsDevice* device, vhgl::CShader* shader, const vhgl::S_MATRIX* viewProjection);
    static void ClearMeshes(std::vector<SRoadDrawItem>& items);
    void ClearTileBlockMarks();
    [[nodiscard]] float GroundHeight(float x, float z) const;
    [[nodiscard]] float WaterHeight(float x, float z) const;
    [[nodiscard]] bool CellMarked(float x, float z) const;
    void ReleaseDevice();
    [[nodiscard]] platform::CriticalSection& HandOverSection() const;

    friend void UpdateStreamJob();

    CStageDesc* desc_ = nullptr;
    CStageResource* resources_ = nullptr;
    CRoadData* roadData_ = nullptr;
    const CCameraCtrl* camera_ = nullptr;
    float currentWidth_ = 0.0f;
    vhgl::CDX9VertexDeclaration* declaration_ = nullptr;
    std::array<std::vector<SRoadDrawItem>, 2> junctions_;
    float tileWidth_ = 0.0f;
    float tileDepth_ = 0.0f;
    std::array<std::array<SRoadTile, kRoadTiles>, 2> tiles_;
    float alongFactor_ = 0.15f;
    bool far_ = true;
    int level_ = kRoadFarLevel;
    std::array<vhgl::CDX9VertexStream*, 2> vertexStreams_{};
    std::array<vhgl::CDX9IndexStream*, 2> indexStreams_{};
    std::uint32_t vertexWriteOffset_ = 0;
    std::uint32_t indexWriteOffset_ = 0;
    CWorkerThread worker_;
    SBuildInput jobInput_;
    // A zoom change seen while a build ran: the block marks it clears wait for the build's end.
    bool pendingMarkClear_ = false;
    bool setUp_ = false;

    // The hand-over, guarded by its lock.
    vhgl::CDX9CriticalSection* handOverLock_ = nullptr;
    int drawIndex_ = 0;
    int buildIndex_ = 1;
    bool ready_ = false;
    std::uint32_t builds_ = 0;
    std::uint32_t dropped_ = 0;
};
