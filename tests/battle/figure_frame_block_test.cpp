// The figures' node matrices of a frame, taken every frame from the frame's linear block: a body
// that finds the block full is neither posed on the channels nor drawn that frame and has its
// nodes again the next; what each kind of figure takes from the block.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "battle/figures/figure_components.h"
#include "battle/figures/figure_draw.h"
#include "battle/figures/figure_kinds.h"
#include "battle/figures/figure_model.h"
#include "battle/figures/instanced_crowds.h"
#include "battle/figures/unit_main_model.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/figures/unit_model_system.h"
#include "engine/channel/model_operations.h"
#include "render/scratch_block.h"
#include "render/view.h"
#include "tests/battle/figure_demo_fixture.h"

namespace zorel::test {
namespace {

constexpr std::uint32_t kMatrixBytes = sizeof(vhgl::S_MATRIX);

class FigureFrameBlockTest : public FigureDemoFixture {
protected:
    void SetUp() override {
        FigureDemoFixture::SetUp();
        ASSERT_TRUE(SetUpUnitModelSystem());
        ResetMainView();
        GetMainView().SetLookAt({0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, 0.0f, 0.7f,
                                10.0f, 80000.0f, 1.5f, 1.0f);
    }
    void TearDown() override {
        TearDownUnitModelSystem();
        FigureDemoFixture::TearDown();
    }
    // A figure of the kind before the camera.
    static CUnitMdModelBase* Make(int kind, int slot, int model, int weapon, float x) {
        SUnitFigureDesc desc = figures::FigureDescAt(kind, slot, {x, 0.0f, -500.0f, 1.0f}, 0.0f);
        desc.modelId = model;
        desc.textureId = model == 42 ? 38 : model;
        desc.weapon = weapon;
        CUnitDataBase* figure = figures::GetUnitModelManager()->CreateFigure(desc);
        return figure != nullptr ? figure->GetModelComponent() : nullptr;
    }
    static void Frame() {
        UpdateUnitModels();
        BuildUnitModelDrawLists(GetMainView());
    }
    static SScratchBlock& Block() { return figures::GetUnitModelManager()->FrameBlock(UnitModelDisplayBuffer()); }
    static std::uint32_t StoreBytes(const CUnitMainModelObject* object) {
        return object != nullptr ? static_cast<std::uint32_t>(object->NodeStore().size()) * kMatrixBytes : 0;
    }
};

// With the worker channels: two soldiers, the block with room for the first one's nodes only. The
// second has no nodes that frame: his skeleton and hierarchy go to no channel and he is not drawn;
// the next frame, with room again, he is posed and drawn as before.
TEST_F(FigureFrameBlockTest, ABodyThatFindsTheBlockFullIsNeitherPosedNorDrawnAndHasItsNodesTheNextFrame) {
    CUnitMdModelBase* first = Make(0, 0, 38, -1, 0.0f);
    CUnitMdModelBase* second = Make(0, 1, 38, -1, 80.0f);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Frame();
    ASSERT_TRUE(first->NodesReady());
    ASSERT_TRUE(second->NodesReady());
    const std::uint32_t body = StoreBytes(first->GetBodyObject());
    ASSERT_GT(body, 0u);
    EXPECT_EQ(Block().used, 2 * body) << "each body's nodes and one slot before them, nothing else";
    CClothDrawSection& cloth = *GetClothDrawSection();
    ASSERT_EQ(cloth.Solid().OpaqueCount(), 2u);

    const std::uint32_t capacity = Block().capacity;
    Block().capacity = body + body / 2;
    vhgl::ResetModelOperationCounts();
    Frame();
    EXPECT_TRUE(first->NodesReady());
    EXPECT_FALSE(second->NodesReady()) << "no nodes this frame";
    EXPECT_FALSE(second->HasFrameNodes());
    EXPECT_TRUE(second->GetBodyObject()->NodeStore().empty());
    EXPECT_EQ(second->GetBodyObject()->attach.first.nodeMatrices, nullptr) << "no store of an earlier frame is kept";
    EXPECT_EQ(vhgl::GetModelOperationCount(vhgl::EModelOperation::CopyRestPoseToPose), 1u) << "one skeleton on the channels";
    EXPECT_EQ(vhgl::GetModelOperationCount(vhgl::EModelOperation::UpdateSkeletonWithRoot), 1u) << "one hierarchy";
    EXPECT_EQ(cloth.Solid().OpaqueCount(), 1u) << "the second soldier is not drawn";
    vhgl::S_MATRIX node{};
    EXPECT_FALSE(second->GetNodeMatrix(0, &node));

    Block().capacity = capacity;
    vhgl::ResetModelOperationCounts();
    Frame();
    EXPECT_TRUE(second->NodesReady()) << "his nodes again the next frame";
    EXPECT_EQ(vhgl::GetModelOperationCount(vhgl::EModelOperation::CopyRestPoseToPose), 2u);
    EXPECT_EQ(cloth.Solid().OpaqueCount(), 2u);

    // A body that keeps its object but leaves the draw list (a model beyond the figures') keeps
    // no store of a block that the frames use again.
    second->status->modelId = kLastFigureModel + 1;
    Frame();
    ASSERT_TRUE(second->HasBodyObject());
    EXPECT_TRUE(second->GetBodyObject()->NodeStore().empty());
    EXPECT_EQ(second->GetBodyObject()->attach.first.nodeMatrices, nullptr);
    EXPECT_FALSE(second->NodesReady());
}

// What one figure of each kind takes from a block of its own: its body's nodes and its weapon's
// (the mounted officer none for a weapon, which is then not drawn), a crowd figure sharing its
// group one matrix for its copy, a duel figure its palette's rows right behind its nodes; a block
// without room for the body gives neither body nor weapon anything.
TEST_F(FigureFrameBlockTest, EachKindTakesItsNodesFromTheBlockTheMountedOfficersWeaponAndACrowdsSharerNoneOfTheirOwn) {
    CUnitMdModelBase* soldier = Make(0, 0, 38, 11, 0.0f);
    CUnitMdModelBase* rider = Make(3, 1, 40, 11, 100.0f);
    CUnitMdModelBase* duel = Make(12, 2, 38, -1, 200.0f);
    auto* crowd = static_cast<CUnitMdModelInstance*>(Make(5, 3, 42, -1, 300.0f));
    ASSERT_NE(soldier, nullptr);
    ASSERT_NE(rider, nullptr);
    ASSERT_NE(duel, nullptr);
    ASSERT_NE(crowd, nullptr);
    Frame();
    ASSERT_TRUE(crowd->SharesGroup());
    const auto weaponOf = [](const CUnitMdModelBase* m) { return static_cast<CUnitMainModelObject*>(m->status->weaponObject); };
    ASSERT_NE(weaponOf(soldier), nullptr);
    ASSERT_NE(weaponOf(rider), nullptr) << "given a weapon, the horse holds its object";
    EXPECT_FALSE(weaponOf(rider)->NodesReserved()) << "but reserves no nodes for it in the frame";
    EXPECT_TRUE(weaponOf(soldier)->NodesReserved());

    alignas(16) static std::array<vhgl::S_MATRIX, 1024> room;
    const auto nodes = [](const CUnitMainModelObject* object) { return (object->SkeletonNodeCount() + 1) * kMatrixBytes; };
    const std::uint32_t palette = duel->GetBodyObject()->MatrixPaletteRows() * 16;
    const struct {
        const char* what;
        CUnitMdModelBase* model;
        std::uint32_t capacity;
        bool reserved;
        std::uint32_t taken;
    } cases[] = {
        {"a soldier: his body and his spear", soldier, sizeof room, true,
         nodes(soldier->GetBodyObject()) + nodes(weaponOf(soldier))},
        {"a soldier without room for his body", soldier, nodes(soldier->GetBodyObject()) - 16, false, 0},
        {"the mounted officer: his body alone", rider, sizeof room, true, nodes(rider->GetBodyObject())},
        {"a duel figure: its nodes and its palette", duel, sizeof room, true, nodes(duel->GetBodyObject()) + palette},
        {"a crowd figure sharing its group: one matrix", crowd, sizeof room, true, kMatrixBytes},
        {"a crowd figure without room for it", crowd, kMatrixBytes - 16, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SScratchBlock block{reinterpret_cast<std::uint8_t*>(room.data()), 0, c.capacity};
        EXPECT_EQ(c.model->ReserveNodeMatrices(block), c.reserved);
        EXPECT_EQ(block.used, c.taken);
        EXPECT_EQ(c.model->HasFrameNodes(), c.reserved);
        EXPECT_EQ(c.model->modelFlags & kModelNodesValid, 0u) << "bit 0 cleared";
    }
    // The duel figure's palette lies right after its nodes and is where its palette goes.
    SScratchBlock block{reinterpret_cast<std::uint8_t*>(room.data()), 0, sizeof room};
    ASSERT_TRUE(duel->ReserveNodeMatrices(block));
    const CUnitMainModelObject& body = *duel->GetBodyObject();
    ASSERT_GT(palette, 0u) << "the demo's soldier is skinned";
    EXPECT_EQ(body.paletteTarget, body.NodeStore().data() + body.NodeStore().size());
    // The palette drawn there fills its rows and not a byte beyond them.
    auto* after = reinterpret_cast<std::uint8_t*>(room.data()) + block.used;
    std::fill(after, after + 64, std::uint8_t{0xA5});
    EXPECT_EQ(duel->GetBodyObject()->BuildMatrixPalette() * 3 * 16, palette);
    EXPECT_TRUE(std::all_of(after, after + 64, [](std::uint8_t b) { return b == 0xA5; }));
    // A body that keeps the previous palette beside the current one takes room for both.
    duel->GetBodyObject()->paletteMode = 2;
    block.used = 0;
    ASSERT_TRUE(duel->ReserveNodeMatrices(block));
    EXPECT_EQ(block.used, nodes(duel->GetBodyObject()) + 2 * palette);
    after = reinterpret_cast<std::uint8_t*>(room.data()) + block.used;
    std::fill(after, after + 64, std::uint8_t{0xA5});
    (void)duel->GetBodyObject()->BuildMatrixPalette();
    EXPECT_TRUE(std::all_of(after, after + 64, [](std::uint8_t b) { return b == 0xA5; }));
    duel->GetBodyObject()->paletteMode = 0;
    // A sharing figure's matrix is the one its copy is drawn at.
    block.used = 0;
    ASSERT_TRUE(crowd->ReserveNodeMatrices(block));
    EXPECT_EQ(static_cast<void*>(crowd->instanceMatrix), static_cast<void*>(room.data()));
}

// In the frame, crowd figures sharing a group each take one matrix from the frame's block, and the
// copies are drawn where they stand; a figure that finds no room places no copy.
TEST_F(FigureFrameBlockTest, ASharingCrowdFigurePlacesItsCopyFromItsMatrixOfTheFrame) {
    std::array<CUnitMdModelInstance*, 3> crowd{};
    for (int i = 0; i < 3; ++i) {
        crowd[static_cast<std::size_t>(i)] = static_cast<CUnitMdModelInstance*>(Make(5, i, 42, -1, i * 100.0f));
        ASSERT_NE(crowd[static_cast<std::size_t>(i)], nullptr);
    }
    Frame();
    Frame();
    SCrowdGroup* group = crowd[0]->instanceGroup;
    ASSERT_NE(group, nullptr);
    const int buffer = UnitModelDisplayBuffer();
    EXPECT_EQ(GetInstancedSection()->PlacedCopies(*group, buffer), 3);
    const SScratchBlock& block = Block();
    for (const CUnitMdModelInstance* figure : crowd) {
        ASSERT_EQ(figure->instanceGroup, group);
        const auto* at = reinterpret_cast<const std::uint8_t*>(figure->instanceMatrix);
        ASSERT_NE(at, nullptr);
        EXPECT_TRUE(at >= block.base && at + kMatrixBytes <= block.base + block.used) << "from the frame's block";
        EXPECT_EQ(figure->instanceMatrix->m[3][0], figure->worldMatrix.m[3][0]) << "at the figure's place";
    }
    // Room for two matrices only: the third figure places no copy (the group's skeleton finds no
    // room either, so none of its copies shows).
    const std::uint32_t capacity = Block().capacity;
    Block().capacity = 2 * kMatrixBytes;
    Frame();
    EXPECT_NE(crowd[1]->instanceMatrix, nullptr);
    EXPECT_EQ(crowd[2]->instanceMatrix, nullptr);
    EXPECT_EQ(GetInstancedSection()->PlacedCopies(*group, buffer), 0);
    Block().capacity = capacity;
    Frame();
    EXPECT_EQ(GetInstancedSection()->PlacedCopies(*group, buffer), 3);
}

}  // namespace
}  // namespace zorel::test
