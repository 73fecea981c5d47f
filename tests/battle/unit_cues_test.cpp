// What the player sees and hears of a battle unit: one fighting sound for many sparks, the march
// sound that outlasts a halt, the speech balloon's time and its whole characters, the balloon
// kinds, the leader's marker, the projection and the sounds that ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "battle/ai/unit_ai.h"
#include "battle/ai/unit_cues.h"
#include "battle/ai/unit_contacts.h"
#include "battle/battle_random.h"
#include "battle/order_queue.h"
#include "battle/siege_queries.h"
#include "battle/tactic_fields.h"
#include "battle/unit_passes.h"
#include "battle/war_field.h"
#include "battle/war_mode.h"
#include "battle/war_effect_slots.h"
#include "battle/war_objects.h"
#include "battle/war_projectiles.h"
#include "data/game.h"
#include "data/heika.h"
#include "data/tactics.h"
#include "march/battle_record_fields.h"
#include "render/effect_kind_table.h"
#include "render/effect_slot.h"
#include "render/render_manager.h"
#include "render/view_set.h"
#include "sound/sound_entry.h"
#include "tests/battle/battle_stage_fixture.h"
#include "tests/battle/named_tactics.h"
#include "tests/battle/war_grid_fixture.h"
#include "tests/support/effect_rings.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

class UnitCuesTest : public BattleStageTest {
protected:
    void SetUp() override {
        BattleStageTest::SetUp();
        ASSERT_TRUE(rings_.Ready());
        // The auras last until the unit's state ends; sparks and hits burst once.
        for (const int k : {1, 3, 4, 6, 55, 59, 129, 151, 152, 153, 154, 266, 309})
            rings_.Manager().kinds[static_cast<std::size_t>(k)].flags |= kEffectKindContinuous;
        CreateWarEffectSlots();
        slots_ = GetWarEffectSlots();
        ASSERT_NE(slots_, nullptr);
        StartSoundLog();
    }
    void TearDown() override {
        StopSoundLog();
        DestroyWarEffectSlots();
        BattleStageTest::TearDown();
    }
    [[nodiscard]] bool Shown(const CWarUnit& unit, int kind) const { return slots_->FindUnitEffect(kind, &unit) >= 0; }
    // Slots of either ring that play the kind.
    int Playing(int kind) {
        int n = 0;
        for (const CEffectSlot* slot : rings_.Manager().persistentRing) n += slot->kind == kind && !slot->IsFree() ? 1 : 0;
        for (const CEffectSlot* slot : rings_.Manager().oneShotRing) n += slot->kind == kind && !slot->IsFree() ? 1 : 0;
        return n;
    }
    static int Count(const std::vector<std::string>& log, const std::string& prefix) {
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&prefix](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
    }
    EffectRings rings_;
    CWarEffectSlots* slots_ = nullptr;
    static void Order(CWarUnit& u, int kind) {
        ClearWarUnitOrders(u.record);
        PushOrder(u.record, kind);
    }
};

TEST_F(UnitCuesTest, ThreeSparksMakeOneFightingSound) {
    CWarUnit& striker = Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    CWarUnit& a = Join(1, W::kLiu, 1, 1500.0f, 1000.0f);
    CWarUnit& b = Join(2, W::kLiu, 1, 1000.0f, 1500.0f);
    CWarUnit& c = Join(3, W::kLiu, 1, 500.0f, 1000.0f);
    striker.struckUnits = {&a, &b, &c, nullptr};
    striker.strikeCuePending = 1;
    Order(striker, kAiEngage);
    (void)TakeSoundLog();
    striker.PlayCombatCues();
    const std::vector<std::string> log = TakeSoundLog();
    EXPECT_EQ(Count(log, "Se3D 77"), 1) << "one looping fighting sound";
    EXPECT_EQ(Playing(10) + Playing(124), 3) << "a spark at each struck unit";
    EXPECT_EQ(striker.strikeCuePending, 0);
}

