// The unit AI's state machine: the routine lists of each state, the first pass on an empty queue
// and through a chain of changes, an idle unit's own initiative, and the renewed paths of chasing
// units on each unit's phase.
#include "battle/ai/unit_ai.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "battle/ai/joint_formations.h"
#include "battle/ai/unit_contacts.h"
#include "battle/battle_camps.h"
#include "battle/order_queue.h"
#include "battle/war_formations.h"
#include "battle/war_reach.h"
#include "battle/war_unit.h"
#include "march/battle_record_fields.h"
#include "battle/tactic_fields.h"
#include "tests/battle/named_tactics.h"
#include "tests/battle/battle_stage_fixture.h"
#include "tests/battle/war_grid_fixture.h"

namespace zorel::test {
namespace {

// Runs on the grid battle and adds helpers that put units, contacts, orders and the clock into a
// known state. The tests then call a single AI pass or a single routine and read the front of the
// order queue.
class UnitAiTest : public WarGridTest {
protected:
    // Clears all the listed units before building for any of them, so no build starts among old
    // contacts. Contacts reflect the positions at the time of the call, so a test that moves a
    // unit has to call this again.
    static void Contacts(std::initializer_list<CWarUnit*> units) {
        for (CWarUnit* u : units) ClearWarUnitContacts(u);
        for (CWarUnit* u : units) BuildWarUnitContacts(u);
    }
    // Overwrites the front order in place and leaves the length of the queue alone. The queue must
    // already hold an order that may be lost, which is why a test inserts a new front first when
    // it wants to keep the old one.
    static void Front(CWarUnit& u, int kind, int target, float param) {
        BattleButaiTrack& e = *battle_butai_field::GetOrder(*u.record, 0);
        battle_order_field::SetKind(e, kind);
        battle_order_field::SetTargetUnit(e, target);
        battle_order_field::SetValue(e, param);
    }
    // Reads the front order only, the one Front writes.
    static float Param(const CWarUnit& u) { return battle_order_field::GetValue(*battle_butai_field::GetOrder(*u.record, 0)); }
    void SetTime(int t) { battle_field::SetBattleTime(world_.Game().battle, t); }
    // Camp 2 at (x, 10000), held by side 1, its building standing at 1000; the field grid built.
    void EnemyCamp(float x) {
        // The grid is built before the camp is placed. The camp's standing durability of 1000 is
        // written last, once the camp exists.
        Build();
        world_.Game().battleHouseKinds[1].value = 1500;
        world_.Game().battleHouseKinds[1].level = 2;
        Base().code.fill(0);
        PlaceCamp(2, x, 10000.0f, 2);
        Base().SetTaikyuu(2, 1000);
    }
};

// Walks all states and compares each with the list of those that should have no routines. A state
// that gains or loses its routines fails here under its own number.
TEST_F(UnitAiTest, TheStatesWithoutRoutinesAreExactlyTheEmptyAndSpecialOnes) {
    const auto& table = GetWarAiStateTable();
    for (int s = 0; s < kWarAiStateCount; ++s) {
        const SWarAiStateRoutines& r = table[static_cast<std::size_t>(s)];
        // The first entry of each list is enough to tell whether it is empty, since the lists end
        // at their first null.
        const bool none = r.end == nullptr && r.actions[0] == nullptr && r.initiative[0] == nullptr;
        const bool expectNone = s == kAiNone || s == kAiTacticWait || (s >= 16 && s <= 23) || s == 25;
        EXPECT_EQ(none, expectNone) << "state " << s;
        // The last element has to stay null even in the fullest list, or a walk along it would run
        // past the array.
        EXPECT_EQ(r.actions.back(), nullptr) << "state " << s << ": the action list is ended";
        EXPECT_EQ(r.initiative.back(), nullptr) << "state " << s << ": the initiative list is ended";
    }
    const SWarAiStateRoutines& idle = table[kAiIdle];
    // The entries are checked by position because their order is part of the behaviour: for an
    // idle unit, fighting an enemy in reach comes before going for a camp, and that before going
    // out to meet an enemy.
    EXPECT_EQ(idle.end, &AiPass1Idle);
    EXPECT_EQ(idle.initiative[0], &AiSkirmishInReach);
    EXPECT_EQ(idle.initiative[1], &AiSeizeNearbyObjective);
    EXPECT_EQ(idle.initiative[2], &AiCounterNearestEnemy);
    EXPECT_EQ(table[kAiTakePlace].initiative[3], &AiGotoTargetPlace);
    EXPECT_EQ(table[kAiChase].initiative[3], &AiSeizeNearbyObjective);
    EXPECT_EQ(table[kAiGotoCell].actions[0], &AiLeaveCamp);
    EXPECT_EQ(table[kAiFollow].end, nullptr);
    EXPECT_EQ(table[kAiTacticPlace].end, nullptr);
}

// The first call adds the idle order and still answers false, so a caller cannot tell from the
// result that the queue has changed.
TEST_F(UnitAiTest, AnEmptyQueueGetsTheIdleOrderAndTheFirstCallAnswersFalse) {
    CWarUnit& u = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    ClearWarUnitOrders(u.record);
    EXPECT_FALSE(EvaluateUnitAi(&u));
    EXPECT_EQ(GetOrderKind(&u, 0), kAiIdle);
    EXPECT_EQ(CountOrders(u.record), 1);
    EXPECT_FALSE(EvaluateUnitAi(&u)) << "the idle test never fires";
}

TEST_F(UnitAiTest, AnEngagedTargetOutOfReachTurnsIntoAChaseWithTheSameApproach) {
    CWarUnit& u = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    Unit(1, W::kLiu, 1, 15000.0f, 10000.0f);
    ClearWarUnitOrders(u.record);
    // The attack is pushed and aimed first, then a new front is inserted and filled by Front. The
    // queue becomes engage, attack; without the insertion Front would overwrite the attack.
    PushOrder(u.record, kAiAttack);
    battle_order_field::SetTargetUnit(*battle_butai_field::GetOrder(*u.record, 0), 1);
    InsertFrontOrder(u.record);
    Front(u, kAiEngage, 1, 0.75f);
    // Set to a value other than 0, so that the reset on the change of state can be seen below.
    u.aiStateTime = 40;
    EXPECT_TRUE(EvaluateUnitAi(&u));
    EXPECT_EQ(GetOrderKind(&u, 0), kAiChase);
    // The chase takes over the target and the approach value of 0.75 from the engagement it
    // replaces.
    EXPECT_EQ(GetCurrentOrderTargetIndex(&u), 1);
    EXPECT_FLOAT_EQ(Param(u), 0.75f);
    EXPECT_EQ(GetOrderKind(&u, 1), kAiAttack) << "the attack order stays behind";
    EXPECT_EQ(u.aiStateTime, 0);
    EXPECT_FALSE(EvaluateUnitAi(&u)) << "a chase of an enemy never ends by its own test";
    // The target leaves the field: the chase, then the attack end, and the unit stands idle.
    GetWarUnitObject(1)->subUnitCount = 0;
    // A single call runs through the whole chain: the chase ends, the attack behind it ends too,
    // and the emptied queue receives the idle order, which leaves a count of 1.
    EXPECT_TRUE(EvaluateUnitAi(&u));
    EXPECT_EQ(GetOrderKind(&u, 0), kAiIdle);
    EXPECT_EQ(CountOrders(u.record), 1);
}

// The first two cases put the enemy on either side of the limit, at 2300 and 2500. The other two
// keep it at 2300 and show that a unit in field state 1 or 3 stays where it is.
TEST_F(UnitAiTest, AStandingUnitAttacksItsNearestEnemyWithin2400AndNothingFarther) {
    struct Case {
        float distance;
        int status;
        bool attacks;
    };
    CWarUnit& u = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    CWarUnit& e = Unit(1, W::kLiu, 1, 10000.0f, 10000.0f);
    for (const Case c : {Case{2300.0f, 0, true}, Case{2500.0f, 0, false}, Case{2300.0f, 1, false}, Case{2300.0f, 3, false}}) {
        SCOPED_TRACE(c.distance);
        SCOPED_TRACE(c.status);
        battle_butai_field::SetPosition(*e.record, 10000.0f + c.distance, 0.0f, 10000.0f);
        battle_butai_field::SetFieldState(*u.record, c.status);
        // The case before may have left an attack and a chase in the queue, so each case starts
        // again from a lone idle order.
        ClearWarUnitOrders(u.record);
        PushOrder(u.record, kAiIdle);
        // Comes after the enemy has been moved and the state set, since the pass works from these
        // contacts.
        Contacts({&u, &e});
        (void)EvaluateUnitAiPass3(&u);
        // Compares two truth values, so a case that should not attack fails as well if the attack
        // order appears.
        EXPECT_EQ(GetOrderKind(&u, 0) == kAiAttack, c.attacks);
        if (c.attacks) {
            EXPECT_EQ(GetCurrentOrderTargetIndex(&u), 1);
            // In the next frame the attack sets out after the enemy.
            EXPECT_TRUE(EvaluateUnitAiPass3(&u));
            EXPECT_EQ(GetOrderKind(&u, 0), kAiChase);
        }
    }
}

TEST_F(UnitAiTest, AnEnemyInReachIsSkirmishedAfterTheQueueIsReset) {
    CWarUnit& u = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    // Both enemies stand 500 from the unit, one to the east and one to the north, so distance
    // cannot decide between them.
    CWarUnit& strong = Unit(1, W::kLiu, 1, 10500.0f, 10000.0f);
    CWarUnit& weak = Unit(2, W::kGuan, 1, 10000.0f, 10500.0f, 10);
    ClearWarUnitOrders(u.record);
    PushOrder(u.record, kAiIdle);
    // Queued behind the idle order only to be lost. The count of 1 at the end shows that the
    // skirmish replaced the whole queue and was not put in front of it.
    PushCellOrder(&u, kAiMove, 60, 60);
    Contacts({&u, &strong, &weak});
    // There has to be an enemy in reach, or the pass would go on to other initiatives and the test
    // would check something else.
    ASSERT_NE(FindWeakestEnemyInReach(&u), nullptr);
    EXPECT_TRUE(EvaluateUnitAiPass3(&u));
    EXPECT_EQ(GetOrderKind(&u, 0), kAiSkirmish);
    EXPECT_EQ(GetCurrentOrderTargetIndex(&u), 2) << "the weaker of the two";
    EXPECT_EQ(CountOrders(u.record), 1) << "the queued move is lost";
}

// Follows one unit through the stages of seizing a camp, from idle to the order to take it, then
// to the walk, and back to the take order once the building is down.
TEST_F(UnitAiTest, AStandingUnitGoesForAnEnemyCampWithin2400AndLeavesTheWalkWhenTheCampFalls) {
    EnemyCamp(12000.0f);
    RaiseCampDurability(2, 500);
    ASSERT_GT(GetCampDurability(2), 0);
    // Also on side 0, so neither unit is an enemy to the other and the camp is the only thing that
    // can draw them. It stands 3000 from the camp, the other unit 2000.
    CWarUnit& far = Unit(1, W::kLiu, 0, 15000.0f, 10000.0f);
    CWarUnit& u = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    for (CWarUnit* w : {&u, &far}) {
        ClearWarUnitOrders(w->record);
        PushOrder(w->record, kAiIdle);
    }
    EXPECT_FALSE(EvaluateUnitAiPass3(&far)) << "3000 away";
    // Each pass moves the unit one stage on: this one gives the order to take the camp, and the
    // next puts the walk in front of it.
    ASSERT_TRUE(EvaluateUnitAiPass3(&u));
    EXPECT_EQ(GetOrderKind(&u, 0), kAiTakePlace);
    EXPECT_EQ(GetCurrentOrderCamp(&u), 2);
    EXPECT_TRUE(EvaluateUnitAiPass3(&u)) << "the walk to the camp";
    EXPECT_EQ(GetOrderKind(&u, 0), kAiGotoCell);
    EXPECT_EQ(GetCurrentOrderCamp(&u), 2);
    EXPECT_FALSE(EvaluateUnitAi(&u)) << "on the way";
    (void)LowerCampDurability(2, 100000);
    // The building is down, which ends the walk, but the camp has not changed hands. The take
    // order therefore stays and comes to the front again.
    EXPECT_TRUE(EvaluateUnitAi(&u));
    EXPECT_EQ(GetOrderKind(&u, 0), kAiTakePlace) << "the camp still stands in the enemy's hands";
}

// The camp lies only 300 from the unit, so the take order turns into an assault without a walk in
// between.
TEST_F(UnitAiTest, ATakenPlaceIsAssaultedFromWithinReachUntilItsBuildingFalls) {
    EnemyCamp(10300.0f);
    CWarUnit& u = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    ClearWarUnitOrders(u.record);
    PushCampOrder(&u, kAiTakePlace, 2);
    // If the camp were out of reach the next pass would start a walk, as in the test above, and
    // not an assault.
    ASSERT_TRUE(CanReachCamp(&u, 2));
    EXPECT_TRUE(EvaluateUnitAiPass3(&u));
    EXPECT_EQ(GetOrderKind(&u, 0), kAiAssaultPlace);
    EXPECT_EQ(GetCurrentOrderCamp(&u), 2);
    EXPECT_FALSE(EvaluateUnitAi(&u)) << "the building stands";
    (void)LowerCampDurability(2, 100000);
    // The fall of the building ends the assault alone. Taking the place is over only when the camp
    // has a new holder.
    EXPECT_TRUE(EvaluateUnitAi(&u));
    EXPECT_EQ(GetOrderKind(&u, 0), kAiTakePlace) << "the take order waits for the camp to change hands";
}

// A unit's phase shifts its clock so that units do not all renew at once. For unit 3 the shift is
// 6 frames: at clock 67 with 2 elapsed it goes from 59 to 61 and passes 60, and at 65 it goes from
// 57 to 59 and does not. At 127 it passes 120, the next multiple.
TEST_F(UnitAiTest, AChaseRenewsItsPathWhenItsPhasePassesAMultipleOf60) {
    CWarUnit& u = Unit(3, W::kCao, 0, 10000.0f, 10000.0f);
    Unit(1, W::kLiu, 1, 15000.0f, 10000.0f);
    ClearWarUnitOrders(u.record);
    PushOrder(u.record, kAiChase);
    battle_order_field::SetTargetUnit(*battle_butai_field::GetOrder(*u.record, 0), 1);
    struct Case {
        int clock;
        float elapsed;
        bool renews;
    };
    for (const Case c : {Case{67, 2.0f, true}, Case{65, 2.0f, false}, Case{67, 0.0f, false}, Case{127, 2.0f, true}}) {
        SCOPED_TRACE(c.clock);
        SetTime(c.clock);
        // 9 is only a marker. A renewal sets the state time to 0, and without one the 9 must
        // survive.
        u.aiStateTime = 9;
        // The elapsed time sets how far back the step reaches. With 0 elapsed nothing is passed,
        // so clock 67 renews in one case and not in the other.
        ScheduleAiReplan(&u, c.elapsed);
        EXPECT_EQ(u.aiStateTime, c.renews ? 0 : 9);
    }
}

TEST_F(UnitAiTest, AClashRenewsItsPathWhenItsPhasePassesAMultipleOf120) {
    // Unit 3's phase is 6 frames: the clock's step from 125 to 126 passes 120, from 126 to 127
    // passes nothing, and a chase's 60 would not do for a clash.
    CWarUnit& u = Unit(3, W::kCao, 0, 10000.0f, 10000.0f);
    Unit(1, W::kLiu, 1, 10800.0f, 10000.0f);
    ClearWarUnitOrders(u.record);
    PushOrder(u.record, kAiClash);
    battle_order_field::SetTargetUnit(*battle_butai_field::GetOrder(*u.record, 0), 1);
    struct Case {
        int clock;
        float elapsed;
        bool renews;
    };
    for (const Case c : {Case{126, 1.0f, true}, Case{127, 1.0f, false}, Case{66, 1.0f, false}, Case{246, 1.0f, true}}) {
        SCOPED_TRACE(c.clock);
        SetTime(c.clock);
        // The marker again: 0 afterwards means the path is renewed. At clock 246 the shifted time
        // reaches 240, the second multiple of 120, so the renewal repeats.
        u.aiStateTime = 9;
        ScheduleAiReplan(&u, c.elapsed);
        EXPECT_EQ(u.aiStateTime, c.renews ? 0 : 9);
    }
}

// The enemy is in reach in all three cases and only the unit's field state changes. State 1 holds
// the skirmish back, while state 3, which keeps a unit from setting out after an enemy in an
// earlier test, allows it.
TEST_F(UnitAiTest, AConcealedStandingUnitNeverSkirmishesAndOneHoldingACampDoes) {
    CWarUnit& u = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    CWarUnit& e = Unit(1, W::kLiu, 1, 10800.0f, 10000.0f);
    // Built once, because no unit moves between the cases.
    Contacts({&u, &e});
    ASSERT_EQ(FindWeakestEnemyInReach(&u), &e);
    const struct {
        int status;
        bool skirmishes;
    } cases[] = {{0, true}, {1, false}, {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        ClearWarUnitOrders(u.record);
        PushOrder(u.record, kAiIdle);
        battle_butai_field::SetFieldState(*u.record, c.status);
        // The routine is called directly and not through a pass, so no other initiative can act in
        // its place.
        EXPECT_EQ(AiSkirmishInReach(&u), c.skirmishes);
        EXPECT_EQ(GetOrderKind(&u, 0), c.skirmishes ? kAiSkirmish : kAiIdle);
    }
    battle_butai_field::SetFieldState(*u.record, 0);
}

TEST_F(UnitAiTest, AProvokedUnitKeepsOnItsProvokerOnlyWhileItsProvokingStatusLasts) {
    // A tactic record counts as in use only when it has a name. The scope supplies the names, as
    // this fixture, unlike the tactic tests' one, does not.
    ScopedNamedTactics tactics(world_.Game());
    constexpr int kProvoke = 41;
    world_.Game().tactics[kProvoke].param[tactic_field::kProvokeFlag] = 1;
    CWarUnit& u = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    CWarUnit& enemy = Unit(1, W::kLiu, 1, 14000.0f, 10000.0f);
    CWarUnit& friendly = Unit(2, W::kGuan, 0, 6000.0f, 10000.0f);
    // The order ends when either condition fails. The second case keeps the enemy as target but
    // has no time left, and the third has 50 steps left but points at a unit of the same side.
    const struct {
        const char* name;
        int target;
        int remaining;
        bool ends;
    } cases[] = {
        {"provoked by an enemy", 1, 50, false},
        {"the status has run out", 1, 0, true},
        {"provoked toward a friend", 2, 50, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearWarUnitOrders(u.record);
        PushOrder(u.record, kAiTacticTarget);
        battle_order_field::SetTargetUnit(*battle_butai_field::GetOrder(*u.record, 0), c.target);
        // The slot is filled in every case, with time left or not. In the second case it still
        // names the provoking tactic, so the end of the order comes from the time of 0 and not
        // from an empty slot.
        battle_butai_field::SetTactic(*u.record, 2, kProvoke, 0);
        battle_butai_field::SetTacticRemaining(*u.record, 2, c.remaining);
        EXPECT_EQ(AiEndTacticTarget(&u), c.ends);
        EXPECT_EQ(GetOrderKind(&u, 0), c.ends ? kAiIdle : kAiTacticTarget);
    }
    (void)enemy;
    (void)friendly;
}

// The camp lies 4000 away, so the unit is still on its way and only the recorded attacker can draw
// it off.
TEST_F(UnitAiTest, AUnitTakingAPlaceAnswersTheFirstAttackerThatStruckItFromCloseBy) {
    EnemyCamp(14000.0f);
    CWarUnit& u = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    CWarUnit& attacker = Unit(1, W::kLiu, 1, 10800.0f, 10000.0f);
    const struct {
        const char* name;
        int close;
        int status;
        bool engages;
    } cases[] = {
        {"struck from close by", 1, 0, true},
        {"struck from afar", 0, 0, false},
        {"by a unit holding a camp", 1, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearWarUnitOrders(u.record);
        PushCampOrder(&u, kAiTakePlace, 2);
        // Written straight into the first attacker entry, so no blow has to be fought out. The
        // last value tells whether the blow came from close by.
        u.attackers[0] = {&attacker, 10, static_cast<std::uint8_t>(c.close)};
        // The state belongs to the attacker and not to the unit that was struck: an attacker in
        // state 3 is not answered, even when it struck from close by.
        battle_butai_field::SetFieldState(*attacker.record, c.status);
        EXPECT_EQ(AiEngageInReach(&u), c.engages);
        EXPECT_EQ(GetOrderKind(&u, 0), c.engages ? kAiEngage : kAiTakePlace);
        if (c.engages) {
            EXPECT_EQ(GetCurrentOrderTargetIndex(&u), 1);
        }
    }
    battle_butai_field::SetFieldState(*attacker.record, 0);
}

TEST_F(UnitAiTest, AUnitOnItsWayStrikesAnEnemyCampItFacesUnlessItBuilds) {
    EnemyCamp(12000.0f);
    // The unit stands at the camp's west edge (camp size in cells by 250, centred at 12000).
    const float half = static_cast<float>(GetCampSize(2)) * 250.0f / 2.0f;
    // 200 short of the camp's west edge, so the camp lies in the direction of growing x.
    CWarUnit& u = Unit(0, W::kCao, 0, 12000.0f - half - 200.0f, 10000.0f);
    // A heading of a quarter turn points along growing x, toward the camp, and its negative points
    // away. The third case faces the camp as the first does and differs only in its command of 5.
    const struct {
        const char* name;
        float heading;
        int command;
        bool strikes;
    } cases[] = {
        {"facing the camp", 1.5707964f, 0, true},
        {"facing away", -1.5707964f, 0, false},
        {"a builder facing it", 1.5707964f, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearWarUnitOrders(u.record);
        // The walk leads to another cell, so an assault can come only from the camp the unit
        // happens to face. When it does not strike, this order must still be in front.
        PushCellOrder(&u, kAiGotoCell, 100, 100);
        u.heading = c.heading;
        battle_butai_field::SetCommand(*u.record, c.command);
        EXPECT_EQ(AiAssaultInReach(&u), c.strikes);
        EXPECT_EQ(GetOrderKind(&u, 0), c.strikes ? kAiAssaultPlace : kAiGotoCell);
        if (c.strikes) {
            EXPECT_EQ(GetCurrentOrderCamp(&u), 2);
        }
    }
}

// Two ways out of the forming states are checked: a timer that runs out while the members are
// together, and distance, which acts while the timer still runs.
TEST_F(UnitAiTest, AJointMemberIsReleasedWhenItsTimerRunsOutOrNoMemberIsNear) {
    CWarUnit& leader = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    CWarUnit& member = Unit(1, W::kXun, 0, 11000.0f, 10000.0f);
    namespace bf = battle_butai_field;
    // Both units get the joined order, unit 0 as leader and the full wait of 480, so neither has a
    // reason of its own to leave at first.
    for (CWarUnit* w : {&leader, &member}) {
        ClearWarUnitOrders(w->record);
        PushOrder(w->record, kAiJoined);
        bf::SetFormationLeader(*w->record, 0);
        bf::SetFormationWait(*w->record, 480);
    }
    Contacts({&leader, &member});
    // The second pass looks after the membership and EvaluateUnitAi after the end of the order, so
    // both are called to show that nothing changes yet.
    EvaluateUnitAiPass2(&member);
    EXPECT_EQ(bf::GetFormationLeader(*member.record), 0) << "its leader is near";
    EXPECT_FALSE(EvaluateUnitAi(&member)) << "still forming";
    bf::SetFormationWait(*member.record, 0);
    // With the wait at 0 the formation stands: the member's flag is raised and its joined order
    // gives way to idle.
    EXPECT_TRUE(EvaluateUnitAi(&member));
    EXPECT_EQ(bf::GetFormationFlag(*member.record), 1);
    EXPECT_EQ(GetOrderKind(&member, 0), kAiIdle);
    // Splitting, far from every other member: it leaves at once.
    ClearWarUnitOrders(member.record);
    PushOrder(member.record, kAiSplit);
    // The release timer is full, so leaving below can only come from the distance. The member now
    // stands 20000 from its leader.
    bf::SetFormationRelease(*member.record, 480);
    bf::SetPosition(*member.record, 30000.0f, 0.0f, 10000.0f);
    Contacts({&leader, &member});
    EvaluateUnitAiPass2(&member);
    // A leader index of -1 means the unit belongs to no formation.
    EXPECT_EQ(bf::GetFormationLeader(*member.record), -1);
    EXPECT_EQ(bf::GetFormationRelease(*member.record), 0);
    EXPECT_EQ(CountOrders(member.record), 0) << "the queue is reset";
    // The pass before left the queue empty, so this call only adds the idle order and answers
    // false, as it does for an empty queue elsewhere.
    EXPECT_FALSE(EvaluateUnitAi(&member));
    EXPECT_EQ(GetOrderKind(&member, 0), kAiIdle);
}

// A unit sent to join another walks up to it; once they touch it takes the free end of the line
// nearer to it, and both form for 480 frames before the formation stands.
TEST_F(UnitAiTest, AJoiningUnitTakesTheLinesFreeEndOnContactAndTheFormationStandsAfter480Frames) {
    namespace bf = battle_butai_field;
    CWarUnit& leader = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    CWarUnit& joiner = Unit(1, W::kXun, 0, 15000.0f, 10000.0f);
    ClearWarUnitOrders(leader.record);
    PushOrder(leader.record, kAiIdle);
    ClearWarUnitOrders(joiner.record);
    // The order carries the unit to join as its target, and the walk up to it is 5000 long at the
    // start.
    PushUnitOrder(&joiner, kAiJoin, 0, &leader);
    EXPECT_FALSE(EvaluateUnitAi(&joiner)) << "not yet touching";
    EXPECT_EQ(GetOrderKind(&joiner, 0), kAiJoin);
    // 300 apart counts as touching, which the next line makes sure of before the join is judged.
    bf::SetPosition(*joiner.record, 10300.0f, 0.0f, 10000.0f);
    ASSERT_TRUE(AreUnitsTouching(&joiner, &leader));
    SWarVec4 end{};
    int slot = 0;
    int followed = -1;
    // Asked before the join is carried out, because the joiner itself takes this end of the line
    // and a later query would find another one. The answers are what the joiner's position and
    // slot are compared with below.
    ASSERT_TRUE(FindFormationEndSlot(&followed, &end, &slot, &joiner, 0));
    EXPECT_TRUE(EvaluateUnitAi(&joiner));
    for (CWarUnit* m : {&leader, &joiner}) {
        EXPECT_EQ(GetOrderKind(m, 0), kAiJoined);
        EXPECT_EQ(battle_order_field::GetTargetUnit(*bf::GetOrder(*m->record, 0)), 0) << "the joiner's predecessor, for every member";
        EXPECT_EQ(bf::GetFormationLeader(*m->record), 0);
        EXPECT_EQ(bf::GetFormationWait(*m->record), 480);
    }
    float p[3];
    GetWarUnitRecordPosition(&joiner, p);
    EXPECT_FLOAT_EQ(p[0], end.x);
    EXPECT_FLOAT_EQ(p[2], end.z);
    // The joiner is set down 1600 from the leader, the spacing between neighbours in the line,
    // even though it stood only 300 away.
    EXPECT_NEAR(std::hypot(p[0] - 10000.0f, p[2] - 10000.0f), 1600.0f, 1.0f);
    EXPECT_EQ(bf::GetFormationSlot(*joiner.record), slot);
    EXPECT_EQ(bf::GetFormationNext(*joiner.record), 0);
    EXPECT_FALSE(EvaluateUnitAi(&joiner)) << "forming";
    // Both timer arguments get the full 480, which brings the wait of both members to its end in a
    // single call.
    for (CWarUnit* m : {&leader, &joiner}) (void)m->UpdateRecordTimers(480, 480);
    for (CWarUnit* m : {&leader, &joiner}) {
        EXPECT_TRUE(EvaluateUnitAi(m));
        EXPECT_EQ(bf::GetFormationFlag(*m->record), 1);
        EXPECT_EQ(GetOrderKind(m, 0), kAiIdle);
    }
    EXPECT_TRUE(IsActiveJointFormationMember(&joiner));
    // A join whose target has gone ends at once.
    ClearWarUnitOrders(joiner.record);
    // This join is pushed without a target unit, which stands for one that has left the field.
    PushOrder(joiner.record, kAiJoin);
    EXPECT_TRUE(EvaluateUnitAi(&joiner));
    EXPECT_EQ(GetOrderKind(&joiner, 0), kAiIdle);
}

// The record timers keep a formation up: a member left alone leaves it, the first member to
// notice a fallen leader leads the rest, and a member whose predecessor is gone takes the line's
// free end.
TEST_F(UnitAiTest, TheRecordTimersKeepAJointFormationUpAsItsMembersFall) {
    namespace bf = battle_butai_field;
    CWarUnit& leader = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    CWarUnit& a = Unit(1, W::kXun, 0, 11600.0f, 10000.0f);
    CWarUnit& b = Unit(2, W::kGuan, 0, 8400.0f, 10000.0f);
    // Lays the line of three afresh before each part: the leader in the middle, a on slot 1 at its
    // east, b on slot -1 at its west, both following unit 0. It restores membership and orders but
    // neither troops nor positions, so a part that changes those has to allow for the next one.
    auto form = [&] {
        for (CWarUnit* m : {&leader, &a, &b}) {
            bf::SetFormationLeader(*m->record, 0);
            bf::SetFormationFlag(*m->record, 1);
            ClearWarUnitOrders(m->record);
            PushOrder(m->record, kAiIdle);
        }
        bf::SetFormationNext(*leader.record, -1);
        bf::SetFormationNext(*a.record, 0);
        bf::SetFormationSlot(*a.record, 1);
        bf::SetFormationNext(*b.record, 0);
        bf::SetFormationSlot(*b.record, -1);
    };
    // Whole: nothing changes.
    form();
    (void)a.UpdateRecordTimers(10, 1);
    EXPECT_EQ(bf::GetFormationLeader(*a.record), 0);
    EXPECT_EQ(bf::GetFormationNext(*a.record), 0);
    // The member it followed gone: b, strayed, takes the free end of the line nearer to it.
    form();
    a.subUnitCount = 0;
    a.GetButai()->troops = 0;
    bf::SetPosition(*b.record, 6000.0f, 0.0f, 10000.0f);
    // The free end is asked for while b follows no one, and the index of the fallen unit 1 is put
    // in just before the timers run. They then have to notice the missing predecessor and arrive
    // at the same end.
    bf::SetFormationNext(*b.record, -1);
    SWarVec4 end{};
    int slot = 0;
    int followed = -1;
    ASSERT_TRUE(FindFormationEndSlot(&followed, &end, &slot, &b, 0));
    // Unless the end differs from where b stands, the position check below could pass without b
    // having moved.
    ASSERT_NE(end.x, 6000.0f);
    bf::SetFormationNext(*b.record, 1);
    (void)b.UpdateRecordTimers(10, 1);
    EXPECT_EQ(bf::GetFormationNext(*b.record), followed);
    EXPECT_EQ(bf::GetFormationSlot(*b.record), slot);
    float p[3];
    GetWarUnitRecordPosition(&b, p);
    EXPECT_FLOAT_EQ(p[0], end.x);
    EXPECT_FLOAT_EQ(p[2], end.z);
    a.GetButai()->troops = 3000;
    // The leader without troops: a leads b, and follows no one.
    form();
    leader.GetButai()->troops = 0;
    (void)a.UpdateRecordTimers(10, 1);
    // The index changes in the fallen leader's record too, not only in those still fighting.
    for (CWarUnit* m : {&leader, &a, &b}) EXPECT_EQ(bf::GetFormationLeader(*m->record), 1);
    EXPECT_EQ(bf::GetFormationNext(*a.record), -1);
    // Alone under its leader: b leaves.
    form();
    // Takes the other two out of the formation, so b still names a leader but has no fellow
    // member.
    for (CWarUnit* m : {&leader, &a}) bf::SetFormationLeader(*m->record, -1);
    // Gives the queue something more to lose, so that the count of 0 below shows a full reset.
    PushCellOrder(&b, kAiMove, 60, 60);
    (void)b.UpdateRecordTimers(10, 1);
    EXPECT_EQ(bf::GetFormationLeader(*b.record), -1);
    EXPECT_EQ(bf::GetFormationFlag(*b.record), 0);
    EXPECT_EQ(CountOrders(b.record), 0) << "its orders reset";
}

// The same pass runs twice with the foe at different places, so only its distance can explain the
// different outcome.
TEST_F(UnitAiTest, AJointMemberTakesOnTheTargetOfAnotherMemberWhenItIsInReach) {
    namespace bf = battle_butai_field;
    CWarUnit& leader = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    CWarUnit& member = Unit(1, W::kXun, 0, 12000.0f, 10000.0f);
    // 8000 from the member at first, and later moved to 500 from it.
    CWarUnit& foe = Unit(2, W::kLiu, 1, 20000.0f, 10000.0f);
    for (CWarUnit* w : {&leader, &member}) {
        ClearWarUnitOrders(w->record);
        bf::SetFormationLeader(*w->record, 0);
    }
    PushOrder(member.record, kAiIdle);
    // Only the leader is ordered to attack. The member stays idle, so an attack order on it must
    // have been taken over from the leader.
    PushUnitOrder(&leader, kAiAttack, 2, &foe);
    Contacts({&leader, &member, &foe});
    EvaluateUnitAiPass2(&member);
    EXPECT_EQ(GetOrderKind(&member, 0), kAiIdle) << "the target is out of the member's reach";
    bf::SetPosition(*foe.record, 12500.0f, 0.0f, 10000.0f);
    // The contacts still describe the foe's old place after the move, so they are built again
    // before the pass is repeated.
    Contacts({&leader, &member, &foe});
    EvaluateUnitAiPass2(&member);
    EXPECT_EQ(GetOrderKind(&member, 0), kAiAttack);
    // The member goes for the leader's target itself, which shows in the index of 2.
    EXPECT_EQ(GetCurrentOrderTargetIndex(&member), 2);
}

}  // namespace
}  // namespace zorel::test
