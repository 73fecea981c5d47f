// The city figures the map's windows show each their own way: the weakest wall or gate with the
// plate's, the balloon's and the panel's reading of it, the development ceilings of the balloon,
// the panel and the development order, and the plate's soldiers while the sortie dialog gives them
// to armies.
#include "screens/mapinfo/city_pane_values.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "data/city.h"
#include "data/city_taikyuu.h"
#include "tests/support/sortie_plan_link.h"
#include "rules/city_lists.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

class PlatePaneValues : public ::testing::Test {
protected:
    static constexpr int kValuesCity = World::kXinye;
    static constexpr int kValuesStage = 7;

    void SetUp() override { world.BuildStandardScenario(); }
    SortiePlanLink sortie;

    CCity& City() { return world.City(kValuesCity); }
    // The city's walls: the stage's part count, the base durability and prosperity level 1.
    void Walls(int parts, int base, std::array<int, 4> values) {
        CCity& city = City();
        city.battleStageId = kValuesStage;
        // The stage's wall count: the battle records' mapping moves it from the first byte to the
        // third, so both are written until every branch reads the third.
        world.Game().battleStages[kValuesStage].stageByte[0] = static_cast<std::uint8_t>(parts);
        world.Game().battleStages[kValuesStage].stageByte[2] = static_cast<std::uint8_t>(parts);
        city.extraWord = static_cast<std::uint16_t>(base);
        city.hanei = 1;
        for (std::size_t n = 0; n < values.size(); ++n) city.taikyuu[n] = static_cast<std::uint16_t>(values[n]);
    }
    void Tech(int slot, int t, int kind, int value) {
        CCityTech& tech = world.Game().cityTechs[static_cast<std::size_t>(t)];
        tech.effectKind = static_cast<std::uint8_t>(kind);
        tech.effectValue = static_cast<std::uint16_t>(value);
        City().techId[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(t);
        City().techDone[static_cast<std::size_t>(slot)] = 1;
    }

    TestWorld world;
};

TEST_F(PlatePaneValues, TheWeakestWallIsReadAgainstTheCeilingByEachWindow) {
    struct Case {
        const char* name;
        int parts, base;
        std::array<int, 4> values;
        int weakest;
        bool plateTakes;  // the plate's gauge takes a ratio
        float ratio;      // the plate's ratio when it takes one, else the panel's fill
        float fill;
    };
    const Case cases[] = {
        {"two parts, the second above the ceiling", 2, 3000, {2500, 4000, 10, 10}, 2500, true, 2500.0f / 3000, 2500.0f / 3000},
        {"the parts past the stage's count are not read", 1, 3000, {2000, 10, 10, 10}, 2000, true, 2000.0f / 3000, 2000.0f / 3000},
        {"a stage of seven parts reads four", 7, 3000, {3000, 3000, 3000, 1200}, 1200, true, 0.4f, 0.4f},
        {"no parts: the ceiling itself", 0, 3000, {0, 0, 0, 0}, 3000, true, 1.0f, 1.0f},
        {"a ceiling of 0: no ratio, the gauge keeps its value", 2, 0, {0, 0, 0, 0}, 0, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Walls(c.parts, c.base, c.values);
        const int ceiling = GetCityTaikyuuLimit(&City());
        EXPECT_EQ(ceiling, c.base);
        // The plate, the balloon ("%d/%d") and the panel read the same weakest part.
        const int weakest = GetCityWeakestTaikyuu(&City(), ceiling, GetCityTaikyuuCount(&City()));
        EXPECT_EQ(weakest, c.weakest);
        float ratio = -1.0f;
        EXPECT_EQ(GetTaikyuuGaugeRatio(weakest, ceiling, &ratio), c.plateTakes);
        if (c.plateTakes) EXPECT_FLOAT_EQ(ratio, c.ratio);
        else EXPECT_FLOAT_EQ(ratio, -1.0f) << "left as it was";
        EXPECT_FLOAT_EQ(GetTaikyuuGaugeFill(weakest, ceiling), c.fill);
    }
    EXPECT_EQ(GetCityWeakestTaikyuu(nullptr, 3000, 2), 0);
}

TEST_F(PlatePaneValues, ARatioAboveOneIsRefusedByThePlateAndCappedByThePanel) {
    float ratio = -1.0f;
    EXPECT_FALSE(GetTaikyuuGaugeRatio(4000, 3000, &ratio));
    EXPECT_FALSE(GetTaikyuuGaugeRatio(-1, 3000, &ratio));
    EXPECT_FLOAT_EQ(ratio, -1.0f);
    EXPECT_FLOAT_EQ(GetTaikyuuGaugeFill(4000, 3000), 1.0f);
    EXPECT_FLOAT_EQ(GetTaikyuuGaugeFill(-1, 3000), 0.0f);
}

TEST_F(PlatePaneValues, TheDevelopmentCeilingsDifferByWindow) {
    // Prosperity level 3 (table 6000), a commerce town of 300 and technologies of 5000 commerce
    // and 200 agriculture.
    CCity& city = City();
    city.hanei = 3;
    CTown& town = world.Game().towns[10];
    town.scenarioCode = 0;
    town.scenarioCityId = {static_cast<std::uint8_t>(kValuesCity), 0xFF, 0xFF, 0xFF};
    town.cityId = static_cast<std::uint8_t>(kValuesCity);
    world.Game().townKinds[0].codeA = 0;
    world.Game().townKinds[0].valueA = 300;
    RebuildCityNearTownList(&city);
    Tech(0, 1, 1, 5000);
    Tech(1, 2, 0, 200);
    struct Case {
        const char* name;
        SNaiseiCeilingRule rule;
        int commerce, agriculture, culture;
    };
    const Case cases[] = {
        {"the balloon: the table alone", kBalloonNaiseiCeiling, 6000, 6000, 6000},
        {"the panel: towns and technology", kPanelNaiseiCeiling, 11300, 6200, 6000},
        {"the development order: the same, at most 9999", kOrderNaiseiCeiling, 9999, 6200, 6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetCityNaiseiCeiling(&city, 0, c.rule), c.commerce);
        EXPECT_EQ(GetCityNaiseiCeiling(&city, 1, c.rule), c.agriculture);
        EXPECT_EQ(GetCityNaiseiCeiling(&city, 2, c.rule), c.culture);
    }
    EXPECT_EQ(GetCityNaiseiCeiling(&city, 3, kPanelNaiseiCeiling), 0) << "only the three development kinds";
    EXPECT_EQ(GetCityNaiseiCeiling(nullptr, 0, kPanelNaiseiCeiling), 0);
}

TEST_F(PlatePaneValues, ThePlatesSoldiersCountDownWhileTheSortieGivesThemAndNeverBelowZero) {
    City().heiJinkou = 3000;
    sortie.plan.push_back(SortiePlanEntry{kValuesCity, 1200});
    EXPECT_EQ(GetCitySoldiersForPlate(&City()), 3000) << "the dialog is not open";
    sortie.SetOpen(true);
    EXPECT_EQ(GetCitySoldiersForPlate(&City()), 1800);
    sortie.plan[0].soldiers = 5000;
    EXPECT_EQ(GetCitySoldiersForPlate(&City()), 0);
    EXPECT_EQ(GetCitySoldiersForPlate(&world.City(World::kXuchang)), world.City(World::kXuchang).heiJinkou)
        << "a city the plan does not hold";
}

}  // namespace
}  // namespace zorel::test
