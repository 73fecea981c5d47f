// Planning an attack from several cities: the order of the source cities, how many are kept,
// how the unit slots of one army are shared, and who commands a city's sortie.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "march/target_ref.h"
#include "rules/city_front.h"
#include "rules/city_lists.h"
#include "rules/force_members.h"
#include "rules/force_relations.h"
#include "rules/sortie_planning.h"
#include "screens/strategy_screen.h"
#include "tests/rules/city_links.h"
#include "tests/support/road_graph_fixture.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

// Cities get soldiers and food, links make neighbours, and the sources are compared by city id. No
// road graph is loaded unless a test does so itself, and then it must clear it again.
class SortiePlanningTest : public RulesWorldTest {
protected:
    void Link(int a, int b) { LinkCities(world.City(a), world.City(b)); }
    void Stock(int cityId, int soldiers, int food) {
        world.City(cityId).heiJinkou = soldiers;
        world.City(cityId).hyourou = food;
    }
    STargetRef CityTarget(int cityId) {
        STargetRef ref;
        ref.SetCity(&world.City(cityId));
        return ref;
    }
    // Every candidate names kCao as its officer, whichever city it comes from, so differences
    // between candidates come from their cities.
    SAttackCandidate From(int cityId) { return {&world.City(cityId), W::kCao}; }
    static std::vector<int> Ids(const std::vector<SAttackCandidate>& list) {
        std::vector<int> ids;
        for (const SAttackCandidate& c : list) ids.push_back(c.city->id);
        return ids;
    }
};

TEST_F(SortiePlanningTest, SourcesOrderedByTargetNeighbourThenSoldiersThenId) {
    // No road graph: every distance score is 0, so the flags and the soldiers decide.
    // Cities 5 and 6 have nobody to lead a unit: no spare soldiers at all.
    world.AddCity(5, W::kWeiMain);
    world.AddCity(6, W::kWeiMain);
    // Puyang has 4000 soldiers against Chenliu's 9000, so its place ahead of Chenliu can come only
    // from this link to the target.
    Link(W::kPuyang, W::kLuoyang);
    Stock(W::kXuchang, 4000, 1000000);
    Stock(W::kChenliu, 9000, 1000000);
    Stock(5, 9000, 1000000);
    Stock(6, 9000, 1000000);
    Stock(W::kPuyang, 4000, 1000000);
    const CCity* target = &world.City(W::kLuoyang);
    ASSERT_GT(GetCitySortieTroops(&world.City(W::kChenliu), target, W::kCao, false, -1),
              GetCitySortieTroops(&world.City(W::kXuchang), target, W::kCao, false, -1));
    // City 5 holds as many soldiers as Chenliu, but with no one to lead them it can spare 0. Its
    // place near the end shows that spare soldiers are ranked, not those in the city.
    ASSERT_EQ(GetCitySortieTroops(&world.City(5), target, W::kCao, false, -1), 0);
    // The list starts out of order, with 6 before 5 and the target last, so the sort has to move
    // entries to pass.
    std::vector<SAttackCandidate> list{From(6),          From(5),         From(W::kXuchang),
                                       From(W::kChenliu), From(W::kPuyang), From(W::kLuoyang)};
    SortSortieSources(&list, CityTarget(W::kLuoyang));
    EXPECT_EQ(Ids(list), (std::vector<int>{W::kLuoyang, W::kPuyang, W::kChenliu, W::kXuchang, 5, 6}))
        << "the target, its neighbour, then more soldiers first and equal soldiers by the lower id";

    const std::vector<SAttackCandidate> before = list;
    SortSortieSources(&list, STargetRef());
    EXPECT_EQ(Ids(list), Ids(before)) << "no target city leaves the list unchanged";
}

