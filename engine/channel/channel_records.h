// What the model-object channel and the cloth channel hand each other: the head of a command
// record, the operand word, and the counter of a poster's unfinished cloth jobs.
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>

#include "engine/system/math_types.h"

namespace platform {
class Event;
}

namespace vhgl {

class CModelData;

// The head of a command record; its operand words follow it.
struct S_MODEL_OBJECT_RECORD {
    CModelData* modelData = nullptr;
    CModelData* secondModelData = nullptr;  // null when the model has no second node set
    S_MATRIX* nodeMatrices = nullptr;
    S_MATRIX* secondNodeMatrices = nullptr;
    std::uint16_t skeletonSet = 0;
    std::uint16_t secondSkeletonSet = 0;
    std::int32_t secondWord = 0;  // handed to the temporary model
    std::uint8_t opcodes[8] = {};  // run in order; 0 ends the record early
};
static_assert(sizeof(S_MODEL_OBJECT_RECORD) == 48);

// One operand: an integer, a float in its low 32 bits, or a pointer.
using CommandWord = std::uint64_t;
[[nodiscard]] inline CommandWord WordFromFloat(float f) { return std::bit_cast<std::uint32_t>(f); }
[[nodiscard]] inline CommandWord WordFromPointer(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }
[[nodiscard]] inline float FloatOf(CommandWord w) { return std::bit_cast<float>(static_cast<std::uint32_t>(w)); }
template <typename T>
[[nodiscard]] T* PointerOf(CommandWord w) {
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(w));
}
[[nodiscard]] inline std::uint16_t LowHalf(CommandWord w) { return static_cast<std::uint16_t>(w); }
[[nodiscard]] inline std::uint16_t HighHalf(CommandWord w) { return static_cast<std::uint16_t>(w >> 16); }

// A poster's cloth jobs that are posted and not yet finished. The job that takes the count to 0
// sets the event (when there is one), so the poster can sleep until then.
struct S_CLOTH_JOB_COUNTER {
    std::atomic<std::int32_t> count{0};
    platform::Event* done = nullptr;
};

}  // namespace vhgl
