// The demo builders of the two fonts: the glyph pictures of every character that the demo texts
// use (every *.txt below the demo folder, read as UTF-8 and taken as code page 950) and of all
// printable ASCII, rendered from the system's CJK font.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace databuild {

// The double-byte codes (of the glyph code table) and single bytes the demo texts use, with
// printable ASCII, the full-width space and the fallback glyph always among them.
struct DemoCharacters {
    std::set<unsigned> codes;  // Big5 codes
    std::set<unsigned> bytes;  // 0x20-0x7E
};
[[nodiscard]] bool CollectDemoCharacters(const std::string& demoFolder, DemoCharacters* out, std::string* error);

// font_pages: the standard font (entry 1051). big_glyphs: the big font (entry 1052).
[[nodiscard]] bool BuildFontPages(const std::string& demoFolder, const std::vector<std::string>& args,
                                  std::string* bytes, std::string* error);
[[nodiscard]] bool BuildBigGlyphs(const std::string& demoFolder, const std::vector<std::string>& args,
                                  std::string* bytes, std::string* error);

}  // namespace databuild
