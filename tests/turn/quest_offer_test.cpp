// The quest offer: who may be offered what, which quest wins, and what the offer asks for.
#include "turn/quest_offer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/item.h"
#include "tests/turn/quest_world.h"
#include "turn/officer_action.h"

namespace {

using zorel::test::QuestWorldTest;
namespace qf = quest_fields;

constexpr int kAction = 20;
constexpr int kIndex = 1;

class QuestOfferTest : public QuestWorldTest {
protected:
    // A quest that the action 20 with index 1 may start.
    CQuest& Offerable(int id, int kind, int giverMode = 2) {
        CQuest& q = MakeQuest(id, kind);
        q.bytesA[0] = static_cast<std::uint8_t>(giverMode);
        q.bytesA[2] = kAction;
        q.bytesA[5] = kIndex;
        return q;
    }
    // Cao comes forward with the action; chance 100 qualifies him, 0 never does.
    bool Announce(int chance = 100) { return SubmitOfficerAction(kAction, W::kCao, kIndex, 0, 1, 0, chance); }
    // What the request held while the offer event ran.
    SOfficerActionRequest seen;
    void WatchOffers() {
        SetEventScript([this](int) { seen = GetOfficerActionRequest(); });
    }
};

TEST_F(QuestOfferTest, OnlyAQualifiedActorIsOfferedAQuest) {
    Offerable(3, 3);
    EXPECT_FALSE(Announce(0));
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(Announce());
    EXPECT_EQ(Events(), std::vector<std::string>{"Event 112 10 -1"});
    EXPECT_EQ(qf::GetQuestOfferCount(world.Game().player, 3), 1);
    EXPECT_EQ(GetOfficerActionRequest().questId, 255) << "the offer fields go after the event";
    EXPECT_EQ(GetOfficerActionRequest().giver, -1);
    // Before the next quest day only a qualified actor gets past the first test.
    qf::NextQuestDay(world.Game().player) = 101;
    (void)SubmitOfficerAction(kAction, W::kCao, kIndex, 0, 1, 0, 0);
    EXPECT_FALSE(CanOfferQuest());
    (void)SubmitOfficerAction(kAction, W::kCao, kIndex, 0, 1, 0, 100);
    EXPECT_TRUE(CanOfferQuest());
    // A wrong action kind or index finds nothing.
    EXPECT_FALSE(SubmitOfficerAction(kAction + 1, W::kCao, kIndex, 0, 1, 0, 100));
    EXPECT_FALSE(SubmitOfficerAction(kAction, W::kCao, kIndex + 1, 0, 1, 0, 100));
}

TEST_F(QuestOfferTest, FixedPairsComeFirstThenTheLeastOffered) {
    for (int id : {4, 5}) {
        CQuest& q = Offerable(id, 3, 1);
        q.wordsA = {W::kXun, W::kCao};
    }
    Offerable(6, 3, 2);
    (void)SubmitOfficerAction(kAction, W::kCao, kIndex, 0, 1, 0, 100);
    qf::CountQuestOffer(world.Game().player, 4);
    qf::CountQuestOffer(world.Game().player, 4);
    qf::CountQuestOffer(world.Game().player, 5);
    EXPECT_EQ(FindQuestToOffer(kAction, false), 5);
    EXPECT_EQ(FindQuestToOffer(kAction, true), 4) << "the first that passes";
    // Offered past 1300 times, a fixed pair still scores as 1300 times, above any mode-2 quest.
    world.Game().player.playerList[4] = 65535;
    world.Game().player.playerList[5] = 65535;
    const int winner = FindQuestToOffer(kAction, false);
    EXPECT_TRUE(winner == 4 || winner == 5) << winner;
}

TEST_F(QuestOfferTest, EitherOrderTestsThePlayersOfficerAsTheGiver) {
    CQuest& q = Offerable(4, 3, 1);
    q.wordsA = {W::kCao, W::kXun};  // stored as (actor, player)
    q.bytesB[3] = 0;                 // the officer whose post is tested: post 0 only
    q.bytesB[2] = 0;
    world.Officer(W::kXun).post = 1;
    (void)SubmitOfficerAction(kAction, W::kCao, kIndex, 0, 1, 0, 100);
    EXPECT_EQ(FindQuestToOffer(kAction, false), -1) << "the pair in the other order";
    q.bytesB[0] = 1;
    EXPECT_EQ(FindQuestToOffer(kAction, false), 4) << "Cao, the ruler at post 0, stands for the player";
    q.bytesD[9] = 2;  // the giver from post 2: the player's officer is that giver now
    EXPECT_EQ(FindQuestToOffer(kAction, false), -1);
    world.Officer(W::kXun).post = 12;
}

TEST_F(QuestOfferTest, AnItemQuestNeedsAnItemThatNeitherSideHolds) {
    Offerable(8, 6);
    auto item = [this](int id, int kind, int holder, int force) -> CItem& {
        CItem& it = world.Game().items[static_cast<std::size_t>(id)];
        it.id = static_cast<std::uint16_t>(id);
        it.itemKind = static_cast<std::uint8_t>(kind);
        it.ownerId = static_cast<std::uint16_t>(holder);
        it.holderPlace = static_cast<std::uint8_t>(force);
        return it;
    };
    item(20, 12, W::kCao, 0xFF);
    item(21, 13, 0xFFFF, W::kWei);
    item(22, 18, 0xFFFF, 0xFF);  // not a type the quest asks for
    (void)SubmitOfficerAction(kAction, W::kCao, kIndex, 0, 1, 0, 100);
    EXPECT_EQ(FindQuestToOffer(kAction, false), -1);
    WatchOffers();
    item(23, 15, W::kLiu, 0xFF);
    EXPECT_TRUE(Announce());
    EXPECT_EQ(seen.item, 23);
    EXPECT_EQ(seen.amount, 65535) << "only the money quest carries a sum";
    for (int id : {20, 21, 22, 23}) world.Game().items[static_cast<std::size_t>(id)].Clear();
}

TEST_F(QuestOfferTest, TheSumAskedIsAtMostFiveThousand) {
    struct Case {
        int money;
        int post;
        int corps;
        int amount;
    };
    const Case cases[] = {
        {100000, 0, W::kWeiMain, 5000},
        {0, 0, W::kWeiMain, 4000},     // the ruler's share, four times
        {300, 12, 0xFF, 400},          // without a corps the least sum
        {1000, 12, 0xFF, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        world.Game().player.money = c.money;
        world.Officer(W::kXun).post = static_cast<std::uint8_t>(c.post);
        world.Officer(W::kXun).gundanId = static_cast<std::uint8_t>(c.corps);
        EXPECT_EQ(GetQuestAmount(), c.amount);
    }
    world.BuildStandardScenario();
    world.SetPlayer(W::kXun);
}

TEST_F(QuestOfferTest, QuestThirtyThreeAimsAtAHostileCityWhateverItsTargetFields) {
    for (int id : {33, 34}) {
        CQuest& q = Offerable(id, id == 33 ? 0 : 1);
        q.bytesE[0] = W::kLuoyang;
        q.bytesA[9] = 0;
        q.bytesE[3] = 3;
    }
    world.Game().quests[34].bytesE[0] = 0xFF;
    WatchOffers();
    (void)SubmitOfficerAction(kAction, W::kCao, kIndex, 0, 1, 0, 100);
    EXPECT_TRUE(StartQuestOffer(33));
    EXPECT_EQ(seen.targetPlace, W::kXinye);
    EXPECT_EQ(seen.originPlace, W::kXuchang);
    EXPECT_EQ(seen.targetOfficer, W::kCao) << "kind 0 is about the actor";
    // Another quest with a town mode of 3 and no fixed city finds no target: nothing happens.
    Events().clear();
    (void)SubmitOfficerAction(kAction, W::kCao, kIndex, 0, 1, 0, 100);
    world.Game().quests[33].bytesA[2] = 0;
    EXPECT_FALSE(StartQuestOffer(34));
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(qf::GetQuestOfferCount(world.Game().player, 34), 0);
}

TEST_F(QuestOfferTest, NoOfferWhileAQuestRunsOrInTheBarredHeroStories) {
    Offerable(3, 3);
    (void)SubmitOfficerAction(kAction, W::kCao, kIndex, 0, 1, 0, 100);
    for (int scenario : {50, 62}) {
        world.Game().state.scenarioNo = static_cast<std::uint8_t>(scenario);
        EXPECT_FALSE(CanOfferQuest()) << scenario;
    }
    world.Game().state.scenarioNo = 63;
    EXPECT_TRUE(CanOfferQuest());
    RunQuest(3, 0, W::kCao, -1);
    EXPECT_FALSE(CanOfferQuest());
}

}  // namespace
