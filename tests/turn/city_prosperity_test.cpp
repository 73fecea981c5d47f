// The month step of the cities' prosperity.
#include "turn/city_prosperity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "data/game.h"
#include "rules/city_lists.h"
#include "sound/sound_entry.h"
#include "tests/rules/rules_message_fixture.h"
#include "ui/system/message_win.h"

namespace {

using zorel::test::RulesMessageTest;
using zorel::test::World;

// Checks when a city climbs one prosperity level in the monthly step and what the climb brings.
// Filled puts three values on the ceiling of the given level, so RaiseCityProsperity lifts a city
// below the top level unless a test then lowers one of them. What the player is told is read from
// the message, sound and call logs.
class CityProsperityTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        LoadMessages({{10380, "richer history"}, {10381, "richer"}});
    }
    void TearDown() override {
        world.Game().state.sceneMode = 0;
        RulesMessageTest::TearDown();
    }
    // Commerce, agriculture and culture at the ceilings of the level.
    CCity& Filled(int cityId, int level, int people) {
        static constexpr int kCeiling[] = {1000, 2000, 4000, 6000};
        CCity& city = world.City(cityId);
        city.hanei = static_cast<std::uint8_t>(level);
        city.shougyou = city.nougyou = city.bunka = static_cast<std::uint16_t>(kCeiling[level]);
        city.tamiJinkou = people;
        return city;
    }
};

TEST_F(CityProsperityTest, LevelOneSwellsThePeopleAndTheSoldiers) {
    CCity& xuchang = Filled(World::kXuchang, 0, 600000);
    xuchang.heiJinkou = 30000;
    // 700000 x 100 / 66 would be 1060606, so the stock limit cuts it; Xuchang's 600000 gives
    // 909090 with the fraction dropped.
    CCity& puyang = Filled(World::kPuyang, 0, 700000);
    CCity& xinye = Filled(World::kXinye, 1, 600000);
    CCity& luoyang = Filled(World::kLuoyang, 3, 600000);
    // Values far above the ceiling of 6000 show that level 3 is the last.
    luoyang.shougyou = luoyang.nougyou = luoyang.bunka = 9999;
    CCity& chenliu = Filled(World::kChenliu, 2, 5000);
    chenliu.bunka = 3999;
    RaiseCityProsperity();
    EXPECT_EQ(xuchang.hanei, 1);
    EXPECT_EQ(xuchang.tamiJinkou, 909090);
    EXPECT_EQ(xuchang.heiJinkou, 30000 * 100 / 66);
    EXPECT_EQ(puyang.tamiJinkou, CCity::kStockMax);
    EXPECT_EQ(xinye.hanei, 2);
    EXPECT_EQ(xinye.tamiJinkou, 600000) << "only level 1 swells";
    EXPECT_EQ(luoyang.hanei, 3);
    EXPECT_EQ(chenliu.hanei, 2) << "culture short of its ceiling";
    EXPECT_TRUE(TakeMessageLog().empty()) << "no player";
}

TEST_F(CityProsperityTest, TheTownsAgricultureCounts) {
    CCity& xinye = Filled(World::kXinye, 0, 1000);
    // Half the ceiling of 1000, so the first run leaves level 0; the town's 500 then makes up
    // exactly the rest.
    xinye.nougyou = 500;
    RaiseCityProsperity();
    EXPECT_EQ(xinye.hanei, 0);
    constexpr int kTown = 7;
    constexpr int kKind = 1;
    CTown& town = world.Game().towns[kTown];
    town.scenarioCode = kKind;
    town.cityId = World::kXinye;
    town.scenarioCityId = {World::kXinye, 0xFF, 0xFF, 0xFF};
    world.Game().townKinds[kKind].codeA = 1;  // agriculture
    world.Game().townKinds[kKind].valueA = 500;
    // The city's list is rebuilt after the town is placed, and again after it is taken away, so
    // that the city neither misses the town nor keeps it.
    RebuildCityNearTownList(&xinye);
    RaiseCityProsperity();
    EXPECT_EQ(xinye.hanei, 1);
    town.cityId = 0xFF;
    town.scenarioCityId = {0xFF, 0xFF, 0xFF, 0xFF};
    RebuildCityNearTownList(&xinye);
}

TEST_F(CityProsperityTest, ThePlayersHomeCityIsToldUnlessABattleRuns) {
    world.SetPlayer(World::kLi);
    // A battle holds back the notice, not the rise: level and history grow in both passes, while
    // window, sound and camera appear in scene 0 alone.
    for (const int scene : {0, 2}) {
        SCOPED_TRACE(scene);
        world.Game().state.sceneMode = static_cast<std::uint8_t>(scene);
        // Set again in each pass, because the first raises the city to 2, where its 2000 would
        // fall short of 4000.
        Filled(World::kChenliu, 1, 1000);
        const int history = world.Game().state.jishouCount;
        StartCallLog();
        RaiseCityProsperity();
        EXPECT_EQ(world.City(World::kChenliu).hanei, 2);
        EXPECT_EQ(world.Game().state.jishouCount, history + 1);
        const bool shown = scene == 0;
        // Shown at the city: the map camera is saved for it and put back.
        const std::vector<std::string> calls = TakeCallLog();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "SaveCameraForWindow"), shown ? 1 : 0);
        StopCallLog();
        EXPECT_EQ(TakeMessageLog(), shown ? (std::vector<std::string>{"Message richer", "Close"}) : std::vector<std::string>{});
        EXPECT_EQ(TakeSoundLog(), shown ? std::vector<std::string>{"Se 8"} : std::vector<std::string>{});
    }
}

}  // namespace
