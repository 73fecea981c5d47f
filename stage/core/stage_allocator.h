// The map stage's memory: one heap carved once out of the game heap at start-up, with two bump
// areas inside it. Scratch A holds the temporary buffers of a build (its user rewinds it when the
// build is done), scratch B the buffers of one frame (the stage rewinds it every frame and at
// release). Every stage allocation carries tag 44.
#pragma once

#include <cstdint>

#include "engine/system/allocator.h"

class CWorkArena;

inline constexpr std::uint32_t kAllocCategoryStage = 44;
inline constexpr vhgl::S_ALLOC_TAG kStageTag{kAllocCategoryStage, 0};

// A bump area: a request is granted while it fits in what is left, and nothing is given back
// until the user rewinds the whole area.
struct SStageScratch {
    std::uint8_t* base = nullptr;
    std::uint32_t used = 0;
    std::uint32_t capacity = 0;

    // base + used for n more bytes, or null (and nothing changed) when they do not fit.
    [[nodiscard]] void* Take(std::uint32_t n);
    void Rewind() { used = 0; }
    [[nodiscard]] std::uint32_t Left() const { return capacity - used; }
};

class CStageAllocator {
public:
    static constexpr std::uint32_t kHeapSize = 95420416;
    // The heap plus the arena's block header and the slack of aligning the heap to 16 bytes.
    static constexpr std::uint32_t kArenaBlockSize = kHeapSize + 32;
    static constexpr std::uint32_t kScratchASize = 3145728;
    static constexpr std::uint32_t kScratchBSize = 1048576;

    // No heap yet; publishes itself as the current stage allocator.
    CStageAllocator();
    // Clears the current stage allocator. The heap block stays with the arena (see ReleaseHeap).
    virtual ~CStageAllocator();
    CStageAllocator(const CStageAllocator&) = delete;
    CStageAllocator& operator=(const CStageAllocator&) = delete;

    // Takes the heap block from the arena (the game heap when none is given) when its free bytes
    // hold kArenaBlockSize, lays the heap over it and carves both scratch areas. Without room the
    // heap base stays null and every allocation fails. A second call keeps the heap it has.
    void Init();
    void Init(CWorkArena& arena);
    // Detaches the heap and gives its block back to the arena; the scratch areas are gone.
    void ReleaseHeap();

    [[nodiscard]] void* Alloc(std::uint32_t size) { return heap_.Alloc(static_cast<std::int32_t>(size), kStageTag); }
    void Free(void* pointer) { heap_.Free(pointer); }
    [[nodiscard]] vhgl::IMemoryAllocator& Heap() { return heap_; }
    [[nodiscard]] std::uint8_t* HeapBase() const { return heapBase_; }

    SStageScratch scratchA;
    SStageScratch scratchB;

private:
    std::uint8_t* heapBase_ = nullptr;
    CWorkArena* arena_ = nullptr;
    vhgl::CMemoryAllocator heap_;
};

// The current stage allocator: the stage's own from its construction to its destruction.
[[nodiscard]] CStageAllocator* GetStageAllocator();
