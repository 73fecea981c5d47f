// Sieges: the gate parts of a city stage, the siege weapons that stand on its ground and walls,
// the queries over both, and the blocked areas of a kind-27 stage.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "battle/ai/unit_ai.h"
#include "battle/ai/unit_morale.h"
#include "battle/ai/war_ai_objects.h"
#include "battle/ai/war_area_grid.h"
#include "battle/ai/war_path_search.h"
#include "battle/ai/war_plan_records.h"
#include "battle/ai/war_planner.h"
#include "battle/ai/war_plan_order.h"
#include "battle/ai/war_siege_steps.h"
#include "battle/battle_camps.h"
#include "battle/battle_layout_setup.h"
#include "battle/battle_random.h"
#include "battle/ai/unit_combat.h"
#include "battle/order_queue.h"
#include "battle/war_unit.h"
#include "battle/unit_strength.h"
#include "march/battle_record_fields.h"
#include "battle/siege_queries.h"
#include "battle/war_advice.h"
#include "battle/war_block_areas.h"
#include "battle/war_field_grid.h"
#include "battle/figures/figure_resources.h"
#include "battle/figures/unit_model_manager.h"
#include "engine/io/input_stream.h"
#include "engine/scene/motion_data.h"
#include "engine/system/allocator.h"
#include "tools/databuild/g2a_writer.h"
#include "battle/screen/damage_numbers.h"
#include "battle/war_gates.h"
#include "battle/war_heiki.h"
#include "battle/war_field.h"
#include "battle/war_objects.h"
#include "battle/war_reach.h"
#include "battle/war_projectiles.h"
#include "battle/war_unit.h"
#include "battle/unit_strength.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "data/heika.h"
#include "data/story_fields.h"
#include "render/render_manager.h"
#include "sound/sound_entry.h"
#include "stage/core/stage.h"
#include "stage/objects/battle_object.h"
#include "tests/support/effect_rings.h"
#include "march/battle_record_fields.h"
#include "march/ground_height.h"
#include "app/archive.h"
#include "platform/file.h"
#include "tests/battle/siege_fixture.h"
#include "tests/battle/war_grid_fixture.h"
#include "tests/support/demo_folder.h"
#include "tests/support/war_figure_manager.h"
#include "engine/system/matrix.h"
#include "render/effect_kind_table.h"
#include "tools/databuild/effect_kind_table.h"
#include "tools/databuild/effect_source.h"
#include "tools/databuild/g1fx_writer.h"
#include "tools/databuild/scenario_fields.h"
#include "tools/databuild/war_area_writer.h"

namespace zorel::test {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kSiegeCity = 3;
constexpr int kRampGround = 11;   // the ground a wall ramp stands on
constexpr int kRampWall = 7;      // the wall region a ramp leads onto

// How many slots of either ring play the effect kind.
int Playing(EffectRings& rings, int kind) {
    int n = 0;
    for (const CEffectSlot* slot : rings.Manager().oneShotRing) n += slot->kind == kind ? 1 : 0;
    for (const CEffectSlot* slot : rings.Manager().persistentRing) n += slot->kind == kind ? 1 : 0;
    return n;
}

// The sound log's line for a sound played at the point.
std::string SoundAt(int sound, float x, float z) {
    return "Se3D " + std::to_string(sound) + " " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(z));
}

long CountLines(const std::vector<std::string>& log, const std::string& line) { return std::count(log.begin(), log.end(), line); }

// The castle: side 0 holds the north (z above 100), side 1 comes from the south. Two walls of
// kind 1 run along z 100 and z 110 across the stage; gate part 0 (cells x 120-121) sits in the
// outer wall and gate part 2 (x 120) in the inner one, so the way in passes both.
class SiegeTest : public WarGridTest {
protected:
    void SetUp() override {
        WarGridTest::SetUp();
        figures_.emplace();
        ASSERT_TRUE(figures_->Ok());
        UseStage(BattleStages::kCity);
        Base().placeId = kSiegeCity;
        UseGateCity(world_.Game(), *GetWarGateManager(), kSiegeCity, BattleStages::kCity);
        PlaceCamp(0, CentreX(120), CentreZ(150));
        PlaceCamp(1, CentreX(120), CentreZ(50));
    }
    void TearDown() override {
        if (CWarHeikiManager* weapons = GetWarHeikiManager()) weapons->Release();
        figures_.reset();
        WarGridTest::TearDown();
    }
    void PaintCastle() {
        PaintRow(100, 0, 255, BattleTerrain::kWall);
        PaintRow(110, 0, 255, BattleTerrain::kWall);
        Paint(120, 100, BattleTerrain::kGate0);
        Paint(121, 100, BattleTerrain::kGate0);
        Paint(120, 110, BattleTerrain::kGate0 + 2);
    }
    // The demo castle's gateways in its northern wall at z 112: part 0 at x 121-123, part 1 at
    // x 133-135 (demo/stage/battle_castle.txt).
    void PaintCastleGate() {
        PaintRow(112, 121, 123, BattleTerrain::kGate0);
        PaintRow(112, 133, 135, BattleTerrain::kGate0 + 1);
    }
    CWarGateManager& Gates() {
        CWarGateManager& gates = *GetWarGateManager();
        gates.Build();
        gates.cityIndex = kSiegeCity;
        for (int p = 0; p < 4; ++p) SetGateDurability(world_.Game(), gates, p, 2000);
        return gates;
    }
    CWarHeikiManager& Weapons() { return *GetWarHeikiManager(); }
    int CountPlacedWeapons() {
        int n = 0;
        for (int e = 0; e < CWarHeikiManager::kEntries; ++e) n += Weapons().IsInUse(e) ? 1 : 0;
        return n;
    }
    // A battle-base slot of the side holding a weapon of the kind.
    void GiveSlot(int side, unsigned slot, int kind, int durability) {
        battle_base_field::SetHeikiKind(Base(), side, slot, kind);
        battle_base_field::SetHeikiMaxDurability(Base(), side, slot, durability);
        battle_base_field::SetHeikiDurability(Base(), side, slot, durability);
    }

    std::optional<WarFigureManager> figures_;
};

TEST(SiegeTablesTest, BattleIndexesSplitIntoSidesAndSlotsAndTheKindsKeepTheirFacts) {
    const struct {
        int index;
        bool ok;
        int side;
        int slot;
    } cases[] = {{0, true, 0, 0}, {9, true, 0, 9}, {10, true, 1, 0}, {15, true, 1, 5}, {19, true, 1, 9},
                 {20, true, 0, 10}, {22, true, 0, 12}, {24, true, 0, 14}, {25, false, -1, -1}, {-1, false, -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        int side = -1;
        int slot = -1;
        EXPECT_EQ(BattleIndexToSideSlot(c.index, &side, &slot), c.ok);
        EXPECT_EQ(side, c.side);
        EXPECT_EQ(slot, c.slot);
    }
    const struct {
        int kind;
        int model;
        int reload;
        int node;
    } kinds[] = {{18, 59, 0, -1}, {19, 56, 240, 6}, {20, 58, 60, 0}, {21, 57, 540, 6},
                 {22, 63, 0, -1}, {26, 60, 60, 5},  {27, 61, 540, 5}, {28, 62, 30, 4}};
    for (const auto& k : kinds) {
        const SHeikiKindFacts* facts = FindHeikiKindFacts(k.kind);
        ASSERT_NE(facts, nullptr) << k.kind;
        EXPECT_EQ(facts->model, k.model) << k.kind;
        EXPECT_EQ(facts->reload, k.reload) << k.kind;
        EXPECT_EQ(facts->launchNode, k.node) << k.kind;
    }
    EXPECT_FLOAT_EQ(FindHeikiKindFacts(20)->launchLift, 850.0f);
    EXPECT_EQ(FindHeikiKindFacts(23), nullptr);
    const auto& areas = GetBlockAreaKinds();
    const int expected[4][4] = {{18, 30, 7, 7}, {19, 50, 4, 4}, {20, 30, 17, 7}, {21, 50, 8, 4}};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(areas[k].markerCell, expected[k][0]);
        EXPECT_EQ(areas[k].percent, expected[k][1]);
        EXPECT_EQ(areas[k].halfX, expected[k][2]);
        EXPECT_EQ(areas[k].halfZ, expected[k][3]);
    }
}

TEST_F(SiegeTest, TheGatePartsComeFromTheCentralCellsAndFaceAwayFromTheDefendersCamp) {
    PaintCastle();
    Paint(40, 40, BattleTerrain::kGate0 + 1);  // outside the central cells
    Paint(90, 130, BattleTerrain::kGate0 + 3);  // open ground on both x sides: faces along x
    CWarGateManager& gates = Gates();
    const SWarGatePart& p0 = gates.parts[0];
    EXPECT_EQ(p0.active, 1);
    EXPECT_EQ(p0.minX, 120);
    EXPECT_EQ(p0.maxX, 121);
    EXPECT_EQ(p0.minZ, 100);
    EXPECT_EQ(p0.maxZ, 100);
    // In a wall along x the part faces along z, south, away from camp 0.
    EXPECT_FLOAT_EQ(p0.facing[2], -1.0f);
    EXPECT_FLOAT_EQ(p0.position[0], 121.0f * kCell);
    EXPECT_FLOAT_EQ(p0.position[2], 100.0f * kCell);
    EXPECT_EQ(gates.parts[1].active, 0) << "part cells outside 80-175 are left out";
    const SWarGatePart& p3 = gates.parts[3];
    ASSERT_EQ(p3.active, 1);
    EXPECT_FLOAT_EQ(p3.facing[0], -1.0f) << "west of camp 0";
    EXPECT_FLOAT_EQ(p3.position[0], 90.0f * kCell);
    EXPECT_EQ(gates.CountStandingParts(), 3);

    // The centre of the cell rectangle counts from the grid's origin.
    UseStage(BattleStages::kCity, -5000.0f, 0.0f);
    SWarVec4 centre{};
    ASSERT_TRUE(GetGatePartCentre(0, &centre));
    EXPECT_FLOAT_EQ(centre.x, -5000.0f + 121.0f * kCell);
    EXPECT_FLOAT_EQ(centre.z, 100.5f * kCell);
    UseStage(BattleStages::kCity);

    // A cell beside a part: the side's outward facing; a cell touching two parts names the lower.
    const struct {
        int cx;
        int cz;
        int part;
        float facing;
    } beside[] = {{119, 100, 0, -kPi / 2}, {122, 100, 0, kPi / 2}, {120, 99, 0, kPi}, {121, 101, 0, 0.0f}, {120, 111, 2, 0.0f}};
    for (const auto& b : beside) {
        SCOPED_TRACE(std::to_string(b.cx) + ", " + std::to_string(b.cz));
        float f = 99.0f;
        EXPECT_EQ(gates.FindAdjacentPart(b.cx, b.cz), b.part);
        EXPECT_TRUE(gates.GetAdjacentPartFacing(b.cx, b.cz, &f));
        EXPECT_FLOAT_EQ(f, b.facing);
    }
    Paint(120, 102, BattleTerrain::kGate0 + 2);  // part 2 now spans z 102-110 next to part 0's far side
    gates.Build();
    EXPECT_EQ(gates.FindAdjacentPart(120, 101), 0);
    SetGateDurability(world_.Game(), gates, 0, 0);
    float f = 0.0f;
    EXPECT_EQ(gates.FindAdjacentPart(119, 100), 0) << "whatever its durability";
    EXPECT_FALSE(gates.GetAdjacentPartFacing(119, 100, &f)) << "a fallen part offers no side";
    EXPECT_TRUE(IsGatePartDown(0));
    EXPECT_TRUE(IsGatePartDown(5));
    EXPECT_FALSE(IsGatePartDown(2));
}

