// The combat of a battle tick: what one strike books on the struck unit, the losses and morale
// taken off after every unit has struck, the encirclement drain's rates, and a unit breaking once.
#include "battle/ai/unit_combat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>
#include <cstddef>
#include <initializer_list>
#include <string>

#include "battle/ai/unit_ai.h"
#include "battle/ai/unit_contacts.h"
#include "battle/ai/unit_morale.h"
#include "battle/battle_records.h"
#include "battle/battle_result.h"
#include "battle/war_mode.h"
#include "battle/battle_camps.h"
#include "battle/order_queue.h"
#include "battle/screen/battle_scene_win.h"
#include "battle/side_score.h"
#include "battle/tactic_fields.h"
#include "battle/tactic_use.h"
#include "battle/unit_passes.h"
#include "battle/unit_strength.h"
#include "battle/war_field.h"
#include "battle/war_field_grid.h"
#include "battle/war_reach.h"
#include "battle/war_rout_banners.h"
#include "battle/war_unit.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/heika.h"
#include "data/battle.h"
#include "data/battle_butai.h"
#include "lists/info_horyo_list.h"
#include "march/battle_record_fields.h"
#include "rules/butai_values.h"
#include "rules/bushou_capture.h"
#include "rules/bushou_identity.h"
#include "rules/field_battle_capture.h"
#include "rules/random.h"
#include "sound/sound_entry.h"
#include "tests/battle/battle_stage_fixture.h"
#include "tests/battle/named_tactics.h"
#include "tests/battle/war_grid_fixture.h"

namespace zorel::test {
namespace {

class UnitCombatTest : public WarGridTest {
protected:
    // The unit fights as troop kind `kind`, which is in use.
    CHeika& GiveKind(const CWarUnit& unit, int kind) {
        CGame& game = world_.Game();
        game.butais[static_cast<std::size_t>(battle_butai_field::GetButaiId(*unit.record))].heikaId = static_cast<std::uint8_t>(kind);
        CHeika& heika = game.heikas[static_cast<std::size_t>(kind)];
        heika.id = static_cast<std::uint8_t>(kind);
        return heika;
    }
};

// The siege power that breaks camps, gates and engines is the unit's second strength value (value
// type 4) times a hundred, not its attack, raised by (k + 23) x 5 / 100 for the best siege skill
// (skill 13) k of its officers.
TEST_F(UnitCombatTest, TheSiegePowerIsTheSecondStrengthRaisedByTheSiegeSkill) {
    CWarUnit& u = Unit(0, W::kCao, 1, 10000.0f, 10000.0f, 3000);
    CHeika& kind = world_.Game().heikas[u.GetButai()->heikaId];
    kind.attr[1] = 120;
    kind.attr[2] = 40;
    const int second = GetWarUnitValue(u.record, kWarValueDefence);
    ASSERT_NE(second, GetWarUnitAttack(u.record)) << "the two strengths tell apart";
    for (const int k : {0, 1, 4}) {
        SCOPED_TRACE(k);
        (void)world_.Officer(W::kCao).AddSkillLevel(13, -9);
        (void)world_.Officer(W::kCao).AddSkillLevel(13, k);
        ASSERT_EQ(GetButaiSkillValue(u.GetButai(), 13), k);
        EXPECT_EQ(u.GetSiegePower(), k == 0 ? second * 100 : second * 100 * (k + 23) * 5 / 100);
    }
    (void)world_.Officer(W::kCao).AddSkillLevel(13, -9);
}

// A struck unit stands by its troop value (value type 5), not by its second strength (type 4);
// its officers' guard skill (skill 15) k raises that by (k + 23) x 5 / 100 when it holds a camp,
// or on a walled stage (kinds below 16 and 28) for the defenders (side 0) on terrain 3 only.
TEST_F(UnitCombatTest, TheDefenceIsTheTroopValueRaisedByTheGuardSkillInACampOrOnTheDefendersGround) {
    constexpr int kGuardGround = 3;
    const struct {
        const char* name;
        int stage;
        int side;
        int ground;
        bool inCamp;
        bool raised;
    } cases[] = {
        {"defenders on their ground in a city", BattleStages::kCity, 0, kGuardGround, false, true},
        {"defenders on their ground at a pass gate", BattleStages::kGate, 0, kGuardGround, false, true},
        {"defenders on their ground in the field", BattleStages::kField, 0, kGuardGround, false, false},
        {"defenders on their ground on the water", BattleStages::kKind27, 0, kGuardGround, false, false},
        {"attackers on that ground in a city", BattleStages::kCity, 1, kGuardGround, false, false},
        {"defenders on the next ground in a city", BattleStages::kCity, 0, kGuardGround + 1, false, false},
        {"defenders below that ground in a city", BattleStages::kCity, 0, kGuardGround - 1, false, false},
        {"defenders on open ground in a city", BattleStages::kCity, 0, BattleTerrain::kOpen, false, false},
        {"attackers holding a camp in the field", BattleStages::kField, 1, BattleTerrain::kOpen, true, true},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseStage(c.stage);
        Paint(40, 40, c.ground);
        const int officer = index;
        CWarUnit& u = Unit(index, officer, c.side, CentreX(40), CentreZ(40), 3000);
        ++index;
        CGame& game = world_.Game();
        CButai& army = game.butais[static_cast<std::size_t>(battle_butai_field::GetButaiId(*u.record))];
        army.heikaId = 5;
        army.kindId3 = 5;  // the kind a battle on the water reads
        CHeika& kind = game.heikas[5];
        kind.id = 5;
        kind.attr[2] = 40;
        kind.attr[3] = 90;
        const int troopValue = GetWarUnitTroopValue(u.record);
        ASSERT_NE(troopValue, GetWarUnitDefence(u.record)) << "the two values tell apart";
        if (c.inCamp) battle_butai_field::SetFieldState(*u.record, kGarrisonedState);
        const int camp = c.inCamp ? 120 : 100;
        for (const int k : {0, 2}) {
            SCOPED_TRACE(k);
            (void)world_.Officer(officer).AddSkillLevel(15, -9);
            (void)world_.Officer(officer).AddSkillLevel(15, k);
            ASSERT_EQ(GetButaiSkillValue(u.GetButai(), 15), k);
            int d = troopValue * 100 * camp / 100;
            if (k > 0 && c.raised) d = d * (k + 23) * 5 / 100;
            EXPECT_EQ(u.GetDefence(), d);
            (void)world_.Officer(officer).AddSkillLevel(15, -9);
        }
        Paint(40, 40, BattleTerrain::kOpen);
    }
}

TEST_F(UnitCombatTest, AStrikeBooksItsLossAtThirtyPercentOnAUnitWithMoraleAndInFullWithout) {
    CWarUnit& a = Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 3000);
    CWarUnit& t = Unit(1, W::kLiu, 1, 10200.0f, 10000.0f, 3000);
    const int power = a.GetAttackPower(&t, true, 0);
    const float base = static_cast<float>(power) / static_cast<float>(t.GetDefence());
    ASSERT_GT(power, 0);
    a.StrikeUnit(&t, 1, 0);
    EXPECT_EQ(t.meleeLoss, static_cast<int>(30.0f * base * 0.01f * 0.84f + 0.999988f));
    EXPECT_EQ(t.moraleHeld, 1);
    EXPECT_EQ(t.wasStruck, 1);
    EXPECT_EQ(t.attackers[0].unit, &a);
    EXPECT_EQ(t.attackers[0].close, 1);
    a.StrikeUnit(&t, 1, 0);
    EXPECT_EQ(t.attackers[1].unit, nullptr) << "an attacker is listed once a tick";
    t.meleeLoss = 0;
    t.moraleHeld = 0;
    t.record->SubThirdCount(t.record->GetThirdCount());
    a.struckUnits.fill(nullptr);
    a.StrikeUnit(&t, 1, 0);
    EXPECT_EQ(t.meleeLoss, static_cast<int>(100.0f * base * 0.01f * 0.84f + 0.999988f));
    EXPECT_EQ(t.moraleHeld, 0);
}

// A strike on a unit holding a camp, or on the camp's building, sets the camp's wait for repair
// back to its start; another camp's wait runs on, and a strike on a unit in the open touches none.
TEST_F(UnitCombatTest, AStrikeOnACampOrItsHolderStartsTheCampsWaitForRepairAgain) {
    CWarUnit& a = Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 3000);
    CWarUnit& t = Unit(1, W::kLiu, 1, 10200.0f, 10000.0f, 3000);
    PlaceCamp(3, 10200.0f, 10000.0f, 2);
    CBattle& battle = world_.Game().battle;
    for (unsigned c : {3u, 4u}) battle_field::SetCampTimer(battle, c, 1000);
    a.StrikeUnit(&t, 1, 0);
    EXPECT_EQ(battle_field::GetCampTimer(battle, 3), 1000) << "the struck unit stands in the camp but does not hold it";
    battle_butai_field::SetFieldState(*t.record, kGarrisonedState);
    a.struckUnits.fill(nullptr);
    a.StrikeUnit(&t, 1, 0);
    EXPECT_EQ(battle_field::GetCampTimer(battle, 3), 0);
    EXPECT_EQ(battle_field::GetCampTimer(battle, 4), 1000);
    // Its building struck by a unit assaulting it, with nobody in it.
    battle_butai_field::SetFieldState(*t.record, 0);
    battle_butai_field::SetPosition(*t.record, 20000.0f, 0.0f, 20000.0f);
    Base().SetTaikyuu(3, 1000);
    world_.Game().heikas[a.GetButai()->heikaId].attr[2] = 120;
    ASSERT_GT(a.GetSiegePower(), 1500) << "a strike breaks some of the building";
    battle_field::SetCampTimer(battle, 3, 1000);
    ClearWarUnitOrders(a.record);
    PushCampOrder(&a, kAiAssaultPlace, 3);
    ASSERT_TRUE(CanReachCamp(&a, 3));
    std::array<int, 8> camps{};
    std::array<int, 4> gates{};
    std::array<int, 25> weapons{};
    a.ResolveAttacks(camps, gates, weapons);
    EXPECT_GT(camps[3], 0);
    EXPECT_EQ(battle_field::GetCampTimer(battle, 3), 0);
    EXPECT_EQ(battle_field::GetCampTimer(battle, 4), 1000);
}

