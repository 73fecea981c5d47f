// The daily re-formation of a battle, the alerts of reinforcements aimed from a city next to a
// new battle, and the battle's tactic gauges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/battle_base.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "march/battle_resolve.h"
#include "march/figures/gunzei_manager.h"
#include "rules/diplomacy_records.h"
#include "sound/sound_entry.h"
#include "stage/routes/battle_helpers.h"
#include "tests/march/march_fixture.h"

namespace zorel::test {
namespace {

// Starts each case with a running battle on record 0: army 1 of force 0 on side 0 against army 2
// of force 1 on side 1. An army's unit and its leader both carry the army's number plus 100, so
// army 1 stands for unit 101 and officer 101.
class BattleReformTest : public MarchTest {
protected:
    void SetUp() override {
        MarchTest::SetUp();
        GetBattlefieldManager().Reset();
        ResetGunzeiManager();
        ResetBattleResolutions();
        a_ = Launch(1, 0, 0, STargetRef::Place(GetPlaceFunc(2)));
        b_ = Launch(2, 1, 0, STargetRef::Place(GetPlaceFunc(0)));
        CBattleBase& base = GetGameData().battleBases[0];
        base.Clear();
        // -1 marks a free unit slot. Every slot is freed first, then one unit is placed on each
        // side, so slot 1 is the first that a joining unit can take.
        for (auto& side : base.butaiId) side.fill(-1);
        base.butaiId[0][0] = 101;
        base.butaiId[1][0] = 102;
        base.commanderId = {101, 102};
        base.placeId = 0;
        field_ = GetBattlefieldManager().OpenBattlefield(0);
        ASSERT_NE(field_, nullptr);
        field_->AddMember(a_, 0);
        field_->AddMember(b_, 1);
        InBattle(a_, b_);
        InBattle(b_, a_);
    }
    void TearDown() override {
        GetBattlefieldManager().Reset();
        MarchTest::TearDown();
    }
    // Pushes the engagement first and the battle on top of it, both aimed at the opponent, which
    // is the order a real meeting leaves on the stack.
    static void InBattle(CGunzeiFunc* army, CGunzeiFunc* against) {
        const STargetRef other = STargetRef::Army(against);
        (void)army->StateStack().Push(kStateEngage, army, &other, 0);
        (void)army->StateStack().Push(kStateInBattle, army, &other, 0);
    }
    CBattleBase& Base() { return *field_->GetBattleBase(); }

