// The morale a unit's record withholds: given back a little a frame at the slot kind's rate and
// the rest when the slot's timer ends.
#include "battle/war_unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "battle/ai/unit_ai.h"
#include "battle/ai/unit_morale.h"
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

// The joint formation's forming and leaving times run down with the record's other timers.
TEST_F(UnitMoraleTest, TheFormationsFormingAndLeavingTimesRunDown) {
    CWarUnit& unit = Unit();
    bbf::SetFormationWait(*unit.record, 480);
    bbf::SetFormationRelease(*unit.record, 10);
    (void)unit.UpdateRecordTimers(100, 30);
    EXPECT_EQ(bbf::GetFormationWait(*unit.record), 450);
    EXPECT_EQ(bbf::GetFormationRelease(*unit.record), 0) << "never below zero";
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

}  // namespace
}  // namespace zorel::test
