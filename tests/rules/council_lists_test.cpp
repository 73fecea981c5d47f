// Council members, new-corps leaders and seats, recall candidates, rewardability and kinship.
#include "rules/council_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/game.h"
#include "rules/command_state.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

class CouncilTest : public RulesWorldTest {
protected:
    // Officers are matched by id, so a test can ask for one without depending on the order of the
    // list.
    static bool Has(const std::vector<CBushou*>& list, int id) {
        return std::any_of(list.begin(), list.end(), [id](const CBushou* o) { return o->id == id; });
    }
};

TEST_F(CouncilTest, ThePlayersKeyRetainerSitsAtTheForceCouncilOnly) {
    // Xun is a key retainer of the force but not of the corps, which is why the two councils treat
    // him differently.
    world.SetPlayer(W::kXun);
    std::vector<CBushou*> members;
    ListHyoujouMembers(members, W::kCao, kHyoujouForce, -1);
    EXPECT_TRUE(Has(members, W::kXun));
    EXPECT_FALSE(Has(members, W::kCao)) << "the chair";
    EXPECT_TRUE(Has(members, W::kXiahou)) << "a corps leader";
    ListHyoujouMembers(members, W::kCao, kHyoujouGundan, W::kWeiMain);
    EXPECT_FALSE(Has(members, W::kXun)) << "only a corps key-retainer post admits the player's officer";
    world.SetDay(10);
    // Day 10 is one day before the mission day, so the player still counts as away.
    SetPlayerNextMissionDay(11);
    ListHyoujouMembers(members, W::kCao, kHyoujouForce, -1);
    EXPECT_FALSE(Has(members, W::kXun)) << "away until his next-mission day";
    // The vector still holds members from the call before. An unknown council kind must empty it
    // and not just add nothing.
    ListHyoujouMembers(members, W::kCao, 43, -1);
    EXPECT_TRUE(members.empty());
}

TEST_F(CouncilTest, ANewCorpsIsNotSeatedWhereACorpsLeaderLives) {
    std::vector<CCity*> cities;
    ListGundanShinsetsuCities(cities, W::kCao);
    std::vector<int> ids;
    for (const CCity* c : cities) ids.push_back(c->id);
    // Puyang is the seat of the eastern corps' leader and is left out. Chenliu has a governor but
    // no corps leader, so it stays, and must appear once.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), W::kPuyang), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), W::kChenliu), 1);
    std::vector<CBushou*> leaders;
    ListGundanShinsetsuLeaders(leaders, W::kCao);
    // Neither the ruler nor an officer who already leads a corps can be given a new one.
    EXPECT_FALSE(Has(leaders, W::kCao));
    EXPECT_FALSE(Has(leaders, W::kXiahou));
}

TEST_F(CouncilTest, ASecondKeyRetainerRecallsFromHisSlotsAndHimself) {
    // Xun is Wei's first force key retainer (position 1); as the second (position 2) he sees slots 2, 5, 6.
    world.MakeForceJuushin(W::kWei, 0, -1);
    // The first position was emptied before, so Xun holds only the second and is judged by its
    // slots.
    world.MakeForceJuushin(W::kWei, 1, W::kXun);
    // Wei's force letters are counted from 540 here. Slot 5 is one of Xun's, so Li can be
    // recalled; slot 7 is not, so Dian must be missing.
    world.GiveLetter(540 + 5, 0, {W::kLi});
    world.GiveLetter(540 + 7, 0, {W::kDian});
    std::vector<CBushou*> out;
    ListNinmuKaijoCandidates(out, W::kXun);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->id, W::kLi);
    // Xun now qualifies twice, as the carrier of a letter and through slot 6, which he oversees.
    world.GiveLetter(540 + 6, 0, {W::kXun});
    ListNinmuKaijoCandidates(out, W::kXun);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1]->id, W::kXun) << "listed once, through his own slot";
    ListNinmuKaijoCandidates(out, W::kZhang);
    EXPECT_TRUE(out.empty()) << "a plain officer without a letter";
}

