// The player record rules: the purse, a new player's officer, the succession's paths with their
// inheritance, the duel records, the reminders of the domain's order and the rank classes.
#include "rules/player_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "app/field_operate.h"
#include "app/frame_stack.h"
#include "battle/war_mode.h"
#include "tests/support/officer_list_player.h"
#include "march/gunzei_func.h"
#include "march/figures/gunzei_manager.h"
#include "rules/bushou_values.h"
#include "rules/player.h"
#include "screens/strategy_screen.h"
#include "tests/rules/officer_life_fixture.h"
#include "text/text_getters.h"

namespace zorel::test {
namespace {

using Log = std::vector<std::string>;
using W = World;

// Runs the player record rules on a test world whose player's officer is kCao, with the answers to
// questions and the picks from the officer list scripted in advance. The messages and sounds the
// rules give come back as lines of text from TakeMessageLog and TakeSoundLog, which empty their
// logs as they go, so a check sees just what happened since the last take. SetUp clears the
// scripts and the logs, and TearDown puts back the loop mode and the map screen's mark, which
// outlive a single test.
class PlayerRecordTest : public OfficerLifeTest {
protected:
    ScopedOfficerListPlayer officerList_;
    void SetUp() override {
        OfficerLifeTest::SetUp();
        // Short templates stand in for the real texts, so a logged line shows the message number
        // and then the arguments it was filled with: 13023 with 500000 and 500 reads "Message
        // 13023 500000 500".
        Load({{13023, "i0 i1"}, {13203, "o0"}, {13204, "o0"}, {13205, "o0 o1"}, {13206, "o0 o1 o2"},
              {10468, "s0 i0"}, {10469, "o0 o1 s0 i0"}, {10217, "s0"}, {10213, "o0 s0"}});
        world.SetPlayer(W::kCao);
        SetQuestionAnswers({});
        officerList_.Choose({});
        officerList_.runs.clear();
        savedMode_ = StrategyLoopMode;
        (void)TakeMessageLog();
        (void)TakeSoundLog();
    }
    void TearDown() override {
        StrategyLoopMode = savedMode_;
        SetQuestionAnswers({});
        // A succession that ends the game fades the screen out and marks the map screen as left.
        ResetFrameStack();
        GetStrategyWinMgr().m_Leaving = false;
        OfficerLifeTest::TearDown();
    }

    // Writes the item record directly, without going through a rule, so the owner and kind are
    // exactly what the test asks for. The item number is also the index into the table and must
    // lie inside it.
    CItem& GiveItem(int item, int owner, int kind) {
        CItem& i = world.Game().items[static_cast<std::size_t>(item)];
        i.id = static_cast<std::uint16_t>(item);
        i.itemKind = static_cast<std::uint8_t>(kind);
        i.holdState = 1;
        i.ownerId = static_cast<std::uint16_t>(owner);
        return i;
    }

