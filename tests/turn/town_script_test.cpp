// A town won over, headless: the player's officer, whose letter names a town of Shu's Xinye,
// works it for twenty days, then debates its defender on the day the persuasion falls due and
// wins the rest of it. The conversation trace, the town's shares and the record delta are held
// against a golden file (tests/turn/town_script_golden.txt); ZOREL_WRITE_GOLDEN=1 writes it anew.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "app/field_operate.h"
#include "command/command_trace.h"
#include "screens/commands/player_dispatch.h"
#include "data/bushou_behavior.h"
#include "data/ninmujou.h"
#include "tests/support/match_outcome.h"
#include "rules/town.h"
#include "tests/rules/command_fixture.h"
#include "tests/support/golden_file.h"
#include "tests/rules/town_fixture.h"
#include "tests/support/scoped_doubles.h"
#include "turn/bushou_behavior.h"
#include "tests/support/still_watch.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace zorel::test {
namespace {

using W = World;

constexpr int kTown = 7;
constexpr int kScriptLetter = 100;

class TownScriptTest : public CommandRulesTest {
protected:
    const ScopedYesNoBoxDouble yes_{[](const char*) { return true; }};

    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        for (int id = 12148; id <= 12174; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        messages[12149] = "WORK {i0} {i1}";
        messages[12150] = "SHARE {i0}";
        messages[12156] = "DEBATE {i0}";
        LoadMessages(messages);
        world.AddReservedSpeakers();
        PlaceTestTown(world.Game(), kTown, W::kXuchang, W::kXinye, W::kXinye, {{W::kWei, 40}, {W::kShu, 60}});
        world.SetPlayer(W::kCao);
        world.Game().player.money = 1000;
        world.Officer(W::kCao).skillLevel[5] = 2;
        SetAbilities(W::kCao, 50, 50, 20, 50);  // a gain of 10: Shu keeps half the town and its city
        SetAbilities(W::kGuan, 50, 50, 70, 50);
        world.SetDay(100);
        CNinmujou& letter = world.GiveLetter(kScriptLetter, 25, {W::kCao});
        letter.SetTargetWord(0, kTown);
        letter.SetTargetWord(2, 1200);
        letter.letterValue = 200;
        letter.goalWord[0] = 100;
        letter.letterWordB = W::kCao;  // his own letter
        world.Officer(W::kCao).missionValue.fill(-1);
        savedLoopMode_ = StrategyLoopMode;
        StrategyLoopMode = 0;
        zorel::test::BeginStillWatchCase();
        zorel::test::ClearMatchRequests();
    }
    void TearDown() override {
        StrategyLoopMode = savedLoopMode_;
        StopCommandTrace();
        zorel::test::EndStillWatchCase();
        CommandRulesTest::TearDown();
    }
    // The days pass up to the due day of the player's action, whose due handler runs.
    void RunToDueDay() {
        const CBushou& cao = world.Officer(W::kCao);
        ASSERT_GE(cao.behaviorId, 0);
        world.SetDay(world.Game().bushouBehaviors[static_cast<std::size_t>(cao.behaviorId)].dueDay);
        RunDueRecordHandlers();
    }
    std::string Shares() {
        const CTown& town = world.Game().towns[kTown];
        return "shares Wei " + std::to_string(GetTownForceShare(&town, W::kWei)) + " Shu " +
               std::to_string(GetTownForceShare(&town, W::kShu)) + " city " + std::to_string(town.cityId);
    }
    int savedLoopMode_ = 0;
};

TEST_F(TownScriptTest, ThePlayerWorksATownThenWinsItsDebate) {
    CRecordSnapshot before;
    before.Take();
    StartCommandTrace();
    std::ostringstream out;
    ASSERT_FALSE(RunPlayerCommand(224));
    RunToDueDay();
    out << "--- after the work: " << Shares() << "\n";
    ASSERT_FALSE(RunPlayerCommand(225));
    world.Officer(W::kCao).ability[2] = 100;  // he wins the debate
    RunToDueDay();
    out << "--- after the debate: " << Shares() << "\n";
    for (const std::string& line : TakeCommandTrace()) out << line << "\n";
    out << "--- debates\n";
    if (const DebateRequest& d = g_CurrentDebateRequest; d.first >= 0)
        out << d.first << " against " << d.second << " kind " << d.kind << " handicap " << d.advantage << " to " << d.advantaged << "\n";
    out << "--- stills behind the messages\n";
    for (const std::string& line : TakeStillWatch()) out << line << "\n";
    out << "--- records\n";
    for (const std::string& line : before.Delta()) out << line << "\n";
    ExpectMatchesGolden(out.str(), "tests/turn/town_script_golden.txt");
    EXPECT_EQ(GetTownForceShare(&world.Game().towns[kTown], W::kWei), 100);
    EXPECT_EQ(world.Officer(W::kCao).behaviorId, -1);
}

}  // namespace
}  // namespace zorel::test
