/*
 * Combines a processor width detected once with a process-wide limit that can be changed at any
 * time.
 */
#include "platform/vectors.h"

#include <algorithm>
#include <atomic>

#include "platform/vectors_test_hooks.h"

namespace platform {
namespace {

VectorWidth ReadMachineVectorWidth() {
#if defined(__x86_64__) || defined(__i386__)
    // Both features are required; a processor with avx512f alone falls through to the avx2 test.
    if (__builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0) return VectorWidth::Widest;
    if (__builtin_cpu_supports("avx2") != 0) return VectorWidth::Wide;
#endif
    return VectorWidth::Narrow;
}

std::atomic<std::uint8_t> limit{static_cast<std::uint8_t>(VectorWidth::Widest)};

}  // namespace

VectorWidth MachineVectorWidth() {
    static const VectorWidth width = ReadMachineVectorWidth();
    return width;
}

VectorWidth UsableVectorWidth() {
    const auto machine = static_cast<std::uint8_t>(MachineVectorWidth());
    // Relies on the enumerators rising with width: machine 1 with limit 2 gives 1. Relaxed order
    // is enough because the limit publishes no other data.
    return static_cast<VectorWidth>(std::min(machine, limit.load(std::memory_order_relaxed)));
}

void LimitVectorWidthForTest(VectorWidth width) { limit.store(static_cast<std::uint8_t>(width), std::memory_order_relaxed); }

void ClearVectorWidthLimitForTest() { LimitVectorWidthForTest(VectorWidth::Widest); }

}  // namespace platform
