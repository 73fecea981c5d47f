// The settings controls (tab strip, choice row, volume row, display-mode button), the
// screen-mode dialog driven through its real modal run against a recording host, and the
// settings pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "app/screen_settings.h"
#include "app/ui_colors.h"
#include "data/environment.h"
#include "sound/sound_entry.h"
#include "text/font_draw_list.h"
#include "text/font_glyph_table.h"
#include "text/font_layout.h"
#include "tests/ui/popup_harness.h"
#include "ui/system/config_controls.h"
#include "ui/system/config_pages.h"
#include "ui/system/screen_mode_dlg.h"

namespace {

using zorel::test::PopupPass;

// Tab widths come from measured text, so the colour table and the glyph table must be ready before
// a strip is filled. The glyph draw lists are emptied on both sides of a test.
class ConfigTabTest : public zorel::test::ToolkitHarness {
protected:
    void SetUp() override {
        ToolkitHarness::SetUp();
        BuildUiColorTable();
        // A failed glyph table ends the set-up as a fatal failure, and the test body is not run.
        ASSERT_TRUE(InitGlyphTable());
        ResetGlyphDrawLists();
    }
    void TearDown() override {
        ResetGlyphDrawLists();
        ResetUiColorTable();
        ToolkitHarness::TearDown();
    }
};

// "A" is 13.5 wide and "W" 15.75 at size 18.
TEST_F(ConfigTabTest, TabsAreAsWideAsTheirTextPlus20AndACountOf3HidesTheFourth) {
    CConfigTab strip;
    strip.Open();
    const char* texts[] = {"AA", "W", "AAAA", "A"};
    strip.SetTabs(3, texts);
    // Fractions are cut off before the margin is added: "W" gives 15, not 16, so 35. "AA" is 27 +
    // 20 = 47 and "AAAA" 54 + 20 = 74.
    const int widths[] = {27 + 20, 15 + 20, 54 + 20};
    // The tabs follow one another without a gap: 120, then 120 + 47 = 167, then 167 + 35 = 202.
    int x = 120;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(strip.tabs[i].x, x);
        EXPECT_EQ(strip.tabs[i].y, 26);
        EXPECT_EQ(strip.tabs[i].width, widths[i]);
        EXPECT_EQ(strip.tabs[i].height, 28);
        EXPECT_TRUE(strip.tabs[i].visible);
        EXPECT_EQ(strip.tabs[i].GetId(), 22 + i);
        x += widths[i];
    }
    EXPECT_FALSE(strip.tabs[3].visible);
    EXPECT_EQ(strip.tabSwitch.GetId(), 38);

    struct Owner {
        // The handler reads the selection back from the strip, so the test also requires the strip
        // to change its selection before it calls the handler.
        void OnTab() { seen.push_back(strip->GetSelectedTab()); }
        CConfigTab* strip = nullptr;
        std::vector<int> seen;
    } owner{&strip, {}};
    strip.SetTabHandler(&owner, &Owner::OnTab);
    strip.SelectTab(2);
    strip.SelectTab(4);  // ignored
    strip.SelectTab(0);
    // Two calls for three SelectTab lines: index 4 is outside the strip and raises no event.
    EXPECT_EQ(owner.seen, (std::vector<int>{2, 0}));
    EXPECT_TRUE(strip.tabs[0].IsLatched());
    EXPECT_FALSE(strip.tabs[2].IsLatched());
    strip.Close();
    // Close must empty the group, or it would keep pointers to tabs that are no longer in use.
    EXPECT_TRUE(strip.tabSwitch.members.empty());
}

