// The glyph code table, the frame's text draw list and the text layout: widths, line breaks,
// markup, anchors, shrinking to a width and the glyph records a text gives. The standard font's
// pages are not needed here (records then name no texture).
#include "text/font_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/ui_colors.h"
#include "text/font_draw_list.h"
#include "text/font_glyph_table.h"
#include "ui/prims/prim_stretch.h"

namespace {

// Big5 characters used below: an ordinary character, the full-width comma (may hang past the
// edge) and an opening bracket (may not end a line).
constexpr const char* kLayoutHan = "\xA4\x40";
constexpr const char* kComma = "\xA1\x41";
constexpr const char* kOpen = "\xA1\x75";

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Copies the four bytes of a table entry into one integer, the form in which glyph records and
// primitives hold their colours. The index has to lie inside the table.
std::uint32_t Colour(int index) {
    std::uint32_t v = 0;
    std::memcpy(&v, &g_UiColorTable[static_cast<std::size_t>(index)], 4);
    return v;
}

TEST(GlyphTable, IndexesOfCodes) {
    struct Case {
        std::uint16_t code;
        int index;  // -1: the fallback glyph
        bool found;
    };
    // Trail bytes 0x40-0x7F are the first 64 of a row and 0xA0-0xFF the other 96, so 0xA1A0 is 64
    // and 0xA240 is 160. An index of -2 marks codes whose number is not spelled out; those are
    // checked by turning the index back into the code.
    const Case cases[] = {
        {0xA140, 0, true},      {0xA141, 1, true},       {0xA1A0, 64, true},     {0xA240, 160, true},
        {0xC67E, -2, true},     {0xC940, -2, true},      {0xFAFF, 13981, true},  {0xA1AF, -1, true},
        {0x8140, -1, false},    {0xC6A1, -1, false},     {0xC740, -1, false},    {0xF9FF, -1, false},
        {0xFB40, -1, false},    {0xA180, -1, false},     {0x0041, -1, false},
    };
    const int fallback = GlyphIndexOf(kFallbackGlyphCode, nullptr);
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so the check fails if the function does
        // not write it.
        bool found = !c.found;
        const int index = GlyphIndexOf(c.code, &found);
        EXPECT_EQ(found, c.found) << std::hex << c.code;
        if (c.index >= 0) {
            EXPECT_EQ(index, c.index) << std::hex << c.code;
        } else if (c.index == -1) {
            EXPECT_EQ(index, fallback) << std::hex << c.code;
        } else {
            EXPECT_EQ(GlyphCodeAt(index), c.code) << std::hex << c.code;
        }
    }
    // Rows 0xC7 and 0xC8 are left out: 0xC67E and 0xC940 are neighbours.
    EXPECT_EQ(GlyphIndexOf(0xC940, nullptr), GlyphIndexOf(0xC67E, nullptr) + 1);
}

TEST(GlyphTable, TheTableIsAscendingAndEveryCodeFindsItself) {
    for (int i = 0; i < kGlyphCount; ++i) {
        // Strict order also rules out duplicates, so a code cannot belong to two glyphs.
        if (i > 0) {
            ASSERT_LT(GlyphCodeAt(i - 1), GlyphCodeAt(i)) << i;
        }
        bool found = false;
        ASSERT_EQ(GlyphIndexOf(GlyphCodeAt(i), &found), i);
        ASSERT_TRUE(found);
    }
    // Indexes just outside the table, on either side, give 0, which is not a code in it.
    EXPECT_EQ(GlyphCodeAt(kGlyphCount), 0);
    EXPECT_EQ(GlyphCodeAt(-1), 0);
}

