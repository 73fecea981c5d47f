// The game's icon for the desktop's menus and launchers: a plain picture in the title's colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

inline constexpr std::uint32_t kGameIconSize = 128;

// The icon's pixels, kGameIconSize square, rows from the top (A8R8G8B8): the title's dark red
// around a parchment plate with its edge, and on it the game's initial in the logo's brown.
[[nodiscard]] std::vector<std::uint32_t> GameIconPixels();
// Writes the icon as "zorel.png" in the output folder.
[[nodiscard]] bool BuildGameIcon(const std::string& out, std::string* error);

}  // namespace databuild
