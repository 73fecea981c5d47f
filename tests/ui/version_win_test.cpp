// The version window through its real modal run, with the browser's opener swapped for a fake:
// every press of the web button opens the build's address and leaves the window open; no opener,
// or one that does not start, shows the error box over the window's own filter; a right click
// and the close button close it, and the caption is empty afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/web_page.h"
#include "tests/ui/settings_harness.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/fade_filter.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/version_info_win.h"

namespace {

using zorel::test::PopupPass;
using Strings = std::vector<std::string>;

struct FakeOpener {
    static inline std::string found = "/usr/bin/xdg-open";
    static inline bool starts = true;
    static inline Strings started;
    static std::string Find() { return found; }
    static bool Spawn(const std::string& opener, const char* address) {
        started.push_back(opener + " " + address);
        return starts;
    }
};
const platform::WebPageSpawner kFake{&FakeOpener::Find, &FakeOpener::Spawn};

class VersionWinTest : public zorel::test::SettingsHarness {
protected:
    void SetUp() override {
        SettingsHarness::SetUp();
        FakeOpener::found = "/usr/bin/xdg-open";
        FakeOpener::starts = true;
        FakeOpener::started.clear();
        platform::SetWebPageSpawner(&kFake);
    }
    void TearDown() override {
        platform::SetWebPageSpawner(nullptr);
        SettingsHarness::TearDown();
    }
    static SAnchor At() { return GetDialogAnchor(kVersionWinWidth, 442); }
    static std::vector<PopupPass> Click(int x, int y) { return Then(LeftClick(x, y), {{{x, y, 0}}}); }
    static std::vector<PopupPass> ClickWeb() { return Click(At().x + 50 + 20, At().y + 278 + 10); }
    static std::vector<PopupPass> ClickClose() { return Click(At().x + 140 + 8 + 10, At().y + 390 + 8 + 10); }
    static std::vector<PopupPass> Idle(int n = 12) { return std::vector<PopupPass>(static_cast<std::size_t>(n), PopupPass{{5, 5, 0}}); }
    // The confirmation box's OK at 1280 x 720.
    static std::vector<PopupPass> ClickOk() { return Click(416 + 162 + 10, 270 + 128 + 10); }
    // The mode of a filter on layer 15, -1 when there is none.
    int FilterLevelOnLayer15() {
        for (CCmnControl* control : Layers().Layer(15))
            if (const auto* filter = dynamic_cast<const CFilter*>(control)) return filter->mode;
        return -1;
    }
};

TEST_F(VersionWinTest, EveryPressOpensTheAddressAndTheWindowStays) {
    std::strcpy(GetFilterWinMgr()->Caption().caption, "before");
    Script(Then(Then(ClickWeb(), ClickWeb()), RightClick()));
    (void)TakeSoundLog();
    EXPECT_TRUE(RunVersionInfoWin());
    EXPECT_TRUE(ScriptDone());
    const std::string expected = std::string("/usr/bin/xdg-open ") + GetMakerWebAddress();
    EXPECT_EQ(FakeOpener::started, (Strings{expected, expected}));
    EXPECT_EQ(Sounds().back(), "Se 2");
    EXPECT_STREQ(GetFilterWinMgr()->Caption().caption, "");
}

TEST_F(VersionWinTest, NoOpenerOrOneThatDoesNotStartShowsTheErrorBox) {
    struct Case {
        const char* what;
        const char* found;
        bool starts;
        std::size_t spawns;
    };
    for (const Case& c : {Case{"no opener", "", true, 0}, Case{"the opener does not start", "/usr/bin/xdg-open", false, 1}}) {
        SCOPED_TRACE(c.what);
        FakeOpener::found = c.found;
        FakeOpener::starts = c.starts;
        FakeOpener::started.clear();
        int levelDuringBox = -1;
        const auto note = [&] { levelDuringBox = FilterLevelOnLayer15(); };
        Script(Then(Then(ClickWeb(), Idle()), Then({{{5, 5, 0}, false, note}}, Then(Then(ClickOk(), Idle()), ClickClose()))));
        EXPECT_TRUE(RunVersionInfoWin());
        EXPECT_TRUE(ScriptDone());
        EXPECT_EQ(FakeOpener::started.size(), c.spawns);
        EXPECT_EQ(levelDuringBox, FilterModeOfLevel(2));
        EXPECT_EQ(FilterLevelOnLayer15(), -1) << "the error filter goes with the box";
    }
}

TEST_F(VersionWinTest, AFrameThatEndsTakesTheFilterItShowedAway) {
    Script({{{5, 5, 0}, true}});
    EXPECT_FALSE(RunVersionInfoWin());
    EXPECT_FALSE(GetFilterWinMgr()->IsVisible());
    // Closed by its button over a filter the window did not show: the filter stays.
    popup_.state = kFrameRunning;
    GetFilterWinMgr()->SetVisible(true);
    Script(ClickClose());
    EXPECT_TRUE(RunVersionInfoWin());
    EXPECT_TRUE(GetFilterWinMgr()->IsVisible());
}

}  // namespace
