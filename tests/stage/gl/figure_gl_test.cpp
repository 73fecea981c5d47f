// The map's figures as a player sees them: the real stage on the OpenGL device with the demo
// archive (stage_gl_fixture.h), the camera at zoom level 1, and two plane figures laid flat on the
// ground in the figure pass every frame: one untextured in its own colour, one white showing the
// second texture of a set, one of two halves. Probes on each plane read the colour they should
// show; the same pixels without the figures show the ground. On a mismatch the picture is written
// next to the test's output and named.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/device/texture_context.h"
#include "engine/system/matrix.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "stage/overlay/figure_manager.h"
#include "tests/stage/gl/stage_gl_fixture.h"
#include "tools/databuild/g1t_writer.h"
#include "tools/databuild/texture_tiles.h"

namespace zorel::test {
namespace {

using namespace stagegl;

// Where the camera looks (world units), on land in the middle of the demo map.
constexpr float kFigureLookX = 80000.0f * kNodeUnit;
constexpr float kFigureLookZ = 75000.0f * kNodeUnit;
// The planes: 1000 units square, 1100 units either side of the look point, a little above the
// ground.
constexpr float kFigureSize = 1000.0f;
constexpr float kFigureSpacing = 1100.0f;
constexpr float kFigureLift = 5.0f;
// The untextured plane's colour (its vertices carry it) and the texture's two halves.
constexpr vhgl::S_VECTOR4 kFigureTint{0.9f, 0.15f, 0.6f, 1.0f};
constexpr Rgb kFigureLeftHalf{240, 200, 30};
constexpr Rgb kFigureRightHalf{30, 170, 220};
constexpr int kFigureTolerance = 12;

class FigureGlTest : public StageGlTest {
protected:
    [[nodiscard]] const char* Folder() const override { return "figure_gl"; }

    void TearDown() override {
        if (texture_ != nullptr) (void)texture_->Release();
        texture_ = nullptr;
        StageGlTest::TearDown();
    }

    // A set of two 16 x 16 sRGB textures: a plain grey one first, then the figure's, its left half
    // one colour, its right half the other.
    void MakeTexture() {
        databuild::G1tPack pack;
        pack.textures.push_back(databuild::Srgb(databuild::TileRgba(16, 16, [](int, int) {
            return databuild::Rgba{128, 128, 128, 255};
        })));
        pack.textures.push_back(databuild::Srgb(databuild::TileRgba(16, 16, [](int x, int) {
            const Rgb c = x < 8 ? kFigureLeftHalf : kFigureRightHalf;
            return databuild::Rgba{c.r, c.g, c.b, 255};
        })));
        std::string bytes;
        ASSERT_TRUE(databuild::WriteG1t(pack, &bytes));
        texture_ = LoadTextureFromMemory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), false);
        ASSERT_NE(texture_, nullptr);
    }

    [[nodiscard]] vhgl::S_VECTOR4 PlaneCentre(float dx) const {
        const float x = kFigureLookX + dx;
        return {x, GetStage().desc.GetTerrainHeightAt(x, kFigureLookZ) + kFigureLift, kFigureLookZ, 1.0f};
    }

    void BeforeDraw() override {
        if (!withFigures_) return;
        // The plane faces +z; a quarter turn about x lays it on the ground facing up.
        const vhgl::S_MATRIX flat = vhgl::MatrixRotationAxis(vhgl::S_VECTOR3{1.0f, 0.0f, 0.0f}, -1.5707963705062866f);
        const vhgl::S_VECTOR4 scale{kFigureSize, kFigureSize, kFigureSize, 1.0f};
        CFigureManager& figures = GetStage().figures;
        figures.AddPlane(PlaneCentre(-kFigureSpacing), scale, kFigureTint, -1, 0, nullptr, 0, flat);
        const vhgl::S_VECTOR4 white{1.0f, 1.0f, 1.0f, 1.0f};
        figures.AddPlane(PlaneCentre(kFigureSpacing), scale, white, -1, 0, texture_, 1, flat);
    }

    // The pixel under a point of the world.
    [[nodiscard]] bool ScreenOfWorld(const vhgl::S_VECTOR4& point, int* px, int* py) const {
        const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(point);
        *px = static_cast<int>(std::lround(s.x));
        *py = static_cast<int>(std::lround(s.y));
        return s.w != 0.0f && *px >= 0 && *py >= 0 && *px < kWidth && *py < kHeight;
    }

    vhgl::CDX9TexContext* texture_ = nullptr;
    bool withFigures_ = false;
};

TEST_F(FigureGlTest, AColouredPlaneAndATexturedPlaneLieOnTheGround) {
    StartScenario(0);
    ASSERT_FALSE(HasFatalFailure());
    MakeTexture();
    ASSERT_FALSE(HasFatalFailure());

    struct Probe {
        const char* what;
        vhgl::S_VECTOR4 point;
        Rgb wanted;
    };
    // The vertex colour's bytes are taken as they are and the display encodes them; the texture
    // is read as sRGB and shown as it is.
    const auto shown = [](float c) { return Encoded(static_cast<int>(c * 255.0f) / 255.0); };
    const float quarter = kFigureSize * 0.25f;
    const vhgl::S_VECTOR4 tinted = PlaneCentre(-kFigureSpacing);
    const vhgl::S_VECTOR4 textured = PlaneCentre(kFigureSpacing);
    const Probe probes[] = {
        {"the coloured plane", tinted, {shown(kFigureTint.x), shown(kFigureTint.y), shown(kFigureTint.z)}},
        {"the texture's left half", {textured.x - quarter, textured.y, textured.z, 1.0f}, kFigureLeftHalf},
        {"the texture's right half", {textured.x + quarter, textured.y, textured.z, 1.0f}, kFigureRightHalf},
    };

    withFigures_ = false;
    DrawFrameAt(1, kFigureLookX, kFigureLookZ);
    ASSERT_FALSE(HasFatalFailure());
    Rgb ground[3];
    for (int i = 0; i < 3; ++i) {
        int px = 0;
        int py = 0;
        ASSERT_TRUE(ScreenOfWorld(probes[i].point, &px, &py)) << probes[i].what << " is off the screen";
        ground[i] = Pixel(px, py);
    }

    withFigures_ = true;
    DrawFrameAt(1, kFigureLookX, kFigureLookZ);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(GetStage().figures.count, 0u);
    const std::string picture = "figures_zoom1";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(probes[i].what);
        int px = 0;
        int py = 0;
        ASSERT_TRUE(ScreenOfWorld(probes[i].point, &px, &py));
        const Rgb seen = Pixel(px, py);
        if (Distance(seen, probes[i].wanted) > kFigureTolerance) {
            ADD_FAILURE() << probes[i].what << " at pixel " << px << ", " << py << ": " << seen << ", wanted "
                          << probes[i].wanted;
            KeepPicture(picture);
        }
        if (Distance(ground[i], probes[i].wanted) <= 3 * kFigureTolerance) {
            ADD_FAILURE() << "the ground there already shows " << ground[i] << ": the probe proves nothing";
            KeepPicture(picture);
        }
    }
}

}  // namespace
}  // namespace zorel::test
