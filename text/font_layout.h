// The standard font and the text layout. The one `CTextLayout` object holds the standard font
// (the texture pack of archive entry 1051: 28 pages of double-byte glyphs, one page of single-byte
// characters and 22 icon pages) and the layout state with which every text of the game is
// measured and drawn: a caller sets it up with Init, changes a few fields, then measures or draws
// one NUL-terminated Big5 text with ESC markup.
//
// Markup (ESC = 0x1B): ESC C x text colour, ESC E x edge colour, ESC R both back to the defaults,
// ESC A n text colour from the seven-entry table, ESC P n inline icon, ESC M n an icon-wide blank;
// ESC with any other letter is skipped. Arguments: '0'-'9' 0-9, 'A'-'Z' 10-35, 'a'-'z' 36-61.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

class CPrim;
class CPrimFont;

namespace vhgl {
class CDX9TexContext;
struct S_DX9_GD_TEX_CTX;
}  // namespace vhgl

inline constexpr int kFontEntry = 1051;
inline constexpr int kFontPageCount = 51;
inline constexpr int kGlyphsPerPage = 512;
inline constexpr int kSingleBytePage = 28;
inline constexpr int kFirstIconPage = 29;
inline constexpr int kIconCount = 22;
inline constexpr int kUiColourCount = 44;

// Anchors: what the position given to Init is.
enum ETextAnchor : int {
    kAnchorTopLeft = 0,
    kAnchorMiddleLeft = 1,
    kAnchorBottomLeft = 2,
    kAnchorTopCentre = 3,
    kAnchorCentre = 4,
    kAnchorBottomCentre = 5,
    kAnchorTopRight = 6,
    kAnchorMiddleRight = 7,
    kAnchorBottomRight = 8,
};

struct STextSize {
    float width = 0.0f;
    float height = 0.0f;
};

class CTextLayout {
public:
    CTextLayout() = default;
    ~CTextLayout();
    CTextLayout(const CTextLayout&) = delete;
    CTextLayout& operator=(const CTextLayout&) = delete;

    // Sets every layout field to its start value: the position, the double-byte glyph cell
    // (w x h), the single-byte cell h x h, the default and current colours (interface colour
    // indexes), no line spacing, a box 2048 wide, tag 0, anchor top-left, no wrapping.
    void Init(float x, float y, float w, float h, int textColour, int edgeColour);

    // The glyph count of the text; *size (may be null) gets the widest line and the total height.
    [[nodiscard]] int Measure(const char* text, STextSize* size) const;
    // Lays the text out and attaches its glyph records to the primitive. With wrapping off and a
    // max width above 0, a text wider than it is drawn with a proportionally narrower glyph. The
    // origin moves by the anchor. Returns the records written; 0, and nothing drawn, for an empty
    // text or when the frame's draw list has no room.
    int Draw(CPrimFont* primitive, const char* text, float maxWidth);
    // The same layout written as prims, one per glyph, into an array of capacity prims of the
    // kind that the first one's header names: sprites (one colour) or quads (a colour per
    // corner). Returns the prims written; nothing for another kind.
    int DrawToPrims(CPrim* prims, std::size_t capacity, const char* text, float maxWidth);
    // The same layout with glyph j of the text drawn from big-glyph cache slot firstSlot + j.
    int DrawBig(CPrimFont* primitive, const char* text, int firstSlot, float maxWidth);

    // The font pack's pages (null for a page the pack does not have). A pack that InitGlyphTable
    // left to load is loaded by the first of these two calls.
    [[nodiscard]] const vhgl::S_DX9_GD_TEX_CTX* Page(int i) const;
    [[nodiscard]] bool HasPack() const;
    // Takes the pack (one reference) and its pages; a null pack leaves every page null.
    void SetPack(vhgl::CDX9TexContext* pack);
    // Drops the pack, and a pack still to be loaded.
    void ReleasePack();
    // The pack is loaded from the archive when a page is first asked for.
    void LoadPackWhenNeeded();

    [[nodiscard]] std::uint16_t SpaceGlyph() const { return spaceGlyph_; }
    [[nodiscard]] std::uint16_t FallbackGlyph() const { return fallbackGlyph_; }
    void SetSpecialGlyphs(std::uint16_t space, std::uint16_t fallback);

    // The icon that ESC P n stands for: n for 0-21, the two substitutes for 22 and 23, 0 beyond.
    [[nodiscard]] int GetIconNumber(int n) const;
    void SetIconSubstitutes(int forP22, int forP23);

    // Layout fields that callers set between Init and Draw.
    float penX = 0.0f;
    float penY = 0.0f;
    float originX = 0.0f;
    float originY = 0.0f;
    float glyphWidth = 0.0f;
    float glyphHeight = 0.0f;
    float singleByteWidth = 0.0f;
    float singleByteHeight = 0.0f;
    float doubleByteUnit = 0.0f;
    float singleByteUnit = 0.0f;
    float lineSpacing = 0.0f;
    float boxWidth = 2048.0f;
    std::uint32_t tag = 0;
    int defaultTextColour = 0;
    int defaultEdgeColour = 0;
    int textColour = 0;
    int edgeColour = 0;
    std::uint32_t modeBits = 0;  // two bits: the prims' effect
    int anchor = kAnchorTopLeft;
    std::uint8_t wrap = 0;
    float extra = 16.0f;  // passed on to the drawing side
    int escAColours[7] = {1, 1, 2, 2, 6, 4, 6};
    std::uint8_t ignoreLineFeeds = 0;
    std::uint8_t noLineBreakRules = 0;

private:
    int Prepare(const char* text, float maxWidth, bool iconsAreGlyphs, STextSize* size);
    void Finish();
    // The common part of Draw and DrawBig: the primitive emptied, the layout prepared, the records
    // and the text copy taken from the frame's draw list, and fill(placed glyph, record) run for
    // each glyph that has a record.
    template <class Fill>
    int DrawRecords(CPrimFont* primitive, const char* text, float maxWidth, bool iconsAreGlyphs, Fill fill);

    void LoadPendingPack() const;

    // The pack is read on first use, by the const lookups as well.
    mutable bool packPending_ = false;
    mutable vhgl::CDX9TexContext* pack_ = nullptr;
    mutable const vhgl::S_DX9_GD_TEX_CTX* pages_[kFontPageCount] = {};
    int iconSubstitutes_[2] = {0, 1};
    std::uint16_t spaceGlyph_ = 0;
    std::uint16_t fallbackGlyph_ = 0;
    float savedGlyphWidth_ = 0.0f;
};

// The one layout and standard font, or null before InitGlyphTable.
[[nodiscard]] CTextLayout* GetTextLayout();

// Builds the standard font once, with its pack to be loaded from entry 1051 when a page is first
// asked for (a pack that cannot be made leaves every page null), looks up the space and fallback
// glyphs, then builds and empties the text draw list. False only when the draw list cannot be had.
[[nodiscard]] bool InitGlyphTable();
// Drops the font pack (shutdown, tests); the layout object stays.
void ReleaseGlyphTable();

// Width units (1/32 of a glyph) of a single-byte code: its table entry for 0x20-0x7F, the width
// of '*' (drawn in their place) for the other codes below 256, 32 for codes above.
[[nodiscard]] int GetSingleByteWidth(std::uint32_t code);
// Width units of icon n (ESC M n); 32 beyond the table.
[[nodiscard]] int GetIconWidth(int n);

// The layout's DrawBig on the one layout (0 without it).
int DrawBigText(CPrimFont* primitive, const char* text, int firstSlot, float maxWidth);
