// The city balloons that show only figures: the city balloon's durability, icon levels, town and
// retainer bonus and town yield, the domestic balloon's value by screen mode and the count of
// serving officers free of a mission letter.
#include "screens/mapinfo/city_balloons.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "data/bushou.h"
#include "data/city.h"
#include "data/city_taikyuu.h"
#include "data/game.h"
#include "data/town.h"
#include "data/town_kind.h"
#include "rules/city_lists.h"
#include "rules/city_values.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

// The tests change one standard city and read the figures worked out from it. Towns and town kinds
// are written straight into the game data, so the fixture saves both tables and puts them back.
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
        // The copies are taken after the scenario is built, so they hold its own towns, and before
        // a test can add to them.
        savedTowns_ = world.Game().towns;
        savedKinds_ = world.Game().townKinds;
    }
    void TearDown() override {
        world.Game().towns = savedTowns_;
        world.Game().townKinds = savedKinds_;
        // The city's list of near towns is derived from the town table, so it is rebuilt after the
        // tables are restored; the other way round it would still describe the test's towns.
        RebuildCityNearTownList(&world.City(kBalloonCity));
    }
    // Town t of kind k (category, grade, value) belonging to the balloon's city.
    void Town(int t, int k, int category, int grade, std::uint32_t value) {
        CTown& town = world.Game().towns[static_cast<std::size_t>(t)];
        town.scenarioCode = static_cast<std::uint8_t>(k);
        town.cityId = kBalloonCity;
        // Only the first place names a city; 0xFF leaves the other three empty.
        town.scenarioCityId = {kBalloonCity, 0xFF, 0xFF, 0xFF};
        CTownKind& kind = world.Game().townKinds[static_cast<std::size_t>(k)];
        kind.id = static_cast<std::uint8_t>(k);
        kind.codeA = static_cast<std::uint8_t>(category);
        kind.codeB = static_cast<std::uint8_t>(grade);
        kind.valueA = value;
        // The figures find towns through this list, so a town written to the table counts only
        // after the rebuild.
        RebuildCityNearTownList(&world.City(kBalloonCity));
    }
    TestWorld world;

private:
    decltype(CGame::towns) savedTowns_;
    decltype(CGame::townKinds) savedKinds_;
};

TEST_F(CityBalloonTest, ACityWithoutWallsShowsTheCeilingTwice) {
    CCity& city = world.City(kBalloonCity);
    // With no battle stage the city has no wall parts to measure, which the assertion below
    // confirms. The weakest part then takes the ceiling's value instead of 0.
    city.battleStageId = 0xFF;
    city.extraWord = 1200;
    ASSERT_EQ(GetCityTaikyuuCount(&city), 0);
    const SCityBalloonFigures f = GetCityBalloonFigures(&city);
    EXPECT_GT(f.ceiling, 0);
    EXPECT_EQ(f.weakest, f.ceiling);
    const SCityBalloonFigures none = GetCityBalloonFigures(nullptr);
    EXPECT_EQ(none.weakest, 0);
    EXPECT_EQ(none.ceiling, 0);
    EXPECT_EQ(none.bonus, 0);
}

TEST_F(CityBalloonTest, MilitaryIconsStepAtAThousandAndTwoThousand) {
    // The pairs stand on both sides of each step: 999 is still level 0 and 1000 is level 1, 1999
    // is still 1 and 2000 is level 2.
    const std::pair<int, int> cases[] = {{0, 0}, {999, 0}, {1000, 1}, {1999, 1}, {2000, 2}, {3000, 2}};
    for (const auto& [value, level] : cases) EXPECT_EQ(GetCityMilitaryIconLevel(value), level) << value;
    CCity& city = world.City(kBalloonCity);
    city.yariJukuren = 1000;
    city.kibaJukuren = 2000;
    city.yumiJukuren = 60000;
    const SCityBalloonFigures f = GetCityBalloonFigures(&city);
    EXPECT_EQ(f.iconLevel, (std::array<int, 3>{1, 2, 2})) << "a value above 3000 stays at the top level";
}

