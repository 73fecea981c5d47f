// The calm water as a player sees it: the demo map's north-east coast at zoom level 3, the real
// stage on the OpenGL device (stage_gl_fixture.h). Probes on the sea, in the block of the shore
// (its own mesh) and in the open sea beyond (the shared quad), read the water's colour; one on the
// beach beside it the sand's. On a mismatch the picture is written next to the test's output and
// named.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "stage/core/stage.h"
#include "stage/scenery/calm_water.h"
#include "tests/stage/gl/stage_gl_fixture.h"

namespace zorel::test {
namespace {

using namespace stagegl;

// The demo's sand (tools/databuild/ground_textures.cpp). The demo's calm water shows its
// reflection (the sky drawn into it) by the water's reflection weight over the dark water under
// it: the sea is a deep blue, whichever blue the sky has there.
constexpr Rgb kCalmSand{222, 204, 150};
constexpr std::uint8_t kCalmSandType = 2;
// The sea in the demo ground source: water at coarse level 3.
constexpr float kCalmSeaLevel = (3 + 0.075f) * 33.0f;
// The column of cells the probes look along, north from the beach: where the sea is wide and the
// coast's ground belongs to no force's place in the demo scenario, so that its sand is untinted.
constexpr std::uint32_t kCalmColumn = 1100;

// Water blue: blue well above red and green (no ground colour of the demo is).
bool IsCalmBlue(const Rgb& c) { return c.b > c.r + 40 && c.b > c.g + 25; }

class CalmWaterGlTest : public StageGlTest {
protected:
    [[nodiscard]] const char* Folder() const override { return "calm_water_gl"; }

    // One probe: the pixel where a point of the map at a height lands, near the colour wanted (or,
    // without one, water blue).
    void Probe(const char* what, float cellX, float cellZ, float height, const Rgb* wanted, int tolerance) {
        const vhgl::S_VECTOR4 s =
            GetMainView().WorldToScreen(vhgl::S_VECTOR4{cellX * 250.0f, height, cellZ * 250.0f, 1.0f});
        const int x = static_cast<int>(std::lround(s.x));
        const int y = static_cast<int>(std::lround(s.y));
        if (s.w == 0.0f || x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
            ADD_FAILURE() << what << " is off the screen";
            return;
        }
        const Rgb got = Pixel(x, y);
        if (wanted == nullptr ? !IsCalmBlue(got) : Distance(got, *wanted) > tolerance) {
            ADD_FAILURE() << what << " at pixel " << x << ", " << y << ": " << got << ", wanted "
                          << (wanted == nullptr ? Rgb{0, 0, 255} : *wanted);
            KeepPicture("calm_water_coast");
        }
    }
};

TEST_F(CalmWaterGlTest, TheSeaOffTheCoastShowsTheWaterAndTheBeachItsSand) {
    StartScenario(0);
    ASSERT_FALSE(HasFatalFailure());
    const CStageDesc& desc = GetStage().desc;
    // The beach along the column: its sand cells, from the last water north of it.
    std::uint32_t first = 0;
    while (first < 400 && desc.Cell(kCalmColumn, first)->textureType != kCalmSandType) ++first;
    ASSERT_LT(first, 400u) << "no beach along column " << kCalmColumn;
    std::uint32_t last = first;
    while (last < 400 && desc.Cell(kCalmColumn, last + 1)->textureType == kCalmSandType) ++last;
    const float beach = (static_cast<float>(first + last) * 0.5f + 0.5f);

    DrawFrameAt(3, kCalmColumn * 250.0f, static_cast<float>(first) * 250.0f);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(GetStage().cameraCtrl.ZoomLevel(), 3);

    // The shore's block has a mesh of its own, the open sea two blocks north the shared quad.
    const CCalmWater& water = GetStage().stageRender.calmWater;
    const std::uint32_t bx = kCalmColumn / 32;
    const std::uint32_t shoreRow = (first - 4) / 32;
    ASSERT_GE(shoreRow, 2u);
    const SCalmBlockMesh* shore = water.BlockMesh(bx, shoreRow);
    const SCalmBlockMesh* open = water.BlockMesh(bx, shoreRow - 2);
    ASSERT_NE(shore, nullptr);
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(shore->vertexStream != nullptr && !water.UsesSharedQuad(*shore)) << "the shore's own mesh";
    EXPECT_TRUE(open->vertexStream != nullptr && water.UsesSharedQuad(*open)) << "the open sea's shared quad";

    Probe("the sea off the beach", kCalmColumn + 0.5f, static_cast<float>(first) - 3.5f, kCalmSeaLevel, nullptr, 0);
    Probe("the open sea", kCalmColumn + 0.5f, static_cast<float>(shoreRow - 2) * 32.0f + 16.0f, kCalmSeaLevel, nullptr,
          0);
    Probe("the beach", kCalmColumn + 0.5f, beach,
          desc.GetTerrainHeightAt((kCalmColumn + 0.5f) * 250.0f, beach * 250.0f), &kCalmSand, 16);
    GetStage().Release();
}

}  // namespace
}  // namespace zorel::test
