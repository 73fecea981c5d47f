// Winning an officer over, headless: the player's officer calls on a wanderer his letter names
// and asks him to serve; the wanderer wants time, and on the visit's due day the player wins him
// by a duel and the two meet. Then he calls on Xun for a lesson and sees it out on its due day. The conversation
// trace, the sound log and the record delta are held against a golden file
// (tests/command/winning_over_script_golden.txt); ZOREL_WRITE_GOLDEN=1 writes the file anew.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/field_operate.h"
#include "command/command_trace.h"
#include "screens/commands/player_dispatch.h"
#include "command/visit_actions.h"
#include "data/bushou_behavior.h"
#include "data/ninmujou.h"
#include "tests/support/social_wnd_script.h"
#include "tests/support/shiji_answers.h"
#include "tests/support/match_outcome.h"
#include "rules/officer_meetings.h"
#include "tests/command/visit_clicks.h"
#include "tests/rules/command_fixture.h"
#include "tests/support/golden_file.h"
#include "turn/bushou_behavior.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

using W = World;

constexpr int kWanderer = 60;
constexpr int kWinningOverLetter = 100;
constexpr int kFreeBehavior = 255;

class WinningOverScriptTest : public CommandRulesTest {
protected:
    ScopedSocialWndScript socialScript_;
    VisitClicks visitClicks;
    void SetUp() override {
        CommandRulesTest::SetUp();
        visitClicks.Start({});
        std::map<std::uint32_t, std::string> messages;
        for (int id = 11980; id <= 12029; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        for (int id = 12224; id <= 12272; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        messages[12561] = "M12561";
        LoadMessages(messages);
        world.AddReservedSpeakers();
        world.SetDay(40);
        savedLoopMode_ = StrategyLoopMode;
        StrategyLoopMode = 0;
        world.SetPlayer(W::kCao);
        world.AddFree(kWanderer, W::kXuchang);
        for (const int id : {W::kCao, W::kXun, kWanderer}) world.Officer(id).SetLocationKind(0);
        world.Officer(kWanderer).SetKnowsBushou(W::kCao, true);
        world.Officer(W::kXun).SetKnowsBushou(W::kCao, true);
        SetAbilities(W::kCao, 71, 60, 50, 50);
        SetAbilities(kWanderer, 50, 75, 50, 50);  // above 70: a duel, not a debate
        for (const int id : {W::kCao, kWanderer}) {
            world.Officer(id).profileCodeG = 1;  // neither is spared a duel
            world.Officer(id).profileCodeH = 1;
        }
        // Xun, whom the player has marked, knows more of ability 2 than he does.
        world.Game().player.markedBushou[W::kXun / 8] = static_cast<std::uint8_t>(1u << (W::kXun % 8));
        SetAbilities(W::kXun, 50, 60, 90, 50);
        world.Officer(W::kXun).intimacy[W::kCao] = 100;
        world.Officer(W::kXun).intimacyMark.Write()[W::kCao] = 100;
        // His letter names the wanderer, with a stored draw of 99 that lies above any chance.
        CNinmujou& n = world.GiveLetter(kWinningOverLetter, 21, {W::kCao});
        n.SetTargetWord(0, kWanderer);
        n.letterByte = 99;
        n.letterValue = 400;
        n.letterWordB = static_cast<std::int16_t>(W::kCao);
        world.Officer(W::kCao).missionValue.fill(-1);
        zorel::test::ClearMatchRequests();
    }
    void TearDown() override {
        visitClicks.Stop();
        StopCommandTrace();
        SetQuestionAnswers({});
        zorel::test::ClearMatchRequests();
        ScriptShijiAnswers({});
        StrategyLoopMode = savedLoopMode_;
        CommandRulesTest::TearDown();
    }
    // Days pass until the officer's scheduled action has ended.
    void RunUntilFree(int officer) {
        for (int day = world.Game().GetDayCount() + 1; day < 200 && world.Officer(officer).behaviorId >= 0; ++day) {
            world.SetDay(day);
            RunRecordPassHandlers();
            RunDueRecordHandlers();
        }
        ASSERT_EQ(world.Officer(officer).behaviorId, -1);
    }
    int savedLoopMode_ = 0;
};

TEST_F(WinningOverScriptTest, ThePlayerRecruitsByADuelAndTakesALesson) {
    CRecordSnapshot before;
    before.Take();
    StartCommandTrace();
    std::vector<std::string> sounds;
    const auto keepSounds = [&sounds] {
        for (std::string& line : TakeSoundLog()) sounds.push_back(std::move(line));
    };

    ScriptSocialWndChoices({kWanderer});
    visitClicks.Start({houmon_button::kTouyou});
    ASSERT_FALSE(RunPlayerCommand(247));
    const int visit = world.Officer(W::kCao).behaviorId;
    ASSERT_GE(visit, 0);
    EXPECT_EQ(world.Game().bushouBehaviors[static_cast<std::size_t>(visit)].kind, 20);
    keepSounds();
    SetQuestionAnswers({true});  // he takes up the duel
    world.Officer(W::kCao).skillLevel[17] = 9;  // and wins it
    world.Officer(W::kCao).ability[1] = 100;
    RunUntilFree(W::kCao);  // won over, the wanderer meets him: the trace shows their talk
    keepSounds();

    ScriptSocialWndChoices({W::kXun});
    visitClicks.Start({houmon_button::kLesson});
    ScriptShijiAnswers({2});
    ASSERT_FALSE(RunPlayerCommand(247));
    const int lesson = world.Officer(W::kCao).behaviorId;
    ASSERT_GE(lesson, 0);
    EXPECT_EQ(world.Game().bushouBehaviors[static_cast<std::size_t>(lesson)].kind, 21);
    RunUntilFree(W::kCao);
    EXPECT_EQ(world.Game().bushouBehaviors[static_cast<std::size_t>(lesson)].kind, kFreeBehavior);
    keepSounds();

    std::ostringstream out;
    for (const std::string& line : TakeCommandTrace()) out << line << "\n";
    out << "--- sounds\n";
    for (const std::string& line : sounds) out << line << "\n";
    out << "--- records\n";
    for (const std::string& line : before.Delta()) out << line << "\n";
    ExpectMatchesGolden(out.str(), "tests/command/winning_over_script_golden.txt");
}

}  // namespace
}  // namespace zorel::test
