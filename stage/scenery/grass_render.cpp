/*
 * Grows, animates and draws the grass of a stage's terrain. Set-up takes one heap block and
 * creates the scene, gust and wind inside it. The map builder then counts grass cells per tile and
 * gives each chosen tile one of the scene's resources, so it has to run after set-up. Update
 * advances the wind, moves the scene with the main camera and loads the shader's values; Draw
 * relies on those values and issues one indexed draw per filled block. The scene asks for ground
 * heights through a file-wide pointer to the current renderer.
 */
#include "stage/scenery/grass_render.h"

#include <cmath>
#include <cstring>

#include "app/game_heap.h"
#include "engine/device/graphics_device.h"
#include "engine/nature/grass_block.h"
#include "engine/nature/grass_scene.h"
#include "engine/nature/grass_shader.h"
#include "engine/nature/wind.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/matrix.h"
#include "render/scene_shader.h"
#include "render/view_set.h"
#include "stage/scenery/stage_environment.h"
#include "stage/scenery/stage_resource.h"
#include "stage/scenery/stage_shaders.h"
#include "stage/terrain/stage_desc.h"

namespace {

// The renderer constructed last. GetGrassHeight is a plain function and finds its terrain through
// this pointer.
CGrassRender* g_grassCurrent = nullptr;

constexpr std::uint32_t kGrassShaderKind = 8;
// The scene's settings beside the grid.
constexpr float kGrassUnitScale = 0.01f;
// Tiles along each side. With the 2 by 2 cells per tile given in Setup this covers 128 * 2 = 256
// cells, the same as kGrassGridCells, so the three values must change together.
constexpr std::uint32_t kGrassSceneTiles = 128;
constexpr std::uint32_t kGrassMaxBlocks = 150;
constexpr float kGrassDrawDistance = 5000.0f;
constexpr std::int32_t kGrassMemoryBudget = 10485760;
constexpr std::int32_t kGrassSeedBase = 12345;
// A battle stage's cells across, which the scene covers.
constexpr float kGrassGridCells = 256.0f;
// The heap's alignment, smallest class and class count.
constexpr int kGrassHeapAlignmentShift = 4;
constexpr int kGrassHeapClassShift = 4;
constexpr int kGrassHeapClasses = 16;
// The heights a grid point can have, in steps.
constexpr float kGrassHeightSteps = 255.0f;
// The draw's device codes.
constexpr std::uint32_t kGrassCullNone = 1;
// These are the device class's own codes, not Direct3D 9's enumerators: there D3DCMP_GREATER is 5,
// and D3DCMP_LESSEQUAL and D3DPT_TRIANGLELIST are both 4.
constexpr std::uint32_t kGrassAlphaGreater = 4;
constexpr std::uint32_t kGrassAlphaReference = 128;
constexpr std::uint32_t kGrassDepthLessEqual = 3;
constexpr std::uint32_t kGrassTriangleList = 3;
constexpr std::uint32_t kGrassSamplerCode = 1;

// An element of atlas row `kind`: its width and height with their ranges, its density.
vhgl::grass::S_GRASS_ELEMENT_DESC GrassElement(std::uint32_t kind, float width, float widthRange, float height,
                                               float heightRange, float density) {
    return {kind, 0, width, widthRange, height, heightRange, density, 0.0f, 0.0f};
}

// The eye's distance from the point it looks at.
float GrassEyeTargetDistance(const vhgl::S_CAMERA& view) {
    const float dx = view.eye.x - view.target.x;
    const float dy = view.eye.y - view.target.y;
    const float dz = view.eye.z - view.target.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Null when there are no resources or when the slot holds a shader of another class, since the
// dynamic_cast then fails. Update and Draw both test for it.
vhgl::CGrassShader* GrassShaderOf(const CStageResource* resources) {
    if (resources == nullptr) return nullptr;
    return dynamic_cast<vhgl::CGrassShader*>(StageShaderOf(resources->shaderSlots[kGrassShaderKind]));
}

}  // namespace

// The extent is square, Z being copied from X. For a cell width of 100 it is 25600, which makes
// each of the 128 tiles 200 wide, exactly two cells.
vhgl::grass::S_GRASS_SCENE_PARAMS GrassSceneParams(float cellWidth) {
    vhgl::grass::S_GRASS_SCENE_PARAMS p;
    p.extentX = cellWidth * kGrassGridCells;
    p.extentZ = p.extentX;
    p.unitScale = kGrassUnitScale;
    p.rows = kGrassSceneTiles;
    p.columns = kGrassSceneTiles;
    p.maxBlocks = kGrassMaxBlocks;
    p.drawDistance = kGrassDrawDistance;
    p.memoryBudget = kGrassMemoryBudget;
    p.sharedMode = 0;
    return p;
}

// The order of the rows matters: a row's position is the density index that GrassTileDensity
// returns, 0 being the thickest.
const GrassResourceTable& GrassElementTable() {
    // Tall blades (atlas row 0) and shorter ones (row 1), fewer of both in each later resource.
    static const GrassResourceTable table = {{
        {GrassElement(0, 80.0f, 0.05f, 100.0f, 0.05f, 10.0f), GrassElement(1, 60.000004f, 0.04f, 100.0f, 0.04f, 5.0f)},
        {GrassElement(0, 80.0f, 0.05f, 100.0f, 0.05f, 4.0f), GrassElement(1, 60.000004f, 0.04f, 100.0f, 0.04f, 3.0f)},
        {GrassElement(0, 80.0f, 0.05f, 100.0f, 0.05f, 3.0f), GrassElement(1, 60.000004f, 0.04f, 100.0f, 0.04f, 2.0f)},
        {GrassElement(0, 80.0f, 0.05f, 100.0f, 0.05f, 2.0f), GrassElement(1, 60.000004f, 0.04f, 100.0f, 0.04f, 1.0f)},
    }};
    return table;
}

// Gives an index into resourceIds, a lower one meaning thicker grass, or -1 for a bare tile.
// Neighbours count only for a tile with four grass cells: 8 give 0, 6 or 7 give 1, 4 or 5 give 2,
// fewer give -1. So a full tile in a corner of the map, with 3 neighbours at most, stays bare, and
// one on an edge, with 5 at most, gets 2 at best.
int GrassTileDensity(std::uint32_t grassCells, std::uint32_t grassNeighbours) {
    if (grassCells < 2) return -1;
    if (grassCells == 2) return 2;
    if (grassCells == 3) return 1;
    if (grassNeighbours <= 3) return -1;
    if (grassNeighbours <= 5) return 2;
    if (grassNeighbours <= 7) return 1;
    return 0;
}

// The scene's height callback. The last argument is ignored, and the ground counts as height 0
// while there is no renderer or no terrain.
float GetGrassHeight(float x, float z, std::uintptr_t) {
    if (g_grassCurrent == nullptr || g_grassCurrent->desc == nullptr) return 0.0f;
    return g_grassCurrent->desc->GetTerrainHeightAt(x, z);
}

// The sixteen floats are passed as four rows of four. Draw calls this inside each pass, ahead of
// Commit.
void ApplyGrassEnvironment(vhgl::CShader& shader) {
    const std::array<float, 16>& grass = GetStageEnvironment().currentGrass;
    (void)shader.SetMaterialFlags(kGrassMaterialFlags, reinterpret_cast<const float(*)[4]>(grass.data()));
}

// ---------------------------------------------------------------------------------------------

CGrassRender::CGrassRender() { g_grassCurrent = this; }

CGrassRender::~CGrassRender() {
    // Only the current renderer clears the pointer, so destroying an older one doesn't cut a newer
    // one off from its terrain.
    if (g_grassCurrent == this) g_grassCurrent = nullptr;
}

// Returns true even when the heap block can't be had or grass is disabled. The result therefore
// doesn't tell whether there is grass; a null scene does.
bool CGrassRender::Setup(CStageDesc* d, CStageResource* r) {
    NoteStageStep("CGrassRender::Setup");
    // A second set-up (the ground read again) starts from nothing, as the first.
    ReleaseObjects();
    setUp_ = true;
    desc = d;
    resources = r;
    nearClip = 125.0f;
    farClipBegin = 5000.0f;
    farClipEnd = 9000.0f;
    tileColumns = kGrassSceneTiles;
    tileRows = kGrassSceneTiles;
    tileCellsX = 2;
    tileCellsZ = 2;
    grassTileCount = 0;
    // Scene, gust and wind are all created from this block, so it must outlive them.
    heapBlock = GameHeapAlloc(16, kGrassHeapBytes);
    if (heapBlock == nullptr ||
        !allocator.InitHeap(heapBlock, kGrassHeapBytes, kGrassHeapAlignmentShift, kGrassHeapClassShift,
                            kGrassHeapClasses)) {
        return true;
    }
    // Tested after the heap is ready, so with grass disabled the block is still held and a later
    // BuildScene passes its HasHeap test.
    if (enabled == 0) return true;
    BuildScene();
    gust = vhgl::CGust::Create(&allocator);
    if (gust != nullptr) ApplyStageGustSettings(*gust);
    wind = vhgl::grass::CWind::Create(&allocator);
    if (wind != nullptr) ApplyStageWindSettings(*wind);
    return true;
}

void ApplyStageGustSettings(vhgl::CGust& gust) {
    gust.phaseSpeed = 0.01f;
    gust.SetTargetDirection(1.0f, 0.0f, 1.0f, 0.0f);
    gust.blendRate = 0.1f;
    gust.SetFrequency(0.6f);
    gust.strengthMin = 1.0f;
    gust.strengthMax = 2.0f;
    gust.holdTime = 3.0f;
}

void ApplyStageWindSettings(vhgl::grass::CWind& wind) {
    wind.speedCalm = 1.0f;
    wind.speedGust = 5.0f;
    wind.amplitudeCalm = 0.5f;
    wind.amplitudeGust = 2.0f;
    // The z component is not set here and keeps the value it had.
    wind.attribute.x = 10.0f;
    wind.attribute.y = 1.3f;
    wind.attribute.w = 0.5f;
}

// Expects no scene to be held, because the pointer is overwritten without a Release; Setup ensures
// this by calling ReleaseObjects first. On failure scene stays null, which the other methods test
// for.
void CGrassRender::BuildScene() {
    if (!allocator.HasHeap()) return;
    const float cellWidth = desc != nullptr ? desc->cellWidth : CStageDesc::kCellSize;
    scene = vhgl::grass::CScene::Create(vhgl::GetGraphicsDevice(), &allocator, GrassSceneParams(cellWidth),
                                        kGrassBladeLimit);
    if (scene == nullptr) return;
    scene->SetHeightCallback(&GetGrassHeight, 0);
    scene->SetOrigin(vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 0.0f});
    scene->seedBase = kGrassSeedBase;
    scene->unlimitedBlocks = 1;
    scene->edgeBlending = 1;
    // Must come after scene is assigned, as SetupResources does nothing but clear its lists
    // without one.
    SetupResources(GrassElementTable());
}

