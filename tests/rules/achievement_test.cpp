// The achievements: what reporting one records, the announcement of one per frame in either
// style with its rewards and the save that follows, the derived entries and the hourly check.
#include "rules/achievement.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/field_operate.h"
#include "app/frame.h"
#include "app/frame_stack.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "platform/folders.h"
#include "tests/rules/officer_life_fixture.h"
#include "ui/system/fade_filter.h"
#include "ui/system/one_report_win.h"

namespace zorel::test {
namespace {

using Log = std::vector<std::string>;
using W = World;

// The name of story event n is text kFirstStoryText + n, so events 0 and 5 read texts 19193 and
// 19198.
constexpr int kFirstStoryText = 19193;

// Achievements live in global state, namely the play record, the announcer, the notice window and
// the loop mode, so the fixture resets it on both sides of a test. A test that does not call
// InMessageWindow runs with kLoopRun, which sends ordinary announcements to the notice window.
class AchievementTest : public OfficerLifeTest {
protected:
    void SetUp() override {
        OfficerLifeTest::SetUp();
        // The message log shows the argument of 13306 and 13307 as a text number with a "t" in
        // front, and that of 13308 as a bare officer number. 13309 takes no argument.
        Load({{13306, "s0"}, {13307, "s0"}, {13308, "o0"}, {13309, ""}});
        // Story events 0 and 5 have names; the other names are empty.
        std::map<int, std::string> game;
        // The empty names matter to the hourly check: achievement 2 is reached there after events
        // 0 and 5 alone, so events without a name must not count as unseen.
        for (int id = kFirstStoryText; id <= 19253; ++id) game[id] = "";
        game[kFirstStoryText] = "opening";
        game[kFirstStoryText + 5] = "oath";
        LoadTestTexts(game);
        ASSERT_TRUE(platform::CreateUserFolders());
        ResetSystemData();
        ResetAchievementAnnouncer();
        ResetOneReportWin();
        // A notice waits for a running frame that is not fading out.
        ResetFrameStack();
        savedMode_ = StrategyLoopMode;
        StrategyLoopMode = kLoopRun;
        (void)TakeMessageLog();
        (void)TakeSoundLog();
    }
    void TearDown() override {
        StrategyLoopMode = savedMode_;
        ResetAchievementAnnouncer();
        ResetOneReportWin();
        ResetSystemData();
        OfficerLifeTest::TearDown();
    }

    // The announcements run in the message window (as after the game has ended).
    void InMessageWindow() { StrategyLoopMode = kLoopLeave; }

    // Clears the record in memory before loading, so a true result can come from the saved data
    // alone. As a side effect the loaded record replaces the live one, and changes made since the
    // last save are lost. The number must not be negative because of the cast.
    [[nodiscard]] static bool SavedAchievement(int n) {
        GetPlayRecord().Clear();
        return LoadSystemData() && GetPlayRecord().GetUnlocked(static_cast<unsigned>(n)) != 0;
    }

