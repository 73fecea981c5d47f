// The new game's confirmation: its answers, the options left as chosen, the city its map marks;
// and its two information windows: the option texts (only for the values each option lists),
// the summary without an officer and the portrait hidden for a face without a large picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/bushou.h"
#include "data/game.h"
#include "platform/input.h"
#include "setup/confirm_sel_dlg.h"
#include "setup/play_info_wins.h"
#include "tests/setup/set_up_dialog_fixture.h"

namespace {

using zorel::test::PopupPass;
using zorel::test::TestWorld;

// These tests drive the confirmation dialog with scripted input passes and read back its answer,
// sounds, map mark and window positions, then check the two information windows by drawing them
// directly. The dialog tests take the game world from the set-up fixture. The window tests build
// their own, because they need no dialog loop. Windows show their state only after Draw, so each
// check on a text, ring or sprite follows one.
class ConfirmSelDlgTest : public zorel::test::SetUpDialogTest {};

TEST_F(ConfirmSelDlgTest, AnswersAndLeavesTheOptionsAsChosen) {
    World().AddFree(30, 40);
    auto& options = World().Game().state.option;
    // Mixed values rather than all zeros, so that a dialog resetting or reordering the options
    // would fail the comparison with the copy taken next.
    options = {2, 1, 1, 0, 1, 0, 1};
    const auto chosen = options;
    struct Case {
        const char* name;
        std::vector<PopupPass> script;
        bool answer;
        std::vector<std::string> sounds;
    };
    // Click points are the dialog's corner (140, 78), plus the button's place within it, plus 10
    // to land inside the button: OK is clicked at (522, 656).
    const std::vector<Case> cases = {
        {"OK", LeftClick(140 + 372 + 10, 78 + 568 + 10), true, {}},
        {"back", LeftClick(140 + 504 + 10, 78 + 568 + 10), false, {"Se 2"}},
        {"right click", RightClick(), false, {"Se 2"}},
        {"Escape", Keys({platform::kKeyEscape}), false, {"Se 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script(c.script);
        (void)TakeSoundLog();
        CConfirmSelDlg dialog(3, 30);
        EXPECT_EQ(dialog.Run(), c.answer);
        const std::vector<std::string> sounds = Sounds();
        // Sounds are compared only for the refusing answers, so the empty list beside OK is not
        // checked.
        if (!c.answer) {
            EXPECT_EQ(sounds, c.sounds) << "the cancel sound";
        }
        // The reference reads the live game state, so this compares it after the run with the copy
        // made before.
        EXPECT_EQ(options, chosen);
        EXPECT_FALSE(dialog.IsVisible());
    }
}

TEST_F(ConfirmSelDlgTest, TheMapMarksTheOfficersHomeCityOnly) {
    World().AddFree(30, 40);
    World().AddInState(31, 5, TestWorld::kNone);
    struct Case {
        int officer, city;
    };
    // Only a free officer with a city gives a mark. Officer 31 is in state 5 without a city, and
    // the ids -1 and 1300 give none either.
    for (const Case& c : {Case{30, 40}, Case{31, -1}, Case{-1, -1}, Case{1300, -1}}) {
        const CConfirmSelDlg dialog(0, c.officer);
        EXPECT_EQ(dialog.MarkedCity(), c.city) << c.officer;
    }
    EXPECT_EQ(World().Officer(31).GetCityId(), -1) << "city 60 and above read as none";
}

TEST(ConfigInfoWinTest, OptionTextsExistOnlyForTheListedValues) {
    struct Case {
        int option, value, text;
    };
    // Text ids do not simply rise with the value: option 6 gives 1240 for 0 and 1239 for 1. Each
    // option has its own end as well, so value 2 has a text for option 0 but none for option 2.
    const Case cases[] = {
        {0, 0, 1229}, {0, 2, 1231}, {1, 1, 1233}, {2, 1, 1234}, {2, 2, -1}, {3, 1, 1238},
        {4, 0, 1232}, {5, 1, 1234}, {6, 0, 1240}, {6, 1, 1239}, {6, 2, -1}, {0, 3, -1},
        {0, 255, -1}, {0, -1, -1}, {7, 0, -1}, {-1, 0, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(ConfigOptionValueText(c.option, c.value), c.text) << c.option << "/" << c.value;
    // The seven labels take the ids 1222 to 1228, just before the first value text, 1229.
    for (int n = 0; n < 7; ++n) EXPECT_EQ(ConfigOptionLabelText(n), 1222 + n);
    EXPECT_EQ(ConfigOptionLabelText(7), -1);
}

class ConfigInfoWinWorldTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so officers and options set in one
    // test do not reach the next.
    TestWorld world_;
};

TEST_F(ConfigInfoWinWorldTest, AnUnlistedOptionValueAndNoOfficerShowEmptyTexts) {
    auto& options = world_.Game().state.option;
    // Options 0, 2 and 6 hold values outside their lists (9, 2 and 200); the loop below looks at
    // these three lines.
    options = {9, 0, 2, 0, 0, 0, 200};
    CConfigInfoWin summary;
    summary.officer = nullptr;
    summary.Draw();
    EXPECT_STREQ(summary.name.text, "");
    EXPECT_STREQ(summary.reading.text, "");
    for (int n : {0, 2, 6}) {
        const char* value = summary.optionLines[n].value.text;
        // A label never given a text may hold null, which counts as empty here.
        EXPECT_TRUE(value == nullptr || value[0] == '\0') << n;
    }

    world_.AddFree(750, 40);
    // Registered officers start at id 700, so officer 750 has his name in record 50.
    std::strcpy(world_.Game().bushouStrs[50].familyName, "\xA4\x40");
    summary.officer = &world_.Officer(750);
    // The same window is drawn again, so the name must replace the empty text left by the first
    // draw.
    summary.Draw();
    EXPECT_STREQ(summary.name.text, "\xA4\x40");
}

TEST_F(ConfigInfoWinWorldTest, AFaceWithoutALargePictureHidesThePortrait) {
    // A registered officer: his name is his editor record's.
    CBushou& officer = world_.AddFree(750, 40);
    std::strcpy(world_.Game().bushouStrs[50].familyName, "\xA4\x40");
    ASSERT_TRUE(officer.IsValid());
    // Ties the officer to face set 7, whose picture number the loop rewrites for each case.
    officer.faceSetId = 7;
    CPlayBushouInfoWin portrait;
    struct Case {
        const CBushou* officer;
        int face;
        bool hidden;
    };
    // The numbers 1399 and 1400 stand on either side of the limit for large pictures. The last
    // case pairs a usable face with no officer, so the missing officer alone must hide the
    // portrait.
    for (const Case& c : {Case{&officer, 1400, true}, Case{&officer, 1399, false}, Case{&officer, 5, false},
                          Case{nullptr, 5, true}}) {
        // Both entries get the same number, so the result does not depend on which one the window
        // picks.
        world_.Game().kaoSets[7].portraitId = {static_cast<std::int16_t>(c.face), static_cast<std::int16_t>(c.face)};
        portrait.officer = c.officer;
        // Starts from the opposite of the expected state, so a Draw that leaves the sprite alone
        // fails.
        portrait.sprite.SetHidden(!c.hidden);
        portrait.Draw();
        EXPECT_EQ(portrait.sprite.IsHidden(), c.hidden) << c.face;
    }
}

}  // namespace

namespace {

TEST_F(ConfirmSelDlgTest, TheMinimapRingsTheHomeCityBesideTheRunningScenariosTitle) {
    World().AddFree(30, 40);
    World().AddInState(31, 5, TestWorld::kNone);
    struct Case {
        int officer, ringed;
    };
    for (const Case& c : {Case{30, 40}, Case{31, -1}}) {
        CConfirmSelDlg dialog(0, c.officer);
        // Open without Run lays the windows out without waiting for input; the Close at the end of
        // the round pairs with it.
        dialog.Open();
        const SViewPoint map = GetAbsolutePosition(dialog.minimap);
        EXPECT_EQ(map.x, 140 + 450);
        EXPECT_EQ(map.y, 78 + 29);
        const SViewPoint title = GetAbsolutePosition(dialog.titleWin);
        EXPECT_EQ(title.x, 140 + 435);
        EXPECT_EQ(title.y, 78 + 13);
        // The minimap has no scenario record of its own here, while the title window points at the
        // running game's scenario.
        EXPECT_EQ(dialog.minimap.record, nullptr);
        EXPECT_EQ(dialog.minimap.highlightedCity, c.ringed) << c.officer;
        EXPECT_EQ(dialog.titleWin.record, &World().Game().scenario);
        dialog.minimap.Draw();
        // The ring's visibility is read after Draw, and a highlighted city of -1 must leave it
        // hidden.
        EXPECT_EQ(dialog.minimap.rings[0].IsHidden(), c.ringed < 0) << c.officer;
        dialog.Close();
    }
}

}  // namespace
