/*
 * Files armies and places by contact box in two quad trees and finds the armies near a point. Init
 * comes first: until the army tree is set up, Insert, Remove and OpenPositionGrid turn back.
 * UpdateArmyCells re-files the armies that moved to another cell. OpenPositionGrid copies cells
 * and push order into a bucket grid for VisitNear, which is why Insert, Remove and UpdateArmyCells
 * close it, while NoteMoved keeps its positions current. QueryBox and QueryUnitsNear fill one
 * shared result list, so each query overwrites the last.
 */
#include "march/army_tree.h"

#include "data/game.h"
#include "data/gunzei.h"
#include "march/gunzei_fields.h"
#include "march/gunzei_func.h"
#include "march/target_func.h"

static_assert(CGunzeiTreeManager::kArmyEntries <= CGunzei::kCount, "a filed army's table index is its record's");

bool CGunzeiTreeManager::Init(vhgl::IMemoryAllocator* allocator) {
    Release();
    return results_.SetUp(kResults, allocator) && armies_.SetUp(kArmyEntries, allocator) &&
           places_.SetUp(kPlaceEntries, allocator) && armyTree_.SetUp(kMinX, kMinZ, kMaxX, kMaxZ, allocator) &&
           placeTree_.SetUp(kMinX, kMinZ, kMaxX, kMaxZ, allocator);
}

void CGunzeiTreeManager::Release() {
    gridOpen_ = false;
    ClearGrid();
    // The trees are cleared before the pools are released, since their cells hold entries that the
    // pools own.
    armyTree_.Clear();
    placeTree_.Clear();
    armies_.Release();
    places_.Release();
    results_.Release();
}

std::uint32_t CGunzeiTreeManager::CellOf(const CGunzeiFTree& tree, CQuadTreeObject<CTargetFunc>* entry) const {
    entry->object->GetPosition(&entry->filedX, &entry->filedZ);
    entry->filedAtKnown = true;
    // The 64-bit margin makes the box edges 64-bit sums, so a position near the int32 limits
    // cannot overflow.
    const std::int64_t margin = entry->object->GetContactRadius();
    return tree.GetCellOfBox(static_cast<float>(entry->filedX - margin), static_cast<float>(entry->filedZ - margin),
                             static_cast<float>(entry->filedX + margin), static_cast<float>(entry->filedZ + margin));
}

bool CGunzeiTreeManager::Insert(CTargetFunc* target) {
    if (target == nullptr || !IsSetUp()) return false;
    gridOpen_ = false;
    const bool place = target->IsPlace();
    CGunzeiFTree& tree = place ? placeTree_ : armyTree_;
    CQuadTreeObject<CTargetFunc>* entry = (place ? places_ : armies_).Take(target);
    if (entry == nullptr) return false;
    tree.PushToCell(entry, CellOf(tree, entry));
    if (!place) static_cast<CGunzeiFunc*>(target)->treeCell = entry->cell;
    return true;
}

void CGunzeiTreeManager::Remove(const CTargetFunc* target) {
    if (target == nullptr || !IsSetUp()) return;
    gridOpen_ = false;
    const bool place = target->IsPlace();
    CQuadTreeEntryPool<CTargetFunc>& pool = place ? places_ : armies_;
    CQuadTreeObject<CTargetFunc>* entry = pool.Find(target);
    if (entry == nullptr) return;
    (place ? placeTree_ : armyTree_).RemoveFromCell(entry);
    // Given back only after the cell has let go of it, since the pool may hand the entry out
    // again.
    pool.Give(entry);
}

