// The shortcut slots: what a drop, a drag start and a clear do to them, the round hit area, and
// the buttons that stand for officers who are not on the graph.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "library/social/social_shortcut.h"
#include "sound/sound_entry.h"
#include "tests/library/social/social_fixture.h"

namespace zorel::test {
namespace {

using Slots = std::array<int, kSocialShortcutCount>;

// Works on five slot buttons and the player's own button, all over the one shortcuts array in the
// shared screen state. Entry i belongs to slot[i] and -1 marks an empty slot.
class ShortcutTest : public SocialTestBase {
protected:
    static constexpr int kPlayer = 700;
    void SetUp() override {
        SocialTestBase::SetUp();
        Serving(kPlayer, kWeiCorps);
        for (int id = 701; id <= 704; ++id) Free(id);
        world.SetPlayer(kPlayer);
        // The id ties a button to its array entry. own gets no slot id and so stands for the
        // player's officer.
        for (int i = 0; i < kSocialShortcutCount; ++i) slot[static_cast<std::size_t>(i)].id = kSocialShortcutFirstSlotId + i;
        SocialState().shortcuts = {701, 702, 703, -1, -1};
        StartSoundLog();
    }
    void TearDown() override {
        StopSoundLog();
        SocialTestBase::TearDown();
    }
    // Returns a copy, so a result kept before a drop can be compared with the state after it.
    [[nodiscard]] static Slots Now() { return SocialState().shortcuts; }
    CShortcutButton own;
    std::array<CShortcutButton, kSocialShortcutCount> slot;
};

TEST_F(ShortcutTest, ADropSwapsWithTheSlotTheOfficerHeld) {
    slot[3].RegisterShortcut(702);
    EXPECT_EQ(Now(), (Slots{701, -1, 703, 702, -1})) << "slot 1 onto the empty slot 3";
    // 703 comes from slot 2, so the displaced 701 moves there: an officer never holds two slots.
    slot[0].RegisterShortcut(703);
    EXPECT_EQ(Now(), (Slots{703, -1, 701, 702, -1})) << "two held slots swap";
    (void)TakeSoundLog();
    slot[2].RegisterShortcut(701);
    EXPECT_EQ(Now(), (Slots{703, -1, 701, 702, -1})) << "a drop on its own slot changes nothing";
    EXPECT_FALSE(TakeSoundLog().empty()) << "and still plays its sound";
}

TEST_F(ShortcutTest, ThePlayerCanNeitherBeSlottedNorHisButtonChanged) {
    const Slots before = Now();
    // Slot 4 is empty, so it is the officer that is refused here; 704 is free to be slotted, so
    // below it is the button that refuses.
    slot[4].RegisterShortcut(kPlayer);
    own.RegisterShortcut(704);
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(own.GetShortcutOfficerId(), kPlayer);
    (void)TakeSoundLog();
    own.ClearShortcut();
    EXPECT_TRUE(TakeSoundLog().empty());
    own.BeginShortcutDrag();
    EXPECT_EQ(SocialState().dragShortcut, 0) << "the player's own officer is never dragged";
    EXPECT_EQ(SocialState().dragBushou, -1);
}

TEST_F(ShortcutTest, AClearEmptiesTheSlotAndADragRemembersItsSource) {
    // Starting the drag notes the officer and the slot's index but leaves 702 in place; only the
    // clear empties the slot.
    slot[1].BeginShortcutDrag();
    EXPECT_EQ(SocialState().dragShortcut, 1);
    EXPECT_EQ(SocialState().dragBushou, 702);
    EXPECT_EQ(SocialState().dragShortcutSlot, 1);
    slot[1].ClearShortcut();
    EXPECT_EQ(Now(), (Slots{701, -1, 703, -1, -1}));
    world.SetPlayer(1300);
    // The button looks up the current player at each call, so it no longer answers 700.
    EXPECT_EQ(own.GetShortcutOfficerId(), -1);
}

TEST_F(ShortcutTest, TheHitAreaIsTheInscribedCircle) {
    // The centre is (120, 120) and the radius 20. A distance of exactly 20 still hits and 21
    // misses; (101, 101) is 19 off on both axes, and 722 exceeds 400.
    own.x = own.y = 100;
    own.width = own.height = 40;
    own.SetVisible(true);
    EXPECT_TRUE(own.HitTest(120, 120));
    EXPECT_TRUE(own.HitTest(140, 120));
    EXPECT_FALSE(own.HitTest(141, 120));
    EXPECT_FALSE(own.HitTest(101, 101)) << "the corner lies outside the circle";
    own.SetVisible(false);
    EXPECT_FALSE(own.HitTest(120, 120));
}

TEST_F(ShortcutTest, AnOfficerOffTheGraphDisablesHisButtonAndExplainsItself) {
    wnd.SetVisible(true);
    Node(701).SetVisible(false);
    Node(702).SetVisible(true);
    slot[1].Update();
    EXPECT_TRUE(slot[1].IsEnabled());
    // Enabled by hand first, so that the disabled state seen afterwards can only come from Update.
    slot[0].SetEnabled(true);
    slot[0].Update();
    EXPECT_FALSE(slot[0].IsEnabled());
    slot[3].SetEnabled(true);
    slot[3].Update();
    EXPECT_FALSE(slot[3].IsEnabled()) << "an empty slot";
    wnd.SetVisible(false);
}

}  // namespace
}  // namespace zorel::test
