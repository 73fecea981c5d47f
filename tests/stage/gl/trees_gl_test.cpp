// The demo's open-field battle stage with its woods planted, drawn by the stage's own frame close
// up: the trees are the registry's nature objects, drawn many at once through their instance
// buffers under each tree's matrix and swayed by the wind through their crowns' nodes. A probe
// reads the trunk and the crown of the tree at the west edge of a wood, seen from the west at
// trunk height; on a mismatch the picture is written next to the test's output and named.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/scene/model_data.h"
#include "engine/system/matrix.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "stage/objects/model_resource.h"
#include "stage/objects/nature_model.h"
#include "tests/stage/gl/stage_gl_fixture.h"

namespace zorel::test {
namespace {

using namespace stagegl;

// The demo trees (tools/databuild/stage_models.cpp): a bark trunk bare up to 8 model units and
// crowns of leaves; nature kind 2 draws the broadleaf tree, the autumn tree and the cypress.
constexpr std::uint32_t kTreesBark = 0xFF5A3220u;
constexpr std::array<std::uint32_t, 3> kTreesCrowns = {0xFF3C8A32u, 0xFFC8702Au, 0xFF2E6E4Cu};
constexpr int kTreesNatureKind = 2;
constexpr float kTreesTrunkProbe = 3.0f;  // model units up the trunk
constexpr float kTreesCrownProbe = 20.0f;  // inside every first crown
// The field's battle stage (demo/stage/battle_field.txt) and its wood round cell (40, 40).
constexpr int kTreesFieldStage = 16;
constexpr float kTreesWoodX = 40 * 250.0f;
constexpr float kTreesWoodZ = 40 * 250.0f;
constexpr float kTreesWoodReach = 20 * 250.0f;
constexpr float kTreesDistance = 1500.0f;

// A point of a tree's model under its world matrix.
vhgl::S_VECTOR4 TreesWorld(const vhgl::S_MATRIX& m, float x, float y, float z) {
    return vhgl::Vec4Transform(vhgl::S_VECTOR4{x, y, z, 1.0f}, m);
}

// Whether a pixel shows a face of this colour lit by the model programs (between their ambient
// share and full light): the three channels in linear light scaled alike from the colour's.
bool TreesShows(Rgb got, std::uint32_t argb) {
    const Rgb c = RgbOf(argb);
    const double ratios[3] = {Linear(got.r) / (c.r / 255.0), Linear(got.g) / (c.g / 255.0), Linear(got.b) / (c.b / 255.0)};
    const auto [low, high] = std::minmax({ratios[0], ratios[1], ratios[2]});
    return low > 0.45 && high < 1.1 && high - low < 0.15 * high;
}

class TreesGlTest : public StageGlTest {
protected:
    [[nodiscard]] const char* Folder() const override { return "trees_gl"; }