// Index 0 is the first piece, count - 1 the last, and an index i between them middle[i - 1]. With
// a count of 5, index 3 is middle 2 and index 4 the last; an index at or past the count has no
// button.
TEST_F(ConfigTabTest, ChoiceRowPiecesAndIndexes) {
    struct Case {
        int count;
        int index;
        const char* piece;  // "first", "middle n", "last" or "none"
    };
    const Case cases[] = {
        {2, 0, "first"}, {2, 1, "last"},     {2, 2, "none"},     {3, 1, "middle 0"},
        {4, 2, "middle 1"}, {5, 3, "middle 2"}, {5, 4, "last"}, {5, 5, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + "/" + std::to_string(c.index));
        CConfigSwitchControl row;
        row.SetCount(c.count);
        const CStringButtonBase* button = row.GetButton(c.index);
        // Stays "none" for a null pointer as well as for a pointer that belongs to no piece of
        // this row.
        std::string piece = "none";
        if (button == &row.first) piece = "first";
        if (button == &row.last) piece = "last";
        for (int m = 0; m < 3; ++m)
            if (button == &row.middle[m]) piece = "middle " + std::to_string(m);
        EXPECT_EQ(piece, c.piece);
    }

    // Index 5 changes nothing; the row's handler fires on a selection; ids may repeat elsewhere.
    CConfigSwitchControl row;
    // The count comes first, because it decides which piece an index of SetButton refers to.
    row.SetCount(3);
    row.SetButton(12000, 0, 376, 68, 160, 32, "a", false, true);
    // The two flags at the end are selected and enabled: this button starts as the selection, and
    // the next one is disabled.
    row.SetButton(12001, 1, 536, 68, 160, 32, "b", true, true);
    row.SetButton(12002, 2, 696, 68, 160, 32, "c", false, false);
    row.SetButton(99, 5, 1, 1, 1, 1, "x", true, true);
    EXPECT_EQ(row.members.size(), 3u);
    EXPECT_EQ(row.GetSelected(), 1);
    EXPECT_FALSE(row.last.IsEnabled());
    EXPECT_EQ(row.middle[0].x, 536);
    struct Owner {
        void OnRow() { ++calls; }
        int calls = 0;
    } owner;
    row.SetClickHandler(&owner, &Owner::OnRow);
    row.SelectIndex(0);
    row.SelectIndex(7);
    // Index 7 neither moves the selection nor calls the handler, so the count stays at the one
    // call from index 0.
    EXPECT_EQ(row.GetSelected(), 0);
    EXPECT_EQ(owner.calls, 1);

    CConfigSwitchControl empty;
    // A row without a count answers 0 too, so 0 alone does not tell the first choice from no
    // choice.
    EXPECT_EQ(empty.GetSelected(), 0);
}

// Index 0 is the off button and index n the step n - 1, so nine steps cover the values 1 to 9.
// Value 12 is limited to 9, and value 0 selects the off button and turns the sound flag off.
TEST_F(ConfigTabTest, VolumeRowLightsStepsAndSelectsByValue) {
    struct Case {
        int value;
        int lit;
        int selected;
    };
    for (const Case& c : {Case{12, 9, 9}, Case{0, 0, 0}, Case{4, 4, 4}}) {
        SCOPED_TRACE(c.value);
        CConfigVolumeControl row;
        row.Setup(10200, c.value, 376, 176);
        int lit = 0;
        for (const CConfigVolumeButton& step : row.steps) lit += step.lit;
        EXPECT_EQ(lit, c.lit);
        EXPECT_EQ(row.GetValue(), c.selected);
        EXPECT_EQ(row.selected == &row.offButton, c.value == 0);
        EXPECT_EQ(row.soundOn, c.value != 0 ? 1 : 0);
    }
    CConfigVolumeControl row;
    row.Setup(10000, 3, 376, 72);
    EXPECT_EQ(row.offButton.width, 84);
    EXPECT_EQ(row.steps[0].x, 376 + 80);
    // Steps are 44 apart, starting 80 right of the row: 376 + 80 + 44 * 8 = 808 for the ninth.
    EXPECT_EQ(row.steps[8].x, 376 + 80 + 44 * 8);
    // The off button has the base id and the steps count on from it, so steps[8] is 10000 + 9.
    EXPECT_EQ(row.steps[8].GetId(), 10009);
    EXPECT_EQ(row.steps[0].pressSound, -1);
    // A lit step in its own normal state looks pressed.
    row.steps[1].SetPressed(false);
    row.steps[1].SetLatched(false);
    EXPECT_EQ(row.steps[1].StepVisualState(), kButtonPressed);
    // Value 1 lights step 0 alone, so step 1 loses the pressed look.
    row.SetValue(1);
    EXPECT_EQ(row.steps[1].StepVisualState(), kButtonNormal);
    row.SelectIndex(10);  // nothing
    // Still 3 after SetValue(1): GetValue reads the selected button, while SetValue changes the
    // lights without moving the selection.
    EXPECT_EQ(row.GetValue(), 3);
    row.SelectIndex(0);
    EXPECT_EQ(row.GetValue(), 0);
}

