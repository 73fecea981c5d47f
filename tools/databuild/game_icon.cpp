/*
 * Draws the icon from a few constants and stores it as a PNG. GameIconPixels starts from a full
 * background, then goes over the plate's square and picks edge, letter or plate for each pixel,
 * asking InLetter about the letter's shape.
 */
#include "tools/databuild/game_icon.h"

#include <cstdlib>

#include "platform/file.h"
#include "tools/databuild/png_file.h"

namespace databuild {
namespace {

constexpr std::uint32_t kBackground = 0xFF2A0004u;
constexpr std::uint32_t kPlate = 0xFFE8D09Cu;
constexpr std::uint32_t kEdge = 0xFF7A5A48u;
constexpr std::uint32_t kLetter = 0xFF7A4A3Cu;

// The plate's rectangle and the initial's box on it.
constexpr int kPlateFrom = 12;
// The upper bounds are exclusive: the plate covers pixels 12 to 115, leaving a margin of 12 on
// each side of the 128.
constexpr int kPlateTo = 116;
constexpr int kLetterFrom = 34;
constexpr int kLetterTo = 94;
constexpr int kStroke = 12;

bool InLetter(int x, int y) {
    if (x < kLetterFrom || x >= kLetterTo || y < kLetterFrom || y >= kLetterTo) return false;
    // The top and bottom bars, and the diagonal from the top right to the bottom left.
    if (y < kLetterFrom + kStroke || y >= kLetterTo - kStroke) return true;
    // The diagonal moves one pixel left per row: x = 93 in row 34, x = 63 in row 64.
    const int diagonalX = kLetterTo - 1 - (y - kLetterFrom);
    // Less than 9 pixels to either side makes the diagonal 17 pixels wide in each row.
    return std::abs(x - diagonalX) < kStroke * 3 / 4;
}

}  // namespace

std::vector<std::uint32_t> GameIconPixels() {
    std::vector<std::uint32_t> pixels(kGameIconSize * kGameIconSize, kBackground);
    for (int y = kPlateFrom; y < kPlateTo; ++y) {
        for (int x = kPlateFrom; x < kPlateTo; ++x) {
            const bool edge = x < kPlateFrom + 3 || x >= kPlateTo - 3 || y < kPlateFrom + 3 || y >= kPlateTo - 3;
            std::uint32_t& p = pixels[static_cast<std::size_t>(y) * kGameIconSize + static_cast<std::size_t>(x)];
            // The edge is tested first, so the three-pixel frame wins over the letter should the
            // letter's box ever grow into it.
            p = edge ? kEdge : InLetter(x, y) ? kLetter : kPlate;
        }
    }
    return pixels;
}

bool BuildGameIcon(const std::string& out, std::string* error) {
    const std::string path = platform::JoinPath(out, "zorel.png");
    if (WritePng(path, kGameIconSize, kGameIconSize, GameIconPixels())) return true;
    *error = "cannot write the game's icon " + path;
    return false;
}

}  // namespace databuild