TEST_F(SortiePlanningTest, ASourceWithoutARoadComesAfterTheNearerOnes) {
    // Chenliu lies 60000 from Luoyang by road, Xuchang 100000; city 5 has no road at all.
    ASSERT_TRUE(LoadRoadGraph(RoadMapSource({{W::kXuchang, {0, 0}}, {W::kChenliu, {40000, 0}}, {W::kLuoyang, {100000, 0}}},
                                            {{W::kXuchang, W::kLuoyang}, {W::kChenliu, W::kLuoyang}},
                                            [](int) { return 65535; })));
    world.AddCity(5, W::kWeiMain);
    // Equal supplies in all three cities. City 5 has no officers and no road, and it starts first
    // in the list.
    for (const int c : {W::kXuchang, W::kChenliu, 5}) Stock(c, 9000, 1000000);
    std::vector<SAttackCandidate> list{From(5), From(W::kXuchang), From(W::kChenliu)};
    SortSortieSources(&list, CityTarget(W::kLuoyang));
    EXPECT_EQ(Ids(list), (std::vector<int>{W::kChenliu, W::kXuchang, 5})) << "no route is not the shortest one";
    // The graph outlives the test body, and the other tests of this fixture rely on there being
    // none.
    ClearRoadGraph();
}

// The result is the number of sources kept. A single source is kept even without a target city.
TEST_F(SortiePlanningTest, SelectionKeepsOneAndWithoutTheIncrementalFlagAll) {
    Stock(W::kXuchang, 5000, 1000000);
    Stock(W::kChenliu, 5000, 1000000);
    std::vector<SAttackCandidate> one{From(W::kXuchang)};
    EXPECT_EQ(SelectSortieSources(&one, STargetRef(), true), 1);
    std::vector<SAttackCandidate> two{From(W::kChenliu), From(W::kXuchang)};
    // Two sources without a target give 0, yet the list keeps its entries: the next call uses the
    // same list and finds both.
    EXPECT_EQ(SelectSortieSources(&two, STargetRef(), false), 0) << "no target city";
    EXPECT_EQ(SelectSortieSources(&two, CityTarget(W::kXinye), false), 2);
    std::vector<SAttackCandidate> unowned{From(W::kLuoyang), From(W::kXuchang)};
    // Luoyang belongs to nobody and stands first, which is enough to give 0 although Xuchang
    // behind it could send units.
    EXPECT_EQ(SelectSortieSources(&unowned, CityTarget(W::kLuoyang), true), 0) << "the first source has no force";
}

TEST_F(SortiePlanningTest, UnitSharesFollowTheCapacities) {
    // Capacities 1, 4 and 4: Xuchang is short of soldiers, the others are capped by (3 + 9) / 3.
    for (int id = 60; id < 70; ++id) world.AddServing(id, W::kWeiMain, W::kChenliu);
    for (int id = 70; id < 80; ++id) world.AddServing(id, W::kWeiEast, W::kPuyang);
    Stock(W::kXuchang, 3000, 1000000);
    Stock(W::kChenliu, 60000, 1000000);
    Stock(W::kPuyang, 60000, 1000000);
    std::vector<SAttackCandidate> list{From(W::kPuyang), From(W::kChenliu), From(W::kXuchang)};
    std::vector<int> units;
    AllocateSortieUnits(&units, &list, CityTarget(W::kXinye), 0);
    // The shares run parallel to the list, which is reordered from the smallest capacity up:
    // units[0] belongs to Xuchang, now first, and not to Puyang, which was passed first. Callers
    // must read both after the call.
    EXPECT_EQ(units, (std::vector<int>{1, 4, 4}));
    EXPECT_EQ(Ids(list), (std::vector<int>{W::kXuchang, W::kChenliu, W::kPuyang}));

    std::vector<SAttackCandidate> twelve(12, From(W::kXuchang));
    AllocateSortieUnits(&units, &twelve, CityTarget(W::kXinye), 0);
    // Each source gets one unit, even though twelve is more than one army holds; the same rounding
    // gives (12 + 9) / 12 = 1. The old three shares are replaced, not added to.
    EXPECT_EQ(units, std::vector<int>(12, 1));
}

