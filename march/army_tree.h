// The army quad tree: the armies with figures on the map and the places that ask for it, each
// filed in the smallest cell that holds its contact box, so that an army finds the armies near
// it without testing every pair. The armies' cells follow their moves once an hour.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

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
    // QueryBox less the parties on a journey and the armies further than reach from (x, z) on
    // either axis (see VisitNear).
    const CQuadTreeResultList<CTargetFunc>& QueryUnitsNear(std::int32_t x, std::int32_t z, std::int32_t r, std::int32_t reach,
                                                            const CTargetFunc* excluded);
    // An empty result (for a query without a target).
    const CQuadTreeResultList<CTargetFunc>& NoResults() {
        results_.Empty();
        return results_;
    }
    [[nodiscard]] const CGunzeiFTree& ArmyTree() const { return armyTree_; }

    // The position grid: while it is open, the filed armies stand in square buckets by their
    // positions as well, so that VisitNear looks at the armies of the few buckets around a point
    // instead of every army of the tree cells the walk reaches (a cell near the root holds armies
    // from all over the map). Parties on a journey, which crowd the cities, have buckets of their
    // own, as they are at the opening, for the searches that want armies of units alone. It is
    // opened for the hour's passes that search contacts: what moves an army while it is open
    // tells it through NoteMoved, and no army becomes a party or stops being one; filing or
    // unfiling an army closes it. False when an army cannot be taken into it (it stays closed).
    bool OpenPositionGrid();
    void ClosePositionGrid() { gridOpen_ = false; }
    [[nodiscard]] bool IsPositionGridOpen() const { return gridOpen_; }
    // An army's position changed: its bucket follows it while the grid is open.
    void NoteMoved(const CTargetFunc* target);

    // Calls f(army) for the armies the tree walk for the box (x - boxRadius, z - boxRadius,
    // x + boxRadius, z + boxRadius) gives, in its order, that are not the excluded one and that
    // keep(army) accepts. keep must change nothing and must refuse every army further than
    // reach from (x, z) on either axis (and, with unitsOnly, every party on a journey): with the
    // grid open, those are not looked at at all.
    template <class Keep, class F>
    void VisitNear(std::int32_t x, std::int32_t z, std::int32_t boxRadius, std::int32_t reach, bool unitsOnly,
                   const CTargetFunc* excluded, Keep&& keep, F&& f);

private:
    struct GridNode {
        CTargetFunc* object = nullptr;
        std::uint64_t pushed = 0;  // the entry's, which only filing changes
        std::uint32_t cell = 0;
        std::int32_t x = 0;
        std::int32_t z = 0;
        std::int32_t bucket = -1;
        std::int32_t next = -1;  // the bucket's chain, by army index
        std::int32_t prev = -1;
        std::uint32_t opening = 0;  // the last opening that found it filed
        bool party = false;
    };
    struct Near {
        std::uint32_t rank;     // the cell's place in the walk
        std::uint64_t pushed;   // later pushes come first within a cell
        CTargetFunc* object;
    };
    static constexpr std::int32_t kBucketSize = 4096;
    static constexpr std::int32_t kBucketColumns = static_cast<std::int32_t>((kMaxX - kMinX) / kBucketSize) + 1;
    static constexpr std::int32_t kBucketRows = static_cast<std::int32_t>((kMaxZ - kMinZ) / kBucketSize) + 1;
    static constexpr std::int32_t kLayerBuckets = kBucketColumns * kBucketRows;  // the units' first, the parties' next

    [[nodiscard]] std::uint32_t CellOf(const CGunzeiFTree& tree, CQuadTreeObject<CTargetFunc>* entry) const;
    [[nodiscard]] static std::int32_t BucketColumn(std::int64_t x);
    [[nodiscard]] static std::int32_t BucketRow(std::int64_t z);
    [[nodiscard]] static std::int32_t BucketOf(const GridNode& node);
    void Link(std::int32_t index);
    void ClearGrid();
    void Unlink(std::int32_t index);

    CGunzeiFTree armyTree_;
    CGunzeiFTree placeTree_;
    CQuadTreeEntryPool<CTargetFunc> armies_;
    CQuadTreeEntryPool<CTargetFunc> places_;
    CQuadTreeResultList<CTargetFunc> results_;
    bool gridOpen_ = false;
    bool visiting_ = false;
    std::vector<GridNode> gridNodes_;      // by army index
    std::vector<std::uint16_t> gridUsed_;  // the indices of the nodes in the grid
    std::uint32_t gridOpening_ = 0;
    std::vector<std::int32_t> buckets_;    // chain heads, row by row
    std::vector<Near> near_;
};