// Has to run while the scene still exists, since the resources are looked up through it.
// elements[i] holds the elements of resourceIds[i]; without a scene both lists are simply emptied.
void CGrassRender::RemoveResources() {
    if (scene != nullptr) {
        for (std::size_t i = 0; i < resourceIds.size(); ++i) {
            vhgl::grass::CGrassResource* resource = scene->GetResource(resourceIds[i]);
            if (resource != nullptr && i < elements.size()) {
                for (vhgl::grass::CGrassElement* element : elements[i]) (void)resource->RemoveElement(element);
            }
            (void)scene->RemoveResource(resourceIds[i]);
        }
    }
    resourceIds.clear();
    elements.clear();
}

void CGrassRender::SetupResources(const GrassResourceTable& table) {
    RemoveResources();
    if (scene == nullptr) return;
    for (const auto& row : table) {
        const std::uint8_t id = scene->AddResource(kGrassAtlasRows, kGrassAtlasColumns);
        vhgl::grass::CGrassResource* resource = scene->GetResource(id);
        if (resource == nullptr) continue;
        // The id and its element list are added together, which keeps both vectors parallel for
        // RemoveResources.
        resourceIds.push_back(id);
        std::vector<vhgl::grass::CGrassElement*>& kept = elements.emplace_back();
        for (const vhgl::grass::S_GRASS_ELEMENT_DESC& element : row) {
            if (vhgl::grass::CGrassElement* e = resource->AddElement(element)) kept.push_back(e);
        }
    }
}

