// The speaker faces of the message window: setting a face, its fade and slide, leaving, the
// two- and three-face positions, the event layout and the drawing order.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/screen_settings.h"
#include "data/game.h"
#include "ui/system/message_faces.h"

namespace zorel::test {
namespace {

// Drives CMessageKaoGroupWin directly, with one Update standing for one frame and no message
// window around it. SetSpeaker puts an officer into one of three slots, Update steps that slot's
// fade and slide, and the tests read the slot fields between the two. SetUp links officers 10 to
// 12 to portraits 110 to 112 in the shared game data, while TearDown resets only the screen
// settings. The layout and drawing-order tests need no Update, since SlotRect, ScaleFaceRect and
// DrawOrder answer from the current state.
class Faces : public ::testing::Test {
protected:
    void SetUp() override {
        ResetScreenSettings();
        for (int officer : {10, 11, 12}) {
            CBushou& record = GetGameData().bushous[static_cast<std::size_t>(officer)];
            record.id = static_cast<std::uint16_t>(officer);
            record.faceSetId = static_cast<std::uint16_t>(officer);
            // Both portrait entries get the same number, so the expected face is officer + 100
            // whichever one is read.
            GetGameData().kaoSets[static_cast<std::size_t>(officer)].portraitId = {
                static_cast<std::int16_t>(officer + 100), static_cast<std::int16_t>(officer + 100)};
        }
    }
    void TearDown() override { ResetScreenSettings(); }

    // Updates until the condition holds; the count (at most 100).
    int UpdatesUntil(const std::function<bool()>& done) {
        int n = 0;
        // The condition is tested before each update, so one that already holds gives 0. One that
        // never holds gives 100 and fails the caller's count instead of looping for ever.
        while (!done() && n < 100) {
            group.Update();
            ++n;
        }
        return n;
    }

