// The cloth set: its factory, the operations on every cloth, the dispatchers and the scratch stack.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "engine/cloth/cloth_base.h"
#include "engine/cloth/cloth_scratch.h"
#include "engine/cloth/cloth_set.h"
#include "engine/system/allocator.h"
#include "tests/engine/cloth/cloth_fixture.h"

namespace {

using vhgl::EClothKind;
using zorel::test::CountingCloth;
using zorel::test::SyntheticModel;

class ClothSetTest : public zorel::test::ClothArenaTest {
protected:
    void SetUp() override {
        ClothArenaTest::SetUp();
        zorel::test::InstallCountingKinds();
    }
    static CountingCloth& At(vhgl::CClothBaseObject** list, std::uint32_t i) { return static_cast<CountingCloth&>(*list[i]); }
    void TearDown() override {
        dressed_.ReleaseResources();
        oneOfEach_.reset();
        ClothArenaTest::TearDown();
    }
    // A figure dressed in one cloth of each kind: its set, and the four cloths.
    vhgl::S_CLOTH_SET& DressOneOfEach(std::array<CountingCloth*, 4>* all) {
        oneOfEach_ = std::make_unique<SyntheticModel>(1, 1, 1, 1);
        dressed_.AttachWithCloth(nullptr, &oneOfEach_->data, nullptr, nullptr, nullptr, 0, true, false);
        vhgl::S_CLOTH_SET& set = *dressed_.clothSet;
        *all = {&At(set.sheets, 0), &At(set.ponytails, 0), &At(set.verlets, 0), &At(set.skinned, 0)};
        return set;
    }
    std::unique_ptr<SyntheticModel> oneOfEach_;
    vhgl::CClothModelObject dressed_;
};

TEST_F(ClothSetTest, NoRecordsNoSetAndSlotSixOnlyReleasesTheModel) {
    SyntheticModel bare(0, 0, 0, 0);
    {
        vhgl::CClothModelObject figure;
        figure.AttachWithCloth(nullptr, &bare.data, nullptr, nullptr, nullptr, 0, true, true);
        EXPECT_EQ(figure.clothSet, nullptr);
        EXPECT_EQ(bare.data.GetRefCount(), 2);
        figure.ReleaseResources();
        EXPECT_EQ(bare.data.GetRefCount(), 1);
        EXPECT_EQ(figure.attach.first.modelData, nullptr);
    }
    // Kinds without creators leave null entries that every loop skips.
    for (std::size_t k = 0; k < vhgl::kClothKindCount; ++k) vhgl::SetClothKindOps(static_cast<vhgl::EClothKind>(k), {});
    SyntheticModel dressed(2, 1, 1, 1);
    vhgl::CClothModelObject figure;
    figure.AttachWithCloth(nullptr, &dressed.data, nullptr, nullptr, nullptr, 0, true, true);
    ASSERT_NE(figure.clothSet, nullptr);
    EXPECT_EQ(figure.clothSet->sheetCount, 2u);
    EXPECT_EQ(figure.clothSet->sheets[0], nullptr);
    vhgl::StepClothSetDirect(*figure.clothSet, 1.0f / 30);
    vhgl::RequestClothReset(*figure.clothSet);
    figure.ReleaseResources();
    EXPECT_EQ(figure.clothSet, nullptr);
}

TEST_F(ClothSetTest, ASheetOnNoSkeletonSetNeverSteps) {
    SyntheticModel model(2, 0, 2, 0);
    vhgl::CClothModelObject figure;
    figure.AttachWithCloth(nullptr, &model.data, nullptr, nullptr, nullptr, 0, true, true);
    ASSERT_NE(figure.clothSet, nullptr);
    vhgl::S_CLOTH_SET& set = *figure.clothSet;
    // Set 0 lists sheet 0 and Verlet cloth 0 (id 10000); set 1 lists nothing.
    EXPECT_EQ(At(set.sheets, 0).disabledMask, 0b10u);
    EXPECT_EQ(At(set.sheets, 1).disabledMask, 0b11u);
    EXPECT_EQ(At(set.verlets, 0).disabledMask, 0b10u);
    EXPECT_EQ(At(set.verlets, 1).disabledMask, 0b11u);
    vhgl::StepClothSetDirect(set, 1.0f / 30);
    EXPECT_EQ(At(set.sheets, 0).steps, 1u);
    EXPECT_EQ(At(set.sheets, 1).steps, 0u);
    EXPECT_EQ(At(set.verlets, 0).steps, 1u);
    EXPECT_EQ(At(set.verlets, 1).steps, 0u);
    vhgl::StepClothSetWithSnapshots(set, 1, 1.0f / 30);
    EXPECT_EQ(zorel::test::g_countingSteps.load(), 2u);
    // Without the lists every cloth runs everywhere.
    figure.ReleaseResources();
    figure.AttachWithCloth(nullptr, &model.data, nullptr, nullptr, nullptr, 0, true, false);
    EXPECT_EQ(At(figure.clothSet->sheets, 1).disabledMask, 0u);
}

TEST_F(ClothSetTest, OnlySheetsAndVerletClothsFlip) {
    SyntheticModel model(1, 1, 1, 1);
    vhgl::CClothModelObject figure;
    figure.AttachWithCloth(nullptr, &model.data, nullptr, nullptr, nullptr, 0, true, false);
    vhgl::S_CLOTH_SET& set = *figure.clothSet;
    vhgl::FlipClothOutputs(set, true);
    EXPECT_EQ(At(set.sheets, 0).flips, 1u);
    EXPECT_TRUE(At(set.sheets, 0).published);
    EXPECT_EQ(At(set.verlets, 0).flips, 1u);
    EXPECT_EQ(At(set.ponytails, 0).flips, 0u);
    EXPECT_EQ(At(set.skinned, 0).flips, 0u);
    EXPECT_EQ(set.chainCount, 0u);
}

TEST_F(ClothSetTest, TheSameDataKeepsTheSetAndOtherDataRebuildsIt) {
    SyntheticModel first(1, 0, 0, 0);
    SyntheticModel second(0, 1, 0, 0);
    vhgl::CClothModelObject figure;
    figure.AttachWithCloth(nullptr, &first.data, nullptr, nullptr, nullptr, 0, true, true);
    vhgl::S_CLOTH_SET* set = figure.clothSet;
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->liveCount, 1);
    figure.AttachWithCloth(nullptr, &first.data, nullptr, nullptr, nullptr, 0, true, true);
    EXPECT_EQ(figure.clothSet, set);
    EXPECT_EQ(first.data.GetRefCount(), 3);  // the builder's, the model's and the cloth's
    figure.AttachWithCloth(nullptr, &second.data, nullptr, nullptr, nullptr, 0, true, true);
    ASSERT_NE(figure.clothSet, nullptr);
    EXPECT_EQ(figure.clothSet->ponytailCount, 1u);
    EXPECT_EQ(first.data.GetRefCount(), 1);
}

