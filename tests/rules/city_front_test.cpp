// A city against its surroundings: the front level, the officers who may march under a
// commander, the soldiers a city may send out and whether it can send an army at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "rules/bushou_identity.h"
#include "rules/bushou_seniority.h"
#include "rules/city_front.h"
#include "rules/city_lists.h"
#include "tests/rules/city_links.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

// Checks what a city can do against its neighbours, on a world where each test links cities,
// stocks them and chooses who is the player. The officers from ListCitySortieBushou are the common
// thread: the sum of their GetBushouRankScore limits both the troops sent out and, outside the
// player's exception, the defence. With no player set, the computer's stricter rules apply, so
// several tests ask the same question before and after SetPlayer. Links and stocks take effect at
// the next call, while a changed skill needs its lists rebuilt first.
class CityFrontTest : public RulesWorldTest {
protected:
    void Link(int a, int b) { LinkCities(world.City(a), world.City(b)); }
    void Stock(int cityId, int soldiers, int food) {
        world.City(cityId).heiJinkou = soldiers;
        world.City(cityId).hyourou = food;
    }
    // Returns ids so that lists can be compared directly, and checks that the returned count
    // matches the list. It uses EXPECT because ASSERT needs a function that returns void.
    std::vector<int> Listed(int cityId, int commander, int mode = 0) {
        std::vector<CBushou*> list;
        const int n = ListCitySortieBushou(&world.City(cityId), &list, commander, mode);
        std::vector<int> ids;
        for (const CBushou* b : list) ids.push_back(b->id);
        EXPECT_EQ(n, static_cast<int>(ids.size()));
        return ids;
    }
};

TEST_F(CityFrontTest, FrontLevelsAlongAChainAndBesideAnUnownedCity) {
    // Xinye (Shu) - Puyang - Xuchang - Chenliu - city 5, all of Wei but Xinye.
    world.AddCity(5, W::kWeiMain);
    Link(W::kXinye, W::kPuyang);
    Link(W::kPuyang, W::kXuchang);
    Link(W::kXuchang, W::kChenliu);
    Link(W::kChenliu, 5);
    // The level is the number of steps to the nearest city with a hostile neighbour: Puyang
    // touches Xinye and has 0, Xuchang is one step behind it, and city 5 is three. Xinye has 0
    // too, as a link counts from both ends.
    const struct {
        int city, level;
    } cases[] = {{W::kPuyang, 0}, {W::kXuchang, 1}, {W::kChenliu, 2}, {5, 3}, {W::kXinye, 0}};
    for (const auto& c : cases) EXPECT_EQ(GetCityFrontLevel(&world.City(c.city)), c.level) << c.city;
    EXPECT_TRUE(IsCityNearFront1(&world.City(W::kXuchang)));
    EXPECT_FALSE(IsCityNearFront1(&world.City(W::kChenliu)));
    EXPECT_TRUE(IsCityNearFront2(&world.City(W::kChenliu)));
    EXPECT_EQ(GetCityFrontLevel(nullptr), -1);

    // The new link takes city 5 from level 3 to 0 with no rebuild, so the level follows the links
    // as they stand.
    Link(5, W::kLuoyang);
    EXPECT_TRUE(HasHostileNeighbourCity(&world.City(5), true)) << "an unowned neighbour is hostile";
    EXPECT_EQ(GetCityFrontLevel(&world.City(5)), 0);
    EXPECT_TRUE(HasHostileNeighbourCity(&world.City(W::kLuoyang), true)) << "so is every neighbour of an unowned city";
}