    CGunzeiFunc* a_ = nullptr;
    CGunzeiFunc* b_ = nullptr;
    CBattlefield* field_ = nullptr;
};

// A re-formation looks at each member's state: an engaging army gets a slot and goes into battle,
// a marching one stays a member without a unit, and a travelling party is taken off the
// battlefield.
TEST_F(BattleReformTest, MemberArmiesFillTheFreeSlotsAndTravellingPartiesLeave) {
    // Army 3 of force 0 engages beside army 1; army 4 is a travelling party; army 5 only marches.
    CGunzeiFunc* c = Launch(3, 0, 0, STargetRef::Place(GetPlaceFunc(2)));
    const STargetRef toB = STargetRef::Army(b_);
    (void)c->StateStack().Push(kStateEngage, c, &toB, 0);
    // The party's mode is set only after the launch; mode 1 is what makes the army a travelling
    // party.
    CGunzeiFunc* party = Launch(4, 1, 0, STargetRef::Place(GetPlaceFunc(2)));
    GetGameData().gunzeis[4].mode = 1;
    CGunzeiFunc* marching = Launch(5, 1, 0, STargetRef::Place(GetPlaceFunc(2)));
    for (CGunzeiFunc* army : {c, party, marching}) ASSERT_NE(field_->AddMember(army, army == c ? 0 : 1), nullptr);

    field_->Reform();
    // Unit 101 holds slot 0 of side 0, so unit 103 lands in slot 1.
    EXPECT_EQ(Base().GetSideButaiId(0, 1), 103);
    EXPECT_EQ(Base().GetSideButaiId(1, 1), -1) << "a marching army brings no unit";
    EXPECT_NE(field_->flags & CBattlefield::kFlagReformed, 0u);
    EXPECT_EQ(c->CurrentState(), kStateInBattle);
    EXPECT_FALSE(field_->FindMember(party));
    EXPECT_TRUE(field_->FindMember(marching));

    // Cleared by hand, because the second call must be seen not to set it again: unit 103 already
    // has its slot, so nothing changes.
    field_->flags &= ~CBattlefield::kFlagReformed;
    field_->Reform();
    EXPECT_EQ(field_->flags & CBattlefield::kFlagReformed, 0u) << "nothing new to place";
}

// The joining army has to be raised from engaging to in battle even when its only opponent is the
// player's army, whose unit the re-formation does not place again.
TEST_F(BattleReformTest, AnArmyJoiningTheBattleModeBattleGoesIntoBattleAgainstThePlayersArmy) {
    // The battle is fought in the battle mode and the player leads army 2, the only side-1 member:
    // army 3 comes to side 0 merely engaging.
    field_->flags |= CBattlefield::kFlagWarMode;
    // Officer 102 leads unit 102, which makes army 2 the player's.
    GetGameData().player.bushouId = 102;
    CGunzeiFunc* c = Launch(3, 0, 0, STargetRef::Place(GetPlaceFunc(2)));
    const STargetRef toB = STargetRef::Army(b_);
    (void)c->StateStack().Push(kStateEngage, c, &toB, 0);
    ASSERT_NE(field_->AddMember(c, 0), nullptr);
    field_->Reform();
    EXPECT_EQ(Base().GetSideButaiId(0, 1), 103);
    EXPECT_EQ(Base().FindButaiSide(102), 1) << "the player's unit is not placed again";
    EXPECT_EQ(Base().GetSideButaiId(1, 1), -1);
    EXPECT_EQ(c->CurrentState(), kStateInBattle) << "left engaging, the map would take it out of the battle";
    // The new state's target is the player's army, the sole member on the other side.
    EXPECT_EQ(c->GetCurrentStateTarget().GetArmy(), b_);
}

// Without a free slot the joining army stays a member, but its unit is not placed and the
// battlefield is not marked as re-formed.
TEST_F(BattleReformTest, TwoFullSidesTakeNoJoiningUnits) {
    // The same two ids are repeated in every slot, so no -1 is left on either side.
    for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
        Base().butaiId[0][n] = 101;
        Base().butaiId[1][n] = 102;
    }
    CGunzeiFunc* c = Launch(3, 0, 0, STargetRef::Place(GetPlaceFunc(2)));
    // The army is already in battle here, so the full sides are what keeps its unit out, not its
    // state.
    InBattle(c, b_);
    ASSERT_NE(field_->AddMember(c, 0), nullptr);
    field_->Reform();
    EXPECT_EQ(field_->flags & CBattlefield::kFlagReformed, 0u);
    // 2 is the answer for a unit that stands on neither side 0 nor side 1.
    EXPECT_EQ(Base().FindButaiSide(103), 2);
}

// The battle stands at place 0. An arrangement with a running term is marked when its first target
// is that city or the next one on the road; city 2 is one step too far.
TEST_F(BattleReformTest, AReinforcementAimedFromACityNextToTheBattleIsMarkedOnce) {
    CGame& game = GetGameData();
    const struct {
        const char* name;
        int term;
        int city;
        bool marked;
    } cases[] = {
        {"aimed from the battle's own city", 5, 0, true},
        {"no arrangement running", 0, 0, false},
        {"aimed from the next city on the road", 5, 1, true},
        {"a city two steps away", 5, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CForce& force = game.forces[0];
        SetYouseiPartner(force, 2);
        SetYouseiFirstTarget(force, c.city);
        SetYouseiTerm(force, c.term);
        // The mark outlives a case and silences the alert, so it is cleared before each one.
        force.miscCodeF = 0;
        // The sound is meant for the player, so he is made an officer of force 0, the force whose
        // arrangement is tested.
        game.player.bushouId = 0;  // the ruler of force 0
        game.bushous[0].id = 0;
        game.bushous[0].gundanId = 0;
        game.bushous[0].post = 0;
        StartSoundLog();
        TriggerLinkedCityAlerts(&Base(), {0}, {1});
        const std::vector<std::string> sounds = TakeSoundLog();
        StopSoundLog();
        EXPECT_EQ(force.miscCodeF, c.marked ? 1 : 0);
        EXPECT_EQ(sounds, c.marked ? std::vector<std::string>{"Se 8"} : std::vector<std::string>{});
        // Repeats the call with nothing reset. In the marked cases the mark left by the first call
        // has to suppress the sound; in the others there is still nothing to tell.
        StartSoundLog();
        TriggerLinkedCityAlerts(&Base(), {0}, {1});
        EXPECT_TRUE(TakeSoundLog().empty()) << "told once";
        StopSoundLog();
    }
}

// 255 means that a gauge is unset. The set-up gives 20 to the unset gauges that are in use and
// leaves the others at 255. When the player commands side 0, that side's gauge stays 255 and the
// common pool gets the 20 instead; when he merely fights there, both side gauges and the pool get
// 20.
TEST_F(BattleReformTest, TheGaugesComeFromTheForcesAndWhereThePlayerStands) {
    CGame& game = GetGameData();
    const struct {
        const char* name;
        int player;         // -1 none
        bool commands;      // he is his side's commander
        int presetSide0;    // 255 unset
        int side0, side1, pool;
    } cases[] = {
        {"no player: side gauges, no pool", -1, false, 255, 20, 20, 255},
        {"the player commands side 0: the pool stands for it", 101, true, 255, 255, 20, 20},
        {"the player fights on side 0 under another commander", 101, false, 255, 20, 20, 20},
        {"a gauge already set keeps its value", -1, false, 70, 70, 20, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CBattleBase& base = Base();
        // Side 0 takes the case's preset while side 1 and the pool start unset, so in the last
        // case 70 must survive while side 1 still becomes 20.
        base.sideValue = {static_cast<std::uint8_t>(c.presetSide0), 255};
        base.commonValue = 255;
        // With 102 as the commander of side 0, the player's officer 101 is on that side without
        // leading it.
        base.commanderId[0] = c.commands ? 101 : 102;
        game.player.bushouId = c.player >= 0 ? static_cast<std::uint16_t>(c.player) : kNoId16;
        // The second argument is the player's side, with -1 when he takes no part.
        InitBattleGauges(&base, c.player >= 0 ? 0 : -1);
        EXPECT_EQ(base.sideValue[0], c.side0);
        EXPECT_EQ(base.sideValue[1], c.side1);
        EXPECT_EQ(base.commonValue, c.pool);
    }
}

}  // namespace
}  // namespace zorel::test
