// A siege battle's start on the synthetic city stage: where the besiegers' rams, wall ramps,
// volley weapons and throwers are placed, and how the units stand round a breached gate.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "battle/ai/war_ai_objects.h"
#include "battle/ai/war_area_grid.h"
#include "battle/battle_layout_setup.h"
#include "battle/battle_records.h"
#include "battle/battle_setup.h"
#include "battle/war_field_grid.h"
#include "battle/war_gates.h"
#include "battle/war_heiki.h"
#include "battle/war_objects.h"
#include "data/battle.h"
#include "data/battle_base.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "tests/battle/siege_fixture.h"
#include "tests/battle/war_grid_fixture.h"
#include "tests/support/war_figure_manager.h"

namespace zorel::test {
namespace {

namespace bf = battle_field;

constexpr int kSetupCity = 3;

// A city stage whose central cells 100-139 are one area of zone 0 (or of an engine zone), with
// two gate parts of one cell each on row 120, facing -z towards the besiegers.
class SiegeSetupTest : public WarGridTest {
protected:
    void SetUp() override {
        WarGridTest::SetUp();
        UseStage(BattleStages::kCity);
        Base().placeId = kSetupCity;
        UseGateCity(world_.Game(), *GetWarGateManager(), kSetupCity, BattleStages::kCity);
        Build();
        CWarAreaGrid& grid = *GetWarAreaGrid();
        grid.Clear();
        grid.areas[0].zone = 0;
        for (int x = 100; x <= 139; ++x)
            for (int z = 100; z <= 139; ++z) grid.cells[static_cast<std::size_t>(x - kWarAreaFirstCell)][static_cast<std::size_t>(z - kWarAreaFirstCell)][0] = 0;
        for (unsigned z = 0; z < 5; ++z) bf::SetZoneKind(GetBattleRecord(), z, 0);
        GetWarHeikiManager()->Reset();
        Part(0, 110, 3000);
        Part(1, 125, 3000);
        // The city's other two parts are whole but have no cells on this stage.
        for (const int part : {2, 3}) SetGateDurability(world_.Game(), *GetWarGateManager(), part, 5000);
        start_.joined = 1;
    }
    void Part(int part, int cx, int durability) {
        CWarGateManager& gates = *GetWarGateManager();
        SWarGatePart& p = gates.parts[static_cast<std::size_t>(part)];
        p.active = 1;
        p.minX = p.maxX = cx;
        p.minZ = p.maxZ = 120;
        p.position = {CentreX(cx), 0.0f, CentreZ(120), 1.0f};
        p.facing = {0.0f, 0.0f, -1.0f, 0.0f};
        SetGateDurability(world_.Game(), gates, part, durability);
    }
    void Weapon(int side, unsigned slot, int kind, int durability) {
        battle_base_field::SetHeikiKind(Base(), side, slot, kind);
        battle_base_field::SetHeikiDurability(Base(), side, slot, durability);
    }
    [[nodiscard]] static SWarCellXZ CellOf(unsigned entry) {
        float p[4];
        GetWarGroupPosition(entry, p);
        return WorldToCell(p[0], p[2]);
    }
    [[nodiscard]] int KindOf(int side, unsigned slot) { return battle_base_field::GetHeikiKind(Base(), side, slot); }

