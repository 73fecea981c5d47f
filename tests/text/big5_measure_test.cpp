// Widths, digit texts and lines of Big5 texts with markup.
#include <string>

#include "tests/text/text_fixture.h"
#include "text/big5_text.h"

namespace {

TEST(MeasureTextColumns, CountsHalfWidthColumns) {
    struct Case {
        std::string text;
        int columns;
    };
    const Case cases[] = {
        {"AB", 2},
        {"\xA4\x40\xA4\x41", 4},
        {"\033CJA\033R", 1},
        {"\033EK\xA4\x40", 2},       // the K is an argument, not a column
        {"\033Z\xA4\x40", 2},        // a code without an argument takes two bytes
        {"a\tb\n", 2},               // other bytes take no room
        {std::string("a\xA4", 2), 1},  // a lone lead byte ends the text
        {std::string("\033", 1), 0},
        {std::string("\033C", 2), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MeasureTextColumns(c.text.c_str()), c.columns) << c.text;
    EXPECT_EQ(MeasureTextColumns(nullptr), 0);
    EXPECT_EQ(GetTextLength(nullptr), 0);
    EXPECT_EQ(GetTextLength("\xA4\x40z"), 3);
}

TEST(CopyTextLine, LinesOfAText) {
    char line[kTextLineSize];
    CopyTextLine("a\nb", line, 1);
    EXPECT_STREQ(line, "b");
    CopyTextLine("a\nb", line, 2);
    EXPECT_STREQ(line, "");
    CopyTextLine("a\nb", line, 0);
    EXPECT_STREQ(line, "a");
    // A trail byte of 0x0A does not end a line... (0xA4 0x0A is no real character, but is read as one)
    CopyTextLine("\xA4\nx\ny", line, 1);
    EXPECT_STREQ(line, "y");
    CopyTextLine(nullptr, line, 0);
    EXPECT_STREQ(line, "");
}

TEST(CopyTextLine, LongLinesAreCutBetweenCharacters) {
    std::string text = "a";
    for (int i = 0; i < 200; ++i) text += "\xA4\x40";
    char line[kTextLineSize];
    CopyTextLine(text.c_str(), line, 0);
    EXPECT_EQ(std::string(line).size(), 255u);  // 'a' and 127 characters
    EXPECT_EQ(std::string(line).substr(253), "\xA4\x40");
    CopyTextLine(std::string("ab\xA4", 3).c_str(), line, 0);
    EXPECT_STREQ(line, "ab");
}

class FormatDigitTextTest : public zorel::test::TextFixture {};

TEST_F(FormatDigitTextTest, DigitByDigit) {
    std::map<int, std::string> system = {{648, "-"}};
    for (int d = 0; d < 10; ++d) system[1647 + d] = std::string("\xA2") + static_cast<char>(0xAF + d);
    LoadTexts({}, system);
    auto digits = [](const std::string& ds) {
        std::string out;
        for (char c : ds) out += std::string("\xA2") + static_cast<char>(0xAF + (c - '0'));
        return out;
    };
    EXPECT_EQ(std::string(FormatDigitText(0)), digits("0"));
    EXPECT_EQ(std::string(FormatDigitText(1005)), digits("1005"));
    EXPECT_EQ(std::string(FormatDigitText(-7)), "-" + digits("7"));
    EXPECT_EQ(std::string(FormatDigitText(123456789)), digits("23456789"));
    // The lowest number: its magnitude does not overflow, and the buffer keeps whole characters.
    EXPECT_EQ(std::string(FormatDigitText(-2147483647 - 1)), "-" + digits("47483648").substr(0, 18));
}

TEST(FormatDigitText, WithoutTablesNoDigitsAreWritten) { EXPECT_STREQ(FormatDigitText(42), ""); }

}  // namespace
