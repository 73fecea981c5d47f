// The screen's frame: the hover lineage, the mode commit, the chatter's scheduling, the
// information balloon's linger and the draw's few batches on the 2-D list.
#include <gtest/gtest.h>

#include <cstdint>

#include "library/social/social_balloons.h"
#include "library/social/social_panels.h"
#include "rules/player.h"
#include "tests/library/social/social_fixture.h"
#include "ui/prims/draw_context.h"

namespace zorel::test {
namespace {

// Each case starts from the same laid-out four-node tree, calls the window's per-frame methods by
// hand and reads its fields back. Hover state is written straight into the window instead of
// coming from a mouse. Update does its work only on a visible window, so the cases that go through
// it call SetVisible(true) first. The balloons and the legend are reached through global accessors
// and outlive a case, which is why TearDown hides them before the base fixture's own teardown.
class SocialFrameTest : public SocialTestBase {
protected:
    static constexpr int kCentre = 700;

    // The centre with two children (701 before 702 in his list) and a grandchild 703 under 701.
    void SetUp() override {
        SocialTestBase::SetUp();
        Free(kCentre);
        for (int id : {701, 702, 703}) Free(id);
        Close(701, kCentre, 95);
        Close(702, kCentre, 90);
        Close(703, 701, 95);
        // At -100 toward the centre and 95 toward 701, officer 703 hangs one level down. The
        // lineage cases need that depth, so the parents are asserted below before anything is laid
        // out.
        Close(703, kCentre, -100);
        wnd.BuildGraph(kCentre);
        ASSERT_EQ(ParentOf(701), kCentre);
        ASSERT_EQ(ParentOf(702), kCentre);
        ASSERT_EQ(ParentOf(703), 701);
        wnd.Layout(0);
        // The screen's camera as an opening leaves it: over the origin at distance 1000.
        wnd.graphPrim1.SetScreenCamera(1280, 720);
        CSocCameraCtrl& camera = GetSocCameraCtrl();
        camera.SetTarget(0.0f, 0.0f, 0.0f, 1.0f);
        camera.SetDistance(1000.0);
        (void)camera.Update();
    }
    void TearDown() override {
        GetSocialSpeechBalloon().SetVisible(false);
        GetSocialInfoBalloon().SetVisible(false);
        GetSocialLegend().SetVisible(false);
        SocialTestBase::TearDown();
    }
    // Stands in for the mouse. The cooldown is zeroed along with the pointer, so a case needs no
    // waiting frames before the hover counts.
    void Hover(int id) {
        wnd.hoveredNode = &Node(id);
        wnd.hoverCooldown = 0;
    }
    [[nodiscard]] bool Lit(int id) { return (Node(id).flags & kSocNodeLit) != 0; }
};

TEST_F(SocialFrameTest, ARestedPointerLightsItsLineageAndGreysTheRestOfTheTree) {
    Hover(703);
    wnd.UpdateHoverBranch(wnd.hoveredNode);
    // The branch is the root's child above the hovered node, not the node itself. Its neighbours
    // wrap around the root's list, and with two children both sides come to 702.
    EXPECT_EQ(wnd.hoverBranch, 701);
    EXPECT_EQ(wnd.branchBefore, 702) << "the first child's branch before is the last child";
    EXPECT_EQ(wnd.branchAfter, 702);
    wnd.Layout(0);
    EXPECT_TRUE(Lit(703));
    EXPECT_TRUE(Lit(701)) << "an ancestor of the hovered node";
    EXPECT_FALSE(Lit(702)) << "another branch";

    // Resting on the tree root changes nothing: the branch stays as it was.
    Hover(kCentre);
    wnd.UpdateHoverBranch(wnd.hoveredNode);
    EXPECT_EQ(wnd.hoverBranch, 701);
    // Only the branch survives a hover on the root: both neighbours are cleared to -1.
    EXPECT_EQ(wnd.branchBefore, -1);
    EXPECT_EQ(wnd.branchAfter, -1);
}

TEST_F(SocialFrameTest, TheUpdateRunsOnlyWhileShownAndTheModeChangesAtTheCommit) {
    wnd.pendingMode = kSocModeRings;
    wnd.Update();
    EXPECT_EQ(SocialState().markCycle, 0) << "a hidden screen does nothing";
    wnd.SetVisible(true);
    wnd.Update();
    // One shown Update advances by 2 counts, the step that also turns the 30 and 150 counts of the
    // later cases into 15 and 75 frames.
    EXPECT_EQ(SocialState().markCycle, 2);
    EXPECT_EQ(wnd.mode, kSocModeTree) << "the pending mode waits for the commit";
    // Draw, not Update, moves pendingMode into mode, so code that needs the new mode must let one
    // draw pass first.
    wnd.Draw();
    EXPECT_EQ(wnd.mode, kSocModeRings);
}

TEST_F(SocialFrameTest, TheInformationBalloonFollowsTheHoverAndLingersThirtyCounts) {
    CSocialBalloon& balloon = GetSocialInfoBalloon();
    wnd.SetVisible(true);
    Hover(703);
    wnd.Update();
    ASSERT_TRUE(balloon.IsVisible());
    ASSERT_NE(balloon.shown, nullptr);
    EXPECT_EQ(balloon.shown->GetId(), 703);
    ASSERT_NE(balloon.third, nullptr);
    EXPECT_EQ(balloon.third->GetId(), 701) << "the node's link officer";
    wnd.hoveredNode = nullptr;
    // The hovered frame already took 2 of the 30 counts. The remaining 28 last 14 updates, and the
    // 15th finds none left and hides the balloon. The limit of 100 ends the loop if it never
    // hides.
    int frames = 0;
    while (balloon.IsVisible() && frames < 100) {
        wnd.Update();
        ++frames;
    }
    EXPECT_EQ(frames, 15) << "30 counts, 2 of them spent in the hovered frame, then hidden";
}

TEST_F(SocialFrameTest, TheChatterKeepsQuietWithoutItsSwitchAndPicksAShownSpeakerWithIt) {
    CSocialFukidashi& speech = GetSocialSpeechBalloon();
    wnd.SetVisible(true);
    wnd.RestartChatter();
    // 200 updates are well past the 75 that a speech needs with the switch on, so the silence
    // cannot be put down to the wait alone.
    for (int f = 0; f < 200; ++f) wnd.Update();
    EXPECT_FALSE(speech.IsVisible()) << "switch 1 off: no balloon by chance";
    EXPECT_EQ(wnd.chatterState, 1);

    // The switch called 1 in the message above is index 0 of the array.
    SocialState().displaySwitch[0] = 1;
    wnd.RestartChatter();
    int frames = 0;
    while (wnd.chatterState != 2 && frames < 200) {
        wnd.Update();
        ++frames;
    }
    EXPECT_EQ(frames, 75) << "a wait of 150 counts at 2 a frame";
    EXPECT_TRUE(speech.IsVisible());
    EXPECT_NE(speech.speaker, -1);
    EXPECT_EQ(speech.speaker, wnd.lastSpeaker);
    // The speaker is picked by chance, so both outcomes are accepted: the centre addresses
    // somebody else, anyone else addresses the centre.
    if (speech.speaker == kCentre) EXPECT_NE(speech.listener, kCentre);
    else EXPECT_EQ(speech.listener, kCentre) << "the others talk to the centre";
}

TEST_F(SocialFrameTest, AHoveredBalloonOpensAwayFromTheNearEdgeAndStaysAboveTheBottom) {
    CSocialFukidashi& speech = GetSocialSpeechBalloon();
    wnd.SetVisible(true);
    SocialState().displaySwitch[0] = 1;
    // Graph points are screen pixels, so the node's rectangle is where it stands.
    SocialState().graphToScreen = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const int w = GetScreenWidth();
    const int h = GetScreenHeight();
    // The wanted y is the node's y + 50, held between 0 and H - 52. The third row would land at H
    // + 30 and is pulled up to H - 52; the fourth would land at -70 and is pushed down to 0.
    const struct {
        const char* what;
        int x, y, wantX, wantY;
    } cases[] = {
        {"left half: the balloon's left edge right of the plate", 100, 100, 100 + 140, 100 + 50},
        {"right half: its right edge on the plate's left", w - 200, 100, w - 200 + 12 - 208, 100 + 50},
        {"near the bottom: its top at H - 52", 100, h - 20, 100 + 140, h - 52},
        {"above the top: at 0", 100, -120, 100 + 140, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the pair makes each row open the balloon afresh, so no row can pass on the
        // speaker left by the one before.
        speech.SetSpeechPair(-1, -1);
        CSocialButton& node = Node(701);
        node.x = c.x;
        node.y = c.y;
        node.width = 136;
        node.height = 136;
        Hover(701);
        wnd.UpdateChatter();
        EXPECT_EQ(speech.speaker, 701);
        EXPECT_EQ(speech.x, c.wantX);
        EXPECT_EQ(speech.y, c.wantY);
    }
}

TEST_F(SocialFrameTest, TheCentreTalksToThePlayerWheneverThereIsOne) {
    wnd.SetVisible(true);
    world.SetPlayer(kCentre);
    EXPECT_EQ(wnd.PickChatterPartner(kCentre), kCentre) << "even when the centre is the player himself";
    world.SetPlayer(1300);
    // Player 1300 has no place in this tree, so the pick falls to one of the other three. Which
    // one is not fixed, and any of them will do.
    const int partner = wnd.PickChatterPartner(kCentre);
    EXPECT_TRUE(partner == 701 || partner == 702 || partner == 703) << partner;
}

TEST_F(SocialFrameTest, TheGraphIsQueuedAsAHandfulOfBatches) {
    Prim2DContext context;
    Prim2DContext* saved = g_Prim2DContext;
    g_Prim2DContext = &context;
    wnd.SetVisible(true);
    wnd.Update();
    wnd.Draw();
    // The global pointer is put back before the first expectation, because the context lives on
    // this function's stack and must not be reachable once the case ends.
    g_Prim2DContext = saved;
    // primitive 1, the depth clear, backdrop, lines, primitive 2, effects, primitive 1, bonds,
    // nodes, primitive 2, bands
    EXPECT_EQ(context.RangeCount(), 11);
    EXPECT_EQ(context.Entry(0).first, &wnd.graphPrim1);
    EXPECT_EQ(context.Entry(1).first, &wnd.clearPrim);
    EXPECT_EQ(context.Entry(4).first, &wnd.graphPrim2);
    EXPECT_EQ(context.Entry(9).first, &wnd.graphPrim2);
    // An entry is a range from its first primitive to its end, so the distance in bytes shows how
    // much was merged into it.
    const auto bytes = [&context](int i) {
        const SDrawListEntry& e = context.Entry(i);
        return static_cast<const std::byte*>(e.end) - reinterpret_cast<const std::byte*>(e.first);
    };
    EXPECT_GT(bytes(8), bytes(7)) << "four nodes' plates in one entry";
}

}  // namespace
}  // namespace zorel::test
