// The ground under a point of the map (terrain, walls, gates and ramps), the battle stage's camp
// objects and a battle broken off without a winner.
#include "march/ground_height.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/battle_base.h"
#include "data/chikei.h"
#include "data/game.h"
#include "march/battle_mode_helpers.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "march/battle_resolve.h"
#include "march/figures/gunzei_manager.h"
#include "stage/core/stage.h"
#include "stage/terrain/stage_desc.h"
#include "tests/march/march_fixture.h"
#include "tests/support/test_terrain.h"

namespace zorel::test {
namespace {

// The lift a covering structure adds to its object's own height. The foot of the ramp further down
// keeps 24.6 of it, which is this value less the 1000 the ramp descends.
constexpr float kC = 1024.6f;
// The terrain's height: grid points at height 1 of the land map's scale.
constexpr float kGround = 33.0f;

// Stage and game data are global and outlive a case, so this fixture empties what it uses before
// each case and puts it back after it. Heights stay easy to tell apart: 33 is bare terrain, 300 is
// object 1 itself, 1324.6 is object 1 with its cover.
class GroundHeightTest : public ::testing::Test {
protected:
    // A 4 x 4 battle map of 250-unit cells from the origin (1000, 2000), flat at kGround, with
    // battle object 1 of the stage's pool standing 300 high.
    void SetUp() override {
        CStage& stage = GetStage();
        stage.battleObjects.ReleaseAll();
        stage.battleStructures.fill(nullptr);
        // A zero word names object 0 with the cover bit clear, so a cell no case has written gives
        // no cover.
        stage.cellGrid.fill(0);
        // Saved before it is overwritten, since TearDown has only this copy to restore from.
        // Battle mode is needed because structures count under a cell only in that mode; the land
        // map case shows the other side.
        savedMode_ = stage.stageData.stageMode;
        stage.stageData.stageMode = kStageModeBattle;
        terrain_.Desc().originX = 1000.0f;
        terrain_.Desc().originZ = 2000.0f;
        Object(1).height = 300.0f;
        CGame& game = GetGameData();
        // Terrain kinds are shared by the cases, so a class written into kind 5 or 7 by one case
        // would otherwise choose the height in the next.
        for (std::uint8_t k = 0; k < CChikei::kCount; ++k) {
            game.chikeis[k].Clear();
            game.chikeis[k].id = k;
        }
    }
    void TearDown() override {
        CStage& stage = GetStage();
        stage.battleObjects.ReleaseAll();
        // The pool outlives a case: its objects go back to how a fresh pool has them.
        for (CBattleObject& o : stage.battleObjects.pool) {
            o.matrices[0] = vhgl::S_MATRIX{};
            o.height = 0.0f;
            o.variant = 2;
            o.doorOpen = 0;
            // A change of state sets the step back to 0, as the camp case shows, so a pool left
            // after that case would hold a door in mid-course.
            o.doorStep = CBattleObject::kDoorSteps;
        }
        stage.battleStructures.fill(nullptr);
        stage.cellGrid.fill(0);
        stage.stageData.stageMode = savedMode_;
    }

    TestTerrain terrain_{4, 4, 1};
    std::int32_t savedMode_ = 0;

    static CBattleObject& Object(int i) { return GetStage().battleObjects.pool[static_cast<std::size_t>(i)]; }
    // Writes the whole flags word, so an absent object keeps no other flag either.
    static void SetPresent(int i, bool present) {
        Object(i).flags = present ? CArtificialObject::kInUse : 0;
    }
    // The grid word of cell (x, z): object i, the cover bit set or not.
    static void PutCell(int x, int z, int i, bool covered) {
        *GetStage().CellAt(x, z) = (covered ? std::uint32_t{CStage::kCellCover} << 16 : 0u) | static_cast<std::uint32_t>(i);
    }
    // The translation lies in the fourth row, so x comes out at element 12 of a flat copy. The
    // height m[3][1] and the elements off the diagonal stay as they were. w is a parameter so that
    // a case can make the whole row zero.
    static void SetTranslation(int i, float x, float z, float w) {
        vhgl::S_MATRIX& m = Object(i).matrices[0];
        m.m[0][0] = m.m[1][1] = m.m[2][2] = 1.0f;
        m.m[3][0] = x;
        m.m[3][2] = z;
        m.m[3][3] = w;
    }

