// The switch between the land map and a battle map on the demo data: which model pack and lighting
// a battle takes, the way there and back, a failed switch, and a map that never had its ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/shared_services.h"
#include "data/game.h"
#include "data/scenario_load.h"
#include "engine/system/system.h"
#include "march/ground_height.h"
#include "render/render_manager.h"
#include "render/view_module.h"
#include "render/view_set.h"
#include "rules/game_start.h"
#include "stage/core/stage.h"
#include "stage/objects/battle_object.h"
#include "stage/scenery/stage_environment.h"
#include "stage/terrain/terrain_grid.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/demo_archive.h"

namespace zorel::test {
namespace {

// The demo's battle stage files: the castle, the open field and the river field.
constexpr int kSwitchCastleStage = 0;
constexpr int kSwitchFieldStage = 16;
constexpr int kSwitchMissingStage = 3;

// The view from above the middle of a battle field's south half, looking north over it.
void SwitchLookOverField(CView& view) {
    const float side = static_cast<float>(CStageDesc::kBattleCells) * CStageDesc::kCellSize;
    view.SetLookAt(vhgl::S_VECTOR4{side * 0.5f, 4000.0f, side * 0.9f, 1.0f},
                   vhgl::S_VECTOR4{side * 0.5f, 300.0f, side * 0.5f, 1.0f}, vhgl::S_VECTOR4{0.0f, 1.0f, 0.0f, 0.0f},
                   0.0f, 0.6f, 30.0f, 296000.0f, 4.0f / 3.0f, 1.0f);
    view.UpdateMatrices();
}

class StageBattleSwitchTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        std::string error;
        ASSERT_TRUE(CopyDemoArchive(folder_, &error)) << error;
        ASSERT_TRUE(InitDataArchive());
    }
    void TearDown() override {
        CStage::ResetForTests();
        ResetPlayRender();
        ResetGameData();
        StageFixture::TearDown();
    }

    // Scenario 0's land map as the strategy frame's set-up job leaves it (on a headless device or
    // on none), its placed effects started.
    void SetUpLandMap(bool withDevice) {
        if (withDevice) MakeDevice();
        SetRandomSeed(114);
        ASSERT_TRUE(InitStage());
        ASSERT_TRUE(LoadScenarioData(0));
        ASSERT_TRUE(StartNewGame(0));
        CStage& stage = GetStage();
        ASSERT_TRUE(stage.Setup());
        ASSERT_TRUE(stage.LoadGround());
        ASSERT_TRUE(stage.LoadObjects());
        ASSERT_TRUE(stage.LoadRivers());
        ASSERT_TRUE(stage.LoadStageEffectFile());
        stage.roadRender.InitialBuild();
        ASSERT_TRUE(stage.PlaceStageEffects(GetArchiveEntrySize(kStageEffectEntry)));
        stage.Update();
    }

    static SBattleStageRequest Request(int stageIndex, int settingIndex, int season = 0, int kind = 12) {
        SBattleStageRequest request;
        request.stageIndex = stageIndex;
        request.settingIndex = settingIndex;
        request.season = season;
        request.battleKind = kind;
        return request;
    }

    // What the land map shows, to compare after a battle.
    struct SLandMapState {
        std::int32_t mode = 0;
        std::int32_t heightScale = 0;
        std::uint32_t cellsX = 0;
        std::int32_t lightingSet = 0;
        float skyScale = 0.0f;
        float patternSpeed = 0.0f;
        std::uint8_t outsideAllowed = 0;
        bool seasonGround = false;
        bool battleGround = false;
        std::size_t riverStrips = 0;
        std::size_t placedEffects = 0;
        float cityHeight = 0.0f;
        bool operator==(const SLandMapState&) const = default;
    };
    static SLandMapState LandMapState() {
        CStage& stage = GetStage();
        return {stage.StageMode(),
                TerrainHeightScale(),
                stage.desc.cellsX,
                GetStageEnvironment().currentSet,
                stage.sky.horizontalScale,
                stage.patternMap.scrollSpeed,
                stage.outside.allowed,
                stage.resources.seasonGround != nullptr,
                stage.resources.battleGround != nullptr,
                stage.riverRender.StripMeshes().size(),
                stage.stageEffect.placed.size(),
                stage.cityObjects.pool[0].height};
    }
    static std::size_t BuiltBlocks() {
        const CStageDesc& desc = GetStage().desc;
        std::size_t n = 0;
        for (std::uint32_t i = 0; i < desc.BlocksX() * desc.BlocksZ(); ++i) n += desc.blockDetail[i] < 7 ? 1 : 0;
        return n;
    }
};

