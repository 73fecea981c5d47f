// The army figures as a player sees them at the nearest zoom: the real stage on the OpenGL device
// with the demo archive, the unit-figure system set up (its models read from the archive), a
// soldier of a unit and a force flag standing on the map, turned to the camera. Probes on the
// soldier's tabard and on the flag's cloth read the force's colour (lit by the models' fixed sun);
// the same pixels without the figures show something else. On a mismatch the picture is written
// next to the test's output and named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/provisional_unit_figure_models.h"
#include "battle/provisional_unit_figures.h"
#include "battle/figures/unit_model_system.h"
#include "battle/war_mode.h"
#include "data/force_color.h"
#include "platform/headless/gfx_headless.h"
#include "stage/core/stage.h"
#include "tests/stage/gl/stage_gl_fixture.h"

namespace zorel::test {
namespace {

using namespace stagegl;

constexpr float kTableLookX = 80000.0f * kNodeUnit;
constexpr float kTableLookZ = 75000.0f * kNodeUnit;
// The soldier stands left of the look point, the flag right of it.
constexpr float kTableSpacing = 260.0f;
constexpr int kTableTolerance = 14;
// The models' light on a face: 0.55 + 0.45 max(0, n . l).
constexpr float kTableLightLow = 0.55f;

class FigureTableGlTest : public StageGlTest {
protected:
    [[nodiscard]] const char* Folder() const override { return "figure_table_gl"; }

    void TearDown() override {
        ResetWarModeState();
        StageGlTest::TearDown();
    }

    void BeforeDraw() override { SubmitUnitFigures(); }

    [[nodiscard]] vhgl::S_VECTOR4 Ground(float dx) const {
        const float x = kTableLookX + dx;
        return {x, GetStage().desc.GetTerrainHeightAt(x, kTableLookZ), kTableLookZ, 1.0f};
    }

    // A point of a figure's model (x across, y up, z forward) where the figure stands turned by yaw.
    static vhgl::S_VECTOR4 OnFigure(const vhgl::S_VECTOR4& at, float yaw, float x, float y, float z) {
        const float s = std::sin(yaw);
        const float c = std::cos(yaw);
        return {at.x + x * c + z * s, at.y + y, at.z - x * s + z * c, 1.0f};
    }

    [[nodiscard]] bool ScreenOfWorld(const vhgl::S_VECTOR4& point, int* px, int* py) const {
        const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(point);
        *px = static_cast<int>(std::lround(s.x));
        *py = static_cast<int>(std::lround(s.y));
        return s.w != 0.0f && *px >= 0 && *py >= 0 && *px < kWidth && *py < kHeight;
    }

