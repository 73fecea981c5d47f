// The camera view: its set-up, the angles of the line of sight, the pixel transform, the axes of
// its orientation and its viewport.
#include "render/view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "app/frame_services.h"
#include "app/screen_settings.h"
#include "engine/system/matrix.h"

namespace zorel::test {
namespace {

using vhgl::S_VECTOR4;

constexpr float kPi = 3.14159265f;

// The parameters carry no eye or target, so both stay at the defaults Setup gives. The
// line-of-sight case below counts on that, with its eye at (1000, 116, 2000).
CView SetUpView(float width, float height) {
    const CView::SParams params{40.0f, 64.0f, 80000.0f, 0.0f, 0.0f, width, height};
    CView view;
    view.Setup(&params);
    return view;
}

TEST(CameraViewTest, AViewWithoutParametersLooksAlongTheAxisOfItsDefaultsOverTheWholeScreen) {
    CView view;
    view.Setup(nullptr);
    EXPECT_FLOAT_EQ(view.fovDegrees, 40.0f);
    EXPECT_FLOAT_EQ(view.nearClip, 64.0f);
    EXPECT_FLOAT_EQ(view.farClip, 80000.0f);
    EXPECT_FLOAT_EQ(view.width, static_cast<float>(GetScreenWidth()));
    EXPECT_FLOAT_EQ(view.height, static_cast<float>(GetScreenHeight()));
    EXPECT_EQ(view.fullHeight, 1);
    EXPECT_FLOAT_EQ(view.eye.x, 1000.0f);
    EXPECT_FLOAT_EQ(view.eye.y, 116.0f);
    EXPECT_FLOAT_EQ(view.eye.z, 2000.0f);
    EXPECT_FLOAT_EQ(view.target.y, 116.0f);
    view.UpdateMatrices();
    EXPECT_FLOAT_EQ(view.pitch, 0.0f);
    // Yaw is measured from +z towards +x, as atan2(x, z) of the eye seen from the target: 1000
    // over 2000 gives about 0.4636 radians.
    EXPECT_NEAR(view.yaw, std::atan2(1000.0f, 2000.0f), 1e-6f);
    EXPECT_NEAR(view.yaw, 0.4636f, 1e-4f);
    EXPECT_NEAR(view.fieldOfView, 40.0f * 0.017453292f, 1e-7f) << "taken from the degrees";
}

TEST(CameraViewTest, PitchAndYawFollowTheEyeAroundTheTarget) {
    struct Case {
        const char* name;
        S_VECTOR4 eye;
        float pitch;
        float yaw;
    };
    const Case cases[] = {
        {"straight above", {0.0f, 500.0f, 0.0f, 1.0f}, kPi / 2.0f, 0.0f},
        {"level, on +z", {0.0f, 0.0f, 500.0f, 1.0f}, 0.0f, 0.0f},
        {"level, on +x", {500.0f, 0.0f, 0.0f, 1.0f}, 0.0f, kPi / 2.0f},
        {"45 degrees up on -z", {0.0f, 500.0f, -500.0f, 1.0f}, kPi / 4.0f, kPi},
    };
    for (const Case& c : cases) {
        CView view = SetUpView(1280.0f, 720.0f);
        view.SetTarget(S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f});
        view.SetEye(c.eye);
        // From straight above, the line of sight runs along y, and an up vector on that axis would
        // leave the look-at cross products zero. The bound of 1.5 picks out the pi/2 case, about
        // 1.5708.
        if (c.pitch > 1.5f) view.up = S_VECTOR4{0.0f, 0.0f, -1.0f, 0.0f};
        view.UpdateMatrices();
        EXPECT_NEAR(view.pitch, c.pitch, 1e-5f) << c.name;
        // On -z the angle may come out as pi or -pi, the same direction, depending on the sign of
        // a zero x. Comparing magnitudes accepts both.
        EXPECT_NEAR(std::fabs(view.yaw), c.yaw, 1e-5f) << c.name;
    }
}

TEST(CameraViewTest, DeviceCoordinatesMapToThePixelsOfTheViewAndBack) {
    CView view = SetUpView(1280.0f, 720.0f);
    view.UpdateMatrices();
    const struct {
        S_VECTOR4 ndc;
        float px;
        float py;
    } cases[] = {
        {{0.0f, 0.0f, 0.5f, 1.0f}, 640.0f, 360.0f},
        {{-1.0f, 1.0f, 0.5f, 1.0f}, 0.0f, 0.0f},
        {{1.0f, -1.0f, 0.5f, 1.0f}, 1280.0f, 720.0f},
    };
    // The cases fix pixel x as (x + 1) * 640 and pixel y as (1 - y) * 360, so y is flipped. The
    // inverse then has to undo both the scale and the offset.
    vhgl::S_MATRIX back{};
    ASSERT_TRUE(vhgl::MatrixInverse(back, view.screenTransform));
    for (const auto& c : cases) {
        const S_VECTOR4 p = vhgl::Vec4Transform(c.ndc, view.screenTransform);
        EXPECT_FLOAT_EQ(p.x, c.px);
        EXPECT_FLOAT_EQ(p.y, c.py);
        const S_VECTOR4 n = vhgl::Vec4Transform(p, back);
        EXPECT_NEAR(n.x, c.ndc.x, 1e-6f);
        EXPECT_NEAR(n.y, c.ndc.y, 1e-6f);
    }
    // A rectangle shifted on the screen keeps its pixels relative to its own origin.
    view.x = 300.0f;
    view.y = 100.0f;
    view.UpdateMatrices();
    // The left edge still maps to pixel 0, not 300: the view's origin goes into the viewport and
    // would count twice if this transform added it as well.
    EXPECT_FLOAT_EQ(vhgl::Vec4Transform(S_VECTOR4{-1.0f, 1.0f, 0.0f, 1.0f}, view.screenTransform).x, 0.0f);
}

TEST(CameraViewTest, APointOnTheLineOfSightLandsAtTheCentrePixel) {
    CView view = SetUpView(1280.0f, 720.0f);
    view.UpdateMatrices();
    const S_VECTOR4 ahead{500.0f, 116.0f, 1000.0f, 1.0f};  // halfway from the eye to the target
    const S_VECTOR4 pixel = view.WorldToScreen(ahead);
    EXPECT_NEAR(pixel.x, 640.0f, 1e-2f);
    EXPECT_NEAR(pixel.y, 360.0f, 1e-2f);
    // The point lies about 1118 units from the eye, between the clip planes at 64 and 80000, so
    // its depth falls strictly inside 0 to 1.
    EXPECT_GT(pixel.z, 0.0f);
    EXPECT_LT(pixel.z, 1.0f);
    // The inverse view carries the view-space origin back to the eye.
    const S_VECTOR4 eye = vhgl::Vec4Transform(S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f}, view.inverseView);
    EXPECT_NEAR(eye.x, 1000.0f, 1e-2f);
    EXPECT_NEAR(eye.z, 2000.0f, 1e-2f);
}

