// House rewards of city works: the day's gold of house 3, the player's choice to keep it, the
// item that house 4 may turn up and the food of house 10.
#include "rules/house_rewards.h"

#include <gtest/gtest.h>

#include "rules/bushou_getters.h"
#include "rules/random.h"
#include "tests/rules/command_fixture.h"

namespace zorel::test {
namespace {

using W = World;
using HouseRewardTest = CommandRulesTest;

// Gives the officer a work in record 5, which all calls share, and links the two in both
// directions as the reward code expects to find them.
CBushouBehavior& Action(CGame& game, int kind, int officer, int house) {
    CBushouBehavior& b = game.bushouBehaviors[5];
    b.id = 5;
    // The previous officer is released before his id is overwritten; otherwise two officers would
    // point at the same work.
    if (b.bushouId[0] >= 0) game.bushous[static_cast<std::size_t>(b.bushouId[0])].behaviorId = -1;
    b.kind = static_cast<std::uint8_t>(kind);
    b.bushouId[0] = static_cast<std::int16_t>(officer);
    game.bushous[static_cast<std::size_t>(officer)].behaviorId = 5;
    SetBehaviorHouse(b, house);
    return b;
}

TEST_F(HouseRewardTest, TwoMarketWorksWithHouseThreeOnOneDayGainAlike) {
    CGame& game = world.Game();
    world.City(W::kXinye).kin = 100;
    world.City(W::kChenliu).kin = 5000;
    RunHouseReward(&Action(game, 0, W::kGuan, 3));
    RunHouseReward(&Action(game, 0, W::kCaoRen, 3));
    // The seeds hold neither officer nor city, which is why both cities gain the same sum.
    // Progress is 12 per hundred gold, rounded down: 50 gold would give 6.
    const int amount = SeededRandom(100, 1, 0, 0, 0, 0, 0) + 50;
    EXPECT_EQ(world.City(W::kXinye).kin, 100 + amount);
    EXPECT_EQ(world.City(W::kChenliu).kin, 5000 + amount);
    EXPECT_EQ(GetBushouWorkProgress(*Rec(W::kGuan)), amount * 12 / 100);
    world.City(W::kXinye).kin = CCity::kStockMax;
    RunHouseReward(&Action(game, 0, W::kGuan, 3));
    // The value is the one from the first reward, so a refused gift adds no progress either.
    EXPECT_EQ(GetBushouWorkProgress(*Rec(W::kGuan)), amount * 12 / 100) << "a full store gives nothing";
}

TEST_F(HouseRewardTest, ThePlayerMayKeepTheGold) {
    world.SetPlayer(W::kZhang);
    world.City(W::kXinye).kin = 100;
    const int amount = SeededRandom(100, 1, 0, 0, 0, 0, 0) + 50;
    // One answer for each of the two calls below: yes keeps the gold for the player, no sends it
    // to the city, and only the second brings progress.
    SetQuestionAnswers({true, false});
    RunShijouHouseReward(Rec(W::kZhang), 3);
    EXPECT_EQ(world.Game().player.money, amount);
    EXPECT_EQ(world.City(W::kXinye).kin, 100);
    EXPECT_EQ(GetBushouWorkProgress(*Rec(W::kZhang)), -1) << "no progress without a work";
    RunShijouHouseReward(Rec(W::kZhang), 3);
    EXPECT_EQ(world.City(W::kXinye).kin, 100 + amount);
    EXPECT_EQ(GetBushouWorkProgress(*Rec(W::kZhang)), amount * 12 / 100);
}

TEST_F(HouseRewardTest, NoAdultItemForAnOfficerUnderTwenty) {
    CGame& game = world.Game();
    world.SetPlayer(W::kZhang);
    CItem& item = game.items[3];
    item.id = 3;
    item.Clear();
    item.itemKind = 22;
    item.codeE = 1;  // appeared
    item.holdState = 1;
    item.valueA = 10;
    // A day on which the find succeeds from the first pool.
    int day = 0;
    // Both rolls depend on the day, so days are tried until each falls below 20. The limit of 5000
    // ends the test if no such day turns up.
    while (!(SeededRandom(100, 1, W::kZhang, 0, 0, 0, 0) < 20 && SeededRandom(100, 1, W::kZhang, 1, 0, 0, 0) < 20)) {
        world.SetDay(++day);
        ASSERT_LT(day, 5000);
    }
    CBushou& zhang = world.Officer(W::kZhang);
    zhang.birthYear = static_cast<std::uint16_t>(World::kStartYear - 18);
    // The search has moved the date, so the age is confirmed before it is relied on. Both finds
    // then run on the same day with the same rolls, leaving age as the one difference.
    ASSERT_LT(GetBushouAge(&zhang), 20);
    RunShijouHouseReward(&zhang, 4);
    EXPECT_EQ(item.GetOwnerId(), -1);
    zhang.birthYear = static_cast<std::uint16_t>(World::kStartYear - 30);
    RunShijouHouseReward(&zhang, 4);
    EXPECT_EQ(item.GetOwnerId(), W::kZhang);
}

TEST_F(HouseRewardTest, FarmlandFoodAndWhatGetsNothing) {
    CGame& game = world.Game();
    // Leaves room for exactly 10. The progress of 1 expected below matches 10 * 12 / 100 rounded
    // down, the share used for gold.
    world.City(W::kXinye).hyourou = CCity::kStockMax - 10;
    RunHouseReward(&Action(game, 1, W::kGuan, 10));
    EXPECT_EQ(world.City(W::kXinye).hyourou, CCity::kStockMax) << "only the room is filled";
    EXPECT_EQ(GetBushouWorkProgress(*Rec(W::kGuan)), 1);
    RunHouseReward(&Action(game, 1, W::kGuan, 10));
    EXPECT_EQ(GetBushouWorkProgress(*Rec(W::kGuan)), 1) << "a full store";
    // Starting from an empty treasury, gold from any of the next calls would show. They try
    // another house, two other kinds of work, a captive and no work at all.
    world.City(W::kXinye).kin = 0;
    RunHouseReward(&Action(game, 0, W::kGuan, 40));
    RunHouseReward(&Action(game, 50, W::kGuan, 3));
    RunHouseReward(&Action(game, 2, W::kGuan, 3));
    RunHouseReward(&Action(game, 0, W::kLu, 3));  // a captive holds no post
    RunHouseReward(nullptr);
    EXPECT_EQ(world.City(W::kXinye).kin, 0);
}

}  // namespace
}  // namespace zorel::test