TEST_F(CityBalloonTest, TheTownBonusAndAKeyRetainersSkill) {
    CCity& city = world.City(kBalloonCity);
    EXPECT_EQ(GetCityBalloonFigures(&city).bonus, 0);
    // Bonuses of category 4 add up by grade: grade 2 gives 100, and the grade 0 town below adds 2,
    // which makes 102.
    Town(20, 5, 4, 2, 0);
    EXPECT_EQ(GetCityBalloonFigures(&city).bonus, 100) << "10000 in hundredths";
    Town(21, 6, 4, 0, 0);
    EXPECT_EQ(GetCityBalloonFigures(&city).bonus, 102);
    Town(22, 7, 3, 1, 0);
    EXPECT_EQ(GetCityBalloonFigures(&city).bonus, 102) << "another category adds nothing";
    // Clearing the record is not enough, as the list must be rebuilt before the town stops
    // counting. The bonus is then back at 100, and the retainer's 30 makes 130.
    world.Game().towns[21].Clear();
    RebuildCityNearTownList(&city);
    world.MakeCityJuushin(kBalloonCity, 0, World::kXun);
    // Skill 0 is a real skill here and not a mark for none, so it must not be treated as empty.
    world.Officer(World::kXun).juushinSkillId = 0;
    EXPECT_EQ(GetCityBalloonFigures(&city).bonus, 130);
    world.Officer(World::kXun).juushinSkillId = 3;
    EXPECT_EQ(GetCityBalloonFigures(&city).bonus, 100) << "another skill";
}

TEST_F(CityBalloonTest, TheTownYieldCountsTheThreeKindsAtATenth) {
    CCity& city = world.City(kBalloonCity);
    // Kinds 18 and 20 count and 17 does not. The value is capped before the tenth is taken: 900000
    // is held to 300000 and gives 30000, while 500 gives 50.
    Town(30, 18, 0, 0, 500);
    Town(31, 18, 0, 0, 500);
    Town(32, 20, 0, 0, 900000);
    Town(33, 17, 0, 0, 800);
    EXPECT_EQ(GetCityBalloonFigures(&city).yield, 50 + 50 + 30000) << "the value held to 300000";
    // The near list is not rebuilt here, yet the town drops out: the yield goes by the town's own
    // cityId at the time of the call.
    world.Game().towns[32].cityId = World::kChenliu;
    EXPECT_EQ(GetCityBalloonFigures(&city).yield, 100) << "a town of another city";
}

TEST_F(CityBalloonTest, TheDomesticBalloonShowsTheValueOfTheScreensMode) {
    const CCity* city = &world.City(kBalloonCity);
    struct Case {
        int mode;
        int label;
        int value;
        int own;
        bool support;
    };
    // The fourth column is the raw city field set in SetUp, the third what the rule function makes
    // of it. Mode 12 has no domestic value, so it gives label -1 and zeros.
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
    // Both start at -1, so a count that was not written cannot pass for a real one.
    int free = -1;
    int serving = -1;
    CountCityFreeHands(&world.City(kBalloonCity), &free, &serving);
    ASSERT_GT(serving, 1);
    EXPECT_EQ(free, serving);
    world.Officer(World::kXun).ninmujouId = 12;
    // The second count may be left out with a null pointer. serving keeps the number from the
    // first call, which the next line compares with.
    CountCityFreeHands(&world.City(kBalloonCity), &free, nullptr);
    EXPECT_EQ(free, serving - 1);
    // Without a city both counts are written as 0 and the earlier numbers do not remain.
    CountCityFreeHands(nullptr, &free, &serving);
    EXPECT_EQ(free, 0);
    EXPECT_EQ(serving, 0);
}

}  // namespace
}  // namespace zorel::test