TEST(CameraViewTest, TheAxesFollowTheRotationAngles) {
    CView view = SetUpView(1280.0f, 720.0f);
    view.UpdateMatrices();
    EXPECT_NEAR(view.upAxis.y, 1.0f, 1e-6f);
    EXPECT_NEAR(view.upAxis.x, 0.0f, 1e-6f);
    EXPECT_NEAR(view.forwardAxis.z, 1.0f, 1e-6f);
    // A quarter turn about y turns the forward axis into the x axis, by -angle as the rotation's
    // quaternion has it.
    view.rotation = S_VECTOR4{0.0f, kPi / 2.0f, 0.0f, 0.0f};
    view.UpdateMatrices();
    EXPECT_NEAR(view.upAxis.y, 1.0f, 1e-6f);
    // The magnitude is compared, so this holds whichever way round the quarter turn goes.
    EXPECT_NEAR(std::fabs(view.forwardAxis.x), 1.0f, 1e-6f);
    EXPECT_NEAR(view.forwardAxis.z, 0.0f, 1e-6f);
}

TEST(CameraViewTest, TheViewportIsTheWholeScreenMovedToTheViewsOrigin) {
    std::uint32_t got[4] = {};
    frame_services::FrameServices services = frame_services::DefaultFrameServices();
    // The lambda captures nothing, so it reaches the result array through this static. The pointer
    // is assigned separately because a static's initializer runs once, while the array is new on
    // each run.
    static std::uint32_t* out = nullptr;
    out = got;
    services.setViewport = [](std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h, float, float) {
        out[0] = x;
        out[1] = y;
        out[2] = w;
        out[3] = h;
    };
    frame_services::InstallFrameServices(services);
    CView view = SetUpView(400.0f, 300.0f);
    view.x = 120.0f;
    view.y = 40.0f;
    view.ApplyViewport();
    // The services go back before the checks: the installed lambda writes through a pointer to a
    // local array, which is gone once the test returns.
    frame_services::ResetFrameServices();
    EXPECT_EQ(got[0], 120u);
    EXPECT_EQ(got[1], 40u);
    // The view is 400 by 300, yet the viewport keeps the screen's size; the view contributes its
    // origin alone.
    EXPECT_EQ(got[2], static_cast<std::uint32_t>(GetScreenWidth()));
    EXPECT_EQ(got[3], static_cast<std::uint32_t>(GetScreenHeight()));
}

}  // namespace
}  // namespace zorel::test