TEST_F(ClothSetTest, SetWideFlagsAndValuesReachEveryCloth) {
    std::array<CountingCloth*, 4> all{};
    vhgl::S_CLOTH_SET& set = DressOneOfEach(&all);
    vhgl::CClothModelObject& figure = dressed_;
    for (CountingCloth* c : all) c->flags = 0;
    vhgl::SetClothTeleportTest(set, true);
    vhgl::RequestClothReset(set);
    vhgl::RequestClothAdoptRoot(set, 0.5f);
    vhgl::SetClothWind(set, 1, 2, 3);
    for (CountingCloth* c : all) {
        EXPECT_EQ(c->flags, vhgl::kClothTeleportTest | vhgl::kClothResetPending | vhgl::kClothAdoptRoot);
        EXPECT_EQ(c->timeScale, 0.5f);
        EXPECT_EQ(c->wind.z, 3.0f);
        EXPECT_EQ(c->wind.w, 0.0f);
    }
    vhgl::SetClothTeleportTest(set, false);
    EXPECT_EQ(all[0]->flags & vhgl::kClothTeleportTest, 0u);
    // A second node set resets the cloth; the same one again changes nothing.
    SyntheticModel mount(0, 0, 0, 0);
    figure.attach.second.modelData = &mount.data;
    all[0]->flags = 0;
    vhgl::SetClothSecondModelData(set);
    EXPECT_EQ(all[0]->secondModelData, &mount.data);
    EXPECT_EQ(all[0]->flags, vhgl::kClothResetPending);
    vhgl::ClearClothSecondModelData(set);
    EXPECT_EQ(all[0]->secondModelData, nullptr);
    EXPECT_EQ(mount.data.GetRefCount(), 1);
    figure.attach.second.modelData = nullptr;
    // Bound to the nodes of a model it now hangs under: every cloth takes that model's data and
    // starts again, even when it hung under the same model before; unbound, the same with none.
    vhgl::CModelObject parent;
    parent.attach.first.modelData = &mount.data;
    for (int twice = 0; twice < 2; ++twice) {
        for (CountingCloth* c : all) c->flags = 0;
        vhgl::BindClothToNodes(set, parent);
        for (CountingCloth* c : all) {
            EXPECT_EQ(c->secondModelData, &mount.data);
            EXPECT_EQ(c->flags, vhgl::kClothResetPending) << "bound " << twice + 1;
        }
    }
    for (CountingCloth* c : all) c->flags = 0;
    vhgl::UnbindCloth(set);
    for (CountingCloth* c : all) {
        EXPECT_EQ(c->secondModelData, nullptr);
        EXPECT_EQ(c->flags, vhgl::kClothResetPending);
    }
    EXPECT_EQ(mount.data.GetRefCount(), 1);
    parent.attach.first.modelData = nullptr;
}

