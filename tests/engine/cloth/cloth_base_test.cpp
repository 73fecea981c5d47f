// The cloth base object: the root frame and its teleport test, inertia, the collider list and
// its growth, snapshots.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/cloth/cloth_base.h"
#include "engine/cloth/cloth_set.h"
#include "engine/system/matrix.h"
#include "tests/engine/cloth/cloth_fixture.h"

namespace {

using zorel::test::CountingCloth;
using zorel::test::SyntheticModel;

// Each test gets one figure with a single counting sheet, built inside the arena of the base
// fixture. The tests move the figure's root by writing node 0 of the model's matrices, then call
// the cloth's methods directly and read its public fields.
class ClothBaseTest : public zorel::test::ClothArenaTest {
protected:
    // The order matters. The base opens the arena and notes its used block count, the counting
    // kinds must be in place before the attach creates the sheet, and the node matrices are set
    // before the attach as well.
    void SetUp() override {
        ClothArenaTest::SetUp();
        zorel::test::InstallCountingKinds();
        figure_.attach.first.nodeMatrices = model_.Nodes();
        figure_.AttachWithCloth(nullptr, &model_.data, nullptr, nullptr, nullptr, 0, true, false);
        ASSERT_NE(figure_.clothSet, nullptr);
    }
    // The figure has to give its blocks back first, because the base compares the used block count
    // with the one noted at set-up and then releases the system.
    void TearDown() override {
        figure_.ReleaseResources();
        ClothArenaTest::TearDown();
    }
    // The cast holds because the only sheet was created through the counting kinds installed in
    // SetUp.
    CountingCloth& Cloth() { return static_cast<CountingCloth&>(*figure_.clothSet->sheets[0]); }
    // Row 3 of a matrix holds the translation, so this shifts the root along x only.
    void MoveRoot(float x) { model_.Nodes()[0].m[3][0] = x; }

