// The military handlers against hostile armies on a small road map: Xuchang (0) between Chenliu
// (1), Puyang (2) and Luoyang (4); Puyang between Xuchang, Xinye (3) and its town (62). The
// relief of a threatened city, its road guards and sally, the guard return of an army fighting
// for it and the recall of armies gathering at a city.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "command/force_ai.h"
#include "command/force_ai_military_rules.h"
#include "data/gunzei.h"
#include "data/ninmujou.h"
#include "march/army_launch.h"
#include "march/gunzei_fields.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "rules/city_front.h"
#include "rules/city_lists.h"
#include "rules/city_threat.h"
#include "rules/bushou_getters.h"
#include "rules/diplomacy_checks.h"
#include "rules/diplomacy_records.h"
#include "rules/force_judgements.h"
#include "rules/gunzei_rules.h"
#include "stage/routes/map_routes.h"
#include "march/target_func.h"
#include "tests/command/force_ai_fixture.h"
#include "tests/rules/city_links.h"
#include "tests/support/road_graph_fixture.h"

namespace zorel::test {
namespace {

using W = World;

std::string FieldRoads() {
    return RoadMapSource({{0, {10000, 10000}}, {1, {4000, 10000}}, {2, {10000, 16000}}, {3, {18000, 16000}},
                          {4, {10000, 4000}}, {62, {10000, 20000}}},
                         {{1, 0}, {0, 2}, {2, 3}, {0, 4}, {2, 62}}, [](int n) { return n == 62 ? 2 : 65535; });
}

class ForceAiFieldTest : public ForceAiHandlerTest {
protected:
    void SetUp() override {
        ForceAiHandlerTest::SetUp();
        ASSERT_TRUE(LoadRoadGraph(FieldRoads()));
        for (const int c : {W::kXuchang, W::kChenliu, W::kPuyang}) {
            world.City(c).heiJinkou = 20000;
            world.City(c).hyourou = 200000;
            world.City(c).kin = 100000;
        }
        world.Game().state.option[0] = 2;
        world.Game().towns[2].id = 2;
        world.Game().towns[2].cityId = W::kPuyang;
        world.Game().towns[2].scenarioCityId[0] = W::kPuyang;
        RebuildCityNodeLists();
    }
    void TearDown() override {
        ClearRoadGraph();
        ForceAiHandlerTest::TearDown();
    }
    // Shu's army 900 under Zhang, on the road between Xinye and Puyang, bound for Puyang's town.
    CGunzeiFunc* Attack(int city, int troops) {
        CGunzei& army = world.AddArmy(900, W::kZhang, troops);
        army.target = STargetRef::Node(GetNode(62));
        CGunzeiFunc* func = LaunchGunzeiToward(&army, 14000, 16000, army.target);
        EXPECT_NE(func, nullptr);
        EXPECT_GT(GetCityThreatLevel(&world.City(city), nullptr), 0);
        return func;
    }
    // The armies of Wei formed.
    int WeiArmies() {
        int n = 0;
        for (const CGunzei& a : world.Game().gunzeis)
            if (a.IsValid() && GetGunzeiForceId(&a) == W::kWei) ++n;
        return n;
    }
};

// Relief: Shu's army of the troops bound for Puyang's town, one road from Puyang.
class ReliefGarrisonTest : public ForceAiFieldTest, public ::testing::WithParamInterface<std::tuple<int, int, int>> {};

TEST_P(ReliefGarrisonTest, AGarrisonOfOnePointTwoTimesTheAttackersGetsNoHelp) {
    const auto [attackers, garrison, relief] = GetParam();
    (void)Attack(W::kPuyang, attackers);
    world.City(W::kPuyang).heiJinkou = garrison;
    ASSERT_EQ(GetCityDefenceStrength(&world.City(W::kPuyang), false), garrison);
    Run(&CForceAi::PlanSortie);
    EXPECT_EQ(WeiArmies(), relief);
}

INSTANTIATE_TEST_SUITE_P(Garrisons, ReliefGarrisonTest,
                         ::testing::Values(std::make_tuple(1000, 1200, 0),    // 1200 - 1200: no excess
                                           std::make_tuple(1001, 1200, 1)));  // 1201 - 1200: one relief army

// Puyang is also the city Wei defends for Shu: it stands twice among the threatened cities and is
// relieved once.
TEST_F(ForceAiFieldTest, ADefendedCityListedTwiceIsReliefedOnce) {
    SetYouseiPartner(world.Force(W::kWei), W::kShu);
    SetYouseiSecondTarget(world.Force(W::kWei), W::kPuyang);
    ASSERT_EQ(GetDefendedCityId(world.Force(W::kWei)), W::kPuyang);
    (void)Attack(W::kPuyang, 10000);
    world.City(W::kPuyang).heiJinkou = 1200;
    Run(&CForceAi::PlanSortie);
    EXPECT_EQ(WeiArmies(), 1);
}

// The guard return: Dian of Puyang guards it (mission 3) while his army fights elsewhere and
// Puyang's place is under siege (threat level 5).
class GuardInBattleTest : public ForceAiFieldTest, public ::testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(GuardInBattleTest, AGuardInThePlayersBattleIsNeverWithdrawnForItsCity) {
    const auto [playerFights, code] = GetParam();
    CGunzeiFunc* enemy = Attack(W::kPuyang, 1000);
    CGunzei& guard = world.AddArmy(5, W::kDian, 3000);
    guard.stateCode = 3;
    guard.target.SetCity(&world.City(W::kPuyang));
    CGunzeiFunc* func = LaunchGunzeiToward(&guard, 10000, 10000, STargetRef::Node(GetNode(W::kXuchang)));
    ASSERT_NE(func, nullptr);
    func->flags |= gunzei_flag::kLocked;
    GetPlaceFunc(W::kPuyang)->flags |= 0x2;
    ASSERT_EQ(GetCityThreatLevel(&world.City(W::kPuyang), nullptr), 5);
    world.AddBattle(0, {5}, {900}, W::kXuchang);
    if (playerFights) world.SetPlayer(W::kZhang);
    EXPECT_EQ(GetGuardReturnCode(&guard), code);
    GetPlaceFunc(W::kPuyang)->flags &= ~0x3u;
    (void)enemy;
}

INSTANTIATE_TEST_SUITE_P(Battles, GuardInBattleTest,
                         ::testing::Values(std::make_tuple(true, -1), std::make_tuple(false, 0)));

// The recall: two armies of Wei moving to Xuchang (mission 4), one there and one at the given
// place, come home only once both stand on its node.
class GatheringTest : public ForceAiFieldTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(GatheringTest, MovingArmiesAreRecalledOnlyOnceEveryOneReachedTheirNode) {
    const auto [z, code] = GetParam();
    auto moving = [&](int id, int leader, int at) {
        CGunzei& army = world.AddArmy(id, leader, 3000);
        world.Game().butais[static_cast<std::size_t>(id)].counter = 100;
        EXPECT_NE(LaunchGunzeiToward(&army, 10000, at, STargetRef::Node(GetNode(W::kXuchang))), nullptr);
        army.stateCode = 4;
        army.target.SetCity(&world.City(W::kXuchang));
        return &army;
    };
    CGunzei* there = moving(5, W::kDian, 10000);
    CGunzei* other = moving(6, W::kLi, z);
    ASSERT_TRUE(IsArmyAtPlace(5, W::kXuchang));
    EXPECT_EQ(GetRecallCode(*there, W::kWei), code);
    EXPECT_EQ(GetRecallCode(*other, W::kWei), code);
}

INSTANTIATE_TEST_SUITE_P(Places, GatheringTest,
                         ::testing::Values(std::make_tuple(16000, -1),  // the other still at Puyang: both wait
                                           std::make_tuple(10000, 1)));  // both there: home


// The road guards of Puyang while Shu's army comes: without a guard army in the city a guard
// sortie goes to each node that guards it (here the town); a city under siege (level 5) is left
// to its sally.
class GuardLevelTest : public ForceAiFieldTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GuardLevelTest, AThreatenedCityWithoutGuardArmiesSendsAGuardSortiePerNode) {
    const bool siege = GetParam();
    (void)Attack(W::kPuyang, 3000);
    if (siege) GetPlaceFunc(W::kPuyang)->flags |= 0x2;
    ASSERT_EQ(GetCityThreatLevel(&world.City(W::kPuyang), nullptr), siege ? 5 : 4);
    std::vector<int> nodes;
    ListCityGuardNodes(&world.City(W::kPuyang), &nodes);
    int guarding = 0;
    for (const int m : nodes) guarding += IsCityInterceptPlace(&world.City(W::kPuyang), m, false, nullptr) ? 1 : 0;
    ASSERT_GE(guarding, 1);
    Run(&CForceAi::PlanSortieB);
    EXPECT_EQ(WeiArmies(), siege ? 0 : guarding);
    for (const CGunzei& a : world.Game().gunzeis)
        if (a.IsValid() && GetGunzeiForceId(&a) == W::kWei) {
            EXPECT_EQ(GunzeiTargetPlace(a), 62) << "bound for the town that guards Puyang";
        }
    GetPlaceFunc(W::kPuyang)->flags &= ~0x3u;
}

INSTANTIATE_TEST_SUITE_P(Levels, GuardLevelTest, ::testing::Bool());

// The sally of Puyang under siege needs 3000 soldiers it may send.
class SallyTest : public ForceAiFieldTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(SallyTest, ASallyNeedsThreeThousandSoldiers) {
    const auto [soldiers, sallies] = GetParam();
    (void)Attack(W::kPuyang, 3000);
    GetPlaceFunc(W::kPuyang)->flags |= 0x2;
    world.City(W::kPuyang).heiJinkou = soldiers;
    Run(&CForceAi::PlanSortieC);
    EXPECT_EQ(WeiArmies(), sallies);
    GetPlaceFunc(W::kPuyang)->flags &= ~0x3u;
}

INSTANTIATE_TEST_SUITE_P(Soldiers, SallyTest, ::testing::Values(std::make_tuple(2999, 0), std::make_tuple(3000, 1)));

// Relief by an army in the field: Wei's army on an attack mission at Xuchang turns to Puyang
// (threat 4) only with food for the march and three days more.
class ReliefProvisionsTest : public ForceAiFieldTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(ReliefProvisionsTest, AnArmyTurnsToRelieveWithFoodForTheRoadAndThreeDays) {
    const auto [spare, turns] = GetParam();
    (void)Attack(W::kPuyang, 10000);
    world.City(W::kPuyang).heiJinkou = 1200;
    for (const int c : {W::kXuchang, W::kChenliu}) world.City(c).heiJinkou = 0;  // no relief from the cities
    world.Game().heikas[0].codeC = 100;  // its march speed
    CGunzei& army = world.AddArmy(5, W::kDian, 3000);
    army.stateCode = 1;
    army.target.SetCity(&world.City(W::kXinye));
    ASSERT_NE(LaunchGunzeiToward(&army, 10000, 10000, army.target), nullptr);
    const int limit = GetForceAttackRouteBound(&world.Force(W::kWei), &world.City(W::kPuyang), nullptr);
    // The score of an army on an attack is its route days + 10, less 10 for Dian's unit from Puyang.
    ASSERT_TRUE(HasGunzeiButaiFromCity(&army, &world.City(W::kPuyang)));
    const int days = GetReliefRouteScore({false, 5, 0}, &world.Force(W::kWei), world.City(W::kPuyang), limit);
    ASSERT_GE(days, 0);
    world.Game().butais[5].counter = static_cast<std::uint8_t>(days + spare);
    ASSERT_EQ(GetGunzeiHyourouDays(&army), days + spare);
    Run(&CForceAi::PlanSortie);
    EXPECT_EQ(army.stateCode, turns ? 4 : 1);
    EXPECT_EQ(army.target.GetCity(), turns ? &world.City(W::kPuyang) : &world.City(W::kXinye));
}

INSTANTIATE_TEST_SUITE_P(Days, ReliefProvisionsTest, ::testing::Values(std::make_tuple(2, false), std::make_tuple(3, true)));

// Reinforcement requests: Wei (difficulty 2, its ruler bold) is allied with Wu of Luoyang and, in
// some cases, with Yan of Xiangyang; Shu's army marches on Puyang.
class ReinforcementRequestTest : public ForceAiFieldTest {
protected:
    static constexpr int kWu = 2;
    static constexpr int kYan = 3;
    static constexpr int kXiangyang = 5;
    void SetUp() override {
        ForceAiFieldTest::SetUp();
        // Luoyang (4) lies beyond Puyang here, and Xiangyang (5) beyond Luoyang.
        ClearRoadGraph();
        ASSERT_TRUE(LoadRoadGraph(RoadMapSource(
            {{0, {10000, 10000}}, {1, {4000, 10000}}, {2, {10000, 16000}}, {3, {18000, 16000}}, {4, {16000, 10000}},
             {5, {16000, 4000}}, {62, {10000, 20000}}},
            {{1, 0}, {0, 2}, {2, 3}, {2, 4}, {4, 5}, {2, 62}}, [](int n) { return n == 62 ? 2 : 65535; })));
        AddAlly(kWu, 3, W::kLuoyang, 34);
        world.SetAgreement(W::kWei, kWu, 6, 0);
        for (const int id : {W::kCao, W::kXun, W::kXiahou, W::kDian, W::kCaoRen, W::kLi, W::kBian})
            SetAbilities(id, 100, 100, 100, 100);
        world.SetDay(600);
        world.Officer(W::kCao).profileCodeE = 1;  // a bold ruler: with difficulty 2, aggression 3
        world.SetPlayer(W::kZhang);
    }
    void AddAlly(int forceId, int corpsId, int cityId, int rulerId) {
        world.AddForce(forceId);
        world.AddCorps(corpsId, forceId);
        world.AddCity(cityId, corpsId);
        world.AddServing(rulerId, corpsId, cityId);
        world.MakeRuler(forceId, rulerId);
        world.MakeGundanLeader(corpsId, rulerId);
        world.MakeTaishu(cityId, rulerId);
        world.City(cityId).heiJinkou = 1000;
        world.City(cityId).hyourou = 200000;
        RebuildCityNodeLists();
    }
    // Wei's requests for reinforcements: the letters of kind 33 its officers carry.
    std::vector<const CNinmujou*> Requests() {
        std::vector<const CNinmujou*> out;
        for (const CBushou& o : world.Game().bushous) {
            const int id = o.GetNinmujouId();
            if (!o.IsValid() || id < 0 || id >= CNinmujou::kCount || GetBushouForceId(&o) != W::kWei) continue;
            const CNinmujou& n = world.Game().ninmujous[static_cast<std::size_t>(id)];
            if (n.letterKind == 33) out.push_back(&n);
        }
        return out;
    }
    std::vector<int> RequestTargets() {
        std::vector<int> out;
        for (const CNinmujou* n : Requests()) out.push_back(n->targetWord[0]);
        return out;
    }
    // The envoy who carries the first request.
    const CBushou* Envoy() {
        for (const CBushou& o : world.Game().bushous) {
            const int id = o.GetNinmujouId();
            if (o.IsValid() && id >= 0 && id < CNinmujou::kCount && GetBushouForceId(&o) == W::kWei &&
                world.Game().ninmujous[static_cast<std::size_t>(id)].letterKind == 33)
                return &o;
        }
        return nullptr;
    }
};

class RequestGarrisonTest : public ReinforcementRequestTest, public ::testing::WithParamInterface<std::tuple<int, int, bool>> {};

TEST_P(RequestGarrisonTest, OnlyAttackersBeyondTheGarrisonAskForHelp) {
    const auto [attackers, garrison, asks] = GetParam();
    (void)Attack(W::kPuyang, attackers);
    world.City(W::kPuyang).heiJinkou = garrison;
    Run(&CForceAi::PlanYousei);
    EXPECT_EQ(RequestTargets(), asks ? std::vector<int>{kWu} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Garrisons, RequestGarrisonTest,
                         ::testing::Values(std::make_tuple(1000, 1200, false),   // 1200 - 1200: no excess
                                           std::make_tuple(1001, 1200, true)));  // 1201 - 1200: Wu is asked

TEST_F(ReinforcementRequestTest, ACityARequestAlreadyNamesIsNotAskedForAgain) {
    (void)Attack(W::kPuyang, 10000);
    world.City(W::kPuyang).heiJinkou = 1200;
    CNinmujou& earlier = world.GiveLetter(40, 33, {W::kRui});
    earlier.targetWord = {kWu, 0, W::kPuyang, -1};
    Run(&CForceAi::PlanYousei);
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests().front(), &earlier);
}

// Yan and Wu stand toward Wei with the favours given; at equal favour the one with more troops
// is asked, then the lower id.
TEST_F(ReinforcementRequestTest, FavourFirstThenTroopsChooseTheAlly) {
    AddAlly(kYan, 4, kXiangyang, 36);
    world.SetAgreement(W::kWei, kYan, 6, 0);
    struct Case {
        const char* what;
        int wuFavour, yanFavour, wuTroops, yanTroops;
        int asked;
    };
    const Case cases[] = {
        {"equal favour, Yan stronger", 2, 2, 1000, 3000, kYan},
        {"equal favour, Wu stronger", 2, 2, 3000, 1000, kWu},
        {"equal favour and troops", 2, 2, 1000, 1000, kWu},
        {"Yan's favour above Wu's troops", 1, 2, 9000, 1000, kYan},
    };
    (void)Attack(W::kPuyang, 10000);
    world.City(W::kPuyang).heiJinkou = 1200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const CNinmujou* n : Requests()) const_cast<CNinmujou*>(n)->Clear();
        for (CBushou& o : world.Game().bushous)
            if (o.IsValid() && GetBushouForceId(&o) == W::kWei) o.ninmujouId = -1;
        world.SetFavourStock(kWu, W::kWei, c.wuFavour);
        world.SetFavourStock(kYan, W::kWei, c.yanFavour);
        world.City(W::kLuoyang).heiJinkou = c.wuTroops;
        world.City(kXiangyang).heiJinkou = c.yanTroops;
        Run(&CForceAi::PlanYousei);
        EXPECT_EQ(RequestTargets(), std::vector<int>{c.asked});
    }
}