void CGunzeiTreeManager::UpdateArmyCells() {
    gridOpen_ = false;
    const CGame& game = GetGameData();
    for (CQuadTreeObject<CTargetFunc>* e = armies_.First(); e != nullptr; e = e->next) {
        // Most armies stand still from hour to hour: an army where it was filed keeps its cell.
        // The tree files armies only; the position is read from the record GetPosition reads.
        const std::uint16_t index = e->object->GetIndex();
        const CGunzei& record = game.gunzeis[index < CGunzei::kCount ? index : 0];
        if (e->filedAtKnown && GunzeiX(record) == e->filedX && GunzeiZ(record) == e->filedZ) continue;
        const std::uint32_t cell = CellOf(armyTree_, e);
        // CellOf has already stored the new position in the entry, so the next update compares
        // with it even when the cell stays the same.
        if (cell == e->cell) continue;
        armyTree_.RemoveFromCell(e);
        armyTree_.PushToCell(e, cell);
        if (!e->object->IsPlace()) static_cast<CGunzeiFunc*>(e->object)->treeCell = cell;
    }
}

// Applies no distance test: the cells reach beyond the box, so the list may hold armies further
// than r on an axis.
const CQuadTreeResultList<CTargetFunc>& CGunzeiTreeManager::QueryBox(std::int32_t x, std::int32_t z, std::int32_t r,
                                                                      const CTargetFunc* excluded) {
    results_.Empty();
    const auto fx = static_cast<float>(x);
    const auto fz = static_cast<float>(z);
    const auto fr = static_cast<float>(r);
    armyTree_.VisitBox(fx - fr, fz - fr, fx + fr, fz + fr, [&](CTargetFunc* t) {
        if (t != excluded) results_.Append(t);
    });
    return results_;
}

// Positions off the map clamp to the edge columns, and VisitNear clamps its range the same way, so
// such armies are still found. x 4135 gives column 0, 8231 column 1 and 760768 column 184.
std::int32_t CGunzeiTreeManager::BucketColumn(std::int64_t x) {
    const std::int64_t column = (x - static_cast<std::int64_t>(kMinX)) / kBucketSize;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(column, 0, kBucketColumns - 1));
}

std::int32_t CGunzeiTreeManager::BucketRow(std::int64_t z) {
    const std::int64_t row = (z - static_cast<std::int64_t>(kMinZ)) / kBucketSize;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(row, 0, kBucketRows - 1));
}

std::int32_t CGunzeiTreeManager::BucketOf(const GridNode& node) {
    // With 185 columns and 96 rows, a unit in row 1, column 2 is in bucket 187; a party there is
    // in 17760 + 187 = 17947.
    return (node.party ? kLayerBuckets : 0) + BucketRow(node.z) * kBucketColumns + BucketColumn(node.x);
}

// Puts the node at the head of the chain that its position and kind give. It must be in no chain,
// since its old links are overwritten.
void CGunzeiTreeManager::Link(std::int32_t index) {
    GridNode& node = gridNodes_[static_cast<std::size_t>(index)];
    node.bucket = BucketOf(node);
    std::int32_t& head = buckets_[static_cast<std::size_t>(node.bucket)];
    node.prev = -1;
    node.next = head;
    if (head >= 0) gridNodes_[static_cast<std::size_t>(head)].prev = index;
    head = index;
}

// Works from the stored bucket and links, so a caller may change the position first, but must call
// this before Link.
void CGunzeiTreeManager::Unlink(std::int32_t index) {
    GridNode& node = gridNodes_[static_cast<std::size_t>(index)];
    if (node.prev >= 0) {
        gridNodes_[static_cast<std::size_t>(node.prev)].next = node.next;
    } else {
        buckets_[static_cast<std::size_t>(node.bucket)] = node.next;
    }
    if (node.next >= 0) gridNodes_[static_cast<std::size_t>(node.next)].prev = node.prev;
    node.prev = node.next = node.bucket = -1;
}

void CGunzeiTreeManager::ClearGrid() {
    for (const std::uint16_t index : gridUsed_) {
        GridNode& node = gridNodes_[index];
        // Cutting the heads is enough without unlinking one by one, as gridUsed_ lists every
        // linked node and all of them are reset.
        if (node.bucket >= 0) buckets_[static_cast<std::size_t>(node.bucket)] = -1;
        node = GridNode{};
    }
    gridUsed_.clear();
}

