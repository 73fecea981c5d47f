// What a formation shows and plays on the map: its soldier, rider, boat and flag figures in the
// unit-figure table, the dust and wake under it, its march and battle sounds, the effect it plays
// once, and the pop-up text over it. The formation stands on its own here, its squads taken from
// the real pools, its army launched on a small road of three cities.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/field_operate.h"
#include "battle/figures/figure_components.h"
#include "battle/figures/figure_kinds.h"
#include "battle/figures/figure_model.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/war_mode.h"
#include "march/figures/formation_figures.h"
#include "march/figures/gunzei_formation.h"
#include "march/figures/gunzei_manager.h"
#include "march/figures/gunzei_squad.h"
#include "render/render_manager.h"
#include "rules/bushou_figures.h"
#include "sound/sound_entry.h"
#include "stage/core/stage_position.h"
#include "stage/terrain/terrain_grid.h"
#include "tests/battle/figure_arena.h"
#include "tests/march/march_fixture.h"
#include "tests/support/effect_rings.h"
#include "tests/support/map_camera.h"
#include "tests/support/test_terrain.h"

namespace zorel::test {
namespace {

// City 1 of the march road stands at map point (10000, 0).
constexpr std::int32_t kCityX = 10000;

// The figure kinds and models the formations ask for.
constexpr int kCommanderFlagKind = 7;
constexpr int kForceFlagKind = 8;
constexpr int kMapOfficerKind = 11;
constexpr int kMountModel = 40;
constexpr int kBoatModel = 63;
constexpr int kBoat24Model = 65;

// What a figure of the table was made with and how it stands now.
struct FigureView {
    int kind = -1;
    int model = -1;
    int troopKind = -1;
    int parameter = -1;
    // A flag's force (-1 for other figures).
    int force = -1;
    float heading = 0.0f;
    float scale = 1.0f;
    vhgl::S_VECTOR4 position{};
};

// Holds everything a formation needs in order to draw without the rest of the game: pools for its
// squads and soldiers, the table its figures go into, and the render slots its effects take. The
// tests call the formation's methods directly, so nothing is drawn, played or counted down between
// the calls they make.
class FigureEffectsTest : public MarchTest {
protected:
    void SetUp() override {
        MarchTest::SetUp();
        // The heap only manages the bytes of figureBlock_, and both pools are created on it. It
        // therefore has to come first here and be detached last in TearDown, after both pools are
        // released.
        ASSERT_TRUE(figureHeap_.InitHeap(figureBlock_.data(), figureBlock_.size(), 4, 4, 16));
        ASSERT_TRUE(CreateSoldierPool(&figureHeap_));
        ASSERT_TRUE(CreateSquadPool(&figureHeap_));
        ASSERT_TRUE(figureArena_.Open());
        // Zoom and loop mode are global and decide whether flags and sounds appear at all, so each
        // test starts from the nearest zoom with the clock running. TearDown sets them back for
        // the tests that follow.
        PutMapCameraAtZoomLevel(0);
        StrategyLoopMode = kLoopRun;
        rings_.emplace();
        ASSERT_TRUE(rings_->Ready());
    }
    void TearDown() override {
        // Formations are stopped while the figure table and the render slots still exist, because
        // StopAll gives figures and effects back to them. The army's pointer to its formation is
        // cleared before the deque is emptied; otherwise the army would point at a destroyed
        // object during the base class's TearDown.
        for (CGunzeiFormation& f : formations_) {
            f.StopAll();
            if (f.formationSlot != kNoFormationSlot) ReleaseFormationSlot(f.formationSlot);
            f.formationSlot = kNoFormationSlot;
            if (f.army != nullptr) f.army->figure = nullptr;
        }
        formations_.clear();
        rings_.reset();
        figureArena_.Close();
        ReleaseSquadPool();
        ReleaseSoldierPool();
        figureHeap_.DetachHeap();
        ResetMapCamera();
        StrategyLoopMode = kLoopRun;
        MarchTest::TearDown();
    }

