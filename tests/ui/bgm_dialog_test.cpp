// The music assignment dialog and its track chooser through their real modal runs: a track picked
// in the chooser and stored, the chooser cancelled, store without a change, cancel answered no and
// then yes, the own track drawn as the default, the descriptions of page 1, and the chooser's OK,
// its repeated pick and its last page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/environment.h"
#include "tests/ui/settings_harness.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/bgm_chooser.h"
#include "ui/system/bgm_ichiran_dlg.h"
#include "ui/system/filter_win_mgr.h"

namespace {

using Strings = std::vector<std::string>;
using zorel::test::PopupPass;

class BgmListDialogTest : public zorel::test::SettingsHarness {
protected:
    void FillTexts(zorel::test::SettingsTexts& texts) override {
        for (int t = 0; t < 100; ++t) texts.game[static_cast<std::size_t>(19401 + t)] = "track " + std::to_string(t);
    }
    void SetUp() override {
        SettingsHarness::SetUp();
        for (int s = 0; s < kBgmSituations; ++s) SetStored(s, kBgmDefaultEntry);
        InstallBgmTrackServices([](int) { return false; }, nullptr);
    }
    void TearDown() override {
        InstallBgmTrackServices(nullptr, nullptr);
        SettingsHarness::TearDown();
    }
    static void SetStored(int situation, int value) {
        auto& bytes = GetEnvironment().playConfig;
        bytes[static_cast<std::size_t>(26 + 2 * situation)] = static_cast<std::uint8_t>(value & 0xFF);
        bytes[static_cast<std::size_t>(27 + 2 * situation)] = static_cast<std::uint8_t>(value >> 8);
    }
    static int Stored(int situation) {
        const auto& bytes = GetEnvironment().playConfig;
        return bytes[static_cast<std::size_t>(26 + 2 * situation)] | bytes[static_cast<std::size_t>(27 + 2 * situation)] << 8;
    }
    // A click and one more idle pass: the pass after a click dispatches nothing, so the button
    // stays pressed until a pass without the button held.
    static std::vector<PopupPass> Click(int x, int y) { return Then(LeftClick(x, y), {{{x, y, 0}}}); }
    // Frames without input while the yes/no box opens or closes: its animation does not hold
    // the script back.
    static std::vector<PopupPass> Idle() { return std::vector<PopupPass>(12, PopupPass{{5, 5, 0}}); }
    // At 1280 x 720 the dialog stands at (140, 78).
    static std::vector<PopupPass> ClickChange(int row) { return Click(140 + 77 + 330 + 10, 78 + 85 + 38 * row + 10); }
    static std::vector<PopupPass> ClickStore() { return Click(140 + 314 + 8 + 10, 78 + 568 + 8 + 10); }
    static std::vector<PopupPass> ClickCancel() { return Click(140 + 314 + 132 + 10, 78 + 568 + 8 + 10); }
    static std::vector<PopupPass> ClickPick(int row) {
        const SAnchor at = GetDialogAnchor(1000, 542);
        return Click(at.x + 271 + 388 + 10, at.y + 73 + 40 * row + 10);
    }
    static std::vector<PopupPass> ClickChooserOk() { return Click(140 + 364 + 8 + 10, 78 + 560 + 8 + 10); }
    static Strings Music() {
        Strings out;
        for (std::string& line : TakeSoundLog())
            if (line.rfind("Bgm ", 0) == 0 || line == "Se 2") out.push_back(std::move(line));
        return out;
    }
};

TEST_F(BgmListDialogTest, ATrackPickedInTheChooserIsStoredAndACancelledChooserChangesNothing) {
    // The first chooser is cancelled with a right click; the second picks track 5 (its row 4)
    // twice, which plays it once, and confirms; store writes it for situation 2.
    Script(Then(Then(Then(ClickChange(0), RightClick()), Then(ClickChange(0), ClickPick(4))),
                Then(Then(ClickPick(4), ClickChooserOk()), ClickStore())));
    (void)TakeSoundLog();
    EXPECT_TRUE(RunBgmSettings());
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(Stored(2), 5);
    EXPECT_EQ(Stored(3), kBgmDefaultEntry);
    // The setup screen's music afterwards: situation 1 has no track of its own choosing.
    EXPECT_EQ(Music(), (Strings{"Se 2", "Bgm 5", "Bgm 1"}));
}

TEST_F(BgmListDialogTest, StoreWithoutAChangeReportsNotChanged) {
    SetStored(4, 7);
    const auto before = GetEnvironment().playConfig;
    Script(ClickStore());
    EXPECT_FALSE(RunBgmSettings());
    EXPECT_EQ(GetEnvironment().playConfig, before);
}

TEST_F(BgmListDialogTest, TheArrowKeysStepToTheOtherPage) {
    CCmnAnimeWindow<CBgmIchiranDlgBase> dialog;
    dialog.Open();
    std::vector<int> pages;
    const auto note = [&] { pages.push_back(dialog.page); };
    Script(Then(Then(Keys({platform::kKeyRight}), {{{5, 5, 0}, false, note}}), Then(Then(Keys({platform::kKeyLeft}), {{{5, 5, 0}, false, note}}), ClickStore())));
    EXPECT_FALSE(dialog.RunModal());
    dialog.Close();
    EXPECT_EQ(pages, (std::vector<int>{1, 0}));
}

TEST_F(BgmListDialogTest, CancelAfterAChangeAnsweredNoKeepsTheDialogAndYesPutsTheOpeningTableBack) {
    SetStored(3, 20);
    CCmnAnimeWindow<CBgmIchiranDlgBase> dialog;
    dialog.Open();
    dialog.table.Choose(3, 12);
    dialog.table.Choose(4, 9);
    SetStored(3, 21);  // what the yes writes back is the table as it was opened
    // No: the dialog stays (the rest of the script is its), with its changes; then cancel by the
    // button and yes.
    Script(Then(Then(Then(RightClick(), Idle()), Then(Keys({platform::kKeyN}), Idle())),
                Then(Then(ClickCancel(), Idle()), Keys({platform::kKeyY}))));
    (void)TakeSoundLog();
    EXPECT_FALSE(dialog.RunModal());
    // The right click, no by N, the cancel button, yes by Y: two questions.
    EXPECT_EQ(Sounds(), (Strings{"Se 2", "Se 2", "Se 2", "Se 0"}));
    dialog.Close();
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(Stored(3), 20);
    EXPECT_EQ(Stored(4), kBgmDefaultEntry);
}

TEST_F(BgmListDialogTest, TheOwnTrackIsTheDefaultInColour9Page1DescribesByVisiblePositionAndTheCaptionShowsItsButtons) {
    SetStored(2, 12);
    CFilterWinMgr& caption = *GetFilterWinMgr();
    caption.SystemButtons().ShowButtons(false);
    CCmnAnimeWindow<CBgmIchiranDlgBase> dialog;
    dialog.Open();
    EXPECT_EQ(dialog.setTransform.layer, kBgmDialogLayer) << "the open's transform stands on the dialog's layer";
    EXPECT_EQ(caption.Caption().captionImage, kBgmCaptionGuide);
    EXPECT_TRUE(caption.SystemButtons().buttons[0].visible);
    CBgmListLine& row = dialog.rows[0];
    EXPECT_EQ(row.situation, 2);
    EXPECT_EQ(row.track, 12);
    EXPECT_EQ(row.TextColour(), 13);
    EXPECT_STREQ(row.text, "      :track 12");  // officer 333 has no name without the records
    row.pending = 2;
    dialog.Update();
    EXPECT_EQ(dialog.table.working[2], -1);
    EXPECT_EQ(dialog.rows[0].TextColour(), 9);

    dialog.tabStrip.SelectPage(1);
    EXPECT_EQ(dialog.page, 1);
    EXPECT_FALSE(dialog.rows[8].visible);
    EXPECT_EQ(dialog.rows[10].situation, 27);
    dialog.rows[10].SetHovered(true);
    dialog.Update();
    EXPECT_EQ(dialog.HoveredDescription(), 10110);
    dialog.rows[10].SetHovered(false);
    dialog.Update();
    EXPECT_EQ(dialog.HoveredDescription(), -1);
    dialog.Close();
    EXPECT_EQ(caption.Caption().captionImage, -1);
    EXPECT_FALSE(caption.SystemButtons().buttons[0].visible);
}

TEST_F(BgmListDialogTest, TheChooserKeepsOkOffUntilAPickAndShowsTheLastTenPastTheEnd) {
    CBgmList chooser;
    chooser.Open();
    chooser.FillBgmTrackList();
    ASSERT_EQ(chooser.trackList.size(), 43u);
    EXPECT_EQ(chooser.setTransform.layer, kBgmChooserLayer);
    EXPECT_FALSE(chooser.buttonSet.buttons[0].IsEnabled());
    EXPECT_EQ(chooser.lines[0].track, 1);
    chooser.scrollBar.position = 40;
    chooser.CBgmChangeListBase::Update();
    EXPECT_EQ(chooser.lines[0].track, 34);
    EXPECT_EQ(chooser.lines[9].track, 43);

    // A click on OK while it is off does nothing: the pick enables it.
    Script(Then(Then(ClickChooserOk(), ClickPick(9)), ClickChooserOk()));
    (void)TakeSoundLog();
    EXPECT_TRUE(chooser.RunBgmChooser());
    EXPECT_EQ(chooser.PickedTrack(), 43);
    EXPECT_TRUE(chooser.lines[9].pickButton.IsLatched());
    EXPECT_EQ(Music(), (Strings{"Bgm 43"}));
    chooser.Close();
}

}  // namespace
