// The help pictures' writer: its source lines and their refusals, the pictures with their title
// in the top band, and the pack as the help cache's reader takes it (pictures not listed empty).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/archive_pack.h"
#include "tools/databuild/glyph_raster.h"
#include "tools/databuild/help_pictures.h"

namespace {

using databuild::HelpPictureSource;

TEST(HelpPictureSourceTest, LinesAndTheirRefusals) {
    std::vector<HelpPictureSource> pictures;
    std::string error;
    // The comment and the blank line add no entry. The number and the colour end at the first two
    // spaces and the rest is the title, so "時間 的流逝" keeps its own space. The second entry shows
    // lower-case hex digits are taken and a line may end after its colour, which gives an empty
    // title.
    ASSERT_TRUE(databuild::ParseHelpPictures("# comment\n\n3 1A2B3C 時間 的流逝\n0 ffffff\n", &pictures, &error)) << error;
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].picture, 3);
    EXPECT_EQ(pictures[0].colour, 0x1A2B3Cu);
    EXPECT_EQ(pictures[0].title, "時間 的流逝");
    EXPECT_EQ(pictures[1].title, "");
    // In turn: a number too high, a negative one, a colour of five digits, a digit that is not
    // hex, a number that is not one, and picture 1 listed twice.
    for (const char* bad : {"200 112233 x\n", "-1 112233 x\n", "4 11223 x\n", "4 11223G x\n", "x 112233\n",
                            "1 112233 a\n1 445566 b\n"}) {
        std::vector<HelpPictureSource> out;
        std::string why;
        EXPECT_FALSE(databuild::ParseHelpPictures(bad, &out, &why)) << bad;
        EXPECT_NE(why.find("line"), std::string::npos) << bad;
    }
}

TEST(HelpPictureSourceTest, TheTitleStandsInTheTopBand) {
    databuild::GlyphRasteriser raster;
    std::string error;
    ASSERT_TRUE(raster.Open(databuild::FindCjkFont(), &error)) << error;
    // The two sources differ in their title alone, so a pixel that differs between the pictures
    // comes from the title.
    const HelpPictureSource titled{0, 0x3C5A78, "亂世之中"};
    const HelpPictureSource plain{0, 0x3C5A78, ""};
    const std::vector<std::uint32_t> a = databuild::HelpPicturePixels(raster, titled);
    const std::vector<std::uint32_t> b = databuild::HelpPicturePixels(raster, plain);
    ASSERT_EQ(a.size(), std::size_t{512} * 256);
    int differ = 0;
    int below = 0;
    // Differing pixels in rows 0 to 39 count into differ, those from row 40 down into below.
    for (std::uint32_t y = 0; y < 256; ++y)
        for (std::uint32_t x = 0; x < 512; ++x)
            if (a[y * 512 + x] != b[y * 512 + x]) (y < 40 ? differ : below) += 1;
    EXPECT_GT(differ, 200) << "the title's strokes";
    EXPECT_EQ(below, 0) << "the title stays in its band";
    // Outside the part both layouts show the picture is black.
    EXPECT_EQ(a[200 * 512 + 450], 0xFF000000u);
}

TEST(HelpPictureSourceTest, ThePackHoldsEveryNumberUpToTheLast) {
    // The sources are numbered 2 and 5, so the pack has 5 + 1 = 6 items: an item's index is its
    // picture number, and 0, 1, 3 and 4 are there with size 0.
    std::string pack;
    std::string error;
    ASSERT_TRUE(databuild::HelpPicturePack({{2, 0x112233, "A"}, {5, 0x445566, "B"}}, &pack, &error)) << error;
    CArchivePack reader;
    ASSERT_TRUE(reader.Adopt(pack.data(), pack.size(), nullptr, false));
    ASSERT_EQ(reader.GetCount(), 6u);
    for (std::uint32_t i = 0; i < 6; ++i) EXPECT_EQ(reader.GetItemSize(i) > 0, i == 2 || i == 5) << i;
}

}  // namespace
