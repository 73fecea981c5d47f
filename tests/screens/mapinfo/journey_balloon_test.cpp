// The officer's journey balloon and the building balloon: the distance shown without a
// destination, where the building balloon is moved to near the screen's corner, and the first
// yield as the city's condition scales it.
#include <gtest/gtest.h>

#include <string>

#include "data/city.h"
#include "data/gunzei.h"
#include "rules/city_economy.h"
#include "screens/mapinfo/house_balloon.h"
#include "screens/mapinfo/journey_balloon.h"
#include "tests/rules/rules_message_fixture.h"
#include "text/text_tables.h"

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

}  // namespace
}  // namespace zorel::test
