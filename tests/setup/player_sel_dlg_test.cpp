// The player selection of the new game's set-up: the featured officer shown first, which main
// and post buttons are enabled, the six choosers each ending with an officer, a cancelled list
// going back one step, and the dialog hidden while the relationship screen stands over it.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "data/bushou.h"
#include "data/game.h"
#include "library/social/social_wnd.h"
#include "setup/new_game_setup.h"
#include "setup/player_sel_dlg.h"
#include "tests/setup/set_up_dialog_fixture.h"

namespace {

using zorel::test::PopupPass;
using zorel::test::TestWorld;

// Builds a small world of three officers around the player selection dialog and checks it in two
// ways: opened by hand to read its state, or run to its end on scripted clicks and prepared
// officer-list answers. The fixture shares the running game, PlayerCandidates and the relationship
// window with the dialog, so each test starts from the same three officers and a hidden window.
// Scripted passes may carry a callback that samples the dialog while Run is still going on. The
// last test needs none of this world and calls the post grouping directly on officers of its own.
constexpr int kRuler = 10;       // rules force 0 from city 0
constexpr int kFree = 30;        // a free officer in city 40
constexpr int kRegistered = 700; // a registered officer, free in city 59

// The three officers differ in post, city and kind, so each chooser has at least one officer to
// offer and each list expected below tells which filter made it. The relationship window is a
// global that outlives a test, which is why it is hidden both before and after.
class PlayerSelDlgTest : public zorel::test::SetUpDialogTest {
protected:
    void SetUp() override {
        SetUpDialogTest::SetUp();
        TestWorld& w = World();
        w.AddForce(0);
        w.AddCorps(0, 0);
        w.AddCity(0, 0);
        w.AddCity(40, TestWorld::kNone);
        w.AddCity(59, TestWorld::kNone);
        w.AddServing(kRuler, 0, 0);
        w.MakeRuler(0, kRuler);
        w.AddFree(kFree, 40);
        w.AddFree(kRegistered, 59).kind = CBushou::kRegisteredKind;
        // The featured table lists the free officer first; the ruler sorts first by column 108.
        CScenario& scenario = w.Game().scenario;
        // Table order (free officer, then ruler) is deliberately the reverse of the shown order,
        // so a test can tell which of the two was used. The gap between the two entries, at places
        // 1 and 2, must not end the reading of the table.
        scenario.valuesA[0] = kFree;
        scenario.valuesA[3] = kRuler;
        w.Officer(kRuler).intimacyTotal = 1;
        w.Officer(kFree).intimacyTotal = 50;
        for (int id : {kRuler, kFree, kRegistered}) PlayerCandidates.push_back(&w.Officer(id));
        GetSocialWnd().SetVisible(false);
    }
    void TearDown() override {
        GetSocialWnd().SetVisible(false);
        SetUpDialogTest::TearDown();
    }

