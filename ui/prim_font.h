// The 2-D drawing primitives that the text layout fills: the text primitive, which carries the
// glyph records of one text for the frame, and the two forms of textured quad (one colour, or a
// colour per corner) into which a text can be written instead.
#pragma once

#include <cstdint>

namespace vhgl {
struct S_DX9_GD_TEX_CTX;
}

struct SGlyphRecord;

// Bits 24-25 of a primitive's flags take the layout's mode bits.
inline constexpr std::uint32_t kPrimModeShift = 24;
inline constexpr std::uint32_t kPrimModeMask = 3u << kPrimModeShift;
// The low 7 bits of a quad primitive's flags name its form.
inline constexpr std::uint32_t kPrimFormMask = 0x7Fu;
inline constexpr std::uint32_t kPrimFormSingleColour = 0;
inline constexpr std::uint32_t kPrimFormCornerColours = 1;

// One text for the 2-D draw list: its glyph records and its copy of the text, both in the
// frame's text draw list (valid until the next frame starts).
struct CPrimFont {
    std::uint32_t flags = 0;
    const SGlyphRecord* records = nullptr;
    std::uint32_t recordCount = 0;
    const char* text = nullptr;
};

// What both quad forms share: the flags and the texture with its rectangle.
struct CPrimQuadBase {
    std::uint32_t flags = 0;
    const vhgl::S_DX9_GD_TEX_CTX* texture = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 0.0f;
    float v1 = 0.0f;

    void SetRect(float left, float top, float w, float h) {
        x = left;
        y = top;
        width = w;
        height = h;
    }
};

// A quad of one text colour and one edge colour.
struct CPrimQuad : CPrimQuadBase {
    std::uint32_t colour = 0;
    std::uint32_t edgeColour = 0;
};

// A quad with its colours given per corner: top-left, top-right, bottom-left, bottom-right.
struct CPrimQuadCorners : CPrimQuadBase {
    std::uint32_t colours[4] = {};
    std::uint32_t edgeColours[4] = {};
};