    int savedMode_ = kLoopPaused;
};

TEST_F(PlayerRecordTest, ThePurseMovesOnlyWhatFits) {
    struct Case {
        int purse;
        int amount;
        int after;
        int moved;
    };
    // The purse is held between 0 and 500000, and the message reports what really moved: 499500 +
    // 1000 stops at 500000 and reports 500, while 300 - 1000 stops at 0 and reports -300.
    const Case cases[] = {{499500, 1000, 500000, 500}, {300, -1000, 0, -300}, {0, 0, 0, 0}, {100, 50, 150, 50}};
    for (const Case& c : cases) {
        world.Game().player.money = c.purse;
        ChangePlayerKin(c.amount, true);
        EXPECT_EQ(world.Game().player.money, c.after) << c.purse << " " << c.amount;
        EXPECT_EQ(TakeMessageLog(), (Log{"Message 13023 " + std::to_string(c.after) + " " + std::to_string(c.moved), "Close"}));
        // The sound follows the sign of the amount asked for, not what moved, so the case with
        // amount 0 plays the same sound as a loss.
        EXPECT_EQ(TakeSoundLog(), (Log{c.amount > 0 ? "Se 7" : "Se 9"}));
    }
    ChangePlayerKin(10, false);
    EXPECT_TRUE(TakeMessageLog().empty());
}

TEST_F(PlayerRecordTest, ANewPlayersOfficerStartsHisRecordAfresh) {
    CPlayer& p = world.Game().player;
    // Leftovers of an earlier player. The stamp and the references must be gone after the call,
    // but the money is added to: 100 becomes 3100.
    p.money = 100;
    p.dayStampB[5] = 9;
    p.bushouRefA = {3, 4, 5};
    world.SetBond(W::kCao, 2, W::kXun, 40);
    ASSERT_EQ(GetBushouSeniorityScore(Rec(W::kCao)), 1000) << "a ruler";
    SetPlayerBushou(Rec(W::kCao));
    EXPECT_EQ(p.money, 3100);
    EXPECT_EQ(p.bushouId, W::kCao);
    EXPECT_EQ(p.kizunaWithPlayer[W::kXun], 40);
    EXPECT_EQ(p.kizunaWithPlayer[W::kLi], 0xFF);
    EXPECT_EQ(p.dayStampB[5], 0);
    // Slot 0 being free shows that the reference 3 stored there above was cleared.
    EXPECT_EQ(FindFreePlayerPairSlot(), 0);
    EXPECT_EQ(p.cityLevel[W::kWei], 1);
    EXPECT_EQ(p.cityLevel[W::kShu], 0);
    EXPECT_EQ(p.cameraFollow, 1);
    // 499000 + 3000 would be 502000, so the limit of 500000 applies here too.
    p.money = 499000;
    SetPlayerBushou(Rec(W::kCao));
    EXPECT_EQ(p.money, 500000) << "capped";
    // A null officer changes nothing: the player's officer stays who he was.
    SetPlayerBushou(nullptr);
    EXPECT_EQ(p.bushouId, W::kCao);

    SetPlayerPairSlot(0, W::kXun, W::kLi);
    // The id 5000 belongs to no officer, yet the slot counts as taken: with 0, 1 and 3 set, the
    // first free slot is 2. Only reading the officer back turns the id into -1.
    SetPlayerPairSlot(1, 5000, W::kLi);
    SetPlayerPairSlot(3, W::kXun, W::kLi);
    EXPECT_EQ(FindFreePlayerPairSlot(), 2);
    EXPECT_EQ(p.GetBushouRefA(1), -1);
}

TEST_F(PlayerRecordTest, TheRegardBytesFollowTheOtherOfficersBonds) {
    // Two of Xun's slots name the player, so the order in which the slots are read decides which
    // kind is kept.
    world.SetBond(W::kXun, 0, W::kCao, 30);
    world.SetBond(W::kXun, 3, W::kCao, 41);
    world.SetBond(W::kLi, 1, W::kCao, 200);
    RefreshPlayerRegardBytes();
    const CPlayer& p = world.Game().player;
    EXPECT_EQ(p.kizunaWithPlayer[W::kXun], 41) << "the last slot wins";
    EXPECT_EQ(p.kizunaWithPlayer[W::kLi], 0xFF) << "a kind out of range";
    EXPECT_EQ(p.kizunaWithPlayer[W::kCao], 0xFF);
}

TEST_F(PlayerRecordTest, TheHeirInheritsAllButTheAdultItems) {
    // The two items differ only in number and kind, so the kind alone decides which of them passes
    // to the heir.
    GiveItem(1, W::kCao, 22);
    GiveItem(2, W::kCao, 3);
    std::vector<CBushou*> candidates;
    ASSERT_GE(ListPlayerSuccessorCandidates(&candidates), 2);
    EXPECT_TRUE(std::is_sorted(candidates.begin(), candidates.end(),
                               [](const CBushou* a, const CBushou* b) { return a->id < b->id; }));
    // The scripted list takes a position, not an officer id, so the heir's place among the
    // candidates has to be looked up first.
    const auto son = std::find(candidates.begin(), candidates.end(), Rec(W::kPi));  // 14 years old
    ASSERT_NE(son, candidates.end());
    EXPECT_NE(std::find(candidates.begin(), candidates.end(), Rec(W::kXiahou)), candidates.end()) << "bound to him";
    EXPECT_EQ(std::find(candidates.begin(), candidates.end(), Rec(W::kLiu)), candidates.end());
    officerList_.Choose({-1, static_cast<int>(son - candidates.begin())});  // nothing chosen at first
    SucceedPlayerBushou(false);
    EXPECT_EQ(GetPlayerBushouId(), W::kPi);
    EXPECT_EQ(world.Game().items[2].GetOwnerId(), W::kPi);
    EXPECT_EQ(world.Game().items[1].GetOwnerId(), W::kCao) << "kind 22 stays from an heir under 20";
    EXPECT_EQ(officerList_.Shown().size(), 2u);
    const Log log = TakeMessageLog();
    // The pick of -1 leads back to the first question, which is why 13203 is asked twice and the
    // list is shown twice. With no answers scripted, the questions count as answered yes.
    EXPECT_EQ(std::count(log.begin(), log.end(), "YesNo 13203 10"), 2);
    EXPECT_NE(std::find(log.begin(), log.end(), "YesNo 13204 17"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "Speaker 17 13205 17 10"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "Speaker 971 13206 971 17 10"), log.end());
    // The new player starts with no request open, and the next one is due 30 days from today.
    EXPECT_EQ(world.Game().player.GetPlayerCodeD(), -1);
    EXPECT_EQ(GetPlayerNextQuestDay(), static_cast<int>(world.Game().GetDayCount()) + 30);
    EXPECT_NE(StrategyLoopMode, kLoopLeave);
}

TEST_F(PlayerRecordTest, DuringABattleTheHeirsJourneyPartyShowsAgain) {
    // Pi travels in a party whose formation the map hides; a battle with its root is running.
    world.AddArmy(5, W::kPi).mode = 1;
    // The figure lives on the test's stack and the map only points to it, so the pointer is set
    // back to null before the test ends.
    CGunzeiFormation figure;
    figure.flags = formation_flag::kVisible | formation_flag::kHidden;
    CGunzeiFunc* map = GetGunzeiFunc(5);
    ASSERT_NE(map, nullptr);
    map->figure = &figure;
    // The war mode has to exist before its state can be written, and the field has to be present
    // before its balloon is opened below.
    CreateWarMode();
    GetWarMode()->state = kWarStateRun;
    SetWarFieldPresent(true);
    // The 20 is only a marker: finding another value there afterwards shows that the battle's unit
    // records were reset.
    world.Game().battleButais[3].butaiId = 20;
    std::vector<CBushou*> candidates;
    (void)ListPlayerSuccessorCandidates(&candidates);
    const auto son = std::find(candidates.begin(), candidates.end(), Rec(W::kPi));
    ASSERT_NE(son, candidates.end());
    officerList_.Choose({static_cast<int>(son - candidates.begin())});
    StartCallLog();

    // The balloon is opened on a target first, so that finding it closed with target -1 is the
    // work of the succession.
    GetWarField()->heikiBalloon.target = 4;
    GetWarField()->heikiBalloon.Open();
    SucceedPlayerBushou(false);

    StopCallLog();
    EXPECT_FALSE(GetWarField()->heikiBalloon.IsOpen()) << "the battle's balloons close";
    EXPECT_EQ(GetWarField()->heikiBalloon.target, -1);
    EXPECT_EQ(figure.flags, formation_flag::kVisible) << "only the hidden bit goes";
    EXPECT_EQ(GetWarMode()->holdCounter, 0) << "raised and lowered again";
    EXPECT_EQ(GetWarMode()->holdFlag, 0);
    EXPECT_NE(world.Game().battleButais[3].butaiId, 20) << "the battle is not kept";
    map->figure = nullptr;
    SetWarFieldPresent(false);
    ResetWarModeState();
}

TEST_F(PlayerRecordTest, SayingNoEndsTheGame) {
    // A no to the very first question ends the game before the officer list is shown.
    SetQuestionAnswers({false});
    SucceedPlayerBushou(false);
    EXPECT_EQ(StrategyLoopMode, kLoopLeave);
    EXPECT_EQ(GetPlayerBushouId(), W::kCao);
    EXPECT_TRUE(officerList_.Shown().empty());

    // The mode is set back so that the next check can pass only if the second call ends the game
    // again.
    StrategyLoopMode = kLoopPaused;
    // Yes to a successor, no to the officer picked, which brings the first question back, and no
    // to that one.
    SetQuestionAnswers({true, false, false});  // the heir refused, then no to going on
    SucceedPlayerBushou(false);
    EXPECT_EQ(StrategyLoopMode, kLoopLeave);
    EXPECT_EQ(GetPlayerBushouId(), W::kCao);
}

TEST_F(PlayerRecordTest, DuelRecordsStopAt200AndKeepTheBestRun) {
    // Five wins, a loss and a win give 7 fought and 6 won; the loss breaks the run, so it stands
    // at 1 while the best stays 5.
    for (int i = 0; i < 5; ++i) RecordPlayerDuel(true);
    RecordPlayerDuel(false);
    RecordPlayerDuel(true);
    DuelRecord r = GetPlayerDuelRecord();
    EXPECT_EQ(r.fought, 7);
    EXPECT_EQ(r.won, 6);
    EXPECT_EQ(r.run, 1);
    EXPECT_EQ(r.best, 5);
    // The counts would reach 307 fought and a run of 301, but each stops at 200.
    for (int i = 0; i < 300; ++i) RecordPlayerDuel(true);
    r = GetPlayerDuelRecord();
    EXPECT_EQ(r.fought, 200);
    EXPECT_EQ(r.run, 200);
    EXPECT_EQ(r.best, 200);
    EXPECT_EQ(GetPlayerDebateRecord().fought, 0) << "the debates keep their own record";
}

TEST_F(PlayerRecordTest, RemindersOfTheDomainsOrder) {
    CForce& wei = world.Force(W::kWei);
    wei.policyKind = 1;
    struct Case {
        int day;
        int left;
        std::size_t entries;
        bool told;
    };
    // With 50 days left, day 14 records nothing and day 15 does. On day 15, 80 days left also
    // brings a spoken reminder, while 70 brings neither entry nor speech.
    const Case cases[] = {{14, 50, 0, false}, {15, 50, 1, false}, {15, 80, 1, true}, {15, 70, 0, false}, {30, 20, 1, false}};
    for (const Case& c : cases) {
        // The history keeps growing from case to case, so only the difference counts.
        const std::size_t before = History().size();
        world.SetDay(c.day);
        // The due day is built from the days left: day 15 with 80 left is due on day 95.
        wei.policyDueDay = static_cast<std::uint16_t>(c.day + c.left);
        RemindPlayerDomainOrder();
        EXPECT_EQ(History().size() - before, c.entries) << c.day << " " << c.left;
        const Log log = TakeMessageLog();
        EXPECT_EQ(!log.empty(), c.told) << c.day << " " << c.left;
        if (c.told) {
            // Only the first 17 characters are compared, the speaker and the message number,
            // because names follow.
            EXPECT_EQ(log[0].substr(0, 17), "Speaker 10 10469 ") << "the ruler hears it himself";
        }
        if (c.entries > 0) {
            EXPECT_EQ(History().back(), "10468 " + std::string(GetForceValueName5(1)) + " " + std::to_string(c.left));
        }
    }
}

TEST_F(PlayerRecordTest, ALongReminderIsCutToWhatTheHistoryHolds) {
    ReleaseMessageSet();
    // In UTF-8 the text is 61 + 3 + 4 = 68 bytes. The history takes at most 62, and a cut there
    // would split the three-byte character after its first byte, so the text must end at 61.
    LoadMessages({{10468, std::string(61, 'a') + "中bbbb"}});
    world.Force(W::kWei).policyKind = 2;
    world.SetDay(15);
    world.Force(W::kWei).policyDueDay = 15 + 50;
    RemindPlayerDomainOrder();
    ASSERT_FALSE(History().empty()) << "a text of 63 bytes or more would be refused";
    EXPECT_EQ(History().back(), std::string(61, 'a')) << "cut before a character that does not fit whole";
}

TEST_F(PlayerRecordTest, RankClasses) {
    // The class falls as the level rises, 9 minus the level held within 0 to 8: level 5 gives 4,
    // level 0 gives 8 instead of 9, and level 10 gives 0 instead of -1.
    const std::pair<int, int> cases[] = {{0, 8}, {1, 8}, {9, 0}, {10, 0}, {5, 4}};
    for (const auto& [level, expected] : cases) {
        world.Game().ranks[3].rankLevel = static_cast<std::uint8_t>(level);
        EXPECT_EQ(GetRankKaikyuu(3), expected) << level;
    }
    // A rank number outside the table gives -1, which cannot be mistaken for a class because 0 is
    // one.
    EXPECT_EQ(GetRankKaikyuu(82), -1);
    EXPECT_EQ(GetRankKaikyuu(-1), -1);
}

TEST_F(PlayerRecordTest, EndingARequest) {
    CPlayer& p = world.Game().player;
    p.playerCodeC = 7;
    p.playerCodeD = 1;
    p.playerWordN = 5;
    EndPlayerQuest(2);
    // The text arguments are empty here, which leaves the space at the end of both message lines.
    EXPECT_EQ(TakeMessageLog(), (Log{"Speaker 10 10213 10 ", "Plates", "Message 10217 ", "Close"}));
    EXPECT_TRUE(IsPlayerQuestFinished(7));
    EXPECT_EQ(GetPlayerQuestId(), -1);
    EXPECT_EQ(p.playerWordN, 5) << "the item stays";
    EXPECT_STREQ(GetPlayerQuestGoalText(), "");
    // The first call closed the request, so a second one finds nothing to end and stays silent.
    EndPlayerQuest(1);
    EXPECT_TRUE(TakeMessageLog().empty()) << "no request";
}

}  // namespace
}  // namespace zorel::test