    CMessageKaoGroupWin group;
};

TEST_F(Faces, TheSameFaceAgainDoesNotRestartItsFadeOrSlide) {
    group.plain = true;
    group.SetSpeaker(10, 0, 0);
    EXPECT_EQ(group.slots[0].face, 110);
    // Six updates leave the 12-frame fade and the 24-frame slide both unfinished, so a restart
    // would show in alpha and in offset.
    for (int i = 0; i < 6; ++i) group.Update();
    const float alpha = group.slots[0].fade.alpha;
    const float offset = group.slots[0].offset;
    group.SetSpeaker(10, 0, 0);
    EXPECT_FLOAT_EQ(group.slots[0].fade.alpha, alpha);
    EXPECT_FLOAT_EQ(group.slots[0].offset, offset);
    group.SetSpeaker(11, 0, 0);
    EXPECT_FLOAT_EQ(group.slots[0].fade.alpha, 0.0f) << "a new face starts again";
    EXPECT_FLOAT_EQ(group.slots[0].offset, kFaceSlideUnits);
}

TEST_F(Faces, APlainFaceSlidesIn24FramesAndFadesIn12) {
    group.plain = true;
    group.SetSpeaker(10, 2, 0);
    SMessageFaceSlot& slot = group.slots[2];
    EXPECT_EQ(UpdatesUntil([&] { return slot.fade.state == CPrimTransparencyAnime::kIdle; }), 12);
    EXPECT_FLOAT_EQ(slot.fade.alpha, 1.0f);
    EXPECT_EQ(UpdatesUntil([&] { return slot.offset == 0.0f; }), 12) << "24 frames in all";

    // Leaving: it moves right while it fades and is emptied before the slide reaches 50.
    group.SetSpeaker(1300, 2, 0);
    EXPECT_EQ(slot.slide, 2);
    // The end of the fade empties the slot, not the end of the slide, so the offset is still part
    // of the way at that moment.
    EXPECT_EQ(UpdatesUntil([&] { return slot.face == -1; }), 12);
    EXPECT_GT(slot.offset, 20.0f);
    EXPECT_LT(slot.offset, kFaceSlideUnits);
    EXPECT_EQ(slot.officer, -1);
}

TEST_F(Faces, WithoutThePlainFlagAFaceStandsInPlaceAndOnlyFadesOut) {
    group.SetSpeaker(10, 0, 0);
    group.Update();
    EXPECT_EQ(group.slots[0].slide, 0);
    EXPECT_FLOAT_EQ(group.slots[0].offset, 0.0f);
    // With the update above this makes 12, a whole fade-in, so the 12 updates counted after Leave
    // start from a fully shown face.
    for (int i = 0; i < 11; ++i) group.Update();
    group.Leave(0);
    EXPECT_EQ(UpdatesUntil([&] { return group.slots[0].face == -1; }), 12);
    EXPECT_FLOAT_EQ(group.slots[0].offset, 0.0f);
}

TEST_F(Faces, Officer1300OnAnEmptySlotIsRecordedAndClearedByTheNextUpdate) {
    group.SetSpeaker(1300, 1, 0);
    EXPECT_EQ(group.slots[1].officer, 1300);
    EXPECT_EQ(group.slots[1].face, -1);
    group.Update();
    EXPECT_EQ(group.slots[1].officer, -1);
}

TEST_F(Faces, SideFacesMoveInwardWithoutAMiddleFace) {
    group.SetSpeaker(10, 0, 0);
    group.SetSpeaker(11, 2, 0);
    ASSERT_TRUE(group.UsesTwoFaceLayout());
    EXPECT_EQ(group.SlotRect(0, true).x, 169);
    EXPECT_EQ(group.SlotRect(2, true).x, 689);
    group.SetSpeaker(12, 1, 0);
    ASSERT_FALSE(group.UsesTwoFaceLayout());
    EXPECT_EQ(group.SlotRect(0, false).x, 88);
    EXPECT_EQ(group.SlotRect(1, false).x, 430);
    EXPECT_EQ(group.SlotRect(2, false).x, 770);
    // The mode set by hand wins over the slots: the middle face is still there, yet the two-face
    // layout is used.
    group.layoutMode = CMessageKaoGroupWin::kLayoutTwo;
    EXPECT_TRUE(group.UsesTwoFaceLayout());
    EXPECT_EQ(group.SlotRect(1, true).width, 0) << "no middle rectangle in the two-face layout";
}

TEST_F(Faces, TheEventLayoutKeepsFacesOnTheScreenAndScalesCoverTheScreen) {
    group.eventLayout = true;
    const SFaceRect right = group.SlotRect(2, false);
    EXPECT_EQ(right.x, 1280 - 422);
    EXPECT_EQ(right.y, 300);
    EXPECT_EQ(group.SlotRect(0, false).x, 0);
    // 1920 x 1200 is taller than 16:9: scaled by the height and centred across.
    const SFaceRect wide = ScaleFaceRect({88, 63, 422, 600}, 1920, 1200);
    const float g = 1200.0f / 720.0f;
    EXPECT_EQ(wide.x, static_cast<int>(88.0f * g + (1920.0f - 1280.0f * g) / 2.0f));
    EXPECT_EQ(wide.width, static_cast<int>(422.0f * g));
    // This screen is wider than 16:9, so the width sets the scale, 1.5, and the 1080-high result
    // is centred by moving it up 180. The top is 94.5 - 180 = -85.5, which the cast cuts to -85.
    const SFaceRect flat = ScaleFaceRect({88, 63, 422, 600}, 1920, 720);
    EXPECT_EQ(flat.y, static_cast<int>(63.0f * 1.5f + (720.0f - 1080.0f) / 2.0f));
}

TEST_F(Faces, TheSpeakerIsDrawnOnTop) {
    struct Case {
        std::array<bool, 3> listeners;
        std::array<int, 3> order;
    };
    // The last slot in the order is drawn on top, and it is the one that is not a listener. With
    // no listener at all the middle slot comes last.
    for (const Case& c : {Case{{false, false, false}, {0, 2, 1}}, Case{{false, true, true}, {2, 1, 0}},
                          Case{{true, true, false}, {0, 1, 2}}, Case{{true, false, true}, {0, 2, 1}}}) {
        for (int i = 0; i < 3; ++i) group.slots[static_cast<std::size_t>(i)].listener = c.listeners[static_cast<std::size_t>(i)];
        EXPECT_EQ(group.DrawOrder(), c.order);
    }
}

}  // namespace
}  // namespace zorel::test
