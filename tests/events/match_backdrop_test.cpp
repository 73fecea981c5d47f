// The backdrop of a match: its pack's table read with its faults, and the demo's arena read,
// posed at the scene's origin with the sky turning, and let go again.
#include "events/match/match_backdrop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "events/match/match_camera.h"
#include "render/view_set.h"
#include "tests/battle/figure_demo_fixture.h"

namespace zorel::test {
namespace {

std::string BackdropTable(std::vector<std::uint32_t> words) {
    std::string bytes;
    for (const std::uint32_t w : words)
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(w >> (8 * i)));
    return bytes;
}

TEST(MatchBackdropPackTest, TheTableNamesOneOrTwoItemsWithinThePack) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> words;
        std::uint32_t extra;
        std::size_t items;
    };
    const Case kCases[] = {
        {"one item", {1, 20, 4, 0, 0}, 4, 1},
        {"two items", {2, 20, 4, 24, 2}, 6, 2},
        {"no item", {0, 20, 4, 0, 0}, 4, 0},
        {"three items", {3, 20, 4, 24, 2}, 6, 0},
        {"an item past the end", {2, 20, 4, 24, 9}, 6, 0},
        {"an empty item", {1, 20, 0, 0, 0}, 4, 0},
        {"a table cut short", {1, 20, 4}, 0, 0},
    };
    for (const Case& c : kCases) {
        const std::string pack = BackdropTable(c.words) + std::string(c.extra, 'x');
        std::vector<SMatchBackdropItem> items;
        const bool read = ReadMatchBackdropPack(pack.data(), static_cast<std::uint32_t>(pack.size()), &items);
        EXPECT_EQ(read, c.items != 0) << c.what;
        EXPECT_EQ(items.size(), c.items) << c.what;
    }
}

class MatchBackdropDemoTest : public FigureDemoFixture {
protected:
    // The load binds the models in the view set's scene, which it makes on first use.
    void TearDown() override {
        ResetPlayRender();
        FigureDemoFixture::TearDown();
    }
};

TEST_F(MatchBackdropDemoTest, TheDemosArenaStandsAtTheOriginUnderATurningSky) {
    SMatchBackdrop backdrop;
    ASSERT_TRUE(backdrop.Load(kDuelBackdropModelEntry, kDuelBackdropTextureEntry));
    ASSERT_TRUE(backdrop.HasMainModel());
    ASSERT_TRUE(backdrop.HasSecondModel());
    EXPECT_NE(backdrop.mainModel.textureContext, nullptr);
    backdrop.Update();
    ASSERT_NE(backdrop.mainModel.attach.first.nodeMatrices, nullptr);
    ASSERT_NE(backdrop.secondModel.attach.first.nodeMatrices, nullptr);
    EXPECT_GT(backdrop.workUsed, 0u);
    EXPECT_FLOAT_EQ(backdrop.mainWorld.m[3][0], kMatchSceneOrigin[0]);
    EXPECT_FLOAT_EQ(backdrop.mainWorld.m[3][2], kMatchSceneOrigin[2]);
    EXPECT_FLOAT_EQ(backdrop.turn, SMatchBackdrop::kTurnPerFrame);
    // The sky goes round once in about 18000 frames and starts again.
    const std::uint32_t used = backdrop.workUsed;
    for (int n = 0; n < 18001; ++n) backdrop.Update();
    EXPECT_EQ(backdrop.workUsed, used) << "the work buffer is taken anew each frame";
    EXPECT_GE(backdrop.turn, 0.0f);
    EXPECT_LT(backdrop.turn, 0.01f);
    // The set read again (the next match held in the same hall) starts under an unturned sky.
    ASSERT_GT(backdrop.turn, 0.0f);
    ASSERT_TRUE(backdrop.Load(kDuelBackdropModelEntry, kDuelBackdropTextureEntry));
    EXPECT_EQ(backdrop.turn, 0.0f);
    backdrop.Release();
    EXPECT_FALSE(backdrop.HasMainModel());
    EXPECT_EQ(backdrop.mainModel.attach.first.modelData, nullptr);
    EXPECT_EQ(backdrop.textures2, nullptr);
    // Without its entries there is nothing to draw, and the updates do nothing.
    EXPECT_FALSE(backdrop.Load(9990, 9991));
    backdrop.Update();
    EXPECT_EQ(backdrop.workUsed, 0u);
}

}  // namespace
}  // namespace zorel::test
