// The cursor guide: its flight from the start control's centre to the end control's in five
// drawn steps, a null control ending it, and the marker sprite centred where it flies.
#include "screens/cursor_guide.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/bare_stations.h"
#include "ui/prims/draw_context.h"

namespace zorel::test {
namespace {

class CursorGuideTest : public ::testing::Test {
protected:
    void SetUp() override {
        from_.x = 10;
        from_.y = 20;
        from_.width = 40;
        from_.height = 20;  // centre (30, 30)
        parent_.x = 100;
        parent_.y = 50;
        to_.parent = &parent_;
        to_.x = 10;
        to_.y = 10;
        to_.width = 20;
        to_.height = 30;  // centre (120, 75)
        saved_ = g_Prim2DContext;
        g_Prim2DContext = &context_;
    }
    void TearDown() override { g_Prim2DContext = saved_; }

    // Draws the guide; the number of ranges it queued.
    int Draw() {
        const int before = context_.RangeCount();
        guide_.Draw();
        return context_.RangeCount() - before;
    }

    ScopedBareStations stations_;
    Prim2DContext context_;
    Prim2DContext* saved_ = nullptr;
    CCmnView from_;
    CCmnView parent_;
    CCmnView to_;
    CCursorGuide guide_;
};

TEST_F(CursorGuideTest, TheMarkerFliesFromCentreToCentreInFiveSteps) {
    guide_.SetTargets(&from_, &to_);
    EXPECT_EQ(guide_.step, 0);
    EXPECT_EQ(Draw(), 0) << "step 0 is never drawn";
    // A control moved after the start does not move the flight.
    parent_.x = 400;

    const struct {
        float x, y;
    } stops[] = {{48.0f, 39.0f}, {66.0f, 48.0f}, {84.0f, 57.0f}, {102.0f, 66.0f}, {120.0f, 75.0f}};
    const SRscSpriteRect& sprite = RowOf(457);
    for (const auto& stop : stops) {
        guide_.Update();
        SCOPED_TRACE(guide_.step);
        ASSERT_EQ(Draw(), 1);
        EXPECT_FLOAT_EQ(guide_.MarkerX(), stop.x);
        EXPECT_FLOAT_EQ(guide_.MarkerY(), stop.y);
        EXPECT_TRUE(ShowsSprite(guide_.marker, 457));
        float left = 0.0f;
        float top = 0.0f;
        guide_.marker.GetPosition(&left, &top);
        EXPECT_FLOAT_EQ(left, stop.x - sprite.width * 0.5f) << "centred with the sprite's own size";
        EXPECT_FLOAT_EQ(top, stop.y - sprite.height * 0.5f);
    }
    guide_.Update();
    EXPECT_EQ(guide_.step, -1) << "after 100 % the guide is gone";
    EXPECT_EQ(Draw(), 0);
    guide_.Update();
    EXPECT_EQ(guide_.step, -1);
}

TEST_F(CursorGuideTest, ANullControlEndsARunningGuideAndANewStartRestartsIt) {
    guide_.SetTargets(&from_, &to_);
    guide_.Update();
    guide_.Update();
    guide_.SetTargets(nullptr, &to_);
    EXPECT_EQ(guide_.step, -1);
    EXPECT_EQ(Draw(), 0);
    EXPECT_FLOAT_EQ(guide_.toX, 120.0f) << "the points stay as they were";

    guide_.SetTargets(&from_, &to_);
    guide_.Update();
    guide_.SetTargets(&to_, &from_);
    EXPECT_EQ(guide_.step, 0);
    EXPECT_FLOAT_EQ(guide_.fromX, 120.0f);
    EXPECT_FLOAT_EQ(guide_.toY, 30.0f);

    guide_.Update();
    guide_.SetVisible(false);
    EXPECT_EQ(Draw(), 0) << "a hidden guide draws nothing";
}

}  // namespace
}  // namespace zorel::test