    // Army `id` (led by officer 100 + id, in unit 100 + id) of force 0 launched at city 1 toward city 2, standing `away` map units east of the
    // city, with a visible formation of its own at near detail.
    CGunzeiFormation& ArmyFormation(std::int32_t away, bool party = false, std::uint16_t id = 1) {
        CGunzei* record = Record(id, 0, !party);
        // Mode 1 is what makes the formation draw as a party, with one officer on a mount and no
        // squads. Left alone, the record gives an army, which shows soldiers once GiveSquads has
        // run.
        if (party) record->mode = 1;
        CGunzeiFunc* army = LaunchGunzeiAtNode(record, Element(1), STargetRef::Node(GetNode(2)));
        EXPECT_NE(army, nullptr);
        army->SetPosition(kCityX + away, 0);
        CGunzeiFormation& f = formations_.emplace_back();
        f.army = army;
        army->figure = &f;
        f.flags = formation_flag::kVisible | formation_flag::kShown;
        f.detail = 1;
        f.cameraDistance = 1000.0f;
        // All three positions start equal, so a new formation counts as standing still. Tests that
        // need dust or a march sound first push displayPosition away from previousPosition.
        f.position = f.previousPosition = f.displayPosition = army->Position();
        GridToWorldPosition(&f.worldPosition, SGridPoint{f.position.x, f.position.z});
        return f;
    }
    // The formation's squads in its own slot: `squads` of them, every soldier at the point.
    void GiveSquads(CGunzeiFormation& f, int squads, int shape) {
        // The slot number is stored in the formation as soon as it is known to be good, because
        // TearDown gives back only what formationSlot names. A failed assertion in here leaves
        // just this helper, not the calling test, which then goes on with fewer squads or none.
        const std::int32_t slot = TakeFormationSlotId();
        ASSERT_GE(slot, 0);
        f.formationSlot = static_cast<std::uint16_t>(slot);
        f.shape = static_cast<std::uint8_t>(shape);
        f.squadCount = static_cast<std::uint8_t>(squads);
        for (int i = 0; i < squads; ++i) {
            CGunzeiSquad* squad = AcquireSquad(static_cast<std::uint32_t>(slot));
            const std::int32_t list = TakeSoldierListId();
            ASSERT_NE(squad, nullptr);
            ASSERT_GE(list, 0);
            squad->squadPosition = static_cast<std::uint8_t>(i);
            squad->Init(&f, f.position, f.heading, static_cast<std::uint16_t>(list));
        }
    }
    // Changes the flag on each soldier by walking the squads of the formation's slot and then the
    // soldiers of each squad. The other flag bits stay as they were, so an army can be put on
    // water and back on land within one test.
    static void SetSoldierFlag(CGunzeiFormation& f, std::uint8_t flag, bool on) {
        for (CGunzeiSquad* squad = GetFormationSlotByIndex(f.formationSlot)->head; squad != nullptr; squad = squad->next) {
            for (CGunzeiSoldier* s = squad->FirstSoldier(); s != nullptr; s = s->next) {
                s->flags = static_cast<std::uint8_t>(on ? s->flags | flag : s->flags & ~flag);
            }
        }
    }
    // Gives null for a negative id as well as for an empty place in the table, so a test can pass
    // on an id field of the formation that was never filled or has been reset to -1.
    static CUnitDataBase* Live(int id) {
        const figures::CUnitModelManager* manager = figures::GetUnitModelManager();
        return manager != nullptr && id >= 0 ? manager->GetFigure(id) : nullptr;
    }
    // Copies the figure's values at the moment of the call. The copy does not follow later draws,
    // so a test has to ask again after each DrawFigures; an empty result means that no figure
    // stands under the id.
    static std::optional<FigureView> Figure(int id) {
        CUnitDataBase* figure = Live(id);
        if (figure == nullptr) return std::nullopt;
        const CUnitMdStatusBase* status = figure->GetStatusComponent();
        FigureView view;
        view.kind = status->figureKind;
        view.model = status->modelId;
        view.troopKind = status->troopKind;
        view.parameter = status->paramIndex;
        // The force number sits in two separate status classes, one for each kind of flag, so both
        // casts are tried. At other figures both give null and force keeps its -1.
        if (const auto* large = dynamic_cast<const CUnitMdLargeHataStates*>(status)) view.force = large->flagKey;
        if (const auto* small = dynamic_cast<const CUnitMdSmallHataStates*>(status)) view.force = small->flagKey;
        view.heading = figure->GetPositionComponent()->angles.y;
        view.position = figure->GetPositionComponent()->position;
        view.scale = figure->GetModelComponent()->GetScale();
        return view;
    }
    // Whether the rider hangs on the mount's seat.
    static bool RidesOn(int rider, int mount) {
        // Compares the model parts and not the ids, since the link is kept between models. If
        // either figure is missing the answer is false, so a true result also proves that both
        // exist.
        CUnitDataBase* r = Live(rider);
        CUnitDataBase* m = Live(mount);
        return r != nullptr && m != nullptr && r->GetModelComponent()->parent == m->GetModelComponent() &&
               r->GetModelComponent()->parentNode == 13;
    }
    static int Live(const std::int32_t* ids, int count) {
        return static_cast<int>(std::count_if(ids, ids + count, [](std::int32_t id) { return Live(id) != nullptr; }));
    }

