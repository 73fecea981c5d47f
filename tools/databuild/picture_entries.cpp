/*
 * Draws placeholder pictures in code as ARGB texel buffers, packs them into 4 x 4 texel blocks and
 * wraps the result as G1T textures, some of them then as ".zp" items of a pack. Data runs one way:
 * a painter (Bust, Gradient, StillScene or a loop in place) fills the texels, an encoder turns
 * them into blocks, Texture or PortraitTexture adds format and size, and G1tOf writes the image.
 * The Build...Entry functions sit on top: they check text arguments, ignore their first parameter,
 * and on bad input set *error and return false with *bytes untouched. Nothing mutable is shared
 * between calls, so the same arguments lead through the same drawing each time.
 */
#include "tools/databuild/picture_entries.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/databuild/archive_writer.h"
#include "tools/databuild/block_encoder.h"
#include "tools/databuild/g1t_writer.h"
#include "tools/databuild/xls_writer.h"
#include "tools/databuild/zp_writer.h"

namespace databuild {
namespace {

constexpr std::uint8_t kPictureFormatBlockColour = 6;

// Smallest exponent whose power of two is at least n: 1 gives 0, 128 gives 7 and 100 also gives 7.
// The texture stores its sides only as these exponents.
std::uint8_t PictureLog2(std::uint32_t n) {
    std::uint8_t l = 0;
    while ((1u << l) < n) ++l;
    return l;
}

// Drops the low bits of each channel, and alpha altogether, to reach 5, 6 and 5 bits. The skin
// colour 0xFFE0B890 becomes 28, 46 and 18, packed as 0xE5D2.
std::uint16_t To565(std::uint32_t argb) {
    const std::uint32_t r = (argb >> 16) & 0xFFu;
    const std::uint32_t g = (argb >> 8) & 0xFFu;
    const std::uint32_t b = argb & 0xFFu;
    return static_cast<std::uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// Brightness with weights 3, 6 and 1 for red, green and blue, left undivided, so it runs from 0 to
// 2550. It serves for comparing texels with one another, not as a channel value.
std::uint32_t Luma(std::uint32_t argb) {
    return ((argb >> 16) & 0xFFu) * 3 + ((argb >> 8) & 0xFFu) * 6 + (argb & 0xFFu);
}

// A colour of its own for every number.
std::uint32_t HueOf(int n) {
    static const std::uint32_t kColours[] = {0xFFB04030u, 0xFF3060B0u, 0xFF40A050u, 0xFFC09030u,
                                             0xFF8040A0u, 0xFF30A0A0u, 0xFFA05070u, 0xFF707070u};
    // The table has eight colours and wraps, so numbers eight apart look alike: 3 and 11 both give
    // 0xFFC09030.
    return kColours[static_cast<std::size_t>(n) % std::size(kColours)];
}

// Scales the three colour channels by percent and keeps alpha. Each channel is capped at 255
// before it is shifted back, because a percent above 100 could otherwise carry into the channel
// above it. percent must not be negative, as it is converted to unsigned. A channel of 192 at 120
// percent gives 230.
std::uint32_t Shade(std::uint32_t argb, int percent) {
    const auto part = [&](int shift) {
        return std::min<std::uint32_t>(255, ((argb >> shift) & 0xFFu) * static_cast<std::uint32_t>(percent) / 100) << shift;
    };
    return (argb & 0xFF000000u) | part(16) | part(8) | part(0);
}

// A bust inside the picture's used part (fraction u x v of the texture) in a frame; layer 1 and 2
// of a speaking face are clear but for the eyes (layer 1) and the head with eyes and mouth
// (layer 2, which the large portrait shows alone). A picture of one layer (the full, medium and
// small portraits) is the whole face: its layer 0 carries the eyes and mouth as well, where the
// speaking face's layer 0 leaves them to the layers drawn over it.
std::vector<std::uint32_t> Bust(std::uint32_t width, std::uint32_t height, float u, float v, int face, int layer,
                                bool whole = false) {
    // Layer 0 starts opaque, so the texture outside the used part is a dark fill; the other layers
    // start at alpha 0, so what they do not paint stays clear over the layer below.
    std::vector<std::uint32_t> px(static_cast<std::size_t>(width) * height, layer == 0 ? 0xFF202830u : 0u);
    const float w = width * u;
    const float h = height * v;
    const std::uint32_t colour = HueOf(face);
    // The frame is a 32nd of the used width but at least 2 texels: about 19.8 for a used width of
    // 633, and 2.25 for one of 72.
    const float border = std::max(2.0f, w / 32.0f);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const float fx = static_cast<float>(x) / w;
            const float fy = static_cast<float>(y) / h;
            // Coordinates are fractions of the used part, not of the texture, so a face keeps its
            // proportions in each group; texels at 1.0 or beyond keep the fill.
            if (fx >= 1.0f || fy >= 1.0f) continue;
            std::uint32_t& p = px[static_cast<std::size_t>(y) * width + x];
            const float dx = fx - 0.5f;
            // At most 1 inside an ellipse centred at (0.5, 0.36), with half axes of 0.2 across and
            // about 0.224 down.
            const float head = (dx * dx) / 0.04f + (fy - 0.36f) * (fy - 0.36f) / 0.05f;
            // The half width grows from 0.18 at the neck line to about 0.52 at the bottom, where
            // the shoulders reach the sides and the frame cuts them off.
            const bool shoulders = fy > 0.62f && std::abs(dx) < 0.18f + (fy - 0.62f) * 0.9f;
            if (layer == 0) {
                // The tests below run from top to bottom of the drawing: the frame covers
                // everything, and mouth and eyes come before the head because they lie inside its
                // ellipse and would be painted over by skin.
                const bool frame = x < border || y < border || x >= w - border || y >= h - border;
                // Taking the absolute value of dx twice mirrors one test into two eyes, centred
                // 0.07 to either side of the middle. The same numbers stand in the other two
                // layers, and must stay equal for the eyes to line up when the layers are stacked.
                const bool eye = std::abs(fy - 0.34f) < 0.02f && std::abs(std::abs(dx) - 0.07f) < 0.025f;
                const bool mouth = std::abs(fy - 0.45f) < 0.012f && std::abs(dx) < 0.05f;
                if (frame) p = 0xFFD8C890u;
                else if (whole && mouth) p = 0xFF803030u;
                else if (whole && eye) p = 0xFF202020u;
                else if (head <= 1.0f) p = 0xFFE0B890u;
                else if (shoulders) p = colour;
                else p = Shade(colour, 35);
            } else if (layer == 1) {
                const bool eye = std::abs(fy - 0.34f) < 0.02f && std::abs(std::abs(dx) - 0.07f) < 0.025f;
                if (eye) p = 0xFF202020u;
            } else {
                // The head on its own, with its eyes and mouth: the top layer of a speaking
                // portrait and the whole of the large one.
                const bool eye = std::abs(fy - 0.34f) < 0.02f && std::abs(std::abs(dx) - 0.07f) < 0.025f;
                if (std::abs(fy - 0.45f) < 0.012f && std::abs(dx) < 0.05f) p = 0xFF803030u;
                else if (eye) p = 0xFF202020u;
                else if (head <= 1.0f) p = 0xFFE0B890u;
            }
        }
    }
    return px;
}

// A frame 4 texels wide around a colour that brightens downwards, from 40 percent at the top
// towards 100 at the bottom. The product 60 * y is taken before the division, since y / height
// alone would be 0 in integers.
std::vector<std::uint32_t> Gradient(std::uint32_t width, std::uint32_t height, int picture) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(width) * height);
    const std::uint32_t colour = HueOf(picture);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const bool frame = x < 4 || y < 4 || x >= width - 4 || y >= height - 4;
            px[static_cast<std::size_t>(y) * width + x] =
                frame ? 0xFFE8E0C0u : Shade(colour, 40 + static_cast<int>(60 * y / height));
        }
    }
    return px;
}

