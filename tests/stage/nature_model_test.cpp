// The battle map's trees: the forest cells they are planted on, the file's tree section read,
// bounded and written back, the blocks near the camera, the detail levels by distance and view,
// and the trees let go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <iterator>
#include <vector>

#include "app/archive.h"
#include "engine/scene/camera.h"
#include "render/view_set.h"
#include "stage/objects/model_resource.h"
#include "stage/objects/nature_model.h"
#include "tests/stage/stage_fixture.h"

namespace zorel::test {
namespace {

// A tree's file record: the model number, then position, scale and heading.
struct NatureRecordValues {
    std::uint8_t model;
    float x, y, z, sx, sy, sz, angle;
};

std::string NatureSection(std::uint32_t count, const std::vector<NatureRecordValues>& records) {
    ByteWriter w;
    w.U32(count);
    for (const NatureRecordValues& r : records) {
        w.U8(r.model);
        for (float v : {r.x, r.y, r.z, r.sx, r.sy, r.sz, r.angle}) w.F32(v);
    }
    return w.Str();
}

class NatureModelTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        ResetPlayRender();
        stage().desc.Init();
        stage().stageData.Allocate();
        ASSERT_NE(stage().stageData.arenaBase, nullptr);
    }
    void TearDown() override {
        SetModelResource(nullptr);
        CStage::ResetForTests();
        ResetPlayRender();
        StageFixture::TearDown();
    }
    static CStage& stage() { return GetStage(); }
    static CNatureModelManager& trees() { return GetStage().natureModels; }
    static const std::uint8_t* Data(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }
    static std::uint32_t Size(const std::string& s) { return static_cast<std::uint32_t>(s.size()); }

    // A flat battle map of version "7010" with no objects, no trees and no rivers.
    void ReadFlatBattleMap(const std::string& treeSection = NatureSection(0, {})) {
        ByteWriter w;
        w.Bytes(StageHeader("BGTS", "7010")).U8(0).U8(0);
        w.Bytes(GroundSectionBytes(256, 256)).U32(0).Bytes(treeSection).U32(0).U32(0);
        const std::string file = w.Str();
        ASSERT_TRUE(stage().ReadBattleStage(Data(file), Size(file)));
        ASSERT_EQ(stage().desc.isBattleStage, 1);
        // Every block in full detail, as the terrain's detail selection leaves those near the eye.
        CStageDesc& desc = stage().desc;
        ASSERT_NE(desc.blockDetail, nullptr);
        std::fill_n(desc.blockDetail, desc.blockCount, std::uint8_t{0});
    }
    // Cell (x index b, z index a) made forest.
    static void MakeForest(std::uint32_t a, std::uint32_t b) {
        CTerrainCell* cell = stage().desc.Cell(b, a);
        ASSERT_NE(cell, nullptr);
        cell->kind = 4;
    }
    static std::vector<const CNatureModel*> TreesInUse() {
        std::vector<const CNatureModel*> used;
        for (std::uint32_t i = 0; i < CNatureModelManager::kCapacity; ++i) {
            if (!trees().Tree(i).IsFree()) used.push_back(&trees().Tree(i));
        }
        return used;
    }
    static std::size_t TreesInBlocks() {
        std::size_t n = 0;
        for (const SNatureBlock& block : trees().blocks) n += block.trees.size();
        return n;
    }
    // The tree section read from its bytes by the manager.
    static bool LoadSection(const std::string& section) {
        CArchive archive;
        EXPECT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, Size(section), section.data()));
        return trees().Load(archive);
    }
};

