// The morale a unit's record withholds: given back a little a frame at the slot kind's rate and
// the rest when the slot's timer ends.
#include "battle/war_unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/ai/unit_ai.h"
#include "battle/ai/unit_morale.h"
#include "battle/ai/war_plan_order.h"
#include "battle/battle_records.h"
#include "battle/order_queue.h"
#include "battle/tactic_bonds.h"
#include "battle/tactic_fields.h"
#include "sound/sound_entry.h"
#include "tests/battle/named_tactics.h"
#include "battle/side_score.h"
#include "battle/unit_strength.h"
#include "battle/war_field_grid.h"
#include "data/butai.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "tests/battle/battle_stage_fixture.h"

namespace zorel::test {
namespace {

namespace bbf = battle_butai_field;

class UnitMoraleTest : public BattleStageTest {
protected:
    CWarUnit& Unit() {
        CWarUnit& unit = Join(0, W::kCao, 0, 10000.0f, 10000.0f, 5000);
        for (unsigned i = 0; i < bbf::kStatuses; ++i) bbf::SetStatus(*unit.record, i, 255, 0, -1);
        (void)unit.record->SubThirdCount(20000);
        return unit;
    }
};

TEST_F(UnitMoraleTest, EachKindGivesBackAtItsRateAndTheRestWhenItsTimeEnds) {
    const struct {
        int kind;
        unsigned step;
        int steps;
        int back;  // morale given back after the steps
    } cases[] = {
        {0, 1, 100, 0},     // 1000 / 2400 a frame rounds to nothing
        {0, 3, 100, 100},   // 3 frames give 1
        {1, 3, 10, 30},     // 3000 / 2400: 3 frames give 3
        {2, 1, 10, 100},    // 5000 / 480: 10 a frame
        {3, 30, 10, 0},     // no rate
        {4, 24, 10, 250},   // 1500 / 1440: 24 frames give 25
        {5, 48, 10, 0},     // a rate, but kinds 5 and 6 wait for the end
        {6, 48, 10, 0},
    };
    CWarUnit& unit = Unit();
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " step " + std::to_string(c.step));
        (void)unit.record->SubThirdCount(20000);
        bbf::SetStatus(*unit.record, 4, c.kind, 1000, 2400);
        for (int n = 0; n < c.steps; ++n) unit.UpdateMoraleRecovery(c.step);
        EXPECT_EQ(unit.record->GetThirdCount(), c.back);
        EXPECT_EQ(bbf::GetStatusValue(*unit.record, 4), 1000 - c.back);
        EXPECT_EQ(bbf::GetStatusTimer(*unit.record, 4), 2400 - static_cast<int>(c.step) * c.steps);
        // The rest comes back when the timer ends, and the slot is free again.
        unit.UpdateMoraleRecovery(3000);
        EXPECT_EQ(unit.record->GetThirdCount(), 1000);
        EXPECT_EQ(bbf::GetStatusKind(*unit.record, 4), 255);
        EXPECT_EQ(bbf::GetStatusTimer(*unit.record, 4), -1);
    }
}

TEST_F(UnitMoraleTest, FreeSlotsAndUnitsWithoutTroopsAreLeftAlone) {
    CWarUnit& unit = Unit();
    bbf::SetStatus(*unit.record, 0, 2, 500, 0);
    unit.UpdateMoraleRecovery(10);
    EXPECT_EQ(unit.record->GetThirdCount(), 0) << "a slot whose timer is not running";
    EXPECT_EQ(bbf::GetStatusValue(*unit.record, 0), 500);
    bbf::SetStatus(*unit.record, 1, 2, 500, 100);
    unit.GetButai()->troops = 0;
    unit.UpdateMoraleRecovery(10);
    EXPECT_EQ(bbf::GetStatusTimer(*unit.record, 1), 100);
}