// Works in three steps: clear every tile, count the grass cells of all tiles, then choose a
// resource for each. Counting is a pass of its own because the choice looks at neighbours in later
// rows and columns. The early returns come after the clearing, so a stage that isn't a battle
// stage, or a failed allocation, leaves the map bare.
void CGrassRender::BuildGrassMap() {
    grassTileCount = 0;
    if (scene == nullptr) return;
    // No grass of an earlier stage stays.
    for (std::uint32_t r = 0; r < tileRows; ++r) {
        for (std::uint32_t c = 0; c < tileColumns; ++c) (void)scene->SetCellKind(r, c, 0);
    }
    if (desc == nullptr || desc->cells == nullptr || desc->isBattleStage == 0) return;
    const std::size_t tiles = std::size_t{tileRows} * tileColumns;
    auto* counts = static_cast<std::uint8_t*>(GameHeapAlloc(16, tiles));
    if (counts == nullptr) return;
    std::memset(counts, 0, tiles);

    // The grass cells of every tile; a structure's cell leaves its tile without grass.
    for (std::uint32_t r = 0; r < tileRows; ++r) {
        for (std::uint32_t c = 0; c < tileColumns; ++c) {
            std::uint8_t& v = counts[std::size_t{r} * tileColumns + c];
            bool cancelled = false;
            for (std::uint32_t b = 0; b < tileCellsZ && !cancelled; ++b) {
                for (std::uint32_t a = 0; a < tileCellsX; ++a) {
                    // Tile row 3, column 5 covers cells 10 and 11 in x and 6 and 7 in z.
                    const CTerrainCell* cell = desc->Cell(c * tileCellsX + a, r * tileCellsZ + b);
                    if (cell == nullptr) continue;
                    if (cell->kind == kGrassCellKind) {
                        ++v;
                    } else if (cell->kind >= kGrassStructureKindFirst && cell->kind <= kGrassStructureKindLast) {
                        v = 0;
                        // The break leaves only the inner loop; the flag ends the outer one.
                        // Without it, grass in the tile's next row of cells would raise the count
                        // from 0 again.
                        cancelled = true;
                        break;
                    }
                }
            }
        }
    }

    // Takes signed indices so that row or column -1 is caught instead of wrapping round. Tiles off
    // the map count as having no grass.
    const auto at = [&](std::int64_t r, std::int64_t c) -> std::uint8_t {
        if (r < 0 || c < 0 || r >= tileRows || c >= tileColumns) return 0;
        return counts[static_cast<std::size_t>(r) * tileColumns + static_cast<std::size_t>(c)];
    };
    bool full = false;
    for (std::uint32_t r = 0; r < tileRows && !full; ++r) {
        for (std::uint32_t c = 0; c < tileColumns; ++c) {
            const std::uint8_t v = at(r, c);
            std::uint32_t neighbours = 0;
            if (v >= 4) {
                for (std::int64_t dr = -1; dr <= 1; ++dr) {
                    for (std::int64_t dc = -1; dc <= 1; ++dc) {
                        // A neighbour counts from a single grass cell on, even though such a tile
                        // gets no grass itself.
                        if ((dr != 0 || dc != 0) && at(r + dr, c + dc) != 0) ++neighbours;
                    }
                }
            }
            const int density = GrassTileDensity(v, neighbours);
            // Also covers a scene with fewer resources than the table has rows: an index past the
            // end leaves the tile bare.
            if (density < 0 || static_cast<std::size_t>(density) >= resourceIds.size()) continue;
            (void)scene->SetCellKind(r, c, resourceIds[static_cast<std::size_t>(density)]);
            // Tiles are filled row by row, so once the limit is reached the rest stay bare. The
            // loops end through the flag rather than a return so that counts is still freed below.
            if (++grassTileCount == kGrassTileLimit) {
                full = true;
                break;
            }
        }
    }
    GameHeapFree(counts);
}

