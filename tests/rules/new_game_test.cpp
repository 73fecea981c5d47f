// The new-game preparation over the standard world: the key, the purse and marks, the two-sided
// spouse links, the sworn-group cap, the doubled soldiers of a registered ruler's cities and the
// scripted opening ties. The world check runs after every test.
#include "rules/new_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/save_stream.h"

#include "rules/bushou_getters.h"
#include "rules/city_lists.h"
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

    // A fresh standard world prepared for Cao with the key, option 4 (random present cities)
    // on: the save bytes, the officers as they came out and the ids step 19 may place.
    struct Run {
        std::vector<std::uint8_t> bytes;
        std::vector<CBushou> officers;
        std::vector<int> placed;
    };
    Run PrepareWithKey(int key) {
        world.BuildStandardScenario();
        CGame& game = world.Game();
        // The terrain kinds a save stream carries must all be in use.
        for (std::size_t n = 0; n < game.chikeis.size(); ++n) game.chikeis[n].id = static_cast<std::uint8_t>(n);
        game.state.option[4] = 1;
        Run run;
        for (const CBushou& o : game.bushous)
            if (o.kind < 4 && o.state <= 1) run.placed.push_back(o.id);
        EXPECT_TRUE(SetNewGameKey(key));
        Prepare(W::kCao);
        run.bytes.resize(kSaveBodySize);
        EXPECT_TRUE(SaveGameToBuffer(run.bytes.data(), kSaveBodySize));
        run.officers.assign(game.bushous.begin(), game.bushous.end());
        return run;
    }
};

TEST_F(NewGameTest, OneKeyGivesOneGameAndAnotherDiffersOnlyByTheKeyAndThePlacedOfficers) {
    const Run first = PrepareWithKey(1234);
    ASSERT_FALSE(first.placed.empty());
    EXPECT_TRUE(PrepareWithKey(1234).bytes == first.bytes) << "the same save bytes";

    const Run other = PrepareWithKey(4321);
    ASSERT_FALSE(other.bytes == first.bytes);
    int moved = 0;
    for (const int id : other.placed) moved += other.officers[static_cast<std::size_t>(id)].presentCityId !=
                                               first.officers[static_cast<std::size_t>(id)].presentCityId;
    EXPECT_GT(moved, 0) << "the placements follow the key";
    // Put back the first run's key and its placed officers: the rest was the same all along.
    CGame& game = world.Game();
    game.state.randomKey = 1234;
    for (const int id : other.placed) game.bushous[static_cast<std::size_t>(id)] = first.officers[static_cast<std::size_t>(id)];
    RebuildAllCityLists();
    std::vector<std::uint8_t> patched(kSaveBodySize);
    ASSERT_TRUE(SaveGameToBuffer(patched.data(), kSaveBodySize));
    EXPECT_TRUE(patched == first.bytes);
}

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

TEST_F(NewGameTest, ADeadRegisteredOfficerLosesHisSpousesBothWays) {
    constexpr int kDead = 70;
    world.AddInState(kDead, 5, TestWorld::kNone);
    world.Officer(kDead).kind = 4;
    world.SetSpouseSlot(kDead, 0, W::kBian);
    world.SetSpouseSlot(kDead, 2, W::kQing);
    world.SetSpouseSlot(W::kBian, 1, kDead);
    Prepare(W::kCao);
    for (std::int16_t slot : world.Officer(kDead).spouseId) EXPECT_EQ(slot, -1);
    EXPECT_EQ(world.Officer(W::kBian).spouseId[1], -1);
    EXPECT_EQ(world.Officer(W::kBian).spouseId[0], W::kCao) << "her living husband stays";
    const auto& qing = world.Officer(W::kQing).spouseId;
    EXPECT_EQ(std::find(qing.begin(), qing.end(), kDead), qing.end()) << "nor is the one-sided link made two-sided";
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