TEST_F(SortiePlanningTest, SortieCommanderByThePlayersPlaceAndHomes) {
    // Xuchang: the ruler kCao at home; Chenliu: governor kCaoRen; Puyang: corps leader kXiahou governs.
    constexpr int kGovernor = -2;
    // The value -2 is a marker of this test for "whoever governs the city". It differs from -1,
    // which is the expected result where nobody commands.
    const struct {
        int player, city, commander;
    } cases[] = {
        {TestWorld::kNone, W::kXuchang, W::kCao},
        {TestWorld::kNone, W::kChenliu, W::kCaoRen},
        {W::kCaoRen, W::kChenliu, W::kCao},       // the player governs: the ruler commands
        {W::kCao, W::kXuchang, kGovernor},  // the ruler is the player: the governor
        {TestWorld::kNone, W::kLuoyang, -1},
    };
    for (const auto& c : cases) {
        world.SetPlayer(c.player);
        // The governor is read from the world after the player is set, so the case does not depend
        // on a fixed officer id.
        const int expected = c.commander == kGovernor ? world.City(c.city).taishuId : c.commander;
        EXPECT_EQ(GetCitySortieCommanderId(&world.City(c.city)), expected) << c.city << " player " << c.player;
    }
    EXPECT_EQ(GetCitySortieCommanderId(nullptr), -1);
}

TEST_F(SortiePlanningTest, ThreatNeedsAHostileCityAndAnArmyBoundForIt) {
    EXPECT_FALSE(IsCityThreatenedByForce(&world.City(W::kChenliu), &world.Force(W::kWei))) << "its own city";
    // Xinye is hostile to Wei, so the missing army alone makes this false; for Chenliu above,
    // ownership does.
    EXPECT_FALSE(IsCityThreatenedByForce(&world.City(W::kXinye), &world.Force(W::kWei))) << "no army on the way";
    EXPECT_FALSE(IsCityThreatenedByForce(nullptr, &world.Force(W::kWei)));
    EXPECT_FALSE(IsCityThreatenedByForce(&world.City(W::kXinye), nullptr));
}

// The tests address the two remaining cities by their place in Others, so a and b follow the
// force's list order. SetGold needs exactly two such cities.
class SupplyConcentrationTest : public SortiePlanningTest {
protected:
    // Wei's three cities in the force's list order, the concentrating city first.
    std::vector<CCity*> Others() {
        std::vector<CCity*> cities;
        ListForceCitiesById(W::kWei, &cities);
        std::erase(cities, &world.City(W::kXuchang));
        return cities;
    }
    void SetGold(int xuchang, int a, int b) {
        const std::vector<CCity*> others = Others();
        world.City(W::kXuchang).kin = xuchang;
        others[0]->kin = a;
        others[1]->kin = b;
    }
};