TEST_F(CityFrontTest, SortieListKeepsHigherPostsFromLowerCommanders) {
    // Xuchang holds the ruler (post 0), the force's three key retainers (1-3) and a plain officer.
    const int kSecond = 50, kThird = 51, kPlain = 52, kCorpsSlot1 = 53, kCitySlot1 = 54, kCorpsHead2 = 55;
    world.MakeForceJuushin(W::kWei, 1, world.AddServing(kSecond, W::kWeiMain, W::kXuchang).id);
    world.MakeForceJuushin(W::kWei, 2, world.AddServing(kThird, W::kWeiMain, W::kXuchang).id);
    world.AddServing(kPlain, W::kWeiMain, W::kXuchang);
    world.MakeGundanJuushin(W::kWeiEast, 1, world.AddServing(kCorpsSlot1, W::kWeiEast, W::kPuyang).id);
    world.MakeCityJuushin(W::kChenliu, 1, world.AddServing(kCitySlot1, W::kWeiMain, W::kChenliu).id);
    world.MakeGundanJuushin(W::kWeiEast, 2, world.AddServing(kCorpsHead2, W::kWeiEast, W::kPuyang).id);
    const std::vector<int> all = Listed(W::kXuchang, W::kCao);
    // The ruler, two retainers and the plain officer make at least four. With fewer, the shorter
    // lists below would prove little.
    ASSERT_GE(all.size(), 4u);
    // The limit does not simply follow the post number: 6 and 10 get the whole list, while 4, 5
    // and 7 lose posts 0 to 3, and 8 and 9 lose posts 0 to 7.
    for (const int post6or10 : {kCorpsSlot1, kCitySlot1}) {
        ASSERT_TRUE(GetBushouPositionIndexById(post6or10) == 6 || GetBushouPositionIndexById(post6or10) == 10);
        EXPECT_EQ(Listed(W::kXuchang, post6or10), all) << post6or10;
    }
    EXPECT_EQ(Listed(W::kXuchang, TestWorld::kNone), all) << "no commander holds nobody back";
    for (const int governor : {W::kCaoRen, W::kLi}) {  // posts 8 and 9
        const std::vector<int> listed = Listed(W::kXuchang, governor);
        // An empty list would pass the loop below without a single check.
        EXPECT_FALSE(listed.empty());
        for (const int id : listed) EXPECT_GT(GetBushouPositionIndexById(id), 7) << governor << " got " << id;
    }
    for (const int corpsHead : {W::kXiahou, W::kDian, kCorpsHead2}) {  // posts 4, 5 and 7
        const std::vector<int> listed = Listed(W::kXuchang, corpsHead);
        // The plain officer must remain, so the limit may drop only the higher posts and not the
        // whole city.
        EXPECT_NE(std::find(listed.begin(), listed.end(), kPlain), listed.end());
        for (const int id : listed) EXPECT_GT(GetBushouPositionIndexById(id), 3) << corpsHead << " got " << id;
    }
}

TEST_F(CityFrontTest, SortieListLeavesOutArmyOrdersDiplomatsAndTheAbsent) {
    const int kPlain = 52, kEnvoy = 53, kMarching = 54, kAway = 55;
    for (const int id : {kPlain, kEnvoy, kMarching, kAway}) world.AddServing(id, W::kWeiMain, W::kXuchang);
    // The letters differ in their second number: 31 makes an envoy, whom only the computer leaves
    // at home, and 52 a marching officer, who is held back from the player as well.
    world.GiveLetter(2160, 31, {kEnvoy});
    world.GiveLetter(2161, 52, {kMarching});
    // His home stays Xuchang while he is in Chenliu. The default mode lists by home, and only
    // kSortiePresentOnly leaves him out.
    world.Officer(kAway).presentCityId = W::kChenliu;
    auto has = [](const std::vector<int>& v, int id) { return std::find(v.begin(), v.end(), id) != v.end(); };
    const std::vector<int> computer = Listed(W::kXuchang, W::kCao);
    EXPECT_TRUE(has(computer, kPlain));
    EXPECT_TRUE(has(computer, kAway));
    EXPECT_FALSE(has(computer, kEnvoy));
    EXPECT_FALSE(has(computer, kMarching));
    world.SetPlayer(W::kCao);
    const std::vector<int> player = Listed(W::kXuchang, W::kCao);
    EXPECT_TRUE(has(player, kEnvoy)) << "the player may take an envoy along";
    EXPECT_FALSE(has(player, kMarching));
    EXPECT_FALSE(has(Listed(W::kXuchang, W::kCao, kSortiePresentOnly), kAway));
}

TEST_F(CityFrontTest, SortieTroopsByFoodSoldiersAndTheComputersFloor) {
    Link(W::kXuchang, W::kXinye);  // a hostile neighbour: 75 % of the soldiers at most
    const CCity* xuchang = &world.City(W::kXuchang);
    const CCity* xinye = &world.City(W::kXinye);
    const struct {
        int soldiers, food;
        const CCity* target;
        bool player;
        // Results are whole hundreds: 75 % of 3900 is 2925, which gives the player 2900 and the
        // computer, below its floor of 3000, nothing. Exactly half of 10000 is enough for the
        // computer.
        int troops;
    } cases[] = {
        {10000, 88, nullptr, true, 0},
        {10000, 1089, nullptr, true, 1000},
        {10000, 1089, nullptr, false, 0},
        {10000, 2989, nullptr, false, 0},         // 2900 is below the computer's 3000
        {10000, 2989, nullptr, true, 2900},
        {3900, 1000000, nullptr, false, 0},       // 75 % of 3900
        {3900, 1000000, nullptr, true, 2900},
        {3900, 1000000, xinye, true, 3900},       // the hostile neighbour is the target
        {10000, 5089, xuchang, false, 5000},      // against itself no floor
        {10000, 4089, nullptr, false, 0},         // 4000 is below half of 10000
        {10000, 5089, nullptr, false, 5000},
        {10000, 7089, nullptr, false, 7000},
    };
    for (const auto& c : cases) {
        Stock(W::kXuchang, c.soldiers, c.food);
        world.SetPlayer(c.player ? W::kCao : TestWorld::kNone);
        // The true keeps the officers' capacity out of the result, so that food, soldiers and the
        // floor alone decide; the next test compares both settings.
        EXPECT_EQ(GetCitySortieTroops(xuchang, c.target, W::kCao, true, 0), c.troops)
            << c.soldiers << " soldiers, " << c.food << " food, player " << c.player;
    }
}