    // Cell (1, 1) of the terrain class, object 1 there (present or not, the cell bit set or not).
    void Put(int terrainClass, bool present, bool covered) {
        // The class is reached in two steps: the cell names kind 5, and the third terrain value of
        // kind 5 holds the class. Both must be set, or the cell reads another kind's class.
        GetGameData().chikeis[5].terrainValue[2] = static_cast<std::uint8_t>(terrainClass);
        terrain_.Cell(1, 1).kind = 5;
        PutCell(1, 1, 1, covered);
        SetPresent(1, present);
    }
};

// Class 6 needs only the object to be present, while the covering classes need the object and the
// cover bit together; failing either, the height falls back to the terrain. For class 10 the sum
// is 300 + 1024.6 - 1000 = 324.6.
TEST_F(GroundHeightTest, TheTerrainClassChoosesTheHeight) {
    const struct {
        const char* name;
        int terrainClass;
        bool present;
        bool covered;
        float height;
    } cases[] = {
        {"class 6: the base height, the cell bit not looked at", 6, true, false, 300.0f},
        {"class 31 without the object", 31, false, true, kGround},
        {"class 8 covered", 8, true, true, 300.0f + kC},
        {"class 8 with its cell bit clear", 8, true, false, kGround},
        {"class 10: a step down", 10, true, true, 300.0f + kC - 1000.0f},
        {"class 11: always the terrain", 11, true, true, kGround},
        {"class 28: always the terrain", 28, true, true, kGround},
        {"class 15: the cover", 15, true, true, 300.0f + kC},
        {"a class of 40 or more: the cover", 200, true, true, 300.0f + kC},
        {"the cover of an absent object", 7, false, true, kGround},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.terrainClass, c.present, c.covered);
        // An offset of 300 in cells of 250 is column 1 and row 1, the cell that Put has just
        // filled.
        EXPECT_FLOAT_EQ(GetGroundHeight(1000.0f + 300.0f, 2000.0f + 300.0f), c.height);
    }
}

TEST_F(GroundHeightTest, PositionsOffTheGridReadItsEdgeCellsAndBigKindsReadKindZero) {
    // Class 6 gives the object's bare 300 without a cover bit, so a corner cell that is really
    // read stands out from the terrain's 33.
    GetGameData().chikeis[7].terrainValue[2] = 6;
    SetPresent(1, true);
    terrain_.Cell(0, 0).kind = 7;
    PutCell(0, 0, 1, false);
    EXPECT_FLOAT_EQ(GetGroundHeight(0.0f, -5000.0f), 300.0f) << "before the origin: column and row 0";
    terrain_.Cell(3, 3).kind = 7;
    PutCell(3, 3, 1, false);
    EXPECT_FLOAT_EQ(GetGroundHeight(90000.0f, 90000.0f), 300.0f) << "beyond the far edge: the limits";
    // Kind 45 falls back to entry 0 and must not index the table with the cell's raw value.
    terrain_.Cell(0, 2).kind = 45;
    EXPECT_EQ(GetStageCell(0, 2), &GetGameData().chikeis[0]);
    EXPECT_EQ(GetStageCell(3, 3), &GetGameData().chikeis[7]);
    EXPECT_EQ(GetStageCell(4, 0), &GetGameData().chikeis[0]) << "a cell off the grid reads kind 0";
    // Comes last because the cells are gone for the rest of the case. Without a grid the answer is
    // null, unlike a cell off an existing grid, which still reads kind 0.
    terrain_.Desc().cells = nullptr;
    EXPECT_EQ(GetStageCell(0, 0), nullptr) << "no terrain grid";
}

TEST_F(GroundHeightTest, TheTerrainIsTheHigherOfTheGroundAndItsWater) {
    terrain_.Point(2, 2).height = 3;  // world (1500, 2500)
    EXPECT_NEAR(GetGroundHeight(1500.0f, 2500.0f), 3 * kGround, 1e-3f) << "the grid point's own height";
    // An offset of 375 is one and a half cells, the middle of cell (1, 1), whose far corner is the
    // raised point. The answer is still 33, so the height is no average of the four corners, which
    // would be 49.5.
    EXPECT_FLOAT_EQ(GetGroundHeight(1375.0f, 2375.0f), kGround) << "the flat cell beside it";
    // The water level of this one coarse cell reaches both points: 5.075 x 33 = 167.475, above the
    // raised point's 99 as well as the flat 33.
    terrain_.Coarse(0, 0) = 5;
    EXPECT_FLOAT_EQ(GetGroundHeight(1375.0f, 2375.0f), (5 + 0.075f) * kGround) << "water above the ground";
    EXPECT_FLOAT_EQ(GetGroundHeight(1500.0f, 2500.0f), (5 + 0.075f) * kGround);
    // The ground is now 6600, so the same water no longer decides the height.
    terrain_.Point(2, 2).height = 200;
    EXPECT_NEAR(GetGroundHeight(1500.0f, 2500.0f), 200 * kGround, 0.01f) << "ground above the water";
}

TEST_F(GroundHeightTest, ARampDescendsOverTwelveHundredFiftyUnitsAfterItsTop) {
    // Cells this large keep every probe from x 11000 to 13800 in column 1, and z 14000 in row 1,
    // so the whole ramp is measured against object 1.
    terrain_.Desc().cellWidth = 10000.0f;
    terrain_.Desc().cellDepth = 10000.0f;
    Put(9, true, true);
    // Turned half round about y and placed at x 14000, z 14000: the ramp runs toward -x.
    vhgl::S_MATRIX& m = Object(1).matrices[0];
    m = vhgl::S_MATRIX{};
    m.m[0][0] = -1.0f;
    m.m[1][1] = 1.0f;
    m.m[2][2] = -1.0f;
    m.m[3][0] = 14000.0f;
    m.m[3][2] = 14000.0f;
    m.m[3][3] = 1.0f;
    // Distances count from the object along its own turned axis. Up to 500 the top is level; at
    // 1125 half of the 1250 units are passed, so half of the 1000 is lost; from 1750 on the foot
    // stays level.
    const struct {
        float x;
        float height;
    } cases[] = {
        {14000.0f - 500.0f, 300.0f + kC},
        {14000.0f - 200.0f, 300.0f + kC},
        {14000.0f - 1125.0f, 300.0f + kC - 500.0f},
        {14000.0f - 1750.0f, 300.0f + 24.6f},
        {14000.0f - 3000.0f, 300.0f + 24.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(GetGroundHeight(c.x, 14000.0f), c.height, 0.01f);
    }
}

TEST_F(GroundHeightTest, TheCampObjectsAreTheBattleStructureSlots) {
    CStage& stage = GetStage();
    // Slots and pool indices are crossed on purpose: camp 0 is object 1 and camp 1 is object 0, so
    // a lookup that took the camp number for a pool index would fail.
    stage.battleStructures[0] = &Object(1);  // present
    stage.battleStructures[1] = &Object(0);  // absent
    SetPresent(1, true);
    SetTranslation(1, 500.0f, 700.0f, 1.0f);
    float position[4] = {};
    float matrix[16] = {};
    const struct {
        const char* name;
        int camp;
        bool found;
        float x;
    } cases[] = {
        {"a present camp", 0, true, 500.0f},
        {"an absent camp", 1, false, 0.0f},
        {"no object", 2, false, 0.0f},
        {"camp 12", 12, false, 0.0f},
        {"camp -1", -1, false, 0.0f},
    };
    // Both arrays are reused from case to case. The first leaves x at 500, so the zeros expected
    // afterwards show that a failed call still writes its defaults: the origin with w 1, and the
    // identity matrix.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetCampObjectPosition(position, c.camp), c.found);
        EXPECT_FLOAT_EQ(position[0], c.x);
        EXPECT_FLOAT_EQ(position[3], 1.0f);
        EXPECT_EQ(GetCampObjectMatrix(matrix, c.camp), c.found);
        EXPECT_FLOAT_EQ(matrix[0], 1.0f);
        EXPECT_FLOAT_EQ(matrix[12], c.x);
    }
    // The object is still present here; a translation row of four zeros by itself counts as having
    // no position.
    SetTranslation(1, 0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(GetCampObjectPosition(position, 0)) << "all four values 0";

    // Cleared before a call so that the flag tells whether that call asked for a rebuild. Setting
    // the state does so even when the state is unchanged.
    stage.rebuildPending = 0;
    Object(0).doorStep = 7;
    SetCampObjectState(1, 0);
    EXPECT_EQ(Object(0).doorStep, 7) << "the same state keeps its door where it is";
    EXPECT_EQ(stage.rebuildPending, 1);
    SetCampObjectState(1, 3);
    EXPECT_EQ(Object(0).doorOpen, 3) << "an absent camp takes a state too";
    EXPECT_EQ(Object(0).doorStep, 0);
    stage.rebuildPending = 0;
    // Kept to compare with, because a mark, unlike a state, must leave an absent camp untouched.
    const std::uint8_t variant = Object(0).variant;
    SetCampObjectMark(1, 9);
    EXPECT_EQ(Object(0).variant, variant) << "no mark on an absent camp";
    EXPECT_EQ(stage.rebuildPending, 0);
    SetCampObjectMark(0, 1);
    EXPECT_EQ(Object(1).variant, 1);
    EXPECT_EQ(stage.rebuildPending, 1);
    // No expectation follows: the call has only to return without reaching for a slot.
    SetCampObjectState(12, 1);
}

TEST_F(GroundHeightTest, TheLandMapHasNoStructuresUnderItsCells) {
    // Class 6 with a present object would give 300 in battle mode, so the terrain's 33 can come
    // only from the change of mode below.
    Put(6, true, true);
    GetStage().stageData.stageMode = kStageModeLand;
    EXPECT_FLOAT_EQ(GetGroundHeight(1000.0f + 300.0f, 2000.0f + 300.0f), kGround)
        << "a land map's cell holds a city or a building, never a battle structure";
}

// Battlefields, figures and battle resolutions are kept outside the march fixture's map, so they
// are reset here as well, or one case's battle would be found by the next.
class BreakOffTest : public MarchTest {
protected:
    void SetUp() override {
        MarchTest::SetUp();
        GetBattlefieldManager().Reset();
        ResetGunzeiManager();
        ResetBattleResolutions();
    }
    void TearDown() override {
        GetBattlefieldManager().Reset();
        MarchTest::TearDown();
    }
};

TEST_F(BreakOffTest, ABattleBrokenOffSendsItsArmiesOutOfTheBattleOnceAndTellsOnlyThePlayersSide) {
    for (const bool players : {false, true}) {
        SCOPED_TRACE(players ? "the player's army fights" : "two computer armies");
        CGame& game = GetGameData();
        // Officer 101 leads army 1, so in the second round the player stands on side 0; in the
        // first round no officer is the player's.
        game.player.bushouId = players ? 101 : kNoId16;
        CGunzeiFunc* a = Launch(1, 0, 0, STargetRef::Place(GetPlaceFunc(2)));
        CGunzeiFunc* b = Launch(2, 1, 2, STargetRef::Place(GetPlaceFunc(0)));
        // Army 1 fills two slots of side 0.
        game.butais[150] = game.butais[101];
        // The copy keeps the army number of unit 101, so both slots of side 0 lead back to army 1,
        // and a loop over the slots meets that army twice.
        game.butais[150].id = 150;
        game.gunzeis[1].butaiId[1] = 150;
        game.gunzeis[1].playerFlag = players ? 1 : 0;
        for (CGunzeiFunc* army : {a, b}) {
            const STargetRef other = STargetRef::Army(army == a ? b : a);
            (void)army->StateStack().Push(kStateEngage, army, &other, 0);
            (void)army->StateStack().Push(kStateInBattle, army, &other, 0);
        }
        CBattleBase& base = game.battleBases[2];
        base.Clear();
        base.butaiId[0][0] = 101;
        base.butaiId[0][1] = 150;
        base.butaiId[1][0] = 102;
        base.commanderId = {101, 102};
        const int entries = game.state.jishouCount;
        // Each army has the battle state on top of the engage state. One removal uncovers engage;
        // a second for army 1's other slot would take engage away too.
        BreakOffBattle(false, 2);
        EXPECT_EQ(game.state.jishouCount - entries, players ? 1 : 0) << "only the player's side is written";
        EXPECT_EQ(a->CurrentState(), kStateEngage) << "out of the battle once, not twice";
        EXPECT_EQ(b->CurrentState(), kStateEngage);
        EXPECT_TRUE(battle_base_field::IsFree(base));
        // The next round launches armies 1 and 2 again, which needs both off the map.
        RemoveGunzeiFromMap(a);
        RemoveGunzeiFromMap(b);
    }
}

}  // namespace
}  // namespace zorel::test
