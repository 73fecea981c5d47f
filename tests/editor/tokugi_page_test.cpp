// The skill page: the level steps, a stored level above 9, and Cancel over both tabs.
#include <gtest/gtest.h>

#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "editor/tokugi_page.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

// Checks the level step as a function of a stored level and an arrow id, then the page's backup on
// officer 700. The backup spans the levels of both tabs, so Restore undoes an edit whichever tab
// is open.
TEST(TokugiPageTest, TheArrowsStepTheLevelAndWrapOnAClick) {
    // 12 going right counts as 9 and so wraps to 0. 9999 is not an arrow's id and leaves the level
    // at 5.
    struct {
        int stored;
        int arrow;
        int want;
    } cases[] = {
        {0, kValueRowLeftArrowId, 9}, {9, kValueRowRightArrowId, 0}, {4, kValueRowLeftArrowId, 3},
        {4, kValueRowRightArrowId, 5}, {12, kValueRowLeftArrowId, 8},  // above 9 reads 9
        {12, kValueRowRightArrowId, 0}, {5, 9999, 5},
    };
    for (const auto& c : cases) EXPECT_EQ(StepTokugiLevel(c.stored, c.arrow), c.want) << c.stored << " " << c.arrow;
}

TEST(TokugiPageTest, CancelRestoresAllTwentyLevels) {
    TestWorld world;
    CEntryBushou& e = *GetEditData().GetEntryBushou(700);
    // Skill 2 gets level 2 and skill 15 level 5, the values expected back after both are edited.
    for (std::size_t n = 0; n < 20; ++n) e.skillLevel[n] = static_cast<std::uint8_t>(n % 10);
    e.skillLevel[3] = 14;
    CBushouTokugiEditWin page;
    page.record = &e;
    page.TakeBackup();
    page.ShowTab(1);
    EXPECT_EQ(page.currentTab, 1);
    e.skillLevel[2] = 7;
    e.skillLevel[15] = 0;
    page.Restore();
    EXPECT_EQ(e.skillLevel[2], 2);
    EXPECT_EQ(e.skillLevel[15], 5);
    EXPECT_EQ(e.skillLevel[3], 9) << "a level above 9 comes back as the 9 it showed";
}

}  // namespace
}  // namespace zorel::test
