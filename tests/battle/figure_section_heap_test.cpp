// The figures' section heaps: the model section's (the bodies' and weapons' cloth, the sprite
// quads' node buffers) and the crowds' (the groups' objects'), taken with the figures' load and
// given back, with everything in them, at the leave; a second battle starts on empty heaps. The
// frame's node matrices come from the frame's linear block, not from either heap.
#include <gtest/gtest.h>

#include <cstddef>

#include "app/game_heap.h"
#include "battle/figures/figure_components.h"
#include "battle/figures/figure_kinds.h"
#include "battle/figures/instanced_crowds.h"
#include "battle/figures/unit_main_model.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/figures/unit_model_system.h"
#include "engine/cloth/cloth_base.h"
#include "engine/cloth/cloth_scratch.h"
#include "engine/cloth/cloth_set.h"
#include "render/view.h"
#include "render/view_module.h"
#include "tests/battle/figure_demo_fixture.h"

namespace zorel::test {
namespace {

constexpr int kHeapCapedOfficer = 13;
constexpr int kHeapCrowdModel = 42;
constexpr int kHeapCrowdFigures = 3;

class FigureSectionHeapTest : public FigureDemoFixture {
protected:
    void TearDown() override {
        TearDownUnitModelSystem();
        FigureDemoFixture::TearDown();
    }

