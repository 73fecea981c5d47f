// The hero-story chart's layout as the writer makes it and the chart reads it: cells, links, the
// checks on a damaged pack and the parts pack's textures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/archive_pack.h"
#include "setup/hero_chart_data.h"
#include "setup/hero_chart_sprites.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/hero_chart_entries.h"
#include "tools/databuild/xls_writer.h"

namespace {

// Adopts a copy of the bytes (the pack never owns them).
struct HeldPack {
    explicit HeldPack(std::string image) : bytes(std::move(image)) {}
    // Attach is tried only when the pack has accepted the bytes, so false can come from either
    // step.
    bool Attach(CHeroChartData& chart) { return pack.Adopt(bytes.data(), bytes.size(), nullptr, false) && chart.Attach(pack); }
    // Declared before the pack so that it is destroyed after it: the pack points into these bytes
    // for as long as it lives. Copying a HeldPack would leave the copy's pack pointing at the
    // first one's bytes.
    std::string bytes;
    CArchivePack pack;
};

std::string Chart(const std::vector<databuild::HeroChartCard>& cards) {
    std::string image;
    std::string error;
    // EXPECT is used because ASSERT cannot return from a function with a result; after a failure
    // the test goes on with whatever the image holds.
    EXPECT_TRUE(databuild::HeroChartImage(cards, &image, &error)) << error;
    return image;
}

void PutWord(std::string& image, std::size_t at, std::uint32_t value) {
    // Writes the lowest byte first, so 0x1234 becomes 34 12 00 00. The image must already reach at
    // least four bytes past the position.
    for (int i = 0; i < 4; ++i) image[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
}

TEST(HeroChartData, CellsNameTheirScenarioAndLinksAndEverythingElseIsNone) {
    // A card lists row, column, scenario and two links. The writer accepts 100, 120 and -5, so it
    // is the reader that has to turn them into none.
    HeldPack held(Chart({{1, 0, 50, 51, 58}, {0, 1, 60, -1, -1}, {2, 33, 95, 120, -5}, {1, 1, 100, 51, 51}}));
    CHeroChartData chart;
    ASSERT_TRUE(held.Attach(chart));
    struct Case {
        int row, column, scenario, first, second;
    } cases[] = {
        {1, 0, 50, 51, 58}, {0, 1, 60, -1, -1}, {2, 33, 95, -1, -1},  // links outside 0..99 are none
        {1, 1, -1, 51, 51},                                             // a scenario of 100 is none
        {0, 0, -1, -1, -1}, {3, 0, -1, -1, -1}, {0, 34, -1, -1, -1}, {-1, 0, -1, -1, -1},
    };
    // The last four cases are an unused cell inside the grid, then a row of 3, a column of 34 and
    // a row of -1, all outside its 3 by 34 cells.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        EXPECT_EQ(chart.ChartCellScenario(c.row, c.column), c.scenario);
        EXPECT_EQ(chart.ChartCellLink(c.row, c.column, 0), c.first);
        EXPECT_EQ(chart.ChartCellLink(c.row, c.column, 1), c.second);
    }
    // A cell has links 0 and 1 only; asking for a third gives none.
    EXPECT_EQ(chart.ChartCellLink(1, 0, 2), -1);
}

TEST(HeroChartData, ACellThatIsNotARowOfTheEntryTableIsEmpty) {
    // The grid written by hand: cell (0, 0) names row 0, cell (0, 1) row 5 of a table of one row.
    databuild::XlsWriter grid(std::vector<std::uint8_t>(kHeroChartColumns, databuild::kXlsColumnSigned8));
    for (int r = 0; r < kHeroChartRows; ++r) {
        const std::size_t row = grid.AddRow();
        // Empty cells need -1, because 0 would name the first row of the entry table.
        for (int c = 0; c < kHeroChartColumns; ++c) ASSERT_TRUE(grid.SetInt(row, static_cast<std::size_t>(c), -1));
    }
    ASSERT_TRUE(grid.SetInt(0, 0, 0));
    ASSERT_TRUE(grid.SetInt(0, 1, 5));
    // A negative number other than -1 must read as empty too.
    ASSERT_TRUE(grid.SetInt(0, 2, -7));
    databuild::XlsWriter entries({databuild::kXlsColumnSigned8, databuild::kXlsColumnSigned8, databuild::kXlsColumnSigned8});
    ASSERT_TRUE(entries.SetInt(entries.AddRow(), 0, 52));
    std::string g;
    std::string e;
    ASSERT_TRUE(grid.Build(&g));
    ASSERT_TRUE(entries.Build(&e));
    // The order matters: the chart takes the grid from item 0 and the entries from item 1.
    HeldPack held(databuild::PackImage({g, e}));
    CHeroChartData chart;
    ASSERT_TRUE(held.Attach(chart));
    EXPECT_EQ(chart.ChartCellScenario(0, 0), 52);
    EXPECT_EQ(chart.ChartCellScenario(0, 1), -1);
    // The row number itself is refused, not only the scenario looked up through it, so callers
    // never see the 5.
    EXPECT_EQ(chart.CellEntryRow(0, 1), -1);
    EXPECT_EQ(chart.CellEntryRow(0, 2), -1);
}

TEST(HeroChartData, ADamagedPackIsRefused) {
    const std::string good = Chart({{1, 0, 50, 51, -1}});
    struct Case {
        const char* what;
        std::string image;
    };
    std::string pastEnd = good;
    // Valid positions run from 0 to the size less one, so an offset equal to the size is the first
    // one past the end.
    PutWord(pastEnd, 12, static_cast<std::uint32_t>(good.size()));  // item 1's offset
    std::string tooLong = good;
    // Item 0 starts after the header, so a size equal to the whole image must run over its end.
    PutWord(tooLong, 8, static_cast<std::uint32_t>(good.size()));  // item 0's size
    std::string oneItem = good;
    // The first word is the item count; with 1 there is a grid but no entry table.
    PutWord(oneItem, 0, 1);
    // Each image carries a single kind of damage. The fourth is a well-formed pack whose items are
    // plain words, so only the table check can refuse it.
    const Case cases[] = {
        {"an offset past the end", pastEnd},
        {"a size past the end", tooLong},
        {"a single item", oneItem},
        {"a table that is not one", databuild::PackImage({"grid", "entries"})},
        {"cut short", good.substr(0, good.size() - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeldPack held(c.image);
        CHeroChartData chart;
        EXPECT_FALSE(held.Attach(chart));
        EXPECT_FALSE(chart.IsReady());
        // Cell (1, 0) names scenario 50 in the good image, so -1 shows that a refused chart keeps
        // nothing half read.
        EXPECT_EQ(chart.ChartCellScenario(1, 0), -1);
    }
}

TEST(HeroChartData, TheWriterRefusesWhatTheGridCannotHold) {
    // The refused lists are a row of 3, a column of 34, two cards in one cell, and scenario 200,
    // which is above the 127 a signed byte can hold.
    std::string image;
    for (const std::vector<databuild::HeroChartCard>& cards :
         {std::vector<databuild::HeroChartCard>{{3, 0, 50, -1, -1}}, {{0, 34, 50, -1, -1}},
          {{0, 0, 50, -1, -1}, {0, 0, 51, -1, -1}}, {{0, 0, 200, -1, -1}}}) {
        EXPECT_FALSE(databuild::HeroChartImage(cards, &image, nullptr));
    }
    std::vector<databuild::HeroChartCard> cards;
    std::string error;
    // Comment lines and blank lines are skipped, leaving one card.
    EXPECT_TRUE(databuild::ParseHeroChartSource("# chart\ncard 1 2 50 51 -1\n\n", &cards, &error)) << error;
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].column, 2);
    // The second link must be written out, as -1 when there is none: four numbers are refused.
    EXPECT_FALSE(databuild::ParseHeroChartSource("card 1 2 50 51\n", &cards, &error));
}

TEST(HeroChartData, ThePartsPackHoldsThirtyTexturesOfTheSpriteTablesSizes) {
    const std::string parts = databuild::HeroChartPartsImage();
    // The count lies in bytes 16 to 19, so the image needs 20 bytes before it can be read.
    ASSERT_GE(parts.size(), 20u);
    std::uint32_t count = 0;
    std::memcpy(&count, parts.data() + 16, 4);  // the header's texture count
    EXPECT_EQ(count, static_cast<std::uint32_t>(kHeroChartPartsTextures));
}

}  // namespace
