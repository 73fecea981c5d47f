// The element mode (0-7) of the property blocks and the word the element keeps in the low four
// bits of its flags.
#pragma once

#include <cstdint>

namespace vhgl {

[[nodiscard]] constexpr std::uint32_t ElementModeToWord(std::uint32_t mode) {
    constexpr std::uint32_t kWords[8] = {0, 2, 1, 5, 9, 3, 7, 11};
    return kWords[mode & 7];
}

[[nodiscard]] constexpr std::uint32_t WordToElementMode(std::uint32_t word) {
    if ((word & 1) == 0) return (word >> 1) & 1;
    const std::uint32_t both = word & 12;
    const std::uint32_t mode = both == 4 ? 3 : both == 8 ? 4 : 2;
    return mode + ((word & 2) != 0 ? 3 : 0);
}

}  // namespace vhgl