    FigureArena figureArena_;
    std::vector<std::uint8_t> figureBlock_ = std::vector<std::uint8_t>(std::size_t{4} << 20);
    vhgl::CMemoryAllocator figureHeap_;
    // A deque, because ArmyFormation returns references and each army keeps the address of its
    // formation. Adding at the end of a deque leaves the earlier elements where they are, while a
    // growing vector would move them.
    std::deque<CGunzeiFormation> formations_;
    // The render manager's slots, for the effects the formations play.
    std::optional<EffectRings> rings_;
};

// ---- the figures

TEST_F(FigureEffectsTest, APartyNearACityShrinksAndBecomesItsFlagThere) {
    // The scale is the distance divided by 2048, and no more than 1: 1024 gives 0.5 and 3000 stays
    // at 1. At exactly 2048 the party does not yet count as near, which is why the flag check
    // below uses a strict comparison.
    const struct {
        const char* name;
        std::int32_t away;
        bool rider;
        float scale;
    } cases[] = {
        {"far from the city", 3000, true, 1.0f},
        {"at the edge", 2048, true, 1.0f},
        {"half way in", 1024, true, 0.5f},
        {"at the city", 0, false, 0.0f},
    };
    std::uint16_t id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass takes a new army id, since the formations of earlier passes stay alive until
        // TearDown. The officer is 100 plus that id, and the model check below relies on this.
        CGunzeiFormation& f = ArmyFormation(c.away, true, ++id);
        f.DrawFigures();
        const std::optional<FigureView> flag = Figure(f.specialFigures[0]);
        ASSERT_NE(flag, std::nullopt) << "the party's flag stands in every case";
        EXPECT_EQ(flag->kind, kForceFlagKind);
        EXPECT_EQ(flag->force, 0);
        EXPECT_FLOAT_EQ(flag->heading, GetSeasonalHeading()) << "it faces the season's wind";
        EXPECT_EQ((f.flags & formation_flag::kNearCity) != 0, c.away < 2048);
        const std::optional<FigureView> mount = Figure(f.soldierFigures[0]);
        const std::optional<FigureView> rider = Figure(f.pairedFigure);
        if (!c.rider) {
            EXPECT_EQ(mount, std::nullopt);
            EXPECT_EQ(rider, std::nullopt);
            EXPECT_FLOAT_EQ(flag->position.x, f.worldPosition.x) << "the flag stands at the city";
        } else {
            ASSERT_NE(mount, std::nullopt);
            ASSERT_NE(rider, std::nullopt);
            EXPECT_EQ(mount->model, kMountModel);
            EXPECT_EQ(mount->parameter, 10);
            EXPECT_TRUE(RidesOn(f.pairedFigure, f.soldierFigures[0])) << "the officer rides the mount";
            EXPECT_EQ(rider->kind, kMapOfficerKind);
            EXPECT_EQ(rider->model, GetBushouFigureKindById(100 + id, 0)) << "the party's own officer";
            // The heights of 90 for the rider and 80 for the flag are not scaled: the same numbers
            // hold in the row where the figures are drawn at half size.
            EXPECT_FLOAT_EQ(rider->position.y, mount->position.y + 90.0f) << "on the mount's back";
            EXPECT_FLOAT_EQ(mount->scale, c.scale);
            EXPECT_FLOAT_EQ(rider->scale, c.scale);
            EXPECT_FLOAT_EQ(flag->position.y, f.worldPosition.y + 80.0f) << "the flag over the rider";
        }
        // Walking in: the party that was out on the road loses its rider at the city.
        f.army->SetPosition(kCityX, 0);
        // Draws the same formation a second time, now at the city. This shows that figures already
        // in the table are taken out there, while the first draw could only show that none were
        // made.
        f.DrawFigures();
        EXPECT_EQ(Figure(f.soldierFigures[0]), std::nullopt);
        EXPECT_EQ(Figure(f.pairedFigure), std::nullopt);
        EXPECT_NE(Figure(f.specialFigures[0]), std::nullopt);
    }
}

// The reach of the bob is 0.9016666 x 32, about 28.85 map units, and the party gets the share
// value / maximum of it. With 10 of 20 that is 14.43, cut to 14. The row with a maximum of 15 has
// the same value but must not move at all.
TEST_F(FigureEffectsTest, APartyInBattleBobsForwardAlongItsHeading) {
    const struct {
        std::int16_t maximum;
        std::int16_t value;
        float forward;  // world units
    } cases[] = {
        {20, 10, 14 * kGridUnit},  // trunc(0.9016666 x 32 x 10 / 20) map units at scale 1
        {20, 0, 0.0f},
        {15, 10, 0.0f},            // only the battle's bob moves the party
    };
    std::uint16_t id = 0;
    for (const auto& c : cases) {
        // Packs both numbers of the row into one trace value: a maximum of 20 with a value of 10
        // shows up as 2010.
        SCOPED_TRACE(c.maximum * 100 + c.value);
        CGunzeiFormation& f = ArmyFormation(5000, true, ++id);
        f.bob.maximum = c.maximum;
        f.bob.value = c.value;
        // The heading points along x at full length, so the whole step has to appear in x while z
        // stays at the formation's own place.
        f.displayHeading = {kDirectionLength, 0};
        f.DrawFigures();
        const std::optional<FigureView> mount = Figure(f.soldierFigures[0]);
        ASSERT_NE(mount, std::nullopt);
        EXPECT_NEAR(mount->position.x, f.worldPosition.x + c.forward, 1e-3f);
        EXPECT_FLOAT_EQ(mount->position.z, f.worldPosition.z);
    }
}

TEST_F(FigureEffectsTest, APartyOnWaterTakesABoatAndOnLandItsMountAgain) {
    // Ground at height 0 under water everywhere, then dry land.
    TestTerrain terrain(64, 8);
    // The coarse cells are wider than the points of the grid: 16 by 2 of them cover the 64 by 8
    // terrain. All are filled, so the party is on water wherever it stands.
    for (std::uint32_t qx = 0; qx < 16; ++qx) {
        for (std::uint32_t qz = 0; qz < 2; ++qz) terrain.Coarse(qx, qz) = 5;
    }
    CGunzeiFormation& f = ArmyFormation(5000, true);
    f.DrawFigures();
    // Boat and mount share this one place in the formation. Going onto water or back to land
    // therefore has to replace the figure, and an unchanged id after a second draw proves that the
    // boat was not made anew.
    const std::int32_t boat = f.soldierFigures[0];
    ASSERT_TRUE(IsBoatFigure(boat));
    EXPECT_EQ(Figure(boat)->model, kBoatModel);
    EXPECT_EQ(Figure(f.pairedFigure), std::nullopt) << "no rider in the boat";
    const std::optional<FigureView> flag = Figure(f.specialFigures[0]);
    ASSERT_NE(flag, std::nullopt);
    EXPECT_FLOAT_EQ(flag->position.y, Figure(boat)->position.y) << "the flag stands in the boat";
    f.DrawFigures();
    EXPECT_EQ(f.soldierFigures[0], boat) << "the boat is only moved";

    for (std::uint32_t qx = 0; qx < 16; ++qx) {
        for (std::uint32_t qz = 0; qz < 2; ++qz) terrain.Coarse(qx, qz) = 0;
    }
    f.DrawFigures();
    const std::optional<FigureView> mount = Figure(f.soldierFigures[0]);
    ASSERT_NE(mount, std::nullopt);
    EXPECT_EQ(mount->model, kMountModel);
    EXPECT_TRUE(RidesOn(f.pairedFigure, f.soldierFigures[0]));
}

// Nearness works in two ways. With the player in the army the soldiers shrink like a party's, so
// 1024 / 2048 gives 0.5 and 0 leaves nothing to draw. Without the player the soldiers are gone as
// soon as the army is near, whatever the remaining distance.
TEST_F(FigureEffectsTest, AnArmyNearACityLosesItsFiguresUnlessThePlayerIsInItThenTheyShrink) {
    const struct {
        const char* name;
        std::int32_t away;
        bool player;
        float scale;  // 0: no figure
    } cases[] = {
        {"far, player elsewhere", 4000, false, 1.0f},
        {"far, player in it", 4000, true, 1.0f},
        {"near, player elsewhere", 1024, false, 0.0f},
        {"near, player in it", 1024, true, 0.5f},
        {"at the city, player in it", 0, true, 0.0f},
    };
    std::uint16_t id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This line runs before the id is raised in the next one, so 101 + id already names the
        // leader of the army about to be made. 0xFFFF names no officer of these armies.
        GetGameData().player.bushouId = c.player ? static_cast<std::uint16_t>(101 + id) : 0xFFFF;
        CGunzeiFormation& f = ArmyFormation(c.away, false, ++id);
        // The troop kind is set to the id and so differs from pass to pass. The check on troopKind
        // below can then only hold if the figures take it from this army's own leader.
        GetGameData().butais[100 + id].heikaId = static_cast<decltype(CButai::heikaId)>(id);
        GiveSquads(f, 4, 0);
        f.DrawFigures();
        int shown = 0;
        // The id in this loop is a figure's and hides the army's counter. Once the loop ends, 100
        // + id means the leader's unit again.
        for (const std::int32_t id : f.soldierFigures) {
            const std::optional<FigureView> figure = Figure(id);
            if (figure == std::nullopt) continue;
            ++shown;
            EXPECT_FLOAT_EQ(figure->scale, c.scale);
        }
        EXPECT_EQ(shown, c.scale > 0.0f ? 60 : 0) << "four squads of fifteen";
        if (c.scale > 0.0f) {
            // Soldier figures are numbered squad x 15 + soldier, so the last soldier of squad 0 is
            // 0 x 15 + 14 = 14. His place holds the mount, and the officer himself is kept apart
            // in pairedFigure.
            const std::optional<FigureView> mount = Figure(f.soldierFigures[14]);
            ASSERT_NE(mount, std::nullopt) << "squad 0's last soldier carries the leader";
            EXPECT_EQ(mount->model, kMountModel);
            EXPECT_EQ(mount->parameter, 11);
            EXPECT_TRUE(RidesOn(f.pairedFigure, f.soldierFigures[14]));
            EXPECT_EQ(Figure(f.soldierFigures[0])->troopKind, GetGameData().butais[100 + id].heikaId) << "the leader's unit";
        } else {
            EXPECT_EQ(Figure(f.pairedFigure), std::nullopt);
        }
    }
    GetGameData().player.bushouId = 0xFFFF;
}