// Only the even cells of the forest's checkerboard take a tree, one each, inside the cell, in the
// cell's block; the land map plants nothing.
TEST_F(NatureModelTest, ForestCellsOfTheCheckerboardTakeOneTreeEachAndTheLandMapNone) {
    ReadFlatBattleMap();
    EXPECT_TRUE(TreesInUse().empty()) << "a map without forest has no trees";
    MakeForest(0, 1);  // (a + b) odd: skipped
    MakeForest(1, 1);
    trees().Generate();
    const std::vector<const CNatureModel*> used = TreesInUse();
    ASSERT_EQ(used.size(), 1u);
    const CNatureModel& tree = *used[0];
    EXPECT_GE(tree.position.x, 250.0f);
    EXPECT_LT(tree.position.x, 500.0f);
    EXPECT_GE(tree.position.z, 250.0f);
    EXPECT_LT(tree.position.z, 500.0f);
    EXPECT_GE(tree.kind, 18);
    EXPECT_LE(tree.kind, 26);
    for (float s : {tree.scale.x, tree.scale.y, tree.scale.z}) {
        EXPECT_GE(s, 0.7f);
        EXPECT_LT(s, 1.5f);
    }
    EXPECT_GE(tree.angle, -3.1415927f);
    EXPECT_LT(tree.angle, 3.1415927f);
    EXPECT_NE(tree.flags & CNatureModel::kSetUp, 0);
    ASSERT_FALSE(trees().blocks.empty());
    ASSERT_EQ(trees().blocks[0].trees.size(), 1u);
    EXPECT_EQ(trees().blocks[0].trees[0], &tree);
    EXPECT_EQ(TreesInBlocks(), 1u);

    // The land map: its ground read, a forest cell at (1, 1), nothing planted.
    const std::string land = StageHeader("CGTS", "0010") + GroundSectionBytes(1440, 1120);
    ASSERT_TRUE(stage().ReadGround(Data(land), Size(land)));
    ASSERT_EQ(stage().desc.isBattleStage, 0);
    trees().Clear();
    MakeForest(1, 1);
    trees().Generate();
    EXPECT_TRUE(TreesInUse().empty());
    EXPECT_EQ(TreesInBlocks(), 0u);
    EXPECT_EQ(trees().blocks.size(), std::size_t{45} * 35) << "the land map's blocks";
}

// Planting is a function of the cells alone: twice over the same forest the same trees, and the
// trees of the file give way to them.
TEST_F(NatureModelTest, PlantingTwiceGivesTheSameTreesInPlaceOfTheFilesOnes) {
    ReadFlatBattleMap();
    for (std::uint32_t a = 40; a < 60; ++a) {
        for (std::uint32_t b = 100; b < 130; ++b) MakeForest(a, b);
    }
    ASSERT_TRUE(LoadSection(NatureSection(1, {{2, 100.0f, 0.0f, 100.0f, 1, 1, 1, 0}})));
    trees().Generate();
    struct Placed {
        std::uint8_t kind;
        float x, y, z, sx, sy, sz, angle;
    };
    const auto snapshot = [] {
        std::vector<Placed> out;
        for (const CNatureModel* t : TreesInUse()) {
            out.push_back({t->kind, t->position.x, t->position.y, t->position.z, t->scale.x, t->scale.y, t->scale.z, t->angle});
        }
        return out;
    };
    const std::vector<Placed> first = snapshot();
    ASSERT_EQ(first.size(), 20u * 30u / 2) << "one tree a cell of the checkerboard, the file's tree gone";
    EXPECT_EQ(TreesInBlocks(), first.size());
    std::vector<int> kinds(9, 0);
    for (const Placed& p : first) ++kinds[static_cast<std::size_t>(p.kind - 18)];
    for (int k = 0; k < 9; ++k) EXPECT_GT(kinds[static_cast<std::size_t>(k)], 0) << "tree kind " << k + 18;
    trees().Generate();
    const std::vector<Placed> second = snapshot();
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(second[i].kind, first[i].kind) << i;
        EXPECT_EQ(second[i].x, first[i].x) << i;
        EXPECT_EQ(second[i].z, first[i].z) << i;
        EXPECT_EQ(second[i].sy, first[i].sy) << i;
        EXPECT_EQ(second[i].angle, first[i].angle) << i;
    }
    EXPECT_EQ(TreesInBlocks(), first.size()) << "no tree listed twice";
}