// A struck place sparks as a struck unit would, but a struck siege weapon always sparks: an archer
// striking a camp shows none, striking a weapon the plain spark.
TEST_F(UnitCuesTest, AStruckSiegeWeaponAlwaysSparks) {
    constexpr int kArchers = 5;
    world_.Game().heikas[kArchers].attr[0] = 2;
    CWarUnit& striker = Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    world_.Game().butais[100].heikaId = kArchers;
    Order(striker, kAiEngage);
    const struct {
        int place;
        int sparks;
    } cases[] = {{3, 0}, {-1, 1}, {255, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        const int before = Playing(10);
        striker.lastStruckPlace = c.place;
        striker.placeCuePending = 1;
        striker.PlayCombatCues();
        EXPECT_EQ(Playing(10) - before, c.sparks);
        EXPECT_EQ(striker.placeCuePending, 0);
    }
}

// The volleys need the battle's objects: the arrows fly in its projectile table.
class UnitVolleyTest : public WarGridTest {};

TEST_F(UnitVolleyTest, AShootingUnitsVolleysFlyAtWhatItStruck) {
    constexpr int kArchers = 5;
    constexpr int kSpears = 6;
    world_.Game().heikas[kArchers].attr[0] = 2;
    world_.Game().heikas[kSpears].attr[0] = 0;
    CWarUnit& shooter = Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    CWarUnit& target = Join(1, W::kLiu, 1, 1400.0f, 1000.0f);
    CWarProjectileManager& flights = *GetWarProjectileManager();
    // Within ten frames of fighting, a volley; a spearman off his camp shoots nothing, nor does
    // an archer on the march.
    const struct {
        int kind;
        int order;
        bool volleys;
    } cases[] = {
        {kArchers, kAiEngage, true},
        {kArchers, kAiSkirmish, true},
        {kArchers, kAiMove, false},
        {kSpears, kAiEngage, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.order);
        flights.Clear();
        world_.Game().butais[100].heikaId = static_cast<std::uint8_t>(c.kind);
        ClearWarUnitOrders(shooter.record);
        PushOrder(shooter.record, c.order);
        shooter.struckUnits = {&target, nullptr};
        shooter.volleyCounter = 0;
        for (int frame = 0; frame < 10 && flights.CountFlying() == 0; ++frame) shooter.UpdateVolleyVisuals();
        EXPECT_EQ(flights.CountFlying() > 0, c.volleys);
        if (!c.volleys) {
            EXPECT_EQ(shooter.volleyCounter, 0);
        }
    }
}

// A volley's arrow: one flight from within the shooter's spread to within the target's, both
// ends moved the same share of their spread along one direction; its speed 1.35-1.65 x 1200, its
// arc 2.94-3.06 x 1000 up to 400 units and flattened by the root of the distance beyond.
TEST_F(UnitVolleyTest, AScatteredShotFliesOneArrowAndArcsLowerTheFartherItGoes) {
    CWarProjectileManager& flights = *GetWarProjectileManager();
    const struct {
        float distance;
        float flatten;
    } cases[] = {{300.0f, 1.0f}, {400.0f, 1.0f}, {1600.0f, 2.0f}, {3600.0f, 3.0f}};
    for (const auto& c : cases) {
        for (std::uint32_t seed : {1u, 77u, 4096u}) {
            SCOPED_TRACE(testing::Message() << c.distance << " seed " << seed);
            flights.Clear();
            GetBattleRandom().Seed(seed);
            const SWarVec4 from{1000.0f, 50.0f, 1000.0f, 1.0f};
            const SWarVec4 to{1000.0f + c.distance, 20.0f, 1000.0f, 1.0f};
            LaunchScatteredShot(from, to, 100.0f, 40.0f);
            ASSERT_EQ(flights.CountFlying(), 1);
            const auto it = std::find_if(flights.flights.begin(), flights.flights.end(), [](const CBullet& b) { return b.InUse(); });
            ASSERT_NE(it, flights.flights.end());
            const CBullet& arrow = *it;
            const float sx = (arrow.start.x - from.x) / 100.0f;
            const float sz = (arrow.start.z - from.z) / 100.0f;
            EXPECT_LT(std::hypot(sx, sz), 1.0f);
            EXPECT_NEAR((arrow.end.x - to.x) / 40.0f, sx, 1e-3f);
            EXPECT_NEAR((arrow.end.z - to.z) / 40.0f, sz, 1e-3f);
            EXPECT_FLOAT_EQ(arrow.start.y, from.y);
            EXPECT_FLOAT_EQ(arrow.end.y, to.y);
            const float arc = arrow.gravity * c.flatten / 1000.0f;
            EXPECT_GE(arc, 2.94f - 1e-3f);
            EXPECT_LE(arc, 3.0597f + 1e-3f);
            const float length = std::hypot(arrow.end.x - arrow.start.x, arrow.end.y - arrow.start.y, arrow.end.z - arrow.start.z);
            const float speed = length / arrow.flightTime / 1200.0f;
            EXPECT_GE(speed, 1.35f - 1e-3f);
            EXPECT_LE(speed, 1.6485f + 1e-3f);
        }
    }
    // The same draws give the same arrow.
    flights.Clear();
    GetBattleRandom().Seed(9);
    LaunchScatteredShot({0.0f, 0.0f, 0.0f, 1.0f}, {800.0f, 0.0f, 0.0f, 1.0f}, 50.0f, 50.0f);
    const CBullet first = *std::find_if(flights.flights.begin(), flights.flights.end(), [](const CBullet& b) { return b.InUse(); });
    flights.Clear();
    GetBattleRandom().Seed(9);
    LaunchScatteredShot({0.0f, 0.0f, 0.0f, 1.0f}, {800.0f, 0.0f, 0.0f, 1.0f}, 50.0f, 50.0f);
    const CBullet again = *std::find_if(flights.flights.begin(), flights.flights.end(), [](const CBullet& b) { return b.InUse(); });
    EXPECT_EQ(first.start.x, again.start.x);
    EXPECT_EQ(first.gravity, again.gravity);
    EXPECT_EQ(first.flightTime, again.flightTime);
}

// A joined member shows the joined aura once its formation has formed, not while it forms and not
// outside a formation.
TEST_F(UnitCuesTest, AJoinedMemberShowsItsAuraOnceTheFormationHasFormed) {
    CWarUnit& u = Join(0, W::kCao, 0, 1000.0f, 1000.0f, 3000);
    u.subUnitCount = 1;
    const struct {
        int joined;
        int wait;
        bool aura;
    } cases[] = {{1, 0, true}, {1, 30, false}, {0, 0, false}, {1, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.joined * 100 + c.wait);
        battle_butai_field::SetFormationFlag(*u.record, c.joined);
        battle_butai_field::SetFormationWait(*u.record, c.wait);
        u.UpdateStatusEffects();
        EXPECT_EQ(Shown(u, 266), c.aura);
    }
    const auto& e = slots_->unitEffects[static_cast<std::size_t>(slots_->FindUnitEffect(266, &u))];
    EXPECT_FLOAT_EQ(e.height, 200.0f);
    EXPECT_FLOAT_EQ(e.scale, 2.0f) << "a unit effect keeps half the scale it is started with";
}

TEST_F(UnitCuesTest, TheStatusEffectsFollowTheUnitsState) {
    CWarUnit& u = Join(0, W::kCao, 0, 1000.0f, 1000.0f, 3000);
    u.subUnitCount = 1;
    u.UpdateStatusEffects();
    EXPECT_FALSE(Shown(u, 4));
    EXPECT_FALSE(Shown(u, 1));
    battle_butai_field::SetRoutTimer(*u.record, 900);
    u.encircled = 1;
    (void)world_.Officer(W::kCao).AddSkillLevel(11, 1);
    u.UpdateStatusEffects();
    u.UpdateStatusEffects();
    EXPECT_TRUE(Shown(u, 4)) << "routing";
    EXPECT_EQ(Playing(4), 1) << "one aura however many frames it lasts";
    EXPECT_FALSE(Shown(u, 129)) << "no encirclement aura while routing";
    EXPECT_TRUE(Shown(u, 1)) << "the rallying officer of a small unit";
    battle_butai_field::SetRoutTimer(*u.record, 0);
    u.record->GetButai()->troops = 3001;
    u.UpdateStatusEffects();
    EXPECT_FALSE(Shown(u, 4));
    EXPECT_TRUE(Shown(u, 129));
    EXPECT_FLOAT_EQ(slots_->unitEffects[static_cast<std::size_t>(slots_->FindUnitEffect(129, &u))].height, 300.0f)
        << "the encirclement stands 300 over the unit";
    EXPECT_FALSE(Shown(u, 1));
    // Not struck this tick: the loss class of the newest loss against the troops.
    battle_butai_field::SetLossHistory(*u.record, 0, 500);
    u.UpdateStatusEffects();
    EXPECT_EQ(battle_butai_field::GetLossClass(*u.record), 0);
    battle_butai_field::SetLossHistory(*u.record, 0, 1500);
    u.UpdateStatusEffects();
    EXPECT_EQ(battle_butai_field::GetLossClass(*u.record), 1);
    battle_butai_field::SetLossHistory(*u.record, 0, 3000);
    u.UpdateStatusEffects();
    EXPECT_EQ(battle_butai_field::GetLossClass(*u.record), 2);
}

TEST_F(UnitCuesTest, AChargeShowsItsAuraAndLoopsItsOwnSoundAndAnotherStatusTheStatusSound) {
    ScopedNamedTactics tactics(world_.Game());
    constexpr int kCharge = 40;
    constexpr int kProvoke = 41;
    constexpr int kPlain = 42;
    world_.Game().tactics[kCharge].param[tactic_field::kFacingFlag] = 1;
    world_.Game().tactics[kProvoke].param[tactic_field::kProvokeFlag] = 1;
    CWarUnit& u = Join(0, W::kCao, 0, 1000.0f, 1000.0f, 3000);
    u.subUnitCount = 1;
    const struct {
        int tactic;
        bool aura;
        int sound;
    } cases[] = {{kCharge, true, 823}, {kProvoke, false, 822}, {-1, false, -1}, {kPlain, false, 822}, {kCharge, true, 823}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tactic);
        battle_butai_field::SetTactic(*u.record, 0, c.tactic, 0);
        battle_butai_field::SetTacticRemaining(*u.record, 0, c.tactic >= 0 ? 100 : 0);
        u.UpdateStatusEffects();
        u.UpdateStateSounds(false);
        EXPECT_EQ(Shown(u, 59), c.aura);
        EXPECT_EQ(u.lineSoundId, c.sound);
    }
}

