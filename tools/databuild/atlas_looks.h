// How the atlas builder draws one sprite in its look: the faces, frames, icons, flags and gauges
// of the interface, made from plain shapes (lines, circles, polygons, fills) and the characters of
// the game's font. Every drawing is clipped to the sprite's own rectangle.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/databuild/atlas_manifest.h"
#include "tools/databuild/font_writer.h"
#include "tools/databuild/glyph_raster.h"

namespace databuild {

// The characters of the game's font at the sizes the sprites ask for, each rendered once.
class AtlasInk {
public:
    // No font (wanted false, or none installed): text is left out and the shapes stay.
    explicit AtlasInk(bool wanted);

    [[nodiscard]] bool Ready() const { return ready_; }
    // The character's coverage in a cell x cell square, or null when the font has none.
    [[nodiscard]] const Coverage* Glyph(std::uint32_t codePoint, std::uint32_t cell);

private:
    GlyphRasteriser raster_;
    std::map<std::pair<std::uint32_t, std::uint32_t>, Coverage> glyphs_;
    std::map<std::pair<std::uint32_t, std::uint32_t>, bool> missing_;
    bool ready_ = false;
};

// The pixels of one texture (ARGB, `stride` wide) with the sprite's rectangle to draw into.
struct AtlasCanvas {
    std::vector<std::uint32_t>& pixels;
    std::uint32_t stride;
    const AtlasRow& row;
};

// Draws sprite `index` of the look's range (0 for its first) in the look.
void DrawAtlasLook(const AtlasCanvas& canvas, const AtlasLook& look, int index, AtlasInk& ink);

// The caption centred in the box (sprite pixels from its top-left), as large as fits up to `most`
// pixels, with a shadow; false when nothing was drawn (no font, or the box too small).
bool DrawAtlasCaption(const AtlasCanvas& canvas, AtlasInk& ink, const std::string& text, float x0, float y0, float x1,
                      float y1, std::uint32_t colour, float most);

// Lays the sprite's pixels over an opaque ground, for textures stored without alpha.
void FlattenAtlasSprite(const AtlasCanvas& canvas, std::uint32_t ground);

// The UTF-8 text as code points; an ill-formed byte becomes U+FFFD.
[[nodiscard]] std::vector<std::uint32_t> CodePointsOf(const std::string& utf8);

}  // namespace databuild