// Two units within their radii and 200 of each other fight close only on heights within reach of
// each other: one on a cell three levels up (a wall's walk above the other) is struck from afar,
// as a far strike weighs, unless it is leaving the field.
TEST_F(UnitCombatTest, UnitsThreeHeightLevelsApartAreNotCloseUnlessOneIsLeaving) {
    CWarUnit& a = Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 3000);
    CWarUnit& t = Unit(1, W::kLiu, 1, 10300.0f, 10000.0f, 3000);
    const SWarCellXZ cell = WorldToCell(10300.0f, 10000.0f);
    ASSERT_NE(cell.x, WorldToCell(10000.0f, 10000.0f).x);
    const auto strike = [&] {
        t.attackers = {};
        a.struckUnits.fill(nullptr);
        a.StrikeUnit(&t, 1, 0);
        return t.attackers[0].close;
    };
    const struct {
        const char* name;
        int level;
        bool leaving;
        bool close;
    } cases[] = {
        {"on one height", 0, false, true},
        {"two levels up", 2, false, true},
        {"three levels up", 3, false, false},
        {"three levels up, leaving", 3, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetWarGrid()->Cell(cell.x, cell.z).level = c.level;
        t.leaving = c.leaving ? 1 : 0;
        EXPECT_EQ(IsNearWithClearLine(&a, &t), c.close);
        EXPECT_EQ(strike(), c.close ? 1 : 0);
    }
}

// A striker under a no-morale-relief status shakes a unit of low morale in full and books its
// loss as a special strike's; a struck unit under a no-morale-damage status loses no morale.
TEST_F(UnitCombatTest, NoMoraleReliefStrikesInFullAndNoMoraleDamageTakesNone) {
    ScopedNamedTactics tactics(world_.Game());
    constexpr int kUnrelieved = 45;
    constexpr int kUnshaken = 46;
    world_.Game().tactics[kUnrelieved].statusFlags.noMoraleRelief = true;
    world_.Game().tactics[kUnshaken].statusFlags.noMoraleDamage = true;
    CWarUnit& a = Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 3000);
    CWarUnit& t = Unit(1, W::kLiu, 1, 10200.0f, 10000.0f, 3000);
    // A strong striker, whose morale blows count.
    GiveKind(a, 5).attr[1] = 200;
    (void)t.record->SubThirdCount(t.record->GetThirdCount() - 1000);
    const float relief = GetWarUnitMoralePenalty(&t);
    ASSERT_GT(relief, 0.0f) << "a unit of low morale is struck softer";
    const float base = static_cast<float>(a.GetAttackPower(&t, true, 0)) / static_cast<float>(t.GetDefence());
    const int loss = static_cast<int>(30.0f * base * 0.01f * 84.0f * 0.01f + 0.999988f);
    const float full = base * 100.0f * 0.01f * 5000.0f / 3000.0f;
    ASSERT_GE((100.0f - relief) * full * 0.01f, 1.0f);
    const struct {
        const char* name;
        bool unrelieved;
        bool unshaken;
        int morale;
        bool strikeLoss;
    } cases[] = {
        {"a plain strike", false, false, static_cast<int>((100.0f - relief) * full * 0.01f), false},
        {"an unrelieved striker", true, false, static_cast<int>(100.0f * full * 0.01f), true},
        {"an unshaken target", false, true, 0, false},
        {"both", true, true, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        battle_butai_field::SetTactic(*a.record, 0, c.unrelieved ? kUnrelieved : -1, 0);
        battle_butai_field::SetTacticRemaining(*a.record, 0, c.unrelieved ? 50 : 0);
        battle_butai_field::SetTactic(*t.record, 0, c.unshaken ? kUnshaken : -1, 0);
        battle_butai_field::SetTacticRemaining(*t.record, 0, c.unshaken ? 50 : 0);
        a.ClearStrikeLists();
        t.ClearStrikeLists();
        t.meleeLoss = t.strikeLoss = 0;
        t.moraleHitSum = 0;
        t.moraleHitFlags = 0;
        a.StrikeUnit(&t, 1, 0);
        EXPECT_EQ(t.moraleHitSum, c.morale);
        EXPECT_EQ(t.moraleHitFlags & 1, c.morale > 0 ? 1 : 0);
        EXPECT_EQ(t.meleeLoss, c.strikeLoss ? 0 : loss);
        EXPECT_EQ(t.strikeLoss, c.strikeLoss ? loss : 0);
        EXPECT_EQ(t.attackers[0].value, loss);
    }
}

TEST_F(UnitCombatTest, MoraleBlowsWeighAUnitOfFewTroopsAsIfItHadThreeThousand) {
    CWarUnit& a = Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 3000);
    CWarUnit& small = Unit(1, W::kLiu, 1, 10200.0f, 10000.0f, 500);
    CWarUnit& b = Unit(2, W::kGuan, 0, 10000.0f, 12000.0f, 3000);
    CWarUnit& floor = Unit(3, W::kZhang, 1, 10200.0f, 12000.0f, 3000);
    a.StrikeUnit(&small, 1, 0);
    b.StrikeUnit(&floor, 1, 0);
    const float perTroop = static_cast<float>(a.GetAttackPower(&small, true, 0)) / static_cast<float>(small.GetDefence()) * 5000.0f;
    EXPECT_EQ(small.moraleHitSum, static_cast<int>(perTroop / 3000.0f));
}

TEST_F(UnitCombatTest, TheEncirclementDrainStartsFromTwoCloseAttackersAndSkipsFour) {
    const struct {
        int close;
        int rate;
    } cases[] = {{0, 0}, {1, 0}, {2, 300}, {3, 400}, {4, 0}, {5, 500}, {9, 500}};
    for (const auto& c : cases) EXPECT_EQ(GetEncirclementDrainRate(c.close), c.rate) << c.close;
}

TEST_F(UnitCombatTest, TickLossesTakeWhatIsLeftGrowTheWoundedByThatAndKeepTheLastSoldierWhenAsked) {
    const struct {
        int troops;
        int loss;
        bool keepOne;
        int left;
        int wounded;
    } cases[] = {
        {1000, 100, false, 900, 75},
        {10, 100, false, 0, 7},   // three quarters of the ten taken, not of the hundred asked
        {10, 100, true, 1, 6},
    };
    const int officers[] = {W::kCao, W::kGuan, W::kXun};
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(index);
        CWarUnit& u = Unit(index, officers[index], 0, 10000.0f, 10000.0f + 3000.0f * static_cast<float>(index), c.troops);
        ++index;
        const int wounded = u.record->GetWounded();
        u.meleeLoss = c.loss;
        u.wasStruck = 1;
        u.ApplyTickLosses(false, c.keepOne);
        EXPECT_EQ(u.record->GetTroops(), c.left);
        EXPECT_EQ(u.record->GetWounded() - wounded, c.wounded);
        EXPECT_EQ(u.meleeLoss, 0);
        EXPECT_EQ(battle_butai_field::GetLossHistory(*u.record, 0), c.keepOne ? c.troops - 1 : c.loss);
        EXPECT_EQ(u.wasStruck, 1) << "the hit is left for the cues to show";
    }
}

