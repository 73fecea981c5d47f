// The battle stage's grass: which tiles carry grass and how dense, from a small grid of cell kinds
// (a structure's cell cancelling its tile, the cap on the tiles), over the real grass scene; and
// on the demo data, no grass on the land map, grass on the open field, and the far scale and the
// cut-off of the draw by the camera's distance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "engine/device/graphics_device.h"
#include "engine/nature/grass_scene.h"
#include "engine/nature/grass_shader.h"
#include "engine/scene/camera.h"
#include "engine/scene/model_attachment.h"
#include "platform/headless/gfx_headless.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "stage/scenery/grass_render.h"
#include "stage/scenery/stage_shaders.h"
#include "stage/terrain/stage_desc.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/demo_archive.h"

namespace zorel::test {
namespace {

namespace headless = platform::gfx::headless;

TEST(GrassDensity, FromTheGrassCellsAndTheNeighbours) {
    struct Case {
        std::uint32_t cells;
        std::uint32_t neighbours;
        int density;
    };
    const Case cases[] = {
        {0, 8, -1}, {1, 8, -1}, {2, 0, 2}, {2, 8, 2}, {3, 0, 1}, {3, 8, 1}, {4, 0, -1}, {4, 3, -1},
        {4, 4, 2},  {4, 5, 2},  {4, 6, 1}, {4, 7, 1}, {4, 8, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GrassTileDensity(c.cells, c.neighbours), c.density) << c.cells << " cells, " << c.neighbours;
    }
}

// A grass renderer over a battle grid of 256 x 256 cells of kind 0 whose kinds a test paints.
class GrassMapTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        MakeDevice();
        cells_.assign(std::size_t{256} * 256, CTerrainCell{});
        desc_.cellsX = 256;
        desc_.cellsZ = 256;
        desc_.cells = cells_.data();
        desc_.isBattleStage = 1;
        ASSERT_TRUE(render_.Setup(&desc_, nullptr));
        ASSERT_NE(render_.scene, nullptr);
        ASSERT_EQ(render_.resourceIds.size(), 4u);
    }
    void TearDown() override {
        render_.Release();
        desc_.cells = nullptr;
        StageFixture::TearDown();
    }

    // The four cells of tile (row, column), in the order (x, z), (x + 1, z), (x, z + 1),
    // (x + 1, z + 1).
    void Paint(std::uint32_t row, std::uint32_t column, std::initializer_list<std::uint8_t> kinds) {
        auto it = kinds.begin();
        for (std::uint32_t b = 0; b < 2; ++b) {
            for (std::uint32_t a = 0; a < 2; ++a) desc_.Cell(column * 2 + a, row * 2 + b)->kind = *it++;
        }
    }
    void Fill(std::uint32_t row, std::uint32_t column) { Paint(row, column, {3, 3, 3, 3}); }
    // The density the scene's tile took (the resource's place in the list), -1 for none.
    int Density(std::uint32_t row, std::uint32_t column) const {
        const std::uint8_t kind = render_.scene->GetCellKind(row, column);
        for (std::size_t i = 0; i < render_.resourceIds.size(); ++i) {
            if (render_.resourceIds[i] == kind) return static_cast<int>(i);
        }
        return kind == 0 ? -1 : -2;
    }

    std::vector<CTerrainCell> cells_;
    CStageDesc desc_;
    CGrassRender render_;
};

TEST_F(GrassMapTest, ATileTakesItsDensityFromItsCellsAndItsNeighbours) {
    // Lone tiles far apart: the count of their grass cells alone.
    Paint(10, 10, {3, 0, 0, 0});
    Paint(10, 20, {3, 0, 3, 0});
    Paint(10, 30, {0, 3, 3, 3});
    Fill(10, 40);
    // A 3 x 3 block of full tiles: the middle has eight neighbours, an edge five, a corner three.
    for (std::uint32_t r = 30; r < 33; ++r) {
        for (std::uint32_t c = 30; c < 33; ++c) Fill(r, c);
    }
    // A full tile among neighbours of one grass cell each: they count though they get no grass.
    Fill(60, 60);
    for (std::uint32_t r = 59; r < 62; ++r) {
        for (std::uint32_t c = 59; c < 62; ++c) {
            if (r != 60 || c != 60) Paint(r, c, {0, 0, 0, 3});
        }
    }
    // Seven neighbours: the block above without one corner.
    for (std::uint32_t r = 80; r < 83; ++r) {
        for (std::uint32_t c = 80; c < 83; ++c) {
            if (r != 80 || c != 80) Fill(r, c);
        }
    }
    // The map's corner: only the three neighbours inside the map count.
    for (std::uint32_t r = 0; r < 2; ++r) {
        for (std::uint32_t c = 0; c < 2; ++c) Fill(r, c);
    }
    render_.BuildGrassMap();

    struct Case {
        std::uint32_t row, column;
        int density;
        const char* what;
    };
    const Case cases[] = {
        {10, 10, -1, "one grass cell"},        {10, 20, 2, "two grass cells"},
        {10, 30, 1, "three grass cells"},      {10, 40, -1, "four, alone"},
        {31, 31, 0, "eight neighbours"},       {30, 31, 2, "five neighbours"},
        {30, 30, -1, "three neighbours"},      {60, 60, 0, "eight sparse neighbours"},
        {59, 59, -1, "a sparse neighbour"},    {81, 81, 1, "seven neighbours"},
        {0, 0, -1, "the corner"},              {20, 20, -1, "no grass cell"},
    };
    for (const Case& c : cases) EXPECT_EQ(Density(c.row, c.column), c.density) << c.what;
    // The count is of the tiles given grass.
    std::uint32_t given = 0;
    for (std::uint32_t r = 0; r < 128; ++r) {
        for (std::uint32_t c = 0; c < 128; ++c) given += Density(r, c) >= 0 ? 1 : 0;
    }
    EXPECT_EQ(render_.grassTileCount, given);
}

