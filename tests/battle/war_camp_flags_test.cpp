// The battle's figures that outlive a moment: the dying soldiers' table that deletes each figure
// after its age (longer on a battle of ships) and deletes at once when full, and the flags planted
// round a camp while a unit takes it, kept on a camp that falls.
#include <gtest/gtest.h>

#include <optional>

#include "battle/battle_camps.h"
#include "battle/figures/figure_components.h"
#include "battle/war_camp_flags.h"
#include "battle/war_figure_expiry.h"
#include "tests/battle/battle_stage_fixture.h"
#include "tests/support/war_figure_manager.h"
#include "tests/support/war_mode_heap.h"

namespace zorel::test {
namespace {

class WarCampFlagsTest : public BattleStageTest {
protected:
    void SetUp() override {
        BattleStageTest::SetUp();
        ASSERT_TRUE(heap_.Ok());
        figures_.emplace();
        ASSERT_TRUE(figures_->Ok());
    }
    void TearDown() override {
        figures_.reset();
        BattleStageTest::TearDown();
    }
    static int NewFigure() { return WarFigureManager::Add(); }
    static CUnitDataBase* At(int figure) { return WarFigureManager::Manager().GetFigure(figure); }
    static bool Exists(int figure) { return At(figure) != nullptr; }

    WarModeHeap heap_;
    std::optional<WarFigureManager> figures_;
};

TEST_F(WarCampFlagsTest, ADyingFigureIsDeletedAfterItsAge) {
    for (const bool ships : {false, true}) {
        SCOPED_TRACE(ships ? "a battle of ships" : "on land");
        UseStage(ships ? BattleStages::kKind27 : BattleStages::kField);
        CWarFigureExpiry expiry;
        const int f = NewFigure();
        expiry.Add(f);
        EXPECT_EQ(At(f)->GetActionComponent()->GetActionKind(), 3) << "it plays its death";
        const int age = ships ? 481 : 121;
        for (int step = 1; step < age; ++step) expiry.Step();
        EXPECT_TRUE(Exists(f)) << "still dying at age " << age - 1;
        expiry.Step();
        EXPECT_FALSE(Exists(f));
        EXPECT_EQ(expiry.CountWaiting(), 0);
    }
}

TEST_F(WarCampFlagsTest, TheFourHundredAndFirstDiesAtOnceAndNoneChangesNothing) {
    CWarFigureExpiry expiry;
    expiry.Add(-1);
    EXPECT_EQ(expiry.CountWaiting(), 0);
    for (int n = 0; n < CWarFigureExpiry::kEntries; ++n) expiry.Add(NewFigure());
    const auto before = expiry.figures;
    const int last = NewFigure();
    expiry.Add(last);
    EXPECT_FALSE(Exists(last));
    EXPECT_EQ(expiry.figures, before);
    // A figure that went with its table is only forgotten; the reset deletes the rest.
    WarFigureManager::Manager().DestroyFigureAt(before[3]);
    expiry.Step();
    EXPECT_EQ(expiry.figures[3], -1);
    expiry.Reset();
    EXPECT_EQ(WarFigureManager::Count(), 0);
}

TEST_F(WarCampFlagsTest, FlagsStandWhileAUnitTakesTheCampAndAFallenCampKeepsThem) {
    PlaceCamp(2, 10000.0f, 10000.0f, 2);
    PlaceCamp(3, 30000.0f, 30000.0f, 3);
    world_.SetPlayer(W::kCao);
    CWarUnit& taker = Join(0, W::kCao, 0, 10000.0f, 10000.0f);
    CWarCampFlags flags;
    flags.Setup();
    EXPECT_EQ(flags.states[2], CWarCampFlags::kPresent);
    EXPECT_EQ(flags.states[3], CWarCampFlags::kNone) << "a camp that is gone never gets flags";
    flags.Step();
    EXPECT_EQ(flags.CountFlags(2), 0);
    // The frame the unit starts taking it: fifteen flags of the other side's colours.
    battle_butai_field::SetFieldState(*taker.record, kGarrisonedState);
    flags.Step();
    EXPECT_EQ(flags.CountFlags(2), 15);
    EXPECT_EQ(WarFigureManager::Count(), 15);
    CUnitDataBase* f = At(flags.flags[2][4][1]);
    ASSERT_NE(f, nullptr);
    // A bearer of the other side's flag: the soldier's model in texture 167, waiting.
    const CUnitMdStatusBase& status = *f->GetStatusComponent();
    EXPECT_EQ(status.figureKind, 1);
    EXPECT_EQ(status.modelId, 38);
    EXPECT_EQ(status.textureId, 167);
    EXPECT_EQ(status.side, 1);
    EXPECT_EQ(status.troopKind, 2) << "point 4 stands in pose 2";
    EXPECT_EQ(status.weaponId, 13);
    EXPECT_EQ(f->GetActionComponent()->GetActionKind(), 0);
    EXPECT_EQ(At(flags.flags[2][0][0])->GetStatusComponent()->troopKind, 0) << "points 0-3 stand in pose 0";
    const std::array<float, 4> at = flags.FlagPosition(2, 4, 1);
    // Point 7 of the camp lies at (x + 70, z + 140); the flag 100 back and to the left.
    EXPECT_FLOAT_EQ(at[0], 10000.0f + 70.0f - 100.0f);
    EXPECT_FLOAT_EQ(at[2], 10000.0f + 140.0f - 100.0f);
    EXPECT_FLOAT_EQ(f->GetPositionComponent()->position.x, at[0]);
    EXPECT_FLOAT_EQ(f->GetPositionComponent()->angles.y, 0.0f);
    // The first frame nobody takes it they go.
    battle_butai_field::SetFieldState(*taker.record, 0);
    flags.Step();
    EXPECT_EQ(flags.CountFlags(2), 0);
    EXPECT_EQ(WarFigureManager::Count(), 0);
    // Planted again, then the camp falls: the flags stand until the reset.
    battle_butai_field::SetFieldState(*taker.record, kGarrisonedState);
    flags.Step();
    battle_base_field::SetCampState(Base(), 2, 3);
    battle_butai_field::SetFieldState(*taker.record, 0);
    flags.Step();
    EXPECT_EQ(flags.states[2], CWarCampFlags::kNone);
    EXPECT_EQ(flags.CountFlags(2), 15);
    flags.Clear();
    EXPECT_EQ(WarFigureManager::Count(), 0);
}

}  // namespace
}  // namespace zorel::test
