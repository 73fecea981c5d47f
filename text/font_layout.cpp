/*
 * Turns marked-up Big5 text into positioned glyph quads. Walk is the single layout routine:
 * measuring runs it without output, and drawing runs it again with a sink that fills glyph records
 * or primitives. After Init has set the fields, a drawing goes through Prepare, which shrinks the
 * glyphs and moves the origin to the anchor, then Walk and Finish. The font pack is loaded when a
 * page is first needed, and records and text copies come from the frame's draw list. The colours
 * in force at the end of a drawing stay in the layout for the next one.
 */
#include "text/font_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "app/archive_pack.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/ui_colors.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture_context.h"
#include "text/big5_text.h"
#include "text/font_big_glyphs.h"
#include "text/font_draw_list.h"
#include "text/font_glyph_table.h"
#include "text/single_byte_widths.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/texture_pack.h"

namespace {

constexpr std::uint8_t kLayoutEsc = 0x1B;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// Icon widths in 1/32 of a glyph; ESC P n uses the entry of its icon + 2.
constexpr std::uint8_t kIconWidths[24] = {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32,
                                          32, 32, 32, 32, 32, 32, 32, 64, 64, 32, 32, 32};

// Opening brackets that must not end a line, and stops and closing brackets that must not start
// one (they may hang past the box edge).
constexpr std::uint16_t kNoLineEnd[] = {0xA15D, 0xA165, 0xA169, 0xA16D, 0xA171, 0xA175, 0xA179, 0xA1A3};
constexpr std::uint16_t kNoLineStart[] = {0xA140, 0xA141, 0xA142, 0xA143, 0xA14D, 0xA15E, 0xA166, 0xA16A, 0xA16E,
                                          0xA172, 0xA176, 0xA17A, 0xA1A4, 0xA148, 0xA149, ' ',    '.',    ','};

template <std::size_t N>
bool InSet(const std::uint16_t (&set)[N], std::uint32_t code) {
    return std::find(std::begin(set), std::end(set), code) != std::end(set);
}

// '0' to '9' give 0 to 9, 'A' to 'Z' 10 to 35 and 'a' to 'z' 36 to 61; other bytes give 0. So 'Z'
// is the code that resets the colours.
int DecodeArgument(std::uint8_t b) {
    if (b >= '0' && b <= '9') return b - '0';
    if (b >= 'A' && b <= 'Z') return b - 'A' + 10;
    if (b >= 'a' && b <= 'z') return b - 'a' + 36;
    return 0;
}

constexpr int kLastColour = kUiColourCount - 1;
constexpr int kResetColourCode = 35;

std::uint32_t ColourValue(int index) {
    const UiColor& c = g_UiColorTable[static_cast<std::size_t>(std::clamp(index, 0, kLastColour))];
    std::uint32_t value = 0;
    static_assert(sizeof value == sizeof c);
    std::memcpy(&value, &c, sizeof value);
    return value;
}


enum class EPlaced { DoubleByte, SingleByte, Icon };

// One glyph as the layout places it: relative to the origin, with the colours in force.
struct SPlaced {
    EPlaced kind;
    std::uint32_t value;  // Big5 code, byte, or icon number
    float x;
    float y;
    float advance;
    int textColour;
    int edgeColour;
};

struct SWalk {
    bool iconsAreGlyphs = true;  // ESC P and ESC M take room (not in big text)
    bool wrapBreaks = false;     // the break after a glyph in wrap mode (drawing only)
};

// Lays the text out line by line and hands every glyph to sink; returns the glyph count (icons
// and blanks included where they take room) and fills size. The colours in force at the end go
// to *textColour and *edgeColour when given.
template <class Sink>
int Walk(const CTextLayout& layout, const char* text, const SWalk& how, STextSize* size, Sink&& sink,
         int* finalText = nullptr, int* finalEdge = nullptr) {
    float x = 0.0f;
    float y = 0.0f;
    float widest = 0.0f;
    int count = 0;
    int textColour = layout.textColour;
    int edgeColour = layout.edgeColour;
    // Set while the last thing done was a wrap break, so that a line feed right behind it does not
    // add an empty line.
    bool justWrapped = false;
    const auto newLine = [&] {
        // The line's width has to be kept before x goes back to 0.
        widest = std::max(widest, x);
        x = 0.0f;
        y += layout.glyphHeight + layout.lineSpacing;
    };
    const auto setColour = [&](int* target, int code) {
        // Code 35 resets both colours, whichever of the two the markup names; codes above the
        // table end at its last entry.
        if (code == kResetColourCode) {
            textColour = layout.defaultTextColour;
            edgeColour = layout.defaultEdgeColour;
        } else {
            *target = std::min(code, kLastColour);
        }
    };

    const auto* p = reinterpret_cast<const std::uint8_t*>(text != nullptr ? text : "");
    while (*p != 0) {
        std::uint32_t code = *p;
        int length = 1;
        if (IsBig5LeadByte(*p)) {
            if (p[1] == 0) break;  // a lone lead byte ends the text
            code = std::uint32_t{p[0]} << 8 | p[1];
            length = 2;
        }

        // A value of 0 turns the bracket and punctuation rules on.
        if (layout.noLineBreakRules == 0) {
            // With a box of 320 and glyphs of 32, an opening bracket at x 288 already moves down,
            // since 288 + 32 reaches the edge and nothing could follow it on the line.
            if (x + layout.glyphWidth >= layout.boxWidth && InSet(kNoLineEnd, code)) newLine();
            // At x 320 an ordinary glyph starts a new line, while a full stop stays and hangs past
            // the edge. Line feeds and the escape byte never trigger this break, so an icon at the
            // edge hangs too.
            if (x >= layout.boxWidth && !InSet(kNoLineStart, code) && code != '\n' && code != kLayoutEsc) newLine();
        } else if (x >= layout.boxWidth && code != '\n' && code != kLayoutEsc) {
            newLine();
        }
        p += length;

        if (code == '\n') {
            if (layout.ignoreLineFeeds == 0 && !justWrapped) newLine();
            justWrapped = false;
            continue;
        }
        if (code == kLayoutEsc) {
            justWrapped = false;
            const std::uint8_t letter = *p;
            if (letter == 0) break;
            ++p;
            // Other letters take no argument: R resets both colours, and the rest are passed over
            // without effect.
            if (letter != 'C' && letter != 'E' && letter != 'A' && letter != 'P' && letter != 'M') {
                if (letter == 'R') {
                    textColour = layout.defaultTextColour;
                    edgeColour = layout.defaultEdgeColour;
                }
                continue;
            }
            const std::uint8_t argument = *p;
            if (argument == 0) break;
            ++p;
            const int n = DecodeArgument(argument);
            if (letter == 'C') {
                setColour(&textColour, n);
            } else if (letter == 'E') {
                setColour(&edgeColour, n);
            } else if (letter == 'A') {
                // Only arguments 0 to 6 pick a colour; a larger one leaves it unchanged.
                if (n < 7) textColour = std::clamp(layout.escAColours[n], 0, kLastColour);
            } else if (how.iconsAreGlyphs) {
                if (letter == 'P') {
                    const int icon = layout.GetIconNumber(n);
                    // With a unit of 0.75, icon 17 uses width entry 19, 64 units, and advances 48.
                    const float advance = static_cast<float>(GetIconWidth(icon + 2)) * layout.doubleByteUnit;
                    sink(SPlaced{EPlaced::Icon, static_cast<std::uint32_t>(icon), x, y, advance, textColour, edgeColour});
                    x += advance;
                } else {
                    // ESC M leaves a gap: it counts as a glyph but reaches no sink, so the count
                    // can exceed the records written.
                    x += static_cast<float>(GetIconWidth(n)) * layout.doubleByteUnit;
                }
                ++count;
            }
            continue;
        }

        // The place before the advance; the wrap test below needs it to tell a glyph that began
        // past the edge from one that merely crossed it.
        const float start = x;
        SPlaced placed{EPlaced::SingleByte, code, x, y, 0.0f, textColour, edgeColour};
        if (length == 2) {
            placed.kind = EPlaced::DoubleByte;
            placed.advance = 32.0f * layout.doubleByteUnit;
        } else {
            // Control bytes and bytes from 0x80 that are no lead byte show as '*'.
            if (code < 0x20 || code > 0x7F) placed.value = '*';
            placed.advance = static_cast<float>(GetSingleByteWidth(placed.value)) * layout.singleByteUnit;
        }
        sink(placed);
        x += placed.advance;
        ++count;
        justWrapped = false;
        // Wrapping: a glyph that hung past the edge closes its line.
        if (how.wrapBreaks && layout.wrap != 0 && x >= layout.boxWidth && start >= layout.boxWidth) {
            newLine();
            justWrapped = true;
        }
    }
    widest = std::max(widest, x);
    // The last line adds its height without spacing: two lines of 32 with spacing 4 give 36 + 32 =
    // 68. Empty text still has one line's height.
    if (size != nullptr) *size = {widest, y + layout.glyphHeight};
    if (finalText != nullptr) *finalText = textColour;
    if (finalEdge != nullptr) *finalEdge = edgeColour;
    return count;
}

struct SNoSink {
    void operator()(const SPlaced&) const {}
};

CTextLayout& TheLayout() {
    static CTextLayout layout;
    return layout;
}

bool g_layoutBuilt = false;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Widths and icons

int GetSingleByteWidth(std::uint32_t code) { return SingleByteWidthUnits(code); }

int GetIconWidth(int n) { return n >= 0 && n < 24 ? kIconWidths[n] : 32; }

int CTextLayout::GetIconNumber(int n) const {
    if (n >= 0 && n < kIconCount) return n;
    if (n == 22 || n == 23) return iconSubstitutes_[n - 22];
    return 0;
}

void CTextLayout::SetIconSubstitutes(int forP22, int forP23) {
    iconSubstitutes_[0] = std::clamp(forP22, 0, kIconCount - 1);
    iconSubstitutes_[1] = std::clamp(forP23, 0, kIconCount - 1);
}

// ---------------------------------------------------------------------------------------------
// The font pack

// At exit the graphics device may be gone before the font: its pack then goes with the device.
CTextLayout::~CTextLayout() {
    if (vhgl::GetGraphicsDevice() != nullptr) ReleasePack();
}

const vhgl::S_DX9_GD_TEX_CTX* CTextLayout::Page(int i) const {
    // May load the pack, so the first page asked for carries the cost of reading the archive.
    LoadPendingPack();
    return i >= 0 && i < kFontPageCount ? pages_[i] : nullptr;
}

bool CTextLayout::HasPack() const {
    LoadPendingPack();
    return pack_ != nullptr;
}

void CTextLayout::SetPack(vhgl::CDX9TexContext* pack) {
    // The old pack goes first; the new one then belongs to the layout, which releases it in
    // ReleasePack. The page pointers come from the pack and end with it.
    ReleasePack();
    pack_ = pack;
    for (int i = 0; i < kFontPageCount; ++i) {
        pages_[i] = pack != nullptr ? pack->GetEntry(static_cast<std::uint32_t>(i)) : nullptr;
    }
}

void CTextLayout::ReleasePack() {
    // Also cancels a load that has not happened yet.
    packPending_ = false;
    if (pack_ != nullptr) pack_->Release();
    pack_ = nullptr;
    std::fill(std::begin(pages_), std::end(pages_), nullptr);
}

void CTextLayout::LoadPackWhenNeeded() {
    // Only notes the wish; an existing pack is kept.
    if (pack_ == nullptr) packPending_ = true;
}

void CTextLayout::LoadPendingPack() const {
    if (!packPending_) return;
    // Cleared before the attempt, so a load that fails is not repeated for each glyph; the pages
    // then stay null until a new pack is set or asked for.
    packPending_ = false;
    const std::uint32_t size = GetArchiveEntrySize(kFontEntry);
    void* image = size != 0 ? LoadArchiveEntry(kFontEntry, nullptr, 0, 0) : nullptr;
    vhgl::CDX9TexContext* pack = image != nullptr ? LoadTexturePackFromMemory(image, size) : nullptr;
    GameHeapFree(image);
    pack_ = pack;
    for (int i = 0; i < kFontPageCount; ++i) {
        pages_[i] = pack != nullptr ? pack->GetEntry(static_cast<std::uint32_t>(i)) : nullptr;
    }
}

void CTextLayout::SetSpecialGlyphs(std::uint16_t space, std::uint16_t fallback) {
    spaceGlyph_ = space;
    fallbackGlyph_ = fallback;
}

CTextLayout* GetTextLayout() { return g_layoutBuilt ? &TheLayout() : nullptr; }

bool InitGlyphTable() {
    CTextLayout& layout = TheLayout();
    // The layout counts as built even when the draw list fails, and the font pack is only marked
    // for loading, so a true result says nothing about the pack.
    g_layoutBuilt = true;
    layout.LoadPackWhenNeeded();
    layout.SetSpecialGlyphs(GlyphIndexOf(kSpaceGlyphCode, nullptr), GlyphIndexOf(kFallbackGlyphCode, nullptr));
    return CreateTextDrawList();
}

// The layout stays available, but its pages are null until InitGlyphTable or SetPack is called
// again.
void ReleaseGlyphTable() { TheLayout().ReleasePack(); }

// ---------------------------------------------------------------------------------------------
// Layout

void CTextLayout::Init(float x, float y, float w, float h, int text, int edge) {
    // This call overwrites anchor, wrap, spacing and box width, so callers set their own values
    // after it.
    penX = originX = x;
    penY = originY = y;
    glyphWidth = w;
    glyphHeight = h;
    // Single-byte glyphs get a square cell from the height: for 24 by 32 their unit is 1, while
    // the double-byte unit is 0.75.
    singleByteWidth = h;
    singleByteHeight = h;
    doubleByteUnit = w / 32.0f;
    singleByteUnit = h / 32.0f;
    lineSpacing = 0.0f;
    boxWidth = 2048.0f;
    tag = 0;
    defaultTextColour = textColour = text;
    defaultEdgeColour = edgeColour = edge;
    modeBits = 0;
    anchor = kAnchorTopLeft;
    wrap = 0;
    extra = 16.0f;
    const int colours[7] = {1, 1, 2, 2, 6, 4, 6};
    std::copy(std::begin(colours), std::end(colours), escAColours);
    ignoreLineFeeds = 0;
    noLineBreakRules = 0;
}

int CTextLayout::Measure(const char* text, STextSize* size) const {
    // Uses the glyph width as it stands, without Prepare's shrinking or the wrap breaks of a
    // drawing.
    return Walk(*this, text, SWalk{}, size, SNoSink{});
}

// Fits and anchors the text before a drawing; size must not be null, and Finish has to follow. The
// origin is moved in place, so a second drawing needs it set afresh.
int CTextLayout::Prepare(const char* text, float maxWidth, bool iconsAreGlyphs, STextSize* size) {
    savedGlyphWidth_ = glyphWidth;
    const SWalk how{iconsAreGlyphs, false};
    int count = Walk(*this, text, how, size, SNoSink{});
    // A text 400 wide with a limit of 300 brings glyphs of 32 down to 24. Wrapped text is not
    // shrunk.
    if (wrap == 0 && maxWidth > 0.0f && size->width > maxWidth) {
        glyphWidth = glyphWidth * maxWidth / size->width;
        doubleByteUnit = glyphWidth / 32.0f;
        // From here single-byte glyphs share the narrowed width, whatever width they had.
        singleByteWidth = glyphWidth;
        singleByteUnit = glyphWidth / 32.0f;
        // The narrower glyphs may break into lines differently, so size and count are taken again.
        count = Walk(*this, text, how, size, SNoSink{});
    }
    // Anchor 5 gives column 1 and row 2: centred across, with the given y as the bottom edge.
    const int column = std::clamp(anchor, 0, 8) / 3;
    const int row = std::clamp(anchor, 0, 8) % 3;
    originX -= column == 0 ? 0.0f : column == 1 ? size->width / 2.0f : size->width;
    originY -= row == 0 ? 0.0f : row == 1 ? size->height / 2.0f : size->height;
    penX = originX;
    penY = originY;
    return count;
}

void CTextLayout::Finish() { glyphWidth = savedGlyphWidth_; }

namespace {

// The record of a glyph of the standard font at its place.
void FillRecord(const CTextLayout& layout, const SPlaced& g, SGlyphRecord* r) {
    const float x = layout.originX + g.x;
    const float y = layout.originY + g.y;
    r->textColour = ColourValue(g.textColour);
    r->edgeColour = ColourValue(g.edgeColour);
    r->tag = layout.tag;
    switch (g.kind) {
        case EPlaced::DoubleByte: {
            bool found = false;
            // A page has 64 columns and 8 rows: glyph 100 is at column 36, row 1, so u0 is 0.5625
            // and v0 is 0.125.
            std::uint32_t glyph = GlyphIndexOf(static_cast<std::uint16_t>(g.value), &found);
            if (!found) glyph = layout.FallbackGlyph();
            *r = SGlyphRecord{x, y, x + layout.glyphWidth, y + layout.glyphHeight,
                              static_cast<float>(glyph % 64) / 64.0f, static_cast<float>((glyph / 64) % 8) / 8.0f,
                              0.0f, 0.0f, layout.Page(static_cast<int>(glyph / kGlyphsPerPage)),
                              r->textColour, r->edgeColour, r->tag};
            r->u1 = r->u0 + 1.0f / 64.0f;
            r->v1 = r->v0 + 1.0f / 8.0f;
            break;
        }
        case EPlaced::SingleByte: {
            // The byte indexes a grid of 16 by 16: 'A', 0x41, is at column 1, row 4.
            const std::uint32_t b = g.value;
            *r = SGlyphRecord{x, y, x + layout.singleByteWidth, y + layout.singleByteHeight,
                              static_cast<float>(b % 16) / 16.0f, static_cast<float>(b / 16) / 16.0f,
                              0.0f, 0.0f, layout.Page(kSingleBytePage), r->textColour, r->edgeColour, r->tag};
            r->u1 = r->u0 + 1.0f / 16.0f;
            r->v1 = r->v0 + 1.0f / 16.0f;
            break;
        }
        // Icons keep their own colours: white replaces the text colour.
        case EPlaced::Icon: {
            const int units = GetIconWidth(static_cast<int>(g.value) + 2);
            // Finds the next power of two as the texture width: an icon of 48 units would use
            // 48/64 of it, while the widths 32 and 64 fill theirs.
            int power = 1;
            while (power < units) power *= 2;
            *r = SGlyphRecord{x, y, x + g.advance, y + layout.glyphHeight, 0.0f, 0.0f,
                              static_cast<float>(units) / static_cast<float>(power), 1.0f,
                              layout.Page(kFirstIconPage + static_cast<int>(g.value)), kWhite, r->edgeColour, r->tag};
            break;
        }
    }
}

// A copy of the text (up to its last whole character) in the frame's byte partition.
const char* CopyForFrame(const char* text) {
    // Reached only once a glyph was counted, so text is not null here.
    const std::size_t n = GetWholeCharacterBytes(text, SIZE_MAX);
    char* copy = AllocTextBytes(n + 1);
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, text, n);
    copy[n] = '\0';
    return copy;
}

}  // namespace

