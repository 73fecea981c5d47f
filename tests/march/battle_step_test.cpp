// The hourly battle on the map: who acts when, the strike, the end of a side, the tactic points.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/tactic_fields.h"
#include "data/battle_base.h"
#include "data/butai.h"
#include "data/tactics.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "march/battle_resolve.h"
#include "march/figures/gunzei_manager.h"
#include "rules/butai_values.h"
#include "sound/sound_entry.h"
#include "stage/core/play_services.h"
#include "tests/march/march_fixture.h"
#include "tests/support/map_camera.h"
#include "tests/support/effect_rings.h"

namespace zorel::test {
namespace {

namespace bf = battle_base_field;

// Every test here starts from the same duel: battle record 0 with unit 101 of army 1 on side 0 and
// unit 102 of army 2 on side 1, both sides' main camps at 3000. The battlefield is already armed
// and its unit order built, so a test changes what it needs and drives single hours with StepAt.
class BattleStepTest : public MarchTest {
protected:
    void SetUp() override {
        MarchTest::SetUp();
        GetBattlefieldManager().Reset();
        ResetGunzeiManager();
        ResetBattleResolutions();
        a_ = Launch(1, 0, 0, STargetRef::Place(GetPlaceFunc(2)));
        b_ = Launch(2, 1, 2, STargetRef::Place(GetPlaceFunc(0)));
        // Troop kind 0 strikes with attack 50 and troop value 50 for a leader of ability 50 with
        // no aptitude for its class.
        GetGameData().heikas[0].attr[1] = 100;
        GetGameData().heikas[0].attr[3] = 50;
        GetGameData().bushous[101].ability[0] = 50;
        GetGameData().bushous[102].ability[0] = 50;
        GetGameData().bushous[101].condition = 0;
        GetGameData().bushous[102].condition = 0;
        CBattleBase& base = GetGameData().battleBases[0];
        // Game data is global, so the record is emptied before it is filled; only the slots set
        // below may then supply units to the order.
        base.Clear();
        base.butaiId[0][0] = 101;
        base.butaiId[1][0] = 102;
        base.commanderId = {101, 102};
        base.SetTaikyuu(0, 3000);
        base.SetTaikyuu(1, 3000);
        bf::SetStageId(base, 65);
        field_ = GetBattlefieldManager().OpenBattlefield(0);
        ASSERT_NE(field_, nullptr);
        field_->AddMember(a_, 0);
        field_->AddMember(b_, 1);
        // StepHour fights nothing without this flag, so every strike test depends on it.
        field_->flags |= CBattlefield::kFlagArmed;
        // The order comes from the finished record, so it is built last. The size is asserted
        // because the tests index entries 0 and 1 directly.
        field_->BuildUnitOrder();
        ASSERT_EQ(field_->unitOrder.size(), 2u);
    }
    void TearDown() override {
        // Teardown runs in reverse of SetUp: the battlefields refer to armies launched through the
        // base fixture, so the pool is emptied before the base cleans up.
        GetBattlefieldManager().Reset();
        MarchTest::TearDown();
    }
    // The reference goes straight into the global table, where the unit's id is its index. It
    // stays readable after a rout, when the record merely counts as free.
    static CButai& Unit(int id) { return GetGameData().butais[static_cast<std::size_t>(id)]; }
    // Officers 101 and 102, who lead the units, know the tactic (-1 none), which costs them the
    // points.
    static void GiveTactic(int tactic, int cost) {
        // Both leaders learn the tactic, so it does not matter which unit comes first in the
        // order.
        for (std::size_t leader : {101u, 102u}) GetGameData().bushous[leader].auxId = static_cast<std::int16_t>(tactic);
        // This must return before the table is indexed: -1 cast to size_t would be a huge index.
        // The tactic's own record keeps its last cost.
        if (tactic < 0) return;
        CTactics& t = GetGameData().tactics[static_cast<std::size_t>(tactic)];
        t.id = static_cast<std::uint16_t>(tactic);
        t.tacticCost = static_cast<std::uint8_t>(cost);
    }
    // The unit was routed: its record is free again.
    static bool Routed(int id) { return IsButaiFree(&Unit(id)); }
    // The hour picks the actor: entry 0 of the unit order acts at hour 0 and entry 1 at hour 1.
    // With two units, later hours have no striker, which lets tests look at the other effects of
    // an hour alone.
    void StepAt(int hour) {
        GetGameData().state.hour = static_cast<std::uint8_t>(hour);
        field_->StepHour();
    }