TEST_F(UnitCombatTest, AUnitBreaksOnceWhenItsMoraleRunsOut) {
    CWarUnit& u = Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 1000);
    (void)SubWarUnitMorale(&u, u.record->GetThirdCount() + 50);
    EXPECT_EQ(u.record->GetThirdCount(), 0) << "never below zero";
    EXPECT_EQ(battle_butai_field::GetRoutTimer(*u.record), kWarRoutFrames);
    EXPECT_EQ(u.routedOnce, 1);
    EXPECT_EQ(GetOrderKind(&u, 0), kAiHoldPlace);
    battle_butai_field::SetRoutTimer(*u.record, 400);
    EXPECT_EQ(BreakWarUnit(&u, true), 400) << "a routing unit only answers its timer";
    // A unit that breaks in a charge leaves the charge.
    {
        ScopedNamedTactics tactics(world_.Game());
        constexpr int kCharge = 40;
        world_.Game().tactics[kCharge].param[tactic_field::kFacingFlag] = 1;
        CWarUnit& charging = Unit(1, W::kLiu, 1, 12000.0f, 10000.0f, 1000);
        battle_butai_field::SetTactic(*charging.record, 3, kCharge, 0);
        battle_butai_field::SetTacticRemaining(*charging.record, 3, 50);
        charging.record->facing = 2.0f;
        ASSERT_TRUE(IsUnderMovingTactic(&charging));
        EXPECT_EQ(BreakWarUnit(&charging, false), kWarRoutFrames);
        EXPECT_FALSE(IsUnderMovingTactic(&charging));
        EXPECT_EQ(battle_butai_field::GetTacticId(*charging.record, 3), -1);
        EXPECT_EQ(GetWarUnitForcedHeading(&charging), kWarNoForcedHeading);
        // The retreat outlasts the next step of the unit's timers.
        (void)charging.UpdateRecordTimers(0, 1);
        EXPECT_EQ(GetOrderKind(&charging, 0), kAiHoldPlace);
    }
    u.UpdateCondition(400);
    EXPECT_EQ(battle_butai_field::GetRoutTimer(*u.record), 0);
    EXPECT_GT(u.record->GetThirdCount(), 0) << "the rout's end gives morale back";
}

// What the routed unit's banner was asked with, read in its first frame, which ends it.
struct RoutBannerSeen {
    SPresentationRequest request;
    std::array<float, 4> at{};
    int commander = -1;
};
std::vector<RoutBannerSeen> g_routBanners;

int RoutBannerFrame() {
    const CBattleSceneWin* w = GetBattleSceneWin();
    g_routBanners.push_back({w->request, w->worldPosition, w->commanderUnit});
    return 4;
}

TEST_F(UnitCombatTest, AUnitBeatenWithItsCuesGetsOneNoticeOfItsLeaderWhereItStood) {
    CWarUnit& cao = Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 1000);
    CWarUnit& liu = Unit(1, W::kLiu, 1, 14000.0f, 12000.0f, 1000);
    CWarUnit& guan = Unit(2, W::kGuan, 1, 16000.0f, 12000.0f, 1000);
    SetBattleSideCommander(0, W::kCao);
    ASSERT_EQ(GetBattleSideCommander(0), W::kCao);
    // A scene window of its own: one left by an earlier battle keeps the effects it placed.
    DestroyBattleSceneWin();
    ASSERT_NE(CreateBattleSceneWin(), nullptr);
    // An earlier battle's window keeps the effects its banners left.
    GetBattleSceneWin()->routedEffects.clear();
    InstallBattleSceneHooks({&RoutBannerFrame, nullptr});
    g_routBanners.clear();
    ClearDefeatNotices();

    // A break is no defeat: no notice.
    (void)SubWarUnitMorale(&liu, liu.record->GetThirdCount());
    ASSERT_NE(battle_butai_field::GetRoutTimer(*liu.record), 0);
    EXPECT_EQ(CountDefeatNotices(), 0) << "a broken unit is not beaten";

    float p[3];
    GetWarUnitRecordPosition(&cao, p);
    cao.Defeat(true);
    cao.Defeat(true);
    liu.Defeat(true);
    // A unit beaten without its cues has no notice.
    guan.Defeat(false);
    EXPECT_EQ(CountDefeatNotices(), 2) << "one notice a beaten unit, none for a silent defeat";
    // The beaten units leave the table before the step that shows their notices.
    (void)cao.record->SubTroops(cao.record->GetTroops());
    (void)liu.record->SubTroops(liu.record->GetTroops());

    // The victory the last of them decided waits for their notices.
    GetBattleSceneWin()->request = {W::kCao, kSceneVictory, 1, 0};
    PlayDefeatNotices();
    EXPECT_EQ(CountDefeatNotices(), 0);
    ASSERT_EQ(g_routBanners.size(), 2u);
    EXPECT_EQ(g_routBanners[0].request.kind, kSceneUnitRouted);
    EXPECT_EQ(g_routBanners[0].request.officer, W::kCao);
    EXPECT_EQ(g_routBanners[0].request.side, 0) << "no player's unit: the banner stands on the right";
    EXPECT_FLOAT_EQ(g_routBanners[0].at[0], p[0]);
    EXPECT_FLOAT_EQ(g_routBanners[0].at[2], p[2]);
    EXPECT_EQ(g_routBanners[0].commander, 1) << "the commander's own unit";
    EXPECT_EQ(g_routBanners[1].request.officer, W::kLiu);
    EXPECT_EQ(g_routBanners[1].commander, 0);
    const CBattleSceneWin* w = GetBattleSceneWin();
    EXPECT_EQ(w->routedEffects, (std::vector<int>{7, 130, 7, 80})) << "the effects stand at each unit after its banner";
    EXPECT_EQ(w->request.kind, kSceneVictory) << "the victory still to play";
    EXPECT_FALSE(IsBattlePresentationActive());

    // Without the battle screen a beaten unit has no notice.
    InstallBattleSceneHooks({});
    DestroyBattleSceneWin();
    CWarUnit& zhang = Unit(3, W::kZhang, 1, 18000.0f, 12000.0f, 1000);
    zhang.Defeat(true);
    EXPECT_EQ(CountDefeatNotices(), 0);
}

TEST_F(UnitCombatTest, ASpecialStrikeOfAMoraleBlowKindTakes500AndASharedStrikeSplitsThePower) {
    CWarUnit& a = Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 3000);
    CWarUnit& t = Unit(1, W::kLiu, 1, 10200.0f, 10000.0f, 3000);
    world_.Game().butais[static_cast<std::size_t>(battle_butai_field::GetButaiId(*a.record))].heikaId = 0;
    world_.Game().heikas[0].id = 0;
    world_.Game().heikas[0].codeB = 2;
    const int morale = t.record->GetThirdCount();
    a.StrikeUnit(&t, 1, 1);
    EXPECT_EQ(t.record->GetThirdCount(), morale - 500) << "the blow at once, the tick's morale later";
    EXPECT_GT(t.strikeLoss, 0);
    EXPECT_EQ(t.meleeLoss, 0) << "a special strike books apart";
    // A kind whose blow lifts its own side: the striker's morale rises by 500 instead.
    world_.Game().heikas[0].codeB = 1;
    (void)a.record->SubThirdCount(a.record->GetThirdCount() - 1000);
    const int own = a.record->GetThirdCount();
    ASSERT_GE(ScoreWarUnit(&a), own + 500);
    const int struck = t.record->GetThirdCount();
    a.struckUnits.fill(nullptr);
    a.StrikeUnit(&t, 1, 1);
    EXPECT_EQ(a.record->GetThirdCount(), own + 500);
    EXPECT_EQ(t.record->GetThirdCount(), struck);
    // Three holders of a camp struck together: each takes ceil(power / 3) against its defence.
    CWarUnit& h = Unit(2, W::kGuan, 1, 10000.0f, 10300.0f, 3000);
    a.struckUnits.fill(nullptr);
    world_.Game().heikas[0].codeB = 0;
    const int power = a.GetAttackPower(&h, true, 0);
    a.StrikeUnit(&h, 3, 0);
    const float base = static_cast<float>((3 - 1 + power) / 3) / static_cast<float>(h.GetDefence());
    EXPECT_EQ(h.meleeLoss, static_cast<int>(30.0f * base * 0.01f * 0.84f + 0.999988f));
}

// A special strike on a unit whose officer has the guard skill is turned aside when the battle's
// draw falls below 8 x level + 28: no loss is booked and the blocked strike is marked.
TEST_F(UnitCombatTest, TheGuardSkillTurnsASpecialStrikeAsideBelowItsChance) {
    CWarUnit& a = Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 3000);
    CWarUnit& t = Unit(1, W::kLiu, 1, 10200.0f, 10000.0f, 3000);
    // A clock whose draw lies on a level's bound: 8 x level + 28 equal to the draw does not block.
    int draw = -1;
    for (int clock = 1; clock < 2000 && draw < 0; ++clock) {
        battle_field::SetBattleTime(world_.Game().battle, clock);
        const int r = DrawBattleRandom(100, 2, 1, 0, 0);
        if (r >= 36 && r <= 92 && (r - 28) % 8 == 0) draw = r;
    }
    ASSERT_GE(draw, 0);
    const int bound = (draw - 28) / 8;
    CBushou& guard = world_.Officer(W::kLiu);
    const struct {
        int level;
        bool blocked;
    } cases[] = {{0, false}, {bound, false}, {bound + 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        (void)guard.AddSkillLevel(19, -9);
        (void)guard.AddSkillLevel(19, c.level);
        ASSERT_EQ(GetButaiSkillValue(t.GetButai(), 19), c.level);
        a.struckUnits.fill(nullptr);
        t.attackers.fill(SWarAttacker{});
        t.meleeLoss = 0;
        t.strikeLoss = 0;
        t.strikeBlocked = 0;
        a.StrikeUnit(&t, 1, 1);
        EXPECT_EQ(t.strikeBlocked, c.blocked ? 1 : 0);
        EXPECT_EQ(t.meleeLoss, 0);
        EXPECT_EQ(t.strikeLoss > 0, !c.blocked);
        EXPECT_EQ(t.attackers[0].unit, &a);
        EXPECT_EQ(t.attackers[0].value > 0, !c.blocked) << "a blocked strike books nothing";
    }
}

