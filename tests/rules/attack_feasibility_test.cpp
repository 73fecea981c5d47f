// Attack feasibility without a road map: the reach over the city graph, the tests that come
// before the route (the soldiers they store show how far they got), and the strength an attack
// needs against a city's threat value.
#include <gtest/gtest.h>

#include <vector>

#include "march/target_func.h"
#include "march/target_ref.h"
#include "rules/attack_feasibility.h"
#include "rules/command_state.h"
#include "rules/force_members.h"
#include "rules/provisional_city_rules.h"
#include "rules/city_front.h"
#include "rules/force_judgements.h"
#include "tests/rules/city_links.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

// The checks below go through three calls: SpreadFriendlyCityReach for the city graph,
// CanCityAttackCity for one source city, and the strength functions for a group of sources.
// CanCityAttackCity writes the orderer and the soldiers through pointers even when it returns
// false, so several tests read those values and ignore the result.
class AttackFeasibilityTest : public RulesWorldTest {
protected:
    void Link(int a, int b) { LinkCities(world.City(a), world.City(b)); }
    CForce* Wei() { return &world.Force(W::kWei); }
    // Spreads from one start city with Wei as the moving force. The ids are collected in ascending
    // order, so an expected list must be written in that order too. City 5 comes last in the
    // longer list below because the named cities have lower ids.
    std::vector<int> Reached(int start) {
        std::vector<std::uint8_t> reach;
        SpreadFriendlyCityReach(&reach, {&world.City(start)}, W::kWei);
        // The vector goes in empty, so its 60 entries, one per city id, come from the call itself.
        EXPECT_EQ(reach.size(), 60u);
        std::vector<int> ids;
        for (int n = 0; n < static_cast<int>(reach.size()); ++n)
            if (reach[static_cast<std::size_t>(n)] != 0) ids.push_back(n);
        return ids;
    }
};

// A blocking city is itself marked as reached, but the spread does not go on from it. Xinye and
// Luoyang are therefore in the first result, while 5 and 6 behind them are not. The truce opens
// the way through Xinye to 5, and city 6 stays out because Luoyang has no owner to have a truce
// with.
TEST_F(AttackFeasibilityTest, ReachStopsAtTheFirstHostileOrUnownedCity) {
    // Xuchang - Chenliu - Xinye (Shu) - city 5 (Shu); Xuchang - Puyang - Luoyang (unowned) - city 6.
    world.AddCity(5, W::kShuMain);
    world.AddCity(6, W::kShuMain);
    Link(W::kXuchang, W::kChenliu);
    Link(W::kChenliu, W::kXinye);
    Link(W::kXinye, 5);
    Link(W::kXuchang, W::kPuyang);
    Link(W::kPuyang, W::kLuoyang);
    Link(W::kLuoyang, 6);
    EXPECT_EQ(Reached(W::kXuchang), (std::vector<int>{W::kXuchang, W::kChenliu, W::kPuyang, W::kXinye, W::kLuoyang}));
    world.Force(W::kWei).diploValue2[W::kShu] = 4;  // a truce: Shu's cities are passed
    EXPECT_EQ(Reached(W::kXuchang), (std::vector<int>{W::kXuchang, W::kChenliu, W::kPuyang, W::kXinye, W::kLuoyang, 5}));

    // With no start city nothing spreads, and the mark at 40 survives. The call adds to the vector
    // it is given, so a caller who wants a fresh result must pass an empty one, as Reached does.
    std::vector<std::uint8_t> reach(60, 0);
    reach[40] = 1;
    SpreadFriendlyCityReach(&reach, {}, W::kWei);
    EXPECT_EQ(reach[40], 1) << "entries already there stay";
}

TEST_F(AttackFeasibilityTest, CityAttackRefusesTheSameCityAndAnotherForcesSource) {
    world.City(W::kXuchang).heiJinkou = 20000;
    world.City(W::kXuchang).hyourou = 100000;
    // The start value -5 makes the write visible: the refused call must still store 0.
    int orderer = TestWorld::kNone, soldiers = -5;
    EXPECT_FALSE(CanCityAttackCity(&world.City(W::kXuchang), false, &orderer, &soldiers, nullptr, &world.City(W::kXuchang), Wei()));
    EXPECT_EQ(soldiers, 0);
    // Xinye belongs to Shu, so it cannot be the source of an attack by Wei. The two calls after
    // this one pass a null target and a null force, and both are refused.
    EXPECT_FALSE(CanCityAttackCity(&world.City(W::kXinye), false, &orderer, &soldiers, nullptr, &world.City(W::kXuchang), Wei()));
    EXPECT_FALSE(CanCityAttackCity(&world.City(W::kXuchang), false, &orderer, &soldiers, nullptr, nullptr, Wei()));
    EXPECT_FALSE(CanCityAttackCity(&world.City(W::kXuchang), false, &orderer, &soldiers, nullptr, &world.City(W::kXinye), nullptr));
}