std::string Encode(const std::vector<std::uint32_t>& px, std::uint32_t width, std::uint32_t height,
                   std::uint8_t format) {
    // Any format other than the colour block code goes to the alpha encoder, so a further format
    // in PortraitGroup needs a branch of its own here.
    return format == kPictureFormatBlockColour ? EncodeColourBlocks(px, width, height) : EncodeAlphaBlocks(px, width, height);
}

// image must already be encoded in format for these sides; nothing here compares its length with
// them.
G1tTexture Texture(std::uint32_t width, std::uint32_t height, std::uint8_t format, std::string image) {
    G1tTexture t;
    t.format = format;
    t.log2Width = PictureLog2(width);
    t.log2Height = PictureLog2(height);
    t.image = std::move(image);
    return t;
}

// A portrait's texture: its texels are colours as the screen shows them (sRGB), sampled with the
// decode so that a face presents in its picture's own colours.
G1tTexture PortraitTexture(std::uint32_t width, std::uint32_t height, std::uint8_t format, std::string image) {
    G1tTexture t = Texture(width, height, format, std::move(image));
    G1tExtendedHeader extended;
    extended.srgb = 1;
    t.extended = extended;
    return t;
}

std::string G1tOf(std::vector<G1tTexture> textures) {
    G1tPack pack;
    pack.textures = std::move(textures);
    std::string out;
    (void)WriteG1t(pack, &out);
    return out;
}

