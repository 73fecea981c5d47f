#include "march/army_tree.h"

#include "march/target_func.h"

bool CGunzeiTreeManager::Init(vhgl::IMemoryAllocator* allocator) {
    Release();
    return results_.SetUp(kResults, allocator) && armies_.SetUp(kArmyEntries, allocator) &&
           places_.SetUp(kPlaceEntries, allocator) && armyTree_.SetUp(kMinX, kMinZ, kMaxX, kMaxZ, allocator) &&
           placeTree_.SetUp(kMinX, kMinZ, kMaxX, kMaxZ, allocator);
}

void CGunzeiTreeManager::Release() {
    armyTree_.Clear();
    placeTree_.Clear();
    armies_.Release();
    places_.Release();
    results_.Release();
}

std::uint32_t CGunzeiTreeManager::CellOf(const CGunzeiFTree& tree, const CTargetFunc* target) const {
    float box[4];
    target->GetBounds(box, target->GetContactRadius());
    return tree.GetCellOfBox(box[0], box[1], box[2], box[3]);
}

bool CGunzeiTreeManager::Insert(CTargetFunc* target) {
    if (target == nullptr || !IsSetUp()) return false;
    const bool place = target->IsPlace();
    CGunzeiFTree& tree = place ? placeTree_ : armyTree_;
    CQuadTreeObject<CTargetFunc>* entry = (place ? places_ : armies_).Take(target);
    if (entry == nullptr) return false;
    tree.PushToCell(entry, CellOf(tree, target));
    if (!place) static_cast<CGunzeiFunc*>(target)->treeCell = entry->cell;
    return true;
}

void CGunzeiTreeManager::Remove(const CTargetFunc* target) {
    if (target == nullptr || !IsSetUp()) return;
    const bool place = target->IsPlace();
    CQuadTreeEntryPool<CTargetFunc>& pool = place ? places_ : armies_;
    CQuadTreeObject<CTargetFunc>* entry = pool.Find(target);
    if (entry == nullptr) return;
    (place ? placeTree_ : armyTree_).RemoveFromCell(entry);
    pool.Give(entry);
}

void CGunzeiTreeManager::UpdateArmyCells() {
    for (CQuadTreeObject<CTargetFunc>* e = armies_.First(); e != nullptr; e = e->next) {
        const std::uint32_t cell = CellOf(armyTree_, e->object);
        if (cell == e->cell) continue;
        armyTree_.RemoveFromCell(e);
        armyTree_.PushToCell(e, cell);
        if (!e->object->IsPlace()) static_cast<CGunzeiFunc*>(e->object)->treeCell = cell;
    }
}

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