// The tactic statuses a unit is under start its strength (1) or weakness (3) aura and stop it
// once the status is gone; a weakness gives way to a strength and to the provoked mark. Each of
// the status flags that make a unit fight harder is a strength.
TEST_F(UnitCuesTest, StrengtheningAndWeakeningStatusesShowTheirAuras) {
    using Flags = CTactics::StatusFlags;
    struct Case {
        const char* what;
        int effectClass;
        int attack;
        int defence;
        Flags flags;
        bool follows;
        bool strength;
        bool weakness;
    } cases[] = {
        {"strike mode 1", 1, 0, 0, {}, false, true, false},
        {"strike mode 2", 2, 0, 0, {}, false, true, false},
        {"strike mode 3", 3, 0, 0, {}, false, false, true},
        {"a raised attack", 0, 10, 0, {}, false, true, false},
        {"a lowered defence", 0, 0, -10, {}, false, false, true},
        {"raised and lowered: the strength only", 0, 10, -10, {}, false, true, false},
        {"a weakness under the provoked mark", 3, 0, 0, {}, true, false, false},
        {"no effect of either kind", 0, 0, 0, {}, false, false, false},
        {"the fast strike", 0, 0, 0, {true, false, false, false}, false, true, false},
        {"the encirclement guard", 0, 0, 0, {false, true, false, false}, false, true, false},
        {"the melee burst", 0, 0, 0, {false, false, true, false}, false, true, false},
        {"the ranged volley", 0, 0, 0, {false, false, false, true}, false, true, false},
        {"no morale relief", 0, 0, 0, {false, false, false, false, true, false}, false, true, false},
        {"no morale damage", 0, 0, 0, {false, false, false, false, false, true}, false, true, false},
        {"a lowered defence with a fast strike: the strength only", 0, 0, -10, {true, false, false, false}, false, true, false},
    };
    CWarUnit& u = Join(0, W::kCao, 0, 1000.0f, 1000.0f, 5000);
    u.subUnitCount = 1;
    CTactics& tactic = world_.Game().tactics[40];
    tactic.id = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tactic.param[tactic_field::kEffectClass] = static_cast<std::uint8_t>(c.effectClass);
        tactic.param[tactic_field::kAttackModifier] = static_cast<std::uint8_t>(static_cast<std::int8_t>(c.attack));
        tactic.param[tactic_field::kDefenceModifier] = static_cast<std::uint8_t>(static_cast<std::int8_t>(c.defence));
        tactic.statusFlags = c.flags;
        battle_butai_field::SetTactic(*u.record, 0, 40, 0);
        battle_butai_field::SetTacticRemaining(*u.record, 0, 100);
        Order(u, c.follows ? kAiFollow : kAiIdle);
        u.UpdateStatusEffects();
        EXPECT_EQ(Shown(u, 1), c.strength);
        EXPECT_EQ(Shown(u, 3), c.weakness);
        // The status ends: so do its auras.
        battle_butai_field::SetTactic(*u.record, 0, -1, 0);
        u.UpdateStatusEffects();
        EXPECT_FALSE(Shown(u, 1));
        EXPECT_FALSE(Shown(u, 3));
    }
}