TEST(StageBattleKindPackTest, TwoKindsHaveTheirOwnPack) {
    const struct {
        int kind;
        int setting;
        std::uint8_t flag;
        int pack;
        const char* what;
    } cases[] = {
        {79, 3, 0, 7, "kind 79 always its own"},
        {79, 5, 1, 7, "whatever the flag"},
        {23, 2, 0, 8, "kind 23 while the event battle flag is clear"},
        {23, 2, 1, 2, "kind 23 in an event battle: the setting's"},
        {12, 4, 0, 4, "any other kind: the setting's"},
        {12, -1, 0, -1, "no setting: none"},
    };
    for (const auto& c : cases) EXPECT_EQ(BattleKindPack(c.kind, c.setting, c.flag), c.pack) << c.what;
}

TEST_F(StageBattleSwitchTest, TheSettingAndTheSeasonPickTheLightingSet) {
    SetUpLandMap(false);
    CStage& stage = GetStage();
    const struct {
        int setting;
        int season;
        int set;
    } cases[] = {{3, 0, 24}, {6, 3, 31}, {0, 2, 6}, {5, 1, 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting << " season " << c.season);
        ASSERT_TRUE(stage.EnterBattleStage(Request(kSwitchFieldStage, c.setting, c.season)));
        EXPECT_EQ(GetStageEnvironment().currentSet, c.set);
        EXPECT_EQ(stage.battleSetting, c.setting);
        stage.RestoreLandStage();
        EXPECT_EQ(GetStageEnvironment().currentSet, GetGameData().GetSeason()) << "the season's set again";
    }
}

TEST_F(StageBattleSwitchTest, ABattleMapAndBackGiveTheLandMapAgain) {
    SetUpLandMap(true);
    CStage& stage = GetStage();
    const SLandMapState land = LandMapState();
    ASSERT_EQ(land.mode, kStageModeLand);
    ASSERT_EQ(land.heightScale, kLandHeightScale);
    ASSERT_EQ(land.placedEffects, 5u);
    ASSERT_GT(land.riverStrips, 0u);
    ASSERT_TRUE(land.seasonGround);
    ASSERT_GT(BuiltBlocks(), 0u);
    const std::uint32_t roadBuilds = stage.roadRender.BuildCount();

    ASSERT_TRUE(stage.EnterBattleStage(Request(kSwitchCastleStage, 0, 1)));
    EXPECT_EQ(stage.StageMode(), kStageModeBattle);
    EXPECT_EQ(TerrainHeightScale(), kBattleHeightScale);
    EXPECT_EQ(stage.desc.cellsX, CStageDesc::kBattleCells);
    EXPECT_EQ(stage.desc.uvScaleA, 4u);
    EXPECT_EQ(stage.desc.uvScaleB, 4u);
    EXPECT_NE(stage.resources.battleGround, nullptr);
    EXPECT_NE(stage.resources.battleNormal, nullptr);
    EXPECT_NE(stage.resources.battleLight, nullptr);
    EXPECT_EQ(stage.resources.seasonGround, nullptr);
    EXPECT_EQ(stage.outside.enabled, 0);
    EXPECT_EQ(stage.outside.allowed, 0);
    EXPECT_EQ(stage.sky.horizontalScale, 100000.0f);
    EXPECT_EQ(stage.sky.verticalScale, 120000.0f);
    EXPECT_EQ(stage.patternMap.scrollSpeed, 1.1f);
    EXPECT_EQ(stage.patternMap.footprintScale, 1.5f);
    EXPECT_EQ(stage.rebuildPending, 1);
    EXPECT_FLOAT_EQ(GetMainView().eye.z, 189.0f) << "the battle camera's start";
    EXPECT_FLOAT_EQ(GetMainView().target.y, 20.0f);
    for (CEffectSlot* slot : stage.stageEffect.placed) EXPECT_TRUE(slot->IsFree()) << "the land's effects stopped";
    // The battle screen's camera takes the view over the field from there.
    SwitchLookOverField(GetMainView());
    stage.Update();
    EXPECT_GT(BuiltBlocks(), 0u) << "the battle map's blocks";

    // A city displaced while the battle runs sits on the ground again afterwards.
    stage.cityObjects.pool[0].height = -5000.0f;
    // The map's camera module, made again by the stage, puts the map camera's view back.
    RequestViewModule(kViewModuleMap, true);
    stage.landRestorePending = 1;
    stage.Update();
    EXPECT_EQ(stage.landRestorePending, 0);
    EXPECT_EQ(LandMapState(), land);
    EXPECT_EQ(stage.sky.verticalScale, 450000.0f);
    EXPECT_EQ(stage.patternMap.footprintScale, 1.575f);
    EXPECT_EQ(stage.resources.battleNormal, nullptr);
    EXPECT_EQ(stage.resources.battleLight, nullptr);
    EXPECT_EQ(stage.outside.enabled, 1);
    EXPECT_GT(stage.roadRender.BuildCount(), roadBuilds) << "the roads built again";
    EXPECT_GT(BuiltBlocks(), 0u) << "the land map's blocks";
    for (CEffectSlot* slot : stage.stageEffect.placed) EXPECT_FALSE(slot->IsFree()) << "its effects placed again";
}

