// The grass as a player sees it: the demo's open field battle stage read by the stage's own
// loader, its grass map built as the switch to the battle builds it, the camera low over a grassy
// tile, the real stage on the OpenGL device (stage_gl_fixture.h). The frame is drawn with the
// grass and without it; the pixels the grass changes are its blades, in the greens of the demo's
// blade atlas. On a mismatch the picture with the grass is written next to the test's output and
// named.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/nature/grass_scene.h"
#include "engine/scene/model_attachment.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "stage/scenery/grass_render.h"
#include "stage/terrain/stage_desc.h"
#include "tests/stage/gl/stage_gl_fixture.h"

namespace zorel::test {
namespace {

using namespace stagegl;

// The open field (entry 335).
constexpr int kGrassFieldStage = 16;
// A blade's colour: one of the atlas's greens, lit and tinted: green well above red and blue.
bool IsBladeGreen(const Rgb& c) { return c.g > c.r + 15 && c.g > c.b + 15; }

class GrassGlTest : public StageGlTest {
protected:
    [[nodiscard]] const char* Folder() const override { return "grass_gl"; }

    // The camera 160 units over the middle of a tile, looking north and down at the ground 700
    // units ahead; the stage's frame drawn and shown; every fourth pixel of every fourth row read
    // back, row by row.
    std::vector<Rgb> DrawFrameOver(float x, float z) {
        CStage& stage = GetStage();
        CView& view = GetMainView();
        view.x = 0.0f;
        view.y = 0.0f;
        view.width = static_cast<float>(kWidth);
        view.height = static_cast<float>(kHeight);
        const float ground = GetTerrainHeightAt(x, z);
        view.SetLookAt(vhgl::S_VECTOR4{x, ground + 160.0f, z, 1.0f},
                       vhgl::S_VECTOR4{x, GetTerrainHeightAt(x, z + 700.0f), z + 700.0f, 1.0f}, *vhgl::GetUpVector(),
                       0.0f, 0.9f, 10.0f, 100000.0f, static_cast<float>(kWidth) / static_cast<float>(kHeight), 1.0f);
        view.UpdateMatrices();
        stage.rebuildPending = 1;
        for (int frame = 0; frame < 2; ++frame) {
            stage.Update();
            HandOverFrame();
            EXPECT_TRUE(device_->BeginScene(gfx::kClearTarget * 8 + vhgl::kClearDepth, Abgr(kSkyArgb), 1.0f, 0));
            EXPECT_TRUE(stage.Draw());
            device_->FlushPrimitiveBatch();
            device_->EndScene();
            EndFrameRead();
            device_->Present(nullptr);
        }
        std::vector<Rgb> pixels;
        for (int y = 0; y < kHeight; y += 4) {
            for (int px = 0; px < kWidth; px += 4) pixels.push_back(Pixel(px, y));
        }
        return pixels;
    }
};

TEST_F(GrassGlTest, TheOpenFieldShowsGreenBladesOverTheGround) {
    StartScenario(1);
    ASSERT_FALSE(HasFatalFailure());
    CStage& stage = GetStage();
    ASSERT_TRUE(stage.LoadBattleStage(kGrassFieldStage));
    CGrassRender& grass = stage.grass;
    grass.BuildGrassMap();
    grass.ResetScene();
    ASSERT_NE(grass.scene, nullptr);
    ASSERT_GT(grass.grassTileCount, 0u) << "the field's open ground is grass";

    // The densest grass of the field's first rows, away from its edge.
    std::uint32_t row = 0;
    std::uint32_t column = 0;
    bool found = false;
    for (std::uint32_t r = 8; r < 40 && !found; ++r) {
        for (std::uint32_t c = 30; c < 100 && !found; ++c) {
            bool all = true;
            for (std::uint32_t k = 0; k < 3 && all; ++k) {
                all = grass.scene->GetCellKind(r + k, c) == grass.resourceIds[0];
            }
            if (all) {
                row = r;
                column = c;
                found = true;
            }
        }
    }
    ASSERT_TRUE(found) << "no grassy tiles north of each other";
    const float x = (static_cast<float>(column) + 0.5f) * 500.0f;
    const float z = (static_cast<float>(row) + 0.5f) * 500.0f;

    const std::vector<Rgb> with = DrawFrameOver(x, z);
    ASSERT_GT(grass.scene->BlockCount(), 0u);
    // The same frame with no tile of grass.
    const std::uint32_t tiles = grass.grassTileCount;
    grass.grassTileCount = 0;
    const std::vector<Rgb> without = DrawFrameOver(x, z);
    grass.grassTileCount = tiles;
    ASSERT_EQ(with.size(), without.size());

    // Over the lower half the blades stand in front of the ground; the sky over the horizon keeps
    // its colours.
    constexpr int kSampledColumns = kWidth / 4;
    std::size_t lower = 0;
    std::size_t changed = 0;
    std::size_t green = 0;
    std::size_t skyChanged = 0;
    for (std::size_t i = 0; i < with.size(); ++i) {
        const int y = static_cast<int>(i) / kSampledColumns * 4;
        const bool differs = Distance(with[i], without[i]) > 8;
        if (y < kHeight / 5) {
            skyChanged += differs ? 1 : 0;
        } else if (y >= kHeight / 2) {
            ++lower;
            changed += differs ? 1 : 0;
            green += differs && IsBladeGreen(with[i]) ? 1 : 0;
        }
    }
    const bool enough = changed > lower / 2;
    const bool blades = green * 10 >= changed * 9;
    EXPECT_TRUE(enough) << changed << " of " << lower << " sampled pixels of the lower half changed by the grass";
    EXPECT_TRUE(blades) << green << " of the " << changed << " changed pixels are blade green";
    EXPECT_EQ(skyChanged, 0u) << "sampled pixels of the sky changed by the grass";
    if (!enough || !blades || skyChanged != 0) {
        (void)DrawFrameOver(x, z);
        KeepPicture("grass_open_field");
    }
}

}  // namespace
}  // namespace zorel::test
