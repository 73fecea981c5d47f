// The extras: the collection window's four entries, each screen coming back to the collection,
// the three ways out with their sound, the close button's place, and a quit during a screen that
// ends the extras without the collection again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame_services.h"
#include "app/screen_settings.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "library/extras_menu.h"
#include "library/film_gallery.h"
#include "platform/input.h"
#include "tests/ui/settings_harness.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"

namespace {

using zorel::test::PopupPass;
using Strings = std::vector<std::string>;

class ExtrasMenuTest : public zorel::test::SettingsHarness {
protected:
    void SetUp() override {
        SettingsHarness::SetUp();
        GetPlayRecord().recordBytesE.fill(0);
    }
    void TearDown() override {
        frame_services::ClearQuitRequest();
        GetPlayRecord().recordBytesE.fill(0);
        SettingsHarness::TearDown();
    }
    void FillTexts(zorel::test::SettingsTexts& texts) override {
        texts.system[1141] = "records";
        texts.system[71] = "officers";
        texts.system[72] = "events";
        texts.system[73] = "films";
    }
    // A point inside collection entry i (0-3).
    static std::vector<PopupPass> ClickEntry(int i) {
        const SAnchor at = GetDialogAnchor(1000, 542);
        return LeftClick(at.x + 326 + 100, at.y + 136 + 73 * i + 20);
    }
    static std::vector<PopupPass> ClickClose() {
        const int x = ExtrasCloseButtonX(GetScreenWidth());
        const int y = GetDialogAnchor(938, 584).y + 540;
        return LeftClick(x + 10, y + 10);
    }
    static int Guide() { return GetFilterWinMgr()->Caption().captionImage; }
};

TEST_F(ExtrasMenuTest, EachEntryGivesItsScreenAndTheWaysOutLeaveWithTheCancelSound) {
    for (int i = 0; i < kCollectionEntries; ++i) {
        SCOPED_TRACE(i);
        Script(ClickEntry(i));
        EXPECT_EQ(RunCollectionWin(), kExtrasPlayRecords + i);
        EXPECT_TRUE(ScriptDone());
        EXPECT_TRUE(GetFilterWinMgr()->IsVisible()) << "the screen opens over the filter the collection put up";
    }
    struct Case {
        const char* what;
        std::vector<PopupPass> script;
    };
    const std::vector<Case> cases = {
        {"close button", ClickClose()},
        {"right click", RightClick()},
        {"Escape", Keys({platform::kKeyEscape})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GetFilterWinMgr()->SetVisible(false);
        Script(c.script);
        (void)TakeSoundLog();
        EXPECT_EQ(RunCollectionWin(), kExtrasLeave);
        EXPECT_EQ(Sounds(), Strings{"Se 2"});
        EXPECT_TRUE(ScriptDone());
        EXPECT_FALSE(GetFilterWinMgr()->IsVisible()) << "leaving takes the filter down";
    }
    // The frame loop ending the window leaves too.
    Script({{{5, 5, 0}, true}});
    EXPECT_EQ(RunCollectionWin(), kExtrasLeave);
}

TEST_F(ExtrasMenuTest, TheCloseButtonIsCentredOnTheScreenWidthInEffect) {
    struct Case {
        int width;
        int x;
    };
    for (const Case& c : {Case{1280, 578}, Case{1024, 450}, Case{1920, 898}, Case{800, 450}, Case{2560, 898}}) {
        EXPECT_EQ(ExtrasCloseButtonX(c.width), c.x) << c.width;
    }
}

TEST_F(ExtrasMenuTest, EveryScreenComesBackToTheCollectionUntilThePlayerLeaves) {
    // Each screen left by a right click, then the close button: the collection opens five times
    // and the extras end.
    std::vector<PopupPass> script;
    for (int i = 0; i < kCollectionEntries; ++i) {
        script = Then(script, ClickEntry(i));
        script = Then(script, RightClick());
    }
    script = Then(script, ClickClose());
    Script(script);
    (void)TakeSoundLog();
    RunExtrasMenu();
    EXPECT_TRUE(ScriptDone());
    // Each entry's own press sound, each screen's right click and the close button.
    EXPECT_EQ(Sounds(), (Strings{"Se 0", "Se 2", "Se 0", "Se 2", "Se 0", "Se 2", "Se 0", "Se 2", "Se 2"}));
    EXPECT_FALSE(GetFilterWinMgr()->IsVisible());
}

TEST_F(ExtrasMenuTest, AQuitDuringAScreenEndsTheExtrasWithoutTheCollectionAgain) {
    // The quit comes once the gallery shows (its guide is up), and its frame ends with it.
    bool quitInGallery = false;
    std::vector<PopupPass> script = ClickEntry(3);
    for (int i = 0; i < 60; ++i) {
        script.push_back({{5, 5, 0}, false, [this, &quitInGallery] {
                              if (quitInGallery || Guide() != kFilmGalleryGuide) return;
                              quitInGallery = true;
                              frame_services::RequestQuit();
                              popup_.state = kFrameQuit;
                          }});
    }
    Script(script);
    RunExtrasMenu();
    EXPECT_TRUE(quitInGallery);
    EXPECT_EQ(Guide(), kFilmGalleryGuide) << "the collection (guide 127) did not open after the gallery";
}

}  // namespace