// Works without a device or an archive: InitGlyphTable does not need the font pack, and measuring
// and placing glyphs depend only on codes and widths. The layout is shared between tests, so SetUp
// initialises it anew.
class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildUiColorTable();
        ASSERT_TRUE(InitGlyphTable());
        layout_ = GetTextLayout();
        ASSERT_NE(layout_, nullptr);
        // The draw list is shared too. An empty one makes sure that a test does not run out of
        // room because of its predecessors.
        ResetGlyphDrawLists();
        // Origin (100, 50), glyphs of 24 x 24, text colour 7 and edge colour 0. Tests that do not
        // call Init themselves rely on these numbers.
        layout_->Init(100.0f, 50.0f, 24.0f, 24.0f, 7, 0);
    }
    void TearDown() override {
        ResetGlyphDrawLists();
        ResetUiColorTable();
    }
    STextSize Size(const std::string& text) {
        STextSize size;
        (void)layout_->Measure(text.c_str(), &size);
        return size;
    }
    // Draws and returns the records.
    std::vector<SGlyphRecord> Draw(const std::string& text, float maxWidth = 0.0f) {
        // The records lie in the draw list, where a reset makes their room available again, so
        // they are copied out for the caller. A draw that gives nothing leaves a count of 0 and
        // returns an empty vector.
        CPrimFont prim;
        const int n = layout_->Draw(&prim, text.c_str(), maxWidth);
        EXPECT_EQ(static_cast<std::uint32_t>(n), prim.count);
        return std::vector<SGlyphRecord>(prim.records, prim.records + prim.count);
    }

    CTextLayout* layout_ = nullptr;
};

