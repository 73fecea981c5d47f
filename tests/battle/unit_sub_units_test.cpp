// A battle unit's soldiers on the field: how many sub-units its troops give and where their
// formation slots stand, the figures of a sub-unit with their jitter, their walk behind the
// centre and their turn, the push of a charging enemy, the ships' layouts with their crews, the
// figure budget and the losses that take figures away, and a full figure table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
#include <set>
#include <string>

#include "battle/ai/unit_contacts.h"
#include "battle/battle_random.h"
#include "battle/figures/figure_components.h"
#include "battle/tactic_fields.h"
#include "battle/tactic_use.h"
#include "battle/war_figures.h"
#include "battle/war_field.h"
#include "battle/war_objects.h"
#include "battle/war_sub_units.h"
#include "data/butai.h"
#include "data/heika.h"
#include "march/battle_record_fields.h"
#include "rules/bushou_getters.h"
#include "tests/battle/named_tactics.h"
#include "tests/battle/war_grid_fixture.h"
#include "tests/support/posed_view_module.h"
#include "tests/support/war_figure_manager.h"

namespace zorel::test {
namespace {

class UnitSubUnitsTest : public WarGridTest {
protected:
    void SetUp() override {
        WarGridTest::SetUp();
        figures_.emplace();
        ASSERT_TRUE(figures_->Ok());
        CGame& game = world_.Game();
        const int classes[] = {0, 1, 2, 3};
        for (int k = 0; k < 4; ++k) game.heikas[static_cast<std::size_t>(k)].attr[0] = static_cast<std::uint8_t>(classes[k]);
        for (int k = 22; k <= 25; ++k) game.heikas[static_cast<std::size_t>(k)].attr[0] = 4;
        GetBattleRandom().Seed(4242);
    }
    void TearDown() override {
        for (int i = 0; i < kWarUnitCount; ++i)
            if (CWarUnit* u = GetWarUnitObject(i)) u->ReleaseFigures();
        if (CWarFigureExpiry* expiry = GetWarFigureExpiry()) expiry->Reset();
        figures_.reset();
        WarGridTest::TearDown();
    }
    static void Scale(int scale) { GetWarField()->strengthRef = scale; }
    CButai& ButaiOf(int index) { return world_.Game().butais[static_cast<std::size_t>(100 + index)]; }
    // A unit of the troop kind that takes the field (its sub-units built) at (x, z), facing +z.
    CWarUnit& Spawn(int index, int kind, int troops, float x = 20000.0f, float z = 20000.0f, int side = 0) {
        CWarUnit& u = Join(index, index == 0 ? W::kCao : W::kLiu, side, x, z, troops);
        ButaiOf(index).heikaId = static_cast<std::uint8_t>(kind);
        ButaiOf(index).kindId3 = static_cast<std::uint8_t>(kind);
        u.facing = 0.0f;
        u.UpdateFormationKind();
        (void)u.UpdateDetailAndSpawn();
        return u;
    }
    static int Figures() { return WarFigureManager::Count(); }
    static CUnitDataBase* At(int figure) { return WarFigureManager::Manager().GetFigure(figure); }

