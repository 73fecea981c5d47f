// The value rows' arrows: a click wraps, a held button stops at the ends.
#include <gtest/gtest.h>

#include "editor/value_rows.h"

namespace zorel::test {
namespace {

// Checks one call of StepValueRow at a time, then a run of calls as a held button makes them. A
// call returns the new value with two flags, changed and sound; in this table sound is set only
// where a held button moves the value.
TEST(ValueRowsTest, ArrowsWrapOnAClickAndStopOnRepeat) {
    struct {
        int value;
        int hovered;
        bool fresh;
        int expected;
        bool sound;
    } const cases[] = {
        {3, kValueRowRightArrowId, true, 4, false},   {3, kValueRowLeftArrowId, true, 2, false},
        {9, kValueRowRightArrowId, true, 0, false},   {0, kValueRowLeftArrowId, true, 9, false},
        {9, kValueRowRightArrowId, false, 9, false},  {0, kValueRowLeftArrowId, false, 0, false},
        {5, kValueRowRightArrowId, false, 6, true},   {5, kValueRowLeftArrowId, false, 4, true},
        {5, 2984, true, 5, false},                    {5, -1, false, 5, false},
    };
    for (const auto& c : cases) {
        const SValueRowStep step = StepValueRow(c.value, 0, 9, c.hovered, c.fresh);
        EXPECT_EQ(step.value, c.expected) << c.value << " " << c.hovered << " " << c.fresh;
        // Derived from the expected value, so an arrow held at an end must report no change.
        EXPECT_EQ(step.changed, c.expected != c.value);
        EXPECT_EQ(step.sound, c.sound) << c.value << " " << c.hovered << " " << c.fresh;
    }
}

TEST(ValueRowsTest, HoldingAnArrowRunsToTheEndAndStays) {
    int value = 2;
    // Only frame 0 is a fresh press. The value reaches 6 at frame 3, and the 16 frames after it
    // must neither pass 6 nor wrap to 1.
    for (int frame = 0; frame < 20; ++frame) value = StepValueRow(value, 1, 6, kValueRowRightArrowId, frame == 0).value;
    EXPECT_EQ(value, 6);
}

}  // namespace
}  // namespace zorel::test
