// The scenario tasks dialog: its due date and title month (with the mended month wrap), the title
// format filled safely, and the dialog over a small game: the empty title of a scenario above 99
// and the caption kept when the limit has been reached.
#include <gtest/gtest.h>

#include <cstring>

#include "data/game.h"
#include "tests/ui/toolkit_harness.h"
#include "text/text_tables.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/scenario_kadai_dlg.h"

namespace {

TEST(ScenarioKadai, DueDatesAndTitleMonths) {
    struct Case {
        int day, limit, startYear, startMonth;
        bool due;
        SKadaiDate date;
    };
    const Case cases[] = {
        {0, 400, 200, 0, true, {201, 2, 11}},
        {400, 400, 200, 0, false, {}},
        {500, 400, 200, 0, false, {}},
        // Month 24 once the day carries: December, not month 0, and the year after.
        {29, 29 + 359, 190, 11, true, {191, 12, 29}},
        // The start month is taken at most 11 as the title line takes it.
        {0, 30, 200, 14, true, {201, 1, 1}},
        {0, 10, 999, 0, true, {350, 1, 11}},
    };
    for (const Case& c : cases) {
        SKadaiDate date;
        ASSERT_EQ(KadaiDueDate(c.day, c.limit, c.startYear, c.startMonth, &date), c.due) << c.day << " " << c.limit;
        if (!c.due) continue;
        EXPECT_EQ(date.year, c.date.year) << c.limit;
        EXPECT_EQ(date.month, c.date.month) << c.limit;
        EXPECT_EQ(date.day, c.date.day) << c.limit;
    }
    EXPECT_EQ(KadaiTitleMonth(0, 0), 1);
    EXPECT_EQ(KadaiTitleMonth(359, 0), 12);
    EXPECT_EQ(KadaiTitleMonth(30, 11), 1);
    EXPECT_EQ(KadaiTitleMonth(0, 40), 12);
}

TEST(ScenarioKadai, TheTitleFormatTakesOnlyItsThreeArguments) {
    EXPECT_EQ(FormatKadaiTitle("%d year %d month %s", 201, 3, "Title"), "201 year 3 month Title");
    EXPECT_EQ(FormatKadaiTitle("%4d/%2d %s 100%%", 5, 7, ""), "   5/ 7  100%");
    // Kinds out of place and extra conversions read nothing.
    EXPECT_EQ(FormatKadaiTitle("%s %n %d %x", 1, 2, "t"), "   ");
    EXPECT_EQ(FormatKadaiTitle(nullptr, 1, 2, "t"), "");
    EXPECT_EQ(FormatKadaiTitle("end %", 1, 2, "t"), "end ");
}

class ScenarioKadaiDialog : public zorel::test::ToolkitHarness {
protected:
    void SetUp() override {
        ToolkitHarness::SetUp();
        ResetFilterWinMgr();
        CGame& game = GetGameData();
        game.Clear();
        game.state.startYear = 200;
        game.state.startMonth = 0;
        game.state.eventWord = 400;
        std::strcpy(reinterpret_cast<char*>(game.state.eventBlockA.data()), "Take the capital");
        std::strcpy(reinterpret_cast<char*>(game.state.eventBlockB.data()), "Keep the gate");
    }
    void TearDown() override {
        GetGameData().Clear();
        Layers().Clear();
        ResetFilterWinMgr();
        ToolkitHarness::TearDown();
    }
};

TEST_F(ScenarioKadaiDialog, ShowsTheTasksAndTheDueDateUntilTheLimit) {
    GetGameData().state.scenarioNo = 100;
    CScenarioKadaiDlgBase dialog;
    EXPECT_EQ(GetFilterWinMgr()->Caption().captionImage, kKadaiGuideId);
    dialog.Open();
    dialog.Draw();
    EXPECT_STREQ(dialog.tasks[0].GetText(), "Take the capital");
    EXPECT_STREQ(dialog.tasks[1].GetText(), "Keep the gate");
    EXPECT_FALSE(dialog.dueText.empty());
    EXPECT_EQ(dialog.width, kKadaiWidth);
    EXPECT_EQ(dialog.height, kKadaiHeight);
    GetGameData().state.dayCount = 400;
    dialog.Draw();
    EXPECT_TRUE(dialog.dueText.empty());
    EXPECT_STREQ(dialog.deadline.GetItemText(1), "");
    EXPECT_STREQ(dialog.deadline.GetItemText(0), GetGameText(501));
    dialog.Close();
    EXPECT_EQ(GetFilterWinMgr()->Caption().captionImage, -1);
}

}  // namespace
