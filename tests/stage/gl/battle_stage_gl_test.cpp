// A battle map as a player sees it, and the land map after it: the real stage on the OpenGL device
// with the demo archive, the land map drawn, the switch to the demo's open field and a frame of
// it from far and close by a wood with its grass and trees, then the land map taken back and drawn
// again (stage_gl_fixture.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#include <string>

#include "app/game_heap.h"
#include "app/screen_settings.h"
#include "engine/system/matrix.h"
#include "engine/system/system.h"
#include "render/view_module.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "stage/objects/battle_object.h"
#include "stage/objects/nature_model.h"
#include "tests/stage/gl/stage_gl_fixture.h"

namespace zorel::test {
namespace {

using namespace stagegl;

// The demo's open field (battle stage file 16) in its first setting, in summer.
constexpr int kBattleGlFieldStage = 16;
constexpr int kBattleGlSetting = 0;
constexpr int kBattleGlSeason = 1;
// Its grass in the first terrain's battle atlas (tools/databuild/ground_textures.cpp).
constexpr Rgb kBattleGlGrass{84, 150, 60};
// City 0 of the demo map (demo/stage/node.txt), where the land's road graph puts it.
constexpr std::uint32_t kBattleGlCity = 0;
// The field's south-west wood round cell (40, 40) (demo/stage/battle_field.txt).
constexpr float kBattleGlWoodX = 40 * 250.0f;
constexpr float kBattleGlWoodZ = 40 * 250.0f;
constexpr float kBattleGlWoodReach = 20 * 250.0f;

class BattleStageGlTest : public StageGlTest {
protected:
    [[nodiscard]] const char* Folder() const override { return "battle_stage_gl"; }

    void TearDown() override {
        CStage::ResetForTests();
        StageGlTest::TearDown();
    }

    // The stage's frame for the view as it is, twice: the first builds the blocks, the second
    // draws them.
    void DrawBattleFrame() {
        CStage& stage = GetStage();
        for (int frame = 0; frame < 2; ++frame) {
            stage.Update();
            HandOverFrame();
            ASSERT_TRUE(device_->BeginScene(gfx::kClearTarget * 8 + vhgl::kClearDepth, Abgr(kSkyArgb), 1.0f, 0));
            EXPECT_TRUE(stage.Draw());
            device_->FlushPrimitiveBatch();
            device_->EndScene();
            EndFrameRead();
            device_->Present(nullptr);
        }
    }

    // Where a point of the current map's ground lands on the screen.
    [[nodiscard]] bool GroundOnScreen(float wx, float wz, int* px, int* py) {
        const float h = GetStage().desc.GetTerrainHeightAt(wx, wz);
        const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(vhgl::S_VECTOR4{wx, h, wz, 1.0f});
        *px = static_cast<int>(s.x + 0.5f);
        *py = static_cast<int>(s.y + 0.5f);
        return s.w != 0.0f && *px >= 0 && *py >= 0 && *px < kWidth && *py < kHeight;
    }

