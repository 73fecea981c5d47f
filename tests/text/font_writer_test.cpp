// The demo builder's side of the fonts: its glyph-index rule against the game's table, the block
// encoding of the pictures, the packs it refuses, the demo characters it collects, and where it
// draws the single-byte characters.
#include "tools/databuild/font_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/codepage.h"
#include "platform/text_input.h"
#include "tests/support/test_env.h"
#include "text/font_glyph_table.h"
#include "text/single_byte_widths.h"
#include "tools/databuild/font_entries.h"
#include "tools/databuild/glyph_raster.h"

namespace {

TEST(FontWriter, GlyphIndexesMatchTheGamesTable) {
    for (unsigned code = 0x8000; code <= 0xFFFF; ++code) {
        bool found = false;
        const int game = GlyphIndexOf(static_cast<std::uint16_t>(code), &found);
        ASSERT_EQ(databuild::GlyphIndexOfCode(static_cast<std::uint16_t>(code)), found ? game : -1) << std::hex << code;
    }
}

TEST(FontWriter, AlphaBlocksKeepTheCoverageInEightSteps) {
    databuild::Coverage c{4, 4, std::vector<std::uint8_t>(16, 0)};
    c.alpha[0] = 255;
    c.alpha[1] = 0;
    c.alpha[2] = 146;  // four sevenths
    const std::string block = databuild::EncodeAlphaBlocks(c);
    ASSERT_EQ(block.size(), 16u);
    EXPECT_EQ(static_cast<unsigned char>(block[0]), 255);
    EXPECT_EQ(static_cast<unsigned char>(block[1]), 0);
    const unsigned bits = static_cast<unsigned char>(block[2]) | static_cast<unsigned char>(block[3]) << 8;
    EXPECT_EQ(bits & 7, 0u);         // 255
    EXPECT_EQ((bits >> 3) & 7, 1u);  // 0
    EXPECT_EQ((bits >> 6) & 7, 4u);  // 4/7: index 8 - 4
    EXPECT_TRUE(databuild::EncodeAlphaBlocks({3, 4, std::vector<std::uint8_t>(12, 0)}).empty());
    EXPECT_TRUE(databuild::EncodeAlphaBlocks({4, 4, std::vector<std::uint8_t>(3, 0)}).empty());
}

TEST(FontWriter, PacksOfPicturesThatDoNotFitAreRefused) {
    const databuild::Coverage cell{8, 8, std::vector<std::uint8_t>(64, 0)};
    struct Case {
        const char* name;
        databuild::FontPagesSource source;
    };
    std::vector<Case> cases;
    cases.push_back({"a cell that is not a power of two", {}});
    cases.back().source.cell = 12;
    cases.push_back({"a glyph beyond the table", {}});
    cases.back().source.cell = 8;
    cases.back().source.glyphs[13982] = cell;
    cases.push_back({"a glyph of another size", {}});
    cases.back().source.cell = 16;
    cases.back().source.glyphs[0] = cell;
    cases.push_back({"an icon beyond the 22", {}});
    cases.back().source.cell = 8;
    cases.back().source.icons[22] = cell;
    for (const Case& c : cases) {
        std::string image;
        EXPECT_FALSE(databuild::FontPackImage(c.source, &image)) << c.name;
    }
    std::string pack;
    EXPECT_FALSE(databuild::BigGlyphPackImage({{0, cell}}, &pack)) << "not 128 x 128";
    EXPECT_FALSE(databuild::BigGlyphPackImage({}, &pack));
}

TEST(FontWriter, TheDemoCharactersComeFromEveryTextFile) {
    zorel::test::WriteTestFile("demo/a.txt", "\xE4\xB8\x80 x");          // U+4E00, 0xA440
    zorel::test::WriteTestFile("demo/sub/b.txt", "\xE5\xA4\xA9\n");      // U+5929, 0xA4D1
    zorel::test::WriteTestFile("demo/c.md", "\xE4\xBA\xBA");             // not a text file
    databuild::DemoCharacters chars;
    std::string error;
    ASSERT_TRUE(databuild::CollectDemoCharacters(zorel::test::TestPath("demo"), &chars, &error)) << error;
    EXPECT_TRUE(chars.codes.contains(0xA440));
    EXPECT_TRUE(chars.codes.contains(0xA4D1));
    EXPECT_FALSE(chars.codes.contains(0xA448)) << "the character of the file that is no text";
    EXPECT_EQ(chars.bytes.size(), 95u);
}

// A player's comment for a save is typed in Latin letters, which the text input turns into their
// full-shape characters: the font has a glyph for each, though no demo text uses them, so that the
// box and the slot show what was typed (they showed nothing).
TEST(FontWriter, EveryLetterAPlayerTypesHasItsGlyph) {
    zorel::test::WriteTestFile("typed/a.txt", "\xE4\xB8\x80");
    databuild::DemoCharacters chars;
    std::string error;
    ASSERT_TRUE(databuild::CollectDemoCharacters(zorel::test::TestPath("typed"), &chars, &error)) << error;
    for (const char* letters : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"}) {
        const std::string typed = platform::Utf8ToCp950(platform::FullShapeLetters(letters));
        ASSERT_EQ(typed.size(), 52u) << letters;
        for (std::size_t i = 0; i < typed.size(); i += 2) {
            const unsigned code = static_cast<unsigned char>(typed[i]) << 8 | static_cast<unsigned char>(typed[i + 1]);
            EXPECT_GE(databuild::GlyphIndexOfCode(static_cast<std::uint16_t>(code)), 0) << std::hex << code;
            EXPECT_TRUE(chars.codes.contains(code)) << letters[i / 2] << " typed, " << std::hex << code;
        }
    }
}

// A single-byte character's ink sits in the middle of the advance the layout gives it, so that
// "Welcome." laid out at those advances reads evenly spaced (a font whose Latin letters are all
// half a glyph wide would otherwise leave a gap after a wide letter and run a narrow one into
// the next).
TEST(FontWriter, SingleBytePicturesSitInTheAdvanceTheLayoutGivesThem) {
    databuild::GlyphRasteriser raster;
    std::string error;
    const std::string font = databuild::FindCjkFont();
    ASSERT_FALSE(font.empty()) << "the builder's CJK font is missing";
    ASSERT_TRUE(raster.Open(font, &error)) << error;
    for (std::uint32_t cell : {32u, databuild::kBigGlyphEdge}) {
        for (unsigned b : std::string("Welcome.Wil1m")) {
            SCOPED_TRACE(std::string(1, static_cast<char>(b)) + " at " + std::to_string(cell));
            databuild::Coverage picture;
            ASSERT_TRUE(databuild::RenderSingleByte(raster, b, cell, &picture));
            int first = static_cast<int>(cell);
            int last = -1;
            for (std::uint32_t y = 0; y < picture.height; ++y)
                for (std::uint32_t x = 0; x < picture.width; ++x)
                    if (picture.alpha[std::size_t{y} * picture.width + x] > 0) {
                        first = std::min(first, static_cast<int>(x));
                        last = std::max(last, static_cast<int>(x));
                    }
            ASSERT_GE(last, first);
            const double box = SingleByteWidthUnits(b) * static_cast<double>(cell) / 32.0;
            EXPECT_NEAR((first + last + 1) / 2.0, box / 2.0, 1.0 + cell / 64.0);
        }
    }
}

}  // namespace