// A record of the file names a tree model 0-8: model 3 is tree kind 21, drawn with the registry's
// nature object 3 under a matrix 12.75 times its scale, a hair above its point; written back, the
// section gives the same bytes.
TEST_F(NatureModelTest, AFileTreeOfModelThreeIsKind21AndWritesBackAsItWasRead) {
    ReadFlatBattleMap();
    SetModelResource(&stage().models);
    const std::string section = NatureSection(2, {{3, 1000.0f, 5.0f, 2000.0f, 1.0f, 2.0f, 1.0f, 0.0f},
                                                  {8, 1500.0f, 0.0f, 2500.0f, 0.5f, 0.5f, 0.5f, 1.5f}});
    ASSERT_TRUE(LoadSection(section));
    EXPECT_EQ(trees().treeCount, 2u);
    const CNatureModel& tree = trees().Tree(0);
    EXPECT_EQ(tree.kind, 21);
    EXPECT_EQ(tree.model, &stage().models.natureObjects[3]);
    EXPECT_EQ(trees().Tree(1).kind, 26);
    EXPECT_EQ(trees().Tree(1).model, &stage().models.natureObjects[8]);
    EXPECT_FLOAT_EQ(tree.matrix.m[0][0], 12.75f);
    EXPECT_FLOAT_EQ(tree.matrix.m[1][1], 25.5f);
    EXPECT_FLOAT_EQ(tree.matrix.m[3][0], 1000.0f);
    EXPECT_FLOAT_EQ(tree.matrix.m[3][1], 5.01f);
    EXPECT_FLOAT_EQ(tree.matrix.m[3][2], 2000.0f);
    EXPECT_EQ(tree.lodLevel, CNatureModel::kLevelHidden);
    EXPECT_EQ(TreesInBlocks(), 2u);

    std::string written(section.size(), '\0');
    CArchive out;
    ASSERT_TRUE(out.Open(ArchiveMode::Write, Size(written), written.data()));
    ASSERT_TRUE(trees().Load(out));
    EXPECT_EQ(out.Position(), section.size());
    EXPECT_EQ(written, section);
}

// The count is bounded by the pool and by the bytes that follow it: a section that cannot hold
// its count fails the archive and keeps no tree, also inside a whole battle stage file.
TEST_F(NatureModelTest, ATreeCountBeyondThePoolOrTheBytesLeftKeepsNoTree) {
    ReadFlatBattleMap();
    const std::vector<NatureRecordValues> full(CNatureModelManager::kCapacity, {1, 300.0f, 0.0f, 300.0f, 1, 1, 1, 0});
    const struct {
        const char* what;
        std::string section;
        bool read;
    } cases[] = {
        {"the whole pool", NatureSection(CNatureModelManager::kCapacity, full), true},
        {"one more than the pool", NatureSection(CNatureModelManager::kCapacity + 1, full), false},
        {"a count of two over one record", NatureSection(2, {{1, 300.0f, 0.0f, 300.0f, 1, 1, 1, 0}}), false},
        {"a record cut short", NatureSection(1, {{1, 300.0f, 0.0f, 300.0f, 1, 1, 1, 0}}).substr(0, 4 + 28), false},
        {"a count of 2^32 - 1", NatureSection(0xFFFFFFFFu, {}), false},
    };
    for (const auto& c : cases) {
        // Every case starts from trees of an earlier read.
        ASSERT_TRUE(LoadSection(NatureSection(1, {{0, 500.0f, 0.0f, 500.0f, 1, 1, 1, 0}})));
        EXPECT_EQ(LoadSection(c.section), c.read) << c.what;
        const std::size_t kept = c.read ? CNatureModelManager::kCapacity : 0;
        EXPECT_EQ(TreesInUse().size(), kept) << c.what;
        EXPECT_EQ(TreesInBlocks(), kept) << c.what;
        EXPECT_EQ(trees().treeCount, kept) << c.what;
    }
    ByteWriter w;
    w.Bytes(StageHeader("BGTS", "7010")).U8(0).U8(0);
    w.Bytes(GroundSectionBytes(256, 256)).U32(0).U32(5000).U32(0).U32(0);
    const std::string file = w.Str();
    EXPECT_FALSE(stage().ReadBattleStage(Data(file), Size(file)));
    EXPECT_TRUE(TreesInUse().empty());
}

// The blocks within 60000 of the eye, nearest first; a block left behind has its trees' models
// chosen again.
TEST_F(NatureModelTest, TheBlocksNearTheEyeComeNearestFirst) {
    ReadFlatBattleMap();
    ASSERT_EQ(trees().blocksX, 8u);
    ASSERT_EQ(trees().blocksZ, 8u);
    EXPECT_FLOAT_EQ(trees().blockWidth, 8000.0f);
    vhgl::CCamera camera;
    camera.SetLookAt({4000, 500, 4000, 1}, {30000, 0, 30000, 1}, {0, 1, 0, 0}, 0.0f, 0.6f, 10.0f, 400000.0f, 16.0f / 9.0f,
                     1.0f);
    trees().UpdateVisibleBlocks(camera);
    const auto& visible = trees().visibleBlocks;
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.front(), &trees().blocks[0]);
    const auto d2 = [](const SNatureBlock* b) { return (b->x - 4000) * (b->x - 4000) + (b->z - 4000) * (b->z - 4000); };
    for (std::size_t i = 1; i < visible.size(); ++i) EXPECT_LE(d2(visible[i - 1]), d2(visible[i])) << i;
    for (const SNatureBlock* b : visible) EXPECT_LT(d2(b), 60000.0f * 60000.0f);
    // Block (7, 7) lies 79196 away; (7, 0) 56000.
    EXPECT_EQ(std::count(visible.begin(), visible.end(), &trees().blocks[63]), 0);
    EXPECT_EQ(std::count(visible.begin(), visible.end(), &trees().blocks[7]), 1);
    // A block the terrain shows at its coarsest detail holds no tree to draw.
    ASSERT_NE(stage().desc.blockDetail, nullptr);
    stage().desc.blockDetail[0] = 6;
    trees().UpdateVisibleBlocks(camera);
    EXPECT_EQ(std::count(visible.begin(), visible.end(), &trees().blocks[0]), 0);
}

