/*
 * Builds two separate archive entries. For the layout, ParseHeroChartSource turns text lines into
 * cards and HeroChartImage turns the cards into two linked tables. For the parts,
 * HeroChartPartsImage walks the sprite numbers and PaintSprite picks a painter for each, drawing
 * through a Canvas into ARGB buffers that Texture then compresses. The sprite number is the one
 * key to colour, shape and place, so SpriteColour, FrameColour, PaintPlate and PaintSprite have to
 * agree with the sprite table on what each number means.
 */
#include "tools/databuild/hero_chart_entries.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/file.h"
#include "setup/hero_chart_data.h"
#include "setup/hero_chart_sprites.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/atlas_looks.h"
#include "tools/databuild/block_encoder.h"
#include "tools/databuild/g1t_writer.h"
#include "tools/databuild/picture_entries.h"
#include "tools/databuild/plate_digits.h"
#include "tools/databuild/xls_writer.h"

namespace databuild {
namespace {

// Makes an opaque ARGB colour. Each channel is clamped first, so that a value out of range cannot
// run into its neighbour.
std::uint32_t Rgb(int r, int g, int b) {
    return 0xFF000000u | static_cast<std::uint32_t>(std::clamp(r, 0, 255)) << 16 |
           static_cast<std::uint32_t>(std::clamp(g, 0, 255)) << 8 | static_cast<std::uint32_t>(std::clamp(b, 0, 255));
}

// The flat colour of a sprite by its use: open lines gold, closed lines grey, portrait frames and
// card frames brown, seals red, row headers blue, the story and film icons green and purple.
std::uint32_t SpriteColour(int n) {
    // The first test that matches wins, so single numbers inside a range must be tested before the
    // range.
    if (n <= 9) return Rgb(230, 190, 70);
    if (n <= 19) return Rgb(120, 120, 120);
    if (n == 21) return Rgb(190, 40, 30);
    if (n == 25) return Rgb(250, 210, 90);
    if (n >= 22 && n <= 24) return Rgb(170, 210, 255);
    // Even numbers are the focused headers and get the brighter blue.
    if (n >= 39 && n <= 44) return n % 2 == 0 ? Rgb(70, 110, 180) : Rgb(40, 60, 110);
    // 56 is taken here, ahead of the range 53 to 57 below, so that it shares the green of 27. In
    // the same way 61 shares the purple of 28.
    if (n == 27 || n == 56) return Rgb(90, 170, 100);
    if (n == 28 || n == 61) return Rgb(150, 100, 190);
    if (n >= 53 && n <= 57) return n == 55 || n == 57 ? Rgb(70, 90, 75) : Rgb(60, 120, 70);
    if (n >= 58 && n <= 62) return n == 60 || n == 62 ? Rgb(85, 75, 95) : Rgb(100, 60, 130);
    if (n == 31) return Rgb(50, 90, 60);
    if (n == 32) return Rgb(255, 255, 255);
    if (n == 33) return Rgb(20, 20, 20);
    if (n == 35 || n == 36) return n == 35 ? Rgb(90, 90, 90) : Rgb(120, 120, 120);
    if (n == 45) return Rgb(0, 0, 0);
    return Rgb(120, 80, 40);
}

// Card frames by look: normal gold, hovered bright, pressed dark, disabled grey.
std::uint32_t FrameColour(int n) {
    switch (n) {
        case 26: return Rgb(255, 235, 120);
        case 49: return Rgb(150, 110, 40);
        case 50: return Rgb(110, 110, 110);
        case 51: return Rgb(200, 160, 60);
        case 52: return Rgb(160, 160, 160);
        default: return Rgb(210, 170, 70);
    }
}

// Replaces the alpha and keeps the colour. The colour channels are not multiplied by the alpha.
std::uint32_t WithAlphaByte(std::uint32_t colour, int alpha) {
    return (colour & 0x00FFFFFFu) | static_cast<std::uint32_t>(std::clamp(alpha, 0, 255)) << 24;
}

// Halves each colour channel and adds 128, keeping the alpha: 230 becomes 243 and 0 becomes 128.
// The mask clears each channel's lowest bit, which the shift would otherwise carry into the
// channel below.
std::uint32_t Lighter(std::uint32_t fill) { return (fill & 0xFF000000u) | ((fill & 0x00FEFEFEu) >> 1) | 0x00808080u; }

// A window onto one box of a larger pixel buffer, with coordinates counted from the box's corner.
// Drawing outside the box is dropped, which keeps a sprite from touching its neighbours in the
// atlas. The buffer is held by reference, so it must outlive the canvas and not be resized
// meanwhile; the box is copied and may be a temporary.
class Canvas {
public:
    Canvas(std::vector<std::uint32_t>& px, int stride, const PlateBox& box) : px_(px), stride_(stride), box_(box) {}
    void Set(int x, int y, std::uint32_t c) {
        // Only the box is checked, not the buffer, so the box itself must lie inside the buffer.
        if (x < 0 || y < 0 || x >= box_.width || y >= box_.height) return;
        px_[static_cast<std::size_t>(box_.y + y) * static_cast<std::size_t>(stride_) + static_cast<std::size_t>(box_.x + x)] = c;
    }
    // Overwrites the texels, alpha included, and does not blend. An empty or negative size paints
    // nothing.
    void Fill(int x, int y, int w, int h, std::uint32_t c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) Set(i, j, c);
    }
    // A frame of the given thickness around the whole box.
    void Rim(int thickness, std::uint32_t c) {
        // The four bars overlap in the corners, which does no harm because Fill overwrites even
        // where the colour is translucent.
        Fill(0, 0, box_.width, thickness, c);
        Fill(0, box_.height - thickness, box_.width, thickness, c);
        Fill(0, 0, thickness, box_.height, c);
        Fill(box_.width - thickness, 0, thickness, box_.height, c);
    }
    [[nodiscard]] int Width() const { return box_.width; }
    [[nodiscard]] int Height() const { return box_.height; }
    [[nodiscard]] const PlateBox& Box() const { return box_; }
    // Gives the whole buffer, not the box: whoever draws through it has to apply Box() and
    // Stride() itself.
    std::vector<std::uint32_t>& Pixels() { return px_; }
    [[nodiscard]] int Stride() const { return stride_; }

private:
    std::vector<std::uint32_t>& px_;
    int stride_;
    PlateBox box_;
};

// A line piece: a bar 6 texels thick along the middle of the piece, in the directions given.
void PaintLine(Canvas& canvas, std::uint32_t colour, bool up, bool down, bool left, bool right) {
    const int w = canvas.Width();
    const int h = canvas.Height();
    // The bar's near edge: in a piece 40 wide it is 17, so the bar covers columns 17 to 22.
    const int cx = w / 2 - 3;
    const int cy = h / 2 - 3;
    const std::uint32_t rim = Lighter(colour);
    // Each arm runs from its side of the box through the whole 6 x 6 middle square, so two arms at
    // a right angle join without a notch.
    if (up) canvas.Fill(cx, 0, 6, cy + 6, colour);
    if (down) canvas.Fill(cx, cy, 6, h - cy, colour);
    if (left) canvas.Fill(0, cy, cx + 6, 6, colour);
    if (right) canvas.Fill(cx, cy, w - cx, 6, colour);
    // A lighter line one texel wide along the left edge of the upright bar, as long as the arms
    // drawn. The level bar gets its own along the top. Both come after the bars, which would paint
    // over them.
    if (up || down) {
        canvas.Fill(cx, up ? 0 : cy, 1, up && down ? h : (up ? cy + 6 : h - cy), rim);
    }
    if (left || right) canvas.Fill(left ? 0 : cx, cy, left && right ? w : (left ? cx + 6 : w - cx), 1, rim);
}

void PaintLinePiece(Canvas& canvas, int n) {
    const std::uint32_t colour = SpriteColour(n);
    // The last digit alone gives the shape, so 12 is drawn like 2. Only the colour, which
    // SpriteColour changes at 10, tells a closed line from an open one.
    switch (n % 10) {
        case 0: return PaintLine(canvas, colour, false, true, false, false);  // leaves a card downwards
        case 1: return PaintLine(canvas, colour, true, false, false, false);  // leaves a card upwards
        case 2: case 3: return PaintLine(canvas, colour, true, false, false, true);  // comes up, turns right
        case 4: case 5: return PaintLine(canvas, colour, false, true, false, true);  // comes down, turns right
        case 6: {  // starts a level line: a knob
            PaintLine(canvas, colour, false, false, false, true);
            canvas.Fill(2, canvas.Height() / 2 - 5, 10, 10, colour);
            return;
        }
        case 7: {  // ends a line: an arrow head pointing right
            const int cy = canvas.Height() / 2;
            for (int x = 0; x < canvas.Width(); ++x) {
                // Half the head's height, from 9 at the left edge down to 1 at the tip. In a piece
                // 36 wide, column 20 gives 9 - 5 = 4, a stroke 8 texels high.
                const int half = std::max(0, 9 - x * 9 / canvas.Width());
                canvas.Fill(x, cy - half, 1, 2 * half, colour);
            }
            return;
        }
        // Shapes 8 and 9 run straight through the piece, upright and level.
        case 8: return PaintLine(canvas, colour, true, true, false, false);
        default: return PaintLine(canvas, colour, false, false, true, true);
    }
}

// Paints a filled shape with a ring inside its edge and leaves the corners as they were, so the
// box has to be cleared beforehand.
void PaintDisc(Canvas& canvas, std::uint32_t fill, std::uint32_t ring) {
    const float r = static_cast<float>(std::min(canvas.Width(), canvas.Height())) / 2.0f;
    const float cx = static_cast<float>(canvas.Width()) / 2.0f;
    const float cy = static_cast<float>(canvas.Height()) / 2.0f;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            // The half texel measures from texel centres. Dividing by cx / r squeezes a wide box
            // back to a circle: at 200 x 100 the radius is 50 and the factor 2, so the shape
            // becomes an ellipse reaching both sides, with a ring twice as thick there. A box
            // taller than wide has factor 1 and keeps a true circle.
            const float dx = (static_cast<float>(x) + 0.5f - cx) / (cx / r);
            const float dy = static_cast<float>(y) + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d <= r) canvas.Set(x, y, d >= r - 4.0f ? ring : fill);
        }
}