bool CGunzeiTreeManager::OpenPositionGrid() {
    gridOpen_ = false;
    if (!IsSetUp()) return false;
    if (gridNodes_.empty()) {
        gridNodes_.assign(kArmyEntries, GridNode{});
        buckets_.assign(2 * static_cast<std::size_t>(kLayerBuckets), -1);
    }
    // Opened twice an hour: the nodes stay from the last opening, and only the armies that moved,
    // were filed or were unfiled since then change their buckets.
    ++gridOpening_;
    // The tree files armies only: their positions and kinds are read from their records here.
    const CGame& game = GetGameData();
    for (CQuadTreeObject<CTargetFunc>* e = armies_.First(); e != nullptr; e = e->next) {
        // Each army at its table index; an object without one cannot be followed by NoteMoved.
        const std::uint16_t index = e->object->GetIndex();
        // A second army with the same index in this opening would overwrite the first one's node,
        // so the whole grid is dropped and VisitNear walks the tree instead.
        if (index >= kArmyEntries || gridNodes_[index].opening == gridOpening_) {
            ClearGrid();
            return false;
        }
        GridNode& node = gridNodes_[index];
        node.opening = gridOpening_;
        if (node.object != e->object && node.bucket >= 0) Unlink(index);
        // A node unlinked just above still has its old object, so its index is already listed and
        // is not added twice.
        if (node.bucket < 0 && node.object == nullptr) gridUsed_.push_back(index);
        node.object = e->object;
        node.pushed = e->pushed;
        node.cell = e->cell;
        const CGunzei& record = game.gunzeis[index];
        node.party = record.mode != 0;
        node.x = GunzeiX(record);
        node.z = GunzeiZ(record);
        const std::int32_t bucket = BucketOf(node);
        if (bucket == node.bucket) continue;
        if (node.bucket >= 0) Unlink(index);
        Link(index);
    }
    // The armies no longer filed leave the grid.
    std::size_t kept = 0;
    // Compacts the list in place, as kept never passes the read position. With 4, 7 and 9 listed
    // and 7 no longer filed, 4 and 9 remain.
    for (const std::uint16_t index : gridUsed_) {
        GridNode& node = gridNodes_[index];
        if (node.opening != gridOpening_) {
            if (node.bucket >= 0) Unlink(index);
            node = GridNode{};
            continue;
        }
        gridUsed_[kept++] = index;
    }
    gridUsed_.resize(kept);
    gridOpen_ = true;
    return true;
}

void CGunzeiTreeManager::NoteMoved(const CTargetFunc* target) {
    if (!gridOpen_ || target == nullptr) return;
    const std::uint16_t index = target->GetIndex();
    if (index >= gridNodes_.size()) return;
    GridNode& node = gridNodes_[index];
    // Not filed: not in the grid either.
    if (node.object != target) return;
    // Stored even when the bucket stays the same, because VisitNear tests reach on the node's own
    // x and z.
    target->GetPosition(&node.x, &node.z);
    if (BucketOf(node) == node.bucket) return;
    Unlink(index);
    Link(index);
}

const CQuadTreeResultList<CTargetFunc>& CGunzeiTreeManager::QueryUnitsNear(std::int32_t x, std::int32_t z, std::int32_t r,
                                                                            std::int32_t reach, const CTargetFunc* excluded) {
    results_.Empty();
    // The party test is repeated in keep because VisitNear's tree walk ignores unitsOnly. The cast
    // holds, as Insert puts places in the other tree.
    VisitNear(
        x, z, r, reach, true, excluded,
        [](const CTargetFunc* t) { return !static_cast<const CGunzeiFunc*>(t)->IsTravellingParty(); },
        [&](CTargetFunc* t) { results_.Append(t); });
    return results_;
}

CGunzeiTreeManager& GetGunzeiTreeManager() {
    static CGunzeiTreeManager manager;
    return manager;
}

const CQuadTreeResultList<CTargetFunc>& QueryGunzeiNear(CGunzeiTreeManager& manager, const CTargetFunc* target, std::int32_t r) {
    if (target == nullptr) return manager.NoResults();
    std::int32_t x = 0;
    std::int32_t z = 0;
    target->GetPosition(&x, &z);
    return manager.QueryBox(x, z, r, target);
}