// A standing unit goes for an enemy siege weapon within 2400 when the way is open, turns on it
// once within reach, strikes it in the combat pass, and lets its orders go once it has fallen.
TEST_F(SiegeTest, AStandingUnitTakesOnAnEnemyWeaponNearByAndLetsItGoOnceItFalls) {
    Build();
    Weapons().Reset();
    ASSERT_TRUE(PlaceThrowerAt(CentreX(60), CentreZ(60), nullptr, 1, 0.0f));
    int weapon = -1;
    for (int e = 0; e < CWarHeikiManager::kEntries && weapon < 0; ++e)
        if (Weapons().IsInUse(e) && IsSiegeWeaponOfSide(e, 1)) weapon = e;
    ASSERT_GE(weapon, 10);
    battle_base_field::SetHeikiDurability(Base(), 1, static_cast<unsigned>(weapon - 10), 1500);
    CWarUnit& u = Unit(0, W::kCao, 0, CentreX(60) - 2500.0f, CentreZ(60));
    const auto orderWeapon = [&u] { return battle_order_field::GetTargetSiegeRow(*battle_butai_field::GetOrder(*u.record, 0)); };
    for (const float away : {2500.0f, 2300.0f}) {
        SCOPED_TRACE(away);
        battle_butai_field::SetPosition(*u.record, CentreX(60) - away, 0.0f, CentreZ(60));
        ClearWarUnitOrders(u.record);
        PushOrder(u.record, kAiIdle);
        EXPECT_EQ(AiSeizeNearbyObjective(&u), away < 2400.0f);
    }
    ASSERT_EQ(GetOrderKind(&u, 0), kAiTakePlace);
    EXPECT_EQ(orderWeapon(), weapon);
    EXPECT_FALSE(AiEndTakePlace(&u)) << "the weapon stands";
    // Beside it the take turns into strikes on it.
    battle_butai_field::SetPosition(*u.record, CentreX(60) - 300.0f, 0.0f, CentreZ(60));
    ASSERT_GT(GetSiegeWeaponDurability(weapon), 0);
    ASSERT_TRUE(Weapons().IsUnitInReach(&u, weapon));
    ASSERT_TRUE(AiAssaultInReach(&u));
    ASSERT_EQ(GetOrderKind(&u, 0), kAiAssaultPlace);
    EXPECT_EQ(orderWeapon(), weapon);
    std::array<int, 8> camps{};
    std::array<int, 4> gates{};
    std::array<int, 25> weapons{};
    u.ResolveAttacks(camps, gates, weapons);
    EXPECT_EQ(u.struckWeapons[static_cast<std::size_t>(weapon)], 1);
    EXPECT_EQ(u.placeCuePending, 1);
    EXPECT_FALSE(AiEndAssaultPlace(&u));
    Weapons().Damage(weapon, 1 << 20);
    ASSERT_FALSE(Weapons().IsInUse(weapon));
    EXPECT_TRUE(AiEndAssaultPlace(&u));
    EXPECT_EQ(GetOrderKind(&u, 0), kAiTakePlace);
    EXPECT_TRUE(AiEndTakePlace(&u));
    EXPECT_EQ(GetOrderKind(&u, 0), kAiIdle);
}

TEST_F(SiegeTest, AStageWithoutGateCellsHasNoParts) {
    CWarGateManager& gates = Gates();
    for (int p = 0; p < 4; ++p) {
        EXPECT_TRUE(gates.IsPartDown(p));
        EXPECT_FALSE(HasGatePartPosition(p, nullptr));
    }
    EXPECT_EQ(gates.CountStandingParts(), 0);
    Weapons().Reset();
    EXPECT_EQ(Weapons().gateSideCount, 0);
}

TEST_F(SiegeTest, APassGateKeepsOneDurabilityForEveryPart) {
    CGate& gate = world_.Game().gates[4];
    gate.maxDurability = 3000;
    gate.durability = 1200;
    CWarGateManager& gates = *GetWarGateManager();
    gates.cityIndex = -1;
    gates.gateId = 4;
    EXPECT_EQ(gates.GetDurability(0), 1200);
    EXPECT_EQ(gates.GetDurability(1), 0);
    EXPECT_EQ(gates.GetMaxDurability(3), 3000);
    gates.Damage(2, 200);
    EXPECT_EQ(gate.GetDurability(), 1000);
    gates.Damage(5, 200);
    EXPECT_EQ(gate.GetDurability(), 1000) << "a part above 3";
}

// A city of one wall on a stage with more gates: its further gates stand and fall with that wall
// instead of lying open from the battle's start.
TEST_F(SiegeTest, AOneWallCitysSecondGateStandsWithItsWall) {
    PaintCastle();
    CWarGateManager& gates = Gates();
    world_.Game().battleStages[BattleStages::kCity].stageByte[2] = 1;
    SetGateDurability(world_.Game(), gates, 0, 800);
    for (const int part : {0, 2}) {
        EXPECT_EQ(gates.GetDurability(part), 800) << part;
        EXPECT_FALSE(gates.IsPartDown(part)) << part;
    }
    gates.Damage(2, 300);
    EXPECT_EQ(world_.Game().cities[kSiegeCity].taikyuu[0], 500) << "the wall takes the blow";
    EXPECT_EQ(gates.GetDurability(0), 500);
    gates.Damage(2, 5000);
    EXPECT_TRUE(gates.IsPartDown(0));
    EXPECT_TRUE(gates.IsPartDown(2));
    // A city with a part for each gate keeps them apart.
    world_.Game().battleStages[BattleStages::kCity].stageByte[2] = 4;
    SetGateDurability(world_.Game(), gates, 0, 800);
    EXPECT_EQ(gates.GetDurability(2), 2000) << "its own part, untouched by the blows on the wall";
}

// The blows gathered in a frame break a gate part with its sound where the part stands; a blow
// that leaves it standing is silent.
TEST_F(SiegeTest, AGatePartBrokenByTheFramesBlowsSoundsWhereItStands) {
    PaintCastle();
    CWarGateManager& gates = Gates();
    Build();
    SWarVec4 at{};
    ASSERT_TRUE(HasGatePartPosition(0, &at));
    const struct {
        int blow;
        long sounds;
    } cases[] = {{500, 0}, {5000, 1}};
    for (const auto& c : cases) {
        SetGateDurability(world_.Game(), gates, 0, 2000);
        GetWarField()->pendingDamage = {};
        GetWarField()->pendingDamage.gates[0] = c.blow;
        StartSoundLog();
        GetWarField()->ApplyPendingDamage();
        const std::vector<std::string> log = TakeSoundLog();
        StopSoundLog();
        EXPECT_EQ(CountLines(log, SoundAt(783, at.x, at.z)), c.sounds) << c.blow;
        EXPECT_EQ(GetWarField()->pendingDamage.gates[0], 0);
    }
}

// A battle's windows closing fade every category of its sound effects.
TEST_F(SiegeTest, ClosingTheBattleFadesEverySoundCategory) {
    CWarField& root = *GetWarField();
    root.windowsOpen = 1;
    StartSoundLog();
    root.CloseBattle();
    const std::vector<std::string> log = TakeSoundLog();
    StopSoundLog();
    for (int category = 0; category < 10; ++category)
        EXPECT_EQ(CountLines(log, "StopSeCategory " + std::to_string(category) + " 2 500"), 1) << category;
    EXPECT_EQ(root.windowsOpen, 1) << "no winner: the windows stay";
    root.windowsOpen = 0;
    StartSoundLog();
    root.CloseBattle();
    EXPECT_TRUE(TakeSoundLog().empty()) << "closed already";
    StopSoundLog();
}

TEST_F(SiegeTest, TheDefendersPayForTheBreachOnceWhenTheWayOpens) {
    PaintCastle();
    CWarGateManager& gates = Gates();
    Build();
    CWarUnit& defender = Unit(0, 0, 0, CentreX(120), CentreZ(150));
    (void)Unit(1, 1, 1, CentreX(120), CentreZ(40));
    defender.record->SubThirdCount(defender.record->GetThirdCount());
    defender.record->AddThirdCount(10000);
    gates.Damage(2, 5000);
    EXPECT_EQ(gates.GetDurability(2), 0);
    EXPECT_EQ(defender.record->GetThirdCount(), 10000) << "part 0 still closes the way";
    EXPECT_EQ(battle_base_field::GetGateBroken(Base()), 0);
    gates.Damage(0, 5000);
    EXPECT_EQ(defender.record->GetThirdCount(), 7000);
    EXPECT_EQ(battle_base_field::GetGateBroken(Base()), 1);
    SetGateDurability(world_.Game(), gates, 0, 100);
    gates.Damage(0, 5000);
    EXPECT_EQ(defender.record->GetThirdCount(), 7000) << "charged once a battle base";
}

TEST_F(SiegeTest, OnlyTheAttackersReachAGatePart) {
    PaintCastle();
    (void)Gates();
    CWarUnit& attacker = Unit(0, 0, 1, CentreX(121), CentreZ(98));
    CWarUnit& defender = Unit(1, 1, 0, CentreX(121), CentreZ(98));
    attacker.radius = defender.radius = 600.0f;
    float d = 0.0f;
    EXPECT_EQ(FindNearestGatePart(&attacker, &d), 0);
    EXPECT_NEAR(d, std::hypot(0.5f, 1.5f) * kCell, 1e-2f) << "to the middle of its outer face";
    EXPECT_TRUE(IsWarUnitTouchingGatePart(&attacker, 0));
    EXPECT_EQ(FindNearestGatePart(&defender, &d), -1);
    EXPECT_FALSE(IsWarUnitTouchingGatePart(&defender, 0));
    EXPECT_FALSE(IsWarUnitAtGatePart(&defender, 0));
    const SWarVec4 outside{CentreX(121), 0.0f, CentreZ(95), 1.0f};
    const SWarVec4 inside{CentreX(121), 0.0f, CentreZ(105), 1.0f};
    EXPECT_TRUE(IsAcrossGatePart(outside, inside, 0));
    EXPECT_FALSE(IsAcrossGatePart(outside, outside, 0));
}

// A besieger beside the gate reaches the part and a weapon of the defenders beside it; a defender
// reaches no gate part and no weapon of its own side, and a besieger far off reaches neither.
TEST_F(SiegeTest, ABesiegerBesideTheGateReachesThePartAndAnEnemyWeaponThere) {
    PaintCastle();
    (void)Gates();
    Weapons().Reset();
    ASSERT_TRUE(Weapons().PlaceFixedWeapon(kHeikiFixedStriker, 20, 123, 98));
    CWarUnit& attacker = Unit(0, 0, 1, CentreX(121), CentreZ(98));
    CWarUnit& defender = Unit(1, 1, 0, CentreX(122), CentreZ(97));
    CWarUnit& far = Unit(2, 2, 1, CentreX(121), CentreZ(60));
    for (CWarUnit* u : {&attacker, &defender, &far}) u->radius = 600.0f;
    const struct {
        const char* name;
        const CWarUnit* unit;
        bool part;
        bool weapon;
    } cases[] = {{"the besieger beside them", &attacker, true, true},
                 {"a defender", &defender, false, false},
                 {"a besieger far off", &far, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CanReachGatePart(c.unit, 0), c.part);
        EXPECT_EQ(CanReachSiegeWeapon(c.unit, 20), c.weapon);
        EXPECT_EQ(IsSiegeWeaponInContact(c.unit, 20), c.weapon);
    }
    EXPECT_FALSE(CanReachGatePart(&attacker, 5)) << "no such part";
    EXPECT_FALSE(CanReachSiegeWeapon(&attacker, 21)) << "a free row";
}

// The pointer's ray straight down onto the point the test aims at.
float g_rayAt[2] = {0.0f, 0.0f};
void RayDownAt(int /*x*/, int /*y*/, float origin[3], float direction[3]) {
    origin[0] = g_rayAt[0];
    origin[1] = 5000.0f;
    origin[2] = g_rayAt[1];
    direction[0] = 0.0f;
    direction[1] = -1.0f;
    direction[2] = 0.0f;
}
bool NoGround(int /*x*/, int /*y*/, float /*ground*/[4]) { return false; }
bool NoScreen(const float /*world*/[3], float /*screen*/[2]) { return false; }
const SWarTestCamera kRayDown{&NoScreen, &NoGround, &RayDownAt};

// The player's attack picked on an enemy weapon sends his unit at it; on a weapon of his own side
// it gives no order.
TEST_F(SiegeTest, TheAttackPickedOnAnEnemyWeaponSendsTheUnitAtIt) {
    PaintCastle();
    (void)Gates();
    Weapons().Reset();
    ASSERT_TRUE(Weapons().PlaceFixedWeapon(kHeikiFixedStriker, 20, 123, 90));
    world_.SetPlayer(W::kCao);
    SetWarTestCamera(&kRayDown);
    SWarVec4 at{};
    ASSERT_TRUE(Weapons().GetPosition(20, &at));
    g_rayAt[0] = at.x;
    g_rayAt[1] = at.z;
    const struct {
        int side;
        bool sent;
    } cases[] = {{1, true}, {0, false}};
    CWarUnit& unit = Unit(0, W::kCao, 1, CentreX(121), CentreZ(80));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        unit.side = c.side;
        ResetOrdersKeepingKind24(unit.record);
        CWarField& root = *GetWarField();
        root.AddToSelection(&unit, true);
        root.command = kWarCommandAttack;
        root.IssueCommand();
        const bool sent = GetOrderKind(&unit, 0) == kOrderKindSiegeWeapon &&
                          battle_order_field::GetTargetSiegeRow(*battle_butai_field::GetOrder(*unit.record, 0)) == 20;
        EXPECT_EQ(sent, c.sent);
        root.CancelCommand(false);
    }
    SetWarTestCamera(nullptr);
}