TEST_F(TextLayoutTest, AdvanceWidthsAtGlyphSize24) {
    struct Case {
        std::string text;
        float width;
    };
    // Single-byte widths are in 32nds of the glyph size: 'A' has 24, so 24 * 24 / 32 = 18, and 'i'
    // has 7, so 5.25. Byte 0x01 is measured as '*'. Markup arguments count 0-9, A-Z, a-z, which
    // makes H icon 17, two glyphs wide.
    const Case cases[] = {
        {kLayoutHan, 24.0f}, {"A", 18.0f}, {"i", 5.25f}, {"W", 21.0f}, {"\x01", 12.0f},
        {"\x1BP\x31", 24.0f}, {"\x1BPH", 48.0f} /* icon 17 */, {"\x1BM3", 24.0f}, {"\x1BMz", 24.0f},
        {std::string(kLayoutHan) + "Ai", 47.25f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Size(c.text).width, c.width) << c.text;
    EXPECT_FLOAT_EQ(Size("A").height, 24.0f);
    EXPECT_EQ(GetSingleByteWidth('i'), 7);
    // A two-byte code takes the full 32 units.
    EXPECT_EQ(GetSingleByteWidth(0xA440), 32);
}

TEST_F(TextLayoutTest, MeasureCountsGlyphsAndLines) {
    STextSize size;
    // The line feed is not counted as a glyph. The width is that of the widest line, here "AB",
    // not the sum of both.
    EXPECT_EQ(layout_->Measure("AB\nC", &size), 3);
    EXPECT_FLOAT_EQ(size.width, 18.0f + 16.5f);  // widths 24 and 22 of 32
    EXPECT_FLOAT_EQ(size.height, 48.0f);
    layout_->lineSpacing = 6.0f;
    // Spacing goes between lines only: three lines have two gaps, 72 + 12 = 84.
    EXPECT_FLOAT_EQ(Size("A\nB\nC").height, 24.0f * 3 + 12.0f);
    layout_->ignoreLineFeeds = 1;
    // With line feeds ignored there is one line, so the spacing of 6 still set from above adds
    // nothing.
    EXPECT_FLOAT_EQ(Size("A\nB").height, 24.0f);
    EXPECT_EQ(layout_->Measure("", &size), 0);
    EXPECT_FLOAT_EQ(size.width, 0.0f);
}

TEST_F(TextLayoutTest, ALoneLeadByteOrMarkupCutShortEndsTheText) {
    struct Case {
        std::string text;
        int glyphs;
        const char* copy;
    };
    // The stored copy treats the two endings differently: half a character is dropped from it,
    // while markup cut short is kept although it draws nothing. A text without glyphs gets no
    // copy.
    const Case cases[] = {
        {"AB\xA4", 2, "AB"},
        {std::string(kLayoutHan) + "\xA4", 1, kLayoutHan},
        {"A\x1B", 1, "A\x1B"},
        {"A\x1B" "C", 1, "A\x1B" "C"},
        {"\xA4", 0, nullptr},
    };
    for (const Case& c : cases) {
        ResetGlyphDrawLists();
        // Measure and Draw have to agree on the count, since anchors and shrinking place the drawn
        // glyphs by the measured size.
        EXPECT_EQ(layout_->Measure(c.text.c_str(), nullptr), c.glyphs) << c.text;
        CPrimFont prim;
        EXPECT_EQ(layout_->Draw(&prim, c.text.c_str(), 0.0f), c.glyphs) << c.text;
        if (c.copy == nullptr) {
            EXPECT_EQ(prim.text, nullptr);
        } else {
            ASSERT_NE(prim.text, nullptr);
            EXPECT_STREQ(prim.text, c.copy);
        }
    }
}

TEST_F(TextLayoutTest, LineBreakRulesAtTheBoxEdge) {
    // Four characters fill a box of 96.
    layout_->boxWidth = 96.0f;
    struct Case {
        const char* name;
        std::string text;
        bool rules;
        std::vector<float> y;  // the line of each glyph (0 first)
    };
    const std::string four = Repeat(kLayoutHan, 4);
    // The comma starts at 96, outside the box, yet stays on its line, and the character after it
    // breaks. The bracket would fit as the fourth glyph, but it would then end the line, so it
    // moves down and takes the next character along.
    const Case cases[] = {
        {"a fifth character starts a new line", four + kLayoutHan, true, {0, 0, 0, 0, 1}},
        {"a comma at the edge hangs on the line", four + kComma + kLayoutHan, true, {0, 0, 0, 0, 0, 1}},
        {"an opening bracket that would end the line moves", Repeat(kLayoutHan, 3) + kOpen + kLayoutHan, true, {0, 0, 0, 1, 1}},
        {"without the rules the comma breaks too", four + kComma, false, {0, 0, 0, 0, 1}},
        {"without the rules the bracket stays", Repeat(kLayoutHan, 3) + kOpen, false, {0, 0, 0, 0}},
        {"a line feed at the edge makes one break", four + "\n" + kLayoutHan, true, {0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        layout_->Init(0.0f, 0.0f, 24.0f, 24.0f, 7, 0);
        layout_->boxWidth = 96.0f;
        // The field switches the rules off, hence the inversion.
        layout_->noLineBreakRules = c.rules ? 0 : 1;
        ResetGlyphDrawLists();
        const std::vector<SGlyphRecord> records = Draw(c.text);
        // Fatal, because the loop below uses the same index for both vectors.
        ASSERT_EQ(records.size(), c.y.size()) << c.name;
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_FLOAT_EQ(records[i].y0, c.y[i] * 24.0f) << c.name << " glyph " << i;
        }
    }
}

TEST_F(TextLayoutTest, WrapModeClosesTheLineAfterAHangingGlyph) {
    layout_->Init(0.0f, 0.0f, 24.0f, 24.0f, 7, 0);
    layout_->boxWidth = 96.0f;
    layout_->wrap = 1;
    // The hanging comma closes the line in wrap mode. If the line feed behind it counted as well,
    // the last character would be at 48 instead of 24.
    const std::vector<SGlyphRecord> records = Draw(Repeat(kLayoutHan, 4) + kComma + "\n" + kLayoutHan);
    ASSERT_EQ(records.size(), 6u);
    EXPECT_FLOAT_EQ(records[4].y0, 0.0f);   // the comma hangs
    EXPECT_FLOAT_EQ(records[5].y0, 24.0f);  // the line feed right after the break adds no line
    EXPECT_FLOAT_EQ(records[5].x0, 0.0f);
}

TEST_F(TextLayoutTest, MarkupColours) {
    struct Case {
        const char* name;
        std::string text;
        int text0, edge0;  // colours of the last glyph
    };
    // Arguments count 0-9, A-Z, a-z: 'b' is 37, and 'z' would be 61 but is limited to 43. With ESC
    // C, 'Z' does not select a colour but restores the defaults 7 and 0. A letter that is not
    // known is skipped together with its ESC, so the 'A' behind it is still drawn.
    const Case cases[] = {
        {"plain", "A", 7, 0},
        {"ESC C 2", "\x1B" "C2A", 2, 0},
        {"ESC E b", "\x1B" "EbA", 7, 37},
        {"ESC C z is clamped", "\x1B" "CzA", 43, 0},
        {"ESC C Z resets both", "\x1B" "C2\x1B" "E3\x1B" "CZA", 7, 0},
        {"ESC R resets both", "\x1B" "C2\x1B" "E3\x1BRA", 7, 0},
        {"ESC A 4", "\x1B" "A4A", 6, 0},
        {"ESC A 7 is ignored", "\x1B" "A7A", 7, 0},
        {"unknown letters skip two bytes", "\x1BQA", 7, 0},
        {"a bad argument is 0", "\x1B" "C#A", 0, 0},
    };
    for (const Case& c : cases) {
        layout_->Init(0.0f, 0.0f, 24.0f, 24.0f, 7, 0);
        ResetGlyphDrawLists();
        const std::vector<SGlyphRecord> records = Draw(c.text);
        // The texts hold one drawable glyph, so record 0 shows the colours in force after the
        // markup.
        ASSERT_EQ(records.size(), 1u) << c.name;
        EXPECT_EQ(records[0].textColour, Colour(c.text0)) << c.name;
        EXPECT_EQ(records[0].edgeColour, Colour(c.edge0)) << c.name;
    }
}

TEST_F(TextLayoutTest, RecordsOfGlyphsAndIcons) {
    layout_->Init(10.0f, 20.0f, 24.0f, 24.0f, 7, 0);
    layout_->tag = 99;
    // U+4E00 (0xA440, glyph 480), 'A', icon 17, a blank of icon 3 and a byte that is not printable.
    const std::vector<SGlyphRecord> r = Draw(std::string(kLayoutHan) + "A\x1BPH\x1BM3\x01");
    // Five items give four records, because the blank only moves the pen. Positions run 10, 34
    // after the character, 52 after 'A', 100 after the wide icon and 124 after the blank.
    ASSERT_EQ(r.size(), 4u);
    const int g = GlyphIndexOf(0xA440, nullptr);
    ASSERT_EQ(g, 480);
    EXPECT_FLOAT_EQ(r[0].x0, 10.0f);
    EXPECT_FLOAT_EQ(r[0].x1, 34.0f);
    EXPECT_FLOAT_EQ(r[0].y1, 44.0f);
    // Glyph 480 is in column 32 and row 7 of page 0, so u0 is 0.5 and v0 is 0.875.
    EXPECT_FLOAT_EQ(r[0].u0, (480 % 64) / 64.0f);
    EXPECT_FLOAT_EQ(r[0].v0, ((480 / 64) % 8) / 8.0f);
    EXPECT_FLOAT_EQ(r[0].u1 - r[0].u0, 1.0f / 64.0f);
    EXPECT_FLOAT_EQ(r[0].v1 - r[0].v0, 1.0f / 8.0f);
    EXPECT_EQ(r[0].tag, 99u);
    // 'A' in its 24 x 24 cell of the single-byte page.
    EXPECT_FLOAT_EQ(r[1].x0, 34.0f);
    // The quad covers the whole 24-pixel cell although 'A' advances by just 18, so it overlaps the
    // start of the icon at 52.
    EXPECT_FLOAT_EQ(r[1].x1, 58.0f);
    EXPECT_FLOAT_EQ(r[1].u0, ('A' % 16) / 16.0f);
    EXPECT_FLOAT_EQ(r[1].v0, ('A' / 16) / 16.0f);
    // Icon 17: two glyphs wide, white, the whole width of its page.
    EXPECT_FLOAT_EQ(r[2].x0, 52.0f);
    EXPECT_FLOAT_EQ(r[2].x1, 100.0f);
    // An icon carries its own colours, so the text colour must not tint it.
    EXPECT_EQ(r[2].textColour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(r[2].u1, 1.0f);
    // The blank left a one-glyph gap; the unprintable byte is drawn as '*'.
    EXPECT_FLOAT_EQ(r[3].x0, 124.0f);
    EXPECT_FLOAT_EQ(r[3].u0, ('*' % 16) / 16.0f);
}

TEST_F(TextLayoutTest, IconNumbers) {
    layout_->SetIconSubstitutes(5, 6);
    // Numbers 22 and 23 are placeholders that give the two substitutes set above. 0 to 21 stand
    // for themselves, and from 24 on the result is 0.
    const int cases[][2] = {{0, 0}, {21, 21}, {22, 5}, {23, 6}, {24, 0}, {61, 0}};
    for (const auto& c : cases) EXPECT_EQ(layout_->GetIconNumber(c[0]), c[1]) << c[0];
    // The layout outlives this test, so the substitutes are set back to 0 and 1 for whatever runs
    // next.
    layout_->SetIconSubstitutes(0, 1);
}

TEST_F(TextLayoutTest, AnchorsMoveTheOriginByTheMeasuredSize) {
    const std::string text = Repeat(kLayoutHan, 2) + "\n" + kLayoutHan;  // 48 x 48
    struct Case {
        int anchor;
        float x, y;
    };
    // Half the measured 48 is taken off for centre and middle, the full 48 for right and bottom:
    // the centre of (100, 50) starts at (76, 26), the bottom right at (52, 2).
    const Case cases[] = {{kAnchorTopLeft, 100, 50},     {kAnchorCentre, 76, 26},     {kAnchorBottomRight, 52, 2},
                          {kAnchorMiddleLeft, 100, 26}, {kAnchorTopRight, 52, 50},   {kAnchorBottomCentre, 76, 2}};
    for (const Case& c : cases) {
        layout_->Init(100.0f, 50.0f, 24.0f, 24.0f, 7, 0);
        layout_->anchor = c.anchor;
        const std::vector<SGlyphRecord> r = Draw(text);
        ASSERT_EQ(r.size(), 3u);
        EXPECT_FLOAT_EQ(r[0].x0, c.x) << c.anchor;
        EXPECT_FLOAT_EQ(r[0].y0, c.y) << c.anchor;
    }
}

TEST_F(TextLayoutTest, AWideTextShrinksToTheMaxWidth) {
    const std::vector<SGlyphRecord> r = Draw(Repeat(kLayoutHan, 4), 48.0f);
    ASSERT_EQ(r.size(), 4u);
    // Four glyphs measure 96 and may take 48, so the widths are halved to 12. The last one ends at
    // 100 + 48 = 148.
    EXPECT_FLOAT_EQ(r[0].x1 - r[0].x0, 12.0f);
    EXPECT_FLOAT_EQ(r[3].x1, 148.0f);
    EXPECT_FLOAT_EQ(r[0].y1 - r[0].y0, 24.0f);  // the height stays
    EXPECT_FLOAT_EQ(layout_->glyphWidth, 24.0f);  // put back after the draw
    // In wrap mode the text is not shrunk.
    layout_->Init(100.0f, 50.0f, 24.0f, 24.0f, 7, 0);
    layout_->wrap = 1;
    const std::vector<SGlyphRecord> wrapped = Draw(Repeat(kLayoutHan, 4), 48.0f);
    EXPECT_FLOAT_EQ(wrapped[0].x1 - wrapped[0].x0, 24.0f);
}

TEST_F(TextLayoutTest, EmptyTextsAndFullPartitionsDrawNothing) {
    CPrimFont prim;
    // Sets another header bit beforehand, so the check below also shows that the draw changes the
    // two mode bits alone.
    prim.SetHidden(true);
    const std::uint32_t header = prim.header;
    layout_->modeBits = 2;
    EXPECT_EQ(layout_->Draw(&prim, "", 0.0f), 0);
    EXPECT_EQ(prim.header, (header & ~(3u << 24)) | 2u << 24) << "the mode bits are the effect";
    EXPECT_EQ(layout_->Draw(&prim, nullptr, 0.0f), 0);
    // Markup without a glyph counts as empty.
    EXPECT_EQ(layout_->Draw(&prim, "\x1B" "C1", 0.0f), 0);
    // 3000 glyphs need more than a record partition holds.
    const std::string long_text(3000, 'a');
    EXPECT_EQ(layout_->Draw(&prim, long_text.c_str(), 0.0f), 0);
    // A refused draw leaves the primitive with no records, not with the first 2730 of them.
    EXPECT_EQ(prim.count, 0u);
    EXPECT_EQ(prim.records, nullptr);
    // 2730 fit, once.
    const std::string fits(kRecordsPerPartition, 'a');
    // Filling the partition exactly works, which also shows that the refused text of 3000 took no
    // room. After that not even one more glyph fits until the lists are reset.
    EXPECT_EQ(layout_->Draw(&prim, fits.c_str(), 0.0f), static_cast<int>(kRecordsPerPartition));
    EXPECT_EQ(layout_->Draw(&prim, "a", 0.0f), 0);
    ResetGlyphDrawLists();
    EXPECT_EQ(layout_->Draw(&prim, "a", 0.0f), 1);
}

TEST(TextDrawList, AllocationsRoundUpAndStartAtTheBaseAfterAReset) {
    ASSERT_TRUE(CreateTextDrawList());
    CTextDrawList* list = GetTextDrawList();
    ASSERT_NE(list, nullptr);
    const std::uint8_t* base = list->BytePartition(0).base;
    char* a = AllocTextBytes(5);
    char* b = AllocTextBytes(5);
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(a), base);
    // Five bytes are rounded up to 16, so the second block starts there.
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(b), base + 16);
    // A whole partition would fit only into an empty one, and 32 bytes are already in use.
    EXPECT_EQ(AllocTextBytes(kBytePartitionBytes), nullptr);
    EXPECT_EQ(AllocTextBytes(0), nullptr);
    EXPECT_EQ(AllocGlyphRecords(kRecordsPerPartition + 1), nullptr);
    SGlyphRecord* r = AllocGlyphRecords(3);
    // The refused request for too many records has not moved the fill, so this one still begins at
    // the base.
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(r), list->RecordPartition(0).base);
    ResetGlyphDrawLists();
    for (int i = 0; i < kDrawListPartitions; ++i) {
        EXPECT_EQ(list->RecordPartition(i).fill, 0u);
        EXPECT_EQ(list->BytePartition(i).fill, 0u);
    }
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(AllocTextBytes(1)), base);
}