TEST_F(UnitCuesTest, AStruckUnitShowsItsLossItsHitOrTheBlockedMark) {
    CWarUnit& u = Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    CBattleEffectAnimeUIManager& popups = GetWarField()->effectAnimeUi;
    u.shownLoss = 300;
    u.tookLoss = 1;
    u.wasStruck = 1;
    u.moraleHeld = 1;
    u.PlayCombatCues();
    EXPECT_EQ(popups.CountInUse(), 1) << "the loss over the unit";
    EXPECT_EQ(Playing(5), 1) << "the hit of a unit whose morale held";
    EXPECT_EQ(Playing(9), 0);
    EXPECT_EQ(u.shownLoss, 0);
    u.tookLoss = 1;
    u.wasStruck = 1;
    u.PlayCombatCues();
    EXPECT_EQ(Playing(9), 1) << "the hit of a unit without morale";
    u.strikeBlocked = 1;
    u.wasStruck = 1;
    u.PlayCombatCues();
    EXPECT_EQ(popups.CountInUse(), 2) << "the blocked mark, and no hit";
    EXPECT_EQ(Playing(5) + Playing(9), 2);
    u.PlayCombatCues();
    EXPECT_EQ(popups.CountInUse(), 2) << "nothing new without a strike";
}

// Two units that fight a tick out show their hits: the struck unit's losses are taken before the
// cues play, and the hit is still there for them to show.
TEST_F(UnitCuesTest, UnitsStruckInATickShowTheirHits) {
    CWarUnit& a = Join(0, W::kCao, 0, 10000.0f, 10000.0f, 3000);
    CWarUnit& b = Join(1, W::kLiu, 1, 10250.0f, 10000.0f, 3000);
    for (CWarUnit* u : {&a, &b}) {
        u->subUnitCount = 1;
        CWarUnit* other = u == &a ? &b : &a;
        ClearWarUnitOrders(u->record);
        PushUnitOrder(u, kAiEngage, battle_butai_field::GetIndex(*other->record), other);
    }
    for (CWarUnit* u : {&a, &b}) BuildWarUnitContacts(u);
    SWarUnitPasses passes;
    battle_field::SetBattleTime(world_.Game().battle, 60);
    StepCombatCycle(passes, 30);
    ASSERT_LT(a.record->GetTroops(), 3000) << "the tick fought";
    ASSERT_LT(b.record->GetTroops(), 3000);
    EXPECT_EQ(Playing(5), 2) << "a hit on each unit, whose morale holds";
}

