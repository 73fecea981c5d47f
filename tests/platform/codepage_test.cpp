#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using platform::Cp950ToUtf8;
using platform::IsCp950LeadByte;
using platform::NextCharCp950;
using platform::Utf8ToCp950;

// "三國志 武將 城市 許昌 功": 許 is B3 5C and 功 is A5 5C, both with the trail byte '\\'.
constexpr std::string_view kSampleUtf8 = "三國志 武將 城市 許昌 功";
const std::string kSampleBig5 =
    "\xA4\x54\xB0\xEA\xA7\xD3 \xAA\x5A\xB1\x4E \xAB\xB0\xA5\xAB \xB3\x5C\xA9\xF7 \xA5\x5C";

// A heap copy exactly as long as the bytes, so that AddressSanitizer sees any read past the end.
class ExactBuffer {
public:
    explicit ExactBuffer(std::string_view bytes) : size_(bytes.size()), data_(new char[bytes.size()]) {
        std::memcpy(data_.get(), bytes.data(), bytes.size());
    }
    [[nodiscard]] std::string_view View() const { return {data_.get(), size_}; }
    [[nodiscard]] const char* Begin() const { return data_.get(); }
    [[nodiscard]] const char* End() const { return data_.get() + size_; }

private:
    std::size_t size_;
    std::unique_ptr<char[]> data_;
};

TEST(CodePage, UsesCodePage950OrBig5) {
    const std::string name = platform::Cp950CharsetName();
    EXPECT_TRUE(name == "CP950" || name == "BIG5") << name;
}

TEST(CodePage, TraditionalChineseRoundTrip) {
    std::string big5;
    ASSERT_TRUE(Utf8ToCp950(kSampleUtf8, big5));
    EXPECT_EQ(big5, kSampleBig5);
    std::string utf8;
    ASSERT_TRUE(Cp950ToUtf8(big5, utf8));
    EXPECT_EQ(utf8, kSampleUtf8);
    EXPECT_EQ(Cp950ToUtf8(Utf8ToCp950(kSampleUtf8)), kSampleUtf8);
}

TEST(CodePage, TrailByte5CIsPartOfTheCharacter) {
    // 許 and 功 between path separators: the 0x5C inside them is no separator.
    const std::string big5 = "save\\\xB3\x5C\\\xA5\x5C.dat";
    EXPECT_EQ(Cp950ToUtf8(big5), "save\\許\\功.dat");
    EXPECT_EQ(Utf8ToCp950("save\\許\\功.dat"), big5);
}

TEST(CodePage, EmptyAndNulBytes) {
    std::string out = "junk";
    EXPECT_TRUE(Cp950ToUtf8("", out));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(Utf8ToCp950("", out));
    EXPECT_EQ(out, "");
    const std::string withNul("a\0\xB3\x5C", 4);
    EXPECT_EQ(Cp950ToUtf8(withNul), std::string("a\0許", 5));
    EXPECT_EQ(Utf8ToCp950(std::string("a\0許", 5)), withNul);
}

TEST(CodePage, LongTextConvertsWhole) {
    std::string utf8;
    std::string big5;
    for (int i = 0; i < 500; ++i) {
        utf8 += kSampleUtf8;
        big5 += kSampleBig5;
    }
    std::string out;
    ASSERT_TRUE(Utf8ToCp950(utf8, out));
    EXPECT_EQ(out, big5);
    ASSERT_TRUE(Cp950ToUtf8(big5, out));
    EXPECT_EQ(out, utf8);
}

TEST(CodePage, LoneLeadByteAtTheEndBecomesQuestionMark) {
    const ExactBuffer input("\xB3\x5C" "AB\xB3");  // 許, "AB", then the lead byte of 許 alone
    std::string out;
    EXPECT_FALSE(Cp950ToUtf8(input.View(), out));
    EXPECT_EQ(out, "許AB?");

    const ExactBuffer alone("\xA5");
    EXPECT_EQ(Cp950ToUtf8(alone.View()), "?");
}

TEST(CodePage, InvalidBytesBecomeQuestionMarksAndTheRestConverts) {
    // 0xFF is no character of code page 950.
    const ExactBuffer invalid("\xFF\xB3\x5C\xA9\xF7 ok");
    std::string out;
    EXPECT_FALSE(Cp950ToUtf8(invalid.View(), out));
    EXPECT_EQ(out, "?許昌 ok");

    // A lead byte followed by a byte that cannot be a trail byte: one '?' for the lead byte, and the
    // following byte is read on its own.
    EXPECT_EQ(Cp950ToUtf8("\xB3 \xB3\x5C"), "? 許");
    EXPECT_EQ(Cp950ToUtf8("\xFF\xFF" "A"), "??A");
}