// The land map's cell grid is the battle map's while a battle runs: the way back gives the cities and
// buildings their cells again, and the structure slots, which named objects of the battle pool, name
// none of the released objects.
TEST_F(StageBattleSwitchTest, TheLandMapsCellsComeBackAndNoStructureOutlivesItsBattle) {
    SetUpLandMap(true);
    CStage& stage = GetStage();
    const std::vector<std::uint32_t> landCells(stage.cellGrid.begin(), stage.cellGrid.end());
    const auto citiesAndBuildings = [](const std::vector<std::uint32_t>& cells) {
        return std::count_if(cells.begin(), cells.end(), [](std::uint32_t word) {
            return (CStage::CellFlags(word) & (CStage::kCellCity | CStage::kCellBuilding | CStage::kCellWall)) != 0;
        });
    };
    ASSERT_GT(citiesAndBuildings(landCells), 0);

    for (const int battle : {kSwitchCastleStage, kSwitchFieldStage}) {
        SCOPED_TRACE(testing::Message() << "battle stage " << battle);
        ASSERT_TRUE(stage.EnterBattleStage(Request(battle, 0, 1)));
        if (battle == kSwitchCastleStage) {
            EXPECT_NE(std::count(stage.battleStructures.begin(), stage.battleStructures.end(), nullptr),
                      static_cast<std::ptrdiff_t>(stage.battleStructures.size()))
                << "the castle's gates hold structure slots";
        }
        SwitchLookOverField(GetMainView());
        stage.Update();
        RequestViewModule(kViewModuleMap, true);
        stage.landRestorePending = 1;
        stage.Update();
        ASSERT_EQ(stage.StageMode(), kStageModeLand);

        const std::vector<std::uint32_t> cells(stage.cellGrid.begin(), stage.cellGrid.end());
        EXPECT_EQ(citiesAndBuildings(cells), citiesAndBuildings(landCells));
        EXPECT_TRUE(cells == landCells) << "the land map's grid as the map's load left it";
        for (std::size_t slot = 0; slot < stage.battleStructures.size(); ++slot) {
            const CBattleObject* object = stage.battleStructures[slot];
            EXPECT_TRUE(object == nullptr || (object->flags & CArtificialObject::kInUse) != 0)
                << "structure slot " << slot << " names a released battle object";
        }
        // A land-map frame reads no battle structure.
        stage.Update();
    }
}

// The castle's two gates stand over their parts in the northern wall, each holding its part's door
// slot; over the cells a gate covers, the ground stays where the ground is (moat, approach,
// gateway and court), and only the wall's own cells stand at the top of the wall.
TEST_F(StageBattleSwitchTest, TheCastlesGatesHoldTheirDoorsAndLeaveTheWayThroughOnTheGround) {
    SetUpLandMap(false);
    CStage& stage = GetStage();
    ASSERT_TRUE(stage.EnterBattleStage(Request(kSwitchCastleStage, 0, 1)));
    const CStageDesc& desc = stage.desc;
    const auto centre = [&desc](int c, float origin) { return (static_cast<float>(c) + 0.5f) * CStageDesc::kCellSize + origin; };
    const struct {
        int slot;
        int cx;
    } gates[] = {{8, 122}, {9, 134}};
    for (const auto& g : gates) {
        SCOPED_TRACE(g.slot);
        const CBattleObject* gate = stage.battleStructures[static_cast<std::size_t>(g.slot)];
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->kind, 21);
        EXPECT_EQ(gate->gridX, g.cx * 32 + 16);
        EXPECT_EQ(gate->gridZ, 112 * 32 + 16);
    }
    EXPECT_EQ(stage.battleStructures[10], nullptr);
    EXPECT_EQ(stage.battleStructures[11], nullptr);
    const CBattleObject& gate0 = *stage.battleStructures[8];
    const struct {
        const char* what;
        int cx;
        int cz;
        bool onTheWall;
    } cells[] = {
        {"the moat before the wall", 122, 110, false}, {"the approach", 118, 111, false}, {"the gateway", 122, 112, false},
        {"the court", 126, 114, false},                {"the wall", 118, 112, true},      {"the wall's far end", 127, 112, true},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.what);
        const float x = centre(c.cx, desc.originX);
        const float z = centre(c.cz, desc.originZ);
        const float ground = std::max(desc.GetTerrainHeightAt(x, z), GetTerrainCellHeight(desc, x, z));
        EXPECT_FLOAT_EQ(GetGroundHeight(x, z), c.onTheWall ? gate0.height + 1024.6f : ground);
    }
    const float beyond = centre(128, desc.originX);
    EXPECT_FLOAT_EQ(GetGroundHeight(beyond, centre(112, desc.originZ)),
                    std::max(desc.GetTerrainHeightAt(beyond, centre(112, desc.originZ)), GetTerrainCellHeight(desc, beyond, centre(112, desc.originZ))))
        << "the wall between the gates has no gate over it";
}