TEST_F(UnitCuesTest, TheDustRisesWhileTheUnitMarchesAndFadesWhenItHalts) {
    CWarUnit& u = Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    Order(u, kAiMove);
    u.UpdateStateSounds(true);
    u.UpdateStateSounds(true);
    ASSERT_TRUE(Shown(u, 6));
    EXPECT_EQ(Playing(6), 1);
    EXPECT_FLOAT_EQ(slots_->unitEffects[static_cast<std::size_t>(slots_->FindUnitEffect(6, &u))].height, 100.0f);
    Order(u, kAiIdle);
    u.UpdateStateSounds(true);
    EXPECT_FALSE(Shown(u, 6));
}

TEST_F(UnitCuesTest, TheMarchSoundEndsSixtyFramesAfterTheHalt) {
    CWarUnit& u = Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    Order(u, kAiMove);
    u.UpdateStateSounds(false);
    EXPECT_EQ(u.marchSoundId, 784);
    EXPECT_EQ(u.marchSoundFade, 60);
    Order(u, kAiIdle);
    for (int frame = 1; frame < 60; ++frame) u.UpdateStateSounds(false);
    EXPECT_EQ(u.marchSoundId, 784) << "still heard on the 59th frame";
    u.UpdateStateSounds(false);
    EXPECT_EQ(u.marchSoundId, -1);
    EXPECT_EQ(u.marchSoundHandle, 0u);
    // On hard ground (cells of kind 3 and 4) the march sounds another way.
    Paint(4, 4, 3);
    Order(u, kAiChase);
    u.UpdateStateSounds(false);
    EXPECT_EQ(u.marchSoundId, 786);
}

