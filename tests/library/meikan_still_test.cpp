// The officer encyclopaedia over the real portrait cache: the large picture view's picture numbers
// (the ones it draws and the one from which it shows its plate alone), its close button, and the
// list line's face of an officer not yet met, which shows under a cover.
#include <gtest/gtest.h>

#include <cstddef>

#include "app/background_jobs.h"
#include "data/bushou.h"
#include "data/game.h"
#include "data/play_record.h"
#include "library/meikan_lists.h"
#include "library/officer_meikan.h"
#include "tests/ui/picture_fixture.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

using MeikanStillTest = PictureFixture;

// Below 1400 the view asks the cache for the picture and shows it once loaded; from 1400 on it
// shows the plate alone and asks for nothing.
TEST_F(MeikanStillTest, PicturesBelow1400AreDrawnAndFrom1400TheViewShowsItsPlateAlone) {
    OpenPortraits(2);
    struct Case {
        int picture;
        bool drawn;
    };
    for (const Case& c : {Case{-1, false}, Case{kMeikanLargePictureLimit, false}, Case{1, true}, Case{1399, true}}) {
        SCOPED_TRACE(c.picture);
        CBushouMeikanStillBase still;
        still.SetVisible(true);
        still.pictureNumber = c.picture;
        still.Draw();
        // The first draw of a picture not yet in the cache only asks for it.
        EXPECT_EQ(CountBackgroundJobs() > 0 || still.pictureDrawn, c.drawn);
        if (c.drawn) {
            ASSERT_TRUE(DrawsWithin([&] {
                still.Draw();
                return still.pictureDrawn;
            }));
            EXPECT_FALSE(still.picture.IsHidden());
            EXPECT_EQ(PortraitSlotFace(0), c.picture);
        } else {
            EXPECT_FALSE(still.pictureDrawn);
            EXPECT_TRUE(still.picture.IsHidden());
        }
    }
}

// The close button, once it fires, ends the view; opening it again starts it afresh.
TEST_F(MeikanStillTest, TheCloseButtonEndsTheViewAndOpeningStartsAfresh) {
    CBushouMeikanStillBase still;
    still.Open();
    EXPECT_EQ(still.closed, 0);
    EXPECT_EQ(still.pictureNumber, -1);
    EXPECT_EQ(still.closeButton.GetId(), kMeikanStillCloseId);
    GetWindowLayers().activated = &still.closeButton;
    still.Update();
    GetWindowLayers().activated = nullptr;
    EXPECT_EQ(still.closed, 1);
    still.Close();
    still.pictureNumber = 5;
    still.Open();
    EXPECT_EQ(still.closed, 0);
    EXPECT_EQ(still.pictureNumber, -1);
    still.Close();
}

// The hovered line of an officer not yet met shows his face under a cover, and keeps its grey
// cells whatever its state; a met officer's face shows bare and his cells take the state's colour.
TEST_F(MeikanStillTest, ALockedOfficersHoveredFaceIsCoveredAndHisCellsStayGrey) {
    OpenPortraits(2);
    constexpr int kOfficer = 3;
    CGame& game = GetGameData();
    CBushou& officer = game.bushous[kOfficer];
    officer.ClearWithId(kOfficer);
    officer.kind = 0;
    officer.faceSetId = 0;
    game.kaoSets[0].portraitId = {1, 1};
    for (const bool unlocked : {false, true}) {
        SCOPED_TRACE(unlocked);
        GetPlayRecord().bushouFlag[kOfficer] = unlocked ? 1 : 0;
        CBushouMeikanListLine line;
        line.Place(0, 14, 88);
        const std::int32_t columns[kIchiranColumnCount] = {5, 6, 30, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
        line.SetColumnIds(columns, 3);
        line.row.record = &officer;
        line.UpdateCells();
        line.SetHovered(true);
        ASSERT_EQ(line.DrawState(), 1);
        line.Update();
        EXPECT_EQ(line.cells[0].cell.colourSlot, unlocked ? 15 : 12);
        ASSERT_TRUE(DrawsWithin([&] {
            line.Draw();
            return !line.hoverPicture.IsHidden();
        }));
        EXPECT_EQ(line.faceCovered, !unlocked);
    }
    GetPlayRecord().bushouFlag[kOfficer] = 0;
    officer.ClearWithId(kOfficer);
    game.kaoSets[0].portraitId = {-1, -1};
}

}  // namespace
}  // namespace zorel::test