TEST_F(GrassMapTest, AStructuresCellCancelsItsTileWhereverItLies) {
    struct Case {
        std::initializer_list<std::uint8_t> kinds;
        int density;
    };
    const Case cases[] = {
        {{20, 3, 3, 3}, -1}, {{3, 3, 3, 20}, -1}, {{3, 3, 16, 0}, -1}, {{3, 25, 3, 0}, -1},
        {{15, 3, 3, 3}, 1},  {{26, 3, 3, 3}, 1},
    };
    std::uint32_t column = 10;
    for (const Case& c : cases) {
        Paint(10, column, c.kinds);
        column += 10;
    }
    // A cancelled neighbour does not count: seven of eight.
    for (std::uint32_t r = 40; r < 43; ++r) {
        for (std::uint32_t c = 40; c < 43; ++c) Fill(r, c);
    }
    Paint(42, 42, {3, 3, 3, 20});
    render_.BuildGrassMap();
    column = 10;
    for (const Case& c : cases) {
        EXPECT_EQ(Density(10, column), c.density) << "tile at column " << column;
        column += 10;
    }
    EXPECT_EQ(Density(41, 41), 1);
    EXPECT_EQ(Density(42, 42), -1);
}

TEST_F(GrassMapTest, TheMapStopsAtSixThousandTilesAndLeavesNoGrassOfTheLastOne) {
    for (CTerrainCell& cell : cells_) cell.kind = 3;
    render_.BuildGrassMap();
    EXPECT_EQ(render_.grassTileCount, 6000u);
    // Tiles are given row by row: 126 of the first row (its corners have three neighbours), 128
    // of each next one; the 6000th is row 46, column 113.
    EXPECT_EQ(Density(0, 5), 2) << "an edge tile of five neighbours";
    EXPECT_EQ(Density(46, 0), 2);
    EXPECT_EQ(Density(46, 113), 0);
    EXPECT_EQ(Density(46, 114), -1);
    EXPECT_EQ(Density(127, 127), -1);

    // A smaller field next: nothing of the last map stays.
    for (CTerrainCell& cell : cells_) cell.kind = 0;
    Paint(5, 5, {3, 3, 0, 0});
    render_.BuildGrassMap();
    EXPECT_EQ(render_.grassTileCount, 1u);
    EXPECT_EQ(Density(5, 5), 2);
    EXPECT_EQ(Density(46, 113), -1);
}

TEST_F(GrassMapTest, AGridThatIsNoBattleStageOrAFullWorkAreaGetsNoGrass) {
    Fill(10, 10);
    Paint(20, 20, {3, 3, 0, 0});
    desc_.isBattleStage = 0;
    render_.BuildGrassMap();
    EXPECT_EQ(render_.grassTileCount, 0u);
    EXPECT_EQ(Density(20, 20), -1);

    desc_.isBattleStage = 1;
    render_.BuildGrassMap();
    EXPECT_EQ(render_.grassTileCount, 1u);
    // The game heap without room for the tile map.
    std::vector<void*> taken;
    for (std::size_t size = std::size_t{1} << 28; size >= 4096; size /= 2) {
        while (void* block = GameHeapAlloc(16, size)) taken.push_back(block);
    }
    render_.BuildGrassMap();
    for (void* block : taken) GameHeapFree(block);
    EXPECT_EQ(render_.grassTileCount, 0u);
    EXPECT_EQ(Density(20, 20), -1);
}

