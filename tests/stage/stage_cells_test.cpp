// The stage's cell grid: the land map's grid and place binding from the demo's object file, the
// seating of objects on the ground, the battle map's structures, and rectangles at the map's edge.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "data/game.h"
#include "data/scenario_load.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "rules/game_start.h"
#include "stage/core/stage.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/bytes.h"
#include "tests/support/demo_archive.h"
#include "tests/support/test_terrain.h"

namespace zorel::test {
namespace {

// Comparisons through this mask look at the low eight flag bits only, so a bit set higher up does
// not fail them. The battle map tests compare the flags unmasked.
constexpr std::uint16_t kCellsLowFlags = 0x00FF;

// The grid is one flat array with 560 words per gx, and gz runs inside the row: (100, 559) is word
// 56559 and (101, 0) is word 56560, its direct neighbour. Nothing is range-checked here, so a gz
// of 560 would silently read the next row.
std::uint32_t CellsGridWord(std::int32_t gx, std::int32_t gz) {
    return GetStage().cellGrid[static_cast<std::size_t>(gx) * 560 + static_cast<std::size_t>(gz)];
}

bool CellsInUse(const CArtificialObject& object) { return (object.flags & CArtificialObject::kInUse) != 0; }

// ---- the demo's object file

class StageCellsDemoTest : public StageFixture {
protected:
    // The base set-up has to run first, because the archive is copied into its folder_. A failed
    // ASSERT here makes gtest skip the test body, so no test runs on a half-opened archive.
    void SetUp() override {
        StageFixture::SetUp();
        std::string error;
        ASSERT_TRUE(CopyDemoArchive(folder_, &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        MakeDevice();
    }
    // The stage and the game data outlive a single test, so both are reset before the base fixture
    // is torn down.
    void TearDown() override {
        CStage::ResetForTests();
        ResetGameData();
        StageFixture::TearDown();
    }
    // The scenario started and the stage set up with the demo's ground; the objects not yet read.
    static void StartOnDemoGround(int scenario) {
        // Both resets come before InitStage, so no object, grid word or place binding of an
        // earlier test is carried over. An ASSERT that fails in this helper returns from the
        // helper only; the calling test runs on.
        CStage::ResetForTests();
        ResetGameData();
        ASSERT_TRUE(InitStage());
        ASSERT_TRUE(LoadScenarioData(scenario));
        ASSERT_TRUE(StartNewGame(scenario));
        CStage& stage = GetStage();
        ASSERT_TRUE(stage.Setup());
        ASSERT_TRUE(stage.LoadGround());
    }
    static CStage& stage() { return GetStage(); }
};

TEST_F(StageCellsDemoTest, TheDemoObjectsFillTheGridAndBindToTheirNodes) {
    StartOnDemoGround(1);
    // The demo's first three towns (places 60-62) not found, shut and found; their buildings are
    // the file's first twelve.
    CGame& game = GetGameData();
    // The town states must be set before LoadObjects, since the load is what drops or keeps a
    // town's buildings. towns[i] is place 60 + i, so codes 0, 2 and 1 go to places 60, 61 and 62.
    game.towns[0].townCode = 0;
    game.towns[1].townCode = 2;
    game.towns[2].townCode = 1;
    EXPECT_EQ(GetPlaceFunc(3)->mapObjectIndex, -1) << "no city object before the objects are read";
    ASSERT_TRUE(stage().LoadObjects());

    // The dump: every city and every building owns cells, each cell's flags name its pool.
    std::set<std::uint16_t> cities;
    // Sets, because one object may cover several cells: an index met again adds nothing, and the
    // size is the number of different objects.
    std::set<std::uint16_t> buildings;
    std::uint32_t occupied = 0;
    // A grid word packs an object's pool index and its flags. The index alone does not tell a city
    // from a building, so the flags are looked at first and a word without low flags is skipped.
    for (const std::uint32_t word : stage().cellGrid) {
        const std::uint16_t flags = CStage::CellFlags(word) & kCellsLowFlags;
        if (flags == 0) continue;
        ++occupied;
        if ((flags & CStage::kCellCity) != 0) cities.insert(CStage::CellObjectIndex(word));
        if ((flags & (CStage::kCellBuilding | CStage::kCellWall)) != 0) buildings.insert(CStage::CellObjectIndex(word));
        EXPECT_EQ(flags & ~(CStage::kCellCity | CStage::kCellBuilding | CStage::kCellWall), 0) << "no battle flag on the land";
    }
    EXPECT_EQ(cities.size(), 60u);
    // Sixty different unsigned indexes with 59 as the largest can only be 0 to 59, so no city is
    // missing from the grid.
    EXPECT_EQ(*cities.rbegin(), 59);
    EXPECT_EQ(buildings.size(), 200u);
    // 60 cities and 200 buildings with at least one cell each make 260, the least that can be
    // occupied.
    EXPECT_GE(occupied, 260u);
    const CCityObject& city0 = stage().cityObjects.pool[0];
    // Object positions count 32 steps per terrain cell, and a cell of the land grid spans two
    // terrain cells each way. A gridX of 6416 is terrain cell 200 and grid cell 100.
    const std::uint32_t under0 = CellsGridWord(city0.gridX / 32 / 2, city0.gridZ / 32 / 2);
    EXPECT_EQ(CStage::CellObjectIndex(under0), 0);
    EXPECT_EQ(CStage::CellFlags(under0) & kCellsLowFlags, CStage::kCellCity);
    const CBuildingObject& house = stage().buildingObjects.pool[8];
    const std::uint32_t underHouse = CellsGridWord(house.gridX / 32 / 2, house.gridZ / 32 / 2);
    EXPECT_EQ(CStage::CellObjectIndex(underHouse), 8);
    EXPECT_EQ(CStage::CellFlags(underHouse) & kCellsLowFlags, CStage::kCellBuilding);
    // The terrain is addressed at its own resolution, hence the division by 32 without the further
    // halving used for the grid.
    const CTerrainCell* houseCell = stage().desc.Cell(house.gridX / 32u, house.gridZ / 32u);
    ASSERT_NE(houseCell, nullptr);
    EXPECT_NE(houseCell->flags & 0x08, 0) << "the terrain knows a building stands on it";

    // Every city on its node: the place holds the object, the object the place.
    for (std::uint32_t c = 0; c < 60; ++c) {
        SCOPED_TRACE(c);
        const CCityObject& city = stage().cityObjects.pool[c];
        EXPECT_EQ(city.placeIndex, c);
        EXPECT_EQ(city.kind, c);
        EXPECT_EQ(GetPlaceFunc(c)->mapObjectIndex, static_cast<std::int32_t>(c));
        // Compares addresses: the lookup must return the pool's own object, not an equal copy.
        EXPECT_EQ(CityObjectOfPlace(GetPlaceFunc(c)), &city);
    }
    EXPECT_EQ(CityObjectOfPlace(nullptr), nullptr);
    EXPECT_EQ(CityObjectOfPlace(GetPlaceFunc(60)), nullptr) << "a town has no city object";

    // The towns by their state; a junction's buildings stay.
    const struct {
        const char* what;
        std::uint32_t building;
        std::uint16_t place;
        bool inUse;
    } towns[] = {
        {"a town not found", 0, 60, false}, {"a town not found", 3, 60, false},
        {"a town in state 2", 4, 61, false}, {"a found town", 8, 62, true},
        {"a found town", 11, 62, true},      {"a gate", 36, 360, true},
        {"a kiln by junction 470", 44, CArtificialObject::kNoPlace, true},
    };
    // The rows show that binding and being in use are separate. Buildings 0, 3 and 4 keep their
    // placeIndex though they are out of use, and building 44 is in use with no place at all.
    for (const auto& t : towns) {
        SCOPED_TRACE(t.what);
        const CBuildingObject& b = stage().buildingObjects.pool[t.building];
        EXPECT_EQ(b.placeIndex, t.place);
        EXPECT_EQ(CellsInUse(b), t.inUse);
    }
    // Place 62 has several buildings, 8 and 11 among them, but one mapObjectIndex. The test
    // therefore checks that the result belongs to the place, not which building it is.
    const CBuildingObject* town62 = BuildingObjectOfPlace(GetPlaceFunc(62));
    ASSERT_NE(town62, nullptr);
    EXPECT_EQ(town62->placeIndex, 62) << "the town's place holds one of its buildings";
    EXPECT_EQ(BuildingObjectOfPlace(GetPlaceFunc(360)), nullptr) << "a gate is not a town";
    EXPECT_EQ(GetPlaceFunc(470)->mapObjectIndex, -1) << "a building of no place binds nothing";

    // A house by the junction binds to its node and stays.
    CBuildingObject& junctionHouse = stage().buildingObjects.pool[44];
    // The kind is changed after the load, so the cells are removed and filled again below; it is
    // the fill that binds the building to its node.
    junctionHouse.kind = 82;
    stage().RemoveBuildingCells();
    stage().RemoveCityCells();
    // Buildings 0 to 199 get the in-use bit back before the refill, including those the first fill
    // dropped, such as 0 and 3. The |= leaves their other flags alone.
    for (std::uint32_t b = 0; b < 200; ++b) stage().buildingObjects.pool[b].flags |= CArtificialObject::kInUse;
    stage().FillLandCells();
    EXPECT_EQ(junctionHouse.placeIndex, 470);
    EXPECT_TRUE(CellsInUse(junctionHouse));
    EXPECT_EQ(GetPlaceFunc(470)->mapObjectIndex, 44);
    EXPECT_EQ(GetPlaceFunc(470)->nodeIndex, 470) << "the junction's place is bound to its node";

    // The land terrain is 1440 by 1120 cells, so 1439 and 1119 are the last valid coordinates. One
    // step past either edge, or a negative one, gives -1 instead of a read outside the cells.
    EXPECT_EQ(GetTerrainAttributeAt(1440, 0), -1);
    EXPECT_EQ(GetTerrainAttributeAt(0, 1120), -1);
    EXPECT_EQ(GetTerrainAttributeAt(-1, 0), -1);
    EXPECT_EQ(GetTerrainAttributeAt(1439, 1119), stage().desc.Cell(1439, 1119)->fourth);
}

TEST_F(StageCellsDemoTest, TheCityFillEndsAtTheFirstCityOutOfUseAndNeverPassesCity59) {
    StartOnDemoGround(1);
    ASSERT_TRUE(stage().LoadObjects());
    CCityObjectManager& cities = stage().cityObjects;
    // City 5 is a gap in the middle of cities still in use, which tells stopping from skipping:
    // city 6 is in use and yet must end up unbound. It was bound by LoadObjects, so the refill
    // also has to clear old bindings.
    cities.pool[5].flags = 0;
    for (std::uint32_t c = 60; c < CCityObject::kCount; ++c) {
        cities.pool[c].flags = CArtificialObject::kInUse;
        // 0x7777 is a marker: a fill that bound one of these slots would overwrite it.
        cities.pool[c].placeIndex = 0x7777;
    }
    stage().FillLandCells();
    EXPECT_EQ(GetPlaceFunc(4)->mapObjectIndex, 4);
    EXPECT_EQ(GetPlaceFunc(6)->mapObjectIndex, -1) << "after the first city out of use";
    for (std::uint32_t c = 60; c < CCityObject::kCount; ++c) EXPECT_EQ(cities.pool[c].placeIndex, 0x7777) << c;
    for (const std::uint32_t word : stage().cellGrid) {
        if ((CStage::CellFlags(word) & CStage::kCellCity) != 0) {
            EXPECT_LT(CStage::CellObjectIndex(word), 5);
        }
    }
}

TEST_F(StageCellsDemoTest, ARectangleReachingOffTheMapIsCutAtItsEdge) {
    StartOnDemoGround(1);
    ASSERT_TRUE(stage().LoadObjects());
    // The demo's own objects are taken off the grid first, so the words checked below come from
    // the two buildings set up here.
    stage().RemoveBuildingCells();
    stage().RemoveCityCells();
    // A building just past the far z edge and one past the far x edge: unclamped, the first would
    // spill into the next row's first cell and the second past the grid's end.
    CBuildingObjectManager& pool = stage().buildingObjects;
    CBuildingObject& south = pool.pool[0];
    south.flags = CArtificialObject::kInUse;
    south.kind = 5;
    // 200 * 32 + 16 is the middle of terrain cell 200, which falls in grid row 100.
    south.gridX = 200 * 32 + 16;
    // Terrain cell 1120 is one past the last, 1119, and halves to gz 560, one past the row's end
    // at 559.
    south.gridZ = 1120 * 32 + 8;
    CBuildingObject& east = pool.pool[1];
    east.flags = CArtificialObject::kInUse;
    east.kind = 5;
    // Terrain cell 1440 halves to gx 720. Word 720 * 560 + 150 = 403350 would lie past a grid of
    // 720 * 560 = 403200 words, so the footprint has to be cut at row 719.
    east.gridX = 1440 * 32 + 8;
    east.gridZ = 300 * 32 + 16;
    stage().FillLandCells();
    EXPECT_EQ(CStage::CellObjectIndex(CellsGridWord(100, 559)), 0) << "the edge cell is written";
    EXPECT_EQ(CellsGridWord(101, 0), 0u) << "the next row is not";
    EXPECT_EQ(CStage::CellObjectIndex(CellsGridWord(719, 150)), 1);
    EXPECT_EQ(CStage::CellFlags(CellsGridWord(719, 150)) & kCellsLowFlags, CStage::kCellBuilding);
    // Removing them clears what was written and nothing beyond.
    EXPECT_TRUE(stage().RemoveObjectCells(pool, 0));
    EXPECT_TRUE(stage().RemoveObjectCells(pool, 1));
    // Removing an object also takes it out of use, and a second removal reports false rather than
    // clearing cells again.
    EXPECT_FALSE(stage().RemoveObjectCells(pool, 1)) << "out of use now";
    // A cleared cell holds kNoCellObject as its index, which differs from the plain 0 of a cell
    // never written. That is why (101, 0) still reading 0 shows the removal kept to the same cut
    // rectangle.
    EXPECT_EQ(CStage::CellObjectIndex(CellsGridWord(100, 559)), CStage::kNoCellObject);
    EXPECT_EQ(CellsGridWord(101, 0), 0u);
    EXPECT_EQ(CStage::CellObjectIndex(CellsGridWord(719, 150)), CStage::kNoCellObject);
}

TEST_F(StageCellsDemoTest, AnObjectFileItsPoolsRefuseLeavesBothPoolsEmpty) {
    StartOnDemoGround(0);
    ASSERT_TRUE(stage().LoadObjects());
    // The pools must hold something beforehand, or finding them empty after the refused read would
    // prove nothing.
    ASSERT_TRUE(CellsInUse(stage().cityObjects.pool[0]));
    const std::string wrong = StageHeader("SGTS", "0011") + ByteWriter().U32(0).U32(0).Str();
    EXPECT_FALSE(stage().ReadObjects(reinterpret_cast<const std::uint8_t*>(wrong.data()), static_cast<std::uint32_t>(wrong.size())));
    // A refused file does not leave the earlier objects standing: both pools are out of use and no
    // grid word keeps a low flag that would point at them.
    for (const CCityObject& c : stage().cityObjects.pool) EXPECT_FALSE(CellsInUse(c));
    for (const CBuildingObject& b : stage().buildingObjects.pool) EXPECT_FALSE(CellsInUse(b));
    for (const std::uint32_t word : stage().cellGrid) EXPECT_EQ(CStage::CellFlags(word) & kCellsLowFlags, 0);
}

// ---- seating

// An object of the test's own that reports a kind model.
class CellsFixtureObject final : public CArtificialObject {
public:
    void DrawOutline(vhgl::CDX9GraphicsDevice*) override {}
    // The matrix is rebuilt from the current height, so a changed height shows in the matrix only
    // after another Place.
    void Place() override { matrix = PlacementMatrix(height); }
    [[nodiscard]] const vhgl::S_MATRIX& GetMatrix(int) const override { return matrix; }
    [[nodiscard]] std::pair<int, int> GetFootprint(int) const override { return {2, 2}; }
    [[nodiscard]] int GetPartCount() const override { return 1; }
    [[nodiscard]] int GetPartModelId(int) const override { return model; }
    // The seating cases differ by this value and by the place; the test sets both before each
    // call.
    [[nodiscard]] int GetKindModelId() const override { return model; }
    [[nodiscard]] CStageModelObject* GetPartModel(int) const override { return nullptr; }
    [[nodiscard]] CStageModelObject* GetOwnModel(int) override { return nullptr; }
    void AcquireModels() override {}
    void UpdateEffects() override {}
    void StopEffects() override {}
    bool Load(CArchive&) override { return true; }
    void ReleaseModels() override {}
    [[nodiscard]] int GetClassValue() const override { return 15; }

    int model = -1;
    vhgl::S_MATRIX matrix{};
};

TEST(StageCellsSeatTest, TheKindsModelDecidesHowDeepAnObjectSits) {
    // Flat ground at height 3 (99 world units), no water.
    TestTerrain terrain{8, 8, 3};
    constexpr float kH = 99.0f;
    // A height no seated case expects. Where it is still there afterwards, SeatObject left the
    // object's height alone.
    constexpr float kUnwritten = 7.0f;
    // The place matters as well as the model: 254 sits at 99 on place 383 but at 80.25 on 382, and
    // 255 drops to 77.25 without a place. Model 261 ends at 99 - 181.5 = -82.5, so a height below
    // zero is not clamped. Models 277 and 288 are not seated, while 289 is.
    const struct {
        int model;
        std::uint16_t place;
        float height;
    } cases[] = {
        {254, 383, kH},
        {254, 382, kH - 18.75f},
        {255, 400, kH},
        {255, CArtificialObject::kNoPlace, kH - 21.75f},
        {246, 383, kH - 18.75f},
        {261, 383, kH - 181.5f},
        {277, 0, kUnwritten},
        {288, 0, kUnwritten},
        {289, 0, kH},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        SCOPED_TRACE(c.place);
        CellsFixtureObject object;
        object.model = c.model;
        object.placeIndex = c.place;
        // Positions 80 and 100 are terrain cells 2 and 3, well inside the 8 by 8 ground.
        object.gridX = 80;
        object.gridZ = 100;
        object.height = kUnwritten;
        // Placing at the marker height first leaves 7 in the matrix. If SeatObject changed the
        // height without placing the object again, the matrix check below would still see 7.
        object.Place();
        GetStage().SeatObject(object);
        EXPECT_NEAR(object.height, c.height, 1e-3f);
        EXPECT_NEAR(object.matrix.m[3][1], c.height, 1e-3f) << "placed at the height";
    }
}

// ---- the battle map

class StageCellsBattleTest : public ::testing::Test {
protected:
    // The stage is shared by all tests, so its battle pool, structure slots and grid are emptied
    // here. Mode and style are saved before the mode is switched, so that TearDown can put the
    // caller's values back.
    void SetUp() override {
        CStage& stage = GetStage();
        stage.battleObjects.ReleaseAll();
        stage.battleStructures.fill(nullptr);
        stage.cellGrid.fill(0);
        savedMode_ = stage.stageData.stageMode;
        savedStyle_ = stage.battleStyleA;
        stage.stageData.stageMode = kStageModeBattle;
    }
    // The structure slots point into the battle pool, so they are cleared together with the
    // objects they point to.
    void TearDown() override {
        CStage& stage = GetStage();
        stage.battleObjects.ReleaseAll();
        stage.battleStructures.fill(nullptr);
        stage.cellGrid.fill(0);
        stage.stageData.stageMode = savedMode_;
        stage.battleStyleA = savedStyle_;
    }
    // Sets the object in the middle of terrain cell (cx, cz): cell 100 gives 100 * 32 + 16 = 3216.
    // It only prepares the pool entry; the grid and the structure slots are written by
    // FillBattleCells.
    static CBattleObject& Put(std::uint32_t i, int kind, int cx, int cz) {
        CBattleObject& o = GetStage().battleObjects.pool[i];
        o.flags = CArtificialObject::kInUse;
        o.kind = static_cast<std::uint8_t>(kind);
        o.gridX = static_cast<std::uint16_t>(cx * 32 + 16);
        o.gridZ = static_cast<std::uint16_t>(cz * 32 + 16);
        return o;
    }
    static int InUse() {
        int n = 0;
        for (const CBattleObject& o : GetStage().battleObjects.pool) n += CellsInUse(o) ? 1 : 0;
        return n;
    }

    // A member, so the terrain exists before SetUp runs and until after TearDown.
    TestTerrain terrain_{256, 256, 0, true};
    std::int32_t savedMode_ = 0;
    std::uint8_t savedStyle_ = 0;
};

TEST_F(StageCellsBattleTest, AWallOverTheRiverTakesItsStructureSlotTheLaterOneWinning) {
    CStage& stage = GetStage();
    // Both walls stand on cells of kind 27 and so compete for slot 9. The third object stands on
    // kind 26 but is of kind 20, so it must leave slot 8 empty.
    terrain_.Cell(100, 100).kind = 27;
    terrain_.Cell(140, 60).kind = 27;
    terrain_.Cell(30, 30).kind = 26;
    CBattleObject& first = Put(0, 21, 100, 100);
    CBattleObject& later = Put(1, 21, 140, 60);
    Put(2, 20, 30, 30);  // not a wall
    stage.FillBattleCells();
    // The higher pool index overwrites the slot. The wall that loses it still keeps its grid cell
    // and stays in use.
    EXPECT_EQ(stage.battleStructures[9], &later);
    EXPECT_EQ(stage.battleStructures[8], nullptr) << "only kind 21 takes a slot";
    // On the battle map a grid cell is one terrain cell, so 100 is used as it is, without the
    // halving of the land map.
    const std::uint32_t word = stage.cellGrid[100 * 560 + 100];
    EXPECT_EQ(CStage::CellObjectIndex(word), 0);
    EXPECT_EQ(CStage::CellFlags(word), CStage::kCellCover);
    EXPECT_NE(terrain_.Cell(100, 100).flags & 0x08, 0);
    EXPECT_TRUE(CellsInUse(first));
}

TEST_F(StageCellsBattleTest, TheTerrainsStructuresExceptInBattleStyleTwo) {
    CStage& stage = GetStage();
    terrain_.Cell(90, 90).kind = 16;
    terrain_.Cell(120, 120).kind = 24;
    terrain_.Cell(50, 50).kind = 16;  // outside the square the structures stand in
    CBattleObject* kept = &stage.battleObjects.pool[199];
    // Every slot starts with a pointer to an object nobody places, so an untouched slot can be
    // told from one set to null.
    stage.battleStructures.fill(kept);

    stage.battleStyleA = 2;
    stage.FinishBattleCells();
    EXPECT_EQ(InUse(), 0) << "style 2 makes no structure";
    for (int s = 0; s < 8; ++s) EXPECT_EQ(stage.battleStructures[static_cast<std::size_t>(s)], kept) << s;

    stage.battleStyleA = 0;
    stage.FinishBattleCells();
    // The cells at (90, 90) and (120, 120) each make an object and the one at (50, 50) makes none.
    // Of the two only kind 16 takes a slot, slot 0, so slot 1 still holds the marker.
    EXPECT_EQ(InUse(), 2);
    ASSERT_NE(stage.battleStructures[0], kept);
    EXPECT_EQ(stage.battleStructures[0]->kind, 3);
    EXPECT_FLOAT_EQ(stage.battleStructures[0]->scale, 25.0f);
    EXPECT_NE(terrain_.Cell(90, 90).flags & 0x08, 0);
    EXPECT_EQ(terrain_.Cell(50, 50).flags & 0x08, 0);
    EXPECT_EQ(stage.battleStructures[1], kept) << "type 24 has no slot";
}

TEST_F(StageCellsBattleTest, AStructureOfTheTerrainStandsOnTheGroundOfItsFootprint) {
    CStage& stage = GetStage();
    // Points 80 to 110 are raised in both directions so that the structure at cell 90 has level
    // ground around it.
    for (std::uint32_t i = 80; i <= 110; ++i)
        for (std::uint32_t j = 80; j <= 110; ++j) terrain_.Point(i, j).height = 40;
    terrain_.Cell(90, 90).kind = 16;
    stage.battleStyleA = 0;
    stage.FinishBattleCells();
    ASSERT_NE(stage.battleStructures[0], nullptr);
    const vhgl::S_MATRIX& m = stage.battleStructures[0]->GetMatrix(0);
    const float ground = terrain_.Desc().GetTerrainHeightAt(m.m[3][0], m.m[3][2]);
    // Without this the next check could pass with both heights at 0, which is the very case it is
    // meant to exclude.
    EXPECT_GT(ground, 0.0f);
    EXPECT_FLOAT_EQ(m.m[3][1], ground) << "a camp from a marked cell stands on the ground, not at height 0";
}

TEST_F(StageCellsBattleTest, APlacedStructureNeedsAFreeObject) {
    CStage& stage = GetStage();
    CBattleObject* gate = stage.PlaceBattleObject(5, 40, 40);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->kind, 5);
    EXPECT_EQ(gate->variant, 2);
    EXPECT_FLOAT_EQ(gate->scale, 25.0f);
    const std::uint32_t word = stage.cellGrid[40 * 560 + 40];
    EXPECT_EQ(CStage::CellFlags(word), CStage::kCellStructure);
    // The index stored in the grid must lead back to the returned object itself, so the addresses
    // are compared.
    EXPECT_EQ(&stage.battleObjects.pool[CStage::CellObjectIndex(word)], gate);
    // With the whole pool in use there is no entry left to take, and the call answers null instead
    // of reusing one.
    for (CBattleObject& o : stage.battleObjects.pool) o.flags = CArtificialObject::kInUse;
    EXPECT_EQ(stage.PlaceBattleObject(5, 60, 60), nullptr) << "every object in use";
}

}  // namespace
}  // namespace zorel::test