    // One sheet and no other cloth. Declared before figure_, so it is destroyed after the figure
    // that was attached to its data.
    SyntheticModel model_{1, 0, 0, 0};
    vhgl::CClothModelObject figure_;
};

TEST_F(ClothBaseTest, TheTeleportLimitResetsUnlessTheClothIsResetting) {
    constexpr float kDt = 1.0f / 30;
    struct Case {
        float jump;
        std::uint32_t extraFlags;
        bool accepted;
    } cases[] = {
        {100.0f, 0, true},                      // |a| = 90000: below the limit
        {1000.0f, 0, false},                    // |a| = 900000: a teleport
        {1000.0f, vhgl::kClothResetting, true},  // a settling reset suppresses the test
    };
    for (const Case& c : cases) {
        // The same cloth serves all three cases, so the root goes back to 0 and the flags are
        // rewritten before ResetRoot drops the previous case's motion.
        CountingCloth& cloth = Cloth();
        MoveRoot(0.0f);
        cloth.flags = vhgl::kClothTeleportTest | c.extraFlags;
        cloth.ResetRoot(nullptr);
        vhgl::S_CLOTH_ROOT_FRAME frame{};
        bool adopted = true;
        // A first frame at rest gives the jump something to be measured against. Afterwards the
        // velocity reset flag has to be clear, or the next frame would not count as ordinary
        // motion.
        ASSERT_TRUE(cloth.ComputeRootFrame(frame, kDt, 1.0f / kDt, nullptr, &adopted));
        EXPECT_FALSE(adopted);
        EXPECT_EQ(cloth.flags & vhgl::kClothVelocityReset, 0u);
        MoveRoot(c.jump);
        EXPECT_EQ(cloth.ComputeRootFrame(frame, kDt, 1.0f / kDt, nullptr, &adopted), c.accepted) << c.jump;
    }
    // Without the test flag nothing counts as a teleport; the soft limit then tames the value.
    CountingCloth& cloth = Cloth();
    MoveRoot(0.0f);
    cloth.flags = vhgl::kClothSoftLimits;
    cloth.ResetRoot(nullptr);
    vhgl::S_CLOTH_ROOT_FRAME frame{};
    bool adopted = false;
    ASSERT_TRUE(cloth.ComputeRootFrame(frame, kDt, 1.0f / kDt, nullptr, &adopted));
    MoveRoot(1000.0f);
    ASSERT_TRUE(cloth.ComputeRootFrame(frame, kDt, 1.0f / kDt, nullptr, &adopted));
    // The soft limit maps a to a / (1 + a / 7200). Here 900000 / 126 gives about 7142.9, and
    // however large a grows the result stays below 7200.
    const float a = 900000.0f / (1.0f + 900000.0f / 7200.0f);
    EXPECT_NEAR(frame.linearAcceleration.x, a, a * 1e-4f);
    // Inertia reaches the cloth as gravity turned against the root's acceleration, while the
    // constant downward pull in y stays exact.
    EXPECT_NEAR(frame.gravity.x, -a, a * 1e-4f);
    EXPECT_EQ(frame.gravity.y, -980.0f);
}

TEST_F(ClothBaseTest, InertiaOffHandsOutZeroWhileTheRootVelocitiesMove) {
    CountingCloth& cloth = Cloth();
    cloth.flags = vhgl::kClothInertiaOff;
    for (int step = 1; step <= 3; ++step) {
        // The root stands at 1, 4 and 9, so with a time step of 1 its velocity is 1, 3 and 5. The
        // velocity keeps changing, yet the acceleration handed out must stay 0.
        MoveRoot(static_cast<float>(step * step));
        vhgl::S_CLOTH_ROOT_FRAME frame{};
        bool adopted = false;
        ASSERT_TRUE(cloth.ComputeRootFrame(frame, 1.0f, 1.0f, nullptr, &adopted));
        EXPECT_EQ(frame.linearAcceleration.x, 0.0f);
        EXPECT_EQ(frame.gravity.y, -980.0f);
        EXPECT_EQ(cloth.rootLinearVelocity.x, static_cast<float>(step * step - (step - 1) * (step - 1)));
    }
    // Adopting the root takes the jump as no motion at all.
    cloth.flags = vhgl::kClothAdoptRoot;
    // With the old velocity cleared, any acceleration in the next frame could only come from the
    // jump from 9 to 500.
    cloth.rootLinearVelocity = {0, 0, 0, 0};
    MoveRoot(500.0f);
    vhgl::S_CLOTH_ROOT_FRAME frame{};
    bool adopted = false;
    ASSERT_TRUE(cloth.ComputeRootFrame(frame, 1.0f, 1.0f, nullptr, &adopted));
    EXPECT_TRUE(adopted);
    EXPECT_EQ(frame.linearAcceleration.x, 0.0f);
    // The request to adopt works once: the frame that honours it also clears the flag.
    EXPECT_EQ(cloth.flags & vhgl::kClothAdoptRoot, 0u);
}

TEST_F(ClothBaseTest, CollidersAreKeptOnceAndRemovedByModelInOrder) {
    CountingCloth& cloth = Cloth();
    // The kind-1 group gave the cloth its own sphere at set-up.
    ASSERT_EQ(cloth.colliderCount, 1u);
    // Starts at a value that is no valid slot here, so the 0 below proves that AddCollider reports
    // the existing entry for a repeated collider.
    std::uint32_t index = 9;
    ASSERT_TRUE(cloth.AddCollider(model_.Collider(), &figure_, &index));
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(cloth.colliderCount, 1u);
    cloth.ClearColliders();
    vhgl::CModelObject a;
    vhgl::CModelObject b;
    vhgl::CModelObject c;
    // Five separate definitions keep the repeated adds for model a from counting as duplicates, so
    // each takes a new slot.
    std::vector<std::uint8_t> definitions(5 * vhgl::kColliderDefinitionSize, 0);
    vhgl::IModelAttachment* order[] = {&a, &b, &a, &c, &a};
    for (std::uint32_t i = 0; i < 5; ++i) {
        ASSERT_TRUE(cloth.AddCollider(definitions.data() + i * vhgl::kColliderDefinitionSize, order[i], &index));
        EXPECT_EQ(index, i);
    }
    // Slots 0, 2 and 4 belong to a. The survivors from slots 1 and 3 close up in their old order,
    // so c arrives in slot 1 still pointing at definition 3.
    cloth.RemoveCollidersOfModel(&a);
    ASSERT_EQ(cloth.colliderCount, 2u);
    EXPECT_EQ(cloth.colliders[0].model, &b);
    EXPECT_EQ(cloth.colliders[1].model, &c);
    EXPECT_EQ(cloth.colliders[1].definition, definitions.data() + 3 * vhgl::kColliderDefinitionSize);
    // The entries point at the local models and definitions, which are gone before TearDown runs.
    cloth.ClearColliders();
}

TEST_F(ClothBaseTest, GrowingTheListFreesOnlyBuffersOutsideTheOwnBlock) {
    CountingCloth& cloth = Cloth();
    ASSERT_TRUE(cloth.OwnsColliderBuffer());
    const std::uint32_t own = cloth.colliderCapacity;
    const std::int32_t blocks = Arena()->GetUsedBlockCount();
    std::vector<std::uint8_t> definitions(64 * vhgl::kColliderDefinitionSize, 0);
    std::uint32_t index = 0;
    // Counts the sphere from set-up, so it equals the collider count throughout and definition 0
    // stays unused. Both growths have to happen within the 64 definitions.
    std::uint32_t added = 1;
    while (cloth.colliderCapacity == own) {
        ASSERT_TRUE(cloth.AddCollider(definitions.data() + added * vhgl::kColliderDefinitionSize, &figure_, &index));
        ++added;
    }
    EXPECT_FALSE(cloth.OwnsColliderBuffer());
    EXPECT_EQ(Arena()->GetUsedBlockCount(), blocks + 1) << "the own block must stay";
    const std::uint32_t grown = cloth.colliderCapacity;
    while (cloth.colliderCapacity == grown) {
        ASSERT_TRUE(cloth.AddCollider(definitions.data() + added * vhgl::kColliderDefinitionSize, &figure_, &index));
        ++added;
    }
    EXPECT_EQ(Arena()->GetUsedBlockCount(), blocks + 1) << "the outside buffer goes back";
    EXPECT_EQ(cloth.colliderCount, added);
    // The first entry has to survive being moved through both growths.
    EXPECT_EQ(cloth.colliders[0].definition, model_.Collider());
    // A snapshot taken now names every collider's node.
    cloth.CaptureSnapshot(figure_.attach);
    vhgl::S_CLOTH_NODE_SNAPSHOT* taken = cloth.TakeSnapshot();
    // The sphere's definition names node 2.
    EXPECT_EQ(taken->ColliderNodes()[0], model_.Nodes() + 2);
    EXPECT_EQ(taken->root, model_.Nodes());
    // Clearing also returns to the buffer inside the own block and frees the outside one, which
    // brings the block count back to its start.
    cloth.ClearColliders();
    EXPECT_TRUE(cloth.OwnsColliderBuffer());
    EXPECT_EQ(Arena()->GetUsedBlockCount(), blocks);
}

TEST_F(ClothBaseTest, SnapshotsAlternateBetweenTheTwoArrays) {
    CountingCloth& cloth = Cloth();
    ASSERT_TRUE(cloth.IsDoubleBuffered());
    cloth.CaptureSnapshot(figure_.attach);
    vhgl::S_CLOTH_NODE_SNAPSHOT* first = cloth.TakeSnapshot();
    cloth.CaptureSnapshot(figure_.attach);
    vhgl::S_CLOTH_NODE_SNAPSHOT* second = cloth.TakeSnapshot();
    EXPECT_EQ(first, cloth.snapshots[0]);
    EXPECT_EQ(second, cloth.snapshots[1]);
    EXPECT_EQ(first->sets[0].nodeMatrices, model_.Nodes());
    EXPECT_EQ(first->sets[0].mapLength, SyntheticModel::kBones);
    // A node the second skeleton set lacks disables the cloth there.
    cloth.disabledMask = 0;
    // Bone 5 is mapped in set 0 but is -1 in set 1, so only bit 1 is set.
    cloth.MarkMissingNode(5);
    EXPECT_EQ(cloth.disabledMask, 0b10u);
    // Node 40 lies past the end of both six-entry maps, so bit 0 joins the bit already set.
    cloth.MarkMissingNode(40);
    EXPECT_EQ(cloth.disabledMask, 0b11u);
}

}  // namespace
