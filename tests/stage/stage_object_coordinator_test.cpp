// The stage's object coordinator over a heap of its own: its start values, its frames in the
// command area, a full area, and the sort into runs that a display list draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>

#include "engine/system/allocator.h"
#include "render/display_list_mgr.h"
#include "render/view_passes.h"
#include "stage/objects/stage_object_coordinator.h"

namespace zorel::test {
namespace {

// Runs the coordinator on a private heap and follows its frames: Init takes the buffers and the
// command area, BeginFrame writes a header, each added model appends a node under a bucket, and
// Trim gives the frame's words back. The sort then turns the collected nodes into an opaque and a
// translucent run, which are copied into a display list. Coordinators hold memory of the heap they
// were given, so they have to be gone before it is detached; TearDown destroys the shared one
// first and then expects no bytes in use.
class StageObjectCoordinatorTest : public ::testing::Test {
protected:
    static constexpr std::size_t kHeapBytes = 4 << 20;

    void SetUp() override {
        block_ = std::aligned_alloc(64, kHeapBytes);
        ASSERT_NE(block_, nullptr);
        ASSERT_TRUE(heap_.InitHeap(block_, kHeapBytes, 4, 4, 16));
    }
    void TearDown() override {
        coordinator_.reset();
        EXPECT_EQ(heap_.GetUsedSize(), 0) << "the coordinator kept heap memory";
        heap_.DetachHeap();
        std::free(block_);
    }

    // Begins frames without trimming until the area has no room for a frame header.
    static void FillArea(CStageObjectCoordinator& c, CStageModelObject& model) {
        c.BeginFrame();
        // Stops at the first model that is refused. The words left may still hold some frame
        // headers of 3 words, which the second loop uses up until BeginFrame yields no block.
        while (c.AddModel(&model, vhgl::kDrawNodeOpaque, nullptr)) {
        }
        while (c.FrameBlock() != nullptr) c.BeginFrame();
    }