// On the water a formation marches to one sound, its centre's (by the ship kind), and a ship in
// no formation is its own centre.
TEST_F(UnitCuesTest, OnTheWaterOnlyAFormationsCentreSoundsItsMarch) {
    UseStage(BattleStages::kKind27);
    CWarUnit& lead = Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    CWarUnit& wing = Join(1, W::kLiu, 0, 2600.0f, 1000.0f);
    CWarUnit& lone = Join(2, W::kGuan, 0, 9000.0f, 9000.0f);
    for (CWarUnit* u : {&lead, &wing}) battle_butai_field::SetFormationLeader(*u->record, 0);
    battle_butai_field::SetFormationNext(*wing.record, 0);
    battle_butai_field::SetFormationSlot(*wing.record, 1);
    battle_butai_field::SetFormationLeader(*lone.record, -1);
    lone.record->GetButai()->kindId3 = 24;
    for (CWarUnit* u : {&lead, &wing, &lone}) {
        Order(*u, kAiMove);
        u->UpdateStateSounds(false);
    }
    EXPECT_EQ(lead.marchSoundId, 789) << "the leader stands at the centre of slots 0 and 1";
    EXPECT_EQ(wing.marchSoundId, -1);
    EXPECT_EQ(lone.marchSoundId, 806);
}

TEST_F(UnitCuesTest, ASpeechShowsByItsLengthAndASecondIsDroppedMeanwhile) {
    CWarUnit& u = Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    const std::string thirty(30, 'a');
    EXPECT_TRUE(u.SetSpeechText(thirty.c_str(), 1, 6));
    EXPECT_EQ(u.speechDuration, 90);
    EXPECT_EQ(u.speechKind, 1);
    EXPECT_FALSE(u.SetSpeechText("b", 0, 0));
    EXPECT_STREQ(u.speechText.data(), thirty.c_str());
    u.StepSpeech(89);
    EXPECT_FALSE(u.SetSpeechText("b", 0, 0)) << "still showing in its 89th frame";
    u.StepSpeech(1);
    // A long text is cut before a double-byte character that would not fit whole.
    std::string long_text(127, 'c');
    long_text += "\xA4\x40\xA4\x40";
    EXPECT_TRUE(u.SetSpeechText(long_text.c_str(), 0, 0));
    EXPECT_EQ(std::strlen(u.speechText.data()), 127u);
    EXPECT_EQ(u.speechDuration, GetSpeechDuration(127));
}

TEST_F(UnitCuesTest, TheBalloonKindOfABattleSpeech) {
    const struct {
        int message;
        int kind;
    } cases[] = {{12591, 1}, {12593, 1}, {12594, 0}, {12595, 1}, {12600, 0}, {12631, 2}, {12640, 2}, {12645, 0}, {12779, 1}};
    for (const auto& c : cases) EXPECT_EQ(GetBattleSpeechKind(c.message - 12591), c.kind) << c.message;
}

TEST_F(UnitCuesTest, TheLeadersMarkerKind) {
    CWarUnit& own = Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    // An ally of another force, not under the player's hand.
    CWarUnit& friendUnit = Join(1, W::kLiu, 0, 2000.0f, 1000.0f);
    CWarUnit& enemy = Join(2, W::kXun, 1, 9000.0f, 1000.0f);
    EXPECT_EQ(GetLeaderMarkerKind(&own), 2) << "without the player's unit";
    world_.SetPlayer(W::kCao);
    EXPECT_EQ(GetLeaderMarkerKind(nullptr), 2);
    EXPECT_EQ(GetLeaderMarkerKind(&enemy), 2);
    EXPECT_EQ(GetLeaderMarkerKind(&own), 0) << "the player's officer leads it";
    EXPECT_EQ(GetLeaderMarkerKind(&friendUnit), 1);
    friendUnit.selected = 1;
    EXPECT_EQ(GetLeaderMarkerKind(&friendUnit), 3);
}

