// The armies in a city's defence, on a road of a city (0), a town of city 6 and city 6: the
// city's own armies out in the field, and the friendly armies that stand in its area.
#include <gtest/gtest.h>

#include "data/game.h"
#include "march/army_launch.h"
#include "rules/city_front.h"
#include "rules/gunzei_rules.h"
#include "tests/march/march_fixture.h"

namespace zorel::test {
namespace {

constexpr const char* kDefenceRoad =
    "target 0 -10000 0\ntarget 61 0 0\ntarget 6 10000 0\n"
    "point a -5000 0\npoint b 5000 0\n"
    "road 0 a 61\nroad 61 b 6\n"
    "city 0 0\ncity 61 6\ncity 6 6\n";
constexpr int kCity = 6;
constexpr std::uint8_t kOwner = 2;

class CityDefenceTest : public MarchTest {
protected:
    void SetUp() override {
        MarchTest::SetUp();
        RebuildMarchState();
        CGame& game = GetGameData();
        game.cities[kCity].id = kCity;
        game.cities[kCity].gundanId = kOwner;
        game.cities[kCity].heiJinkou = 10000;  // nobody serves there: the garrison counts 0
        game.towns[1].id = 1;
        game.towns[1].cityId = kCity;
        ASSERT_TRUE(LoadRoadGraph(kDefenceRoad));
    }
    static const CCity* City() { return &GetGameData().cities[kCity]; }
    // A computer army of the force standing at the town, its goal the town.
    static CGunzeiFunc* AtTown(std::uint16_t army, std::uint8_t force) {
        CGunzeiFunc* a = Launch(army, force, 61, STargetRef::Node(GetNode(61)));
        a->GetRecord()->target = STargetRef::Node(GetNode(61));
        return a;
    }
};

TEST_F(CityDefenceTest, FriendlyArmiesInTheCitysAreaCountAndOthersDoNot) {
    EXPECT_EQ(GetCityDefenceStrength(City(), true), 0);
    CGunzeiFunc* stranger = AtTown(1, 0);
    const int troops = GetGunzeiTroops(stranger->GetRecord());
    ASSERT_GT(troops, 0);
    EXPECT_EQ(GetCityDefenceStrength(City(), true), 0) << "both diplomacy bytes 0";
    GetGameData().forces[0].diploValue2[kOwner] = 3;
    EXPECT_EQ(GetCityDefenceStrength(City(), false), troops) << "the second byte is enough";
    GetGameData().forces[0].diploValue2[kOwner] = 0;
    Ally(0, kOwner);
    EXPECT_EQ(GetCityDefenceStrength(City(), false), troops) << "an ally, with or without the flag";
    RemoveGunzeiFromMap(stranger);

    CGunzeiFunc* own = AtTown(2, kOwner);
    EXPECT_EQ(GetCityDefenceStrength(City(), false), GetGunzeiTroops(own->GetRecord())) << "the city's own force";
    RemoveGunzeiFromMap(own);
}

TEST_F(CityDefenceTest, OwnArmiesAwayCountOnlyWithTheFlagAndOutOfBattle) {
    CGunzeiFunc* away = Launch(3, kOwner, 0, STargetRef::Node(GetNode(0)));
    CGunzei* record = away->GetRecord();
    GetGameData().bushous[record->GetLeaderId()].cityId = kCity;
    const int troops = GetGunzeiTroops(record);
    EXPECT_EQ(GetCityDefenceStrength(City(), true), troops);
    EXPECT_EQ(GetCityDefenceStrength(City(), false), 0);
    record->mode = 1;
    EXPECT_EQ(GetCityDefenceStrength(City(), true), 0) << "an officer's own journey";
    record->mode = 0;
    record->states.Top()->stateIndex = kStateInBattle;
    EXPECT_EQ(GetCityDefenceStrength(City(), true), 0) << "in battle";
    RemoveGunzeiFromMap(away);
}

}  // namespace
}  // namespace zorel::test
