// The hero-story chart's lines and card sprites.
#include "setup/hero_chart_draw.h"

#include <gtest/gtest.h>

namespace {

TEST(HeroChartDraw, LinesDownStartBelowTheCardAndTurnAtTheTargetRow) {
    struct Case {
        int r, s;
        bool open;
        int startY, verticalY, verticalLength, cornerY, cornerSprite;
    } cases[] = {
        {0, 2, false, 104, 120, 188, 308, 4},
        {0, 2, true, 140, 156, 152, 308, 4},
        {0, 1, false, 104, 120, 58, 178, 4},
        {2, 0, false, 260, 72, 188, 48, 2},  // up: from the card's top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "->" << c.s << (c.open ? " open" : " closed"));
        const SHeroLineShape shape = HeroChartLineShape(c.r, c.s, c.open);
        ASSERT_EQ(shape.count, 5);
        EXPECT_EQ(shape.pieces[0].y, c.startY);
        EXPECT_EQ(shape.pieces[1].y, c.verticalY);
        EXPECT_EQ(shape.pieces[1].height, c.verticalLength);
        // Down, the vertical runs from the start to the corner; up, from the corner to the start.
        if (c.s > c.r) {
            EXPECT_EQ(shape.pieces[1].y + shape.pieces[1].height, c.cornerY);
        } else {
            EXPECT_EQ(shape.pieces[1].y, c.cornerY + 24);
            EXPECT_EQ(shape.pieces[1].y + shape.pieces[1].height, c.startY);
        }
        EXPECT_EQ(shape.pieces[2].y, c.cornerY);
        EXPECT_EQ(shape.pieces[2].sprite, c.cornerSprite);
        EXPECT_EQ(shape.pieces[4].x + shape.pieces[4].width, 286) << "ends at the next card";
    }
    const SHeroLineShape level = HeroChartLineShape(1, 1, true);
    ASSERT_EQ(level.count, 3);
    EXPECT_EQ(level.pieces[1].y, 178);
}

TEST(HeroChartDraw, CardSpritesByLook) {
    EXPECT_EQ(HeroStoryEntryMark(3), 37) << "disabled";
    EXPECT_EQ(HeroStoryEntryMark(5), 38) << "disabled and hovered";
    EXPECT_EQ(HeroStoryEntryMark(0), -1);
    EXPECT_EQ(HeroStoryEntryIcon(3, false, false), 55);
    EXPECT_EQ(HeroStoryEntryIcon(3, false, true), 53) << "the additional content keeps its icon";
    EXPECT_EQ(HeroStoryEntryIcon(5, true, true), 28);
    EXPECT_EQ(HeroPlayEntryFrame(1), 26);
    EXPECT_EQ(HeroPlayEntryFrame(9), 48);
}

}  // namespace