TEST_F(FigureEffectsTest, OnWaterOnlyElevenSoldiersShowABoatAndBackOnLandTheyAreSoldiersAgain) {
    // The unit's kind is set before the first draw, but it shows only on water: kind 24 gives the
    // leader's boat another model than the ten boats around it.
    GetGameData().butais[101].kindId3 = 24;
    CGunzeiFormation& f = ArmyFormation(5000);
    GiveSquads(f, 8, 2);
    f.DrawFigures();
    // Eight squads of fifteen make 120 figures, so at the start each of the 120 places looked at
    // is taken. A gap found later therefore comes from going onto the water.
    ASSERT_EQ(Live(f.soldierFigures, 120), 120);
    ASSERT_NE(Figure(f.pairedFigure), std::nullopt);

    SetSoldierFlag(f, soldier_flag::kAfloat, true);
    f.DrawFigures();
    std::vector<int> boats;
    for (int i = 0; i < 120; ++i) {
        const std::optional<FigureView> figure = Figure(f.soldierFigures[i]);
        if (figure == std::nullopt) continue;
        EXPECT_TRUE(IsBoatFigure(f.soldierFigures[i])) << "soldier " << i;
        boats.push_back(i);
    }
    // By squad x 15 + soldier, 7 is soldier 7 of squad 0, 15 to 19 are soldiers 0 to 4 of squad 1,
    // and 40 to 44 are soldiers 10 to 14 of squad 2. The leader's boat is number 7, although on
    // land he rides with squad 1 at number 29.
    EXPECT_EQ(boats, (std::vector<int>{7, 15, 16, 17, 18, 19, 40, 41, 42, 43, 44}));
    EXPECT_EQ(Figure(f.soldierFigures[7])->model, kBoat24Model) << "the leader's boat by the unit's kind";
    EXPECT_EQ(Figure(f.soldierFigures[15])->model, kBoatModel);
    EXPECT_EQ(Figure(f.pairedFigure), std::nullopt) << "the leader left his mount";
    const std::int32_t boat = f.soldierFigures[7];
    f.DrawFigures();
    EXPECT_EQ(f.soldierFigures[7], boat) << "a boat once made is only moved";

    SetSoldierFlag(f, soldier_flag::kAfloat, false);
    f.DrawFigures();
    // All 120 have to come back, the 109 that had no figure on water as well as the eleven that
    // were boats.
    EXPECT_EQ(Live(f.soldierFigures, 120), 120);
    for (const std::int32_t id : f.soldierFigures) EXPECT_FALSE(IsBoatFigure(id));
    EXPECT_TRUE(RidesOn(f.pairedFigure, f.soldierFigures[1 * 15 + 14])) << "shape 2: squad 1 carries the leader";
}