TEST(CodePage, UnconvertibleUtf8BecomesOneQuestionMarkPerCharacter) {
    std::string out;
    EXPECT_FALSE(Utf8ToCp950("許\xF0\x9F\x98\x80昌", out));  // an emoji has no Big5 code
    EXPECT_EQ(out, "\xB3\x5C?\xA9\xF7");
    EXPECT_TRUE(Utf8ToCp950("許昌", out));
}

TEST(CodePage, MalformedUtf8BecomesOneQuestionMarkPerByte) {
    EXPECT_EQ(Utf8ToCp950("a\xC0\x80z"), "a??z");       // overlong NUL
    EXPECT_EQ(Utf8ToCp950("a\xED\xA0\x80z"), "a???z");  // a surrogate
    EXPECT_EQ(Utf8ToCp950("a\x80z"), "a?z");            // a stray continuation byte

    const ExactBuffer cut("\xE8\xA8\xB1\xE6\x98");  // 許, then 昌 cut after two of its three bytes
    std::string out;
    EXPECT_FALSE(Utf8ToCp950(cut.View(), out));
    EXPECT_EQ(out, "\xB3\x5C??");
}

TEST(CodePage, ConvertsOnManyThreadsAtOnce) {
    std::vector<std::thread> threads;
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 200; ++i) {
                if (Utf8ToCp950(kSampleUtf8) != kSampleBig5) ++failures[t];
                if (Cp950ToUtf8(kSampleBig5) != kSampleUtf8) ++failures[t];
                if (Cp950ToUtf8("\xFF" "A\xB3") != "?A?") ++failures[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

TEST(CodePage, LeadByteRange) {
    EXPECT_FALSE(IsCp950LeadByte(0x00));
    EXPECT_FALSE(IsCp950LeadByte(0x5C));
    EXPECT_FALSE(IsCp950LeadByte(0x7F));
    EXPECT_FALSE(IsCp950LeadByte(0x80));
    EXPECT_TRUE(IsCp950LeadByte(0x81));
    EXPECT_TRUE(IsCp950LeadByte(0xA1));
    EXPECT_TRUE(IsCp950LeadByte(0xB3));
    EXPECT_TRUE(IsCp950LeadByte(0xFE));
    EXPECT_FALSE(IsCp950LeadByte(0xFF));
}

TEST(CodePage, NextCharStepsOverTrailByte5C) {
    // 許 '\\' 'a' 功: B3 5C 5C 61 A5 5C.
    const ExactBuffer text("\xB3\x5C\\a\xA5\x5C");
    const char* p = text.Begin();
    const char* end = text.End();
    std::vector<std::ptrdiff_t> steps;
    while (p != end) {
        const char* next = NextCharCp950(p, end);
        ASSERT_GT(next, p);
        ASSERT_LE(next, end);
        steps.push_back(next - p);
        p = next;
    }
    EXPECT_EQ(steps, (std::vector<std::ptrdiff_t>{2, 1, 1, 2}));

    // Only the '\\' that is a character of its own is a separator.
    std::vector<std::ptrdiff_t> separators;
    for (const char* q = text.Begin(); q != end; q = NextCharCp950(q, end)) {
        if (*q == '\\') separators.push_back(q - text.Begin());
    }
    EXPECT_EQ(separators, (std::vector<std::ptrdiff_t>{2}));
}

TEST(CodePage, NextCharNeverPassesTheEnd) {
    const ExactBuffer lone("a\xB3");
    const char* second = NextCharCp950(lone.Begin(), lone.End());
    EXPECT_EQ(second, lone.Begin() + 1);
    EXPECT_EQ(NextCharCp950(second, lone.End()), lone.End());  // a lead byte that is the last byte
    EXPECT_EQ(NextCharCp950(lone.End(), lone.End()), lone.End());

    // A lead byte before a terminator steps over the lead byte only.
    const char terminated[] = "\xB3";
    EXPECT_EQ(NextCharCp950(terminated, terminated + sizeof terminated), terminated + 1);
}

}  // namespace