void CGrassRender::ResetScene() {
    if (scene == nullptr) return;
    scene->SetOrigin(vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 0.0f});
    // The upper height is 255 terrain steps; with a step of 8, for example, it would be 2040.
    scene->SetFlatHeight(0.0f, kGrassHeightSteps * TerrainHeightStep());
}

// The order matters: the wind reads the gust just advanced, and the scene updates its blocks for
// the camera just set. Neither scene call is guarded, so Drawing() must be false whenever scene is
// null.
void CGrassRender::Update() {
    if (!Drawing()) return;
    if (gust != nullptr) {
        gust->Update(1.0f);
        if (wind != nullptr) wind->Update(*gust);
    }
    const CView& view = GetMainView();
    (void)scene->SetCamera(view);
    scene->Update(vhgl::GetGraphicsDevice());
    vhgl::CGrassShader* shader = GrassShaderOf(resources);
    if (shader == nullptr) return;
    if (wind != nullptr) shader->SetWind(*wind);
    shader->SetEyePosition(view.eye.x, view.eye.y, view.eye.z, view.eye.w);
    shader->SetFarClipBegin(farClipBegin);
    shader->SetFarClipEnd(farClipEnd);
    shader->SetNearClip(nearClip);
    const float g = vhgl::GrassFarScaleFactor(GrassEyeTargetDistance(view));
    shader->SetFarScale(1.0f, 1.0f, g, g);
}