TEST(ScreenModeButton, LabelColourByState) {
    // The index is the visual state. State 6 falls back to the colour of state 0, and 1, 2 and 4
    // share one colour.
    const int expected[] = {14, 15, 15, 16, 15, 17, 14};
    for (int state = 0; state < 7; ++state) EXPECT_EQ(ScreenModeLabelColour(state), expected[state]) << state;
}

// ---------------------------------------------------------------------------------------------
// The screen-mode dialog

struct HostLog {
    std::deque<bool> resets;  // the results to give, true once they run out
    int resetCalls = 0;
    int windowPlacements = 0;
    int cursorCalls = 0;
    std::vector<std::pair<int, int>> lacking;  // sizes the display lacks (both modes)
    // Each entry is a setting's name, an equals sign and the value, in the order of the writes.
    std::vector<std::string> writes;
};
// The host callbacks capture nothing and reach the current test's log through this pointer. They
// do not check it, so it must be set for as long as they are installed.
HostLog* g_log = nullptr;

// Runs the dialog's real loop with scripted clicks. Display checks, device resets and settings
// writes end in the log, so no real screen mode is changed.
class ScreenModeTest : public zorel::test::PopupHarness {
protected:
    void SetUp() override {
        PopupHarness::SetUp();
        // Set before the callbacks are installed, as they use the pointer without a check.
        g_log = &log_;
        SScreenModeHost host;
        host.isDisplayModeAvailable = [](int w, int h, bool) {
            // The mode flag is ignored, so a size listed as lacking is refused both as full screen
            // and as a window.
            for (const auto& [lw, lh] : g_log->lacking)
                if (lw == w && lh == h) return false;
            return true;
        };
        host.resetDevice = [] {
            ++g_log->resetCalls;
            // An empty queue means success, so a test lists answers just up to the last one it
            // cares about.
            if (g_log->resets.empty()) return true;
            const bool ok = g_log->resets.front();
            g_log->resets.pop_front();
            return ok;
        };
        host.applyWindowMode = [] { ++g_log->windowPlacements; };
        host.applyCursorMode = [] { ++g_log->cursorCalls; };
        InstallScreenModeHost(&host);
        InstallConfigRegistryWriter([](const SettingsValueRange& range, std::uint32_t value) {
            g_log->writes.push_back(std::string(range.name) + "=" + std::to_string(value));
        });
    }
    void TearDown() override {
        // The callbacks are removed before the pointer is cleared, so none of them can run with a
        // null log.
        InstallScreenModeHost(nullptr);
        InstallConfigRegistryWriter(nullptr);
        g_log = nullptr;
        PopupHarness::TearDown();
    }
    // Writes the size in effect and the configured size together, as if the mode had been applied
    // and saved.
    static void SetMode(int w, int h, int mode) {
        ScreenSettings& s = GetScreenSettings();
        s.configuredWidth = s.width = static_cast<std::uint16_t>(w);
        s.configuredHeight = s.height = static_cast<std::uint16_t>(h);
        s.screenMode = static_cast<std::uint8_t>(mode);
    }
    // The point of a mode row shown at scroll position 17, and of the OK button (1280 x 720).
    static std::vector<PopupPass> ClickEntry(int entry) {
        // Holds for entries 17 to 29, the 13 rows visible at that position. Entry 25 is the ninth
        // row: y = 78 + 76 + 30 * 8 + 10 = 404.
        return LeftClick(140 + 330 + 20, 78 + 76 + 30 * (entry - 17) + 10);
    }
    static std::vector<PopupPass> ClickOk() { return LeftClick(140 + 372 + 10, 78 + 568 + 10); }
    // Gives the size in effect, the mode and then the configured size, such as "1280x720/0
    // 1280x720", so one comparison catches a rollback that restores just one of the two sizes.
    static std::string Mode() {
        const ScreenSettings& s = GetScreenSettings();
        return std::to_string(s.width) + "x" + std::to_string(s.height) + "/" + std::to_string(s.screenMode) + " " +
               std::to_string(s.configuredWidth) + "x" + std::to_string(s.configuredHeight);
    }

