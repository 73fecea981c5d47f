// The sprite laid out in the 1280 x 720 design frame, drawn on screens of other shapes, and the
// slides of the dimming filter's two panels.
#include <gtest/gtest.h>

#include "app/screen_settings.h"
#include "ui/instances/prim_frame.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/view.h"

namespace {

// A sprite that keeps the box it is drawn with.
class SFramedRecordingSprt : public CPrimSprt {
public:
    CPrim* Draw(vhgl::CDX9GraphicsDevice*, Prim2DContext*) override {
        drawnAt = {left, top};
        drawnSize = {right - left, bottom - top};
        return Next();
    }
    SPrimPoint drawnAt{};
    SPrimPoint drawnSize{};
};

TEST(FramedSprite, IsDrawnWhereItsDesignFrameLiesOnTheScreen) {
    struct Case {
        int width;
        int height;
        bool fit;
        float x;
        float y;
        float w;
    };
    const float tall = 1200.0f / 720.0f;
    const Case cases[] = {
        {1280, 720, false, 100.0f, 50.0f, 200.0f},
        {1280, 720, true, 100.0f, 50.0f, 200.0f},
        // Covering: scaled by height, the sides cut.
        {1920, 1200, false, 100.0f * tall + (1920.0f - 1280.0f * tall) * 0.5f, 50.0f * tall, 200.0f * tall},
        // Fitting: scaled 1.5, bars of 60 pixels above and below.
        {1920, 1200, true, 150.0f, 50.0f * 1.5f + 60.0f, 300.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " fit " << c.fit);
        ResetScreenSettings();
        GetScreenSettings().width = static_cast<std::uint16_t>(c.width);
        GetScreenSettings().height = static_cast<std::uint16_t>(c.height);
        CPrimFrame<SFramedRecordingSprt> sprite;
        sprite.fitWholeFrame = c.fit;
        sprite.SetBox({100.0f, 50.0f}, {200.0f, 100.0f});
        (void)sprite.Draw(nullptr, nullptr);
        EXPECT_NEAR(sprite.drawnAt.x, c.x, 0.01f);
        EXPECT_NEAR(sprite.drawnAt.y, c.y, 0.01f);
        EXPECT_NEAR(sprite.drawnSize.x, c.w, 0.01f);
        float x = 0.0f;
        float y = 0.0f;
        sprite.GetPosition(&x, &y);
        EXPECT_EQ(x, 100.0f) << "the design box is kept";
        EXPECT_EQ(y, 50.0f);
    }
    ResetScreenSettings();
}

}  // namespace