// A keep behind its wall: the ground under the pointer is the wall's, in no camp, while the pointer
// rests on the keep's plate. The attack picked there goes at the camp the plate shows (or the gate
// part of a gate plate); without a plate under the pointer it gives no order, and a plate of the
// unit's own camp gives none either.
bool GroundBelowTheRay(int /*x*/, int /*y*/, float ground[4]) {
    ground[0] = g_rayAt[0];
    ground[1] = 0.0f;
    ground[2] = g_rayAt[1];
    ground[3] = 1.0f;
    return true;
}
const SWarTestCamera kBeforeTheWall{&NoScreen, &GroundBelowTheRay, &RayDownAt};

TEST_F(SiegeTest, TheAttackPickedOnACampsOrAGatesPlateGoesAtItWhereTheGroundHoldsNoCamp) {
    PaintCastle();
    (void)Gates();
    Weapons().Reset();
    PlaceCamp(0, CentreX(120), CentreZ(150), 1);
    PlaceCamp(1, CentreX(120), CentreZ(50), 2);
    world_.SetPlayer(W::kCao);
    SetWarTestCamera(&kBeforeTheWall);
    g_rayAt[0] = CentreX(121);
    g_rayAt[1] = CentreZ(111);
    CWarUnit& unit = Unit(0, W::kCao, 1, CentreX(121), CentreZ(80));
    const struct {
        const char* name;
        int kind;
        int index;
        int camp;  // the order's target camp, -1 for no order
    } cases[] = {{"the keep's plate", kHoverCamp, 0, 0},
                 {"a gate part's plate", kHoverGate, 1, kBattleCamps + 1},
                 {"no plate", kHoverNone, -1, -1},
                 {"the unit's own camp's plate", kHoverCamp, 1, -1}};
    CWarField& root = *GetWarField();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetOrdersKeepingKind24(unit.record);
        root.AddToSelection(&unit, true);
        root.command = kWarCommandAttack;
        root.plates.hoveredKind = c.kind;
        root.plates.hoveredIndex = c.index;
        root.IssueCommand();
        const int kind = GetOrderKind(&unit, 0);
        const int camp = kind == kOrderKindIdle || kind <= 0 ? -1
                                                            : battle_order_field::GetTargetCamp(*battle_butai_field::GetOrder(*unit.record, 0));
        EXPECT_EQ(camp, c.camp) << "order kind " << kind;
        root.CancelCommand(false);
    }
    root.plates.hoveredKind = kHoverNone;
    root.plates.hoveredIndex = -1;
    SetWarTestCamera(nullptr);
}

// The castle's gate objects stand over their parts: the stage hands each part's object to its
// door slot (8 + part), and the gate opens that door while the part is down, for good once it
// has fallen, and for a defender standing in it only while he stands there.
TEST_F(SiegeTest, EachGatePartsObjectHoldsItsDoorSlotAndOpensWhileThePartIsDown) {
    PaintCastle();
    CStage& stage = GetStage();
    auto gateObject = [&stage](std::uint32_t i, int cx, int cz) -> CBattleObject& {
        CBattleObject& o = stage.battleObjects.pool[i];
        o.flags = CArtificialObject::kInUse;
        o.kind = 21;
        o.gridX = static_cast<std::uint16_t>(cx * 32 + 16);
        o.gridZ = static_cast<std::uint16_t>(cz * 32 + 16);
        return o;
    };
    CBattleObject& door0 = gateObject(20, 120, 100);
    CBattleObject& door2 = gateObject(21, 120, 110);
    stage.FillBattleCells();
    EXPECT_EQ(stage.battleStructures[8], &door0);
    EXPECT_EQ(stage.battleStructures[10], &door2);
    EXPECT_EQ(stage.battleStructures[9], nullptr) << "no cells of part 1";
    EXPECT_EQ(stage.battleStructures[11], nullptr);

    CWarGateManager& gates = Gates();
    const auto opened = [&] {
        gates.Update();
        return std::vector<int>{door0.doorOpen, door2.doorOpen};
    };
    EXPECT_EQ(opened(), (std::vector<int>{0, 0})) << "both parts standing";
    gates.Damage(0, 5000);
    EXPECT_EQ(opened(), (std::vector<int>{1, 0})) << "part 0 broken";
    CWarUnit& defender = Unit(0, 0, 0, CentreX(120), CentreZ(110));
    EXPECT_EQ(opened(), (std::vector<int>{1, 1})) << "a defender in part 2";
    battle_butai_field::SetPosition(*defender.record, CentreX(120), 0.0f, CentreZ(120));
    EXPECT_EQ(opened(), (std::vector<int>{1, 0})) << "the defender gone inside; part 0 stays open";
    UseStage(BattleStages::kField);
    battle_butai_field::SetPosition(*defender.record, CentreX(120), 0.0f, CentreZ(110));
    EXPECT_EQ(opened(), (std::vector<int>{1, 0})) << "on a field the gate opens for nobody";
}

// Ramp ground (kind 11) south of a wall region (kind 7) along z 130-132.
class SiegeRampTest : public SiegeTest {
protected:
    void PaintRampGround() {
        for (int z = 130; z <= 132; ++z) PaintRow(z, 90, 160, kRampWall);
        for (int x = 100; x <= 110; ++x) Paint(x, 127, kRampGround);
    }
};

TEST_F(SiegeRampTest, ARampStandsThreeCellsBeforeTheWallFacingIt) {
    PaintRampGround();
    const struct {
        const char* name;
        int cx;
        int cz;
        bool ramp;
        float facing;
    } cases[] = {
        {"three cells south of the wall faces +z", 105, 127, true, 0.0f},
        {"two cells away is no ramp cell", 105, 128, false, 0.0f},
        {"not ramp ground", 105, 126, false, 0.0f},
    };
    Paint(105, 128, kRampGround);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float f = 99.0f;
        EXPECT_EQ(Weapons().IsWallRampCell(c.cx, c.cz, 0, &f), c.ramp);
        if (c.ramp) {
            EXPECT_FLOAT_EQ(f, c.facing);
        }
    }
    // With the wall three cells away to the south too, -z wins.
    PaintRow(124, 100, 110, kRampWall);
    float f = 0.0f;
    ASSERT_TRUE(Weapons().IsWallRampCell(103, 127, 1, &f));
    EXPECT_FLOAT_EQ(f, kPi);
    int rx = 0;
    int rz = 0;
    Paint(103, 129, kRampGround);
    ASSERT_TRUE(FindWallRampPlacement(103, 129, &f, &rx, &rz));
    EXPECT_EQ(rx, 103);
    EXPECT_EQ(rz, 127) << "three cells back from the wall";
    EXPECT_FLOAT_EQ(f, 0.0f);
}

TEST_F(SiegeRampTest, TheRampListsStopAtCapacity) {
    // Five hundred ramp cells: two rows of ramp ground before walls.
    for (int x = 0; x < 256; ++x) {
        Paint(x, 20, kRampGround);
        Paint(x, 23, kRampWall);
        Paint(x, 40, kRampGround);
        Paint(x, 43, kRampWall);
    }
    Weapons().Reset();
    EXPECT_EQ(Weapons().wallRampCount, CWarHeikiManager::kWallRampCells);
    EXPECT_EQ(Weapons().wallRampCells[255].x, 127);
    EXPECT_EQ(Weapons().wallRampCells[255].z, 40) << "x outer, z inner";
}

TEST_F(SiegeRampTest, AWeaponSlotKeepsItsSideAndItsIndexIsFreedWhenItFalls) {
    EffectRings rings;
    ASSERT_TRUE(rings.Ready());
    PaintRampGround();
    Weapons().Reset();
    // Slot 0 of side 1 (battle index 10) is worn out: no weapon, but the row keeps side 1.
    GiveSlot(1, 0, kHeikiThrower, 0);
    Paint(60, 60, BattleTerrain::kOpen);
    GetBattleRecord().SetWarGroupPosition(10, CentreX(60), 0.0f, CentreZ(60));
    Weapons().PlaceFromBattleBase();
    EXPECT_FALSE(Weapons().IsInUse(10));
    EXPECT_EQ(GetBattleRecord().entries[10].owner, 1);
    // A unit of side 1 builds: it takes index 11; a ramp takes the ground before the wall.
    EXPECT_TRUE(PlaceThrowerAt(CentreX(70), CentreZ(60), nullptr, 1, 0.5f));
    EXPECT_TRUE(Weapons().IsInUse(11));
    EXPECT_FLOAT_EQ(GetBattleRecord().GetWarGroupDirection(11), 0.5f) << "a thrower keeps the angle";
    EXPECT_FALSE(PlaceThrowerAt(CentreX(72), CentreZ(60), nullptr, 1, 0.0f)) << "within three cells of its own";
    EXPECT_TRUE(PlaceThrowerAt(CentreX(72), CentreZ(60), nullptr, 0, 0.0f)) << "the other side may";
    EXPECT_TRUE(PlaceWallRampAt(CentreX(105), CentreZ(127), nullptr, 1, 0.0f));
    EXPECT_EQ(FindWeaponOnCell(105, 129, 2), 12) << "the ramp's footprint";
    EXPECT_EQ(FindWeaponOnCell(105, 129, 0), -1);
    EXPECT_TRUE(IsSiegeWeaponOfSide(12, 1));
    EXPECT_EQ(GetSiegeWeaponTroopKind(12), kHeikiWallRamp);
    Weapons().Damage(11, 1 << 20);
    EXPECT_FALSE(Weapons().IsInUse(11));
    EXPECT_EQ(Playing(rings, 144), 1) << "the fallen weapon's dust, once";
    EXPECT_EQ(battle_base_field::GetHeikiKind(Base(), 1, 1), -1);
    EXPECT_EQ(GetBattleRecord().entries[11].owner, 0xFF);
    EXPECT_TRUE(PlaceThrowerAt(CentreX(40), CentreZ(60), nullptr, 1, 0.0f));
    EXPECT_TRUE(Weapons().IsInUse(11)) << "the freed index is the lowest free one";
}

// A unit's defence on the cells of the siege works: its side's wall ramp under it leaves 90 in a
// hundred, its side's gate ram, volley weapon or thrower on the cell 50, a fixed weapon of the
// walls (either side's) 80; another side's ramp or engine, or open ground, leaves it whole.
TEST_F(SiegeRampTest, AUnitOnTheCellsOfTheSiegeWorksHasItsDefenceCut) {
    PaintCastle();
    PaintRampGround();
    (void)Gates();
    Weapons().Reset();
    ASSERT_TRUE(PlaceWallRampAt(CentreX(105), CentreZ(127), nullptr, 1, 0.0f));
    ASSERT_TRUE(PlaceGateRamAt(CentreX(120), CentreZ(99), nullptr, 1, 0.0f));
    ASSERT_TRUE(PlaceThrowerAt(CentreX(70), CentreZ(60), nullptr, 1, 0.0f));
    ASSERT_TRUE(PlaceVolleyWeaponAt(CentreX(40), CentreZ(60), nullptr, 1, 0.0f));
    GiveSlot(0, 10, kHeikiFixedStriker, 2000);
    ASSERT_TRUE(Weapons().PlaceFixedWeapon(kHeikiFixedStriker, 20, 123, 98));
    ASSERT_EQ(Weapons().GetKind(20), kHeikiFixedStriker);
    const struct {
        const char* name;
        int side;
        int cx;
        int cz;
        int percent;
    } cases[] = {{"open ground", 1, 60, 40, 100},       {"its side's wall ramp", 1, 105, 129, 90},
                 {"the other side's ramp", 0, 105, 129, 100}, {"its side's gate ram", 1, 120, 99, 50},
                 {"its side's thrower", 1, 70, 60, 50},  {"the other side's thrower", 0, 70, 60, 100},
                 {"its side's volley weapon", 1, 40, 60, 50}, {"a fixed weapon", 1, 123, 98, 80},
                 {"a fixed weapon of the walls", 0, 123, 98, 80}};
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CWarUnit& u = Unit(index, index, c.side, CentreX(c.cx), CentreZ(c.cz), 3000);
        ++index;
        EXPECT_EQ(u.GetDefence(), GetWarUnitTroopValue(u.record) * c.percent);
    }
}