    // Main button and post button i, at 1280 x 720 (the dialog at 140, 78).
    static std::vector<PopupPass> ClickButton(int i) { return LeftClick(140 + 46 + 174, 78 + 6 + 63 * i + 24); }
};

// Opens the dialog without running it, so the state can be read between OpenDialog and
// CloseDialog. Button 0 depends on the featured table and button 2 on a registered officer; the
// other four stay enabled in each case.
TEST_F(PlayerSelDlgTest, OpeningShowsTheFirstFeaturedOfficerAndEnablesTheMainButtons) {
    struct Case {
        const char* name;
        bool featured, registered;
        int shown;
        bool button0, button2;
    };
    const Case cases[] = {
        {"both", true, true, kRuler, true, true},
        {"no registered officers", true, false, kRuler, true, false},
        {"an empty featured table", false, true, -1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScenario& scenario = World().Game().scenario;
        // Both table entries are rewritten for each case, since the scenario is shared and the
        // third case needs the table empty. Nothing is then shown, and the expected -1 becomes
        // kNoId16 in the player's record.
        scenario.valuesA[0] = c.featured ? kFree : kNoId16;
        scenario.valuesA[3] = c.featured ? kRuler : kNoId16;
        World().Officer(kRegistered).kind = c.registered ? CBushou::kRegisteredKind : 0;
        CPlayerSelDlg dialog;
        dialog.OpenDialog();
        EXPECT_EQ(dialog.shownOfficer, c.shown);
        EXPECT_EQ(World().Game().player.bushouId, c.shown < 0 ? kNoId16 : c.shown) << "the player follows the shown officer";
        EXPECT_EQ(SocialState().fromSetup, 1);
        EXPECT_EQ(dialog.mainButtons[0].IsEnabled(), c.button0);
        EXPECT_EQ(dialog.mainButtons[2].IsEnabled(), c.button2);
        for (int i : {1, 3, 4, 5}) EXPECT_TRUE(dialog.mainButtons[i].IsEnabled()) << i;
        for (const CSetupCmdButton& post : dialog.postButtons) EXPECT_FALSE(post.visible);
        // Closing has to undo what opening set in shared state: the set-up mark of the
        // relationship screen and the player's officer, not only the dialog's own field.
        dialog.CloseDialog();
        EXPECT_EQ(SocialState().fromSetup, 0);
        EXPECT_EQ(dialog.shownOfficer, -1);
        EXPECT_EQ(World().Game().player.bushouId, kNoId16);
    }
}

// An answer is the row picked from the list, counted from 0: in the first case answer 1 on the
// rows 30, 10 gives officer 10. Cases 3 and 4 need a city clicked before their list opens, and
// case 5 goes through the post group.
TEST_F(PlayerSelDlgTest, EachChooserEndsWithItsOfficer) {
    const auto city = [](int c) { return ClickCity(c); };
    struct Case {
        int button;
        std::vector<int> listAnswers;
        std::vector<PopupPass> more;  // clicks after the main button
        int officer;
        std::vector<int> rows;        // the rows of the last list
    };
    const std::vector<Case> cases = {
        {0, {1}, {}, kRuler, {kFree, kRuler}},            // featured, in table order
        {1, {1}, {}, kFree, {kRuler, kFree}},             // kinds 0 to 3
        {2, {0}, {}, kRegistered, {kRegistered}},         // registered officers
        {3, {0}, city(0), kRuler, {kRuler}},              // the force holding the city
        {4, {0}, city(59), kRegistered, {kRegistered}},   // the officers living in the city
        {5, {1}, ClickButton(5), kRegistered, {kFree, kRegistered}},  // the free officers' group
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The record of shown lists builds up over runs; without clearing it, a case that opened
        // no list would be compared with the rows of the case before.
        officerList_.runs.clear();
        officerList_.Choose(c.listAnswers);
        Script(Then(ClickButton(c.button), c.more));
        CPlayerSelDlg dialog;
        EXPECT_EQ(dialog.Run(), c.officer);
        // This must stop the test, because back() on an empty vector is undefined.
        ASSERT_FALSE(officerList_.Shown().empty());
        EXPECT_EQ(officerList_.Shown().back(), c.rows);
        EXPECT_EQ(World().Game().player.bushouId, kNoId16) << "cleared as the dialog closes";
    }
}

// Steps through the levels backwards: the list is cancelled with -1, one right click leaves the
// post group and a second ends the dialog with no officer. The callbacks read the mode after each
// step, as Run returns only at the end.
TEST_F(PlayerSelDlgTest, ThePostGroupOffersRulersAndFreeOfficersAndACancelledListReturnsToIt) {
    officerList_.Choose({-1});
    CPlayerSelDlg dialog;
    std::vector<bool> enabled;
    int modeAfterList = -1;
    int modeAfterBack = -1;
    std::vector<PopupPass> script = Then(ClickButton(5), ClickButton(0));
    script.push_back({{5, 5, 0}, false, [&] {
                          modeAfterList = dialog.mode;
                          for (const CSetupCmdButton& post : dialog.postButtons) enabled.push_back(post.IsEnabled());
                      }});
    script = Then(script, RightClick());
    script.push_back({{5, 5, 0}, false, [&] { modeAfterBack = dialog.mode; }});
    Script(Then(script, RightClick()));
    EXPECT_EQ(dialog.Run(), -1);
    EXPECT_EQ(modeAfterList, 2) << "the list's cancel keeps the post buttons";
    // Only the first and last groups have a candidate here: the ruler, and the two free officers.
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, false, false, false, true}));
    EXPECT_EQ(modeAfterBack, 0) << "back leaves the post group for the main buttons";
    EXPECT_EQ(officerList_.Shown(), std::vector<std::vector<int>>{{kRuler}});
    EXPECT_TRUE(ScriptDone());
}

