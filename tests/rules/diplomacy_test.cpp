// Diplomacy between forces: the demands' amounts and needs, the proposal checks with their reason
// codes and the acceptance points.
#include <gtest/gtest.h>

#include <vector>

#include "rules/city_economy.h"
#include "rules/city_lists.h"
#include "rules/diplomacy_checks.h"
#include "rules/diplomacy_demands.h"
#include "rules/diplomacy_records.h"
#include "tests/rules/command_fixture.h"
#include "tests/support/road_graph_fixture.h"

namespace zorel::test {
namespace {

using W = World;

// Checks the numbers behind diplomacy: what a force can demand and how badly it needs it, why a
// proposal is refused, and how many points an allowed one earns. The fixture takes all gold and
// food from the four cities, so amounts follow from what each test puts in. Points build on the
// checks: a proposal that is refused scores 0 and passes on the check's reason. Several tests
// change one world step by step, so the order of their lines matters.
class DiplomacyTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        for (int c : {W::kXuchang, W::kChenliu, W::kPuyang, W::kXinye}) {
            world.City(c).kin = 0;
            world.City(c).hyourou = 0;
        }
    }
    // Cities first..last join Shu's corps, each with the food given.
    void GiveShuCities(int first, int last, int food) {
        // Giving the same cities again replaces their food, which lets a test raise the stock in a
        // second call.
        for (int c = first; c <= last; ++c) world.AddCity(c, W::kShuMain).hyourou = food;
    }
    // Xinye lies next to Xuchang: Shu borders Wei.
    void Border() { SetNeighbour(W::kXuchang); }
    void SetNeighbour(int city) {
        // Writes the first neighbour slot and then rebuilds the list made from the slots, which
        // would otherwise still hold the old neighbour. 255 means no neighbour.
        world.City(W::kXinye).neighbourCityId[0] = static_cast<std::uint8_t>(city);
        RebuildCityRinsetsuList(&world.City(W::kXinye));
    }
};

TEST_F(DiplomacyTest, DemandAmounts) {
    world.City(W::kXinye).kin = 3000;
    EXPECT_EQ(GetYoukyuuKinAmount(W::kWei, W::kShu), 2400) << "min(2400, 7000)";
    // 80 % of 20000 is 16000, so the cap decides below, and the cap depends on who asks: 5000
    // without cities, 7000 for Shu.
    world.City(W::kXuchang).kin = 20000;
    EXPECT_EQ(GetYoukyuuKinAmount(5, W::kWei), 5000) << "a force without cities: the cap of 5000";
    EXPECT_EQ(GetYoukyuuKinAmount(W::kShu, W::kWei), 7000);
    EXPECT_EQ(GetYoukyuuKinAmount(60, W::kWei), 0);
    world.City(W::kXinye).hyourou = 1000;
    EXPECT_EQ(GetYoukyuuHyourouAmount(W::kWei, W::kShu), 800) << "80 % under the cap, in hundreds";
    // Emptied so that the 40 cities given next hold exactly 4000000 between them.
    world.City(W::kXinye).hyourou = 0;
    GiveShuCities(10, 49, 100000);
    EXPECT_EQ(GetYoukyuuHyourouAmount(W::kWei, W::kShu), 800000) << "112500 raised to a fifth of 4000000";
    GiveShuCities(10, 49, 1000000);
    // A fifth of 40000000 would be 8000000; the demand stops at 999900, the last full hundred
    // below a million.
    EXPECT_EQ(GetYoukyuuHyourouAmount(W::kWei, W::kShu), 999900);
    EXPECT_EQ(GetYoukyuuHyourouAmount(W::kWei, 60), 0);
}

TEST_F(DiplomacyTest, NeedLevelsReadTheLastCityOnly) {
    // Puyang is the last of Wei's cities: only its net income counts.
    const int net = GetCityKinIncome(&world.City(W::kPuyang)) - GetCityBushouScoreSum(&world.City(W::kPuyang));
    // Changed on a city that is not the last, so an income summed over all cities would miss the
    // exact limits below.
    world.City(W::kXuchang).shougyou = 900;
    int level = -1;
    // The need is judged by the gold of all cities plus twice the net income. With a net of 100
    // the city gets 9799, and the sum is 9999 again.
    world.City(W::kChenliu).kin = 9999 - 2 * net;
    EXPECT_TRUE(GetYoukyuuKinLevel(&level, W::kWei));
    EXPECT_EQ(level, 3) << "9999";
    // One more gold makes 10000. Lower levels mean less need, and the return value is true at
    // level 3 but false at 2 and 0.
    world.City(W::kChenliu).kin += 1;
    EXPECT_FALSE(GetYoukyuuKinLevel(&level, W::kWei));
    EXPECT_EQ(level, 2) << "10000";
    world.City(W::kChenliu).kin = 1000000;
    world.City(W::kXuchang).kin = 1000000;
    EXPECT_FALSE(GetYoukyuuKinLevel(&level, W::kWei));
    EXPECT_EQ(level, 0);
}

