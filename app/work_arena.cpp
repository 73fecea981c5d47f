/*
 * Hands out aligned memory from one caller-supplied region split into blocks laid end to end, each
 * with a 16-byte header linking it to its neighbours. Free blocks are also kept in an index mapped
 * outside the region: a tree ordered by offset whose nodes know the largest size beneath them,
 * beside bits that mark the headers of used blocks. Init must succeed before memory can be
 * allocated. Allocation searches the tree from the rover and splits a block; freeing finds the
 * header through the marks and merges it with free neighbours.
 */
#include "app/work_arena.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/system/system.h"

#if defined(ZOREL_SANITIZE) && defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ZOREL_ARENA_POISON(address, bytes) ASAN_POISON_MEMORY_REGION((address), (bytes))
#define ZOREL_ARENA_UNPOISON(address, bytes) ASAN_UNPOISON_MEMORY_REGION((address), (bytes))
#else
// Without the sanitizer the arguments are still evaluated and dropped, so the calls need no
// conditions around them.
#define ZOREL_ARENA_POISON(address, bytes) ((void)(address), (void)(bytes))
#define ZOREL_ARENA_UNPOISON(address, bytes) ((void)(address), (void)(bytes))
#endif

namespace {

// previous and next are offsets from the region's base, kNoBlock at the ends. handedOut is 0 for a
// free block and otherwise the offset of the address given out; size counts the header too.
struct Header {
    std::uint32_t previous;
    std::uint32_t next;
    std::uint32_t handedOut;
    std::uint32_t size;
};
static_assert(sizeof(Header) == CWorkArena::kHeaderSize);

// Headers stay poisoned in sanitizer builds; only these two touch them, without the checks.
__attribute__((no_sanitize_address)) Header Load(const std::uint8_t* base, std::uint32_t offset) {
    const auto* h = reinterpret_cast<const Header*>(base + offset);
    return Header{h->previous, h->next, h->handedOut, h->size};
}

__attribute__((no_sanitize_address)) void Store(std::uint8_t* base, std::uint32_t offset, const Header& value) {
    auto* h = reinterpret_cast<Header*>(base + offset);
    h->previous = value.previous;
    h->next = value.next;
    h->handedOut = value.handedOut;
    h->size = value.size;
}

// The tree's order of nodes from the root down: a fixed scramble of the node number, so the shape
// is the same for the same sequence of calls.
std::uint32_t Priority(std::uint32_t node) {
    // Each of these steps can be undone, so two different nodes never get the same priority and
    // the tree's comparisons have no ties.
    node ^= node >> 16;
    node *= 0x7FEB352Du;
    node ^= node >> 15;
    node *= 0x846CA68Bu;
    return node ^ (node >> 16);
}

constexpr std::size_t RoundUp(std::size_t bytes, std::size_t to) { return (bytes + to - 1) / to * to; }

// Word numbers within Header; they have to follow the order of its fields.
enum class Field : std::uint32_t { kPrevious = 0, kNext = 1, kHandedOut = 2, kSize = 3 };

// One word of a header, so that a change writes what it changes and reads nothing.
__attribute__((no_sanitize_address)) void StoreField(std::uint8_t* base, std::uint32_t offset, Field field,
                                                     std::uint32_t value) {
    reinterpret_cast<std::uint32_t*>(base + offset)[static_cast<std::uint32_t>(field)] = value;
}

}  // namespace

