#include "stage/terrain/terrain_detail.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/scene/camera.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "stage/terrain/stage_desc.h"
#include "tests/stage/stage_fixture.h"

namespace {

using vhgl::S_MATRIX;
using vhgl::S_VECTOR4;
using Call = CStageRender::SBlockCall;
using Kind = CStageRender::SBlockCall::Kind;

constexpr float kBlockSize = 8000.0f;  // 32 cells of 250

// A view-projection that takes a point (x, y, z) to (x / 100000 - shift, 0, 0.5, 1): blocks
// inside x = (shift - 1) x 100000 ... (shift + 1) x 100000 are in view, the others are not.
S_MATRIX StripAlongX(float shift) {
    S_MATRIX m{};
    m.m[0][0] = 1.0e-5f;
    m.m[3][0] = -shift;
    m.m[3][2] = 0.5f;
    m.m[3][3] = 1.0f;
    return m;
}
// Every point in view.
S_MATRIX EverythingInView() { return StripAlongX(0.0f); }

S_VECTOR4 BlockCentre(std::uint32_t row, std::uint32_t column) {
    return S_VECTOR4{(static_cast<float>(column) + 0.5f) * kBlockSize, 0.0f, (static_cast<float>(row) + 0.5f) * kBlockSize,
                     1.0f};
}

// A camera from eye to target; straight down it takes +z as up.
vhgl::CCamera LookingAt(const S_VECTOR4& eye, const S_VECTOR4& target) {
    vhgl::CCamera camera;
    const bool down = eye.x == target.x && eye.z == target.z;
    camera.SetLookAt(eye, target, down ? S_VECTOR4{0.0f, 0.0f, 1.0f, 0.0f} : S_VECTOR4{0.0f, 1.0f, 0.0f, 0.0f}, 0.0f,
                     0.61086524f, 200.0f, 4190000.0f, 16.0f / 9.0f, 1.0f);
    return camera;
}

class TerrainDetailTest : public zorel::test::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        stage().stageRender.recordBlockCalls = true;
    }

    static CStage& stage() { return GetStage(); }
    static CStageDesc& desc() { return GetStage().desc; }

    // A flat grid of the land map's size or a battle stage's (no cells), every block at level 7,
    // the block words all 0.
    void UseGrid(bool battle) {
        const std::uint32_t n = battle ? CStageDesc::kBattleCells : CStageDesc::kLandCellsX;
        const std::uint32_t m = battle ? CStageDesc::kBattleCells : CStageDesc::kLandCellsZ;
        points_.assign(std::size_t{n + 1} * (m + 1), CGrid{});
        mask_.assign(CStageData::kVisibilityMaskSize, 0);
        words_.assign(CTerrainDetailLists::kMaxBlocks, 0);
        stage().stageData.blockWords = words_.data();
        stage().stageData.blockWordCount = static_cast<std::uint32_t>(words_.size());
        desc().Setup(SStageDescSetup{n, m, nullptr, points_.data(), nullptr, battle ? nullptr : words_.data(),
                                     mask_.data(), battle});
        ASSERT_NE(desc().blockDetail, nullptr);
    }

    static std::uint8_t& Level(std::uint32_t row, std::uint32_t column) {
        return desc().blockDetail[row * desc().BlocksX() + column];
    }
    static CBlockInfo& Block(std::uint32_t row, std::uint32_t column) {
        return desc().blocks[row * desc().BlocksX() + column];
    }

    // The renderer's calls since the last time, of one kind.
    static std::vector<Call> TakeCalls() {
        std::vector<Call> calls;
        calls.swap(stage().stageRender.blockCalls);
        return calls;
    }
    static std::size_t Count(const std::vector<Call>& calls, Kind kind) {
        std::size_t n = 0;
        for (const Call& call : calls) n += call.kind == kind ? 1 : 0;
        return n;
    }
    void Select(const S_VECTOR4& eye, const S_MATRIX& viewProjection) { stage().SelectBlockDetail(eye, viewProjection); }

    std::vector<CGrid> points_;
    std::vector<std::uint8_t> mask_;
    std::vector<std::uint16_t> words_;
};

