// The debate hall's split mask (see split_mask_writer.h).
#include "tools/databuild/split_mask_writer.h"

#include <cstddef>
#include <cstdint>
#include <sstream>

#include "tools/databuild/command_pack_writer.h"
#include "tools/databuild/g1t_writer.h"

namespace databuild {

namespace {

// The screen's height over its width: the part of the texture the mask sprite shows.
constexpr float kSplitMaskScreenShape = 0.5625f;
constexpr std::uint8_t kSplitMaskFormat = 1;  // A8R8G8B8

// Returns false so a caller can report and leave in one statement. The source's name is put in
// front later, by BuildSplitMaskEntry.
bool SplitMaskFail(std::string* error, int line, const std::string& why) {
    *error = "line " + std::to_string(line) + ": " + why;
    return false;
}

}  // namespace

// Values go straight into *mask as they are read, so a failed call may leave it partly changed.
// When a word is repeated, its last line counts.
bool CompileSplitMaskSource(const std::string& text, SplitMaskSource* mask, std::string* error) {
    std::istringstream in(text);
    std::string row;
    int line = 0;
    bool sized = false;
    bool lined = false;
    while (std::getline(in, row)) {
        ++line;
        // Comments are cut off after the line is counted, so the numbers in messages match the
        // source.
        if (const std::size_t hash = row.find('#'); hash != std::string::npos) row.resize(hash);
        std::istringstream words(row);
        std::string word;
        if (!(words >> word)) continue;
        std::string rest;
        if (word == "size") {
            // The second read must fail: one that succeeds has found a word too many.
            if (!(words >> mask->size) || (words >> rest)) return SplitMaskFail(error, line, "size <pixels>");
            // A power of two has a single bit set, so clearing the lowest set bit leaves zero: 256
            // & 255 is 0, while 48 & 47 is 32.
            if (mask->size < 16 || mask->size > 1024 || (mask->size & (mask->size - 1)) != 0)
                return SplitMaskFail(error, line, "the size is a power of two from 16 to 1024");
            sized = true;
        } else if (word == "line") {
            if (!(words >> mask->top >> mask->bottom) || (words >> rest)) return SplitMaskFail(error, line, "line <top> <bottom>");
            if (mask->top < 0.0f || mask->top > 1.0f || mask->bottom < 0.0f || mask->bottom > 1.0f)
                return SplitMaskFail(error, line, "the line's ends are fractions 0-1 of the width");
            lined = true;
        } else {
            return SplitMaskFail(error, line, "unknown word " + word);
        }
    }
    // Both lines are required even though SplitMaskSource has defaults, so an empty source is an
    // error.
    if (!sized || !lined) return SplitMaskFail(error, line, "a size and a line are needed");
    return true;
}

std::string SplitMaskPixels(const SplitMaskSource& mask) {
    const int n = mask.size;
    // How many rows the screen shows: 144 of 256.
    const float shown = kSplitMaskScreenShape * static_cast<float>(n);
    std::string image(static_cast<std::size_t>(n) * static_cast<std::size_t>(n) * 4, '\0');
    for (int y = 0; y < n; ++y) {
        // Below the screen's part the line keeps its bottom end.
        const float down = static_cast<float>(y) + 0.5f < shown ? (static_cast<float>(y) + 0.5f) / shown : 1.0f;
        // With ends 0.5 and 0.25 at size 256, row 71 is 71.5 / 144, about 0.497, of the way down.
        // The edge lies at about 96.2, so pixels 0 to 95 are opaque.
        const float edge = (mask.top + (mask.bottom - mask.top) * down) * static_cast<float>(n);
        for (int x = 0; x < n; ++x) {
            char* at = &image[(static_cast<std::size_t>(y) * static_cast<std::size_t>(n) + static_cast<std::size_t>(x)) * 4];
            // Clear pixels are white too, so filtering across the line mixes alpha alone and
            // brings in no dark fringe.
            at[0] = at[1] = at[2] = static_cast<char>(0xFF);
            // Testing the pixel's centre makes the ends exact: an edge at 0 leaves the row clear
            // and one at the full width makes it all opaque.
            at[3] = static_cast<char>(static_cast<float>(x) + 0.5f < edge ? 0xFF : 0x00);
        }
    }
    return image;
}

std::string SplitMaskTexture(const SplitMaskSource& mask) {
    G1tTexture t;
    t.format = kSplitMaskFormat;
    // The pack stores sizes as powers, 256 as 8, which is why the source accepts only powers of
    // two; another size would be rounded up here and no longer fit the image.
    int log2 = 0;
    while ((1 << log2) < mask.size) ++log2;
    t.log2Width = static_cast<std::uint8_t>(log2);
    t.log2Height = static_cast<std::uint8_t>(log2);
    t.mipFilter = 0;
    t.image = SplitMaskPixels(mask);
    G1tPack pack;
    pack.textures.push_back(t);
    std::string bytes;
    return WriteG1t(pack, &bytes) ? bytes : std::string{};
}

// SplitMaskTexture signals a refusal by the pack writer with an empty string, which is turned into
// an error here.
bool BuildSplitMaskEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                         std::string* error) {
    std::string text;
    if (!ReadPackSource(demoFolder, args, "split_mask <source>", &text, error)) return false;
    SplitMaskSource mask;
    std::string why;
    if (!CompileSplitMaskSource(text, &mask, &why)) {
        *error = args[0] + ": " + why;
        return false;
    }
    *bytes = SplitMaskTexture(mask);
    if (bytes->empty()) *error = args[0] + ": the texture could not be written";
    return !bytes->empty();
}

}  // namespace databuild