std::string Zp(const std::string& data) {
    std::string image;
    (void)WriteZpImage(data, {}, &image);
    return image;
}

// Digits of 3 x 5 cells, a row of three bits each (top row first, the high bit on the left).
constexpr std::uint8_t kDigitRows[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7},
                                            {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1},
                                            {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

// A still background: a sky-to-ground gradient in the still's colour over the 1280 x 720 design
// frame at the top-left of the texture, a horizon band, and (but in a room) a framed caption plate
// showing the still's number.
std::vector<std::uint32_t> StillScene(int still, bool room) {
    const std::uint32_t width = kStillTextureWidth;
    const std::uint32_t height = kStillTextureHeight;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(width) * height, 0xFF000000u);
    const std::uint32_t colour = HueOf(still);
    constexpr int kPlateX = 440, kPlateY = 560, kPlateW = 400, kPlateH = 112, kCell = 14;
    // Each character is used below as an index into kDigitRows after subtracting '0', so still
    // must not be negative: a minus sign would index before the table. BuildStillEntry admits 0 to
    // 32.
    const std::string digits = std::to_string(still);
    // A digit takes four cells, three for its shape and one as a gap, and the gap after the last
    // digit is taken off so that the number is truly centred. For "32" this is 2 * 56 - 14 = 98
    // texels, which puts textX at 591.
    const int textW = static_cast<int>(digits.size()) * 4 * kCell - kCell;
    const int textX = kPlateX + (kPlateW - textW) / 2;
    const int textY = kPlateY + (kPlateH - 5 * kCell) / 2;
    for (int y = 0; y < static_cast<int>(kStillHeight); ++y) {
        for (int x = 0; x < static_cast<int>(kStillWidth); ++x) {
            // The sky falls from 120 percent at the top to 71 at row 399; the ground starts
            // darker, at 30, and rises to 49 at the last row. The horizon band on the next line
            // covers the jump between them.
            std::uint32_t p = y < 400 ? Shade(colour, 120 - y / 8) : Shade(colour, 30 + (y - 400) / 16);
            if (y >= 396 && y < 404) p = 0xFFE8E0C0u;
            const bool inPlate =
                !room && x >= kPlateX && x < kPlateX + kPlateW && y >= kPlateY && y < kPlateY + kPlateH;
            if (inPlate) {
                const bool frame = x < kPlateX + 6 || x >= kPlateX + kPlateW - 6 || y < kPlateY + 6 ||
                                   y >= kPlateY + kPlateH - 6;
                p = frame ? 0xFFD8C890u : 0xFF202428u;
                // Integer division rounds towards zero, so a texel up to 13 to the left of the
                // text also gets cell 0. That is why the condition below tests x and y themselves
                // and not just the cell numbers.
                const int cx = (x - textX) / kCell;
                const int cy = (y - textY) / kCell;
                // Column 3 of each group of four is the gap between digits; leaving it out also
                // keeps the shift below from going negative.
                if (x >= textX && y >= textY && cy < 5 && cx < static_cast<int>(digits.size()) * 4 && cx % 4 != 3) {
                    const int digit = digits[static_cast<std::size_t>(cx / 4)] - '0';
                    // Bit 2 is the left column, so the shift counts down from 2. The top row of a
                    // 4 is 5, binary 101: left and right cells lit, the middle one dark.
                    if ((kDigitRows[digit][cy] >> (2 - cx % 4)) & 1) p = 0xFFF0E8D0u;
                }
            }
            if (x < 4 || y < 4 || x >= static_cast<int>(kStillWidth) - 4 || y >= static_cast<int>(kStillHeight) - 4) {
                p = 0xFFE8E0C0u;
            }
            px[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)] = p;
        }
    }
    return px;
}