TEST_F(StageBattleSwitchTest, AFailedSwitchLeavesTheLandMapAsItWas) {
    SetUpLandMap(true);
    CStage& stage = GetStage();
    const SLandMapState land = LandMapState();
    const struct {
        SBattleStageRequest request;
        const char* what;
    } cases[] = {
        {Request(kSwitchMissingStage, 0), "no such battle stage file"},
        {Request(-1, 0), "no battle stage"},
        {Request(kSwitchCastleStage, -1), "no setting: no models"},
        {Request(kSwitchCastleStage, 0, 0, 79), "a model pack the archive lacks"},
        {Request(kSwitchCastleStage, 2), "a setting whose models the archive lacks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stage.cityObjects.pool[0].height = -5000.0f;
        EXPECT_FALSE(stage.EnterBattleStage(c.request));
        if (c.request.stageIndex == kSwitchCastleStage) {
            EXPECT_EQ(LandMapState(), land) << "the battle stage was read, then the land map taken back";
        } else {
            EXPECT_EQ(stage.StageMode(), kStageModeLand) << "nothing was read";
        }
        EXPECT_EQ(stage.resources.battleNormal, nullptr);
        stage.cityObjects.pool[0].height = land.cityHeight;
    }
    stage.Update();
    EXPECT_GT(BuiltBlocks(), 0u) << "the land map's blocks drawn again";
}

// The battle's models and nature models live in the graphics system's heap beside the sound and
// device pools, with little room to spare: each return to the land map must give back everything
// its battle took, there and in the game heap, or a later battle's models no longer fit. (The roads'
// tile meshes of the land map's first view give way to those of the view it returns to, so later
// returns compare to the first.)
TEST_F(StageBattleSwitchTest, EachBattleMapGivesItsMemoryBackOnTheWayHome) {
    SetUpLandMap(true);
    CStage& stage = GetStage();
    vhgl::IMemoryAllocator* system = vhgl::GetDefaultAllocator();
    ASSERT_NE(system, nullptr);
    const std::int32_t landUsed = system->GetUsedSize();
    std::size_t homeArenaFree = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(testing::Message() << "battle " << round);
        ASSERT_TRUE(stage.EnterBattleStage(round == 1 ? Request(kSwitchFieldStage, 0) : Request(kSwitchCastleStage, 0, 1)));
        EXPECT_GT(system->GetUsedSize(), landUsed) << "the battle's models are in the graphics heap";
        SwitchLookOverField(GetMainView());
        stage.Update();
        RequestViewModule(kViewModuleMap, true);
        stage.landRestorePending = 1;
        stage.Update();
        ASSERT_EQ(stage.StageMode(), kStageModeLand);
        EXPECT_EQ(system->GetUsedSize(), landUsed);
        if (round == 0) homeArenaFree = GetGameHeap().FreeBytes();
        EXPECT_EQ(GetGameHeap().FreeBytes(), homeArenaFree);
    }
}

TEST_F(StageBattleSwitchTest, AMapWithoutGroundStaysOnTheBattleMapWhenRestored) {
    SetRandomSeed(114);
    ASSERT_TRUE(InitStage());
    CStage& stage = GetStage();
    ASSERT_TRUE(stage.Setup());
    ASSERT_EQ(stage.StageMode(), kStageModeNoGround);
    ASSERT_TRUE(stage.EnterBattleStage(Request(kSwitchFieldStage, 1)));
    stage.RestoreLandStage();
    EXPECT_EQ(stage.StageMode(), kStageModeBattle);
    EXPECT_EQ(TerrainHeightScale(), kBattleHeightScale);
    EXPECT_EQ(stage.desc.cellsX, CStageDesc::kBattleCells);
}

}  // namespace
}  // namespace zorel::test
