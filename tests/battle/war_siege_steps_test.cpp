// The siege steps of the planner's groups: which wall, gate or enemy a defending member is sent
// to as the zones fall, and what an attacking member takes on in the breach's target area.
#include <gtest/gtest.h>

#include <optional>

#include <cstddef>
#include <array>
#include <cstdint>
#include <initializer_list>

#include "battle/ai/unit_ai.h"
#include "battle/ai/war_ai_objects.h"
#include "battle/ai/war_area_grid.h"
#include "battle/ai/war_group_plans.h"
#include "battle/ai/war_plan_order.h"
#include "battle/ai/war_plan_reader.h"
#include "battle/ai/war_siege_steps.h"
#include "battle/battle_camps.h"
#include "battle/order_queue.h"
#include "battle/siege_queries.h"
#include "battle/war_heiki.h"
#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/war_field_grid.h"
#include "battle/war_gates.h"
#include "battle/war_objects.h"
#include "data/battle.h"
#include "data/butai.h"
#include "data/heika.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "tests/battle/siege_fixture.h"
#include "tests/battle/war_grid_fixture.h"
#include "tests/support/war_figure_manager.h"

namespace zorel::test {
namespace {

namespace bf = battle_field;

constexpr int kStepsCity = 3;

// Areas are rectangles of central cells; zones start open (level 0).
class WarSiegeStepsTest : public WarGridTest {
protected:
    void SetUp() override {
        WarGridTest::SetUp();
        UseStage(BattleStages::kCity);
        Base().placeId = kStepsCity;
        UseGateCity(world_.Game(), *GetWarGateManager(), kStepsCity, BattleStages::kCity);
        Build();
        Grid().Clear();
        for (unsigned z = 0; z < 5; ++z) bf::SetZoneKind(GetBattleRecord(), z, 0);
    }
    static CWarAreaGrid& Grid() { return *GetWarAreaGrid(); }
    static void Area(int area, int zone, int x0, int z0, int x1, int z1) {
        SWarArea& a = Grid().areas[static_cast<std::size_t>(area)];
        a.zone = static_cast<std::int8_t>(zone);
        a.cellX = static_cast<std::int16_t>(x0);
        a.cellZ = static_cast<std::int16_t>(z0);
        for (int x = x0; x <= x1; ++x) {
            for (int z = z0; z <= z1; ++z) Grid().cells[static_cast<std::size_t>(x - kWarAreaFirstCell)][static_cast<std::size_t>(z - kWarAreaFirstCell)][0] = static_cast<std::uint8_t>(area);
        }
    }
    static void Members(int side, std::initializer_list<int> units) {
        bf::SSavedPlanGroup g = bf::GetSavedPlanGroup(GetBattleRecord(), side, 0);
        g.units.fill(-1);
        std::size_t n = 0;
        for (const int u : units) g.units[n++] = u;
        bf::SetSavedPlanGroup(GetBattleRecord(), side, 0, g);
    }
    static void SetStepCell(int side, int cell) {
        bf::SSavedPlanGroup g = bf::GetSavedPlanGroup(GetBattleRecord(), side, 0);
        g.stepCell = cell;
        bf::SetSavedPlanGroup(GetBattleRecord(), side, 0, g);
    }
    // Gate part 0 on the one cell, facing -z.
    CWarGateManager& GatePart0(int cx, int cz) const {
        CWarGateManager& gates = *GetWarGateManager();
        SWarGatePart& part = gates.parts[0];
        part.active = 1;
        part.minX = part.maxX = cx;
        part.minZ = part.maxZ = cz;
        part.position = {CentreX(cx), 0.0f, CentreZ(cz), 1.0f};
        part.facing = {0.0f, 0.0f, -1.0f, 0.0f};
        return gates;
    }
    static SWarPlanOrder Order(int unit) { return GetWarPlanOrder(GetGameData().battleButais[static_cast<std::size_t>(unit)]); }
    // The defenders' ground: zone 0 with its wall area to the north, zone 1 to the south.
    void HoldWallsField() {
        Area(0, 0, 110, 120, 129, 139);
        Area(1, 1, 110, 90, 129, 109);
        Grid().areaHasWallTerrain[0] = 1;
        bf::SetZoneKind(GetBattleRecord(), 1, 5);
        Unit(0, W::kCao, 0, CentreX(120), CentreZ(135));
        Unit(1, W::kLiu, 1, CentreX(120), CentreZ(95));
        Members(0, {0});
    }
    static void LinkZones(int link) {
        Grid().zoneLinks[0][1] = static_cast<std::int8_t>(link);
        Grid().zoneLinks[1][0] = static_cast<std::int8_t>(link);
    }
};

TEST_F(WarSiegeStepsTest, AZoneFacingALostZoneIsMannedOnItsWallsAndOtherwiseTheMemberFallsBackToCamp0) {
    struct Case {
        int link;
        bool toWall;
    };
    // Only a link to a lost zone exposes a zone; both link values count.
    HoldWallsField();
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}}) {
        LinkZones(c.link);
        StepPlanHoldWalls(0, 0);
        const SWarPlanOrder o = Order(0);
        if (c.toWall) {
            EXPECT_EQ(o.kind, ORDER_MOVE) << "link " << c.link;
            EXPECT_EQ(o.cell, Grid().GetAreaAnchorCell(0));
            EXPECT_EQ(o.resolvedCell, o.cell);
            EXPECT_EQ(o.resolved, 1);
        } else {
            EXPECT_EQ(o.kind, ORDER_TAKE_CAMP) << "link " << c.link;
            EXPECT_EQ(o.camp, 0);
            EXPECT_EQ(o.cell, 0);
        }
    }
}