    std::optional<WarFigureManager> figures_;
};

TEST_F(UnitSubUnitsTest, TheTroopsGiveTheirSubUnitsUpToTheKindsCap) {
    struct Case {
        const char* name;
        int scale;
        int kind;
        int troops;
        int subUnits;
    };
    const Case cases[] = {
        {"30000 troops at 60 a sub-unit: the cap of 48, not 50", 2880, 0, 30000, 48},
        {"a part sub-unit counts whole", 2880, 0, 610, 11},
        {"kind 22: at most 20", 1200, 22, 30000, 20},
        {"kinds 23-25: at most 15", 900, 23, 30000, 15},
        {"a small battle: one troop a sub-unit, still at most 48", 60, 1, 500, 48},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scale(c.scale);
        CWarUnit& u = Spawn(index, c.kind, c.troops);
        EXPECT_EQ(u.subUnitCount, c.subUnits);
        EXPECT_EQ(u.liveSubUnitCount, c.subUnits);
        u.ReleaseFigures();
        u.subUnitCount = 0;
        ++index;
    }
}

TEST_F(UnitSubUnitsTest, TheFormationGridByTheLiveSubUnits) {
    Scale(2880);
    struct Case {
        const char* name;
        int kind;
        int live;
        int cols;
        int rows;
    };
    const Case cases[] = {
        {"7 ships", 22, 7, 4, 3},
        {"7 of foot", 0, 7, 5, 3},
        {"1 of foot: one row of two", 0, 1, 2, 1},
        {"6 of foot: two rows of three", 0, 6, 3, 2},
    };
    CWarUnit& u = Spawn(0, 0, 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButaiOf(0).heikaId = static_cast<std::uint8_t>(c.kind);
        u.liveSubUnitCount = c.live;
        int cols = 0;
        int rows = 0;
        EXPECT_EQ(u.CountFormationRows(&cols, &rows, false), c.rows);
        EXPECT_EQ(cols, c.cols);
        EXPECT_EQ(rows, c.rows);
    }
    // With one live sub-unit it stands at column -1: one column spacing left of the centre.
    ButaiOf(0).heikaId = 0;
    u.liveSubUnitCount = 1;
    vhgl::S_VECTOR4 p{};
    float h = 1.0f;
    u.LayoutFormation(0, &p, &h, 0);
    EXPECT_FLOAT_EQ(p.x, 20000.0f - 120.0f);
    EXPECT_FLOAT_EQ(p.z, 20000.0f);
    EXPECT_FLOAT_EQ(h, 0.0f);
}

TEST_F(UnitSubUnitsTest, TheSpacingAndDepthByTroopKind) {
    struct Case {
        bool ships;
        int kind;
        float spacing;  // at scale 2
        float depth;
    };
    const Case cases[] = {
        {false, 0, 240.0f, 180.0f}, {false, 1, 240.0f, 180.0f}, {false, 22, 1000.0f, 750.0f}, {false, 24, 1240.0f, 930.0f},
        {true, 1, 60.0f, 60.0f},    {true, 22, 250.0f, 250.0f}, {true, 25, 310.0f, 310.0f},   {true, 0, 60.0f, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.ships ? " on a battle of ships" : " on land"));
        UseStage(c.ships ? BattleStages::kKind27 : BattleStages::kField);
        EXPECT_FLOAT_EQ(GetSubUnitSpacing(c.kind, 2.0f), c.spacing);
        EXPECT_FLOAT_EQ(GetSubUnitDepth(c.kind), c.depth);
    }
}

TEST_F(UnitSubUnitsTest, TheSlotsJitterInSlotOrderAndTheOfficersStandOnTheirPlace) {
    Scale(2880);
    CWarUnit& u = Spawn(0, 0, 60);
    u.ReleaseFigures();
    GetBattleRandom().Seed(99);
    CBattleRandom expected;
    expected.Seed(99);
    SWarSubUnit s;
    SetUpSubUnit(s, 0, 60, {1000.0f, 0.0f, 1000.0f, 1.0f}, 0.0f, &u, true, 0, true, kSubUnitNoOfficer, false);
    EXPECT_EQ(CountWarSubUnits(s), 6);
    for (std::size_t t = 0; t < 6; ++t) {
        SCOPED_TRACE(t);
        const float x = static_cast<float>(expected.Below(100));
        const float z = static_cast<float>(expected.Below(100) - 50);
        EXPECT_EQ(s.jitter[t].x, x);
        EXPECT_EQ(s.jitter[t].z, z);
        EXPECT_GE(s.jitter[t].x, 0.0f);
        EXPECT_LT(s.jitter[t].x, 100.0f);
        EXPECT_GE(s.jitter[t].z, -50.0f);
        EXPECT_LT(s.jitter[t].z, 50.0f);
        // The rows of the foot: 0, -60 and -120 before the jitter, +30 and -30 across.
        const float ox = s.slotRadius[t] * std::sin(s.slotAngle[t]);
        const float oz = s.slotRadius[t] * std::cos(s.slotAngle[t]);
        EXPECT_NEAR(ox - x, t < 3 ? 30.0f : -30.0f, 0.01f);
        EXPECT_NEAR(oz - z, -60.0f * static_cast<float>(t % 3), 0.01f);
    }
    ReleaseSubUnit(s);
    // The horse: slots 1 and 2 (and 4 and 5) share a row.
    SetUpSubUnit(s, 1, 180, {1000.0f, 0.0f, 1000.0f, 1.0f}, 0.0f, &u, true, 0, true, kSubUnitNoOfficer, false);
    for (std::size_t t = 0; t < 6; ++t) {
        const float oz = s.slotRadius[t] * std::cos(s.slotAngle[t]) - s.jitter[t].z;
        const float ox = s.slotRadius[t] * std::sin(s.slotAngle[t]) - s.jitter[t].x;
        EXPECT_NEAR(oz, t == 0 || t == 3 ? 0.0f : -90.0f, 0.01f) << t;
        EXPECT_NEAR(ox, t % 2 == 0 ? 30.0f : -30.0f, 0.01f) << t;
    }
    ReleaseSubUnit(s);
    // The officer on his mount with his banner, and an extra figure with a plain banner: no
    // jitter, on the place itself.
    for (const bool extra : {false, true}) {
        SCOPED_TRACE(extra ? "extra" : "officer");
        SetUpSubUnit(s, 0, 1, {500.0f, 0.0f, 700.0f, 1.0f}, 0.0f, &u, false, 0, true, extra ? kSubUnitNoOfficer : W::kCao, extra);
        EXPECT_EQ(CountWarSubUnits(s), 1);
        EXPECT_EQ(s.jitter[0].x, 0.0f);
        EXPECT_EQ(s.jitter[0].z, 0.0f);
        EXPECT_FLOAT_EQ(s.figures[0].drawn.x, 500.0f);
        EXPECT_FLOAT_EQ(s.figures[0].drawn.z, 700.0f);
        EXPECT_NE(s.figures[0].bannerFigure, -1);
        EXPECT_EQ(s.figures[0].secondFigure != -1, !extra) << "the officer rides";
        CUnitDataBase* banner = At(s.figures[0].bannerFigure);
        ASSERT_NE(banner, nullptr);
        EXPECT_FLOAT_EQ(banner->GetPositionComponent()->position.y, 60.0f);
        // A banner is a small flag of the leader's force; the officer sits on his horse.
        EXPECT_EQ(banner->GetStatusComponent()->figureKind, 8);
        EXPECT_EQ(GetWarFigureForce(s.figures[0].bannerFigure), GetBushouForceIdById(W::kCao));
        if (!extra) {
            CUnitDataBase* horse = At(s.figures[0].secondFigure);
            CUnitDataBase* rider = At(s.figures[0].mainFigure);
            ASSERT_NE(horse, nullptr);
            ASSERT_NE(rider, nullptr);
            EXPECT_EQ(horse->GetStatusComponent()->figureKind, 3);
            EXPECT_EQ(rider->GetStatusComponent()->figureKind, 2);
            EXPECT_EQ(rider->GetModelComponent()->parent, horse->GetModelComponent());
        }
        ReleaseSubUnit(s);
    }
}

TEST_F(UnitSubUnitsTest, TheFiguresFollowTheCentreAFrameASlotAndTurnAtMostFiveDegrees) {
    Scale(2880);
    CWarUnit& u = Spawn(0, 0, 60);
    u.ReleaseFigures();
    SWarSubUnit s;
    SetUpSubUnit(s, 0, 60, {1000.0f, 0.0f, 1000.0f, 1.0f}, 0.0f, &u, true, 0, true, kSubUnitNoOfficer, false);
    s.speed = 5.0f;
    const vhgl::S_VECTOR4 fallback{1000.0f, 0.0f, 1000.0f, 1.0f};
    // Without steps nothing moves and the trail stays.
    s.head = {1000.0f, 0.0f, 2000.0f, 1.0f};
    const vhgl::S_VECTOR4 before = s.figures[0].drawn;
    StepSubUnit(s, fallback, false, false, 0);
    EXPECT_EQ(s.trail[0].z, 1000.0f);
    EXPECT_EQ(s.figures[0].drawn.z, before.z);
    // The head walks 10 a frame; slot t follows where the head was t + 1 frames ago.
    for (int frame = 1; frame <= 8; ++frame) {
        s.head = {1000.0f, 0.0f, 1000.0f + 10.0f * static_cast<float>(frame), 1.0f};
        StepSubUnit(s, fallback, false, false, 1);
    }
    for (int t = 0; t < 6; ++t) EXPECT_FLOAT_EQ(s.trail[static_cast<std::size_t>(t)].z, 1080.0f - 10.0f * static_cast<float>(t)) << t;
    // A figure told to face the other way turns 5 degrees a frame, the shorter way.
    SSubUnitFigure& f = s.figures[0];
    f.heading = 0.0f;
    f.targetHeading = 3.0f;
    f.target = f.drawn;
    f.target.x += 100.0f;
    f.lastValid = f.drawn;
    MoveSubUnitFigure(f, 1.0f, false);
    EXPECT_NEAR(f.heading, 0.0872665f, 1e-6f);
    f.heading = 3.1f;
    f.targetHeading = -3.1f;
    MoveSubUnitFigure(f, 1.0f, false);
    EXPECT_NEAR(f.heading, -3.1f, 1e-5f) << "across pi within one step";
    ReleaseSubUnit(s);
}

// A figure walks only onto cells it may stand on: a blocked target sends it back to its last
// valid place, and so does a step that ends short of a valid target in a blocked cell or in one
// more than a level away from the level it left.
TEST_F(UnitSubUnitsTest, AFigureStepsOnlyOntoCellsItMayStandOn) {
    CWarGrid& grid = Build();
    constexpr std::uint32_t row = 20;
    struct Case {
        const char* name;
        int wallCell;    // a wall painted in this cell of the row (-1: none)
        int raisedCell;  // this cell of the row at the level below (-1: none)
        int level;
        int targetCell;
        float speed;
        int drawnCell;  // where the figure stands after the step
        bool arrived;
    };
    const Case cases[] = {
        {"within its own cell", -1, -1, 0, 10, 5.0f, 10, false},
        {"onto a free cell", -1, -1, 0, 13, 4.0f * kCell, 13, true},
        {"onto a cell one level up", -1, 13, 1, 13, 4.0f * kCell, 13, true},
        {"towards a blocked target: back", 13, -1, 0, 13, 4.0f * kCell, 10, true},
        {"a step that ends in a blocked cell: back", 11, -1, 0, 13, 1.2f * kCell, 10, true},
        {"a step that ends two levels up: back", -1, 11, 2, 13, 1.2f * kCell, 10, true},
        {"a step that ends one level up goes on", -1, 11, 1, 13, 1.2f * kCell, 11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int wallKind = c.wallCell >= 0 ? GetStageDesc().Cell(static_cast<std::uint32_t>(c.wallCell), row)->kind : 0;
        if (c.wallCell >= 0) Paint(c.wallCell, row, BattleTerrain::kWall);
        if (c.raisedCell >= 0) grid.Cell(c.raisedCell, row).level = c.level;
        const vhgl::S_VECTOR4 start{CentreX(10), 0.0f, CentreZ(row), 1.0f};
        SSubUnitFigure f;
        f.drawn = start;
        f.lastValid = start;
        f.target = vhgl::S_VECTOR4{CentreX(c.targetCell) + 20.0f, 0.0f, CentreZ(row), 1.0f};
        f.slowSeed = 100;  // out of the slow window
        f.slowPhase = 0;
        MoveSubUnitFigure(f, c.speed, false);
        EXPECT_EQ(WorldToCell(f.drawn.x, f.drawn.z).x, c.drawnCell);
        EXPECT_EQ(f.arrived, c.arrived);
        if (c.wallCell >= 0) Paint(c.wallCell, row, wallKind);
        if (c.raisedCell >= 0) grid.Cell(c.raisedCell, row).level = 0;
    }
}

// A skirmishing figure whose turn the draw gives sallies 200 ahead of its place (150 while it is
// out); a jostling one steps 30 ahead. Each goes back to its place once it has arrived.
TEST_F(UnitSubUnitsTest, ASkirmisherSalliesTwoHundredAheadAndAJostlerThirty) {
    Scale(2880);
    CWarUnit& u = Spawn(0, 0, 60);
    u.ReleaseFigures();
    const vhgl::S_VECTOR4 fallback{1000.0f, 0.0f, 1000.0f, 1.0f};
    const struct {
        const char* name;
        int mode;
        float out;
        float stillOut;
    } cases[] = {{"skirmish", 1, 200.0f, 150.0f}, {"jostle", 2, 30.0f, 30.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SWarSubUnit s;
        SetUpSubUnit(s, 0, 60, {1000.0f, 0.0f, 1000.0f, 1.0f}, 0.0f, &u, true, 0, true, kSubUnitNoOfficer, false);
        s.speed = 5.0f;
        s.motionMode = c.mode;
        for (SSubUnitFigure& f : s.figures) f.arrived = true;
        // A state of the battle's draws that gives slot 0 the first turn.
        std::uint32_t seed = 0;
        for (;; ++seed) {
            CBattleRandom r;
            r.Seed(seed);
            if (r.Below(kWarSubUnitSlots) == 0) break;
        }
        GetBattleRandom().Seed(seed);
        const vhgl::S_VECTOR4 place = GetFigureSlotTarget(s, 0);
        StepSubUnit(s, fallback, false, false, 1);
        EXPECT_EQ(s.slotStates[0], 1) << "out";
        EXPECT_NEAR(s.figures[0].target.x, place.x, 0.01f);
        EXPECT_NEAR(s.figures[0].target.z, place.z + c.out, 0.01f) << "ahead along its heading";
        s.figures[0].arrived = false;
        StepSubUnit(s, fallback, false, false, 1);
        EXPECT_NEAR(s.figures[0].target.z, GetFigureSlotTarget(s, 0).z + c.stillOut, 0.01f) << "still out";
        s.figures[0].arrived = true;
        StepSubUnit(s, fallback, false, false, 1);
        EXPECT_EQ(s.slotStates[0], 2) << "coming back";
        EXPECT_NEAR(s.figures[0].target.z, GetFigureSlotTarget(s, 0).z, 0.01f);
        ReleaseSubUnit(s);
    }
}

TEST_F(UnitSubUnitsTest, TheCameraModuleReducesTheSoldiersInItsTopAndHighViewsAndLeavesThemWhileItZooms) {
    Scale(2880);
    CWarUnit& u = Spawn(0, 0, 60);
    u.ReleaseFigures();
    SWarSubUnit s;
    SetUpSubUnit(s, 0, 60, {1000.0f, 0.0f, 1000.0f, 1.0f}, 0.0f, &u, true, 0, true, kSubUnitNoOfficer, false);
    const vhgl::S_VECTOR4 fallback{1000.0f, 0.0f, 1000.0f, 1.0f};
    ScopedPosedViewModule camera;
    const struct {
        ViewPose pose;
        bool reduced;
    } steps[] = {
        {{}, false},
        {{.highView = true}, true},
        {{.zooming = true}, true},
        {{.topView = true}, true},
        {{}, false},
        {{.zooming = true, .highView = true}, false},
        {{.freeCamera = true}, false},
    };
    int n = 0;
    for (const auto& c : steps) {
        SCOPED_TRACE(n++);
        ScopedPosedViewModule::Pose(c.pose);
        StepSubUnit(s, fallback, false, false, 1);
        EXPECT_EQ(s.reduced, c.reduced);
    }
    ReleaseSubUnit(s);
}

TEST_F(UnitSubUnitsTest, AChargeThroughTheFormationPushesTheSubUnitsAsideAndTheyReturn) {
    Scale(2880);
    CWarUnit& u = Spawn(0, 0, 600);
    CWarUnit& b = Spawn(1, 0, 600, 20000.0f, 20300.0f, 1);
    u.StepSubUnits();
    const int g = 0;
    const vhgl::S_VECTOR4 slot = u.subUnits[g].head;
    // The charging enemy's centre sits 100 right of the sub-unit, marching along -z.
    battle_butai_field::SetPosition(*b.record, slot.x - 100.0f, 0.0f, slot.z);
    b.facing = std::numbers::pi_v<float>;
    b.radius = 450.0f;
    u.radius = 450.0f;
    // The enemy charges under a tactic with the moving flag.
    ScopedNamedTactics tactics(world_.Game());
    constexpr int kCharge = 40;
    world_.Game().tactics[kCharge].param[tactic_field::kFacingFlag] = 1;
    battle_butai_field::SetTactic(*b.record, 0, kCharge, 0);
    battle_butai_field::SetTacticRemaining(*b.record, 0, 100);
    ASSERT_TRUE(IsUnderMovingTactic(&b));
    BuildWarUnitContacts(&u);
    ASSERT_NE(u.enemiesTouching[0], nullptr);
    u.StepSubUnits();
    EXPECT_EQ(u.subUnits[g].motionMode, 3);
    const float dx = u.subUnits[g].head.x - slot.x;
    const float dz = u.subUnits[g].head.z - slot.z;
    EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 10.0f, 0.01f);
    EXPECT_GT(dx, 0.0f) << "away from the charge's line";
    // A sub-unit farther than 300 from it keeps its slot.
    bool farKept = false;
    for (int k = 0; k < u.subUnitCount; ++k) {
        const float fx = u.subUnits[static_cast<std::size_t>(k)].head.x - (slot.x - 100.0f);
        const float fz = u.subUnits[static_cast<std::size_t>(k)].head.z - slot.z;
        if (std::sqrt(fx * fx + fz * fz) > 320.0f) farKept = farKept || u.subUnits[static_cast<std::size_t>(k)].motionMode == 0;
    }
    EXPECT_TRUE(farKept);
    battle_butai_field::SetTactic(*b.record, 0, -1, 0);
    u.StepSubUnits();
    EXPECT_EQ(u.subUnits[g].motionMode, 0);
    EXPECT_FLOAT_EQ(u.subUnits[g].head.x, slot.x);
    ClearWarUnitContacts(&u);
}

TEST_F(UnitSubUnitsTest, ShipsStandInTheirLayoutsWithTheirCrews) {
    UseStage(BattleStages::kKind27);
    Scale(1500);
    struct Case {
        int kind;
        int layout;
        int crew;  // of the first ship (layout index 0)
    };
    const Case cases[] = {{22, 3, 6}, {23, 4, 12}, {24, 5, 14}, {25, 5, 52}};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CWarUnit& u = Spawn(index++, c.kind, 5000);
        EXPECT_EQ(u.formationKind, c.layout);
        const int budget = c.kind == 22 ? 20 : 15;
        EXPECT_EQ(u.subUnitCount, budget);
        EXPECT_EQ(u.liveSubUnitCount, budget);
        // The first sub-unit carries the leader on his mount; the others are ships with their crews.
        EXPECT_NE(u.subUnits[0].figures[0].secondFigure, -1);
        const SSubUnitFigure& ship = u.subUnits[10].figures[0];
        int crew = 0;
        for (const std::int32_t id : ship.crew) {
            if (id == -1) continue;
            ++crew;
            CUnitDataBase* f = At(id);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->GetStatusComponent()->figureKind, 13);
            EXPECT_EQ(f->GetModelComponent()->parent, At(ship.mainFigure)->GetModelComponent()) << "on its ship";
        }
        EXPECT_EQ(crew, c.crew);
        EXPECT_EQ(CountWarSubUnits(u.subUnits[1]), 1) << "one ship a sub-unit";
        // Slot 0's place by its layout's order table.
        vhgl::S_VECTOR4 p{};
        float h = 0.0f;
        u.LayoutFormation(0, &p, &h, u.formationKind);
        const float cs = GetSubUnitSpacing(c.kind, 1.0f);
        const float rs = GetSubUnitDepth(c.kind);
        float x = 0.0f;
        float z = 0.0f;
        if (c.layout == 3) {
            x = cs * (12 % 5 - 2.2f) * 1.1f;
            z = rs * (12 / 5 - 1.7f) * -1.5f;
        } else if (c.layout == 4) {
            x = cs * (7 % 5 - 2.3f) * 0.9f;
            z = rs * (7 / 5 - 1.0f) * -1.5f;
        } else {
            x = c.kind == 24 ? GetSubUnitSpacing(24, 1.0f) * (1.4f - 1.5f) : cs * (1.8f - 2.1f);
        }
        EXPECT_NEAR(p.x, 20000.0f + x, 0.05f);
        EXPECT_NEAR(p.z, 20000.0f + z, 0.05f);
        // Kinds 24 and 25 sail the plain ship but in the slots 0, 10 and 11.
        CUnitDataBase* later = At(u.subUnits[1].figures[0].mainFigure);
        ASSERT_NE(later, nullptr);
        EXPECT_EQ(later->GetStatusComponent()->modelId, c.kind >= 24 ? 63 : 63 + (c.kind - 22));
        u.ReleaseFigures();
    }
    EXPECT_EQ(Figures(), 0) << "every ship and crew freed";
}

