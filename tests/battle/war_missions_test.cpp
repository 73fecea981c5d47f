// The battle missions: when the first and later offers come, who gives a mission, its deadline,
// what a success pays, the failure tests of the kinds, the kinds that exclude each other, a record
// with a kind the table does not hold, and the events that end missions.
#include "battle/ai/war_missions.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>

#include "battle/battle_camps.h"
#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/screen/mission_info.h"
#include "battle/war_field.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/bushou.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "stage/battle_cells.h"
#include "tests/battle/siege_fixture.h"
#include "tests/battle/war_grid_fixture.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

// The mission window's results: achieved ones counted.
int g_missionsAchieved = 0;
// Handed to the mission window as a plain function pointer, which cannot carry the fixture; that
// is why the count is kept in a global that SetUp puts back to 0. Result 1 counts as achieved.
void CountMissionResult(int mission, int result) {
    (void)mission;
    g_missionsAchieved += result == 1 ? 1 : 0;
}

// Xun (the player's officer) and his ruler Cao on side 0, Liu, Guan and Zhang of the other force
// on side 1; the battle root has started the battle.
class WarMissionTest : public WarGridTest {
protected:
    // One test calls TearDown and SetUp again by hand between its cases, so whatever is set here
    // must bear being set up more than once within a test.
    void SetUp() override {
        WarGridTest::SetUp();
        // The battle is fought at a city with four walls and gates.
        UseGateCity(GetGameData(), *GetWarGateManager(), 0, 89);
        StartMessageLog();
        world_.SetPlayer(W::kXun);
        world_.SetDay(100);
        // The first argument is the unit's place in the table; the tests use these numbers as
        // mission targets and for GetWarUnitObject. Unit 0 is the player's, and unit 1 belongs to
        // the ruler who gives the missions.
        Unit(0, W::kXun, 0, 10000.0f, 10000.0f);
        Unit(1, W::kCao, 0, 11000.0f, 10000.0f);
        Unit(2, W::kLiu, 1, 20000.0f, 10000.0f);
        Unit(3, W::kGuan, 1, 21000.0f, 10000.0f);
        Unit(4, W::kZhang, 1, 22000.0f, 10000.0f);
        SetCommander(0, W::kCao);
        SetCommander(1, W::kLiu);
        for (int s = 0; s < kWarMissionSlots; ++s) ClearMissionRecord(s);
        // The clock goes to 0 before State().Reset() because Reset reads it: from clock 30 on it
        // takes the battle for a resumed one and counts the first offer as done.
        SetClock(0);
        ASSERT_NE(GetWarMissionState(), nullptr);
        ASSERT_TRUE(State().Reset());
        // With the start requested, the start clock no longer follows the battle clock, so tests
        // can move the clock and measure from a fixed start.
        GetWarField()->startCutInRequested = 1;
        g_missionsAchieved = 0;
        CBattlePutSimplifiedNinmuInfoManager::SetWatcher(&CountMissionResult);
    }
    void TearDown() override {
        // The watcher is set through the class, not on an object of this fixture, so it would
        // outlast the test if it were not taken off here.
        CBattlePutSimplifiedNinmuInfoManager::SetWatcher(nullptr);
        StopMessageLog();
        WarGridTest::TearDown();
    }
    static CWarMissionState& State() { return *GetWarMissionState(); }
    static void SetClock(int clock) { battle_field::SetBattleTime(GetBattleRecord(), clock); }
    static int Day() { return GetGameData().GetDayCount(); }
    // An active mission in the slot.
    static void Give(int slot, int kind, int target = 255, int camp = 255, int giver = -1, int deadline = 1000) {
        // The record is written straight into the slot, replacing what was there, without the
        // offer checks or a handler's start. 255 stands for no unit or camp and -1 for no giver.
        // The default deadline, day 1000, lies far beyond the fixture's day 100, so a mission does
        // not run out unless a test asks for it.
        SWarMission m;
        m.state = MISSION_ACTIVE;
        m.kind = kind;
        m.targetUnit = target;
        m.camp = camp;
        m.giver = giver;
        m.deadlineDay = deadline;
        SetWarMission(slot, m);
    }
    static int StateOf(int slot) { return GetWarMission(slot).state; }
    // The first battle clock from `from` at which the offer's 30 per cent draw passes.
    static int ClockPassing(int key, int from = 1) {
        // The draw depends on the clock, so a passing clock is searched for instead of forcing the
        // result. The battle clock is left at the clock found, and the checks that follow rely on
        // that. Callers must test for -1, returned when 2000 clocks in a row fail.
        for (int c = from; c < from + 2000; ++c) {
            SetClock(c);
            if (PassMissionDraw(key)) return c;
        }
        return -1;
    }
};

