// The debate hall's split mask from its source: the refused sources, and the line the first
// view's side ends at, slanting over the screen's part of the texture.
#include "tools/databuild/split_mask_writer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

using databuild::SplitMaskSource;

bool SmOpaque(const std::string& image, int size, int x, int y) {
    return static_cast<unsigned char>(image[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4 + 3]) == 0xFF;
}

TEST(SplitMaskWriterTest, RefusesSourcesItCannotDraw) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"line 0.5 0.5\n", "no size"},
        {"size 256\n", "no line"},
        {"size 100\nline 0.5 0.5\n", "not a power of two"},
        {"size 2048\nline 0.5 0.5\n", "too large"},
        {"size 256\nline 0.5 1.5\n", "the line off the screen"},
        {"size 256\nline 0.5\n", "one end"},
        {"size 256\nline 0.5 0.5\nwide 3\n", "an unknown word"},
    };
    for (const Case& c : cases) {
        SplitMaskSource mask;
        std::string error;
        EXPECT_FALSE(databuild::CompileSplitMaskSource(c.text, &mask, &error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
    }
}

TEST(SplitMaskWriterTest, TheFirstViewsSideEndsAtTheSlantedLine) {
    SplitMaskSource mask;
    std::string error;
    ASSERT_TRUE(databuild::CompileSplitMaskSource("# a slant\nsize 64\nline 0.75 0.25  # top, bottom\n", &mask, &error)) << error;
    EXPECT_EQ(mask.size, 64);
    const std::string image = databuild::SplitMaskPixels(mask);
    ASSERT_EQ(image.size(), 64u * 64u * 4u);
    // At the top the line stands at 48, at the screen's bottom (row 35 of 64) near 16.
    EXPECT_TRUE(SmOpaque(image, 64, 46, 0));
    EXPECT_FALSE(SmOpaque(image, 64, 49, 0));
    EXPECT_TRUE(SmOpaque(image, 64, 15, 35));
    EXPECT_FALSE(SmOpaque(image, 64, 18, 35));
    // Below the screen's part the line keeps its bottom end.
    EXPECT_TRUE(SmOpaque(image, 64, 15, 63));
    EXPECT_FALSE(SmOpaque(image, 64, 17, 63));
    EXPECT_FALSE(databuild::SplitMaskTexture(mask).empty());
}

}  // namespace
