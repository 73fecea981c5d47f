// The demo builders of the two fonts: the glyph pictures of every character that the demo texts
// use (every *.txt below the demo folder, read as UTF-8 and taken as code page 950) and of all
// printable ASCII, rendered from the system's CJK font.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tools/databuild/font_writer.h"

namespace databuild {

class GlyphRasteriser;

// The double-byte codes (of the glyph code table) and single bytes the demo texts use, with
// printable ASCII, the full-width space and the fallback glyph always among them.
struct DemoCharacters {
    std::set<unsigned> codes;  // Big5 codes
    std::set<unsigned> bytes;  // 0x20-0x7E
};
[[nodiscard]] bool CollectDemoCharacters(const std::string& demoFolder, DemoCharacters* out, std::string* error);

// The picture of a single-byte character in a cell of cell x cell pixels: its ink centred in the
// width the game's layout advances it by, so that a line of them reads evenly spaced whatever
// the widths of the font's own Latin letters.
[[nodiscard]] bool RenderSingleByte(GlyphRasteriser& raster, unsigned b, std::uint32_t cell, Coverage* out);

// font_pages: the standard font (entry 1051). big_glyphs: the big font (entry 1052).
[[nodiscard]] bool BuildFontPages(const std::string& demoFolder, const std::vector<std::string>& args,
                                  std::string* bytes, std::string* error);
[[nodiscard]] bool BuildBigGlyphs(const std::string& demoFolder, const std::vector<std::string>& args,
                                  std::string* bytes, std::string* error);

}  // namespace databuild