TEST_F(UnitMoraleTest, LowMoraleCostsUpToEightyPercent) {
    CWarUnit& unit = Unit();
    // Within a low side ceiling even full morale counts as low.
    (void)unit.record->AddThirdCount(20000);
    ASSERT_LT(ScoreWarUnit(&unit), 3333);
    EXPECT_EQ(GetWarUnitMoralePenalty(&unit), 80.0f);
    // Without a battle base the ceiling is 10000.
    battle_field::SetBattleBaseId(world_.Game().battle, 500);
    ASSERT_EQ(ScoreWarUnit(&unit), 10000);
    const struct {
        int morale;
        float penalty;
    } cases[] = {{0, 80.0f}, {3332, 80.0f}, {3333, 80.0f}, {4999, 40.012f}, {6665, 0.024f}, {6666, 0.0f}, {20000, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.morale);
        (void)unit.record->SubThirdCount(20000);
        (void)unit.record->AddThirdCount(c.morale);
        EXPECT_NEAR(GetWarUnitMoralePenalty(&unit), c.penalty, 1e-2f);
    }
    EXPECT_EQ(GetWarUnitMoralePenalty(nullptr), 80.0f);
}

// Burning ground costs a unit troops and morale once a second: 255-345 troops for troop kind 14,
// 17-23 for any other, three quarters of the loss to the wounded.
TEST_F(UnitMoraleTest, BurningGroundCostsTroopsAndMoraleOnceASecondByTroopKind) {
    CWarUnit& unit = Unit();
    (void)unit.record->AddThirdCount(5000);
    CGame& game = world_.Game();
    const int cell = WorldToCellIndex(10000.0f, 10000.0f);
    ASSERT_GE(cell, 0);
    const struct {
        int kind;
        int least;
        int most;
    } cases[] = {{14, 255, 345}, {0, 17, 23}, {15, 17, 23}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        unit.GetButai()->heikaId = static_cast<std::uint8_t>(c.kind);
        battle_field::SetCellMark(game.battle, cell, 0);
        const int troops = unit.record->GetTroops();
        (void)unit.UpdateRecordTimers(60, 1);
        EXPECT_EQ(unit.record->GetTroops(), troops) << "no fire, no loss";
        battle_field::SetCellMark(game.battle, cell, 1);
        (void)unit.UpdateRecordTimers(61, 1);
        (void)unit.UpdateRecordTimers(120, 0);
        EXPECT_EQ(unit.record->GetTroops(), troops) << "within the second, or no time passing";
        const int wounded = unit.record->GetWounded();
        const int morale = unit.record->GetThirdCount();
        (void)unit.UpdateRecordTimers(120, 2);
        const int loss = troops - unit.record->GetTroops();
        EXPECT_GE(loss, c.least);
        EXPECT_LE(loss, c.most);
        EXPECT_EQ(unit.record->GetWounded() - wounded, 75 * loss / 100);
        const float s = static_cast<float>(GetWarUnitAbility2(unit.record));
        const float x = std::clamp((80.0f - s) / 80.0f * 50.0f + 100.0f, 50.0f, 150.0f);
        EXPECT_EQ(morale - unit.record->GetThirdCount(), static_cast<int>(x * 50.0f * 0.01f));
    }
    battle_field::SetCellMark(game.battle, cell, 0);
}

