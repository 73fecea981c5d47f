// The help pictures of the demo (archive entry 1126): a pack of 512 x 256 pictures by picture
// number, each a mock game screen in the topic's colour with the topic's title over it, drawn
// within the 400 x 160 part that both help layouts show. Numbers the source does not list are
// empty items, so the help dialog hides their frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

inline constexpr std::uint32_t kHelpPictureWidth = 512;
inline constexpr std::uint32_t kHelpPictureHeight = 256;

struct HelpPictureSource {
    int picture = 0;
    std::uint32_t colour = 0;  // RRGGBB
    std::string title;         // UTF-8
};

// Lines "<picture 0-199> <RRGGBB> <title>"; '#' starts a comment line. False with the line's
// number on a bad line or a picture given twice.
[[nodiscard]] bool ParseHelpPictures(const std::string& text, std::vector<HelpPictureSource>* out,
                                     std::string* error);
class GlyphRasteriser;

// One picture's texels (512 x 256, rows from the top), its title drawn with the rasteriser.
[[nodiscard]] std::vector<std::uint32_t> HelpPicturePixels(GlyphRasteriser& raster, const HelpPictureSource& picture);
// The pack; the titles need the system's CJK font. False with the reason.
[[nodiscard]] bool HelpPicturePack(const std::vector<HelpPictureSource>& pictures, std::string* pack,
                                   std::string* error);

// The demo entry builder "help_pictures <source file>".
bool BuildHelpPicturesEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                            std::string* bytes, std::string* error);

}  // namespace databuild