    // How far a pixel is from the force's colour under the nearest light the models give a face.
    static int FromForceColour(Rgb seen, const UiColor& force) {
        int best = 255;
        for (int step = 0; step <= 45; ++step) {
            const double light = kTableLightLow + 0.01 * step;
            const Rgb lit{Encoded(force.r / 255.0 * light), Encoded(force.g / 255.0 * light), Encoded(force.b / 255.0 * light)};
            best = std::min(best, Distance(seen, lit));
        }
        return best;
    }
};

TEST_F(FigureTableGlTest, ASoldierAndAForceFlagShowTheirForceColourWhereTheyStand) {
    StartScenario(0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(SetUpUnitModelSystem());
    const std::vector<int> loaded = LoadedUnitFigureModels();
    for (int model : {kFigureModelFootSoldier, kFigureModelForceFlag}) {
        EXPECT_NE(std::find(loaded.begin(), loaded.end(), model), loaded.end()) << "model " << model << " was not read";
    }
    // The first force in play.
    int force = -1;
    for (int i = 0; i < CForce::kCount && force < 0; ++i) {
        if (GetGameData().forces[static_cast<std::size_t>(i)].IsValid()) force = i;
    }
    ASSERT_GE(force, 0) << "the scenario has no force";
    const UiColor colour = GetForceColor(GetGameData().forces[static_cast<std::size_t>(force)].colorId, 255);

    // The first frame places the camera; the figures are then turned to face it.
    DrawFrameAt(0, kTableLookX, kTableLookZ);
    ASSERT_FALSE(HasFatalFailure());
    const vhgl::S_VECTOR4 eye = GetMainView().eye;
    const vhgl::S_VECTOR4 soldierAt = Ground(-kTableSpacing);
    const vhgl::S_VECTOR4 flagAt = Ground(kTableSpacing);
    const float soldierYaw = std::atan2(eye.x - soldierAt.x, eye.z - soldierAt.z);
    const float flagYaw = std::atan2(eye.x - flagAt.x, eye.z - flagAt.z);

    struct Probe {
        const char* what;
        vhgl::S_VECTOR4 point;
    };
    // The tabard's front (demo/models/unit_figures.txt: 110-190 high, its face at z 17) and the
    // flag's cloth (x 5-155, 394-504 high, its face at z 3).
    const Probe probes[] = {
        {"the soldier's tabard", OnFigure(soldierAt, soldierYaw, 0.0f, 150.0f, 17.0f)},
        {"the flag's cloth", OnFigure(flagAt, flagYaw, 80.0f, 449.0f, 3.0f)},
    };
    Rgb bare[2];
    for (int i = 0; i < 2; ++i) {
        int px = 0;
        int py = 0;
        ASSERT_TRUE(ScreenOfWorld(probes[i].point, &px, &py)) << probes[i].what << " is off the screen";
        bare[i] = Pixel(px, py);
    }

    // The same frame again without figures, for what the figures add to the device's draws.
    const auto stats = [this] { return platform::gfx::headless::GetStats(device_->GetPlatformDevice()); };
    const platform::gfx::headless::Stats beforeBare = stats();
    DrawFrameAt(0, kTableLookX, kTableLookZ);
    ASSERT_FALSE(HasFatalFailure());
    const platform::gfx::headless::Stats bareFrame = stats();

    const int soldier = CreateSoldierFigure(soldierAt, -1, soldierYaw);
    const int flag = CreateForceFlagFigure(flagAt, flagYaw);
    ASSERT_GE(soldier, 0);
    ASSERT_GE(flag, 0);
    SetFigureForce(soldier, force, soldierYaw, 0);
    SetFigureForce(flag, force, flagYaw, 0);
    DrawFrameAt(0, kTableLookX, kTableLookZ);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(SubmittedUnitFigureCopies(), 4u) << "two parts of each figure";
    // Each box of a figure is one draw of its own twelve triangles: an instanced draw takes its
    // index buffer whole, so a box that shared one would draw every box of its part.
    const platform::gfx::headless::Stats withFigures = stats();
    const std::uint64_t boxDraws = (withFigures.draws - bareFrame.draws) - (bareFrame.draws - beforeBare.draws);
    const std::uint64_t boxTriangles =
        (withFigures.primitives - bareFrame.primitives) - (bareFrame.primitives - beforeBare.primitives);
    EXPECT_GT(boxDraws, 0u);
    EXPECT_EQ(boxTriangles, 12 * boxDraws) << boxDraws << " draws of the figures' boxes";

    const std::string picture = "unit_figures_zoom0";
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(probes[i].what);
        int px = 0;
        int py = 0;
        ASSERT_TRUE(ScreenOfWorld(probes[i].point, &px, &py));
        const Rgb seen = Pixel(px, py);
        if (FromForceColour(seen, colour) > kTableTolerance) {
            ADD_FAILURE() << probes[i].what << " at pixel " << px << ", " << py << ": " << seen << ", wanted the force's colour ("
                          << int{colour.r} << ", " << int{colour.g} << ", " << int{colour.b} << " linear) lit";
            KeepPicture(picture);
        }
        if (FromForceColour(bare[i], colour) <= 3 * kTableTolerance) {
            ADD_FAILURE() << "the map there already shows " << bare[i] << ": the probe proves nothing";
            KeepPicture(picture);
        }
    }
}

}  // namespace
}  // namespace zorel::test