TEST_F(CityFrontTest, SortieTroopsNeverAboveWhatTheOfficersLead) {
    // Soldiers and food are plentiful and no hostile neighbour is linked, so the officers are the
    // only limit left.
    Stock(W::kChenliu, 100000, 1000000);
    std::vector<CBushou*> list;
    ASSERT_EQ(ListCitySortieBushou(&world.City(W::kChenliu), &list, W::kCaoRen, 0), 2);
    int capacity = 0;
    for (const CBushou* b : list) capacity += GetBushouRankScore(b);
    // At less than 3000 the computer's floor would turn the expected result into 0.
    ASSERT_GT(capacity, 3000);
    EXPECT_EQ(GetCitySortieTroops(&world.City(W::kChenliu), nullptr, W::kCaoRen, false, 0), capacity / 100 * 100);
    EXPECT_EQ(GetCitySortieTroops(&world.City(W::kChenliu), nullptr, W::kCaoRen, true, 0), 100000);
}

TEST_F(CityFrontTest, CanSortieNeedsAThousandSoldiersAndThirtyDaysOfFood) {
    // Thirty days for 1000 soldiers: 12 started units of 90 x 30 = 360 food, or 288 with the
    // skill. Each limit is tried at its value and one below.
    const struct {
        int soldiers, food;
        bool skill, can;
    } cases[] = {
        {999, 1000000, false, false}, {1000, 359, false, false}, {1000, 360, false, true},
        {1000, 287, true, false},     {1000, 288, true, true},
    };
    for (const auto& c : cases) {
        world.Officer(W::kCao).juushinSkillId = c.skill ? 8 : 255;
        // The food rule finds the skill through these lists, so they are rebuilt both when it is
        // given and when it is taken away.
        RebuildCityJuushinSkillLists();
        Stock(W::kXuchang, c.soldiers, c.food);
        EXPECT_EQ(CanCitySortie(&world.City(W::kXuchang), W::kCao), c.can) << c.soldiers << " " << c.food << " " << c.skill;
    }
    // Soldiers and food are ample here, which leaves the lack of officers as the only reason to
    // refuse.
    Stock(W::kLuoyang, 5000, 5000);
    EXPECT_FALSE(CanCitySortie(&world.City(W::kLuoyang), W::kCao)) << "nobody serves there";

    Stock(W::kXuchang, 5000, 5000);
    // With 500 soldiers Chenliu misses the minimum of 1000, whatever its food.
    Stock(W::kChenliu, 500, 5000);
    Stock(W::kPuyang, 5000, 5000);
    std::vector<CCity*> cities;
    EXPECT_EQ(ListSortieCities(W::kCao, &cities, false), 2);
    for (const CCity* c : cities) EXPECT_NE(c->id, W::kChenliu);
    // The list still holds two cities from the call before and must come back empty. No commander
    // means no city here, whereas the officer list then holds nobody back.
    EXPECT_EQ(ListSortieCities(TestWorld::kNone, &cities, false), 0);
    EXPECT_TRUE(cities.empty());
}

TEST_F(CityFrontTest, DefenceGarrisonIsWholeOnlyForThePlayersHeads) {
    Stock(W::kXuchang, 90000, 1000);
    world.City(W::kXuchang).troopPool[0] = 5000;
    // Troops still on their way count for the defence: 90000 + 5000 + 100000 = 195000.
    world.City(W::kXuchang).troopPool[9] = 200000;  // read as 100000
    std::vector<CBushou*> list;
    (void)ListCitySortieBushou(&world.City(W::kXuchang), &list, W::kCao, 0);
    int capacity = 0;
    for (const CBushou* b : list) capacity += GetBushouRankScore(b);
    // Keeps the two possible answers apart: with a capacity of 195000 or more, the officers' limit
    // would not show.
    ASSERT_LT(capacity, 195000);
    // The capacity is taken as it is, not cut to whole hundreds as for a sortie.
    EXPECT_EQ(GetCityDefenceStrength(&world.City(W::kXuchang), true), capacity);
    world.SetPlayer(W::kCao);
    EXPECT_EQ(GetCityDefenceStrength(&world.City(W::kXuchang), true), 195000);
    world.SetPlayer(W::kZhang);
    EXPECT_EQ(GetCityDefenceStrength(&world.City(W::kXuchang), false), capacity);
    EXPECT_EQ(GetCityDefenceStrength(nullptr, true), 0);
}

}  // namespace
}  // namespace zorel::test
