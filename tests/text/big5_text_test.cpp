// Cutting texts at character boundaries.
#include "text/big5_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(CopyBig5Text, CutsOnlyBetweenCharacters) {
    struct Case {
        std::string src;
        std::size_t maxBytes;
        std::string expected;
    };
    const Case cases[] = {
        {"abcdef", 3, "abc"},
        {"\xA4\x40\xA4\x41", 3, "\xA4\x40"},   // the second character does not fit whole
        {"\xA4\x40\xA4\x41", 4, "\xA4\x40\xA4\x41"},
        {"a\xA4\x40", 2, "a"},
        {std::string("\xA4", 1), 5, ""},       // a lone lead byte before the terminator
        {"", 5, ""},
    };
    for (const Case& c : cases) {
        char dst[16];
        std::memset(dst, 'x', sizeof dst);
        const std::size_t n = CopyBig5Text(dst, sizeof dst, c.src.c_str(), c.maxBytes);
        EXPECT_EQ(std::string(dst), c.expected) << c.src;
        EXPECT_EQ(n, c.expected.size());
    }
}

TEST(CopyBig5Text, KeepsToTheDestination) {
    char dst[4];
    EXPECT_EQ(CopyBig5Text(dst, sizeof dst, "\xA4\x40\xA4\x41", 100), 2u);
    EXPECT_STREQ(dst, "\xA4\x40");
    EXPECT_EQ(CopyBig5Text(dst, sizeof dst, nullptr, 3), 0u);
    EXPECT_STREQ(dst, "");
}

TEST(TerminateBig5Field, FieldsWithoutTerminator) {
    char full[5] = {'a', 'b', 'c', 'd', 'e'};
    EXPECT_EQ(TerminateBig5Field(full, sizeof full), 4u);
    EXPECT_STREQ(full, "abcd");
    char cut[5] = {'a', 'b', 'c', '\xA4', '\x40'};
    EXPECT_EQ(TerminateBig5Field(cut, sizeof cut), 3u);
    EXPECT_STREQ(cut, "abc");
    char shortField[5] = {'a', '\0', 'z', 'z', 'z'};
    EXPECT_EQ(TerminateBig5Field(shortField, sizeof shortField), 1u);
    EXPECT_STREQ(shortField, "a");
}

TEST(GetWholeCharacterBytes, StopsBeforeAHalfCharacter) {
    struct Case {
        const char* text;
        std::size_t limit;
        std::size_t want;
    } cases[] = {
        {"ab\xA4\x40", 10, 4},  // ASCII then one character
        {"ab\xA4\x40", 3, 2},   // the character does not fit whole
        {"ab\xA4", 10, 2},       // a lone lead byte ends the text
        {"\x1B" "C1\xA4\x40x", 5, 5},
        {"\x80\xFB", 10, 2},    // bytes outside the lead range stand alone
        {"", 10, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GetWholeCharacterBytes(c.text, c.limit), c.want) << c.text;
    EXPECT_EQ(GetWholeCharacterBytes(nullptr, 10), 0u);
}

}  // namespace