    HostLog log_;
};

// Each size has two neighbouring entries, full screen first and then the window, so the lacking
// size disables both 0 and 1.
TEST_F(ScreenModeTest, OpensOnTheEntryOfTheSizeInEffectAndDisablesLackingModes) {
    struct Case {
        int w, h, mode;
        int entry, scroll;
    };
    log_.lacking = {{1920, 1080}};
    // The scroll position follows the entry but stops at 30 - 13 = 17, so the last page is full:
    // entry 3 scrolls to 3 and entry 25 to 17. 1300 x 720 is not in the table and opens on the
    // last entry, 29.
    for (const Case& c : {Case{1280, 720, 0, 25, 17}, Case{1920, 1080, 1, 0, 0}, Case{1680, 1050, 0, 3, 3},
                          Case{1300, 720, 0, 29, 17}, Case{1280, 720, 1, 24, 17}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SetMode(c.w, c.h, c.mode);
        CScreenModeSelDlg dialog;
        dialog.Open();
        EXPECT_EQ(dialog.initialEntry, c.entry);
        EXPECT_EQ(dialog.selectedEntry, c.entry);
        EXPECT_EQ(static_cast<int>(dialog.scrollBar.position), c.scroll);
        // The current entry is latched even if it is disabled, as in the 1920 x 1080 case.
        EXPECT_TRUE(dialog.buttons[static_cast<std::size_t>(c.entry)].IsLatched());
        EXPECT_FALSE(dialog.buttons[0].IsEnabled());
        EXPECT_FALSE(dialog.buttons[1].IsEnabled());
        EXPECT_TRUE(dialog.buttons[2].IsEnabled());
        // Rows from the scroll position on, 13 of them.
        EXPECT_TRUE(dialog.buttons[static_cast<std::size_t>(c.scroll)].visible);
        EXPECT_EQ(dialog.buttons[static_cast<std::size_t>(c.scroll)].y, 76);
        // At position 0 there is no row above to look at, and the index would be -1.
        if (c.scroll > 0) {
            EXPECT_FALSE(dialog.buttons[static_cast<std::size_t>(c.scroll - 1)].visible);
        }
        dialog.Close();
    }
    // Opening and closing the dialog must not touch the device, whatever entry it starts on.
    EXPECT_EQ(log_.resetCalls, 0);
}

TEST_F(ScreenModeTest, OkOnTheOpeningEntryMakesNoReset) {
    // Entry 25 is 1280 x 720 in a window, the mode already in effect, so OK has nothing to change
    // and Run reports false.
    Script(Then(ClickEntry(25), ClickOk()));
    CScreenModeSelDlg dialog;
    EXPECT_FALSE(dialog.Run());
    EXPECT_EQ(log_.resetCalls, 0);
    EXPECT_TRUE(log_.writes.empty());
    EXPECT_EQ(Mode(), "1280x720/0 1280x720");
}

TEST_F(ScreenModeTest, ASuccessWritesTheThreeValuesAndPlacesTheWindow) {
    Script(Then(ClickEntry(29), ClickOk()));
    CScreenModeSelDlg dialog;
    EXPECT_TRUE(dialog.Run());
    EXPECT_EQ(log_.resetCalls, 1);
    // The size and mode are saved after the reset has worked; the failing cases below write
    // nothing of the mode that was refused.
    EXPECT_EQ(log_.writes, (std::vector<std::string>{"SCREEN_W=1024", "SCREEN_H=768", "SCREEN_MODE=0"}));
    EXPECT_EQ(log_.windowPlacements, 1);
    EXPECT_EQ(log_.cursorCalls, 1);
    EXPECT_EQ(Mode(), "1024x768/0 1024x768");
    EXPECT_TRUE(Layers().Layer(dialog.layer).empty());
}

TEST_F(ScreenModeTest, AFailedResetRestoresTheModeStaysOpenAndWritesNothing) {
    // The first answer refuses the new mode and the second accepts the return to the old one,
    // which makes two resets in all.
    log_.resets = {false, true};
    // OK on a refused mode leaves the dialog open, so the script needs a right click to end the
    // loop.
    Script(Then(Then(ClickEntry(28), ClickOk()), RightClick()));
    (void)TakeSoundLog();
    CScreenModeSelDlg dialog;
    EXPECT_FALSE(dialog.Run());
    EXPECT_TRUE(ScriptDone());  // the right click was still needed to close it
    EXPECT_EQ(log_.resetCalls, 2);
    EXPECT_TRUE(log_.writes.empty());
    EXPECT_EQ(log_.windowPlacements, 1);  // the restored mode is a window
    EXPECT_EQ(Mode(), "1280x720/0 1280x720");
    const std::vector<std::string> sounds = Sounds();
    // back() on an empty vector is undefined, so the test stops here if no sound was logged.
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back(), "Se 2");
}

