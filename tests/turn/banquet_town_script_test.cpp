// A banquet and a town, headless: the player's officer serves his wine at a banquet in Xuchang and
// picks Xun as guest of honour; once it is held he works the town of Shu's Xinye that his letter
// names, then debates its defender on the day the persuasion falls due and wins the rest of it. The
// days pass one by one through each due day. The conversation trace (messages and sounds), the
// jingles and stills, the town's shares, the wine's owner and the record delta are held against a
// golden file (tests/turn/banquet_town_script_golden.txt); ZOREL_WRITE_GOLDEN=1 writes it anew.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "app/field_operate.h"
#include "command/command_trace.h"
#include "screens/commands/player_dispatch.h"
#include "data/bushou_behavior.h"
#include "data/ninmujou.h"
#include "tests/support/record_list_player.h"
#include "tests/support/match_outcome.h"
#include "tests/support/officer_list_player.h"
#include "rules/town.h"
#include "sound/jingle.h"
#include "tests/rules/command_fixture.h"
#include "tests/rules/town_fixture.h"
#include "tests/support/golden_file.h"
#include "turn/bushou_behavior.h"
#include "tests/support/still_watch.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/system/menu_select.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

using W = World;

constexpr int kTown = 7;
constexpr int kLetter = 100;
constexpr int kWine = 186;

// The banquet's menu: serve the wine (the first entry).
int ServeTheWine(int, const char* const*) { return 0; }