// Holds the arena's lock, when it has one, for one operation.
class CWorkArena::Guard {
public:
    // Read once and kept, so that the guard leaves the very lock it entered, or none, even if a
    // lock is adopted in between.
    explicit Guard(const CWorkArena& arena) : lock_(arena.lock_.load(std::memory_order_acquire)) {
        if (lock_ != nullptr) lock_->Enter();
    }
    ~Guard() {
        if (lock_ != nullptr) lock_->Leave();
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    vhgl::CDX9CriticalSection* lock_;
};

CWorkArena::~CWorkArena() { DropLock(); }

bool CWorkArena::Init(void* region, std::size_t size, bool regionIsZero) {
    Guard guard(*this);
    // Detach takes the lock a second time, so the adopted lock has to let its holder enter again.
    // A failure after this point leaves the arena detached.
    Detach();
    size &= ~static_cast<std::size_t>(kHeaderSize - 1);
    if (region == nullptr || reinterpret_cast<std::uintptr_t>(region) % kHeaderSize != 0) return false;
    if (size < 2 * kHeaderSize || size > kMaxRegionSize) return false;
    size_ = size;
    if (!MapIndex()) {
        size_ = 0;
        return false;
    }
    base_ = static_cast<std::uint8_t*>(region);
    if (!regionIsZero) std::memset(base_, 0, size_);
    // The last 16 bytes of the region belong to no block, so a region of 1024 bytes starts as one
    // free block of 1008.
    const auto first = static_cast<std::uint32_t>(size_ - kHeaderSize);
    Store(base_, 0, Header{kNoBlock, kNoBlock, 0, first});
    IndexInsert(0, first);
    rover_ = 0;
    last_ = 0;
    freeBytes_ = first;
    // Poisoned only now, after the plain memset above; allocations later open just the bytes asked
    // for.
    ZOREL_ARENA_POISON(base_, size_);
    return true;
}

void CWorkArena::Detach() {
    Guard guard(*this);
    if (base_ != nullptr) ZOREL_ARENA_UNPOISON(base_, size_);
    UnmapIndex();
    base_ = nullptr;
    size_ = 0;
    rover_ = kNoBlock;
    last_ = kNoBlock;
    freeBytes_ = 0;
}

// Free blocks never touch, and every block takes at least 16 bytes, so a region of size bytes
// holds at most size / 32 + 1 free blocks.
bool CWorkArena::MapIndex() {
    // One slot more than that bound, because node 0 stands for no node. A region of 1024 bytes
    // gets 34 slots.
    const std::size_t nodes = size_ / (2 * kHeaderSize) + 2;
    const std::size_t nodeBytes = RoundUp(nodes * sizeof(FreeNode), 64);
    const std::size_t markBytes = RoundUp(size_ / kHeaderSize, 64) / 8;
    const std::size_t bytes = nodeBytes + markBytes;
    // Anonymous pages read as zero, so the marks start clear and node 0 has a largest size of 0,
    // which Refresh relies on for absent children.
    void* index = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (index == MAP_FAILED) return false;
    index_ = index;
    indexBytes_ = bytes;
    nodes_ = static_cast<FreeNode*>(index);
    inUse_ = reinterpret_cast<std::uint64_t*>(static_cast<std::uint8_t*>(index) + nodeBytes);
    nodeCapacity_ = static_cast<std::uint32_t>(nodes);
    nodeTop_ = 1;
    spareNode_ = 0;
    root_ = 0;
    freeCount_ = 0;
    return true;
}

void CWorkArena::UnmapIndex() {
    if (index_ != nullptr) (void)::munmap(index_, indexBytes_);
    index_ = nullptr;
    indexBytes_ = 0;
    nodes_ = nullptr;
    inUse_ = nullptr;
    nodeCapacity_ = 0;
    nodeTop_ = 1;
    spareNode_ = 0;
    root_ = 0;
    freeCount_ = 0;
}

std::uint32_t CWorkArena::NewNode(std::uint32_t offset, std::uint32_t size) {
    std::uint32_t node = spareNode_;
    if (node != 0) {
        spareNode_ = nodes_[node].left;
    } else {
        node = nodeTop_++;  // within nodeCapacity_ by the bound in MapIndex
    }
    nodes_[node] = FreeNode{offset, size, size, 0, 0};
    return node;
}

// Right only when both children are right already, so callers work from the bottom up.
void CWorkArena::Refresh(std::uint32_t node) {
    FreeNode& n = nodes_[node];
    std::uint32_t largest = n.size;
    if (nodes_[n.left].largest > largest) largest = nodes_[n.left].largest;
    if (nodes_[n.right].largest > largest) largest = nodes_[n.right].largest;
    n.largest = largest;
}

// Every offset in low must lie below every offset in high. The root with the higher priority stays
// on top and the other tree is merged into its inner side.
std::uint32_t CWorkArena::MergeTrees(std::uint32_t low, std::uint32_t high) {
    if (low == 0) return high;
    if (high == 0) return low;
    if (Priority(low) > Priority(high)) {
        nodes_[low].right = MergeTrees(nodes_[low].right, high);
        Refresh(low);
        return low;
    }
    nodes_[high].left = MergeTrees(low, nodes_[high].left);
    Refresh(high);
    return high;
}

void CWorkArena::IndexInsert(std::uint32_t offset, std::uint32_t size) {
    root_ = InsertIn(root_, NewNode(offset, size));
    ++freeCount_;
}

// Down to the new node's place as a leaf, then up again, turning it above every parent whose
// order is lower.
std::uint32_t CWorkArena::InsertIn(std::uint32_t tree, std::uint32_t node) {
    if (tree == 0) return node;
    FreeNode& t = nodes_[tree];
    if (nodes_[node].offset < t.offset) {
        t.left = InsertIn(t.left, node);
        // The child's inner subtree lies between the two offsets, so it changes parent. The old
        // parent is refreshed first because it is now the child.
        if (Priority(t.left) > Priority(tree)) {
            const std::uint32_t top = t.left;
            t.left = nodes_[top].right;
            nodes_[top].right = tree;
            Refresh(tree);
            Refresh(top);
            return top;
        }
    } else {
        t.right = InsertIn(t.right, node);
        if (Priority(t.right) > Priority(tree)) {
            const std::uint32_t top = t.right;
            t.right = nodes_[top].left;
            nodes_[top].left = tree;
            Refresh(tree);
            Refresh(top);
            return top;
        }
    }
    Refresh(tree);
    return tree;
}

std::uint32_t CWorkArena::IndexErase(std::uint32_t offset) {
    std::uint32_t size = 0;
    root_ = EraseIn(root_, offset, &size);
    return size;
}

std::uint32_t CWorkArena::EraseIn(std::uint32_t tree, std::uint32_t offset, std::uint32_t* size) {
    if (tree == 0) return 0;
    FreeNode& t = nodes_[tree];
    if (offset < t.offset) {
        t.left = EraseIn(t.left, offset, size);
    } else if (offset > t.offset) {
        t.right = EraseIn(t.right, offset, size);
    } else {
        *size = t.size;
        // The children are joined before the node's left link is reused for the list of spare
        // nodes.
        const std::uint32_t rest = MergeTrees(t.left, t.right);
        t.left = spareNode_;
        spareNode_ = tree;
        --freeCount_;
        return rest;
    }
    Refresh(tree);
    return tree;
}

std::uint32_t CWorkArena::IndexMove(std::uint32_t offset, std::uint32_t newOffset, std::int64_t change) {
    return MoveIn(root_, offset, newOffset, change);
}

std::uint32_t CWorkArena::MoveIn(std::uint32_t tree, std::uint32_t offset, std::uint32_t newOffset,
                                 std::int64_t change) {
    if (tree == 0) return 0;
    FreeNode& n = nodes_[tree];
    std::uint32_t size = 0;
    if (n.offset == offset) {
        // Changed in place without reordering, so the new offset must still lie between the
        // neighbouring free blocks. ArenaAlloc moves a start up inside its own block and ArenaFree
        // moves one down over the block just freed, which both keep the order.
        n.offset = newOffset;
        n.size = static_cast<std::uint32_t>(static_cast<std::int64_t>(n.size) + change);
        size = n.size;
    } else {
        size = MoveIn(offset < n.offset ? n.left : n.right, offset, newOffset, change);
    }
    Refresh(tree);
    return size;
}

std::uint32_t CWorkArena::IndexFirstFit(std::uint32_t from, std::uint64_t need) const {
    return FirstFitIn(root_, from, need);
}

// Finds the lowest free block at or above from whose size is strictly greater than need, or 0. The
// largest sizes let whole subtrees be passed over.
std::uint32_t CWorkArena::FirstFitIn(std::uint32_t tree, std::uint32_t from, std::uint64_t need) const {
    std::uint32_t at = tree;
    while (at != 0) {
        const FreeNode& n = nodes_[at];
        if (n.largest <= need) return 0;
        if (n.offset < from) {
            at = n.right;
            continue;
        }
        // Everything to the left lies lower; the left subtree may still hold blocks below from.
        if (n.left != 0 && nodes_[n.left].largest > need) {
            // May still find nothing, when the large blocks on the left all lie below from; the
            // search then goes on with this node.
            const std::uint32_t lower = FirstFitIn(n.left, from, need);
            if (lower != 0) return lower;
        }
        if (n.size > need) return at;
        at = n.right;
    }
    return 0;
}

// Takes over the caller's reference when it returns true, to be released by DropLock. With a lock
// already adopted it returns false and the caller keeps its own.
bool CWorkArena::AdoptLock(vhgl::CDX9CriticalSection* lock) {
    if (lock == nullptr) return false;
    vhgl::CDX9CriticalSection* expected = nullptr;
    return lock_.compare_exchange_strong(expected, lock, std::memory_order_acq_rel);
}

void CWorkArena::DropLock() {
    if (vhgl::CDX9CriticalSection* lock = lock_.exchange(nullptr, std::memory_order_acq_rel); lock != nullptr) {
        lock->Release();
    }
}

std::uint32_t CWorkArena::IndexSizeOf(std::uint32_t offset) const {
    for (std::uint32_t at = root_; at != 0;) {
        const FreeNode& n = nodes_[at];
        if (n.offset == offset) return n.size;
        at = offset < n.offset ? n.left : n.right;
    }
    return 0;
}

// Each bit covers 16 bytes: offset 1040 is granule 65, which is bit 1 of word 1.
bool CWorkArena::InUse(std::uint32_t offset) const {
    const std::uint32_t granule = offset / kHeaderSize;
    return ((inUse_[granule / 64] >> (granule % 64)) & 1u) != 0;
}

void CWorkArena::MarkInUse(std::uint32_t offset, bool inUse) {
    const std::uint32_t granule = offset / kHeaderSize;
    const std::uint64_t bit = std::uint64_t{1} << (granule % 64);
    if (inUse) {
        inUse_[granule / 64] |= bit;
    } else {
        inUse_[granule / 64] &= ~bit;
    }
}

std::uint32_t CWorkArena::LiveBlockOf(std::uint32_t target) const {
    if (target < kHeaderSize || target % kHeaderSize != 0) return kNoBlock;
    // The nearest header in use at or below target - 16 is the only block that can have handed
    // target out (its data starts at most an alignment's slack above its header).
    std::uint32_t granule = (target - kHeaderSize) / kHeaderSize;
    // Bits above the granule are masked off; for target 48 the granule is 2 and bits 0 to 2 stay.
    std::uint64_t word = inUse_[granule / 64] & (~std::uint64_t{0} >> (63 - granule % 64));
    std::uint32_t wordAt = granule / 64;
    while (word == 0) {
        if (wordAt == 0) return kNoBlock;
        word = inUse_[--wordAt];
    }
    const std::uint32_t at = (wordAt * 64 + static_cast<std::uint32_t>(63 - __builtin_clzll(word))) * kHeaderSize;
    // An address inside a block, but not the one handed out, fails here.
    return Load(base_, at).handedOut == target ? at : kNoBlock;
}

std::uint32_t CWorkArena::ArenaAlloc(std::uint32_t n) {
    if (base_ == nullptr || n == 0 || n % kHeaderSize != 0) return kNoBlock;
    // The first free block larger than n + 16 from the rover to the top, then, before giving up,
    // from the base up to the rover.
    const std::uint64_t need = static_cast<std::uint64_t>(n) + kHeaderSize;
    std::uint32_t node = IndexFirstFit(rover_, need);
    if (node == 0 && rover_ != 0) node = IndexFirstFit(0, need);
    if (node == 0) return kNoBlock;

    // Every block but the top one ends where the next begins.
    const std::uint32_t at = nodes_[node].offset;
    const std::uint32_t size = nodes_[node].size;
    const std::uint32_t next = at == last_ ? kNoBlock : at + size;
    const std::uint32_t split = at + n;
    Store(base_, split, Header{at, next, 0, size - n});
    if (next != kNoBlock) StoreField(base_, next, Field::kPrevious, split);
    StoreField(base_, at, Field::kNext, split);
    StoreField(base_, at, Field::kHandedOut, at + kHeaderSize);
    StoreField(base_, at, Field::kSize, n);
    (void)IndexMove(at, split, -static_cast<std::int64_t>(n));
    MarkInUse(at, true);

    rover_ = split;
    if (last_ == kNoBlock || split > last_) last_ = split;
    freeBytes_ -= n;
    return at;
}

void* CWorkArena::ArenaAllocAligned(std::size_t alignment, std::size_t size) {
    Guard guard(*this);
    if (base_ == nullptr || size == 0) return nullptr;
    if (alignment == 0 || (alignment & (alignment - 1)) != 0) return nullptr;
    // Checked before the sum below, which could otherwise wrap round for huge values.
    if (size > size_ || alignment > size_) return nullptr;
    // Room for the header (16), the slack before the aligned address (alignment - 1) and rounding
    // up to 16 (15), which makes the 30. 100 bytes aligned to 64 give 194 and so 192.
    const std::size_t n = (size + alignment + 30) & ~static_cast<std::size_t>(kHeaderSize - 1);
    // A quick refusal; enough free bytes in total may still be spread over blocks that are each
    // too small.
    if (freeBytes_ < n) return nullptr;
    const std::uint32_t at = ArenaAlloc(static_cast<std::uint32_t>(n));
    if (at == kNoBlock) return nullptr;

    const auto payload = reinterpret_cast<std::uintptr_t>(base_) + at + kHeaderSize;
    const std::uintptr_t aligned = (payload + alignment - 1) & ~static_cast<std::uintptr_t>(alignment - 1);
    // Replaces the offset ArenaAlloc wrote; ArenaFree accepts only this exact address.
    StoreField(base_, at, Field::kHandedOut, static_cast<std::uint32_t>(aligned - reinterpret_cast<std::uintptr_t>(base_)));
    auto* address = reinterpret_cast<void*>(aligned);
    ZOREL_ARENA_UNPOISON(address, size);
    return address;
}

// Ignores null, addresses outside the region and addresses that no used block has handed out at
// the moment.
void CWorkArena::ArenaFree(void* address) {
    Guard guard(*this);
    if (address == nullptr || base_ == nullptr) return;
    const auto* byte = static_cast<const std::uint8_t*>(address);
    if (byte < base_ + kHeaderSize || byte >= base_ + size_) return;
    const auto target = static_cast<std::uint32_t>(byte - base_);
    const std::uint32_t at = LiveBlockOf(target);
    if (at == kNoBlock) return;

    // The neighbours' states come from the marks and their sizes from the index, so only the
    // freed block's own header is read. A used block is never the top one, so it has a next.
    const Header block = Load(base_, at);
    MarkInUse(at, false);
    freeBytes_ += block.size;
    ZOREL_ARENA_POISON(base_ + at, block.size);
    const bool mergeBelow = block.previous != kNoBlock && !InUse(block.previous);
    const bool mergeAbove = !InUse(block.next);
    const std::uint32_t start = mergeBelow ? block.previous : at;
    std::uint32_t size = block.size;
    std::uint32_t aboveSize = 0;
    // Example: below at 0 with 64 bytes, the freed block at 64 with 32 and the one above at 96
    // with 128. Node 96 is erased, node 0 grows by 160 to 224, and the next block is at 96 + 128 =
    // 224.
    if (mergeBelow) {
        if (mergeAbove) aboveSize = IndexErase(block.next);
        size = IndexMove(start, start, std::int64_t{block.size} + aboveSize);
    } else if (mergeAbove) {
        // The upper node is reused: its start moves down to the freed block, and its old size is
        // what is left after taking the freed bytes off.
        size = IndexMove(block.next, start, block.size);
        aboveSize = size - block.size;
    } else {
        IndexInsert(start, size);
    }

    std::uint32_t next = block.next;
    if (mergeAbove) {
        next = block.next == last_ ? kNoBlock : block.next + aboveSize;
        if (block.next == last_) last_ = start;
        Store(base_, block.next, Header{0, 0, 0, 0});
    }
    if (mergeBelow) {
        Store(base_, at, Header{0, 0, 0, 0});
    } else {
        StoreField(base_, at, Field::kHandedOut, 0);
    }
    StoreField(base_, start, Field::kNext, next);
    StoreField(base_, start, Field::kSize, size);
    if (next != kNoBlock) StoreField(base_, next, Field::kPrevious, start);
    // Also needed when the rover stood on a block that was just absorbed: start is then lower, so
    // the rover keeps naming an existing block.
    if (start < rover_) rover_ = start;
}

std::uint32_t CWorkArena::Rover() const {
    Guard guard(*this);
    return rover_;
}

std::uint32_t CWorkArena::Last() const {
    Guard guard(*this);
    return last_;
}

std::size_t CWorkArena::FreeBytes() const {
    Guard guard(*this);
    return freeBytes_;
}

// An offset that is a multiple of 16 is read as if a header stood there; whether one does is for
// the caller to know.
bool CWorkArena::InspectBlock(std::uint32_t offset, BlockView* view) const {
    Guard guard(*this);
    if (base_ == nullptr || view == nullptr) return false;
    if (offset % kHeaderSize != 0 || static_cast<std::size_t>(offset) + kHeaderSize > size_) return false;
    const Header h = Load(base_, offset);
    *view = BlockView{offset, h.previous, h.next, h.handedOut, h.size};
    return true;
}

// Walks the chain from the base, so the time grows with the number of blocks, unlike the lookup
// through the marks in ArenaFree.
std::uint32_t CWorkArena::FindBlock(const void* address) const {
    Guard guard(*this);
    if (base_ == nullptr || address == nullptr) return kNoBlock;
    const auto* byte = static_cast<const std::uint8_t*>(address);
    if (byte < base_ || byte >= base_ + size_) return kNoBlock;
    const auto target = static_cast<std::uint32_t>(byte - base_);
    for (std::uint32_t at = 0; at != kNoBlock;) {
        const Header h = Load(base_, at);
        if (h.handedOut != 0 && h.handedOut == target) return at;
        at = h.next;
    }
    return kNoBlock;
}

// Walks the blocks first and then the index, since the counts from the first walk bound and check
// the second.
bool CWorkArena::CheckConsistency() const {
    Guard guard(*this);
    if (base_ == nullptr) return true;
    std::size_t freeSum = 0;
    std::size_t freeBlocks = 0;
    std::size_t usedBlocks = 0;
    std::uint32_t expectedPrevious = kNoBlock;
    bool previousFree = false;
    bool roverSeen = false;
    std::uint32_t at = 0;
    std::uint32_t top = kNoBlock;
    for (std::size_t steps = 0; at != kNoBlock; ++steps) {
        if (steps > size_ / kHeaderSize) return false;  // a loop in the links
        if (static_cast<std::size_t>(at) + kHeaderSize > size_) return false;
        const Header h = Load(base_, at);
        if (h.previous != expectedPrevious) return false;
        if (h.size < kHeaderSize || h.size % kHeaderSize != 0) return false;
        if (static_cast<std::size_t>(at) + h.size > size_ - kHeaderSize) return false;
        const bool isFree = h.handedOut == 0;
        if (isFree && previousFree) return false;
        if (isFree) {
            freeSum += h.size;
            ++freeBlocks;
            if (IndexSizeOf(at) != h.size) return false;
        } else {
            if (h.handedOut < at + kHeaderSize || h.handedOut >= at + h.size) return false;
            ++usedBlocks;
        }
        if (InUse(at) == isFree) return false;
        if (h.next != kNoBlock && h.next != at + h.size) return false;
        if (at == rover_) roverSeen = true;
        previousFree = isFree;
        expectedPrevious = at;
        top = at;
        if (h.next == kNoBlock && static_cast<std::size_t>(at) + h.size != size_ - kHeaderSize) return false;
        // ArenaAlloc always leaves a remainder, so the top block is free.
        if (h.next == kNoBlock && !isFree) return false;
        at = h.next;
    }
    if (top != last_ || !roverSeen || freeSum != freeBytes_) return false;

    // The index holds nothing else: as many nodes as free blocks, in order, each subtree's
    // largest size right, and as many marks as blocks in use.
    std::size_t nodes = 0;
    bool sound = true;
    auto walk = [&](auto& self, std::uint32_t node, std::uint64_t low, std::uint64_t high) -> std::uint32_t {
        if (node == 0 || !sound) return 0;
        // The range test comes before the node is read, and the count stops a walk round a loop.
        if (node >= nodeTop_ || ++nodes > freeBlocks) {
            sound = false;
            return 0;
        }
        const FreeNode& n = nodes_[node];
        if (n.offset < low || n.offset >= high) sound = false;
        std::uint32_t largest = n.size;
        largest = std::max(largest, self(self, n.left, low, n.offset));
        largest = std::max(largest, self(self, n.right, std::uint64_t{n.offset} + 1, high));
        if (largest != n.largest) sound = false;
        return largest;
    };
    (void)walk(walk, root_, 0, size_);
    if (!sound || nodes != freeBlocks || freeCount_ != freeBlocks || nodeTop_ > nodeCapacity_) return false;
    std::size_t marks = 0;
    for (std::size_t word = 0; word < RoundUp(size_ / kHeaderSize, 64) / 64; ++word) {
        marks += static_cast<std::size_t>(__builtin_popcountll(inUse_[word]));
    }
    // Each used block was found marked above, so equal counts rule out a stray mark.
    return marks == usedBlocks;
}