TEST(TerrainDetailTables, ABlockTakesTheLevelOfTheFirstThresholdBeyondIt) {
    const struct {
        float distance;
        bool battle;
        int level;
    } cases[] = {
        {0.0f, false, 0},         {49999.99f, false, 0},   {50000.0f, false, 1},     {199999.98f, false, 4},
        {200000.0f, false, 5},    {619999.94f, false, 5},  {620000.0f, false, 7},    {5.0e6f, false, 7},
        // A battle map: the thresholds times 0.75, and no level above 4 even beyond the last.
        {37499.996f, true, 0},    {37500.0f, true, 1},     {75000.0f, true, 2},      {112500.0f, true, 3},
        {131250.0f, true, 4},     {150000.0f, true, 4},    {465000.0f, true, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BlockLevelForDistance(c.distance, c.battle), c.level) << c.distance << (c.battle ? " battle" : "");
    }
}

TEST(TerrainDetailTables, ABoxIsInsideOnlyWithAllItsCornersButMaySeeWithOne) {
    // Through the identity a point is in view for -1 <= x, y <= 1 and 0 <= z <= 1.
    S_MATRIX identity{};
    for (int i = 0; i < 4; ++i) identity.m[i][i] = 1.0f;
    const auto box = [](float x0, float x1, float z0, float z1) {
        std::vector<S_VECTOR4> corners;
        for (const float y : {-0.5f, 0.5f}) {
            for (const float z : {z0, z1}) {
                for (const float x : {x0, x1}) corners.push_back(S_VECTOR4{x, y, z, 1.0f});
            }
        }
        return corners;
    };
    const struct {
        const char* name;
        std::vector<S_VECTOR4> corners;
        bool inside;
        bool seen;
    } cases[] = {
        {"well inside", box(-0.5f, 0.5f, 0.2f, 0.8f), true, true},
        {"on the sides", box(-1.0f, 1.0f, 0.0f, 1.0f), true, true},
        {"across the right side", box(0.5f, 1.5f, 0.2f, 0.8f), false, true},
        {"behind the eye", box(-0.5f, 0.5f, -0.8f, -0.2f), false, false},
        {"past the right side", box(1.1f, 1.5f, 0.2f, 0.8f), false, false},
        // No corner in view, but no one side has them all: it may cover the view.
        {"around the view", box(-3.0f, 3.0f, 0.2f, 0.8f), false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsBoxInFrustum(c.corners.data(), identity), c.inside) << c.name;
        EXPECT_EQ(BoxIntersectsFrustum(c.corners.data(), identity), c.seen) << c.name;
    }
}

TEST(TerrainDetailTables, ACellGroupMarksOnlyTheBitsInsideTheMask) {
    const struct {
        std::uint32_t first;
        std::vector<std::uint32_t> set;
    } cases[] = {
        {0, {0, 1, 1120, 1121}},
        {1611678, {1611678, 1611679, 1612798, 1612799}},  // its last cell the mask's last bit
        {1611680, {1611680, 1611681}},  // the second row would be past the end
        {1612799, {1612799}},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> mask(CStageData::kVisibilityMaskSize + 1, 0);
        MarkCellGroupVisible(mask.data(), c.first);
        std::vector<std::uint32_t> set;
        for (std::uint32_t bit = 0; bit < (CStageData::kVisibilityMaskSize + 1) * 8; ++bit) {
            if ((mask[bit >> 3] & (1u << (bit & 7))) != 0) set.push_back(bit);
        }
        EXPECT_EQ(set, c.set) << c.first;
    }
}

TEST_F(TerrainDetailTest, TheNearStateTurnsPastTheNearDistance) {
    UseGrid(false);
    const struct {
        double distance;
        std::uint8_t nearWater;
        std::uint8_t farView;
    } cases[] = {
        {48000.0, 1, 0}, {87000.0, 1, 0}, {87000.01, 1, 1}, {156600.0, 1, 1}, {156600.01, 0, 1}, {300000.0, 0, 1},
    };
    const vhgl::CCamera view = LookingAt(S_VECTOR4{-50000.0f, 1000.0f, -50000.0f, 1.0f}, S_VECTOR4{-60000.0f, 0.0f, -60000.0f, 1.0f});
    for (const auto& c : cases) {
        stage().stageRender.nearWater = 1;
        stage().outside.enabled = 1;
        stage().cameraCtrl.distance = c.distance;
        stage().UpdateTerrainDetail(view);
        EXPECT_EQ(stage().stageRender.nearWater, c.nearWater) << c.distance;
        EXPECT_EQ(stage().outside.enabled, c.nearWater) << c.distance;
        EXPECT_EQ(stage().farView, c.farView) << c.distance;
        EXPECT_EQ(stage().nearChanged, c.nearWater == 0 ? 1 : 0) << c.distance;
        // The renderer switches its near state only when it changed.
        const std::vector<Call> calls = TakeCalls();
        EXPECT_EQ(Count(calls, Kind::NearSwitch), c.nearWater == 0 ? 1u : 0u) << c.distance;
    }
}