    // The grass of battle stage file `stageIndex` as the player sees it at a point of the field
    // (in cells), from above and south of it, in the demo's first setting in summer.
    [[nodiscard]] Rgb FieldGrassAt(int stageIndex, float cellX, float cellZ, const char* picture) {
        StartScenario(0);
        CStage& stage = GetStage();
        SBattleStageRequest request;
        request.stageIndex = stageIndex;
        request.settingIndex = kBattleGlSetting;
        request.season = kBattleGlSeason;
        request.battleKind = 12;
        EXPECT_TRUE(stage.EnterBattleStage(request)) << picture;
        CView& view = GetMainView();
        view.x = 0.0f;
        view.y = 0.0f;
        view.width = static_cast<float>(kWidth);
        view.height = static_cast<float>(kHeight);
        const float x = cellX * CStageDesc::kCellSize;
        const float z = cellZ * CStageDesc::kCellSize;
        const float side = static_cast<float>(CStageDesc::kBattleCells) * CStageDesc::kCellSize;
        view.SetLookAt(vhgl::S_VECTOR4{x, 6000.0f, z + side * 0.35f, 1.0f}, vhgl::S_VECTOR4{x, 300.0f, z, 1.0f},
                       vhgl::S_VECTOR4{0.0f, 1.0f, 0.0f, 0.0f}, 0.0f, 0.48869219f, 30.0f, 296000.0f,
                       static_cast<float>(kWidth) / static_cast<float>(kHeight), 0.475f);
        view.UpdateMatrices();
        DrawBattleFrame();
        int gx = 0;
        int gy = 0;
        EXPECT_TRUE(GroundOnScreen(x, z, &gx, &gy)) << picture;
        const Rgb grass = Pixel(gx, gy);
        if (HasFailure()) KeepPicture(picture);
        CStage::ResetForTests();
        return grass;
    }
};

TEST_F(BattleStageGlTest, TheOpenFieldIsDrawnAndTheLandMapComesBack) {
    StartScenario(0);
    CStage& stage = GetStage();
    ASSERT_TRUE(stage.LoadObjects());
    ASSERT_TRUE(stage.LoadRivers());
    stage.roadRender.InitialBuild();

    float cityX = 0.0f;
    float cityZ = 0.0f;
    ASSERT_TRUE(NodeAt(kBattleGlCity, &cityX, &cityZ));
    DrawFrameAt(2, cityX * kNodeUnit, cityZ * kNodeUnit);
    int lx = 0;
    int ly = 0;
    ASSERT_TRUE(ScreenOf(cityX, cityZ + 6000.0f, &lx, &ly));
    const Rgb landBefore = Pixel(lx, ly);
    EXPECT_GT(Distance(landBefore, RgbOf(kSkyArgb)), 24) << "the land map's ground at " << lx << ", " << ly;

    // The land map's grid of city and building cells, which the battle map's grid takes over.
    const std::vector<std::uint32_t> landCells(stage.cellGrid.begin(), stage.cellGrid.end());

    SBattleStageRequest request;
    request.stageIndex = kBattleGlFieldStage;
    request.settingIndex = kBattleGlSetting;
    request.season = kBattleGlSeason;
    request.battleKind = 12;
    ASSERT_TRUE(stage.EnterBattleStage(request));
    ASSERT_EQ(stage.StageMode(), kStageModeBattle);
    CView& view = GetMainView();
    view.x = 0.0f;
        view.y = 0.0f;
        view.width = static_cast<float>(kWidth);
        view.height = static_cast<float>(kHeight);
    EXPECT_FLOAT_EQ(view.eye.x, 37.0f) << "the battle camera's start";
    EXPECT_FLOAT_EQ(view.target.z, 109.0f);
    EXPECT_FLOAT_EQ(view.aspect, static_cast<float>(GetScreenWidth()) / static_cast<float>(GetScreenHeight()));
    DrawBattleFrame();

    // The demo field's ground lies above the start's eye: as the battle screen's camera does, the
    // view is taken up over the field, looking north across its south half.
    const float side = static_cast<float>(CStageDesc::kBattleCells) * CStageDesc::kCellSize;
    view.SetLookAt(vhgl::S_VECTOR4{side * 0.5f, 6000.0f, side * 0.95f, 1.0f},
                   vhgl::S_VECTOR4{side * 0.5f, 300.0f, side * 0.6f, 1.0f}, vhgl::S_VECTOR4{0.0f, 1.0f, 0.0f, 0.0f},
                   0.0f, 0.48869219f, 30.0f, 296000.0f, static_cast<float>(kWidth) / static_cast<float>(kHeight), 0.475f);
    view.UpdateMatrices();
    DrawBattleFrame();
    // Open grass south-east of the middle, away from the hills, the bare earth and the woods
    // (demo/stage/battle_field.txt).
    int gx = 0;
    int gy = 0;
    ASSERT_TRUE(GroundOnScreen(side * 0.59f, side * 0.68f, &gx, &gy));
    const Rgb grass = Pixel(gx, gy);
    EXPECT_GT(grass.g, grass.r) << "the field's grass at " << gx << ", " << gy << ": " << grass;
    EXPECT_GT(grass.g, grass.b) << grass;
    EXPECT_LT(Distance(grass, kBattleGlGrass), 60) << "the grass lit by the battle's light: " << grass;
    EXPECT_GT(Distance(grass, RgbOf(kSkyArgb)), 24) << grass;
    if (HasFailure()) KeepPicture("battle_stage_gl_field");

    // Close by the west edge of the field's south-west wood, at trunk height, over the grass the
    // switch grew: the edge tree's trunk shows its bark, and with the grass the blades stand over
    // the ground near the eye.
    const CNatureModel* edge = nullptr;
    for (std::uint32_t i = 0; i < CNatureModelManager::kCapacity; ++i) {
        const CNatureModel& tree = stage.natureModels.Tree(i);
        if (tree.IsFree() || std::hypot(tree.position.x - kBattleGlWoodX, tree.position.z - kBattleGlWoodZ) > kBattleGlWoodReach) {
            continue;
        }
        if (edge == nullptr || tree.position.x < edge->position.x) edge = &tree;
    }
    ASSERT_NE(edge, nullptr) << "the switch planted no wood";
    ASSERT_GT(stage.grass.grassTileCount, 0u) << "the switch grew no grass";
    const float trunkY = edge->position.y + 3.0f * edge->scale.y * 12.75f;
    view.SetLookAt(vhgl::S_VECTOR4{edge->position.x - 1500.0f, trunkY, edge->position.z, 1.0f},
                   vhgl::S_VECTOR4{edge->position.x, trunkY, edge->position.z, 1.0f}, vhgl::S_VECTOR4{0.0f, 1.0f, 0.0f, 0.0f},
                   0.0f, 0.6108652f, 20.0f, 296000.0f, static_cast<float>(kWidth) / static_cast<float>(kHeight), 0.475f);
    view.UpdateMatrices();
    const auto lowerRows = [&] {
        std::vector<Rgb> pixels;
        for (int y = kHeight * 3 / 4; y < kHeight; y += 4) {
            for (int x = 0; x < kWidth; x += 4) pixels.push_back(Pixel(x, y));
        }
        return pixels;
    };
    // Without its grass first: the trunk stands bare (the blades hide it from this low eye).
    const std::uint32_t tiles = stage.grass.grassTileCount;
    stage.grass.grassTileCount = 0;
    DrawBattleFrame();
    const std::vector<Rgb> bare = lowerRows();
    const vhgl::S_VECTOR4 bark = GetMainView().WorldToScreen(
        vhgl::Vec4Transform(vhgl::S_VECTOR4{0.0f, 3.0f, 0.0f, 1.0f}, edge->matrix));
    const int bx = static_cast<int>(bark.x + 0.5f);
    const int by = static_cast<int>(bark.y + 0.5f);
    ASSERT_TRUE(bx >= 0 && by >= 0 && bx < kWidth && by < kHeight);
    const Rgb trunk = Pixel(bx, by);
    EXPECT_TRUE(trunk.r > trunk.g && trunk.r > trunk.b + 20) << "the edge tree's bark at " << bx << ", " << by << ": " << trunk;
    const Rgb ground = Pixel(bx, kHeight - 8);
    EXPECT_GT(Distance(trunk, ground), 12) << "the bark " << trunk << " against the ground before it " << ground;
    if (HasFailure()) KeepPicture("battle_stage_gl_trunk");
    stage.grass.grassTileCount = tiles;
    DrawBattleFrame();
    const std::vector<Rgb> grown = lowerRows();
    std::size_t blades = 0;
    for (std::size_t i = 0; i < grown.size(); ++i) {
        if (Distance(grown[i], bare[i]) > 8 && grown[i].g > grown[i].r + 15 && grown[i].g > grown[i].b + 15) ++blades;
    }
    EXPECT_GT(blades, grown.size() / 4) << blades << " of " << grown.size() << " sampled pixels near the eye are blades";
    if (HasFailure()) KeepPicture("battle_stage_gl_wood");

    stage.landRestorePending = 1;
    RequestViewModule(kViewModuleMap, true);
    DrawFrameAt(2, cityX * kNodeUnit, cityZ * kNodeUnit);
    EXPECT_EQ(stage.StageMode(), kStageModeLand);
    const Rgb landAfter = Pixel(lx, ly);
    EXPECT_LE(Distance(landAfter, landBefore), 2) << "the land map drawn again: " << landAfter << " for " << landBefore;
    // The map drawn after the battle stands on the land map's own cells again, and no structure
    // slot names a battle object the return released.
    EXPECT_TRUE(std::equal(landCells.begin(), landCells.end(), stage.cellGrid.begin()))
        << "the land map's cells after the battle";
    for (std::size_t slot = 0; slot < stage.battleStructures.size(); ++slot) {
        const CBattleObject* object = stage.battleStructures[slot];
        EXPECT_TRUE(object == nullptr || (object->flags & CArtificialObject::kInUse) != 0)
            << "structure slot " << slot << " names a released battle object";
    }
    if (HasFailure()) KeepPicture("battle_stage_gl_land");
}

// Two battle fields of one setting and season, each with its own textures: the castle's field
// under its warm light, the open field under its white one (demo/archive.txt), each read on open
// grass of its field.
TEST_F(BattleStageGlTest, TheCastleAndTheOpenFieldShowTheirOwnTextures) {
    const Rgb castle = FieldGrassAt(0, 200.0f, 128.0f, "battle_stage_gl_castle_grass");
    ASSERT_FALSE(HasFatalFailure());
    const Rgb field = FieldGrassAt(kBattleGlFieldStage, 151.0f, 174.0f, "battle_stage_gl_field_grass");
    ASSERT_FALSE(HasFatalFailure());
    for (const Rgb& grass : {castle, field}) {
        EXPECT_GT(grass.g, grass.r) << grass;
        EXPECT_GT(grass.g, grass.b) << grass;
    }
    EXPECT_LT(Distance(field, kBattleGlGrass), 60) << "the open field's grass under its white light: " << field;
    // The castle's light keeps red, takes some green and more blue.
    EXPECT_GT(Distance(castle, field), 16) << "the castle " << castle << " against the open field " << field;
    EXPECT_LT(castle.b * field.g * 10, field.b * castle.g * 8) << "the castle's warm light: " << castle << " and " << field;
    if (HasFailure()) {
        KeepPicture("battle_stage_gl_castle_and_field");
    }
}

}  // namespace
}  // namespace zorel::test
