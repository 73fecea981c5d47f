// The threat to a city from the armies bound for it, on a road of five places: city 0, two
// places of the fourth range, a town of city 6 and city 6, 10000 apart (the unit length).
#include <gtest/gtest.h>

#include <vector>

#include "data/game.h"
#include "march/army_launch.h"
#include "rules/city_threat.h"
#include "tests/march/march_fixture.h"

namespace zorel::test {
namespace {

// Measures how strongly one city is threatened by a single army, which each test puts on a
// straight road at a chosen distance from it. The fixture fills in the city and its town by hand
// before it loads the road. Each test then launches an army, sets its goal or player flag where
// the case needs it, reads the level and takes the army off the map, so that no army is left over
// to raise a later reading. Levels run from 0 for no threat to 5 for a battle at the city.
constexpr const char* kThreatRoad =
    "target 0 -10000 0\ntarget 382 0 0\ntarget 380 10000 0\ntarget 61 20000 0\ntarget 6 30000 0\n"
    "point a -5000 0\npoint b 5000 0\npoint c 15000 0\npoint d 25000 0\n"
    "road 0 a 382\nroad 382 b 380\nroad 380 c 61\nroad 61 d 6\n"
    "city 0 0\ncity 382 0\ncity 380 0\ncity 61 6\ncity 6 6\n";
constexpr int kThreatenedCity = 6;

class CityThreatTest : public MarchTest {
protected:
    void SetUp() override {
        MarchTest::SetUp();
        RebuildMarchState();
        CGame& game = GetGameData();
        game.cities[kThreatenedCity].id = kThreatenedCity;
        game.cities[kThreatenedCity].gundanId = 2;
        game.cities[kThreatenedCity].heiJinkou = 10000;
        game.towns[1].id = 1;
        game.towns[1].cityId = kThreatenedCity;
        ASSERT_TRUE(LoadRoadGraph(kThreatRoad));
    }
    static const CCity* City() { return &GetGameData().cities[kThreatenedCity]; }
};

// The level drops by one for each 10000 between the army and its goal, the town at 20000: standing
// there gives 4, node 380 at 10000 gives 3, node 382 at 0 gives 2 and node 0 at -10000 gives 1.
TEST_F(CityThreatTest, AComputerArmyThreatensByItsDistance) {
    EXPECT_EQ(GetCityThreatLevel(City(), nullptr), 0) << "no army";
    const struct {
        std::uint32_t node;
        int level;
    } cases[] = {{61, 4}, {380, 3}, {382, 2}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        CGunzeiFunc* army = Launch(1, 0, c.node, STargetRef::Node(GetNode(61)));
        army->GetRecord()->target = STargetRef::Node(GetNode(61));  // its goal: the town of the city
        std::vector<CGunzei*> bound;
        ASSERT_TRUE(ListGunzeiBoundForCity(&bound, kThreatenedCity));
        EXPECT_EQ(GetCityThreatLevel(City(), nullptr), c.level);
        GetPlaceFunc(kThreatenedCity)->flags |= 0x2;
        EXPECT_EQ(GetCityThreatLevel(City(), nullptr), 5) << "in battle";
        // Clears the two lowest flag bits, not just the one set above. A battle bit left standing
        // would make the next pass read 5 whatever the distance.
        GetPlaceFunc(kThreatenedCity)->flags &= ~0x3u;
        RemoveGunzeiFromMap(army);
    }
    CGunzeiFunc* friendly = Launch(1, 2, 61, STargetRef::Node(GetNode(61)));
    EXPECT_EQ(GetCityThreatLevel(City(), nullptr), 0) << "the city's own force";
    RemoveGunzeiFromMap(friendly);
}

TEST_F(CityThreatTest, AComputerArmyMarchingOnTheCityItselfThreatensIt) {
    CGunzeiFunc* army = Launch(1, 0, 61, STargetRef::Place(GetPlaceFunc(kThreatenedCity)));
    army->GetRecord()->target = STargetRef::Place(GetPlaceFunc(kThreatenedCity));  // a campaign's goal: the city
    std::vector<CGunzei*> bound;
    EXPECT_TRUE(ListGunzeiBoundForCity(&bound, kThreatenedCity));
    EXPECT_EQ(GetCityThreatLevel(City(), nullptr), 4);
    RemoveGunzeiFromMap(army);
}

TEST_F(CityThreatTest, AWeakPlayerArmyThreatensOnlyByARouteThroughTheFourthRange) {
    CGunzeiFunc* army = Launch(1, 0, 0, STargetRef::Node(GetNode(61)));
    // Only the route leads to the town here: unlike the computer armies above, this one gets no
    // goal in its record.
    army->GetRecord()->playerFlag = 1;
    EXPECT_EQ(GetCityThreatLevel(City(), nullptr), 1) << "city 6 counts the route past places 382 and 380";
    GetGameData().cities[kThreatenedCity].heiJinkou = 1000;
    EXPECT_TRUE(IsCityThreatened(City(), nullptr)) << "half the city's soldiers";
    RemoveGunzeiFromMap(army);
}

}  // namespace
}  // namespace zorel::test