// A unit that has struck waits one battle tick before it strikes again on an odd tick of the clock
// and two on an even one, and one under a fast-strike status while its time runs; a wait still
// running is left as it is.
TEST_F(UnitMoraleTest, TheNextStrikeWaitsOneOrTwoTicksByTheClockAndOneUnderAFastStrike) {
    ScopedNamedTactics tactics(world_.Game());
    constexpr int kFast = 44;
    world_.Game().tactics[kFast].statusFlags.fastStrike = true;
    CWarUnit& unit = Unit();
    const struct {
        const char* name;
        int clock;
        bool fast;      // the fast-strike tactic stands in a status slot
        int remaining;  // its time
        int before;
        int after;
    } cases[] = {
        {"an odd tick", 30, false, 0, 0, 1},
        {"an even tick", 60, false, 0, 0, 2},
        {"an even tick under a fast strike", 60, true, 50, 0, 1},
        {"an odd tick under a fast strike", 90, true, 50, 0, 1},
        {"a fast strike run out", 60, true, 0, 0, 2},
        {"a wait still running", 90, true, 50, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bbf::SetTactic(*unit.record, 1, c.fast ? kFast : -1, 0);
        bbf::SetTacticRemaining(*unit.record, 1, c.remaining);
        bbf::SetAttackInterval(*unit.record, c.before);
        (void)unit.UpdateRecordTimers(c.clock, 0);
        EXPECT_EQ(bbf::GetAttackInterval(*unit.record), c.after);
    }
}

// The joint formation's forming and leaving times run down with the record's other timers.
TEST_F(UnitMoraleTest, TheFormationsFormingAndLeavingTimesRunDown) {
    CWarUnit& unit = Unit();
    bbf::SetFormationWait(*unit.record, 480);
    bbf::SetFormationRelease(*unit.record, 10);
    (void)unit.UpdateRecordTimers(100, 30);
    EXPECT_EQ(bbf::GetFormationWait(*unit.record), 450);
    EXPECT_EQ(bbf::GetFormationRelease(*unit.record), 0) << "never below zero";
}

// Fatigue falls by the elapsed frames' share of the clock's cycle of 10000 (0.54 of a frame,
// each end truncated), never below 0, and not at all in a call that moved no frame.
TEST_F(UnitMoraleTest, FatigueFallsByTheElapsedShareOfTheClocksCycle) {
    CWarUnit& unit = Unit();
    const struct {
        int clock;
        int elapsed;
        int before;
        int after;
    } cases[] = {
        {1000, 10, 100, 94},   // 540 - 534
        {9000, 100, 10, 0},    // 4860 - 4806, floored at 0
        {10003, 10, 100, 96},  // the cycle starts again: 1 - (-3)
        {2000, 0, 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clock << " " << c.elapsed);
        bbf::SetFatigue(*unit.record, c.before);
        (void)unit.UpdateRecordTimers(c.clock, c.elapsed);
        EXPECT_EQ(bbf::GetFatigue(*unit.record), c.after);
    }
}

// The plates show the morale with what the timed statuses withhold, and the AI's countdowns of
// the joined, split and building states.
TEST_F(UnitMoraleTest, ThePlatesReadTheMoraleWithItsStatusesAndTheActionTimers) {
    CWarUnit& unit = Unit();
    (void)unit.record->AddThirdCount(4000);
    EXPECT_EQ(GetWarUnitMoraleWithStatuses(&unit), 4000);
    bbf::SetStatus(*unit.record, 2, 1, 3000, 2400);
    bbf::SetStatus(*unit.record, 7, 0, 1000, 1);
    EXPECT_EQ(GetWarUnitMoraleWithStatuses(&unit), 8000);
    bbf::SetStatus(*unit.record, 7, 0, 1000, 0);
    EXPECT_EQ(GetWarUnitMoraleWithStatuses(&unit), 7000) << "a slot whose time is up withholds nothing";
    EXPECT_EQ(GetWarUnitMoraleWithStatuses(nullptr), 0);

    bbf::SetFormationWait(*unit.record, 120);
    bbf::SetFormationRelease(*unit.record, 240);
    bbf::SetBuildTimer(*unit.record, 960);
    EXPECT_EQ(GetWarUnitActionTimers(&unit), (std::array<int, 3>{120, 240, 960}));
    EXPECT_FALSE(IsWarUnitWaiting(&unit));
    bbf::SetFormationFlag(*unit.record, 1);
    EXPECT_TRUE(IsWarUnitWaiting(&unit));
    EXPECT_FALSE(IsWarUnitSpecial(&unit));
    unit.detourActive = 1;
    EXPECT_TRUE(IsWarUnitSpecial(&unit));
    EXPECT_EQ(GetWarUnitActionTimers(nullptr), (std::array<int, 3>{0, 0, 0}));
}

// A routing unit's withheld morale waits: nothing comes back and no slot's time runs until it
// rallies.
TEST_F(UnitMoraleTest, ARoutingUnitGetsNoMoraleBackUntilItRallies) {
    CWarUnit& unit = Unit();
    bbf::SetStatus(*unit.record, 3, 2, 1000, 100);
    bbf::SetRoutTimer(*unit.record, 50);
    unit.UpdateMoraleRecovery(10);
    EXPECT_EQ(unit.record->GetThirdCount(), 0);
    EXPECT_EQ(bbf::GetStatusTimer(*unit.record, 3), 100);
    bbf::SetRoutTimer(*unit.record, 0);
    unit.UpdateMoraleRecovery(10);
    EXPECT_EQ(unit.record->GetThirdCount(), 104) << "10 frames of 5000 / 480";
    EXPECT_EQ(bbf::GetStatusTimer(*unit.record, 3), 90);
}

// A status that ends reshapes the unit when it was a charge (the ending one counts), when another
// charge still runs, or when it was tactic 11; any other ending leaves the formation kind alone.
TEST_F(UnitMoraleTest, AnEndingChargeOrTactic11ReshapesTheUnit) {
    ScopedNamedTactics tactics(world_.Game());
    constexpr int kCharge = 40;
    constexpr int kPlain = 41;
    constexpr int kReshaping = 11;
    world_.Game().tactics[kCharge].param[tactic_field::kFacingFlag] = 1;
    CWarUnit& unit = Unit();
    const struct {
        int ending;
        int running;  // another status that lasts, -1 none
        bool reshaped;
    } cases[] = {
        {kCharge, -1, true},
        {kPlain, -1, false},
        {kPlain, kCharge, true},
        {kReshaping, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        bbf::SetTactic(*unit.record, 0, c.ending, 0);
        bbf::SetTacticRemaining(*unit.record, 0, 5);
        if (c.running >= 0) {
            bbf::SetTactic(*unit.record, 1, c.running, 0);
            bbf::SetTacticRemaining(*unit.record, 1, 500);
        }
        unit.formationKind = 7;
        (void)unit.UpdateRecordTimers(100, 5);
        EXPECT_EQ(bbf::GetTacticId(*unit.record, 0), -1);
        EXPECT_EQ(unit.formationKind, c.reshaped ? 0 : 7);
        bbf::SetTactic(*unit.record, 1, -1, 0);
        bbf::SetTacticRemaining(*unit.record, 1, 0);
    }
}

// A unit that breaks is marked as broken; with its cues it cries out, without them it breaks in
// silence. On stage kind 27 a unit still forming or leaving a joint formation leaves it.
TEST_F(UnitMoraleTest, ABrokenUnitIsMarkedAndCriesOutOnlyWithItsCues) {
    CWarUnit& unit = Unit();
    StartSoundLog();
    for (const bool cues : {true, false}) {
        SCOPED_TRACE(cues);
        bbf::SetRoutTimer(*unit.record, 0);
        unit.routedOnce = 0;
        unit.speechMessage = -1;
        unit.speechDuration = 0;
        bbf::SetBehaviourMark(*unit.record, 0);
        EXPECT_EQ(BreakWarUnit(&unit, cues), kWarRoutFrames);
        EXPECT_EQ(bbf::GetBehaviourMark(*unit.record), 1);
        EXPECT_EQ(unit.speechMessage, cues ? 12593 - 12591 : -1);
        EXPECT_EQ(unit.routedOnce, cues ? 1 : 0);
        // The cry is a sound of the whole field (no position), once, and only with the cues.
        const std::vector<std::string> sounds = TakeSoundLog();
        EXPECT_EQ(sounds, cues ? std::vector<std::string>{"Se 279"} : std::vector<std::string>{});
        // A unit already routing answers its running timer and cries out no second time.
        EXPECT_EQ(BreakWarUnit(&unit, true), kWarRoutFrames);
        EXPECT_TRUE(TakeSoundLog().empty());
    }
    StopSoundLog();
    UseStage(BattleStages::kKind27);
    CWarUnit& other = Join(1, W::kLiu, 0, 12000.0f, 10000.0f);
    const struct {
        int wait;
        int release;
        bool leaves;
    } cases[] = {{0, 0, false}, {30, 0, true}, {0, 30, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wait * 100 + c.release);
        bbf::SetRoutTimer(*unit.record, 0);
        bbf::SetFormationFlag(*unit.record, 1);
        bbf::SetFormationLeader(*unit.record, 1);
        bbf::SetFormationNext(*unit.record, 1);
        bbf::SetFormationWait(*unit.record, c.wait);
        bbf::SetFormationRelease(*unit.record, c.release);
        (void)BreakWarUnit(&unit, false);
        EXPECT_EQ(bbf::GetFormationFlag(*unit.record), c.leaves ? 0 : 1);
        EXPECT_EQ(bbf::GetFormationLeader(*unit.record), c.leaves ? -1 : 1);
        EXPECT_EQ(bbf::GetFormationNext(*unit.record), c.leaves ? -1 : 1);
        EXPECT_EQ(GetOrderKind(&unit, 0), kAiHoldPlace);
    }
    (void)other;
}

// When the player's unit helped beat a unit, the bond goes to the helper whose leader thinks best
// of the player: the units assisting his tactics, the attackers bonded to him and their own
// assistants, the first found on a tie, however cold all of them are.
TEST_F(UnitMoraleTest, ABeatenUnitsBondGoesToTheHelperWhoThinksBestOfThePlayer) {
    world_.SetPlayer(W::kCao);
    // The player's bonds are kept in his own table.
    world_.Game().player.kizunaWithPlayer[W::kXun] = 12;
    world_.Game().kizunas[12].id = 12;
    world_.Game().kizunas[12].bondGrade = 1;
    CWarUnit& beaten = Join(0, W::kLiu, 1, 10000.0f, 10000.0f);
    CWarUnit& player = Join(1, W::kCao, 0, 11000.0f, 10000.0f);
    CWarUnit& assistant = Join(2, W::kXiahou, 0, 12000.0f, 10000.0f);
    CWarUnit& bonded = Join(3, W::kXun, 0, 13000.0f, 10000.0f);
    CWarUnit& bondedsAssistant = Join(4, W::kDian, 0, 14000.0f, 10000.0f);
    CWarUnit& stranger = Join(5, W::kLi, 0, 15000.0f, 10000.0f);
    ASSERT_GE(GetBondBetweenUnits(&player, &bonded), 0);
    ASSERT_LT(GetBondBetweenUnits(&player, &stranger), 0);
    bbf::SetTacticAssistUnit(*player.record, 2, 2);
    bbf::SetTacticAssistUnit(*bonded.record, 5, 4);
    beaten.attackers = {};
    beaten.attackers[0] = {&stranger, 10, 1};
    beaten.attackers[1] = {&player, 10, 1};
    beaten.attackers[2] = {&bonded, 10, 1};
    const struct {
        int assistant;
        int bonded;
        int bondedsAssistant;
        int chosenLeader;
    } cases[] = {
        {-50, -40, -30, W::kDian},
        {-30, -40, -50, W::kXiahou},
        {-40, -30, -50, W::kXun},
        {20, 20, 20, W::kXiahou},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosenLeader);
        world_.SetIntimacyMark(W::kXiahou, W::kCao, c.assistant);
        world_.SetIntimacyMark(W::kXun, W::kCao, c.bonded);
        world_.SetIntimacyMark(W::kDian, W::kCao, c.bondedsAssistant);
        world_.SetIntimacyMark(W::kLi, W::kCao, 100);
        for (CWarUnit* u : {&assistant, &bonded, &bondedsAssistant, &stranger}) u->bondCandidate = -1;
        beaten.FollowUpDefeat();
        for (CWarUnit* u : {&assistant, &bonded, &bondedsAssistant, &stranger}) {
            const int leader = GetBattleButaiLeader(u->record);
            EXPECT_EQ(u->bondCandidate, leader == c.chosenLeader ? leader : -1) << leader;
        }
    }
}

// The planner's pairing wait runs one down at each call of the unit's timers in which the clock
// moved, whatever the frames, and never below 0; the call gives what is left.
TEST_F(UnitMoraleTest, ThePairingWaitRunsOneDownAtEachCallThatMovesTheClock) {
    const struct {
        int wait;
        int elapsed;
        int calls;
        int left;
    } cases[] = {
        {20, 8, 19, 1},
        {20, 8, 20, 0},
        {20, 1, 5, 15},
        {20, 300, 5, 15},  // a call is one step, however long
        {20, 0, 10, 20},   // no time passed: no step
        {3, 8, 5, 0},      // not below 0
    };
    CWarUnit& unit = Unit();
    for (const auto& c : cases) {
        SCOPED_TRACE("wait " + std::to_string(c.wait) + " elapsed " + std::to_string(c.elapsed) + " calls " + std::to_string(c.calls));
        SWarPlanOrder o = GetWarPlanOrder(*unit.record);
        o.cooldown = c.wait;
        SetWarPlanOrder(*unit.record, o);
        int given = -1;
        for (int n = 0; n < c.calls; ++n) given = unit.UpdateRecordTimers(1000 + n * c.elapsed, c.elapsed);
        EXPECT_EQ(GetWarPlanOrder(*unit.record).cooldown, c.left);
        EXPECT_EQ(given, c.elapsed == 0 ? 0 : c.left);
    }
}

}  // namespace
}  // namespace zorel::test