// The strikes of a tick are gathered first and applied after: the order of the table does not
// change what the tick leaves.
// A charging unit strikes every enemy it touches, whatever its order, and a unit standing idle
// beside the same enemies strikes none of them.
TEST_F(UnitCombatTest, AChargeStrikesEveryEnemyItTouchesAndNoOther) {
    ScopedNamedTactics tactics(world_.Game());
    constexpr int kCharge = 40;
    world_.Game().tactics[kCharge].param[tactic_field::kFacingFlag] = 1;
    CWarUnit& charging = Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 1000);
    CWarUnit& ahead = Unit(1, W::kLiu, 1, 10000.0f, 10850.0f, 1000);
    CWarUnit& beside = Unit(2, W::kGuan, 1, 10850.0f, 10000.0f, 1000);
    CWarUnit& apart = Unit(3, W::kZhang, 1, 8900.0f, 10000.0f, 1000);
    for (CWarUnit* u : {&charging, &ahead, &beside, &apart}) {
        ClearWarUnitOrders(u->record);
        PushOrder(u->record, kAiIdle);
        ClearWarUnitContacts(u);
        BuildWarUnitContacts(u);
    }
    std::array<int, 8> camps{};
    std::array<int, 4> gates{};
    std::array<int, 25> weapons{};
    charging.ResolveAttacks(camps, gates, weapons);
    EXPECT_EQ(ahead.wasStruck, 0) << "an idle unit strikes nobody";
    battle_butai_field::SetTactic(*charging.record, 3, kCharge, 0);
    battle_butai_field::SetTacticRemaining(*charging.record, 3, 50);
    ASSERT_TRUE(IsUnderMovingTactic(&charging));
    charging.ResolveAttacks(camps, gates, weapons);
    EXPECT_EQ(ahead.wasStruck, 1);
    EXPECT_EQ(beside.wasStruck, 1);
    EXPECT_EQ(apart.wasStruck, 0) << "1100 away: out of touch";
    EXPECT_EQ(ahead.attackers[0].close, 1);
    EXPECT_EQ(charging.engagedTicks, 1) << "a charge fights in the unit-attack stance";
    // Between its strikes the unit keeps its count of ticks in the fight; a tick out of the
    // fight ends it.
    battle_butai_field::SetAttackInterval(*charging.record, 1);
    charging.ResolveAttacks(camps, gates, weapons);
    EXPECT_EQ(charging.engagedTicks, 1) << "waiting to strike again";
    battle_butai_field::SetAttackInterval(*charging.record, 0);
    charging.ResolveAttacks(camps, gates, weapons);
    EXPECT_EQ(charging.engagedTicks, 2);
    battle_butai_field::SetTactic(*charging.record, 3, -1, 0);
    charging.ResolveAttacks(camps, gates, weapons);
    EXPECT_EQ(charging.engagedTicks, 0) << "standing idle, out of the fight";
}

// A status's melee burst strikes every enemy touching the unit, whatever its order; its ranged
// volley, for a unit that shoots and that no enemy touches, every enemy within the unit's reach,
// and in place of the burst of the same status. Without either the idle unit strikes nobody.
TEST_F(UnitCombatTest, AMeleeBurstStrikesEveryEnemyTouchingAndARangedVolleyEveryEnemyInReach) {
    ScopedNamedTactics tactics(world_.Game());
    constexpr int kStatus = 43;
    constexpr float kAway = 30000.0f;
    CGame& game = world_.Game();
    CWarUnit& unit = Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 1000);
    CWarUnit& near = Unit(1, W::kLiu, 1, 10000.0f, 10850.0f, 1000);
    CWarUnit& far = Unit(2, W::kGuan, 1, 12000.0f, 10000.0f, 1000);
    CHeika& kind = GiveKind(unit, 5);
    kind.attr[6] = 25;  // a reach of 2500
    const struct {
        const char* name;
        bool burst;
        bool volley;
        bool shoots;
        bool touched;  // the near enemy touches the unit
        bool nearStruck;
        bool farStruck;
    } cases[] = {
        {"no status flag", false, false, true, true, false, false},
        {"a melee burst", true, false, false, true, true, false},
        {"a ranged volley, nobody touching", false, true, true, false, false, true},
        {"a ranged volley with an enemy touching", false, true, true, true, false, false},
        {"a ranged volley of a unit that does not shoot", false, true, false, false, false, false},
        {"both, nobody touching: the volley", true, true, true, false, false, true},
        {"both, an enemy touching: the burst", true, true, true, true, true, false},
        {"both, not shooting: the burst", true, true, false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.tactics[kStatus].statusFlags.meleeBurst = c.burst;
        game.tactics[kStatus].statusFlags.rangedVolley = c.volley;
        kind.codeA = c.shoots ? 1 : 0;
        battle_butai_field::SetPosition(*near.record, 10000.0f, 0.0f, c.touched ? 10850.0f : kAway);
        for (CWarUnit* u : {&unit, &near, &far}) {
            ClearWarUnitOrders(u->record);
            PushOrder(u->record, kAiIdle);
            u->ClearStrikeLists();
            u->wasStruck = 0;
            battle_butai_field::SetAttackInterval(*u->record, 0);
            ClearWarUnitContacts(u);
        }
        for (CWarUnit* u : {&unit, &near, &far}) BuildWarUnitContacts(u);
        battle_butai_field::SetTactic(*unit.record, 2, kStatus, 0);
        battle_butai_field::SetTacticRemaining(*unit.record, 2, 50);
        std::array<int, 8> camps{};
        std::array<int, 4> gates{};
        std::array<int, 25> weapons{};
        unit.ResolveAttacks(camps, gates, weapons);
        EXPECT_EQ(near.wasStruck, c.nearStruck ? 1 : 0);
        EXPECT_EQ(far.wasStruck, c.farStruck ? 1 : 0);
        if (c.nearStruck) {
            EXPECT_EQ(near.attackers[0].close, 1);
        }
        if (c.farStruck) {
            EXPECT_EQ(far.attackers[0].close, 0) << "a volley shoots from afar";
        }
        EXPECT_EQ(unit.engagedTicks > 0, c.burst || (c.volley && c.shoots && !c.touched))
            << "any point of a status fights in the unit-attack stance";
        unit.engagedTicks = 0;
    }
    // A spent status makes no point.
    game.tactics[kStatus].statusFlags.meleeBurst = true;
    battle_butai_field::SetPosition(*near.record, 10000.0f, 0.0f, 10850.0f);
    battle_butai_field::SetTacticRemaining(*unit.record, 2, 0);
    near.wasStruck = 0;
    unit.ClearStrikeLists();
    for (CWarUnit* u : {&unit, &near, &far}) ClearWarUnitContacts(u);
    for (CWarUnit* u : {&unit, &near, &far}) BuildWarUnitContacts(u);
    std::array<int, 8> camps{};
    std::array<int, 4> gates{};
    std::array<int, 25> weapons{};
    unit.ResolveAttacks(camps, gates, weapons);
    EXPECT_EQ(near.wasStruck, 0);
}