TEST_F(WarMissionTest, TheFirstOfferComesThirtyFramesAfterTheStartAndNotOnAResume) {
    GetWarField()->startCutInRequested = 0;
    SetClock(100);
    EXPECT_FALSE(State().ShouldOfferMission(1)) << "before the start the start clock follows the battle clock";
    GetWarField()->startCutInRequested = 1;
    // The start clock stopped at 100 when the start was requested, so the offer is due at 100 + 30
    // = 130 and 129 is one frame short.
    SetClock(129);
    EXPECT_FALSE(State().ShouldOfferMission(1));
    SetClock(130);
    EXPECT_TRUE(State().ShouldOfferMission(1));
    // A resumed battle at clock 30 or later counts its first offer as done.
    SetClock(30);
    ASSERT_TRUE(State().Reset());
    EXPECT_TRUE(IsFirstMissionOfferDone());
    // Clock 61 is 31 frames after the reset, enough for a first offer if one were still open. It
    // crosses no 960 mark either, so no later offer is due.
    SetClock(61);
    EXPECT_FALSE(State().ShouldOfferMission(1));
    // One frame below the limit: a reset at 29 still leaves the first offer open.
    SetClock(29);
    ASSERT_TRUE(State().Reset());
    EXPECT_FALSE(IsFirstMissionOfferDone());
}

TEST_F(WarMissionTest, LaterOffersAreRolledOnlyWhenAStepCrossesA960FrameMark) {
    // With the first offer done, ShouldOfferMission goes by the 960 marks. The last offer clock of
    // 0 makes the waiting time equal to the battle clock.
    SetFirstMissionOfferDone(true);
    SetLastMissionOfferClock(0);
    int passed = 0;
    for (int mark = 960; mark <= 960 * 60; mark += 960) {
        // The argument 10 is the length of the step. A step ending at mark + 5 began at mark - 5
        // and so crossed the mark; the one ending at mark + 20 began at mark + 10 and did not.
        SetClock(mark + 5);
        const int t = mark + 5;
        // The draw is repeated here with the same inputs. The limit grows with the wait: 965 / 60
        // + 5 = 21 at the first mark, 1925 / 60 + 5 = 37 at the second. Since t counts from 0 at
        // every mark, asking must not move the last offer clock.
        const bool expected = SeededRandom(100, 1, mark + 5, 9, t, 0, 0) < t / 60 + 5;
        EXPECT_EQ(State().ShouldOfferMission(10), expected) << mark;
        passed += expected ? 1 : 0;
        SetClock(mark + 20);
        EXPECT_FALSE(State().ShouldOfferMission(10)) << "a step that crossed no mark " << mark;
    }
    // If no draw passed, the comparison above would also hold for a function that always refused.
    EXPECT_GT(passed, 0);
    // With every slot taken there is no room for an offer, whatever the draw says.
    for (int s = 0; s < kWarMissionSlots; ++s) Give(s, MISSION_HOLD_CAMP);
    for (int mark = 960; mark <= 960 * 60; mark += 960) {
        SetClock(mark);
        EXPECT_FALSE(State().ShouldOfferMission(10)) << "three missions run";
    }
}

TEST_F(WarMissionTest, AForceWithOneUnitOnTheFieldGetsNoOffer) {
    // Cao's unit goes over to the other side: Xun's is the only unit of his force on his side.
    GetWarUnitObject(1)->side = 1;
    // Clock 30 is when the first offer falls due for a start at 0, so the refusal comes from the
    // number of units and not from the time.
    SetClock(30);
    EXPECT_FALSE(State().ShouldOfferMission(1));
    // The same rule must hold on the path of the later offers, tried at sixty marks so that an
    // unlucky draw cannot explain the refusals.
    SetFirstMissionOfferDone(true);
    for (int mark = 960; mark <= 960 * 60; mark += 960) {
        SetClock(mark);
        EXPECT_FALSE(State().ShouldOfferMission(10)) << mark;
    }
}

