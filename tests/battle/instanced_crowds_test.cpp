// The crowds' section: the batches a crowd model gets by its instance limit, the limits of
// resources and batches, and groups shared by figures of one model, texture and motion and given
// back in the late update once nobody uses them.
#include <gtest/gtest.h>

#include <iterator>

#include "battle/figures/figure_kinds.h"
#include "battle/figures/instanced_crowds.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/figures/unit_model_system.h"
#include "render/view.h"
#include "render/view_set.h"
#include "tests/battle/figure_demo_fixture.h"

namespace zorel::test {
namespace {

TEST(CrowdsTest, AModelGetsABatchForEveryLimitItsThousandCopiesNeed) {
    struct Case {
        int limit;
        int batches;
    };
    const Case cases[] = {{400, 3}, {1000, 1}, {5000, 1}, {999, 2}, {250, 4}};
    CInstancedSection section;
    section.InitInstancedSection();
    int total = 0;
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        ASSERT_TRUE(section.AddInstanceResource(100 + i, cases[i].limit));
        EXPECT_EQ(section.BatchesOf(100 + i), cases[i].batches) << cases[i].limit;
        total += cases[i].batches;
    }
    EXPECT_EQ(section.BatchCount(), total);
    EXPECT_TRUE(section.AddInstanceResource(100, 1)) << "a model has one resource";
    EXPECT_EQ(section.BatchesOf(100), 3);
}

TEST(CrowdsTest, ResourcesAndBatchesRunOut) {
    CInstancedSection section;
    section.InitInstancedSection();
    // A limit of 4 wants 250 batches: the next model finds only six.
    ASSERT_TRUE(section.AddInstanceResource(1, 4));
    ASSERT_TRUE(section.AddInstanceResource(2, 4));
    EXPECT_EQ(section.BatchesOf(2), kCrowdBatches - 250);
    EXPECT_FALSE(section.AddInstanceResource(3, 1000)) << "every batch is made";
    CInstancedSection wide;
    wide.InitInstancedSection();
    for (int m = 0; m < kCrowdResources; ++m) ASSERT_TRUE(wide.AddInstanceResource(m, 1000));
    EXPECT_FALSE(wide.AddInstanceResource(kCrowdResources, 1000));
    EXPECT_EQ(wide.ResourceCount(), kCrowdResources);
}

// The demo's crowd models and textures through the set-up, on a headless device.
class CrowdsDemoTest : public FigureDemoFixture {
protected:
    void SetUp() override {
        FigureDemoFixture::SetUp();
        ASSERT_TRUE(SetUpUnitModelSystem());
        crowds_ = GetInstancedSection();
        ASSERT_NE(crowds_, nullptr);
    }
    void TearDown() override {
        TearDownUnitModelSystem();
        FigureDemoFixture::TearDown();
    }
    CInstancedSection* crowds_ = nullptr;
};

TEST_F(CrowdsDemoTest, FiguresOfOneModelTextureAndMotionShareAGroupUntilBothLetItGo) {
    for (int model : {42, 50, 46}) EXPECT_GT(crowds_->BatchesOf(model), 0) << "model " << model;
    const int walk = 0;
    const int run = 0;
    SCrowdGroup* first = crowds_->AcquireInstanceGroup(42, 42, &walk);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(crowds_->AcquireInstanceGroup(42, 42, &walk), first);
    EXPECT_EQ(first->inUse, 2);
    EXPECT_EQ(crowds_->Batch(first->batch).placed, 2);
    // Another texture takes a group of its own; another motion finds no batch of its model.
    SCrowdGroup* other = crowds_->AcquireInstanceGroup(42, 43, &walk);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);
    EXPECT_EQ(crowds_->AcquireInstanceGroup(42, 42, &run), nullptr);
    EXPECT_EQ(crowds_->AcquireInstanceGroup(77, 42, &walk), nullptr) << "no resource";
    EXPECT_EQ(crowds_->AcquireInstanceGroup(42, 9999, &walk), nullptr) << "no texture";
    crowds_->DropInstanceGroup(other);
    crowds_->DropInstanceGroup(first);
    BuildUnitModelDrawLists(GetMainView());
    EXPECT_EQ(crowds_->GroupsInUse(), 1) << "the first is still used";
    crowds_->DropInstanceGroup(first);
    EXPECT_EQ(crowds_->GroupsInUse(), 1) << "kept until the late update";
    BuildUnitModelDrawLists(GetMainView());
    EXPECT_EQ(crowds_->GroupsInUse(), 0);
    EXPECT_EQ(crowds_->Batch(first->batch).placed, 0);
}

TEST_F(CrowdsDemoTest, CrowdFiguresShareTheirGroupsBodyAndOneWithoutAGroupTakesItsOwn) {
    ResetMainView();
    GetMainView().SetLookAt({0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, 0.0f, 0.7f,
                            10.0f, 80000.0f, 1.5f, 1.0f);
    figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    const auto crowd = [manager](int slot, float x) {
        SUnitFigureDesc desc;
        desc.kind = 5;
        desc.slot = slot;
        desc.modelId = 42;
        desc.textureId = 42;
        desc.position = {x, 0.0f, -500.0f, 1.0f};
        return manager->CreateFigure(desc);
    };
    CUnitDataBase* a = crowd(0, 0.0f);
    CUnitDataBase* b = crowd(1, 40.0f);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    UpdateUnitModels();
    auto* ma = static_cast<CUnitMdModelInstance*>(a->GetModelComponent());
    auto* mb = static_cast<CUnitMdModelInstance*>(b->GetModelComponent());
    ASSERT_TRUE(ma->SharesGroup());
    EXPECT_EQ(ma->instanceGroup, mb->instanceGroup);
    EXPECT_EQ(ma->GetBodyObject(), mb->GetBodyObject());
    EXPECT_EQ(ma->instanceGroup->inUse, 2);
    EXPECT_EQ(manager->ObjectPool().InUse(), 1) << "one object for the buffer";

    // Without a group the figure draws with a body of its own.
    crowds_->BlockNewGroups(true);
    CUnitDataBase* alone = crowd(2, 80.0f);
    auto* texture43 = static_cast<CUnitMdModelInstance*>(alone->GetModelComponent());
    alone->GetStatusComponent()->textureId = 43;
    UpdateUnitModels();
    EXPECT_FALSE(texture43->SharesGroup());
    EXPECT_TRUE(texture43->HasBodyObject());
    EXPECT_NE(texture43->GetBodyObject(), ma->GetBodyObject());
    EXPECT_EQ(manager->ModelDrawList().CountLeading(), 3);

    // Both sharers gone, the group and its object go back at the late update.
    manager->DestroyFigure(a);
    manager->DestroyFigure(b);
    EXPECT_EQ(crowds_->GroupsInUse(), 1);
    BuildUnitModelDrawLists(GetMainView());
    EXPECT_EQ(crowds_->GroupsInUse(), 0);
    EXPECT_EQ(manager->ObjectPool().InUse(), 1) << "only the lone figure's body";
}

}  // namespace
}  // namespace zorel::test