TEST_F(UnitCombatTest, TheTableInAnotherOrderLeavesTheSameRecords) {
    CWarUnit& a = Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 3000);
    CWarUnit& b = Unit(1, W::kLiu, 1, 10250.0f, 10000.0f, 40);
    CWarUnit& c = Unit(2, W::kGuan, 0, 10000.0f, 10500.0f, 3000);
    CWarUnit& d = Unit(3, W::kXun, 1, 10250.0f, 10500.0f, 3000);
    const CWarUnit* pairs[4][2] = {{&a, &b}, {&b, &a}, {&c, &b}, {&d, &c}};
    for (const auto& p : pairs) {
        CWarUnit* u = const_cast<CWarUnit*>(p[0]);
        ClearWarUnitOrders(u->record);
        PushUnitOrder(u, kAiEngage, battle_butai_field::GetIndex(*p[1]->record), p[1]);
    }
    auto tick = [&] {
        for (CWarUnit* u : {&a, &b, &c, &d}) {
            ClearWarUnitContacts(u);
            BuildWarUnitContacts(u);
        }
        SWarUnitPasses passes;
        battle_field::SetBattleTime(world_.Game().battle, 60);
        StepCombatCycle(passes, 30);
        std::vector<int> out;
        for (CWarUnit* u : {&a, &b, &c, &d}) out.insert(out.end(), {u->record->GetTroops(), u->record->GetThirdCount(), u->record->GetWounded()});
        return out;
    };
    std::vector<int> start;
    for (CWarUnit* u : {&a, &b, &c, &d}) start.insert(start.end(), {u->record->GetTroops(), u->record->GetThirdCount(), u->record->GetWounded()});
    const std::vector<int> first = tick();
    EXPECT_NE(first, start) << "the tick fought";
    // Back to the start, the table reversed.
    std::size_t k = 0;
    for (CWarUnit* u : {&a, &b, &c, &d}) {
        CButai& butai = *u->GetButai();
        butai.troops = static_cast<std::uint16_t>(start[k]);
        butai.thirdCount = static_cast<std::uint16_t>(start[k + 1]);
        butai.wounded = static_cast<std::uint16_t>(start[k + 2]);
        k += 3;
        battle_butai_field::SetAttackInterval(*u->record, 0);
        battle_butai_field::SetStrikeCooldown(*u->record, 0);
    }
    WarUnitList& table = GetWarField()->units;
    std::reverse(table.begin(), table.begin() + 4);
    EXPECT_EQ(tick(), first);
}

// A unit beaten in the field battle loses its officer by the rules' own tests: the battle time
// is the draws' key, so each case picks a time at which the capture draw goes as it wants.
TEST_F(UnitCombatTest, ABeatenUnitsOfficerIsTakenOrFallsByTheCaptureAndDeathTestsAndTheResultListsHim) {
    CreateWarMode();
    ASSERT_NE(GetWarMode(), nullptr);
    CWarUnit& a = Unit(0, W::kXun, 0, 10000.0f, 10000.0f, 3000);
    world_.Officer(W::kXun).profileCodeF = 1;  // a killer who strikes down
    const struct {
        const char* name;
        int officer;
        int condition;  // 1: the death chance is 100
        bool captureDraws;
        int fate;
    } cases[] = {
        {"taken", W::kGuan, 0, true, kBeatenOfficerTaken},
        {"not taken, struck down", W::kZhang, 1, false, kBeatenOfficerFell},
        {"neither taken nor struck down", W::kXiahou, 0, false, kBeatenOfficerEscaped},
    };
    int index = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CBushou& officer = world_.Officer(c.officer);
        officer.condition = static_cast<std::uint8_t>(c.condition);
        CWarUnit& t = Unit(index, c.officer, 1, 10200.0f, 10000.0f * static_cast<float>(index), 3000);
        t.lastAttacker = &a;
        const int capture = GetCaptureChance(&officer, false);
        const int death = GetBattleDeathChance(&world_.Officer(W::kXun), &officer, false);
        int time = 1;
        auto draw = [&](int kind) { return SeededRandom(100, 1, time, kind, c.officer, time, 0); };
        while ((draw(2) < capture) != c.captureDraws || (!c.captureDraws && c.condition == 0 && draw(1) < death)) ++time;
        battle_field::SetBattleTime(world_.Game().battle, time);
        t.Defeat(true);
        EXPECT_EQ(battle_butai_field::GetFieldState(*t.record), 2);
        EXPECT_EQ(t.defeated, 1);
        const int state = ReadBushouState(&officer);
        const bool held = std::find(a.GetButai()->memberId.begin(), a.GetButai()->memberId.end(), c.officer) != a.GetButai()->memberId.end();
        EXPECT_EQ(state == kBushouCaptive && held, c.fate == kBeatenOfficerTaken);
        EXPECT_EQ(state == kBushouDead, c.fate == kBeatenOfficerFell);
        const std::vector<SBeatenOfficerFate>& listed = GetWarMode()->endSequence.beatenOfficers;
        const auto it = std::find_if(listed.begin(), listed.end(), [&](const SBeatenOfficerFate& f) { return f.officer == c.officer; });
        ASSERT_EQ(it != listed.end(), c.fate != kBeatenOfficerEscaped) << "the result lists those taken and fallen";
        if (it != listed.end()) {
            EXPECT_EQ(it->fate, c.fate);
            EXPECT_EQ(it->beatenUnit, t.GetButai()->id);
            EXPECT_EQ(it->captorUnit, c.fate == kBeatenOfficerTaken ? a.GetButai()->id : -1);
        }
        ++index;
    }
    const CBattleResult& result = GetWarMode()->endSequence;
    EXPECT_EQ(result.ListBeatenOfficers(kBeatenOfficerTaken), std::vector<int>{W::kGuan});
    EXPECT_EQ(result.ListBeatenOfficers(kBeatenOfficerFell), std::vector<int>{W::kZhang});
    const std::size_t listed = result.beatenOfficers.size();
    GetWarUnitObject(1)->Defeat(true);
    EXPECT_EQ(result.beatenOfficers.size(), listed) << "a unit is beaten once";
}

// A captured ruler's fate waits for the player while the battle is held, so that the frames the
// captive's window runs do not step the battle in the middle of its own step.
bool gHeldWhileJudged = false;
int gJudged = -1;
bool JudgeCaptiveWhileHeld(int captive) {
    gJudged = captive;
    gHeldWhileJudged = IsBattlePaused();
    return true;
}

TEST_F(UnitCombatTest, ACapturedRulersFateIsDecidedWhileTheBattleIsHeld) {
    world_.SetPlayer(W::kCao);
    const CaptiveTreatmentDouble saved = GetCaptiveTreatmentDouble();
    InstallCaptiveTreatmentDouble(&JudgeCaptiveWhileHeld);
    gJudged = -1;
    gHeldWhileJudged = false;
    CWarUnit& a = Unit(0, W::kXun, 0, 10000.0f, 10000.0f, 3000);
    CWarUnit& t = Unit(1, W::kLiu, 1, 10200.0f, 10000.0f, 3000);
    t.lastAttacker = &a;
    const int capture = GetCaptureChance(&world_.Officer(W::kLiu), false);
    int time = 1;
    while (SeededRandom(100, 1, time, 2, W::kLiu, time, 0) >= capture) ++time;
    battle_field::SetBattleTime(world_.Game().battle, time);
    t.Defeat(true);
    InstallCaptiveTreatmentDouble(saved);
    EXPECT_EQ(gJudged, W::kLiu) << "the player's ruler judges the captured ruler";
    EXPECT_TRUE(gHeldWhileJudged);
    EXPECT_FALSE(IsBattlePaused()) << "and the battle goes on afterwards";
}

// The player's unit keeps its last soldier when no other unit has troops left; any other unit is
// taken down to none.
TEST_F(UnitCombatTest, TheCombatPassKeepsThePlayersLastSoldierOnlyWhenHeIsAlone) {
    world_.SetPlayer(W::kCao);
    CWarUnit& player = Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 5);
    CWarUnit& foe = Unit(1, W::kLiu, 1, 10200.0f, 10000.0f, 5);
    for (CWarUnit* u : {&player, &foe}) {
        u->meleeLoss = 10;
        u->wasStruck = 1;
    }
    SWarUnitPasses passes;
    battle_field::SetBattleTime(world_.Game().battle, 60);
    battle_butai_field::SetAttackInterval(*foe.record, 5);
    battle_butai_field::SetAttackInterval(*player.record, 5);
    StepCombatCycle(passes, 30);
    EXPECT_EQ(foe.record->GetTroops(), 0);
    EXPECT_EQ(player.record->GetTroops(), 1) << "no other unit has troops";
}