    SWarStartState start_;
};

TEST_F(SiegeSetupTest, RamsTakeTheWeakestStandingPartsInTurnAndAThirdFindsNone) {
    Part(0, 110, 300);
    Part(1, 125, 200);
    Weapon(1, 0, kHeikiGateRam, 900);
    Weapon(1, 1, kHeikiGateRam, 800);
    Weapon(1, 2, kHeikiGateRam, 700);
    BuildWarField(start_);
    // The part's own cell does not border it; the first neighbour, +x, does.
    struct Case {
        unsigned entry;
        int cx;
    };
    for (const Case c : {Case{10, 126}, Case{11, 111}}) {
        EXPECT_EQ(CellOf(c.entry).x, c.cx) << "entry " << c.entry;
        EXPECT_EQ(CellOf(c.entry).z, 120) << "entry " << c.entry;
        EXPECT_EQ(world_.Game().battle.entries[c.entry].owner, 1);
    }
    EXPECT_NEAR(world_.Game().battle.GetWarGroupDirection(10), 4.712389f, 1e-4f) << "on the part's +x side, facing it";
    EXPECT_EQ(KindOf(1, 2), 39) << "no part left: the slot is cleared";
}

TEST_F(SiegeSetupTest, ARamOutsideAnOpenOrEngineZoneIsNotPlaced) {
    GetWarAreaGrid()->areas[0].zone = 2;
    Weapon(1, 0, kHeikiGateRam, 900);
    BuildWarField(start_);
    EXPECT_EQ(KindOf(1, 0), 39);
    bf::SetZoneKind(GetBattleRecord(), 2, 5);
    Weapon(1, 0, kHeikiGateRam, 900);
    BuildWarField(start_);
    EXPECT_EQ(KindOf(1, 0), kHeikiGateRam) << "an engine zone takes it";
}

TEST_F(SiegeSetupTest, AVolleyWeaponStandsAFewCellsBeforeTheWeakestPartOnEngineGround) {
    bf::SetZoneKind(GetBattleRecord(), 0, 5);
    Part(1, 125, 1000);
    Weapon(1, 0, kHeikiVolley, 900);
    BuildWarField(start_);
    // Facing -z: the candidates are (125 + i, 120 - k) for (k, i) = (5, 0), (4, 1), (3, 2), (2, 3).
    const SWarCellXZ c = CellOf(10);
    const std::array<SWarCellXZ, 4> candidates{{{125, 115}, {126, 116}, {127, 117}, {128, 118}}};
    bool found = false;
    for (const SWarCellXZ& k : candidates) found = found || (k.x == c.x && k.z == c.z);
    EXPECT_TRUE(found) << c.x << ", " << c.z;
    EXPECT_EQ(KindOf(1, 0), kHeikiVolley);
    // Ground of another kind, or zone 0 not an engine zone: no candidate, and without fixed
    // weapons to fall back on the slot is cleared.
    for (int x = 120; x <= 135; ++x)
        for (int z = 110; z <= 119; ++z) Paint(x, z, BattleTerrain::kGround1);
    Weapon(1, 0, kHeikiVolley, 900);
    BuildWarField(start_);
    EXPECT_EQ(KindOf(1, 0), 39);
}

// A volley weapon with no ground before any gate part falls back on a worn fixed weapon of the
// defenders: it stands within five cells of it, but only when the stage's fixed weapons stand
// before the engines are ranked.
TEST_F(SiegeSetupTest, AnEngineWithoutGroundBeforeTheGateStandsByAWornFixedWeaponPlacedFirst) {
    WarFigureManager figures;
    ASSERT_TRUE(figures.Ok());
    CGame& game = world_.Game();
    game.heikas[kHeikiFixedThrower].valueA = 2000;
    bf::SetZoneKind(GetBattleRecord(), 0, 5);
    for (int x = 100; x <= 139; ++x)
        for (int z = 110; z <= 119; ++z) Paint(x, z, BattleTerrain::kGround1);
    game.battleStages[BattleStages::kCity].stageValue[0] = 112 + 105 * kCells;
    for (const bool fixedFirst : {false, true}) {
        GetWarHeikiManager()->Release();
        GetWarHeikiManager()->Reset();
        Weapon(0, 10, kHeikiFixedThrower, 600);
        Weapon(1, 0, kHeikiVolley, 900);
        if (fixedFirst) {
            GetWarHeikiManager()->PlaceStageFixedWeapons();
            ASSERT_TRUE(GetWarHeikiManager()->IsInUse(20));
            EXPECT_EQ(GetWarHeikiManager()->GetDurability(20), 600);
        }
        BuildWarField(start_);
        if (!fixedFirst) {
            EXPECT_EQ(KindOf(1, 0), 39) << "no fixed weapon stands yet: the slot is cleared";
            continue;
        }
        ASSERT_EQ(KindOf(1, 0), kHeikiVolley);
        const SWarCellXZ c = CellOf(10);
        EXPECT_LE(std::abs(c.x - 112) + std::abs(c.z - 105), 5) << c.x << ", " << c.z;
        // The later placement of the battle base's weapons leaves the fixed one as it stands.
        GetWarHeikiManager()->PlaceFromBattleBase();
        EXPECT_TRUE(GetWarHeikiManager()->IsInUse(10));
        EXPECT_EQ(GetWarHeikiManager()->GetDurability(20), 600);
    }
    GetWarHeikiManager()->Release();
}

// A new battle puts the enemy at an outer camp of his that the area grid marks as a start, else
// at his main camp.
TEST_F(SiegeSetupTest, TheEnemyStartsAtAMarkedOuterCampOfHisElseAtHisMainCamp) {
    world_.SetPlayer(W::kCao);
    (void)Unit(0, W::kCao, 0, CentreX(120), CentreZ(135));
    CWarUnit& enemy = Unit(1, W::kLiu, 1, CentreX(60), CentreZ(60));
    PlaceCamp(1, CentreX(125), CentreZ(90), 2);
    PlaceCamp(4, CentreX(110), CentreZ(110), 2);
    PlaceCamp(5, CentreX(130), CentreZ(110), 1);
    CWarAreaGrid& grid = *GetWarAreaGrid();
    auto mark = [&grid](int cx, int cz, int flag) {
        grid.cells[static_cast<std::size_t>(cx - kWarAreaFirstCell)][static_cast<std::size_t>(cz - kWarAreaFirstCell)][1] =
            static_cast<std::uint8_t>(flag);
    };
    mark(130, 110, 2);  // the player's own camp: never the enemy's start
    const struct {
        int flag;
        int camp;
        float x;
    } cases[] = {{0, 1, CentreX(125)}, {1, 1, CentreX(125)}, {2, 4, CentreX(110)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        mark(110, 110, c.flag);
        EXPECT_EQ(PlaceEnemyAtCamp(start_), c.camp);
        float p[3];
        GetWarUnitRecordPosition(&enemy, p);
        EXPECT_FLOAT_EQ(p[0], c.x);
    }
}

TEST_F(SiegeSetupTest, AWallRampNeedsARampCellOfAnOpenZone) {
    Weapon(1, 0, kHeikiWallRamp, 900);
    BuildWarField(start_);
    EXPECT_EQ(KindOf(1, 0), 39) << "the stage has no ramp cells";
}

TEST_F(SiegeSetupTest, ABreachPutsTheDefendersBehindTheBrokenPartAndTheBesiegersBeforeIt) {
    PlaceCamp(1, CentreX(125), CentreZ(90), 2);
    Part(0, 110, 0);
    Part(1, 125, 0);
    CWarUnit& defender = Unit(0, W::kCao, 0, CentreX(120), CentreZ(135));
    CWarUnit& besieger = Unit(1, W::kLiu, 1, CentreX(120), CentreZ(95));
    DeploySiegeStart(start_);
    float p[3];
    // Part 1 lies nearer the besiegers' camp; its face is -z.
    GetWarUnitRecordPosition(&defender, p);
    EXPECT_FLOAT_EQ(p[2], CentreZ(120) + 2000.0f);
    EXPECT_LE(std::fabs(p[0] - CentreX(125)), 8000.0f);
    GetWarUnitRecordPosition(&besieger, p);
    EXPECT_FLOAT_EQ(p[2], CentreZ(120) - 1000.0f);
    EXPECT_LE(std::fabs(p[0] - CentreX(125)), 8000.0f);
}

TEST_F(SiegeSetupTest, WithEveryPartStandingTheUnitsStayForThePlanner) {
    PlaceCamp(1, CentreX(125), CentreZ(90), 2);
    CWarUnit& defender = Unit(0, W::kCao, 0, CentreX(120), CentreZ(135));
    DeploySiegeStart(start_);
    float p[3];
    GetWarUnitRecordPosition(&defender, p);
    EXPECT_NE(p[2], CentreZ(120) + 2000.0f);
}

}  // namespace
}  // namespace zorel::test