// A unit is of the player's force by its leader's corps, not by the city it was raised in.
TEST_F(WarMissionTest, AUnitIsOfThePlayersForceByItsLeadersCorps) {
    // Both units point the wrong way by city: Cao's is raised in Xinye yet must be listed, while
    // Liu's is raised in Xuchang and stands on side 0 yet must be left out.
    GetWarUnitObject(1)->GetButai()->cityId = W::kXinye;
    CWarUnit* liu = GetWarUnitObject(2);
    liu->side = 0;
    liu->GetButai()->cityId = W::kXuchang;
    std::array<CWarUnit*, 20> list{};
    ASSERT_EQ(ListPlayerForceUnits(list), 2);
    EXPECT_EQ(list[0], GetWarUnitObject(0));
    EXPECT_EQ(list[1], GetWarUnitObject(1));
}

TEST_F(WarMissionTest, EachKindHasItsDeadlineRewardAndMeritGrade) {
    const struct {
        int kind;
        int target;
        // Whether the way to the target is open. A target that cannot be reached gets more days:
        // 30 instead of 15 to defeat a unit, 25 instead of 10 to rout one. Defeat without a target
        // unit keeps 15 even behind the wall, there being no unit to find a way to.
        bool paths;
        int days;
        int reward;
        int grade;
    } cases[] = {
        {MISSION_DEFEAT_UNIT, 2, true, 15, 20, 2},   {MISSION_DEFEAT_UNIT, 2, false, 30, 20, 2},
        {MISSION_DEFEAT_UNIT, 255, false, 15, 20, 2}, {MISSION_TAKE_CAMP, 255, false, 20, 50, 3},
        {MISSION_PINCER_UNIT, 2, false, 10, 10, 1},  {MISSION_HOLD_CAMP, 255, false, 20, 50, 2},
        {MISSION_STRIKE_CAMP, 255, false, 20, 20, 1}, {MISSION_ROUT_UNIT, 2, true, 10, 20, 1},
        {MISSION_ROUT_UNIT, 2, false, 25, 20, 1},    {MISSION_BREAK_GATE, 255, false, 20, 30, 2},
        {MISSION_TAKE_HEADQUARTERS, 255, false, 15, 30, 1}, {MISSION_HOLD_GATE, 255, false, 20, 50, 2},
        {MISSION_HOLD_ALL_CAMPS, 255, false, 20, 50, 3},
    };
    PlaceCamp(0, 5000.0f, 10000.0f, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " paths " << c.paths);
        // A wall across the field between the main camp and the target, or none.
        GetWarGrid()->Release();
        // Open ground is painted as well, since a wall from an earlier case could otherwise
        // remain. The grid is built after the painting so that the path search sees the ground of
        // this case.
        PaintBlock(60, 0, 60, kCells - 1, c.paths ? BattleTerrain::kOpen : BattleTerrain::kWall);
        (void)Build();
        Give(0, c.kind, c.target);
        SetMissionDeadline(0);
        SetMissionReward(0);
        // The deadline is a day of the calendar, not a number of days left: on day 100 a term of
        // 15 days is stored as 115.
        EXPECT_EQ(GetWarMission(0).deadlineDay, Day() + c.days);
        EXPECT_EQ(GetWarMission(0).reward, c.reward);
        EXPECT_EQ(GetMissionMeritGrade(c.kind), c.grade);
    }
}

TEST_F(WarMissionTest, HoldMissionsSucceedOnTheirDayAndTheOthersFailOnIt) {
    const int kinds[] = {MISSION_HOLD_CAMP, MISSION_HOLD_GATE, MISSION_HOLD_ALL_CAMPS, MISSION_DEFEAT_UNIT, MISSION_TAKE_CAMP};
    for (const int kind : kinds) {
        SCOPED_TRACE(kind);
        // The deadline is today, the one day on which holding succeeds and the other kinds run out
        // of time.
        Give(0, kind, 255, 255, -1, Day());
        // Hold missions are completed before the failures are checked. By then they are no longer
        // active, and the failure check must leave a succeeded mission as it is.
        CompleteHoldMissions();
        CheckMissionFailures();
        const bool hold = kind == MISSION_HOLD_CAMP || kind == MISSION_HOLD_GATE || kind == MISSION_HOLD_ALL_CAMPS;
        EXPECT_EQ(StateOf(0), hold ? MISSION_SUCCEEDED : MISSION_FAILED);
    }
}