TEST_F(ScreenModeTest, WhenTheResetBackFailsTooTheGameFallsBackToTheStartWindow) {
    SetMode(1280, 720, 1);
    // Three resets in turn: the new mode fails, the old full-screen mode fails, and the 1280 x 720
    // window works.
    log_.resets = {false, false, true};
    Script(Then(Then(ClickEntry(29), ClickOk()), RightClick()));
    CScreenModeSelDlg dialog;
    EXPECT_FALSE(dialog.Run());
    EXPECT_EQ(log_.resetCalls, 3);
    // Unlike a plain rollback, this fallback is saved: the mode now differs from the one the
    // player had, full screen 1.
    EXPECT_EQ(log_.writes, (std::vector<std::string>{"SCREEN_W=1280", "SCREEN_H=720", "SCREEN_MODE=0"}));
    EXPECT_EQ(Mode(), "1280x720/0 1280x720");
    EXPECT_EQ(log_.windowPlacements, 1);
}

TEST_F(ScreenModeTest, ARightClickCancelsWithSound2) {
    Script(RightClick());
    (void)TakeSoundLog();
    CScreenModeSelDlg dialog;
    EXPECT_FALSE(dialog.Run());
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Se 2"}));
    EXPECT_EQ(log_.resetCalls, 0);
}

