// The command plans take each listed city once: a city listed twice would count its officers,
// its supplies and its corps twice, and the redistribution would make gold and food from nothing.
#include "screens/command_plans.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

class CityPlanTest : public RulesWorldTest {
protected:
    void SetUp() override {
        RulesWorldTest::SetUp();
        for (const int corps : {W::kWeiMain, W::kWeiEast}) (void)world.Force(W::kWei).gundanList.Add(corps);
        world.City(W::kXuchang).kin = 4000;
        world.City(W::kXuchang).hyourou = 9000;
        world.City(W::kChenliu).kin = 1500;
        world.City(W::kChenliu).hyourou = 2500;
    }
    [[nodiscard]] CCity* C(int id) { return &world.City(id); }
    // Xuchang twice (first and third), Chenliu twice, with a null record among them.
    [[nodiscard]] std::vector<CCity*> Repeated() { return {C(W::kXuchang), C(W::kChenliu), C(W::kXuchang), nullptr, C(W::kChenliu)}; }
    template <class Entry>
    static std::vector<int> Cities(const std::vector<Entry>& entries) {
        std::vector<int> out;
        for (const Entry& e : entries) out.push_back(e.city);
        return out;
    }
};

TEST_F(CityPlanTest, EachBuilderTakesACityListedTwiceOnce) {
    const std::vector<int> once = {W::kXuchang, W::kChenliu};
    CIdouMeireiPlan transfer;
    transfer.Build(W::kCao, Repeated(), {Rec(W::kXun)});
    EXPECT_EQ(Cities(transfer.cities), once) << "transfer order";
    CSaibunpaiCityList supplies;
    supplies.SetCities(Repeated());
    EXPECT_EQ(Cities(supplies.cities), once) << "redistribution";
    CGundanHenseiPlan corps;
    corps.Build(Repeated(), -1);
    EXPECT_EQ(Cities(corps.cities), once) << "corps organisation";
    ASSERT_EQ(corps.cities.size(), 2u);
    EXPECT_EQ(corps.cities[0].corpsSlot, 0) << "the first entry stays the first";

    // Entries of no city still come one a record: they name nothing to count twice.
    CCity strayA;
    CCity strayB;
    supplies.SetCities({&strayA, &strayB});
    EXPECT_EQ(Cities(supplies.cities), (std::vector<int>{-1, -1}));
}

TEST_F(CityPlanTest, PoolAndPlannedAmountsAddUpToTheCitiesSupplies) {
    CSaibunpaiCityList supplies;
    supplies.SetCities(Repeated());
    // The dialog moves every planned amount into the pool.
    for (SSaibunpaiCityEntry& e : supplies.cities) {
        supplies.poolGold += e.gold;
        supplies.poolFood += e.food;
        e.gold = 0;
        e.food = 0;
        supplies.changed = 1;
    }
    EXPECT_EQ(supplies.poolGold, 4000 + 1500);
    EXPECT_EQ(supplies.poolFood, 9000 + 2500);

    // The city window then gives Chenliu 5000 gold out of the pool; the sum holds.
    SSaibunpaiCityEntry& chenliu = supplies.cities[1];
    supplies.poolGold += chenliu.gold - 5000;
    chenliu.gold = 5000;
    std::int64_t planned = supplies.poolGold;
    for (const SSaibunpaiCityEntry& e : supplies.cities) planned += e.gold;
    EXPECT_EQ(planned, 4000 + 1500);
}

}  // namespace
}  // namespace zorel::test