class BanquetTownScriptTest : public CommandRulesTest {
protected:
    ScopedOfficerListPlayer officerList_;
    zorel::test::ScopedItemListPlayer itemList_;
    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        for (int id = 12148; id <= 12174; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        for (int id = 12528; id <= 12550; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        messages[12149] = "WORK {i0} {i1}";
        messages[12150] = "SHARE {i0}";
        messages[12156] = "DEBATE {i0}";
        messages[12544] = "ARRIVES {i0}";
        messages[12545] = "ARRIVES KNOWN {i0}";
        LoadMessages(messages);
        world.AddReservedSpeakers();
        world.SetPlayer(W::kCao);
        world.Game().player.money = 1000;
        world.SetDay(100);

        // The wine, of value 60, that Cao holds; his household and Xun think well of him, and Xun and
        // Bian are of the kind that a good wine brings closer.
        CItem& wine = world.Game().items[kWine];
        wine.id = kWine;
        wine.itemKind = 22;
        wine.codeE = 60;
        wine.ownerId = W::kCao;
        wine.holdState = 1;
        for (const int id : {W::kXun, W::kBian, W::kPi}) world.SetIntimacyMark(id, W::kCao, 30);
        for (const int id : {W::kXun, W::kBian}) world.Officer(id).profileCodeG = 2;

        // The town between Xuchang and Xinye, mostly Shu's, that his own letter names.
        PlaceTestTown(world.Game(), kTown, W::kXuchang, W::kXinye, W::kXinye, {{W::kWei, 40}, {W::kShu, 60}});
        world.Officer(W::kCao).skillLevel[5] = 2;
        SetAbilities(W::kCao, 50, 50, 20, 50);  // a gain of 10: Shu keeps half the town and its city
        SetAbilities(W::kGuan, 50, 50, 70, 50);
        CNinmujou& letter = world.GiveLetter(kLetter, 25, {W::kCao});
        letter.SetTargetWord(0, kTown);
        letter.SetTargetWord(2, 1200);
        letter.letterValue = 200;
        letter.goalWord[0] = 100;
        letter.letterWordB = W::kCao;
        world.Officer(W::kCao).missionValue.fill(-1);

        InstallMenuSelectDouble(&ServeTheWine);
        itemList_.Choose({0});
        officerList_.Choose({0});  // Xun, the first of the adults
        SetQuestionAnswers({});
        savedLoopMode_ = StrategyLoopMode;
        StrategyLoopMode = 0;
        zorel::test::BeginStillWatchCase();
        GetJingleLog().clear();
        zorel::test::ClearMatchRequests();
    }
    void TearDown() override {
        InstallMenuSelectDouble(nullptr);
        itemList_.Choose({});
        officerList_.Choose({});
        SetQuestionAnswers({});
        StrategyLoopMode = savedLoopMode_;
        StopCommandTrace();
        zorel::test::EndStillWatchCase();
        CommandRulesTest::TearDown();
    }
    // The days pass one by one until the player's officer is free of his action again.
    void RunUntilFree() {
        for (int day = world.Game().GetDayCount() + 1; day < 400 && world.Officer(W::kCao).behaviorId >= 0; ++day) {
            world.SetDay(day);
            RunRecordPassHandlers();
            RunDueRecordHandlers();
        }
        ASSERT_EQ(world.Officer(W::kCao).behaviorId, -1);
    }
    int StartAction(int command) {
        if (RunPlayerCommand(command)) return -1;
        const int id = world.Officer(W::kCao).behaviorId;
        return id >= 0 ? world.Game().bushouBehaviors[static_cast<std::size_t>(id)].kind : -1;
    }
    std::string State() {
        const CTown& town = world.Game().towns[kTown];
        return "day " + std::to_string(world.Game().GetDayCount()) + " shares Wei " +
               std::to_string(GetTownForceShare(&town, W::kWei)) + " Shu " + std::to_string(GetTownForceShare(&town, W::kShu)) +
               " city " + std::to_string(town.cityId) + " wine owner " + std::to_string(world.Game().items[kWine].ownerId) +
               " money " + std::to_string(world.Game().player.GetMoney());
    }
    int savedLoopMode_ = 0;
};

TEST_F(BanquetTownScriptTest, ThePlayerServesWineAtABanquetThenWinsATownOver) {
    CRecordSnapshot before;
    before.Take();
    StartCommandTrace();
    std::ostringstream out;

    ASSERT_EQ(StartAction(250), 22);
    RunUntilFree();
    out << "--- after the banquet: " << State() << "\n" << "closer to him:";
    for (const int id : {W::kXun, W::kBian, W::kPi, W::kQing, W::kRui})
        if (world.Game().player.GetDayStampB(id) > 100) out << " " << id;
    out << "\n";
    ASSERT_EQ(StartAction(224), 40);
    RunUntilFree();
    out << "--- after the work: " << State() << "\n";
    ASSERT_EQ(StartAction(225), 41);
    world.Officer(W::kCao).ability[2] = 100;  // he wins the debate
    RunUntilFree();
    out << "--- after the debate: " << State() << "\n";

    // The day-by-day calls of the handlers say nothing the due days above do not.
    for (const std::string& line : TakeCommandTrace())
        if (line != "RunRecordPassHandlers" && line != "RunDueRecordHandlers") out << line << "\n";
    out << "--- debates\n";
    if (const DebateRequest& d = g_CurrentDebateRequest; d.first >= 0)
        out << d.first << " against " << d.second << " kind " << d.kind << " handicap " << d.advantage << " to " << d.advantaged << "\n";
    out << "--- jingles\n";
    for (const std::string& line : GetJingleLog()) out << line << "\n";
    out << "--- stills behind the messages\n";
    for (const std::string& line : TakeStillWatch()) out << line << "\n";
    out << "--- records\n";
    for (const std::string& line : before.Delta()) out << line << "\n";
    ExpectMatchesGolden(out.str(), "tests/turn/banquet_town_script_golden.txt");

    EXPECT_EQ(world.Game().items[kWine].ownerId, kNoId16) << "the wine is used up";
    EXPECT_EQ(GetTownForceShare(&world.Game().towns[kTown], W::kWei), 100);
    EXPECT_EQ(world.Game().player.GetMoney(), 200) << "the banquet served wine; the town cost 800";
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

}  // namespace
}  // namespace zorel::test
