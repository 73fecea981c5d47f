// The commands that make an event talk, against the standard world and the message window's
// stand-in: what the window is asked to show, the answers that choose blocks and fill variables,
// the message arguments each setter fills, the result dialog's text and the story texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "data/game.h"
#include "data/story_fields.h"
#include "events/story/event_result.h"
#include "rules/achievement.h"
#include "tests/events/command_desk.h"
#include "tests/rules/test_world.h"
#include "turn/officer_action.h"
#include "ui/system/choice_box.h"
#include "ui/system/menu_select.h"
#include "text/message_manager.h"
#include "tools/databuild/message_writer.h"
#include "ui/system/message_win.h"

namespace {

using W = zorel::test::World;

// The doubles capture nothing and write what they are given into these globals. Only the results
// are cleared in set-up; the other three hold the last call's values, so a test must run its
// command before reading them.
std::vector<std::string> g_eventMessageResults;
int g_eventMessageChoiceKind = 0;
std::string g_eventMessageLastAnswer;
int g_eventMessageMenuCount = 0;

// Cases run single records through the desk and read the context, the message log or what a double
// recorded. The choice box double always answers 1 and the menu double 2, so those are the values
// to expect in the variables. The doubles are installed globally and must be removed in teardown.
class EventMessageTest : public zorel::test::CommandWorldTest {
protected:
    void SetUp() override {
        CommandWorldTest::SetUp();
        StartMessageLog();
        g_eventMessageResults.clear();
        InstallEventResultDouble([](const std::string& line) { g_eventMessageResults.push_back(line); });
        InstallChoiceBoxDouble([](const char*, int kind, const char* const* answers) {
            g_eventMessageChoiceKind = kind;
            // The text is copied into a string, so it can still be read after the message set
            // behind it has been released.
            g_eventMessageLastAnswer = answers[0];
            return 1;
        });
        InstallMenuSelectDouble([](int count, const char* const*) {
            g_eventMessageMenuCount = count;
            return 2;
        });
    }
    void TearDown() override {
        InstallMenuSelectDouble(nullptr);
        InstallChoiceBoxDouble(nullptr);
        InstallEventResultDouble(nullptr);
        StopMessageLog();
    }
    // Copies the group into refs_ and hands that out: the next call overwrites it, and it does not
    // follow commands run later.
    std::vector<std::int32_t>& Refs(int group) {
        refs_.assign(desk.context.argReferences[static_cast<std::size_t>(group)].begin(),
                     desk.context.argReferences[static_cast<std::size_t>(group)].end());
        return refs_;
    }
    std::vector<std::int32_t> refs_;
};

TEST_F(EventMessageTest, SpeakersTakeTheirFacesAndQuestionsChooseTheirBlocks) {
    desk.context.officerSlots[0] = W::kCao;
    desk.Run({90, 5, 1300, 0});         // the officer of slot 0
    desk.Run({90, 5, -1, 0});           // no officer: the text alone
    desk.Run({10030, 5, W::kLiu, 1, 7});  // the alias of 860
    desk.Run({70, 5});
    // Answers are used up in order. False sends command 110 to its second block, 6, and true sends
    // command 80 to its first, 8.
    SetQuestionAnswers({false, true});
    desk.Run({110, 5, W::kXun, 0, 4, 6});
    EXPECT_EQ(desk.runner.currentBlock, 6u);
    desk.Run({80, 5, 8, 9});
    EXPECT_EQ(desk.runner.currentBlock, 8u);
    const std::vector<std::string> log = TakeMessageLog();
    // An assertion, because the lines below index the log and must not read past its end.
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(log[0].rfind("Speaker " + std::to_string(W::kCao), 0), 0u) << log[0];
    // No officer is logged as 1300, one past the last officer number, 1299.
    EXPECT_EQ(log[1].rfind("Speaker 1300", 0), 0u) << log[1];
    EXPECT_EQ(log[2].rfind("Speaker " + std::to_string(W::kLiu), 0), 0u) << log[2];
    EXPECT_EQ(log[3].rfind("Message", 0), 0u) << log[3];
    EXPECT_EQ(log[4].rfind("Speaker " + std::to_string(W::kXun), 0), 0u) << log[4];
}

TEST_F(EventMessageTest, ChoicesAreCappedAndStoredOnlyInTheFirstThirtyTwoVariables) {
    // The record asks for 5 answers, but the box gets 3, and its answer 1 goes to variable 3.
    desk.Run({830, 1, 3, 5, 2, 3, 4});
    EXPECT_EQ(g_eventMessageChoiceKind, 3);
    EXPECT_EQ(desk.context.variables[3], 1);
    desk.Run({830, 1, 4, 1, 2});  // fewer than two: -1 without a window
    EXPECT_EQ(desk.context.variables[4], -1);
    // Variable 40 lies beyond the first 32, so the planted 77 must outlast the box's answer of 1.
    desk.context.variables[40] = 77;
    desk.Run({830, 1, 40, 2, 2, 3});
    EXPECT_EQ(desk.context.variables[40], 77);
    // A count of 9 is capped at 5, and the menu's answer 2 goes to variable 5.
    desk.Run({180, 5, 9, 1, 2, 3, 4, 5});
    EXPECT_EQ(g_eventMessageMenuCount, 5);
    EXPECT_EQ(desk.context.variables[5], 2);
}

TEST_F(EventMessageTest, ArgumentSettersKeepTheirRanges) {
    ResetEventArguments(desk.context);
    struct Case {
        std::vector<std::int32_t> record;
        int group;
        int slot;
        int wanted;
    };
    // Values on both sides of a limit are tried: 59 is stored, 60 leaves -1. With a third word of
    // 1, command 380 takes an officer and stores his city, so kCao gives kXuchang. Slot 10 does
    // not exist, and slot 9 must stay empty.
    const Case cases[] = {
        {{380, 2, 0, 59}, 5, 2, 59},          {{380, 3, 0, 60}, 5, 3, -1},
        {{380, 4, 1, W::kCao}, 5, 4, W::kXuchang}, {{380, 10, 0, 3}, 5, 9, -1},
        {{1880, 1, 0, 2499}, 8, 1, 2499},     {{1880, 2, 0, 2600}, 8, 2, -1},
        {{1890, 1, 0, 399}, 6, 1, 399},       {{1890, 2, 0, 450}, 6, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record[0]);
        std::vector<std::int32_t> words = c.record;
        // Run is given its words as a braced list, so a record of another length needs a case of
        // its own and fails until it has one.
        switch (words.size()) {
            case 4: desk.Run({words[0], words[1], words[2], words[3]}); break;
            default: FAIL();
        }
        EXPECT_EQ(Refs(c.group)[static_cast<std::size_t>(c.slot)], c.wanted);
    }
    desk.context.officerSlots[0] = 12;
    // The references start at the fifth word: kLiu goes in as he is, 1300 is replaced by the
    // officer in slot 0, here 12, and 1299 is still an officer number. Slots without a word become
    // -1.
    desk.Run({100, 5, W::kCao, 0, W::kLiu, 1300, 1299});
    EXPECT_EQ(Refs(0)[0], W::kLiu);
    EXPECT_EQ(Refs(0)[1], 12);
    EXPECT_EQ(Refs(0)[2], 1299);
    EXPECT_EQ(Refs(0)[3], -1);
    EXPECT_EQ(Refs(0)[4], -1);
    desk.context.variables[7] = 321;
    desk.Run({390, 0, 1, 0, 7});
    EXPECT_EQ(desk.context.argNumbers[0], 321);
    // Reading a variable past the first 32 gives 0.
    desk.Run({390, 1, 1, 0, 40});
    EXPECT_EQ(desk.context.argNumbers[1], 0);
    // The money is capped at 500000 on its way into the argument.
    world.Game().player.money = 900000;
    desk.Run({390, 2, 3});
    EXPECT_EQ(desk.context.argNumbers[2], 500000);
    // While the hold is on, the same source gives 0 although the money is still 900000. The hold
    // is global, so it is lifted right after the one command.
    SetPlayRecordHold(true);
    desk.Run({390, 3, 3});
    SetPlayRecordHold(false);
    EXPECT_EQ(desk.context.argNumbers[3], 0);
    std::strcpy(desk.context.argStrings[4].data(), "kept");
    desk.Run({1900, 4, 2});
    EXPECT_EQ(desk.context.argStrings[4][0], '\0');
}

TEST_F(EventMessageTest, ResultDialogShowsTheCaptionAndTheLongText) {
    std::strcpy(desk.context.caption.data(), "old");
    std::strcpy(desk.context.longText.data(), "old");
    desk.Run({690, 100});
    EXPECT_EQ(desk.context.caption[0], '\0');
    EXPECT_EQ(desk.context.longText[0], '\0');
    desk.Run({680});
    ASSERT_EQ(g_eventMessageResults.size(), 1u);
    EXPECT_EQ(g_eventMessageResults[0], "Result |");
}

TEST_F(EventMessageTest, LongTextsAreCutOnAWholeCharacter) {
    // One byte, then double-byte characters: a cut at 127 or 159 bytes would split one.
    std::string text = "a";
    // Each character is three bytes here but two once compiled, so the text is 1 + 100 * 2 = 201
    // bytes, longer than either limit.
    for (int i = 0; i < 100; ++i) text += "\xE8\xA5\xBF";  // a double-byte character in the text
    std::map<std::uint32_t, std::string> programs;
    std::string error;
    ASSERT_TRUE(databuild::CompileMessageProgram(text, &programs[5], &error)) << error;
    std::string image;
    ASSERT_TRUE(databuild::MessageSetImage(programs, &image));
    // The set lives on the game heap.
    constexpr std::size_t kRegion = 8u << 20;
    void* region = std::aligned_alloc(4096, kRegion);
    ASSERT_TRUE(GetGameHeap().Init(region, kRegion));
    ASSERT_TRUE(AttachMessageSet(image.data(), image.size()));
    desk.Run({1120, 5});
    const std::span<std::uint8_t> a = StoryText(world.Game().state, 0);
    const std::size_t storyLength = std::strlen(reinterpret_cast<const char*>(a.data()));
    // 1 + 79 * 2 = 159; one more character would make 161.
    EXPECT_EQ(storyLength, 159u) << "one byte and 79 whole characters";
    desk.Run({1900, 0, 0, 0});  // the string slot is emptied first
    desk.Run({830, 5, 1, 2, 5, 5, 0});
    // The set lives in the heap and the heap in the region, so they are given up in that order;
    // freeing the region first would leave the set pointing at freed memory.
    ReleaseMessageSet();
    GetGameHeap().Detach();
    std::free(region);
    // 1 + 24 * 2 = 49, and a 25th character would make 51.
    EXPECT_EQ(std::strlen(g_eventMessageLastAnswer.c_str()), 49u) << "one byte and 24 whole characters within 50";
}

TEST(EventResultDialog, LinesAreAppendedUntilTheBodyIsFull) {
    CEventResultBase dialog;
    dialog.Measure();
    EXPECT_EQ(dialog.scrollBar.total, 0u);
    const std::string line(100, 'a');
    // Lines that do not fit are dropped whole: after 2019 bytes another would need 1 + 100 more,
    // 2120 in all.
    for (int i = 0; i < 30; ++i) dialog.AppendResultLine(line.c_str());
    // 20 lines and their separators fit in 2047 bytes; the 21st would not.
    EXPECT_EQ(std::strlen(dialog.body), 20u * 100u + 19u);
    // A refused line does not close the body: this one takes 6 bytes with its separator and still
    // fits, at 2025.
    dialog.AppendResultLine("short");
    EXPECT_EQ(std::strlen(dialog.body), 20u * 100u + 19u + 6u);
    EXPECT_GT(dialog.scrollBar.total, 0u);
    dialog.scrollBar.position = 3;
    dialog.Update();
    EXPECT_EQ(dialog.appliedPosition, 3u);
    // Appending also scrolls back to the top, from position 3 to 0.
    dialog.AppendResultLine("x");
    EXPECT_EQ(dialog.scrollBar.position, 0u);
}

}  // namespace