    void* block_ = nullptr;
    vhgl::CMemoryAllocator heap_;
    std::unique_ptr<CStageObjectCoordinator> coordinator_ = std::make_unique<CStageObjectCoordinator>();
};

TEST_F(StageObjectCoordinatorTest, TheKeyFactorIsTheInverseOfXAboveTheSmallestKey) {
    struct Case {
        float x;
        float factor;
    };
    // Values as near to zero as 1e-6, of either sign, give the factor 1 instead of a huge inverse
    // or a division by zero; 4 gives 1/4.
    const Case cases[] = {{0.0f, 1.0f}, {1e-6f, 1.0f}, {-1e-6f, 1.0f}, {4.0f, 0.25f}};
    EXPECT_EQ(coordinator_->KeyFactor(), 1.0f) << "as constructed";
    EXPECT_EQ(coordinator_->KeyRange(), 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        CStageObjectCoordinator coordinator;
        ASSERT_TRUE(coordinator.Init(&heap_, c.x));
        EXPECT_FLOAT_EQ(coordinator.KeyFactor(), c.factor);
        EXPECT_EQ(coordinator.KeyRange(), 255.0f);
    }
    CStageObjectCoordinator quarter;
    ASSERT_TRUE(quarter.Init(&heap_, 4.0f));
    // 255 x 0.25 is 63.75 and the bucket is 63, so the fraction is cut off; rounding would give
    // 64.
    EXPECT_EQ(quarter.KeyBucket(), 63u) << "255 x 0.25";
    CStageObjectCoordinator stage;
    ASSERT_TRUE(stage.Init(&heap_, 0.0f));
    EXPECT_EQ(stage.KeyBucket(), 255u) << "the stage's settings put every model in bucket 255";
}

TEST_F(StageObjectCoordinatorTest, InitAndAFrameCountTheCommandWords) {
    ASSERT_TRUE(coordinator_->Init(&heap_, 0.0f));
    // Init itself uses one word, and the three of a frame header bring it to 4.
    EXPECT_EQ(coordinator_->WordsUsed(), 1u);
    EXPECT_EQ(coordinator_->Capacity(), 96130u);
    EXPECT_EQ(coordinator_->BucketCount(), 256u);
    // 256 buckets cover the depths from 0 to 1, so there are 255 steps between them and bucket 255
    // lies at depth 1.
    EXPECT_FLOAT_EQ(coordinator_->DepthStep(), 1.0f / 255.0f);
    coordinator_->BeginFrame();
    EXPECT_EQ(coordinator_->WordsUsed(), 4u);
    ASSERT_NE(coordinator_->FrameBlock(), nullptr);
    EXPECT_EQ(coordinator_->FrameBlock()[1], 3u);

    // A model takes 14 words (with one to align it where needed); the trim gives the frame back.
    CStageModelObject model;
    ASSERT_TRUE(coordinator_->AddModel(&model, vhgl::kDrawNodeOpaque, nullptr));
    // 4 words so far and 14 for the model make 18, or 19 with the aligning word.
    EXPECT_GE(coordinator_->WordsUsed(), 18u);
    EXPECT_LE(coordinator_->WordsUsed(), 19u);
    EXPECT_EQ(coordinator_->Collected(), 1u);
    EXPECT_EQ(coordinator_->CurrentBucket(), 255);
    // Trim goes back to Init's single word and not to 0, so the next frame begins at 4 again,
    // however many frames went before.
    coordinator_->Trim();
    EXPECT_EQ(coordinator_->WordsUsed(), 1u) << "frames do not pile up";
    coordinator_->BeginFrame();
    EXPECT_EQ(coordinator_->WordsUsed(), 4u);
}

TEST_F(StageObjectCoordinatorTest, AFullCommandAreaGivesNoFrameBlockAndStillResetsTheSort) {
    ASSERT_TRUE(coordinator_->Init(&heap_, 0.0f));
    CStageModelObject model;
    FillArea(*coordinator_, model);
    const std::uint32_t used = coordinator_->WordsUsed();
    EXPECT_GT(used + 3, coordinator_->Capacity());
    // Stale values put in by hand: a frame without a block must still clear them, or the sort
    // would work with the last frame's numbers.
    coordinator_->sort.counted = 7;
    coordinator_->sort.depthMax = 5.0f;
    coordinator_->BeginFrame();
    EXPECT_EQ(coordinator_->FrameBlock(), nullptr);
    EXPECT_EQ(coordinator_->WordsUsed(), used) << "the area is left as it was";
    EXPECT_EQ(coordinator_->sort.counted, 0u);
    // The depth range starts inside out, the maximum at the smallest positive normal float and the
    // minimum at the largest, so that a first model in bucket 5, at 5/255, can set both.
    EXPECT_EQ(coordinator_->sort.depthMax, std::numeric_limits<float>::min());
    EXPECT_EQ(coordinator_->sort.depthMin, std::numeric_limits<float>::max());
    EXPECT_FALSE(coordinator_->AddModel(&model, vhgl::kDrawNodeOpaque, nullptr)) << "nothing is drawn that frame";
}

TEST_F(StageObjectCoordinatorTest, WithoutACommandAreaNothingIsAddedAndWithoutBuffersInitFails) {
    // Room for the buffers but not for the command area as well.
    vhgl::CMemoryAllocator small;
    // Init has two outcomes here: without the command area it still succeeds, with capacity 0 and
    // no frames, while without the buffers it fails.
    constexpr std::size_t kSmall = 768 << 10;
    void* memory = std::aligned_alloc(64, kSmall);
    ASSERT_NE(memory, nullptr);
    ASSERT_TRUE(small.InitHeap(memory, kSmall, 4, 4, 16));
    {
        // The inner scope ends both coordinators before the heap is checked for leftovers and
        // detached.
        CStageObjectCoordinator coordinator;
        ASSERT_TRUE(coordinator.Init(&small, 0.0f));
        EXPECT_EQ(coordinator.WordsUsed(), 0u);
        EXPECT_EQ(coordinator.Capacity(), 0u);
        coordinator.BeginFrame();
        EXPECT_EQ(coordinator.FrameBlock(), nullptr);
        CStageModelObject model;
        EXPECT_FALSE(coordinator.AddModel(&model, vhgl::kDrawNodeOpaque, nullptr));

        CStageObjectCoordinator refused;
        EXPECT_FALSE(refused.Init(&small, 4.0f)) << "the first one's buffers fill the heap";
        EXPECT_FALSE(refused.HasBuffers());
        // A factor of 0.25 would follow from the 4 passed in; it stays at 1, so Init sets its
        // values only once it has the buffers.
        EXPECT_EQ(refused.KeyFactor(), 1.0f) << "nothing else changed";
        EXPECT_EQ(refused.KeyRange(), 0.0f);
    }
    EXPECT_EQ(small.GetUsedSize(), 0);
    small.DetachHeap();
    std::free(memory);
}


TEST_F(StageObjectCoordinatorTest, TheSortGivesOpaqueRunsUpAndTranslucentRunsDownTheBuckets) {
    ASSERT_TRUE(coordinator_->Init(&heap_, 0.0f));
    coordinator_->BeginFrame();
    CStageModelObject a;
    CStageModelObject b;
    CStageModelObject c;
    CStageModelObject d;
    // Through the template's own entry, which takes a bucket.
    ASSERT_TRUE(coordinator_->AddPrimitive(&a, 9, vhgl::kDrawNodeOpaque, nullptr));
    ASSERT_TRUE(coordinator_->AddPrimitive(&b, 5, vhgl::kDrawNodeOpaque, nullptr));
    ASSERT_TRUE(coordinator_->AddPrimitive(&c, 5, vhgl::kDrawNodeTranslucent, nullptr));
    ASSERT_TRUE(coordinator_->AddPrimitive(&d, 9, vhgl::kDrawNodeTranslucent, nullptr));
    EXPECT_EQ(coordinator_->sort.opaqueCounts[5], 1u);
    EXPECT_EQ(coordinator_->sort.translucentCounts[9], 1u);
    EXPECT_FLOAT_EQ(coordinator_->sort.depthMin, 5.0f / 255.0f);
    EXPECT_FLOAT_EQ(coordinator_->sort.depthMax, 9.0f / 255.0f);
    vhgl::CoordinatorSort::Sort(*coordinator_);
    ASSERT_EQ(coordinator_->OpaqueCount(), 2u);
    ASSERT_EQ(coordinator_->TranslucentCount(), 2u);
    EXPECT_EQ(coordinator_->OpaqueRun()[0].node->primitive, &b);
    EXPECT_EQ(coordinator_->OpaqueRun()[1].node->primitive, &a);
    // Translucent models blend over what is already drawn behind them, so they need the opposite
    // direction to the opaque ones.
    EXPECT_EQ(coordinator_->TranslucentRun()[0].node->primitive, &d) << "the far bucket first";
    EXPECT_EQ(coordinator_->TranslucentRun()[1].node->primitive, &c);
    // The sort uses up the collected nodes; afterwards they are reached through the two runs.
    EXPECT_EQ(coordinator_->Collected(), 0u);

    alignas(16) static std::uint8_t bytes[4096];
    SScratchBlock scratch{bytes, 0, sizeof bytes};
    CDisplayListMgr::SDisplayList<vhgl::S_SG_PRIMSET<CStageModelObject, vhgl::S_SG_PRIMSET_DRAW_STATE>> list;
    // The copied entries still lead to the models through their nodes, so a to d have to outlive
    // the list.
    CopyCoordinatorToList(0, *coordinator_, scratch, list);
    ASSERT_EQ(list.solidCount[0], 2u);
    ASSERT_EQ(list.blendedCount[0], 2u);
    EXPECT_EQ(list.solidEntries[0][0].node->primitive, &b);
    EXPECT_EQ(list.blendedEntries[0][0].node->primitive, &d) << "the runs keep their order";
}

}  // namespace
}  // namespace zorel::test
