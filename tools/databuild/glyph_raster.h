// Renders the glyph pictures of the demo fonts at build time from a CJK outline font of the
// system (the game itself never rasterises text).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tools/databuild/font_writer.h"

namespace databuild {

// The first CJK font found among the places the system's font packages install to; empty when
// there is none.
[[nodiscard]] std::string FindCjkFont();

class GlyphRasteriser {
public:
    GlyphRasteriser();
    ~GlyphRasteriser();
    GlyphRasteriser(const GlyphRasteriser&) = delete;
    GlyphRasteriser& operator=(const GlyphRasteriser&) = delete;

    // Opens the font file (face 0); false and the reason in *error.
    [[nodiscard]] bool Open(const std::string& path, std::string* error);

    // The picture of a Unicode character in a cell of cell x cell pixels: full-width characters
    // centred, others from the left edge, all on one baseline; with a box width, the character's
    // ink is centred in the box at the left of the cell (the advance the game's layout gives it,
    // whatever the font's own). False when the font has no glyph for it.
    [[nodiscard]] bool Render(std::uint32_t codePoint, std::uint32_t cell, bool centred, Coverage* out,
                              std::uint32_t box = 0);

private:
    struct Library;
    std::unique_ptr<Library> library_;
};

// The Unicode character of one code page 950 character (one or two bytes); 0 when it has none.
[[nodiscard]] std::uint32_t CodePointOfCp950(const std::string& character);

}  // namespace databuild
