// A whole errand of the player's officer, headless: he picks Xuchang on the map and sets out on
// foot from Chenliu, arrives, calls on Xun, gives him an item and takes his leave. The
// conversation trace and the record delta are held against a golden file
// (tests/command/visit_script_golden.txt); ZOREL_WRITE_GOLDEN=1 writes the file anew.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "command/command_trace.h"
#include "command/move_command.h"
#include "screens/commands/player_dispatch.h"
#include "command/visit_actions.h"
#include "march/army_launch.h"
#include "march/gunzei_func.h"
#include "march/target_func.h"
#include "tests/support/social_wnd_script.h"
#include "tests/support/record_list_player.h"
#include "tests/command/visit_clicks.h"
#include "tests/rules/command_fixture.h"
#include "tests/screens/selection_frames.h"
#include "tests/support/golden_file.h"
#include "tests/support/road_graph_fixture.h"

namespace zorel::test {
namespace {

using W = World;

// Serves both as the index in the item table and as the item's own id; the two must agree.
constexpr int kScriptItem = 5;

class VisitScriptTest : public CommandRulesTest {
protected:
    ScopedSocialWndScript socialScript_;
    VisitClicks visitClicks;
    // The clicks start empty here and get their real list shortly before the visit. Two of the
    // stub messages are then replaced by texts with {i0}, a place for an argument. The one road
    // runs from target 0 through point a at 2400 to target 1 at 4800.
    void SetUp() override {
        CommandRulesTest::SetUp();
        visitClicks.Start({});
        std::map<std::uint32_t, std::string> messages;
        for (const int id : {11978, 11936, 12124, 12128, 12561}) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        messages[11978] = "ROUTE {i0}";
        messages[12128] = "THANKS {i0}";
        LoadMessages(messages);
        world.AddReservedSpeakers();
        ASSERT_TRUE(LoadRoadGraph("target 0 0 0\ntarget 1 4800 0\ntarget 2 9600 0\ntarget 3 0 9600\ntarget 4 4800 4800\n"
                                  "point a 2400 0\nroad 0 a 1\n"));
        world.SetPlayer(W::kCao);
        CBushou& cao = world.Officer(W::kCao);
        cao.SetLocationKind(0);
        cao.SetPresentCityId(W::kChenliu);
        CBushou& xun = world.Officer(W::kXun);
        xun.SetLocationKind(0);
        xun.SetKnowsBushou(W::kCao, true);
        xun.profileSwitch = {1, 0, 0};
        xun.profileCodeH = 1;
        CItem& item = world.Game().items[kScriptItem];
        item.id = kScriptItem;
        // Comes before the fields below, which it would otherwise wipe.
        item.Clear();
        item.itemKind = 3;
        item.codeE = 40;
        item.ownerId = W::kCao;
        item.holdState = 1;
    }
    // An ASSERT leaves the test body early, so the clicks, the trace and the road graph are shut
    // down here and not at the end of the test.
    void TearDown() override {
        visitClicks.Stop();
        StopCommandTrace();
        ClearRoadGraph();
        CommandRulesTest::TearDown();
    }
};

TEST_F(VisitScriptTest, ThePlayerMovesVisitsGivesAGiftAndLeaves) {
    // Taken before the first command, so that the delta covers the march as well as the visit.
    CRecordSnapshot before;
    before.Take();
    StartCommandTrace();
    SelectionFrames frames;
    frames.Start({{STargetRef::Place(GetPlaceFunc(W::kXuchang)), -1}});
    ASSERT_TRUE(RunPlayerCommand(226));
    frames.Stop();
    const int journey = world.Officer(W::kCao).gunzeiOrButaiId;
    // Stops the test before the cast below, which would turn a -1 into a huge index.
    ASSERT_GE(journey, 0);
    // The arrival is brought about directly instead of letting days pass; the visit needs him in
    // Xuchang.
    GunzeiEnterPlace(GetGunzeiFunc(static_cast<std::uint32_t>(journey)), GetPlaceFunc(W::kXuchang));
    ASSERT_EQ(world.Officer(W::kCao).GetPresentCityId(), W::kXuchang);
    ScriptSocialWndChoices({W::kXun});
    ScopedItemListPlayer items;
    items.Choose({0});
    // The gift comes first because the leave-taking ends the visit.
    visitClicks.Start({houmon_button::kGift, houmon_button::kLeave});
    ASSERT_FALSE(RunPlayerCommand(247));

    std::ostringstream out;
    for (const std::string& line : TakeCommandTrace()) out << line << "\n";
    out << "--- records\n";
    for (const std::string& line : before.Delta()) out << line << "\n";
    ExpectMatchesGolden(out.str(), "tests/command/visit_script_golden.txt");
    // Checked apart from the golden file, so it still holds when that file is being written anew.
    EXPECT_EQ(world.Game().items[kScriptItem].GetOwnerId(), W::kXun);
}

}  // namespace
}  // namespace zorel::test