// In the guided siege a ram set at the gate brings its advice once; a placement that fails
// brings none.
TEST_F(SiegeRampTest, ARamSetAtTheGateOfTheGuidedSiegeBringsItsAdvice) {
    PaintCastle();
    (void)Gates();
    Weapons().Reset();
    world_.Game().state.scenarioNo = 53;
    SetBattleGuidance(world_.Game().state, 2);
    CWarAdvice& advice = *GetWarAdvice();
    advice.Reset();
    auto queued = [&advice] { return std::count(advice.queue.begin(), advice.queue.end(), 22); };
    EXPECT_FALSE(PlaceGateRamAt(CentreX(60), CentreZ(60), nullptr, 1, 0.0f));
    EXPECT_EQ(queued(), 0) << "no ram, no advice";
    ASSERT_TRUE(PlaceGateRamAt(CentreX(120), CentreZ(99), nullptr, 1, 0.0f));
    EXPECT_EQ(queued(), 1);
    world_.Game().state.scenarioNo = 0;
    SetBattleGuidance(world_.Game().state, 0);
    advice.Reset();
}

// At the start the units standing on a wall ramp of their own side are marked, the others not.
TEST_F(SiegeRampTest, TheUnitsOnARampOfTheirSideAreMarkedAtTheStart) {
    PaintRampGround();
    Weapons().Reset();
    ASSERT_TRUE(PlaceWallRampAt(CentreX(105), CentreZ(127), nullptr, 1, 0.0f));
    CWarUnit& climber = Unit(0, 0, 1, CentreX(105), CentreZ(129));
    CWarUnit& defender = Unit(1, 1, 0, CentreX(105), CentreZ(129));
    CWarUnit& away = Unit(2, 2, 1, CentreX(60), CentreZ(60));
    MarkWallRampUnits();
    EXPECT_EQ(climber.onRamp, 1);
    EXPECT_EQ(defender.onRamp, 0) << "the other side's ramp";
    EXPECT_EQ(away.onRamp, 0);
}

TEST_F(SiegeRampTest, ARamFacesTheGateAndASideWithTenWeaponsBuildsNoMore) {
    PaintCastle();
    (void)Gates();
    Weapons().Reset();
    EXPECT_GT(Weapons().gateSideCount, 0);
    ASSERT_TRUE(PlaceGateRamAt(CentreX(120), CentreZ(99), nullptr, 1, 1.0f));
    EXPECT_NEAR(std::fmod(GetBattleRecord().GetWarGroupDirection(10), 2.0f * kPi), 0.0f, 1e-5f)
        << "the part's outward facing (pi) plus pi, not the given angle";
    EXPECT_EQ(Weapons().GetGateRamPart(10), 0);
    EXPECT_TRUE(IsGatePartRammed(0));
    EXPECT_FALSE(IsGatePartRammed(2));
    EXPECT_FALSE(PlaceGateRamAt(CentreX(60), CentreZ(60), nullptr, 1, 0.0f)) << "no gate beside";
    for (int k = 1; k < 10; ++k) ASSERT_TRUE(PlaceThrowerAt(CentreX(10 + 8 * k), CentreZ(30), nullptr, 1, 0.0f)) << k;
    EXPECT_FALSE(PlaceThrowerAt(CentreX(10), CentreZ(60), nullptr, 1, 0.0f)) << "ten indexes taken";
    EXPECT_EQ(GetBattleRecord().entries[0].owner, 0xFF) << "and nothing changed on side 0";
}

// The middle levels of a walled stage's zones: a siege weapon working on a zone or its gate worn
// to half while attackers count in it gives 3, an attacker building at it 2, and a zone that only
// adjoins an open one 1. Zone 0 lies south of the outer wall (z 80-99), zone 1 between it and
// the ramp walls (z 100-129), zone 2 from the ramp walls north; each is linked to the next by 2.
TEST_F(SiegeRampTest, ASiegeWeaponAtWorkOrAGateHalfDownRaisesAZoneTo3AndABuilderTo2) {
    PaintCastle();
    PaintRampGround();
    CWarGateManager& gates = Gates();
    CWarAreaGrid& grid = *GetWarAreaGrid();
    grid.Clear();
    for (int x = 0; x < kWarAreaCells; ++x) {
        for (int z = 0; z < kWarAreaCells; ++z) {
            const int cz = kWarAreaFirstCell + z;
            grid.cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(z)][0] = static_cast<std::uint8_t>(cz < 100 ? 0 : cz < 130 ? 1 : 2);
        }
    }
    for (int a = 0; a < 3; ++a) grid.areas[static_cast<std::size_t>(a)].zone = static_cast<std::int8_t>(a);
    for (int z = 0; z + 1 < 3; ++z) {
        grid.zoneLinks[static_cast<std::size_t>(z)][static_cast<std::size_t>(z + 1)] = 2;
        grid.zoneLinks[static_cast<std::size_t>(z + 1)][static_cast<std::size_t>(z)] = 2;
    }
    SWarVec4 part0{};
    ASSERT_TRUE(HasGatePartPosition(0, &part0));
    ASSERT_EQ(grid.GetPositionZone(part0.x, part0.z), 1) << "the outer gate's face lies in zone 1";
    const int ceiling = GetGatePartMaxDurability(0);
    ASSERT_GT(ceiling, 2);
    CWarUnit& attacker = Unit(0, W::kLiu, 1, CentreX(30), CentreZ(30));
    struct Case {
        const char* what;
        int kind;         // the attacker's carried kind
        int cx, cz;       // where it stands (30, 30: off the areas)
        bool building;
        int weapon;       // a weapon of side 1 placed before the step, 0 none
        int durability;   // gate part 0's
        int strength;     // side 1's troops counted in area 1 at the last step
        int zone;
        int level;
    };
    const Case cases[] = {
        {"nothing at work: zone 1 only adjoins the open zone 0", 0, 30, 30, false, 0, ceiling, 0, 1, 1},
        {"a wall ramp standing in zone 1", 0, 30, 30, false, kHeikiWallRamp, ceiling, 0, 1, 3},
        {"a gate ram at a part whose face lies in zone 1", 0, 30, 30, false, kHeikiGateRam, ceiling, 0, 1, 3},
        {"the part at half its ceiling with attackers counted in zone 1", 0, 30, 30, false, 0, ceiling / 2, 500, 1, 3},
        {"the part one above half", 0, 30, 30, false, 0, ceiling / 2 + 1, 500, 1, 1},
        {"the part at half with no attacker counted", 0, 30, 30, false, 0, ceiling / 2, 0, 1, 1},
        {"a ram's carrier building beside the part", kHeikiGateRam, 120, 99, true, 0, ceiling, 0, 1, 2},
        {"the carrier beside the part not building", kHeikiGateRam, 120, 99, false, 0, ceiling, 0, 1, 1},
        {"a ramp's builder whose ramp reaches the wall of zone 2", kHeikiWallRamp, 105, 127, true, 0, ceiling, 0, 2, 2},
        {"the ramp's builder not building", kHeikiWallRamp, 105, 127, false, 0, ceiling, 0, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (unsigned z = 0; z < 5; ++z) battle_field::SetZoneKind(GetBattleRecord(), z, 0);
        for (int s = 0; s < 2; ++s)
            for (int a = 0; a < kWarAreas; ++a) battle_field::SetAreaStrength(GetBattleRecord(), s, a, 0);
        battle_field::SetAreaStrength(GetBattleRecord(), 1, 1, c.strength);
        for (int part = 1; part < 4; ++part) SetGateDurability(world_.Game(), gates, part, ceiling);
        SetGateDurability(world_.Game(), gates, 0, c.durability);
        Weapons().Reset();
        if (c.weapon == kHeikiWallRamp) {
            ASSERT_TRUE(Weapons().PlaceWallRamp(0.0f, 105, 127, nullptr, 1, -1));
        }
        if (c.weapon == kHeikiGateRam) {
            ASSERT_TRUE(PlaceGateRamAt(CentreX(120), CentreZ(99), nullptr, 1, 1.0f));
        }
        battle_butai_field::SetPosition(*attacker.record, CentreX(c.cx), 0.0f, CentreZ(c.cz));
        attacker.record->GetButai()->heikaId2 = static_cast<std::uint8_t>(c.kind);
        ClearWarUnitOrders(attacker.record);
        if (c.building) battle_order_field::SetKind(*battle_butai_field::GetOrder(*attacker.record, 0), kAiBuild);
        UpdateZoneLevels();
        EXPECT_EQ(battle_field::GetZoneKind(GetBattleRecord(), static_cast<unsigned>(c.zone)), c.level);
    }
}

// A weapon's number stands over it at its kind's height: a ram's 400 above it, as over the fixed
// catapult and striker; the ramp, the volley weapon, the thrower and the rolling weapon each
// have their own, every other kind 330. The plates over the weapons stand at the same heights.
TEST_F(SiegeRampTest, AWeaponsNumberStandsAtItsKindsHeightAndARamsFourHundredAboveIt) {
    const struct {
        int kind;
        float height;
    } heights[] = {{kHeikiWallRamp, 1200.0f}, {kHeikiGateRam, 400.0f},       {kHeikiVolley, 1250.0f},
                   {kHeikiThrower, 610.0f},   {kHeikiRolling, 270.0f},       {kHeikiFixedThrower, 330.0f},
                   {kHeikiFixedCatapult, 400.0f}, {kHeikiFixedStriker, 400.0f}, {23, 330.0f}, {-1, 330.0f}};
    for (const auto& h : heights) EXPECT_FLOAT_EQ(GetHeikiAnchorHeight(h.kind), h.height) << "kind " << h.kind;

    PaintCastle();
    (void)Gates();
    Weapons().Reset();
    ASSERT_TRUE(PlaceGateRamAt(CentreX(120), CentreZ(99), nullptr, 1, 1.0f));
    ASSERT_EQ(Weapons().GetKind(10), kHeikiGateRam);
    SWarVec4 at{};
    ASSERT_TRUE(Weapons().GetPosition(10, &at));
    CBattleEffectAnimeUIManager numbers;
    EXPECT_FALSE(numbers.StartOnHeiki(-50, 11)) << "no weapon at the index";
    EXPECT_EQ(numbers.CountInUse(), 0);
    ASSERT_TRUE(numbers.StartOnHeiki(-50, 10));
    EXPECT_FLOAT_EQ(numbers.entries[0].anchor[0], at.x);
    EXPECT_FLOAT_EQ(numbers.entries[0].anchor[1], at.y + 400.0f) << "the popup over the ram";
    EXPECT_FLOAT_EQ(numbers.entries[0].anchor[2], at.z);
    EXPECT_EQ(numbers.entries[0].weapon, 10);
}

// A builder at its cell works for the time of its carried kind, then sets the construction up
// where it stands when it fits there; the carried kind is used up only by a construction placed.
TEST_F(SiegeRampTest, ABuilderSetsItsCarriedWeaponUpWhenItsTimeRunsOut) {
    PaintCastle();
    PaintRampGround();
    (void)Gates();
    Weapons().Reset();
    const struct {
        const char* name;
        int kind;
        int cx;
        int cz;
        int frames;
        bool placed;
    } cases[] = {
        {"a gate ram beside the gate", kHeikiGateRam, 120, 99, 480, true},
        {"a gate ram with no gate beside", kHeikiGateRam, 60, 60, 480, false},
        {"a wall ramp three cells before the wall", kHeikiWallRamp, 105, 127, 960, true},
        {"a thrower on open ground", kHeikiThrower, 40, 60, 960, true},
        {"a volley weapon on open ground", kHeikiVolley, 20, 60, 960, true},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CWarUnit& u = Unit(index, index, 1, CentreX(c.cx), CentreZ(c.cz));
        ++index;
        u.record->GetButai()->heikaId2 = static_cast<std::uint8_t>(c.kind);
        ClearWarUnitOrders(u.record);
        PushCellIndexOrder(&u, kAiBuildGoto, CellIndexOf(c.cx, c.cz));
        const int before = CountPlacedWeapons();
        EXPECT_TRUE(EvaluateUnitAiPass3(&u)) << "at its cell the unit starts building";
        EXPECT_EQ(GetOrderKind(&u, 0), kAiBuild);
        EXPECT_EQ(battle_butai_field::GetBuildTimer(*u.record), c.frames);
        (void)u.UpdateRecordTimers(0, c.frames - 1);
        EXPECT_FALSE(EvaluateUnitAi(&u)) << "one frame of work is left";
        (void)u.UpdateRecordTimers(0, 1);
        EXPECT_TRUE(EvaluateUnitAi(&u));
        EXPECT_NE(GetOrderKind(&u, 0), kAiBuild);
        EXPECT_EQ(CountPlacedWeapons(), before + (c.placed ? 1 : 0));
        EXPECT_EQ(u.record->GetKindId2(), c.placed ? -1 : c.kind);
    }
    // The countdown runs only while the unit builds.
    CWarUnit& idle = Unit(index, index, 1, CentreX(30), CentreZ(30));
    ClearWarUnitOrders(idle.record);
    battle_butai_field::SetBuildTimer(*idle.record, 300);
    (void)idle.UpdateRecordTimers(0, 1);
    EXPECT_EQ(battle_butai_field::GetBuildTimer(*idle.record), 0);
}

