// The set-up of a battle from two armies: sides, stage, place, camps, start values, commanders
// and the order in which the units act.
#include "march/battle_setup.h"

#include <gtest/gtest.h>

#include "battle/side_score.h"
#include "rules/butai_values.h"
#include "data/battle_base.h"
#include "data/battle_stage.h"
#include "data/city.h"
#include "data/gate.h"
#include "march/battle_record_fields.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "march/figures/gunzei_manager.h"
#include "stage/battle_cells.h"
#include "tests/march/march_fixture.h"
#include "tests/support/road_graph_fixture.h"

namespace zorel::test {
namespace {

namespace bf = battle_base_field;

// Sets up battles on record 0 through Meet() and reads the result back from that record. The
// battle cells and the battlefields are shared state, which is why both are cleared before and
// after each case.
class BattleSetUpTest : public MarchTest {
protected:
    void SetUp() override {
        MarchTest::SetUp();
        GetBattlefieldManager().Reset();
        battle_cells::Clear();
        // The start durabilities of the camps: in a field battle kind 0 gives camps 0 and 1 their
        // 4000, while kind 1 gives the further camps 1500.
        GetGameData().battleHouseKinds[0].value = 4000;
        GetGameData().battleHouseKinds[1].value = 1500;
    }
    void TearDown() override {
        GetBattlefieldManager().Reset();
        battle_cells::Clear();
        MarchTest::TearDown();
    }

    // The element of the road point at x (5000: p, 15000: q).
    static std::uint32_t PointElement(int x) {
        CNodeManager& graph = GetNodeManager();
        for (std::uint32_t i = 0; i < graph.GetElementCount(); ++i) {
            if (graph.GetElement(i)->x == x && !graph.GetElement(i)->IsCityNode()) return i;
        }
        ADD_FAILURE() << "no point at " << x;
        return 0;
    }
    // Army 1 of force 0 and army 2 of force 1 launched on the point p.
    void LaunchOnPoint() {
        // Both armies stand on the same element, so their coordinates are equal and cannot decide
        // the sides.
        const std::uint32_t p = PointElement(5000);
        a_ = LaunchGunzeiAtNode(Record(1, 0), p, STargetRef::Place(GetPlaceFunc(2)));
        b_ = LaunchGunzeiAtNode(Record(2, 1), p, STargetRef::Place(GetPlaceFunc(0)));
        ASSERT_NE(a_, nullptr);
        ASSERT_NE(b_, nullptr);
    }