TEST_F(WarMissionTest, ASuccessPaysMoraleIntimacyAndMeritThenFreesTheSlot) {
    // The third count, the morale paid out below, is emptied for all five units, so whatever they
    // hold afterwards came from the settlement.
    for (int u = 0; u < 5; ++u) GetWarUnitObject(u)->record->SubThirdCount(CBattleButai::kThirdCountMax);
    CBushou& cao = *FindBushou(W::kCao);
    CBushou& xun = *FindBushou(W::kXun);
    const int meritBefore = xun.merit;
    const int intimacyBefore = cao.intimacy[W::kXun];
    Give(1, MISSION_HOLD_CAMP, 255, 3, W::kCao);
    // Give makes active missions only, so the succeeded state and the reward are put into a copy
    // and written back with SetWarMission.
    SWarMission m = GetWarMission(1);
    m.state = MISSION_SUCCEEDED;
    m.reward = 50;
    SetWarMission(1, m);
    // Settling pays and then empties the slot, so a mission cannot be paid twice.
    State().SettleSucceededMissions();
    EXPECT_EQ(GetWarMission(1).state, MISSION_EMPTY);
    for (int u = 0; u < 5; ++u) {
        const int third = GetWarUnitObject(u)->record->GetThirdCount();
        if (u < 2) {
            EXPECT_GT(third, 0) << "the player's side gets reward x 100 " << u;
            // The reward of 50 allows at most 50 x 100 = 5000. The test asks for a gain within
            // that limit, not for an exact sum.
            EXPECT_LE(third, 5000) << u;
        } else {
            EXPECT_EQ(third, 0) << "the other side gets nothing " << u;
        }
    }
    // It is the giver's feeling towards the player that grows, so Cao's entry for Xun is read and
    // not the reverse.
    EXPECT_GT(cao.intimacy[W::kXun], intimacyBefore);
    EXPECT_EQ(xun.merit, meritBefore + 10) << "grade 2 of a hold-camp mission";
    EXPECT_EQ(g_missionsAchieved, 1);
}

// The units' mission marks go with the last mission running: a mission cleared while another is
// active leaves them, the last one cleared takes them off every unit of the table; a settled
// mission still waiting to be cleared keeps none.
TEST_F(WarMissionTest, TheLastMissionClearedTakesTheUnitsMissionMarksWithIt) {
    const struct {
        const char* name;
        int otherState;  // of slot 1, while slot 0 is cleared
        // Whether the marks stay after slot 0 is cleared. Only an active mission keeps them; a
        // slot that is merely filled, with a succeeded or failed mission, does not.
        bool kept;
    } cases[] = {
        {"another mission running", MISSION_ACTIVE, true},
        {"another mission succeeded", MISSION_SUCCEEDED, false},
        {"another mission failed", MISSION_FAILED, false},
        {"no other mission", MISSION_EMPTY, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int s = 0; s < kWarMissionSlots; ++s) ClearMissionRecord(s);
        Give(0, MISSION_DEFEAT_UNIT, 2);
        if (c.otherState != MISSION_EMPTY) {
            Give(1, MISSION_ROUT_UNIT, 3);
            SWarMission m = GetWarMission(1);
            m.state = c.otherState;
            SetWarMission(1, m);
        }
        // Give sets no marks, so they are put on by hand. Unit 2 is the target of the mission
        // being cleared and unit 3 that of the other. While the other mission runs, both stay
        // marked, so clearing is not done unit by unit.
        for (const int u : {2, 3}) battle_butai_field::SetMissionHighlight(*GetWarUnitObject(u)->record, 1);
        ClearWarMission(0);
        EXPECT_EQ(StateOf(0), MISSION_EMPTY);
        for (const int u : {2, 3}) EXPECT_EQ(battle_butai_field::GetMissionHighlight(*GetWarUnitObject(u)->record), c.kept ? 1 : 0) << u;
        EXPECT_EQ(battle_butai_field::GetMissionHighlight(*GetWarUnitObject(0)->record), 0) << "an unmarked unit stays unmarked";
    }
    // The last case left both slots empty; clearing an empty slot must not bring a mark back.
    ClearWarMission(1);
    EXPECT_EQ(battle_butai_field::GetMissionHighlight(*GetWarUnitObject(2)->record), 0);
}

