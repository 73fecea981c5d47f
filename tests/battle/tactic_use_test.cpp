// A unit's use of a tactic: when it may use one, which units it reaches, and what it does to them
// (statuses and their refresh, healing and damage, the self-status area, the assist of a bonded
// ally, provoking, relocation, the sound row), the statuses running out, and the four table rows
// the battle reads its own way.
#include "battle/tactic_use.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/ai/unit_ai.h"
#include "battle/order_queue.h"
#include "battle/screen/effect_popups.h"
#include "battle/screen/tactic_cut_in.h"
#include "battle/tactic_fields.h"
#include "battle/war_advice.h"
#include "battle/war_effect_slots.h"
#include "battle/war_field_grid.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/butai.h"
#include "data/environment.h"
#include "data/kizuna.h"
#include "data/tactics.h"
#include "march/battle_record_fields.h"
#include "render/effect_slot.h"
#include "render/render_manager.h"
#include "tests/battle/tactic_fixture.h"
#include "tests/support/effect_rings.h"

namespace zorel::test {
namespace {

namespace tbf = battle_butai_field;
namespace tf = tactic_field;

// Adds nothing of its own to the fixture. The class gives these tests a suite name apart from
// TacticUseEffectsTest, which must lay its rings before the same set-up runs.
class TacticUseTest : public TacticFixture {};

// Each case breaks one condition, checks that the query and the use itself both refuse, and then
// restores the condition. Accepting the tactic again after the undo ties the refusal to that one
// condition and keeps a case from leaking into the next.
TEST_F(TacticUseTest, EachCheckRefusesTheTacticAndTheUseChangesNothingThen) {
    // The starting state must be accepted, or a refusal in the loop could come from the fixture
    // instead of the case.
    ASSERT_TRUE(CanUseTactic(user_, kUseTactic, true));
    struct Case {
        const char* what;
        std::function<void()> apply;
        std::function<void()> undo;
    };
    // The lambdas capture by reference and run only inside the loop, so building the table changes
    // nothing. An apply and its undo must touch the same fields, as the cases share one user unit
    // and one tactic record.
    const std::vector<Case> cases = {
        {"too few points", [&] { Points(29); }, [&] { Points(100); }},
        {"routed", [&] { battle_butai_field::SetRoutTimer(*user_->record, 5); }, [&] { battle_butai_field::SetRoutTimer(*user_->record, 0); }},
        {"orders blocked", [&] { tbf::SetOrderBlockCount(*user_->record, 1); }, [&] { tbf::SetOrderBlockCount(*user_->record, 0); }},
        {"a user class the troops miss", [&] { Set(tf::kUserClass, 1); }, [&] { Set(tf::kUserClass, 3); }},
        {"holding a camp", [&] { tbf::SetFieldState(*user_->record, 3); }, [&] { tbf::SetFieldState(*user_->record, 0); }},
        {"not the leader's tactic", [&] { world_.Officer(W::kCao).auxId = kOtherTactic; }, [&] { world_.Officer(W::kCao).auxId = kUseTactic; }},
        {"on a stage of kind 27", [&] { UseStage(BattleStages::kKind27); }, [&] { UseStage(BattleStages::kField); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.apply();
        EXPECT_FALSE(CanUseTactic(user_, kUseTactic, true));
        // Read after the case is applied, so that only a change made by UseTactic could make the
        // later comparison differ.
        const int troops = enemy_->record->GetTroops();
        EXPECT_FALSE(UseTactic(user_, kUseTactic, Index(enemy_), 0.0f));
        // Slot answers -1 when no status slot of the unit holds the tactic, so this shows the
        // refused use left no status behind.
        EXPECT_EQ(Slot(enemy_, kUseTactic), -1);
        EXPECT_EQ(enemy_->record->GetTroops(), troops);
        c.undo();
        EXPECT_TRUE(CanUseTactic(user_, kUseTactic, true));
    }
    // The third argument decides whether the points are weighed. With false the tactic is accepted
    // even at the 0 points set next, while the first case of the table was refused at 29 points
    // against a cost of 30.
    EXPECT_TRUE(CanUseTactic(user_, kUseTactic, false)) << "the cost weighed by the caller";
    Points(0);
    EXPECT_TRUE(CanUseTactic(user_, kUseTactic, false));
    // Field state 3 is the one the table's camp case was refused for. With the flag set, the
    // refusal at 0 points and the acceptance at 100 show that the flag lifts the camp condition
    // and leaves the cost in force.
    Set(tf::kCampHolderFlag, 1);
    tbf::SetFieldState(*user_->record, 3);
    EXPECT_FALSE(CanUseTactic(user_, kUseTactic, true)) << "no points";
    Points(100);
    EXPECT_TRUE(CanUseTactic(user_, kUseTactic, true)) << "a camp holder may use it with the flag";
    // Asked takes the lines logged since the last look, and this test has not looked before, so
    // the check covers the queries and the refused uses alike.
    EXPECT_TRUE(Asked("Se3D").empty()) << "a check plays nothing";
}

// The guided battle's tactic advice is given while a unit the player commands has the points for
// one of its tactics, whatever else would hold the tactic back.
TEST_F(TacticUseTest, TheTacticAdviceAsksOnlyWhetherACommandedUnitsPointsPayForOneOfItsTactics) {
    // HasUsableTactic takes no unit and finds the commanded ones through the player. One case
    // below switches the player to Guan, who leads none of the three units, and the advice then
    // stops.
    world_.SetPlayer(W::kCao);
    struct Case {
        const char* what;
        std::function<void()> apply;
        std::function<void()> undo;
        bool advised;
    };
    // The user class and camp cases expect true here although the same settings make CanUseTactic
    // refuse in the test above. Routed and following units do not count, even with 100 points.
    const std::vector<Case> cases = {
        {"points to spare", [] {}, [] {}, true},
        {"the points just pay", [&] { Points(30); }, [&] { Points(100); }, true},
        {"one point short", [&] { Points(29); }, [&] { Points(100); }, false},
        {"a user class the troops miss", [&] { Set(tf::kUserClass, 1); }, [&] { Set(tf::kUserClass, 3); }, true},
        {"holding a camp", [&] { tbf::SetFieldState(*user_->record, 3); }, [&] { tbf::SetFieldState(*user_->record, 0); }, true},
        {"a unit the player does not command", [&] { world_.SetPlayer(W::kGuan); }, [&] { world_.SetPlayer(W::kCao); }, false},
        {"routed", [&] { battle_butai_field::SetRoutTimer(*user_->record, 5); }, [&] { battle_butai_field::SetRoutTimer(*user_->record, 0); }, false},
        {"following", [&] { tbf::SetFollowFlag(*user_->record, 1); }, [&] { tbf::SetFollowFlag(*user_->record, 0); }, false},
        {"a tactic the battle prices at 60", [&] {
             // The record of tactic 40 is copied with its cost of 30, and the id has to be written
             // again because the copy brings 40 along. With 40 points the record's 30 can be paid
             // but the battle's 60 cannot, so a true answer shows that the advice compares with
             // the record's own cost.
             world_.Officer(W::kCao).auxId = 84;
             T(84) = T();
             T(84).id = 84;
             Points(40);
         },
         [&] {
             world_.Officer(W::kCao).auxId = kUseTactic;
             Points(100);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.apply();
        EXPECT_EQ(HasUsableTactic(), c.advised);
        c.undo();
    }
}

// Covers a first use, repeated uses on the same target, and a target with no slot left. The parts
// build on each other: the slot found after the first use is the one the repeats must keep.
TEST_F(TacticUseTest, AUseSpendsItsPointsLeavesItsStatusAndRefreshesItsSlot) {
    ASSERT_TRUE(UseTactic(user_, kUseTactic, Index(enemy_), 0.0f));
    // The fixture starts at 100 points and the tactic costs 30, which leaves 70.
    EXPECT_EQ(GetTacticPoints(user_), 70);
    EXPECT_EQ(battle_butai_field::GetRecentTactics(*user_->record), kTacticRecentRaise);
    const int slot = Slot(enemy_, kUseTactic);
    // Must stop the test on failure, since the slot is cast to unsigned below and -1 would become
    // a huge index.
    ASSERT_GE(slot, 0);
    EXPECT_GT(tbf::GetTacticRemaining(*enemy_->record, static_cast<unsigned>(slot)), 0);
    EXPECT_EQ(Slot(ally_, kUseTactic), -1) << "a single target";
    EXPECT_EQ(Shown(user_, C2DEffectAnimeUI::kTacticName), 1) << "the name over the user";
    EXPECT_EQ(Shown(enemy_, C2DEffectAnimeUI::kTacticName), 0);
    EXPECT_EQ(Asked("Se3D").size(), 1u) << "one sound at the user";
    // Used again: the same slot, and the counter stops at its ceiling.
    tbf::SetTacticRemaining(*enemy_->record, static_cast<unsigned>(slot), 1);
    // Without the refill the third round would be refused: 70 points fall to 40, then to 10, which
    // is less than the cost of 30.
    for (int n = 0; n < 3; ++n) {
        Points(100);
        ASSERT_TRUE(UseTactic(user_, kUseTactic, Index(enemy_), 0.0f));
    }
    EXPECT_EQ(Slot(enemy_, kUseTactic), slot);
    // The time was cut to 1 before the loop, so a value above 1 can only come from the repeated
    // uses renewing the status.
    EXPECT_GT(tbf::GetTacticRemaining(*enemy_->record, static_cast<unsigned>(slot)), 1);
    EXPECT_EQ(battle_butai_field::GetRecentTactics(*user_->record), kTacticRecentMax);
    // Slot returns the first match only and would miss a second copy further on, so the slots are
    // counted one by one.
    int held = 0;
    for (unsigned n = 0; n < tbf::kTactics; ++n) held += tbf::GetTacticId(*enemy_->record, n) == kUseTactic ? 1 : 0;
    EXPECT_EQ(held, 1);
    // Eight slots taken by other tactics: the target is left untouched.
    for (unsigned n = 0; n < tbf::kTactics; ++n) tbf::SetTactic(*ally_->record, n, 100 + static_cast<int>(n), 0);
    // Side filter 1 lets the tactic reach the user's own side, so the ally becomes a valid target.
    // The -50 percent would cost it half its troops, which makes a use that wrongly took hold
    // visible in the troop count as well.
    Set(tf::kSideFilter, 1);
    Set(tf::kTroopPercent, -50);
    const int troops = ally_->record->GetTroops();
    Points(100);
    // The use still answers true: a target without a free slot is passed over, which is not the
    // same as a refusal.
    EXPECT_TRUE(UseTactic(user_, kUseTactic, Index(ally_), 0.0f));
    EXPECT_EQ(Slot(ally_, kUseTactic), -1);
    EXPECT_EQ(ally_->record->GetTroops(), troops);
}

// The damage rounds come first and the healing last, because the popup counts at the end add up
// what all the rounds left over the two units.
TEST_F(TacticUseTest, HealingStopsAtTheWoundedAndDamageAtTheTroopsWithThreeQuartersWounded) {
    struct Case {
        int percent;
        int troops;
        int wounded;
        int troopsAfter;
        int woundedAfter;
    };
    // The compare ability none: the damage factor is 1; the user's ability 80: healing's is 1.
    world_.Officer(W::kCao).ability = {80, 80, 80, 80};
    // The loss is the percent of the troops, rounded down, and three quarters of it, rounded down
    // again, join the wounded. For 333 troops at -30 percent, 99.9 becomes a loss of 99, leaving
    // 234, and 74.25 becomes 74 wounded. For 1000 at -50 percent, 375 are added to the 100 already
    // wounded, giving 475.
    for (const Case c : {Case{-50, 1000, 100, 500, 475}, Case{-100, 1000, 0, 0, 750}, Case{-30, 333, 0, 234, 74}}) {
        SCOPED_TRACE(c.percent);
        Set(tf::kTroopPercent, c.percent);
        enemy_->record->GetButai()->troops = static_cast<std::uint16_t>(c.troops);
        enemy_->record->GetButai()->wounded = static_cast<std::uint16_t>(c.wounded);
        // Id -1 empties the slot, so each round meets an enemy without the status, as the first
        // round did.
        tbf::SetTactic(*enemy_->record, 0, -1, 0);
        ASSERT_TRUE(UseTactic(user_, kUseTactic, Index(enemy_), 0.0f));
        EXPECT_EQ(enemy_->record->GetTroops(), c.troopsAfter);
        EXPECT_EQ(enemy_->record->GetWounded(), c.woundedAfter);
        Points(100);
    }
    // Healing: at most the wounded, whatever the percent (the healed unit's ability 80 gives the
    // factor 1).
    world_.Officer(W::kXun).ability = {80, 80, 80, 80};
    // Side filter 1 turns the single-target tactic to the user's own side. With the fixture's
    // filter of 2 it is aimed at enemies.
    Shape(kTacticTargetUnit, 0, 1);
    Set(tf::kTroopPercent, 100);
    // 100 percent asks for more than the 300 wounded there are. All 300 return, so the wounded end
    // at 0 and the troops at 500 + 300 = 800.
    ally_->record->GetButai()->troops = 500;
    ally_->record->GetButai()->wounded = 300;
    ASSERT_TRUE(UseTactic(user_, kUseTactic, Index(ally_), 0.0f));
    EXPECT_EQ(ally_->record->GetWounded(), 0);
    EXPECT_EQ(ally_->record->GetTroops(), 800);
    EXPECT_EQ(Shown(ally_, C2DEffectAnimeUI::kDigits), 1) << "the healed troops over the unit";
    // One popup from each of the three damage rounds, all of them still in use.
    EXPECT_EQ(Shown(enemy_, C2DEffectAnimeUI::kDigits), 3) << "each loss over the unit";
}

// With the self flag on an area tactic, the status and the troop change part ways: the user takes
// the first, the allies in the radius take the second.
TEST_F(TacticUseTest, ASelfStatusAreaGivesTheStatusToTheUserAndTheChangesToTheOthers) {
    // Shape stores the radius in two bytes, low byte first: 2000 is 7 * 256 + 208, so 208 and 7
    // are written.
    Shape(kTacticTargetAround, 1, 1, 2000);
    Set(tf::kSelfFlag, 1);
    Set(tf::kTroopPercent, 50);
    // User and ally start with the same troops and wounded. A heal would show on either of them,
    // so the difference afterwards comes from their roles alone.
    for (CWarUnit* u : {user_, ally_}) {
        u->record->GetButai()->troops = 500;
        u->record->GetButai()->wounded = 400;
    }
    // Twenty cells from the user, while the ally stands four cells away. The radius of 2000 has to
    // fall between the two.
    CWarUnit& far = Join(3, W::kDian, 0, CentreX(100), CentreZ(120));
    // The tactic is centred on the user and needs no aim, hence the target index of -1.
    ASSERT_TRUE(UseTactic(user_, kUseTactic, -1, 0.0f));
    EXPECT_GE(Slot(user_, kUseTactic), 0) << "the status on the user alone";
    EXPECT_EQ(Slot(ally_, kUseTactic), -1);
    EXPECT_EQ(user_->record->GetWounded(), 400) << "the user takes no troop change";
    EXPECT_LT(ally_->record->GetWounded(), 400) << "an ally within the radius is healed";
    EXPECT_EQ(far.record->GetTroops(), 1000) << "beyond the radius";
    EXPECT_EQ(Slot(enemy_, kUseTactic), -1) << "the own side only";
    // Without an area, a cell, around-the-user or camp tactic reaches nobody but the user itself.
    Set(tf::kAreaMode, 0);
    // The collector is called directly here, so no points are spent and no status is laid. It
    // returns the number of units it put into the list.
    WarUnitList out{};
    EXPECT_EQ(CollectTacticTargetsAroundUser(out, kUseTactic, user_), 1);
    EXPECT_EQ(out[0], user_);
    // The self flag alone put the user into the list: without it the count drops from 1 to 0.
    Set(tf::kSelfFlag, 0);
    EXPECT_EQ(CollectTacticTargetsAroundUser(out, kUseTactic, user_), 0);
}

TEST_F(TacticUseTest, ABondedAllyWithinReachAssistsTheStatusAndOnlyForAnAssistKind) {
    // Ties the user's leader to the ally's leader through kizuna record 12. The record is filled
    // in next, and its grade of 2 is what yields the 15 percent the cases count on.
    world_.SetBond(W::kCao, 0, W::kXun, 12);
    world_.Game().kizunas[12].id = 12;
    world_.Game().kizunas[12].bondGrade = 2;
    // With both leaders at 80 in every ability, the status lasts exactly its 100 steps when
    // nothing lengthens it. That makes 115 readable as 100 plus 15 percent.
    world_.Officer(W::kCao).ability = {80, 80, 80, 80};
    world_.Officer(W::kLiu).ability = {80, 80, 80, 80};
    // The assisting unit and the lengthened status are separate results. Kind 1 records unit 2 as
    // the helper but leaves the time at 100, and kind 2 does both. Kind 0, or an ally nine cells
    // away, records 255, which stands for no helper.
    struct Case {
        int assistKind;
        float allyZ;
        int assistUnit;
        int remaining;
    };
    // Bond level 2 gives 15 percent, which lengthens the status for assist kind 2 only.
    for (const Case c : {Case{2, CentreZ(104), 2, 115}, Case{1, CentreZ(104), 2, 100}, Case{0, CentreZ(104), 255, 100},
                         Case{2, CentreZ(109), 255, 100}}) {
        SCOPED_TRACE(c.assistKind);
        Set(tf::kComboKind, c.assistKind);
        tbf::SetPosition(*ally_->record, CentreX(100), 0.0f, c.allyZ);
        // The status slot and its helper are both reset, or a helper recorded in the round before
        // could pass for one found in this round. Emptying slot 0 also makes it the slot the next
        // use takes, as asserted below.
        tbf::SetTactic(*enemy_->record, 0, -1, 0);
        tbf::SetTacticAssistUnit(*enemy_->record, 0, 255);
        ASSERT_TRUE(UseTactic(user_, kUseTactic, Index(enemy_), 0.0f));
        ASSERT_EQ(Slot(enemy_, kUseTactic), 0);
        EXPECT_EQ(tbf::GetTacticAssistUnit(*enemy_->record, 0), c.assistUnit);
        EXPECT_EQ(tbf::GetTacticRemaining(*enemy_->record, 0), c.remaining);
        Points(100);
    }
}

// Follows a provoke status from its orders through its last step, and then checks the cure on
// statuses written by hand.
TEST_F(TacticUseTest, AProvokedEnemyTurnsOnTheUserUntilItsStatusRunsOut) {
    Set(tf::kProvokeFlag, 1);
    ASSERT_TRUE(UseTactic(user_, kUseTactic, Index(enemy_), 0.0f));
    EXPECT_TRUE(HasProvokeStatus(enemy_));
    // Two orders are queued: the attack on the user in front, and behind it the order that holds
    // the unit to its provoker.
    EXPECT_EQ(GetOrderKind(enemy_, 0), kAiAttack);
    EXPECT_EQ(GetOrderTargetIndex(enemy_, 0), Index(user_));
    EXPECT_EQ(GetOrderKind(enemy_, 1), kAiTacticTarget);
    // Comparing the whole list also proves that just one positional sound was asked. The log line
    // gives the position as whole numbers, so the cell centre is cut to int in the same way.
    EXPECT_EQ(Asked("Se3D"), std::vector<std::string>{"Se3D 796 " + std::to_string(static_cast<int>(CentreX(100))) + " " + std::to_string(static_cast<int>(CentreZ(100)))})
        << "the provoke sound at the user";
    const int slot = Slot(enemy_, kUseTactic);
    // The time left is read from the record, so the two timer calls split it exactly: the first
    // stops one step short of the end, the second spends the last step.
    const int remaining = tbf::GetTacticRemaining(*enemy_->record, static_cast<unsigned>(slot));
    (void)enemy_->UpdateRecordTimers(0, remaining - 1);
    EXPECT_TRUE(HasProvokeStatus(enemy_));
    (void)enemy_->UpdateRecordTimers(0, 1);
    EXPECT_FALSE(HasProvokeStatus(enemy_)) << "the status ran out";
    EXPECT_EQ(Slot(enemy_, kUseTactic), -1);
    EXPECT_EQ(GetOrderKind(enemy_, 0), kAiIdle) << "back to standing by";
    // A cure ends provoke and rout statuses alike.
    tbf::SetTactic(*enemy_->record, 2, kUseTactic, 0);
    tbf::SetTacticRemaining(*enemy_->record, 2, 100);
    // The second tactic carries only the rout flag, so the provoke and rout answers come from
    // different slots and can be told apart.
    T(kOtherTactic).param[tf::kRoutFlag] = 1;
    tbf::SetTactic(*enemy_->record, 5, kOtherTactic, 0);
    // The tactic's id already sits in slot 5 here. A status counts only while its remaining time
    // is above 0, so a filled slot is not enough.
    EXPECT_FALSE(HasRoutStatus(enemy_)) << "a status whose time is 0 does not run";
    tbf::SetTacticRemaining(*enemy_->record, 5, 100);
    EXPECT_TRUE(HasRoutStatus(enemy_));
    ClearHostileTacticStatuses(*enemy_->record);
    EXPECT_FALSE(HasProvokeStatus(enemy_));
    EXPECT_FALSE(HasRoutStatus(enemy_));
}

// The heading passed to UseTactic becomes the forced heading of both target and user. The timer
// steps then check when it is let go.
TEST_F(TacticUseTest, AMovingTacticSendsItsTargetChargingAlongTheHeadingUntilItsStatusRunsOut) {
    EXPECT_FALSE(IsUnderMovingTactic(enemy_));
    // kWarNoForcedHeading is the answer of a unit that no moving tactic drives, and the later
    // checks compare with it to see the charge end.
    EXPECT_EQ(GetWarUnitForcedHeading(enemy_), kWarNoForcedHeading);
    Set(tf::kFacingFlag, 1);
    ASSERT_TRUE(UseTactic(user_, kUseTactic, Index(enemy_), 1.25f));
    EXPECT_TRUE(IsUnderMovingTactic(enemy_));
    EXPECT_TRUE(IsUnderMovingTactic(user_)) << "the user charges with its target";
    EXPECT_FALSE(IsUnderMovingTactic(ally_));
    EXPECT_FLOAT_EQ(GetWarUnitForcedHeading(enemy_), 1.25f);
    EXPECT_FLOAT_EQ(GetWarUnitForcedHeading(user_), 1.25f);
    EXPECT_EQ(GetOrderKind(enemy_, 0), kAiTacticWait);
    // While the status lasts the charge goes on; the step it runs out the unit stands by.
    const int slot = Slot(enemy_, kUseTactic);
    // One step short of the end the heading and the waiting order must both hold. The single step
    // after that has to drop the heading and return the unit to idle together.
    const int remaining = tbf::GetTacticRemaining(*enemy_->record, static_cast<unsigned>(slot));
    (void)enemy_->UpdateRecordTimers(0, remaining - 1);
    EXPECT_FLOAT_EQ(GetWarUnitForcedHeading(enemy_), 1.25f);
    EXPECT_EQ(GetOrderKind(enemy_, 0), kAiTacticWait);
    (void)enemy_->UpdateRecordTimers(0, 1);
    EXPECT_FALSE(IsUnderMovingTactic(enemy_));
    EXPECT_EQ(GetWarUnitForcedHeading(enemy_), kWarNoForcedHeading);
    EXPECT_EQ(GetOrderKind(enemy_, 0), kAiIdle);
    // A heading set with no moving status left is let go at the next step.
    enemy_->record->facing = 0.5f;
    (void)enemy_->UpdateRecordTimers(0, 0);
    // A timer call with no time in it leaves the stray heading of 0.5 alone. The call with one
    // step then clears it, since no moving status backs it.
    EXPECT_FLOAT_EQ(GetWarUnitForcedHeading(enemy_), 0.5f) << "not on a step without time";
    (void)enemy_->UpdateRecordTimers(0, 1);
    EXPECT_EQ(GetWarUnitForcedHeading(enemy_), kWarNoForcedHeading);
}

// The same relocating tactic is tried twice, first around the user and then on a cell. Only the
// kind of target differs, so it alone explains the refusal.
TEST_F(TacticUseTest, ARelocationGoesToTheAimedCellAndOfAnotherKindIsRefusedBeforeAnythingIsSpent) {
    Shape(kTacticTargetAround, 1, 1, 3000);
    Set(tf::kRelocateFlag, 1);
    EXPECT_FALSE(UseTactic(user_, kUseTactic, -1, 0.0f));
    // The refusal comes ahead of the cost, so the gauge still reads the full 100 and not 70.
    EXPECT_EQ(GetTacticPoints(user_), 100) << "nothing spent";
    EXPECT_TRUE(Asked("Se3D").empty()) << "nothing played";
    Shape(kTacticTargetCell, 1, 1, 3000);
    // For a cell tactic the target argument is a cell index, not a unit index.
    const int cell = CellIndexOf(120, 130);
    ASSERT_TRUE(UseTactic(user_, kUseTactic, cell, 0.0f));
    float p[3];
    GetWarUnitRecordPosition(user_, p);
    EXPECT_FLOAT_EQ(p[0], CentreX(120)) << "the user moves to the cell";
    EXPECT_FLOAT_EQ(p[2], CentreZ(130));
    GetWarUnitRecordPosition(enemy_, p);
    EXPECT_FLOAT_EQ(p[0], CentreX(104)) << "the enemy stays";
}

// The rows are tried in a fixed order and the first match decides, so reordering them would change
// sounds even with every condition left alone.
TEST_F(TacticUseTest, TheSoundIsTheFirstRowThatMatches) {
    struct Case {
        const char* what;
        int kind, area, side, cost, troop, fire, provoke, self;
        int sound;
    };
    // Several cases match more than one row on purpose. The first sets both fire and provoke and
    // must give 798, not 796. The cheap one on the user has side filter 2 and must give 790, not
    // the 793 of enemy tactics. Costs of 49 and 50 sit on either side of the line between cheap
    // and costly.
    const Case cases[] = {
        {"fire before all", 1, 0, 2, 60, 0, 1, 1, 0, 798},
        {"provoke", 1, 0, 2, 60, 0, 0, 1, 0, 796},
        {"a costly one on the user", 0, 0, 1, 50, 10, 0, 0, 0, 791},
        {"healing the own side", 1, 1, 1, 60, 10, 0, 0, 0, 797},
        {"a cheap one on the user, before the enemy rows", 0, 0, 2, 49, 0, 0, 0, 0, 790},
        {"a cheap one on enemies", 1, 0, 2, 49, 0, 0, 0, 0, 793},
        {"a costly one on enemies", 1, 0, 2, 50, 0, 0, 0, 0, 794},
        {"an area of the own side", 3, 1, 1, 60, 0, 0, 0, 0, 792},
        {"otherwise", 3, 1, 3, 60, 0, 0, 0, 0, 790},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every field a case names is written again for each case, so nothing carries over from
        // the one before.
        Shape(c.kind, c.area, c.side);
        T().tacticCost = static_cast<std::uint8_t>(c.cost);
        Set(tf::kTroopPercent, c.troop);
        Set(tf::kFireFlag, c.fire);
        Set(tf::kProvokeFlag, c.provoke);
        Set(tf::kSelfFlag, c.self);
        EXPECT_EQ(GetTacticSound(kUseTactic), c.sound);
    }
}

// The records are first given values that differ from what the battle should read, so an answer
// taken straight from a record would show.
TEST_F(TacticUseTest, FourTableRowsAreReadTheBattlesWayAndTheirRecordsKeepTheirValues) {
    T(84).tacticCost = 120;
    T(89).tacticCost = 10;
    T(78).param[tf::kTroopPercent] = 5;
    T(12).param[tf::kMoralePercent] = 40;
    // Tactics 84 and 89 both read 60, one from a record of 120 and the other from 10, so the value
    // is a replacement and neither an upper nor a lower limit. Tactic 90, next to them, reads its
    // record's 0.
    EXPECT_EQ(GetTacticCost(84), 60);
    EXPECT_EQ(GetTacticCost(89), 60);
    EXPECT_EQ(GetTacticCost(90), 0);
    // Tactic 78 reads 25 in spite of the 5 just written, and 79 reads 18 without the test having
    // written anything there.
    EXPECT_EQ(GetTacticTroopPercent(78), 25);
    EXPECT_EQ(GetTacticTroopPercent(79), 18);
    EXPECT_EQ(GetTacticMoralePercent(12), -10);
    EXPECT_EQ(GetTacticMoralePercent(16), -10);
    // The replacement happens on reading only. The records still hold 120 and 5 after the calls.
    EXPECT_EQ(T(84).GetCost(), 120);
    EXPECT_EQ(T(78).param[tf::kTroopPercent], 5);
}

// The render manager's rings are laid before the fixture, so its game heap holds them too.
class TacticUseEffectsTest : public TacticFixture {
protected:
    // The rings have to be ready before the base set-up, which lays a game heap only if there is
    // none yet. The effect slots are made last, on top of the finished battle.
    void SetUp() override {
        ASSERT_TRUE(rings_.Ready());
        TacticFixture::SetUp();
        CreateWarEffectSlots();
        ASSERT_NE(GetWarEffectSlots(), nullptr);
    }
    // Runs in the reverse order of SetUp, so the effect slots go while the battle and its heap
    // still stand.
    void TearDown() override {
        DestroyWarEffectSlots();
        TacticFixture::TearDown();
    }
    // The effects of the kind playing (only those along the direction when one is given).
    int Played(int kind, const vhgl::S_VECTOR4* along = nullptr) {
        int n = 0;
        // Free slots are skipped before their kind is compared, so an effect that has ended does
        // not count. The direction is compared with the third row of the world matrix, x and z
        // only, within 0.0001 to absorb the rounding of the turn.
        const auto count = [&](const CEffectSlot* slot) {
            if (slot->IsFree() || slot->kind != kind) return;
            const vhgl::S_MATRIX& m = slot->worldMatrix;
            if (along == nullptr || (std::fabs(m.m[2][0] - along->x) < 1e-4f && std::fabs(m.m[2][2] - along->z) < 1e-4f)) ++n;
        };
        // Both rings are searched, so the caller need not know which of them holds an effect of
        // the kind.
        for (const CEffectSlot* slot : rings_.Manager().oneShotRing) count(slot);
        for (const CEffectSlot* slot : rings_.Manager().persistentRing) count(slot);
        return n;
    }

    // Built together with the test object, before SetUp runs, and destroyed after TearDown has
    // finished.
    EffectRings rings_;
};

TEST_F(TacticUseEffectsTest, AUseWithoutItsCutInPlaysTheSideEffectAlongTheHeadingThePointsEffectAndTheProvokeMark) {
    Set(tf::kProvokeFlag, 1);
    Set(tf::kVoiceKind, 3);
    // A heading of a quarter turn takes (0, 0, -1) to (-1, 0, 0), the direction compared below. At
    // a heading of 0 an effect that ignored the heading would pass unnoticed.
    user_->facing = 1.5707964f;
    const vhgl::S_VECTOR4 back{-1.0f, 0.0f, 0.0f, 0.0f};
    ASSERT_TRUE(UseTactic(user_, kUseTactic, Index(enemy_), 0.0f));
    EXPECT_EQ(Played(215, &back), 1) << "the user's side's effect, along (0, 0, -1) turned by the heading";
    EXPECT_EQ(Played(216), 0);
    EXPECT_EQ(Played(0), 1) << "the points spent";
    EXPECT_EQ(Played(56), 1) << "the provoked enemy marked";
    // The line holds the voice kind, then the user's leader, then -1. Looking also empties the
    // log, so the later check sees only the second use.
    EXPECT_EQ(Asked("VoiceOver"), std::vector<std::string>{"VoiceOver 3 " + std::to_string(W::kCao) + " -1"})
        << "the leader's line of the tactic's kind";
    // A voice kind past 5 says nothing.
    Set(tf::kVoiceKind, 6);
    Points(100);
    ASSERT_TRUE(UseTactic(user_, kUseTactic, Index(enemy_), 0.0f));
    EXPECT_TRUE(Asked("VoiceOver").empty());
}

// Looks for what must appear in place of the cut-in, and then for each trace the cut-in itself
// would leave: its effects, its sounds and its active state.
TEST_F(TacticUseEffectsTest, WithTheCutInsOffThePlayersOwnUnitShowsTheEffectAndTheLineInstead) {
    world_.SetPlayer(W::kCao);
    // The setting is tested on a unit the player commands, so this has to hold for the rest to
    // mean anything.
    ASSERT_TRUE(IsPlayerControlledUnit(user_));
    Set(tf::kVoiceKind, 1);
    GetEnvironment().playConfig[CEnvironment::kTacticCutInsOff] = 1;
    // The result is kept and checked only after the setting is back at 0. A failed ASSERT leaves
    // the test at once and would otherwise leave the cut-ins switched off for the tests that
    // follow.
    const bool used = UseTactic(user_, kUseTactic, Index(enemy_), 0.0f);
    GetEnvironment().playConfig[CEnvironment::kTacticCutInsOff] = 0;
    ASSERT_TRUE(used);
    EXPECT_EQ(Played(215), 1);
    for (const int kind : {99, 100, 117}) EXPECT_EQ(Played(kind), 0) << "no cut-in effect " << kind;
    // Taken once and kept, because taking empties the log and two checks need it. Asked would drop
    // the lines that lack its prefix.
    const std::vector<std::string> log = TakeSoundLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "VoiceOver 1 " + std::to_string(W::kCao) + " -1"), 1);
    // The space after Se matters: it matches the sounds without a position and leaves out the Se3D
    // lines, which a use plays in any case.
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& line) { return line.rfind("Se ", 0) == 0; }))
        << "none of the cut-in's sounds";
    EXPECT_FALSE(IsTacticCutInActive());
}

}  // namespace
}  // namespace zorel::test