// A besieger at work on a wall ramp makes the top of its ramp a site to man when the top lies on
// a wall front: the member goes there before the plain wall area.
TEST_F(WarSiegeStepsTest, ARampBuildersWallTopIsASiteToManBeforeTheWallArea) {
    HoldWallsField();
    LinkZones(1);
    Paint(115, 117, 11);   // ramp ground three cells before the wall
    Paint(115, 120, 7);
    GetWarHeikiManager()->Reset();
    CWarUnit& builder = Unit(2, W::kGuan, 1, CentreX(115), CentreZ(117));
    struct Case {
        const char* what;
        int kind;
        bool building;
        int cell;
    };
    const Case cases[] = {
        {"a ramp's builder at work", 18, true, CellIndexOf(115, 120)},
        {"the builder standing by", 18, false, Grid().GetAreaAnchorCell(0)},
        {"a ram's carrier at work", 19, true, Grid().GetAreaAnchorCell(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        builder.GetButai()->heikaId2 = static_cast<std::uint8_t>(c.kind);
        ClearWarUnitOrders(builder.record);
        if (c.building) battle_order_field::SetKind(*battle_butai_field::GetOrder(*builder.record, 0), kAiBuild);
        SWarPlanOrder o = Order(0);
        o.kind = ORDER_NONE;
        SetWarPlanOrder(GetGameData().battleButais[0], o);
        StepPlanHoldWalls(0, 0);
        EXPECT_EQ(Order(0).kind, ORDER_MOVE);
        EXPECT_EQ(Order(0).cell, c.cell);
    }
    GetWarHeikiManager()->Release();
}

// An exposed zone wants defenders for the attacker's troops that stand in it, and every exposed
// zone a share of those that stand in no zone; a wall of a zone that still wants men is manned
// before a nearer wall of a zone that wants none. With both attackers inside zone 0 the third
// defender goes to zone 0's wall although zone 2's is nearer; with one attacker off the areas
// zone 2 wants one too, and the third defender takes its wall rather than that attacker.
TEST_F(WarSiegeStepsTest, TheAttackersInAZoneAndThoseInNoneGiveTheExposedZonesTheirNeedOfDefenders) {
    Area(0, 0, 110, 120, 129, 139);
    Area(1, 1, 110, 90, 129, 109);
    Area(2, 2, 140, 120, 159, 139);
    Grid().areaHasWallTerrain[0] = 1;
    Grid().areaHasWallTerrain[2] = 1;
    for (const int z : {0, 2}) {
        Grid().zoneLinks[static_cast<std::size_t>(z)][1] = 1;
        Grid().zoneLinks[1][static_cast<std::size_t>(z)] = 1;
    }
    bf::SetZoneKind(GetBattleRecord(), 1, 5);
    const std::array<int, 4> defenders{0, 2, 3, 4};
    Unit(0, W::kCao, 0, CentreX(115), CentreZ(135));
    Unit(2, W::kXun, 0, CentreX(120), CentreZ(135));
    Unit(3, W::kXiahou, 0, CentreX(150), CentreZ(130));
    Unit(4, W::kDian, 0, CentreX(155), CentreZ(135));
    Members(0, {0, 2, 3, 4});
    Unit(5, W::kLiu, 1, CentreX(112), CentreZ(122));
    CWarUnit& second = Unit(6, W::kGuan, 1, CentreX(128), CentreZ(122));
    struct Case {
        const char* what;
        int secondX, secondZ;
        int wallOf3;   // the area whose wall the third defender mans
    };
    const Case cases[] = {
        {"both attackers inside zone 0", 128, 122, 0},
        {"one attacker inside, one off the areas", 30, 30, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        battle_butai_field::SetPosition(*second.record, CentreX(c.secondX), 0.0f, CentreZ(c.secondZ));
        for (const int u : defenders) {
            SWarPlanOrder o = Order(u);
            o.kind = ORDER_NONE;
            SetWarPlanOrder(GetGameData().battleButais[static_cast<std::size_t>(u)], o);
        }
        StepPlanHoldWalls(0, 0);
        EXPECT_EQ(Order(0).kind, ORDER_ATTACK);
        EXPECT_EQ(Order(0).unit, 5);
        EXPECT_EQ(Order(3).kind, ORDER_MOVE);
        EXPECT_EQ(Order(3).cell, Grid().GetAreaAnchorCell(c.wallOf3));
    }
}

TEST_F(WarSiegeStepsTest, AnEnemyInsideAnOpenZoneIsAttackedBeforeTheWalls) {
    HoldWallsField();
    LinkZones(1);
    Unit(2, W::kGuan, 1, CentreX(115), CentreZ(125));   // inside zone 0
    StepPlanHoldWalls(0, 0);
    EXPECT_EQ(Order(0).kind, ORDER_ATTACK);
    EXPECT_EQ(Order(0).unit, 2);
}

TEST_F(WarSiegeStepsTest, AGatePartWornBelowHalfIsMannedAndOneAtHalfIsNot) {
    CWarGateManager& gates = GatePart0(120, 125);
    ASSERT_EQ(gates.GetMaxDurability(0), 5000);
    struct Case {
        int durability;
        bool manned;
    };
    HoldWallsField();
    for (const Case c : {Case{2499, true}, Case{2500, false}}) {
        SetGateDurability(world_.Game(), gates, 0, c.durability);
        StepPlanHoldWalls(0, 0);
        const SWarPlanOrder o = Order(0);
        EXPECT_EQ(o.kind, c.manned ? ORDER_MOVE : ORDER_TAKE_CAMP) << "durability " << c.durability;
        if (c.manned) {
            EXPECT_EQ(o.cell, WorldToCellIndex(CentreX(120), CentreZ(125)));
        }
    }
}

TEST_F(WarSiegeStepsTest, WallCellsMarkTheZonesOfTheirAreasWithinTheSquareRoundTheUnit) {
    Area(3, 3, 100, 100, 109, 109);
    Area(4, 4, 140, 100, 149, 109);
    Paint(105, 105, 7);
    Paint(145, 105, 8);
    Unit(0, W::kCao, 0, CentreX(110), CentreZ(105));
    std::array<bool, 5> flags{};
    MarkZonesWithWallCells(flags, 0, 3000.0f);   // 12 cells: the first wall only
    EXPECT_TRUE(flags[3]);
    EXPECT_FALSE(flags[4]);
    MarkZonesWithWallCells(flags, 7, 3000.0f);   // no such unit
    EXPECT_FALSE(flags[3]);
}

TEST_F(WarSiegeStepsTest, ABreachMemberGoesForTheEnemyOfALinkedZoneOnlyOverAPlainLink) {
    // Target area 1 (zone 1); the member stands in area 2 (zone 2), which area 1 borders.
    Area(1, 1, 90, 100, 109, 119);
    Area(2, 2, 120, 100, 139, 119);
    Grid().areas[1].zoneFlags = 1u << 2;
    Unit(0, W::kLiu, 1, CentreX(125), CentreZ(110));
    Unit(1, W::kCao, 0, CentreX(95), CentreZ(110));    // in the target area
    Unit(2, W::kXun, 0, CentreX(135), CentreZ(110));   // in the linked zone
    Members(1, {0});
    struct Case {
        int link;
        int target;
    };
    for (const Case c : {Case{1, 2}, Case{2, 1}}) {
        Grid().zoneLinks[1][2] = static_cast<std::int8_t>(c.link);
        SetStepCell(1, WorldToCellIndex(CentreX(100), CentreZ(110)));
        StepPlanBreach(1, 0);
        EXPECT_EQ(Order(0).kind, ORDER_ATTACK) << "link " << c.link;
        EXPECT_EQ(Order(0).unit, c.target) << "link " << c.link;
    }
    // A step cell in no area leaves nothing to do: the member goes for camp 0.
    SetStepCell(1, WorldToCellIndex(CentreX(20), CentreZ(20)));
    StepPlanBreach(1, 0);
    EXPECT_EQ(Order(0).kind, ORDER_TAKE_CAMP);
    EXPECT_EQ(Order(0).camp, 0);
}

TEST_F(WarSiegeStepsTest, AMemberLeftOverGuardsTheMainCampWhenItsGateIsAt150OrLess) {
    CWarGateManager& gates = GatePart0(120, 125);
    HoldWallsField();
    Unit(2, W::kXun, 0, CentreX(125), CentreZ(135));
    Members(0, {0, 2});
    PlaceCamp(0, CentreX(115), CentreZ(130));
    SWarVec4 camp{};
    ASSERT_TRUE(GetBattleCampPosition(0, &camp));
    struct Case {
        int durability;
        bool guard;
    };
    // The first member takes the worn gate; the second guards the camp only at 150 or less.
    for (const Case c : {Case{150, true}, Case{151, false}}) {
        SetGateDurability(world_.Game(), gates, 0, c.durability);
        StepPlanHoldWalls(0, 0);
        EXPECT_EQ(Order(0).cell, WorldToCellIndex(CentreX(120), CentreZ(125))) << "durability " << c.durability;
        EXPECT_EQ(Order(2).kind, c.guard ? ORDER_MOVE : ORDER_TAKE_CAMP) << "durability " << c.durability;
        EXPECT_EQ(Order(2).cell, c.guard ? WorldToCellIndex(camp.x, camp.z) : 0) << "durability " << c.durability;
    }
}

TEST_F(WarSiegeStepsTest, ASiegeTroopKeepsItsSiegeCellOrderWhileOthersAreRatedAfresh) {
    // Gate part 0 stands in the target area 1; a gate-ram troop on a siege cell of that area
    // keeps its order as it is.
    Area(1, 1, 90, 100, 109, 119);
    CWarGateManager& gates = GatePart0(100, 110);
    SetGateDurability(world_.Game(), gates, 0, 3000);
    Grid().areas[1].gatePart = 0;
    CWarUnit& member = Unit(0, W::kLiu, 1, CentreX(95), CentreZ(105));
    Members(1, {0});
    SetStepCell(1, WorldToCellIndex(CentreX(100), CentreZ(112)));
    const int ownCell = WorldToCellIndex(CentreX(95), CentreZ(110));
    // A seed whose draws (the ring search round the gate, then the member's skip) keep the member.
    std::uint32_t seed = 1;
    for (CBattleRandom probe;; ++seed) {
        probe.Seed(seed);
        (void)probe.Below(360);
        if (probe.Below(5) != 0) break;
    }
    struct Case {
        int second;
        bool kept;
    };
    for (const Case c : {Case{19, true}, Case{0, false}}) {
        member.GetButai()->heikaId2 = static_cast<std::uint8_t>(c.second);
        SWarPlanOrder o = Order(0);
        o.kind = ORDER_SIEGE_CELL;
        o.cell = ownCell;
        o.resolved = 0;
        SetWarPlanOrder(GetGameData().battleButais[0], o);
        GetBattleRandom().Seed(seed);
        StepPlanBreach(1, 0);
        if (c.kept) {
            EXPECT_EQ(Order(0).kind, ORDER_SIEGE_CELL);
            EXPECT_EQ(Order(0).cell, ownCell);
            EXPECT_EQ(Order(0).resolved, 0);
        } else {
            EXPECT_EQ(Order(0).kind, ORDER_TAKE_CAMP) << "no task fits troops of second kind " << c.second;
        }
    }
}

TEST_F(WarSiegeStepsTest, AGateRamCarrierIsSentToTheCellBeforeThePartsFaceWhereItsRamFitsTheGate) {
    // Gate part 0 (one cell, facing -z) stands in the target area 1; the ram's carrier waits
    // south of it. The part's own cell is shut to it while the part stands.
    Area(1, 1, 90, 100, 109, 119);
    CWarGateManager& gates = GatePart0(100, 110);
    SetGateDurability(world_.Game(), gates, 0, 3000);
    Grid().areas[1].gatePart = 0;
    GetWarHeikiManager()->Reset();
    CWarUnit& carrier = Unit(0, W::kLiu, 1, CentreX(100), CentreZ(104));
    carrier.GetButai()->heikaId2 = 19;
    Members(1, {0});
    const int before = WorldToCellIndex(CentreX(100), CentreZ(109));
    struct Case {
        const char* what;
        bool wallBefore;
    };
    for (const Case c : {Case{"open ground before the face", false}, Case{"a wall before the face", true}}) {
        Paint(100, 109, c.wallBefore ? BattleTerrain::kWall : BattleTerrain::kOpen);
        SWarPlanOrder o = Order(0);
        o.kind = ORDER_NONE;
        SetWarPlanOrder(GetGameData().battleButais[0], o);
        SetStepCell(1, WorldToCellIndex(CentreX(100), CentreZ(112)));
        StepPlanBreach(1, 0);
        if (c.wallBefore) {
            EXPECT_NE(Order(0).cell, before) << c.what;
            EXPECT_NE(Order(0).cell, WorldToCellIndex(CentreX(100), CentreZ(110))) << c.what << ": never the part's own cell";
            continue;
        }
        EXPECT_EQ(Order(0).kind, ORDER_SIEGE_CELL) << c.what;
        EXPECT_EQ(Order(0).cell, before) << c.what;
        EXPECT_TRUE(HasGateRamFacingAt(CentreX(100), CentreZ(109), 1)) << c.what << ": the ram is set against the part from there";
    }
    GetWarHeikiManager()->Release();
}

TEST_F(WarSiegeStepsTest, ThreeWeaponTasksCanSendThreeDefendersAgainstOneThrowerInReachOfTheGate) {
    WarFigureManager figures;
    ASSERT_TRUE(figures.Ok());
    CWarGateManager& gates = GatePart0(120, 125);
    SetGateDurability(world_.Game(), gates, 0, 4000);
    HoldWallsField();
    LinkZones(1);
    // The thrower stands in area 2, which borders the exposed zone 0 and covers gate part 0.
    Area(2, 2, 130, 110, 139, 119);
    Grid().areas[2].zoneFlags = 1u << 0;
    Grid().areas[2].gatePart = 0;
    GetGameData().heikas[21].attr[6] = 50;
    Paint(135, 115, BattleTerrain::kOpen);
    GetWarHeikiManager()->Reset();
    ASSERT_TRUE(PlaceThrowerAt(CentreX(135), CentreZ(115), nullptr, 1, 0.0f));
    const int thrower = 10;
    ASSERT_EQ(GetSiegeWeaponTroopKind(thrower), 21);
    Unit(2, W::kXun, 0, CentreX(125), CentreZ(135));
    Unit(3, W::kXiahou, 0, CentreX(115), CentreZ(135));
    Members(0, {0, 2, 3});
    // Weapons are sought only while the second body has no objective of its own.
    bf::SSideObjective objective = bf::GetSideObjective(GetBattleRecord(), 0);
    objective.kindB = -1;
    bf::SetSideObjective(GetBattleRecord(), 0, objective);
    StepPlanHoldWalls(0, 0);
    for (const int u : {0, 2, 3}) {
        EXPECT_EQ(Order(u).kind, ORDER_TAKE_WEAPON) << "unit " << u;
        EXPECT_EQ(Order(u).weapon, thrower) << "unit " << u;
    }
    // The defender reads the task as an attack on the besiegers' thrower.
    CWarUnit* defender = GetWarUnitObject(2);
    ApplyUnitPlanOrder(defender);
    EXPECT_EQ(battle_butai_field::GetCommand(*defender->record), 7);
    EXPECT_EQ(GetOrderKind(defender, 0), kAiTakePlace);
    // A thrower of its own side is not a target: the unit only walks to it.
    GetBattleRecord().entries[static_cast<std::size_t>(thrower)].owner = 0;
    ASSERT_FALSE(IsSiegeWeaponEnemyOf(defender, thrower));
    ApplyUnitPlanOrder(defender);
    EXPECT_EQ(battle_butai_field::GetCommand(*defender->record), 1);
    EXPECT_EQ(GetOrderKind(defender, 0), kAiMove);
    EXPECT_EQ(GetCurrentOrderCellIndex(defender), CellIndexOf(135, 115));
    GetWarHeikiManager()->Release();
}

TEST_F(WarSiegeStepsTest, TheFirstZoneBitOfTheTargetAreaLetsThreeThrowersOnFiringCellsAndWithoutItOne) {
    WarFigureManager figures;
    ASSERT_TRUE(figures.Ok());
    // Target area 1 holds gate part 0; a defence weapon stands in the neighbour area 3.
    Area(1, 1, 90, 100, 129, 129);
    Area(3, 3, 90, 130, 129, 139);
    Grid().areas[1].neighbours = 1u << 3;
    Grid().areas[1].gatePart = 0;
    CWarGateManager& gates = GatePart0(110, 115);
    SetGateDurability(world_.Game(), gates, 0, 3000);
    GetGameData().heikas[21].attr[6] = 50;
    GetWarHeikiManager()->Reset();
    battle_base_field::SetHeikiKind(Base(), 0, 10, 26);   // index 20: side 0, slot 10
    ASSERT_TRUE(GetWarHeikiManager()->PlaceFixedWeapon(26, 20, 110, 135));
    ASSERT_EQ(GetSiegeWeaponTroopKind(20), 26);
    // Three more defence weapons in the neighbour area give the four throwers five firing cells:
    // the bit lets three of them man one, without it one.
    for (const int slot : {11, 12, 13}) {
        battle_base_field::SetHeikiKind(Base(), 0, static_cast<unsigned>(slot), 26);
        ASSERT_TRUE(GetWarHeikiManager()->PlaceFixedWeapon(26, 10 + slot, 95 + 10 * (slot - 11), 135)) << slot;
    }
    const std::array<int, 4> throwers{0, 2, 3, 4};
    const std::array<int, 4> officers{W::kLiu, W::kGuan, W::kZhang, W::kXun};
    for (std::size_t i = 0; i < throwers.size(); ++i) {
        CWarUnit& member = Unit(throwers[i], officers[i], 1, CentreX(100 + 5 * static_cast<int>(i)), CentreZ(105));
        member.GetButai()->heikaId2 = 21;
    }
    Members(1, {0, 2, 3, 4});
    SetStepCell(1, WorldToCellIndex(CentreX(110), CentreZ(110)));
    struct Case {
        unsigned flags;
        int onCells;
    };
    for (const Case c : {Case{0u, 1}, Case{1u, 3}, Case{2u, 1}}) {
        Grid().areas[1].zoneFlags = static_cast<std::uint8_t>(c.flags);
        for (const int u : throwers) {
            SWarPlanOrder o = Order(u);
            o.kind = ORDER_NONE;
            SetWarPlanOrder(GetGameData().battleButais[static_cast<std::size_t>(u)], o);
        }
        StepPlanBreach(1, 0);
        int onCells = 0;
        for (const int u : throwers) onCells += Order(u).kind == ORDER_SIEGE_CELL ? 1 : 0;
        EXPECT_EQ(onCells, c.onCells) << "zone flags " << c.flags;
    }
    GetWarHeikiManager()->Release();
}

// A besieger raising a wall ramp in the breach's area gets a volley weapon's support cell behind
// it, half that weapon's reach back from the ramp's top on the wall.
TEST_F(WarSiegeStepsTest, ARampBuilderAtWorkInTheTargetAreaHasAVolleyWeaponSupportItFromBehind) {
    Area(1, 1, 90, 100, 129, 129);
    Paint(110, 127, 11);   // ramp ground three cells before the wall
    Paint(110, 130, 7);
    GetGameData().heikas[20].attr[6] = 20;   // a reach of 2000
    GetWarHeikiManager()->Reset();
    CWarUnit& volley = Unit(0, W::kLiu, 1, CentreX(100), CentreZ(105));
    volley.GetButai()->heikaId2 = 20;
    CWarUnit& builder = Unit(2, W::kGuan, 1, CentreX(110), CentreZ(127));
    builder.GetButai()->heikaId2 = 18;
    Members(1, {0});
    SetStepCell(1, WorldToCellIndex(CentreX(110), CentreZ(110)));
    for (const bool building : {true, false}) {
        SCOPED_TRACE(building ? "building" : "standing by");
        ClearWarUnitOrders(builder.record);
        if (building) battle_order_field::SetKind(*battle_butai_field::GetOrder(*builder.record, 0), kAiBuild);
        SWarPlanOrder o = Order(0);
        o.kind = ORDER_NONE;
        SetWarPlanOrder(GetGameData().battleButais[0], o);
        StepPlanBreach(1, 0);
        if (building) {
            EXPECT_EQ(Order(0).kind, ORDER_SIEGE_CELL);
            EXPECT_EQ(Order(0).cell, WorldToCellIndex(CentreX(110), CentreZ(127) - 1000.0f));
        } else {
            EXPECT_EQ(Order(0).kind, ORDER_TAKE_CAMP);
        }
    }
    GetWarHeikiManager()->Release();
}

TEST_F(WarSiegeStepsTest, AMoveToACellEndsNearItWhenADefendersFixedWeaponReachesThatCell) {
    WarFigureManager figures;
    ASSERT_TRUE(figures.Ok());
    GetWarHeikiManager()->Reset();
    battle_base_field::SetHeikiKind(Base(), 0, 10, 26);   // index 20: side 0, slot 10
    ASSERT_TRUE(GetWarHeikiManager()->PlaceFixedWeapon(26, 20, 110, 135));
    CWarUnit& lead = Unit(0, W::kLiu, 1, CentreX(110), CentreZ(110));
    SWarPlanOrder o = Order(0);
    o.cell = WorldToCellIndex(CentreX(110), CentreZ(110));
    SetWarPlanOrder(GetGameData().battleButais[0], o);
    // The weapon stands 25 cells (6250) from the order's cell.
    struct Case {
        int range;
        float leadOff;
        bool done;
    };
    for (const Case c : {Case{60, 0.0f, true}, Case{52, 0.0f, false}, Case{53, 0.0f, true}, Case{250, 399.0f, true},
                         Case{250, 401.0f, false}, Case{0, 0.0f, false}}) {
        GetGameData().heikas[26].attr[6] = static_cast<std::uint8_t>(c.range);
        battle_butai_field::SetPosition(*lead.record, CentreX(110) + c.leadOff, 0.0f, CentreZ(110));
        EXPECT_EQ(IsDefendersWeaponInRangeOfOrder(&lead), c.done) << "range " << c.range << ", lead " << c.leadOff << " off";
    }
    GetWarHeikiManager()->Release();
}

}  // namespace
}  // namespace zorel::test