// The renderer's scene over its map: along a walk over a band of grass the blocks lie on the
// tiles' squares of 2 x 2 cells, only where grass grows, at most 150, nearest first, and the tile
// just ahead of the eye always has one.
TEST_F(GrassMapTest, TheScenesBlocksFollowTheCameraOverTheTilesOfGrass) {
    for (std::uint32_t r = 20; r < 60; ++r) {
        for (std::uint32_t c = 0; c < 128; ++c) Fill(r, c);
    }
    render_.BuildGrassMap();
    render_.ResetScene();
    vhgl::grass::CScene& scene = *render_.scene;
    EXPECT_EQ(scene.CellWidth(), 2 * desc_.cellWidth);
    EXPECT_EQ(scene.CellDepth(), 2 * desc_.cellDepth);
    for (float x = 2000.0f; x < 62000.0f; x += 7500.0f) {
        SCOPED_TRACE(x);
        const float z = 15000.0f;
        vhgl::CCamera camera;
        camera.SetLookAt(vhgl::S_VECTOR4{x, 400.0f, z, 1.0f}, vhgl::S_VECTOR4{x + 300.0f, 0.0f, z + 3000.0f, 1.0f},
                         *vhgl::GetUpVector(), 0.0f, 0.9f, 10.0f, 20000.0f, 16.0f / 9.0f, 1.0f);
        ASSERT_TRUE(scene.SetCamera(camera));
        scene.Update(device_);
        ASSERT_GT(scene.BlockCount(), 0u);
        EXPECT_LE(scene.BlockCount(), 150u);
        bool ahead = false;
        const auto aheadRow = static_cast<std::uint32_t>((z + 1500.0f) / 500.0f);
        const auto aheadColumn = static_cast<std::uint32_t>((x + 150.0f) / 500.0f);
        for (std::uint32_t i = 0; i < scene.BlockCount(); ++i) {
            const vhgl::grass::CBlock* block = scene.GetBlock(i);
            EXPECT_NE(scene.GetCellKind(block->row, block->column), 0);
            EXPECT_EQ(block->position.x, static_cast<float>(block->column) * 500.0f);
            EXPECT_EQ(block->position.z, static_cast<float>(block->row) * 500.0f);
            EXPECT_LE(block->bladeCount, kGrassBladeLimit);
            if (i > 0) {
                EXPECT_LE(scene.GetBlock(i - 1)->distance, block->distance);
            }
            ahead = ahead || (block->row == aheadRow && block->column == aheadColumn);
        }
        EXPECT_TRUE(ahead) << "tile " << aheadRow << ", " << aheadColumn;
    }
}

TEST_F(GrassMapTest, WhileDisabledTheGrassHasNoSceneAndDrawsNothing) {
    render_.Release();
    render_.enabled = 0;
    ASSERT_TRUE(render_.Setup(&desc_, nullptr));
    EXPECT_EQ(render_.scene, nullptr);
    EXPECT_EQ(render_.gust, nullptr);
    EXPECT_EQ(render_.wind, nullptr);
    Fill(10, 10);
    render_.BuildGrassMap();
    render_.Update();
    render_.Draw(device_);
    EXPECT_EQ(render_.grassTileCount, 0u);
}

// The stage on the demo data: the land map, then the open field battle stage with its grass map
// built, as the switch to a battle leaves it.
class GrassStageTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        std::string error;
        ASSERT_TRUE(CopyDemoArchive(folder_, &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        MakeDevice();
        ASSERT_TRUE(InitStage());
        ASSERT_TRUE(stage().Setup());
        ASSERT_TRUE(stage().LoadGround());
    }
    void TearDown() override {
        CStage::ResetForTests();
        ResetPlayRender();
        StageFixture::TearDown();
    }
    static CStage& stage() { return GetStage(); }

    void EnterField() {
        ASSERT_TRUE(stage().LoadBattleStage(16));
        stage().grass.BuildGrassMap();
        stage().grass.ResetScene();
    }
    // The main view's eye 300 units over a point of the field, looking north level with the ground
    // at a point that distance away.
    static void LookAt(float x, float z, float distance) {
        CView& view = GetMainView();
        const float y = GetTerrainHeightAt(x, z) + 300.0f;
        view.SetLookAt(vhgl::S_VECTOR4{x, y, z, 1.0f}, vhgl::S_VECTOR4{x, y, z + distance, 1.0f},
                       *vhgl::GetUpVector(), 0.0f, 0.9f, 10.0f, 100000.0f, 16.0f / 9.0f, 1.0f);
        view.UpdateMatrices();
    }
    // The draws of the grass inside a pass of the view.
    std::size_t GrassDraws() {
        platform::gfx::Device* platformDevice = device_->GetPlatformDevice();
        EXPECT_TRUE(device_->BeginScene(vhgl::kClearColor | vhgl::kClearDepth, 0, 1.0f, 0));
        std::size_t draws = 0;
        if (BeginViewPass("grass", GetMainView(), nullptr, EPassTarget::Object)) {
            headless::SetCallLogEnabled(platformDevice, true);
            headless::ClearCalls(platformDevice);
            stage().grass.Draw(device_);
            draws = headless::CallCount(platformDevice, headless::CallKind::DrawIndexedPrimitive);
            headless::SetCallLogEnabled(platformDevice, false);
            EndViewPass();
        } else {
            ADD_FAILURE() << "no pass";
        }
        device_->EndScene();
        return draws;
    }
    static float ShaderValue(std::uint32_t parameter) {
        const auto* shader = dynamic_cast<const vhgl::CGrassShader*>(
            StageShaderOf(stage().resources.shaderSlots[8]));
        if (shader == nullptr || shader->GetOwnBlock() == nullptr) return -100.0f;
        return shader->GetOwnBlock()->parameters[parameter].value[0];
    }
};

