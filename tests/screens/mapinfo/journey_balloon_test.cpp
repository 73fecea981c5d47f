// The officer's journey balloon and the building balloon: the distance shown without a
// destination, where the building balloon is moved to near the screen's corner, and the first
// yield as the city's condition scales it.
#include <gtest/gtest.h>

#include <string>

#include "data/city.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "data/house.h"
#include "rules/city_economy.h"
#include "screens/mapinfo/house_balloon.h"
#include "screens/mapinfo/journey_balloon.h"
#include "tests/rules/rules_message_fixture.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

using W = World;

class JourneyPlateTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        LoadTestTexts({});
    }
};

TEST_F(JourneyPlateTest, AJourneyWithoutADestinationShowsTheNoWayText) {
    CGunzei& army = world.AddArmy(5, W::kXiahou, 0);
    army.mode = 1;
    char text[64];
    FormatJourneyDistance(5, text, sizeof text);
    EXPECT_EQ(GetJourneyTargetPlace(5), -1);
    EXPECT_STREQ(text, GetSystemText(648));
    FormatJourneyDistance(1000, text, sizeof text);
    EXPECT_STREQ(text, GetSystemText(648)) << "a bad army has no destination either";
}

TEST_F(JourneyPlateTest, TheBuildingBalloonKeepsOnTheScreenAndTheConditionScalesTheYield) {
    struct Case {
        int x, y, wantX, wantY;
    };
    for (const Case& c : {Case{1200, 700, 948, 656}, Case{100, 100, 100, 100}, Case{948, 656, 948, 656},
                          Case{949, 10, 948, 10}}) {
        const SViewPoint at = PlaceHouseBalloon(c.x, c.y, 1280, 720);
        EXPECT_EQ(at.x, c.wantX) << c.x;
        EXPECT_EQ(at.y, c.wantY) << c.y;
    }
    CCity& city = world.City(W::kPuyang);
    for (const auto& [condition, shown] : {std::pair{1, 40}, std::pair{2, 20}, std::pair{3, 10}}) {
        city.hanei = static_cast<std::uint8_t>(condition);
        EXPECT_EQ(GetHouseFirstYieldShown(40, GetCityHaneiGainRateById(W::kPuyang)), shown) << condition;
    }
}

// The balloon reads the kind's rank class, its gain (scaled by the city's condition) and the
// experience it brings from the bytes after the facility kind, and shows nothing for no kind.
TEST_F(JourneyPlateTest, TheBuildingBalloonShowsTheKindsRankClassGainAndExperience) {
    CHouse& house = world.Game().houses[7];
    house.attr = {1, 4, 40, 6, 1};
    CCity& city = world.City(W::kPuyang);
    CListHouseBalloon balloon;
    balloon.Setup();
    balloon.cityId = W::kPuyang;
    balloon.SetVisible(true);
    struct Case {
        int condition;
        const char* gain;
    };
    for (const Case& c : {Case{1, "+40"}, Case{2, "+20"}}) {
        city.hanei = static_cast<std::uint8_t>(c.condition);
        balloon.SetTarget(7, 100, 100);
        balloon.Draw();
        EXPECT_STREQ(balloon.texts[1].text, GetKaikyuuName(4)) << c.condition;
        EXPECT_STREQ(balloon.texts[3].text, c.gain) << c.condition;
        EXPECT_STREQ(balloon.texts[5].text, "+6") << c.condition;
        EXPECT_STREQ(balloon.texts[7].text, GetHouseDescription(7));
    }
    house.attr = {1, 9, 40, 6, 1};
    balloon.Draw();
    EXPECT_STREQ(balloon.texts[1].text, "") << "no rank class from 9 on";
    balloon.texts[3].SetText("kept");
    balloon.SetTarget(40, 100, 100);
    balloon.Draw();
    EXPECT_STREQ(balloon.texts[3].text, "kept") << "no kind, nothing drawn";
    GetWindowLayers().RemoveView(&balloon);
}

}  // namespace
}  // namespace zorel::test
