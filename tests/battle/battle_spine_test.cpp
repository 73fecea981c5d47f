// A battle's start, its units' passes of every frame, its end, and its result.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>

#include "app/field_operate.h"
#include "app/frame.h"
#include "app/frame_stack.h"
#include "battle/ai/unit_ai.h"
#include "battle/ai/unit_morale.h"
#include "battle/battle_camps.h"
#include "battle/battle_end.h"
#include "battle/battle_layout_setup.h"
#include "battle/battle_result.h"
#include "battle/battle_setup.h"
#include "battle/order_queue.h"
#include "battle/unit_passes.h"
#include "battle/war_field.h"
#include "data/bushou.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "tests/battle/battle_stage_fixture.h"

namespace zorel::test {
namespace {

// Sets up the starting point for tests of battle set-up and of the passes run each frame: twenty
// cleared and numbered records and two filled battleHouseKinds entries. The helpers put armies on
// a battlefield; the tests then call SetupStage or a single pass and look at the records, the unit
// table and the SWarStartState.
class BattleSpineTest : public BattleStageTest {
protected:
    void SetUp() override {
        BattleStageTest::SetUp();
        ResetWarMinimapMarkers();
        CGame& game = world_.Game();
        game.battleHouseKinds[0].value = 5000;
        game.battleHouseKinds[0].level = 4;
        game.battleHouseKinds[1].value = 3000;
        game.battleHouseKinds[1].level = 2;
        for (int i = 0; i < 20; ++i) {
            // Clear comes before the id, so every record keeps its slot number while naming no
            // unit.
            game.battleButais[static_cast<std::size_t>(i)].Clear();
            game.battleButais[static_cast<std::size_t>(i)].id = static_cast<std::uint16_t>(i);
        }
    }
    // A battlefield over the battle base with the armies of two joined units as its sides.
    CBattlefield* OpenField(int army0, int army1) {
        CBattlefield* field = GetBattlefieldManager().OpenBattlefield(kBase);
        if (field == nullptr) return nullptr;
        for (int side = 0; side < 2; ++side) {
            CGunzeiFunc* army = GetGunzeiFunc(static_cast<std::uint32_t>(side == 0 ? army0 : army1));
            army->flags |= gunzei_flag::kActive;
            (void)field->AddMember(army, side);
        }
        // Set-up finds the battle's base through this registered field. Tests that do not open one
        // are deliberately checking the behaviour without it.
        GetBattlefieldManager().SetWarBattlefield(field);
        return field;
    }
    // The player's Cao (unit 106, 5000 men, side 0) against Liu (unit 102, 8000 men), each his
    // side's commander, on a battlefield between the two main camps.
    CBattlefield* OpenCaoAgainstLiu() {
        PlaceCamp(0, 2000.0f, 2000.0f);
        PlaceCamp(1, 40000.0f, 40000.0f);
        world_.SetPlayer(W::kCao);
        SetCommander(0, W::kCao);
        SetCommander(1, W::kLiu);
        // The join indices 6 and 2 are neither in order nor the first free ones. A set-up that
        // handed out new slots instead of keeping them would therefore be noticed.
        Join(6, W::kCao, 0, 0.0f, 0.0f, 5000);
        Join(2, W::kLiu, 1, 0.0f, 0.0f, 8000);
        return OpenField(106, 102);
    }
    void TearDown() override {
        // The pointer is cleared even in tests that opened no field, and before the base fixture
        // goes away.
        GetBattlefieldManager().SetWarBattlefield(nullptr);
        BattleStageTest::TearDown();
    }
    void SetTime(int t) { battle_field::SetBattleTime(world_.Game().battle, t); }
    // The table has a fixed number of places and unused ones are null, so the units on the field
    // have to be counted.
    [[nodiscard]] int TableSize() const {
        int n = 0;
        for (const CWarUnit* u : *GetWarUnitTable())
            if (u != nullptr) ++n;
        return n;
    }
};

// ---- the layout ----

TEST_F(BattleSpineTest, ANewBattleOnTheSameBaseKeepsTheSlotsOfItsUnits) {
    CBattlefield* field = OpenCaoAgainstLiu();
    ASSERT_NE(field, nullptr);
    // The battle units leave the table; their records keep naming their units.
    SetWarFieldPresent(false);
    // Taking the war field away and bringing it back empties the unit table, while the records in
    // the game data survive and still name armies 106 and 102.
    SetWarFieldPresent(true);
    SWarStartState start;
    // The last argument tells a resumed battle from a new one; false asks for a new one, with
    // start cut-in and deployment.
    SetupStage(start, BattleStages::kField, false);
    ASSERT_NE(FindWarUnitByButaiId(106), nullptr);
    ASSERT_NE(FindWarUnitByButaiId(102), nullptr);
    EXPECT_EQ(battle_butai_field::GetIndex(*FindWarUnitByButaiId(106)->record), 6);
    EXPECT_EQ(battle_butai_field::GetIndex(*FindWarUnitByButaiId(102)->record), 2);
    EXPECT_EQ(FindWarUnitByButaiId(102)->side, 1);
    // Liu's 8000 men are the most on the field, and the reference is limited to 3000. The start
    // troops checked next keep the full figures.
    EXPECT_EQ(start.strengthRef, 3000) << "the largest troops capped at 3000";
    EXPECT_EQ(battle_base_field::GetStartTroops(Base(), 0), 5000);
    EXPECT_EQ(battle_base_field::GetStartTroops(Base(), 1), 8000);
    EXPECT_EQ(GetCampState(0), 1);
    EXPECT_EQ(GetCampState(1), 2);
    EXPECT_EQ(GetCampState(4), -1) << "a camp without a stage object is none";
    EXPECT_EQ(battle_field::GetWinnerSide(world_.Game().battle), -1);
    // A new battle has its count running and its start not yet shown; the resumed battle tested
    // further down has exactly the reverse.
    EXPECT_EQ(start.counting, 1);
    EXPECT_EQ(start.startShown, 0);
    // These are record indices, not army ids: 6 for the unit of kCao and 2 for that of kLiu.
    EXPECT_EQ(start.commanderUnit[0], 6);
    EXPECT_EQ(start.commanderUnit[1], 2);
    // The units stand at their main camps, moved off the camp's square (no deployment: the
    // player commands side 0 on a field stage, so he deploys).
    EXPECT_EQ(start.deployPhase, 1);
    field->Release();
}

// A new battle's outer camps that the stage has objects for start as its record gives them: held
// by its side, or fallen; one the record gives no holder keeps its state, a fallen one stays
// fallen, and one without an object is none.
TEST_F(BattleSpineTest, ANewBattlesOuterCampsTakeTheStagesStartHolders) {
    // Each row gives a camp's state before the battle, the start holder in the stage record and
    // the state expected after set-up. A start value of -1 leaves the state alone, and a camp
    // already at 3 ignores the value.
    struct Case {
        int camp;
        int before;
        int start;
        int after;
    };
    const Case cases[] = {
        {2, 0, 1, 1},   // the defenders' camp
        {3, 0, 2, 2},   // the besiegers'
        {5, 3, 1, 3},   // fallen before the battle stays fallen
        {6, 0, -1, 0},  // no start holder in the record
        {7, 0, 3, 3},   // starts fallen
    };
    CBattlefield* field = OpenCaoAgainstLiu();
    ASSERT_NE(field, nullptr);
    CBattleStage& stage = world_.Game().battleStages[BattleStages::kField];
    for (const Case& c : cases) {
        // The camps are spread along x, from 14000 for camp 2 to 24000 for camp 7, so no two share
        // a place.
        PlaceCamp(c.camp, 10000.0f + 2000.0f * static_cast<float>(c.camp), 9000.0f, c.before);
        battle_stage_field::SetCampStart(stage, static_cast<unsigned>(c.camp), c.start);
    }
    // Camp 4 receives a start holder but is never placed, so the stage has no object for it.
    battle_stage_field::SetCampStart(stage, 4, 1);
    SWarStartState start;
    SetupStage(start, BattleStages::kField, false);
    for (const Case& c : cases) EXPECT_EQ(GetCampState(c.camp), c.after) << "camp " << c.camp;
    EXPECT_EQ(GetCampState(4), -1) << "a camp the stage has no object for is none, whatever its record gives";
    field->Release();
}

// A battle that has gone on on the map for days starts joined; one the player left in battle mode
// before (a last-fought day) starts again where it stood, placing only the units come since.
TEST_F(BattleSpineTest, ABattleLeftInBattleModeBeforeStartsReEnteredElseJoined) {
    CBattlefield* field = OpenCaoAgainstLiu();
    ASSERT_NE(field, nullptr);
    world_.Game().state.dayCount = 40;
    // The battle began on day 30 and today is day 40, so in both cases it is no longer new. Only
    // the last-fought day, 0 for never or 35, separates joined from re-entered.
    battle_base_field::SetStartDay(Base(), 30);
    const struct {
        int lastFought;
        int joined;
        int reentered;
    } cases[] = {{0, 1, 0}, {35, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastFought);
        battle_base_field::SetLastFought(Base(), c.lastFought, 0);
        // The field is rebuilt for each case, so the second set-up does not find the units left by
        // the first.
        SetWarFieldPresent(false);
        SetWarFieldPresent(true);
        SWarStartState start;
        SetupStage(start, BattleStages::kField, false);
        EXPECT_EQ(start.joined, c.joined);
        EXPECT_EQ(start.reentered, c.reentered);
    }
    field->Release();
}

// Runs the set-up twice against a record naming another base: first without a battlefield, when
// nothing is cleared, then with one over kBase, when the differing base makes every old record
// invalid.
TEST_F(BattleSpineTest, ANewBattleOnAnotherBaseClearsTheUnitRecords) {
    Join(3, W::kCao, 0, 100.0f, 100.0f);
    CGame& game = world_.Game();
    battle_field::SetBattleBaseId(game.battle, kBase + 1);
    SetWarFieldPresent(false);
    SetWarFieldPresent(true);
    SWarStartState start;
    // Without a battlefield the battle record's base is the battle's: the records stay.
    SetupStage(start, BattleStages::kField, false);
    EXPECT_EQ(battle_field::GetBattleBaseId(game.battle), kBase + 1);
    Join(4, W::kLiu, 1, 100.0f, 100.0f);
    // The field lies over kBase while the battle record still says kBase + 1. That mismatch is
    // what triggers the clearing.
    CBattlefield* field = OpenField(103, 104);
    ASSERT_NE(field, nullptr);
    SetWarFieldPresent(false);
    SetWarFieldPresent(true);
    // A leftover of the old battle, naming an army that is not on the new field.
    game.battleButais[15].butaiId = 400;
    SetupStage(start, BattleStages::kField, false);
    EXPECT_EQ(battle_field::GetBattleBaseId(game.battle), kBase);
    EXPECT_EQ(battle_butai_field::GetButaiId(game.battleButais[15]), -1) << "a record of the old base is cleared";
    ASSERT_NE(FindWarUnitByButaiId(103), nullptr);
    // Army 103 had record 3 before. After the clearing it is placed like any newcomer and receives
    // record 0.
    EXPECT_EQ(battle_butai_field::GetIndex(*FindWarUnitByButaiId(103)->record), 0) << "a newcomer takes the first free slot";
    field->Release();
}

TEST_F(BattleSpineTest, AResumedBattleRestoresItsUnitsWithoutCutInOrDeployment) {
    PlaceCamp(0, 2000.0f, 2000.0f);
    PlaceCamp(1, 40000.0f, 40000.0f);
    world_.SetPlayer(W::kCao);
    SetCommander(0, W::kCao);
    // One unit has a real position and the other stands at 0, 0, which counts as never placed. The
    // resumed battle must keep the first and move the second to its main camp.
    Join(5, W::kCao, 0, 9000.0f, 9000.0f);
    Join(8, W::kLiu, 1, 0.0f, 0.0f);
    // A time other than 0 shows whether resuming restarts the clock.
    SetTime(600);
    SetWarFieldPresent(false);
    SetWarFieldPresent(true);
    SWarStartState start;
    SetupStage(start, BattleStages::kField, true);
    // No battlefield is open here, so both units come back from their records alone.
    EXPECT_EQ(TableSize(), 2);
    ASSERT_NE(FindWarUnitByButaiId(108), nullptr);
    EXPECT_EQ(FindWarUnitByButaiId(108)->side, 1);
    float p[3];
    GetWarUnitRecordPosition(FindWarUnitByButaiId(108), p);
    EXPECT_FLOAT_EQ(p[0], 40000.0f) << "a unit never placed goes to its main camp";
    GetWarUnitRecordPosition(FindWarUnitByButaiId(105), p);
    EXPECT_FLOAT_EQ(p[0], 9000.0f);
    // No deployment, the start marked as shown, the layers visible and no count: the battle picks
    // up in the middle instead of opening again.
    EXPECT_EQ(start.deployPhase, 0);
    EXPECT_EQ(start.startShown, 1);
    EXPECT_EQ(start.showLayers, 1);
    EXPECT_EQ(start.counting, 0);
    EXPECT_EQ(battle_field::GetBattleTime(world_.Game().battle), 600) << "the battle time goes on";
}

TEST_F(BattleSpineTest, AResumedBattleAtTimeZeroWithAnEmptyUnitStillFinishesItsSetUp) {
    Join(1, W::kCao, 0, 1000.0f, 1000.0f);
    Join(2, W::kLiu, 1, 3000.0f, 1000.0f);
    SetTime(0);
    SetWarFieldPresent(false);
    SetWarFieldPresent(true);
    SWarStartState start;
    SetupStage(start, BattleStages::kField, true);
    ASSERT_EQ(TableSize(), 2);
    world_.Game().butais[101].troops = 0;
    // The start state is reset before the second call, so the flags checked below were set by the
    // run with the empty unit and not left over from the first.
    start = SWarStartState{};
    SetupStage(start, BattleStages::kField, true);
    EXPECT_EQ(start.startShown, 1) << "the resumed battle shows no start cut-in";
    EXPECT_EQ(start.showLayers, 1);
    EXPECT_EQ(start.encounterTalksPending, 0);
}

TEST_F(BattleSpineTest, StrengthReferenceOnKind27IsFixed) {
    UseStage(BattleStages::kKind27);
    // The only unit has 200 men, which shows that the reference of 5000 does not come from the
    // troops on this stage.
    Join(1, W::kCao, 0, 1000.0f, 1000.0f, 200);
    SWarStartState start;
    SetupStage(start, BattleStages::kKind27, true);
    EXPECT_EQ(start.strengthRef, 5000);
}

// ---- the set-up ----

TEST_F(BattleSpineTest, TheSameBaseAndStageAlwaysDrawTheSameWind) {
    // The base's value is fixed because the wind is expected to depend on the base and the stage
    // and on nothing that changes between draws.
    Base().value = 12;
    DrawBattleWind(BattleStages::kField);
    const int direction = battle_field::GetWindDirection(world_.Game().battle);
    const int level = battle_field::GetWindLevel(world_.Game().battle);
    for (int n = 0; n < 3; ++n) {
        // The stored wind is overwritten before each draw; otherwise a draw that did nothing would
        // also appear to give the same wind.
        battle_field::SetWind(world_.Game().battle, 0, 0);
        DrawBattleWind(BattleStages::kField);
        EXPECT_EQ(battle_field::GetWindDirection(world_.Game().battle), direction);
        EXPECT_EQ(battle_field::GetWindLevel(world_.Game().battle), level);
    }
    // Off kind 27 the level is either 1 or 3, and the direction is one of 16 values, 0 to 15.
    EXPECT_TRUE(level == 1 || level == 3);
    EXPECT_LT(direction, 16);
    DrawBattleWind(BattleStages::kKind27);
    EXPECT_EQ(battle_field::GetWindLevel(world_.Game().battle), 1) << "kind 27 always blows at level 1";
}

// Rams are assigned one after another, with the flags marking parts already taken. Parts at
// durability 0 are passed over although they are the lowest: with 300, 200, 0, 0 the first ram
// gets part 1, the second part 0 and a third gets -1.
TEST_F(BattleSpineTest, TheRamGoesToTheWeakestIntactGatePart) {
    const struct {
        const char* name;
        std::array<bool, 4> used;
        std::array<int, 4> durability;
        int part;
    } cases[] = {
        {"the lowest durability", {false, false, false, false}, {300, 200, 0, 0}, 1},
        {"the second ram takes the other part", {false, true, false, false}, {300, 200, 0, 0}, 0},
        {"a third finds none", {true, true, false, false}, {300, 200, 0, 0}, -1},
        {"ties take the lower part", {false, false, false, false}, {400, 400, 400, 0}, 0},
        {"above 5000 counts as none", {false, false, false, false}, {5001, 0, 0, 0}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseRamGatePart(c.used, c.durability), c.part);
    }
}

TEST_F(BattleSpineTest, FieldWeaponsNeverGoToCampZero) {
    PlaceCamp(0, 2000.0f, 2000.0f, 1);
    PlaceCamp(1, 40000.0f, 40000.0f, 2);
    PlaceCamp(3, 20000.0f, 20000.0f, 1);
    // Camp 0 has the least durability of the three by far, 100 against 1000 and 2000, so the
    // choice of the weakest camp lands on it each time.
    Base().SetTaikyuu(0, 100);
    Base().SetTaikyuu(1, 2000);
    Base().SetTaikyuu(3, 1000);
    CGame& game = world_.Game();
    game.heikas[20].valueA = 700;
    // Two volley weapons of side 0 at equal durability, and one of side 1.
    battle_base_field::SetHeikiKind(Base(), 0, 3, 20);
    battle_base_field::SetHeikiDurability(Base(), 0, 3, 40);
    // Slot 2 of side 1 is entry 12 and slot 3 of side 0 is entry 3. The two are equally strong, so
    // entry order decides which is ranked first.
    battle_base_field::SetHeikiKind(Base(), 1, 2, 20);
    battle_base_field::SetHeikiDurability(Base(), 1, 2, 40);
    battle_base_field::SetHeikiKind(Base(), 0, 12, 20);   // entry 22: never ranked
    battle_base_field::SetHeikiDurability(Base(), 0, 12, 90);
    SWarStartState start;
    // Weapons are placed only when the battle starts late; with this flag at 0 BuildWarField would
    // leave them alone and the test would show nothing.
    start.joined = 1;
    std::array<bool, 8> used{};
    // Asked with no camp marked as used, before the field is built, to confirm the assumption the
    // rest of the test stands on.
    EXPECT_EQ(ChooseFieldWeaponCamp(used), 0) << "camp 0 is the weakest";
    BuildWarField(start);
    // Camp 0 is the weakest: the first ranked weapon (entry 3) keeps its slot and no position;
    // so does the next (entry 12), camp 0 still being free and weakest.
    float p[4];
    // A coordinate of 0 means the weapon was given no place. The slot keeps its kind, so being
    // unplaced does not cost the side its weapon.
    GetWarGroupPosition(3, p);
    EXPECT_FLOAT_EQ(p[0], 0.0f);
    EXPECT_EQ(battle_base_field::GetHeikiKind(Base(), 0, 3), 20) << "the slot stays";
    GetWarGroupPosition(22, p);
    EXPECT_FLOAT_EQ(p[0], 0.0f);
    EXPECT_EQ(battle_base_field::GetHeikiKind(Base(), 0, 12), 20);
}

TEST_F(BattleSpineTest, EqualDurabilitiesKeepEntryOrderAndTheWeakestCampsTakeTheWeapons) {
    PlaceCamp(0, 2000.0f, 2000.0f, 1);
    PlaceCamp(1, 60000.0f, 60000.0f, 2);
    PlaceCamp(3, 20000.0f, 20000.0f, 1);
    PlaceCamp(5, 40000.0f, 10000.0f, 2);
    world_.Game().battleHouseKinds[1].value = 5000;
    Base().SetTaikyuu(0, 5000);
    Base().SetTaikyuu(1, 5000);
    // Camps 3 and 5 are the weakest, with 1000 and 2000 against 5000 at both main camps. They go
    // to the first two weapons, and each camp is used once.
    Base().SetTaikyuu(3, 1000);
    Base().SetTaikyuu(5, 2000);
    world_.Game().heikas[20].valueA = 700;
    const struct {
        int side;
        // The third weapon has 30 against 40 and is therefore ranked last. By then only the main
        // camps remain, camp 0 is chosen, and that choice leaves the weapon unplaced.
        unsigned slot;
        int durability;
    } weapons[] = {{0, 3, 40}, {1, 2, 40}, {0, 5, 30}};
    for (const auto& w : weapons) {
        battle_base_field::SetHeikiKind(Base(), w.side, w.slot, 20);
        battle_base_field::SetHeikiDurability(Base(), w.side, w.slot, w.durability);
    }
    SWarStartState start;
    start.joined = 1;
    BuildWarField(start);
    const struct {
        const char* name;
        unsigned entry;
        float x;
        float z;
    } placed[] = {{"entry 3, ranked first, at the weakest camp", 3, 20000.0f, 20000.0f},
                  {"entry 12, as strong, next", 12, 40000.0f, 10000.0f}};
    for (const auto& c : placed) {
        SCOPED_TRACE(c.name);
        float p[4];
        GetWarGroupPosition(c.entry, p);
        // The weapon stands near its camp and not exactly on it, so each axis is allowed 1000 of
        // distance.
        EXPECT_LT(std::fabs(p[0] - c.x), 1000.0f);
        EXPECT_LT(std::fabs(p[2] - c.z), 1000.0f);
    }
    EXPECT_EQ(world_.Game().battle.entries[12].owner, 1);
    // The maximum is taken from valueA of the weapon's kind, 700, while the 40 it has left is not
    // refilled.
    EXPECT_EQ(battle_base_field::GetHeikiMaxDurability(Base(), 1, 2), 700) << "the kind's durability";
    EXPECT_EQ(battle_base_field::GetHeikiDurability(Base(), 1, 2), 40) << "the current one stays";
    float p[4];
    GetWarGroupPosition(5, p);
    EXPECT_FLOAT_EQ(p[0], 0.0f) << "the third finds camp 0 weakest and stays unplaced";
}

TEST_F(BattleSpineTest, AWallRampOnAFieldStageIsCleared) {
    battle_base_field::SetHeikiKind(Base(), 1, 4, 18);
    battle_base_field::SetHeikiDurability(Base(), 1, 4, 500);
    SWarStartState start;
    // The first call runs with joined at 0 and must change nothing. The second, with joined at 1,
    // empties the slot, so both sides of the condition are covered.
    BuildWarField(start);
    EXPECT_EQ(battle_base_field::GetHeikiKind(Base(), 1, 4), 18) << "only a late start places weapons";
    start.joined = 1;
    BuildWarField(start);
    // Kind 39 stands for an empty slot, so kind and durability have to be cleared together.
    EXPECT_EQ(battle_base_field::GetHeikiKind(Base(), 1, 4), 39) << "the slot is emptied";
    EXPECT_EQ(battle_base_field::GetHeikiDurability(Base(), 1, 4), 0);
}

TEST_F(BattleSpineTest, SpreadAndPlaceNearFindFreeSpots) {
    PlaceCamp(0, 2000.0f, 2000.0f, 1);
    PlaceCamp(1, 40000.0f, 40000.0f, 2);
    SetCommander(0, W::kCao);
    Join(0, W::kCao, 0, 20000.0f, 20000.0f);
    // Both units stand on exactly the same spot, so one of them has to move. The commander's unit
    // is tried first to show that it is not the one.
    CWarUnit& other = Join(1, W::kXun, 0, 20000.0f, 20000.0f);
    SpreadUnit(FindWarUnitByIndex(0));
    float p[3];
    GetWarUnitRecordPosition(FindWarUnitByIndex(0), p);
    EXPECT_FLOAT_EQ(p[0], 20000.0f) << "the commander's unit stays";
    SpreadUnit(&other);
    GetWarUnitRecordPosition(&other, p);
    EXPECT_FLOAT_EQ(p[0], 22000.0f) << "the first offset, 2000 along x";
    EXPECT_FLOAT_EQ(p[2], 20000.0f);
    EXPECT_TRUE(IsSpotBlocked(&other, 2000.0f, 2000.0f, 0.0f)) << "inside a camp";
    // Without a unit every spot counts as blocked, even open ground far from both camps.
    EXPECT_TRUE(IsSpotBlocked(nullptr, 9000.0f, 9000.0f, 0.0f));
    // The target is the centre of camp 0, the worst possible spot. The test asks only that the
    // final position lies outside the square, not where exactly.
    PlaceUnitNear(&other, 2000.0f, 0.0f, 2000.0f);
    GetWarUnitRecordPosition(&other, p);
    EXPECT_FALSE(IsPointInCamp(0, p[0], p[2])) << "moved out of the camp's square";
}

// ---- the unit passes ----

TEST_F(BattleSpineTest, AFrameWithoutElapsedTimeSkipsTheTimedSteps) {
    CWarUnit& a = Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    CWarUnit& b = Join(1, W::kLiu, 1, 9000.0f, 1000.0f);
    // Without an order the unit AI gives each unit one to stand by, but only when time passed.
    for (CWarUnit* u : {&a, &b}) battle_order_field::SetKind(*battle_butai_field::GetOrder(*u->record, 0), kAiNone);
    SetTime(20);
    // A value between the extremes makes any update of the fade visible, whichever way it goes.
    GetWarUnitObject(1)->viewFade = 0.5f;
    // All three passes are called with 0 elapsed. Orders and combat cycles must wait for time to
    // pass, while the view test and the formation placement still do their work.
    StepWarUnitsAi(0);
    StepUnitMotion(0);
    SWarUnitPasses passes;
    StepCombatCycle(passes, 0);
    EXPECT_EQ(GetOrderKind(&a, 0), kAiNone);
    EXPECT_NE(GetWarUnitObject(1)->viewFade, 0.5f) << "the view test runs still";
    // The formation placement runs in every frame: it keeps where each unit began it.
    EXPECT_EQ(GetWarUnitObject(1)->previousPosition[0], 9000.0f);
    EXPECT_EQ(passes.combatCycles, 0);
    // The same call with 33 elapsed gives both units their idle order, which proves that only the
    // missing time held it back.
    StepWarUnitsAi(33);
    EXPECT_EQ(GetOrderKind(&a, 0), kAiIdle);
    EXPECT_EQ(GetOrderKind(&b, 0), kAiIdle);
}

TEST_F(BattleSpineTest, OneCombatCyclePerFrameHoweverManyBoundariesItCrosses) {
    world_.SetPlayer(W::kCao);
    CWarUnit& player = Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    CWarUnit& enemy = Join(1, W::kLiu, 1, 9000.0f, 1000.0f);
    (void)player;
    (void)enemy;
    SWarUnitPasses passes;
    // Damage left from earlier, to show that a new cycle begins by clearing it.
    passes.campDamage[2] = 77;
    // The battle time is the end of the frame and the elapsed time leads back to its start. Cycles
    // lie 30 apart: 20 to 95 goes from 0 to 95 / 30 = 3 and counts once, 95 to 100 stays at 3, and
    // 100 to 120 reaches 4 and counts again.
    const struct {
        int time;
        unsigned elapsed;
        int cycles;
        unsigned k;
    } cases[] = {
        {95, 75, 1, 3},   // 20 -> 95 crosses three boundaries
        {100, 5, 1, 3},   // 95 -> 100 crosses none
        {120, 20, 2, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        SetTime(c.time);
        StepCombatCycle(passes, c.elapsed);
        EXPECT_EQ(passes.combatCycles, c.cycles);
        EXPECT_EQ(passes.lastCycle, c.k);
    }
    EXPECT_EQ(passes.campDamage[2], 0) << "the pending damage starts afresh";
}

// The engagements of a tick are kept by the battle root: who was struck by whom, one way.
TEST_F(BattleSpineTest, EveryAttackerOfATickIsEnteredAgainstTheUnitItStruck) {
    CWarUnit& struck = Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    CWarUnit& attacker = Join(3, W::kLiu, 1, 1400.0f, 1000.0f);
    // The table is zeroed first, so each entry checked below was written by this tick.
    GetWarField()->engagements = {};
    struck.attackers[1].unit = &attacker;
    // Each unit enters only those listed among its own attackers. Both are asked, to show that the
    // attacker, with nobody listed, adds nothing in the other direction.
    struck.RecordEngagements();
    attacker.RecordEngagements();
    // The first index is the record of the unit struck and the second that of its attacker, here 0
    // and 3.
    EXPECT_EQ(GetWarField()->engagements[0][3], 1);
    EXPECT_EQ(GetWarField()->engagements[3][0], 0) << "the attacker was not struck";
}

TEST_F(BattleSpineTest, AUnitsRadiusIsItsFormationRowsAtItsKindsSpacingCappedOutsideKind27) {
    // Radius = spacing of the troop kind x formation rows x sqrt(2) / 2: 7 live sub-units stand in
    // 3 rows, 48 in 6; a kind of 500 spacing (250 on ships) outgrows the cap off kind 27 only.
    const struct {
        int kind;
        int live;
        bool kind27;
        float radius;
    } cases[] = {
        {0, 7, false, 120.0f * 3 * 0.70710678f},
        {0, 1, false, 120.0f * 1 * 0.70710678f},
        {0, 48, false, 120.0f * 6 * 0.70710678f},
        {22, 48, false, kWarUnitRadiusCap},
        {22, 48, true, 250.0f * 6 * 0.70710678f},
    };
    CWarUnit& unit = Join(0, W::kCao, 0, 1000.0f, 1000.0f, 30000);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.live << " " << c.kind27);
        UseStage(c.kind27 ? BattleStages::kKind27 : BattleStages::kField);
        CButai& butai = world_.Game().butais[100];
        // The troop kind is written to both fields, so they agree for the radius whichever of them
        // is read.
        butai.heikaId = static_cast<std::uint8_t>(c.kind);
        butai.kindId3 = static_cast<std::uint8_t>(c.kind);
        // Both counts are set alike, as if no sub-unit had been lost; the rows of the formation
        // follow from the live ones.
        unit.subUnitCount = c.live;
        unit.liveSubUnitCount = c.live;
        UpdateUnitRadii();
        // For 7 sub-units of kind 0 this is 120 * 3 * 0.7071, about 254.56. Kind 22 with 48
        // reaches 250 * 6 * 0.7071, about 1060.66, and keeps it on kind 27 only.
        EXPECT_NEAR(unit.radius, c.radius, 0.01f);
    }
}

TEST_F(BattleSpineTest, AUnitWithoutTroopsCountsAsALossOnceAndLeavesTheTable) {
    SetCommander(1, W::kLiu);
    Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    CWarUnit& a = Join(1, W::kLiu, 1, 9000.0f, 1000.0f);
    CWarUnit& b = Join(2, W::kGuan, 1, 9000.0f, 5000.0f);
    Join(3, W::kZhang, 1, 9000.0f, 9000.0f);
    world_.Game().butais[101].troops = 0;   // the commander's unit
    world_.Game().butais[102].troops = 0;
    SWarUnitPasses passes;
    // Two units of side 1 are empty at once, the commander's among them, so a single pass has to
    // handle both kinds of loss.
    StepUnitLosses(passes, 30);
    // The pass only marks the units for removal. They stay in the table until RemoveLeftUnits, so
    // the other passes of the frame can still find them.
    EXPECT_EQ(a.removal, 1);
    EXPECT_EQ(b.removal, 1);
    EXPECT_EQ(GetWarMinimapMarkerCount(), 2);
    const CBattleButai& survivor = world_.Game().battleButais[3];
    EXPECT_EQ(survivor.GetThirdCount(), 10000 - 3000 - 1000) << "both the commander-lost and the loss status";
    // The status entries may be in any order, so all ten are searched for the kinds 0 and 1.
    bool kinds[2] = {false, false};
    for (unsigned n = 0; n < 10; ++n) {
        const int k = battle_butai_field::GetStatusKind(survivor, n);
        if (k == 0 || k == 1) kinds[k] = true;
    }
    EXPECT_TRUE(kinds[0] && kinds[1]);
    EXPECT_EQ(world_.Game().battleButais[0].GetThirdCount(), 10000) << "the other side loses nothing";
    RemoveLeftUnits();
    EXPECT_EQ(TableSize(), 2);
    // Unit 3 moves up into place 1, so a place in the table is no lasting name for a unit; the
    // record index is.
    EXPECT_EQ((*GetWarUnitTable())[1], FindWarUnitByIndex(3)) << "the table closes up";
}

// The commander's loss costs every unit of his side 3000 morale, the loss of another unit 1000: a
// survivor left without morale by the shock breaks and routs, one with a point more stands.
TEST_F(BattleSpineTest, AShockThatTakesTheLastMoraleRoutsTheUnit) {
    // Each kind of shock is tried with morale equal to the loss and with one point more. With 3000
    // against a shock of 3000 nothing is left and the unit routs; with 3001 it keeps 1 and stands.
    const struct {
        bool commander;
        int morale;
        bool routs;
    } cases[] = {
        {true, kWarCommanderLostShock, true},
        {true, kWarCommanderLostShock + 1, false},
        {false, kWarUnitLostShock, true},
        {false, kWarUnitLostShock + 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.commander << " " << c.morale);
        // The table and the unit objects are emptied in each round, because all four cases join
        // the same units in the same world.
        GetWarField()->units.fill(nullptr);
        for (int i = 0; i < 4; ++i) GetWarUnitObject(i)->Reset();
        SetCommander(1, W::kLiu);
        Join(0, W::kCao, 0, 1000.0f, 1000.0f);
        Join(1, W::kLiu, 1, 9000.0f, 1000.0f);
        Join(2, W::kGuan, 1, 9000.0f, 5000.0f);
        CWarUnit& survivor = Join(3, W::kZhang, 1, 9000.0f, 9000.0f);
        // Army 101 belongs to the side's commander and 102 to another officer, so this choice
        // decides which of the two shocks strikes.
        world_.Game().butais[c.commander ? 101 : 102].troops = 0;
        // The morale is written after Join, so the value of the case replaces the one the unit
        // joined with.
        world_.Game().butais[103].thirdCount = static_cast<std::uint16_t>(c.morale);
        SWarUnitPasses passes;
        StepUnitLosses(passes, 30);
        EXPECT_EQ(battle_butai_field::GetRoutTimer(*survivor.record), c.routs ? kWarRoutFrames : 0);
        EXPECT_EQ(survivor.record->GetThirdCount(), c.routs ? 0 : 1);
    }
}

TEST_F(BattleSpineTest, InOneBattleFrameAUnitWithoutTroopsLeavesTheTable) {
    Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    Join(1, W::kLiu, 1, 9000.0f, 1000.0f);
    Join(2, W::kGuan, 1, 9000.0f, 5000.0f);
    world_.Game().butais[102].troops = 0;
    const int loop = StrategyLoopMode;
    // The loop running, no message showing, the start already shown and no winner: with these the
    // frame can run through to its last step instead of stopping early.
    StrategyLoopMode = kLoopRun;
    GetActiveFrame().message.SetVisible(false);
    GetWarField()->startShown = 1;
    battle_field::SetWinnerSide(world_.Game().battle, -1);
    SetTime(10);
    // The hook is a lambda without captures, so the variable it writes must be static. The
    // separate assignment resets it when the test is run more than once in a process.
    static int lastStep = 0;
    lastStep = 0;
    SetWarFieldStepHook([](int step) { lastStep = step; });
    (void)UpdateWarField(25);
    // The hook is removed at once, so the second frame below and later tests do not write to it.
    SetWarFieldStepHook(nullptr);
    EXPECT_EQ(lastStep, 27) << "the frame runs every step";
    EXPECT_EQ(TableSize(), 2) << "counted, taken off the field and out of the table in the frame";
    EXPECT_EQ(GetWarMinimapMarkerCount(), 1);
    EXPECT_EQ(GetWarUnitObject(2)->record, nullptr) << "released once out of the table";
    EXPECT_EQ(battle_butai_field::GetFieldState(world_.Game().battleButais[2]), 2);
    // The clock moves on by the elapsed time passed in: 10 + 25 = 35.
    EXPECT_EQ(battle_field::GetBattleTime(world_.Game().battle), 35);
    (void)UpdateWarField(1);
    EXPECT_EQ(GetWarMinimapMarkerCount(), 1) << "the next frame no longer sees it";
    // The loop mode is global and goes back to the value it had before the test.
    StrategyLoopMode = loop;
}

}  // namespace
}  // namespace zorel::test