// Joining another model's scene places every cloth's listed colliders of the kind on that model
// (the cloths list group 0, of kind 1: kind 2 places none); leaving takes off that model's alone.
TEST_F(ClothSetTest, EveryClothJoinsAndLeavesAnotherModelsSceneByItsListedColliders) {
    std::array<CountingCloth*, 4> all{};
    vhgl::S_CLOTH_SET& set = DressOneOfEach(&all);
    vhgl::CModelObject mount;
    const auto onMount = [&](const CountingCloth& c) {
        std::uint32_t n = 0;
        for (std::uint32_t i = 0; i < c.colliderCount; ++i) n += c.colliders[i].model == &mount ? 1u : 0u;
        return n;
    };
    std::uint32_t own[4] = {};
    for (int i = 0; i < 4; ++i) own[i] = all[i]->colliderCount;
    vhgl::AddClothSetToScene(set, &mount, 2);
    for (CountingCloth* c : all) EXPECT_EQ(onMount(*c), 0u);
    vhgl::AddClothSetToScene(set, &mount, 1);
    vhgl::AddClothSetToScene(set, &mount, 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(onMount(*all[i]), 1u) << "cloth " << i << ": once, however often it joins";
        EXPECT_EQ(all[i]->colliderCount, own[i] + 1);
    }
    vhgl::RemoveClothSetFromScene(set, &mount);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(onMount(*all[i]), 0u);
        EXPECT_EQ(all[i]->colliderCount, own[i]) << "its own colliders stay";
    }
}