TEST_F(UnitSubUnitsTest, TheFigureBudget) {
    struct Case {
        const char* name;
        bool ships;
        int scale;
        int kind;
        int troops;
        int budget;
    };
    const Case cases[] = {
        {"600 horse at 30 a sub-unit", false, 1440, 1, 600, 40},
        {"600 foot at 30 a sub-unit", false, 1440, 0, 600, 120},
        {"at most 3000", false, 100, 0, 30000, 3000},
        {"ships of kind 22 from 5000 troops", true, 1000, 22, 9000, 20},
        {"ships without troops", true, 1000, 22, 0, 6},
        {"half the troops of kind 23", true, 1000, 23, 2500, 10},
    };
    CWarUnit& u = Join(0, W::kCao, 0, 1000.0f, 1000.0f, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseStage(c.ships ? BattleStages::kKind27 : BattleStages::kField);
        Scale(c.scale);
        ButaiOf(0).heikaId = static_cast<std::uint8_t>(c.kind);
        ButaiOf(0).kindId3 = static_cast<std::uint8_t>(c.kind);
        ButaiOf(0).troops = static_cast<std::uint16_t>(c.troops);
        EXPECT_EQ(u.GetFigureBudget(), c.budget);
    }
}

TEST_F(UnitSubUnitsTest, LossesFromTheFrontTakeTheFrontRowAndTheFormationClosesUp) {
    Scale(2880);
    CWarUnit& u = Spawn(0, 0, 1200);
    CWarUnit& enemy = Join(1, W::kLiu, 1, 20000.0f, 24000.0f, 1000);
    ASSERT_EQ(u.subUnitCount, 20);
    int cols = 0;
    int rows = 0;
    (void)u.CountFormationRows(&cols, &rows, false);
    ASSERT_EQ(cols, 6);
    std::set<const SWarSubUnit*> front;
    for (int g = 0; g < u.subUnitCount; ++g)
        if (u.subUnits[static_cast<std::size_t>(g)].layoutIndex < cols) front.insert(&u.subUnits[static_cast<std::size_t>(g)]);
    const auto figuresOf = [&u](bool inFront, const std::set<const SWarSubUnit*>& set) {
        int n = 0;
        for (int g = 0; g < u.subUnitCount; ++g) {
            const SWarSubUnit& s = u.subUnits[static_cast<std::size_t>(g)];
            if ((set.count(&s) != 0) == inFront) n += CountWarSubUnits(s);
        }
        return n;
    };
    const int behind = figuresOf(false, front);
    // The enemy straight ahead (+z) took 60 troops: 6 figures fewer, all from the front row.
    u.attackers[0] = {&enemy, 60, 0};
    ButaiOf(0).troops = 1140;
    EXPECT_EQ(u.RemoveLostFigures(), u.GetFigureBudget());
    EXPECT_EQ(figuresOf(false, front), behind);
    EXPECT_EQ(figuresOf(true, front), 6 * 6 - 6);
    EXPECT_EQ(GetWarFigureExpiry()->CountWaiting(), 6) << "the fallen die in the expiry";
    // Heavy losses empty sub-units and narrow the grid: no slot of the front rows stays empty.
    ButaiOf(0).troops = 400;
    (void)u.RemoveLostFigures();
    EXPECT_LT(u.liveSubUnitCount, 20);
    std::set<int> held;
    for (int g = 0; g < u.subUnitCount; ++g)
        if (IsSubUnitLive(u.subUnits[static_cast<std::size_t>(g)])) held.insert(u.subUnits[static_cast<std::size_t>(g)].layoutIndex);
    EXPECT_EQ(static_cast<int>(held.size()), u.liveSubUnitCount);
    for (int s = 0; s < u.liveSubUnitCount; ++s) EXPECT_EQ(held.count(s), 1u) << "slot " << s;
    // Released, the unit leaves no figure behind but the dying ones, and those go with the expiry.
    u.ReleaseFigures();
    EXPECT_EQ(u.subUnitCount, 0);
    EXPECT_EQ(u.figure, -1);
    GetWarFigureExpiry()->Reset();
    EXPECT_EQ(Figures(), 0);
}

