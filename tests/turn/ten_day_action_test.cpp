// The ten-day action, mission help and the two command tests of the player's officer.
#include "turn/ten_day_action.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "screens/commands/player_dispatch.h"
#include "data/bushou_behavior.h"
#include "data/ninmujou.h"
#include "screens/strategy_screen.h"
#include "tests/turn/quest_world.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"

namespace ten_day_action_test {

using zorel::test::QuestWorldTest;

// Tests how an officer helps with another's mission, how the ten-day search is started and when
// the two commands are locked. The quest world supplies day 100 as today and Xun as the player,
// and most help tests build their mission with Work(). Both actions are prepared by an init call
// with the officer and then run. The checks read the due day, the officers' links to the action
// record and the message logs, since the player is asked while computer officers act silently.
constexpr int kLetter = 9;
constexpr int kWork = 40;

class TenDayActionTest : public QuestWorldTest {
protected:
    // Li carries out a letter of the kind by a work due on the day; Cao Ren works with him.
    CBushouBehavior& Work(int letterKind, int dueDay) {
        CNinmujou& letter = world.GiveLetter(kLetter, letterKind, {W::kLi});
        // Set by hand so that a test can see the flag go back to 0 once help has been given.
        letter.letterFlag = 1;
        return world.AddAction(kWork, 0, 90, dueDay, {W::kLi, W::kCaoRen});
    }
    void TearDown() override {
        // Links between officers, letters and action records point both ways, so the scenario is
        // rebuilt and the records cleared together. This precedes the base teardown, while the
        // world is still set up.
        world.BuildStandardScenario();
        for (CBushouBehavior& b : world.Game().bushouBehaviors) b.Clear();
        world.Game().ninmujous[kLetter].Clear();
        QuestWorldTest::TearDown();
    }
};

TEST_F(TenDayActionTest, HelpShortensTheWorkByTheLettersDays) {
    struct Case {
        int letterKind;
        int dueDay;
        int gained;
    };
    // The gain depends on the letter's kind and is capped by the days left. Kind 11 saves 5 days,
    // but with today at 100 and the work due on 103 it saves 3. Work due today gains 0 and the
    // help still succeeds.
    for (const Case c : {Case{5, 110, 1}, Case{11, 110, 5}, Case{11, 103, 3}, Case{0, 100, 0}}) {
        SCOPED_TRACE(c.letterKind * 1000 + c.dueDay);
        CBushouBehavior& work = Work(c.letterKind, c.dueDay);
        MissionHelp help;
        help.InitHelp(W::kPi, W::kLi);
        EXPECT_TRUE(help.RunHelp());
        EXPECT_EQ(help.daysGained, c.gained);
        EXPECT_EQ(work.dueDay, c.dueDay - c.gained);
        // Li and Cao Ren fill places 0 and 1, so the helper goes into place 2.
        EXPECT_EQ(work.bushouId[2], W::kPi);
        EXPECT_EQ(world.Officer(W::kPi).behaviorId, kWork);
        EXPECT_TRUE(TakeMessageLog().empty()) << "computer officers settle it silently";
        EXPECT_EQ(world.Game().ninmujous[kLetter].letterFlag, 0);
        EXPECT_EQ(world.Officer(W::kPi).missionByte[1], 1);
        // An officer still linked to an action isn't free, so the three links and the record are
        // undone before the next case uses the same slot.
        world.Officer(W::kPi).behaviorId = -1;
        work.Clear();
        world.Officer(W::kLi).behaviorId = -1;
        world.Officer(W::kCaoRen).behaviorId = -1;
    }
}

TEST_F(TenDayActionTest, TheNoticeTextTakesTheDaysAndIsNeverAFormat) {
    // System text 1727 is data: only its first "%d" becomes the number.
    ReleaseTextTables();
    std::vector<std::string> system(kSystemTextCount);
    // The "%s" and "%n" are there as bait: a printf-style call would look for arguments that
    // nobody passes. They must come out unchanged, while "%d" becomes the 5 days of letter kind
    // 11.
    system[1727] = "saved %d days %s%n";
    std::string image;
    ASSERT_TRUE(databuild::TextContainerImage({}, system, {}, &image));
    ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
    Work(11, 110);
    MissionHelp help;
    help.InitHelp(W::kPi, W::kLi);
    EXPECT_TRUE(help.RunHelp());
    const CNinmujouTanshuku& notice = GetStrategyWinMgr().m_NinmujouWin.m_Tanshuku;
    EXPECT_STREQ(notice.text.data(), "saved 5 days %s%n");
    EXPECT_EQ(notice.counter, 0) << "shown from the next frame";
}

TEST_F(TenDayActionTest, ARefusalStillAcquaintsAndMarksTheHolder) {
    CBushouBehavior& work = Work(0, 110);
    world.Officer(W::kPi).SetKnowsBushou(W::kCaoRen, false);
    // The answer is queued before the help runs, because the question is put inside RunHelp().
    SetQuestionAnswers({false});
    MissionHelp help;
    help.InitHelp(W::kXun, W::kLi);  // the player's officer offers
    EXPECT_TRUE(help.playerTakesPart);
    EXPECT_FALSE(help.RunHelp());
    EXPECT_EQ(TakeMessageLog().front(), "Ask M12114");
    EXPECT_EQ(work.dueDay, 110);
    EXPECT_TRUE(world.Officer(W::kXun).KnowsBushou(W::kLi));
    EXPECT_TRUE(world.Officer(W::kLi).KnowsBushou(W::kXun));
    EXPECT_TRUE(world.Officer(W::kXun).KnowsBushou(W::kCaoRen)) << "every participant";
    // The refusal marks Li, who holds the mission, and not Xun, who offered. After accepted help
    // the helper carries this mark, as the first test shows for Pi.
    EXPECT_EQ(world.Officer(W::kLi).missionByte[1], 1);
    EXPECT_EQ(world.Officer(W::kXun).missionByte[1], 0);
    EXPECT_EQ(world.Officer(W::kXun).behaviorId, -1);
}

TEST_F(TenDayActionTest, WithNoFreeSlotTheSupporterStaysOutButTheDaysAreGained) {
    // Three officers fill the action's places. Work() enters two, so the record is built here
    // directly.
    CBushouBehavior& work = world.AddAction(kWork, 0, 90, 110, {W::kLi, W::kCaoRen, W::kBian});
    world.GiveLetter(kLetter, 0, {W::kLi});
    MissionHelp help;
    help.InitHelp(W::kPi, W::kLi);
    EXPECT_TRUE(help.RunHelp());
    EXPECT_EQ(world.Officer(W::kPi).behaviorId, -1) << "not linked to an action he is not in";
    // Letter kind 0 saves 5 days when enough are left: 110 becomes 105, even though the helper
    // found no place.
    EXPECT_EQ(work.dueDay, 105);
}

TEST_F(TenDayActionTest, TheSearchComesDueInTenDaysAndNeverPastTheLastDay) {
    // The day counter has 16 bits. 65530 plus 10 would be 65540 and wrap round to 4, a day long
    // past, so the due day stops at 65535.
    for (const auto& [today, due] : {std::pair{100, 110}, std::pair{65530, 65535}}) {
        world.Game().state.dayCount = static_cast<std::uint16_t>(today);
        TenDayAction search;
        search.Init(W::kPi);
        EXPECT_FALSE(search.actorIsPlayer);
        EXPECT_TRUE(search.Confirm()) << "another officer is not asked";
        ASSERT_TRUE(search.Start());
        const int id = world.Officer(W::kPi).behaviorId;
        // Checked before the id is used as an index: -1 converted to an unsigned size would read
        // far outside the records.
        ASSERT_GE(id, 0);
        const CBushouBehavior& b = world.Game().bushouBehaviors[static_cast<std::size_t>(id)];
        EXPECT_EQ(b.kind, 10);
        EXPECT_EQ(b.dueDay, due);
        EXPECT_EQ(b.bushouId[0], W::kPi);
        world.Game().bushouBehaviors[static_cast<std::size_t>(id)].Clear();
        world.Officer(W::kPi).behaviorId = -1;
    }
}

TEST_F(TenDayActionTest, WithEveryRecordTakenNothingStarts) {
    // A kind marks a record as taken, so the search finds no free one. Start() must then fail
    // without linking the officer to anything.
    for (CBushouBehavior& b : world.Game().bushouBehaviors) b.kind = 5;
    TenDayAction search;
    search.Init(W::kPi);
    EXPECT_FALSE(search.Start());
    EXPECT_EQ(world.Officer(W::kPi).behaviorId, -1);
    for (CBushouBehavior& b : world.Game().bushouBehaviors) b.Clear();
}

TEST_F(TenDayActionTest, ThePlayersSearchIsAskedAndAnnounced) {
    TenDayAction search;
    // -1 stands for the player's officer, here Xun.
    search.Init(-1);
    EXPECT_EQ(search.actor, W::kXun);
    SetQuestionAnswers({false});
    EXPECT_FALSE(search.ConfirmAndAnnounce());
    EXPECT_TRUE(GetOfficerActionLog().empty());
    // The false returned here doesn't mean that the command failed: the request is in the log and
    // Xun has an action afterwards.
    EXPECT_FALSE(RunPlayerCommand(245));
    EXPECT_EQ(GetOfficerActionLog(), std::vector<std::string>{"OfficerAction 7 -1 -1 0 1 0 100"});
    EXPECT_GE(world.Officer(W::kXun).behaviorId, 0);
}

TEST_F(TenDayActionTest, LockedCommandsGiveTheirReason) {
    std::array<char, 64> reason{};
    // The buffer starts with a stray character to show that an allowed command empties the reason,
    // so a caller never displays an old one.
    reason[0] = 'x';
    EXPECT_TRUE(CanStartTenDayAction(reason.data()));
    EXPECT_EQ(reason[0], '\0');
    world.SetLock(51, true);
    EXPECT_FALSE(CanStartTenDayAction(reason.data()));
    EXPECT_STREQ(reason.data(), "M12528");
    SVisitWindowCheck check;
    // Lock 51 is still set at this point. The visit window is allowed all the same, because it
    // depends on lock 60.
    EXPECT_TRUE(CanUseVisitWindowCommand(&check));
    EXPECT_EQ(check.messageId, -1);
    world.SetLock(60, true);
    EXPECT_FALSE(CanUseVisitWindowCommand(&check));
    EXPECT_EQ(check.messageId, 12528);
    world.SetLock(51, false);
    world.SetLock(60, false);
    const std::array<int, 2> officers = {W::kPi, W::kXun};
    EXPECT_TRUE(AnyIsPlayer(officers));
    // The span covers just the first entry, Pi, so the player in the second place must not be
    // found. An empty list gives false as well.
    EXPECT_FALSE(AnyIsPlayer(std::span<const int>(officers.data(), 1)));
    EXPECT_FALSE(AnyIsPlayer({}));
}

}  // namespace ten_day_action_test