    CGunzeiFunc* a_ = nullptr;
    CGunzeiFunc* b_ = nullptr;
    CBattlefield* field_ = nullptr;
};

TEST_F(BattleStepTest, EqualUnitsStrikeForTheFormulaDamageOneUnitAnHour) {
    // Both 1000 troops, attack and troop value 50: H 10, R 10, damage (75 x 10 x 5 / 100) = 37.
    const CButai* first = field_->unitOrder[0].unit;
    // Which of two equal units comes first is read from the order, not assumed; the struck one is
    // simply the other id.
    CButai& other = Unit(first->id == 101 ? 102 : 101);
    StepAt(0);
    EXPECT_EQ(other.troops, 1000 - 37);
    // Three quarters of the 37 lost troops are counted as wounded; integer division gives 2775 /
    // 100 = 27.
    EXPECT_EQ(other.wounded, 37 * 75 / 100);
    EXPECT_EQ(Unit(first->id).troops, 1000) << "only the unit of hour 0 acts";
    EXPECT_EQ(field_->unitOrder[first->id == 101 ? 1 : 0].hitCount, 1);
    // The struck unit answers with 963 troops against 1000: R 9, damage 37 x 9 / 10 = 33.
    StepAt(1);
    EXPECT_EQ(Unit(first->id).troops, 1000 - 33);
    // Hours 2 to 23 have no entry in the order, so the total stays at 2000 - 37 - 33 = 1930.
    for (int hour = 2; hour < 24; ++hour) StepAt(hour);
    EXPECT_EQ(Unit(101).troops + Unit(102).troops, 2000 - 37 - 33) << "nobody else acts that day";
}

TEST_F(BattleStepTest, AUnitBelowTwoThousandMoraleOnlyRecovers) {
    CButai& acting = *field_->unitOrder[0].unit;
    // One below the limit of 2000. The hour then adds between 2000 and 2900 morale instead of
    // striking, so the result lies between 3999 and 4899.
    acting.thirdCount = 1999;
    StepAt(0);
    EXPECT_GE(acting.thirdCount, 1999 + 2000);
    EXPECT_LE(acting.thirdCount, 1999 + 2900);
    EXPECT_EQ(Unit(101).troops + Unit(102).troops, 2000) << "no blow";
}

TEST_F(BattleStepTest, NothingIsFoughtBeforeTheLoopArmsTheBattlefield) {
    field_->flags &= ~CBattlefield::kFlagArmed;
    // Hours 0 and 1 are the two at which an armed battlefield would let its units strike, so
    // unchanged troops here are due to the cleared flag.
    StepAt(0);
    StepAt(1);
    EXPECT_EQ(Unit(101).troops + Unit(102).troops, 2000);
}

TEST_F(BattleStepTest, AStrikeThatEmptiesTheLastUnitEndsTheBattle) {
    // The unit of hour 1 strikes the first one, left with 10 troops.
    CButai& other = *field_->unitOrder[0].unit;
    other.troops = 10;
    // The loser's id and the winning side are read before the step, because the rout clears the
    // unit pointer in the order and the end of the battle releases the members.
    const int loser = other.id;
    // Unit 101 is led by officer 101 and unit 102 by officer 102, so the unit's id also serves as
    // its leader's.
    GetGameData().player.bushouId = static_cast<std::uint16_t>(loser);  // who leads the loser
    StartSoundLog();
    const int winner = field_->unitOrder[1].side;
    StepAt(1);
    EXPECT_EQ(other.troops, 0);
    EXPECT_TRUE(Routed(loser)) << "routed and destroyed";
    EXPECT_FALSE(Routed(loser == 101 ? 102 : 101));
    const std::vector<std::string> sound = TakeSoundLog();
    StopSoundLog();
    EXPECT_NE(std::find(sound.begin(), sound.end(), "Se 10"), sound.end()) << "the player's unit was routed";
    // The entry stays in the order with a null unit, so code that walks the order has to check the
    // pointer.
    EXPECT_EQ(field_->unitOrder[0].unit, nullptr);
    EXPECT_TRUE(field_->IsEnded());
    EXPECT_EQ(GetLastBattleResolution().winner, winner);
    EXPECT_FALSE(field_->HasMembers());
}

TEST_F(BattleStepTest, TacticPointsGrowByTenAtNoonUpToOneHundred) {
    CBattleBase& base = *field_->GetBattleBase();
    base.SetSideValue(0, 95);
    base.SetSideValue(1, 40);
    base.SetCommonValue(255);
    // No unit acts at hour 12, so the points change through the noon growth alone: 95 + 10 is
    // capped at 100, and 40 becomes 50. The value 255 means no points and is not counted up.
    StepAt(12);
    EXPECT_EQ(base.GetSideValue(0), 100);
    EXPECT_EQ(base.GetSideValue(1), 50);
    EXPECT_EQ(base.GetCommonValue(), 255) << "none stays none";
}

TEST_F(BattleStepTest, ASideWithoutPointsOfItsOwnPaysItsTacticsFromThePool) {
    CBattleBase& base = *field_->GetBattleBase();
    GiveTactic(1, 25);
    const struct {
        const char* name;
        int ownPoints;  // 255 none
        int own;
        int pool;
    } cases[] = {
        {"points 255: the pool pays", 255, 255, 35},
        {"points of its own", 50, 25, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool used = false;
        // The tactic is tried on one draw in five; some morale of the acting unit lets it through.
        for (int morale = 2000; morale < 2200 && !used; ++morale) {
            // An hour in which the tactic is not drawn may still be an ordinary strike, so troops
            // and order are put back before the next try.
            Unit(101).troops = Unit(102).troops = 1000;
            field_->BuildUnitOrder();
            CButai& acting = *field_->unitOrder[0].unit;
            const int side = field_->unitOrder[0].side;
            // The draw depends on the acting unit's morale, so stepping it by one tries new draws.
            // It starts at 2000 because a unit below that recovers instead of acting.
            acting.thirdCount = static_cast<std::uint16_t>(morale);
            base.SetSideValue(side, c.ownPoints);
            base.SetSideValue(1 - side, 255);
            base.SetCommonValue(60);
            StepAt(0);
            // Either balance moving shows that a tactic was paid for, whichever source it came
            // from; the expectations then check that it was the right one.
            used = base.GetCommonValue() != 60 || base.GetSideValue(side) != c.ownPoints;
            if (used) {
                EXPECT_EQ(base.GetSideValue(side), c.own);
                EXPECT_EQ(base.GetCommonValue(), c.pool);
            }
        }
        EXPECT_TRUE(used) << "no morale let the tactic through";
    }
    // The tactic is taken from the leaders again, since the officer records are global.
    GiveTactic(-1, 0);
}

// A tactic's blow grows with the ability its scaling byte names: the second for 0, the first for
// 1; any other byte reads no ability and leaves only the small draw.
TEST_F(BattleStepTest, ATacticsBlowReadsTheAbilityItsScalingByteNames) {
    CBattleBase& base = *field_->GetBattleBase();
    GiveTactic(3, 50);
    for (const std::size_t leader : {101u, 102u}) {
        // Clearly different abilities make the damage show which one was read; the assertion below
        // stops the test if they came out equal.
        GetGameData().bushous[leader].ability[1] = 90;
        GetGameData().bushous[leader].ability[2] = 20;
    }
    ASSERT_NE(GetButaiAbility1(&Unit(101)), GetButaiAbility2(&Unit(101))) << "the two abilities must tell apart";
    // Cost 50 against 1000 troops: (40 x 3 / 10) x 1000 x ability / 10000.
    const struct {
        const char* name;
        int selector;
        int ability;  // 1 or 2; 0 none
    } cases[] = {
        {"selector 0: the second ability", 0, 2},
        {"selector 1: the first ability", 1, 1},
        {"selector 3: no ability", 3, 0},
        {"no selector (255)", 255, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetGameData().tactics[3].param[tactic_field::kScalingSelector] = static_cast<std::uint8_t>(c.selector);
        bool used = false;
        for (int morale = 2000; morale < 2200 && !used; ++morale) {
            Unit(101).troops = Unit(102).troops = 1000;
            Unit(101).wounded = Unit(102).wounded = 0;
            field_->BuildUnitOrder();
            CButai& acting = *field_->unitOrder[0].unit;
            CButai& struck = Unit(acting.id == 101 ? 102 : 101);
            const int side = field_->unitOrder[0].side;
            acting.thirdCount = static_cast<std::uint16_t>(morale);
            // One hundred points cover the cost of 50, so a try fails only through the draw, and a
            // changed balance marks the tactic as used.
            base.SetSideValue(side, 100);
            base.SetSideValue(1 - side, 255);
            StepAt(0);
            used = base.GetSideValue(side) != 100;
            if (!used) continue;
            // Troops were set back to 1000 for this try, so the difference is the damage of this
            // one blow.
            const int damage = 1000 - struck.troops;
            if (c.ability == 0) {
                EXPECT_GE(damage, 1);
                EXPECT_LE(damage, 10) << "only the draw of 1-10";
            } else {
                const int ability = c.ability == 1 ? GetButaiAbility1(&acting) : GetButaiAbility2(&acting);
                // The factor 40 x 3 / 10 is 12, and the division by 10000 comes last, so little is
                // lost to rounding: an ability of 90 gives 108 and one of 20 gives 24.
                EXPECT_EQ(damage, 12 * 1000 * ability / 10000);
            }
        }
        EXPECT_TRUE(used) << "no morale let the tactic through";
    }
    GiveTactic(-1, 0);
}

TEST_F(BattleStepTest, AFallenMainCampDefeatsEveryUnitOfItsSide) {
    CBattleBase& base = *field_->GetBattleBase();
    GetGameData().battleHouseKinds[0].value = 20;  // a worn main camp still counts at 6
    bool fell = false;
    // The attack on a main camp follows one draw in twenty; some troop count lets it through.
    for (int troops = 1000; troops < 1400 && !fell; ++troops) {
        Unit(101).troops = 1000;
        Unit(102).troops = static_cast<std::uint16_t>(troops);
        Unit(101).thirdCount = Unit(102).thirdCount = 5000;
        base.butaiId[0][0] = 101;
        base.butaiId[1][0] = 102;
        // All twelve camps are cleared so that camp 0 is the one left to attack. Its strength of
        // 10 is low enough for a single attack to bring it down.
        for (unsigned c = 0; c < 12; ++c) bf::SetCampState(base, c, 0);
        bf::SetCampState(base, 0, 1);  // side 0's main camp
        base.SetTaikyuu(0, 10);
        field_->BuildUnitOrder();
        // The attacker must be side 1's unit, and its place in the order may change with the troop
        // count, so the hour is looked up on each try.
        const int hour = field_->unitOrder[0].side == 1 ? 0 : 1;
        GetGameData().state.hour = static_cast<std::uint8_t>(hour);
        field_->StepHour();
        // A strike defeats nobody here: only the camp's fall does.
        fell = Routed(101);
        if (fell) {
            EXPECT_FALSE(Routed(102)) << "only side 0's one unit";
            EXPECT_TRUE(field_->IsEnded());
            EXPECT_EQ(GetLastBattleResolution().winner, 1);
        }
    }
    EXPECT_TRUE(fell) << "no troop count let the attack through";
    // The camp table is global, so its value goes back to 0 for the tests that follow.
    GetGameData().battleHouseKinds[0].value = 0;
}

TEST_F(BattleStepTest, TheCuesSoundOnShownFiguresOnlyUpToTheFourthZoomLevel) {
    // The cue's sound goes with its effect, which needs a slot of the render manager.
    EffectRings rings;
    ASSERT_TRUE(rings.Ready());
    CGunzeiFormation shownA;
    CGunzeiFormation shownB;
    // This bit marks a figure as shown; the cues are expected for shown figures.
    shownA.flags = shownB.flags = 0x1;
    a_->figure = &shownA;
    b_->figure = &shownB;
    const struct {
        const char* name;
        int zoom;
        bool sounds;
    } cases[] = {
        {"close", 2, true},
        {"zoom level 3", 3, true},
        {"zoom level 4", 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutMapCameraAtZoomLevel(c.zoom);
        // Effects still running from the previous case are stopped, so that each case starts both
        // armies' cues anew.
        a_->StopArmyEffects();
        b_->StopArmyEffects();
        StartSoundLog();
        // Hour 5 has no acting unit, so the log holds the armies' battle cues and no sound of a
        // strike.
        StepAt(5);
        const std::vector<std::string> log = TakeSoundLog();
        StopSoundLog();
        // Searching backwards from position 0 tests whether the line begins with the text. One of
        // three cues may sound for an army, so they are counted together.
        const auto battleSounds = std::count_if(log.begin(), log.end(), [](const std::string& l) {
            return l.rfind("Se3D 901", 0) == 0 || l.rfind("Se3D 902", 0) == 0 || l.rfind("Se3D 903", 0) == 0;
        });
        EXPECT_EQ(battleSounds, c.sounds ? 2 : 0) << "each army once";
    }
    PutMapCameraAtZoomLevel(2);
    a_->StopArmyEffects();
    b_->StopArmyEffects();
    // The figures are locals of this test, so the armies must let go of them before they are
    // destroyed.
    a_->figure = nullptr;
    b_->figure = nullptr;
}

TEST_F(BattleStepTest, TacticAndCampCuesShowOverTheFiguresOnlyBelowTheThirdZoomLevel) {
    CBattleBase& base = *field_->GetBattleBase();
    CGunzeiFormation figureA;
    CGunzeiFormation figureB;
    a_->figure = &figureA;
    b_->figure = &figureB;
    GetGameData().battleHouseKinds[0].value = 20;
    // Both units back in their armies, under their leaders and on the battle record, the figures
    // shown and blank.
    const auto restore = [&](int troopsB) {
        figureA.Reset();
        figureB.Reset();
        figureA.flags = figureB.flags = 0x1;
        for (std::uint16_t army = 1; army <= 2; ++army) {
            CButai& unit = Unit(100 + army);
            unit.gunzeiId = static_cast<std::int16_t>(army);
            unit.bushouId[0] = static_cast<std::int16_t>(100 + army);
            unit.troops = static_cast<std::uint16_t>(army == 2 ? troopsB : 1000);
            unit.thirdCount = 5000;
            GetGameData().gunzeis[army].butaiId[0] = unit.id;
            base.butaiId[army - 1][0] = static_cast<std::int16_t>(unit.id);
        }
        base.commanderId = {101, 102};
        a_->flags &= ~gunzei_flag::kWipedOut;
        b_->flags &= ~gunzei_flag::kWipedOut;
        field_->flags &= ~CBattlefield::kFlagEnded;
        field_->AddMember(a_, 0);
        field_->AddMember(b_, 1);
        field_->BuildUnitOrder();
    };
    const struct {
        const char* name;
        int zoom;
        bool shown;
    } cases[] = {
        {"zoom level 2", 2, true},
        {"zoom level 3", 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutMapCameraAtZoomLevel(c.zoom);
        // A tactic used (one draw in five lets it through; some morale does).
        GiveTactic(7, 10);
        bool used = false;
        for (int morale = 2000; morale < 2200 && !used; ++morale) {
            restore(1000);
            // This comes after restore, which sets the morale to 5000 and would overwrite the
            // value being tried.
            field_->unitOrder[0].unit->thirdCount = static_cast<std::uint16_t>(morale);
            base.SetSideValue(0, 100);
            base.SetSideValue(1, 100);
            StepAt(0);
            used = base.GetSideValue(field_->unitOrder[0].side) != 100;
        }
        // Without a tactic, the popup checked in the second half can come from the camp's fall
        // alone.
        GiveTactic(-1, 0);
        ASSERT_TRUE(used) << "no morale let the tactic through";
        const CGunzeiFormation& acting = field_->unitOrder[0].side == 0 ? figureA : figureB;
        // An untouched popup holds -1 for its tactic and 0 frames, which is what zoom level 3 must
        // leave.
        EXPECT_EQ(acting.popup.tactic, c.shown ? 7 : -1);
        EXPECT_EQ(acting.popup.frames, c.shown ? CGunzeiFormation::kPopupFrames : 0);

        // A main camp that falls to the side-1 unit (one draw in twenty; some troop count).
        bool fell = false;
        for (int troops = 1000; troops < 1400 && !fell; ++troops) {
            restore(troops);
            for (unsigned camp = 0; camp < 12; ++camp) bf::SetCampState(base, camp, 0);
            bf::SetCampState(base, 0, 1);
            base.SetTaikyuu(0, 10);
            // Side 1's unit has to act, so the step runs at hour 0 or 1 depending on its place in
            // the order.
            StepAt(field_->unitOrder[0].side == 1 ? 0 : 1);
            fell = Routed(101);
        }
        ASSERT_TRUE(fell) << "no troop count let the attack through";
        EXPECT_EQ(figureB.popup.text, c.shown ? 1552 : -1);
        EXPECT_EQ(figureA.popup.text, -1) << "only the acting army's figure";
    }
    PutMapCameraAtZoomLevel(2);
    GetGameData().battleHouseKinds[0].value = 0;
    a_->figure = nullptr;
    b_->figure = nullptr;
}

}  // namespace
}  // namespace zorel::test