// Accepts text that is a whole decimal number from low to high, both included. Empty text, "12x",
// a leading space or plus sign, and numbers too large for int all fail, and *out is then left as
// it was.
bool PictureNumber(const std::string& text, int low, int high, int* out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < low || value > high) return false;
    *out = value;
    return true;
}

}  // namespace

// The format and texture count here steer PortraitG1t: three textures make a layered face, one
// makes a face complete in itself. Group 4 is reached through the default branch.
PortraitGroupShape PortraitGroup(int group) {
    switch (group) {
        case 0: return {3, 1024, 1024, kFormatBlockAlpha8};
        case 1: return {1, 1024, 1024, kFormatBlockAlpha8};
        case 2: return {1, 256, 128, kPictureFormatBlockColour};
        case 3: return {1, 128, 128, kFormatBlockAlpha8};
        default: return {1, 128, 128, kPictureFormatBlockColour};
    }
}

// Packs each 4 x 4 block into 8 bytes in the BC1 layout, half a byte per texel, so 1024 x 1024
// gives 524288 bytes. Each block keeps just its brightest and darkest colour and gives each texel
// one of the two, without blends, which suits flat drawings. Alpha is ignored. pixels must hold
// width * height texels in rows from the top.
std::string EncodeColourBlocks(const std::vector<std::uint32_t>& pixels, std::uint32_t width, std::uint32_t height) {
    std::string out;
    out.reserve(static_cast<std::size_t>(width) * height / 2);
    // Only whole blocks are visited, so texels beyond the last multiple of 4 are left out; the
    // callers that take sides from arguments insist on multiples of 4 for what they encode.
    for (std::uint32_t by = 0; by + 4 <= height; by += 4) {
        for (std::uint32_t bx = 0; bx + 4 <= width; bx += 4) {
            std::uint32_t texels[16];
            for (std::uint32_t i = 0; i < 16; ++i) texels[i] = pixels[static_cast<std::size_t>(by + i / 4) * width + bx + i % 4];
            std::uint32_t lo = texels[0];
            std::uint32_t hi = texels[0];
            for (std::uint32_t t : texels) {
                if (Luma(t) < Luma(lo)) lo = t;
                if (Luma(t) > Luma(hi)) hi = t;
            }
            std::uint16_t c0 = To565(hi);
            std::uint16_t c1 = To565(lo);
            std::uint32_t indices = 0;
            // If both ends fall on the same 565 value, as in a flat block, the indices stay 0 and
            // each texel reads c0.
            if (c0 != c1) {
                // In BC1 the larger number must come first to select the mode of four opaque
                // colours. Numeric order is not brightness order: for pure green and pure red,
                // green is brighter but 0x07E0 is below 0xF800, so red ends up as c0.
                if (c0 < c1) std::swap(c0, c1);
                for (std::uint32_t i = 0; i < 16; ++i) {
                    // Index 0 is c0, 1 is c1: the nearer end point by luma.
                    const std::uint32_t l = Luma(texels[i]);
                    // Compares with the midpoint of the two ends, doubled on both sides to avoid a
                    // division; a texel exactly halfway goes to the bright end.
                    const bool nearLow = l * 2 < Luma(hi) + Luma(lo);
                    const bool c0IsHigh = To565(hi) == c0;
                    // Corrects for the swap above. With bright green and dark red, c0 is red, so
                    // c0IsHigh is false: a green texel is not nearLow, the two are equal and it
                    // gets index 1, which is c1, green.
                    indices |= static_cast<std::uint32_t>(nearLow == c0IsHigh ? 1 : 0) << (2 * i);
                }
            }
            // Bytes are taken out by shifts, low byte first, so the result does not depend on the
            // byte order of the building machine.
            const std::uint8_t block[8] = {static_cast<std::uint8_t>(c0), static_cast<std::uint8_t>(c0 >> 8),
                                           static_cast<std::uint8_t>(c1), static_cast<std::uint8_t>(c1 >> 8),
                                           static_cast<std::uint8_t>(indices), static_cast<std::uint8_t>(indices >> 8),
                                           static_cast<std::uint8_t>(indices >> 16),
                                           static_cast<std::uint8_t>(indices >> 24)};
            out.append(reinterpret_cast<const char*>(block), sizeof block);
        }
    }
    return out;
}

