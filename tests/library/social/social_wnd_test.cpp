// The screen object's services to the game: the visibility test, the new-game reset and the
// social record's snapshot against which the nodes tell what is newly actionable.
#include <gtest/gtest.h>

#include "data/game.h"
#include "data/ninmujou.h"
#include "tests/library/social/social_fixture.h"

namespace zorel::test {
namespace {

// Checks what the game calls on the screen object, with the player's officer in a corps and a free
// officer as a letter's target. The social record lives in the game and not in the window; nodes
// compare themselves with it, so the order of marking, snapshot and marking again decides what
// pulses.
class SocialWndTest : public SocialTestBase {
protected:
    static constexpr int kPlayer = 700;
    static constexpr int kTarget = 701;
    void SetUp() override {
        SocialTestBase::SetUp();
        Serving(kPlayer, kWeiCorps);
        Free(kTarget);
    }
    CSocialRecord& Record() { return world.Game().socialRecord; }
};

TEST_F(SocialWndTest, ShownOnlyWhileVisible) {
    EXPECT_FALSE(IsSocialWndShown());
    wnd.SetVisible(true);
    EXPECT_TRUE(IsSocialWndShown());
    wnd.SetVisible(false);
    EXPECT_FALSE(IsSocialWndShown());
}

TEST_F(SocialWndTest, ANewGameWithoutAPlayerLeavesEverything) {
    // A bit set beforehand shows that the reset leaves the record alone, and the centre stays at
    // -1, when no player's officer is set.
    Record().SetBushou(0, 5);
    wnd.ResetForNewGame();
    EXPECT_EQ(SocialState().centre, -1);
    EXPECT_TRUE(Record().HasBushou(0, 5));
}

TEST_F(SocialWndTest, TheSnapshotOnlySetsBitsAndEndsThePulseOfWhatItSaw) {
    world.SetPlayer(kPlayer);
    CNinmujou& letter = world.GiveLetter(0, 21, {kPlayer});
    letter.targetWord[0] = kTarget;
    Record().SetBushou(1, 5);
    CSocialButton& node = Node(kTarget);
    // Marked before any snapshot holds the target, so the node pulses and the shared
    // newlyActionable flag goes up.
    node.MarkIfNewlyActionable();
    EXPECT_NE(node.flags & kSocNodePulse, 0u) << "the letter's target is new";
    EXPECT_EQ(SocialState().newlyActionable, 1);
    wnd.ResetForNewGame();
    EXPECT_EQ(SocialState().centre, kPlayer);
    EXPECT_TRUE(Record().HasBushou(2, kTarget));
    EXPECT_TRUE(Record().HasBushou(1, 5)) << "never cleared";
    node.MarkIfNewlyActionable();
    EXPECT_EQ(node.flags & (kSocNodePulse | kSocNodeNewlyActionable), 0u) << "seen by the snapshot";
    // The letter no longer has the kind that set the bit, and updating again must still not clear
    // it.
    letter.letterKind = 5;
    UpdateSocialRecord();
    EXPECT_TRUE(Record().HasBushou(2, kTarget)) << "the bit stays when the letter changes";
}

}  // namespace
}  // namespace zorel::test