TEST_F(AttackFeasibilityTest, BesideAHostileCityTwoOfficersAreNeeded) {
    // Puyang holds Xiahou and Dian; Shu's Xinye beside it.
    world.City(W::kPuyang).heiJinkou = 20000;
    world.City(W::kPuyang).hyourou = 100000;
    const CCity* target = &world.City(W::kLuoyang);
    // Hands in a commander, so the choice of an orderer plays no part, and returns the soldiers
    // instead of the result. They start at 0, so a positive number means that the officer test was
    // passed, whatever the later tests decide.
    auto soldiersFor = [&](int commander) {
        int orderer = commander, soldiers = 0;
        (void)CanCityAttackCity(&world.City(W::kPuyang), false, &orderer, &soldiers, nullptr, target, Wei());
        return soldiers;
    };
    EXPECT_GT(soldiersFor(W::kXiahou), 0) << "two officers, no hostile neighbour";
    Link(W::kPuyang, W::kXinye);
    EXPECT_GT(soldiersFor(W::kXiahou), 0) << "two officers beside a hostile city";
    // The letter takes Dian out of the count, which leaves Xiahou alone in Puyang. The link to
    // Xinye stays, so the next two results differ only by the relation to Shu.
    world.GiveLetter(2160, 52, {W::kDian});  // Dian marches already
    EXPECT_EQ(soldiersFor(W::kXiahou), 0) << "one officer beside a hostile city";
    world.Force(W::kWei).diploValue1[W::kShu] = 5;
    EXPECT_GT(soldiersFor(W::kXiahou), 0) << "one officer, the neighbour an ally";
}

TEST_F(AttackFeasibilityTest, TheOrdererIsTheRulerOutsideThePlayersForce) {
    world.City(W::kChenliu).heiJinkou = 20000;
    world.City(W::kChenliu).hyourou = 100000;
    int orderer = TestWorld::kNone, soldiers = 0;
    (void)CanCityAttackCity(&world.City(W::kChenliu), false, &orderer, &soldiers, nullptr, &world.City(W::kXinye), Wei());
    EXPECT_EQ(orderer, W::kCao);
    world.SetPlayer(W::kCao);
    orderer = TestWorld::kNone;
    // Chenliu and Xinye are not linked yet. With the player as ruler the call fails before it
    // names anyone, whereas the same unlinked pair got Cao as orderer while there was no player.
    EXPECT_FALSE(CanCityAttackCity(&world.City(W::kChenliu), false, &orderer, &soldiers, nullptr, &world.City(W::kXinye), Wei()));
    EXPECT_EQ(orderer, TestWorld::kNone) << "the player rules and Xinye is out of reach";
    Link(W::kChenliu, W::kXinye);
    orderer = TestWorld::kNone;
    (void)CanCityAttackCity(&world.City(W::kChenliu), false, &orderer, &soldiers, nullptr, &world.City(W::kXinye), Wei());
    EXPECT_EQ(orderer, W::kCaoRen) << "the governor of a city of the ruler's own corps";
    world.SetPlayer(W::kCaoRen);
    orderer = W::kCaoRen;
    // The calls above share this variable, so it is cleared to make sure that the positive number
    // below comes from this call.
    soldiers = 0;
    (void)CanCityAttackCity(&world.City(W::kChenliu), false, &orderer, &soldiers, nullptr, &world.City(W::kXinye), Wei());
    EXPECT_EQ(orderer, W::kCaoRen) << "a caller's officer stays, the player's too";
    EXPECT_GT(soldiers, 0);
}