void PaintArrow(Canvas& canvas, bool left, std::uint32_t colour) {
    const int w = canvas.Width();
    const int h = canvas.Height();
    for (int y = 0; y < h; ++y) {
        // The row's length, nothing at the top and the full width at mid-height: in a box 30 x 40,
        // row 10 reaches (20 - 10) * 30 / 20 = 15. Rows grow from the left edge for an arrow
        // pointing right and are mirrored for one pointing left. The box must be at least 2 texels
        // high, since h / 2 is the divisor.
        const int reach = (h / 2 - std::abs(y - h / 2)) * w / (h / 2);
        for (int x = 0; x < std::min(reach, w); ++x) canvas.Set(left ? w - 1 - x : x, y, colour);
    }
}

// A plate by what it stands for: the portrait frame open in its middle, the row headers with the
// row's numeral, the story icons with the character of a story, the film icons with the play
// arrow and the unopened entries with a question mark; the closed variants darker.
void PaintPlate(Canvas& canvas, AtlasInk& ink, int n) {
    // The box is restated as an atlas row so that the shared look painter can draw it. Its fields
    // have 16 bits, so positions and sizes must fit them.
    const PlateBox& b = canvas.Box();
    AtlasRow row;
    row.x = static_cast<std::uint16_t>(b.x);
    row.y = static_cast<std::uint16_t>(b.y);
    row.width = static_cast<std::uint16_t>(b.width);
    row.height = static_cast<std::uint16_t>(b.height);
    const AtlasCanvas atlas{canvas.Pixels(), static_cast<std::uint32_t>(canvas.Stride()), row};
    const std::uint32_t fill = SpriteColour(n);
    AtlasLook look;
    look.colour = fill;
    look.second = 0xFFF6F0DCu;
    look.shape = "square";
    if (n == 20) {
        look.kind = AtlasLookKind::Frame;
        look.colour = 0xFFB89A52u;
        // A second colour with zero alpha is what leaves the middle of the portrait frame open.
        look.second = 0x00000000u;
    } else if (n >= 39 && n <= 44) {  // rows 0, 2 and 1, each normal and focused
        static const char* const kRows[3] = {"壹", "參", "貳"};
        look.kind = AtlasLookKind::Frame;
        look.colour = n % 2 == 0 ? 0xFFF0D890u : 0xFFB89A52u;
        look.second = fill;
        // Two numbers share each numeral: 41 and 42 both give index 1. The list follows the sprite
        // numbers, not the rows, so sorting it would swap the headers of rows 1 and 2.
        look.marks = {kRows[(n - 39) / 2]};
    } else {
        look.kind = AtlasLookKind::Icon;
        // 27 and 28 stand outside the ranges but take the same marks as their groups. Numbers in
        // neither group, such as 35 and 36, get the question mark.
        if ((n >= 53 && n <= 57) || n == 27) look.marks = {"傳"};
        else if ((n >= 58 && n <= 62) || n == 28) look.marks = {"@play"};
        else look.marks = {"?"};
    }
    DrawAtlasLook(atlas, look, 0, ink);
}

