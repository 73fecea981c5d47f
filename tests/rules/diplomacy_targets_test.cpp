// Diplomacy target lists, the provisions trade and the redistribution of pooled gold and food.
#include "rules/diplomacy_targets.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/game.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

// Checks which cities can trade food and for how much, how pooled gold and food are shared out,
// and which pacts a force can break. Stock gives a city its gold, food and one trade house, on
// which the buying and selling lists depend. The pooled amounts live in one list shared by the
// whole program, so TearDown empties it before the next test.
class TradeTest : public RulesWorldTest {
protected:
    void TearDown() override {
        GetSaibunpaiEntries().clear();
        RulesWorldTest::TearDown();
    }
    CCity& Stock(int id, int gold, int food, int house) {
        CCity& c = world.City(id);
        c.kin = gold;
        c.hyourou = food;
        c.shougyouHouseId[0] = static_cast<std::uint8_t>(house);
        c.shougyouHouseLevel[0] = 1;
        return c;
    }
};

TEST_F(TradeTest, WhoMayBuyAndSellFoodAndHowMuch) {
    // Two food cost one gold, and a city holds at most 1000000 of each. 900000 gold leaves room
    // for 100000 more, so 200000 food can be sold; 5000 gold buys 10000 food. Amounts are even, so
    // a room or stock of 1 counts as nothing.
    struct Case {
        int gold;
        int food;
        bool buys;
        int buy;
        bool sells;
        int sell;
    } cases[] = {
        {300000, 500000, true, 500000, true, 500000},
        {900000, 500000, true, 500000, true, 200000},
        {100, 999999, false, 0, true, 999998},
        {0, 10, false, 0, true, 10},
        {5000, 1, true, 10000, false, 0},
        {1000000, 10, true, 999990, false, 0},
        {300000, 500001, true, 499998, true, 500000},  // an odd room is rounded down to even
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gold << " gold, " << c.food << " food");
        std::vector<CCity*> out;
        Stock(W::kXuchang, c.gold, c.food, 9);
        // The null entry must be skipped. The same output list serves both calls, so each has to
        // empty it first.
        ListHyourouKounyuuCities(out, {&world.City(W::kXuchang), nullptr});
        EXPECT_EQ(out.size(), c.buys ? 1u : 0u);
        // House 9 lets the city buy and house 2 lets it sell, so the city is stocked again in
        // between.
        Stock(W::kXuchang, c.gold, c.food, 2);
        ListHyourouBaikyakuCities(out, {&world.City(W::kXuchang)});
        EXPECT_EQ(out.size(), c.sells ? 1u : 0u);
        std::vector<int> amounts;
        if (c.buys) {
            // The city has house 2 by now: the amount depends on gold and food, not on the house.
            ListHyourouKounyuuAmounts(amounts, {&world.City(W::kXuchang)});
            EXPECT_EQ(amounts, std::vector<int>{c.buy});
        }
        if (c.sells) {
            ListHyourouBaikyakuAmounts(amounts, {&world.City(W::kXuchang)});
            EXPECT_EQ(amounts, std::vector<int>{c.sell});
        }
    }
    Stock(W::kXuchang, 0, 0, 0);
}

TEST_F(TradeTest, APurchaseKeepsSomeGold) {
    int reason = 9;
    Stock(W::kXuchang, 100, 5, 9);
    // From 100 gold on, a plan that leaves 0 is refused and one that leaves 1 passes; with 99
    // gold, 0 passes as well.
    EXPECT_FALSE(CheckHyourouTradeAmount(&reason, W::kCao, W::kXuchang, 0));
    EXPECT_EQ(reason, 0);
    EXPECT_TRUE(CheckHyourouTradeAmount(&reason, W::kCao, W::kXuchang, 1));
    EXPECT_EQ(reason, -1);
    Stock(W::kXuchang, 99, 5, 9);
    EXPECT_TRUE(CheckHyourouTradeAmount(&reason, W::kCao, W::kXuchang, 0));
    Stock(W::kXuchang, 500, 0, 9);
    EXPECT_TRUE(CheckHyourouTradeAmount(&reason, W::kCao, W::kXuchang, 0)) << "no food";
    EXPECT_FALSE(CheckHyourouTradeAmount(&reason, W::kCao, 60, 10));
    Stock(W::kXuchang, 0, 0, 0);
}

