// Writes A8R8G8B8 pictures as PNG files, so that a failing picture test leaves what it saw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorel::test {

// pixels: width x height words, rows from the top. False when the file cannot be written.
[[nodiscard]] bool WritePng(const std::string& path, std::uint32_t width, std::uint32_t height,
                            const std::vector<std::uint32_t>& pixels);

}  // namespace zorel::test