TEST_F(UnitCuesTest, AUnitBehindTheCameraIsNotProjected) {
    CWarUnit& u = Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    vhgl::S_MATRIX& m = GetMainView().viewProjection;
    const vhgl::S_MATRIX kept = m;
    m = vhgl::S_MATRIX{};
    m.m[0][0] = m.m[1][1] = m.m[3][3] = 1.0f;
    // Depth by z / 2000: the unit at z 1000 lies in front, at z 3000 beyond the far side.
    m.m[2][2] = 1.0f / 2000.0f;
    float out[2] = {9.0f, 9.0f};
    EXPECT_TRUE(ProjectWarUnitToScreen(&u, out));
    EXPECT_FLOAT_EQ(out[0], 1000.0f);
    EXPECT_FLOAT_EQ(out[1], 200.0f) << "200 above the unit";
    battle_butai_field::SetPosition(*u.record, 1000.0f, 0.0f, 3000.0f);
    EXPECT_FALSE(ProjectWarUnitToScreen(&u, out));
    EXPECT_EQ(out[0], 0.0f);
    m = kept;
}

TEST_F(UnitCuesTest, ALoopingSoundThatEndedIsLetGoAndTheMarkKeepsTheCommandedPoint) {
    CWarUnit& u = Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    u.combatSoundHandle = 12;
    u.marchSoundHandle = 13;
    u.UpdateLoopSounds(0.5f);
    EXPECT_EQ(u.combatSoundHandle, 0u);
    EXPECT_EQ(u.marchSoundHandle, 0u);
    u.MarkCommandPosition();
    EXPECT_EQ(u.markFlag, 1);
    EXPECT_FLOAT_EQ(u.markPoint[0], 1000.0f);
    EXPECT_FLOAT_EQ(u.markPoint[3], 1.0f);
}

// The battle root's sound level step reaches every unit's looping sounds: one that has ended is
// let go there.
TEST_F(UnitCuesTest, TheBattlesSoundLevelStepReachesEveryUnitsLoopingSounds) {
    CWarUnit& a = Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    CWarUnit& b = Join(1, W::kLiu, 1, 3000.0f, 1000.0f);
    a.lineSoundHandle = 12;
    b.marchSoundHandle = 13;
    ASSERT_TRUE(GetWarField()->UpdateBattleVolume());
    EXPECT_EQ(a.lineSoundHandle, 0u);
    EXPECT_EQ(b.marchSoundHandle, 0u);
}

// The battle's sound level falls a tenth a frame while a screen of the strategy side holds the
// battle, and rises again once it lets go; an ambience that no longer plays is let go.
TEST_F(UnitCuesTest, TheBattlesSoundLevelFallsWhileTheStrategySideHoldsTheBattle) {
    CreateWarMode();
    struct ModeGone {
        ~ModeGone() { DestroyWarMode(); }
    } gone;
    ASSERT_NE(GetWarMode(), nullptr);
    CWarField& root = *GetWarField();
    root.volume = 1.0f;
    root.battleSounds = {21, 0};
    GetWarMode()->holdFlag = 1;
    for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(root.UpdateBattleVolume());
    EXPECT_NEAR(root.volume, 0.7f, 1e-5f);
    EXPECT_EQ(root.battleSounds[0], 0);
    GetWarMode()->holdFlag = 0;
    ASSERT_TRUE(root.UpdateBattleVolume());
    EXPECT_NEAR(root.volume, 0.8f, 1e-5f);
}