// In a watched battle a beaten unit's notice tells side 0 of the battle base (on the left) from
// side 1, where a fought one tells the player's side from the other; a unit standing in neither
// side of the battle base then has no notice.
TEST_F(UnitCombatTest, AWatchedBattlesNoticeTellsTheBattleBasesSides) {
    world_.SetPlayer(W::kXun);
    CWarUnit& player = Unit(0, W::kXun, 1, 10000.0f, 10000.0f, 1000);
    CWarUnit& first = Unit(1, W::kCao, 0, 14000.0f, 12000.0f, 1000);
    CWarUnit& second = Unit(2, W::kLiu, 1, 16000.0f, 12000.0f, 1000);
    CWarUnit& outside = Unit(3, W::kGuan, 1, 18000.0f, 12000.0f, 1000);
    for (auto& slot : Base().butaiId[1])
        if (slot == battle_butai_field::GetButaiId(*outside.record)) slot = -1;
    ASSERT_EQ(Base().FindButaiSide(battle_butai_field::GetButaiId(*outside.record)), 2);
    ASSERT_TRUE(IsPlayerSideUnit(&second));
    DestroyBattleSceneWin();
    ASSERT_NE(CreateBattleSceneWin(), nullptr);
    GetBattleSceneWin()->routedEffects.clear();
    InstallBattleSceneHooks({&RoutBannerFrame, nullptr});
    const struct {
        const char* name;
        bool watching;
        std::vector<int> sides;  // of the notices of first, second and outside, in that order
    } cases[] = {
        {"fought", false, {0, 1, 1}},
        {"watched", true, {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetWarField()->watchingMode = c.watching ? 1 : 0;
        g_routBanners.clear();
        ClearDefeatNotices();
        for (CWarUnit* u : {&first, &second, &outside}) {
            battle_butai_field::SetFieldState(*u->record, 0);
            u->Defeat(true);
        }
        PlayDefeatNotices();
        std::vector<int> sides;
        for (const RoutBannerSeen& seen : g_routBanners) sides.push_back(seen.request.side);
        EXPECT_EQ(sides, c.sides);
    }
    GetWarField()->watchingMode = 0;
    (void)player;
    InstallBattleSceneHooks({});
    DestroyBattleSceneWin();
}

// Attackers aiming at the unit from 90 degrees apart encircle it: the morale a slot of kind 3
// holds back, the cues once in 480 frames, and the hold given back at 500 per 240 frames as
// attackers leave.
TEST_F(UnitCombatTest, AttackersNinetyDegreesApartEncircleTheUnit) {
    CWarUnit& u = Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 3000);
    CWarUnit& east = Unit(1, W::kLiu, 1, 10300.0f, 10000.0f, 3000);
    CWarUnit& north = Unit(2, W::kGuan, 1, 10000.0f, 10300.0f, 3000);
    CWarUnit& west = Unit(3, W::kXun, 1, 9700.0f, 10000.0f, 3000);
    for (CWarUnit* a : {&east, &north, &west}) {
        ClearWarUnitOrders(a->record);
        PushUnitOrder(a, kAiEngage, 0, &u);
    }
    auto attacked = [&u](std::initializer_list<CWarUnit*> by) {
        u.attackers.fill(SWarAttacker{});
        std::size_t n = 0;
        for (CWarUnit* a : by) u.attackers[n++] = SWarAttacker{a, 1, 1};
    };
    (void)u.record->SubThirdCount(u.record->GetThirdCount() - 5000);
    const int morale = u.record->GetThirdCount();
    auto held = [&u] {
        for (unsigned i = 0; i < battle_butai_field::kStatuses; ++i)
            if (battle_butai_field::GetStatusKind(*u.record, i) == 3) return battle_butai_field::GetStatusValue(*u.record, i);
        return -1;
    };
    attacked({&east});
    u.UpdateCondition(1);
    EXPECT_EQ(u.encircled, 0) << "one attacker";
    attacked({&east, &north, &west});
    u.UpdateCondition(1);
    EXPECT_EQ(u.encircled, 1);
    EXPECT_EQ(u.record->GetThirdCount(), morale - 1500);
    EXPECT_EQ(held(), 1500);
    EXPECT_EQ(u.encircleCueTimer, 480);
    attacked({&east, &north});
    u.UpdateCondition(240);
    EXPECT_EQ(u.encircled, 1) << "exactly 90 degrees apart";
    EXPECT_EQ(held(), 1000) << "500 given back over 240 frames";
    EXPECT_EQ(u.record->GetThirdCount(), std::min(morale - 1000, std::max(ScoreWarUnit(&u), morale - 1500)));
    EXPECT_EQ(u.encircleCueTimer, 240);
    attacked({&east});
    u.UpdateCondition(1);
    attacked({&east, &west});
    u.UpdateCondition(1);
    EXPECT_EQ(u.encircleCueTimer, 238) << "a new encirclement within 480 frames plays no cue";
}

// A new encirclement's cues: the first encircler cries out and the encircled unit answers; each
// loss of morale shows its plate over the unit.
TEST_F(UnitCombatTest, ANewEncirclementHasBothSidesSpeakAndShowsItsLoss) {
    CWarUnit& u = Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 3000);
    CWarUnit& east = Unit(1, W::kLiu, 1, 10300.0f, 10000.0f, 3000);
    CWarUnit& west = Unit(2, W::kGuan, 1, 9700.0f, 10000.0f, 3000);
    for (CWarUnit* a : {&east, &west}) {
        ClearWarUnitOrders(a->record);
        PushUnitOrder(a, kAiEngage, 0, &u);
    }
    for (CWarUnit* w : {&u, &east, &west}) w->speechDuration = 0;
    u.attackers[0] = SWarAttacker{&east, 1, 1};
    u.attackers[1] = SWarAttacker{&west, 1, 1};
    const int plates = GetWarField()->effectAnimeUi.CountInUse();
    StartSoundLog();
    u.UpdateCondition(1);
    ASSERT_EQ(u.encircled, 1);
    EXPECT_GT(east.speechDuration, 0) << "the first encircler";
    EXPECT_EQ(west.speechDuration, 0);
    EXPECT_EQ(u.speechMessage, 12591 - 12591);
    EXPECT_EQ(GetWarField()->effectAnimeUi.CountInUse(), plates + 1);
    // Without a player's unit on the field the cry is the other side's, heard over the whole field.
    EXPECT_EQ(TakeSoundLog(), std::vector<std::string>{"Se 277"});
    // Held on, the encirclement is no longer new: no second cry.
    u.UpdateCondition(1);
    EXPECT_TRUE(TakeSoundLog().empty());
    // Let go and taken again: the cry waits 480 frames from the last new encirclement's.
    const struct {
        unsigned apart;
        bool cries;
    } cases[] = {{300, false}, {479, false}, {480, true}};
    const SWarAttacker first = u.attackers[0];
    const SWarAttacker second = u.attackers[1];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.apart);
        u.encircleCueTimer = 0;
        u.encircled = 0;
        u.UpdateCondition(1);
        ASSERT_EQ(TakeSoundLog().size(), 1U);
        u.attackers.fill(SWarAttacker{});
        u.UpdateCondition(c.apart - 1);
        ASSERT_EQ(u.encircled, 0);
        u.attackers[0] = first;
        u.attackers[1] = second;
        u.UpdateCondition(1);
        ASSERT_EQ(u.encircled, 1);
        EXPECT_EQ(TakeSoundLog().size(), c.cries ? 1U : 0U);
    }
    StopSoundLog();
}

// A unit that charges under a moving tactic is not encircled by the units it runs through, nor a
// unit under a status of the encirclement guard while its time runs.
TEST_F(UnitCombatTest, AChargingOrGuardedUnitIsNotEncircled) {
    ScopedNamedTactics tactics(world_.Game());
    constexpr int kCharge = 40;
    constexpr int kGuard = 41;
    world_.Game().tactics[kCharge].param[tactic_field::kFacingFlag] = 1;
    world_.Game().tactics[kGuard].statusFlags.encircleGuard = true;
    CWarUnit& u = Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 3000);
    CWarUnit& east = Unit(1, W::kLiu, 1, 10300.0f, 10000.0f, 3000);
    CWarUnit& west = Unit(2, W::kGuan, 1, 9700.0f, 10000.0f, 3000);
    for (CWarUnit* a : {&east, &west}) {
        ClearWarUnitOrders(a->record);
        PushUnitOrder(a, kAiEngage, 0, &u);
    }
    const struct {
        const char* name;
        int tactic;
        int remaining;
        bool encircled;
    } cases[] = {
        {"charging", kCharge, 100, false},
        {"guarded", kGuard, 100, false},
        {"a guard run out", kGuard, 0, true},
        {"no status", -1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        battle_butai_field::SetTactic(*u.record, 0, c.tactic, 0);
        battle_butai_field::SetTacticRemaining(*u.record, 0, c.remaining);
        u.attackers.fill(SWarAttacker{});
        u.attackers[0] = SWarAttacker{&east, 1, 1};
        u.attackers[1] = SWarAttacker{&west, 1, 1};
        u.UpdateCondition(1);
        EXPECT_EQ(u.encircled, c.encircled ? 1 : 0);
    }
}

// Rest gives morale back (100 per 60 frames standing by) only to a unit long enough at rest, in
// some condition, under no timed status and off burning ground.
TEST_F(UnitCombatTest, RestGivesMoraleBackOnlyToAUnitAtPeace) {
    CWarUnit& u = Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 3000);
    CGame& game = world_.Game();
    const int cell = WorldToCellIndex(10000.0f, 10000.0f);
    const struct {
        const char* what;
        int idle;
        bool burning;
        int struck;
        int collapse;
        int condition;
        int back;
    } cases[] = {
        {"at rest", 241, false, 0, 0, 100, 100},
        {"not long enough", 240, false, 0, 0, 100, 0},
        {"on burning ground", 241, true, 0, 0, 100, 0},
        {"struck by a timed status", 241, false, 5, 0, 100, 0},
        {"collapsing under a timed status", 241, false, 0, 5, 100, 0},
        {"in no condition", 241, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearWarUnitOrders(u.record);
        PushOrder(u.record, kAiIdle);
        (void)u.record->SubThirdCount(u.record->GetThirdCount() - 1000);
        battle_butai_field::SetIdleCounter(*u.record, c.idle);
        battle_field::SetCellMark(game.battle, cell, c.burning ? 1 : 0);
        battle_butai_field::SetStruckCountdown(*u.record, c.struck);
        battle_butai_field::SetCollapseCountdown(*u.record, c.collapse);
        u.GetButai()->counter = static_cast<std::uint8_t>(c.condition);
        battle_field::SetBattleTime(game.battle, 60);
        u.UpdateCondition(60);
        EXPECT_EQ(u.record->GetThirdCount() - 1000, c.back);
    }
    battle_field::SetCellMark(game.battle, cell, 0);
    battle_butai_field::SetStruckCountdown(*u.record, 0);
    battle_butai_field::SetCollapseCountdown(*u.record, 0);
}