    // The figures of a battle before the camera: a spearman with his spear (slot 0), a caped
    // officer (slot 1) and a crowd of soldiers sharing one group (slots 2 on); two frames worked
    // on the main thread.
    struct SBattleFigures {
        CUnitMdModelBase* spearman = nullptr;
        CUnitMdModelBase* officer = nullptr;
        CUnitMdModelBase* soldier = nullptr;
    };
    static SBattleFigures MakeBattleFigures() {
        ReleaseUnitModelOpQueue();
        ResetMainView();
        GetMainView().SetLookAt({0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, 0.0f, 0.7f,
                                10.0f, 80000.0f, 1.5f, 1.0f);
        figures::CUnitModelManager& manager = *figures::GetUnitModelManager();
        SBattleFigures made;
        SUnitFigureDesc spear;
        spear.slot = 0;
        spear.modelId = spear.textureId = 38;
        spear.weapon = 11;
        spear.position = {0.0f, 0.0f, -500.0f, 1.0f};
        if (CUnitDataBase* f = manager.CreateFigure(spear)) made.spearman = f->GetModelComponent();
        SUnitFigureDesc officer;
        officer.kind = 2;
        officer.slot = 1;
        officer.modelId = officer.textureId = kHeapCapedOfficer;
        officer.position = {150.0f, 0.0f, -500.0f, 1.0f};
        if (CUnitDataBase* f = manager.CreateFigure(officer)) made.officer = f->GetModelComponent();
        for (int i = 0; i < kHeapCrowdFigures; ++i) {
            SUnitFigureDesc soldier = figures::FigureDescAt(5, 2 + i, {i * 100.0f, 0.0f, -600.0f, 1.0f}, 0.0f);
            soldier.modelId = kHeapCrowdModel;
            soldier.textureId = 38;
            if (CUnitDataBase* f = manager.CreateFigure(soldier); f != nullptr && i == 0) made.soldier = f->GetModelComponent();
        }
        for (int frame = 0; frame < 2; ++frame) {
            UpdateUnitModels();
            BuildUnitModelDrawLists(GetMainView());
        }
        return made;
    }

    // Whether an address lies in the frame block of the buffer the frames fill (0: no display
    // lists here).
    static bool InFrameBlock(const void* address) {
        const SScratchBlock& block = figures::GetUnitModelManager()->FrameBlock(0);
        const auto* at = static_cast<const std::uint8_t*>(address);
        return block.base != nullptr && at >= block.base && at < block.base + block.used;
    }

    // The cloth of the battle's figures lies in their sections' heaps, their node matrices in the
    // frame's block.
    static void ExpectBattleInItsHeaps(const SBattleFigures& made) {
        const CFigureSectionHeap& models = figures::GetUnitModelManager()->ModelHeap();
        const CFigureSectionHeap& crowds = GetInstancedSection()->Heap();
        ASSERT_NE(made.spearman, nullptr);
        ASSERT_NE(made.officer, nullptr);
        ASSERT_NE(made.soldier, nullptr);
        const CUnitMainModelObject* body = made.spearman->GetBodyObject();
        ASSERT_NE(body, nullptr);
        ASSERT_FALSE(body->NodeStore().empty());
        EXPECT_TRUE(InFrameBlock(body->NodeStore().data())) << "the spearman's node matrices";
        EXPECT_FALSE(models.Holds(body->NodeStore().data()));
        const auto* spear = static_cast<const CUnitMainModelObject*>(made.spearman->status->weaponObject);
        ASSERT_NE(spear, nullptr);
        ASSERT_FALSE(spear->NodeStore().empty());
        EXPECT_TRUE(InFrameBlock(spear->NodeStore().data())) << "his spear's";
        const CUnitMainModelObject* caped = made.officer->GetBodyObject();
        ASSERT_NE(caped, nullptr);
        ASSERT_NE(caped->clothSet, nullptr);
        EXPECT_TRUE(models.Holds(caped->clothSet)) << "the officer's cloth set";
        ASSERT_GT(caped->clothSet->ponytailCount, 0u);
        EXPECT_TRUE(models.Holds(caped->clothSet->ponytails[0])) << "his cape";
        EXPECT_FALSE(models.Holds(vhgl::GetSharedClothScratch().buffer)) << "the shared scratch is the system's";
        ASSERT_NE(made.soldier->modelFlags & kModelSharesInstance, 0u) << "the soldier shares his group";
        const CUnitMainModelObject* group = made.soldier->GetBodyObject();
        ASSERT_NE(group, nullptr);
        ASSERT_FALSE(group->NodeStore().empty());
        EXPECT_TRUE(InFrameBlock(group->NodeStore().data())) << "the crowd group's skeleton";
        EXPECT_FALSE(crowds.Holds(group->NodeStore().data()));
        EXPECT_FALSE(models.Holds(group->NodeStore().data()));
    }
};

// A battle's figures keep their buffers and cloth in the two heaps; once they are gone the heaps
// are empty, and the leave gives the heaps' blocks back to the game heap. The next battle's
// figures take heaps that start empty, and the officer's cloth starts from rest again.
TEST_F(FigureSectionHeapTest, TheLeaveFreesTheFiguresHeapsAndTheNextBattleStartsClean) {
    const std::size_t before = GetGameHeap().FreeBytes();
    for (int battle = 0; battle < 2; ++battle) {
        SCOPED_TRACE(battle);
        ASSERT_TRUE(SetUpUnitModelSystem());
        const CFigureSectionHeap& models = figures::GetUnitModelManager()->ModelHeap();
        const CFigureSectionHeap& crowds = GetInstancedSection()->Heap();
        ASSERT_TRUE(models.HasBlock());
        ASSERT_TRUE(crowds.HasBlock());
        EXPECT_EQ(crowds.UsedBlocks(), 0) << "no group yet";
        const std::int32_t quads = models.UsedBlocks();
        const SBattleFigures made = MakeBattleFigures();
        ExpectBattleInItsHeaps(made);
        if (HasFatalFailure()) return;
        const vhgl::CClothBaseObject& cape = *made.officer->GetBodyObject()->clothSet->ponytails[0];
        EXPECT_EQ(cape.flags & vhgl::kClothResetPending, 0u) << "the first step took the start from rest";
        EXPECT_GT(models.UsedBlocks(), quads);
        // The figures go: the model heap keeps only the sprite quads' buffers, the crowds' heap
        // nothing once the late update has given the idle group back.
        figures::GetUnitModelManager()->ReleaseAllFigures();
        BuildUnitModelDrawLists(GetMainView());
        EXPECT_EQ(models.UsedBlocks(), quads);
        EXPECT_EQ(crowds.UsedBlocks(), 0);
        TearDownUnitModelSystem();
        EXPECT_EQ(GetGameHeap().FreeBytes(), before) << "the leave gave every block back";
        EXPECT_EQ(vhgl::GetSharedClothScratch().references.load(), 0) << "no cloth left";
    }
}

}  // namespace
}  // namespace zorel::test