TEST_F(TextLayoutTest, QuadPrimitivesInBothForms) {
    CPrimSprt single[4];
    const std::uint32_t header = single[0].header;
    layout_->Init(0.0f, 0.0f, 24.0f, 24.0f, 2, 3);
    layout_->modeBits = 1;
    EXPECT_EQ(layout_->DrawToPrims(single, 4, "A\x1BP1\x1BM3" "B", 0.0f), 3);
    EXPECT_EQ(single[0].colour, Colour(2));
    EXPECT_EQ(single[0].effectColour, Colour(3));
    EXPECT_EQ(single[0].Effect(), 1u);
    // The quad is as wide as the 24-pixel cell, while the advance of 'A' is 18.
    EXPECT_FLOAT_EQ(single[0].right - single[0].left, 24.0f);
    EXPECT_EQ(single[1].effectColour, 0u);  // icons have no edge and no mode bits
    EXPECT_EQ(single[1].header, header);
    // The blank fills no primitive but still moves the pen, so 'B' is the third one and starts at
    // 18 + 24 + 24 = 66.
    EXPECT_FLOAT_EQ(single[2].left, 18.0f + 24.0f + 24.0f);

    CPrimQuad corners[2];
    layout_->Init(0.0f, 0.0f, 24.0f, 24.0f, 2, 3);
    EXPECT_EQ(layout_->DrawToPrims(corners, 2, "ABC", 0.0f), 2);  // no more than the array holds
    // The four-corner form has a colour for each corner; text gives them the same one.
    for (std::uint32_t c : corners[1].colours) EXPECT_EQ(c, Colour(2));
    EXPECT_FLOAT_EQ(corners[1].corners[3].x - corners[1].corners[0].x, corners[0].corners[3].x - corners[0].corners[0].x);

    // A text without glyphs still gives one primitive; another kind gives none.
    layout_->Init(0.0f, 0.0f, 24.0f, 24.0f, 2, 3);
    EXPECT_EQ(layout_->DrawToPrims(single, 4, "", 0.0f), 1);
    EXPECT_FLOAT_EQ(single[0].uvLeft, 0.0f);
    // The leftover primitive shows the first column of a page with 16 cells across, not the whole
    // texture.
    EXPECT_FLOAT_EQ(single[0].uvRight, 1.0f / 16.0f);
    CPrimFont font;
    // CPrimFont takes glyph records through Draw and is not a quad, so nothing is filled in.
    EXPECT_EQ(layout_->DrawToPrims(&font, 1, "A", 0.0f), 0);
}

}  // namespace