// The palette is drawn after the step only from a set whose cloths drive bones.
TEST_F(ClothSetTest, OnlyPonytailsAndSkinnedClothsDriveThePalette) {
    const struct {
        std::uint32_t sheets, ponytails, verlets, skinned;
        bool drives;
    } cases[] = {{1, 0, 0, 0, false}, {0, 0, 1, 0, false}, {2, 0, 1, 0, false}, {0, 1, 0, 0, true}, {0, 0, 0, 1, true}, {1, 1, 1, 1, true}};
    for (const auto& c : cases) {
        SyntheticModel model(c.sheets, c.ponytails, c.verlets, c.skinned);
        vhgl::CClothModelObject figure;
        figure.AttachWithCloth(nullptr, &model.data, nullptr, nullptr, nullptr, 0, true, false);
        ASSERT_NE(figure.clothSet, nullptr);
        EXPECT_EQ(vhgl::ClothSetDrivesPalette(*figure.clothSet), c.drives)
            << c.sheets << " " << c.ponytails << " " << c.verlets << " " << c.skinned;
        figure.ReleaseResources();
    }
}

TEST_F(ClothSetTest, ScratchPushesNestAndAPushThatDoesNotFitFails) {
    vhgl::S_CLOTH_SCRATCH scratch;
    vhgl::AddScratchReference(scratch);
    ASSERT_TRUE(vhgl::SetScratchAllocator(scratch, Arena(), 256));
    void* a = vhgl::PushScratch(scratch, 20);
    ASSERT_EQ(a, scratch.buffer);
    void* b = vhgl::PushScratch(scratch, 100);
    EXPECT_EQ(static_cast<std::uint8_t*>(b) - static_cast<std::uint8_t*>(a), 48);
    EXPECT_EQ(vhgl::PushScratch(scratch, 200), nullptr);  // 208 + 16 past the 256 bytes
    const std::uint8_t* before = scratch.top;
    vhgl::PopScratch(scratch);
    EXPECT_EQ(scratch.top, b);
    EXPECT_NE(scratch.top, before);
    vhgl::PopScratch(scratch);
    EXPECT_EQ(scratch.top, scratch.buffer);
    EXPECT_EQ(vhgl::PushScratch(scratch, 240), scratch.buffer);
    // Growing keeps at least the minimum; a switch to a set's scratch grows it to the old one's.
    vhgl::S_CLOTH_SCRATCH empty;
    empty.allocator = Arena();
    ASSERT_TRUE(vhgl::ReserveScratch(empty, 100));
    EXPECT_EQ(empty.capacity, vhgl::kClothScratchMinimum);
    vhgl::AddScratchReference(empty);
    vhgl::ReleaseScratchReference(empty);
    EXPECT_EQ(empty.buffer, nullptr);
    vhgl::ReleaseScratchReference(scratch);
    EXPECT_EQ(scratch.buffer, nullptr);
}

TEST_F(ClothSetTest, SwitchingScratchMovesTheReferenceAndGrowsTheNewOne) {
    SyntheticModel model(1, 0, 0, 0);
    vhgl::CClothModelObject figure;
    figure.AttachWithCloth(nullptr, &model.data, nullptr, nullptr, nullptr, 0, true, false);
    vhgl::S_CLOTH_SET& set = *figure.clothSet;
    vhgl::S_CLOTH_SCRATCH& shared = vhgl::GetSharedClothScratch();
    ASSERT_EQ(set.scratch, &shared);
    EXPECT_EQ(shared.references.load(), 1);
    const std::uint32_t capacity = shared.capacity;
    vhgl::S_CLOTH_SCRATCH own;
    vhgl::SwitchClothScratch(set, &own);
    EXPECT_EQ(set.scratch, &own);
    EXPECT_EQ(own.allocator, Arena());
    EXPECT_EQ(own.capacity, capacity);
    EXPECT_EQ(shared.buffer, nullptr);  // its last reference went with the set
    EXPECT_EQ(own.references.load(), 1);
    EXPECT_EQ(shared.references.load(), 0);
    vhgl::SwitchClothScratch(set, nullptr);
    EXPECT_EQ(own.buffer, nullptr);
    EXPECT_EQ(set.scratch, &shared);
}

}  // namespace

