// The rules the stratagems ask for beyond recruiting's: the rumour's chance and its refusals, the
// cities an investigation may search, the cities in reach of a force and a city's facilities.
#include "rules/stratagem_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/game.h"
#include "tests/rules/city_links.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

std::vector<int> CityIds(const std::vector<CCity*>& list) {
    std::vector<int> ids;
    for (const CCity* c : list) ids.push_back(c->id);
    return ids;
}

class StratagemRulesTest : public RulesWorldTest {};

TEST_F(StratagemRulesTest, TheRumoursChanceAndItsRefusals) {
    // Ability 2 is set in both the current and the base array, so the envoy's 80 holds whichever
    // of them is read.
    world.Officer(W::kZhang).SetGauge(50);
    world.Officer(W::kDian).ability[2] = 80;
    world.Officer(W::kDian).baseAbility[2] = 80;
    int reason = -1;
    // Zhang is sworn to his ruler: he will not be turned.
    EXPECT_EQ(GetRyuugenChance(&reason, W::kDian, W::kZhang), 0);
    EXPECT_EQ(reason, 2);
    // Both ties to the ruler go, the oath and the intimacy mark, which leaves the gauge to decide:
    // 50 * 80 / 100 = 40, reported with reason 6.
    world.SetSwornGroup(W::kZhang, -1);
    world.SetIntimacyMark(W::kZhang, W::kLiu, 0);
    const int chance = GetRyuugenChance(&reason, W::kDian, W::kZhang);
    EXPECT_EQ(reason, 6);
    EXPECT_EQ(chance, 50 * 80 / 100) << "what loyalty leaves, by the envoy's wit";
    // A full gauge ends in the same refusal, 2, as the oath did, though the ties are gone.
    world.Officer(W::kZhang).SetGauge(100);
    EXPECT_EQ(GetRyuugenChance(&reason, W::kDian, W::kZhang), 0);
    EXPECT_EQ(reason, 2);
    EXPECT_EQ(GetRyuugenChance(&reason, W::kDian, 1300), 0);
    EXPECT_EQ(reason, 7);
}

TEST_F(StratagemRulesTest, InvestigationCitiesReachAndFacilities) {
    std::vector<CCity*> out;
    ListChousaCities(out, W::kXiahou);
    // Xiahou belongs to the eastern corps, yet the main corps' two cities are expected too: the
    // search covers the whole force. The comparison is strict about order.
    EXPECT_EQ(CityIds(out), (std::vector<int>{W::kXuchang, W::kChenliu, W::kPuyang}));
    // The same vector goes in still holding three cities, so an empty result also shows that the
    // call drops old content.
    ListChousaCities(out, W::kWander);
    EXPECT_TRUE(out.empty()) << "an officer of no force";

    ListCitiesInReachOfForce(out, W::kCao);
    EXPECT_TRUE(out.empty()) << "no roads yet";
    LinkCities(world.City(W::kXinye), world.City(W::kXuchang));
    LinkCities(world.City(W::kLuoyang), world.City(W::kChenliu));
    // Both ends of this road belong to the force, so it must add nothing to the result.
    LinkCities(world.City(W::kPuyang), world.City(W::kChenliu));
    ListCitiesInReachOfForce(out, W::kCao);
    EXPECT_EQ(CityIds(out), (std::vector<int>{W::kXinye, W::kLuoyang})) << "never its own";
    ListBushouReachableCities(out, W::kGuan);
    EXPECT_EQ(CityIds(out), std::vector<int>{W::kXuchang});

    EXPECT_FALSE(HasCityFacilityKindById(W::kXuchang, 2));
    world.City(W::kXuchang).bunkaHouseId[3] = 2;
    EXPECT_TRUE(HasCityFacilityKindById(W::kXuchang, 2));
    EXPECT_FALSE(HasCityFacilityKindById(W::kXuchang, 40));
    EXPECT_FALSE(HasCityFacilityKind(nullptr, 2));
}

}  // namespace
}  // namespace zorel::test