TEST_F(SupplyConcentrationTest, GoldGoesToTheCityAndTheRestIsSharedInHundreds) {
    const std::vector<CCity*> others = Others();
    // Stops here if the world has another number of cities, since the code below indexes others[0]
    // and others[1].
    ASSERT_EQ(others.size(), 2u);
    const struct {
        int xuchang, a, b;
        int wantXuchang, wantA, wantB;
    } cases[] = {
        {500000, 500000, 500000, 1000000, 250000, 250000},
        {0, 1000000, 50, 1000000, 50, 0},          // share 0; the 50 left go to the first other
        {100, 250, 10, 360, 0, 0},                 // all fits in the city
        {990000, 995000, 1000000, 990000, 995000, 1000000},  // every city is full: the gold stays
    };
    for (const auto& c : cases) {
        SetGold(c.xuchang, c.a, c.b);
        // The other cities have no food, so there is none to bring in and the cases turn on gold
        // alone.
        for (CCity* city : {&world.City(W::kXuchang), others[0], others[1]}) city->hyourou = 0;
        world.City(W::kXuchang).hyourou = 5000;
        ConcentrateSuppliesInCityById(W::kXuchang);
        EXPECT_EQ(world.City(W::kXuchang).kin, c.wantXuchang) << c.xuchang << " " << c.a << " " << c.b;
        EXPECT_EQ(others[0]->kin, c.wantA) << c.xuchang << " " << c.a << " " << c.b;
        EXPECT_EQ(others[1]->kin, c.wantB) << c.xuchang << " " << c.a << " " << c.b;
    }

    // Full gold stays, the food still moves.
    SetGold(990000, 990000, 990000);
    others[0]->hyourou = 7000;
    world.City(W::kXuchang).hyourou = 1000;
    others[1]->hyourou = 0;
    ConcentrateSuppliesInCity(&world.City(W::kXuchang));
    EXPECT_EQ(world.City(W::kXuchang).kin, 990000);
    EXPECT_EQ(world.City(W::kXuchang).hyourou, 8000);
    EXPECT_EQ(others[0]->hyourou, 0);
}

TEST_F(SupplyConcentrationTest, TheCommandGetsTheListWithTheChanges) {
    const std::vector<CCity*> others = Others();
    SetGold(100000, 200000, 300000);
    for (CCity* city : {&world.City(W::kXuchang), others[0], others[1]}) city->hyourou = 3000;
    // The log has to start before the command, or a dialog opened by it would go unnoticed.
    StartCallLog();
    ConcentrateSuppliesInCity(&world.City(W::kXuchang));
    // The list lives in the strategy screen's manager and stays there after the command, which
    // lets the test compare it with the cities.
    const CSaibunpaiCityList& list = GetStrategyWinMgr().m_SaibunpaiList;
    ASSERT_EQ(list.cities.size(), 3u);
    EXPECT_EQ(list.changed, 1);
    EXPECT_EQ(list.poolGold, 0) << "what one city gains the others give";
    EXPECT_EQ(list.poolFood, 0);
    for (const SSaibunpaiCityEntry& e : list.cities) {
        EXPECT_TRUE(e.goldEdited && e.foodEdited) << e.city;
        // The entry holds the new total and not the difference, and the city must already have it.
        EXPECT_EQ(world.City(e.city).kin, e.gold) << e.city;
    }
    // 100000 + 200000 + 300000 stays under the city's limit, so the others are emptied. Food adds
    // up the same way, 3 x 3000 = 9000.
    EXPECT_EQ(world.City(W::kXuchang).kin, 600000);
    EXPECT_EQ(world.City(W::kXuchang).hyourou, 9000);
    const std::vector<std::string> calls = TakeCallLog();
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const std::string& l) { return l.rfind("Dialog", 0) == 0; }))
        << "a computer force runs no dialog";
    StopCallLog();

    // Nothing left to move, the player's command, a city of no force: no list is handed over.
    const struct {
        // The first case must stay first: it depends on the command above having gathered
        // everything in Xuchang. The other two set uneven gold again, so that an idle result there
        // comes from the player or the missing force.
        int player, city;
        bool unbalanced;
    } idle[] = {{TestWorld::kNone, W::kXuchang, false}, {W::kCao, W::kChenliu, true}, {TestWorld::kNone, W::kLuoyang, true}};
    for (const auto& c : idle) {
        world.SetPlayer(c.player);
        if (c.unbalanced) SetGold(100000, 200000, 300000);
        // Emptied before each command, since the list of an earlier one would otherwise still be
        // there and look like a new one.
        GetStrategyWinMgr().m_SaibunpaiList.Clear();
        ConcentrateSuppliesInCityById(c.city);
        EXPECT_TRUE(GetStrategyWinMgr().m_SaibunpaiList.cities.empty()) << c.player << " " << c.city;
    }
}

}  // namespace
}  // namespace zorel::test
