// The game heap: the one work arena over the largest memory block, from which the game creates
// every object of its own that lives on the heap (frames, managers, records, per-battle
// objects). Objects that live on a stack or in static storage (windows, controls, the message
// manager) are not created here.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "app/work_arena.h"

// The game heap, built empty on first use; ReserveMemoryBlocks lays it over its block.
[[nodiscard]] CWorkArena& GetGameHeap();

// A block of size bytes at a multiple of alignment from the game heap, or null (size 0, no room,
// or the heap has no region yet).
[[nodiscard]] void* GameHeapAlloc(std::size_t alignment, std::size_t size);
// The largest size GameHeapAlloc has been asked for since the last reset, granted or not (a
// check for tests that a reader does not ask for what a file only claims).
[[nodiscard]] std::size_t GameHeapLargestRequest();
void ResetGameHeapLargestRequest();
// Gives a block back to the game heap; null or an address the heap did not hand out does nothing.
void GameHeapFree(void* address);
// Frees only a non-null address.
void SafeDelete(void* address);

// The game's "new T": a block of the game heap, then the constructor. Null when the heap has no
// room, and then no constructor runs; callers test for null.
template <class T, class... Args>
[[nodiscard]] T* GameNew(Args&&... args) {
    constexpr std::size_t alignment = alignof(T) > 16 ? alignof(T) : 16;
    void* memory = GameHeapAlloc(alignment, sizeof(T));
    if (memory == nullptr) return nullptr;
    return ::new (memory) T(std::forward<Args>(args)...);
}

// The game's "delete": the destructor, then the block back to the game heap. Null does nothing.
template <class T>
void GameDelete(T* object) {
    if (object == nullptr) return;
    // The block starts at the most derived object, which a base pointer may not point at.
    const volatile void* block = nullptr;
    if constexpr (std::is_polymorphic_v<T>) {
        block = dynamic_cast<const volatile void*>(object);
    } else {
        block = object;
    }
    object->~T();
    GameHeapFree(const_cast<void*>(block));
}
