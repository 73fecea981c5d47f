// The screen's openings: the centre each one takes, the flags and display values it sets, the
// close's hand-back, and the two announcements with their messages and their click guard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/environment.h"
#include "data/game.h"
#include "library/social/social_camera.h"
#include "library/social/social_minimap.h"
#include "library/social/social_panels.h"
#include "library/social/social_wnd.h"
#include "stage/core/stage.h"
#include "tests/library/social/social_fixture.h"
#include "tests/rules/officer_life_fixture.h"

namespace zorel::test {
namespace {

using Log = std::vector<std::string>;
using W = World;

// The tests open the real screen over the officer world and run its frames by hand. The window,
// the camera controls and the panels are shared objects, so set-up and tear-down both reset the
// window, and tear-down also stops the camera and closes the panels.
class SocialOpenTest : public OfficerLifeTest {
protected:
    void SetUp() override {
        OfficerLifeTest::SetUp();
        ResetSocialWndForTest();
        Load({{13107, "o0 o1"}, {13109, "o0 o1"}, {13111, "o0 o1"}, {13112, "o0 o1 s0"}, {13113, "o0 o1 s0"},
              {13114, "o0 o1 s0"}, {13115, "o0 o1 s0"}, {13116, "o0 o1 s0 s1"}, {13117, "o0 o1 s0 s1"},
              {13118, "o0 o1 s0 s1"}, {13119, "o0 o1"}, {13120, "o0 o1"}, {13121, "o0 o1"}, {13122, "o0 o1"},
              {13123, "o0 o1"}});
        (void)TakeMessageLog();
        // The screen reads its display values from these bytes when it opens, so each test starts
        // from zeros and sets only what it needs.
        GetEnvironment().playConfig.fill(0);
    }
    void TearDown() override {
        GetSocCameraCtrl().CancelMove();
        GetSocialMiniMap().Close();
        GetSocialHeader().Close();
        GetSocialLegend().Close();
        // The qualified call runs the base window's Close itself. CloseScreen would also write
        // display values and shortcuts back, which tear-down has no use for.
        wnd.CCmnWindow::Close();
        ResetSocialWndForTest();
        OfficerLifeTest::TearDown();
    }
    // Frames of the running announcement until the screen ends its run (at most n).
    int RunAnnouncement(int n = 200) {
        // The flag is raised here and the loop ends once it has dropped to 0, so the caller needs
        // no knowledge of the announcement's states.
        wnd.state.running = 1;
        for (int f = 0; f < n; ++f) {
            // The mode set by the opening decides which announcement is stepped; the camera is
            // then moved on in the same frame, so a glide can finish during the run.
            if (wnd.mode == kSocModeBushouAnnouncement) wnd.StepBushouAnnouncement();
            else wnd.StepPairAnnouncement();
            CSocCameraCtrl& cam = GetSocCameraCtrl();
            (void)cam.Update();
            if (wnd.state.running == 0) return f + 1;
        }
        // A run that does not end within n frames gives -1, which the checks for a result above 0
        // turn into a failure.
        return -1;
    }
    // The message lines only (without the closes).
    static Log Messages() {
        // A kept line is cut before its second blank, leaving the word and the number, such as
        // "Message 13107". A line with just one blank stays whole.
        Log out;
        for (const std::string& line : TakeMessageLog())
            if (line.rfind("Message ", 0) == 0 || line.rfind("Skill ", 0) == 0) out.push_back(line.substr(0, line.find(' ', line.find(' ') + 1)));
        return out;
    }
    CSocialWnd& wnd = GetSocialWnd();
};

// Finding the default centre needs neither the message table nor an open screen, so this test uses
// the plain social base.
class SocialCentreTest : public SocialTestBase {};

TEST_F(SocialCentreTest, TheCentreFallsBackToThePlayerThenTheClosestThenOfficer333) {
    CBushou& a = Free(700);
    CBushou& b = Serving(701, kWeiCorps);
    CBushou& c = Free(702);
    a.intimacyTotal = 400;
    b.intimacyTotal = 900;
    c.intimacyTotal = 950;
    // Officer 702 has the highest total, 950, but state 1 rules it out, so 701 with 900 is the
    // closest.
    c.state = 1;
    EXPECT_EQ(GetSocialDefaultCentre(), 701) << "the largest column 108 among states 2-4";
    world.SetPlayer(700);
    EXPECT_EQ(GetSocialDefaultCentre(), 700);
    // Id 1300 is past the last officer and so means no player. With both remaining candidates in
    // state 5 nobody qualifies, and the fixed officer 333 is left.
    world.SetPlayer(1300);
    a.state = b.state = 5;
    EXPECT_EQ(GetSocialDefaultCentre(), 333);
}

TEST_F(SocialOpenTest, ABrowserOpeningReadsAndTheCloseWritesBackTheDisplayAndShortcuts) {
    world.SetPlayer(W::kLiu);
    auto& config = GetEnvironment().playConfig;
    // kind 1, switch 2, switch 4, switch 3, kind 2, switch 1.
    for (int i = 0; i < 6; ++i) config[static_cast<std::size_t>(20 + i)] = static_cast<std::uint8_t>(10 + i);
    auto& marks = world.Game().state.relationMark;
    // Two forms of an empty shortcut are stored here, 1300 and 0xFFFF. Both are read as -1, and an
    // empty one goes back as 0xFFFF.
    marks = {W::kGuan, 1300, W::kZhang, 0xFFFF, W::kXun};
    CCameraCtrl& map = GetStage().cameraCtrl;
    SCameraState before;
    map.GetState(before);
    // With -1 the screen picks its own centre, here the player's officer, and counts as opened on
    // the player's own view.
    wnd.OpenOn(-1);
    const SocialScreenState& s = wnd.state;
    EXPECT_TRUE(wnd.IsVisible());
    // The controls (the minimap among them) stay hidden while the change animation runs.
    EXPECT_EQ(GetSocialMiniMap().IsVisible(), wnd.mode != kSocModeChange);
    EXPECT_EQ(GetSocialHeader().officer, &world.Officer(W::kLiu)) << "the header shows the centre";
    EXPECT_FALSE(GetSocialLegend().IsVisible()) << "the legend opens hidden";
    EXPECT_EQ(s.centre, W::kLiu);
    EXPECT_EQ(wnd.openedOnOwn, 1);
    EXPECT_EQ(s.displayKind1, 10);
    EXPECT_EQ(s.displaySwitch[1], 11);
    EXPECT_EQ(s.displaySwitch[3], 12);
    EXPECT_EQ(s.displaySwitch[2], 13);
    EXPECT_EQ(s.displayKind2, 0) << "both kinds found: the display options keep kind 1 and clear kind 2";
    EXPECT_EQ(s.displaySwitch[0], 15);
    EXPECT_EQ(s.shortcuts, (std::array<int, 5>{W::kGuan, -1, W::kZhang, -1, W::kXun}));
    // These two edits are made after the opening, so finding them in byte 25 and in the second
    // mark proves that the close wrote them.
    wnd.state.displaySwitch[0] = 1;
    wnd.state.shortcuts[1] = W::kCao;
    SCameraState moved = before;
    // The map camera is moved away first; without this the comparison at the end would pass even
    // if the close restored nothing.
    moved.distance += 500.0;
    map.SetState(moved, true);
    wnd.CloseScreen();
    EXPECT_FALSE(wnd.IsVisible());
    EXPECT_FALSE(GetSocialMiniMap().IsVisible());
    EXPECT_FALSE(GetSocialHeader().IsVisible());
    EXPECT_EQ(config[25], 1) << "switch 1 goes back to byte 25";
    EXPECT_EQ(config[20], 10);
    // The byte held 14 before the opening. Kind 2 was cleared while the screen opened, and the
    // close stores that 0.
    EXPECT_EQ(config[24], 0);
    EXPECT_EQ(marks[1], W::kCao);
    EXPECT_EQ(marks[3], 0xFFFF) << "an empty shortcut is stored as none";
    SCameraState after;
    map.GetState(after);
    EXPECT_TRUE(SameCameraState(after, before)) << "the map camera is handed back as it was";
}

TEST_F(SocialOpenTest, ListModeShowsKindOneAlonesAndKeepsTheSettings) {
    world.SetPlayer(W::kLiu);
    auto& config = GetEnvironment().playConfig;
    config[21] = 7;
    // List mode has to be set before the opening, which then ignores the stored bytes: byte 21
    // holds 7, yet all four switches come out as 0. The close leaves bytes 20 and 21 as they were.
    wnd.state.listMode = 1;
    wnd.OpenOn(W::kLiu);
    EXPECT_EQ(wnd.openedOnOwn, 0) << "list mode is never the player's own view";
    EXPECT_EQ(wnd.state.displayKind1, 1);
    EXPECT_EQ(wnd.state.displayKind2, 0);
    EXPECT_EQ(wnd.state.displaySwitch, (std::array<std::uint8_t, 4>{}));
    EXPECT_FALSE(wnd.nodes[W::kLiu].IsEnabled()) << "the centre cannot be picked";
    // The mark is changed after the opening, so a close that wrote back the shortcuts read earlier
    // would overwrite it.
    world.Game().state.relationMark[0] = W::kGuan;
    wnd.CloseScreen();
    EXPECT_EQ(config[21], 7);
    EXPECT_EQ(config[20], 0);
    EXPECT_EQ(world.Game().state.relationMark[0], W::kGuan) << "no shortcuts are written back in list mode";
}

TEST_F(SocialOpenTest, TheOwnOpeningAfterAChangePlaysTheChangeAnimationOnce) {
    world.SetPlayer(W::kLiu);
    wnd.state.newlyActionable = 1;
    // The set-up's marking step raises the byte again for whatever the snapshot has not seen.
    wnd.OpenOn(-1);
    EXPECT_EQ(wnd.mode, kSocModeChange);
    EXPECT_EQ(wnd.transitionLength, 100);
    wnd.CloseScreen();
    // Nothing has changed between the two openings, so the second one goes straight to the tree.
    wnd.OpenOn(-1);
    EXPECT_EQ(wnd.mode, kSocModeTree) << "the snapshot was refreshed by the first opening";
}

TEST_F(SocialOpenTest, TheOfficerAnnouncementMarksCentresAndSaysItsLineByMarkType) {
    world.SetPlayer(W::kLiu);
    struct Case {
        int markType;
        std::string message;
    };
    // The message numbers do not follow the order of the mark types: types 0 to 3 give 13120,
    // 13122, 13123 and 13121. The mark's flag does follow it, as bit number markType.
    for (const Case& c : {Case{0, "13120"}, Case{1, "13122"}, Case{2, "13123"}, Case{3, "13121"}}) {
        SCOPED_TRACE(c.markType);
        wnd.OpenOnBushou(W::kGuan, c.markType);
        const CSocialButton& node = wnd.nodes[W::kGuan];
        EXPECT_EQ(wnd.mode, kSocModeBushouAnnouncement);
        EXPECT_NE(node.flags & (1u << c.markType), 0u);
        EXPECT_NE(node.flags & kSocNodeAnnounced, 0u);
        CSocCameraCtrl& cam = GetSocCameraCtrl();
        EXPECT_DOUBLE_EQ(cam.targetX, node.x + node.width / 2.0);
        EXPECT_DOUBLE_EQ(cam.targetY, node.y + node.height / 2.0);
        EXPECT_EQ(RunAnnouncement(), 3);
        EXPECT_EQ(wnd.state.decided, 1);
        // Reading the messages also empties the log; otherwise the second case would still find
        // the first one's line.
        EXPECT_EQ(Messages(), (Log{"Message " + c.message}));
        wnd.CloseScreen();
    }
}

TEST_F(SocialOpenTest, AnInvalidAnnouncedOfficerLeavesTheCameraAtTheOrigin) {
    world.SetPlayer(1300);
    // Neither the player nor the announced officer is valid, so there is no node to centre on and
    // the target stays at (0, 0).
    wnd.OpenOnBushou(1300, 0);
    EXPECT_EQ(GetSocialHeader().officer, nullptr) << "no centre, no plate";
    EXPECT_DOUBLE_EQ(GetSocCameraCtrl().targetX, 0.0);
    EXPECT_DOUBLE_EQ(GetSocCameraCtrl().targetY, 0.0);
}

TEST_F(SocialOpenTest, ThePairOfKindZeroGlidesAndKindOneJumps) {
    world.SetPlayer(W::kLiu);
    wnd.state.pairKind = 0;
    wnd.OpenOnPair(W::kGuan, W::kZhang);
    CSocCameraCtrl& cam = GetSocCameraCtrl();
    // Kind 0 starts a move of 100 steps, while kind 1 below puts the target on the second
    // officer's centre at once. The first run's length is kept to show that the jump's run is
    // shorter.
    EXPECT_EQ(cam.moveCount, 100u);
    EXPECT_TRUE(cam.IsMoving());
    EXPECT_NE(wnd.nodes[W::kZhang].flags & kSocNodePulse, 0u);
    EXPECT_NE(wnd.nodes[W::kGuan].flags & kSocNodePair, 0u);
    const int glide = RunAnnouncement();
    EXPECT_GT(glide, 50) << "a 100-step move";
    wnd.CloseScreen();
    wnd.state.pairKind = 1;
    wnd.OpenOnPair(W::kGuan, W::kZhang);
    const CSocialButton& b = wnd.nodes[W::kZhang];
    EXPECT_FALSE(cam.IsMoving());
    EXPECT_DOUBLE_EQ(cam.targetX, b.x + b.width / 2.0);
    EXPECT_LT(RunAnnouncement(), glide);
}

TEST_F(SocialOpenTest, ThePairMessagesFollowTheBondThenTheLearnedSkills) {
    world.SetPlayer(W::kLiu);
    CBushou& a = world.Officer(W::kGuan);
    CBushou& b = world.Officer(W::kZhang);
    a.profileCodeD = 3;
    b.profileCodeD = 5;
    struct Case {
        int kind;
        int learnA;
        int learnB;
        Log wanted;
    };
    // Kind 0 says its own message and adds at most one skill line, the first officer's when both
    // learn. Kind 1 says 13119 as its second message even with both learn flags set. Kind 7 gets
    // the same message as kind 0.
    const Case cases[] = {
        {0, 0, 0, {"Message 13107"}},
        {0, 1, 0, {"Message 13107", "Skill " + std::to_string(W::kGuan)}},
        {0, 0, 1, {"Message 13107", "Skill " + std::to_string(W::kZhang)}},
        {0, 1, 1, {"Message 13107", "Skill " + std::to_string(W::kGuan)}},
        {1, 1, 1, {"Message 13109", "Message 13119"}},
        {2, 0, 0, {"Message 13111"}},
        {7, 0, 0, {"Message 13107"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 100 + c.learnA * 10 + c.learnB);
        // The pair's kind and learn flags are set anew for each case, before the opening and the
        // run that depend on them.
        wnd.state.pairKind = c.kind;
        wnd.state.pairLearnA = static_cast<std::uint8_t>(c.learnA);
        wnd.state.pairLearnB = static_cast<std::uint8_t>(c.learnB);
        wnd.OpenOnPair(W::kGuan, W::kZhang);
        ASSERT_GT(RunAnnouncement(), 0);
        EXPECT_EQ(Messages(), c.wanted);
        wnd.CloseScreen();
    }
    // An invalid skill of one side keeps back the skill line of a two-sided learning.
    b.profileCodeD = 255;
    wnd.state.pairKind = 0;
    wnd.state.pairLearnA = wnd.state.pairLearnB = 1;
    wnd.OpenOnPair(W::kGuan, W::kZhang);
    ASSERT_GT(RunAnnouncement(), 0);
    EXPECT_EQ(Messages(), (Log{"Message 13107"}));
}

TEST_F(SocialOpenTest, AClickSkipsOnlyAfterTheFiveFrameGuard) {
    world.SetPlayer(W::kLiu);
    wnd.state.pairKind = 0;
    wnd.OpenOnPair(W::kGuan, W::kZhang);
    wnd.StepPairAnnouncement();  // state 1, guard 0
    CSocCameraCtrl& cam = GetSocCameraCtrl();
    // The first step has put the announcement in state 1 with its guard at 0. Five clicks in a row
    // leave the camera gliding, and the sixth takes effect.
    for (int f = 0; f < 5; ++f) {
        wnd.SkipAnnouncementStep(true);
        EXPECT_TRUE(cam.IsMoving()) << "frame " << f << " is guarded";
    }
    wnd.SkipAnnouncementStep(true);
    EXPECT_FALSE(cam.IsMoving());
    // The skip stops the glide, goes on to state 3 and sets the bond change counter to its end
    // value 48. The messages come from the run that follows, so they are not lost.
    EXPECT_EQ(wnd.pairAnnouncementState, 3);
    EXPECT_EQ(wnd.state.bondChangeCounter, 48);
    EXPECT_GT(RunAnnouncement(), 0);
    EXPECT_EQ(Messages(), (Log{"Message 13107"})) << "the messages still follow";
}

}  // namespace
}  // namespace zorel::test
