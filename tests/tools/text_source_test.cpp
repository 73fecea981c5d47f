// The text sources of the demo data: the parser the data builder reads them with, and the demo's
// own tables as the builder reads them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/demo_folder.h"
#include "tools/databuild/text_writer.h"

namespace zorel::test {
namespace {

TEST(TextSourceTest, EachLineGivesOneRowAndARowIsGivenOnce) {
    struct SCase {
        const char* name;
        const char* source;
        bool parses;
        const char* why;
    };
    const SCase cases[] = {
        {"rows and comments", "# a comment\n3 three\n\n1 one\n", true, ""},
        {"a row with no text", "2\n", true, ""},
        {"a row given twice", "5 five\n6 six\n5 again\n", false, "line 3: row 5 is given twice"},
        {"a row given twice, the second empty", "5 five\n5\n", false, "line 2: row 5 is given twice"},
        {"no row number", "five\n", false, "line 1: five"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> texts;
        std::string why;
        EXPECT_EQ(databuild::ParseTextSource(c.source, &texts, &why), c.parses);
        EXPECT_EQ(why, c.why);
    }
    std::vector<std::string> texts;
    std::string why;
    ASSERT_TRUE(databuild::ParseTextSource("3 three\n1 one\n", &texts, &why));
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1], "one");
    EXPECT_EQ(texts[2], "");
    EXPECT_EQ(texts[3], "three");
}

// The demo's tables: each parses, and the texts its screens show in one place say what that place
// asks (the sign before a negative number, column headers that are words and not formats).
TEST(TextSourceTest, TheDemoTablesParseAndTheirSignsAndHeadersAreWords) {
    const auto table = [](const char* file, std::vector<std::string>* texts) {
        std::ifstream in(DemoFolder() + "/texts/" + file, std::ios::binary);
        std::stringstream source;
        source << in.rdbuf();
        std::string why;
        EXPECT_TRUE(in && databuild::ParseTextSource(source.str(), texts, &why)) << file << ": " << why;
    };
    std::vector<std::string> game;
    std::vector<std::string> system;
    std::vector<std::string> map;
    table("game.txt", &game);
    table("system.txt", &system);
    table("map_screen.txt", &map);
    ASSERT_GT(system.size(), 1207u);
    const auto text = [&system](std::size_t row) { return system[row]; };
    EXPECT_EQ(text(954), "＋");
    EXPECT_EQ(text(955), "－") << "the sign before a negative number";
    for (const std::size_t header : {919u, 920u, 958u}) {
        EXPECT_FALSE(text(header).empty()) << header;
        EXPECT_EQ(text(header).find('%'), std::string::npos) << header << " is a header and a suffix, not a format";
    }
    EXPECT_NE(text(1207), text(793)) << "the music list's first tab and the lists' first tab";
    // The post names the move order's question names (game texts 15637 + post).
    ASSERT_GT(game.size(), 15656u);
    for (std::size_t post = 0; post < 20; ++post) EXPECT_FALSE(game[15637 + post].empty()) << "post " << post;
}

}  // namespace
}  // namespace zorel::test