TEST_F(DiplomacyTest, FoodIsDemandedBeforeGold) {
    // Shu has nothing and many soldiers: both needs dire; Wei holds plenty of both.
    world.City(W::kXinye).heiJinkou = 90000;
    world.City(W::kXuchang).kin = 100000;
    world.City(W::kXuchang).hyourou = 100000;
    int level = -1;
    // Both needs are confirmed first, so the choice below is between two real demands: 1 is food,
    // 0 is gold.
    EXPECT_TRUE(GetYoukyuuKinLevel(&level, W::kShu));
    EXPECT_TRUE(GetYoukyuuHyourouLevel(&level, W::kShu));
    int urgency = -1;
    EXPECT_EQ(ChooseYoukyuuDemand(&urgency, W::kShu, W::kWei), 1);
    EXPECT_EQ(urgency, 2);
    // 80 % of 1000 is 800 food, too little to be worth a demand, so the choice falls back to gold.
    world.City(W::kXuchang).hyourou = 1000;
    EXPECT_EQ(ChooseYoukyuuDemand(&urgency, W::kShu, W::kWei), 0) << "too little food to ask for";
    world.City(W::kXuchang).kin = 1000;
    // With both stocks too small there is no demand, and the urgency is set back to 0 although
    // Shu's need is unchanged.
    EXPECT_EQ(ChooseYoukyuuDemand(&urgency, W::kShu, W::kWei), -1);
    EXPECT_EQ(urgency, 0);
}

TEST_F(DiplomacyTest, OfficerToDemandBack) {
    int want = -1;
    EXPECT_EQ(ChooseYoukyuuBushou(&want, W::kShu, W::kWei), -1) << "nobody of Shu stands in Wei's cities";
    CBushou& zhang = world.Officer(W::kZhang);
    zhang.locationKind = 0;
    zhang.presentCityId = W::kXuchang;
    // An ability of 90 is wanted most, 70 less; at 50 a closeness of 60 still counts and 59 does
    // not. Zhang is returned even when wanted 0, so a caller must read both results.
    struct Case {
        int ability;
        int closeness;
        int want;
    } cases[] = {{90, 0, 2}, {70, 0, 1}, {50, 60, 1}, {50, 59, 0}};
    for (const Case& c : cases) {
        SetAbilities(W::kZhang, c.ability, 10, 10, 10);
        world.SetIntimacyMark(W::kLiu, W::kZhang, c.closeness);
        // Kept out of any sworn group, so that ability and closeness are all that differs between
        // the cases.
        world.Officer(W::kZhang).swornGroupId = -1;
        EXPECT_EQ(ChooseYoukyuuBushou(&want, W::kShu, W::kWei), W::kZhang);
        EXPECT_EQ(want, c.want) << c.ability << " " << c.closeness;
    }
}