TEST_F(UnitSubUnitsTest, TheBattlesResetTakesEverySoldiersFigureOffTheTable) {
    Scale(2880);
    (void)Spawn(0, 0, 3000);
    (void)Spawn(1, 1, 3000, 30000.0f, 20000.0f, 1);
    EXPECT_GT(Figures(), 0);
    (void)GetWarField()->Clear();
    EXPECT_EQ(Figures(), 0);
    // And a battle root let go while its units stand (a game loaded over the battle).
    (void)Spawn(2, 0, 3000);
    EXPECT_GT(Figures(), 0);
    SetWarFieldPresent(true);
    EXPECT_EQ(Figures(), 0);
}

TEST_F(UnitSubUnitsTest, AChangeOfAllegianceRecoloursTheFigures) {
    Scale(2880);
    CWarUnit& u = Spawn(0, 0, 600);
    const int before = GetBushouForceIdById(W::kCao);
    const int soldier = u.subUnits[0].figures[0].mainFigure;
    ASSERT_NE(At(soldier), nullptr);
    EXPECT_EQ(GetWarFigureForce(soldier), before);
    ButaiOf(0).bushouId[0] = static_cast<std::int16_t>(W::kLiu);
    EXPECT_EQ(u.RefreshFigureColours(), 1);
    const int after = GetBushouForceIdById(W::kLiu);
    ASSERT_NE(after, before);
    EXPECT_EQ(GetWarFigureForce(soldier), after);
    EXPECT_EQ(GetWarFigureForce(u.figure), after) << "the unit's own figure";
    const int banner = u.leaderFigure.figures[0].bannerFigure;
    EXPECT_EQ(GetWarFigureForce(banner), after) << "the leader's banner";
    const auto* flag = dynamic_cast<const CUnitMdSmallHataStates*>(At(banner)->GetStatusComponent());
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->flagKey, after) << "and shows its colours";
}

TEST_F(UnitSubUnitsTest, AFullFigureTableLeavesTheUnitWithoutFiguresAndTheBattleGoesOn) {
    Scale(2880);
    WarFigureManager::Fill();
    ASSERT_EQ(Figures(), figures::kFigureSlots);
    CWarUnit& u = Spawn(0, 0, 1200);
    EXPECT_EQ(u.subUnitCount, 20);
    EXPECT_EQ(u.liveSubUnitCount, 0);
    EXPECT_EQ(u.figure, -1);
    ButaiOf(0).troops = 600;
    u.StepSubUnits();
    u.UpdateFigures(1);
    EXPECT_EQ(u.CountSubUnitFiguresOfUnit(), 0);
    u.ReleaseFigures();
    EXPECT_EQ(Figures(), figures::kFigureSlots) << "no figure of another freed";
}

}  // namespace
}  // namespace zorel::test
