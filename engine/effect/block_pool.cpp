/*
 * Hands out memory for particle records at two levels. A pool is one power-of-two region cut up by
 * buddy splitting, where each block's header sits at its start and describes both its own part and
 * the buddies split from it. A block then becomes a page: a header followed by equal-sized records
 * on a free list and a live list. The usual path is CreateBlockPool, AllocBlock, InitPoolPage,
 * then TakeRecord and ReturnRecord, and at last FreePageChain; CreatePage instead makes a page
 * with its own allocation, which FreeBlock can also release. A small counted table of registered
 * pointers lives here too.
 */
#include "engine/effect/block_pool.h"

#include <cstring>
#include <new>

#include "engine/effect/self_offset.h"
#include "engine/system/allocator.h"
#include "engine/system/system.h"

namespace vhgl {

namespace {

// Space the page header takes at the start of its block; the first record follows directly.
constexpr std::uint32_t kPageHeaderSize = 32;
constexpr std::uint32_t kTemplateBytes = 32;

std::uint8_t* Bytes(void* p) { return static_cast<std::uint8_t*>(p); }

S_EFFECT_BLOCK* BlockAt(S_EFFECT_BLOCK* block, std::uint32_t offset) {
    return reinterpret_cast<S_EFFECT_BLOCK*>(Bytes(block) + offset);
}

// The buddy at 2^(order - i) from the block.
S_EFFECT_BLOCK* Buddy(S_EFFECT_BLOCK* block, int i) { return BlockAt(block, 1u << (block->order - i)); }

// A buddy lies its own size past the block it was split from, so stepping back by that size finds
// the parent without a stored pointer. A buddy of order 9 at byte 512 leads back to byte 0. Not
// valid for a root.
S_EFFECT_BLOCK* Parent(S_EFFECT_BLOCK* block) {
    return reinterpret_cast<S_EFFECT_BLOCK*>(Bytes(block) - (std::size_t{1} << block->order));
}

bool InUse(const S_EFFECT_BLOCK* b) { return (b->blockFlags & kBlockInUse) != 0; }
bool IsRoot(const S_EFFECT_BLOCK* b) { return (b->blockFlags & kBlockRoot) != 0; }

// Merges the block's free, unsplit smallest buddies back into it.
void MergeSmallestBuddies(S_EFFECT_BLOCK* block) {
    // The own part must be free when this is called, since it is not tested here. With order 10
    // and 2 splits, the buddies are 512 and 256 bytes; taking back the 256 one grows the own part
    // from 256 to 512 and leaves 1 split. The loop stops at the first buddy that is used or split.
    while (block->splits > 0) {
        const S_EFFECT_BLOCK* smallest = Buddy(block, block->splits);
        if (smallest->splits != 0 || InUse(smallest)) break;
        --block->splits;
    }
}

// Rounds up to a power of two, never below kMinBlockOrder: 5000 bytes need order 13, which is
// 8192, if that minimum is no higher.
int OrderFor(std::uint64_t bytes) {
    int order = kMinBlockOrder;
    while ((std::uint64_t{1} << order) < bytes) ++order;
    return order;
}

// The lock pointer is stored in the memory being freed, so the lock has to be released first.
void ReleaseAllocation(S_POOL_HEADER* header) {
    if (header->hasLock != 0 && header->lock != nullptr) header->lock->Release();
    header->allocator->Free(header);
}

S_PAGE_RECORD* PageRecordAt(S_PARTICLE_PAGE* page, std::uint32_t i, std::uint32_t recordSize) {
    return reinterpret_cast<S_PAGE_RECORD*>(page->Records() + std::size_t{i} * recordSize);
}

// Chains all `capacity` records as the free list in order.
void LinkAllFree(S_PARTICLE_PAGE* page, std::uint32_t recordSize) {
    // Rebuilds both lists from nothing, so records that were live become free without passing
    // through ReturnRecord. A capacity of 0 leaves the free list empty.
    const std::uint32_t n = page->capacity;
    page->liveCount = 0;
    page->SetLiveHead(nullptr);
    page->SetFreeHead(n > 0 ? PageRecordAt(page, 0, recordSize) : nullptr);
    for (std::uint32_t i = 0; i < n; ++i) {
        S_PAGE_RECORD* r = PageRecordAt(page, i, recordSize);
        r->prev = i > 0 ? PageRecordAt(page, i - 1, recordSize) : nullptr;
        r->next = i + 1 < n ? PageRecordAt(page, i + 1, recordSize) : nullptr;
    }
}

CPointerTable* g_registrationTable = nullptr;

}  // namespace

S_PARTICLE_PAGE* S_PARTICLE_PAGE::PrevPage() const { return FollowOffset<S_PARTICLE_PAGE>(prevPage); }
S_PARTICLE_PAGE* S_PARTICLE_PAGE::NextPage() const { return FollowOffset<S_PARTICLE_PAGE>(nextPage); }
S_PAGE_RECORD* S_PARTICLE_PAGE::FreeHead() const { return FollowOffset<S_PAGE_RECORD>(freeHead); }
S_PAGE_RECORD* S_PARTICLE_PAGE::LiveHead() const { return FollowOffset<S_PAGE_RECORD>(liveHead); }
void S_PARTICLE_PAGE::SetPrevPage(const S_PARTICLE_PAGE* page) { StoreOffset(prevPage, page); }
void S_PARTICLE_PAGE::SetNextPage(const S_PARTICLE_PAGE* page) { StoreOffset(nextPage, page); }
void S_PARTICLE_PAGE::SetFreeHead(const S_PAGE_RECORD* record) { StoreOffset(freeHead, record); }
void S_PARTICLE_PAGE::SetLiveHead(const S_PAGE_RECORD* record) { StoreOffset(liveHead, record); }
std::uint8_t* S_PARTICLE_PAGE::Records() { return reinterpret_cast<std::uint8_t*>(this) + kPageHeaderSize; }

// The word at byte 20 of the description leads to the template, whose first four bytes are the
// record size.
const std::uint8_t* RecordTemplateOf(const void* elementDescription) {
    const auto* word = reinterpret_cast<const std::int32_t*>(static_cast<const std::uint8_t*>(elementDescription) + 20);
    return FollowOffset<const std::uint8_t>(*word);
}

std::uint32_t RecordSizeOf(const void* elementDescription) {
    std::uint32_t size = 0;
    std::memcpy(&size, RecordTemplateOf(elementDescription), sizeof size);
    return size;
}

// Returns the root block, or null with nothing left allocated. The limit of 2^30 bytes keeps the
// rounded size plus the header within the allocator's signed 32-bit argument. The root lacks
// kBlockReleaseAll, so freeing its own part keeps the pool alive until DestroyBlockPool.
S_EFFECT_BLOCK* CreateBlockPool(IMemoryAllocator* allocator, std::uint32_t bytes) {
    allocator = ResolveAllocator(allocator);
    CDX9System* system = GetSystem();
    if (allocator == nullptr || system == nullptr || bytes > (1u << 30)) return nullptr;
    const int order = OrderFor(bytes);
    auto* header = static_cast<S_POOL_HEADER*>(
        allocator->AllocZero(static_cast<std::int32_t>(sizeof(S_POOL_HEADER) + (std::size_t{1} << order)), kEffectTag));
    if (header == nullptr) return nullptr;
    header->lock = system->CreateCriticalSection();
    if (header->lock == nullptr) {
        allocator->Free(header);
        return nullptr;
    }
    header->allocator = allocator;
    header->hasLock = 1;
    // The root must follow the header directly, because PoolHeaderOf finds the header by stepping
    // back from the root.
    auto* root = reinterpret_cast<S_EFFECT_BLOCK*>(header + 1);
    root->order = static_cast<std::uint8_t>(order);
    root->splits = 0;
    root->blockFlags = kBlockRoot;
    root->freeBytes = root->size = 1u << order;
    return root;
}

S_EFFECT_BLOCK* RootOf(S_EFFECT_BLOCK* block) {
    while (!IsRoot(block)) block = Parent(block);
    return block;
}

S_POOL_HEADER* PoolHeaderOf(S_EFFECT_BLOCK* block) { return reinterpret_cast<S_POOL_HEADER*>(RootOf(block)) - 1; }

// Takes any block of the pool, not just the root, and ends them all at once; pointers into the
// pool are dead afterwards.
void DestroyBlockPool(S_EFFECT_BLOCK* block) {
    if (block == nullptr) return;
    ReleaseAllocation(PoolHeaderOf(block));
}

// Splits or descends until a part of exactly 2^order bytes is found. Null can mean that enough
// bytes are free but scattered in smaller parts. Unlike FreeBlock it does not take the pool's
// lock.
S_EFFECT_BLOCK* AllocBlock(S_EFFECT_BLOCK* block, int order) {
    if (order < 0 || order > 30 || block->freeBytes < (1u << order)) return nullptr;
    const std::uint32_t bytes = 1u << order;
    // The number of splits that would shrink the own part to the wanted order. For order 9 in an
    // unsplit block of order 12, t is 3: buddies of 2048, 1024 and 512 bytes are made, and the
    // block itself is returned with 512 bytes. Its freeBytes falls from 4096 to 3584, because it
    // counts the buddies too.
    const int t = block->order - order;
    int s = block->splits;
    if (!InUse(block) && s <= t) {
        while (s < t) {
            ++s;
            S_EFFECT_BLOCK* buddy = BlockAt(block, 1u << (block->order - s));
            buddy->order = static_cast<std::uint8_t>(block->order - s);
            buddy->splits = 0;
            buddy->blockFlags = 0;
            buddy->freeBytes = buddy->size = 1u << buddy->order;
        }
        block->splits = static_cast<std::uint8_t>(s);
        block->blockFlags |= kBlockInUse;
        block->freeBytes -= bytes;
        return block;
    }
    // The own part is taken or too small: the smallest buddy that can hold the request first.
    const int first = InUse(block) && s < t ? s : t;
    // Counting i down moves from smaller buddies to larger ones, so big parts are cut only when no
    // smaller one will do. Each level subtracts the bytes as the recursion returns, keeping
    // freeBytes right in every block above the one found.
    for (int i = first; i >= 1; --i) {
        S_EFFECT_BLOCK* found = AllocBlock(Buddy(block, i), order);
        if (found != nullptr) {
            block->freeBytes -= bytes;
            return found;
        }
    }
    return nullptr;
}

void FreeBlock(S_EFFECT_BLOCK* block) {
    S_POOL_HEADER* header = PoolHeaderOf(block);
    CDX9CriticalSection* lock = header->hasLock != 0 ? header->lock : nullptr;
    if (lock != nullptr) lock->Enter();

    block->blockFlags &= static_cast<std::uint16_t>(~kBlockInUse);
    // Must be worked out before merging, which lowers splits and would make the own part look
    // larger than what was really given back.
    const std::uint32_t freed = block->size >> block->splits;
    block->freeBytes += freed;
    MergeSmallestBuddies(block);

    if (IsRoot(block)) {
        if ((block->blockFlags & kBlockReleaseAll) != 0) {
            // The lock is left before the allocation goes, since releasing the allocation also
            // releases the lock.
            if (lock != nullptr) lock->Leave();
            ReleaseAllocation(header);
            return;
        }
        if (lock != nullptr) lock->Leave();
        return;
    }

    S_EFFECT_BLOCK* child = block;
    S_EFFECT_BLOCK* q = Parent(block);
    for (;;) {
        // Only the smallest buddy borders the parent's own part and can join it. A parent of order
        // 12 with 3 splits can take back a child of order 9, as 9 + 3 = 12, but not one of order
        // 10.
        const bool smallestOfQ = q->order == child->order + q->splits;
        if (child->splits != 0 || !smallestOfQ || InUse(q)) break;
        MergeSmallestBuddies(q);
        if (q->splits != 0 || IsRoot(q)) break;
        // This block is whole again, so its count is set outright; the loop below starts above it
        // and would not add the freed bytes.
        q->freeBytes = 1u << q->order;
        child = q;
        q = Parent(q);
    }
    for (S_EFFECT_BLOCK* b = q;; b = Parent(b)) {
        b->freeBytes += freed;
        if (IsRoot(b)) break;
    }
    if (lock != nullptr) lock->Leave();
}

// Makes a page outside any pool. The extra 64 bytes hold the pool header and the page header. The
// flags make FreeBlock treat it as a root and release the whole allocation, and freeBytes of 0
// keeps AllocBlock from carving anything out of it.
S_PARTICLE_PAGE* CreatePage(IMemoryAllocator* allocator, const void* elementDescription, std::uint32_t n) {
    allocator = ResolveAllocator(allocator);
    if (allocator == nullptr) return nullptr;
    const std::uint32_t recordSize = RecordSizeOf(elementDescription);
    const std::uint64_t recordBytes = std::uint64_t{n} * recordSize;
    if (recordBytes + 64 > static_cast<std::uint64_t>(INT32_MAX)) return nullptr;
    auto* header =
        static_cast<S_POOL_HEADER*>(allocator->AllocZero(static_cast<std::int32_t>(recordBytes + 64), kEffectTag));
    if (header == nullptr) return nullptr;
    header->allocator = allocator;
    header->hasLock = 0;
    auto* page = reinterpret_cast<S_PARTICLE_PAGE*>(header + 1);
    page->order = static_cast<std::uint8_t>(OrderFor(recordBytes));
    page->splits = 0;
    page->blockFlags = kBlockRoot | kBlockInUse | kBlockReleaseAll;
    page->freeBytes = 0;
    page->size = static_cast<std::uint32_t>(recordBytes + kPageHeaderSize);
    (void)InitPage(page, elementDescription, n, recordSize);
    return page;
}

bool InitPage(S_PARTICLE_PAGE* page, const void* elementDescription, std::uint32_t n, std::uint32_t recordSize) {
    page->capacity = static_cast<std::uint16_t>(n);
    page->SetPrevPage(nullptr);
    page->SetNextPage(nullptr);
    const std::uint8_t* source = RecordTemplateOf(elementDescription);
    // Records are at least 32 bytes by the data's rules; a smaller size never copies past one.
    const std::uint32_t copy = recordSize < kTemplateBytes ? recordSize : kTemplateBytes;
    // The template goes in before the lists are linked, because LinkAllFree then sets the links
    // inside the same head bytes. Anything past the first 32 bytes of a record is left as it was.
    for (std::uint32_t i = 0; i < page->capacity; ++i) std::memcpy(PageRecordAt(page, i, recordSize), source, copy);
    LinkAllFree(page, recordSize);
    return true;
}

bool InitPoolPage(S_PARTICLE_PAGE* page, const void* elementDescription) {
    const std::uint32_t recordSize = RecordSizeOf(elementDescription);
    // Only the block's own part belongs to the page, since the rest of size is held by buddies.
    // With size 4096 and 3 splits that is 512 bytes, and records of 96 bytes give (512 - 32) / 96
    // = 5.
    const std::uint32_t own = page->size >> page->splits;
    const std::uint32_t n = recordSize == 0 || own < kPageHeaderSize ? 0 : (own - kPageHeaderSize) / recordSize;
    return InitPage(page, elementDescription, n, recordSize);
}

void ResetPageChain(S_PARTICLE_PAGE* page, std::uint32_t recordSize) {
    for (; page != nullptr; page = page->NextPage()) LinkAllFree(page, recordSize);
}

// Searches from the given page onwards and returns null when no page has a free record. The caller
// should keep the page reported through fromPage, as ReturnRecord needs it. The record's body
// still holds what its last user left.
S_PAGE_RECORD* TakeRecord(S_PARTICLE_PAGE* page, S_PARTICLE_PAGE** fromPage) {
    while (page != nullptr && page->FreeHead() == nullptr) page = page->NextPage();
    if (page == nullptr) return nullptr;
    S_PAGE_RECORD* record = page->FreeHead();
    page->SetFreeHead(record->next);
    record->prev = nullptr;
    record->next = nullptr;
    S_PAGE_RECORD* old = page->LiveHead();
    if (old != nullptr) {
        // The new record goes in front of the live head, but the head may have a record before it,
        // so that link is carried over instead of being cut.
        record->prev = old->prev;
        if (record->prev != nullptr) record->prev->next = record;
        old->prev = record;
    }
    record->next = old;
    page->SetLiveHead(record);
    record->state = kRecordLive;
    ++page->liveCount;
    if (fromPage != nullptr) *fromPage = page;
    return record;
}

// The page must be the one the record was taken from, or its count and lists go wrong. The live
// list is mended first because record->next is then reused for the free list, which is followed
// only through next. The record returned last is taken first.
void ReturnRecord(S_PARTICLE_PAGE* page, S_PAGE_RECORD* record) {
    if (page->LiveHead() == record) page->SetLiveHead(record->next);
    if (record->prev != nullptr) record->prev->next = record->next;
    if (record->next != nullptr) record->next->prev = record->prev;
    record->state = kRecordFree;
    record->prev = nullptr;
    record->next = page->FreeHead();
    page->SetFreeHead(record);
    --page->liveCount;
}

void FreePageChain(S_PARTICLE_PAGE* page) {
    while (page != nullptr) {
        // Both links are read before FreeBlock, which may release the page's memory. Joining the
        // neighbours also keeps a chain intact when freeing starts partway along it.
        S_PARTICLE_PAGE* next = page->NextPage();
        S_PARTICLE_PAGE* prev = page->PrevPage();
        if (prev != nullptr) prev->SetNextPage(next);
        if (next != nullptr) next->SetPrevPage(prev);
        page->SetPrevPage(nullptr);
        page->SetNextPage(nullptr);
        FreeBlock(page);
        page = next;
    }
}

CPointerTable* CPointerTable::Create(IMemoryAllocator* allocator) {
    allocator = ResolveAllocator(allocator);
    if (allocator == nullptr) return nullptr;
    void* memory = allocator->AllocZero(static_cast<std::int32_t>(sizeof(CPointerTable)), kEffectTag);
    if (memory == nullptr) return nullptr;
    auto* table = ::new (memory) CPointerTable(allocator);
    table->SetRefCount(1);
    return table;
}

CPointerTable::~CPointerTable() = default;

void CPointerTable::OnLastRelease() {
    // The allocator is copied out first, since the member cannot be read once the destructor has
    // run.
    IMemoryAllocator* allocator = allocator_;
    this->~CPointerTable();
    allocator->Free(this);
}

int RegisterPointer(CPointerTable* table, const void* pointer) {
    if (pointer != nullptr) {
        // The whole table is searched before a gap is used, because a gap may come before the
        // existing entry: with slot 0 empty and the pointer in slot 1, the answer is 1, not a
        // second copy in 0.
        for (int i = 0; i < CPointerTable::kSlotCount; ++i) {
            if (table->slots[i] == pointer) return i;
        }
    }
    for (int i = 0; i < CPointerTable::kSlotCount; ++i) {
        if (table->slots[i] == nullptr) {
            // A null pointer gets the index of the first empty slot but leaves it empty. A full
            // table gives -1.
            table->slots[i] = const_cast<void*>(pointer);
            return i;
        }
    }
    return -1;
}

// Clears the slot without moving the others, so indices already handed out stay valid.
// Registrations are not counted: one call removes a pointer however often it was registered.
void UnregisterPointer(CPointerTable* table, const void* pointer) {
    if (pointer == nullptr) return;
    for (void*& slot : table->slots) {
        if (slot == pointer) slot = nullptr;
    }
}

// Creates the table on first use and lends it without adding a reference. If creation fails it
// returns null and the next call tries again.
CPointerTable* GetRegistrationTable() {
    if (g_registrationTable == nullptr) g_registrationTable = CPointerTable::Create(nullptr);
    return g_registrationTable;
}

CPointerTable* PeekRegistrationTable() { return g_registrationTable; }

void ReleaseRegistrationTable() {
    if (g_registrationTable == nullptr) return;
    (void)g_registrationTable->Release();
    // Clearing the pointer lets a later GetRegistrationTable build a fresh, empty table instead of
    // returning the one given up.
    g_registrationTable = nullptr;
}

}  // namespace vhgl
