// The birth-year and life-span page: the arrows' wrap and stop, the death year following, the
// typed birth year, OK through the relation rule and Cancel.
#include <gtest/gtest.h>

#include "data/edit_data.h"
#include "data/game.h"
#include "data/entry_bushou.h"
#include "editor/seibotsu_page.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

// Opens the page on officer 700 with a given birth and death year, sends it arrows or a typed
// year, and reads both years back from the record. thirdYear holds the year of death, and both end
// years count, so 170 to 229 is a span of 60. Open takes the backup last because Restore returns
// to the years the record held then. Confirm carries the edited record on into the game data.
class SeibotsuPageTest : public ::testing::Test {
protected:
    CEntryBushou& Open(int birth, int death) {
        CEntryBushou& e = *GetEditData().GetEntryBushou(700);
        e.id = 700;
        e.SetFamilyName("\xB1\x69");
        e.SetGivenName("\xA4\x54");
        e.birthYear = static_cast<std::uint16_t>(birth);
        e.thirdYear = static_cast<std::uint16_t>(death);
        page.record = &e;
        page.TakeBackup();
        return e;
    }

    TestWorld world;
    CBushouSeibotsuEditWin page;
};

TEST_F(SeibotsuPageTest, TheBirthYearArrowsWrapOnAClickAndStopWhenHeld) {
    // The arrows run from 135 to 250, but a stored year may lie above that. 400 is read as 350, so
    // down gives 349, while up is already past the top and wraps to 135.
    struct {
        int birth;
        int arrow;
        bool fresh;
        int want;
    } cases[] = {
        {400, kSeibotsuBirthDown, true, 349},  // a stored 400 reads 350
        {400, kSeibotsuBirthUp, true, 135},
        {135, kSeibotsuBirthDown, false, 135},
        {135, kSeibotsuBirthDown, true, 250},
        {250, kSeibotsuBirthUp, false, 250},
        {170, kSeibotsuBirthUp, false, 171},
    };
    for (const auto& c : cases) {
        // A death 49 years after the birth keeps the span at 50 in each case.
        CEntryBushou& e = Open(c.birth, c.birth + 49);
        (void)page.StepArrow(c.arrow, c.fresh);
        EXPECT_EQ(e.birthYear, c.want) << c.birth << " " << c.arrow;
    }
}

TEST_F(SeibotsuPageTest, TheDeathYearFollowsTheBirthWithTheSpan) {
    CEntryBushou& e = Open(170, 229);  // a span of 60
    EXPECT_TRUE(page.StepArrow(kSeibotsuBirthUp, true));
    EXPECT_EQ(e.birthYear, 171);
    // The span of 60 is kept: 171 + 60 - 1 = 230.
    EXPECT_EQ(e.thirdYear, 230);
    CEntryBushou& f = Open(170, 199);  // a span of 30
    // 30 is the lowest span. The held arrow returns false there, while the click wraps to 100 and
    // moves the death to 170 + 100 - 1 = 269.
    EXPECT_FALSE(page.StepArrow(kSeibotsuSpanDown, false));
    EXPECT_TRUE(page.StepArrow(kSeibotsuSpanDown, true));
    EXPECT_EQ(page.lifeSpan, 100);
    EXPECT_EQ(f.thirdYear, 269);
    // A typed birth keeps the span too: 200 + 100 - 1 = 299.
    page.TakeTypedBirth(200);
    EXPECT_EQ(f.birthYear, 200);
    EXPECT_EQ(f.thirdYear, 299);
}

TEST_F(SeibotsuPageTest, CancelRestoresTheYearsOfTheOpening) {
    CEntryBushou& e = Open(170, 229);
    (void)page.StepArrow(kSeibotsuBirthUp, true);
    (void)page.StepArrow(kSeibotsuSpanUp, true);
    page.Restore();
    EXPECT_EQ(e.birthYear, 170);
    EXPECT_EQ(e.thirdYear, 229);
}

TEST_F(SeibotsuPageTest, OkCopiesTheRegisteredOfficersIntoTheGame) {
    (void)Open(170, 229);
    (void)page.StepArrow(kSeibotsuBirthUp, true);
    EXPECT_TRUE(page.Confirm());
    EXPECT_EQ(GetGameData().bushous[700].birthYear, 171);
}

}  // namespace
}  // namespace zorel::test
