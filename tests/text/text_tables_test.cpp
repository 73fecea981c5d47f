// The three text tables: binding an entry image, the row ranges of the getters, and entries of
// the wrong shape, which leave nothing behind.
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/text_writer.h"

namespace {

constexpr std::size_t kHeapRegion = 4 << 20;

std::vector<std::string> Numbered(const char* prefix, int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) texts.push_back(prefix + std::to_string(i));
    return texts;
}

class TextTablesTest : public ::testing::Test {
protected:
    // The free bytes are noted after Init, so that whatever the heap takes for itself is not
    // counted as kept by the tables.
    void SetUp() override {
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        startFree_ = GetGameHeap().FreeBytes();
    }
    // The order matters: the tables go back to the heap before its free bytes are compared, and
    // the heap lets go of the region before the region is freed. The release also runs in cases
    // that loaded nothing or have already released, so it must bear being repeated.
    void TearDown() override {
        ReleaseTextTables();
        EXPECT_EQ(GetGameHeap().FreeBytes(), startFree_) << "the tables kept game-heap memory";
        GetGameHeap().Detach();
        std::free(region_);
    }
    std::string Container(int gameRows, int systemRows, int mapRows) {
        std::string image;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does
        // not compile in a function that returns a string.
        EXPECT_TRUE(databuild::TextContainerImage(Numbered("g", gameRows), Numbered("s", systemRows),
                                                  Numbered("m", mapRows), &image));
        return image;
    }

    void* region_ = nullptr;
    std::size_t startFree_ = 0;
};

TEST_F(TextTablesTest, GettersGiveTheEmptyTextBeforeLoading) {
    EXPECT_FALSE(AreTextTablesLoaded());
    EXPECT_STREQ(GetSystemText(0), "");
    EXPECT_STREQ(GetGameText(0), "");
    // The pointer itself is compared here: an unloaded table gives the shared empty text, not
    // merely some empty string.
    EXPECT_EQ(GetMapScreenText(0), EmptyText());
}

TEST_F(TextTablesTest, RowsWithinEachGettersRange) {
    // The five extra rows put real texts behind each limit. Game row 19810 exists in this image as
    // "g19810", so the empty result comes from the getter's own range and not from the end of the
    // table.
    const std::string image = Container(kGameTextCount + 5, kSystemTextCount + 5, kMapScreenTextCount + 5);
    ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
    struct Case {
        const char* (*get)(int);
        int n;
        const char* text;
    };
    // Each range is tried on both sides of its edge. The limited getter reads the system table
    // through a window, rows 500 to 2499, and is empty below it as well as above.
    const Case cases[] = {
        {GetGameText, 0, "g0"},          {GetGameText, 19809, "g19809"}, {GetGameText, 19810, ""},
        {GetGameText, -1, ""},           {GetSystemText, 2999, "s2999"}, {GetSystemText, 3000, ""},
        {GetMapScreenText, 499, "m499"}, {GetMapScreenText, 500, ""},    {GetLimitedSystemText, 499, ""},
        {GetLimitedSystemText, 500, "s500"}, {GetLimitedSystemText, 2499, "s2499"},
        {GetLimitedSystemText, 2500, ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.get(c.n), c.text) << "row " << c.n;
    EXPECT_STREQ(GetSystemTextStd(587), "s587");
}

TEST_F(TextTablesTest, RowsBeyondAShortTableAreEmpty) {
    const std::string image = Container(10, 10, 10);
    ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
    EXPECT_STREQ(GetGameText(9), "g9");
    EXPECT_STREQ(GetGameText(10), "");
    // Row 5309 is within the getter's range but far beyond the ten rows loaded, so the table's
    // real length has to be checked besides the fixed limit.
    EXPECT_STREQ(GetGameText(5309), "");
}

TEST_F(TextTablesTest, ReleaseEmptiesTheTables) {
    const std::string image = Container(3, 3, 3);
    ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
    EXPECT_TRUE(AreTextTablesLoaded());
    ReleaseTextTables();
    EXPECT_FALSE(AreTextTablesLoaded());
    EXPECT_STREQ(GetGameText(1), "");
}

TEST_F(TextTablesTest, EntriesOfTheWrongShapeAreRefused) {
    const std::string inner2 = databuild::PackImage({"a", "b"});
    // A good entry is one outer item that holds three inner items, each a packed table. The first
    // three images each break one of these conditions, and the third has the right counts, so it
    // is refused only when its items are opened as tables.
    const std::string bad[] = {
        databuild::PackImage({databuild::PackImage({"x", "y", "z"}), "second"}),  // two outer items
        databuild::PackImage({inner2}),                                          // two inner items
        databuild::PackImage({databuild::PackImage({"x", "y", "z"})}),           // items are not tables
        std::string("\x01\x00\x00\x00", 4),                                      // index cut off
    };
    for (const std::string& image : bad) {
        EXPECT_FALSE(AttachTextTables(image.data(), image.size()));
        EXPECT_FALSE(AreTextTablesLoaded());
        // Checked after each image, so that memory kept by a half-finished attach is pinned to the
        // image that caused it; the check in TearDown would show only the sum.
        EXPECT_EQ(GetGameHeap().FreeBytes(), startFree_);
    }
}

}  // namespace