    int savedMode_ = kLoopPaused;
};

TEST_F(AchievementTest, ReportingRecordsOnceAndNotWhileHeld) {
    // The return value tells whether the achievement was set before the call. It is also false for
    // numbers outside the table, here 43 and -1.
    EXPECT_FALSE(SetPlayRecordUnlock(24)) << "newly set";
    EXPECT_TRUE(SetPlayRecordUnlock(24)) << "already set";
    EXPECT_FALSE(SetPlayRecordUnlock(43));
    EXPECT_FALSE(SetPlayRecordUnlock(-1));
    InMessageWindow();
    ShowPendingAchievement();
    // The name text is 19636 plus the achievement, so 24 gives 19660. The reward text is 19780
    // plus the entry granted, so 19801 stands for entry 21.
    EXPECT_EQ(TakeMessageLog(), (Log{"Message 13306 t19660", "Close", "Message 13307 t19801", "Close"}));
    ShowPendingAchievement();  // finds nothing more and stops looking
    EXPECT_TRUE(SetPlayRecordUnlock(24));
    ShowPendingAchievement();
    EXPECT_TRUE(TakeMessageLog().empty()) << "an achievement already set is not announced again";

    SetPlayRecordHold(true);
    // False here does not mean that the report was stored. A caller cannot tell a held report from
    // a new one by the result.
    EXPECT_FALSE(SetPlayRecordUnlock(25));
    SetPlayRecordHold(false);
    EXPECT_EQ(GetPlayRecord().GetUnlocked(25), 0) << "nothing is recorded while the hold flag is set";
}

TEST_F(AchievementTest, TheLastOfAllSetsAchievementZero) {
    // Leaves 42 as the last one missing. Achievement 0 is never reported here; it follows from the
    // report that completes 1 to 42.
    for (int n = 1; n < 42; ++n) (void)SetPlayRecordUnlock(n);
    EXPECT_EQ(GetPlayRecord().GetUnlocked(0), 0);
    (void)SetPlayRecordUnlock(42);
    EXPECT_EQ(GetPlayRecord().GetUnlocked(0), 1);
}

TEST_F(AchievementTest, SeveralComeOnePerFrameLowestFirstEachSaved) {
    InMessageWindow();
    (void)SetPlayRecordUnlock(29);
    (void)SetPlayRecordUnlock(23);
    // 29 was reported first, yet 23 is announced, so the order comes from the number and not from
    // the time of the report.
    ShowPendingAchievement();
    EXPECT_EQ(TakeMessageLog(), (Log{"Message 13306 t19659", "Close", "Message 13307 t19780", "Close"}));
    EXPECT_EQ(TakeSoundLog(), (Log{"Se 7", "Se 8"}));
    EXPECT_TRUE(IsRewardEntrySet(0));
    EXPECT_TRUE(IsAchievementShown(23));
    EXPECT_FALSE(IsAchievementShown(29));
    // This call replaces the live record with the saved one. The rest of the test still works
    // because 29 was already recorded when the save after 23 was made, so it comes back as set but
    // not shown.
    EXPECT_TRUE(SavedAchievement(23)) << "the system data is saved after each";
    EXPECT_TRUE(IsAchievementShown(23)) << "the saved record holds the shown flag";

    ShowPendingAchievement();
    EXPECT_EQ(TakeMessageLog(), (Log{"Message 13306 t19665", "Close", "Message 13307 t19803", "Close"}));
    EXPECT_TRUE(IsRewardEntrySet(23));
    ShowPendingAchievement();
    ShowPendingAchievement();
    EXPECT_TRUE(TakeMessageLog().empty());
}

TEST_F(AchievementTest, ABusyScreenWaits) {
    InMessageWindow();
    (void)SetPlayRecordUnlock(18);
    // The achievement is picked even while the screen fades out, but its messages wait. Repeated
    // calls keep the pick, as the announced number 18 shows.
    GetActiveFrame().fade.direction = CFade::kFadeOut;
    ShowPendingAchievement();
    ShowPendingAchievement();
    EXPECT_TRUE(TakeMessageLog().empty());
    EXPECT_EQ(GetAnnouncedAchievement(), 18);
    GetActiveFrame().fade.direction = CFade::kFadeIn;
    ShowPendingAchievement();
    EXPECT_EQ(TakeMessageLog().size(), 4u);
    EXPECT_TRUE(IsRewardEntrySet(29));
}

TEST_F(AchievementTest, OfficerRewardsSkipOneAlreadyAvailable) {
    InMessageWindow();
    // The flags for extra officers start at officer 850, so officer 857 has index 7. Setting it
    // beforehand leaves 858 as the one officer of achievement 9 still to be granted and announced.
    GetPlayRecord().extraBushouFlag[857 - 850] = 1;
    (void)SetPlayRecordUnlock(9);
    ShowPendingAchievement();
    EXPECT_EQ(TakeMessageLog(), (Log{"Message 13306 t19645", "Close", "Message 13308 858", "Close"}));
    EXPECT_TRUE(GetPlayRecord().IsExtraBushouUnlocked(858 - 850));
    // The lookup reads the reward table and not the flags, so it still names 857. It gives -1 for
    // an unused slot, as with 10, and for a reward that is not an officer, as with 17.
    EXPECT_EQ(GetJissekiConditionBushou(9, 0), 857);
    EXPECT_EQ(GetJissekiConditionBushou(9, 1), 858);
    EXPECT_EQ(GetJissekiConditionBushou(10, 1), -1);
    EXPECT_EQ(GetJissekiConditionBushou(17, 0), -1);
}

TEST_F(AchievementTest, TheSpecialFlagIsGrantedOnce) {
    (void)SetPlayRecordUnlock(17);  // always in the message window
    ShowPendingAchievement();
    EXPECT_EQ(TakeMessageLog(), (Log{"Message 13306 t19653", "Close", "Message 13309", "Close"}));
    EXPECT_TRUE(IsSpecialRewardSet());
    EXPECT_TRUE(IsRewardEntrySet(33)) << "derived from the special flag";
    // Grants directly, past the announcer, which would not take up achievement 17 a second time.
    // This way the flag itself is what prevents a second message.
    GrantReward(0, 2);
    EXPECT_TRUE(TakeMessageLog().empty()) << "the second grant finds the flag set";
}

TEST_F(AchievementTest, DerivedEntriesComeWithTheirNewMark) {
    InMessageWindow();
    // Two reports need two calls below, since a call announces one achievement. Entry 30 then
    // still lacks one of its three entries.
    for (const int n : {24, 34}) (void)SetPlayRecordUnlock(n);
    ShowPendingAchievement();
    ShowPendingAchievement();
    EXPECT_FALSE(IsRewardEntrySet(30));
    (void)SetPlayRecordUnlock(40);
    ShowPendingAchievement();
    EXPECT_TRUE(IsRewardEntrySet(30)) << "entries 21, 27 and 3";
    EXPECT_TRUE(IsRewardEntryNew(30));
    EXPECT_FALSE(IsRewardEntrySet(31));
    EXPECT_FALSE(IsRewardEntrySet(34));
}

// The fixture's kLoopRun stays in force here. The reward is granted as soon as the lines are
// queued, while the shown mark waits for the window, so the two must not be treated as one step.
TEST_F(AchievementTest, TheNoticeWindowMarksShownOnlyOnceItsLinesRanOut) {
    (void)SetPlayRecordUnlock(21);
    ShowPendingAchievement();
    COneReportWin* win = GetOneReportWin();
    ASSERT_NE(win, nullptr);
    EXPECT_STREQ(win->entries[0].data(), "13306 t19657");
    EXPECT_STREQ(win->entries[1].data(), "13307 t19796");
    // Two lines were queued, so the write position equals the index of the second line, not a
    // count of lines.
    EXPECT_EQ(win->writePosition, 1);
    EXPECT_TRUE(TakeMessageLog().empty());
    EXPECT_TRUE(TakeSoundLog().empty());
    EXPECT_TRUE(IsRewardEntrySet(16));
    EXPECT_FALSE(IsAchievementShown(21));
    ShowPendingAchievement();
    EXPECT_FALSE(IsAchievementShown(21)) << "the window still shows";
    // The loop stops once no line shows. The limit of 181 updates, 90 for each of two lines and
    // one more, keeps a window that never finishes from hanging the test.
    for (int i = 0; i < 2 * 90 + 1 && win->IsShowingLine(); ++i) win->Update();
    EXPECT_FALSE(win->IsShowingLine());
    // Running out of lines does not set the mark by itself. The next announcer call notices the
    // finished window, marks 21 as shown and sets the announced number back to -1.
    ShowPendingAchievement();
    EXPECT_TRUE(IsAchievementShown(21));
    EXPECT_EQ(GetAnnouncedAchievement(), -1);
    // Outside the running loop the getter returns null, so the pointer taken earlier must not be
    // used past this point.
    StrategyLoopMode = kLoopLeave;
    EXPECT_EQ(GetOneReportWin(), nullptr);
}

TEST_F(AchievementTest, TheHourlyCheck) {
    world.SetPlayer(W::kCao);
    CheckPlayRecordUnlocks();
    for (const unsigned n : {2u, 11u, 39u}) EXPECT_EQ(GetPlayRecord().GetUnlocked(n), 0) << n;

    MarkStoryEventSeen(0);
    CheckPlayRecordUnlocks();
    EXPECT_EQ(GetPlayRecord().GetUnlocked(2), 0) << "a named story event is still unseen";
    MarkStoryEventSeen(5);
    for (int item = 0; item < 50; ++item) world.Game().items[static_cast<std::size_t>(item)].ownerId = W::kCao;
    CPlayRecord& record = GetPlayRecord();
    // All 60 officers are flagged as met, but 49 to 59 get kind 5, which does not count. That
    // leaves 49, one short of the 50 needed for achievement 39.
    for (std::size_t id = 0; id < 60; ++id) {
        world.Game().bushous[id].kind = id < 49 ? 0 : 5;
        record.bushouFlag[id] = 1;
    }
    CheckPlayRecordUnlocks();
    EXPECT_EQ(record.GetUnlocked(2), 1);
    EXPECT_EQ(record.GetUnlocked(11), 1);
    EXPECT_EQ(record.GetUnlocked(39), 0) << "49 officers of the world met";
    // Kind 3 counts as an officer of the world, so this one change brings the number to 50.
    world.Game().bushous[49].kind = 3;
    CheckPlayRecordUnlocks();
    EXPECT_EQ(record.GetUnlocked(39), 1);
}

TEST_F(AchievementTest, FiftyMetAtASaveTakeTheSamePath) {
    CPlayRecord& record = GetPlayRecord();
    for (std::size_t id = 0; id < 50; ++id) {
        world.Game().bushous[id].kind = 0;
        record.bushouFlag[id] = 1;
    }
    world.SetPlayer(W::kCao);
    SetPlayRecordHold(true);
    // The save succeeds although the hold blocks the report. The met flags stay set, so the next
    // save without the hold finds the same 50 officers and records 39.
    ASSERT_TRUE(SaveSystemData(true));
    EXPECT_EQ(record.GetUnlocked(39), 0) << "held like any other report";
    SetPlayRecordHold(false);
    ASSERT_TRUE(SaveSystemData(true));
    EXPECT_EQ(record.GetUnlocked(39), 1);
    InMessageWindow();
    ShowPendingAchievement();
    EXPECT_EQ(TakeMessageLog(), (Log{"Message 13306 t19675", "Close", "Message 13307 t19785", "Close"}));
}

TEST(AchievementTable, KindsAndRewards) {
    EXPECT_EQ(GetJissekiConditionKind(0), -1);
    EXPECT_EQ(GetJissekiConditionKind(43), -1);
    for (int n = 1; n < kAchievementCount; ++n) {
        // Kind 1 is an officer reward, kind 2 the special flag and kind 0 reward entries.
        // Achievement 12 lies between two officer ranges and is kind 0.
        const int expected = (n >= 3 && n <= 11) || (n >= 13 && n <= 16) ? 1 : n == 17 ? 2 : 0;
        EXPECT_EQ(GetJissekiConditionKind(n), expected) << n;
    }
    // Every reward entry below 30 is granted by exactly one achievement.
    std::vector<int> grants(kGrantedEntryCount, 0);
    for (const AchievementReward& r : GetAchievementTable()) {
        // Officer rows must be skipped, because their items are officer numbers such as 857 and
        // would index far outside the counters.
        if (r.kind != RewardKind::Entries) continue;
        for (const std::int16_t e : r.items)
            if (e >= 0) ++grants[static_cast<std::size_t>(e)];
    }
    for (int e = 0; e < kGrantedEntryCount; ++e) EXPECT_EQ(grants[static_cast<std::size_t>(e)], 1) << e;
    EXPECT_EQ(GetJissekiConditionBushou(3, 0), 851);
    EXPECT_EQ(GetJissekiConditionBushou(8, 0), 898);
    EXPECT_EQ(GetJissekiConditionBushou(16, 0), 897);
}

}  // namespace
}  // namespace zorel::test