TEST_F(GrassStageTest, TheLandMapHasNoGrassAndDrawsNone) {
    CGrassRender& grass = stage().grass;
    ASSERT_NE(grass.scene, nullptr);
    EXPECT_EQ(grass.grassTileCount, 0u);
    LookAt(180000.0f, 140000.0f, 2000.0f);
    stage().Update();
    EXPECT_EQ(grass.scene->BlockCount(), 0u);
    EXPECT_EQ(GrassDraws(), 0u);
}

TEST_F(GrassStageTest, TheOpenFieldGrowsGrassAndDrawsItFromClose) {
    EnterField();
    CGrassRender& grass = stage().grass;
    ASSERT_NE(grass.scene, nullptr);
    EXPECT_GT(grass.grassTileCount, 1000u) << "the field's open ground is grass";
    // A grass tile of the field's first rows, looked at from close.
    std::uint32_t row = 0;
    std::uint32_t column = 0;
    bool found = false;
    for (row = 10; row < 40 && !found; ++row) {
        for (column = 30; column < 100; ++column) {
            if (grass.scene->GetCellKind(row, column) == grass.resourceIds[0]) {
                found = true;
                break;
            }
        }
    }
    ASSERT_TRUE(found);
    LookAt((static_cast<float>(column) + 0.5f) * 500.0f, (static_cast<float>(row) + 0.5f) * 500.0f, 1500.0f);
    grass.Update();
    ASSERT_GT(grass.scene->BlockCount(), 0u);
    EXPECT_LE(grass.scene->BlockCount(), 150u);
    for (std::uint32_t i = 0; i < grass.scene->BlockCount(); ++i) {
        const vhgl::grass::CBlock* block = grass.scene->GetBlock(i);
        EXPECT_NE(grass.scene->GetCellKind(block->row, block->column), 0) << "a block only where grass grows";
    }
    std::size_t built = 0;
    for (std::uint32_t i = 0; i < grass.scene->BlockCount(); ++i) {
        const vhgl::grass::CBlock* block = grass.scene->GetBlock(i);
        built += block->slot != nullptr && block->bladeCount > 0 ? 1 : 0;
    }
    EXPECT_GT(built, 0u);
    EXPECT_EQ(GrassDraws(), built) << "one draw a built block";
}

TEST_F(GrassStageTest, TheFarScaleGrowsWithTheCameraDistanceAndTheDrawStopsAtTwelveThousand) {
    EnterField();
    ASSERT_NE(StageShaderOf(stage().resources.shaderSlots[8]), nullptr) << "the demo's grass shader";
    struct Case {
        float distance;
        float scale;  // the width and height scales less one
        bool drawn;
    };
    const Case cases[] = {
        {1000.0f, 0.0f, true},    {6000.0f, 0.0f, true},      {10000.0f, 0.25f, true},
        {11999.0f, 3999.0f / 8000.0f, true}, {12000.0f, 0.5f, false}, {20000.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        LookAt(40000.0f, 2000.0f, c.distance);
        stage().grass.Update();
        EXPECT_FLOAT_EQ(ShaderValue(vhgl::kGrassWidthScale), c.scale) << c.distance;
        EXPECT_FLOAT_EQ(ShaderValue(vhgl::kGrassHeightScale), c.scale) << c.distance;
        EXPECT_EQ(ShaderValue(vhgl::kGrassFarClipBegin), 5000.0f);
        EXPECT_EQ(ShaderValue(vhgl::kGrassFarClipEnd), 9000.0f);
        EXPECT_EQ(ShaderValue(vhgl::kGrassNearClip), 125.0f);
        EXPECT_EQ(GrassDraws() > 0, c.drawn) << c.distance;
    }
}

}  // namespace
}  // namespace zorel::test