// Soldiers stand on the ground under their display points: on the next frame, after a step, and
// after the ground changes (its height scale, another grid, the grid read anew).
TEST_F(FigureEffectsTest, SoldiersStandOnTheGroundUnderThemAsTheyMoveAndTheGroundChanges) {
    TestTerrain terrain(64, 8);
    const auto slope = [&terrain](int rise) {
        // Runs up to and including 64 and 8, because a grid has one more point than cells on each
        // side. The remainder keeps the height inside a byte: a rise of 3 ends at 192, while a
        // rise of 5 reaches 250 at point 50 and starts again from 0.
        for (std::uint32_t i = 0; i <= 64; ++i) {
            for (std::uint32_t j = 0; j <= 8; ++j) terrain.Point(i, j).height = static_cast<std::uint8_t>(rise * i % 250);
        }
    };
    slope(3);
    CGunzeiFormation& f = ArmyFormation(5000);
    GiveSquads(f, 1, 0);
    const auto onGround = [&f](const char* what) {
        SCOPED_TRACE(what);
        int raised = 0;
        for (int i = 0; i < 15; ++i) {
            const std::optional<FigureView> figure = Figure(f.soldierFigures[i]);
            ASSERT_NE(figure, std::nullopt) << i;
            const vhgl::S_VECTOR4 at = figure->position;
            // The figure stands at the higher of the two ground heights for its spot. Both are
            // asked anew at the figure's own x and z, so a height left over from an earlier place
            // or an earlier ground fails here.
            EXPECT_FLOAT_EQ(at.y, std::max(GetTerrainHeightAt(at.x, at.z), GetTerrainCellHeight(at.x, at.z))) << i;
            if (at.y > 0.0f) ++raised;
        }
        // On flat ground at height 0 the checks above would hold even if heights were never used,
        // so at least one soldier has to stand above 0.
        EXPECT_GT(raised, 0) << "the soldiers stand on the slope";
    };
    // Moves only the display points. The formation and the army stay where they are, so a change
    // in height can come from nothing but the soldiers' own places.
    const auto step = [&f](std::int32_t dx) {
        for (CGunzeiSquad* squad = GetFormationSlotByIndex(f.formationSlot)->head; squad != nullptr; squad = squad->next) {
            for (CGunzeiSoldier* s = squad->FirstSoldier(); s != nullptr; s = s->next) s->displayPosition.x += dx;
        }
    };
    f.DrawFigures();
    onGround("the first frame");
    f.DrawFigures();
    onGround("the next frame");
    const float before = Figure(f.soldierFigures[0])->position.y;
    step(1200);
    f.DrawFigures();
    onGround("a step up the slope");
    EXPECT_NE(Figure(f.soldierFigures[0])->position.y, before);
    TerrainHeightScale() = 2 * kLandHeightScale;
    f.DrawFigures();
    onGround("a new height scale");
    // The heights are rewritten inside the same grid, so neither the grid nor its scale shows that
    // anything changed. MarkGroundRead is called to make the change known before the next draw.
    slope(5);
    MarkGroundRead();
    f.DrawFigures();
    onGround("the grid read anew");
    {
        // The second grid lives only inside this block, which is why the draw and the check are in
        // here with it.
        TestTerrain other(64, 8, 40);
        f.DrawFigures();
        onGround("another grid");
    }
}

TEST_F(FigureEffectsTest, AFullFigureTableShowsNothingAndTheFiguresComeOnALaterFrame) {
    CGunzeiFormation& f = ArmyFormation(5000);
    GiveSquads(f, 4, 0);
    std::vector<int> taken;
    // Fills the table with figures that have nothing to do with the formation until creating one
    // returns -1. Comparing the count with kFigureSlots then proves that the table was empty
    // before and is full now.
    for (int id = figures::CreateTownsfolkFigure({0.0f, 0.0f, 0.0f, 1.0f}, 0, 0.0f); id != -1;
         id = figures::CreateTownsfolkFigure({0.0f, 0.0f, 0.0f, 1.0f}, 0, 0.0f)) {
        taken.push_back(id);
    }
    ASSERT_EQ(taken.size(), static_cast<std::size_t>(figures::kFigureSlots));
    f.DrawFigures();
    EXPECT_EQ(Live(f.soldierFigures, 120), 0);
    EXPECT_EQ(f.pairedFigure, -1);
    EXPECT_EQ(f.specialFigures[0], -1);

    // One free slot gives one figure; the others come once there is room.
    figures::GetUnitModelManager()->DestroyFigureAt(taken.back());
    taken.pop_back();
    f.DrawFigures();
    EXPECT_EQ(Live(f.soldierFigures, 120), 1);
    EXPECT_EQ(f.pairedFigure, -1);
    for (const int id : taken) figures::GetUnitModelManager()->DestroyFigureAt(id);
    f.DrawFigures();
    EXPECT_EQ(Live(f.soldierFigures, 120), 60);
    ASSERT_NE(Figure(f.pairedFigure), std::nullopt);
    EXPECT_TRUE(RidesOn(f.pairedFigure, f.soldierFigures[14]));
    EXPECT_NE(Figure(f.specialFigures[0]), std::nullopt);
}