std::string PortraitG1t(int group, int face) {
    const PortraitGroupShape s = PortraitGroup(group);
    // The used part of each texture as exact binary fractions: 633 x 900 of 1024 x 1024 for group
    // 0, 186 x 90 of 256 x 128 for group 2, the whole texture for group 1, and 72 x 72 of 128 x
    // 128 for the rest.
    const float u = group == 0 ? 0.6181640625f : group == 2 ? 0.7265625f : group == 1 ? 1.0f : 0.5625f;
    const float v = group == 0 ? 0.87890625f : group == 2 ? 0.703125f : group == 1 ? 1.0f : 0.5625f;
    std::vector<G1tTexture> textures;
    for (int layer = 0; layer < s.textures; ++layer) {
        textures.push_back(
            PortraitTexture(s.width, s.height, s.format,
                            Encode(Bust(s.width, s.height, u, v, face, layer, s.textures == 1), s.width, s.height, s.format)));
    }
    return G1tOf(std::move(textures));
}

std::string PortraitPack(int group, int faces) {
    std::vector<std::string> items;
    for (int face = 0; face < faces; ++face) items.push_back(Zp(PortraitG1t(group, face)));
    return PackImage(items);
}

// Writes the pack's table itself instead of calling PackImage, so that several entries can point
// at the same bytes. With faces 2 and extraFaces {5} there are six entries but three stored items,
// and entries 2 to 4 repeat entry 0. faces must be at least 1 for item 0 to be face 0.
std::string PortraitPackWith(int group, int faces, const std::vector<int>& extraFaces) {
    int count = faces;
    for (const int face : extraFaces) count = std::max(count, face + 1);
    std::vector<std::string> items;
    for (int face = 0; face < faces; ++face) items.push_back(Zp(PortraitG1t(group, face)));
    // Starting at 0 is what makes an unlisted face point at face 0; the loops below overwrite the
    // entries that have a picture of their own.
    std::vector<std::size_t> itemOf(static_cast<std::size_t>(count), 0);
    for (int face = 0; face < faces; ++face) itemOf[static_cast<std::size_t>(face)] = static_cast<std::size_t>(face);
    for (const int face : extraFaces) {
        // Numbers below faces already have their picture.
        if (face < faces) continue;
        // The index is taken before the push, when size() is still the position the new item will
        // get. A number listed twice ends up pointing at its later copy.
        itemOf[static_cast<std::size_t>(face)] = items.size();
        items.push_back(Zp(PortraitG1t(group, face)));
    }
    // Faces without a picture of their own share the bytes of face 0, which the game shows for
    // them anyway.
    std::string out;
    const auto le32 = [&out](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
    };
    le32(static_cast<std::uint32_t>(count));
    std::vector<std::uint32_t> offsets;
    // Offsets count from the start of the pack: 4 bytes for the count, then 8 per entry for offset
    // and size. Six entries put the first item at byte 52. The table is sized by count, not by the
    // number of stored items.
    std::uint32_t offset = 4 + 8 * static_cast<std::uint32_t>(count);
    for (const std::string& item : items) {
        offsets.push_back(offset);
        offset += static_cast<std::uint32_t>(item.size());
    }
    // One table entry per face number, in order, while the loop after it writes each stored item
    // once, in the order the offsets were summed.
    for (const std::size_t item : itemOf) {
        le32(offsets[item]);
        le32(static_cast<std::uint32_t>(items[item].size()));
    }
    for (const std::string& item : items) out += item;
    return out;
}