    // The view from `eye` towards `target`, then the stage's frame drawn twice and shown.
    void DrawFrameFrom(const vhgl::S_VECTOR4& eye, const vhgl::S_VECTOR4& target) {
        CStage& stage = GetStage();
        CView& view = GetMainView();
        view.x = 0.0f;
        view.y = 0.0f;
        view.width = static_cast<float>(kWidth);
        view.height = static_cast<float>(kHeight);
        view.SetLookAt(eye, target, vhgl::S_VECTOR4{0.0f, 1.0f, 0.0f, 0.0f}, 0.0f, 0.6108652f, 20.0f, 400000.0f,
                       static_cast<float>(kWidth) / static_cast<float>(kHeight), 1.0f);
        view.UpdateMatrices();
        for (int frame = 0; frame < 2; ++frame) {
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

    [[nodiscard]] bool ScreenOf(const vhgl::S_VECTOR4& world, int* px, int* py) const {
        const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(world);
        *px = static_cast<int>(std::lround(s.x));
        *py = static_cast<int>(std::lround(s.y));
        return s.w != 0.0f && *px >= 0 && *py >= 0 && *px < kWidth && *py < kHeight;
    }
};

// Close to the west edge of the field's south-west wood, at trunk height: the edge tree's trunk
// shows its bark and its crown leaves; the trees were drawn through the instance buffers, and the
// wind turned the crowns' nodes while the trunk's stayed at rest.
TEST_F(TreesGlTest, ATreeAtTheEdgeOfAWoodShowsItsTrunkAndItsCrown) {
    StartScenario(1);
    ASSERT_FALSE(HasFatalFailure());
    CStage& stage = GetStage();
    ASSERT_TRUE(stage.LoadBattleStage(kTreesFieldStage));
    ASSERT_TRUE(stage.models.LoadBattleNatureModels(kTreesNatureKind));
    const std::string picture = "trees_field_edge";

    // The westmost tree of the wood.
    const CNatureModel* edge = nullptr;
    std::size_t inWood = 0;
    for (std::uint32_t i = 0; i < CNatureModelManager::kCapacity; ++i) {
        const CNatureModel& tree = stage.natureModels.Tree(i);
        if (tree.IsFree() || std::hypot(tree.position.x - kTreesWoodX, tree.position.z - kTreesWoodZ) > kTreesWoodReach) {
            continue;
        }
        ++inWood;
        if (edge == nullptr || tree.position.x < edge->position.x) edge = &tree;
    }
    ASSERT_NE(edge, nullptr) << "the wood was not planted";
    EXPECT_GT(inWood, 100u);
    const float trunkY = edge->position.y + kTreesTrunkProbe * edge->scale.y * 12.75f;
    const vhgl::S_VECTOR4 eye{edge->position.x - kTreesDistance, trunkY, edge->position.z, 1.0f};
    const vhgl::S_VECTOR4 target{edge->position.x, trunkY, edge->position.z, 1.0f};
    ModelDrawStats() = SModelDrawStats{};
    DrawFrameFrom(eye, target);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(edge->lodLevel, CNatureModel::kLevelNear);
    EXPECT_GT(ModelDrawStats().instances, 2u * 50u) << "the wood's trees drawn as copies, frame by frame";
    EXPECT_EQ(ModelDrawStats().unbound, 0u);

    int x = 0;
    int y = 0;
    ASSERT_TRUE(ScreenOf(TreesWorld(edge->matrix, 0.0f, kTreesTrunkProbe, 0.0f), &x, &y));
    const Rgb trunk = Pixel(x, y);
    if (!TreesShows(trunk, kTreesBark)) {
        ADD_FAILURE() << "the trunk at pixel " << x << ", " << y << ": " << trunk << ", not bark " << RgbOf(kTreesBark);
        KeepPicture(picture);
    }
    ASSERT_TRUE(ScreenOf(TreesWorld(edge->matrix, 0.0f, kTreesCrownProbe, 0.0f), &x, &y));
    const Rgb crown = Pixel(x, y);
    const bool leaves = std::any_of(kTreesCrowns.begin(), kTreesCrowns.end(),
                                    [crown](std::uint32_t leaf) { return TreesShows(crown, leaf); });
    if (!leaves) {
        ADD_FAILURE() << "the crown at pixel " << x << ", " << y << ": " << crown << ", no leaf colour";
        KeepPicture(picture);
    }

    // The sway: the trunk's node at rest, the first crown's turned about a level axis.
    int swayed = 0;
    for (const CStageModelObject& object : stage.models.natureObjects) {
        const vhgl::S_MATRIX* nodes = object.attach.first.nodeMatrices;
        if (object.attach.first.modelData == nullptr || nodes == nullptr) continue;
        EXPECT_FLOAT_EQ(nodes[0].m[1][1], 1.0f);
        EXPECT_FLOAT_EQ(nodes[0].m[1][0], 0.0f);
        if (std::hypot(nodes[1].m[1][0], nodes[1].m[1][2]) > 1e-4f) ++swayed;
        EXPECT_NEAR(nodes[1].m[1][1], 1.0f, 0.01f) << "a gentle sway";
    }
    EXPECT_EQ(swayed, 9) << "every nature object's crown sways";
    stage.Release();
}

}  // namespace
}  // namespace zorel::test
