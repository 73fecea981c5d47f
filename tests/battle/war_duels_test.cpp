// Duels in battle: which officer a unit sends, the chance terms, the tests that keep two units
// from a duel, one duel per battle base, and what a kept outcome does to the battle.
#include "battle/war_duels.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>

#include "battle/war_field.h"
#include "battle/war_mode.h"
#include "battle/war_helpers.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "data/bushou.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "rules/record_ids.h"
#include "tests/battle/battle_stage_fixture.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/window_layers.h"
#include "tests/battle/war_grid_fixture.h"

namespace zorel::test {
namespace {

using WarDuelTest = WarGridTest;

// The first slot whose running sum exceeds the draw is taken. With 60, 70, 0 a draw of 59 gives
// slot 0, 60 gives slot 1, and 130, the full sum, gives -1. As the comparison is strict, a slot of
// weight 0 is not taken even at draw 0, which the last case shows.
TEST(WarDuelRules, TheOfficerIsPickedByTheRunningSumOfTheWeights) {
    const struct {
        std::array<int, 3> weights;
        int draw;
        int slot;
    } cases[] = {
        {{60, 70, 0}, 0, 0},   {{60, 70, 0}, 59, 0},  {{60, 70, 0}, 60, 1},  {{60, 70, 0}, 65, 1},
        {{60, 70, 0}, 75, 1},  {{60, 70, 0}, 129, 1}, {{60, 70, 0}, 130, -1}, {{0, 0, 40}, 10, 2},
        {{0, 50, 0}, 0, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(PickWarDuelSlot(c.weights, c.draw), c.slot) << c.draw;
}

// One set of terms is changed step by step, so a value set early still counts in the sums at the
// end.
TEST(WarDuelRules, TheChanceTermsFollowAbilitiesTroopsGradesAndRelations) {
    SWarDuelTerms t;
    t.abilityS = 90;
    t.abilityW = 30;
    // The lead is 90 - 30 = 60 here. A lead of 50 gives only 1 just below, while equal abilities
    // give 50 again, so the term does not move in one direction with the lead.
    EXPECT_EQ(WarDuelTermO(t), 50) << "a lead of 52 or more counts as 50";
    t.abilityW = 40;
    EXPECT_EQ(WarDuelTermO(t), 1);
    t.abilityW = 90;
    EXPECT_EQ(WarDuelTermO(t), 50);
    t.troopsS = 2000;
    t.troopsW = 3500;
    // 3500 troops against 2000 bring the term down to 15; with 1500 against 2000 it stands at 30,
    // the value the full sum below uses.
    EXPECT_EQ(WarDuelTermN(t), 15);
    t.troopsW = 1500;
    EXPECT_EQ(WarDuelTermN(t), 30);
    // No grades: only the relations count, less one.
    t.gradeS = 0;
    t.gradeW = 0;
    t.relation = 20;
    // The grades multiply the other terms, so at grade 0 these drop out and 20 - 1 = 19 is left.
    // With no relation the same sum would be -1 and is held at 0.
    EXPECT_EQ(WarDuelThreshold(t), 19);
    t.relation = 0;
    EXPECT_EQ(WarDuelThreshold(t), 0) << "never below 0";
    // (f 10 + 5 L 10 + N 30 + O 50) x P 3 / 6 + 10 - 1.
    t.abilityS = 95;
    // Equal abilities bring that term back to 50, and the troops are still 2000 and 1500 from
    // above. The bracket is 100, 100 x 3 / 6 = 50, and the relation adds 10 - 1, making 59. The
    // ruler's deduction of 40 then leaves 19.
    t.abilityW = 95;
    t.gradeS = 2;
    t.gradeW = 1;
    t.relation = 10;
    EXPECT_EQ(WarDuelThreshold(t), 100 * 3 / 6 + 9);
    t.weakIsRuler = true;
    EXPECT_EQ(WarDuelThreshold(t), 100 * 3 / 6 + 9 - 40);
}

// Cao (95) and Guan (90), both of the top duel grade, their units touching.
class WarDuelMeetingTest : public WarDuelTest {
protected:
    // Contacts are set by hand in both directions, since a duel needs the units to touch and no
    // battle step runs here to find that out.
    void SetUp() override {
        WarDuelTest::SetUp();
        for (const auto& [officer, ability] : {std::pair{W::kCao, 95}, std::pair{W::kGuan, 90}}) {
            CBushou* record = FindBushou(officer);
            record->ability[1] = static_cast<std::uint8_t>(ability);
            record->profileCodeG = 3;
        }
        a_ = &Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 3000);
        b_ = &Unit(1, W::kGuan, 1, 10150.0f, 10000.0f, 3000);
        a_->contacts[0] = b_;
        b_->contacts[0] = a_;
    }
    // The first battle clock at which the two meet in a duel, -1 when none within 5000.
    int FirstDuelClock() {
        // Whether a duel starts depends on the battle clock, and the same clock gives the same
        // answer for the same field. The tests rely on that: the clock is left at the value found,
        // so a later check can repeat the hit. A new request is used on each turn because a
        // pending one is not filled again.
        for (int clock = 0; clock < 5000; ++clock) {
            battle_field::SetBattleTime(GetGameData().battle, clock);
            SWarDuelRequest request;
            if (CheckWarDuel(request, kBase, 0, 1)) return clock;
        }
        return -1;
    }

public:
    // These are public because the lambdas in the test below reach the fixture through a plain
    // reference to it, which protected members would not allow. The two wrappers open up what the
    // base fixture offers only to its children.
    [[nodiscard]] CBattleBase& TheBase() { return Base(); }
    void FightOn(int stage) { UseStage(stage); }
    CWarUnit* a_ = nullptr;
    CWarUnit* b_ = nullptr;
};

TEST_F(WarDuelMeetingTest, TouchingUnitsMeetTheStrongerOfficerFirst) {
    ASSERT_GE(FirstDuelClock(), 0);
    SWarDuelRequest request;
    // The units are passed in the opposite order to the search, yet Cao with 95 must still come
    // before Guan with 90. The order of the result comes from ability, not from the arguments.
    ASSERT_TRUE(CheckWarDuel(request, kBase, 1, 0));
    EXPECT_EQ(request.flags[kWarDuelPending], 1);
    EXPECT_EQ(request.officers[0], W::kCao);
    EXPECT_EQ(request.officers[1], W::kGuan);
    EXPECT_EQ(request.units[0], 0);
    EXPECT_EQ(request.units[1], 1);
    EXPECT_FALSE(CheckWarDuel(request, kBase, 0, 1)) << "a pending request is not filled again";
}

TEST_F(WarDuelMeetingTest, NoDuelWithoutMoreThanAThousandTroopsSpiritContactOrAFreeBase) {
    // A clock at which this field does produce a duel is found first, so that in each case below
    // the one thing spoiled is what prevents it.
    const int clock = FirstDuelClock();
    ASSERT_GE(clock, 0);
    // The lambdas capture nothing, so they convert to plain function pointers, and each receives
    // the fixture as its argument. In the first case all but 1000 troops are taken away: exactly
    // 1000 is still too few.
    const struct {
        const char* what;
        void (*spoil)(WarDuelMeetingTest&);
    } cases[] = {
        {"1000 troops", [](WarDuelMeetingTest& t) { t.b_->record->SubTroops(t.b_->record->GetTroops() - 1000); }},
        {"no spirit", [](WarDuelMeetingTest& t) { t.a_->record->SubThirdCount(CBattleButai::kThirdCountMax); }},
        {"apart", [](WarDuelMeetingTest& t) { t.a_->contacts[0] = nullptr; }},
        {"base held", [](WarDuelMeetingTest& t) { battle_base_field::SetDuelHeld(t.TheBase()); }},
        {"no duel flag", [](WarDuelMeetingTest&) { FindBushou(W::kGuan)->profileCodeH = 0; }},
        {"duel grade 0", [](WarDuelMeetingTest&) { FindBushou(W::kCao)->profileCodeG = 0; }},
        {"stage of kind 27", [](WarDuelMeetingTest& t) { t.FightOn(BattleStages::kKind27); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is rebuilt for each case. A held base, an emptied spirit or a zeroed profile
        // code would otherwise stay and hide the effect of the next one. The clock has to be set
        // again after that.
        TearDown();
        SetUp();
        battle_field::SetBattleTime(GetGameData().battle, clock);
        SWarDuelRequest request;
        c.spoil(*this);
        EXPECT_FALSE(CheckWarDuel(request, kBase, 0, 1));
        EXPECT_EQ(request.flags[kWarDuelPending], 0);
        // A refused check leaves the request as it was made, with -1 for the officers and no
        // pending flag.
        EXPECT_EQ(request.officers[0], -1);
    }
    SWarDuelRequest request;
    EXPECT_FALSE(CheckWarDuel(request, kBase, 0, 25));
    EXPECT_FALSE(CheckWarDuel(request, 500, 0, 1));
}

// The request is filled by hand, so neither contact nor the battle clock matters to this test.
TEST_F(WarDuelTest, APreparedDuelPutsThePlayersOfficerFirstAndHoldsTheBasesOneDuel) {
    Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 3000);
    Unit(1, W::kLiu, 1, 10150.0f, 10000.0f, 3000);
    world_.SetPlayer(W::kLiu);
    SWarDuelRequest request;
    EXPECT_FALSE(PrepareWarDuel(request, kBase)) << "nothing pending, nothing handled";
    request.flags[kWarDuelPending] = 1;
    // Officers and units are parallel arrays. The player is Liu, in the second place, so both
    // pairs must be swapped together: afterwards slot 0 holds Liu and unit 1.
    request.officers = {W::kCao, W::kLiu};
    request.units = {0, 1};
    EXPECT_TRUE(PrepareWarDuel(request, kBase));
    EXPECT_EQ(request.flags[kWarDuelWatch], 1);
    EXPECT_EQ(request.flags[kWarDuelPlayerInvolved], 1);
    EXPECT_EQ(request.officers[0], W::kLiu);
    EXPECT_EQ(request.units[0], 1);
    EXPECT_TRUE(battle_base_field::IsDuelHeld(Base()));
    SWarDuelRequest next;
    EXPECT_FALSE(CheckWarDuel(next, kBase, 0, 1)) << "one duel per battle base";
}

// Three results are stored and applied in turn on the same field, so the later expectations add up
// the earlier losses.
TEST_F(WarDuelTest, AnOutcomeCostsTheLosersSideItsSpiritAndCountsTheDuelOnce) {
    Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 3000);
    Unit(1, W::kLiu, 1, 10150.0f, 10000.0f, 3000);
    Unit(2, W::kGuan, 1, 10150.0f, 12000.0f, 3000);
    world_.SetPlayer(W::kCao);
    // Read from unit 1 but used as the starting spirit of all three units, which are made alike.
    const int spirit = GetWarUnitObject(1)->record->GetThirdCount();
    const int repute = FindBushou(W::kCao)->GetMerit();
    CBattle& battle = GetGameData().battle;
    const int tally = battle.headerWords[0];
    // A margin of 0 only counts the tally, and the outcome stays.
    SetWarDuelResult(kBase, W::kCao, W::kLiu, 0, false, false, false, 7, 3);
    // With margin 0 the result stays pending after being applied. The next SetWarDuelResult simply
    // replaces it.
    ApplyWarDuelResult();
    EXPECT_EQ(battle.headerWords[0], tally + 7);
    EXPECT_EQ(GetWarUnitObject(1)->record->GetThirdCount(), spirit);
    EXPECT_EQ(GetWarField()->duelResult.pending, 1);
    // A decisive win: 5000 off the loser's unit, 1000 off his side's others.
    battle_butai_field::SetDuelWins(*GetWarUnitObject(0)->record, 0, 255);
    SetWarDuelResult(kBase, W::kCao, W::kLiu, 30, true, false, false, 0, 0);
    ApplyWarDuelResult();
    EXPECT_EQ(GetWarUnitObject(1)->record->GetThirdCount(), spirit - 5000);
    EXPECT_EQ(GetWarUnitObject(2)->record->GetThirdCount(), spirit - 1000);
    EXPECT_EQ(GetWarUnitObject(0)->record->GetThirdCount(), spirit);
    EXPECT_EQ(battle_butai_field::GetDuelWins(*GetWarUnitObject(0)->record, 0), 255) << "saturates";
    EXPECT_EQ(battle_butai_field::GetDuelLosses(*GetWarUnitObject(1)->record, 0), 1);
    EXPECT_EQ(FindBushou(W::kCao)->GetMerit(), repute + 11);
    EXPECT_EQ(GetWarField()->duelResult.pending, 0);
    EXPECT_EQ(GetWarField()->duelResult.winner, -1);
    // A plain win of margin 30: min(40 x 30 + 2000, 4000) and a quarter of it.
    SetWarDuelResult(kBase, W::kCao, W::kLiu, 30, false, false, false, 0, 0);
    ApplyWarDuelResult();
    // 40 x 30 + 2000 = 3200 is below the cap, which a margin of 50 would reach. A quarter of it,
    // 800, goes to Guan's unit as the other one of that side.
    EXPECT_EQ(GetWarUnitObject(1)->record->GetThirdCount(), spirit - 5000 - 3200);
    EXPECT_EQ(GetWarUnitObject(2)->record->GetThirdCount(), spirit - 1000 - 800);
}

// Hiding is nested: each begin raises a depth and each end lowers it. Only the first level
// disables the layers and only the last one enables them, so a layer's disable counter stays at 1
// however deep the nesting goes.
TEST(WarLayerHide, TheMainScreenLayersStayHiddenUntilTheLastLevelEnds) {
    CWindowLayerSet& layers = GetWindowLayers();
    // The layer set and the hide depth outlive a single test, so they are put into a known state
    // here and the layers are reset again at the end.
    layers.ResetLayerStates();
    SetBattleLayerHideDepth(0);
    SetBattleLayersHidden(false);
    BeginBattleLayerHide(true, false);
    BeginBattleLayerHide(true, false);
    EXPECT_EQ(GetBattleLayerHideDepth(), 2);
    for (const int layer : {1, 2, 3, 7, 8, 9}) EXPECT_EQ(layers.DisableCounter(layer), 1) << layer;
    EXPECT_EQ(layers.DisableCounter(4), 0) << "the other layers are left alone";
    EndBattleLayerHide(false);
    EXPECT_TRUE(AreBattleLayersHidden());
    EXPECT_EQ(layers.DisableCounter(1), 1);
    EndBattleLayerHide(false);
    EXPECT_FALSE(AreBattleLayersHidden());
    for (const int layer : {1, 2, 3, 7, 8, 9}) {
        EXPECT_EQ(layers.DisableCounter(layer), 0) << layer;
        EXPECT_EQ(layers.LayerState(layer), kLayerOnAnimated) << layer;
    }
    // One end too many leaves the depth at 0. If it fell below, the next begin would not count as
    // the first level.
    EndBattleLayerHide(false);
    EXPECT_EQ(GetBattleLayerHideDepth(), 0);
    layers.ResetLayerStates();
}

// Liu's sworn brothers Guan and Zhang lead units beside his; Cao's unit stands closest of all.
TEST_F(WarDuelTest, TheBondPartnerIsTheNearestOfTheBestBondsOnTheSameSideWithinReach) {
    // Zhang stands 1000 away and Guan 1500, both with equal bonds; Cao at 100 is nearest but is on
    // the other side and shares no bond.
    Unit(0, W::kLiu, 0, 10000.0f, 10000.0f, 3000);
    CWarUnit& guan = Unit(1, W::kGuan, 0, 11500.0f, 10000.0f, 3000);
    CWarUnit& zhang = Unit(2, W::kZhang, 0, 10000.0f, 11000.0f, 3000);
    Unit(3, W::kCao, 1, 10100.0f, 10000.0f, 3000);
    ASSERT_GE(GetUnitsKizunaId(0, 1), 0);
    EXPECT_EQ(GetUnitsKizunaId(0, 3), -1);
    EXPECT_EQ(FindBondPartnerUnit(0), 2) << "the nearer of two equal bonds";
    // 12001 is 2001 from Liu, one past the reach, so the choice falls to Guan at 1500.
    battle_butai_field::SetPosition(*zhang.record, 10000.0f, 0.0f, 12001.0f);
    EXPECT_EQ(FindBondPartnerUnit(0), 1) << "beyond 2000 a bond is out of reach";
    // Guan is now 2001 away too. Cao is the only unit left within reach, and he must not be taken.
    battle_butai_field::SetPosition(*guan.record, 12001.0f, 0.0f, 10000.0f);
    EXPECT_EQ(FindBondPartnerUnit(0), -1) << "an enemy is never a partner";
    EXPECT_EQ(FindBondPartnerUnit(20), -1);
}

// Two officers neither of whom is the player's: he is asked, declines, and the duel is settled
// without a scene; its outcome still reaches the battle and the request is emptied.
TEST_F(WarDuelMeetingTest, TheBattleInputAsksAboutADuelOfOthersAndSettlesItWhenDeclined) {
    // Static so that the captureless lambda, which has to fit a plain function pointer, can count
    // in it. It is set back to 0 because it keeps its value if the test is repeated in one
    // process.
    static int asked = 0;
    asked = 0;
    const YesNoBoxDouble saved = GetYesNoBoxDouble();
    InstallYesNoBoxDouble([](const char*) {
        ++asked;
        return false;
    });
    // Zhang takes no part in the duel, so the player is asked about it rather than drawn into it.
    world_.SetPlayer(W::kZhang);
    CreateWarMode();
    // The mode must exist and be in its running state before the battle input is called.
    GetWarMode()->state = kWarStateRun;
    CWarField& root = *GetWarField();
    root.duelRequest.flags[kWarDuelPending] = 1;
    root.duelRequest.officers = {W::kCao, W::kGuan};
    root.duelRequest.units = {0, 1};
    const int shownBefore = root.effectAnimeUi.CountInUse();
    const int spiritA = a_->record->GetThirdCount();
    const int spiritB = b_->record->GetThirdCount();
    root.UpdateInput();
    // The saved double goes back before the first expectation, so no failure below can leave this
    // one installed for other tests.
    InstallYesNoBoxDouble(saved);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(root.duelRequest.flags[kWarDuelPending], 0);
    EXPECT_EQ(root.duelRequest.flags[kWarDuelHandled], 0);
    EXPECT_EQ(root.duelRequest.flags[kWarDuelWatch], 0);
    // The request is empty again but the base remains held, so a declined duel still uses up the
    // one duel of that battle base.
    EXPECT_TRUE(battle_base_field::IsDuelHeld(TheBase()));
    // The winner is not fixed by the test, so a change of spirit on either unit is accepted.
    const bool changed = a_->record->GetThirdCount() != spiritA || b_->record->GetThirdCount() != spiritB;
    EXPECT_TRUE(changed) << "the duel had a winner";
    EXPECT_GT(root.effectAnimeUi.CountInUse(), shownBefore) << "the change is shown on the unit";
    // A second pass has nothing pending and asks nothing; a bond candidate is tried once.
    a_->bondCandidate = W::kGuan;
    root.UpdateInput();
    EXPECT_EQ(asked, 1);
    // The candidate is reset to -1 in the same pass that tries it, so one set here does not carry
    // over to later passes.
    EXPECT_EQ(a_->bondCandidate, -1);
    DestroyWarMode();
}

}  // namespace
}  // namespace zorel::test
