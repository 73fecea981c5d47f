// A sortie against the road graph: armies bound for a city (the threat to it, the third forces
// that stop a call for support, the strength already on the way), the road that needs warships,
// and the sources kept against an army.
#include <gtest/gtest.h>

#include <vector>

#include "data/game.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_ref.h"
#include "rules/army_command.h"
#include "rules/city_front.h"
#include "rules/city_threat.h"
#include "rules/diplomacy_records.h"
#include "rules/force_support_need.h"
#include "rules/player.h"
#include "rules/sortie_deputies.h"
#include "rules/sortie_planning.h"
#include "tests/rules/city_links.h"
#include "tests/rules/test_world.h"
#include "tests/support/road_graph_fixture.h"

namespace zorel::test {
namespace {

using W = World;

// Xuchang (0) and Xinye (3) joined by three roads: through a water point of kind 3, through one
// of kind 4, and through place 400 of the far range; Puyang (2) and Chenliu (1) by a plain road.
// Towns 60 (of Xuchang) and 61 (of Xinye) lie beside them: a computer army is bound for a city
// when its goal is a place of the city's area. Roads run from target node to target node: a road that ends at a plain point is a dead end and
// gives no link, so no route passes it.
constexpr const char* kRoads =
    "target 0 0 0\ntarget 1 0 10000\ntarget 2 0 -10000\ntarget 3 20000 0\ntarget 400 10000 8000\n"
    "target 60 -3000 0\ntarget 61 23000 0\nroad 60 0\nroad 3 61\n"
    "point s 10000 0 kind=3\npoint t 10000 -3000 kind=4\npoint p 0 5000\n"
    "road 0 s 3\nroad 2 t 3\nroad 1 400\nroad 400 3\nroad 1 p 0\n"
    "city 0 0\ncity 1 1\ncity 2 2\ncity 3 3\ncity 60 0\ncity 61 3\n";
constexpr int kThird = 2;
constexpr int kThirdRuler = 60;

class SortieThreatTest : public RulesWorldTest {
protected:
    void SetUp() override {
        RulesWorldTest::SetUp();
        ASSERT_TRUE(LoadRoadGraph(kRoads));
        world.Game().state.option[0] = 2;
    }
    void TearDown() override {
        ClearRoadGraph();
        RulesWorldTest::TearDown();
    }
    // The town node in the city's area.
    static STargetRef CityTarget(int cityId) { return STargetRef::Node(GetNode(cityId == W::kXinye ? 61 : 60)); }
    STargetRef CityRef(int cityId) {
        STargetRef ref;
        ref.SetCity(&world.City(cityId));
        return ref;
    }
    // A computer army of the leader's force whose goal is the city.
    CGunzei& BoundFor(int armyId, int leaderId, int cityId, int troops = 1000) {
        CGunzei& army = world.AddArmy(armyId, leaderId, troops);
        army.target = CityTarget(cityId);
        return army;
    }
    void AddThirdForce() {
        world.AddForce(kThird);
        world.AddCorps(3, kThird);
        world.AddCity(5, 3);
        world.AddServing(kThirdRuler, 3, 5);
        world.MakeRuler(kThird, kThirdRuler);
    }
};

TEST_F(SortieThreatTest, AnArmyBoundForTheCityThreatensIt) {
    const CCity* xinye = &world.City(W::kXinye);
    EXPECT_FALSE(IsCityThreatenedByForce(xinye, &world.Force(W::kWei)));
    BoundFor(1, W::kXiahou, W::kXinye);
    EXPECT_TRUE(IsCityThreatenedByForce(xinye, &world.Force(W::kWei)));
    EXPECT_FALSE(IsCityThreatenedByForce(&world.City(W::kXuchang), &world.Force(W::kShu))) << "Shu has no army out";
    world.Game().gunzeis[1].target = CityTarget(W::kXuchang);
    EXPECT_FALSE(IsCityThreatenedByForce(xinye, &world.Force(W::kWei))) << "bound elsewhere";
}

// Armies the player commands, away from the city's towns and gates, threaten it once their
// soldiers are half the city's: exactly half does.
TEST_F(SortieThreatTest, ThePlayersArmiesThreatenACityWithHalfItsSoldiers) {
    world.SetPlayer(W::kCao);
    CCity& xinye = world.City(W::kXinye);
    xinye.heiJinkou = 2000;
    for (const int troops : {1000, 999}) {
        SCOPED_TRACE(troops);
        CGunzei& army = world.AddArmy(1, W::kXiahou, troops);
        army.playerFlag = 1;
        ASSERT_TRUE(IsGunzeiPlayerControlled(1, false, false)) << "the player commands the army";
        std::vector<CGunzei*> armies{&army};
        EXPECT_EQ(IsCityThreatened(&xinye, &armies), troops * 2 >= 2000);
        army.Clear();
        world.Game().butais[1].Clear();
    }
}

TEST_F(SortieThreatTest, AnArmyOfAForceSupportingItCounts) {
    AddThirdForce();
    BoundFor(1, kThirdRuler, W::kXinye);
    const CCity* xinye = &world.City(W::kXinye);
    EXPECT_FALSE(IsCityThreatenedByForce(xinye, &world.Force(W::kWei)));
    SetYouseiPartner(world.Force(kThird), W::kWei);
    SetYouseiFirstTarget(world.Force(kThird), W::kXinye);
    EXPECT_TRUE(IsCityThreatenedByForce(xinye, &world.Force(W::kWei)));
    SetYouseiFirstTarget(world.Force(kThird), W::kChenliu);
    EXPECT_FALSE(IsCityThreatenedByForce(xinye, &world.Force(W::kWei))) << "support against another city";
}

TEST_F(SortieThreatTest, ThirdForceOnTheWayOrStrengthEnoughNeedsNoSupport) {
    AddThirdForce();  // adding a city rebuilds the city lists: link afterwards
    LinkCities(world.City(W::kPuyang), world.City(W::kXinye));
    CForce* wei = &world.Force(W::kWei);
    const CCity* xinye = &world.City(W::kXinye);
    ASSERT_TRUE(NeedsSupportAgainstCity(wei, xinye, false));
    BoundFor(1, kThirdRuler, W::kXinye);
    EXPECT_FALSE(NeedsSupportAgainstCity(wei, xinye, false)) << "a third force marches on it";
    world.Force(W::kShu).diploValue2[kThird] = 4;
    EXPECT_TRUE(NeedsSupportAgainstCity(wei, xinye, false)) << "at truce with the owner: no third force";
    world.Force(W::kShu).diploValue2[kThird] = 0;
    SetYouseiFirstTarget(*wei, W::kXinye);
    EXPECT_TRUE(NeedsSupportAgainstCity(wei, xinye, false)) << "the support pact's city";
    SetYouseiFirstTarget(*wei, 0xFF);
    world.Game().gunzeis[1].target = CityTarget(W::kXuchang);

    BoundFor(2, W::kXiahou, W::kXinye, 30000);
    EXPECT_FALSE(NeedsSupportAgainstCity(wei, xinye, false)) << "its own army is strong enough";
}

TEST_F(SortieThreatTest, WarshipsWhenTheRoadCrossesWaterOrTheFarRange) {
    const struct {
        int from, to, mode;
        bool expected;
    } cases[] = {
        {W::kXuchang, W::kXinye, 0, true},   // the kind-3 point
        {W::kXuchang, W::kXinye, 1, true},
        {W::kPuyang, W::kXinye, 0, true},    // the kind-4 point
        {W::kChenliu, W::kXinye, 0, true},   // place 400
        {W::kChenliu, W::kXuchang, 0, false},  // a plain point
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SortieRouteUsesSpecialNodes(&world.City(c.from), CityRef(c.to), c.mode), c.expected)
            << c.from << " to " << c.to << " mode " << c.mode;
    }
    EXPECT_FALSE(SortieRouteUsesSpecialNodes(&world.City(W::kLuoyang), CityRef(W::kXinye), 0)) << "no node, no road";
}

TEST_F(SortieThreatTest, AgainstAnArmyOf5000TheSourcesThatBringItAreKept) {
    // Three cities of Wei off the road graph (so no distance tells them apart), three officers
    // each; the player's officer commands, so each brings all it may spare.
    world.SetPlayer(W::kCao);
    const struct {
        int city, soldiers;
    } sources[] = {{6, 2000}, {7, 2500}, {8, 3000}};
    std::vector<SAttackCandidate> list;
    int officer = 60;
    for (const auto& s : sources) {
        world.AddCity(s.city, W::kWeiMain);
        for (int n = 0; n < 3; ++n) world.AddServing(officer++, W::kWeiMain, s.city);
        world.City(s.city).heiJinkou = s.soldiers;
        world.City(s.city).hyourou = 1000000;
        ASSERT_EQ(GetCitySortieTroops(&world.City(s.city), nullptr, W::kCao, false, -1), s.soldiers) << s.city;
        list.push_back({&world.City(s.city), W::kCao});
    }
    world.AddArmy(7, W::kZhang, 5000);
    CGunzeiFunc* army = world.LaunchArmy(7, 20000, 0);
    ASSERT_NE(army, nullptr);
    const STargetRef target = STargetRef::Army(army);
    ASSERT_EQ(target.GetCity(), &world.City(W::kXinye));
    EXPECT_EQ(SelectSortieSources(&list, target, true), 2);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].city, &world.City(8));
    EXPECT_EQ(list[1].city, &world.City(7));
}

}  // namespace
}  // namespace zorel::test
