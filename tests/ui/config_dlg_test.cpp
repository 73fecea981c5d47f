// The two settings dialogs through their real modal runs: OK and cancel with what each writes
// back, the settings key's five values, the right click, the key-guide line and the voice stop;
// and the first page's configured mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/screen_settings.h"
#include "data/environment.h"
#include "tests/ui/settings_harness.h"
#include "ui/system/config_dlg.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/screen_mode_dlg.h"

namespace {

using Strings = std::vector<std::string>;
// The writer installed in SetUp captures nothing, so it reaches the running test's list through
// this pointer, which is set only between SetUp and TearDown.
Strings* g_writes = nullptr;

class ConfigDlgTest : public zorel::test::SettingsHarness {
protected:
    void FillTexts(zorel::test::SettingsTexts& texts) override {
        // Filled with the width, the height and a mode name: 1024, 768 and screen mode 1 give
        // "1024 x 768 full" in the last test.
        texts.system[1250] = "%d x %d %s";
        texts.system[1251] = "full";
        texts.system[1252] = "window";
        texts.guides[41] = "guide 41";
    }
    void SetUp() override {
        SettingsHarness::SetUp();
        g_writes = &writes_;
        // Each write is kept as "name=value" in call order, so a test can compare the whole
        // sequence at once.
        InstallConfigRegistryWriter([](const SettingsValueRange& range, std::uint32_t value) {
            g_writes->push_back(std::string(range.name) + "=" + std::to_string(value));
        });
    }
    void TearDown() override {
        // The writer goes before the pointer is cleared, as a write in between would go through
        // null.
        InstallConfigRegistryWriter(nullptr);
        g_writes = nullptr;
        SettingsHarness::TearDown();
    }
    // OK of both dialogs at 1280 x 720 (the dialog at (140, 78)).
    static std::vector<zorel::test::PopupPass> ClickOk() { return LeftClick(140 + 372 + 10, 78 + 568 + 10); }
    // Matches a whole entry anywhere in the log; the order and other entries don't matter.
    static bool Logged(const Strings& log, const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    Strings writes_;
};

TEST_F(ConfigDlgTest, ARightClickCancelsWithSound2StopsVoice0AndWritesNothing) {
    for (bool game : {false, true}) {
        SCOPED_TRACE(game ? "game" : "play");
        writes_.clear();
        // The input is scripted before the run, which returns only once the dialog is closed.
        Script(RightClick());
        (void)TakeSoundLog();
        EXPECT_FALSE(game ? RunGameConfigSettingDlg(5) : RunPlayConfigSettingDlg());
        const Strings log = TakeSoundLog();
        EXPECT_TRUE(Logged(log, "Se 2"));
        EXPECT_TRUE(Logged(log, "StopVoice 1 100"));
        EXPECT_TRUE(writes_.empty());
    }
}

TEST_F(ConfigDlgTest, OkWritesTheFiveDisplayValues) {
    ScreenSettings& s = GetScreenSettings();
    s.cgQuality = 2;
    s.filmMode = 1;
    Script(ClickOk());
    EXPECT_TRUE(RunPlayConfigSettingDlg());
    // The comparison covers order and count too, so a sixth write or a swapped pair fails.
    EXPECT_EQ(writes_, (Strings{"SCREEN_W=1280", "SCREEN_H=720", "SCREEN_MODE=0", "CG_QUALITY=2", "MOVIE_MODE=1"}));
}

TEST_F(ConfigDlgTest, CancelRestoresTheVolumesAndBytesOkKeepsThem) {
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "cancel");
        // Set before Open and again on each pass: 9 differs from the 0 chosen below, so a restored
        // value can be told from a kept one.
        GetEnvironment().playConfig[2] = 9;
        CPlayConfigSettingDlg dialog;
        dialog.Open();
        EXPECT_STREQ(dialog.keyGuide.GetText(), "guide 41");
        // This dialog's tabs start with the system pages, so index 2 is the third; the game dialog
        // has its own page first, which puts systemPage1 at index 1.
        dialog.tabStrip.SelectTab(2);
        EXPECT_TRUE(dialog.systemPage3.visible);
        EXPECT_FALSE(dialog.systemPage1.visible);
        dialog.systemPage3.VolumeRow(0).SelectIndex(0);
        // The choice reaches the environment at once, before OK, so cancel has to undo it.
        EXPECT_EQ(GetEnvironment().playConfig[2], 0);
        Script(ok ? ClickOk() : RightClick());
        EXPECT_EQ(dialog.RunModal(), ok);
        dialog.Close();
        EXPECT_EQ(GetEnvironment().playConfig[2], ok ? 0 : 9);
    }
}

TEST_F(ConfigDlgTest, TheFirstPageShowsTheConfiguredMode) {
    ScreenSettings& s = GetScreenSettings();
    s.configuredWidth = 1024;
    s.configuredHeight = 768;
    s.screenMode = 1;
    // Hidden first, so that finding a button visible after Open shows that opening the dialog did
    // it.
    GetFilterWinMgr()->SystemButtons().ShowButtons(false);
    CGameConfigSettingDlg dialog;
    dialog.Open();
    EXPECT_EQ(GetFilterWinMgr()->Caption().captionImage, kConfigCaptionGuide);
    EXPECT_TRUE(GetFilterWinMgr()->SystemButtons().buttons[0].visible) << "the caption's guide shows its buttons";
    EXPECT_TRUE(dialog.gamePage.visible);
    dialog.tabStrip.SelectTab(1);
    EXPECT_TRUE(dialog.systemPage1.visible);
    dialog.systemPage1.Draw();
    EXPECT_STREQ(dialog.systemPage1.modeText, "1024 x 768 full");
    dialog.Close();
}

}  // namespace
