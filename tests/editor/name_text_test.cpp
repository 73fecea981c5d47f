// The checks on typed names and biographies.
#include <gtest/gtest.h>

#include <string>

#include "editor/name_text.h"

namespace zorel::test {
namespace {

// Runs CheckNameText over a table of byte strings, each with one verdict shared by the three name
// kinds (kind0) and one for kNameTextFree (kind5). The other tests call the two underlying checks
// directly to show where they differ, and probe the length limit.
struct SNameTextCase {
    const char* label;
    std::string text;
    bool kind0;
    bool kind5;
};

TEST(NameTextTest, EachKindAcceptsItsCharacters) {
    const SNameTextCase cases[] = {
        {"plain letters", "ABC", false, true},
        {"a space", "A B", false, false},
        {"two double-byte characters", "\xA4\x40\xB1\x69", true, true},
        {"empty", "", true, true},
        {"a lone lead byte at the end", "\xA4\x40\xB1", false, false},
        {"a lead byte with a control byte as trail", "\xA4\x0A", false, false},
        {"a byte 0x80-0xA0", "\x85", false, false},
        {"a control byte", "A\tB", false, false},
    };
    for (const SNameTextCase& c : cases) {
        EXPECT_EQ(CheckNameText(kNameTextFamily, c.text.c_str()), c.kind0) << c.label;
        EXPECT_EQ(CheckNameText(kNameTextGiven, c.text.c_str()), c.kind0) << c.label;
        EXPECT_EQ(CheckNameText(kNameTextStyle, c.text.c_str()), c.kind0) << c.label;
        EXPECT_EQ(CheckNameText(kNameTextFree, c.text.c_str()), c.kind5) << c.label;
    }
    // Kind 3 refuses even the plain letters that kNameTextFree accepts, and a null text gives
    // false.
    EXPECT_FALSE(CheckNameText(3, "ABC"));
    EXPECT_FALSE(CheckNameText(kNameTextFree, nullptr));
}

TEST(NameTextTest, TheCharsetWalkAloneTakesASpace) {
    EXPECT_TRUE(IsNameTextCharset("A B"));
    EXPECT_FALSE(IsPrintableNameText("A B"));
    // A lead byte needs a trail byte after it, so one alone fails.
    EXPECT_FALSE(IsNameTextCharset("\xA4"));
}

TEST(NameTextTest, OnlyTheFirstThousandBytesAreTested) {
    std::string text(1000, 'a');
    // The space is byte 1001: CheckNameText no longer sees it, while IsPrintableNameText still
    // does and refuses it.
    text += ' ';
    EXPECT_TRUE(CheckNameText(kNameTextFree, text.c_str()));
    EXPECT_FALSE(IsPrintableNameText(text.c_str()));
}

}  // namespace
}  // namespace zorel::test