TEST_F(UnitCuesTest, AnEncounterSendsTheSeekerAfterHisRivalUnlessAFriendHoldsHimBack) {
    StartMessageLog();
    CWarUnit& seeker = Join(0, 418, 0, 1000.0f, 1000.0f);
    CWarUnit& rival = Join(1, 635, 1, 9000.0f, 1000.0f);
    Order(seeker, kAiIdle);
    seeker.CheckEncounterSpeech();
    EXPECT_EQ(GetOrderKind(&seeker, 1), kAiFollow);
    EXPECT_EQ(GetOrderTargetIndex(&seeker, 1), 1);
    EXPECT_EQ(battle_butai_field::GetBehaviourMark(*seeker.record), 3);
    EXPECT_EQ(battle_butai_field::GetEncounterOfficer(*seeker.record), 635);
    // Once following, the encounter does not come again; the follow order stays at the front.
    seeker.CheckEncounterSpeech();
    EXPECT_EQ(GetOrderKind(&seeker, 2), 0);
    ClearWarUnitOrders(seeker.record);
    seeker.CheckFollowTarget();
    EXPECT_EQ(GetOrderKind(&seeker, 0), kAiFollow) << "the follow order comes back after a reset";
    // With the rival gone the follow ends.
    rival.record->GetButai()->bushouId[0] = static_cast<std::int16_t>(W::kLiu);
    ClearWarUnitOrders(seeker.record);
    seeker.CheckFollowTarget();
    EXPECT_EQ(battle_butai_field::GetFollowFlag(*seeker.record), 0);
    EXPECT_EQ(battle_butai_field::GetEncounterOfficer(*seeker.record), -1);
    std::vector<std::string> log = TakeMessageLog();
    EXPECT_EQ(Count(log, "Speaker 418"), 1);
    // A friend at his side holds him back: two lines, and no follow.
    CWarUnit& held = Join(2, 418, 0, 1000.0f, 3000.0f);
    (void)Join(3, 635, 1, 9000.0f, 3000.0f);
    (void)Join(4, 610, 0, 1000.0f, 5000.0f);
    held.CheckEncounterSpeech();
    EXPECT_EQ(battle_butai_field::GetEncounterMark(*held.record), 1);
    EXPECT_EQ(battle_butai_field::GetFollowFlag(*held.record), 0);
    EXPECT_NE(GetOrderKind(&held, 1), kAiFollow);
    log = TakeMessageLog();
    EXPECT_EQ(Count(log, "Speaker 610"), 1);
    EXPECT_EQ(Count(log, "Speaker 418"), 1);
    StopMessageLog();
}

// A leader who finds his father or son, or his brother, at the head of an enemy unit goes after
// him; a bond formed in play, a spouse, or kin on his own side leaves him be.
TEST_F(UnitCuesTest, ALeaderGoesAfterHisKinAtTheHeadOfAnEnemyUnit) {
    enum Tie { kFather, kSon, kBrother, kBond, kSpouse };
    const struct {
        Tie tie;
        int soughtSide;
        bool follows;
    } cases[] = {{kFather, 1, true}, {kSon, 1, true}, {kBrother, 1, true}, {kBond, 1, false},
                 {kSpouse, 1, false}, {kFather, 0, false}};
    // An enemy unit of no tie stands first in the table.
    (void)Join(0, W::kLiu, 1, 9000.0f, 3000.0f);
    int index = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tie " << c.tie << " side " << c.soughtSide);
        const int seekerId = 300 + index;
        const int soughtId = seekerId + 1;
        CBushou& seeker = world_.AddFree(seekerId, W::kXuchang, 170);
        CBushou& sought = world_.AddFree(soughtId, W::kXuchang, 150);
        switch (c.tie) {
            case kFather: seeker.fatherId = static_cast<std::int16_t>(soughtId); break;
            case kSon: sought.fatherId = static_cast<std::int16_t>(seekerId); break;
            case kBrother: seeker.fatherId = sought.fatherId = static_cast<std::int16_t>(W::kCaoSong); break;
            case kBond:
                seeker.kizunaPartnerId[0] = static_cast<std::int16_t>(soughtId);
                seeker.kizunaId[0] = 2;
                break;
            case kSpouse:
                seeker.spouseId[0] = static_cast<std::int16_t>(soughtId);
                sought.spouseId[0] = static_cast<std::int16_t>(seekerId);
                break;
        }
        CWarUnit& u = Join(index, seekerId, 0, 1000.0f, 1000.0f);
        const int soughtIndex = index + 1;
        (void)Join(soughtIndex, soughtId, c.soughtSide, 9000.0f, 1000.0f);
        index += 2;
        Order(u, kAiIdle);
        StartMessageLog();
        u.CheckEncounterSpeech();
        const std::vector<std::string> log = TakeMessageLog();
        StopMessageLog();
        EXPECT_EQ(GetOrderKind(&u, 1) == kAiFollow, c.follows);
        EXPECT_EQ(Count(log, "Speaker " + std::to_string(seekerId)), c.follows ? 1 : 0);
        if (!c.follows) continue;
        EXPECT_EQ(GetOrderTargetIndex(&u, 1), soughtIndex);
        EXPECT_EQ(battle_butai_field::GetBehaviourMark(*u.record), 3);
        EXPECT_EQ(battle_butai_field::GetEncounterOfficer(*u.record), soughtId);
        EXPECT_EQ(battle_butai_field::GetFollowFlag(*u.record), 1);
        u.CheckEncounterSpeech();
        EXPECT_EQ(GetOrderKind(&u, 2), 0) << "once following, the meeting does not come again";
    }
}

}  // namespace
}  // namespace zorel::test
