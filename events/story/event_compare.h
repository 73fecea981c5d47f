// The comparison codes of the story events: 0 less, 1 less or equal, 2 equal, 3 greater or
// equal, 4 greater, applied as (left op right) on signed 32-bit values; any other code is false.
#pragma once

#include <cstdint>

[[nodiscard]] constexpr bool CompareEventValues(std::int32_t left, std::int32_t op, std::int32_t right) {
    switch (op) {
        case 0: return left < right;
        case 1: return left <= right;
        case 2: return left == right;
        case 3: return left >= right;
        case 4: return left > right;
        default: return false;
    }
}
