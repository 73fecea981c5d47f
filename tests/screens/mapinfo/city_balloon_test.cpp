// The city balloons that show only figures: the domestic balloon's value by screen mode and the
// count of serving officers free of a mission letter.
#include "screens/mapinfo/city_balloons.h"

#include <gtest/gtest.h>

#include "data/bushou.h"
#include "data/city.h"
#include "rules/city_values.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

class CityBalloonTest : public ::testing::Test {
protected:
    static constexpr int kBalloonCity = World::kXuchang;
    void SetUp() override {
        world.BuildStandardScenario();
        CCity& city = world.City(kBalloonCity);
        city.hanei = 1;
        city.shougyou = 1200;
        city.nougyou = 800;
        city.bunka = 300;
        city.minshin = 600;
    }
    TestWorld world;
};

TEST_F(CityBalloonTest, TheDomesticBalloonShowsTheValueOfTheScreensMode) {
    const CCity* city = &world.City(kBalloonCity);
    struct Case {
        int mode;
        int label;
        int value;
        int own;
        bool support;
    };
    const Case cases[] = {{3, 505, GetCityShougyou(city), 1200, false},
                          {4, 506, GetCityNougyou(city), 800, false},
                          {5, 507, GetCityBunka(city), 300, false},
                          {6, 663, GetCityMinshin(city), 600, true},
                          {12, -1, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const SNaiseiBalloonValue v = GetNaiseiBalloonValue(city, c.mode);
        EXPECT_EQ(v.label, c.label);
        EXPECT_EQ(v.value, c.value);
        EXPECT_EQ(v.own, c.own);
        EXPECT_EQ(v.support, c.support);
    }
    EXPECT_EQ(GetNaiseiBalloonValue(city, 3).full, 2000) << "the level's table ceiling alone";
    EXPECT_EQ(GetNaiseiBalloonValue(nullptr, 3).label, -1);
}

TEST_F(CityBalloonTest, OfficersOnAMissionAreNotFreeHands) {
    int free = -1;
    int serving = -1;
    CountCityFreeHands(&world.City(kBalloonCity), &free, &serving);
    ASSERT_GT(serving, 1);
    EXPECT_EQ(free, serving);
    world.Officer(World::kXun).ninmujouId = 12;
    CountCityFreeHands(&world.City(kBalloonCity), &free, nullptr);
    EXPECT_EQ(free, serving - 1);
    CountCityFreeHands(nullptr, &free, &serving);
    EXPECT_EQ(free, 0);
    EXPECT_EQ(serving, 0);
}

}  // namespace
}  // namespace zorel::test
