// The event still and the small still of the message window over a real archive: one load for a
// repeated id, a still set while another loads is loaded again, ids beyond the range release the
// picture, and the picture's box on a wide screen.
#include <gtest/gtest.h>

#include "app/screen_settings.h"
#include "tests/ui/picture_fixture.h"
#include "ui/system/message_pictures.h"

namespace zorel::test {
namespace {

using Still = PictureFixture;

// A still goes through three steps here: SetStill registers a background job, the job runs out,
// and the window's Update turns the result into a pack and takes the job off the table. The load
// state is read through a free function, apart from the window object. Still 0 reads entry 574 and
// still 1 entry 575, hence the two archive entries.
TEST_F(Still, ARepeatedIdLoadsOnceAndTheUpdateMakesTheTexture) {
    Open({{574, databuild::PortraitG1t(0, 0)}, {575, databuild::PortraitG1t(0, 1)}});
    CStillEventWin win;
    win.SetStill(0);
    win.SetStill(0);
    EXPECT_EQ(CountBackgroundJobs(), 1);
    ASSERT_TRUE(RunsOut(&LoadEventStillJob));
    EXPECT_EQ(GetEventStillLoad().pack, nullptr) << "nothing made on the worker";
    win.Update();
    EXPECT_TRUE(win.loaded);
    EXPECT_NE(GetEventStillLoad().pack, nullptr);
    EXPECT_FALSE(IsBackgroundJobRegistered(&LoadEventStillJob));
    win.SetStill(0);
    EXPECT_EQ(CountBackgroundJobs(), 0);

    win.SetStill(151);
    EXPECT_EQ(GetEventStillLoad().pack, nullptr) << "151 releases the picture";
    EXPECT_FALSE(win.loaded);
}

TEST_F(Still, AStillSetWhileAnotherLoadsIsLoadedAgain) {
    Open({{574, databuild::PortraitG1t(0, 0)}, {575, databuild::PortraitG1t(0, 1)}});
    CStillEventWin win;
    win.SetStill(0);
    // The id changes but the running job still reads entry 574. The next Update has to notice the
    // difference, drop that result and register a new job for 575.
    win.SetStill(1);
    EXPECT_EQ(CountBackgroundJobs(), 1) << "no second job while one is in the table";
    ASSERT_TRUE(RunsOut(&LoadEventStillJob));
    win.Update();
    EXPECT_FALSE(win.loaded) << "the first still's picture is not shown under the new id";
    ASSERT_TRUE(IsBackgroundJobRegistered(&LoadEventStillJob));
    ASSERT_TRUE(RunsOut(&LoadEventStillJob));
    EXPECT_EQ(GetEventStillLoad().readEntry, 575);
    win.Update();
    EXPECT_TRUE(win.loaded);
    EXPECT_NE(GetEventStillLoad().pack, nullptr);
    win.Release();
}

TEST_F(Still, AMissingEntryLeavesNoPictureAndTheSmallStillLoadsItsOwn) {
    // The archive holds just the entry of small still 0, so event still 3, entry 577, is not
    // found.
    Open({{635, databuild::PortraitG1t(0, 0)}});
    CStillEventWin still;
    still.SetStill(3);
    ASSERT_TRUE(RunsOut(&LoadEventStillJob));
    still.Update();
    // loaded says that the load is over, not that there is a picture; the pack has to be checked
    // as well.
    EXPECT_TRUE(still.loaded);
    EXPECT_EQ(GetEventStillLoad().pack, nullptr);

    CStillEventKomonoWin small;
    small.SetStill(0);
    ASSERT_TRUE(RunsOut(&LoadSmallStillJob));
    small.Update();
    EXPECT_NE(GetSmallStillLoad().pack, nullptr);
    small.SetStill(11);
    EXPECT_EQ(GetSmallStillLoad().pack, nullptr);
}

TEST_F(Still, EntriesAndBoxes) {
    // The rows are the ends of four runs of entries, starting at stills 0, 61, 83 and 136, so a
    // border moved by one shows up. Still 151 is the first without an entry.
    for (const auto& [still, entry] : std::vector<std::pair<int, int>>{
             {0, 574}, {60, 634}, {61, 963}, {82, 984}, {83, 1072}, {135, 1124}, {136, 948}, {150, 962}, {151, -1}}) {
        EXPECT_EQ(GetEventStillEntry(still), entry) << still;
    }
    EXPECT_EQ(GetSmallStillEntry(10), 645);
    EXPECT_EQ(GetSmallStillEntry(11), -1);
    ResetScreenSettings();
    const SViewRect normal = GetMessagePictureRect(576, 432, 170);
    EXPECT_EQ(normal.width, 576);
    EXPECT_EQ(normal.x, (1280 - 576) / 2 - 170);
    EXPECT_EQ(normal.y, -10 - 432);
    // The box grows by 1.25 here: 576 x 432 becomes 720 x 540, while the offset 490 is taken off
    // unscaled, giving x = 600 - 490 = 110.
    GetScreenSettings().configuredWidth = 1920;
    const SViewRect wide = GetMessagePictureRect(576, 432, 490);
    EXPECT_EQ(wide.width, 720);
    EXPECT_EQ(wide.height, 540);
    EXPECT_EQ(wide.x, (1920 - 720) / 2 - 490);
    // The settings are global, so the width of 1920 must not reach the tests that follow.
    ResetScreenSettings();
}

}  // namespace
}  // namespace zorel::test
