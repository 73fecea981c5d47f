// The event log and the history dialog over the map fixture: the entries the log takes in one a
// slide with a sound each, the log kinds it leaves to the dialog, the ring wrapped at 2000 in
// the dialog (oldest first, opened at the newest), the dates by the clamped scenario start, and
// a title or text without its end shown empty.
#include "screens/mapinfo/jishou_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "data/game.h"
#include "data/jishou.h"
#include "rules/history.h"
#include "screens/mapinfo/jishou_history.h"
#include "sound/sound_entry.h"
#include "tests/screens/map_fixture.h"
#include "tests/support/empty_history.h"
#include "ui/prims/draw_context.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

TEST(HistoryLogDateTest, TheDateCountsFromTheClampedScenarioStart) {
    struct Case {
        int day;
        int startYear;
        int startMonth;
        SJishouDate date;
    };
    const Case cases[] = {
        {0, 190, 0, {190, 1}},     {29, 190, 0, {190, 1}},   {30, 190, 0, {190, 2}},  {359, 190, 0, {190, 12}},
        {360, 190, 0, {191, 1}},   {0, 190, 11, {190, 12}},  {30, 190, 11, {191, 1}}, {0, 190, 14, {190, 12}},
        {0, -999, 0, {-400, 1}},   {0, 999, 0, {350, 1}},
    };
    for (const Case& c : cases) {
        const SJishouDate d = GetJishouDate(c.day, c.startYear, c.startMonth);
        EXPECT_EQ(d.year, c.date.year) << c.day << " " << c.startYear << " " << c.startMonth;
        EXPECT_EQ(d.month, c.date.month) << c.day << " " << c.startYear << " " << c.startMonth;
    }
}

class HistoryLogTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        history_.emplace();
    }
    void TearDown() override {
        log.Close();
        StopSoundLog();
        history_.reset();
        MapFixture::TearDown();
    }
    static void Add(int n, int kind = 0) {
        for (int i = 0; i < n; ++i) {
            const std::string text = "e" + std::to_string(i);
            const int index = AddJishouEntry(i, 1, "A", text.c_str(), 0, 0);
            GetGameData().jishous[static_cast<std::size_t>(index)].entryCode = static_cast<std::uint8_t>(kind);
        }
    }
    // The log drawn on a list of its own.
    void DrawLog() {
        Prim2DContext context;
        Prim2DContext* const saved = g_Prim2DContext;
        g_Prim2DContext = &context;
        log.Draw();
        g_Prim2DContext = saved;
    }
    static int Sounds(const std::vector<std::string>& sounds) {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), std::string("Se 6")));
    }

    CMainJishouLogWinBase log;

private:
    std::optional<ScopedEmptyHistory> history_;
};

TEST_F(HistoryLogTest, AnEmptyHistoryShowsNoRowsAndNoButton) {
    ASSERT_TRUE(log.Init());
    EXPECT_EQ(log.shownCount, 0);
    EXPECT_EQ(log.lastShown, -1);
    log.SetVisible(true);
    SetZoom(3);
    DrawLog();
    EXPECT_EQ(log.drawnRows, 0);
    EXPECT_FALSE(log.historyButton.IsVisible());
}

TEST_F(HistoryLogTest, TenNewEntriesJoinOneASlideEachWithASound) {
    Add(2);
    ASSERT_TRUE(log.Init());
    EXPECT_EQ(log.shownCount, 2) << "the newest entries at the set-up, without a sound";
    log.SetVisible(true);
    StartSoundLog();
    Add(10);
    std::vector<int> joined;
    for (int frame = 1; frame <= 60; ++frame) {
        const int before = log.lastShown;
        log.Update();
        if (log.lastShown != before) joined.push_back(frame);
    }
    EXPECT_EQ(joined, (std::vector<int>{1, 6, 11, 16, 21, 26, 31, 36, 41, 46}));
    EXPECT_EQ(Sounds(TakeSoundLog()), 10);
    ASSERT_EQ(log.shownCount, 3);
    EXPECT_STREQ(log.shown[0]->text.data(), "e9");
    EXPECT_STREQ(log.shown[2]->text.data(), "e7");
    SetZoom(3);
    DrawLog();
    EXPECT_EQ(log.drawnRows, 3);
    EXPECT_TRUE(log.historyButton.IsVisible());
    // Zoomed out to the whole map the log draws nothing.
    SetZoom(5);
    DrawLog();
    EXPECT_EQ(log.drawnRows, 0);
}

TEST_F(HistoryLogTest, OtherLogKindsStayOutOfTheLogButNotOutOfTheDialog) {
    ASSERT_TRUE(log.Init());
    log.SetVisible(true);
    StartSoundLog();
    Add(3, 1);
    for (int frame = 0; frame < 20; ++frame) log.Update();
    EXPECT_EQ(log.shownCount, 0);
    EXPECT_EQ(Sounds(TakeSoundLog()), 0);
    CJishouRirekiWinBase history;
    history.Open();
    EXPECT_EQ(history.entries.size(), 3u);
    history.Close();
}

TEST_F(HistoryLogTest, TheDialogHoldsTheWrappedRingOldestFirstOpenedAtTheNewest) {
    for (int i = 0; i < 2005; ++i) {
        const std::string text = "n" + std::to_string(i);
        (void)AddJishouEntry(i % 60000, 1, "A", text.c_str(), 0, 0);
    }
    CJishouRirekiWinBase history;
    history.Open();
    ASSERT_EQ(history.entries.size(), 2000u);
    EXPECT_STREQ(history.entries.front()->text.data(), "n5");
    EXPECT_STREQ(history.entries.back()->text.data(), "n2004");
    EXPECT_EQ(history.scrollBar.position, 1985u);
    history.Close();

    // A short history does not scroll.
    GetGameData().state.jishouCount = 0;
    GetGameData().state.jishouNewest = -1;
    Add(12);
    CJishouRirekiWinBase shortOne;
    shortOne.Open();
    EXPECT_EQ(shortOne.entries.size(), 12u);
    EXPECT_EQ(shortOne.scrollBar.position, 0u);
    shortOne.Close();
}

// A title or text that fills its field to the last byte (as a save body may hold) is shown as
// empty; one that ends before it is shown whole.
TEST(HistoryLogShownTexts, AFieldWithoutItsEndIsShownEmpty) {
    struct Case {
        std::size_t titleBytes;
        std::size_t textBytes;
        const char* title;
        const char* text;
    };
    const std::string text62(62, 'x');
    for (const Case& c : {Case{3, 62, "TTT", "whole"}, Case{4, 62, "", "whole"}, Case{3, 63, "TTT", ""},
                          Case{4, 63, "", ""}}) {
        CJishou entry;
        entry.title.fill('\0');
        entry.text.fill('\0');
        std::fill_n(entry.title.begin(), c.titleBytes, 'T');
        std::fill_n(entry.text.begin(), c.textBytes, 'x');
        const std::string expectedText = std::string(c.text) == "whole" ? text62 : "";
        EXPECT_EQ(std::string(GetJishouShownTitle(entry)), c.title) << c.titleBytes << " title bytes";
        EXPECT_EQ(std::string(GetJishouShownText(entry)), expectedText) << c.textBytes << " text bytes";
    }
}

}  // namespace
}  // namespace zorel::test