// The commander's flag stands at zoom 0, 1 and 3 and is gone at 4, while the force's flag stands
// at 0 alone. One formation goes through all rows as the zoom moves out, so flags already standing
// have to be removed and not just left unmade. An army keeps its force flag in place 1, a party in
// place 0.
TEST_F(FigureEffectsTest, FlagsStandOnlyAtTheNearZoomLevels) {
    const struct {
        int zoom;
        bool commander;
        bool force;
    } cases[] = {{0, true, true}, {1, true, false}, {3, true, false}, {4, false, false}, {6, false, false}};
    CGunzeiFormation& f = ArmyFormation(5000);
    GiveSquads(f, 4, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        PutMapCameraAtZoomLevel(c.zoom);
        f.DrawFigures();
        const std::optional<FigureView> commander = Figure(f.specialFigures[0]);
        const std::optional<FigureView> force = Figure(f.specialFigures[1]);
        EXPECT_EQ(commander != std::nullopt, c.commander);
        EXPECT_EQ(force != std::nullopt, c.force);
        if (commander != std::nullopt) {
            EXPECT_EQ(commander->kind, kCommanderFlagKind);
        }
        if (force != std::nullopt) {
            EXPECT_EQ(force->kind, kForceFlagKind);
            EXPECT_EQ(force->force, 0);
        }
        EXPECT_EQ(Figure(f.specialFigures[2]), std::nullopt);
        EXPECT_EQ(Figure(f.specialFigures[3]), std::nullopt);
        EXPECT_EQ(Figure(f.specialFigures[4]), std::nullopt);
    }
    // While a battle of battle mode starts or runs the flags are left as they are.
    PutMapCameraAtZoomLevel(0);
    CreateWarMode();
    GetWarMode()->state = kWarStateRun;
    // The last row, at zoom 6, left no flags. At zoom 0 this draw would bring them back, so their
    // absence shows that the running battle keeps the flags from being touched. The draw after
    // DestroyWarMode brings the commander's flag back.
    f.DrawFigures();
    EXPECT_EQ(Figure(f.specialFigures[0]), std::nullopt);
    DestroyWarMode();
    f.DrawFigures();
    EXPECT_NE(Figure(f.specialFigures[0]), std::nullopt);
}

// Calls the shift on a bare formation, with no army and no squads, as the neighbour number is all
// the test has to set. Number 5 joins the 250 to the side of number 2 with 160 along z. At a
// quarter turn number 3 moves 160 along x and nothing along z, so the offset turns with the angle.
// Numbers 0 and 6 move nothing, and the height stays as it is.
TEST_F(FigureEffectsTest, NeighbouringFormationsShiftTheirSoldiersApart) {
    CGunzeiFormation f;
    const struct {
        int number;
        float angle;
        float x;
        float z;
    } cases[] = {
        {0, 0.0f, 0.0f, 0.0f},        {1, 0.0f, 250.0f, 0.0f},   {2, 0.0f, -250.0f, 0.0f},
        {5, 0.0f, -250.0f, -160.0f},  {3, 1.5707964f, -160.0f, 0.0f}, {6, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        f.neighbourNumber = static_cast<std::uint8_t>(c.number);
        vhgl::S_VECTOR4 p{1000.0f, 5.0f, 2000.0f, 1.0f};
        ShiftNeighbourFormation(&f, c.angle, &p);
        EXPECT_NEAR(p.x, 1000.0f + c.x, 1e-3f);
        EXPECT_NEAR(p.z, 2000.0f + c.z, 1e-3f);
        EXPECT_FLOAT_EQ(p.y, 5.0f);
    }
}

TEST_F(FigureEffectsTest, StopAllDestroysEveryFigureAndLetsItsEffectsGo) {
    CGunzeiFormation& f = ArmyFormation(5000);
    GiveSquads(f, 4, 0);
    f.DrawFigures();
    // Dust needs a formation that moves, and the ground is looked at only on each fifth update, so
    // the push and the five calls are both needed to get an effect.
    f.displayPosition.x += 10;
    for (int i = 0; i < 5; ++i) f.UpdateGroundEffect(false);
    ASSERT_NE(f.groundEffect, nullptr);
    // The slot is remembered here because StopAll clears the formation's own pointer. Afterwards
    // the slot may be free already or only asked to end, and either is accepted.
    CEffectSlot* dust = f.groundEffect;
    ASSERT_GT(figures::GetUnitModelManager()->FigureCount(), 0);
    f.StopAll();
    EXPECT_EQ(figures::GetUnitModelManager()->FigureCount(), 0);
    EXPECT_EQ(Live(f.soldierFigures, 120), 0);
    EXPECT_EQ(f.pairedFigure, -1);
    for (const std::int32_t id : f.specialFigures) EXPECT_EQ(id, -1);
    EXPECT_EQ(f.groundEffect, nullptr);
    EXPECT_TRUE(dust->IsFree() || dust->IsReleaseRequested());
    EXPECT_EQ(f.marchSoundId, -1);
}

// ---- effects

TEST_F(FigureEffectsTest, ThePendingEffectPlaysOnceAtHalfTheScaleAndTheDisbandRingAtAQuarterOfThat) {
    // With a formation scale of 2 the common half gives 2 x 0.5 = 1 for kind 10. Kind 242 takes a
    // further quarter, 0.25.
    const struct {
        int kind;
        float size;
    } cases[] = {{242, 2.0f * 0.5f * 0.25f}, {10, 2.0f * 0.5f}};
    std::uint16_t id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        CGunzeiFormation& f = ArmyFormation(5000, false, ++id);
        f.scale = 2.0f;
        f.worldPosition = {100.0f, 5.0f, 200.0f, 1.0f};
        f.pendingEffect = static_cast<std::uint8_t>(c.kind);
        f.PlayPendingEffect();
        ASSERT_NE(f.effectSlots[0], nullptr);
        const CEffectSlot& slot = *f.effectSlots[0];
        EXPECT_EQ(slot.kind, c.kind);
        // The first entries on the diagonal carry the size and row 3 the place. The effect is put
        // 0.04 above the formation's own height, so 5 becomes 5.04.
        EXPECT_FLOAT_EQ(slot.worldMatrix.m[0][0], c.size);
        EXPECT_FLOAT_EQ(slot.worldMatrix.m[1][1], c.size);
        EXPECT_FLOAT_EQ(slot.worldMatrix.m[3][0], 100.0f);
        EXPECT_FLOAT_EQ(slot.worldMatrix.m[3][1], 5.04f);
        // Playing uses up the request, so a further call has nothing left to start. The hidden
        // formation below keeps its request, along with an empty effect slot.
        EXPECT_EQ(f.pendingEffect, CGunzeiFormation::kNoEffect);
    }
    // A hidden formation keeps its effect pending.
    CGunzeiFormation& hidden = ArmyFormation(5000, false, 9);
    hidden.flags |= formation_flag::kHidden;
    hidden.pendingEffect = 242;
    hidden.PlayPendingEffect();
    EXPECT_EQ(hidden.effectSlots[0], nullptr);
    EXPECT_EQ(hidden.pendingEffect, 242);
}