// The wall region stands four levels above the ground: a path that may not take such a step
// climbs onto it only over a wall ramp of the unit's own side, from the ramp's last cell onto
// the cell at its top, and only when the search lets it step across what joins the two.
TEST_F(SiegeRampTest, APathClimbsOntoTheWallOnlyOverARampOfTheUnitsSide) {
    using war_search::kLevelStepsBlock;
    using war_search::kLinkedSteps;
    PaintRampGround();
    Paint(105, 128, kRampGround);
    Paint(105, 129, kRampGround);
    Build();
    Weapons().Reset();
    const CWarUnit& climber = Unit(0, W::kCao, 1, CentreX(105), CentreZ(120));
    const CWarUnit& other = Unit(1, W::kLiu, 0, CentreX(30), CentreZ(30));
    CWarPath path;
    auto search = [&path](const CWarUnit* unit, std::uint32_t flags) {
        return GetWarGrid()->SearchPath(path, At(105), At(120), At(105), At(131), unit, flags, nullptr);
    };
    EXPECT_FALSE(search(&climber, kLevelStepsBlock | kLinkedSteps)) << "no ramp yet";
    ASSERT_TRUE(Weapons().PlaceWallRamp(0.0f, 105, 127, nullptr, 1, -1));
    EXPECT_FALSE(search(&climber, kLevelStepsBlock)) << "the ramp counts only with its bit";
    ASSERT_TRUE(search(&climber, kLevelStepsBlock | kLinkedSteps));
    std::vector<std::pair<int, int>> cells;
    for (const SWarGridNode* n = path.cells.First(); n != nullptr; n = n->next) cells.emplace_back(n->cell->cx, n->cell->cz);
    const auto up = std::find(cells.begin(), cells.end(), std::pair<int, int>{105, 129});
    ASSERT_NE(up, cells.end());
    ASSERT_NE(up + 1, cells.end());
    EXPECT_EQ(*(up + 1), (std::pair<int, int>{105, 130})) << "from the ramp's last cell onto its top";
    EXPECT_FALSE(search(&other, kLevelStepsBlock | kLinkedSteps)) << "the other side's ramp";
    EXPECT_FALSE(search(nullptr, kLevelStepsBlock | kLinkedSteps)) << "no unit";
    path.ClearAll();
}

TEST_F(SiegeRampTest, TheRampRisesLinearlyAndFixedWeaponsFaceAwayFromTheWall) {
    PaintRampGround();
    Weapons().Reset();
    ASSERT_TRUE(Weapons().PlaceWallRamp(0.0f, 105, 127, nullptr, 1, -1));
    SHeikiCellRect r{};
    ASSERT_TRUE(Weapons().GetWallRampFootprint(10, &r));
    EXPECT_EQ(r.z0, 127);
    EXPECT_EQ(r.z1, 129);
    // The ground is flat at 0 here; raise the wall top's ground to read the slope.
    for (std::uint32_t i = 0; i <= 256; ++i) {
        for (std::uint32_t j = 130; j <= 256; ++j) terrain_->Point(i, j).height = 60;
    }
    float h = -1.0f;
    ASSERT_TRUE(Weapons().GetWallRampHeight(1, CentreX(105), 127.0f * kCell, &h));
    EXPECT_NEAR(h, GetGroundHeight(CentreX(105), CentreZ(127)), 1.0f) << "the foot's outer edge";
    float mid = -1.0f;
    ASSERT_TRUE(Weapons().GetWallRampHeight(1, CentreX(105), 128.5f * kCell, &mid));
    float top = -1.0f;
    ASSERT_TRUE(Weapons().GetWallRampHeight(1, CentreX(105), 130.0f * kCell - 1.0f, &top));
    EXPECT_GT(top, h + 10.0f) << "up to the wall's height";
    EXPECT_NEAR(mid, (h + top) * 0.5f, 3.0f) << "linear along the ramp";
    EXPECT_FALSE(Weapons().GetWallRampHeight(0, CentreX(105), 128.5f * kCell, &h)) << "side 0 has no ramp here";
    // A step from the ground onto the ramp's own cell uses it; onto the middle of it does not.
    EXPECT_TRUE(Weapons().IsOnWallRampOfSide(CellIndexOf(105, 126), CellIndexOf(105, 127), 1));
    EXPECT_FALSE(Weapons().IsOnWallRampOfSide(CellIndexOf(104, 128), CellIndexOf(105, 128), 1));
    EXPECT_FALSE(Weapons().IsOnWallRampOfSide(CellIndexOf(105, 126), CellIndexOf(105, 127), 0));
    EXPECT_TRUE(Weapons().IsOnWallRampOfSide(CellIndexOf(105, 129), CellIndexOf(105, 130), 1)) << "off its top";

    // Wall 4 cells towards +x and 2 towards -z: faces -pi/2; wall all round: 0.
    for (int k = 1; k <= 3; ++k) Paint(60 + k, 60, kRampWall);
    Paint(60, 59, kRampWall);
    EXPECT_FLOAT_EQ(Weapons().GetFixedWeaponFacing(60, 60), -kPi / 2);
    for (int x = 30; x <= 50; ++x) {
        for (int z = 30; z <= 50; ++z) Paint(x, z, kRampWall);
    }
    EXPECT_FLOAT_EQ(Weapons().GetFixedWeaponFacing(40, 40), 0.0f);
}

// The castle with the siege kinds' range (5000) and strengths set.
class SiegeCombatTest : public SiegeTest {
protected:
    void SetUp() override {
        SiegeTest::SetUp();
        for (int kind : {kHeikiGateRam, kHeikiVolley, kHeikiThrower, kHeikiFixedThrower}) {
            CHeika& h = world_.Game().heikas[static_cast<std::size_t>(kind)];
            h.attr[6] = 50;
            h.attr[7] = 250;
            h.attr[8] = 200;
            h.valueA = 1000;
        }
        PaintCastle();
        (void)Gates();
        Build();
        Weapons().Reset();
        GetBattleRecord().Clear();
        battle_field::SetBattleBaseId(GetBattleRecord(), kBase);
        battle_field::SetStageId(GetBattleRecord(), BattleStages::kCity);
        GetWarProjectileManager()->Clear();
        GetWarField()->pendingDamage = {};
    }
    int Target(int entry, int* index) {
        int kind = 0;
        SWarVec4 aim{};
        *index = -1;
        return Weapons().ChooseTarget(entry, &kind, index, &aim) ? kind : 0;
    }
};

TEST_F(SiegeCombatTest, TheTargetRulesGoGateCampWeaponUnitInThatOrder) {
    ASSERT_TRUE(PlaceThrowerAt(CentreX(120), CentreZ(97), nullptr, 1, 0.0f));
    ASSERT_TRUE(PlaceThrowerAt(CentreX(120), CentreZ(112), nullptr, 0, 0.0f));  // index 0, inside
    ASSERT_TRUE(PlaceThrowerAt(CentreX(126), CentreZ(112), nullptr, 0, 0.0f));  // index 1
    (void)Unit(0, 0, 0, CentreX(118), CentreZ(95));
    (void)Unit(1, 1, 0, CentreX(122), CentreZ(95));
    int index = -1;
    EXPECT_EQ(Target(10, &index), HEIKI_TARGET_PLACE);
    EXPECT_EQ(index, 8) << "the nearest standing gate part";
    int other = -1;
    EXPECT_EQ(Target(0, &other), HEIKI_TARGET_WEAPON) << "side 0 never aims at the gate";
    EXPECT_EQ(other, 10);
    SetGateDurability(world_.Game(), *GetWarGateManager(), 0, 0);
    EXPECT_EQ(Target(10, &index), HEIKI_TARGET_PLACE);
    EXPECT_EQ(index, 10) << "part 2 behind it";
    SetGateDurability(world_.Game(), *GetWarGateManager(), 2, 0);
    EXPECT_EQ(Target(10, &index), HEIKI_TARGET_WEAPON);
    EXPECT_EQ(index, 1) << "the higher battle index";
    Weapons().Destroy(0);
    Weapons().Destroy(1);
    EXPECT_EQ(Target(10, &index), HEIKI_TARGET_UNIT);
    EXPECT_EQ(index, 1) << "the later unit of the table";
}

TEST_F(SiegeCombatTest, ARamStrikesItsGatePartOnceAReloadAndEveryBlowShowsAndSounds) {
    EffectRings rings;
    ASSERT_TRUE(rings.Ready());
    battle_base_field::SetHeikiGrade(Base(), 1, 0, 1);
    // The ram's waiting and attack motions (30 frames at 30 a second) on a heap of the test's.
    alignas(64) static std::array<std::byte, 1 << 16> block{};
    vhgl::CMemoryAllocator heap;
    ASSERT_TRUE(heap.InitHeap(block.data(), block.size(), 4, 4, 16));
    const bool ownSet = GetFigureResourceSet() == nullptr;
    if (ownSet) CreateFigureResourceSet();
    const std::array<int, 2> slots = {96, 99};
    for (int slot : slots) {
        databuild::G2aMotion motion;
        motion.framesPerSecond = 30.0f;
        motion.frameCount = 30;
        const std::string bytes = databuild::WriteG2a(motion);
        vhgl::CByteArrayInputStream stream;
        ASSERT_TRUE(stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size())));
        vhgl::CMotionData2* data = vhgl::ReadMotionData2(&stream, &heap);
        stream.Reset();
        ASSERT_NE(data, nullptr);
        GetFigureResourceSet()->PutMotion(slot, data);
    }
    ASSERT_TRUE(PlaceGateRamAt(CentreX(120), CentreZ(99), nullptr, 1, 0.0f));
    // Blows at motion time 15 of each attack, the next attack when the 240 frames' reload has run,
    // with the battle clock running 8 frames a pass as it does at a fast game speed: the figure's
    // motion steps by the battle's ticks and steps past the low motion times.
    figures::CUnitModelManager& manager = *figures::GetUnitModelManager();
    GetWarField()->frameElapsed = 8;
    StartSoundLog();
    int blows = 0;
    int last = 0;
    for (int frame = 0; frame < 600; frame += 8) {
        Weapons().Update(8);
        manager.BeginFigureFrame();
        manager.AdvanceFigures(1.0f);
        const int now = GetWarField()->pendingDamage.gates[0];
        if (now > last) ++blows;
        last = now;
    }
    const std::vector<std::string> log = TakeSoundLog();
    StopSoundLog();
    EXPECT_EQ(blows, 3);
    const SWarVec4 head = Weapons().GetLaunchPoint(10);
    EXPECT_EQ(CountLines(log, SoundAt(775, head.x, head.z)), 3) << "every blow sounds at the ram's head";
    EXPECT_EQ(Playing(rings, 166), 3) << "the dust of a grade-1 blow, once a blow";
    EXPECT_EQ(Playing(rings, 165) + Playing(rings, 167), 0);
    Weapons().Release();
    for (int slot : slots) GetFigureResourceSet()->PutMotion(slot, nullptr);
    if (ownSet) DestroyFigureResourceSet();
}

TEST_F(SiegeCombatTest, AWeaponTurnsHalfADegreeAFrameAndFiresOnceAligned) {
    ASSERT_TRUE(PlaceThrowerAt(CentreX(60), CentreZ(60), nullptr, 1, 0.0f));
    const SWarVec4 east{CentreX(70), 0.0f, CentreZ(60), 1.0f};
    EXPECT_FALSE(Weapons().TurnTowards(10, east, 0));
    EXPECT_FLOAT_EQ(GetBattleRecord().GetWarGroupDirection(10), 0.0f) << "no frame, no turn";
    EXPECT_FALSE(Weapons().TurnTowards(10, east, 2));
    EXPECT_NEAR(GetBattleRecord().GetWarGroupDirection(10), 2.0f * 0.008726646f, 1e-6f);
    int frames = 1;
    while (!Weapons().TurnTowards(10, east, 1) && frames < 400) ++frames;
    EXPECT_EQ(frames, 177) << "within a degree of pi / 2";
}

