// The battle field maps: a pack of two items, the map words (65536 little-endian 16-bit words,
// one per cell of the 256 x 256 field grid, x-major) at the end of item 0 and the map bytes (65536,
// one per cell) at the end of item 1. The game keeps both for the battle; nothing the battle does
// yet depends on their values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

// The field map's pack; each item begins with lead bytes of zero before its block (the reader
// takes the last bytes of each item). Words and bytes shorter than 65536 are padded with zero.
[[nodiscard]] std::vector<std::uint8_t> WriteWarMap(const std::vector<std::uint16_t>& words,
                                                    const std::vector<std::uint8_t>& bytes, std::uint32_t lead = 16);

// The archive entry kind "war_map <stage kind>": the field map of a demo stage kind, whose
// bytes hold the kind and whose words the cell's distance from the grid's centre in cells.
[[nodiscard]] bool BuildWarMapEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                    std::string* bytes, std::string* error);

}  // namespace databuild