TEST_F(TerrainDetailTest, OnABattleMapTheViewGivesTheDistanceAndTheOutsideAreaStays) {
    UseGrid(true);
    stage().cameraCtrl.distance = 1.0e6;
    stage().outside.enabled = 0;
    stage().stageRender.nearWater = 0;
    stage().UpdateTerrainDetail(LookingAt(S_VECTOR4{0.0f, 3000.0f, 0.0f, 1.0f}, S_VECTOR4{4000.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(stage().stageRender.nearWater, 1);
    EXPECT_EQ(stage().nearChanged, 1);
    EXPECT_EQ(stage().farView, 0);
    EXPECT_EQ(stage().outside.enabled, 0);
    EXPECT_EQ(desc().uvScaleA, 4u);  // 5000 away
}

TEST_F(TerrainDetailTest, TheDetailStepsFollowTheCameraDistance) {
    const struct {
        bool battle;
        float distance;
        std::uint32_t step;
    } cases[] = {
        {false, 0.0f, 4},       {false, 7349.99f, 4},   {false, 7350.0f, 2},  {false, 17500.0f, 1},
        {false, 110999.99f, 1}, {false, 111000.0f, 2},  {false, 300000.0f, 2}, {false, 517000.0f, 2},
        {true, 2599.99f, 4},    {true, 5999.99f, 4},    {true, 6000.0f, 2},    {true, 40000.0f, 2},
    };
    for (const auto& c : cases) {
        UseGrid(c.battle);
        // The view's own distance counts on a battle map, the camera control's on the land map.
        stage().cameraCtrl.distance = c.distance;
        const float height = c.battle ? c.distance : 5000.0f;
        stage().UpdateTerrainDetail(LookingAt(S_VECTOR4{0.0f, height, 0.0f, 1.0f}, S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f}));
        EXPECT_EQ(desc().uvScaleA, c.step) << c.distance << (c.battle ? " battle" : "");
        EXPECT_EQ(desc().uvScaleB, c.step) << c.distance << (c.battle ? " battle" : "");
    }
}

TEST_F(TerrainDetailTest, BlockLevelsFollowTheEyeTheViewTheSeaAndTheFlags) {
    UseGrid(false);
    words_[1 * 45 + 0] = kSeaBlockWord;
    Block(2, 0).kind = kBlockNeverDrawn;
    Level(2, 0) = 3;
    Block(0, 0).kind = kBlockFar | 1;
    // The eye over block (0, 0); blocks of columns 0-24 (x below 200,000) in view.
    const S_VECTOR4 eye = BlockCentre(0, 0);
    const S_MATRIX view = StripAlongX(0.99999f);
    Select(eye, view);
    const struct {
        const char* name;
        std::uint32_t row;
        std::uint32_t column;
        int level;
        bool far;
    } cases[] = {
        {"under the eye", 0, 0, 0, false},
        {"48000 away", 0, 6, 0, false},
        {"56000 away", 0, 7, 1, false},
        {"192000 away", 0, 24, 4, false},
        {"outside the view", 0, 25, 7, false},
        {"sea", 1, 0, 5, false},
        {"never drawn keeps its level", 2, 0, 3, false},
        {"beyond 200000", 30, 24, 5, true},
        {"far and out of view", 34, 44, 7, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Level(c.row, c.column), c.level) << c.name;
        EXPECT_EQ((Block(c.row, c.column).kind & kBlockFar) != 0, c.far) << c.name;
    }
    // The far bit leaves the block's water kind alone.
    EXPECT_EQ(Block(0, 0).kind, 1);
    TakeCalls();

    // A far camera draws every visible block at level 5 at least.
    stage().farView = 1;
    Select(eye, view);
    EXPECT_EQ(Level(0, 0), 5);
    EXPECT_EQ(Level(0, 24), 5);
    EXPECT_EQ(Level(0, 25), 7);
}

TEST_F(TerrainDetailTest, HidesGoFirstThenTheUpdatesAreReleasedThenBuilt) {
    UseGrid(true);
    stage().nearChanged = 0;  // the renderer's near state stays
    // On the eight by eight blocks of a battle map, the eye over block (0, 0): levels 0 up to
    // 37,500 away, 1 up to 75,000, 2 beyond.
    Select(BlockCentre(0, 0), EverythingInView());
    EXPECT_EQ(Level(0, 4), 0);
    EXPECT_EQ(Level(7, 3), 1);
    EXPECT_EQ(Level(7, 7), 2);
    TakeCalls();

    // Columns 4-7 leave the view (x below 32,000 in it) and the eye rises to 40,000: every block
    // of columns 0-3 within 37,500 goes from 0 to 1, the rest stay.
    Select(S_VECTOR4{4000.0f, 40000.0f, 4000.0f, 1.0f}, StripAlongX(0.31999f - 1.0f));
    const std::vector<Call> calls = TakeCalls();
    std::size_t i = 0;
    // Every row's columns 4-7 hidden, in row order, with their water.
    for (std::uint32_t r = 0; r < 8; ++r) {
        for (std::uint32_t c = 4; c < 8; ++c, ++i) {
            ASSERT_LT(i, calls.size());
            EXPECT_EQ(calls[i].kind, Kind::Release) << r << ", " << c;
            EXPECT_EQ(calls[i].col, static_cast<std::int32_t>(c));
            EXPECT_EQ(calls[i].row, static_cast<std::int32_t>(r));
            EXPECT_EQ(calls[i].value, 1);
        }
    }
    // Then the blocks that change: all released without their water (they were drawn), then all
    // built in the same order.
    const std::size_t updates = (calls.size() - i) / 2;
    ASSERT_GT(updates, 0u);
    ASSERT_EQ(calls.size() - i, updates * 2);
    for (std::size_t u = 0; u < updates; ++u) {
        const Call& release = calls[i + u];
        const Call& build = calls[i + updates + u];
        EXPECT_EQ(release.kind, Kind::Release);
        EXPECT_EQ(release.value, 0);
        EXPECT_EQ(build.kind, Kind::Build);
        EXPECT_EQ(build.col, release.col);
        EXPECT_EQ(build.row, release.row);
        EXPECT_EQ(build.value, 1);
        EXPECT_LT(build.col, 4);
        // Block (7, 3) keeps its level and is left alone.
        EXPECT_FALSE(build.row == 7 && build.col == 3);
    }
    EXPECT_EQ(Level(0, 0), 1);
    EXPECT_EQ(Level(7, 3), 1);
    EXPECT_EQ(Level(0, 4), 7);
    EXPECT_EQ(Level(7, 7), 7);
}

TEST_F(TerrainDetailTest, AFrameLikeTheLastChangesNothingButALevelOrAWaitingBlockIsSeen) {
    UseGrid(true);
    stage().nearChanged = 0;
    const S_VECTOR4 eye = BlockCentre(0, 0);
    Select(eye, EverythingInView());
    ASSERT_EQ(Level(0, 4), 0);
    TakeCalls();
    Select(eye, EverythingInView());
    EXPECT_TRUE(TakeCalls().empty()) << "the same view again";

    // A level changed from outside the selection: the block is built at its own level again.
    Level(0, 4) = 3;
    Select(eye, EverythingInView());
    std::vector<Call> calls = TakeCalls();
    ASSERT_EQ(Count(calls, Kind::Build), 1u);
    EXPECT_EQ(calls.back().row, 0);
    EXPECT_EQ(calls.back().col, 4);
    EXPECT_EQ(calls.back().value, 0);
    Select(eye, EverythingInView());
    EXPECT_TRUE(TakeCalls().empty());

    // Blocks waiting for a rebuild are built, though nothing else changed.
    GetTerrainDetailLists().MarkAllDirty(desc().BlocksX() * desc().BlocksZ());
    Select(eye, EverythingInView());
    EXPECT_EQ(Count(TakeCalls(), Kind::Build), std::size_t{desc().BlocksX() * desc().BlocksZ()});

    // The eye moved: the levels follow it.
    Select(BlockCentre(7, 7), EverythingInView());
    EXPECT_EQ(Level(0, 4), 1);
    EXPECT_EQ(Level(7, 7), 0);
}

// Blocks that a selection does not build keep their dirty bits: out of view, never drawn, and the
// bits past the last block. A frame like the last is still not walked again, and the waiting
// blocks are built once they come into view.
TEST_F(TerrainDetailTest, BlocksLeftWaitingOutOfViewDoNotMakeTheSameFrameRunAgain) {
    UseGrid(false);
    stage().nearChanged = 0;
    Block(0, 1).kind = kBlockNeverDrawn;
    // The eye over block (0, 0); columns 0-24 in view, and the blocks beyond 620,000 too far.
    const S_VECTOR4 eye = BlockCentre(0, 0);
    const S_MATRIX view = StripAlongX(0.99999f);
    Select(eye, view);
    TakeCalls();
    GetTerrainDetailLists().MarkAllDirty(desc().BlocksX() * desc().BlocksZ());
    Select(eye, view);
    ASSERT_GT(Count(TakeCalls(), Kind::Build), 0u);
    ASSERT_TRUE(GetTerrainDetailLists().IsDirty(25)) << "out of view, not built";
    ASSERT_TRUE(GetTerrainDetailLists().IsDirty(1)) << "never drawn";

    const std::uint32_t walks = TerrainDetailBlockWalks();
    Select(eye, view);
    EXPECT_TRUE(TakeCalls().empty());
    Select(eye, view);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(TerrainDetailBlockWalks(), walks + 1) << "the first frame like the last is walked, the next is not";

    // The view turns to the blocks that waited (columns 25-44 in view, 0-24 out): they are built
    // at their levels, and a frame like that one is not walked again either.
    const S_MATRIX turned = StripAlongX(2.99999f);
    Select(eye, turned);
    EXPECT_EQ(Count(TakeCalls(), Kind::Build), std::size_t{35 * 20}) << "columns 25-44 of every row";
    EXPECT_FALSE(GetTerrainDetailLists().IsDirty(25));
    Select(eye, turned);
    Select(eye, turned);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(TerrainDetailBlockWalks(), walks + 3);
}

TEST_F(TerrainDetailTest, AStepChangeRebuildsEveryVisibleBlockAtMost1150AFrame) {
    UseGrid(false);
    // High over the middle of the map, the whole land in view, every block at level 5.
    stage().cameraCtrl.distance = 48000.0;
    const vhgl::CCamera view = LookingAt(S_VECTOR4{180000.0f, 500000.0f, 140000.0f, 1.0f},
                                         S_VECTOR4{180000.0f, 0.0f, 140000.0f, 1.0f});
    const auto frame = [&] {
        stage().UpdateTerrainDetail(view);
        const std::vector<Call> calls = TakeCalls();
        return std::pair{Count(calls, Kind::Release), Count(calls, Kind::Build)};
    };
    // Everything is built over two frames, 1150 and the 425 left.
    EXPECT_EQ(frame(), std::pair(std::size_t{1150}, std::size_t{1150}));
    EXPECT_EQ(frame(), std::pair(std::size_t{425}, std::size_t{425}));
    for (std::uint32_t r = 0; r < 35; ++r) {
        for (std::uint32_t c = 0; c < 45; ++c) ASSERT_EQ(Level(r, c), 5) << r << ", " << c;
    }
    EXPECT_EQ(frame(), std::pair(std::size_t{0}, std::size_t{0}));

    // Closer in, the steps go from 1 to 2: every block is built again at its level.
    stage().cameraCtrl.distance = 10000.0;
    EXPECT_EQ(frame(), std::pair(std::size_t{1150}, std::size_t{1150}));
    EXPECT_EQ(desc().uvScaleA, 2u);
    EXPECT_EQ(frame(), std::pair(std::size_t{425}, std::size_t{425}));
    EXPECT_EQ(frame(), std::pair(std::size_t{0}, std::size_t{0}));
    EXPECT_EQ(Level(34, 44), 5);
}

TEST_F(TerrainDetailTest, CellVisibilityMarksTheDrawnCellsInViewNearTheEye) {
    UseGrid(false);
    // Looking along +x from (40000, 2000, 40000), a little down.
    const vhgl::CCamera view =
        LookingAt(S_VECTOR4{40000.0f, 2000.0f, 40000.0f, 1.0f}, S_VECTOR4{50000.0f, 0.0f, 40000.0f, 1.0f});
    for (std::uint32_t r = 0; r < 35; ++r) {
        for (std::uint32_t c = 0; c < 45; ++c) Level(r, c) = 0;
    }
    Level(5, 8) = kBlockLevelHidden;  // x 64000-72000 around z 40000-48000
    mask_[100] = 0xFF;
    stage().BuildCellVisibility(view);
    // The cell under a world point.
    const auto seen = [&](float x, float z) {
        return IsCellVisible(mask_.data(), static_cast<std::uint32_t>(x / 250.0f), static_cast<std::uint32_t>(z / 250.0f));
    };
    const struct {
        const char* name;
        float x;
        float z;
        bool visible;
    } cases[] = {
        {"ahead", 50000.0f, 40100.0f, true},
        {"ahead to the side", 52000.0f, 38000.0f, true},
        {"behind the eye", 30000.0f, 40100.0f, false},
        {"beyond the cut-off at 50000", 95000.0f, 40100.0f, false},
        {"beside the block not drawn", 62000.0f, 40100.0f, true},
        {"in the block not drawn", 66000.0f, 40100.0f, false},
    };
    for (const auto& c : cases) EXPECT_EQ(seen(c.x, c.z), c.visible) << c.name;
    EXPECT_EQ(mask_[100], 0);
}

TEST_F(TerrainDetailTest, ABlockWhollyInViewIsMarkedWholeAndOthersByTheirGroupsCentres) {
    UseGrid(false);
    // Straight down from 20000 over the middle of block (5, 5): that block wholly in view, its
    // neighbours only in part.
    const S_VECTOR4 centre = BlockCentre(5, 5);
    const vhgl::CCamera view = LookingAt(S_VECTOR4{centre.x, 20000.0f, centre.z, 1.0f}, centre);
    for (std::uint32_t r = 4; r < 7; ++r) {
        for (std::uint32_t c = 4; c < 7; ++c) Level(r, c) = 0;
    }
    Level(6, 5) = kBlockLevelHidden;  // the next block along z, not drawn
    stage().BuildCellVisibility(view);
    std::uint32_t inBlock = 0;
    std::uint32_t inNeighbour = 0;
    std::uint32_t inHidden = 0;
    for (std::uint32_t x = 160; x < 192; ++x) {
        for (std::uint32_t z = 192; z < 224; ++z) inHidden += IsCellVisible(mask_.data(), x, z) ? 1 : 0;
    }
    EXPECT_EQ(inHidden, 0u) << "the whole block's marks stop at its edge";
    for (std::uint32_t x = 160; x < 192; ++x) {
        for (std::uint32_t z = 160; z < 192; ++z) inBlock += IsCellVisible(mask_.data(), x, z) ? 1 : 0;
    }
    for (std::uint32_t x = 192; x < 224; ++x) {
        for (std::uint32_t z = 160; z < 192; ++z) inNeighbour += IsCellVisible(mask_.data(), x, z) ? 1 : 0;
    }
    EXPECT_EQ(inBlock, 32u * 32u);
    EXPECT_GT(inNeighbour, 0u);
    EXPECT_LT(inNeighbour, 32u * 32u);
    // Groups go in twos: the first column of a group is seen exactly when the second is.
    for (std::uint32_t x = 192; x < 224; x += 2) {
        for (std::uint32_t z = 160; z < 192; ++z) {
            EXPECT_EQ(IsCellVisible(mask_.data(), x, z), IsCellVisible(mask_.data(), x + 1, z)) << x << ", " << z;
        }
    }
}

TEST_F(TerrainDetailTest, TheFrameSelectsTheDetailAndMakesTheMaskOnlyWhenTheViewMoved) {
    UseGrid(false);
    stage().stageData.stageMode = kStageModeLand;
    stage().cameraCtrl.distance = 20000.0;
    stage().cameraCtrl.applied = false;
    CView& view = GetMainView();
    const CView before = view;
    view.SetLookAt(S_VECTOR4{40000.0f, 8000.0f, 30000.0f, 1.0f}, S_VECTOR4{44000.0f, 0.0f, 44000.0f, 1.0f},
                   S_VECTOR4{0.0f, 1.0f, 0.0f, 0.0f}, 0.0f, 0.61086524f, 200.0f, 4190000.0f, 16.0f / 9.0f, 1.0f);
    view.UpdateMatrices();

    stage().Update();
    EXPECT_LT(Level(5, 5), kBlockLevelHidden) << "the block looked at is drawn";
    EXPECT_EQ(desc().uvScaleA, 1u);
    EXPECT_FALSE(IsCellVisible(mask_.data(), 176, 176)) << "the view has not moved";

    stage().viewResetPending = 1;
    stage().Update();
    EXPECT_TRUE(IsCellVisible(mask_.data(), 176, 176));
    view = before;
}

}  // namespace
