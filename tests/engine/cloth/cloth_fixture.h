// What the cloth and channel tests share: an arena for the graphics library's system object, a
// synthetic model data (a six-bone chain, one sphere collider, cloth entries of each kind) and a
// counting cloth kind that records its steps and flips.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "engine/channel/model_operations.h"
#include "engine/cloth/cloth_base.h"
#include "engine/cloth/cloth_scratch.h"
#include "engine/cloth/cloth_set.h"
#include "engine/system/allocator.h"
#include "engine/system/matrix.h"
#include "engine/system/system.h"

namespace zorel::test {

// The model data of a six-bone chain along y (10 units a bone), two skeleton sets, one collider
// group of kind 1 holding one sphere on bone 2, and the cloth records asked for.
class SyntheticModel {
public:
    static constexpr std::uint32_t kBones = 6;

    SyntheticModel(std::uint32_t sheets, std::uint32_t ponytails, std::uint32_t verlets, std::uint32_t skinned) {
        for (std::uint32_t i = 0; i < kBones; ++i) {
            map_[i] = static_cast<std::int16_t>(i);
            bind_[i] = vhgl::S_BIND_POSE_RECORD{{1, 1, 1}, static_cast<std::int32_t>(i) - 1, {0, 0, 0, 1}, {0, 10, 0}, 0};
        }
        // The second set lacks bone 5.
        std::memcpy(shortMap_.data(), map_.data(), sizeof shortMap_);
        shortMap_[5] = -1;
        entries_[0] = {1, 0};      // sheet 0 runs on set 0
        entries_[1] = {1, 10000};  // Verlet cloth 0 runs on set 0
        sets_[0] = vhgl::S_MODEL_SKELETON_SET{kBones, map_.data(), kBones, bind_.data(), 2, entries_.data()};
        sets_[1] = vhgl::S_MODEL_SKELETON_SET{kBones, shortMap_.data(), kBones, bind_.data(), 0, nullptr};
        collider_.fill(0);
        const std::int32_t node = 2;
        std::memcpy(collider_.data() + vhgl::kColliderNodeOffset, &node, 4);
        const vhgl::S_MATRIX local = vhgl::MatrixIdentity();
        std::memcpy(collider_.data() + vhgl::kColliderMatrixOffset, &local, sizeof local);
        groups_[0] = vhgl::S_COLLIDER_GROUP{1, 1, collider_.data()};
        groups_[1] = vhgl::S_COLLIDER_GROUP{2, 1, collider_.data()};
        sheets_.resize(sheets);
        ponytails_.resize(ponytails);
        verlets_.resize(verlets);
        skinned_.resize(skinned);
        data.skeletonSetCount = 2;
        data.skeletonSets = sets_.data();
        data.colliderGroupCount = 2;
        data.colliderGroups = groups_.data();
        data.sheets = {sheets, sheets != 0 ? sheets_.data() : nullptr};
        data.ponytails = {ponytails, ponytails != 0 ? ponytails_.data() : nullptr};
        data.verlets = {verlets, verlets != 0 ? verlets_.data() : nullptr};
        data.skinned = {skinned, skinned != 0 ? skinned_.data() : nullptr};
        for (auto& m : nodes_) m = vhgl::MatrixIdentity();
    }

    // Node matrices (the entry before the first answers for missing nodes).
    [[nodiscard]] vhgl::S_MATRIX* Nodes() { return nodes_.data() + 1; }
    [[nodiscard]] const std::uint8_t* Collider() const { return collider_.data(); }