TEST_F(AttackFeasibilityTest, StrengthNeededAgainstThePlayersCityByOption) {
    world.City(W::kXuchang).heiJinkou = 60000;
    world.City(W::kXuchang).hyourou = 1000000;
    CCity* target = &world.City(W::kXinye);
    const std::vector<SAttackCandidate> candidates{{&world.City(W::kXuchang), W::kCao}};
    const int strength = GetAttackStrengthOnCity(Wei(), target, &candidates, 0);
    // The largest percentage below is 200, and half of a strength above 6000 is still at least
    // 3000. This keeps the minimum of 3000 from deciding any of the three cases.
    ASSERT_GT(strength, 6000);
    world.SetPlayer(W::kLiu);  // the garrison of the player's city counts whole
    const struct {
        int option, pct;
    } cases[] = {{0, 100}, {1, 150}, {2, 200}};
    for (const auto& c : cases) {
        world.Game().state.option[0] = static_cast<std::uint8_t>(c.option);
        // Sets the garrison to the highest full hundred that the attack can still beat. With a
        // strength of 10000, option 1 gives 6666, cut to 6600, which needs 9900 and passes, while
        // 6700 needs 10050 and fails. Option 0 gives 10000, so an attack exactly as strong as
        // needed must pass. The strength was read once before the loop and must not be taken again
        // here.
        target->heiJinkou = strength * 100 / c.pct / 100 * 100;
        ASSERT_EQ(GetCityThreatValue(target, true), GetCityDefenceStrength(target, true));
        EXPECT_TRUE(IsAttackStrongEnough(Wei(), target, &candidates, true)) << c.option;
        target->heiJinkou += 100;
        EXPECT_FALSE(IsAttackStrongEnough(Wei(), target, &candidates, true)) << c.option;
    }
    world.Game().state.option[0] = 0;
    target->heiJinkou = 1000;
    EXPECT_TRUE(IsAttackStrongEnough(Wei(), target, &candidates, true));
    // A null candidate list brings no strength, so even a garrison of 1000 holds.
    EXPECT_FALSE(IsAttackStrongEnough(Wei(), target, nullptr, true)) << "3000 at the least";
    world.SetPlayer(TestWorld::kNone);
    target->heiJinkou = 200000;
    EXPECT_EQ(GetCityThreatValue(target, true), GetCityDefenceStrength(target, true));
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

// The orderer stages on small variations of the standard scenario: Wei (ruler Cao, first key
// retainer Xun) attacks Shu's Xinye, which borders Chenliu and Puyang.
class OrdererStagesTest : public AttackFeasibilityTest {
protected:
    // The base SetUp has to come first, because the links, garrisons and lists are changes to the
    // world it prepares. Both border cities are linked to Xinye, so an attack from them is not
    // refused for want of reach.
    void SetUp() override {
        AttackFeasibilityTest::SetUp();
        Link(W::kChenliu, W::kXinye);
        Link(W::kPuyang, W::kXinye);
        for (const int c : {W::kXuchang, W::kChenliu, W::kPuyang}) {
            world.City(c).heiJinkou = 20000;
            world.City(c).hyourou = 100000;
        }
        // The lists a loaded game rebuilds: the force's corps and each corps' cities.
        RebuildForceGundanList(&world.Force(W::kWei));
        for (const int g : {W::kWeiMain, W::kWeiEast}) RebuildGundanCityList(&world.Corps(g));
    }
    // The parameter is auto because force, corps and city records carry the same two policy
    // fields. A kind of 0 means no order, so the target written beside it has no effect.
    static void NameCity(auto& record, int kind, int target) {
        record.policyKind = static_cast<std::uint8_t>(kind);
        record.policyTarget = {target, -1, -1, -1, -1};
    }
    // Returns whom the stages picked, or the given officer. The result of the call is dropped,
    // since an orderer can be stored although a later test refuses the attack.
    int Orderer(int source, int given = TestWorld::kNone) {
        int orderer = given, soldiers = 0;
        const STargetRef target = STargetRef::Place(GetPlaceFunc(W::kXinye));
        (void)CanForceAttackFromCity(Wei(), target, &world.City(source), &soldiers, &orderer);
        return orderer;
    }
};

// An order of kind 4 against Shu counts for Xinye because Shu holds that city. In the two rows
// with a corps order, the order belongs to Xiahou's corps, yet it also stops the key retainer from
// ordering out of Xuchang, which gets nobody, while Puyang gets Xiahou. In the last two rows the
// wait day holds back the governor alone: on day 10 a wait until 50 falls through to the ruler
// Cao, and a wait until 5 leaves the order to Cao Ren.
TEST_F(OrdererStagesTest, EachStageByTheCouncilOrdersOfThePlayersSide) {
    const int none = TestWorld::kNone;
    const struct Case {
        const char* what;
        int player;
        int forceOrder;          // 0 none, 1 names Xinye, 4 names Shu
        int eastCorpsOrder;      // the order of Xiahou's corps, the same way
        bool chenliuOrder;       // Chenliu's city order names Xinye
        int waitB;               // wait day B (the day is 10)
        int source;
        int orderer;
    } cases[] = {
        {"no player: the ruler", none, 0, 0, false, 0, W::kChenliu, W::kCao},
        {"the player rules, no order", W::kCao, 0, 0, false, 0, W::kChenliu, none},
        {"a force order: key retainer 1", W::kCao, 1, 0, false, 0, W::kXuchang, W::kXun},
        {"a force order against Shu", W::kCao, 4, 0, false, 0, W::kXuchang, W::kXun},
        {"a corps order blocks stage 2", W::kCao, 1, 4, false, 0, W::kXuchang, none},
        {"the corps leader of the source", W::kCao, 1, 4, false, 0, W::kPuyang, W::kXiahou},
        {"the governor of the source", W::kCao, 0, 0, true, 0, W::kChenliu, W::kCaoRen},
        {"the city order is the source's only", W::kCao, 0, 0, true, 0, W::kXuchang, none},
        {"the player keeps the ruler out", W::kXun, 0, 0, false, 50, W::kChenliu, none},
        {"until wait day B", W::kXun, 0, 0, false, 5, W::kChenliu, W::kCao},
        {"the governor's retainer waits too", W::kLi, 0, 0, true, 50, W::kChenliu, W::kCao},
        {"and then the governor orders", W::kLi, 0, 0, true, 5, W::kChenliu, W::kCaoRen},
    };
    // All rows run in one world, so each pass writes the player, the day, both waits and all three
    // orders again. A setting left out here would leak from one row into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.SetPlayer(c.player);
        world.SetDay(10);
        SetPlayerCommandWaitDay(0, 0);
        SetPlayerCommandWaitDay(5, c.waitB);
        NameCity(world.Force(W::kWei), c.forceOrder, c.forceOrder == 4 ? W::kShu : W::kXinye);
        NameCity(world.Corps(W::kWeiEast), c.eastCorpsOrder, c.eastCorpsOrder == 4 ? W::kShu : W::kXinye);
        NameCity(world.City(W::kChenliu), c.chenliuOrder ? 1 : 0, W::kXinye);
        EXPECT_EQ(Orderer(c.source), c.orderer);
    }
    world.SetPlayer(W::kCao);
    EXPECT_EQ(Orderer(W::kChenliu, W::kCao), W::kCao) << "a caller's officer skips the stages, the player's too";
}