// What each sprite of the chart looks like: lines as bars on clear ground, frames open in the
// middle so that the portrait below shows, the seal a disc, the marks of locked stories a dark
// veil, and the rest plates in the sprite's colour.
void PaintSprite(std::vector<std::uint32_t>& px, int stride, const PlateBox& box, AtlasInk& ink, int n) {
    // Chooses the painter by number. Each case returns, and a number that no case takes falls
    // through to PaintPlate, so a new special sprite needs its case above that call.
    Canvas canvas(px, stride, box);
    // Clears the box to full transparency first, because most painters below cover only part of
    // it.
    canvas.Fill(0, 0, box.width, box.height, 0u);
    if (n <= 19) return PaintLinePiece(canvas, n);
    if (n == 21) return PaintDisc(canvas, SpriteColour(n), Rgb(240, 200, 180));
    if (n == 25) return PaintDisc(canvas, WithAlphaByte(SpriteColour(n), 200), WithAlphaByte(Rgb(255, 255, 255), 230));
    if (n >= 22 && n <= 24) {  // a glow round the header
        // Ten nested rims one texel wide, each inset by one more. Their alpha falls by 20 a step,
        // from 220 at the outer edge to 40, and the middle stays clear.
        for (int i = 0; i < 10; ++i) {
            Canvas ring(px, stride, {box.x + i, box.y + i, box.width - 2 * i, box.height - 2 * i});
            ring.Rim(1, WithAlphaByte(SpriteColour(n), 220 - i * 20));
        }
        return;
    }
    if (n == 26 || (n >= 48 && n <= 52)) {  // a card frame
        // The wide rim goes first and the lighter one covers its outer 2 texels, leaving 6 of the
        // frame colour inside. In the other order the light edge would be lost.
        canvas.Rim(8, FrameColour(n));
        canvas.Rim(2, Lighter(FrameColour(n)));
        return;
    }
    if (n == 29 || n == 30) return PaintArrow(canvas, n == 29, Rgb(240, 220, 150));
    if (n == 31) {  // the land, under the city dots
        canvas.Fill(0, 0, box.width, box.height, SpriteColour(n));
        canvas.Rim(3, Lighter(SpriteColour(n)));
        return;
    }
    if (n == 33) return canvas.Rim(1, SpriteColour(n));
    if (n == 32 || n == 45) return canvas.Fill(0, 0, box.width, box.height, SpriteColour(n));
    if (n == 34) return canvas.Fill(0, 0, box.width, box.height, WithAlphaByte(Rgb(20, 20, 30), 200));
    if (n == 37 || n == 38) {  // the veil over a story not yet open
        // The veil is inset by 12 and the rim is 4 thick, so a clear gap of 8 texels stays between
        // them. 37 has the denser veil and the duller rim.
        canvas.Fill(12, 12, box.width - 24, box.height - 24, WithAlphaByte(Rgb(10, 10, 10), n == 37 ? 140 : 100));
        canvas.Rim(4, n == 37 ? Rgb(110, 110, 110) : Rgb(200, 200, 200));
        return;
    }
    if (n == 46 || n == 47) {  // the shading along the chart's side of an edge strip
        // The shade is strongest at the box's edge and fades over 12 columns, from alpha 160 by 13
        // a step down to 17. 46 is shaded along its right edge and 47 along its left.
        for (int x = 0; x < 12; ++x)
            canvas.Fill(n == 46 ? box.width - 1 - x : x, 0, 1, box.height, WithAlphaByte(Rgb(0, 0, 0), 160 - x * 13));
        return;
    }
    PaintPlate(canvas, ink, n);
}