    // A battlefield over record 0 set up for a and b.
    CBattlefield* Meet(CGunzeiFunc* a, CGunzeiFunc* b) {
        CBattlefield* field = GetBattlefieldManager().OpenBattlefield(0);
        EXPECT_NE(field, nullptr);
        // Frees every unit slot before the set-up, so that its units start at slot 0.
        for (auto& side : field->GetBattleBase()->butaiId) side.fill(-1);
        SetUpNewBattlefield(*field, a, b);
        return field;
    }
    CGunzeiFunc* a_ = nullptr;
    CGunzeiFunc* b_ = nullptr;
    static int Unit(int side, unsigned n) { return GetGameData().battleBases[0].GetSideButaiId(side, n); }
};

// Without an area under the meeting point the stage is 68. Army `a` carries unit 101, yet unit 102
// gets side 0 because equal coordinates favour the engaged army. The commanders follow the sides,
// so side 0 is led by 102.
TEST_F(BattleSetUpTest, AFieldBattleInNoAreaIsFoughtOnStage68WithTheSidesByCoordinates) {
    LaunchOnPoint();
    CGunzeiFunc* a = a_;
    CGunzeiFunc* b = b_;
    CBattlefield* field = Meet(a, b);
    const CBattleBase& base = *field->GetBattleBase();
    EXPECT_EQ(bf::GetStageId(base), 68);
    EXPECT_EQ(Unit(0, 0), 102) << "equal coordinates: the engaged army on side 0";
    EXPECT_EQ(Unit(1, 0), 101);
    EXPECT_EQ(base.GetTaikyuu(0), 4000);
    EXPECT_EQ(base.GetTaikyuu(1), 4000);
    EXPECT_EQ(base.GetCommanderId(0), 102);
    EXPECT_EQ(base.GetCommanderId(1), 101);
    EXPECT_EQ(bf::GetStartTroops(base, 0), 1000);
    EXPECT_EQ(bf::GetStartDay(base), GetGameData().GetDayCount());
    EXPECT_TRUE(field->FindMember(a));
    EXPECT_TRUE(field->FindMember(b));
    // The acting order is already built by the set-up, with one entry for each unit.
    EXPECT_EQ(field->unitOrder.size(), 2u);
}

TEST_F(BattleSetUpTest, AnAreaGivesOneOfItsStagesAndItsCamps) {
    // Puts area 2 into the cell of point p. The cell index is the map coordinate divided by the
    // cell size, and z is 0.
    battle_cells::SetArea(5000 / battle_cells::kMapUnitsPerCell, 0, 2);
    // Area 2 may give stage 66 or 67, so both get the same camp start and the checks hold for
    // either choice.
    battle_stage_field::SetCampStart(GetGameData().battleStages[66], 4, 2);
    battle_stage_field::SetCampStart(GetGameData().battleStages[67], 4, 2);
    LaunchOnPoint();
    CGunzeiFunc* a = a_;
    CGunzeiFunc* b = b_;
    const CBattleBase& base = *Meet(a, b)->GetBattleBase();
    const int stage = bf::GetStageId(base);
    EXPECT_TRUE(stage == 66 || stage == 67) << stage;
    // Camp 4 takes the state 2 that the stage starts it with, and the durability 1500 of the
    // second house kind.
    EXPECT_EQ(bf::GetCampState(base, 4), 2);
    EXPECT_EQ(base.GetTaikyuu(4), 1500);
}

TEST_F(BattleSetUpTest, TwoSpecialRoadPointsFightOnStage86WithoutCamps) {
    LaunchOnPoint();
    CGunzeiFunc* a = a_;
    CGunzeiFunc* b = b_;
    CNode* p = a->GetCurrentNode();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(b->GetCurrentNode(), p);
    // One change covers both armies, as they share the node. Kind 3 under both leads to stage 86
    // and puts the engaging army on side 0, the reverse of the plain field battle at equal
    // coordinates.
    p->kind = 3;
    CBattlefield* field = Meet(a, b);
    const CBattleBase& base = *field->GetBattleBase();
    EXPECT_EQ(bf::GetStageId(base), 86);
    EXPECT_TRUE(field->IsStage86To89());
    EXPECT_EQ(Unit(0, 0), 101) << "the engaging army on side 0";
    // 255 marks a camp that does not exist in this battle.
    for (unsigned camp = 0; camp < 12; ++camp) EXPECT_EQ(base.code[camp], 255) << camp;
    p->kind = 0;
}

// Army 1 belongs to the city's force, so it defends on side 0 even though it is passed as the
// engaged army. The stage comes from the city itself and not from an area.
TEST_F(BattleSetUpTest, AnArmyAtItsOwnCityDefendsItOnTheCitysStage) {
    CGame& game = GetGameData();
    CCity& city = game.cities[0];
    city.battleStageId = 5;
    game.battleStages[5].stageByte[2] = 2;  // two wall parts
    city.extraWord = 5000;
    // The ceiling is far below the 3000 asked for on the next line; after the set-up the first
    // wall part must be at 500 or less.
    city.hanei = 0;                         // a ceiling of 500
    (void)city.SetTaikyuu(0, 3000);
    battle_stage_field::SetCampStart(game.battleStages[5], 0, 1);
    // Camp 3 is given to side 1's state 2 by the stage. Camp 5 is left unset on purpose, to show
    // the siege default of 1.
    battle_stage_field::SetCampStart(game.battleStages[5], 3, 2);
    CGunzeiFunc* a = Launch(2, 1, 0, STargetRef::Place(GetPlaceFunc(2)));
    CGunzeiFunc* b = Launch(1, 0, 0, STargetRef::Place(GetPlaceFunc(2)));
    CBattlefield* field = Meet(a, b);
    const CBattleBase& base = *field->GetBattleBase();
    EXPECT_EQ(bf::GetStageId(base), 5);
    EXPECT_EQ(bf::GetPlaceIndex(base), 0);
    EXPECT_EQ(field->GetPlace(), GetPlaceFunc(0));
    EXPECT_EQ(Unit(0, 0), 101) << "the defender on side 0";
    EXPECT_EQ(Unit(1, 0), 102);
    EXPECT_EQ(bf::GetCampState(base, 3), 2);
    EXPECT_EQ(bf::GetCampState(base, 5), 1) << "the siege default";
    EXPECT_EQ(base.GetTaikyuu(3), 1500);
    EXPECT_LE(city.GetTaikyuu(0), 500);
}

// A gate works like a city: its own army defends on side 0 and its battle stage is used. Camps
// take the state the stage starts them with, and those it leaves out fall back to the siege
// default.
TEST_F(BattleSetUpTest, AnArmyAtItsOwnGateDefendsItOnTheGatesStageWithTheStagesCamps) {
    // The new graph has gate 360 where the old one had city 0, so the armies launched from 0 below
    // stand at the gate. Place 360 is the record gates[0].
    ClearRoadGraph();
    ASSERT_TRUE(LoadRoadGraph("target 360 0 0\ntarget 1 10000 0\ntarget 2 20000 0\npoint p 5000 0\npoint q 15000 0\n"
                              "road 360 p 1\nroad 1 q 2\n"));
    CGame& game = GetGameData();
    CGate& gate = game.gates[0];
    gate.id = 0;
    gate.forceId = 0;
    gate.maxDurability = 3000;
    gate.durability = 2000;
    gate.scenarioCode = 80;  // the gate's battle stage
    CBattleStage& stage = game.battleStages[80];
    stage.stageByte[0] = 28;
    stage.stageByte[2] = 1;  // one wall part
    battle_stage_field::SetCampStart(stage, 0, 1);
    battle_stage_field::SetCampStart(stage, 1, 2);
    // A start state of 0 is a real setting and differs from a camp that the stage leaves out: camp
    // 6 stays at 0, while camp 5 gets the default 1.
    battle_stage_field::SetCampStart(stage, 6, 0);
    CGunzeiFunc* a = Launch(2, 1, 0, STargetRef::Place(GetPlaceFunc(2)));
    CGunzeiFunc* b = Launch(1, 0, 0, STargetRef::Place(GetPlaceFunc(2)));
    const CBattleBase& base = *Meet(a, b)->GetBattleBase();
    EXPECT_EQ(bf::GetStageId(base), 80);
    EXPECT_EQ(bf::GetPlaceIndex(base), 360);
    EXPECT_EQ(Unit(0, 0), 101) << "the gate's own army defends it on side 0";
    EXPECT_EQ(bf::GetCampState(base, 0), 1);
    EXPECT_EQ(bf::GetCampState(base, 1), 2) << "the stage gives side 1 its main camp";
    EXPECT_EQ(bf::GetCampState(base, 6), 0) << "a camp the stage starts with neither side";
    EXPECT_EQ(base.GetTaikyuu(6), 1500);
    EXPECT_EQ(bf::GetCampState(base, 5), 1) << "a camp the stage gives none keeps the default";
    // 2000 lies below the gate's maximum of 3000, and the set-up leaves it as it is.
    EXPECT_EQ(gate.GetDurability(), 2000);

    gate.scenarioCode = 0xFF;  // a gate without a stage
    // Record 0 is still in use by the first battle and has to be released before Meet() opens it
    // again.
    GetBattlefieldManager().Reset();
    const CBattleBase& none = *Meet(a, b)->GetBattleBase();
    EXPECT_EQ(bf::GetStageId(none), -1);
}

TEST_F(BattleSetUpTest, StartMoraleIsTheSideScore) {
    LaunchOnPoint();
    // The old morale is set well above what the score can give without food, so a value below 7000
    // afterwards proves that the set-up replaced it. Both fields must be written before Meet(),
    // which does the scoring.
    GetGameData().butais[101].thirdCount = 15000;
    GetGameData().butais[101].counter = 0;  // no food: 7500 off the score
    Meet(a_, b_);
    int side = -1;
    // Looks the battle up by its unit and gets the side through the pointer; a negative result
    // would mean that the unit is in no battle.
    const int base = FindButaiBattle(101, &side);
    ASSERT_GE(base, 0);
    EXPECT_LT(GetGameData().butais[101].thirdCount, 7000);
    // Scores the side again with the same inputs, so the unit's morale must be exactly that score.
    EXPECT_EQ(GetGameData().butais[101].thirdCount, ScoreBattleBaseSide(base, side, 101, -1, GetGameData().butais[101].heikaId));
}

// Units 201 and 300 have mobility 90 and go first; both have 800 troops, so side 0's 201 leads. Of
// those with mobility 40, units 202 and 301 have 300 troops and again side 0 goes first. Units 200
// and 203 tie on mobility, 500 troops and side, so the lower id decides.
TEST_F(BattleSetUpTest, UnitsActByMobilityThenFewerTroopsThenSideZeroThenId) {
    CGame& game = GetGameData();
    struct Unit {
        int id, heika, troops;
    };
    // Mobility: troop type 1 is 90, type 2 is 40.
    game.heikas[1].codeD = 90;
    game.heikas[2].codeD = 40;
    const Unit side0[] = {{200, 2, 500}, {201, 1, 800}, {202, 2, 300}, {203, 2, 500}};
    const Unit side1[] = {{300, 1, 800}, {301, 2, 300}};
    CBattlefield* field = GetBattlefieldManager().OpenBattlefield(0);
    CBattleBase& base = *field->GetBattleBase();
    for (auto& side : base.butaiId) side.fill(-1);
    bf::SetStageId(base, 65);
    unsigned n = 0;
    for (const Unit& u : side0) {
        game.butais[static_cast<std::size_t>(u.id)].id = static_cast<std::uint16_t>(u.id);
        game.butais[static_cast<std::size_t>(u.id)].heikaId = static_cast<std::uint8_t>(u.heika);
        game.butais[static_cast<std::size_t>(u.id)].troops = static_cast<std::uint16_t>(u.troops);
        base.butaiId[0][n++] = static_cast<std::int16_t>(u.id);
    }
    n = 0;
    for (const Unit& u : side1) {
        game.butais[static_cast<std::size_t>(u.id)].id = static_cast<std::uint16_t>(u.id);
        game.butais[static_cast<std::size_t>(u.id)].heikaId = static_cast<std::uint8_t>(u.heika);
        game.butais[static_cast<std::size_t>(u.id)].troops = static_cast<std::uint16_t>(u.troops);
        base.butaiId[1][n++] = static_cast<std::int16_t>(u.id);
    }
    field->BuildUnitOrder();
    std::vector<int> order;
    for (const SBattleUnitEntry& e : field->unitOrder) order.push_back(e.unit->id);
    EXPECT_EQ(order, (std::vector<int>{201, 300, 202, 301, 200, 203}));
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

// Runs the whole path from two marches to a battle, without calling the set-up directly: the
// hourly update has to notice the meeting and open the battlefield.
TEST_F(BattleSetUpTest, TwoHostileArmiesThatMeetEndInBattleAimedAtEachOther) {
    CGunzeiFunc* a = Launch(1, 0, 0, STargetRef::Place(GetPlaceFunc(1)));
    CGunzeiFunc* b = Launch(2, 1, 1, STargetRef::Place(GetPlaceFunc(0)));
    CBattlefieldManager& manager = GetBattlefieldManager();
    // Stops at the first battle. The limit of 60 hours keeps a meeting that does not happen from
    // looping forever; the check below then fails.
    for (int hour = 0; hour < 60 && manager.GetActiveCount() == 0; ++hour) UpdateMapArmiesHourly();
    ASSERT_EQ(manager.GetActiveCount(), 1);
    CBattlefield* field = manager.GetFirstActive();
    // The march's states stay below the engagement and the battle.
    for (const CGunzeiFunc* army : {a, b}) {
        const std::vector<int> states = States(army);
        // The size is checked first, because the lines below take the first state and the last
        // two. The list runs from the bottom of the stack to the top, so 8, the engagement, lies
        // under 13, the battle.
        ASSERT_GE(states.size(), 3u);
        EXPECT_EQ(states.front(), 1);
        EXPECT_EQ(std::vector<int>(states.end() - 2, states.end()), (std::vector<int>{8, 13}));
    }
    EXPECT_EQ(a->GetCurrentStateTarget().GetArmy(), b);
    EXPECT_EQ(b->GetCurrentStateTarget().GetArmy(), a);
    EXPECT_EQ(field->CountButai(), 2);
    EXPECT_EQ(field->flags & CBattlefield::kFlagArmed, 0u) << "not fought before a loop pass arms it";
}

}  // namespace
}  // namespace zorel::test