TEST_F(DiplomacyTest, ReasonCodes) {
    CGame& game = world.Game();
    const int envoy = W::kXun;
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain function pointer, which is why they
        // receive the world as an argument.
        void (*setUp)(TestWorld&);
        int kind;  // 30 goodwill, 31 gold demand of 5 (x 100), 34 truce
        bool allowed;
        int reason;
    } cases[] = {
        {"nothing stands against it", [](TestWorld&) {}, 34, true, -1},
        {"the envoy is the target ruler's sworn enemy, before all",
         [](TestWorld& t) {
             // Two obstacles at once: the grudge, reason 0, must win over the waiting time, which
             // alone gives reason 2.
             t.SetGrudge(W::kLiu, W::kXun);
             SetNextGaikouDay(t.Force(W::kWei), 500);
         },
         34, false, 0},
        {"the proposer's ruler is the sworn enemy", [](TestWorld& t) { t.SetGrudge(W::kLiu, W::kCao); }, 34,
         false, 1},
        {"too early to propose again", [](TestWorld& t) { SetNextGaikouDay(t.Force(W::kWei), 500); }, 34,
         false, 2},
        {"a letter already carries a proposal to the target",
         [](TestWorld& t) { t.GiveLetter(540 + 3, 32, {W::kXun}).targetWord[0] = W::kShu; }, 34, false, 3},
        {"the coalition's target proposes to a member",
         [](TestWorld& t) {
             t.Game().state.coalitionCounter = 20;
             t.Game().state.coalitionTargetForce = W::kWei;
             SetCoalitionMember(t.Force(W::kShu), true);
         },
         34, false, 21},
        {"a member proposes to the coalition's target",
         [](TestWorld& t) {
             // The roles of the case before are swapped: now the proposer is the member, and the
             // reason is 20 instead of 21.
             t.Game().state.coalitionCounter = 20;
             t.Game().state.coalitionTargetForce = W::kShu;
             SetCoalitionMember(t.Force(W::kWei), true);
         },
         34, false, 20},
        {"goodwill at friendship 10 once closeness reaches the factor",
         [](TestWorld& t) {
             // At friendship 10 the closeness of the two rulers decides: 80 bars goodwill, 79 in
             // the next case does not.
             t.Force(W::kWei).SetDiploValue3(W::kShu, 10);
             t.SetIntimacyMark(W::kLiu, W::kCao, 80);
         },
         30, false, 5},
        {"goodwill at friendship 10 below the factor",
         [](TestWorld& t) {
             t.Force(W::kWei).SetDiploValue3(W::kShu, 10);
             t.SetIntimacyMark(W::kLiu, W::kCao, 79);
         },
         30, true, -1},
        {"a demand of 500 gold from 499", [](TestWorld& t) { t.City(W::kXinye).kin = 499; }, 31, false, 4},
        {"a demand of 500 gold from 500", [](TestWorld& t) { t.City(W::kXinye).kin = 500; }, 31, true, -1},
        {"a truce that runs 7 periods", [](TestWorld& t) { t.Force(W::kWei).diploValue2[W::kShu] = 7; },
         34, false, 4},
    };
    for (const Case& c : cases) {
        // All cases share one world, so everything a case may set is cleared first. The grudge of
        // the second case, for one, would otherwise give reason 0 in those that follow.
        world.Officer(W::kLiu).linkedId4 = -1;
        world.Officer(W::kLiu).intimacyMark.Overwrite().fill(0);
        game.state.coalitionCounter = 0;
        for (int f : {W::kWei, W::kShu}) {
            SetCoalitionMember(world.Force(f), false);
            SetNextGaikouDay(world.Force(f), 0);
            world.Force(f).diploValue2.fill(0);
            world.Force(f).diploValue3.fill(0);
        }
        // Empties the letter used by the case of the pending proposal; left in place, it would bar
        // the later cases.
        game.ninmujous[540 + 3].letterKind = 0xFF;
        world.City(W::kXinye).kin = 0;
        c.setUp(world);
        int reason = -1;
        bool allowed = false;
        if (c.kind == 30) allowed = CanProposeShinzen(&reason, W::kWei, W::kShu, envoy, false);
        // The demand is for type 0, gold, and the 5 stands for 500, which is why 499 fails and 500
        // passes.
        if (c.kind == 31) allowed = CanProposeYoukyuu(&reason, W::kWei, W::kShu, 0, envoy, 5, false);
        if (c.kind == 34) allowed = CanProposeTeisen(&reason, W::kWei, W::kShu, envoy, false);
        EXPECT_EQ(allowed, c.allowed) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
    }
    int reason = -1;
    EXPECT_TRUE(CanProposeYoukyuu(&reason, W::kWei, W::kShu, 3, envoy, 999999, false)) << "type 3 has no test";
}

