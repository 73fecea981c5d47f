// Numbers painted on the demo pictures' plates, in digits of 3 x 5 cells.
#pragma once

#include <cstdint>
#include <vector>

namespace databuild {

struct PlateBox {
    int x, y, width, height;  // the plate inside a picture `stride` texels wide
};

// Paints the number n in cells of `scale` texels, its left edge at `left` and its top at `top`
// inside the plate (plate-relative), leaving the plate's rim of `border` texels alone.
void PaintPlateNumber(std::vector<std::uint32_t>& px, int stride, const PlateBox& plate, int border, int left, int top,
                      int scale, int n, std::uint32_t colour);

}  // namespace databuild