TEST_F(TradeTest, RedistributionGoesLargestFirst) {
    std::vector<CCity*> cities = {&world.City(0), &world.City(1), &world.City(2), &world.City(3)};
    GetSaibunpaiEntries() = {{0, 5, 0}, {1, 7, 0}, {2, 0, 0}};  // city 3 has no entry: 0
    std::vector<int> out;
    DistributeSaibunpaiFirstAmount(out, cities, 10);
    // 10 / 4 gives 2 to each city: 5 + 2, 7 + 2, 0 + 2 and 0 + 2. The 2 left over bring city 1 to
    // 11.
    EXPECT_EQ(out, (std::vector<int>{7, 11, 2, 2})) << "2 each, then the last 2 to the largest, city 1";
    DistributeSaibunpaiSecondAmount(out, cities, 3);
    // 3 / 4 would be 0, so the share is raised to 1 and the pool runs dry before the fourth city.
    EXPECT_EQ(out, (std::vector<int>{1, 1, 1, 0})) << "a share of at least 1";
    // With no cities there is nothing to divide by, and the old contents of the output must go.
    DistributeSaibunpaiFirstAmount(out, {}, 10);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(CompareSaibunpaiFirstAmount(cities[1], cities[0]));
    // Equal amounts, 0 and 0, compare false both ways, as std::sort requires of its ordering.
    EXPECT_FALSE(CompareSaibunpaiFirstAmount(cities[3], cities[2]));
}

TEST_F(TradeTest, PlanCheck) {
    const std::vector<CCity*> cities = {&world.City(0), &world.City(1)};
    int reason = 9;
    // 150 + 50 over two cities is an average of exactly 100, the lowest at which a city left with
    // 0 gold is refused.
    world.City(0).kin = 150;
    world.City(1).kin = 50;
    world.City(0).hyourou = 100;
    EXPECT_FALSE(CheckSaibunpaiPlan(&reason, cities, {0, 10}, {1, 1})) << "an average of 100 gold and a city left 0";
    EXPECT_EQ(reason, 0);
    EXPECT_TRUE(CheckSaibunpaiPlan(&reason, cities, {5, 10}, {1, 1}));
    EXPECT_EQ(reason, -1);
    world.City(1).kin = 0;
    // The average is now 75. The plan passes but the reason is still 0, so callers must go by the
    // return value.
    EXPECT_TRUE(CheckSaibunpaiPlan(&reason, cities, {0, 10}, {1, 1}));
    EXPECT_EQ(reason, 0) << "below an average of 100 gold the plan passes with reason 0";
}

TEST_F(TradeTest, AgreementsToBreak) {
    std::vector<CForce*> out;
    ListHakiTargets(out, W::kWei);
    EXPECT_TRUE(out.empty());
    world.Force(W::kWei).diploValue2[W::kShu] = 3;
    ListHakiTargets(out, W::kWei);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->id, W::kShu);
    ListHakiTargets(out, W::kShu);
    EXPECT_TRUE(out.empty()) << "only what the acting force holds";
    ListHakiTargetsOfBushou(out, W::kCao);
    EXPECT_EQ(out.size(), 1u);
    // An officer who serves no force has no pacts to break.
    ListHakiTargetsOfBushou(out, W::kWander);
    EXPECT_TRUE(out.empty());
    world.Force(W::kWei).diploValue2[W::kShu] = 0;
}

}  // namespace
}  // namespace zorel::test
