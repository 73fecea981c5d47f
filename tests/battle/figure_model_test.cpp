// The model component's rules: weapons and the nodes they hang on, which tints draw and which
// are handed on, the node scale records a figure's hierarchy is computed with, each display
// buffer's own, and the bounding box round a figure its shadow is measured by.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "battle/figures/figure_math.h"
#include "battle/figures/figure_model.h"
#include "engine/system/matrix.h"
#include "tests/battle/figure_fixture.h"

namespace zorel::test {
namespace {

class FigureModelTest : public FigureFixture {};

TEST_F(FigureModelTest, WeaponCodesChooseTheirModelAndNode) {
    struct Case {
        int weapon;
        int model;
    };
    const Case cases[] = {{0, 41}, {4, 45}, {10, 51}, {11, 45}, {12, 41}, {13, 50}, {14, -1}, {-1, -1}};
    for (const Case& c : cases) EXPECT_EQ(FigureWeaponModel(c.weapon), c.model) << c.weapon;
    EXPECT_EQ(FigureWeaponModel(11), FigureWeaponModel(4)) << "spear and cavalry troops carry weapon 4's model";
    EXPECT_EQ(FigureWeaponNode(39, 3), 67);
    EXPECT_EQ(FigureWeaponNode(38, 9), 21);
    EXPECT_EQ(FigureWeaponNode(38, 13), 21);
    EXPECT_EQ(FigureWeaponNode(38, 4), 22);
}

TEST_F(FigureModelTest, AlmostInvisibleTintsAreNotDrawnAndAnOpaqueOneIsNotHandedOn) {
    struct Case {
        float alpha;
        bool drawn;
        bool colour;
    };
    const Case cases[] = {{0.0f, false, true},   {0.01f, false, true}, {0.02f, true, true},
                          {0.5f, true, true},    {1.0f, true, false},  {1.00001f, true, false},
                          {0.99997f, true, true}};
    for (const Case& c : cases) {
        const vhgl::S_VECTOR4 tint{1.0f, 1.0f, 1.0f, c.alpha};
        EXPECT_EQ(IsFigureTintDrawn(tint), c.drawn) << c.alpha;
        EXPECT_EQ(FigureTintNeedsColour(tint), c.colour) << c.alpha;
    }
}

TEST_F(FigureModelTest, EveryMapPieceKeepsItsOwnScaleRecordInEachBuffer) {
    // More pieces than a shared ring of 24 records could keep apart.
    constexpr int kPieces = 30;
    std::vector<const float*> records;
    for (int i = 0; i < kPieces; ++i) {
        CUnitDataBase* piece = Make(9, i);
        ASSERT_NE(piece, nullptr);
        piece->GetStatusComponent()->SetPieceScale(1.0f + 0.1f * static_cast<float>(i));
        records.push_back(figures::FigureNodeParams(*piece, 0, 1.0f));
    }
    // The next buffer's records are written while the workers still read buffer 0's.
    for (int i = 0; i < kPieces; ++i) {
        manager_->GetFigure(i)->GetStatusComponent()->SetPieceScale(9.0f);
        const float* next = figures::FigureNodeParams(*manager_->GetFigure(i), 1, 1.0f);
        EXPECT_FLOAT_EQ(next[0], 9.0f);
    }
    for (int i = 0; i < kPieces; ++i) {
        const float scale = 1.0f + 0.1f * static_cast<float>(i);
        EXPECT_FLOAT_EQ(records[static_cast<std::size_t>(i)][0], scale) << "piece " << i;
        EXPECT_FLOAT_EQ(records[static_cast<std::size_t>(i)][6], scale) << "piece " << i << ", second node";
        EXPECT_FLOAT_EQ(records[static_cast<std::size_t>(i)][7], 1.0f);
    }
}

TEST_F(FigureModelTest, ALargeFlagsZoomRecordLeavesTheSharedRowAndOtherBuffersAlone) {
    CUnitDataBase* flag = Make(7, 0);
    ASSERT_NE(flag, nullptr);
    flag->GetStatusComponent()->paramIndex = 7;
    const float row7 = manager_->GetNodeParams(7)[5][0];
    const float* first = figures::FigureNodeParams(*flag, 0, 2.0f);
    const float* second = figures::FigureNodeParams(*flag, 1, 3.0f);
    EXPECT_NE(first, second);
    EXPECT_FLOAT_EQ(first[4 * 5], 2.0f);
    EXPECT_FLOAT_EQ(second[4 * 5], 3.0f);
    EXPECT_FLOAT_EQ(manager_->GetNodeParams(7)[5][0], row7) << "the class's row is not rewritten";
    // Another class reads its row as it stands.
    CUnitDataBase* soldier = Make(0, 1);
    soldier->GetStatusComponent()->paramIndex = 3;
    EXPECT_EQ(figures::FigureNodeParams(*soldier, 2, 5.0f), manager_->GetNodeParams(3)[0].data());
}

// The box lies along the figure however it is turned, from the nodes it has this frame (none
// below its feet), widened by its class's value (at most 1) x 1.75, twice upwards; its middle is
// placed by the figure's matrix.
// An attached figure is placed where the top of its chain stands, however deep it hangs: the
// rider on the horse and the weapon on the rider both take the horse's world matrix.
TEST_F(FigureModelTest, AnAttachedFigureTakesTheWorldMatrixOfTheTopOfItsChain) {
    CUnitDataBase* horse = Make(0, 0);
    CUnitDataBase* rider = Make(0, 1);
    CUnitDataBase* weapon = Make(0, 2);
    ASSERT_NE(horse, nullptr);
    ASSERT_NE(rider, nullptr);
    ASSERT_NE(weapon, nullptr);
    CUnitMdModelBase& top = *horse->GetModelComponent();
    CUnitMdModelBase& middle = *rider->GetModelComponent();
    CUnitMdModelBase& bottom = *weapon->GetModelComponent();
    top.worldMatrix = AnglesToMatrix(vhgl::S_VECTOR4{0.0f, 0.4f, 0.0f, 0.0f}, vhgl::S_VECTOR4{100.0f, 0.0f, 200.0f, 1.0f});
    middle.worldMatrix = AnglesToMatrix(vhgl::S_VECTOR4{0.0f, 1.0f, 0.0f, 0.0f}, vhgl::S_VECTOR4{300.0f, 0.0f, 0.0f, 1.0f});
    bottom.worldMatrix = vhgl::MatrixIdentity();
    middle.parent = &top;
    bottom.parent = &middle;
    for (const CUnitMdModelBase* model : {&top, &middle, &bottom}) EXPECT_EQ(&model->GetWorldMatrix(), &top.worldMatrix);
    bottom.parent = nullptr;
    EXPECT_EQ(&bottom.GetWorldMatrix(), &bottom.worldMatrix) << "a free figure stands where it is";
    middle.parent = nullptr;
}

TEST_F(FigureModelTest, TheBoundingBoxFollowsTheNodesAlongTheFigureAndIsWidenedByItsClass) {
    struct Case {
        int paramIndex;
        float f;
    };
    // Class 0 is worth 0.5; class 3's 100 counts as 1.
    for (const Case c : {Case{0, 0.875f}, Case{3, 1.75f}}) {
        SCOPED_TRACE(c.paramIndex);
        CUnitDataBase* figure = Make(0, 0);
        ASSERT_NE(figure, nullptr);
        figure->GetStatusComponent()->paramIndex = c.paramIndex;
        CUnitMdModelBase& model = *figure->GetModelComponent();
        const vhgl::S_VECTOR4 at{1000.0f, 50.0f, -400.0f, 1.0f};
        model.worldMatrix = AnglesToMatrix(vhgl::S_VECTOR4{0.0f, 1.2f, 0.0f, 0.0f}, at);
        // Nodes along the figure's own axes: one under its feet, the head high and aside.
        const std::array<vhgl::S_VECTOR4, 3> local = {vhgl::S_VECTOR4{0.0f, -10.0f, 0.0f, 1.0f},
                                                      vhgl::S_VECTOR4{30.0f, 150.0f, -5.0f, 1.0f},
                                                      vhgl::S_VECTOR4{-10.0f, 60.0f, 20.0f, 1.0f}};
        std::array<vhgl::S_MATRIX, 3> nodes{};
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            nodes[n] = vhgl::MatrixIdentity();
            const vhgl::S_VECTOR4 w = vhgl::Vec4Transform(local[n], model.worldMatrix);
            nodes[n].m[3][0] = w.x;
            nodes[n].m[3][1] = w.y;
            nodes[n].m[3][2] = w.z;
        }
        model.nodeMatrices = nodes.data();
        model.nodeCount = static_cast<int>(nodes.size());
        model.modelFlags |= kModelHasBody | kModelNodesValid;
        model.UpdateBounds();
        const std::array<vhgl::S_VECTOR4, 2>& box = model.GetBounds();
        EXPECT_NEAR(box[0].x, -10.0f * c.f, 1e-3f);
        EXPECT_NEAR(box[0].y, 0.0f, 1e-3f) << "nothing below the feet";
        EXPECT_NEAR(box[0].z, -5.0f * c.f, 1e-3f);
        EXPECT_NEAR(box[1].x, 30.0f * c.f, 1e-3f);
        EXPECT_NEAR(box[1].y, 150.0f * c.f * c.f, 1e-2f);
        EXPECT_NEAR(box[1].z, 20.0f * c.f, 1e-3f);
        const vhgl::S_VECTOR4 middle{0.5f * (box[0].x + box[1].x), 0.5f * (box[0].y + box[1].y),
                                     0.5f * (box[0].z + box[1].z), 1.0f};
        const vhgl::S_VECTOR4 expected = vhgl::Vec4Transform(middle, model.worldMatrix);
        const vhgl::S_MATRIX placed = model.BoundsBoxMatrix();
        EXPECT_NEAR(placed.m[3][0], expected.x, 1e-2f);
        EXPECT_NEAR(placed.m[3][1], expected.y, 1e-2f);
        EXPECT_NEAR(placed.m[3][2], expected.z, 1e-2f);
        // The box's up axis is the figure's, as long as half the box is high.
        const float up = 0.5f * (box[1].y - box[0].y);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(placed.m[1][c], model.worldMatrix.m[1][c] * up, 1e-2f);
        model.modelFlags = 0;
        model.nodeMatrices = nullptr;
        model.nodeCount = 0;
        manager_->DestroyFigureAt(0);
    }
}

}  // namespace
}  // namespace zorel::test