TEST_F(CouncilTest, KinshipAndRewards) {
    struct Case {
        int a;
        int b;
        int cls;
    } cases[] = {
        {W::kPi, W::kCao, 4}, {W::kCao, W::kPi, 4}, {W::kCao, W::kBian, 3}, {W::kPi, W::kQing, 2},
        {W::kXiahou, W::kCaoRen, 2}, {W::kCao, W::kLiu, 0}, {W::kXun, W::kCao, 0},
    };
    // The class depends on the order of the pair only in the family-head case further down; the
    // pair of class 4 is tried both ways.
    for (const Case& c : cases) EXPECT_EQ(GetBushouKinshipClass(c.a, c.b), c.cls) << c.a << " " << c.b;
    world.SetFamilyHead(W::kXun, W::kCao);
    EXPECT_EQ(GetBushouKinshipClass(W::kXun, W::kCao), 1);
    EXPECT_EQ(GetBushouKinshipClass(W::kCao, W::kXun), 0) << "only a's own family head counts";
    EXPECT_TRUE(IsBushouRewardable(W::kXun));
    EXPECT_FALSE(IsBushouRewardable(W::kPi)) << "the ruler's son";
    EXPECT_FALSE(IsBushouRewardable(W::kCao)) << "the ruler himself";
    EXPECT_FALSE(IsBushouRewardable(W::kWander)) << "no force";
}

TEST_F(CouncilTest, RanksToGrantAndTreasuresInStore) {
    auto& ranks = world.Game().ranks;
    // Grades equal the ids up to 9 and stay at 10 from there, so in the checks below an officer's
    // rank id is also his grade.
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        ranks[i].id = static_cast<std::uint8_t>(i);
        ranks[i].rankLevel2 = static_cast<std::uint8_t>(i < 10 ? i : 10);
        ranks[i].codeA = 0;
    }
    ranks[1].codeA = 1;  // reserved
    std::vector<CRank*> out;
    world.Officer(W::kCao).rankId = 0;  // grade 0: nothing to grant
    ListKanshakuRanks(out, W::kCao, false);
    EXPECT_TRUE(out.empty());
    // Only grades below the granter's own can be given: from grade 4 these are 0 to 3, less the
    // reserved one and the one Xun holds.
    world.Officer(W::kCao).rankId = 4;
    world.Officer(W::kXun).rankId = 2;
    ListKanshakuRanks(out, W::kCao, false);
    ASSERT_EQ(out.size(), 2u) << "0 and 3: 1 is reserved, 2 held in the force";
    EXPECT_EQ(out[0]->id, 0);
    EXPECT_EQ(out[1]->id, 3);
    // With the flag set the list grows by one and not by two, so one of the two exclusions still
    // applies.
    ListKanshakuRanks(out, W::kCao, true);
    EXPECT_EQ(out.size(), 3u);
    world.Officer(W::kCao).rankId = 255;
    ListKanshakuRanks(out, W::kCao, true);
    EXPECT_TRUE(out.empty()) << "a granter without a rank";

    std::vector<CBushou*> ranked;
    // Cao has just lost his rank, which leaves Xun as the one ranked officer of the force.
    ListRankedBushou(ranked, W::kCao);
    ASSERT_EQ(ranked.size(), 1u);
    EXPECT_EQ(ranked[0]->id, W::kXun);
    ListHeldRanks(out, W::kCao);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->id, 2);
    world.Officer(W::kXun).rankId = 255;

    auto& items = world.Game().items;
    // Three items separate the conditions: item 3 qualifies, item 4 lies in the same store but has
    // kind 23, and item 5 has the right kind but lies with Shu.
    items[3].id = 3;
    items[3].itemKind = 1;
    items[3].holderPlace = W::kWei;
    items[4].id = 4;
    items[4].itemKind = 23;
    items[4].holderPlace = W::kWei;
    items[5].id = 5;
    items[5].itemKind = 1;
    items[5].holderPlace = W::kShu;
    std::vector<CItem*> store;
    // The store is found through the officer's force, so any of its officers can ask; one without
    // a force gets an empty list.
    ListForceStoreItems(store, W::kXun);
    ASSERT_EQ(store.size(), 1u);
    EXPECT_EQ(store[0]->id, 3);
    ListForceStoreItems(store, W::kWander);
    EXPECT_TRUE(store.empty());
    // The three records were filled by hand and are emptied again.
    for (const std::size_t i : {3u, 4u, 5u}) items[i].Clear();
}

}  // namespace
}  // namespace zorel::test