// Near below 10000 from the eye, far below 100000, hidden beyond, behind the eye or before the
// tree was set up.
TEST_F(NatureModelTest, TreesAreNearBelow10000FarBelow100000AndHiddenOutOfView) {
    ReadFlatBattleMap();
    constexpr float kEyeX = 1000.0f;
    constexpr float kEyeY = 500.0f;
    constexpr float kEyeZ = 32000.0f;
    vhgl::CCamera camera;
    camera.SetLookAt({kEyeX, kEyeY, kEyeZ, 1}, {kEyeX + 1000.0f, kEyeY, kEyeZ, 1}, {0, 1, 0, 0}, 0.0f, 0.6f, 10.0f,
                     400000.0f, 16.0f / 9.0f, 1.0f);
    trees().UpdateVisibleBlocks(camera);
    ASSERT_FALSE(trees().visibleBlocks.empty());
    const struct {
        float ahead;
        std::uint8_t level;
    } cases[] = {{5000.0f, 0}, {9999.0f, 0}, {10000.0f, 1}, {50000.0f, 1}, {99999.0f, 1}, {100000.0f, 255}, {-5000.0f, 255}};
    std::vector<CNatureModel> placed(std::size(cases));
    // The trees stand in the nearest block whatever their places, so that each is looked at.
    SNatureBlock& block = *trees().visibleBlocks.front();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        placed[i].Setup(stage().desc, 18, kEyeX + cases[i].ahead, kEyeY, kEyeZ, 1, 1, 1, 0);
        block.trees.push_back(&placed[i]);
    }
    CNatureModel unset;
    unset.position = {kEyeX + 5000.0f, kEyeY, kEyeZ};
    unset.lodLevel = 0;
    block.trees.push_back(&unset);
    trees().SelectLevels(camera);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(placed[i].lodLevel, cases[i].level) << cases[i].ahead << " ahead";
    }
    EXPECT_EQ(unset.lodLevel, CNatureModel::kLevelHidden) << "a tree never set up";
    block.trees.clear();
}

// After the trees are let go no tree is in use and no block holds one.
TEST_F(NatureModelTest, AfterClearNoTreeIsInUseAndEveryBlockIsEmpty) {
    ReadFlatBattleMap();
    for (std::uint32_t a = 0; a < 256; a += 3) {
        for (std::uint32_t b = 0; b < 256; b += 5) MakeForest(a, b);
    }
    trees().Generate();
    ASSERT_GT(TreesInUse().size(), 1000u);
    vhgl::CCamera camera;
    camera.SetLookAt({32000, 500, 32000, 1}, {33000, 0, 32000, 1}, {0, 1, 0, 0}, 0.0f, 0.6f, 10.0f, 400000.0f, 1.0f, 1.0f);
    trees().UpdateVisibleBlocks(camera);
    ASSERT_FALSE(trees().visibleBlocks.empty());
    trees().Clear();
    for (std::uint32_t i = 0; i < CNatureModelManager::kCapacity; ++i) {
        EXPECT_GE(trees().Tree(i).kind, 27) << i;
        EXPECT_EQ(trees().Tree(i).model, nullptr) << i;
    }
    EXPECT_EQ(TreesInBlocks(), 0u);
    EXPECT_TRUE(trees().visibleBlocks.empty());
    // The stage let go: the same, and the manager wants its terrain again.
    stage().Release();
    EXPECT_TRUE(TreesInUse().empty());
    EXPECT_EQ(trees().ready, 0);
}

}  // namespace
}  // namespace zorel::test
