// The march object pools (see march_pools.h).
#include "stage/routes/march_pools.h"

SMarchPool& GetMarchPoolA() {
    static SMarchPool pool;
    return pool;
}

SMarchPool& GetMarchPoolB() {
    static SMarchPool pool;
    return pool;
}

// The slot count survives the reset although the tables are emptied, so ReleaseMarchPoolIndex
// tests for an empty slot table before it trusts the count.
SMarchPool& ResetMarchPool(SMarchPool& pool) {
    pool.leading.fill(0);
    pool.slots.clear();
    pool.objects.clear();
    pool.freeHead = 0;
    pool.sizes.clear();
    pool.middle = 0;
    pool.trailing.fill(0);
    pool.links.clear();
    return pool;
}

SMarchPool& ResetPoolA() { return ResetMarchPool(GetMarchPoolA()); }
SMarchPool& ResetPoolB() { return ResetMarchPool(GetMarchPoolB()); }

void ReleaseMarchPoolIndex(SMarchPool& pool, std::uint32_t i) {
    if (pool.slots.empty() || i >= pool.slotCount) return;
    if (i >= pool.slots.size() || i >= pool.objects.size() || i >= pool.sizes.size() || pool.slots[i] == 0) return;
    // Take index 2 holding block 7 and object 5, with block 4 as free head: links[4] becomes 4,
    // the head becomes 7, and both entries of index 2 become 0. The old head must be saved in the
    // link before it is replaced, or the rest of the free list would be lost.
    const std::uint32_t object = pool.objects[i];
    if (object == 0 || object > pool.links.size()) return;
    pool.links[object - 1] = pool.freeHead;
    pool.freeHead = pool.slots[i];
    pool.slots[i] = 0;
    pool.objects[i] = 0;
    pool.totalSize -= pool.sizes[i];
    pool.sizes[i] = 0;
}

void ReleasePoolA(std::uint32_t i) { ReleaseMarchPoolIndex(GetMarchPoolA(), i); }
void ReleasePoolB(std::uint32_t i) { ReleaseMarchPoolIndex(GetMarchPoolB(), i); }

SArmyTreeRecord& ClearArmyTreeRecord(SArmyTreeRecord& record) {
    record.words.fill(0);
    return record;
}