// Compresses a buffer of exactly width x height texels. The header stores the sizes as powers of
// two.
G1tTexture Texture(const std::vector<std::uint32_t>& px, int width, int height) {
    auto log2 = [](int v) {
        std::uint8_t l = 0;
        while ((1 << l) < v) ++l;
        return l;
    };
    G1tTexture t;
    t.format = kFormatBlockAlpha8;
    t.log2Width = log2(width);
    t.log2Height = log2(height);
    t.image = EncodeAlphaBlocks(px, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    return t;
}

// Returns false so that a caller can report and leave in one statement. A null error pointer is
// allowed and drops the reason.
bool Fail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
}

}  // namespace

bool HeroChartImage(const std::vector<HeroChartCard>& cards, std::string* image, std::string* error) {
    // A card's row number is stored in a signed byte of the grid: 127 cards take rows 0 to 126,
    // and all of them fit.
    if (cards.size() > 127) return Fail(error, "more than 127 cards");
    XlsWriter grid(std::vector<std::uint8_t>(kHeroChartColumns, kXlsColumnSigned8));
    for (int r = 0; r < kHeroChartRows; ++r) {
        const std::size_t row = grid.AddRow();
        // Every cell starts as -1, the mark of an empty one, and the cards then overwrite theirs.
        for (int c = 0; c < kHeroChartColumns; ++c) (void)grid.SetInt(row, static_cast<std::size_t>(c), -1);
    }
    XlsWriter entries({kXlsColumnSigned8, kXlsColumnSigned8, kXlsColumnSigned8});
    std::vector<bool> taken(kHeroChartCells, false);
    for (const HeroChartCard& card : cards) {
        if (card.row < 0 || card.row >= kHeroChartRows || card.column < 0 || card.column >= kHeroChartColumns)
            return Fail(error, "a card outside the grid");
        // Cells are counted down the columns: with three rows, row 2 of column 5 is cell 17.
        const auto cell = static_cast<std::size_t>(card.column * kHeroChartRows + card.row);
        if (taken[cell]) return Fail(error, "two cards in one cell");
        taken[cell] = true;
        // Checked before a row is added, since the entry table's columns are signed bytes as well.
        // -1 passes, which is also the default of these fields.
        for (int v : {card.scenario, card.firstLink, card.secondLink})
            if (v < -128 || v > 127) return Fail(error, "a number outside -128..127");
        // The new row's index is what the grid cell stores below, and it is the only link from a
        // place on the chart to its card. Reordering the cards changes both tables together.
        const std::size_t e = entries.AddRow();
        if (!entries.SetInt(e, 0, card.scenario) || !entries.SetInt(e, 1, card.firstLink) ||
            !entries.SetInt(e, 2, card.secondLink))
            return Fail(error, "a number outside -128..127");
        (void)grid.SetInt(static_cast<std::size_t>(card.row), static_cast<std::size_t>(card.column),
                          static_cast<std::int64_t>(e));
    }
    std::string gridImage;
    std::string entryImage;
    // Both tables must build before the output is written, so a failure leaves *image as it was.
    // The grid goes into the pack first and the entries second.
    if (!grid.Build(&gridImage) || !entries.Build(&entryImage)) return Fail(error, "the tables do not build");
    *image = PackImage({gridImage, entryImage});
    return true;
}