TEST(ScreenModeTable, EvenEntriesAreFullScreenAndTheLastIsTheSmallestWindow) {
    EXPECT_EQ(g_ScreenModeTable[0].width, 1920);
    EXPECT_EQ(g_ScreenModeTable[0].mode, 1);
    EXPECT_EQ(g_ScreenModeTable[25].width, 1280);
    EXPECT_EQ(g_ScreenModeTable[25].height, 720);
    EXPECT_EQ(g_ScreenModeTable[25].mode, 0);
    EXPECT_EQ(g_ScreenModeTable[29].width, 1024);
    EXPECT_EQ(g_ScreenModeTable[29].height, 768);
    // The last argument asks for full screen when true. Here the window entry of the size is
    // found, which is odd-numbered.
    EXPECT_EQ(FindScreenModeEntry(1024, 768, false), 29);
    // An unknown size gives the last entry, a window, even though full screen was asked for.
    // Callers get a valid index and have to compare sizes to notice the miss.
    EXPECT_EQ(FindScreenModeEntry(800, 600, true), 29);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The settings pages

namespace {

// The pages write into the program-wide play settings, so these are copied before each test and
// put back after it.
class ConfigTabPages : public zorel::test::ToolkitHarness {
protected:
    void SetUp() override {
        ToolkitHarness::SetUp();
        saved_ = GetEnvironment().playConfig;
        owner_.layer = 15;
        StartSoundLog();
    }
    void TearDown() override {
        StopSoundLog();
        GetEnvironment().playConfig = saved_;
        ToolkitHarness::TearDown();
    }
    // Also serves as the reference for bytes that a test expects to stay unchanged.
    std::array<std::uint8_t, CEnvironment::kPlayConfigSize> saved_{};
    CCmnWindow owner_;
};

TEST_F(ConfigTabPages, LockALeavesOnlyTheSecondChoicesOfRows5And6AndOption5HoldsOption6) {
    SConfigSettings record;
    CGameConfigTab page;
    // Set before Setup, which reads the lock when it enables the buttons.
    page.lockA = 1;
    page.Setup(&owner_, &record);
    for (int row : {5, 6}) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(page.ChoiceRow(row).GetButton(0)->IsEnabled());
        EXPECT_TRUE(page.ChoiceRow(row).GetButton(1)->IsEnabled());
    }
    EXPECT_TRUE(page.ChoiceRow(1).GetButton(0)->IsEnabled());  // lock B is 0
    page.Close();

    SConfigSettings free;
    CGameConfigTab open;
    open.Setup(&owner_, &free);
    EXPECT_TRUE(open.ChoiceRow(6).GetButton(0)->IsEnabled());
    open.ChoiceRow(5).SelectIndex(1);
    // Choosing 1 in row 5 writes its own field and drags row 6 along: its field becomes 1, its
    // selection moves and its first choice is disabled, so the two options cannot disagree.
    EXPECT_EQ(free.field[kCfgGameOption0 + 5], 1);
    EXPECT_EQ(free.field[kCfgGameOption0 + 6], 1);
    EXPECT_EQ(open.ChoiceRow(6).GetSelected(), 1);
    EXPECT_FALSE(open.ChoiceRow(6).GetButton(0)->IsEnabled());
    open.ChoiceRow(5).SelectIndex(0);
    // Back at 0, row 6 can be chosen freely again.
    EXPECT_TRUE(open.ChoiceRow(6).GetButton(0)->IsEnabled());
    // Rows 2 and 3 share their ids; each reads its own selection.
    open.ChoiceRow(3).SelectIndex(1);
    // Had the page found the row by button id, the change of row 3 would have landed in field 2.
    EXPECT_EQ(free.field[kCfgGameOption0 + 2], 0);
    EXPECT_EQ(free.field[kCfgGameOption0 + 3], 1);
    open.Close();
}

// A selection goes to the record and to the play settings in the same step, before the page is
// closed. Rows 0, 1 and 3 belong to bytes 2, 3 and 5 of the play settings.
TEST_F(ConfigTabPages, VolumeRowsChangeTheirBytesAtOnceAndTheSeRowPlaysSound0) {
    SConfigSettings record;
    record.Load();
    CSystemConfig3Tab page;
    page.Setup(&owner_, &record, 5);
    EXPECT_EQ(page.sampleOfficer, 5);
    (void)TakeSoundLog();
    page.VolumeRow(0).SelectIndex(0);
    EXPECT_EQ(record.field[kCfgMusicVolume], 0);
    EXPECT_EQ(GetEnvironment().playConfig[2], 0);
    page.VolumeRow(1).SelectIndex(4);
    EXPECT_EQ(record.field[kCfgSeVolume], 4);
    EXPECT_EQ(GetEnvironment().playConfig[3], 4);
    const std::vector<std::string> log = TakeSoundLog();
    // The sound is looked for anywhere in the log, so further sounds played by the selection do
    // not matter.
    EXPECT_NE(std::find(log.begin(), log.end(), "Se 0"), log.end());
    // The film row shares the voice row's ids and still changes only its own byte.
    page.VolumeRow(3).SelectIndex(2);
    EXPECT_EQ(GetEnvironment().playConfig[5], 2);
    // Compared with the copy made in SetUp, because the voice byte's value depends on the settings
    // in effect and not on this test.
    EXPECT_EQ(GetEnvironment().playConfig[4], saved_[4]);
    page.Close();
    EXPECT_EQ(CSystemConfig3Tab::SampleOfficer(1300), 333);
}

TEST_F(ConfigTabPages, TheDescriptionStaysAfterTheMouseLeavesEveryRow) {
    SConfigSettings record;
    CSystemConfig2Tab page;
    page.Setup(&owner_, &record);
    EXPECT_EQ(page.descriptionId, -1);
    // The page finds the row through the layers' hovered control, so the pointer is set by hand in
    // place of a mouse move.
    Layers().hovered = page.ChoiceRow(2).GetButton(1);
    page.Update();
    EXPECT_EQ(page.descriptionId, 13641);
    // No hovered control at all must keep the last description, not bring back -1. It also drops
    // the pointer to the page's button before the page is gone.
    Layers().hovered = nullptr;
    page.Update();
    EXPECT_EQ(page.descriptionId, 13641);
    page.Close();
}

}  // namespace
