/*
 * Paints a decimal number into a texel buffer by scaling a small bitmap font. The digits of the
 * number are looked up one by one in a fixed table, and each set bit becomes a square of texels,
 * clipped to the plate.
 */
#include "tools/databuild/plate_digits.h"

#include <string>

namespace databuild {
namespace {

// A row of three bits each (top row first, the high bit on the left).
constexpr std::uint8_t kDigits[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7},
                                         {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1},
                                         {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

}  // namespace

void PaintPlateNumber(std::vector<std::uint32_t>& px, int stride, const PlateBox& plate, int border, int left, int top,
                      int scale, int n, std::uint32_t colour) {
    for (char d : std::to_string(n)) {
        const auto& rows = kDigits[d - '0'];
        // For example, the second row of "2"'s neighbour "1" is 6, binary 110, so its left and
        // middle cells are painted.
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 3; ++col)
                if ((rows[r] >> (2 - col) & 1) != 0)
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx) {
                            const int x = left + col * scale + dx;
                            const int y = top + r * scale + dy;
                            if (x >= 0 && y >= 0 && x < plate.width - border && y < plate.height - border)
                                px[static_cast<std::size_t>(plate.y + y) * static_cast<std::size_t>(stride) +
                                   static_cast<std::size_t>(plate.x + x)] = colour;
                        }
        // Three columns of the digit plus one blank column, so scale 2 moves on by 8 texels.
        left += 4 * scale;
    }
}

}  // namespace databuild
