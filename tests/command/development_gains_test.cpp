/*
 * Pins the points officers add to a city's works, alone and as a list, on a city whose values the
 * fixture sets to zero. Farming is checked in depth: points by ability, the cut for the city's
 * condition, then the limit of the room left. Commerce and culture get a lighter check, and public
 * morale just an id out of range.
 */
#include "command/development_gains.h"

#include <gtest/gtest.h>

#include <vector>

#include "rules/city_values.h"
#include "tests/rules/command_fixture.h"

namespace zorel::test {
namespace {

using W = World;

class NougyouGainTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        CCity& city = world.City(W::kXinye);
        city.nougyou = 0;
        city.hanei = 0;
        ceiling_ = GetCityNougyouLimitById(W::kXinye);
    }
    int ceiling_ = 0;
};

TEST_F(NougyouGainTest, ListAndOfficerGains) {
    // The two differ in the last ability alone: 30 gives 20 points, 90 gives 45.
    SetAbilities(W::kZhang, 50, 50, 50, 30);
    SetAbilities(W::kGuan, 50, 50, 50, 90);
    // The pair's 65 points must fit below the ceiling, or the limit would hide the sum.
    ASSERT_GT(ceiling_, 100) << "the city has room";
    const std::vector<CBushou*> empty;
    const std::vector<CBushou*> zhang{Rec(W::kZhang)};
    const std::vector<CBushou*> both{Rec(W::kZhang), Rec(W::kGuan)};
    struct Case {
        const char* what;
        int gain;
        int expected;
    };
    // The gains are computed while the table is built, so the changes to the city further down do
    // not touch them.
    const Case cases[] = {
        {"empty list", ComputeBushouListNougyouGain(empty, W::kXinye), 0},
        {"a list of nulls", ComputeBushouListNougyouGain({nullptr}, W::kXinye), 0},
        {"id -1", ComputeBushouNougyouGain(-1, W::kXinye), 0},
        {"id 1300", ComputeBushouNougyouGain(1300, W::kXinye), 0},
        {"ability 30 alone", ComputeBushouNougyouGain(W::kZhang, W::kXinye), 20},
        {"the same as his list", ComputeBushouListNougyouGain(zhang, W::kXinye), 20},
        {"two add their points", ComputeBushouListNougyouGain(both, W::kXinye), 20 + 45},
        {"no such city", ComputeBushouNougyouGain(W::kZhang, 60), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.gain, c.expected) << c.what;

    world.City(W::kXinye).hanei = 3;
    EXPECT_EQ(ComputeBushouNougyouGain(W::kZhang, W::kXinye), 5) << "condition 3: 20 x 250 / 1000";
    world.City(W::kXinye).hanei = 0;
    world.City(W::kXinye).nougyou = static_cast<std::uint16_t>(ceiling_ - 7);
    // The 65 points of the two are cut to the 7 left.
    EXPECT_EQ(ComputeBushouListNougyouGain(both, W::kXinye), 7) << "at most the room below the ceiling";
    world.City(W::kXinye).nougyou = static_cast<std::uint16_t>(ceiling_);
    EXPECT_EQ(ComputeBushouListNougyouGain(both, W::kXinye), 0) << "at the ceiling";
}

TEST_F(NougyouGainTest, TheOtherWorksUseTheirOwnKindAndPlan) {
    SetAbilities(W::kZhang, 50, 50, 50, 60);
    world.City(W::kXinye).shougyou = 0;
    world.City(W::kXinye).bunka = 0;
    EXPECT_EQ(GetShougyouOfficerGain(W::kZhang, W::kXinye), 30);
    EXPECT_EQ(GetBunkaOfficerGain(W::kZhang, W::kXinye), 30);
    EXPECT_EQ(GetShougyouGroupGain({}, W::kXinye), 0);
    EXPECT_EQ(GetBunkaOfficerGain(1300, W::kXinye), 0);
    EXPECT_EQ(GetMinshinOfficerGain(1300, W::kXinye), 0);
}

}  // namespace
}  // namespace zorel::test