// Two things run at different rates: the choice between dust, wake and nothing is made on updates
// 5, 10 and 15, while a running effect is moved on each update. The count goes on through the
// whole test, so adding or removing a call shifts all later expectations.
TEST_F(FigureEffectsTest, TheGroundEffectIsLookedAtEveryFifthUpdateAndFollowsTheFormation) {
    CGunzeiFormation& f = ArmyFormation(5000);
    f.displayPosition.x += 10;  // moving
    for (int i = 1; i <= 4; ++i) {
        f.UpdateGroundEffect(false);
        EXPECT_EQ(f.groundEffect, nullptr) << "update " << i;
    }
    f.UpdateGroundEffect(false);
    ASSERT_NE(f.groundEffect, nullptr) << "the fifth update starts the dust";
    EXPECT_EQ(f.groundEffect->kind, kDustEffect);
    CEffectSlot* dust = f.groundEffect;

    f.worldPosition.x += 50.0f;
    f.flags |= formation_flag::kAfloat;
    f.UpdateGroundEffect(false);
    EXPECT_EQ(f.groundEffect, dust) << "on water, but not looked at again yet";
    EXPECT_FLOAT_EQ(dust->worldMatrix.m[3][0], f.worldPosition.x) << "it follows every update";
    // Updates seven to ten. Only the last of them looks at the water again, and the dust gives way
    // to the wake there.
    for (int i = 0; i < 4; ++i) f.UpdateGroundEffect(false);
    ASSERT_NE(f.groundEffect, nullptr);
    EXPECT_EQ(f.groundEffect->kind, kWakeEffect) << "the tenth update changes it to the wake";

    f.displayPosition = f.previousPosition;  // standing still
    for (int i = 0; i < 5; ++i) f.UpdateGroundEffect(false);
    EXPECT_EQ(f.groundEffect, nullptr) << "no effect under a formation that stands";
}

// ---- sounds

TEST_F(FigureEffectsTest, TheMarchSoundIsChosenEveryFifthUpdateByTroopsAndWater) {
    // Troop kind 1 is made a mounted kind through attr[0]; this is what separates the horse row
    // from the foot row, where the unit has kind 0.
    GetGameData().heikas[1].id = 1;
    GetGameData().heikas[1].attr[0] = 1;
    // Water goes before everything else: both the mounted army and the party get the water sound
    // once afloat. Zoom 3 still sounds and zoom 4 is silent, which leaves marchSoundId at -1.
    const struct {
        const char* name;
        bool party;
        int troopKind;
        bool afloat;
        int zoom;
        int se;  // -1 none
    } cases[] = {
        {"foot", false, 0, false, 0, kMarchSeFoot},   {"horse", false, 1, false, 2, kMarchSeHorse},
        {"afloat", false, 1, true, 3, kMarchSeWater}, {"a party", true, 0, false, 0, kMarchSeParty},
        {"a party afloat", true, 0, true, 0, kMarchSeWater}, {"too far out", false, 0, false, 4, -1},
    };
    std::uint16_t id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutMapCameraAtZoomLevel(c.zoom);
        CGunzeiFormation& f = ArmyFormation(5000, c.party, ++id);
        if (!c.party) GetGameData().butais[100 + id].heikaId = static_cast<std::uint8_t>(c.troopKind);
        if (c.afloat) f.flags |= formation_flag::kAfloat;
        f.displayPosition.x += 10;
        StartSoundLog();
        std::vector<int> played;
        for (int i = 1; i <= 10; ++i) {
            f.UpdateMarchSound();
            // The log is emptied after each update, so a line found here belongs to update i. The
            // list then holds 5 and 10: the sound is played again on each fifth update, even when
            // the choice is the same as before.
            for (const std::string& line : TakeSoundLog()) {
                if (line.rfind("Se3D", 0) == 0) played.push_back(i);
            }
        }
        StopSoundLog();
        EXPECT_EQ(played, c.se < 0 ? std::vector<int>{} : (std::vector<int>{5, 10}));
        EXPECT_EQ(f.marchSoundId, c.se);
    }
}