template <class Keep, class F>
void CGunzeiTreeManager::VisitNear(std::int32_t x, std::int32_t z, std::int32_t boxRadius, std::int32_t reach, bool unitsOnly,
                                   const CTargetFunc* excluded, Keep&& keep, F&& f) {
    const auto fx = static_cast<float>(x);
    const auto fz = static_cast<float>(z);
    const auto fr = static_cast<float>(boxRadius);
    if (!gridOpen_ || visiting_) {
        armyTree_.VisitBox(fx - fr, fz - fr, fx + fr, fz + fr, [&](CTargetFunc* t) {
            if (t != excluded && keep(t)) f(t);
        });
        return;
    }
    // The armies near the point from the buckets, each with its place in the tree walk, then
    // sorted into that order: the same armies in the same order as the walk, less the far ones.
    std::uint32_t query = CGunzeiFTree::kNotVisited;
    near_.clear();
    const std::int32_t c0 = BucketColumn(static_cast<std::int64_t>(x) - reach);
    const std::int32_t c1 = BucketColumn(static_cast<std::int64_t>(x) + reach);
    const std::int32_t r0 = BucketRow(static_cast<std::int64_t>(z) - reach);
    const std::int32_t r1 = BucketRow(static_cast<std::int64_t>(z) + reach);
    for (std::int32_t layer = 0; layer < (unitsOnly ? 1 : 2); ++layer) {
        for (std::int32_t row = r0; row <= r1; ++row) {
            const std::int32_t* heads = &buckets_[static_cast<std::size_t>(layer * kLayerBuckets + row * kBucketColumns)];
            for (std::int32_t column = c0; column <= c1; ++column) {
                for (std::int32_t n = heads[column]; n >= 0;) {
                    const GridNode& node = gridNodes_[static_cast<std::size_t>(n)];
                    n = node.next;
                    if (node.object == excluded) continue;
                    if (static_cast<std::int64_t>(node.x) - x > reach || static_cast<std::int64_t>(x) - node.x > reach ||
                        static_cast<std::int64_t>(node.z) - z > reach || static_cast<std::int64_t>(z) - node.z > reach) {
                        continue;
                    }
                    if (!keep(node.object)) continue;
                    if (query == CGunzeiFTree::kNotVisited) query = armyTree_.GetCellOfBox(fx - fr, fz - fr, fx + fr, fz + fr);
                    const std::uint32_t rank = CGunzeiFTree::VisitRank(query, node.cell);
                    if (rank == CGunzeiFTree::kNotVisited) continue;
                    near_.push_back({rank, node.pushed, node.object});
                }
            }
        }
    }
    if (near_.empty()) return;
    if (near_.size() > 1) {
        std::sort(near_.begin(), near_.end(), [](const Near& a, const Near& b) {
            return a.rank != b.rank ? a.rank < b.rank : a.pushed > b.pushed;
        });
    }
    // f may query again: the nested query walks the tree rather than reuse this list.
    visiting_ = true;
    for (const Near& n : near_) f(n.object);
    visiting_ = false;
}

// The one manager, built on first use.
[[nodiscard]] CGunzeiTreeManager& GetGunzeiTreeManager();
// The armies near a target within r (the target itself left out); nothing for null.
const CQuadTreeResultList<CTargetFunc>& QueryGunzeiNear(CGunzeiTreeManager& manager, const CTargetFunc* target, std::int32_t r);