TEST_F(UnitCombatTest, AnEncirclementWithEveryRecoverySlotTakenStillCostsItsMorale) {
    CWarUnit& u = Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 3000);
    CWarUnit& east = Unit(1, W::kLiu, 1, 10300.0f, 10000.0f, 3000);
    CWarUnit& west = Unit(2, W::kGuan, 1, 9700.0f, 10000.0f, 3000);
    for (CWarUnit* a : {&east, &west}) {
        ClearWarUnitOrders(a->record);
        PushUnitOrder(a, kAiEngage, 0, &u);
    }
    for (unsigned i = 0; i < battle_butai_field::kStatuses; ++i) battle_butai_field::SetStatus(*u.record, i, 0, 10, 2400);
    (void)u.record->SubThirdCount(u.record->GetThirdCount() - 5000);
    u.attackers[0] = SWarAttacker{&east, 1, 1};
    u.attackers[1] = SWarAttacker{&west, 1, 1};
    u.UpdateCondition(1);
    EXPECT_EQ(u.encircled, 1);
    EXPECT_EQ(u.record->GetThirdCount(), 4000);
    for (unsigned i = 0; i < battle_butai_field::kStatuses; ++i) EXPECT_EQ(battle_butai_field::GetStatusKind(*u.record, i), 0) << i;
}

TEST_F(UnitCombatTest, OnABattleOfShipsOnlyASeamanKeepsHisMorale) {
    UseStage(BattleStages::kKind27);
    CWarUnit& u = Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 3000);
    const int morale = u.record->GetThirdCount();
    battle_field::SetBattleTime(world_.Game().battle, 2400);
    u.UpdateCondition(2400);
    EXPECT_EQ(u.record->GetThirdCount(), morale - 2000) << "2000 over 2400 frames";
    (void)world_.Officer(W::kCao).AddSkillLevel(16, 1);
    ASSERT_GT(GetButaiSkillValue(u.GetButai(), 16), 0);
    u.UpdateCondition(2400);
    EXPECT_EQ(u.record->GetThirdCount(), morale - 2000) << "an officer of the ships' skill keeps it";
    // Without the skill only a formed member of a joint formation is spared.
    (void)world_.Officer(W::kCao).AddSkillLevel(16, -1);
    ASSERT_EQ(GetButaiSkillValue(u.GetButai(), 16), 0);
    CWarUnit& lead = Unit(1, W::kLiu, 0, 12000.0f, 10000.0f, 3000);
    (void)lead;
    const struct {
        int joined;
        int wait;
        int loss;
    } cases[] = {{1, 0, 0}, {1, 30, 2000}, {0, 0, 2000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.joined * 100 + c.wait);
        battle_butai_field::SetFormationLeader(*u.record, 1);
        battle_butai_field::SetFormationFlag(*u.record, c.joined);
        battle_butai_field::SetFormationWait(*u.record, c.wait);
        (void)u.record->SubThirdCount(u.record->GetThirdCount() - 5000);
        u.UpdateCondition(2400);
        EXPECT_EQ(5000 - u.record->GetThirdCount(), c.loss);
    }
}

// A strike's power by the ground and the heights: half the share against a unit on terrain 1 for a
// striker of troop type 2, a far strike down over a slope between the two at half (not from a
// special strike's state, not close by, not uphill, and only a slope strictly between them), then
// the power skill.
TEST_F(UnitCombatTest, TheStrikePowerWeighsTheGroundUnderTheTargetAndASlopeBetween) {
    constexpr int kStriker = 5;
    constexpr int kStruck = 6;
    const struct {
        const char* name;
        int strikerType;
        int groundUnderTarget;
        int slopeCell;  // the cell column of a slope on the line, -1 none
        float strikerHeight;
        bool close;
        int state;
        bool quarter;
        bool halved;
    } cases[] = {
        {"plain", 0, 0, -1, 0.0f, false, kAiEngage, false, false},
        {"type 2 on terrain 1", 2, 1, -1, 0.0f, false, kAiEngage, true, false},
        {"type 0 on terrain 1", 0, 1, -1, 0.0f, false, kAiEngage, false, false},
        {"type 1 on terrain 1", 1, 1, -1, 0.0f, false, kAiEngage, false, false},
        {"type 2 on open ground", 2, 0, -1, 0.0f, false, kAiEngage, false, false},
        {"down over a slope", 0, 0, 43, 100.0f, false, kAiEngage, false, true},
        {"level over a slope", 0, 0, 43, 0.0f, false, kAiEngage, false, false},
        {"close over a slope", 0, 0, 43, 100.0f, true, kAiEngage, false, false},
        {"from a special state", 0, 0, 43, 100.0f, false, 18, false, false},
        {"after the special states", 0, 0, 43, 100.0f, false, 23, false, true},
        {"a slope under the target only", 0, 0, 46, 100.0f, false, kAiEngage, false, false},
        {"a slope under the striker only", 0, 0, 40, 100.0f, false, kAiEngage, false, false},
        {"a slope next to the striker", 0, 0, 41, 100.0f, false, kAiEngage, false, true},
    };
    CGame& game = world_.Game();
    CWarUnit& a = Unit(0, W::kCao, 0, CentreX(40), CentreZ(40), 3000);
    CWarUnit& t = Unit(1, W::kLiu, 1, CentreX(46), CentreZ(40), 3000);
    game.butais[static_cast<std::size_t>(battle_butai_field::GetButaiId(*a.record))].heikaId = kStriker;
    game.butais[static_cast<std::size_t>(battle_butai_field::GetButaiId(*t.record))].heikaId = kStruck;
    game.heikas[kStriker].id = kStriker;
    game.heikas[kStruck].id = kStruck;
    const int k = GetButaiSkillValue(a.GetButai(), 13);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int x = 38; x <= 48; ++x) Paint(x, 40, BattleTerrain::kOpen);
        Paint(46, 40, c.groundUnderTarget);
        if (c.slopeCell >= 0) Paint(c.slopeCell, 40, BattleTerrain::kSlope);
        game.heikas[kStriker].attr[0] = static_cast<std::uint8_t>(c.strikerType);
        battle_butai_field::SetPosition(*a.record, CentreX(40), c.strikerHeight, CentreZ(40));
        battle_order_field::SetKind(*battle_butai_field::GetOrder(*a.record, 0), c.state);
        int p = GetWarUnitAttack(a.record) * 100;
        p = c.quarter ? p / 4 : p / 2;
        if (c.halved) p = p * 50 / 100;
        if (k > 0) p = p * (k + 23) * 5 / 100;
        EXPECT_EQ(a.GetAttackPower(&t, c.close, 0), p);
    }
}

