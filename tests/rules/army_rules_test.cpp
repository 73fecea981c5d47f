// The army rules, officer precedence and the army command test, and the force relations that
// need no map: hostility, the breach of an agreement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "march/state_stack.h"
#include "rules/army_command.h"
#include "rules/bushou_identity.h"
#include "rules/city_threat.h"
#include "rules/force_relations.h"
#include "rules/gunzei_rules.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

class ArmyRulesTest : public RulesWorldTest {};

// ---------------------------------------------------------------------------------------------
// Precedence

// The precedence rank of a post from the rank table, A (0) to G (6); posts outside service 7.
int RankOf(int post) {
    // Written out by hand so that the expectation does not come from the code under test. Posts 2,
    // 6 and 10 share the lowest service rank with 12, below posts 9 and 11.
    switch (post) {
    case 0: return 0;
    case 1: case 3: return 1;
    case 4: return 2;
    case 5: case 7: return 3;
    case 8: return 4;
    case 9: case 11: return 5;
    case 2: case 6: case 10: case 12: return 6;
    default: return 7;
    }
}

TEST_F(ArmyRulesTest, IsPositionSuperiorFollowsTheRankTableForEveryPostPair) {
    // One officer for each post code that a record can give (state 6 reads as post 19).
    const int kNew = 50;
    world.MakeForceJuushin(W::kWei, 1, world.AddServing(kNew, W::kWeiMain, W::kXuchang).id);
    world.MakeForceJuushin(W::kWei, 2, world.AddServing(kNew + 1, W::kWeiMain, W::kXuchang).id);
    world.MakeGundanJuushin(W::kWeiEast, 1, world.AddServing(kNew + 2, W::kWeiEast, W::kPuyang).id);
    world.MakeGundanJuushin(W::kWeiEast, 2, world.AddServing(kNew + 3, W::kWeiEast, W::kPuyang).id);
    world.MakeCityJuushin(W::kChenliu, 1, world.AddServing(kNew + 4, W::kWeiMain, W::kChenliu).id);
    world.MakeCityJuushin(W::kChenliu, 2, world.AddServing(kNew + 5, W::kWeiMain, W::kChenliu).id);
    std::vector<int> byPost = {W::kCao, W::kXun, kNew, kNew + 1, W::kXiahou, W::kDian, kNew + 2, kNew + 3,
                               W::kCaoRen, W::kLi, kNew + 4, kNew + 5, W::kZhang};
    const int states[] = {kBushouCaptive, kBushouFree, kBushouWaiting, kBushouNotAppeared, kBushouDead};
    for (int n = 0; n < 5; ++n) byPost.push_back(world.AddInState(kNew + 10 + n, states[n], W::kLuoyang).id);
    byPost.push_back(world.AddInState(kNew + 20, kBushouState7, W::kLuoyang).id);
    for (std::size_t a = 0; a < byPost.size(); ++a) {
        const int postA = GetBushouPositionIndex(Rec(byPost[a]));
        for (std::size_t b = 0; b < byPost.size(); ++b) {
            const int postB = GetBushouPositionIndex(Rec(byPost[b]));
            const int rankA = RankOf(postA);
            // Superior includes equal: posts 1 and 3 (both rank 1) each stand over the other,
            // while post 2 (rank 6) does not stand over post 9 (rank 5). Ranks 0 and 7 stand over
            // everyone, so an officer outside service passes even against a ruler.
            const bool expected = rankA == 0 || rankA == 7 || RankOf(postB) >= rankA;
            EXPECT_EQ(IsPositionSuperior(Rec(byPost[a]), Rec(byPost[b])), expected) << "post " << postA << " over " << postB;
        }
    }
    EXPECT_FALSE(IsPositionSuperior(nullptr, Rec(W::kZhang)));
    EXPECT_FALSE(IsPositionSuperior(Rec(W::kZhang), nullptr));
}

