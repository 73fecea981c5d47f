// The government office's audience and the diplomatic stay: who may go in, what the office window
// is opened with, where a stay may be taken, how long it lasts and what it does to the officer's
// earlier action.
#include "command/seichou_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "app/frame.h"
#include "app/frame_stack.h"
#include "screens/commands/player_dispatch.h"
#include "data/bushou_behavior.h"
#include "data/ninmujou.h"
#include "rules/bushou_values.h"
#include "tests/rules/command_fixture.h"
#include "turn/bushou_behavior.h"
#include "tests/support/still_watch.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

using W = World;

// Fixture for the office audience and the envoy's stay. The envoy is Zhang of Shu, his letter
// names Wei as the target, and the day is held at 100 so that due days can be worked out. The
// tests call the command classes directly or go through RunPlayerCommand, and read the logs to see
// what was shown.
class SeichouCommandsTest : public CommandRulesTest {
protected:
    static constexpr int kEnvoy = W::kZhang;
    static constexpr int kLetter = 41;

    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages{{12528, "LOCKED"}, {12286, "NOT HERE {f0}"}};
        for (int id = 12287; id <= 12297; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        LoadMessages(messages);
        world.SetDay(100);
        zorel::test::BeginStillWatchCase();
        // The answer queue starts empty, so a test that needs the player to say no must queue that
        // itself.
        SetQuestionAnswers({});
        StartCallLog();
        (void)TakeMessageLog();
    }
    void TearDown() override {
        StopCallLog();
        SetQuestionAnswers({});
        zorel::test::EndStillWatchCase();
        CommandRulesTest::TearDown();
    }

