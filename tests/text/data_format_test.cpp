// Formats that come from the data fill in only what they are given.
#include "text/data_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FormatDataText, OnlyTheExpectedConversions) {
    struct Case {
        const char* format;
        const char* expected;
    };
    char out[64];
    const Case cases[] = {
        {"%s has %d", "Lu has 12"},
        {"%d%%", "%d%"},             // the %d does not match the text that comes first
        {"%s %d %s %n %x %p", "Lu 12 %s %n %x %p"},  // extra conversions are printed literally
        {"100%% %s", "100% Lu"},
        {"%5d %s", "%5d Lu"},        // a width is not a plain %d
        {"tail %", "tail %"},
    };
    for (const Case& c : cases) {
        FormatDataText(out, sizeof out, c.format, {"Lu", 12});
        EXPECT_STREQ(out, c.expected) << c.format;
    }
}

TEST(FormatDataText, CutsBetweenCharacters) {
    char out[6];
    EXPECT_EQ(FormatDataText(out, sizeof out, "ab%s", {"\xA4\x40\xA4\x41"}), 4u);
    EXPECT_STREQ(out, "ab\xA4\x40");
    EXPECT_EQ(FormatDataText(out, sizeof out, nullptr, {}), 0u);
    EXPECT_STREQ(out, "");
}

}  // namespace