TEST_F(SiegeCombatTest, ARayPicksAWeaponThroughItsUprightCylinder) {
    ASSERT_TRUE(PlaceVolleyWeaponAt(CentreX(60), CentreZ(60), nullptr, 1, 0.0f));
    SWarVec4 at{};
    ASSERT_TRUE(Weapons().GetPosition(10, &at));
    const float down[3] = {0.0f, -1.0f, 0.0f};
    const struct {
        const char* name;
        int entry;
        float dx;
        bool hit;
    } cases[] = {{"over the weapon", 10, 0.0f, true}, {"inside the radius", 10, 190.0f, true},
                 {"outside the radius", 10, 210.0f, false}, {"a free entry", 11, 0.0f, false}};
    for (const auto& c : cases) {
        const float origin[3] = {at.x + c.dx, at.y + 5000.0f, at.z};
        float distance = -1.0f;
        EXPECT_EQ(Weapons().HitTestRay(c.entry, origin, down, &distance), c.hit) << c.name;
    }
}

TEST_F(SiegeCombatTest, AVolleyDividesItsDamageAndAHitStaysWithinTheUnit) {
    battle_base_field::SetHeikiGrade(Base(), 1, 0, 0);
    ASSERT_TRUE(PlaceVolleyWeaponAt(CentreX(60), CentreZ(60), nullptr, 1, 0.0f));
    CWarUnit& a = Unit(0, 0, 0, CentreX(62), CentreZ(60), 30000);
    (void)Unit(1, 1, 0, CentreX(58), CentreZ(60), 3000);
    (void)Unit(2, 2, 0, CentreX(60), CentreZ(63), 3000);
    const int c = Weapons().GetUnitDamageBase(10, &a);
    ASSERT_GT(c, 0);
    StartSoundLog();
    Weapons().StepWeapon(10, 1);
    const std::vector<std::string> log = TakeSoundLog();
    StopSoundLog();
    const SWarVec4 from = Weapons().GetLaunchPoint(10);
    EXPECT_EQ(CountLines(log, SoundAt(774, from.x, from.z)), 1) << "the volley's sound where its arrows leave";
    EXPECT_EQ(a.pendingTroopLoss, std::max(c * 84 / 100 / 3, 1));
    EXPECT_EQ(a.lastHitWeapon, 10);
    EXPECT_EQ(GetBattleRecord().entries[10].word, 60) << "reloading";
    EXPECT_GT(GetWarProjectileManager()->CountFlying(), 2) << "an arrow to each";

    // Bounds of a hit: at least one soldier, never more than the unit has, the third count kept.
    CWarUnit& small = Unit(3, 3, 0, CentreX(90), CentreZ(60), 1);
    small.pendingTroopLoss = 0;
    Weapons().HitUnit(10, &small, 1);
    EXPECT_EQ(small.pendingTroopLoss, 1);
    EXPECT_LE(small.pendingMoraleLoss, small.record->GetThirdCount());
    world_.Game().heikas[kHeikiVolley].attr[7] = 0;
    small.pendingTroopLoss = 0;
    Weapons().HitUnit(10, &small, 5);
    EXPECT_EQ(small.pendingTroopLoss, 1) << "a unit with troops loses at least one";
}

// A siege weapon's hit on a unit is its kind's unit-damage strength at the weapon's grade divided
// by the unit's defence value, the plain value of its record: not its defence against a strike
// (the troop value x 100, halved at building work), nor the troop value.
TEST_F(SiegeCombatTest, ASiegeHitIsDividedByTheUnitsDefenceValue) {
    ASSERT_TRUE(PlaceVolleyWeaponAt(CentreX(60), CentreZ(60), nullptr, 1, 0.0f));
    world_.Game().heikas[kHeikiVolley].attr[7] = 100;  // a hit within the troops of the unit
    const int strength = std::min(heika_field::GetUnitDamageStrength(world_.Game().heikas[kHeikiVolley]), 250);
    const int base = 160 + 20 * std::min(Weapons().GetGrade(10), 2);
    ASSERT_GT(strength, 0);
    for (const bool building : {false, true}) {
        SCOPED_TRACE(building ? "at building work" : "standing");
        CWarUnit& u = Unit(building ? 1 : 0, building ? 1 : 0, 0, CentreX(62), CentreZ(building ? 62 : 58), 30000);
        if (building) battle_order_field::SetKind(*battle_butai_field::GetOrder(*u.record, 0), kAiBuild);
        // A troop kind whose second strength (the defence value) and troop value differ.
        CButai& army = world_.Game().butais[static_cast<std::size_t>(battle_butai_field::GetButaiId(*u.record))];
        army.heikaId = 5;
        CHeika& kind = world_.Game().heikas[5];
        kind.id = 5;
        kind.attr[2] = 40;
        kind.attr[3] = 90;
        const int defence = std::max(GetWarUnitDefence(u.record), 1);
        ASSERT_NE(defence, u.GetDefence()) << "the fixture tells the value from the defence against a strike";
        ASSERT_NE(defence, std::max(GetWarUnitTroopValue(u.record), 1)) << "the fixture tells the value from the troop value";
        EXPECT_EQ(GetWarUnitSiegeDefence(&u), defence);
        const int c = Weapons().GetUnitDamageBase(10, &u);
        EXPECT_EQ(c, strength * base / defence);
        u.pendingTroopLoss = 0;
        Weapons().HitUnit(10, &u, 1);
        ASSERT_LT(c * 84 / 100, 30000);
        EXPECT_EQ(u.pendingTroopLoss, std::max(c * 84 / 100, 1));
    }
    EXPECT_EQ(GetWarUnitSiegeDefence(nullptr), 1);
}

// The standing a siege hit takes is a morale loss like any other: a unit shaken to nothing breaks
// and routs when the frame's pending losses are applied, one with standing left does not.
TEST_F(SiegeCombatTest, AUnitShakenToNothingBySiegeHitsRouts) {
    ASSERT_TRUE(PlaceVolleyWeaponAt(CentreX(60), CentreZ(60), nullptr, 1, 0.0f));
    for (const bool spent : {false, true}) {
        SCOPED_TRACE(spent ? "the hit takes the last standing" : "standing left");
        CWarUnit& u = Unit(spent ? 1 : 0, spent ? 1 : 0, 0, CentreX(62), CentreZ(spent ? 62 : 58), 3000);
        u.pendingMoraleLoss = 0;
        Weapons().HitUnit(10, &u, 1);
        const int loss = u.pendingMoraleLoss;
        ASSERT_GT(loss, 0);
        u.record->SubThirdCount(u.record->GetThirdCount() - (spent ? loss : loss + 1));
        battle_butai_field::SetRoutTimer(*u.record, 0);
        u.ApplyPendingLosses();
        EXPECT_EQ(u.record->GetThirdCount(), spent ? 0 : 1);
        EXPECT_EQ(battle_butai_field::GetRoutTimer(*u.record), spent ? kWarRoutFrames : 0);
        EXPECT_EQ(u.pendingMoraleLoss, 0);
    }
}

// The castle's parts 1 and 3 have durability but no cells: a volley of the attackers near the
// grid's origin, where a part without cells would stand, finds no gate part to hit.
TEST_F(SiegeCombatTest, AVolleyHitsNoGatePartThatHasNoCells) {
    ASSERT_EQ(GetWarGateManager()->parts[1].active, 0);
    ASSERT_GT(GetWarGateManager()->GetDurability(1), 0);
    ASSERT_TRUE(PlaceVolleyWeaponAt(CentreX(4), CentreZ(4), nullptr, 1, 0.0f));
    (void)Unit(0, 0, 0, CentreX(6), CentreZ(4), 3000);
    int index = -1;
    EXPECT_EQ(Target(10, &index), HEIKI_TARGET_UNIT) << "no gate part is within its reach";
    Weapons().StepWeapon(10, 1);
    EXPECT_EQ(GetWarField()->pendingDamage.gates, (std::array<int, 4>{})) << "no gate part is struck";
    EXPECT_EQ(GetBattleRecord().entries[10].word, 60) << "it fired at the unit";
}

// The stone thrower strikes directly, without a projectile: once it has turned to its target the
// blow lands at once, its strike effect of the weapon's grade shows at the weapon pointing at the
// target and its sound plays there; it strikes again after its 30 frames' reload.
TEST_F(SiegeCombatTest, TheStoneThrowerStrikesOnceAlignedWithItsEffectAndItsSound) {
    EffectRings rings;
    ASSERT_TRUE(rings.Ready());
    world_.Game().heikas[kHeikiFixedStriker].attr[6] = 20;
    battle_base_field::SetHeikiKind(Base(), 0, 10, kHeikiFixedStriker);  // index 20: side 0, slot 10
    ASSERT_TRUE(Weapons().PlaceFixedWeapon(kHeikiFixedStriker, 20, 60, 60));
    CWarUnit& enemy = Unit(0, 0, 1, CentreX(60), CentreZ(66), 3000);
    const int effect = 189 + std::clamp(Weapons().GetGrade(20), 0, 2);
    auto playing = [&rings](int kind) {
        int n = 0;
        for (const CEffectSlot* slot : rings.Manager().oneShotRing) n += slot->kind == kind ? 1 : 0;
        for (const CEffectSlot* slot : rings.Manager().persistentRing) n += slot->kind == kind ? 1 : 0;
        return n;
    };
    SWarVec4 at{};
    ASSERT_TRUE(Weapons().GetPosition(20, &at));
    const std::string sound = "Se3D 818 " + std::to_string(static_cast<int>(at.x)) + " " + std::to_string(static_cast<int>(at.z));
    StartSoundLog();
    std::vector<int> strikes;
    for (int frame = 1; frame <= 600 && strikes.size() < 2; ++frame) {
        enemy.pendingTroopLoss = 0;
        Weapons().StepWeapon(20, 1);
        if (enemy.pendingTroopLoss > 0) strikes.push_back(frame);
        if (strikes.size() == 1 && strikes.back() == frame) {
            EXPECT_EQ(playing(effect), 1) << "the strike effect of grade " << Weapons().GetGrade(20);
            const std::vector<std::string> log = TakeSoundLog();
            EXPECT_EQ(std::count(log.begin(), log.end(), sound), 1) << "the strike's sound at the weapon";
            EXPECT_EQ(GetBattleRecord().entries[20].word, 30) << "reloading";
        }
    }
    StopSoundLog();
    ASSERT_EQ(strikes.size(), 2u) << "the stone thrower never struck";
    EXPECT_GT(strikes[0], 1) << "it turns to its target first";
    EXPECT_EQ(strikes[1] - strikes[0], 30) << "the reload runs down a frame at a time, then it strikes";
    EXPECT_EQ(playing(effect), 2);
}

TEST_F(SiegeCombatTest, AShotThatFindsNoFlightLeavesNoRowAndASavedShotLandsAfterTheResume) {
    battle_base_field::SetHeikiGrade(Base(), 1, 0, 1);
    ASSERT_TRUE(PlaceThrowerAt(CentreX(120), CentreZ(92), nullptr, 1, 0.0f));
    CWarProjectileManager& flights = *GetWarProjectileManager();
    for (int k = 0; k < CWarProjectileManager::kFlights; ++k) {
        ASSERT_TRUE(flights.Launch({0.0f, 0.0f, 0.0f}, {60000.0f, 0.0f, 0.0f}, 1.0f, true, -1, -1, -1.0f, 0.01f));
    }
    const SWarVec4 from = Weapons().GetLaunchPoint(10);
    SWarVec4 gate{};
    ASSERT_TRUE(HasGatePartPosition(0, &gate));
    EXPECT_FALSE(Weapons().LaunchShot(10, from, gate));
    EXPECT_EQ(GetBattleRecord().tasks[10].values[6], -1) << "no row for a shot that did not fly";
    flights.Clear();
    int kind = 0;
    int index = -1;
    ASSERT_TRUE(Weapons().ChooseTarget(10, &kind, &index, nullptr));
    Weapons().entries[10].targetKind = kind;
    Weapons().entries[10].targetIndex = index;
    battle_field::SetBattleTime(GetBattleRecord(), 40);
    ASSERT_TRUE(Weapons().LaunchShot(10, from, gate));
    EXPECT_EQ(GetBattleRecord().tasks[10].values[6], 40);
    EXPECT_FALSE(Weapons().ChooseTarget(10, &kind, &index, nullptr)) << "no new target while the shot flies";
    EXPECT_EQ(flights.flights[0].effectKind, 169) << "grade 1";

    // The battle is saved with the shot in the air and resumed: the flight goes on from its launch.
    flights.Clear();
    flights.SetClocks(40 * CWarProjectileManager::kMsPerStep);
    Weapons().RestoreShotsInFlight();
    ASSERT_EQ(flights.CountFlying(), 1);
    EXPECT_EQ(flights.flights[0].startTime, 40 * CWarProjectileManager::kMsPerStep);
    for (int f = 0; f < 400 && GetWarField()->pendingDamage.gates[0] == 0; ++f) flights.Step(1);
    EXPECT_GT(GetWarField()->pendingDamage.gates[0], 0) << "it lands on the gate";
}

