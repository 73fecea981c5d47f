// The army quad tree: the armies with figures on the map and the places that ask for it, each
// filed in the smallest cell that holds its contact box, so that an army finds the armies near
// it without testing every pair. The armies' cells follow their moves once an hour.
#pragma once

#include <cstdint>

#include "engine/system/allocator.h"
#include "march/linear_quad_tree.h"

class CTargetFunc;

// The tree of one kind of target.
class CGunzeiFTree : public CLinearQuadTree<CTargetFunc> {};

class CGunzeiTreeManager {
public:
    static constexpr std::uint32_t kArmyEntries = 1000;
    static constexpr std::uint32_t kPlaceEntries = 2500;
    static constexpr std::uint32_t kResults = 3200;
    static constexpr float kMinX = 4135.0f;
    static constexpr float kMaxX = 760768.0f;
    static constexpr float kMinZ = 0.0f;
    static constexpr float kMaxZ = 391721.0f;

    // The result pool, both entry pools and both trees; false at the first failure.
    [[nodiscard]] bool Init(vhgl::IMemoryAllocator* allocator);
    void Release();
    [[nodiscard]] bool IsSetUp() const { return armyTree_.IsSetUp(); }

    // Files a target in its kind's tree (places apart from armies); true.
    bool Insert(CTargetFunc* target);
    // Unfiles it; nothing when it is not filed.
    void Remove(const CTargetFunc* target);
    // Re-files every army whose box moved to another cell.
    void UpdateArmyCells();
    // The armies in the box's cell, below it and above it (not the excluded one), at most 3200.
    const CQuadTreeResultList<CTargetFunc>& QueryBox(std::int32_t x, std::int32_t z, std::int32_t r,
                                                      const CTargetFunc* excluded);
    // An empty result (for a query without a target).
    const CQuadTreeResultList<CTargetFunc>& NoResults() {
        results_.Empty();
        return results_;
    }
    [[nodiscard]] const CGunzeiFTree& ArmyTree() const { return armyTree_; }

private:
    [[nodiscard]] std::uint32_t CellOf(const CGunzeiFTree& tree, const CTargetFunc* target) const;

    CGunzeiFTree armyTree_;
    CGunzeiFTree placeTree_;
    CQuadTreeEntryPool<CTargetFunc> armies_;
    CQuadTreeEntryPool<CTargetFunc> places_;
    CQuadTreeResultList<CTargetFunc> results_;
};

// The one manager, built on first use.
[[nodiscard]] CGunzeiTreeManager& GetGunzeiTreeManager();
// The armies near a target within r (the target itself left out); nothing for null.
const CQuadTreeResultList<CTargetFunc>& QueryGunzeiNear(CGunzeiTreeManager& manager, const CTargetFunc* target, std::int32_t r);