TEST_F(DiplomacyTest, AcceptancePoints) {
    int reason = -1;
    // Closeness counts as its square, the negative alike: (50 x 50 x 1500 / 100) / 100 = 375.
    world.SetIntimacyMark(W::kLiu, W::kCao, -50);
    EXPECT_EQ(GetGaikouRelationPoints(W::kWei, W::kShu, 1300), 375u);
    world.SetIntimacyMark(W::kLiu, W::kCao, 50);
    EXPECT_EQ(GetGaikouRelationPoints(W::kWei, W::kShu, 1300), 375u);
    world.SetIntimacyMark(W::kLiu, W::kXun, -100);
    // The envoy's closeness counts by the same rule: 100 x 100 x 1500 / 100 / 100 = 1500. Envoy
    // 1300 above added nothing to the rulers' 375.
    EXPECT_EQ(GetGaikouRelationPoints(W::kWei, W::kShu, W::kXun), 375u + 1500u);
    // Kind 34 adds 3000 to the 1875 relation points and kind 30 adds 1000, giving 4875 and 2875.
    EXPECT_EQ(ComputeGaikouTerms(&reason, 34, W::kWei, W::kShu, 2, W::kXun, 0, 0), 375u + 1500u + 3000u);
    EXPECT_EQ(ComputeGaikouTerms(&reason, 30, W::kWei, W::kShu, 2, W::kXun, 0, 0), 1000u + 375u + 1500u);
    // The kinds just outside 30 to 35 earn nothing.
    for (int kind : {29, 36}) EXPECT_EQ(ComputeGaikouTerms(&reason, kind, W::kWei, W::kShu, 2, W::kXun, 0, 0), 0u);
    // A truce with 7 periods to run bars a new one, so the points drop from 4875 to 0 and reason 4
    // comes from the check.
    world.Force(W::kWei).diploValue2[W::kShu] = 7;
    EXPECT_EQ(ComputeGaikouTerms(&reason, 34, W::kWei, W::kShu, 2, W::kXun, 0, 0), 0u) << "not allowed: no points";
    EXPECT_EQ(reason, 4);
    EXPECT_EQ(GetGaikouTargetPoints(5), 5000u);
    EXPECT_EQ(GetGaikouTargetPoints(6), 0u);
}

TEST_F(DiplomacyTest, SurrenderChance) {
    // Surrender can be proposed to a neighbour only, as the end of this test shows, so the border
    // has to exist first.
    Border();
    world.City(W::kXuchang).heiJinkou = 50000;
    world.City(W::kXinye).heiJinkou = 1000;
    world.Officer(W::kCao).intimacyTotal = 5000;
    world.Officer(W::kLiu).intimacyTotal = 100;
    // Starts at a real reason code, so the -1 expected below has to be written by the calls.
    int reason = 7;
    EXPECT_EQ(ComputeGaikouTerms(&reason, 35, W::kWei, W::kShu, 0, 1300, 0, 0), 5000u);
    EXPECT_EQ(GetKankokuDebateChance(&reason, W::kXun, W::kShu), 100);
    EXPECT_EQ(reason, -1);
    // With no renown for Cao and 1000 soldiers on either side, what remains is 150 points for
    // equal strength.
    world.Officer(W::kCao).intimacyTotal = 0;
    world.City(W::kXuchang).heiJinkou = 1000;
    EXPECT_EQ(GetKankokuDebateChance(&reason, W::kXun, W::kShu), 0) << "150 points";
    // In between the chance rises with the points: q 80 and 90 with equal abilities.
    world.City(W::kXuchang).heiJinkou = 100000;
    world.Officer(W::kCao).intimacyTotal = 1000;
    world.Officer(W::kLiu).intimacyTotal = 1000;
    // Works back from the points wanted: 15000000 / 2500 gives Xinye 6000 soldiers, and 150 x
    // 100000 / 6000 is 2500.
    world.City(W::kXinye).heiJinkou = 100000 * 150 / 2500;
    const int low = GetKankokuDebateChance(&reason, W::kXun, W::kShu);
    world.Officer(W::kCao).intimacyTotal = 1000 * 2500 / 200;
    // 15000000 / 1400 gives 10714 soldiers, worth about 1400 points. Fewer than before, but Cao's
    // total has risen from 1000 to 12500 and more than makes up for it.
    world.City(W::kXinye).heiJinkou = 100000 * 150 / 1400;
    const int high = GetKankokuDebateChance(&reason, W::kXun, W::kShu);
    EXPECT_LT(low, high);
    SetNeighbour(255);
    EXPECT_FALSE(CanProposeKankoku(&reason, W::kWei, W::kShu, 1300, true));
    EXPECT_EQ(reason, 7) << "not adjacent";
}

