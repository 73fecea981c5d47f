/*
 * Runs a stack allocator inside one 16-aligned buffer: each push moves the top up and stores the
 * old top just below the new one, so a pop needs no size. Reserving more room or changing the
 * allocator can replace the buffer, which drops every pushed block, so both belong between uses of
 * the stack. Users of a stack are counted, and the last one to leave gives the buffer back.
 */
#include "engine/cloth/cloth_scratch.h"

#include <cstring>

#include "engine/system/allocator.h"
#include "engine/system/system.h"

namespace vhgl {

namespace {

S_CLOTH_SCRATCH g_shared;

void ClearScratch(S_CLOTH_SCRATCH& scratch) {
    if (scratch.buffer != nullptr && scratch.allocator != nullptr) scratch.allocator->Free(scratch.buffer);
    scratch.allocator = nullptr;
    scratch.buffer = nullptr;
    scratch.top = nullptr;
    scratch.capacity = 0;
}

}  // namespace

void* PushScratch(S_CLOTH_SCRATCH& scratch, std::uint32_t size) {
    // A buffer exists only at capacities up to 0x7FFFFFFF, so refusing larger sizes first keeps
    // the rounding in ScratchPushSize from wrapping.
    if (scratch.buffer == nullptr || size > scratch.capacity) return nullptr;
    const auto used = static_cast<std::uint32_t>(scratch.top - scratch.buffer);
    const std::uint32_t step = ScratchPushSize(size);
    // A push of 100 takes 112 + 16 = 128 bytes, so it fails with 127 left even though the block
    // itself would fit.
    if (step > scratch.capacity - used) return nullptr;
    std::uint8_t* block = scratch.top;
    std::uint8_t* newTop = block + step;
    std::memcpy(newTop - sizeof(std::uint8_t*), &block, sizeof block);
    scratch.top = newTop;
    return block;
}

void PopScratch(S_CLOTH_SCRATCH& scratch) {
    // At the bottom no old top is stored, so popping an empty stack does nothing.
    if (scratch.top == nullptr || scratch.top == scratch.buffer) return;
    std::uint8_t* old = nullptr;
    std::memcpy(&old, scratch.top - sizeof old, sizeof old);
    scratch.top = old;
}

bool ReserveScratch(S_CLOTH_SCRATCH& scratch, std::uint32_t size) {
    if (scratch.buffer != nullptr) {
        if (scratch.capacity >= size) return true;
        if (scratch.allocator != nullptr) scratch.allocator->Free(scratch.buffer);
        scratch.buffer = nullptr;
        scratch.top = nullptr;
    } else if (size < kClothScratchMinimum) {
        size = kClothScratchMinimum;
    }
    // Kept even when no buffer can be had: EnsureSharedClothScratchAllocator later allocates at
    // this capacity.
    scratch.capacity = size;
    if (scratch.allocator == nullptr || size > 0x7FFFFFFFu) return false;
    scratch.buffer = static_cast<std::uint8_t*>(scratch.allocator->AllocAligned(static_cast<std::int32_t>(size), 16, kClothTag));
    scratch.top = scratch.buffer;
    return scratch.buffer != nullptr;
}

bool SetScratchAllocator(S_CLOTH_SCRATCH& scratch, IMemoryAllocator* allocator, std::uint32_t size) {
    if (scratch.allocator == allocator && (size == 0 || size == scratch.capacity)) return true;
    // The buffer must go back to the allocator it came from, so this precedes the change of
    // allocator.
    if (scratch.buffer != nullptr && scratch.allocator != nullptr) scratch.allocator->Free(scratch.buffer);
    scratch.buffer = nullptr;
    scratch.top = nullptr;
    scratch.allocator = allocator;
    if (size != 0) scratch.capacity = size;
    if (allocator == nullptr || scratch.capacity == 0 || scratch.capacity > 0x7FFFFFFFu) return false;
    scratch.buffer = static_cast<std::uint8_t*>(allocator->AllocAligned(static_cast<std::int32_t>(scratch.capacity), 16, kClothTag));
    scratch.top = scratch.buffer;
    return scratch.buffer != nullptr;
}

void AddScratchReference(S_CLOTH_SCRATCH& scratch) { scratch.references.fetch_add(1, std::memory_order_acq_rel); }

void ReleaseScratchReference(S_CLOTH_SCRATCH& scratch) {
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    if (scratch.references.fetch_sub(1, std::memory_order_acq_rel) == 1) ClearScratch(scratch);
}

S_CLOTH_SCRATCH& GetSharedClothScratch() { return g_shared; }

IMemoryAllocator* SharedClothScratchAllocator() { return GetDefaultAllocator(); }

bool EnsureSharedClothScratchAllocator() {
    if (g_shared.allocator != nullptr) return true;
    IMemoryAllocator* own = SharedClothScratchAllocator();
    if (own == nullptr) return false;
    if (g_shared.capacity == 0) {
        g_shared.allocator = own;
        return true;
    }
    return SetScratchAllocator(g_shared, own, 0);
}

void DestroySharedClothScratch() {
    ClearScratch(g_shared);
    g_shared.references.store(0);
}

}  // namespace vhgl
