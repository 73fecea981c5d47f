// The screen as the rest of the game reaches it: the entry points' modes and flags, what a
// caller gets back after the run, the decision handler, and an announcement run through real
// frames to its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/call_log.h"
#include "data/environment.h"
#include "data/game.h"
#include "library/social/social_camera.h"
#include "library/social/social_minimap.h"
#include "library/social/social_panels.h"
#include "library/social/social_run.h"
#include "library/social/social_wnd.h"
#include "tests/library/social/social_fixture.h"
#include "tests/rules/officer_life_fixture.h"

namespace zorel::test {
namespace {

using W = World;

// Runs the screen through its public entry points and reads the result back from the window's
// state. Most tests use choices scripted through the test double, while the announcement test
// removes the double so that real frames run. The window outlives a single test, so both ends of
// the fixture reset it.
class SocialRunTest : public OfficerLifeTest {
protected:
    void SetUp() override {
        OfficerLifeTest::SetUp();
        ResetSocialWndForTest();
        Load({{13120, "o0 o1"}, {13121, "o0 o1"}, {13122, "o0 o1"}, {13123, "o0 o1"}});
        (void)TakeMessageLog();
        GetEnvironment().playConfig.fill(0);
        world.SetPlayer(W::kLiu);
    }
    // A test may end with the screen still open, as the pair opening does, since it never runs the
    // screen. The camera move and the window are therefore ended before the reset and before the
    // base fixture goes.
    void TearDown() override {
        GetSocCameraCtrl().CancelMove();
        if (wnd.IsVisible()) wnd.CloseScreen();
        ResetSocialWndForTest();
        OfficerLifeTest::TearDown();
    }
    // Bound when the fixture is constructed, before SetUp runs its reset, so the reset must keep
    // the same window object.
    CSocialWnd& wnd = GetSocialWnd();
};

// A caller that reacts to the screen's decision by closing it.
struct DecisionOwner {
    // With a handler set, closing is left to the handler, so it has to close the screen itself.
    void Decide() {
        ++decisions;
        CloseSocialWndFaded();
    }
    int decisions = 0;
};

TEST_F(SocialRunTest, TheBrowserOpensOnTheDefaultCentreAndALeavingRunClosesIt) {
    StartCallLog();
    OpenSocialWnd(-1);
    EXPECT_TRUE(IsSocialWndShown());
    EXPECT_EQ(wnd.state.centre, W::kLiu) << "-1 takes the player's officer";
    RunSocialWnd();
    const std::vector<std::string> log = TakeCallLog();
    StopCallLog();
    // The whole log is compared, so an extra or reordered call fails as well as a missing one.
    EXPECT_EQ(log, (std::vector<std::string>{"OpenSocialWnd -1", "ShowHelpOnce 28", "RunSocialWnd"}))
        << "the screen's help topic is shown once at the browser's opening";
    EXPECT_FALSE(IsSocialWndShown()) << "a decision without a handler closes the screen";
    EXPECT_EQ(wnd.state.running, 0);
    EXPECT_EQ(wnd.state.decided, 0);
    EXPECT_EQ(wnd.state.pickedBushou, -1);
}

TEST_F(SocialRunTest, ThePickerHandsBackTheChosenOfficerOrNone) {
    struct Case {
        std::vector<int> script;
        int picked;
    };
    // Guan is on offer and comes back. 1300 is not one of the two officers offered and an empty
    // script chooses nobody, so both give -1. The cases share one window without a reset, so the
    // second also shows that Guan's earlier pick does not linger.
    for (const Case& c : {Case{{W::kGuan}, W::kGuan}, Case{{1300}, -1}, Case{{}, -1}}) {
        ScriptSocialWndChoices(c.script);
        PickBushouOnSocialWnd({&world.Officer(W::kGuan), &world.Officer(W::kZhang)});
        EXPECT_EQ(wnd.state.listMode, 1);
        EXPECT_EQ(wnd.officerSet, (std::vector<std::int16_t>{W::kGuan, W::kZhang}));
        EXPECT_EQ(wnd.state.displayKind1, 1) << "list mode shows names only";
        RunSocialWnd();
        EXPECT_EQ(wnd.state.pickedBushou, c.picked);
        EXPECT_FALSE(IsSocialWndShown());
        EXPECT_EQ(wnd.state.listMode, 0) << "the run clears list mode";
    }
}

TEST_F(SocialRunTest, ADecisionFiresTheCallersHandlerOnceAndTheHandlerIsForgotten) {
    DecisionOwner owner;
    OpenSocialWnd(W::kGuan);
    EXPECT_EQ(wnd.state.centre, W::kGuan);
    SetSocialWndHandler(&owner, &DecisionOwner::Decide);
    EXPECT_EQ(wnd.state.hasHandler, 1);
    RunSocialWnd();
    EXPECT_EQ(owner.decisions, 1);
    EXPECT_FALSE(IsSocialWndShown()) << "the handler closed it";
    EXPECT_EQ(wnd.state.hasHandler, 0);
    // The next opening without a handler closes by itself.
    OpenSocialWnd(-1);
    RunSocialWnd();
    // Still 1 after a second run: the handler served the first decision only.
    EXPECT_EQ(owner.decisions, 1);
    EXPECT_FALSE(IsSocialWndShown());
}

TEST_F(SocialRunTest, AnAnnouncementRunsItsFramesToItsLineAndCloses) {
    // Without the double, RunSocialWnd plays the announcement's own frames instead of a scripted
    // choice.
    InstallSocialWndDouble(nullptr);
    OpenSocialWndOnBushou(W::kGuan, 2);
    EXPECT_EQ(wnd.mode, kSocModeBushouAnnouncement);
    EXPECT_EQ(wnd.announcementByte, 1);
    RunSocialWnd();
    std::vector<std::string> messages;
    // Only message lines count, cut to 13 characters: "Message " is 8 and the number 5, which
    // drops whatever follows the number.
    for (const std::string& line : TakeMessageLog())
        if (line.rfind("Message ", 0) == 0) messages.push_back(line.substr(0, 13));
    EXPECT_EQ(messages, (std::vector<std::string>{"Message 13123"}));
    EXPECT_FALSE(IsSocialWndShown());
    // The next opening is a plain browser again: the announcement's lock went with it.
    OpenSocialWnd(-1);
    EXPECT_EQ(wnd.announcementByte, 0);
}

TEST_F(SocialRunTest, ThePairOpeningCarriesItsKindAndBonds) {
    StartCallLog();
    OpenSocialWndOnPair(W::kGuan, W::kZhang, 1, 1, 0, 12, 30);
    const std::vector<std::string> log = TakeCallLog();
    StopCallLog();
    // Five values are passed after the officers but only three are logged, so the two learn values
    // are checked in the state below.
    EXPECT_EQ(log.front(), "OpenSocialWndOnPair " + std::to_string(W::kGuan) + " " + std::to_string(W::kZhang) +
                               " 1 12 30");
    EXPECT_EQ(wnd.state.pairKind, 1);
    EXPECT_EQ(wnd.state.pairLearnA, 1);
    EXPECT_EQ(wnd.state.pairLearnB, 0);
    EXPECT_EQ(wnd.state.pairBondA, 12);
    EXPECT_EQ(wnd.state.pairBondB, 30);
    EXPECT_EQ(wnd.mode, kSocModePairAnnouncement);
}

}  // namespace
}  // namespace zorel::test
