// A battle unit's timers live in its battle record, so a battle saved in the middle goes on from
// where it stood when the game is loaded: a routing unit still routes, a unit waiting to strike
// still waits.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "app/archive.h"
#include "battle/ai/unit_contacts.h"
#include "battle/ai/unit_morale.h"
#include "battle/ai/war_plan_order.h"
#include "battle/battle_layout_setup.h"
#include "battle/side_score.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "tests/battle/battle_stage_fixture.h"
#include "tests/data/record_fixtures.h"

namespace zorel::test {
namespace {

namespace bbf = battle_butai_field;

struct UnitRecordTimerField {
    const char* name;
    std::function<void(CBattleButai&, int)> set;
    std::function<int(const CBattleButai&)> get;
    int value;  // a value the battle gives it
    int none;   // what a cleared record reads
};

std::vector<UnitRecordTimerField> UnitRecordTimerFields() {
    return {
        {"rout timer", bbf::SetRoutTimer, bbf::GetRoutTimer, 613, 0},
        {"fight timer", bbf::SetFightTimer, bbf::GetFightTimer, 300, 0},
        {"strike cooldown", bbf::SetStrikeCooldown, bbf::GetStrikeCooldown, 30000, 0},
        {"attack interval", bbf::SetAttackInterval, bbf::GetAttackInterval, 2, 0},
        {"strike recovery", bbf::SetStrikeRecovery, bbf::GetStrikeRecovery, 30, 0},
        {"strike target", bbf::SetStrikeTarget, bbf::GetStrikeTarget, 0, -1},
        {"idle counter", bbf::SetIdleCounter, bbf::GetIdleCounter, 65535, 0},
        {"recent tactics", bbf::SetRecentTactics, bbf::GetRecentTactics, 32767, 0},
        {"newest loss", [](CBattleButai& r, int v) { bbf::SetLossHistory(r, 0, v); }, [](const CBattleButai& r) { return bbf::GetLossHistory(r, 0); },
         412, 0},
        {"oldest loss", [](CBattleButai& r, int v) { bbf::SetLossHistory(r, 8, v); }, [](const CBattleButai& r) { return bbf::GetLossHistory(r, 8); },
         29999, 0},
    };
}

// Each timer goes through the save and comes back, none of them lands on another's bytes or on
// the record's other fields, and a record saved before the timers were kept (their bytes 0) reads
// none of them running.
TEST(UnitRecordSaveTest, EveryTimerComesBackFromTheSaveOnItsOwnBytes) {
    ResetGameData();
    const std::vector<UnitRecordTimerField> fields = UnitRecordTimerFields();
    for (const UnitRecordTimerField& f : fields) {
        SCOPED_TRACE(f.name);
        CBattleButai record;
        EXPECT_EQ(f.get(record), f.none) << "a cleared record";
        bbf::SetFollowFlag(record, 1);
        bbf::SetLossClass(record, 2);
        SWarPlanOrder order;
        order.kind = ORDER_ATTACK;
        order.cooldown = 7;
        SetWarPlanOrder(record, order);
        f.set(record, f.value);
        CBattleButai back;
        ASSERT_TRUE(Read(back, Write(record)));
        EXPECT_EQ(f.get(back), f.value);
        for (const UnitRecordTimerField& other : fields)
            if (&other != &f) {
                EXPECT_EQ(other.get(back), other.none) << other.name;
            }
        EXPECT_EQ(bbf::GetFollowFlag(back), 1);
        EXPECT_EQ(bbf::GetLossClass(back), 2);
        EXPECT_EQ(GetWarPlanOrder(back).kind, ORDER_ATTACK);
        EXPECT_EQ(GetWarPlanOrder(back).cooldown, 7);
    }
    CBattleButai record;
    for (const UnitRecordTimerField& f : fields) f.set(record, f.value);
    std::vector<std::uint8_t> bytes = Write(record);
    ASSERT_EQ(bytes.size(), CBattleButai::kSaveBytes) << "the save keeps its length";
    // The timers' bytes of an older save were never written.
    CBattleButai blank;
    const std::vector<std::uint8_t> old = Write(blank);
    CBattleButai back;
    ASSERT_TRUE(Read(back, old));
    for (const UnitRecordTimerField& f : fields) EXPECT_EQ(f.get(back), f.none) << f.name;
}

TEST(UnitRecordSaveTest, TheLossHistoryKeepsTheNineNewestLossesNewestFirst) {
    CBattleButai record;
    for (int n = 1; n <= 11; ++n) bbf::PushLossHistory(record, 100 * n);
    for (unsigned n = 0; n < bbf::kLossHistory; ++n) EXPECT_EQ(bbf::GetLossHistory(record, n), 1100 - 100 * static_cast<int>(n)) << n;
    EXPECT_EQ(bbf::GetLossHistory(record, bbf::kLossHistory), 0) << "no tenth entry";
}

class UnitRecordResumeTest : public BattleStageTest {};

// The unit's set-up writes its ten attachments; the planner's order block beside them reads none
// afterwards, so a unit may be paired with another from the first call (laid over them, it read a
// pairing wait of 255 and a start cell of 65280).
TEST_F(UnitRecordResumeTest, AUnitSetUpForBattleHasNoPlanOrderAndNoPairingWait) {
    world_.AddArmy(104, W::kCao, 2000);
    CWarUnit* unit = SetupBattleUnit(&world_.Game().butais[104], 4, 0, false);
    ASSERT_NE(unit, nullptr);
    const SWarPlanOrder o = GetWarPlanOrder(*unit->record);
    EXPECT_EQ(o.kind, ORDER_NONE);
    EXPECT_EQ(o.cell, 0);
    EXPECT_EQ(o.weapon, -1);
    EXPECT_EQ(o.cooldown, 0);
    EXPECT_EQ(o.resolvedCell, 0);
    EXPECT_EQ(bbf::GetAttachmentKind(*unit->record, 0), -1) << "the attachments are free";
}

// A unit broken before the save is loaded routing, its rout timer where it stood, and rallies when
// the rest of it has run, as it would have without the save.
TEST_F(UnitRecordResumeTest, AUnitRoutingAtTheSaveStillRoutsOnLoadAndRalliesOnTime) {
    PlaceCamp(0, 2000.0f, 2000.0f);
    PlaceCamp(1, 40000.0f, 40000.0f);
    CWarUnit& routing = Join(3, W::kCao, 0, 9000.0f, 9000.0f, 2000);
    (void)Join(7, W::kLiu, 1, 30000.0f, 30000.0f, 2000);
    (void)SubWarUnitMorale(&routing, routing.record->GetThirdCount());
    ASSERT_EQ(bbf::GetRoutTimer(*routing.record), kWarRoutFrames);
    routing.UpdateCondition(300);
    ASSERT_EQ(bbf::GetRoutTimer(*routing.record), kWarRoutFrames - 300);
    bbf::SetFightTimer(*routing.record, 120);
    bbf::SetAttackInterval(*routing.record, 2);

    // Saved and loaded: the records come back from their save bodies into a battle set up anew.
    CBattleButai& record = world_.Game().battleButais[3];
    const std::vector<std::uint8_t> saved = Write(record);
    record.Clear();
    ASSERT_TRUE(Read(record, saved));
    SetWarFieldPresent(false);
    SetWarFieldPresent(true);
    SWarStartState start;
    SetupStage(start, BattleStages::kField, true);
    CWarUnit* unit = FindWarUnitByIndex(3);
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->record, &record);
    EXPECT_TRUE(IsWarUnitRouting(unit));
    EXPECT_EQ(bbf::GetRoutTimer(record), kWarRoutFrames - 300);
    EXPECT_EQ(bbf::GetFightTimer(record), 120);
    EXPECT_EQ(bbf::GetAttackInterval(record), 2);

    // No morale comes back while it routs; it rallies with the rest of the rout's frames.
    unit->UpdateCondition(kWarRoutFrames - 301);
    EXPECT_TRUE(IsWarUnitRouting(unit));
    EXPECT_EQ(record.GetThirdCount(), 0);
    unit->UpdateCondition(1);
    EXPECT_FALSE(IsWarUnitRouting(unit));
    EXPECT_GE(record.GetThirdCount(), ScoreWarUnit(unit) / 2) << "the rally gives half the ceiling back";
}

}  // namespace
}  // namespace zorel::test