template <class Fill>
int CTextLayout::DrawRecords(CPrimFont* primitive, const char* text, float maxWidth, bool iconsAreGlyphs, Fill fill) {
    if (primitive == nullptr) return 0;
    primitive->SetEffect(modeBits & 3u);
    // Emptied first, so a failure below leaves the primitive with nothing to draw.
    primitive->records = nullptr;
    primitive->count = 0;
    primitive->text = nullptr;
    STextSize size;
    const int count = Prepare(text, maxWidth, iconsAreGlyphs, &size);
    SGlyphRecord* records = count > 0 ? AllocGlyphRecords(static_cast<std::size_t>(count)) : nullptr;
    const char* copy = records != nullptr ? CopyForFrame(text) : nullptr;
    // Records already taken stay used until the frame's list is emptied; the primitive just does
    // not get them.
    if (copy == nullptr) {
        Finish();
        return 0;
    }
    int written = 0;
    // The second pass adds wrap breaks, which move glyphs but do not change their number; the
    // guard in the sink keeps writes inside the records in any case.
    Walk(*this, text, SWalk{iconsAreGlyphs, true}, &size,
         [&](const SPlaced& g) {
             if (written >= count) return;
             fill(g, written, &records[written]);
             ++written;
         },
         &textColour, &edgeColour);
    primitive->records = records;
    primitive->count = static_cast<std::uint32_t>(written);
    primitive->text = copy;
    Finish();
    return written;
}

