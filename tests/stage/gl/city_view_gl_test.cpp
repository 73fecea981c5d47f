// A city close up as the city view shows it: the camera 1300 units from a demo city of the object
// file, turned 36 degrees and pitched 20 degrees, the city view set to that city with walkers on
// street lanes laid out inside its walls, and the stage's frame drawn. A probe reads the city
// wall that faces the camera at fixed points and compares them with the lit colour of the demo
// walls; on a mismatch the picture is written next to the test's output and named. The walkers
// stand in the figure table; they are drawn once the army figures are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "battle/figures/unit_model_manager.h"
#include "data/game.h"
#include "engine/system/matrix.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/objects/city_object.h"
#include "stage/objects/stage_model_object.h"
#include "stage/scenery/city_view.h"
#include "tests/stage/gl/stage_gl_fixture.h"

namespace zorel::test {
namespace {

using namespace stagegl;

constexpr int kCityViewGlCity = 0;
constexpr double kCityViewGlDistance = 1300.0;
constexpr double kCityViewGlYaw = 36.0 * 3.14159265358979 / 180.0;
constexpr double kCityViewGlPitch = 20.0 * 3.14159265358979 / 180.0;
// The demo city walls (tools/databuild/stage_models.cpp): wall runs round a square of 1200
// units, 90 high and 40 deep, of stone.
constexpr std::uint32_t kCityViewGlStone = 0xFFB8B0A0u;
constexpr float kCityViewGlWallHalf = 600.0f;
constexpr float kCityViewGlWallDepth = 40.0f;
constexpr float kCityViewGlWallHeight = 90.0f;
// The demo model programs' sun and ambient share (demo/shaders/stage_model*.vert).
constexpr float kCityViewGlToSun[3] = {0.45f, 0.8f, -0.4f};
constexpr float kCityViewGlAmbient = 0.55f;

struct CityViewGlVec {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

CityViewGlVec CityViewGlTransform(const vhgl::S_MATRIX& m, CityViewGlVec p, float w) {
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + w * m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + w * m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + w * m.m[3][2]};
}

CityViewGlVec CityViewGlNormalised(CityViewGlVec v) {
    const float n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return n > 0.0f ? CityViewGlVec{v.x / n, v.y / n, v.z / n} : v;
}

float CityViewGlDot(CityViewGlVec a, CityViewGlVec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A face colour lit by the model programs and scaled by the part's colour, on the sRGB display.
Rgb CityViewGlLit(std::uint32_t argb, CityViewGlVec normal, float scale) {
    const CityViewGlVec sun = CityViewGlNormalised({kCityViewGlToSun[0], kCityViewGlToSun[1], kCityViewGlToSun[2]});
    const double light = (kCityViewGlAmbient + (1.0 - kCityViewGlAmbient) * std::max(0.0f, CityViewGlDot(normal, sun))) * scale;
    const Rgb c = RgbOf(argb);
    return {Encoded(c.r / 255.0 * light), Encoded(c.g / 255.0 * light), Encoded(c.b / 255.0 * light)};
}

class CityViewGlTest : public StageGlTest {
protected:
    [[nodiscard]] const char* Folder() const override { return "city_view_gl"; }

    void TearDown() override {
        if (figures::CUnitModelManager* manager = figures::GetUnitModelManager()) manager->ReleaseFigurePool();
        figures::DestroyUnitModelManager();
        StageGlTest::TearDown();
    }

    // Fifteen lanes across the town inside the walls, 40 units apart, at the city's ground.
    static void LayLanes(CCityObject& city) {
        const vhgl::S_MATRIX& m = city.GetMatrix(0);
        for (int j = 0; j < CCityView::kLanes; ++j) {
            const float z = -280.0f + 40.0f * static_cast<float>(j);
            const CityViewGlVec a = CityViewGlTransform(m, {-400.0f, 0.0f, z}, 1.0f);
            const CityViewGlVec b = CityViewGlTransform(m, {400.0f, 0.0f, z}, 1.0f);
            vhgl::S_MATRIX wa = vhgl::MatrixIdentity();
            vhgl::S_MATRIX wb = vhgl::MatrixIdentity();
            wa.m[3][0] = a.x;
            wa.m[3][1] = a.y;
            wa.m[3][2] = a.z;
            wb.m[3][0] = b.x;
            wb.m[3][1] = b.y;
            wb.m[3][2] = b.z;
            city.matrices[static_cast<std::size_t>(CCityView::kFirstWaypoint + 2 * j)] = wa;
            city.matrices[static_cast<std::size_t>(CCityView::kFirstWaypoint + 2 * j + 1)] = wb;
        }
    }

    // The close-up camera on the city, then the stage's frames.
    void DrawCloseUp(const CCityObject& city, int frames) {
        CStage& stage = GetStage();
        CView& view = GetMainView();
        view.x = 0.0f;
        view.y = 0.0f;
        view.width = static_cast<float>(kWidth);
        view.height = static_cast<float>(kHeight);
        view.SetAspect(static_cast<float>(kWidth) / static_cast<float>(kHeight));
        const vhgl::S_MATRIX& m = city.GetMatrix(0);
        stage.cameraCtrl.MoveToNow(vhgl::S_VECTOR4{m.m[3][0], m.m[3][1], m.m[3][2], 1.0f}, kCityViewGlDistance, kCityViewGlYaw);
        stage.cameraCtrl.SetPitch(kCityViewGlPitch);
        stage.cameraCtrl.closeUp = true;
        (void)stage.cameraCtrl.Update(view);
        view.UpdateMatrices();
        for (int frame = 0; frame < frames; ++frame) {
            stage.Update();
            HandOverFrame();
            ASSERT_TRUE(device_->BeginScene(gfx::kClearTarget * 8 + vhgl::kClearDepth, Abgr(kSkyArgb), 1.0f, 0));
            EXPECT_TRUE(stage.Draw());
            device_->FlushPrimitiveBatch();
            device_->EndScene();
            EndFrameRead();
            device_->Present(nullptr);
        }
    }
};

TEST_F(CityViewGlTest, ACityCloseUpWithItsWalkersShowsItsWalls) {
    CStage::ResetForTests();
    ResetGameData();
    StartScenario(1);
    ASSERT_FALSE(HasFatalFailure());
    CStage& stage = GetStage();
    ASSERT_TRUE(stage.LoadObjects());
    ASSERT_TRUE(figures::CreateUnitModelManager(GetGameHeap()));
    ASSERT_TRUE(figures::GetUnitModelManager()->InitFigurePool(GetGameHeap()));
    CCityObject& city = stage.cityObjects.pool[kCityViewGlCity];
    ASSERT_NE(city.flags & CArtificialObject::kInUse, 0u);
    LayLanes(city);

    stage.cityView.SetCity(kCityViewGlCity);
    ASSERT_EQ(stage.cityView.cityObject, &city);
    ASSERT_NE(stage.cityView.walkersEnabled, 0) << "the demo's graphics quality shows walkers";
    DrawCloseUp(city, 2);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(stage.cameraCtrl.ZoomLevel(), 0);

    // One walker on each lane from the first frame, in the unit-figure manager.
    int walkers = 0;
    for (int count : stage.cityView.laneCounts) walkers += count;
    EXPECT_EQ(walkers, CCityView::kLanes);
    EXPECT_EQ(figures::GetUnitModelManager()->FigureCount(), walkers);

    // The wall run that faces the camera best, probed on its outer face half way up, clear of
    // the corner towers.
    ASSERT_NE(city.flags & CArtificialObject::kToDraw, 0u) << "the city is in the draw list";
    const CStageModelObject* walls = city.GetPartModel(0);
    ASSERT_NE(walls, nullptr);
    const float scale = walls->colorScale[0];
    const vhgl::S_MATRIX& m = city.GetMatrix(0);
    const CView& view = GetMainView();
    const CityViewGlVec eye{view.eye.x, view.eye.y, view.eye.z};
    const CityViewGlVec outward[4] = {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}};
    float best = -1.0f;
    CityViewGlVec side{};
    for (const CityViewGlVec& n : outward) {
        const CityViewGlVec normal = CityViewGlNormalised(CityViewGlTransform(m, n, 0.0f));
        const CityViewGlVec at = CityViewGlTransform(m, {n.x * kCityViewGlWallHalf, 0.0f, n.z * kCityViewGlWallHalf}, 1.0f);
        const float facing = CityViewGlDot(normal, CityViewGlNormalised({eye.x - at.x, eye.y - at.y, eye.z - at.z}));
        if (facing > best) {
            best = facing;
            side = n;
        }
    }
    const CityViewGlVec along{side.z, 0.0f, side.x};
    const CityViewGlVec normal = CityViewGlNormalised(CityViewGlTransform(m, side, 0.0f));
    const Rgb wanted = CityViewGlLit(kCityViewGlStone, normal, scale);
    const std::string picture = "city_view_close_up";
    for (const float offset : {-150.0f, 0.0f, 150.0f}) {
        const float out = kCityViewGlWallHalf + kCityViewGlWallDepth * 0.5f;
        const CityViewGlVec point{side.x * out + along.x * offset, kCityViewGlWallHeight * 0.5f, side.z * out + along.z * offset};
        const CityViewGlVec world = CityViewGlTransform(m, point, 1.0f);
        const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(vhgl::S_VECTOR4{world.x, world.y, world.z, 1.0f});
        const int x = static_cast<int>(std::lround(s.x));
        const int y = static_cast<int>(std::lround(s.y));
        if (s.w == 0.0f || x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
            ADD_FAILURE() << "the wall at " << offset << " is off the screen";
            continue;
        }
        const Rgb got = Pixel(x, y);
        if (Distance(got, wanted) > 6) {
            ADD_FAILURE() << "the wall at " << offset << ", pixel " << x << ", " << y << ": " << got << ", wanted " << wanted;
            KeepPicture(picture);
        }
    }

    // Leaving the city: two frames later the walkers are gone.
    stage.cityView.SetCity(CCityView::kNoCity);
    DrawCloseUp(city, 2);
    EXPECT_EQ(figures::GetUnitModelManager()->FigureCount(), 0);
    stage.Release();
}

}  // namespace
}  // namespace zorel::test