    // The envoy of Shu with a letter of the kind to Wei, standing in the city.
    CNinmujou& EnvoyIn(int city, int kind = 32) {
        // Each call uses the same letter number, so calling again changes the kind or the city of
        // the one letter.
        CNinmujou& l = world.GiveLetter(kLetter, kind, {kEnvoy});
        // Word 0 holds the target force. Zhang may stay only in a city of that force, so Chenliu
        // passes and Xinye does not.
        l.SetTargetWord(0, W::kWei);
        world.Officer(kEnvoy).presentCityId = static_cast<std::uint8_t>(city);
        return l;
    }
    [[nodiscard]] const CBushouBehavior* ActionOf(int officer) {
        const int id = world.Officer(officer).behaviorId;
        // A negative id means that he has no action, and the result is null. Otherwise the pointer
        // leads into the game's own records and shows their later changes.
        return id >= 0 ? &world.Game().bushouBehaviors[static_cast<std::size_t>(id)] : nullptr;
    }
    [[nodiscard]] static bool Logged(const std::vector<std::string>& log, const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

TEST_F(SeichouCommandsTest, TheAudienceOpensTheOfficeWindow) {
    char reason[64] = "x";
    const struct {
        int officer;
        int city;
        bool ok;
    } cases[] = {{W::kCao, W::kXuchang, true}, {1300, W::kXuchang, false}, {W::kCao, 60, false}, {-1, 0, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(CanExecuteSeichouAudience(c.officer, c.city, reason, sizeof reason), c.ok);
        // The allowed case and the three refused ones all replace the "x" with an empty text, so
        // only the return value tells them apart.
        EXPECT_STREQ(reason, "");
    }
    // The lock refuses the same officer and city that were allowed above, and unlike a bad number
    // it gives a reason.
    world.SetLock(6 * 8 + 1, true);
    EXPECT_FALSE(CanExecuteSeichouAudience(W::kCao, W::kXuchang, reason, sizeof reason));
    EXPECT_STREQ(reason, "LOCKED");
    world.SetLock(6 * 8 + 1, false);

    // The ruler holds a head post and his force has free letter slots; a plain officer does not.
    // The office's own loop ends with the frame at once; the officer was in the office and comes
    // out of it again into the city.
    CPlainFrame ended;
    ASSERT_EQ(PushFrame(&ended), 0);
    ended.state = kFrameQuit;  // entering a frame sets it running
    world.SetPlayer(W::kCao);
    world.Officer(W::kCao).locationKind = 0;
    EXPECT_FALSE(RunPlayerCommand(235));
    EXPECT_EQ(world.Officer(W::kCao).GetLocationKind(), 0) << "out of the office";
    EXPECT_EQ(world.Officer(W::kCao).GetPresentCityId(), W::kXuchang);
    world.SetPlayer(W::kZhang);
    EXPECT_FALSE(RunPlayerCommand(235));
    // The frame is a local variable, so it must be off the stack before this function ends.
    PopFrame(&ended);
    const std::vector<std::string> log = TakeCallLog();
    // 10 is Cao and 22 is Zhang. The numbers after them must differ too: 0 1 for the ruler, 3 0
    // for the plain officer.
    EXPECT_TRUE(Logged(log, "SeichouWindow 10 0 1")) << ::testing::PrintToString(log);
    EXPECT_TRUE(Logged(log, "SeichouWindow 22 3 0")) << ::testing::PrintToString(log);

    SSeichouAudienceArgs args;
    args.Fill(W::kCao, W::kXuchang);
    // The second Fill gets an unknown officer over the good values of the first. All four fields
    // must fall back, so that nothing of Cao's audience is left.
    args.Fill(1300, W::kXuchang);
    EXPECT_EQ(args.officer, -1);
    EXPECT_EQ(args.city, -1);
    EXPECT_EQ(args.postClass, -1);
    EXPECT_EQ(args.letterFlag, 0);
}

TEST_F(SeichouCommandsTest, AStayIsTakenOnlyInACityOfTheTargetForceWhateverTheLetter) {
    char reason[64] = "x";
    EXPECT_FALSE(CCmdGaikouStayExec::CanExecute(reason));
    // Without a player's officer the buffer is not touched at all; without a letter, below, it is
    // emptied.
    EXPECT_STREQ(reason, "x") << "no player's officer";
    world.SetPlayer(kEnvoy);
    EXPECT_FALSE(CCmdGaikouStayExec::CanExecute(reason));
    EXPECT_STREQ(reason, "") << "no letter";
    // The other tests mostly use kind 32. These kinds, 0 among them, must give the same answers,
    // since only the city counts.
    for (const int kind : {30, 31, 33, 35, 0}) {
        SCOPED_TRACE(kind);
        (void)EnvoyIn(W::kChenliu, kind);
        EXPECT_TRUE(CCmdGaikouStayExec::CanExecute(reason));
        (void)EnvoyIn(W::kXinye, kind);
        EXPECT_FALSE(CCmdGaikouStayExec::CanExecute(reason));
        // Only the start is compared, because the rest of the text is filled in at {f0}.
        EXPECT_EQ(std::string(reason).rfind("NOT HERE", 0), 0u) << reason;
    }
    (void)EnvoyIn(W::kChenliu);
    world.SetLock(5 * 8 + 7, true);
    EXPECT_FALSE(CCmdGaikouStayExec::CanExecute(reason));
    EXPECT_STREQ(reason, "LOCKED");
    world.SetLock(5 * 8 + 7, false);
}

// The short stay needs both conditions, scenario 51 and a computer envoy. Only the first case ends
// on day 105; if either condition is missing, the stay ends on day 120.
TEST_F(SeichouCommandsTest, AStayLastsTwentyDaysAndFiveForAComputerEnvoyInTheShortScenario) {
    const struct {
        const char* what;
        int scenario;
        bool player;
        int days;
    } cases[] = {
        {"computer envoy, short scenario", 51, false, 5},
        {"player's envoy, short scenario", 51, true, 20},
        {"computer envoy, other scenario", 0, false, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.Game().state.scenarioNo = static_cast<std::uint8_t>(c.scenario);
        // With Guan as the player, Zhang is left to the computer.
        world.SetPlayer(c.player ? kEnvoy : W::kGuan);
        (void)EnvoyIn(W::kXuchang);
        CCmdGaikouStayExec stay;
        stay.officer = kEnvoy;
        // The ruler is worked out from the officer, so the officer has to be set first.
        stay.SetRuler();
        EXPECT_EQ(stay.ruler, W::kLiu);
        EXPECT_TRUE(stay.Run());
        const CBushouBehavior* a = ActionOf(kEnvoy);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->kind, 32);
        EXPECT_EQ(a->startDay, 100);
        EXPECT_EQ(a->dueDay, 100 + c.days);
        EXPECT_EQ(a->GetBushouId(0), kEnvoy);
        EXPECT_EQ(a->GetBushouId(1), -1);
        EnvoyIn(W::kXuchang);
        // The action is ended so that the next case starts with an envoy who has none.
        EndBushouBehavior(world.Officer(kEnvoy).behaviorId);
    }
    world.Game().state.scenarioNo = 0;
}

TEST_F(SeichouCommandsTest, TheStayLeavesTheEarlierActionFirstAndNeedsAFreeRecord) {
    (void)EnvoyIn(W::kXuchang);
    (void)world.AddAction(7, 10, 90, 110, {kEnvoy, W::kGuan});
    CCmdGaikouStayExec stay;
    stay.officer = kEnvoy;
    stay.SetRuler();
    EXPECT_TRUE(stay.Run());
    ASSERT_NE(ActionOf(kEnvoy), nullptr);
    EXPECT_EQ(ActionOf(kEnvoy)->kind, 32);
    const CBushouBehavior& earlier = world.Game().bushouBehaviors[7];
    // Both places are checked, so the test holds whether or not Guan moves up when Zhang leaves.
    EXPECT_NE(earlier.GetBushouId(0), kEnvoy) << "he left the earlier action";
    EXPECT_NE(earlier.GetBushouId(1), kEnvoy) << "he left the earlier action";

    // Late in the game the due day is held at the last day.
    EndBushouBehavior(world.Officer(kEnvoy).behaviorId);
    // 65530 + 20 is 65550, which is past the largest 16-bit value and would wrap round to 14. The
    // due day must stop at 65535.
    world.SetDay(65530);
    stay.Apply();
    ASSERT_NE(ActionOf(kEnvoy), nullptr);
    EXPECT_EQ(ActionOf(kEnvoy)->dueDay, 65535);
    EndBushouBehavior(world.Officer(kEnvoy).behaviorId);

    // With every record taken nothing starts and his action stays.
    CGame& game = world.Game();
    // A kind of kKindCount or more marks a free record. Each free one gets its own index as id and
    // kind 49, which also lets the loop at the end find and clear just these.
    for (CBushouBehavior& b : game.bushouBehaviors)
        if (b.kind >= CBushouBehavior::kKindCount) {
            b.id = static_cast<std::uint16_t>(&b - game.bushouBehaviors.data());
            b.kind = 49;
        }
    ASSERT_EQ(FindFreeBehavior(), -1);
    stay.Apply();
    // His last stay was ended above, so he still has no action, and Apply() must not give him an
    // id without a record.
    EXPECT_EQ(world.Officer(kEnvoy).behaviorId, -1);
    for (CBushouBehavior& b : game.bushouBehaviors)
        if (b.kind == 49) b.Clear();
}

TEST_F(SeichouCommandsTest, AComputerEnvoysOwnActionStaysSilently) {
    (void)EnvoyIn(W::kXuchang, 33);
    (void)TakeSoundLog();
    CCmdGaikouStayExec stay;
    stay.officer = kEnvoy;
    stay.SetRuler();
    EXPECT_TRUE(stay.Run());
    ASSERT_NE(ActionOf(kEnvoy), nullptr);
    EXPECT_EQ(ActionOf(kEnvoy)->kind, 32);
    EXPECT_EQ(ActionOf(kEnvoy)->dueDay, 120);
    // No player is set here, so the stay starts with no message, sound or picture.
    EXPECT_TRUE(TakeMessageLog().empty());
    EXPECT_TRUE(TakeSoundLog().empty());
    EXPECT_TRUE(TakeStillWatch().empty());
    EndBushouBehavior(world.Officer(kEnvoy).behaviorId);
}

TEST_F(SeichouCommandsTest, ThePlayerIsAskedAndToldOfHisStay) {
    world.SetPlayer(kEnvoy);
    (void)EnvoyIn(W::kXuchang, 34);
    SetQuestionAnswers({false});
    // True here means that the player said no and nothing was started; the run below that carries
    // out the stay returns false.
    EXPECT_TRUE(RunPlayerCommand(237));
    EXPECT_EQ(ActionOf(kEnvoy), nullptr);
    std::vector<std::string> log = TakeMessageLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Ask M12287");

    // The one queued refusal has been used up, and this time the stay goes ahead.
    EXPECT_FALSE(RunPlayerCommand(237));
    ASSERT_NE(ActionOf(kEnvoy), nullptr);
    EXPECT_EQ(ActionOf(kEnvoy)->dueDay, 120);
    log = TakeMessageLog();
    EXPECT_TRUE(Logged(log, "Speaker 22 M12295")) << ::testing::PrintToString(log);
    EXPECT_TRUE(Logged(log, "Message M12297")) << ::testing::PrintToString(log);
    // The watch lists the pictures in order: none four times, then still 2 three times. The check
    // after it makes sure that no background is left behind.
    EXPECT_EQ(TakeStillWatch(), (std::vector<std::string>{"none x4", "still 2 x3"}))
        << "told of his stay in Xuchang's office";
    EXPECT_FALSE(GetStillBgWinMgr()->HasSceneBackground());
    EndBushouBehavior(world.Officer(kEnvoy).behaviorId);
}

}  // namespace
}  // namespace zorel::test
