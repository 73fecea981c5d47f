// The library windows in their animated wrappers: the encyclopaedia list's animation step follows
// a moved scroll bar, and every wrapped window starts from the wrappers' open and close values.
#include <gtest/gtest.h>

#include <vector>

#include "data/bushou.h"
#include "data/game.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "library/event_encyclopaedia.h"
#include "library/extras_menu.h"
#include "library/film_gallery.h"
#include "library/meikan_lists.h"
#include "library/play_records.h"
#include "tests/ui/settings_harness.h"

namespace {

class LibraryInstancesTest : public zorel::test::SettingsHarness {};

TEST_F(LibraryInstancesTest, AListWhoseBarMovedRefillsFromTheBarsRowInItsStep) {
    std::vector<CBushou*> rows;
    for (int id = 0; id < 30; ++id) {
        CBushou& b = GetGameData().bushous[static_cast<std::size_t>(id)];
        b.ClearWithId(id);
        b.kind = 0;
        b.state = 0;
        rows.push_back(&b);
    }
    for (bool page : {false, true}) {
        SCOPED_TRACE(page ? "the officer page" : "the officer list");
        CBushouMeikanList list;
        CBushouMeikanDetail detail;
        CBMIchiranList& window = page ? static_cast<CBMIchiranList&>(detail) : list;
        window.Open();
        window.SetRecordRows(rows);
        ASSERT_EQ(window.lineObjects[0].row.record, rows[0]);
        // The bar is dragged to row 10; the next step shows rows 10 on.
        window.scrollBar.position = 10;
        window.Update();
        EXPECT_EQ(window.topRow, 10);
        EXPECT_EQ(window.lineObjects[0].row.record, rows[10]);
        EXPECT_EQ(window.lineObjects[12].row.record, rows[22]);
        // Past the last page the lines keep the last thirteen rows.
        window.scrollBar.position = 20;
        window.Update();
        EXPECT_EQ(window.lineObjects[0].row.record, rows[17]);
        window.Close();
    }
    for (int id = 0; id < 30; ++id) GetGameData().bushous[static_cast<std::size_t>(id)].ClearWithId(id);
}

TEST_F(LibraryInstancesTest, EveryWindowOpensAndClosesOverFifteenStepsFromNothing) {
    CBushouMeikanList list;
    CBushouMeikanDetail detail;
    CBushouMeikanStill still;
    CPlayRecordList records;
    CEventMeikanList events;
    CMovieAppreciationWin films;
    CCollectionWin collection;
    for (const CAnimeWindowState* state : std::vector<const CAnimeWindowState*>{
             &list, &detail, &still, &records, &events, &films, &collection}) {
        EXPECT_EQ(state->openDuration, 15);
        EXPECT_EQ(state->closeDuration, 15);
        EXPECT_EQ(state->startAlpha, 0.0f);
        EXPECT_EQ(state->startScale, 1.0f);
        EXPECT_EQ(state->startOffsetX, 0.0f);
        EXPECT_EQ(state->startOffsetY, 0.0f);
        EXPECT_EQ(state->reactOnlyWhenShown, 1);
    }
}

}  // namespace
