// The effects' block pool and particle pages.
//
// The pool is one allocation: a 32-byte pool header, then a root block of 2^K bytes shared out as
// a buddy tree. Every block starts with a 12-byte header; a block of order o with s splits keeps
// its own first part of order o - s and has given off buddies at offsets 2^(o - 1), 2^(o - 2), ...,
// 2^(o - s), each of the order its offset says, so the parent of a buddy of order j lies 2^j bytes
// before it and the root is found by stepping back until the root flag.
//
// A page is a block whose 32-byte header goes on with the record counts and four self-relative
// links (previous and next page, first free and first live record); its records follow, each of
// the element's record size, their first 32 bytes taken from the element's record template. A
// record's state is the u16 at byte 6 (7 live, 0 free) and its list links are native pointers at
// bytes 8 (previous, live list only) and 16 (next).
#pragma once

#include <cstdint>

#include "engine/system/resource.h"

namespace vhgl {

class IMemoryAllocator;
class CDX9CriticalSection;

struct S_POOL_HEADER {
    CDX9CriticalSection* lock;  // null for a page made on its own
    IMemoryAllocator* allocator;
    std::uint32_t hasLock;
    std::uint32_t reserved[3];
};
static_assert(sizeof(S_POOL_HEADER) == 32);

inline constexpr std::uint16_t kBlockRoot = 1;
inline constexpr std::uint16_t kBlockInUse = 2;
inline constexpr std::uint16_t kBlockReleaseAll = 4;
// The smallest block order a pool or a page is given.
inline constexpr int kMinBlockOrder = 10;

struct S_EFFECT_BLOCK {
    std::uint8_t order;
    std::uint8_t splits;
    std::uint16_t blockFlags;
    std::uint32_t freeBytes;  // in the block and all its buddies
    std::uint32_t size;       // 2^order in a pool; a page on its own: its bytes
};
static_assert(sizeof(S_EFFECT_BLOCK) == 12);

struct S_PAGE_RECORD {
    std::uint8_t head[6];
    std::uint16_t state;  // kRecordLive or kRecordFree
    S_PAGE_RECORD* prev;
    S_PAGE_RECORD* next;
};
static_assert(sizeof(S_PAGE_RECORD) == 24);
inline constexpr std::uint16_t kRecordLive = 7;
inline constexpr std::uint16_t kRecordFree = 0;

struct S_PARTICLE_PAGE : S_EFFECT_BLOCK {
    std::uint16_t capacity;
    std::uint16_t liveCount;
    std::int32_t prevPage;  // self-relative
    std::int32_t nextPage;
    std::int32_t freeHead;
    std::int32_t liveHead;

    [[nodiscard]] S_PARTICLE_PAGE* PrevPage() const;
    [[nodiscard]] S_PARTICLE_PAGE* NextPage() const;
    [[nodiscard]] S_PAGE_RECORD* FreeHead() const;
    [[nodiscard]] S_PAGE_RECORD* LiveHead() const;
    void SetPrevPage(const S_PARTICLE_PAGE* page);
    void SetNextPage(const S_PARTICLE_PAGE* page);
    void SetFreeHead(const S_PAGE_RECORD* record);
    void SetLiveHead(const S_PAGE_RECORD* record);
    // The first record, 32 bytes from the block's start.
    [[nodiscard]] std::uint8_t* Records();
};
static_assert(sizeof(S_PARTICLE_PAGE) == 32);

// The record template of an element description (through the self-relative offset at byte 20)
// and its record size (the template's first word).
[[nodiscard]] const std::uint8_t* RecordTemplateOf(const void* elementDescription);
[[nodiscard]] std::uint32_t RecordSizeOf(const void* elementDescription);

// A pool with a root block of the smallest power of two of at least `bytes` (and at least 2^10),
// from the allocator (the system's default when null), zero-filled, category 9, with a lock of its
// own. Null when memory, the lock or the system is missing, or beyond 2^30 bytes.
[[nodiscard]] S_EFFECT_BLOCK* CreateBlockPool(IMemoryAllocator* allocator, std::uint32_t bytes);
// Any block of the pool will do.
void DestroyBlockPool(S_EFFECT_BLOCK* block);
// The pool header behind any block.
[[nodiscard]] S_POOL_HEADER* PoolHeaderOf(S_EFFECT_BLOCK* block);
[[nodiscard]] S_EFFECT_BLOCK* RootOf(S_EFFECT_BLOCK* block);

// A block of 2^order bytes from the block's tree, or null. Takes no lock: the caller holds the
// pool's lock when it has one.
[[nodiscard]] S_EFFECT_BLOCK* AllocBlock(S_EFFECT_BLOCK* block, int order);
// Gives a block back under the pool's lock, merging free buddies; a root that asks for it
// releases its whole allocation.
void FreeBlock(S_EFFECT_BLOCK* block);

// A page on its own of n records of the element's record size: its own allocation, freed whole
// when the page is freed. Null when memory is missing.
[[nodiscard]] S_PARTICLE_PAGE* CreatePage(IMemoryAllocator* allocator, const void* elementDescription,
                                          std::uint32_t n);
// Lays out n records: counts 0 and n, links and live list empty, every record the template's first
// 32 bytes, then chained as the free list in order.
bool InitPage(S_PARTICLE_PAGE* page, const void* elementDescription, std::uint32_t n, std::uint32_t recordSize);
// InitPage with as many records as the block's own part holds behind the 32-byte header.
bool InitPoolPage(S_PARTICLE_PAGE* page, const void* elementDescription);
// Every page along the chain: all records free again, in order (the templates are not copied).
void ResetPageChain(S_PARTICLE_PAGE* page, std::uint32_t recordSize);
// A free record of the first page along the chain that has one, made live at the front of that
// page's live list; the page is reported through *fromPage. Null when every page is full.
[[nodiscard]] S_PAGE_RECORD* TakeRecord(S_PARTICLE_PAGE* page, S_PARTICLE_PAGE** fromPage);
// Back to the front of the page's free list.
void ReturnRecord(S_PARTICLE_PAGE* page, S_PAGE_RECORD* record);
// Every page along the chain unlinked and freed.
void FreePageChain(S_PARTICLE_PAGE* page);

// The process-wide table of 256 pointer slots.
class CPointerTable final : public CResource {
public:
    static constexpr int kSlotCount = 256;
    // A table with one reference, from the allocator (the system's default when null), or null.
    [[nodiscard]] static CPointerTable* Create(IMemoryAllocator* allocator);
    void OnLastRelease() override;

    void* slots[kSlotCount] = {};

private:
    explicit CPointerTable(IMemoryAllocator* allocator) : allocator_(allocator) {}
    ~CPointerTable() override;
    IMemoryAllocator* allocator_;
};

// The slot of a non-null pointer already held, else the first empty slot, which it now takes (a
// null pointer leaves it empty); -1 when every slot is taken.
[[nodiscard]] int RegisterPointer(CPointerTable* table, const void* pointer);
// Empties the slot holding a non-null pointer.
void UnregisterPointer(CPointerTable* table, const void* pointer);

// The process-wide table: made on first use (null when that fails) and kept until released.
[[nodiscard]] CPointerTable* GetRegistrationTable();
// The table when one has been made, else null (nothing is made).
[[nodiscard]] CPointerTable* PeekRegistrationTable();
// Drops the process's reference and forgets the table.
void ReleaseRegistrationTable();

}  // namespace vhgl
