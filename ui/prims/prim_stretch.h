// The stretch prims, which draw one atlas rectangle over a box of any size keeping its caps at a
// fixed size (3-slice along one axis, 9-slice along both), and the font prim, which draws the
// glyph records the text layout wrote for one text.
#pragma once

#include <cstdint>

#include "ui/prims/prim.h"

struct SGlyphRecord;

// Slices along x when horizontal (first = left, last = right), else along y (top, bottom). The
// UV right (bottom when vertical) is not read: the texel sizes give the columns.
class CPrimStretch3 : public CPrimSprt {
public:
    CPrimStretch3() { header = MakePrimHeader(kPrimKindStretch3); }
    CPrim* Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) override;
    CPrim* Next() override { return After(this); }

    float textureWidth = 0.0f;  // texels of the atlas the UV rectangle refers to
    float textureHeight = 0.0f;
    float firstCap = 0.0f;  // screen sizes
    float middleSize = 0.0f;  // not read
    float lastCap = 0.0f;
    float spare = 0.0f;  // not read
    float firstTexels = 0.0f;
    float middleTexels = 0.0f;
    float lastTexels = 0.0f;
    std::uint8_t horizontal = 0;
    std::uint8_t scaleFlag = 1;
};

class CPrimStretch9 : public CPrimSprt {
public:
    CPrimStretch9() { header = MakePrimHeader(kPrimKindStretch9); }
    CPrim* Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) override;
    CPrim* Next() override { return After(this); }

    float textureWidth = 0.0f;
    float textureHeight = 0.0f;
    float leftCap = 0.0f;  // screen sizes
    float middleWidth = 0.0f;  // not read
    float rightCap = 0.0f;
    float topCap = 0.0f;
    float middleHeight = 0.0f;  // not read
    float bottomCap = 0.0f;
    float leftTexels = 0.0f;
    float middleColumnTexels = 0.0f;
    float rightTexels = 0.0f;
    float topTexels = 0.0f;
    float middleRowTexels = 0.0f;
    float bottomTexels = 0.0f;
    std::uint8_t scaleFlag = 1;
};

// One text for the frame: the glyph records and the copy of the text live in the text draw list
// (valid until the next frame starts). The prim draws its fill once and empties itself, when
// drawn or skipped.
class CPrimFont : public CPrim {
public:
    CPrimFont() { header = MakePrimHeader(kPrimKindFont); }
    CPrim* Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) override;
    CPrim* Next() override { return After(this); }
    CPrim* Skip() override;

    // The prim's text becomes a copy in the frame's text buffer; none when the buffer is full or
    // does not exist.
    void SetText(const char* source);

    SGlyphRecord* records = nullptr;
    float depth = 0.0f;
    const char* text = nullptr;
    std::uint32_t count = 0;
    std::uint8_t alpha = 255;
};
