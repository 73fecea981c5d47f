// A plain encoder for the block format with interpolated alpha (format code 8): 16 bytes per 4x4
// texels, the alpha end points and 3-bit indices first, then two 5:6:5 colour end points and
// 2-bit indices. The end points are the block's extremes, which suits flat, framed cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

constexpr std::uint8_t kFormatBlockAlpha8 = 8;
constexpr std::size_t kBlockBytes = 16;

// One block from 16 ARGB texels, row by row.
void EncodeAlphaBlock(const std::uint32_t* texels, std::uint8_t* block);

// A width x height picture of ARGB texels, both sides multiples of 4, as rows of blocks left to
// right, top to bottom (width x height bytes).
[[nodiscard]] std::string EncodeAlphaBlocks(const std::vector<std::uint32_t>& pixels, std::uint32_t width,
                                            std::uint32_t height);

}  // namespace databuild
