/*
 * Turns a text list of topics into a pack of mock-screen pictures. BuildHelpPicturesEntry reads
 * the list, ParseHelpPictures checks it into records, and HelpPicturePack opens one font and
 * renders a picture for each record. A picture is made in two passes over one buffer of opaque
 * ARGB texels: Backdrop paints the screen, then DrawTitle blends the glyphs into it, so the order
 * matters. A failure at any stage returns false with its reason and leaves the pack unwritten.
 */
#include "tools/databuild/help_pictures.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "platform/file.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/glyph_raster.h"
#include "tools/databuild/picture_entries.h"

namespace databuild {

namespace {

// The highest number accepted, itself included, so a pack never holds more than 200 items.
constexpr int kLastPicture = 199;
// The part of the texture that both layouts show.
constexpr std::uint32_t kShownWidth = 400;
constexpr std::uint32_t kShownHeight = 160;
// Both the size at which a glyph is rendered and the step from one glyph to the next.
constexpr std::uint32_t kTitleCell = 28;
constexpr std::uint32_t kTitleBand = 40;

std::uint32_t Argb(std::uint32_t rgb) { return 0xFF000000u | (rgb & 0xFFFFFFu); }

// Each channel is scaled by itself and truncated: 128 at 70 percent gives 89. The clamp keeps a
// percentage above 100 from spilling into the next channel.
std::uint32_t Scale(std::uint32_t rgb, int percent) {
    auto channel = [&](int shift) {
        const int c = static_cast<int>((rgb >> shift) & 0xFF) * percent / 100;
        return static_cast<std::uint32_t>(std::clamp(c, 0, 255)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// The Unicode characters of a UTF-8 text; a broken sequence ends it.
std::vector<std::uint32_t> CodePoints(const std::string& text) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many bytes follow: 0xE5 >> 4 is 14, so two. A stray
        // continuation byte matches no case and gives -1.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) break;
        // The mask drops the length bits of the lead byte. E5 82 B3 starts with 5, then takes 6
        // bits from each following byte: 0x142, then 0x50B3.
        std::uint32_t cp = extra == 0 ? lead : lead & (0x3Fu >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3Fu);
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// The mock screen: the topic's colour, a light frame, a dark title band, and a panel of rows.
std::vector<std::uint32_t> Backdrop(std::uint32_t colour) {
    // The whole texture starts opaque black, and only the shown corner is painted below.
    std::vector<std::uint32_t> px(std::size_t{kHelpPictureWidth} * kHelpPictureHeight, 0xFF000000u);
    for (std::uint32_t y = 0; y < kShownHeight; ++y) {
        for (std::uint32_t x = 0; x < kShownWidth; ++x) {
            // The ground brightens downwards, from 70 percent in the top row to 99 in the last.
            std::uint32_t c = Argb(Scale(colour, 70 + static_cast<int>(30 * y / kShownHeight)));
            const bool frame = x < 4 || y < 4 || x >= kShownWidth - 4 || y >= kShownHeight - 4;
            const bool band = y >= 4 && y < kTitleBand;
            const bool panel = x >= 24 && x < kShownWidth - 24 && y >= kTitleBand + 12 && y < kShownHeight - 16;
            if (band) c = Argb(Scale(colour, 30));
            if (panel) {
                const std::uint32_t row = (y - kTitleBand - 12) / 18;
                // Each row is 12 texels of line and 6 of gap. The lengths vary by (row * 7) % 5,
                // which runs 0, 2, 4, 1, 3 and gives 60, 140, 220, 100 and 180 texels. The panel
                // is 92 texels high, so its last two would begin a sixth row, which row < 5 leaves
                // out.
                const bool line = row < 5 && (y - kTitleBand - 12) % 18 < 12 && x >= 36 && x < 36 + 60 + 40 * ((row * 7) % 5);
                c = line ? 0xFFF0E8D0u : Argb(Scale(colour, 45));
            }
            // Painted last because the title band runs the full width and would otherwise cover
            // the frame's sides.
            if (frame) c = 0xFFE8E0C0u;
            px[std::size_t{y} * kHelpPictureWidth + x] = c;
        }
    }
    return px;
}

// The glyphs are rendered before any is drawn, since centring needs their number. A character that
// does not render is dropped and takes no cell.
void DrawTitle(GlyphRasteriser& raster, const std::string& title, std::vector<std::uint32_t>* px) {
    std::vector<Coverage> glyphs;
    for (std::uint32_t cp : CodePoints(title)) {
        Coverage glyph;
        if (raster.Render(cp, kTitleCell, cp >= 0x2E80, &glyph)) glyphs.push_back(std::move(glyph));
    }
    const std::uint32_t total = static_cast<std::uint32_t>(glyphs.size()) * kTitleCell;
    // Four glyphs take 112 texels and start at 144. Fifteen take 420, more than the shown width,
    // so they start at 8 and are cut at the frame; the test also keeps the unsigned subtraction
    // from wrapping.
    std::uint32_t left = total < kShownWidth ? (kShownWidth - total) / 2 : 8;
    const std::uint32_t top = (kTitleBand - kTitleCell) / 2 + 2;
    for (const Coverage& glyph : glyphs) {
        for (std::uint32_t y = 0; y < glyph.height && top + y < kTitleBand; ++y) {
            for (std::uint32_t x = 0; x < glyph.width && left + x < kShownWidth - 4; ++x) {
                const std::uint32_t a = glyph.alpha[std::size_t{y} * glyph.width + x];
                std::uint32_t& c = (*px)[std::size_t{top + y} * kHelpPictureWidth + left + x];
                // Moves a channel towards 0xF8 by the glyph's coverage: 0 keeps what is under it,
                // 255 replaces it, and 128 over 32 gives 140.
                auto mix = [&](int shift) {
                    const std::uint32_t under = (c >> shift) & 0xFF;
                    return ((under * (255 - a) + 0xF8 * a) / 255) << shift;
                };
                c = 0xFF000000u | mix(16) | mix(8) | mix(0);
            }
        }
        left += kTitleCell;
    }
}

}  // namespace

std::vector<std::uint32_t> HelpPicturePixels(GlyphRasteriser& raster, const HelpPictureSource& picture) {
    std::vector<std::uint32_t> px = Backdrop(picture.colour);
    DrawTitle(raster, picture.title, &px);
    return px;
}

// Records are appended to the list, and those read before a bad line stay in it.
bool ParseHelpPictures(const std::string& text, std::vector<HelpPictureSource>* out, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    std::map<int, bool> seen;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        HelpPictureSource source;
        std::string colour;
        // Exactly six hex digits are required, so the std::stoul below can neither throw nor
        // overflow.
        if (!(words >> source.picture >> colour) || source.picture < 0 || source.picture > kLastPicture ||
            colour.size() != 6 || colour.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            *error = "line " + std::to_string(number) + ": <picture 0-199> <RRGGBB> <title>";
            return false;
        }
        if (seen[source.picture]) {
            *error = "line " + std::to_string(number) + ": picture " + std::to_string(source.picture) + " given twice";
            return false;
        }
        seen[source.picture] = true;
        source.colour = static_cast<std::uint32_t>(std::stoul(colour, nullptr, 16));
        // The title is the rest of the line, inner spaces included. It may be missing, which
        // leaves the picture with its backdrop alone.
        std::getline(words >> std::ws, source.title);
        out->push_back(std::move(source));
    }
    return true;
}

bool HelpPicturePack(const std::vector<HelpPictureSource>& pictures, std::string* pack, std::string* error) {
    GlyphRasteriser raster;
    const std::string font = FindCjkFont();
    if (font.empty()) {
        *error = "no CJK font found for the help pictures' titles";
        return false;
    }
    if (!raster.Open(font, error)) return false;
    // Starting from -1 makes an empty list give a pack of no items.
    int last = -1;
    for (const HelpPictureSource& p : pictures) last = std::max(last, p.picture);
    std::vector<std::string> items(static_cast<std::size_t>(last + 1));
    // An item's index is its picture number, not its place in the list: pictures 3 and 7 alone
    // give eight items, six of them empty. The numbers must not be negative, which
    // ParseHelpPictures ensures.
    for (const HelpPictureSource& p : pictures) {
        items[static_cast<std::size_t>(p.picture)] =
            PictureItemOf(HelpPicturePixels(raster, p), kHelpPictureWidth, kHelpPictureHeight);
    }
    *pack = PackImage(items);
    return true;
}

bool BuildHelpPicturesEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                            std::string* error) {
    if (args.size() != 1) {
        *error = "help_pictures <source file>";
        return false;
    }
    std::string text;
    if (!platform::ReadWholeFile(demoFolder + "/" + args[0], text)) {
        *error = "cannot read " + args[0];
        return false;
    }
    std::vector<HelpPictureSource> pictures;
    return ParseHelpPictures(text, &pictures, error) && HelpPicturePack(pictures, bytes, error);
}

}  // namespace databuild