// The officers of threatened Puyang are the ablest and the nearest to Wu's ruler in Luoyang;
// those of Xuchang and Chenliu have little ability, yet one of them goes.
TEST_F(ReinforcementRequestTest, AnEnvoyFromAThreatenedCityLosesToAnyFromASafeOne) {
    for (const int id : {W::kCao, W::kXun, W::kCaoRen, W::kLi, W::kBian, W::kPi, W::kQing, W::kRui})
        SetAbilities(id, 1, 1, 1, 1);
    (void)Attack(W::kPuyang, 10000);
    world.City(W::kPuyang).heiJinkou = 1200;
    Run(&CForceAi::PlanYousei);
    const CBushou* envoy = Envoy();
    ASSERT_NE(envoy, nullptr);
    EXPECT_NE(envoy->GetCityId(), W::kPuyang);
}

// Wu stands fully behind the request at no favour: the favour Wei holds with it stays unspent.
TEST_F(ReinforcementRequestTest, AFullSuccessWithoutFavourSpendsNone) {
    world.SetFavourStock(W::kWei, kWu, 5);
    (void)Attack(W::kPuyang, 10000);
    world.City(W::kPuyang).heiJinkou = 1200;
    Run(&CForceAi::PlanYousei);
    ASSERT_EQ(Requests().size(), 1u);
    const CBushou* envoy = Envoy();
    ASSERT_NE(envoy, nullptr);
    ASSERT_GE(ComputeGaikouTerms(nullptr, 33, W::kWei, kWu, 0, envoy->id, -1, W::kPuyang), 4000u);
    EXPECT_EQ(Requests().front()->targetWord[1], 0);
}

}  // namespace
}  // namespace zorel::test