// A standing formation is stopped at the tenth check and not at the ninth, and only with the clock
// running. Zoom 4 overrides all of that: one check is enough, although in that row the clock is
// paused and the formation has moved.
TEST_F(FigureEffectsTest, AFormationThatStandsStopsItsSoundAndDustWhileTheClockRuns) {
    const struct {
        const char* name;
        int zoom;
        bool paused;
        bool moved;
        bool stops;
        int checks;
    } cases[] = {
        {"standing", 0, false, false, true, 10},
        {"standing, clock paused", 0, true, false, false, 10},
        {"moved since the last check", 0, false, true, false, 10},
        {"not yet checked", 0, false, false, false, 9},
        {"far out: at once", 4, true, true, true, 1},
    };
    std::uint16_t id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGunzeiFormation& f = ArmyFormation(5000, false, ++id);
        f.displayPosition.x += 10;
        // Five updates of each start the dust and the foot sound, so that there is something to
        // stop. This needs the near zoom, which is why each pass puts it back at its end.
        for (int i = 0; i < 5; ++i) {
            f.UpdateGroundEffect(false);
            f.UpdateMarchSound();
        }
        ASSERT_NE(f.groundEffect, nullptr);
        ASSERT_EQ(f.marchSoundId, kMarchSeFoot);
        // The check compares the position with the one recorded here. Writing the present place
        // into it makes the formation count as standing, and the move in the next line, made
        // afterwards, makes it count as moved.
        f.lastRestingPosition = f.position;
        if (c.moved) f.position.x += 100;
        StrategyLoopMode = c.paused ? kLoopPaused : kLoopRun;
        PutMapCameraAtZoomLevel(c.zoom);
        for (int i = 0; i < c.checks; ++i) f.CheckIdleSound();
        EXPECT_EQ(f.groundEffect == nullptr, c.stops);
        EXPECT_EQ(f.marchSoundId == -1, c.stops);
        if (c.moved && !c.stops) {
            EXPECT_EQ(f.lastRestingPosition, f.position) << "it only records where it is";
        }
        StrategyLoopMode = kLoopRun;
        PutMapCameraAtZoomLevel(0);
    }
}

// A formation can be visible and hidden at once, and hidden wins. The flags are replaced as a
// whole in each row, so nothing set by ArmyFormation or by an earlier row has a part in the
// result.
TEST_F(FigureEffectsTest, BattleSoundsPlayAtAShownFormation) {
    const struct {
        const char* name;
        std::uint16_t flags;
        int se;
        bool plays;
    } cases[] = {
        {"shown", formation_flag::kVisible, 902, true},
        {"hidden", formation_flag::kVisible | formation_flag::kHidden, 902, false},
        {"not visible", 0, 902, false},
        {"no such sound", formation_flag::kVisible, 1280, false},
    };
    CGunzeiFormation& f = ArmyFormation(5000);
    f.worldPosition = {1200.0f, 3.0f, 800.0f, 1.0f};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.flags = c.flags;
        StartSoundLog();
        f.PlayBattleSe(c.se);
        const std::vector<std::string> log = TakeSoundLog();
        StopSoundLog();
        // The log line holds the sound's number and then x and z of the world position; the height
        // of 3 does not appear in it.
        EXPECT_EQ(log, c.plays ? std::vector<std::string>{"Se3D 902 1200 800"} : std::vector<std::string>{});
    }
}

// ---- the pop-up text

TEST_F(FigureEffectsTest, ThePopupTextRisesSixAnUpdateAndEndsAfterSixty) {
    CGunzeiFormation& f = ArmyFormation(5000);
    f.ShowTacticName(12);
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // The text starts 320 above the army's own world position, so the expected point is taken from
    // the army and not from the formation's worldPosition.
    f.army->GetWorldPosition(&x, &y, &z);
    vhgl::S_VECTOR4 p;
    ASSERT_TRUE(GetPopupTextPoint(f.popup, &p));
    EXPECT_FLOAT_EQ(p.y, y + 320.0f);
    EXPECT_FLOAT_EQ(p.x, x);
    // The text is last seen after update 59, at 320 + 59 x 6 = 674 above the army. The sixtieth
    // update uses up the last frame, and the point can no longer be had.
    for (int update = 1; update <= 60; ++update) {
        const float before = p.y;
        f.Update(false);
        if (update < 60) {
            ASSERT_TRUE(GetPopupTextPoint(f.popup, &p)) << "update " << update;
            EXPECT_FLOAT_EQ(p.y - before, 6.0f) << "update " << update;
        } else {
            EXPECT_FALSE(GetPopupTextPoint(f.popup, &p)) << "gone after sixty updates";
        }
    }
    // A label takes the place of the tactic name, so tactic goes back to -1, and the frame count
    // starts again from full even though the earlier text had run out. The number 3000 then
    // removes a text that was still showing.
    f.ShowLabel(1552);
    EXPECT_EQ(f.popup.tactic, -1);
    EXPECT_EQ(f.popup.frames, CGunzeiFormation::kPopupFrames);
    EXPECT_TRUE(GetPopupTextPoint(f.popup, &p));
    f.ShowLabel(3000);
    EXPECT_FALSE(GetPopupTextPoint(f.popup, &p)) << "no such text";
}

}  // namespace
}  // namespace zorel::test
