// The atlas manifest's reader and the atlas pictures: rectangles laid as the lines say, the
// lines refused with their reason, and the digits of the sprite numbers at the sizes the font keeps
// as bitmaps of its own (one bit per pixel).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/databuild/atlas_manifest.h"
#include "tools/databuild/glyph_raster.h"

namespace {

using databuild::AtlasStation;

TEST(AtlasManifest, LaysGridsAndSpritesOnTheirTextures) {
    std::vector<AtlasStation> stations;
    std::string error;
    ASSERT_TRUE(databuild::ReadAtlasManifest("station 00 1053 0 a.g1t\ntexture 128 64\ngrid 3 4 0 20 10 24 12 2\n"
                                             "texture 16 8  # alone\nsprite 0 0 16 8\nstation 15 1054 4 b.g1t\n",
                                             &stations, &error))
        << error;
    ASSERT_EQ(stations.size(), 2u);
    // ASSERT rather than EXPECT, because the lines below index up to rows[3] and a shorter list
    // would be read past its end.
    ASSERT_EQ(stations[0].rows.size(), 4u);
    // The grid lays three 20 x 10 cells from (4, 0), two to a row, in steps of 24 and 12. Cell 2
    // wraps to the second row, so x is back at 4 and y is 0 + 12.
    const databuild::AtlasRow& r = stations[0].rows[2];
    EXPECT_EQ(r.x, 4);
    EXPECT_EQ(r.y, 12);
    EXPECT_EQ(r.local, 2);
    EXPECT_EQ(stations[0].rows[3].texture, 1);
    EXPECT_EQ(stations[0].rows[3].atlasWidth, 16);
    // Ids run on from station to station: three grid cells and one sprite take 0 to 3, so the next
    // station has to start at 4.
    EXPECT_EQ(stations[1].firstId, 4);
}

// The census counts every station's sprites and names those no look covers, by their ids.
TEST(AtlasManifest, TheCensusNamesTheSpritesLeftAsNumberedCells) {
    std::vector<AtlasStation> stations;
    std::string error;
    ASSERT_TRUE(databuild::ReadAtlasManifest("station 00 1053 0 a.g1t\ntexture 128 64\ngrid 4 0 0 16 16 16 16 4\n"
                                             "look 1 2 flat FF000000\nstation 15 1054 4 b.g1t\ntexture 16 16\n"
                                             "grid 2 0 0 8 8 8 8 2\nlook 5 5 icon FF000000 FFFFFFFF : @dot\n",
                                             &stations, &error))
        << error;
    // Looks name sprites by these running ids. The first station holds 0 to 3 and its look covers
    // 1 and 2; the second holds 4 and 5 and its look covers only 5. That leaves 0, 3 and 4.
    const databuild::AtlasCensus census = databuild::TakeAtlasCensus(stations);
    EXPECT_EQ(census.sprites, 6);
    EXPECT_EQ(census.withLook, 3);
    EXPECT_EQ(census.numbered, (std::vector<int>{0, 3, 4}));
}

TEST(AtlasManifest, RefusesWhatCannotBeLaid) {
    // Each text goes wrong on its last line, after lines that are accepted. The sprite at x 10, 8
    // wide, ends at 18 in a texture of 16; the one-column grid puts its third cell at y 16, just
    // below the texture.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"texture 16 16\n", "line 1: no station yet"},
        {"station 00 1 0 a\nsprite 0 0 4 4\n", "line 2: no texture yet"},
        {"station 00 1 0 a\ntexture 24 16\n", "line 2: texture <width> <height>, powers of two up to 4096"},
        {"station 00 1 0 a\ntexture 16 16\nsprite 10 0 8 8\n", "line 3: rectangle 0 lies outside its texture"},
        {"station 00 1 0 a\ntexture 16 16\ngrid 3 0 0 8 8 8 8 1\n", "line 3: rectangle 2 lies outside its texture"},
        {"station 00 1 0 a\ntexture 16 16\nsprite 0 0 4 4\nstation 15 2 5 b\n", "line 4: the first id should be 1"},
        {"station 00 1 0 a\ntexture 4 4\nframe 1\n", "line 3: unknown line 'frame'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<AtlasStation> stations;
        std::string error;
        EXPECT_FALSE(databuild::ReadAtlasManifest(c.text, &stations, &error));
        EXPECT_EQ(error, c.reason);
        // Stations read before the bad line must not reach the caller, so a refused manifest
        // yields none at all.
        EXPECT_TRUE(stations.empty());
    }
}

TEST(GlyphRaster, SmallDigitsFromTheFontsOwnBitmaps) {
    const std::string font = databuild::FindCjkFont();
    // The font comes from the machine, so its absence skips the test instead of failing it.
    if (font.empty()) GTEST_SKIP() << "no CJK font installed";
    databuild::GlyphRasteriser raster;
    std::string error;
    ASSERT_TRUE(raster.Open(font, &error)) << error;
    for (const std::uint32_t cell : {16u, 32u}) {
        SCOPED_TRACE(cell);
        databuild::Coverage c;
        ASSERT_TRUE(raster.Render('8', cell, false, &c));
        ASSERT_EQ(c.alpha.size(), std::size_t{cell} * cell);
        // A blank picture would also have the right size, so at least three pixels must be half
        // covered or more.
        EXPECT_GT(std::count_if(c.alpha.begin(), c.alpha.end(), [](std::uint8_t a) { return a >= 128; }), 2);
    }
}

}  // namespace
