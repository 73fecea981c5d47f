// The music assignment's table, pages and descriptions, and the track chooser's list, pages and
// pick.
#include <gtest/gtest.h>

#include <vector>

#include "data/environment.h"
#include "ui/system/bgm_assignment.h"

namespace {

// The track services outlive a single test, so they are reset after each one. Without that, one
// test's callbacks would decide which tracks the next test sees.
class BgmListTest : public ::testing::Test {
protected:
    void TearDown() override { InstallBgmTrackServices(nullptr, nullptr); }
    // Tracks 100, 101, 102 and 103 available, of kinds 0, 2, 1 and 2.
    static void WithAdditional() {
        // The first callback says whether a track is available, the second gives its kind.
        InstallBgmTrackServices([](int t) { return t >= 100 && t <= 103; },
                                [](int t) { return t == 101 || t == 103 ? 2 : t == 102 ? 1 : 0; });
    }
};

TEST_F(BgmListTest, ChoosingTheOwnTrackStoresTheDefaultAndStoreWritesOnlyChanges) {
    CEnvironment environment;
    SBgmAssignment table;
    table.Load(environment);
    // A working entry of -1 means that no choice is stored, and the situation then plays the track
    // with its own number.
    EXPECT_EQ(table.working[5], -1);
    EXPECT_EQ(table.DisplayedTrack(5), 5);  // drawn in colour 9: the situation's own track
    CEnvironment untouched;
    EXPECT_FALSE(table.Store(untouched));
    EXPECT_EQ(untouched.playConfig, environment.playConfig);

    table.Choose(5, 12);
    EXPECT_EQ(table.DisplayedTrack(5), 12);
    // Picking the situation's own track turns the entry back into -1. The table then equals the
    // one that was loaded, so Changed is false although two choices were made.
    table.Choose(5, 5);
    EXPECT_EQ(table.working[5], -1);
    EXPECT_FALSE(table.Changed());
    table.Choose(7, 30);
    EXPECT_TRUE(table.Store(environment));
    // Each situation takes two bytes from offset 26, low byte first: situation 7 is at 26 + 2 * 7
    // = 40, and 30 is stored as 30 and 0.
    EXPECT_EQ(environment.playConfig[26 + 14], 30);
    EXPECT_EQ(environment.playConfig[26 + 15], 0);
    EXPECT_EQ(environment.playConfig[26 + 10], 0xFF);  // situation 5 stays the default

    // Cancel confirmed: the opening table goes back.
    SBgmAssignment again;
    again.Load(environment);
    EXPECT_EQ(again.working[7], 30);
    again.Choose(7, 8);
    again.Discard(environment);
    EXPECT_EQ(environment.playConfig[26 + 14], 30);
}

TEST_F(BgmListTest, AnUnavailableAdditionalTrackShowsAsTheOwnTrack) {
    CEnvironment environment;
    environment.playConfig[26 + 2 * 9] = 150;
    environment.playConfig[26 + 2 * 9 + 1] = 0;
    SBgmAssignment table;
    table.Load(environment);
    EXPECT_EQ(table.working[9], 150);
    // The stored choice stays in the working table while its track is unavailable; only the
    // displayed track falls back. Availability is asked at each call, so the same table shows 150
    // without a reload once the service below reports it.
    EXPECT_EQ(table.DisplayedTrack(9), 9);
    InstallBgmTrackServices([](int t) { return t == 150; }, nullptr);
    EXPECT_EQ(table.DisplayedTrack(9), 150);
}

TEST_F(BgmListTest, PagesRowsAndDescriptions) {
    EXPECT_EQ(BgmRowSituation(0, 0), 2);
    EXPECT_EQ(BgmRowSituation(0, 17), 33);
    // Rows 0 to 9 are the left column and the right one starts at row 10. On page 1 the rows 8 and
    // 9 are empty, so row 10 gets visible index 8 and row 13 gets 11. Descriptions go by visible
    // index, not by row.
    EXPECT_EQ(BgmRowSituation(1, 8), -1);
    EXPECT_EQ(BgmRowSituation(1, 10), 27);
    // The first right-column row of page 1 is the ninth visible row.
    EXPECT_EQ(BgmVisibleIndex(1, 10), 8);
    EXPECT_EQ(BgmRowDescription(1, BgmVisibleIndex(1, 10)), 10110);
    EXPECT_EQ(BgmRowDescription(1, BgmVisibleIndex(1, 13)), 10114);
    EXPECT_EQ(BgmRowDescription(0, 17), 10166);
    EXPECT_EQ(BgmRowDescription(0, 19), 10113);
    EXPECT_EQ(BgmVisibleIndex(1, 14), -1);
}

TEST_F(BgmListTest, TheChooserListsTracksThenAdditionalOnesByKindWithKind0Last) {
    std::vector<int> expected;
    for (int t = 1; t <= 43; ++t) expected.push_back(t);
    InstallBgmTrackServices([](int) { return false; }, nullptr);
    EXPECT_EQ(BuildBgmTrackList(), expected);
    WithAdditional();
    // Kind 1 comes first, then kind 2 in track order, then kind 0: 102, 101, 103, 100.
    expected.insert(expected.end(), {102, 101, 103, 100});
    EXPECT_EQ(BuildBgmTrackList(), expected);
}

TEST_F(BgmListTest, SourceLabelsByContentKind) {
    // The kind is the track minus 100, so each case below picks its kind by its track number.
    // Kinds 1 to 12 run from text 1441 to 1452, kinds 0 and 14 have texts of their own, and 1777
    // is the general answer, also for a high track without content.
    InstallBgmTrackServices(nullptr, [](int t) { return t - 100; });
    struct Case {
        int track;
        bool content;
        int text;
    };
    for (const Case& c : {Case{5, true, 1777}, Case{100, true, 1789}, Case{101, true, 1441}, Case{112, true, 1452},
                          Case{113, true, 1777}, Case{114, true, 955}, Case{101, false, 1777}}) {
        EXPECT_EQ(BgmTrackSourceText(c.track, c.content), c.text) << c.track;
    }
}

TEST_F(BgmListTest, PagesPastTheEndShowTheLastTenAndAPickPlaysOnce) {
    // A page holds ten rows, so the start is held at 43 - 10 = 33. A list shorter than a page
    // starts at 0 and never below it.
    EXPECT_EQ(BgmChooserPageStart(40, 43), 33);
    EXPECT_EQ(BgmChooserPageStart(5, 43), 5);
    EXPECT_EQ(BgmChooserPageStart(3, 7), 0);
    SBgmChooserSelection selection;
    EXPECT_FALSE(selection.OkEnabled());
    // Pick returns true when the track has to start playing, which is only when it differs from
    // the one already picked.
    EXPECT_TRUE(selection.Pick(12));
    EXPECT_TRUE(selection.OkEnabled());
    EXPECT_FALSE(selection.Pick(12));  // picked again: not restarted
    EXPECT_TRUE(selection.Pick(13));
}

}  // namespace
