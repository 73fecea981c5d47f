// The water around the land map as a player sees it: the real stage on the OpenGL device with the
// demo archive (stage_gl_fixture.h), the camera over the map's eastern edge where the demo's sea
// reaches it. Where the land ends the outside water lies over the ground beyond the edge; on a
// mismatch the picture is written next to the test's output and named.
#include <gtest/gtest.h>

#include <string>

#include "stage/core/stage.h"
#include "stage/scenery/outside.h"
#include "stage/terrain/stage_desc.h"
#include "tests/stage/gl/stage_gl_fixture.h"

namespace zorel::test {
namespace {

using namespace stagegl;

// The demo's sea meets the map's eastern edge in its southern rows.
constexpr float kSeaEdgeZ = 12000.0f;

class OutsideGlTest : public StageGlTest {
protected:
    [[nodiscard]] const char* Folder() const override { return "outside_gl"; }
    void BeforeDraw() override {
        if (hideOutside_) GetStage().outside.enabled = 0;
    }

    // The pixels of world points at the outside water's height, drawn once with the outside area
    // and once without it.
    struct Seen {
        Rgb with;
        Rgb without;
    };
    void Look(int level, float x, float z, const float (*points)[2], int count, Seen* out, const std::string& picture) {
        const float h = OutsideWaterHeight(GetStage().desc);
        for (bool hide : {true, false}) {
            hideOutside_ = hide;
            DrawFrameAt(level, x, z);
            for (int i = 0; i < count; ++i) {
                const vhgl::S_VECTOR4 s =
                    GetMainView().WorldToScreen(vhgl::S_VECTOR4{points[i][0], h, points[i][1], 1.0f});
                const int px = static_cast<int>(s.x);
                const int py = static_cast<int>(s.y);
                if (s.w == 0.0f || px < 0 || py < 0 || px >= kWidth || py >= kHeight) {
                    ADD_FAILURE() << "point " << i << " is off the screen";
                    continue;
                }
                (hide ? out[i].without : out[i].with) = Pixel(px, py);
            }
            // The picture with the outside area is the one kept.
            if (!hide) lastPicture_ = picture;
        }
        hideOutside_ = false;
    }
    void Fail(const std::string& what) {
        ADD_FAILURE() << what;
        KeepPicture(lastPicture_);
    }

    bool hideOutside_ = false;
    std::string lastPicture_;
};

TEST_F(OutsideGlTest, TheWaterLiesBeyondTheEdgeWhereTheLandEndsAndGoesFarOut) {
    StartScenario(0);
    ASSERT_FALSE(HasFatalFailure());
    const CStageDesc& desc = GetStage().desc;
    const float edge = desc.originX + static_cast<float>(desc.cellsX) * desc.cellWidth;
    // Beyond the edge over the sea's mirror, and the map's own sea inside it.
    const float points[2][2] = {{edge + 6000.0f, kSeaEdgeZ}, {edge - 6000.0f, kSeaEdgeZ}};

    Seen near[2];
    Look(3, edge, kSeaEdgeZ, points, 2, near, "outside_near");
    ASSERT_FALSE(HasFailure());
    const Rgb water = near[0].with;
    // The water: a clear blue, unlike the ground it covers and unlike the sky's colour.
    if (!(water.b > water.r + 40 && water.b >= water.g)) Fail(testing::PrintToString(water) + " is no water's blue");
    if (Distance(water, near[0].without) < 12) {
        Fail("beyond the edge the water shows " + testing::PrintToString(water) + ", the ground alone " +
             testing::PrintToString(near[0].without));
    }
    if (Distance(water, RgbOf(kSkyArgb)) < 12) Fail("the sky shows through beyond the edge");
    // Inside the edge the map is left as it is.
    if (Distance(near[1].with, near[1].without) > 2) {
        Fail("inside the edge " + testing::PrintToString(near[1].with) + ", without the outside area " +
             testing::PrintToString(near[1].without));
    }

    // From the whole map's height the outside area is off: the picture is the same without it.
    kept_ = false;
    Seen far[1];
    Look(5, edge, kSeaEdgeZ, points, 1, far, "outside_far");
    EXPECT_FALSE(GetStage().outside.enabled);
    if (Distance(far[0].with, far[0].without) > 2) {
        Fail("far out the edge shows " + testing::PrintToString(far[0].with) + ", without the outside area " +
             testing::PrintToString(far[0].without));
    }
    GetStage().Release();
}

}  // namespace
}  // namespace zorel::test
