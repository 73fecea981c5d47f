// The hero-story chart over the demo archive and the headless device: loading and building the
// chart, the shows of clearings and openings, the chart's length and centring, its link lines, and
// the ends of the window.
#include "setup/hero_chart_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data_archive.h"
#include "data/system_data.h"
#include "tests/support/demo_folder.h"
#include "tests/support/test_env.h"
#include "tests/ui/picture_fixture.h"
#include "text/text_tables.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/hero_chart_entries.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

class HeroChartWinTest : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        std::string error;
        ASSERT_TRUE(databuild::BuildDemoArchive(DemoFolder(), TestPath("game"), &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        ASSERT_TRUE(LoadTextTables());
        ResetSystemData();
        (void)InitHeroStoryProgress();
    }
    void TearDown() override {
        (void)InitHeroStoryProgress();
        ResetSystemData();
        ReleaseTextTables();
        PictureFixture::TearDown();
    }
    // Loads as the background job would and runs the first update.
    static void Load(CHeroChartWin& win) {
        win.chartState = 0;
        LoadHeroChartJob();
        win.SetActive(true);
        win.Update();
    }
    // A chart of the given cards in place of the loaded one.
    static void UseChart(CHeroChartWin& win, std::string& bytes, const std::vector<databuild::HeroChartCard>& cards) {
        ASSERT_TRUE(databuild::HeroChartImage(cards, &bytes, nullptr));
        ASSERT_TRUE(win.chartPack.Adopt(bytes.data(), bytes.size(), nullptr, false));
        ASSERT_TRUE(win.chart.Attach(win.chartPack));
        win.BuildHeroChart();
    }
};

TEST_F(HeroChartWinTest, WithoutPendingMarksTheChartTakesInputAfterFourUpdates) {
    CHeroChartWin win;
    Load(win);
    ASSERT_EQ(win.chartState, 5);
    ASSERT_TRUE(win.IsActive());
    EXPECT_GT(win.buttonCount, 0);
    std::vector<int> states;
    for (int i = 0; i < 4; ++i) {
        win.Update();
        states.push_back(win.chartState);
    }
    EXPECT_EQ(states, (std::vector<int>{6, 7, 8, 2}));
    EXPECT_EQ(GetHeroChartScroll(), 0);
    // Scenario 68 is opened as soon as its header reads, and extends the chart without one.
    EXPECT_TRUE(win.IsScenarioShown(68));
    EXPECT_EQ(win.maxScroll, 4 * 220 - 950);
    win.Close();
}

TEST_F(HeroChartWinTest, AMissingChartEndsTheWindowAtOnce) {
    CHeroChartWin win;
    win.chartState = 0;
    win.SetActive(true);
    win.Update();  // nothing was loaded
    EXPECT_FALSE(win.IsActive());
    EXPECT_FALSE(win.result);
    EXPECT_EQ(win.chartState, 5);
    EXPECT_EQ(win.buttonCount, 0);
}

TEST_F(HeroChartWinTest, ALongChartScrollsToTheClearedCardBeforeItsClearingPlays) {
    CHeroChartWin win;
    Load(win);
    std::string bytes;
    // 58 in the fifteenth column: the chart is 15 cards long.
    UseChart(win, bytes, {{1, 0, 50, 58, -1}, {1, 14, 58, 63, -1}});
    EXPECT_EQ(win.maxScroll, 15 * 220 - 950);
    EXPECT_EQ(win.TargetScrollFor(50), 0) << "already in view";
    EXPECT_EQ(win.TargetScrollFor(58), 2350) << "limited to the chart's length";
    EXPECT_EQ(win.TargetScrollFor(77), 0) << "no card";
    SetHeroClearedMark(58, true);
    win.chartState = 5;
    int updates = 0;
    while (win.chartState == 5 && updates < 100) {
        win.Update();
        ++updates;
    }
    EXPECT_EQ(updates, 2350 / 64 + 2) << "64 a step, then the last bit, then the clearing starts";
    EXPECT_EQ(GetHeroChartScroll(), 2350);
    EXPECT_EQ(win.chartState, 6);
    EXPECT_EQ(win.lastCleared, 58);
    while (win.chartState != 2 && updates < 200) {
        for (int k = 0; k < win.buttonCount; ++k) win.buttons[static_cast<std::size_t>(k)].Update();
        win.Update();
        ++updates;
    }
    EXPECT_EQ(win.chartState, 2);
    EXPECT_FALSE(HasHeroClearedMark(58));
    EXPECT_TRUE(win.chainClosedShown);
    win.Close();
}

TEST_F(HeroChartWinTest, ALinkIsOpenOnlyToTheRowThatHoldsItsOpenedScenario) {
    CHeroChartWin win;
    Load(win);
    std::string bytes;
    // The first link lies in row 2 of column 2, the second in row 0 of the same column.
    UseChart(win, bytes, {{0, 0, 50, 58, 63}, {2, 2, 58, -1, -1}, {0, 2, 63, -1, -1}});
    MarkHeroScenarioOpened(58);
    EXPECT_TRUE(win.IsChartLinkOpen(0, 0, 2));
    EXPECT_FALSE(win.IsChartLinkOpen(0, 0, 0)) << "the first link decides the row";
    EXPECT_FALSE(win.IsChartLinkOpen(2, 2, 0)) << "no links";
    win.Close();
}

TEST_F(HeroChartWinTest, TheBackButtonEndsTheChartWithoutAGameButNotWhileChangesShow) {
    CHeroChartWin win;
    Load(win);
    SelectHeroScenario(50);
    GetWindowLayers().activated = &win.back;
    win.previousState = 6;
    win.OnClick();
    EXPECT_TRUE(win.IsActive()) << "ignored while the clearings show";
    win.previousState = 2;
    win.OnClick();
    EXPECT_FALSE(win.IsActive());
    EXPECT_FALSE(win.result);
    EXPECT_EQ(GetSelectedHeroScenario(), -1);
    GetWindowLayers().activated = nullptr;
    win.Close();
}

}  // namespace
}  // namespace zorel::test