TEST_F(OrdererStagesTest, UnitsInTheFieldVetoTheAttack) {
    int orderer = W::kCao, soldiers = 0;
    const STargetRef target = STargetRef::Place(GetPlaceFunc(W::kXinye));
    (void)CanForceAttackFromCity(Wei(), target, &world.City(W::kXuchang), &soldiers, &orderer);
    EXPECT_GT(soldiers, 0);
    // One unit that belongs to Xuchang and stands in an army is enough for the veto. The orderer
    // was given above, so the stages cannot be the cause of the refusal.
    CButai& unit = world.Game().butais[500];
    unit.gunzeiId = 7;
    unit.cityId = W::kXuchang;
    soldiers = 0;
    EXPECT_FALSE(CanForceAttackFromCity(Wei(), target, &world.City(W::kXuchang), &soldiers, &orderer));
    EXPECT_EQ(soldiers, 0) << "refused before the soldiers are counted";
    // Lifts the veto, so that the two refusals below come from the foreign source city and from
    // the empty target.
    unit.gunzeiId = -1;
    EXPECT_FALSE(CanForceAttackFromCity(Wei(), target, &world.City(W::kXinye), &soldiers, &orderer)) << "not Wei's city";
    EXPECT_FALSE(CanForceAttackFromCity(Wei(), STargetRef(), &world.City(W::kXuchang), &soldiers, &orderer));
}

}  // namespace
}  // namespace zorel::test