void CGrassRender::Draw(vhgl::CDX9GraphicsDevice* device) {
    if (device == nullptr || !Drawing()) return;
    // Written as a negated less-than so that a distance that is not a number also skips the draw,
    // as does one exactly at the cut-off.
    if (!(GrassEyeTargetDistance(GetMainView()) < kGrassDrawCutOff)) return;
    vhgl::CGrassShader* shader = GrassShaderOf(resources);
    if (shader == nullptr || scene->bladeIndices == nullptr) return;
    // Blades are visible from both sides. With the alpha test on and blending off, a pixel is
    // either written solid or dropped, so blocks can be drawn in any order. These states are not
    // restored afterwards.
    device->SetCullMode(kGrassCullNone);
    device->SetAlphaTest(kGrassAlphaGreater, kGrassAlphaReference);
    device->SetDepthFunc(kGrassDepthLessEqual);
    device->SetDepthTest(1);
    device->SetAlphaTestEnable(1);
    device->SetAlphaBlendEnable(0, 0);

    SelectViewShader(shader);
    (void)shader->SetSkinning(0, 0, 0, 0);
    if (shader->stateManager != nullptr) shader->stateManager->SetShaderMatrixParameter(0, vhgl::MatrixIdentity());
    vhgl::S_MATERIAL_RECORD material{};
    material.environmentMap = -1;
    material.textureCount = 1;
    material.stageCount = 1;
    material.textures[0].samplerCodeA = kGrassSamplerCode;
    const std::uint32_t passes = shader->GetPassCount();
    for (std::uint32_t pass = 0; pass < passes; ++pass) {
        // A pass that fails to begin is skipped whole, EndPass included, so EndPass runs only for
        // a pass that began.
        if (!shader->BeginPass(pass)) continue;
        ApplyGrassEnvironment(*shader);
        (void)shader->SetMaterial(material, resources->grass, 0);
        (void)shader->Commit();
        device->SetVertexDeclaration(scene->declaration);
        // One index buffer serves every block, as each draw starts at index 0 of its own vertex
        // stream; it is set once per pass.
        device->SetIndexStream(scene->bladeIndices);
        for (std::uint32_t i = 0; i < scene->BlockCount(); ++i) {
            const vhgl::grass::CBlock* block = scene->GetBlock(i);
            if (block == nullptr || block->slot == nullptr || block->slot->stream == nullptr) continue;
            const std::uint32_t quads = block->bladeCount;
            if (quads == 0) continue;
            device->SetVertexStream(0, block->slot->stream, vhgl::grass::kBladeVertexBytes, 0);
            // A blade is a quad of 4 vertices and 6 indices, so a block of 10 blades draws 40
            // vertices with 60 indices.
            device->DrawIndexed(kGrassTriangleList, 0, 4 * quads, 0, 6 * quads);
        }
        shader->EndPass();
    }
    shader->EndPasses();
}

// Resources go first, while the scene can still find them, then the objects made from the
// allocator, then the allocator's hold on the block, and the block last. Each pointer is set to
// null, so repeated calls, or a call before anything was built, do no harm. The terrain
// description and stage resources are not freed here.
void CGrassRender::ReleaseObjects() {
    RemoveResources();
    if (gust != nullptr) gust->Release();
    gust = nullptr;
    if (wind != nullptr) wind->Release();
    wind = nullptr;
    if (scene != nullptr) scene->Release();
    scene = nullptr;
    allocator.DetachHeap();
    if (heapBlock != nullptr) GameHeapFree(heapBlock);
    heapBlock = nullptr;
    grassTileCount = 0;
}

void CGrassRender::Release() {
    // The step is noted only after a Setup, so a second Release in a row adds no entry.
    if (setUp_) NoteStageStep("CGrassRender::Release");
    setUp_ = false;
    ReleaseObjects();
}