// All faces are textures of a single G1T, so a face number is a texture index here, not a pack
// entry, and no ".zp" layer is added. Each bust fills 96 x 96 of its 128 x 128 texture.
std::string SmallPortraitPack(int faces) {
    std::vector<G1tTexture> textures;
    for (int face = 0; face < faces; ++face) {
        textures.push_back(PortraitTexture(128, 128, kFormatBlockAlpha8,
                                           EncodeAlphaBlocks(Bust(128, 128, 0.75f, 0.75f, face, 0, true), 128, 128)));
    }
    return G1tOf(std::move(textures));
}

std::string FaceMotionTable(int rows) {
    XlsWriter table({kXlsColumnInt32, kXlsColumnFloat, kXlsColumnFloat, kXlsColumnInt32, kXlsColumnFloat,
                     kXlsColumnInt32, kXlsColumnInt32, kXlsColumnFloat});
    for (int i = 0; i < rows; ++i) {
        const std::size_t r = table.AddRow();
        // The first eight rows get values of their own and the rest a fixed set. Among the eight,
        // column 0 alternates 0 and 1, and column 3 climbs by 20 from 200 in row 0 to 340 in row
        // 7.
        const bool own = i < 8;
        (void)table.SetInt(r, 0, own && i % 2 == 1 ? 1 : 0);
        (void)table.SetFloat(r, 1, own ? 0.5f : 0.0f);
        (void)table.SetFloat(r, 2, own ? 0.25f : 0.0f);
        (void)table.SetInt(r, 3, own ? 200 + 20 * i : 240);
        (void)table.SetFloat(r, 4, own ? 1.02f : 1.0f);
        (void)table.SetInt(r, 5, own ? 120 : 0);
        (void)table.SetInt(r, 6, own ? 30 : 0);
        (void)table.SetFloat(r, 7, own ? 1.01f : 1.0f);
    }
    std::string image;
    (void)table.Build(&image);
    return image;
}

std::string PictureItem(std::uint32_t width, std::uint32_t height, int picture) {
    return Zp(G1tOf({Texture(width, height, kPictureFormatBlockColour,
                             EncodeColourBlocks(Gradient(width, height, picture), width, height))}));
}

// The caller must supply width * height texels: the encoder indexes them without looking at the
// vector's size.
std::string PictureItemOf(const std::vector<std::uint32_t>& pixels, std::uint32_t width, std::uint32_t height) {
    return Zp(G1tOf({Texture(width, height, kPictureFormatBlockColour, EncodeColourBlocks(pixels, width, height))}));
}

// Returns the bare G1T, unlike PictureItem, which wraps its texture as ".zp".
std::string StillPicture(int still, bool room) {
    return G1tOf({Texture(kStillTextureWidth, kStillTextureHeight, kPictureFormatBlockColour,
                          EncodeColourBlocks(StillScene(still, room), kStillTextureWidth, kStillTextureHeight))});
}

std::string PicturePack(std::uint32_t width, std::uint32_t height, int pictures) {
    std::vector<std::string> items;
    for (int i = 0; i < pictures; ++i) items.push_back(PictureItem(width, height, i));
    return PackImage(items);
}

std::string StillG1t(std::uint32_t atlasWidth, std::uint32_t atlasHeight, std::uint32_t width, std::uint32_t height,
                     int still) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(atlasWidth) * atlasHeight, 0xFF000000u);
    const std::vector<std::uint32_t> picture = Gradient(width, height, still + 3);
    // The caption band along the bottom: a dark strip with one light notch per still number, so
    // that each still can be told apart on the screen.
    const std::uint32_t band = height - height / 6;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint32_t c = picture[static_cast<std::size_t>(y) * width + x];
            if (y >= band && y < height - 4 && x >= 4 && x < width - 4) {
                const std::uint32_t notch = (x - 4) / 16;
                // Each notch is 10 lit texels in a step of 16, and notch counts from 0, so still 0
                // shows one notch and still 2 shows three. The margins of 6 and 10 rows leave room
                // for notches from a height of 108 up.
                const bool lit = (x - 4) % 16 < 10 && notch <= static_cast<std::uint32_t>(still) && y > band + 6 &&
                                 y < height - 10;
                c = lit ? 0xFFF0E8D0u : 0xFF201810u;
            }
            px[static_cast<std::size_t>(y) * atlasWidth + x] = c;
        }
    }
    return G1tOf({Texture(atlasWidth, atlasHeight, kPictureFormatBlockColour, EncodeColourBlocks(px, atlasWidth, atlasHeight))});
}