// While its stone flies the thrower keeps its target and counts its 540 frames' reload down, so it
// throws once a reload and not on the first frame after the stone has landed.
TEST_F(SiegeCombatTest, AThrowerCountsItsReloadDownWhileItsStoneFlies) {
    ASSERT_TRUE(PlaceThrowerAt(CentreX(120), CentreZ(92), nullptr, 1, 0.0f));
    SWarVec4 gate{};
    ASSERT_TRUE(HasGatePartPosition(0, &gate));
    SWarHeikiEntry& e = Weapons().entries[10];
    e.state = 1;
    e.targetKind = HEIKI_TARGET_PLACE;
    e.targetIndex = 8;
    std::uint16_t& reload = GetBattleRecord().entries[10].word;
    reload = 540;
    ASSERT_TRUE(Weapons().LaunchShot(10, Weapons().GetLaunchPoint(10), gate));
    for (int step = 1; step <= 5; ++step) {
        Weapons().StepWeapon(10, 8);
        EXPECT_EQ(reload, 540 - 8 * step) << "step " << step;
        EXPECT_EQ(e.state, 1);
        EXPECT_EQ(e.targetIndex, 8) << "the stone's target is kept";
    }
}

// A shot sounds where it leaves (one of its kind's two launch sounds, as the battle's draw falls),
// flies with its kind's effect of the weapon's grade, and where it lands sounds again (one of two)
// and shows its impact of that grade once, however long it lingers.
TEST_F(SiegeCombatTest, AShotSoundsWhereItLeavesAndWhereItLandsAndShowsItsImpactByGrade) {
    const struct {
        const char* name;
        int kind;
        int grade;
        int launch[2];
        int shot;
        int impact[2];
        int effect;
    } cases[] = {
        {"a thrower, grade 0", kHeikiThrower, 0, {811, 776}, 168, {813, 781}, 171},
        {"a thrower, grade 2", kHeikiThrower, 2, {811, 776}, 170, {813, 781}, 173},
        {"a fixed catapult, grade 1", kHeikiFixedCatapult, 1, {811, 776}, 169, {813, 781}, 172},
        {"a fixed thrower, grade 5", kHeikiFixedThrower, 5, {814, 815}, 179, {816, 817}, 182},
    };
    CWarProjectileManager& flights = *GetWarProjectileManager();
    // A unit of each side six cells off: the besiegers' weapon aims at unit 0, the stage's at 1.
    CWarUnit* enemies[2] = {&Unit(0, 0, 0, CentreX(60), CentreZ(66), 3000), &Unit(1, 1, 1, CentreX(60), CentreZ(66), 3000)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EffectRings rings;
        ASSERT_TRUE(rings.Ready());
        // The thrower is the besiegers' (index 10); the stage's own weapons stand at index 20.
        const bool fixed = c.kind != kHeikiThrower;
        const int index = fixed ? 20 : 10;
        const int side = fixed ? 0 : 1;
        if (fixed) {
            GiveSlot(0, 10, c.kind, 2500);
            battle_base_field::SetHeikiGrade(Base(), 0, 10, c.grade);
            ASSERT_TRUE(Weapons().PlaceFixedWeapon(c.kind, index, 60, 60));
        } else {
            battle_base_field::SetHeikiGrade(Base(), 1, 0, c.grade);
            ASSERT_TRUE(PlaceThrowerAt(CentreX(60), CentreZ(60), nullptr, 1, 0.0f));
        }
        CWarUnit& enemy = *enemies[1 - side];
        Weapons().entries[static_cast<std::size_t>(index)].targetKind = HEIKI_TARGET_UNIT;
        Weapons().entries[static_cast<std::size_t>(index)].targetIndex = 1 - side;
        const SWarVec4 from = Weapons().GetLaunchPoint(index);
        const SWarVec4 to = Weapons().GetTargetPoint(index);
        StartSoundLog();
        ASSERT_TRUE(Weapons().LaunchShot(index, from, to));
        std::vector<std::string> log = TakeSoundLog();
        EXPECT_EQ(CountLines(log, SoundAt(c.launch[0], from.x, from.z)) + CountLines(log, SoundAt(c.launch[1], from.x, from.z)), 1)
            << "one launch sound where it leaves";
        EXPECT_EQ(flights.flights[0].effectKind, c.shot);
        enemy.pendingTroopLoss = 0;
        int steps = 0;
        while (GetBattleRecord().tasks[static_cast<std::size_t>(index)].head[1] == 0 && steps < 400) {
            flights.Step(1);
            ++steps;
        }
        ASSERT_LT(steps, 400) << "the shot never landed";
        for (int k = 0; k < 20; ++k) flights.Step(1);
        log = TakeSoundLog();
        StopSoundLog();
        EXPECT_EQ(CountLines(log, SoundAt(c.impact[0], to.x, to.z)) + CountLines(log, SoundAt(c.impact[1], to.x, to.z)), 1)
            << "one impact sound where it lands";
        EXPECT_EQ(Playing(rings, c.effect), 1) << "its impact, once";
        EXPECT_GT(enemy.pendingTroopLoss, 0) << "and the hit";
        flights.Clear();
        GetBattleRecord().ClearTask(static_cast<unsigned>(index));
        Weapons().Destroy(index);
    }
}

// A troop kind's row as the demo scenario gives it (demo/scenario/masters.txt), read the way the
// builder and the game read it.
bool ReadDemoTroopKind(int kind, CHeika* out) {
    std::string text;
    if (!platform::ReadWholeFile(platform::JoinPath(DemoFolder(), "scenario/masters.txt"), text)) return false;
    const std::string head = "troop " + std::to_string(kind) + " ";
    const std::size_t at = text.find("\n" + head);
    if (at == std::string::npos) return false;
    const std::size_t end = text.find('\n', at + 1);
    const std::string line = text.substr(at + 1 + head.size(), end == std::string::npos ? std::string::npos : end - at - 1 - head.size());
    std::vector<std::string_view> words;
    for (std::size_t w = 0; w < line.size();) {
        const std::size_t next = std::min(line.find(' ', w), line.size());
        if (next > w) words.emplace_back(std::string_view(line).substr(w, next - w));
        w = next + 1;
    }
    for (const databuild::ScenarioRowKind& k : databuild::ScenarioRowKinds()) {
        std::string image;
        std::string why;
        if (std::string_view(k.name) != "troop" || !k.parse(words, &image, &why)) continue;
        CArchive archive;
        return archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(image.size()), image.data()) && out->ReadScenarioRow(archive);
    }
    return false;
}

// The city's stone thrower inside the gate, with its kind as the demo gives it, strikes the
// besiegers' ram before the gate over and over, and its blows wear the ram down (a kind without a
// strength against structures struck for nothing at all).
TEST_F(SiegeCombatTest, TheDemoStoneThrowerInsideTheGateWearsDownTheRamItStrikes) {
    CHeika& striker = world_.Game().heikas[kHeikiFixedStriker];
    ASSERT_TRUE(ReadDemoTroopKind(kHeikiFixedStriker, &striker));
    GiveSlot(0, 10, kHeikiFixedStriker, 2500);
    ASSERT_TRUE(Weapons().PlaceFixedWeapon(kHeikiFixedStriker, 20, 120, 112));
    ASSERT_TRUE(PlaceGateRamAt(CentreX(120), CentreZ(99), nullptr, 1, 0.0f));
    int strikes = 0;
    int reload = 0;
    for (int pass = 0; pass < 150; ++pass) {
        Weapons().Update(8);
        const int now = GetBattleRecord().entries[20].word;
        if (now > reload) ++strikes;
        reload = now;
    }
    EXPECT_EQ(Weapons().entries[20].targetKind, HEIKI_TARGET_WEAPON);
    EXPECT_EQ(Weapons().entries[20].targetIndex, 10) << "the ram";
    ASSERT_GT(strikes, 20) << "a strike every 30 frames once it faces the ram";
    EXPECT_GE(GetWarField()->pendingDamage.weapons[10], strikes) << "each strike harms the ram";
}

// The defenders' volley weapon, arrow tower and great crossbow, with their kinds as the demo gives
// them, harm what they hit: a unit loses standing as well as men, and an engine or a gate part
// takes damage (a kind without its two strengths took one soldier a hit and harmed no engine).
TEST_F(SiegeCombatTest, TheDemoVolleyWeaponTowerAndCrossbowHarmTheMenAndTheEnginesTheyHit) {
    const struct {
        int kind;
        int index;
    } weapons[] = {{kHeikiVolley, 0}, {kHeikiFixedThrower, 20}, {kHeikiFixedCatapult, 21}};
    GiveSlot(0, 10, kHeikiFixedThrower, 2000);
    GiveSlot(0, 11, kHeikiFixedCatapult, 1800);
    CWarUnit& enemy = Unit(0, 0, 1, CentreX(60), CentreZ(66), 3000);
    for (const auto& w : weapons) {
        SCOPED_TRACE(w.kind);
        ASSERT_TRUE(ReadDemoTroopKind(w.kind, &world_.Game().heikas[static_cast<std::size_t>(w.kind)]));
        if (w.kind == kHeikiVolley) {
            ASSERT_TRUE(PlaceVolleyWeaponAt(CentreX(60), CentreZ(60), nullptr, 0, 0.0f));
        } else {
            ASSERT_TRUE(Weapons().PlaceFixedWeapon(w.kind, w.index, w.index == 20 ? 50 : 70, 60));
        }
        ASSERT_EQ(Weapons().GetKind(w.index), w.kind);
        enemy.pendingMoraleLoss = 0;
        Weapons().HitUnit(w.index, &enemy, 1);
        EXPECT_GT(enemy.pendingMoraleLoss, 0) << "a hit shakes the unit";
        int damage = 0;
        for (int t = 0; t < 20; ++t) {
            battle_field::SetBattleTime(GetBattleRecord(), t);
            damage += Weapons().GetStructureDamage(w.index, 1);
        }
        EXPECT_GT(damage, 0) << "twenty hits harm an engine";
    }
}

// The effect pack's items as the demo archive's line builds them: item N holds the G1FX file that
// plays as effect kind N (empty where the pack leaves a gap).
std::vector<std::string> DemoEffectPackItems() {
    std::string archive;
    if (!platform::ReadWholeFile(platform::JoinPath(DemoFolder(), "archive.txt"), archive)) return {};
    std::vector<std::string> args;
    std::istringstream lines(archive);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string entry;
        std::string how;
        std::string kind;
        if (!(words >> entry >> how >> kind) || entry != "1070") continue;
        for (std::string w; words >> w;) args.push_back(w);
    }
    std::vector<std::string> items;
    for (const std::string& a : args) {
        if (a[0] == '@') {
            items.resize(std::stoul(a.substr(1)));
            continue;
        }
        std::string source;
        std::vector<databuild::G1fxFile> files;
        std::string error;
        if (!platform::ReadWholeFile(platform::JoinPath(DemoFolder(), a), source) || !databuild::ParseEffectSource(source, &files, &error)) return {};
        for (const databuild::G1fxFile& f : files) {
            std::string bytes;
            if (!databuild::WriteG1fx(f, &bytes)) return {};
            items.push_back(std::move(bytes));
        }
    }
    return items;
}