TEST_F(WarMissionTest, EachKindFailsByItsOwnTest) {
    PlaceCamp(3, 15000.0f, 15000.0f, 1);
    PlaceCamp(0, 5000.0f, 10000.0f, 1);
    struct Case {
        const char* what;
        int kind;
        int target;
        // A camp number, or 255 for none. Gate missions use the same field with numbers shifted by
        // 8: 9 here means gate 1.
        int camp;
        // Makes the one change that should end the mission. The lambdas capture nothing, which is
        // what lets them be stored as plain function pointers.
        void (*spoil)(WarMissionTest&);
    };
    const Case cases[] = {
        {"target beaten", MISSION_DEFEAT_UNIT, 2, 255, [](WarMissionTest&) { battle_butai_field::SetFieldState(*GetBattleButaiRecord(2), 2); }},
        {"pincer target went over", MISSION_PINCER_UNIT, 2, 255, [](WarMissionTest&) { GetWarUnitObject(2)->side = 0; }},
        {"rout target beaten", MISSION_ROUT_UNIT, 3, 255, [](WarMissionTest&) { battle_butai_field::SetFieldState(*GetBattleButaiRecord(3), 2); }},
        {"held camp destroyed", MISSION_HOLD_CAMP, 255, 3, [](WarMissionTest&) { (void)LowerCampDurability(3, 1000000); }},
        {"struck camp destroyed", MISSION_STRIKE_CAMP, 255, 3, [](WarMissionTest&) { (void)LowerCampDurability(3, 1000000); }},
        {"headquarters fallen", MISSION_TAKE_HEADQUARTERS, 255, 255, [](WarMissionTest& t) { (void)t; battle_base_field::SetBreakthrough(*GetCurrentBattleBase(), 1); }},
        {"gate destroyed", MISSION_HOLD_GATE, 255, 9, [](WarMissionTest&) { SetGateDurability(GetGameData(), *GetWarGateManager(), 1, 0); }},
        {"own camp lost", MISSION_HOLD_ALL_CAMPS, 255, 255, [](WarMissionTest& t) { (void)t; battle_base_field::SetCampState(*GetCurrentBattleBase(), 0, 2); }},
        {"giver gone", MISSION_TAKE_CAMP, 255, 3, [](WarMissionTest&) { GetWarUnitObject(1)->record->SubTroops(100000); }},
        {"deadline", MISSION_BREAK_GATE, 255, 9, [](WarMissionTest&) { SWarMission m = GetWarMission(0); m.deadlineDay = 0; SetWarMission(0, m); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh battle, since a beaten unit, a broken gate or a giver without
        // troops would otherwise carry over into the next. TearDown comes first so that the calls
        // stay paired with those the test framework makes around the test.
        TearDown();
        SetUp();
        PlaceCamp(3, 15000.0f, 15000.0f, 1);
        PlaceCamp(0, 5000.0f, 10000.0f, 1);
        // The rebuilt battle needs the own camp in its starting state, gate 1 with durability and
        // camp 3 with durability. Without them a mission could fail before its spoil.
        SetStageCampStart(0, 1);
        SetGateDurability(GetGameData(), *GetWarGateManager(), 1, 100);
        Base().SetTaikyuu(3, 5000);
        Give(0, c.kind, c.target, c.camp, W::kCao);
        // This first check must change nothing. It shows that the later failure comes from the
        // spoil and not from the way the case was set up.
        CheckMissionFailures();
        EXPECT_EQ(StateOf(0), MISSION_ACTIVE) << "standing before the spoil";
        c.spoil(*this);
        CheckMissionFailures();
        EXPECT_EQ(StateOf(0), MISSION_FAILED);
        CWarMissionState::SettleFailedMissions();
        EXPECT_EQ(StateOf(0), MISSION_EMPTY);
    }
}

// The giver must stand with troops on the player's side, in any of a unit's three officer places;
// without a unit of the player's the giver is not asked for.
TEST_F(WarMissionTest, TheGiverIsLookedForOnlyWhileThePlayerHasAUnit) {
    const struct {
        const char* what;
        int giver;
        // The last case differs from the third only here: Dian is absent in both, but the
        // wandering player has no unit on the field, so the missing giver does not matter.
        int player;
        int state;
    } cases[] = {
        {"a giver leading a unit of the side", W::kCao, W::kXun, MISSION_ACTIVE},
        {"a giver on the other side", W::kGuan, W::kXun, MISSION_FAILED},
        {"a giver not on the field", W::kDian, W::kXun, MISSION_FAILED},
        {"no giver", -1, W::kXun, MISSION_ACTIVE},
        {"no unit of the player's", W::kDian, W::kWander, MISSION_ACTIVE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world_.SetPlayer(c.player);
        // No camp is named and the default deadline is far off, which leaves the giver as the
        // reason for a failure.
        Give(0, MISSION_TAKE_CAMP, 255, 255, c.giver);
        CheckMissionFailures();
        EXPECT_EQ(StateOf(0), c.state);
        ClearMissionRecord(0);
    }
    world_.SetPlayer(W::kXun);
}

TEST_F(WarMissionTest, AKindTheTableDoesNotHoldFailsAndIsCleared) {
    // Such a kind has no entry of its own to be tested by, so the failure check must fail it
    // outright. Settling then frees the slot, which the record would otherwise occupy for good.
    for (const int kind : {11, 12, 200, 255}) {
        Give(2, kind);
        CheckMissionFailures();
        EXPECT_EQ(StateOf(2), MISSION_FAILED) << kind;
        CWarMissionState::SettleFailedMissions();
        EXPECT_EQ(StateOf(2), MISSION_EMPTY) << kind;
        EXPECT_EQ(GetWarMission(2).kind, MISSION_KIND_NONE);
    }
}

TEST_F(WarMissionTest, MissionsAboutAnEnemyUnitOrAGateExcludeEachOther) {
    const SWarMissionHandler* h = GetWarMissionHandlers();
    // The clock stays where the draw for this offer passes, so a refusal further down comes from
    // the running mission and not from chance.
    const int clock = ClockPassing(17431);
    ASSERT_GE(clock, 0);
    EXPECT_TRUE(h[7].check()) << "defeat a unit: two enemy units and the draw";
    for (const int kind : {MISSION_DEFEAT_UNIT, MISSION_PINCER_UNIT, MISSION_ROUT_UNIT}) {
        Give(0, kind, 3);
        EXPECT_FALSE(h[7].check()) << kind;
    }
    // The counterpart: a hold-camp mission in the same slot concerns no enemy unit and must not
    // block the offer.
    Give(0, MISSION_HOLD_CAMP);
    EXPECT_TRUE(h[7].check());
    // Hold a camp: not while a take, strike or hold-camp or the hold-all mission runs.
    PlaceCamp(4, 9000.0f, 9000.0f, 1);
    // The hold-camp mission from above goes first, because it would itself block the hold-camp
    // offer. That offer draws with another key and so needs a passing clock of its own.
    ClearMissionRecord(0);
    ASSERT_GE(ClockPassing(856), 0);
    EXPECT_TRUE(h[3].check());
    for (const int kind : {MISSION_TAKE_CAMP, MISSION_STRIKE_CAMP, MISSION_HOLD_CAMP, MISSION_HOLD_ALL_CAMPS}) {
        // Slot 1 is overwritten on every round, so just one mission runs at a time and each kind
        // is shown to block by itself.
        Give(1, kind);
        EXPECT_FALSE(h[3].check()) << kind;
    }
}

TEST_F(WarMissionTest, TheDefeatOfferAimsAtTheEnemyOfMostStandingButItsCommander) {
    // Guan's 500 beats Zhang's 400. Liu's 9000 is the highest of all, so a choice by merit alone
    // would pick the commander and be noticed.
    FindBushou(W::kGuan)->merit = 500;
    FindBushou(W::kZhang)->merit = 400;
    FindBushou(W::kLiu)->merit = 9000;
    int slot = -1;
    // The handler picks the free slot, reports it through the pointer and fills in target, kind
    // and giver, but leaves the state empty. Until the caller activates the mission, the slot
    // still counts as free.
    ASSERT_TRUE(GetWarMissionHandlers()[7].start(&slot));
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(GetWarMission(0).targetUnit, 3) << "Guan: Liu commands the side";
    EXPECT_EQ(GetWarMission(0).kind, MISSION_DEFEAT_UNIT);
    EXPECT_EQ(GetWarMission(0).state, MISSION_EMPTY) << "the caller activates it";
    EXPECT_EQ(GetWarMission(0).giver, W::kCao);
}

TEST_F(WarMissionTest, TheRulerHimselfGetsTheSameGiverForTheSameKeyAndBattle) {
    world_.SetPlayer(W::kCao);
    // Two more officers on side 0 give the choice several candidates besides Cao; with a single
    // one, equal results would prove nothing.
    Unit(5, W::kXiahou, 0, 12000.0f, 10000.0f);
    Unit(6, W::kDian, 0, 13000.0f, 10000.0f);
    std::array<int, 8> givers{};
    for (int& g : givers) {
        // The battle's random numbers are seeded again before each round, so all eight rounds
        // start alike and must name the same officer.
        ReseedBattleRandom();
        Give(0, MISSION_HOLD_CAMP);
        ChooseMissionGiver(0);
        g = GetWarMission(0).giver;
        EXPECT_NE(g, W::kCao);
        EXPECT_GE(g, 0);
    }
    for (const int g : givers) EXPECT_EQ(g, givers[0]);
}

TEST_F(WarMissionTest, EventsEndTheMissionsTheyConcern) {
    // Liu at 20000 and Guan at 21000 are each 500 from this camp, and Zhang at 22000 is 1500 away,
    // all inside the 3000 that the fall of the camp is judged by below.
    PlaceCamp(3, 20500.0f, 10000.0f, 2);
    Give(0, MISSION_ROUT_UNIT, 2);
    Give(1, MISSION_TAKE_CAMP, 255, 3);
    Give(2, MISSION_DEFEAT_UNIT, 3);
    // Unit 3 is the target of slot 2, but that mission asks for a defeat; slot 0 asks for a rout,
    // but of unit 2. This event therefore ends neither.
    NotifyMissionsUnitRouted(GetWarUnitObject(3));
    EXPECT_EQ(StateOf(0), MISSION_ACTIVE) << "another unit routed";
    NotifyMissionsUnitRouted(GetWarUnitObject(2));
    EXPECT_EQ(StateOf(0), MISSION_SUCCEEDED);
    NotifyMissionsUnitDefeated(GetWarUnitObject(3));
    EXPECT_EQ(StateOf(2), MISSION_ACTIVE) << "beaten, but nobody struck it this tick";
    // A defeat counts only when the target is among the units struck in this tick, so the strike
    // is entered for the player's unit before the same event is sent again.
    GetWarUnitObject(0)->struckUnits[0] = GetWarUnitObject(3);
    NotifyMissionsUnitDefeated(GetWarUnitObject(3));
    EXPECT_EQ(StateOf(2), MISSION_SUCCEEDED);
    NotifyMissionsCampFallen(3);
    EXPECT_EQ(StateOf(1), MISSION_SUCCEEDED) << "units stand within 3000 of the camp";
    Give(1, MISSION_HOLD_GATE, 255, 10);
    Give(0, MISSION_BREAK_GATE, 255, 10);
    // The durability is brought to 0 before the event is sent. Camp number 10 in both missions
    // means gate 2, and its one fall has opposite results: the mission to hold it fails and the
    // one to break it succeeds.
    SetGateDurability(GetGameData(), *GetWarGateManager(), 2, 0);
    NotifyMissionsGateDestroyed(2);
    EXPECT_EQ(StateOf(1), MISSION_FAILED);
    EXPECT_EQ(StateOf(0), MISSION_SUCCEEDED);
    Give(0, MISSION_TAKE_HEADQUARTERS);
    // This event names no unit, camp or gate, so the mission is found by its kind alone.
    NotifyMissionsHeadquartersTaken();
    EXPECT_EQ(StateOf(0), MISSION_SUCCEEDED);
}

}  // namespace
}  // namespace zorel::test
