// The bulk birth-year change: the years moved and clamped, the spans kept, and the window's
// arrows between the bounds.
#include <gtest/gtest.h>

#include <vector>

#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "editor/bundle_birth.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

class BundleBirthTest : public ::testing::Test {
protected:
    static CEntryBushou& Named(int id, int birth, int death) {
        CEntryBushou& e = *GetEditData().GetEntryBushou(id);
        e.SetFamilyName("\xB1\x69");
        e.SetGivenName("\xA4\x54");
        e.birthYear = static_cast<std::uint16_t>(birth);
        e.thirdYear = static_cast<std::uint16_t>(death);
        return e;
    }

    TestWorld world;
};

TEST_F(BundleBirthTest, TheSpanIsClampedTo30And100) {
    struct {
        int birth;
        int death;
        int span;
    } cases[] = {{170, 230, 60}, {200, 190, 30}, {170, 190, 30}, {140, 300, 100}, {400, 500, 30}, {100, 400, 100}};
    for (const auto& c : cases) EXPECT_EQ(EntryLifeSpan(c.birth, c.death), c.span) << c.birth << " " << c.death;
}

TEST_F(BundleBirthTest, EveryTickedOfficerMovesByTheReferencesChangeWithinTheBounds) {
    struct {
        int birth;
        int death;
        int newBirth;
        int refBirth;
        int wantBirth;
        int wantDeath;
    } cases[] = {
        {120, 180, 170, 170, 135, 195},  // D = 0 still raises a birth below 135
        {200, 260, 170, 170, 200, 260},  // and keeps the others
        {240, 300, 190, 170, 250, 310},  // +20 stops at 250, the death follows with the span
        {150, 140, 160, 170, 140, 170},  // a death before the birth: the span is 30
        {150, 290, 170, 160, 160, 260},  // a span above 100 is 100
        {140, 200, 150, 170, 135, 195},  // moved earlier below 135: 135
    };
    for (const auto& c : cases) {
        CEntryBushou& e = Named(700, c.birth, c.death);
        ApplyBundleBirthChange({&e}, c.newBirth, c.refBirth);
        EXPECT_EQ(e.birthYear, c.wantBirth) << c.birth;
        EXPECT_EQ(e.thirdYear, c.wantDeath) << c.birth;
    }
}

TEST_F(BundleBirthTest, TheArrowsWrapOnAClickAndStopOnARepeat) {
    CBundleChangeBirthWindow window;
    window.SetYears(170, 160);
    EXPECT_EQ(window.deathYear, 200);
    window.lowerBound = 135;
    window.upperBound = 250;
    window.birthYear = 135;
    EXPECT_FALSE(window.StepYear(false, false)) << "a repeat stops at the bound";
    EXPECT_EQ(window.birthYear, 135);
    EXPECT_TRUE(window.StepYear(false, true)) << "a click wraps";
    EXPECT_EQ(window.birthYear, 250);
    EXPECT_EQ(window.deathYear, 280);
    EXPECT_TRUE(window.StepYear(false, false));
    EXPECT_EQ(window.birthYear, 249);
    // Ticked births spanning more than 115 years cross the bounds: a click jumps between them.
    window.lowerBound = 200;
    window.upperBound = 150;
    window.birthYear = 170;
    EXPECT_TRUE(window.StepYear(true, true));
    EXPECT_EQ(window.birthYear, 200);
    EXPECT_TRUE(window.StepYear(false, true));
    EXPECT_EQ(window.birthYear, 150);
}

}  // namespace
}  // namespace zorel::test
