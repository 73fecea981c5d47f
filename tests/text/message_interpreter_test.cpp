// The message interpreter: text, block tokens, selects, expressions, calls and jumps, the
// output limit, and sets and programs that would read outside their bytes.
#include <string>
#include <vector>

#include "app/shared_services.h"
#include "tests/text/message_fixture.h"

namespace {

using zorel::test::MessageFixture;

class MessageInterpreterTest : public MessageFixture {};

TEST_F(MessageInterpreterTest, ProgramsAndTheirTexts) {
    struct Case {
        const char* program;
        const char* text;
    };
    const Case cases[] = {
        {"{end}tail", ""},
        {"a{byte 00}b", "ab"},                                    // NUL is skipped, not the end
        {"a{byte 01 58}b{byte 07}c", "abc"},                      // unknown letters and bytes
        {"{if 0}x{if 1}y{end}z{end}w", "w"},                      // the skip passes the nested IF
        {"{if 1}x{end}w", "x"},
        {"{if 1}{if 0}x{end}y{end}w", "y"},
        {"{select 3: 7}a{end}b{end}c", "c"},                        // value clamped to the last
        {"{select 3: 0}a{end}b{end}c", "a"},
        {"{select 3: 1}a{end}b{end}c", "b"},
        {"{select 1 + 1}a{end}b{end}c", "c"},                       // no count: no clamp
        {"{if 0}{select 3: 0}a{end}b{end}c{end}d", "d"},            // a skipped select with its alternatives
        {"{7 / 0}", "7"},
        {"{7 % 0}", "7"},
        {"{7 + 5}", "12"},
        {"{9 - 2 * 3}", "21"},                                     // left to right
        {"{if 0 - 1 < 0}neg{end}pos", "neg"},                      // signed comparison
        {"{if 3 >= 3 && 2 <= 1}a{end}b", "b"},
        {"{if 0 || 2 != 1}a{end}b", "a"},
        {"\\eCJx", "\033CJx"},
        {"\\eAx", "x"},                                            // ESC A does not pass
        {"\\eHx\\eR", "x"},
        {"\\eV!", "\033V!"},
        {"a\\nb", "a\nb"},
        {"{if 0}a{begin}b{end}c", "c"},
        {"\xE9\x9D\x92\xE5\xB5\x90", "\xAB\x43\xB4\x50"},          // text in code page 950
    };
    for (const Case& c : cases) {
        LoadMessages({{0, c.program}});
        EXPECT_EQ(Text(0), c.text) << c.program;
        ReleaseMessageSet();
    }
}

TEST_F(MessageInterpreterTest, CallsJumpsAndPages) {
    LoadMessages({{0, "{call 1}b{call 10002}d"}, {1, "a"}, {10002, "c"}, {10000, "p1"}, {2, "{jump 1}x"}, {3, "e"}});
    EXPECT_EQ(Text(0), "abcd");
    EXPECT_EQ(Text(10000), "p1");
    EXPECT_EQ(Text(3), "e") << "a page-0 message after a page-1 one reads page 0";
    EXPECT_EQ(Text(2), "a");
    EXPECT_EQ(Text(4), "") << "beyond the page's messages";
    EXPECT_EQ(Text(20000), "") << "a page the set does not have";

    // The same ids as the set knows them; an id between two named ones holds an empty message.
    const CMessageManager& m = GetMessageManager();
    for (std::uint32_t id : {0u, 3u, 10000u, 10001u, 10002u}) EXPECT_TRUE(m.HasMessage(id)) << id;
    for (std::uint32_t id : {4u, 10003u, 20000u, 0xFFFFFFFFu}) EXPECT_FALSE(m.HasMessage(id)) << id;
    EXPECT_EQ(Text(10001), "");
    ReleaseMessageSet();
    EXPECT_FALSE(GetMessageManager().HasMessage(0)) << "no set";
}

TEST_F(MessageInterpreterTest, TheResultOfEachMessage) {
    LoadMessages({{0, "{result 5}"}, {1, "text"}, {2, "{result 2 * 4}more"}});
    CMessageManager& m = GetMessageManager();
    EXPECT_EQ(m.GetValue(0), 5);
    EXPECT_EQ(m.GetValue(1), 0) << "a message that sets no result does not give the last one";
    EXPECT_EQ(m.GetValue(2), 8);
    EXPECT_EQ(m.GetValue(9), 0);
}

TEST_F(MessageInterpreterTest, TextsAreCutAt2045Bytes) {
    LoadMessages({{0, std::string(3000, 'a')}});
    EXPECT_EQ(Text(0), std::string(2045, 'a'));
    // Double-byte characters are never split by the cut.
    std::string big5 = "aa";
    for (int i = 0; i < 1100; ++i) big5 += "\xE9\x9D\x92";
    LoadMessages({{0, big5}});
    const std::string cut = Text(0);
    ASSERT_EQ(cut.size(), 2044u);
    EXPECT_EQ(cut.substr(2042), "\xAB\x43");
}

TEST_F(MessageInterpreterTest, RunawayCallsAndJumpsEnd) {
    LoadMessages({{0, "x{call 0}"}, {1, "y{jump 1}"}});
    // The return stack holds the end marker and 63 open calls; deeper calls are refused.
    EXPECT_EQ(Text(0), std::string(64, 'x'));
    EXPECT_EQ(Text(1), std::string(1001, 'y')) << "1000 jumps, then the text goes on to its end";
}

TEST_F(MessageInterpreterTest, DeeplyNestedFunctionsEndTheText) {
    std::string nested = "{if ";
    for (int i = 0; i < 5000; ++i) nested += "fn.<(";
    nested += "1";
    for (int i = 0; i < 5000; ++i) nested += ")";
    nested += "}a{end}b";
    LoadMessages({{0, "x" + nested}, {1, "{if fn.<(fn.<(1))}a{end}b"}});
    EXPECT_EQ(Text(0), "x");
    EXPECT_EQ(Text(1), "a");
}

TEST_F(MessageInterpreterTest, ShortCircuitSkipsTheRandomDraw) {
    LoadMessages({{0, "{if 0 && fn.2(100)}a{end}b"}, {1, "{if 1 || fn.3(50)}a{end}b"}, {2, "{fn.3(1)}"}});
    SetRandomSeed(1234);
    EXPECT_EQ(Text(0), "b");
    EXPECT_EQ(Text(1), "a");
    EXPECT_EQ(GetRandomSeed(), 1234u);
    (void)Text(2);
    EXPECT_EQ(GetRandomSeed(), 1234u) << "a draw below 2 takes no number";
}

// Sets whose programs and indexes point outside their bytes end the text instead of reading on.
TEST_F(MessageInterpreterTest, ProgramsThatRunOffTheirPage) {
    struct Case {
        std::string program;
        std::string text;
    };
    const Case cases[] = {
        {"abc", "abc"},                                  // no END at all
        {std::string("ab\xA4", 3), "ab"},                // a lead byte at the end of the page
        {std::string("ab\xA4\x00zz", 6), "ab"},          // a lead byte before NUL ends the text
        {"ab\x05", "ab"},                                // half a token
        {"ab\x05\x05", "ab"},
        {"ab\x05\x05\x02", "ab"},                        // not a token
        {"ab\x01" "C\x01", "ab"},                        // a call whose id is cut off
        {"ab\x1B" "C", "ab"},                            // markup whose argument is cut off
        {"ab\x02", "ab"},                                // an insertion without its operand
        {"ab\x05\x05\x04\x02\x32", "ab"},                // IF whose condition runs off
        {"ab\x01" "S%3\x02\x32", "ab"},                  // a select whose alternatives run off
    };
    for (const Case& c : cases) {
        LoadPrograms({{0, c.program}});
        EXPECT_EQ(Text(0), c.text);
        ReleaseMessageSet();
    }
}

// The set as bytes: a pack of pages, each page a count and the message starts.
std::string U32(std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

std::string OnePageSet(const std::string& page) { return U32(1) + U32(12) + U32(static_cast<std::uint32_t>(page.size())) + page; }

TEST_F(MessageInterpreterTest, DamagedSetsAreRefusedOrEndTheirTexts) {
    const std::string good = OnePageSet(U32(1) + U32(8) + "ok\x05\x05\x05");
    struct Case {
        const char* what;
        std::string image;
        bool binds;
        std::string text;  // of message 0 when it binds
    };
    const Case cases[] = {
        {"good", good, true, "ok"},
        {"empty", "", false, ""},
        {"count cut off", U32(1).substr(0, 3), false, ""},
        {"no pages", U32(0), false, ""},
        {"index cut off", U32(2) + U32(12), false, ""},
        {"page beyond the set", U32(1) + U32(12) + U32(100) + "abcd", false, ""},
        {"page offset beyond the set", U32(1) + U32(400) + U32(4) + "abcd", false, ""},
        {"page too short for its count", OnePageSet("\x01\x00"), false, ""},
        {"message index beyond the page", OnePageSet(U32(3) + U32(16)), false, ""},
        {"start beyond the page", OnePageSet(U32(1) + U32(500) + "ok"), true, ""},
        {"start at the page's end", OnePageSet(U32(1) + U32(10) + "ok"), true, ""},
        {"start inside the index", OnePageSet(U32(1) + U32(0) + "ok"), true, "ok"},  // its bytes read as codes
        {"a truncated good set", good.substr(0, good.size() - 4), false, ""},
    };
    for (const Case& c : cases) {
        const bool bound = AttachMessageSet(c.image.data(), c.image.size());
        EXPECT_EQ(bound, c.binds) << c.what;
        if (bound) {
            EXPECT_EQ(Text(0), c.text) << c.what;
            EXPECT_EQ(Text(1), "") << c.what;
        }
        ReleaseMessageSet();
    }
}

// Every cut of a real set and a run of damaged copies: each either is refused or runs every
// message inside its bytes (the sanitizer build checks the reads).
TEST_F(MessageInterpreterTest, FuzzedSetsStayInsideTheirBytes) {
    std::map<std::uint32_t, std::string> programs;
    const char* sources[] = {"a{call 1}b", "{if i0 > 2}x{end}{select 2: i1}p{end}q", "\\eCJ{o0.3}{jump 10001}",
                             "{result 3}", "{set i2 5}{i2.2}"};
    for (std::uint32_t i = 0; i < 5; ++i) {
        ASSERT_TRUE(databuild::CompileMessageProgram(sources[i], &programs[i], nullptr));
        ASSERT_TRUE(databuild::CompileMessageProgram(sources[4 - i], &programs[10000 + i], nullptr));
    }
    std::string image;
    ASSERT_TRUE(databuild::MessageSetImage(programs, &image));
    auto runAll = [this] {
        for (std::uint32_t id : {0u, 1u, 2u, 3u, 4u, 5u, 10000u, 10001u, 10004u, 10005u, 20000u}) (void)Text(id);
    };
    for (std::size_t cut = 0; cut < image.size(); ++cut) {
        if (AttachMessageSet(image.data(), cut)) runAll();
        ReleaseMessageSet();
    }
    std::uint32_t seed = 99;
    for (int round = 0; round < 300; ++round) {
        std::string damaged = image;
        for (int flips = 0; flips < 4; ++flips) {
            seed = seed * 1103515245u + 12345u;
            const std::size_t at = (seed >> 8) % damaged.size();
            seed = seed * 1103515245u + 12345u;
            damaged[at] = static_cast<char>(seed >> 16);
        }
        if (AttachMessageSet(damaged.data(), damaged.size())) runAll();
        ReleaseMessageSet();
    }
}

}  // namespace
