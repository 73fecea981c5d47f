// The layout getters: the city plate's and the diplomacy city balloon's entries written out as
// integers, their bad indices, and the hero-story chart's two panels, which the chart's
// information panel stands on.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

#include "setup/hero_chart_draw.h"
#include "ui/instances/layout_getters.h"

namespace zorel::test {
namespace {

// An array compares element by element with == and lets a failed check print all four numbers.
std::array<std::int32_t, 4> Parts(const SIntRect& r) { return {r.x, r.y, r.width, r.height}; }

// The contract shared by these getters: a known index fills the rectangle and returns true, an
// unknown one returns false and leaves the output as it was, and a null output returns false even
// for a good index.
TEST(LayoutGetters, TheTablesEntriesAndTheirBadIndices) {
    using Getter = bool (*)(int, SIntRect*);
    struct Case {
        const char* what;
        Getter get;
        int index;
        bool found;
        SIntRect rect;
    };
    // No table entry below has these four values, so a rectangle that was never written can be
    // told from one that was.
    const SIntRect untouched{1, 2, 3, 4};
    // The From24 getter adds 24 to its index, so -3 reads entry 21, the same marker as above. The
    // largest int must be turned down without the sum wrapping round to a valid entry.
    const Case cases[] = {
        {"the plate", GetCityPlateRect, 0, true, {0, 0, 200, 44}},
        {"the plate's name label", GetCityPlateRect, 4, true, {30, 18, 40, 20}},
        {"the face frame, left of the plate", GetCityPlateRect, 8, true, {-31, 13, 30, 30}},
        {"the plate's last entry", GetCityPlateRect, 11, true, {-2, 12, 32, 32}},
        {"before the plate's table", GetCityPlateRect, -1, false, untouched},
        {"past the plate's table", GetCityPlateRect, 12, false, untouched},
        {"the balloon", GetGaikouCityBalloonRect, 0, true, {0, 0, 440, 166}},
        {"the balloon again", GetGaikouCityBalloonRect, 1, true, {0, 0, 440, 166}},
        {"the linked-officer marker", GetGaikouCityBalloonRect, 21, true, {306, 53, 48, 24}},
        {"an entry the balloon's table does not hold", GetGaikouCityBalloonRect, 2, false, untouched},
        {"the marker, 24 entries back", GetGaikouCityBalloonRectFrom24, -3, true, {306, 53, 48, 24}},
        {"an index that would overflow", GetGaikouCityBalloonRectFrom24, std::numeric_limits<int>::max(), false,
         untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset for each case, so a failed lookup can't pass on the previous case's rectangle.
        SIntRect out = untouched;
        EXPECT_EQ(c.get(c.index, &out), c.found);
        EXPECT_EQ(Parts(out), Parts(c.rect));
        EXPECT_FALSE(c.get(c.index, nullptr));
    }
}

TEST(LayoutGetters, TheHeroChartsPanelsPlaceItsInformationPanel) {
    SIntRect first;
    SIntRect second;
    // Both calls must succeed before the rectangles are read below.
    ASSERT_TRUE(GetHeroChartRect1(&first));
    ASSERT_TRUE(GetHeroChartRect2(&second));
    EXPECT_EQ(Parts(first), Parts({0, 0, 537, 220}));
    EXPECT_EQ(Parts(second), Parts({0, 0, 449, 444}));
    EXPECT_FALSE(GetHeroChartRect1(nullptr));
    EXPECT_FALSE(GetHeroChartRect2(nullptr));

    // The information panel: centred across the screen, its height up from the bottom.
    const SHeroPanelLayout layout = HeroPanelLayout(1280, 720);
    // (1280 - 537) / 2 is 371.5, cut to 371. The width is the first panel's.
    EXPECT_EQ(layout.textX, 371);
    // 720 less the first panel's height of 220.
    EXPECT_EQ(layout.textY, 500);
    EXPECT_EQ(layout.textWidth, 537);
}

}  // namespace
}  // namespace zorel::test
