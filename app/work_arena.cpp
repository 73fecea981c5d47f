#include "app/work_arena.h"

#include <cstring>

#include "engine/system/system.h"

#if defined(ZOREL_SANITIZE) && defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ZOREL_ARENA_POISON(address, bytes) ASAN_POISON_MEMORY_REGION((address), (bytes))
#define ZOREL_ARENA_UNPOISON(address, bytes) ASAN_UNPOISON_MEMORY_REGION((address), (bytes))
#else
#define ZOREL_ARENA_POISON(address, bytes) ((void)(address), (void)(bytes))
#define ZOREL_ARENA_UNPOISON(address, bytes) ((void)(address), (void)(bytes))
#endif

namespace {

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

}  // namespace

// Holds the arena's lock, when it has one, for one operation.
class CWorkArena::Guard {
public:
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
    Detach();
    size &= ~static_cast<std::size_t>(kHeaderSize - 1);
    if (region == nullptr || reinterpret_cast<std::uintptr_t>(region) % kHeaderSize != 0) return false;
    if (size < 2 * kHeaderSize || size > kMaxRegionSize) return false;
    base_ = static_cast<std::uint8_t*>(region);
    size_ = size;
    if (!regionIsZero) std::memset(base_, 0, size_);
    const auto first = static_cast<std::uint32_t>(size_ - kHeaderSize);
    Store(base_, 0, Header{kNoBlock, kNoBlock, 0, first});
    rover_ = 0;
    last_ = 0;
    freeBytes_ = first;
    ZOREL_ARENA_POISON(base_, size_);
    return true;
}

void CWorkArena::Detach() {
    Guard guard(*this);
    if (base_ != nullptr) ZOREL_ARENA_UNPOISON(base_, size_);
    base_ = nullptr;
    size_ = 0;
    rover_ = kNoBlock;
    last_ = kNoBlock;
    freeBytes_ = 0;
}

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

std::uint32_t CWorkArena::FirstFit(std::uint32_t from, std::uint32_t to, std::uint32_t n) const {
    const std::uint64_t need = static_cast<std::uint64_t>(n) + kHeaderSize;
    for (std::uint32_t at = from; at != kNoBlock && at != to;) {
        const Header h = Load(base_, at);
        if (h.handedOut == 0 && h.size > need) return at;
        at = h.next;
    }
    return kNoBlock;
}

std::uint32_t CWorkArena::ArenaAlloc(std::uint32_t n) {
    if (base_ == nullptr || n == 0 || n % kHeaderSize != 0) return kNoBlock;
    // From the rover to the top first, then, before giving up, from the base up to the rover.
    std::uint32_t at = FirstFit(rover_, kNoBlock, n);
    if (at == kNoBlock && rover_ != 0) at = FirstFit(0, rover_, n);
    if (at == kNoBlock) return kNoBlock;

    Header block = Load(base_, at);
    const std::uint32_t split = at + n;
    Store(base_, split, Header{at, block.next, 0, block.size - n});
    if (block.next != kNoBlock) {
        Header following = Load(base_, block.next);
        following.previous = split;
        Store(base_, block.next, following);
    }
    block.next = split;
    block.handedOut = at + kHeaderSize;
    block.size = n;
    Store(base_, at, block);

    rover_ = split;
    if (last_ == kNoBlock || split > last_) last_ = split;
    freeBytes_ -= n;
    return at;
}

void* CWorkArena::ArenaAllocAligned(std::size_t alignment, std::size_t size) {
    Guard guard(*this);
    if (base_ == nullptr || size == 0) return nullptr;
    if (alignment == 0 || (alignment & (alignment - 1)) != 0) return nullptr;
    if (size > size_ || alignment > size_) return nullptr;
    const std::size_t n = (size + alignment + 30) & ~static_cast<std::size_t>(kHeaderSize - 1);
    if (freeBytes_ < n) return nullptr;
    const std::uint32_t at = ArenaAlloc(static_cast<std::uint32_t>(n));
    if (at == kNoBlock) return nullptr;

    const auto payload = reinterpret_cast<std::uintptr_t>(base_) + at + kHeaderSize;
    const std::uintptr_t aligned = (payload + alignment - 1) & ~static_cast<std::uintptr_t>(alignment - 1);
    Header block = Load(base_, at);
    block.handedOut = static_cast<std::uint32_t>(aligned - reinterpret_cast<std::uintptr_t>(base_));
    Store(base_, at, block);
    auto* address = reinterpret_cast<void*>(aligned);
    ZOREL_ARENA_UNPOISON(address, size);
    return address;
}

void CWorkArena::ArenaFree(void* address) {
    Guard guard(*this);
    if (address == nullptr || base_ == nullptr) return;
    const auto* byte = static_cast<const std::uint8_t*>(address);
    if (byte < base_ + kHeaderSize || byte >= base_ + size_) return;
    const auto target = static_cast<std::uint32_t>(byte - base_);

    // Downwards from the header below the top remainder, which is never in use.
    std::uint32_t at = Load(base_, last_).previous;
    while (at != kNoBlock) {
        const Header h = Load(base_, at);
        if (h.handedOut == target) break;
        at = h.previous;
    }
    if (at == kNoBlock) return;

    Header block = Load(base_, at);
    block.handedOut = 0;
    freeBytes_ += block.size;
    Store(base_, at, block);
    ZOREL_ARENA_POISON(base_ + at, block.size);

    if (block.previous != kNoBlock) {
        Header before = Load(base_, block.previous);
        if (before.handedOut == 0) {
            before.next = block.next;
            before.size += block.size;
            Store(base_, block.previous, before);
            if (block.next != kNoBlock) {
                Header following = Load(base_, block.next);
                following.previous = block.previous;
                Store(base_, block.next, following);
            } else {
                last_ = block.previous;
            }
            Store(base_, at, Header{0, 0, 0, 0});
            at = block.previous;
            block = before;
        }
    }
    if (block.next != kNoBlock) {
        const std::uint32_t absorbed = block.next;
        const Header after = Load(base_, absorbed);
        if (after.handedOut == 0) {
            block.size += after.size;
            block.next = after.next;
            Store(base_, at, block);
            if (after.next != kNoBlock) {
                Header following = Load(base_, after.next);
                following.previous = at;
                Store(base_, after.next, following);
            } else {
                last_ = at;
            }
            Store(base_, absorbed, Header{0, 0, 0, 0});
        }
    }
    if (at < rover_) rover_ = at;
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

bool CWorkArena::InspectBlock(std::uint32_t offset, BlockView* view) const {
    Guard guard(*this);
    if (base_ == nullptr || view == nullptr) return false;
    if (offset % kHeaderSize != 0 || static_cast<std::size_t>(offset) + kHeaderSize > size_) return false;
    const Header h = Load(base_, offset);
    *view = BlockView{offset, h.previous, h.next, h.handedOut, h.size};
    return true;
}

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

bool CWorkArena::CheckConsistency() const {
    Guard guard(*this);
    if (base_ == nullptr) return true;
    std::size_t freeSum = 0;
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
        } else if (h.handedOut < at + kHeaderSize || h.handedOut >= at + h.size) {
            return false;
        }
        if (h.next != kNoBlock && h.next != at + h.size) return false;
        if (at == rover_) roverSeen = true;
        previousFree = isFree;
        expectedPrevious = at;
        top = at;
        if (h.next == kNoBlock && static_cast<std::size_t>(at) + h.size != size_ - kHeaderSize) return false;
        if (h.next == kNoBlock && !isFree) return false;
        at = h.next;
    }
    return top == last_ && roverSeen && freeSum == freeBytes_;
}
