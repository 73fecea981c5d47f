// The push-and-pop scratch stack a cloth step works on. A cloth set steps with the library's
// shared stack; each worker of the cloth channel owns one of its own.
#pragma once

#include <atomic>
#include <cstdint>

namespace vhgl {

class IMemoryAllocator;

// The least capacity a scratch buffer is given when it is first reserved.
inline constexpr std::uint32_t kClothScratchMinimum = 65536;

struct S_CLOTH_SCRATCH {
    IMemoryAllocator* allocator = nullptr;
    std::uint8_t* buffer = nullptr;
    std::uint8_t* top = nullptr;
    std::uint32_t capacity = 0;
    std::atomic<std::int32_t> references{0};
};

// A block of size bytes at the top: the new top is the old plus size rounded up to 16, plus 16,
// and the slot just below it keeps the old top. Null, changing nothing, when it does not fit.
[[nodiscard]] void* PushScratch(S_CLOTH_SCRATCH& scratch, std::uint32_t size);
// Gives back the last block pushed.
void PopScratch(S_CLOTH_SCRATCH& scratch);
// The bytes a push of size takes from the stack.
[[nodiscard]] constexpr std::uint32_t ScratchPushSize(std::uint32_t size) { return ((size + 15u) & ~15u) + 16u; }

// Grows the buffer to size (at least kClothScratchMinimum when there is none yet); nothing when
// the capacity already covers it. False when the allocation fails.
[[nodiscard]] bool ReserveScratch(S_CLOTH_SCRATCH& scratch, std::uint32_t size);
// Gives the stack an allocator and a capacity (size 0 keeps the capacity) and takes its buffer at
// once; nothing when both are already so. False when no buffer could be had.
[[nodiscard]] bool SetScratchAllocator(S_CLOTH_SCRATCH& scratch, IMemoryAllocator* allocator, std::uint32_t size);

void AddScratchReference(S_CLOTH_SCRATCH& scratch);
// At zero the buffer goes back to its allocator and the stack is cleared.
void ReleaseScratchReference(S_CLOTH_SCRATCH& scratch);

// The library-wide shared stack (created zeroed on first use).
[[nodiscard]] S_CLOTH_SCRATCH& GetSharedClothScratch();
// The allocator the shared stack takes its buffer from: the system's own (its current
// allocator), never the allocator of a cloth set, whose heap may go while the stack lives on.
// Null without a system.
[[nodiscard]] IMemoryAllocator* SharedClothScratchAllocator();
// Gives the shared stack that allocator when it has none yet (and its buffer at the capacity it
// has); false when no buffer could be had.
[[nodiscard]] bool EnsureSharedClothScratchAllocator();
// Returns the shared stack's buffer and clears it (at the end of the program, and in tests).
void DestroySharedClothScratch();

}  // namespace vhgl
