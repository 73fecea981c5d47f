// The sky as a player sees it over the land map: the real stage on the OpenGL device with the
// demo archive (stage_gl_fixture.h), the camera low over the map's middle and turned toward the
// sun. Above the horizon the dome shows the demo's sky gradient where the view meets it, not the
// screen's clear colour; the sun sits on the dome in the direction the light comes from. On a
// mismatch the picture is written next to the test's output and named.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "render/view_set.h"
#include "engine/system/matrix.h"
#include "stage/core/stage.h"
#include "stage/scenery/sky.h"
#include "stage/scenery/stage_environment.h"
#include "stage/terrain/stage_desc.h"
#include "tests/stage/gl/stage_gl_fixture.h"

namespace zorel::test {
namespace {

using namespace stagegl;

// The demo's sky gradients (tools/databuild/scenery_textures.cpp): texture row s of 64 mixes the
// zenith's colour toward the horizon's by (s / 63) squared; the dome samples v = 1 at and below
// the horizon, falling to 0 at ten degrees up. Texture 0 is the clear day's, texture 2 the dusk's.
struct SkyGradient {
    Rgb zenith;
    Rgb horizon;
};
constexpr SkyGradient kClearDay{{46, 96, 190}, {196, 218, 240}};
constexpr SkyGradient kDusk{{84, 60, 130}, {240, 160, 80}};
constexpr double kSkyTextureFade = 0.174533;
constexpr double kSkyRadians = 3.14159265358979 / 180.0;

Rgb SkyGradientRow(const SkyGradient& g, int row) {
    const double s = row / 63.0;
    const double k = s * s;
    const auto mix = [k](int top, int bottom) { return static_cast<int>(std::lround(top + (bottom - top) * k)); };
    return {mix(g.zenith.r, g.horizon.r), mix(g.zenith.g, g.horizon.g), mix(g.zenith.b, g.horizon.b)};
}

// The texture at v as the device filters it: between the two nearest rows in linear light.
Rgb SkyGradientAt(const SkyGradient& g, double v) {
    const double t = std::clamp(v * 64.0 - 0.5, 0.0, 63.0);
    const int row = static_cast<int>(std::floor(t));
    const double f = t - row;
    const Rgb a = SkyGradientRow(g, row);
    const Rgb b = SkyGradientRow(g, std::min(row + 1, 63));
    const auto mix = [f](int x, int y) { return Encoded(Linear(x) * (1 - f) + Linear(y) * f); };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

class SkyGlTest : public StageGlTest {
protected:
    [[nodiscard]] const char* Folder() const override { return "sky_gl"; }

    // The dome's centre for the view's eye, as the sky places it on the land map.
    [[nodiscard]] vhgl::S_VECTOR3 DomeCentre() const {
        const CStageDesc& desc = GetStage().desc;
        const CView& view = GetMainView();
        const float w = static_cast<float>(desc.cellsX) * desc.cellWidth;
        const float d = static_cast<float>(desc.cellsZ) * desc.cellDepth;
        const auto along = [](float eye, float origin, float size) {
            const float h = size * 0.5f;
            return size * 0.25f * (std::clamp(eye, origin, origin + size) - h) / (origin + size - h) + h;
        };
        return {along(view.eye.x, desc.originX, w), 0.0f, along(view.eye.z, desc.originZ, d)};
    }

    // The elevation (radians) on the dome where the view's ray through a pixel meets it.
    [[nodiscard]] double DomeElevationAt(int px, int py) const {
        const CView& view = GetMainView();
        vhgl::S_MATRIX inverse{};
        EXPECT_TRUE(vhgl::MatrixInverse(inverse, view.viewProjection));
        const double nx = (px + 0.5) / kWidth * 2.0 - 1.0;
        const double ny = 1.0 - (py + 0.5) / kHeight * 2.0;
        const auto unproject = [&](float z) {
            return vhgl::TransformPoint(vhgl::S_VECTOR3{static_cast<float>(nx), static_cast<float>(ny), z}, inverse);
        };
        const vhgl::S_VECTOR3 nearPoint = unproject(0.0f);
        const vhgl::S_VECTOR3 farPoint = unproject(0.5f);
        const vhgl::S_VECTOR3 c = DomeCentre();
        const CSky& sky = GetStage().sky;
        const double radii[3] = {sky.horizontalScale, sky.verticalScale, sky.horizontalScale};
        const double o[3] = {nearPoint.x - c.x, nearPoint.y - c.y, nearPoint.z - c.z};
        const double r[3] = {farPoint.x - nearPoint.x, farPoint.y - nearPoint.y, farPoint.z - nearPoint.z};
        double a = 0.0;
        double b = 0.0;
        double e = -1.0;
        for (int i = 0; i < 3; ++i) {
            a += r[i] * r[i] / (radii[i] * radii[i]);
            b += 2.0 * o[i] * r[i] / (radii[i] * radii[i]);
            e += o[i] * o[i] / (radii[i] * radii[i]);
        }
        const double t = (-b + std::sqrt(b * b - 4.0 * a * e)) / (2.0 * a);
        return std::asin(std::clamp((o[1] + t * r[1]) / radii[1], -1.0, 1.0));
    }

    // Where the centre of a sun sprite lands on the screen.
    [[nodiscard]] bool SunOnScreen(int sprite, int* px, int* py) const {
        const CSky& sky = GetStage().sky;
        const SStageSunParams& sun = GetStageEnvironment().currentSun;
        const double e = sun.elevation * kSkyRadians;
        const vhgl::S_VECTOR3 local{0.0f, static_cast<float>(std::sin(e)), static_cast<float>(std::cos(e))};
        const vhgl::S_VECTOR3 world = vhgl::TransformPoint(local, sky.sunMatrices[static_cast<std::size_t>(sprite)]);
        const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(vhgl::S_VECTOR4{world.x, world.y, world.z, 1.0f});
        *px = static_cast<int>(std::lround(s.x));
        *py = static_cast<int>(std::lround(s.y));
        return s.w != 0.0f && *px >= 0 && *py >= 0 && *px < kWidth && *py < kHeight;
    }
};

// From the map's middle, low and turned toward a sun two degrees over the horizon: the top of the
// screen shows the dome's gradient of the sky state's texture where each probe's ray meets the
// dome (the clear colour is gone), and the sun's disc sits where the light comes from, brighter
// than the open sky. The clear day's state (texture 0) and the dusk's (texture 2) each show their
// own texture.
TEST_F(SkyGlTest, ALowViewTowardTheSunShowsTheSkyOfItsStateAndTheSun) {
    struct Case {
        int state;
        SkyGradient gradient;
        const char* picture;
    };
    const Case cases[] = {{0, kClearDay, "sky_toward_the_sun"}, {4, kDusk, "sky_of_dusk_toward_the_sun"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        StartScenario(0);
        ASSERT_FALSE(HasFatalFailure());
        SStageSunParams& sun = GetStageEnvironment().currentSun;
        sun.elevation = 2.0f;
        sun.showMain[0] = 1;
        CSky& sky = GetStage().sky;
        sky.current = SkyStateDome(c.state);
        sky.currentIndex = c.state;
        sky.targetIndex = -1;
        sky.blend = 0.0f;
        // Turned so the view looks the way the light comes from.
        const std::array<float, 4> light = GetViewSetMainLightDirection();
        const double yaw = std::atan2(light[0], light[2]);
        // The least pitch: the view as level as the camera goes.
        GetStage().cameraCtrl.pitchFraction = 0.0;
        // The probes read the dome itself: the near clouds, which veil it this close, are left out.
        GetStage().cloud.ReleasePlane();
        DrawFrameAt(0, 180000.0f, 140000.0f, yaw);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(sky.currentIndex, c.state) << "the sky's state stayed as set";

        // Clear of the sun's glare round the middle and of its ring.
        for (int x : {40, 160, kWidth - 160, kWidth - 40}) {
            const int y = 6;
            const double elevation = DomeElevationAt(x, y);
            ASSERT_GT(elevation, 2.5 * kSkyRadians) << "the probe lies in the haze";
            const double v = elevation < kSkyTextureFade ? 1.0 - elevation / kSkyTextureFade : 0.0;
            const Rgb wanted = SkyGradientAt(c.gradient, v);
            const Rgb got = Pixel(x, y);
            if (Distance(got, wanted) > 8) {
                ADD_FAILURE() << "the sky at " << x << ", " << y << " (" << elevation / kSkyRadians
                              << " degrees up): " << got << ", wanted " << wanted;
                KeepPicture(c.picture);
            }
            EXPECT_GT(Distance(got, RgbOf(kSkyArgb)), 24) << "the clear colour shows at " << x << ", " << y;
        }

        int sx = 0;
        int sy = 0;
        ASSERT_TRUE(SunOnScreen(0, &sx, &sy)) << "the sun is off the screen";
        const Rgb disc = Pixel(sx, sy);
        const Rgb open = Pixel(160, sy);
        if (std::min({disc.r, disc.g, disc.b}) < 235 || disc.r + disc.g + disc.b < open.r + open.g + open.b + 150) {
            ADD_FAILURE() << "the sun's disc at " << sx << ", " << sy << ": " << disc << ", the open sky beside it "
                          << open;
            KeepPicture(c.picture);
        }
        GetStage().Release();
    }
}

}  // namespace
}  // namespace zorel::test
