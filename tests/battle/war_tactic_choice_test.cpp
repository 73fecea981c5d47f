// The computer's tactic choice and attempt: ties keep the first candidate, a tactic on the user
// aims at the user, a cell tactic aims at the chosen unit's cell, a status of the same computer
// kind leaves the judging to the flag scorers, the fire scorer weighs the units near the target
// (downwind only from rough ground); the attempt's rank and threshold, a negative priority and
// the unit table's order.
#include "battle/ai/war_tactic_choice.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "battle/tactic_fields.h"
#include "battle/tactic_use.h"
#include "battle/war_field_grid.h"
#include "data/butai.h"
#include "data/tactics.h"
#include "march/battle_record_fields.h"
#include "tests/battle/tactic_fixture.h"

namespace zorel::test {
namespace {

namespace tbf = battle_butai_field;
namespace tf = tactic_field;

class WarTacticChoiceTest : public TacticFixture {
protected:
    void SetUp() override {
        TacticFixture::SetUp();
        Reach(3000);
        T().valueE = 12;  // an enemy within 840
        tbf::SetPosition(*enemy_->record, CentreX(103), 0.0f, CentreZ(100));
    }
    void Reach(int r) {
        T().param[tf::kReachLow] = static_cast<std::uint8_t>(r & 0xFF);
        T().param[tf::kReachLow + 1] = static_cast<std::uint8_t>(r >> 8);
    }
};

TEST_F(WarTacticChoiceTest, TiesKeepTheFirstCandidateAndAHigherScoreTakesOver) {
    CWarUnit& second = Join(3, W::kGuan, 1, CentreX(100), CentreZ(103));
    STacticChoice c;
    ASSERT_TRUE(EvaluateTacticChoice(c, user_, kUseTactic));
    EXPECT_EQ(c.targetUnit, Index(enemy_)) << "equal troops: the first in the table";
    EXPECT_EQ(c.score, 1000);
    second.record->GetButai()->troops = 1200;
    ASSERT_TRUE(EvaluateTacticChoice(c, user_, kUseTactic));
    EXPECT_EQ(c.targetUnit, 3);
    // Beyond 840 no enemy counts.
    tbf::SetPosition(*enemy_->record, CentreX(110), 0.0f, CentreZ(100));
    tbf::SetPosition(*second.record, CentreX(100), 0.0f, CentreZ(110));
    EXPECT_FALSE(EvaluateTacticChoice(c, user_, kUseTactic));
    EXPECT_FALSE(c.chosen);
}

TEST_F(WarTacticChoiceTest, ATacticOnTheUserAimsAtTheUserAndACellTacticAtTheUnitsCell) {
    // On the user, over an area of the own side: an ally fighting scores (kind 1), the user is aimed at.
    Shape(kTacticTargetSelf, 1, 1, 3000);
    T().valueE = 1;
    ally_->inCombat = 1;
    STacticChoice c;
    ASSERT_TRUE(EvaluateTacticChoice(c, user_, kUseTactic));
    EXPECT_EQ(c.targetUnit, Index(user_));
    // On a cell: the enemy near the user is chosen through its cell.
    Shape(kTacticTargetCell, 1, 2, 500);
    T().valueE = 12;
    ASSERT_TRUE(EvaluateTacticChoice(c, user_, kUseTactic));
    EXPECT_EQ(c.targetUnit, -1);
    EXPECT_EQ(c.targetCell, CellIndexOf(103, 100));
}

TEST_F(WarTacticChoiceTest, AStatusOfTheSameKindLeavesOnlyTheFlagScorers) {
    T(kOtherTactic).valueE = 12;
    tbf::SetTactic(*user_->record, 0, kOtherTactic, 0);
    STacticChoice c;
    EXPECT_FALSE(EvaluateTacticChoice(c, user_, kUseTactic)) << "the kind scorer does not run";
    // The comparison flag "the user has fewer troops than the opponent" judges instead.
    T().valueD = 1U << 2;
    T().valueC = 1U << 0;
    enemy_->record->GetButai()->troops = 1600;
    ASSERT_TRUE(EvaluateTacticChoice(c, user_, kUseTactic));
    EXPECT_EQ(c.targetUnit, Index(enemy_));
    EXPECT_EQ(c.score, (1600 + 1600) / 2);
}

// A wounded ally is one with 2000 wounded or more, for the kind that tends the wounded and for the
// kind that helps an ally in trouble.
TEST_F(WarTacticChoiceTest, AnAllyCountsAsWoundedFrom2000Wounded) {
    Shape(kTacticTargetUnit, 0, 1);
    struct Case {
        int aiKind;
        int wounded;
        bool chosen;
    };
    for (const Case c : {Case{6, 1999, false}, Case{6, 2000, true}, Case{7, 1999, false}, Case{7, 2000, true}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.aiKind << ", " << c.wounded << " wounded");
        T().valueE = static_cast<std::uint16_t>(c.aiKind);
        ally_->record->GetButai()->wounded = static_cast<std::uint16_t>(c.wounded);
        STacticChoice choice;
        EXPECT_EQ(EvaluateTacticChoice(choice, user_, kUseTactic), c.chosen);
        if (c.chosen) {
            EXPECT_EQ(choice.targetUnit, Index(ally_));
        }
    }
}

TEST_F(WarTacticChoiceTest, TheFireScoreIsTheWeightTheUsersSideHasMoreNearTheTarget) {
    T().valueE = 11;
    STacticChoice c;
    // Within 750 of the target: the target itself (other side) against one ally: no offer.
    tbf::SetPosition(*ally_->record, CentreX(103), 0.0f, CentreZ(102));
    EXPECT_FALSE(EvaluateTacticChoice(c, user_, kUseTactic));
    // A second ally within 750 (weight 3), and a third at 1000 on open ground weighs nothing.
    Join(3, W::kDian, 0, CentreX(105), CentreZ(100));
    CWarUnit& third = Join(4, W::kLi, 0, CentreX(107), CentreZ(100));
    ASSERT_TRUE(EvaluateTacticChoice(c, user_, kUseTactic));
    EXPECT_EQ(c.score, 3);
    // From 750 to 1500 a unit on ground of class 2 weighs 3.
    Paint(107, 100, BattleTerrain::kGround2);
    ASSERT_TRUE(EvaluateTacticChoice(c, user_, kUseTactic));
    EXPECT_EQ(c.score, 6);
    (void)third;
    // From rough ground the user only sets fire downwind: the wind turned by direction x pi / 8.
    Paint(100, 100, BattleTerrain::kGround2);
    battle_field::SetWind(world_.Game().battle, 4, 1);  // toward +x, where the target stands
    EXPECT_TRUE(EvaluateTacticChoice(c, user_, kUseTactic));
    battle_field::SetWind(world_.Game().battle, 12, 1);
    EXPECT_FALSE(EvaluateTacticChoice(c, user_, kUseTactic));
}

TEST_F(WarTacticChoiceTest, TheAttemptRanksByPriorityLessRecentUseAndNeedsItsThreshold) {
    // Side 1 aims the tactic at the user; side 0 holds none (its use would leave the enemy a
    // status of the same computer kind, which takes the kind scorer away from it).
    world_.Officer(W::kLiu).auxId = kUseTactic;
    world_.Officer(W::kCao).auxId = -1;
    struct Case {
        const char* what;
        int priority;
        int recent;
        int morale;
        int points;
        bool used;
    };
    const Case cases[] = {
        {"rank 0 needs 75", 10, 20000, 0, 74, false},
        {"rank 0 with 75", 10, 20000, 0, 75, true},
        {"rank 0 needs the morale percent when higher", 10, 20000, 80, 79, false},
        {"rank 5 needs the morale percent", 10, 10000, 40, 40, true},
        {"rank 5 below the morale percent", 10, 10000, 40, 39, false},
        {"a negative priority never", -1, 0, 0, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Set(tf::kAiPriority, c.priority);
        Set(tf::kMoralePercent, c.morale);
        tbf::SetTactic(*user_->record, 0, -1, 0);
        battle_butai_field::SetRecentTactics(*enemy_->record, c.recent);
        Points(c.points);
        EXPECT_EQ(TryPlannerTactic(), c.used);
        EXPECT_EQ(Slot(user_, kUseTactic) >= 0, c.used) << "side 1 used it on the user";
    }
}

TEST_F(WarTacticChoiceTest, OfEqualOffersTheUnitEarlierInTheTableUsesItsTactic) {
    world_.Officer(W::kLiu).auxId = kUseTactic;
    world_.Officer(W::kCao).auxId = -1;
    CWarUnit& later = Join(3, W::kGuan, 1, CentreX(100), CentreZ(97));
    world_.Officer(W::kGuan).auxId = kUseTactic;
    Set(tf::kAiPriority, 5);
    Points(100);
    ASSERT_TRUE(TryPlannerTactic());
    EXPECT_EQ(GetTacticPoints(enemy_), 70) << "side 1 spent once";
    EXPECT_EQ(battle_butai_field::GetRecentTactics(*enemy_->record), kTacticRecentRaise) << "the earlier unit used it";
    EXPECT_EQ(battle_butai_field::GetRecentTactics(*later.record), 0);
}

}  // namespace
}  // namespace zorel::test