// The power a fifth more: once for the first running tactic status whose comparison flag holds
// against the target, and for a special strike of a kind whose strike does nothing besides.
TEST_F(UnitCombatTest, AFavouringTacticAndAPlainSpecialStrikeEachGiveAFifthMoreAndAFastStrikeLess) {
    ScopedNamedTactics tactics(world_.Game());
    constexpr int kFavour = 41;
    constexpr int kOther = 42;
    CGame& game = world_.Game();
    CWarUnit& a = Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 3000);
    CWarUnit& t = Unit(1, W::kLiu, 1, 10200.0f, 10000.0f, 2000);
    (void)GiveKind(a, 5);
    GiveKind(t, 6).attr[0] = 1;
    const int plain = a.GetAttackPower(&t, true, 0);
    ASSERT_GT(plain, 0);
    const struct {
        const char* name;
        int flag;       // comparison flag of the tactic, -1 none
        int remaining;  // the status's time
        bool second;    // a second favouring status as well
        bool favoured;
    } cases[] = {
        {"more troops", 1, 50, false, true},
        {"fewer troops", 0, 50, false, false},
        {"lower or higher ability 1", -2, 50, false, true},
        {"a target of type 1", 7, 50, false, true},
        {"a target of type 0", 6, 50, false, false},
        {"a target of type 2", 8, 50, false, false},
        {"a status run out", 1, 0, false, false},
        {"two favouring statuses", 1, 50, true, true},
        {"no flag", -1, 50, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.tactics[kFavour].valueC = 0;
        if (c.flag >= 0) game.tactics[kFavour].valueC = static_cast<std::uint16_t>(1U << c.flag);
        // Both ability-1 flags: one holds unless the two are alike.
        const bool unlike = GetWarUnitAbility1(a.record) != GetWarUnitAbility1(t.record);
        if (c.flag == -2) game.tactics[kFavour].valueC = static_cast<std::uint16_t>(1U << 2 | 1U << 3);
        game.tactics[kOther].valueC = static_cast<std::uint16_t>(1U << 1);
        battle_butai_field::SetTactic(*a.record, 2, kFavour, 0);
        battle_butai_field::SetTacticRemaining(*a.record, 2, c.remaining);
        battle_butai_field::SetTactic(*a.record, 5, c.second ? kOther : -1, 0);
        battle_butai_field::SetTacticRemaining(*a.record, 5, c.second ? 50 : 0);
        const bool favoured = c.flag == -2 ? unlike : c.favoured;
        EXPECT_EQ(a.GetAttackPower(&t, true, 0), favoured ? plain * 120 / 100 : plain);
    }
    battle_butai_field::SetTactic(*a.record, 2, -1, 0);
    battle_butai_field::SetTactic(*a.record, 5, -1, 0);
    // A fast-strike status strikes at 70 percent, while its time runs.
    constexpr int kFast = 43;
    game.tactics[kFast].statusFlags.fastStrike = true;
    battle_butai_field::SetTactic(*a.record, 4, kFast, 0);
    for (const int remaining : {50, 0}) {
        SCOPED_TRACE(remaining);
        battle_butai_field::SetTacticRemaining(*a.record, 4, remaining);
        EXPECT_EQ(a.GetAttackPower(&t, true, 0), remaining > 0 ? plain * 70 / 100 : plain);
    }
    battle_butai_field::SetTactic(*a.record, 4, -1, 0);
    // The special strike: a fifth more for a kind of strike effect 0, none for effects 1 and 2.
    game.heikas[5].codeB = 2;
    const int blow = a.GetAttackPower(&t, true, 1);
    game.heikas[5].codeB = 1;
    EXPECT_EQ(a.GetAttackPower(&t, true, 1), blow);
    game.heikas[5].codeB = 0;
    EXPECT_EQ(a.GetAttackPower(&t, true, 1), blow * 120 / 100);
    EXPECT_EQ(a.GetAttackPower(&t, true, 0), plain) << "an ordinary strike of the kind";
}

// The special strike a unit may make on its target: kind 1 for a kind with the advantage over the
// target's, under a strike-mode-2 status, or under a strike-mode-1 status against an alike kind;
// else kind 2 against an alike kind with the strike skill (skill 18); none under a strike-mode-3
// status, with either unit in a camp, or while the strike cooldown runs for another target. On a
// battle of ships the ship kind alone decides: 22 and 25 strike from afar, 23 and 24 up close.
TEST_F(UnitCombatTest, TheSpecialStrikeFollowsTheKindsTheStrikeModesAndTheShips) {
    ScopedNamedTactics tactics(world_.Game());
    constexpr int kMode = 41;
    CGame& game = world_.Game();
    CWarUnit& a = Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 3000);
    CWarUnit& close = Unit(1, W::kLiu, 1, 10200.0f, 10000.0f, 3000);
    CWarUnit& far = Unit(2, W::kGuan, 1, 16000.0f, 10000.0f, 3000);
    CHeika& mine = GiveKind(a, 5);
    CHeika& theirs = GiveKind(close, 6);
    (void)GiveKind(far, 6);
    const struct {
        const char* name;
        int mine;
        int theirs;
        int skill;      // the striker's strike skill
        int mode;       // the strike mode of a status, 0 none
        int cooldown;
        bool marked;    // the record's strike target is the target
        int expected;
    } cases[] = {
        {"type 0 on type 1", 0, 1, 0, 0, 0, false, 1},
        {"type 1 on type 2", 1, 2, 0, 0, 0, false, 1},
        {"type 2 on type 0", 2, 0, 0, 0, 0, false, 1},
        {"type 1 on type 0", 1, 0, 0, 0, 0, false, 0},
        {"alike with the strike skill", 1, 1, 2, 0, 0, false, 2},
        {"alike without it", 1, 1, 0, 0, 0, false, 0},
        {"mode 2 on any kind", 1, 0, 0, 2, 0, false, 1},
        {"mode 1 on an alike kind", 1, 1, 0, 1, 0, false, 1},
        {"mode 1 before the strike skill", 1, 1, 2, 1, 0, false, 1},
        {"mode 1 on another kind", 1, 0, 0, 1, 0, false, 0},
        {"mode 3 with the advantage", 0, 1, 0, 3, 0, false, 0},
        {"mode 3 with the strike skill", 1, 1, 2, 3, 0, false, 0},
        {"cooldown running", 0, 1, 0, 0, 90, false, 0},
        {"cooldown running on the marked target", 0, 1, 0, 0, 90, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mine.attr[0] = static_cast<std::uint8_t>(c.mine);
        theirs.attr[0] = static_cast<std::uint8_t>(c.theirs);
        (void)world_.Officer(W::kCao).AddSkillLevel(18, -9);
        (void)world_.Officer(W::kCao).AddSkillLevel(18, c.skill);
        game.tactics[kMode].param[tactic_field::kEffectClass] = static_cast<std::uint8_t>(c.mode);
        battle_butai_field::SetTactic(*a.record, 3, c.mode != 0 ? kMode : -1, 0);
        battle_butai_field::SetTacticRemaining(*a.record, 3, c.mode != 0 ? 50 : 0);
        battle_butai_field::SetStrikeCooldown(*a.record, c.cooldown);
        battle_butai_field::SetStrikeTarget(*a.record, c.marked ? 1 : -1);
        ClearWarUnitOrders(a.record);
        PushUnitOrder(&a, kAiAttack, 1, &close);
        EXPECT_EQ(a.ChooseStrike(nullptr, 0), c.expected);
    }
    // Either unit in a camp: none, with the advantage.
    battle_butai_field::SetTactic(*a.record, 3, -1, 0);
    battle_butai_field::SetStrikeCooldown(*a.record, 0);
    battle_butai_field::SetStrikeTarget(*a.record, -1);
    mine.attr[0] = 0;
    theirs.attr[0] = 1;
    ASSERT_EQ(a.ChooseStrike(nullptr, 0), 1);
    for (CWarUnit* holder : {&a, &close}) {
        battle_butai_field::SetFieldState(*holder->record, kGarrisonedState);
        EXPECT_EQ(a.ChooseStrike(nullptr, 0), 0);
        battle_butai_field::SetFieldState(*holder->record, 0);
    }
    // The ready cue asks with the test value 60: a cooldown of 57..60 frames is about to end.
    for (const int cooldown : {56, 57, 60, 61}) {
        SCOPED_TRACE(cooldown);
        battle_butai_field::SetStrikeCooldown(*a.record, cooldown);
        EXPECT_EQ(a.ChooseStrike(nullptr, 60), cooldown >= 57 && cooldown <= 60 ? 1 : 0);
    }
    battle_butai_field::SetStrikeCooldown(*a.record, 0);
    // Ships: the kinds no longer count, only the ship kind and the distance; mode 3 still holds.
    UseStage(BattleStages::kKind27);
    CButai& army = game.butais[static_cast<std::size_t>(battle_butai_field::GetButaiId(*a.record))];
    const struct {
        int ship;
        bool near;
        int mode;
        int expected;
    } ships[] = {
        {22, false, 0, 1}, {22, true, 0, 0}, {25, false, 0, 1}, {25, true, 0, 0}, {23, true, 0, 1},
        {23, false, 0, 0}, {24, true, 0, 1}, {24, false, 0, 0}, {5, true, 0, 0},  {22, false, 3, 0},
    };
    for (const auto& s : ships) {
        SCOPED_TRACE(testing::Message() << "ship " << s.ship << (s.near ? " close" : " far") << " mode " << s.mode);
        army.kindId3 = static_cast<std::uint8_t>(s.ship);
        game.tactics[kMode].param[tactic_field::kEffectClass] = static_cast<std::uint8_t>(s.mode);
        battle_butai_field::SetTactic(*a.record, 3, s.mode != 0 ? kMode : -1, 0);
        battle_butai_field::SetTacticRemaining(*a.record, 3, s.mode != 0 ? 50 : 0);
        ClearWarUnitOrders(a.record);
        if (s.near) {
            PushUnitOrder(&a, kAiAttack, 1, &close);
        } else {
            PushUnitOrder(&a, kAiAttack, 2, &far);
        }
        EXPECT_EQ(a.ChooseStrike(nullptr, 0), s.expected);
    }
    battle_butai_field::SetTactic(*a.record, 3, -1, 0);
    (void)world_.Officer(W::kCao).AddSkillLevel(18, -9);
}

}  // namespace
}  // namespace zorel::test