// Checks only the form of the lines and appends to the list; ranges and double cells are left to
// HeroChartImage.
bool ParseHeroChartSource(const std::string& text, std::vector<HeroChartCard>* cards, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // A comment may also follow a card on its line. Without a '#', find gives npos and the
        // whole line is kept.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        HeroChartCard card;
        std::string rest;
        // Exactly five numbers are required: reading a further word succeeds only if something is
        // left over, and that refuses the line.
        if (word != "card" || !(words >> card.row >> card.column >> card.scenario >> card.firstLink >> card.secondLink) ||
            (words >> rest))
            return Fail(error, "line " + std::to_string(number) + ": card <row> <column> <scenario> <link> <link>");
        cards->push_back(card);
    }
    return true;
}

std::string HeroChartPartsImage() {
    AtlasInk ink(true);
    G1tPack pack;
    // The first sprites have a texture each, and the texture's index is the sprite's number.
    for (int t = 0; t < kHeroChartAtlasTexture; ++t) {
        const SHeroChartTextureSize size = kHeroChartTextureSizes[static_cast<std::size_t>(t)];
        const SHeroChartSprite& s = kHeroChartPartsSprites[static_cast<std::size_t>(t)];
        std::vector<std::uint32_t> px(static_cast<std::size_t>(size.width * size.height), 0u);
        // The sprite sits in the top left corner at its own size. If the texture is larger, the
        // remainder stays clear.
        PaintSprite(px, size.width, {0, 0, s.width, s.height}, ink, t);
        pack.textures.push_back(Texture(px, size.width, size.height));
    }
    std::vector<std::uint32_t> atlas(static_cast<std::size_t>(kHeroChartAtlasWidth * kHeroChartAtlasHeight), 0u);
    // The other sprites share one buffer, each painted at the place the sprite table gives it, so
    // their rectangles must not overlap: PaintSprite clears its box first and would wipe an
    // earlier sprite.
    for (int n = kHeroChartAtlasTexture; n < kHeroChartPartsSpriteCount; ++n) {
        const SHeroChartSprite& s = kHeroChartPartsSprites[static_cast<std::size_t>(n)];
        PaintSprite(atlas, kHeroChartAtlasWidth, {s.x, s.y, s.width, s.height}, ink, n);
    }
    // Added after the single textures, so that its index in the pack is kHeroChartAtlasTexture.
    pack.textures.push_back(Texture(atlas, kHeroChartAtlasWidth, kHeroChartAtlasHeight));
    std::string out;
    (void)WriteG1t(pack, &out);
    return out;
}

bool BuildHeroChartEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                         std::string* error) {
    if (args.size() != 1) return Fail(error, "hero_chart <source>");
    std::string text;
    if (!platform::ReadWholeFile(platform::JoinPath(demoFolder, args[0]), text)) return Fail(error, "cannot read " + args[0]);
    std::vector<HeroChartCard> cards;
    // The image is built only if the whole source parsed; either step leaves its own reason in
    // *error.
    return ParseHeroChartSource(text, &cards, error) && HeroChartImage(cards, bytes, error);
}

// The folder stays unnamed because the parts are drawn from code and tables alone, with no source
// file.
bool BuildHeroChartPartsEntry(const std::string&, const std::vector<std::string>& args, std::string* bytes,
                              std::string* error) {
    if (!args.empty()) return Fail(error, "hero_chart_parts takes no arguments");
    *bytes = HeroChartPartsImage();
    return true;
}

}  // namespace databuild
