// Writes A8R8G8B8 pictures as PNG files: what a failing picture test saw, and the pictures of
// the viewing tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

// pixels: width x height words, rows from the top. False when the file cannot be written.
[[nodiscard]] bool WritePng(const std::string& path, std::uint32_t width, std::uint32_t height,
                            const std::vector<std::uint32_t>& pixels);

}  // namespace databuild