TEST_F(ArmyRulesTest, SelectTopBushouDecidesAtTheFirstStageThatAnyCandidatePasses) {
    // Ability is set against rank: Xun has 99 and Cao 10, so Cao's win in the first case shows
    // that the post decides before ability is looked at.
    world.Officer(W::kXun).ability[0] = 99;
    world.Officer(W::kCao).ability[0] = 10;
    const struct {
        const char* name;
        std::vector<int> candidates;
        int leader;
        std::vector<int> chosen;
    } cases[] = {
        {"the ruler over an abler key retainer", {W::kXun, W::kCao, W::kDian}, W::kCao, {W::kCao}},
        {"force key retainers", {W::kDian, W::kXun, W::kZhang}, W::kXun, {W::kXun}},
        {"a corps leader over a corps key retainer", {W::kDian, W::kXiahou}, W::kXiahou, {W::kXiahou}},
        {"a corps key retainer over a governor", {W::kCaoRen, W::kDian}, W::kDian, {W::kDian}},
        {"a governor over his key retainer", {W::kLi, W::kCaoRen}, W::kCaoRen, {W::kCaoRen}},
        {"a city key retainer over a plain officer", {W::kZhang, W::kLi}, W::kLi, {W::kLi}},
        {"everyone when none holds a post", {W::kZhang, W::kWander}, -2, {W::kZhang, W::kWander}},
        {"nobody", {}, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CBushou*> candidates;
        for (int id : c.candidates) candidates.push_back(Rec(id));
        // Starts with Lu, who is no candidate, so a call that added to the list instead of
        // replacing it would fail, also when there are no candidates.
        std::vector<CBushou*> chosen{Rec(W::kLu)};
        const int leader = SelectTopBushou(candidates, &chosen);
        // -2 marks a leader that is not checked: Zhang and Wander both stay in the choice, and
        // which of them leads is left to the tie-break test below.
        if (c.leader != -2) {
            EXPECT_EQ(leader, c.leader);
        }
        std::vector<int> ids;
        for (const CBushou* b : chosen) ids.push_back(b->id);
        EXPECT_EQ(ids, c.chosen);
    }
}

TEST_F(ArmyRulesTest, SelectBestBushouBreaksTiesByCapacityRankClassAndId) {
    for (int id : {W::kZhang, W::kWander, W::kGuan}) world.Officer(id).ability[0] = 50;
    EXPECT_EQ(SelectBestBushou({Rec(W::kWander), Rec(W::kZhang)}), W::kZhang) << "equal in all: the lower id";
    world.Officer(W::kGuan).ability[0] = 60;
    EXPECT_EQ(SelectBestBushou({Rec(W::kZhang), Rec(W::kGuan), Rec(W::kWander)}), W::kGuan) << "the abler";
    EXPECT_EQ(SelectBestBushou({}), -1);
}

// ---------------------------------------------------------------------------------------------
// Army command

TEST_F(ArmyRulesTest, IsGunzeiPlayerControlledForEveryOrderPost) {
    // Zhang leads the army; Shu's ruler Liu leads its corps, Guan governs Zhang's home city and
    // no key retainer is appointed.
    CGunzei& army = world.AddArmy(41, W::kZhang);
    world.SetPlayer(W::kGuan);
    for (int post = 0; post < 20; ++post) {
        SCOPED_TRACE(post);
        army.orderPost = static_cast<std::uint8_t>(post);
        // Posts 9 and 11 have no holder here and fall to the governor, who is the player. Posts 1,
        // 3, 5 and 7 are vacant too but fall to nobody, so such an army belongs neither to the
        // player nor to the computer.
        const bool governorChain = post == 8 || post == 9 || post == 11;
        const bool missingRetainer = post == 1 || post == 3 || post == 5 || post == 7;
        army.playerFlag = 0;
        EXPECT_EQ(IsGunzeiPlayerControlled(41, false, false), governorChain) << "player mode";
        EXPECT_EQ(IsGunzeiPlayerControlled(41, true, false), !governorChain && !missingRetainer) << "computer mode";
        army.playerFlag = 1;
        EXPECT_TRUE(IsGunzeiPlayerControlled(41, false, false)) << "the flag makes it the player's";
        EXPECT_FALSE(IsGunzeiPlayerControlled(41, true, false)) << "and never the computer's";
    }
    army.playerFlag = 0;
    // Under post 2 the army was the computer's while Guan was the player. Now the leader himself
    // is the player, and that alone turns both answers round.
    army.orderPost = 2;
    world.SetPlayer(W::kZhang);
    EXPECT_TRUE(IsGunzeiPlayerControlled(41, false, false)) << "he leads it";
    EXPECT_FALSE(IsGunzeiPlayerControlled(41, true, false));
    const STargetRef none;
    ASSERT_TRUE(army.states.Push(kStateInBattle, nullptr, &none, 0));
    EXPECT_FALSE(IsGunzeiPlayerControlled(41, false, true)) << "in battle, out of battle only";
    EXPECT_TRUE(IsGunzeiPlayerControlled(41, false, false));
    EXPECT_FALSE(IsGunzeiPlayerControlled(1000, false, false));
}

// ---------------------------------------------------------------------------------------------
// Army getters

TEST_F(ArmyRulesTest, ArmyGetterEdgeCases) {
    CGunzei& first = world.AddArmy(0, W::kZhang, 40000);
    world.Game().butais[5] = world.Game().butais[0];
    world.Game().butais[5].id = 5;
    world.Game().butais[5].troops = 10000;
    world.Game().butais[5].bushouId = {W::kGuan, -1, -1};
    first.butaiId[3] = 5;
    world.SetPlayer(W::kGuan);
    world.AddArmy(1, W::kXun).mode = 1;
    // Leaves a journey army: mode 1, a leader and no unit. It still counts as used, so the lowest
    // free number below is 2.
    world.Game().gunzeis[1].butaiId[0] = kNoId16;
    world.Game().butais[1].Clear();
    // The results are computed as the table is built, before army 2 is added. The troops are 30000
    // + 10000 = 40000; without the cap of 30000 for a unit they would be 50000.
    const struct {
        const char* name;
        int got;
        int expected;
    } cases[] = {
        {"the first unit counts 30000 of its 40000", GetGunzeiTroops(&first), 40000},
        {"the officer in the fourth slot's unit", FindBushouInGunzei(&first, W::kGuan), 5},
        {"an officer in none", FindBushouInGunzei(&first, W::kCao), -1},
        {"the player's army is not a journey army", FindPlayerGunzei(1), -1},
        {"it is a force army", FindPlayerGunzei(0), 0},
        {"the journey army of Xun", FindJourneyGunzeiOfLeader(W::kXun), 1},
        {"the lowest free army", FindFreeGunzei(), 2},
        {"units of the first army", CountGunzeiButai(&first), 2},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
    // An army whose leader is gone but whose map object is still active is in use.
    world.AddArmy(2, W::kDian);
    ASSERT_NE(world.LaunchArmy(2, 100, 100), nullptr);
    // Losing its leader is not enough to free the record: the map object launched above still
    // holds it, and the search moves on to 3.
    world.Game().gunzeis[2].leaderId = kNoId16;
    EXPECT_FALSE(IsGunzeiUnusedById(2));
    EXPECT_EQ(FindFreeGunzei(), 3);
}

// The player's army is found wherever he stands in it, past free records that still name his unit.
TEST_F(ArmyRulesTest, FindPlayerGunzeiFindsHimInAnySlot) {
    world.AddArmy(4, W::kZhang);
    world.Game().butais[4].bushouId = {W::kZhang, -1, W::kGuan};
    // Army 2 is free but still names unit 4 and comes before army 4 in number, so a search from
    // the lowest number that did not skip free records would return 2.
    world.Game().gunzeis[2].Clear();
    world.Game().gunzeis[2].butaiId[0] = 4;
    world.SetPlayer(W::kGuan);
    EXPECT_EQ(FindPlayerGunzei(0), 4) << "a deputy of its first unit";
    CGunzei& army = world.Game().gunzeis[4];
    // Moves the unit from the first to the last of the ten slots, so the search may not stop at an
    // empty slot.
    army.butaiId[0] = kNoId16;
    army.butaiId[9] = 4;
    EXPECT_EQ(FindPlayerGunzei(0), 4) << "his unit in the army's last slot";
    // With no unit to find Cao in, he is recognised as the leader. The argument picks the kind of
    // army, 1 for a journey army and 0 for a force army, and one is not reported as the other.
    world.AddArmy(6, W::kCao).mode = 1;
    world.Game().gunzeis[6].butaiId[0] = kNoId16;
    world.Game().butais[6].Clear();
    world.SetPlayer(W::kCao);
    EXPECT_EQ(FindPlayerGunzei(1), 6) << "he leads a journey army alone";
    EXPECT_EQ(FindPlayerGunzei(0), -1);
    world.SetPlayer(W::kXun);
    EXPECT_EQ(FindPlayerGunzei(0), -1) << "he neither leads an army nor stands in a unit";
}

// A plan of -1 leaves the choice to the target: 1 against a hostile or unheld city or a hostile
// army, 4 for its own city, 0 without a target. A plan that is given is kept.
TEST_F(ArmyRulesTest, SetGunzeiMarchPlanChoosesByTheTarget) {
    CGunzei& army = world.AddArmy(41, W::kZhang);  // a Shu army
    world.AddArmy(42, W::kXun);                    // a Wei army
    const struct {
        const char* name;
        int targetArmy;
        int targetPlace;
        int plan;
        int expectedPlan;
        int routeByte;
    } cases[] = {
        {"a hostile city", -1, W::kXuchang, -1, 1, 1},
        {"an unheld city", -1, W::kLuoyang, -1, 1, 1},
        {"its own city", -1, W::kXinye, -1, 4, 1},
        {"a hostile army", 42, -1, -1, 1, 1},
        {"nothing", -1, -1, -1, 0, 1},
        {"plan 1 given", -1, -1, 1, 1, 2},
        {"plan 3 given", -1, -1, 3, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        army.placeWordA = static_cast<std::uint16_t>(c.targetArmy);
        army.placeIndex = static_cast<std::uint16_t>(c.targetPlace);
        army.flagB = 5;
        SetGunzeiMarchPlan(&army, c.plan, nullptr);
        EXPECT_EQ(army.stateCode, c.expectedPlan);
        // The byte tells apart how plan 1 came about: 1 when the target led to it, 2 when the
        // caller gave it.
        EXPECT_EQ(army.flagA, c.routeByte);
        EXPECT_EQ(army.flagB, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Relations

TEST_F(ArmyRulesTest, HostilityReadsOnlyTheFirstForcesCounters) {
    CForce& wei = world.Force(W::kWei);
    const struct {
        const char* name;
        int alliance;
        int truce;
        bool nearEnd;
        bool hostile;
    } cases[] = {
        {"no agreement", 0, 0, false, true},
        {"an alliance of 6 months", 6, 0, false, false},
        {"6 months near the end", 6, 0, true, true},
        {"7 months near the end", 7, 0, true, false},
        {"a truce of 6 months near the end", 0, 6, true, true},
        {"a truce of 7 months", 0, 7, true, false},
    };
    for (const auto& c : cases) {
        wei.diploValue1[W::kShu] = static_cast<std::uint8_t>(c.alliance);
        wei.diploValue2[W::kShu] = static_cast<std::uint8_t>(c.truce);
        // With the near-end argument set, an agreement counts only while more than 6 months are
        // left: 6 reads as hostile, 7 does not.
        EXPECT_EQ(AreForcesHostile(W::kWei, W::kShu, c.nearEnd, false), c.hostile) << c.name;
        // The relation is not symmetrical: only Wei's counters are filled, so asking from Shu's
        // side gives hostile in every case.
        EXPECT_TRUE(AreForcesHostile(W::kShu, W::kWei, c.nearEnd, false)) << c.name << ": Shu holds no counter";
    }
    // For a number that names no force the result follows the last argument, true for 60 and false
    // for -1. A force against itself is not hostile even with true.
    EXPECT_TRUE(AreForcesHostile(60, W::kWei, false, true));
    EXPECT_FALSE(AreForcesHostile(W::kWei, -1, false, false));
    EXPECT_FALSE(AreForcesHostile(W::kWei, W::kWei, false, true));
    world.Force(W::kShu).rulerId = kNoId16;
    EXPECT_FALSE(AreForcesHostile(W::kWei, W::kShu, false, true)) << "a force without ruler";
}

TEST_F(ArmyRulesTest, ABreachMarksTheBreakerAndRunsTheAgreementOneMoreMonth) {
    CForce& wei = world.Force(W::kWei);
    CForce& shu = world.Force(W::kShu);
    const struct {
        const char* name;
        int day;
        int mark;
        int expected;
    } cases[] = {
        {"day 65400: 65580 does not fit", 65400, 0, 0},
        {"day 100 with a mark to 200", 100, 200, 380},
        {"day 100 without a mark", 100, 0, 280},
    };
    // The mark runs 180 days from the later of today and the mark already set: 200 + 180 = 380,
    // and 100 + 180 = 280. 65400 + 180 = 65580 is above 65535, the most 16 bits hold, and the mark
    // ends at 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.SetDay(c.day);
        SetForceBrokeFaithUntilDay(wei, c.mark);
        // Goodwill and repute are set back for each case, since a breach lowers them, here from 3
        // to 2 and from 100 to -400.
        wei.diploValue3[W::kShu] = 3;
        world.Officer(W::kCao).repute[0] = 100;
        BreakForceAgreement(&wei, &shu, true);
        EXPECT_EQ(GetForceBrokeFaithUntilDay(wei), c.expected);
        EXPECT_EQ(wei.GetDiploValue3(W::kShu), 2);
        EXPECT_EQ(world.Officer(W::kCao).repute[0], -400);
        EXPECT_EQ(wei.diploValue1[W::kShu], 1);
        EXPECT_EQ(shu.diploValue1[W::kWei], 1);
    }
    wei.diploValue3[W::kShu] = 0;
    // With false the truce counter, diploValue2, is left at 1 on both sides; with true above it
    // was the alliance counter, diploValue1.
    BreakForceAgreement(&wei, &shu, false);
    EXPECT_EQ(wei.GetDiploValue3(W::kShu), 0) << "goodwill 0 stays 0";
    EXPECT_EQ(wei.diploValue2[W::kShu], 1);
    EXPECT_EQ(shu.diploValue2[W::kWei], 1);
}

}  // namespace
}  // namespace zorel::test
