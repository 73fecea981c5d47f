// Every texel format with one texel (a whole block for block formats) and what sampling it gives.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/types.h"

namespace platform::gltest {

// Gives the texture tests a table of raw texel bytes and the ARGB colour sampling them must
// return. FormatCases builds the shared block payloads first, then lists one FormatCase for each
// format it covers. A consumer uploads texel as it stands in memory, lowest byte first, and
// compares the sample with expected. The expected values are rounded to eight bits, so the
// half-like inputs differ by channel width.
struct FormatCase {
    gfx::Format format;
    std::vector<std::uint8_t> texel;  // a whole block for block formats
    std::uint32_t expected;           // as sampled: missing colours and alpha read 1, A8 (0, 0, 0, a)
};

inline std::vector<FormatCase> FormatCases() {
    // The first end, 0xF800, is greater than the second, 0x001F, which selects the four-colour
    // mode without a transparent entry. The zero indices pick the first end for the whole block.
    const std::vector<std::uint8_t> redBlock{0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};  // red and blue, all red
    // Sixteen alphas of four bits, each 8, widen to 8 * 17 = 0x88. The alpha half comes before the
    // colour half in the block.
    std::vector<std::uint8_t> explicitAlpha(8, 0x88);
    explicitAlpha.insert(explicitAlpha.end(), redBlock.begin(), redBlock.end());
    // The two alpha ends are 0x80 and 0, and the zero indices pick the first.
    std::vector<std::uint8_t> interpolatedAlpha{0x80, 0x00, 0, 0, 0, 0, 0, 0};
    interpolatedAlpha.insert(interpolatedAlpha.end(), redBlock.begin(), redBlock.end());
    // For R5G6B5 the bytes give 0xFC00: red 31 of 31 is 0xFF, green 32 of 63 rounds to 0x82.
    return {
        {gfx::Format::A8R8G8B8, {0x40, 0x80, 0xC0, 0x20}, 0x20C08040u},
        {gfx::Format::X8R8G8B8, {0x40, 0x80, 0xC0, 0x20}, 0xFFC08040u},
        {gfx::Format::A8B8G8R8, {0xC0, 0x80, 0x40, 0x20}, 0x20C08040u},
        {gfx::Format::X8B8G8R8, {0xC0, 0x80, 0x40, 0x20}, 0xFFC08040u},
        {gfx::Format::A2R10G10B10, {0x00, 0x00, 0xF8, 0x7F}, 0x55FF8000u},
        {gfx::Format::A2B10G10R10, {0xFF, 0x03, 0x08, 0x40}, 0x55FF8000u},
        {gfx::Format::G16R16, {0xFF, 0xFF, 0x00, 0x80}, 0xFFFF80FFu},
        {gfx::Format::R5G6B5, {0x00, 0xFC}, 0xFFFF8200u},
        {gfx::Format::X1R5G5B5, {0x00, 0x7E}, 0xFFFF8400u},
        {gfx::Format::A1R5G5B5, {0x00, 0x7E}, 0x00FF8400u},
        {gfx::Format::A4R4G4B4, {0x80, 0x8F}, 0x88FF8800u},
        {gfx::Format::A8, {0x80}, 0x80000000u},
        {gfx::Format::L8, {0x80}, 0xFF808080u},
        {gfx::Format::A8L8, {0x80, 0x40}, 0x40808080u},
        {gfx::Format::A16B16G16R16, {0xFF, 0xFF, 0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF}, 0xFFFF8000u},
        {gfx::Format::R16F, {0x00, 0x38}, 0xFF80FFFFu},
        {gfx::Format::G16R16F, {0x00, 0x38, 0x00, 0x34}, 0xFF8040FFu},
        {gfx::Format::A16B16G16R16F, {0x00, 0x38, 0x00, 0x34, 0x00, 0x00, 0x00, 0x3C}, 0xFF804000u},
        {gfx::Format::R32F, {0x00, 0x00, 0x00, 0x3F}, 0xFF80FFFFu},
        {gfx::Format::G32R32F, {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0x3E}, 0xFF8040FFu},
        {gfx::Format::A32B32G32R32F,
         {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0x3E, 0, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F},
         0xFF804000u},
        {gfx::Format::BlockRgb1, redBlock, 0xFFFF0000u},
        {gfx::Format::BlockRgbaA4, explicitAlpha, 0x88FF0000u},
        {gfx::Format::BlockRgbaA8, interpolatedAlpha, 0x80FF0000u},
    };
}

}  // namespace platform::gltest