    vhgl::CModelData data;

private:
    std::array<std::int16_t, kBones> map_{};
    std::array<std::int16_t, kBones> shortMap_{};
    std::array<vhgl::S_BIND_POSE_RECORD, kBones> bind_{};
    std::array<vhgl::S_SKELETON_SET_ENTRY, 2> entries_{};
    std::array<vhgl::S_MODEL_SKELETON_SET, 2> sets_{};
    std::array<std::uint8_t, vhgl::kColliderDefinitionSize> collider_{};
    std::array<vhgl::S_COLLIDER_GROUP, 2> groups_{};
    std::vector<vhgl::S_CLOTH_SHEET_RECORD> sheets_;
    std::vector<vhgl::S_PONYTAIL_RECORD> ponytails_;
    std::vector<vhgl::S_VERLET_CLOTH_RECORD> verlets_;
    std::vector<vhgl::S_SKINNED_CLOTH_RECORD> skinned_;
    std::array<vhgl::S_MATRIX, kBones + 1> nodes_{};
};

// A cloth kind that counts: its object is the base with a kind tag, a step count and a flip count.
struct CountingCloth final : vhgl::CClothBaseObject {
    static constexpr std::uint32_t kOwnBytes = 64;
    CountingCloth(const vhgl::S_CLOTH_BASE_DESC& desc, vhgl::EClothKind k) : CClothBaseObject(desc), kind(k) {}
    vhgl::EClothKind kind;
    std::atomic<std::uint32_t> steps{0};
    std::uint32_t flips = 0;
    bool published = false;
    vhgl::S_CLOTH_NODE_SNAPSHOT* lastSnapshot = nullptr;
};

// How many steps all counting cloths took (a test may read it from any thread).
inline std::atomic<std::uint64_t> g_countingSteps{0};

template <vhgl::EClothKind Kind>
vhgl::CClothBaseObject* CreateCountingCloth(vhgl::S_CLOTH_SET& set, const void*, vhgl::CModelData* data,
                                            vhgl::CModelObject* model, vhgl::CModelData* second,
                                            std::uint32_t extraColliders, bool doubleBuffered) {
    const std::int32_t group = 0;
    const std::uint32_t header = (sizeof(CountingCloth) + 15u) & ~15u;
    const std::uint32_t size =
        header + vhgl::CClothBaseObject::ClothBlockExtraSize(1, &group, data, second, extraColliders, doubleBuffered);
    void* block = set.allocator->AllocAlignedZero(static_cast<std::int32_t>(size), 16, vhgl::S_ALLOC_TAG{8, 0});
    if (block == nullptr) return nullptr;
    vhgl::S_CLOTH_BASE_DESC desc{size, header, &set, data, model, 0, second, doubleBuffered};
    auto* cloth = new (block) CountingCloth(desc, Kind);
    static constexpr std::int32_t kGroups[] = {0};
    cloth->SetColliderGroups(1, kGroups);
    if (!vhgl::ReserveClothScratch(set, 4096)) ADD_FAILURE() << "no scratch";
    return cloth;
}

inline void InstallCountingKinds() {
    const auto step = [](vhgl::CClothBaseObject& c, float, vhgl::S_CLOTH_NODE_SNAPSHOT* snapshot) {
        auto& cloth = static_cast<CountingCloth&>(c);
        cloth.steps.fetch_add(1);
        cloth.lastSnapshot = snapshot;
        g_countingSteps.fetch_add(1);
    };
    const auto flip = [](vhgl::CClothBaseObject& c, bool published) {
        auto& cloth = static_cast<CountingCloth&>(c);
        ++cloth.flips;
        cloth.published = published;
    };
    vhgl::SetClothKindOps(vhgl::EClothKind::Sheet, {&CreateCountingCloth<vhgl::EClothKind::Sheet>, step, nullptr, flip});
    vhgl::SetClothKindOps(vhgl::EClothKind::Ponytail, {&CreateCountingCloth<vhgl::EClothKind::Ponytail>, step, nullptr, flip});
    vhgl::SetClothKindOps(vhgl::EClothKind::Verlet, {&CreateCountingCloth<vhgl::EClothKind::Verlet>, step, nullptr, flip});
    vhgl::SetClothKindOps(vhgl::EClothKind::Skinned, {&CreateCountingCloth<vhgl::EClothKind::Skinned>, step, nullptr, flip});
}

// The system object over one block; teardown checks that nothing is left in it and puts the
// cloth's process-wide state back.
class ClothArenaTest : public ::testing::Test {
protected:
    static constexpr std::size_t kArenaSize = 32u << 20;

    void SetUp() override {
        block_ = static_cast<std::uint8_t*>(std::aligned_alloc(64, kArenaSize));
        ASSERT_NE(block_, nullptr);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        system_ = vhgl::CreateSystem(block_, kArenaSize, &params);
        ASSERT_NE(system_, nullptr);
        usedBlocks_ = Arena()->GetUsedBlockCount();
        vhgl::ResetModelOperationCounts();
        g_countingSteps.store(0);
    }

    void TearDown() override {
        vhgl::ResetClothKindOps();
        vhgl::SetModelOperationObserver(nullptr);
        vhgl::DestroySharedClothScratch();
        if (system_ != nullptr) {
            EXPECT_EQ(Arena()->GetUsedBlockCount(), usedBlocks_) << "memory left in the arena: " << Arena()->GetTaggedSize(2) << " " << Arena()->GetTaggedSize(8) << " " << Arena()->GetTaggedSize(12);
            system_->Release();
        }
        std::free(block_);
    }

    [[nodiscard]] vhgl::IMemoryAllocator* Arena() const { return system_->GetCurrentAllocator(); }

    std::uint8_t* block_ = nullptr;
    vhgl::CDX9System* system_ = nullptr;
    std::int32_t usedBlocks_ = 0;
};

}  // namespace zorel::test
