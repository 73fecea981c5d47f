// The lesson of a visit: its availability, the messages of the two officers and the lesson
// recorded as a scheduled action.
#include "command/lesson_command.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/bushou_behavior.h"
#include "tests/support/shiji_answers.h"
#include "tests/command/message_log.h"
#include "tests/rules/command_fixture.h"
#include "turn/bushou_behavior.h"

namespace zorel::test {
namespace {

using W = World;

// The two officers and the kind of lesson reach the command through the global request, not
// through arguments. TearDown therefore resets both the request and the scripted answers, which
// would otherwise carry over into the next test.
class LessonCommandTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        // The placeholders print the two numbers handed to the message, so the tests can check the
        // ability values shown as well as the message id.
        for (int id = 12222; id <= 12235; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id) + " {i0} {i1}";
        messages[12528] = "M12528";
        LoadMessages(messages);
        world.SetPlayer(W::kCao);
        world.SetDay(40);
        GetShijiRequest() = SShijiRequest{W::kCao, W::kXun, 4};
        (void)TakeMessageLog();
    }
    void TearDown() override {
        ScriptShijiAnswers({});
        GetShijiRequest() = SShijiRequest{};
        CommandRulesTest::TearDown();
    }
};

// Kind 1 is a tie at 60, and speaker 10, who opens the talk, teaches. For kind 0 the values are 0
// and 70: the stronger speaker 11 teaches, and the stored 0 is displayed as 1.
TEST_F(LessonCommandTest, EqualAbilitiesMakeTheActorTeachAndAStoredZeroShowsAsOne) {
    SetAbilities(W::kCao, 0, 60, 50, 50);
    SetAbilities(W::kXun, 70, 60, 50, 50);
    struct Case {
        int kind;
        const char* opening;
        const char* teaching;
    };
    for (const Case c : {Case{1, "Speaker 10 M12224 60 60", "Speaker 10 M12229"}, Case{0, "Speaker 10 M12225 1 70", "Speaker 11 M12231"}}) {
        SCOPED_TRACE(c.kind);
        ScriptShijiAnswers({c.kind});
        CCmdShijiExec lesson;
        lesson.Init();
        ASSERT_TRUE(lesson.Run());
        const std::string shown = TakeShownMessages();
        EXPECT_NE(shown.find(c.opening), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.teaching), std::string::npos) << shown;
        const int record = world.Officer(W::kCao).behaviorId;
        ASSERT_GE(record, 0);
        const CBushouBehavior& b = world.Game().bushouBehaviors[static_cast<std::size_t>(record)];
        EXPECT_EQ(b.kind, 21);
        EXPECT_EQ(b.dueDay - b.startDay, 20);
        EXPECT_EQ(b.paramWord[0], c.kind);
        // Both officers point to the same record, so ending that one record frees them both before
        // the next kind is tried.
        EXPECT_EQ(world.Officer(W::kXun).behaviorId, record);
        EndBushouBehavior(record);
    }
}

TEST_F(LessonCommandTest, TheVisitedOfficerLeavesHisActionAndACancelRecordsNothing) {
    world.AddAction(3, 0, 0, 80, {W::kXun});
    // One answer for each Run: -1 cancels the first and leaves the visited officer's work in
    // place, and 2 picks a lesson in the second, which ends that work and gives him a new record.
    ScriptShijiAnswers({-1, 2});
    CCmdShijiExec lesson;
    lesson.Init();
    EXPECT_FALSE(lesson.Run()) << "cancelled";
    EXPECT_EQ(world.Officer(W::kXun).behaviorId, 3);
    ASSERT_TRUE(lesson.Run());
    EXPECT_EQ(world.Game().bushouBehaviors[3].kind, 255) << "his work ended";
    EXPECT_EQ(world.Game().bushouBehaviors[static_cast<std::size_t>(world.Officer(W::kXun).behaviorId)].kind, 21);
    EndBushouBehavior(world.Officer(W::kXun).behaviorId);
}

TEST_F(LessonCommandTest, TheLockBitRefusesWithItsMessage) {
    // Puts the officer on a visit, so that the lock alone can cause the first refusal. Afterwards
    // the lock is lifted and the location changed, which refuses with -1, meaning no message.
    world.Officer(W::kCao).SetLocationKind(2);
    world.SetLock(8 * 8 + 1, true);
    CCmdShijiExec lesson;
    lesson.Init();
    int reason = 0;
    EXPECT_FALSE(lesson.CanExecute(&reason));
    EXPECT_EQ(reason, 12528);
    world.SetLock(8 * 8 + 1, false);
    world.Officer(W::kCao).SetLocationKind(0);
    EXPECT_FALSE(lesson.CanExecute(&reason)) << "only while visiting";
    EXPECT_EQ(reason, -1);
}

TEST_F(LessonCommandTest, AComputerLessonNeedsAnAbilityAndShowsNothing) {
    // The request made here still holds 4 as its kind, and the run fails without recording
    // anything. Once the kind is 2, the same pair gets a lesson without a message.
    GetShijiRequest() = SShijiRequest{W::kXun, W::kXiahou, 4};
    CCmdShijiExec lesson;
    lesson.Init();
    EXPECT_FALSE(lesson.Run());
    GetShijiRequest().kind = 2;
    lesson.Init();
    ASSERT_TRUE(lesson.Run());
    EXPECT_TRUE(TakeShownMessages().empty());
    const int record = world.Officer(W::kXun).behaviorId;
    ASSERT_GE(record, 0);
    EXPECT_EQ(world.Game().bushouBehaviors[static_cast<std::size_t>(record)].kind, 29) << "only the day after a meeting";
    EndBushouBehavior(record);
}

}  // namespace
}  // namespace zorel::test