// Each effect the siege weapons and a struck unit play has its demo effect, and it plays the way
// the battle plays it: a burst (a blow, a landing, a strike, a weapon that falls, a unit's hit or
// blocked mark, all played without an owner) ends by itself within two seconds and gives its slot
// back; a shot's burning ball, the dust a marching unit raises and a strengthened unit's sparkle go
// on for as long as the flight, the march or the status holds them (a burst there would start
// again at every step).
TEST(SiegeDemoEffectsTest, EachSiegeEffectIsADemoEffectThatEndsOrBurnsAsItIsPlayed) {
    const std::vector<std::string> items = DemoEffectPackItems();
    ASSERT_FALSE(items.empty());
    std::string source;
    ASSERT_TRUE(platform::ReadWholeFile(platform::JoinPath(DemoFolder(), "effects/kinds.txt"), source));
    std::vector<databuild::EffectKindRecord> records;
    std::string error;
    ASSERT_TRUE(databuild::ParseEffectKinds(source, &records, &error)) << error;
    const std::string table = databuild::WriteEffectKindTable(records);
    EffectRings rings;
    ASSERT_TRUE(rings.Ready());
    CRenderManager& manager = rings.Manager();
    ASSERT_TRUE(ReadEffectKindTable(table.data(), table.size(), manager.kinds));
    const struct {
        const char* name;
        int first;
        int last;
        bool burns;
    } groups[] = {
        {"a weapon that falls", 144, 144, false},  {"the ram's blow", 165, 167, false},
        {"a stone in flight", 168, 170, true},     {"where a stone lands", 171, 173, false},
        {"a fire pot in flight", 177, 179, true},  {"where a fire pot lands", 180, 182, false},
        {"the stone thrower's strike", 189, 191, false}, {"a hit whose morale held", 5, 5, false},
        {"a hit whose morale broke", 9, 9, false},       {"a blocked strike's mark", 255, 255, false},
        {"a marching unit's dust", 6, 6, true},          {"a strengthened unit's sparkle", 1, 1, true},
    };
    for (const auto& g : groups) {
        for (int kind = g.first; kind <= g.last; ++kind) {
            SCOPED_TRACE(std::string(g.name) + ", kind " + std::to_string(kind));
            const SEffectKind& k = manager.kinds[static_cast<std::size_t>(kind)];
            EXPECT_EQ((k.flags & kEffectKindContinuous) != 0, g.burns);
            EXPECT_EQ((k.flags & kEffectKindOneShot) != 0, !g.burns);
            ASSERT_LT(static_cast<std::size_t>(k.fileIndex), items.size());
            ASSERT_FALSE(items[k.fileIndex].empty()) << "no effect at its item";
            ASSERT_TRUE(rings.GiveTemplate(kind, items[k.fileIndex])) << "the game refuses it";
            CEffectSlot* handle = nullptr;
            CEffectSlot* slot = manager.PlayEffect(kind, vhgl::MatrixIdentity(), &handle, 0);
            ASSERT_NE(slot, nullptr);
            ASSERT_TRUE(rings.StartInstance(slot));
            for (int frame = 0; frame < 60; ++frame) slot->Update(1.0f / 30.0f);
            EXPECT_EQ(slot->effect != nullptr, g.burns) << "after two seconds";
            for (int frame = 0; frame < 240 && g.burns; ++frame) slot->Update(1.0f / 30.0f);
            EXPECT_EQ(slot->effect != nullptr, g.burns) << "after ten seconds";
            slot->Reset(true);
        }
    }
}

TEST_F(SiegeTest, ADurabilityIsTheKindsBaseWithoutABuilder) {
    world_.Game().heikas[kHeikiThrower].valueA = 1200;
    world_.Game().heikas[kHeikiFixedStriker].valueA = static_cast<std::uint16_t>(9000);
    EXPECT_EQ(GetHeikaDurabilityFor(-1, kHeikiThrower), 1200);
    EXPECT_EQ(GetHeikaDurabilityFor(-1, kHeikiFixedStriker), 5000);
    EXPECT_EQ(GetHeikaDurabilityFor(-1, 40), 0);
}

class BlockAreasTest : public SiegeTest {};

TEST_F(BlockAreasTest, TheSameBattleBaseGivesTheSameAreasAndTheFirst32AreKept) {
    UseStage(BattleStages::kKind27);
    // Three hundred markers of the large kind 2 (chance 30): more than 32 are accepted.
    for (int x = 0; x < 30; ++x) {
        for (int z = 0; z < 10; ++z) Paint(80 + 3 * x, 80 + 3 * z, 20);
    }
    CWarBlockAreas& areas = *GetWarBlockAreas();
    battle_base_field::SetAreaKey(Base(), 4321);
    areas.Empty();
    areas.Populate();
    const auto first = areas.areas;
    for (const auto& a : first) ASSERT_EQ(a.kind, 2);
    for (std::size_t k = 1; k < first.size(); ++k) {
        EXPECT_TRUE(first[k - 1].cx < first[k].cx || (first[k - 1].cx == first[k].cx && first[k - 1].cz < first[k].cz)) << "scan order";
    }
    areas.Empty();
    areas.Populate();
    for (std::size_t k = 0; k < first.size(); ++k) EXPECT_EQ(areas.areas[k].cz, first[k].cz);
    battle_base_field::SetAreaKey(Base(), 999);
    areas.Empty();
    areas.Populate();
    bool differs = false;
    for (std::size_t k = 0; k < first.size(); ++k) differs = differs || areas.areas[k].cx != first[k].cx || areas.areas[k].cz != first[k].cz;
    EXPECT_TRUE(differs);
    UseStage(BattleStages::kField);
    areas.Empty();
    areas.Populate();
    EXPECT_EQ(areas.areas[0].kind, -1) << "no areas off a kind-27 stage";
}

TEST_F(BlockAreasTest, BoundsAreInclusiveAndEachTestSeesOnlyItsKinds) {
    CWarBlockAreas& areas = *GetWarBlockAreas();
    areas.Empty();
    areas.areas[0] = {0, 50, 50};
    areas.areas[1] = {2, 150, 150};
    const struct {
        int cx;
        int cz;
        bool small;
        bool large;
    } cases[] = {{57, 50, true, false},  {58, 50, false, false}, {50, 43, true, false},  {167, 157, false, true},
                 {168, 150, false, false}, {150, 158, false, false}, {133, 143, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cx) + ", " + std::to_string(c.cz));
        EXPECT_EQ(areas.IsInSmallArea(c.cx, c.cz), c.small);
        EXPECT_EQ(areas.IsInLargeArea(c.cx, c.cz), c.large);
    }
    areas.Empty();
}

// The planner on the castle's areas: the gate's two parts (z 112) face the strip of the moat
// before the northern wall, the court and the keep stand behind it. The attackers on the ramp ground are
// offered the breach of a gate strip, and the defenders' main camp stands behind the walls; the
// plain demo areas, every zone of them open, give the attackers no wall to breach.
TEST_F(SiegeTest, OnTheCastlesAreasTheAttackersBreachAGateAndTheDefendersHoldTheWalls) {
    const struct {
        const char* what;
        databuild::WarAreaSource areas;
        bool breach;
    } cases[] = {
        {"the castle's areas", databuild::MakeCastleWarAreas(), true},
        {"the plain areas", databuild::MakeDemoWarAreas(), false},
    };
    PaintCastleGate();
    Paint(128, 150, BattleTerrain::kStart0);
    Paint(128, 90, BattleTerrain::kStart1);
    PlaceCamp(0, CentreX(128), CentreZ(140), 1);
    PlaceCamp(1, CentreX(128), CentreZ(88), 2);
    (void)Gates();
    world_.SetPlayer(W::kCao);
    Join(0, W::kCao, 0, CentreX(128), CentreZ(145));
    Join(1, W::kXun, 0, CentreX(120), CentreZ(140));
    Join(2, W::kLiu, 1, CentreX(126), CentreZ(104), 2000);
    Join(3, W::kGuan, 1, CentreX(130), CentreZ(104), 2000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> image = databuild::WriteWarAreas(c.areas);
        CWarAreaGrid& grid = *GetWarAreaGrid();
        ASSERT_TRUE(ReadWarAreaImage(grid, image.data(), image.size()));
        grid.BuildAreaOrders();
        CWarPlanner& planner = *GetWarPlanner();
        planner.ResetTimers();
        planner.Reset();
        for (int s = 0; s < 2; ++s) battle_field::SetSideObjective(GetBattleRecord(), s, battle_field::SSideObjective{});
        planner.BuildGroups(false);
        planner.SyncPlayerGroup();
        UpdateZoneLevels();
        UpdateAreaStrength();
        planner.BuildPools();
        planner.ChooseSidePlans();
        const battle_field::SSideObjective attackers = battle_field::GetSideObjective(GetBattleRecord(), 1);
        EXPECT_EQ(attackers.kindA == ENTER_AREA, c.breach) << "the attackers' objective " << attackers.kindA;
        if (!c.breach) continue;
        const int gateStrip = grid.GetCellArea(attackers.cellA);
        EXPECT_GE(grid.areas[static_cast<std::size_t>(gateStrip)].gatePart, 0) << "the breach aims at an area a gate part faces";
        EXPECT_EQ(battle_field::GetSavedPlanGroup(GetBattleRecord(), 1, 0).planKind, PLAN_BREACH_AREA);
        EXPECT_NE(grid.GetPositionZone(CentreX(122), CentreZ(112)), grid.GetAreaZone(gateStrip)) << "the gate stands in the wall, not before it";
        EXPECT_NE(grid.GetPositionZone(CentreX(128), CentreZ(140)), 0) << "the defenders' main camp lies behind the walls";
    }
}


// Before the castle's gate the besiegers' thrower is sent to a firing cell of the gate's area at
// every step of the breach, with the ram at one part (manned by a footman) and the ramp up on its
// bank: the area reaches
// north of the moat, where the ring round the gate finds free cells, so the thrower is never called
// away while it builds (a strip along the moat alone, with the ram and the ramp near, left the
// ring without a free cell at most steps).
TEST_F(SiegeTest, OnTheCastlesAreasTheThrowerBeforeTheGateHasAFiringCellAtEveryStep) {
    PaintCastleGate();
    for (int x = 110; x <= 146; ++x) Paint(x, 110, kRampWall);
    Paint(112, 107, kRampGround);
    Paint(144, 107, kRampGround);
    PlaceCamp(0, CentreX(128), CentreZ(140), 1);
    PlaceCamp(1, CentreX(128), CentreZ(88), 2);
    (void)Gates();
    const std::vector<std::uint8_t> image = databuild::WriteWarAreas(databuild::MakeCastleWarAreas());
    CWarAreaGrid& grid = *GetWarAreaGrid();
    ASSERT_TRUE(ReadWarAreaImage(grid, image.data(), image.size()));
    const int strip = grid.GetCellAreaAt(122, 111);
    ASSERT_EQ(grid.areas[static_cast<std::size_t>(strip)].gatePart, 0);
    ASSERT_TRUE(PlaceWallRampAt(CentreX(112), CentreZ(107), nullptr, 1, 0.0f));
    ASSERT_TRUE(PlaceGateRamAt(CentreX(122), CentreZ(111), nullptr, 1, 0.0f));
    GetGameData().heikas[21].attr[6] = 30;
    // A footman by the ram mans it; the thrower waits north of the moat.
    (void)Join(1, W::kGuan, 1, CentreX(120), CentreZ(111), 800);
    CWarUnit& thrower = Join(0, W::kLiu, 1, CentreX(120), CentreZ(101), 800);
    thrower.GetButai()->heikaId2 = 21;
    battle_field::SSavedPlanGroup g = battle_field::GetSavedPlanGroup(GetBattleRecord(), 1, 0);
    g.units.fill(-1);
    g.units[0] = 1;
    g.units[1] = 0;
    g.stepCell = CellIndexOf(grid.areas[static_cast<std::size_t>(strip)].cellX, grid.areas[static_cast<std::size_t>(strip)].cellZ);
    battle_field::SetSavedPlanGroup(GetBattleRecord(), 1, 0, g);
    CBattleButai& record = GetGameData().battleButais[0];
    int onFiringCells = 0;
    constexpr int kSteps = 60;
    for (int step = 0; step < kSteps; ++step) {
        SWarPlanOrder none = GetWarPlanOrder(record);
        none.kind = ORDER_NONE;
        none.cell = 0;
        SetWarPlanOrder(record, none);
        GetBattleRandom().Seed(static_cast<std::uint32_t>(step + 1));
        StepPlanBreach(1, 0);
        const SWarPlanOrder o = GetWarPlanOrder(record);
        if (o.kind == ORDER_SIEGE_CELL && o.cell > 0 && grid.GetCellArea(o.cell) == strip) ++onFiringCells;
    }
    EXPECT_EQ(onFiringCells, kSteps);
}

}  // namespace
}  // namespace zorel::test