// The window is shown and hidden from inside the script, with an empty pass after each change so
// that the dialog can react before it is sampled. The flags start at the opposite of what is
// expected, so a callback that did not run fails the test.
TEST_F(PlayerSelDlgTest, TheRelationshipScreenHidesTheDialogUntilItCloses) {
    CPlayerSelDlg dialog;
    bool visibleUnder = true;
    bool guideUnder = true;
    bool visibleAfter = false;
    bool guideAfter = false;
    std::vector<PopupPass> script = {{{5, 5, 0}, false, [] { GetSocialWnd().SetVisible(true); }},
                                     {{5, 5, 0}},
                                     {{5, 5, 0}, false, [&] {
                                          visibleUnder = dialog.IsVisible();
                                          guideUnder = dialog.keyGuide.visible != 0;
                                          GetSocialWnd().SetVisible(false);
                                      }},
                                     {{5, 5, 0}},
                                     {{5, 5, 0}, false, [&] {
                                          visibleAfter = dialog.IsVisible() && dialog.IsActive();
                                          guideAfter = dialog.keyGuide.visible != 0;
                                      }}};
    Script(Then(script, RightClick()));
    EXPECT_EQ(dialog.Run(), -1);
    EXPECT_FALSE(visibleUnder);
    EXPECT_FALSE(guideUnder);
    EXPECT_TRUE(visibleAfter);
    EXPECT_TRUE(guideAfter);
}

TEST_F(PlayerSelDlgTest, TheMinimapFollowsTheRunningGameBesideTheMainAndPostButtons) {
    World().Game().forces[0].colorId = 7;
    CPlayerSelDlg dialog;
    dialog.OpenDialog();
    const SViewPoint map = GetAbsolutePosition(dialog.minimap);
    EXPECT_EQ(map.x, 140 + 450);
    EXPECT_EQ(map.y, 78 + 29);
    EXPECT_EQ(dialog.minimap.width, 488);
    EXPECT_EQ(dialog.minimap.height, 340);
    const SViewPoint title = GetAbsolutePosition(dialog.titleWin);
    EXPECT_EQ(title.x, 140 + 435);
    EXPECT_EQ(title.y, 78 + 13);
    EXPECT_EQ(dialog.minimap.record, nullptr) << "the running game's cities";
    EXPECT_EQ(dialog.minimap.highlightedCity, -1);
    EXPECT_EQ(dialog.titleWin.record, &World().Game().scenario);
    // The colour is found through city 0, corps 0 and force 0, whose colour was set to 7 above.
    EXPECT_EQ(dialog.minimap.CityColour(0), 7) << "the ruler's city in his force's colour";
    struct Case {
        int mode;
        bool shown;
    };
    // The order matters: mode 1 hides both windows first, so mode 2 has to bring them back rather
    // than find them still shown.
    for (const Case& c : {Case{1, false}, Case{2, true}, Case{0, true}}) {
        dialog.SetMode(c.mode);
        EXPECT_EQ(dialog.minimap.IsVisible(), c.shown) << c.mode;
        EXPECT_EQ(dialog.titleWin.IsVisible(), c.shown) << c.mode;
    }
    // Checked before closing, or the two checks after it would also pass for windows that were not
    // on a layer at all.
    ASSERT_TRUE(OnLayers(&dialog.minimap));
    dialog.CloseDialog();
    EXPECT_FALSE(OnLayers(&dialog.minimap));
    EXPECT_FALSE(OnLayers(&dialog.titleWin));
}



// Every post falls in its one group: rulers, corps leaders, governors, the key retainers, post 12
// and the free officers; post 13 and those above 14 in none.
TEST(PlayerSelPostGroupTest, EachPostBelongsToItsGroup) {
    // The index is the post and the value its group, with -1 for none: post 8 is in group 2, while
    // group 3 takes posts 1 to 3, 5 to 7 and 9 to 11.
    const int groupOfPost[] = {0, 3, 3, 3, 1, 3, 3, 3, 2, 3, 3, 3, 4, -1, 5, -1, -1};
    // Sized once and not grown afterwards, because PlayerCandidates keeps pointers to these
    // elements.
    std::vector<CBushou> officers(std::size(groupOfPost));
    const std::vector<CBushou*> saved = PlayerCandidates;
    PlayerCandidates.clear();
    for (std::size_t post = 0; post < officers.size(); ++post) {
        officers[post].post = static_cast<std::uint8_t>(post);
        PlayerCandidates.push_back(&officers[post]);
    }
    for (int group = 0; group < 6; ++group) {
        std::vector<int> posts;
        for (const CBushou* officer : CPlayerSelDlg::PostGroup(group)) posts.push_back(officer->post);
        // Built in rising post order, the order of the candidates, so the comparison also demands
        // that PostGroup keeps that order.
        std::vector<int> want;
        for (std::size_t post = 0; post < officers.size(); ++post) {
            if (groupOfPost[post] == group) want.push_back(static_cast<int>(post));
        }
        EXPECT_EQ(posts, want) << "group " << group;
    }
    // The global list must not keep pointers to the local officers. The checks above are EXPECTs,
    // which do not leave the test, so this line is reached even when one fails.
    PlayerCandidates = saved;
}

}  // namespace