int CTextLayout::Draw(CPrimFont* primitive, const char* text, float maxWidth) {
    return DrawRecords(primitive, text, maxWidth, true,
                       [&](const SPlaced& g, int, SGlyphRecord* record) { FillRecord(*this, g, record); });
}

int CTextLayout::DrawBig(CPrimFont* primitive, const char* text, int firstSlot, float maxWidth) {
    return DrawRecords(primitive, text, maxWidth, false, [&](const SPlaced& g, int written, SGlyphRecord* record) {
        // Glyph n of the label, counted from 0, uses slot firstSlot + n; a slot number out of
        // range becomes 0. Icons take no slot here, just as NextGlyphKey passes over markup.
        int slot = firstSlot + written;
        if (slot < 0 || slot >= kBigGlyphSlots) slot = 0;
        float width = 0.0f;
        const vhgl::S_DX9_GD_TEX_CTX* texture = BigGlyphSlotTexture(slot, &width);
        const float x = originX + g.x;
        const float y = originY + g.y;
        *record = SGlyphRecord{x, y, x + glyphWidth, y + glyphHeight, 0.0f, 0.0f, width / 128.0f, 1.0f, texture,
                               ColourValue(g.textColour), ColourValue(g.edgeColour), tag};
    });
}

int CTextLayout::DrawToPrims(CPrim* prims, std::size_t capacity, const char* text, float maxWidth) {
    if (prims == nullptr || capacity == 0) return 0;
    // The first primitive decides the type of the whole array; the casts are needed because
    // indexing must step by the real size of the class.
    const std::uint32_t kind = prims[0].Kind();
    if (kind != kPrimKindSprite && kind != kPrimKindQuad) return 0;
    auto* sprites = kind == kPrimKindSprite ? static_cast<CPrimSprt*>(prims) : nullptr;
    auto* quads = kind == kPrimKindQuad ? static_cast<CPrimQuad*>(prims) : nullptr;
    const std::uint32_t effect = modeBits & 3u;
    std::size_t written = 0;
    const auto put = [&](const SGlyphRecord& r, bool icon) {
        // Surplus glyphs are dropped, yet the walk goes on, so the final colours are still those
        // of the whole text.
        if (written >= capacity) return;
        CPrim& p = sprites != nullptr ? static_cast<CPrim&>(sprites[written]) : static_cast<CPrim&>(quads[written]);
        p.header = prims[0].header;
        p.SetEffect(icon ? 0u : effect);
        p.SetBox(SPrimPoint{r.x0, r.y0}, SPrimPoint{r.x1 - r.x0, r.y1 - r.y0});
        // Icons are shown without edge or effect.
        const std::uint32_t edge = icon ? 0u : r.edgeColour;
        if (sprites != nullptr) {
            CPrimSprt& q = sprites[written];
            q.texture = r.texture;
            q.uvLeft = r.u0;
            q.uvTop = r.v0;
            q.uvRight = r.u1;
            q.uvBottom = r.v1;
            q.colour = r.textColour;
            q.effectColour = edge;
        } else {
            CPrimQuad& q = quads[written];
            q.texture = r.texture;
            // Corner order: top left, top right, bottom left, bottom right.
            q.uvs[0] = SPrimPoint{r.u0, r.v0};
            q.uvs[1] = SPrimPoint{r.u1, r.v0};
            q.uvs[2] = SPrimPoint{r.u0, r.v1};
            q.uvs[3] = SPrimPoint{r.u1, r.v1};
            std::fill(std::begin(q.colours), std::end(q.colours), r.textColour);
            std::fill(std::begin(q.effectColours), std::end(q.effectColours), edge);
        }
        ++written;
    };
    STextSize size;
    (void)Prepare(text, maxWidth, true, &size);
    Walk(*this, text, SWalk{true, true}, &size,
         [&](const SPlaced& g) {
             SGlyphRecord r;
             FillRecord(*this, g, &r);
             put(r, g.kind == EPlaced::Icon);
         },
         &textColour, &edgeColour);
    if (written == 0) {
        // A text without glyphs still gives one quad: the empty first cell of the single-byte page.
        SGlyphRecord r;
        // The box has no area, and the call returns 1.
        r.x0 = r.x1 = originX;
        r.y0 = r.y1 = originY;
        r.u1 = r.v1 = 1.0f / 16.0f;
        r.texture = Page(kSingleBytePage);
        r.textColour = ColourValue(textColour);
        r.edgeColour = ColourValue(edgeColour);
        put(r, false);
    }
    Finish();
    return static_cast<int>(written);
}

int DrawBigText(CPrimFont* primitive, const char* text, int firstSlot, float maxWidth) {
    // Before InitGlyphTable there is no layout, and the label counts as not drawn.
    CTextLayout* layout = GetTextLayout();
    return layout != nullptr ? layout->DrawBig(primitive, text, firstSlot, maxWidth) : 0;
}
