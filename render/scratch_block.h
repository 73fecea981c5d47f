// A bump area of one display buffer or frame: nothing is freed until the whole area is reset.
#pragma once

#include <cstdint>

// Capacity 0 when the game heap had no block for it.
struct SScratchBlock {
    std::uint8_t* base = nullptr;
    std::uint32_t used = 0;
    std::uint32_t capacity = 0;
};

// The current end rounded up to 16 bytes, then `bytes` taken from there; null (nothing taken)
// when the rounded end or the request would pass the capacity.
[[nodiscard]] void* ScratchAlloc(SScratchBlock& block, std::uint32_t bytes);