bool BuildEventStillEntry(const std::string&, const std::vector<std::string>& args, std::string* bytes,
                     std::string* error) {
    int atlasWidth = 0;
    int atlasHeight = 0;
    int width = 0;
    int height = 0;
    int still = 0;
    // The order matters: the atlas sides are read first because they are the upper limits for
    // width and height, which keeps the still inside its atlas. Only the atlas is encoded in
    // blocks, so the multiple of 4 is asked of its sides and not of the still's.
    if (args.size() != 5 || !PictureNumber(args[0], 4, 2048, &atlasWidth) || !PictureNumber(args[1], 4, 2048, &atlasHeight) ||
        !PictureNumber(args[2], 16, atlasWidth, &width) || !PictureNumber(args[3], 16, atlasHeight, &height) ||
        !PictureNumber(args[4], 0, 150, &still) || atlasWidth % 4 != 0 || atlasHeight % 4 != 0) {
        *error = "event_still <atlas width> <atlas height> <width> <height> <still 0-150>";
        return false;
    }
    *bytes = StillG1t(static_cast<std::uint32_t>(atlasWidth), static_cast<std::uint32_t>(atlasHeight),
                      static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), still);
    return true;
}

// The event scene's pack: texture 0 the 1280 x 720 still of the demo land in a 2048 x 1024
// atlas (plain land, water at the edges, roads between the cities and a dot for each of the 60
// cities on a 10 x 6 grid, the places the scene's marks stand on), texture 1 the white mark that
// the scene tints with a force's colour.
std::string EventScenePack() {
    constexpr std::uint32_t kAtlasW = 2048;
    constexpr std::uint32_t kAtlasH = 1024;
    constexpr std::uint32_t kW = 1280;
    constexpr std::uint32_t kH = 720;
    constexpr std::uint32_t kCellW = kW / 10;
    constexpr std::uint32_t kCellH = kH / 6;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(kAtlasW) * kAtlasH, 0xFF000000u);
    for (std::uint32_t y = 0; y < kH; ++y) {
        for (std::uint32_t x = 0; x < kW; ++x) {
            const bool water = x < 24 || x >= kW - 24 || y < 24 || y >= kH - 24;
            // Areas of 2 x 2 cells, 256 x 240 texels, take three shades along diagonals, so areas
            // sharing a side always differ.
            const std::uint32_t region = (x / (kCellW * 2) + y / (kCellH * 2)) % 3;
            std::uint32_t c = water ? 0xFF7A5A30u : region == 0 ? 0xFF4C8A5Au : region == 1 ? 0xFF5C9468u : 0xFF6A9A72u;
            const std::uint32_t cx = x % kCellW;
            const std::uint32_t cy = y % kCellH;
            // Roads are 4 texels wide and run through the middle of each row and column of cells,
            // so they cross where the city dots go; water is left free of them.
            const bool road = !water && ((cy >= kCellH / 2 - 2 && cy < kCellH / 2 + 2) || (cx >= kCellW / 2 - 2 && cx < kCellW / 2 + 2));
            if (road) c = 0xFF5A7890u;
            // Drawn after the road so that the 16 x 16 dot covers the crossing. Cells are 128 x
            // 120, which puts the first city at (64, 60) and the last at (1216, 660); marks placed
            // on cities depend on these centres.
            const bool dot = cx >= kCellW / 2 - 8 && cx < kCellW / 2 + 8 && cy >= kCellH / 2 - 8 && cy < kCellH / 2 + 8;
            if (dot) c = 0xFF283040u;
            px[static_cast<std::size_t>(y) * kAtlasW + x] = c;
        }
    }
    constexpr std::uint32_t kMark = 16;
    const std::vector<std::uint32_t> mark(static_cast<std::size_t>(kMark) * kMark, 0xFFFFFFFFu);
    return G1tOf({Texture(kAtlasW, kAtlasH, kPictureFormatBlockColour, EncodeColourBlocks(px, kAtlasW, kAtlasH)),
                  Texture(kMark, kMark, kPictureFormatBlockColour, EncodeColourBlocks(mark, kMark, kMark))});
}

