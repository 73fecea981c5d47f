// The animated grass of a battle stage over the engine's grass scene: which tiles carry grass and
// how dense, the wind and the camera for the grass shader, and the draw when the camera is close.
//
// The scene covers the battle stage with 128 x 128 tiles of 2 x 2 terrain cells. A tile's grass
// comes from the kinds of its four cells (grass cells count, a battle structure's cell cancels
// the tile) and, for a tile all of grass, from how many of its neighbours have grass too; the
// denser kinds of grass are the earlier of the four grass resources. On the land map no tile has
// grass and nothing is drawn.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/system/allocator.h"
#include "stage/core/stage_base.h"

class CStageDesc;
class CStageResource;
namespace vhgl {
class CDX9GraphicsDevice;
class CGust;
class CShader;
namespace grass {
class CGrassElement;
class CScene;
class CWind;
struct S_GRASS_ELEMENT_DESC;
struct S_GRASS_SCENE_PARAMS;
}  // namespace grass
}  // namespace vhgl

// The cell kinds the grass map reads: a grass cell, and the battle structures' cells.
inline constexpr std::uint8_t kGrassCellKind = 3;
inline constexpr std::uint8_t kGrassStructureKindFirst = 16;
inline constexpr std::uint8_t kGrassStructureKindLast = 25;
// At most this many tiles carry grass.
inline constexpr std::uint32_t kGrassTileLimit = 6000;
// The grass's own heap, from the game heap.
inline constexpr std::size_t kGrassHeapBytes = 1572864;
// The scene's blades a block, and its grass resources of two elements each.
inline constexpr std::uint32_t kGrassBladeLimit = 1024;
inline constexpr std::uint32_t kGrassResourceCount = 4;
inline constexpr std::uint32_t kGrassElementsPerResource = 2;
// The atlas grid of the grass texture the resources draw from.
inline constexpr std::uint32_t kGrassAtlasRows = 2;
inline constexpr std::uint32_t kGrassAtlasColumns = 4;
// Nothing is drawn while the eye is this far from the point it looks at, or farther.
inline constexpr float kGrassDrawCutOff = 12000.0f;
// The material word the grass environment is given with.
inline constexpr std::uint32_t kGrassMaterialFlags = 273;

// The scene's settings for a grid of this cell width (a battle stage is 256 cells across).
[[nodiscard]] vhgl::grass::S_GRASS_SCENE_PARAMS GrassSceneParams(float cellWidth);
// The two elements of each of the four resources, the densest resource first.
using GrassResourceTable =
    std::array<std::array<vhgl::grass::S_GRASS_ELEMENT_DESC, kGrassElementsPerResource>, kGrassResourceCount>;
[[nodiscard]] const GrassResourceTable& GrassElementTable();

// The density of a tile's grass (0 densest .. 2), or -1 for none: from its count of grass cells
// and how many of its eight neighbours (inside the map) have a grass cell.
[[nodiscard]] int GrassTileDensity(std::uint32_t grassCells, std::uint32_t grassNeighbours);

// The ground height under a point of the current grass renderer's grid (0 without one).
[[nodiscard]] float GetGrassHeight(float x, float z, std::uintptr_t user);
// The stage environment's grass parameters to the shader, once a pass.
void ApplyGrassEnvironment(vhgl::CShader& shader);

class CGrassRender : public CStageBase {
public:
    CGrassRender();
    virtual ~CGrassRender();

    // Keeps the grid and the resources, takes the grass's heap and, while enabled, builds the
    // scene, the gust and the wind. True.
    bool Setup(CStageDesc* desc, CStageResource* resources);
    // The scene made over the heap, with the four resources.
    void BuildScene();
    // Drops every resource the scene holds, then adds the four of the table.
    void SetupResources(const GrassResourceTable& table);
    // Which tiles carry grass, from the cell kinds of the grid.
    void BuildGrassMap();
    // The scene back at the map's corner with the height range of the grid.
    void ResetScene();
    void Update();
    void Draw(vhgl::CDX9GraphicsDevice* device);
    void Release();
    [[nodiscard]] bool IsSetUp() const { return setUp_; }

    CStageDesc* desc = nullptr;
    CStageResource* resources = nullptr;
    vhgl::CMemoryAllocator allocator;
    void* heapBlock = nullptr;
    std::uint8_t enabled = 1;
    // Set by the graphics quality; nothing reads it.
    bool dense = true;
    vhgl::grass::CScene* scene = nullptr;
    vhgl::grass::CWind* wind = nullptr;
    vhgl::CGust* gust = nullptr;
    std::vector<std::uint8_t> resourceIds;
    std::vector<std::vector<vhgl::grass::CGrassElement*>> elements;
    std::uint32_t grassTileCount = 0;
    float nearClip = 125.0f;
    float farClipBegin = 5000.0f;
    float farClipEnd = 9000.0f;
    std::uint32_t tileColumns = 128;
    std::uint32_t tileRows = 128;
    std::uint32_t tileCellsX = 2;
    std::uint32_t tileCellsZ = 2;

private:
    void RemoveResources();
    void ReleaseObjects();
    [[nodiscard]] bool Drawing() const { return enabled != 0 && grassTileCount > 0 && scene != nullptr; }

    bool setUp_ = false;
};

// The gust and the wind the map's grass and trees both take.
void ApplyStageGustSettings(vhgl::CGust& gust);
void ApplyStageWindSettings(vhgl::grass::CWind& wind);