namespace {

// A heap of a section of the game: a block of its own with an allocator over it, given to the
// cloth sets made there and torn down with the section, while the shared scratch lives on.
struct SSectionHeap {
    static constexpr std::size_t kBytes = 256u << 10;
    SSectionHeap() : block(static_cast<std::uint8_t*>(std::aligned_alloc(16, kBytes))) {
        if (block == nullptr || !heap.InitHeap(block, kBytes, 4, 4, 16)) ADD_FAILURE() << "no section heap";
    }
    ~SSectionHeap() {
        heap.DetachHeap();
        std::free(block);
    }
    [[nodiscard]] bool Holds(const void* p) const {
        const auto* b = static_cast<const std::uint8_t*>(p);
        return b >= block && b < block + kBytes;
    }
    std::uint8_t* block;
    vhgl::CMemoryAllocator heap;
};

TEST_F(ClothSetTest, TheSharedScratchTakesTheSystemsAllocatorNotTheFirstSetsHeap) {
    vhgl::S_CLOTH_SCRATCH& shared = vhgl::GetSharedClothScratch();
    SyntheticModel model(1, 1, 0, 0);
    vhgl::CClothModelObject lasting;
    {
        // The first set of all is made in a section's heap: its set and cloths are there, the
        // shared stack's buffer is not.
        SSectionHeap section;
        vhgl::CClothModelObject figure;
        figure.AttachWithCloth(&section.heap, &model.data, nullptr, nullptr, nullptr, 0, true, false);
        ASSERT_NE(figure.clothSet, nullptr);
        EXPECT_EQ(figure.clothSet->allocator, &section.heap);
        EXPECT_TRUE(section.Holds(figure.clothSet));
        EXPECT_TRUE(section.Holds(figure.clothSet->sheets[0]));
        EXPECT_EQ(figure.clothSet->scratch, &shared);
        EXPECT_EQ(shared.allocator, Arena());
        ASSERT_NE(shared.buffer, nullptr);
        EXPECT_FALSE(section.Holds(shared.buffer));
        // A set of the system's own lives past the section.
        lasting.AttachWithCloth(nullptr, &model.data, nullptr, nullptr, nullptr, 0, true, false);
        ASSERT_NE(lasting.clothSet, nullptr);
        figure.ReleaseResources();
        EXPECT_EQ(section.heap.GetUsedBlockCount(), 0) << "the section's cloth all given back";
        std::memset(section.block, 0xCD, SSectionHeap::kBytes);
    }
    // The section's block is gone: the shared stack still serves the set that lives on.
    EXPECT_EQ(shared.references.load(), 1);
    EXPECT_EQ(shared.allocator, Arena());
    void* pushed = vhgl::PushScratch(shared, 1024);
    ASSERT_NE(pushed, nullptr);
    std::memset(pushed, 0, 1024);
    vhgl::PopScratch(shared);
    vhgl::StepClothSetDirect(*lasting.clothSet, 1.0f / 60.0f);
    EXPECT_EQ(zorel::test::g_countingSteps.load(), 2u);

    // A set switched to a worker's stack and back takes the shared stack with the system's
    // allocator again, not the worker's, once the shared one had been let go.
    SSectionHeap worker;
    vhgl::S_CLOTH_SCRATCH own;
    own.allocator = &worker.heap;
    vhgl::SwitchClothScratch(*lasting.clothSet, &own);
    EXPECT_EQ(shared.allocator, nullptr) << "its last reference went to the worker's stack";
    vhgl::SwitchClothScratch(*lasting.clothSet, nullptr);
    EXPECT_EQ(shared.allocator, Arena());
    ASSERT_NE(shared.buffer, nullptr);
    EXPECT_FALSE(worker.Holds(shared.buffer));
    EXPECT_EQ(worker.heap.GetUsedBlockCount(), 0);
    lasting.ReleaseResources();
}

}  // namespace