TEST_F(DiplomacyTest, ReinforcementRequests) {
    // Wei asks its ally Shu to march on Luoyang, a city of force 2 next to Xinye.
    world.AddForce(2);
    world.AddCorps(5, 2);
    world.AddCity(W::kLuoyang, 5);
    world.AddServing(50, 5, W::kLuoyang);
    world.MakeRuler(2, 50);
    // Luoyang must border Shu's city for Shu to be asked to march there.
    world.City(W::kXinye).neighbourCityId[0] = W::kLuoyang;
    world.City(W::kXinye).heiJinkou = 5000;
    world.City(W::kXinye).hyourou = 10000;
    world.City(W::kLuoyang).heiJinkou = 50000;
    int reason = -1;
    EXPECT_FALSE(CanProposeYousei(&reason, W::kWei, W::kShu, 1300, W::kLuoyang, -1, true));
    EXPECT_EQ(reason, 4) << "no alliance";
    // The alliance is entered on both sides, since each force keeps its own value toward the
    // other.
    world.Force(W::kWei).diploValue1[W::kShu] = 12;
    world.Force(W::kShu).diploValue1[W::kWei] = 12;
    // Reset because the refusal above left 4 in it.
    reason = -1;
    EXPECT_TRUE(CanProposeYousei(&reason, W::kWei, W::kShu, 1300, W::kLuoyang, W::kLuoyang, true));
    EXPECT_EQ(reason, -1);
    // Between two computer forces a second target gives 3100 + 4000 more: capped at 4000.
    EXPECT_EQ(ComputeGaikouTerms(&reason, 33, W::kWei, W::kShu, 0, 1300, W::kLuoyang, W::kLuoyang), 4000u);
    // With Xun as the player, Wei is no computer force and the 4000 falls away. What is left is
    // 100 + 3100 = 3200, below the cap that cut the 7200 before.
    world.SetPlayer(W::kXun);
    EXPECT_EQ(ComputeGaikouTerms(&reason, 33, W::kWei, W::kShu, 0, 1300, W::kLuoyang, W::kLuoyang), 100u + 3100u)
        << "5000 x 1000 / 50000 and the second target";
    world.City(W::kXinye).hyourou = 100;
    EXPECT_FALSE(CanProposeYousei(&reason, W::kWei, W::kShu, 1300, W::kLuoyang, -1, true));
    EXPECT_EQ(reason, 9) << "Shu cannot feed the march";
    // Food is put back before the soldiers are cut, so each refusal has a single cause: 100 food
    // gives reason 9, 900 soldiers reason 10.
    world.City(W::kXinye).hyourou = 10000;
    world.City(W::kXinye).heiJinkou = 900;
    EXPECT_FALSE(CanProposeYousei(&reason, W::kWei, W::kShu, 1300, W::kLuoyang, -1, true));
    EXPECT_EQ(reason, 10);
    world.City(W::kXinye).heiJinkou = 5000;
    // Shu is already bound by a reinforcement with a term of 3, which gives reason 8 although food
    // and soldiers suffice again.
    SetYouseiTerm(world.Force(W::kShu), 3);
    EXPECT_FALSE(CanProposeYousei(&reason, W::kWei, W::kShu, 1300, W::kLuoyang, -1, true));
    EXPECT_EQ(reason, 8);
}

// A Wei party bound for Shu's Xinye: an army of units there makes goodwill impossible (reason 4),
// an officer's journey party, such as the envoy's own on his way to Shu, does not.
TEST_F(DiplomacyTest, OnlyAnArmyOfUnitsBarsGoodwill) {
    // A map of two cities 4800 apart with one road between them; the function passed in leaves the
    // numbers as they are.
    ASSERT_TRUE(LoadRoadGraph(RoadMapSource({{W::kXuchang, {0, 0}}, {W::kXinye, {4800, 0}}}, {{W::kXuchang, W::kXinye}},
                                            [](int n) { return n; })));
    struct Case {
        const char* what;
        std::uint8_t mode;
        bool allowed;
        int reason;
    };
    const Case cases[] = {{"an army of units", 0, false, 4}, {"the envoy's journey party", 1, true, -1}};
    CGunzei& party = world.Game().gunzeis[7];
    for (const Case& c : cases) {
        party.id = 7;
        party.leaderId = W::kXun;
        // The two cases differ in the mode alone: 0 is an army of units and bars goodwill, 1 is a
        // journey party and does not.
        party.mode = c.mode;
        party.placeIndex = W::kXinye;
        int reason = -1;
        EXPECT_EQ(CanProposeShinzen(&reason, W::kWei, W::kShu, W::kXun, false), c.allowed) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
    }
    // The party slot and the road map are given up at the end, so that neither reaches a later
    // test.
    party.Clear();
    ClearRoadGraph();
}

}  // namespace
}  // namespace zorel::test
