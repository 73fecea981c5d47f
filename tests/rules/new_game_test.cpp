// The new-game preparation over the standard world: the key, the purse and marks, the two-sided
// spouse links, the sworn-group cap, the doubled soldiers of a registered ruler's cities and the
// scripted opening ties. The world check runs after every test.
#include "rules/new_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "rules/bushou_getters.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "setup/setup_flow.h"
#include "tests/rules/rules_message_fixture.h"

namespace zorel::test {
namespace {

using W = World;

class NewGameTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        ASSERT_TRUE(SetNewGameKey(1234));
        LoadTestTexts({});  // every officer has a name, so the lists of officers in play take him
    }
    void TearDown() override {
        (void)SetNewGameKey(-1);
        RulesMessageTest::TearDown();
    }
    void Prepare(int player) {
        world.SetPlayer(player);
        PrepareNewGame(player);
    }
};

TEST_F(NewGameTest, TheKeyAndThePurse) {
    Prepare(W::kCao);
    EXPECT_EQ(world.Game().state.randomKey, 1234);
    EXPECT_EQ(world.Game().player.money, 1500) << "a serving ruler";
    EXPECT_EQ(GetPlayerBushouId(), W::kCao);

    ASSERT_EQ(GetBushouKaikyuu(Rec(W::kLi)), 8);
    Prepare(W::kLi);
    EXPECT_EQ(world.Game().player.money, 600) << "a serving officer of rank class 8";
    Prepare(W::kWander);
    EXPECT_EQ(world.Game().player.money, 500) << "not serving";
}

TEST_F(NewGameTest, TheMarksStopAt9999) {
    CCity& home = world.City(ReadCityId(world.Officer(W::kCao).cityId));
    home.shougyou = 9700;
    home.nougyou = 100;
    Prepare(W::kCao);
    EXPECT_EQ(world.Game().player.workValueA, 9999);
    EXPECT_EQ(world.Game().player.workValueB, 500);
}

TEST_F(NewGameTest, SpouseLinksBecomeTwoSided) {
    world.Officer(W::kXun).kind = 4;
    world.SetSpouseSlot(W::kXun, 0, W::kBian);  // Bian's slots do not name him
    Prepare(W::kCao);
    const auto& bian = world.Officer(W::kBian).spouseId;
    EXPECT_NE(std::find(bian.begin(), bian.end(), W::kXun), bian.end());
}

TEST_F(NewGameTest, TheSwornGroupTakesThreeOrFourForThePlayer) {
    // Xiahou heads a sworn group of three; a fourth and a fifth registered officer ask to join.
    const int group = world.Officer(W::kWeiOath).swornGroupId;
    ASSERT_GE(group, 0);
    world.SetSwornGroup(W::kDian, group);
    int members = 0;
    for (const CBushou& o : world.Game().bushous)
        if (o.swornGroupId == group) ++members;
    ASSERT_EQ(members, 3);
    for (int id : {W::kQing, W::kRui}) {
        world.Officer(id).kind = 4;
        world.Officer(id).swornGroupId = static_cast<std::int16_t>(W::kWeiOath);
    }
    Prepare(W::kRui);
    EXPECT_EQ(world.Officer(W::kQing).swornGroupId, -1) << "a group of three takes no fourth";
    EXPECT_EQ(world.Officer(W::kRui).swornGroupId, group) << "but the player's officer";
}

TEST_F(NewGameTest, ARegisteredRulersCitiesDoubleTheirSoldiersWithinTheCap) {
    world.Officer(W::kLiu).kind = 4;
    world.City(W::kXinye).heiJinkou = 40000;
    world.City(W::kXuchang).heiJinkou = 40000;
    Prepare(W::kCao);
    EXPECT_EQ(world.City(W::kXinye).heiJinkou, 80000);
    EXPECT_EQ(world.City(W::kXuchang).heiJinkou, 40000) << "Wei's ruler is not registered";
    world.City(W::kXinye).heiJinkou = 60000;
    Prepare(W::kCao);
    EXPECT_EQ(world.City(W::kXinye).heiJinkou, 60000) << "doubling would pass 100000";
}

TEST_F(NewGameTest, TheScriptedOpeningTies) {
    for (int id : {283, 610, 94, 418}) world.AddFree(id, W::kLuoyang);
    world.Game().state.option[5] = 1;
    Prepare(W::kCao);
    EXPECT_EQ(world.Officer(283).scenarioFlag, 0) << "option 5 leaves them";
    world.Game().state.option[5] = 0;
    world.Officer(610).memberId = {-1, -1, -1, -1, -1};
    world.Officer(94).memberId = {283, -1, -1, -1, -1};
    world.Officer(418).memberId = {1, 2, 3, 4, 5};
    Prepare(W::kCao);
    EXPECT_EQ(world.Officer(283).scenarioFlag, 1);
    EXPECT_EQ(world.Officer(610).memberId[0], 283);
    EXPECT_EQ(world.Officer(94).memberId[1], -1) << "already tied";
    EXPECT_EQ(world.Officer(418).memberId[4], 5) << "no free slot: dropped";
    EXPECT_EQ(world.Officer(610).scenarioFlag, 0) << "group B needs story flag 45";
}

TEST_F(NewGameTest, TheOpeningMeritOfRegisteredOfficers) {
    world.Officer(W::kXun).kind = 4;
    world.Officer(W::kXun).merit = 500;
    world.Officer(W::kCao).kind = 4;
    world.SetBond(W::kXun, 0, W::kCao, 3);
    Prepare(W::kLi);
    EXPECT_EQ(world.Officer(W::kXun).merit, 10000) << "a bond of kind 3 with his ruler";
    EXPECT_EQ(world.Officer(W::kCao).merit, 0) << "the ruler himself";
}

}  // namespace
}  // namespace zorel::test
