// The land map's roads as a player sees them: the real stage on the OpenGL device with the demo
// archive (stage_gl_fixture.h), its objects read (which lays the roads out on the tiles and opens
// or closes them), the roads' first build handed to the drawing, the camera at zoom level 3 over
// the road from city 0 to the crossing of city 11. A probe on the road reads the demo road's dirt
// in the ribbon's colour; beside the road the ground shows. On a mismatch the picture is written
// next to the test's output and named.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "stage/core/stage.h"
#include "stage/terrain/terrain_grid.h"
#include "tests/stage/gl/stage_gl_fixture.h"

namespace zorel::test {
namespace {

using namespace stagegl;

// The demo road's dirt at the middle of the strip (tools/databuild/scenery_textures.cpp), its grain
// a few steps either way.
constexpr Rgb kRoadDirt{198, 166, 114};
// The ribbon's colour on plain land, on land whose cell is flagged dark, over water.
constexpr std::uint32_t kLandColour = 0xFFFFFFFFu;
constexpr std::uint32_t kDarkColour = 0xFF202020u;
constexpr std::uint32_t kWaterColour = 0xFFFF4010u;

// Cities 0 and 1 of the demo map (demo/stage/node.txt): the road between them runs straight
// through the road point midway.
constexpr std::uint32_t kFromCity = 0;
constexpr std::uint32_t kToCity = 1;

class RoadGlTest : public StageGlTest {
protected:
    [[nodiscard]] const char* Folder() const override { return "road_gl"; }

    // The dirt in the ribbon's colour, as the road shader gives it (texel times colour), at a
    // point of the road.
    [[nodiscard]] Rgb RoadColourAt(float wx, float wz) {
        const CStageDesc& desc = GetStage().desc;
        std::uint32_t colour = kLandColour;
        if (GetTerrainCellHeight(desc, wx, wz) > desc.GetTerrainHeightAt(wx, wz)) {
            colour = kWaterColour;
        } else {
            const auto cx = static_cast<std::uint32_t>((wx - desc.originX) / desc.cellWidth);
            const auto cz = static_cast<std::uint32_t>((wz - desc.originZ) / desc.cellDepth);
            const CTerrainCell* cell = desc.Cell(cx, cz);
            if (cell != nullptr && (cell->flags & 0x02) != 0) colour = kDarkColour;
        }
        const Rgb tint = RgbOf(colour);
        // Both are brought to linear light (the texture is read as sRGB; the colour's bytes are
        // taken as they are) and multiplied; the display encodes the result.
        const auto mix = [](int texel, int c) { return Encoded(Linear(texel) * (c / 255.0)); };
        return {mix(kRoadDirt.r, tint.r), mix(kRoadDirt.g, tint.g), mix(kRoadDirt.b, tint.b)};
    }
};

TEST_F(RoadGlTest, TheRoadBetweenTwoCitiesShowsItsDirtOnTheGround) {
    StartScenario(0);
    ASSERT_FALSE(HasFatalFailure());
    CStage& stage = GetStage();
    ASSERT_TRUE(stage.LoadObjects());
    stage.roadRender.InitialBuild();
    stage.roadRender.WaitForBuild();

    // Two fifths of the way along the road, and 1200 units to its side (the ribbon is 450 wide at
    // this level); the cities where the land's road graph puts them, in node units.
    float fromX = 0.0f, fromZ = 0.0f, toX = 0.0f, toZ = 0.0f;
    ASSERT_TRUE(NodeAt(kFromCity, &fromX, &fromZ));
    ASSERT_TRUE(NodeAt(kToCity, &toX, &toZ));
    const float x = fromX + (toX - fromX) * 0.4f;
    const float z = fromZ + (toZ - fromZ) * 0.4f;
    const float length = std::hypot(toX - fromX, toZ - fromZ);
    const float sideX = -(toZ - fromZ) / length * 1200.0f / kNodeUnit;
    const float sideZ = (toX - fromX) / length * 1200.0f / kNodeUnit;
    DrawFrameAt(3, x * kNodeUnit, z * kNodeUnit);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(stage.cameraCtrl.ZoomLevel(), 3);
    EXPECT_EQ(stage.roadRender.Level(), 3);
    EXPECT_TRUE(stage.roadRender.HasDrawMeshes()) << "the worker's build is shown";

    const std::string picture = "road_zoom3";
    int px = 0;
    int py = 0;
    ASSERT_TRUE(ScreenOf(x, z, &px, &py)) << "the road is off the screen";
    const Rgb wanted = RoadColourAt(x * kNodeUnit, z * kNodeUnit);
    const Rgb road = Pixel(px, py);
    if (Distance(road, wanted) > 18) {
        ADD_FAILURE() << "the road at pixel " << px << ", " << py << ": " << road << ", wanted " << wanted;
        KeepPicture(picture);
    }
    ASSERT_TRUE(ScreenOf(x + sideX, z + sideZ, &px, &py)) << "the ground beside the road is off the screen";
    const Rgb beside = Pixel(px, py);
    if (Distance(beside, wanted) <= 25) {
        ADD_FAILURE() << "beside the road at pixel " << px << ", " << py << ": " << beside << ", as the road";
        KeepPicture(picture);
    }
}

}  // namespace
}  // namespace zorel::test
