// Self-relative 32-bit references, the links of effect data: the target is the address of the
// offset word plus its value, and 0 means none. They join memory of the engine's allocators only,
// which lies in one range well under 2 GiB, never the stack.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace vhgl {

template <typename T>
[[nodiscard]] inline T* FollowOffset(const std::int32_t& slot) {
    if (slot == 0) return nullptr;
    return reinterpret_cast<T*>(const_cast<char*>(reinterpret_cast<const char*>(&slot)) + slot);
}

// Stores the offset from the slot to target (null stores 0). A target out of 32-bit reach breaks
// the one-range rule of the engine's memory and ends the program.
inline void StoreOffset(std::int32_t& slot, const void* target) {
    if (target == nullptr) {
        slot = 0;
        return;
    }
    const std::intptr_t distance = reinterpret_cast<std::intptr_t>(target) - reinterpret_cast<std::intptr_t>(&slot);
    if (distance < INT32_MIN || distance > INT32_MAX) std::abort();
    slot = static_cast<std::int32_t>(distance);
}

}  // namespace vhgl
