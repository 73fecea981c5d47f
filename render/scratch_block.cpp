/*
 * Hands out 16-byte aligned pieces of a block by moving its used mark forward; the address is what
 * gets aligned, so the base itself may lie anywhere.
 */
#include "render/scratch_block.h"

void* ScratchAlloc(SScratchBlock& block, std::uint32_t bytes) {
    if (block.base == nullptr) return nullptr;
    const auto base = reinterpret_cast<std::uintptr_t>(block.base);
    const std::uintptr_t end = base + block.used;
    const std::uintptr_t rounded = (end + 15) & ~std::uintptr_t{15};
    const std::uint64_t offset = rounded - base;
    // Comparing with the room left, instead of adding, keeps a huge request from wrapping past the
    // check.
    if (offset > block.capacity || bytes > block.capacity - offset) return nullptr;
    block.used = static_cast<std::uint32_t>(offset + bytes);
    return block.base + offset;
}