bool BuildEventSceneEntry(const std::string&, const std::vector<std::string>& args, std::string* bytes,
                          std::string* error) {
    if (!args.empty()) {
        *error = "event_scene takes no arguments";
        return false;
    }
    *bytes = EventScenePack();
    return true;
}

bool BuildPortraitsEntry(const std::string&, const std::vector<std::string>& args, std::string* bytes,
                         std::string* error) {
    int group = 0;
    int faces = 0;
    // Group 4 is refused here, since its faces are built one at a time by BuildLoosePortraitEntry.
    if (args.size() < 2 || !PictureNumber(args[0], 0, 3, &group) || !PictureNumber(args[1], 1, 1300, &faces)) {
        *error = "portraits <group 0-3> <faces> [<face of its own 0-1299> ...]";
        return false;
    }
    std::vector<int> extraFaces;
    for (std::size_t i = 2; i < args.size(); ++i) {
        int face = 0;
        // Numbers stop at 1299 because 1300 to 1399 belong to the loose portraits.
        if (!PictureNumber(args[i], 0, 1299, &face)) {
            *error = "portraits <group 0-3> <faces> [<face of its own 0-1299> ...]";
            return false;
        }
        extraFaces.push_back(face);
    }
    *bytes = PortraitPackWith(group, faces, extraFaces);
    return true;
}

bool BuildSmallPortraitsEntry(const std::string&, const std::vector<std::string>& args, std::string* bytes,
                              std::string* error) {
    int faces = 0;
    if (args.size() != 1 || !PictureNumber(args[0], 1, 1300, &faces)) {
        *error = "small_portraits <faces>";
        return false;
    }
    *bytes = SmallPortraitPack(faces);
    return true;
}

bool BuildLoosePortraitEntry(const std::string&, const std::vector<std::string>& args, std::string* bytes,
                             std::string* error) {
    int group = 0;
    int face = 0;
    if (args.size() != 2 || !PictureNumber(args[0], 0, 4, &group) || !PictureNumber(args[1], 1300, 1399, &face)) {
        *error = "loose_portrait <group 0-4> <face 1300-1399>";
        return false;
    }
    *bytes = PortraitG1t(group, face);
    return true;
}

bool BuildFaceMotionEntry(const std::string&, const std::vector<std::string>& args, std::string* bytes,
                          std::string* error) {
    int rows = 0;
    if (args.size() != 1 || !PictureNumber(args[0], 1, 65535, &rows)) {
        *error = "face_motion <rows>";
        return false;
    }
    *bytes = FaceMotionTable(rows);
    return true;
}

bool BuildPicturesEntry(const std::string&, const std::vector<std::string>& args, std::string* bytes,
                        std::string* error) {
    int width = 0;
    int height = 0;
    int count = 0;
    // Sides must be multiples of 4, as the block encoder would drop the rest of a partial block.
    if (args.size() != 3 || !PictureNumber(args[0], 4, 1024, &width) || !PictureNumber(args[1], 4, 1024, &height) ||
        !PictureNumber(args[2], 1, 4096, &count) || width % 4 != 0 || height % 4 != 0) {
        *error = "pictures <width> <height> <count>";
        return false;
    }
    *bytes = PicturePack(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), count);
    return true;
}

bool BuildStillEntry(const std::string&, const std::vector<std::string>& args, std::string* bytes,
                     std::string* error) {
    int still = 0;
    const bool room = args.size() == 2 && args[1] == "room";
    // A second argument is accepted only if it is exactly "room"; "3 hall" gives the usage error
    // instead of being ignored.
    if ((args.size() != 1 && !room) || !PictureNumber(args[0], 0, 32, &still)) {
        *error = "still <background 0-32> [room]";
        return false;
    }
    *bytes = StillPicture(still, room);
    return true;
}

}  // namespace databuild
