/*
 * Checks a reader of packed binary tables and the writer that builds them against each other and
 * against images written out by hand. Most cases build a sample image with the writer, sometimes
 * overwrite or cut some bytes, copy the result into a heap block of its exact length and attach a
 * table view to it. The getters must then return the stored cells, or a neutral value where the
 * type, row, column or bounds do not fit. The view reads the block in place, so the block has to
 * outlive the view's use. The last tests take the writer alone, comparing its output byte for byte
 * and trying values and sizes it must refuse.
 */
#include "app/xls_binary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/bytes.h"
#include "tools/databuild/xls_writer.h"

namespace {

using databuild::XlsOptions;
using databuild::XlsWriter;
using zorel::test::ByteWriter;

// A heap block of exactly the given bytes, so that the address checker catches any read past
// its end.
struct ExactBlock {
    explicit ExactBlock(const std::string& bytes)
        : data(new std::uint8_t[bytes.empty() ? 1 : bytes.size()]), size(bytes.size()) {
        std::memcpy(data.get(), bytes.data(), bytes.size());
    }
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size;
};

// Assembles the value byte by byte, lowest first, because cells are packed and may sit at any
// address: column 1 of row 0 lies at 26 + 4 = 30, which is not a multiple of four.
std::uint32_t LoadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Overwrites width bytes in place, lowest first, and never grows the image, so at + width must not
// pass its end. PatchLe(image, 10, 10, 2) stores 0A 00 in the stride field.
void PatchLe(std::string& image, std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) image[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The sample table: one column of every cell kind, a code that is not a cell, and a second
// 32-bit column after it.
enum Column : std::uint32_t {
    kName = 0,      // string
    kSigned = 1,    // signed 32-bit
    kOfficer = 2,   // 16-bit
    kSmall = 3,     // signed 8-bit
    kLetters = 4,   // 32-bit whose bytes read "abc"
    kWord = 5,      // 16-bit value
    kFlag = 6,      // 8-bit flag
    kScale = 7,     // float
    kNotACell = 8,  // code 9
    kGold = 9,      // 32-bit
    kColumnCount = 10,
};
// Indexed by the Column values, so both must change together. Code 4 appears twice, which lets the
// tests tell a cell found by its position from one found by its type alone.
const std::vector<std::uint8_t> kTypes = {0, 1, 2, 3, 4, 5, 6, 7, 9, 4};
// Cells follow one another without padding, so a cell's offset is the sum of the widths before it:
// 0, 4, 8, 10, 11, 15, 17, 18, 22 and 22 again for the last column. The total is 26 bytes.
constexpr std::uint32_t kPackedWidth = 4 + 4 + 2 + 1 + 4 + 2 + 1 + 4 + 0 + 4;
constexpr std::uint32_t kRows = 3;
// The header takes 16 bytes and is followed by one type byte for each column, which puts row 0 at
// offset 26.
constexpr std::size_t kRowZero = 16 + kColumnCount;
// The middle name has bytes above 0x7F, which must come through unchanged. "tail" has to stay
// last: a later test drops the image's final byte to remove its NUL.
const char* const kNames[kRows] = {"Row0", "\xA4\xFD\xB3\xB3", "tail"};
// 0xFFFF would come back as -1 from a getter that treated the cell as signed.
constexpr std::uint16_t kOfficers[kRows] = {0xFFFF, 1400, 0};

// Builds the image with values that differ by row where a wrong row should show, such as 1000,
// 1001 and 1002 in the last column. The column with code 9 is left unset because it has no
// storage. The checks are EXPECT because gtest's ASSERT cannot be used in a function that returns
// a value.
std::string SampleTable(const XlsOptions& options = {}) {
    XlsWriter writer(kTypes);
    for (std::uint32_t r = 0; r < kRows; ++r) {
        const std::size_t row = writer.AddRow();
        EXPECT_TRUE(writer.SetString(row, kName, kNames[r]));
        EXPECT_TRUE(writer.SetInt(row, kSigned, -5 - static_cast<int>(r)));
        EXPECT_TRUE(writer.SetInt(row, kOfficer, kOfficers[r]));
        EXPECT_TRUE(writer.SetInt(row, kSmall, -3));
        EXPECT_TRUE(writer.SetInt(row, kLetters, 0x00636261));
        EXPECT_TRUE(writer.SetInt(row, kWord, 0x1234));
        EXPECT_TRUE(writer.SetInt(row, kFlag, r == 1 ? 1 : 0));
        EXPECT_TRUE(writer.SetFloat(row, kScale, 1.5f * static_cast<float>(r)));
        EXPECT_TRUE(writer.SetInt(row, kGold, 1000 + r));
    }
    std::string image;
    EXPECT_TRUE(writer.Build(&image, options));
    return image;
}

// ---------------------------------------------------------------------------------------------
// Reading the cells

TEST(XlsBinaryTest, GettersReadTheCellsOfTheirOwnType) {
    // The second stride, 33, leaves seven spare bytes after each row's cells. Row 1 then starts at
    // 26 + 33 = 59 instead of 52, so a reader that derived the step from the column widths would
    // fail.
    for (const std::uint32_t stride : {kPackedWidth, kPackedWidth + 7}) {
        SCOPED_TRACE(stride);
        XlsOptions options;
        options.stride = stride;
        const ExactBlock block(SampleTable(options));
        CXLSBinary table;
        ASSERT_TRUE(table.XlsAttach(block.data.get(), block.size));
        EXPECT_EQ(table.RowCount(), kRows);
        EXPECT_EQ(table.RowStride(), stride);
        // The row block is an address inside the caller's memory, not a copy.
        EXPECT_EQ(table.RowBlock(), block.data.get() + kRowZero);
        for (std::uint32_t r = 0; r < kRows; ++r) {
            SCOPED_TRACE(r);
            EXPECT_STREQ(table.XlsGetString(r, kName), kNames[r]);
            EXPECT_EQ(table.XlsGetU16(r, kOfficer), kOfficers[r]);
            EXPECT_EQ(table.XlsGetInt(r, kLetters), 0x00636261);
            // Exact comparison is fine here, since 0, 1.5 and 3 have exact float representations.
            EXPECT_EQ(table.XlsGetFloat(r, kScale), 1.5f * static_cast<float>(r));
            EXPECT_EQ(table.XlsGetInt(r, kGold), static_cast<std::int32_t>(1000 + r));

            // The kinds without a getter are read through the cell's address.
            ASSERT_EQ(table.ColumnType(kSigned), 1);
            EXPECT_EQ(static_cast<std::int32_t>(LoadU32(table.XlsCellAddress(r, kSigned))),
                      -5 - static_cast<int>(r));
            EXPECT_EQ(static_cast<std::int8_t>(*table.XlsCellAddress(r, kSmall)), -3);
            EXPECT_EQ(*table.XlsCellAddress(r, kFlag) != 0, r == 1);

            // Rows lie a stride apart, not packed.
            EXPECT_EQ(table.XlsCellAddress(r, kName), block.data.get() + kRowZero + r * stride);
            // A code that is not a cell takes no room.
            EXPECT_EQ(table.XlsCellAddress(r, kNotACell), table.XlsCellAddress(r, kGold));
        }
    }
}

// Tries every getter on every column, so each one is seen both on its own type and on all the
// others. Columns with codes 1, 3, 5, 6 and 9 must give the neutral value from all four getters.
TEST(XlsBinaryTest, AGetterOnAColumnOfAnotherTypeGivesItsNeutralValue) {
    const ExactBlock block(SampleTable());
    CXLSBinary table;
    ASSERT_TRUE(table.XlsAttach(block.data.get(), block.size));
    for (std::uint32_t c = 0; c < kColumnCount; ++c) {
        SCOPED_TRACE(c);
        const std::uint8_t type = kTypes[c];
        EXPECT_EQ(table.ColumnType(c), type);
        // Row 1's 32-bit cells hold 0x00636261 and 1001, its 16-bit cell 1400, its float 1.5.
        EXPECT_STREQ(table.XlsGetString(1, c), type == 0 ? kNames[1] : "");
        EXPECT_EQ(table.XlsGetInt(1, c), type != 4 ? 0 : c == kLetters ? 0x00636261 : 1001);
        // Only code 2 counts. Column 5 is also 16 bits wide and holds 0x1234, yet its code 5 makes
        // this getter return 0.
        EXPECT_EQ(table.XlsGetU16(1, c), type == 2 ? 1400 : 0);
        EXPECT_EQ(table.XlsGetFloat(1, c), type == 7 ? 1.5f : 0.0f);
    }
}

TEST(XlsBinaryTest, AViewWithoutATableReadsNeutralValues) {
    CXLSBinary table;
    EXPECT_FALSE(table.IsAttached());
    EXPECT_FALSE(table.XlsAttach(nullptr, 64));
    EXPECT_FALSE(table.IsAttached());
    EXPECT_STREQ(table.XlsGetString(0, 0), "");
    EXPECT_EQ(table.XlsGetInt(0, 0), 0);
    EXPECT_EQ(table.XlsGetU16(0, 0), 0);
    EXPECT_EQ(table.XlsGetFloat(0, 0), 0.0f);
    EXPECT_EQ(table.XlsCellAddress(0, 0), nullptr);
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(table.RowBlock(), nullptr);
    // Minus one rather than 0, because 0 is a real code, that of a string column.
    EXPECT_EQ(table.ColumnType(0), -1);

    // A null image leaves an attached table in place.
    const ExactBlock block(SampleTable());
    ASSERT_TRUE(table.XlsAttach(block.data.get(), block.size));
    // A null image is refused before the view changes. This differs from a non-null image with a
    // bad header, which drops the table attached before.
    EXPECT_FALSE(table.XlsAttach(nullptr, 0));
    EXPECT_STREQ(table.XlsGetString(0, kName), "Row0");
}

// The result and the attached state are separate answers: a false return here still leaves a
// readable table. A caller that needs to know whether cells can be read must ask IsAttached.
TEST(XlsBinaryTest, AnotherMagicOrVersionAttachesButReportsFalse) {
    struct Case {
        const char* name;
        std::uint16_t version;
        std::uint16_t magic;
        bool result;
    };
    const Case cases[] = {
        {"version 19", 19, 0x4C58, true},
        {"version 18", 18, 0x4C58, false},
        {"version 20", 20, 0x4C58, false},
        {"other magic", 19, 0x4D58, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XlsOptions options;
        options.version = c.version;
        std::string image = SampleTable(options);
        // The magic is the first 16-bit field and the version the second, so this leaves the
        // version chosen above untouched.
        PatchLe(image, 0, c.magic, 2);
        const ExactBlock block(image);
        CXLSBinary table;
        EXPECT_EQ(table.XlsAttach(block.data.get(), block.size), c.result);
        EXPECT_TRUE(table.IsAttached());
        EXPECT_STREQ(table.XlsGetString(2, kName), "tail");
        EXPECT_EQ(table.XlsGetInt(2, kGold), 1002);
    }
}

// ---------------------------------------------------------------------------------------------
// Tables whose header or cells do not fit the image

TEST(XlsBinaryTest, AHeaderThatDoesNotFitTheImageIsNotUsed) {
    const std::string good = SampleTable();
    // 26 + 3 * 26 = 104, the first byte after the rows, where the strings begin.
    const std::size_t rowsEnd = kRowZero + kRows * kPackedWidth;
    struct Case {
        const char* name;
        std::function<void(std::string&)> breakIt;
    };
    // Each case breaks one bound. Sixteen bytes hold the header but no type bytes. The row 0
    // offset at 12 is a signed field, so 0xFFFFFFFF means -1, while 0x7FFFFFFF plus the 78 bytes
    // of rows would leave the signed 32-bit range. An offset equal to the image size is wrong only
    // because there are rows to hold.
    const Case cases[] = {
        {"shorter than the header", [](std::string& s) { s.resize(15); }},
        {"header only", [](std::string& s) { s.resize(16); }},
        {"last row cut by one byte", [&](std::string& s) { s.resize(rowsEnd - 1); }},
        {"row count beyond the rows", [](std::string& s) { PatchLe(s, 8, 0xFFFF, 2); }},
        {"stride beyond the rows", [](std::string& s) { PatchLe(s, 10, 0xFFFF, 2); }},
        {"row 0 before the image", [](std::string& s) { PatchLe(s, 12, 0xFFFFFFFF, 4); }},
        {"row 0 far beyond the image", [](std::string& s) { PatchLe(s, 12, 0x7FFFFFFF, 4); }},
        {"row 0 at the end with rows",
         [](std::string& s) { PatchLe(s, 12, static_cast<std::uint32_t>(s.size()), 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string image = good;
        c.breakIt(image);
        const ExactBlock block(image);
        CXLSBinary table;
        EXPECT_FALSE(table.XlsAttach(block.data.get(), block.size));
        EXPECT_FALSE(table.IsAttached());
        EXPECT_STREQ(table.XlsGetString(0, kName), "");
        EXPECT_EQ(table.XlsGetInt(kRows - 1, kGold), 0);
        EXPECT_EQ(table.XlsCellAddress(0, 0), nullptr);
        EXPECT_EQ(table.RowCount(), 0);

        // A table that was attached before is dropped, not kept.
        const ExactBlock sound(good);
        CXLSBinary reused;
        ASSERT_TRUE(reused.XlsAttach(sound.data.get(), sound.size));
        EXPECT_FALSE(reused.XlsAttach(block.data.get(), block.size));
        EXPECT_FALSE(reused.IsAttached());
    }
}

// The upper bound is inclusive: rows may end exactly where the image does. The strings are checked
// when they are read, not on attaching, so losing them does not cost the numbers.
TEST(XlsBinaryTest, AnImageEndingWithItsRowsIsUsable) {
    std::string image = SampleTable();
    image.resize(kRowZero + kRows * kPackedWidth);
    const ExactBlock block(image);
    CXLSBinary table;
    EXPECT_TRUE(table.XlsAttach(block.data.get(), block.size));
    EXPECT_EQ(table.XlsGetInt(kRows - 1, kGold), 1002);
    // Its strings were cut off with the rest of the image.
    for (std::uint32_t r = 0; r < kRows; ++r) EXPECT_STREQ(table.XlsGetString(r, kName), "");

    // No rows at all, with row 0 at the very end.
    std::string empty = ByteWriter().U16(0x4C58).U16(19).U32(1).U16(0).U16(4).I32(17).U8(4).Str();
    // The image is 17 bytes, 16 of header and one type byte, so row 0 at offset 17 equals the
    // size. With a row count of 0 that is accepted, and any row index is then out of range.
    const ExactBlock bare(empty);
    EXPECT_TRUE(table.XlsAttach(bare.data.get(), bare.size));
    EXPECT_EQ(table.XlsGetInt(0, 0), 0);
    EXPECT_EQ(table.XlsCellAddress(0, 0), nullptr);
}

TEST(XlsBinaryTest, CellsOutsideTheTableReadAsNeutral) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> breakIt;
        std::uint32_t row;
        std::uint32_t column;
    };
    // String offsets count from row 0, not from the start of the image. 0xFFFFFFF0 + 26 would wrap
    // to 10 in 32 bits and land inside the header, so the sum must not be trusted in that width.
    // The second string case gives an offset that lands exactly on the image size, where not even
    // a NUL can be read.
    const Case cases[] = {
        // The strings follow the rows, so a row past the count would still be inside the image.
        {"row past the count", [](std::string&) {}, kRows, kGold},
        {"string beyond the image", [](std::string& s) { PatchLe(s, kRowZero, 0xFFFFFFF0, 4); }, 0, kName},
        {"string starting at the end",
         [](std::string& s) { PatchLe(s, kRowZero, static_cast<std::uint32_t>(s.size() - kRowZero), 4); }, 0, kName},
        {"last string without its NUL", [](std::string& s) { s.pop_back(); }, 2, kName},
        {"type byte beyond the image", [](std::string&) {}, 0, 1000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string image = SampleTable();
        c.breakIt(image);
        const ExactBlock block(image);
        CXLSBinary table;
        ASSERT_TRUE(table.XlsAttach(block.data.get(), block.size));
        EXPECT_STREQ(table.XlsGetString(c.row, c.column), "");
        EXPECT_EQ(table.XlsGetInt(c.row, c.column), 0);
        EXPECT_EQ(table.XlsGetU16(c.row, c.column), 0);
        EXPECT_EQ(table.XlsGetFloat(c.row, c.column), 0.0f);
        // In the string cases the four-byte cell itself lies within its row and only the text it
        // points to is out of bounds, so its address is not expected to be null.
        if (c.column != kName) {
            EXPECT_EQ(table.XlsCellAddress(c.row, c.column), nullptr);
        }
    }
}

// A cell must end within the stride, or it would run into the next row. With a stride of 10,
// column 2 covers bytes 8 and 9 and just fits, while column 3 would start at byte 10.
TEST(XlsBinaryTest, AStrideShorterThanTheColumnsKeepsTheCellsInsideIt) {
    std::string image = SampleTable();
    PatchLe(image, 10, 10, 2);  // columns 0 to 2 fit, the rest do not
    const ExactBlock block(image);
    CXLSBinary table;
    ASSERT_TRUE(table.XlsAttach(block.data.get(), block.size));
    EXPECT_NE(table.XlsCellAddress(0, kOfficer), nullptr);
    EXPECT_EQ(table.XlsCellAddress(0, kSmall), nullptr);
    EXPECT_EQ(table.XlsGetU16(0, kOfficer), kOfficers[0]);
    EXPECT_EQ(table.XlsGetInt(0, kLetters), 0);
}

// ---------------------------------------------------------------------------------------------
// The writer

TEST(XlsWriterTest, LaysOutTheImageAsTheGameReadsIt) {
    // Widths 4, 4, 0 and 2 give a stride of 10, and four type bytes put row 0 at 20. Three rows
    // take 30 bytes, so "ab" has offset 30. Both rows share that one copy, and the empty string
    // follows at 33.
    XlsWriter writer({0, 4, 9, 2});
    for (int r = 0; r < 2; ++r) {
        const std::size_t row = writer.AddRow();
        ASSERT_TRUE(writer.SetString(row, 0, "ab"));
        ASSERT_TRUE(writer.SetInt(row, 1, r == 0 ? -2 : 7));
        ASSERT_TRUE(writer.SetInt(row, 3, 0xBEEF));
    }
    writer.AddRow();  // an empty string and zeros
    std::string image;
    ASSERT_TRUE(writer.Build(&image));
    const std::string expected = ByteWriter()
                                     .U16(0x4C58).U16(19).U32(4).U16(3).U16(10).I32(20)
                                     .U8(0).U8(4).U8(9).U8(2)
                                     .U32(30).I32(-2).U16(0xBEEF)
                                     .U32(30).I32(7).U16(0xBEEF)
                                     .U32(33).I32(0).U16(0)
                                     .Bytes(std::string("ab\0\0", 4))
                                     .Str();
    EXPECT_EQ(image, expected);
}

TEST(XlsWriterTest, RefusesCellsAndTablesItCannotStore) {
    // Column numbers and type codes differ here: column 4 has code 6 and column 5 has code 7.
    // Column 6 is the first one outside the table.
    XlsWriter writer({0, 1, 2, 3, 6, 7});
    const std::size_t row = writer.AddRow();
    struct Case {
        const char* name;
        std::function<bool()> set;
        bool ok;
    };
    // The number limits join the signed and unsigned ranges of a width, so 32 bits accept
    // -0x80000000 up to 0xFFFFFFFF. The LL suffix keeps these literals 64 bits wide, so they reach
    // the writer without wrapping.
    const Case cases[] = {
        {"text in a number column", [&] { return writer.SetString(row, 1, "x"); }, false},
        {"text with a NUL", [&] { return writer.SetString(row, 0, std::string_view("a\0b", 3)); }, false},
        {"number in a text column", [&] { return writer.SetInt(row, 0, 1); }, false},
        {"float in a number column", [&] { return writer.SetFloat(row, 1, 1.0f); }, false},
        {"number in a float column", [&] { return writer.SetInt(row, 5, 1); }, false},
        {"row outside the table", [&] { return writer.SetInt(row + 1, 1, 1); }, false},
        {"column outside the table", [&] { return writer.SetInt(row, 6, 1); }, false},
        {"32-bit lowest", [&] { return writer.SetInt(row, 1, -0x80000000LL); }, true},
        {"32-bit highest unsigned", [&] { return writer.SetInt(row, 1, 0xFFFFFFFFLL); }, true},
        {"32-bit too large", [&] { return writer.SetInt(row, 1, 0x100000000LL); }, false},
        {"16-bit too small", [&] { return writer.SetInt(row, 2, -32769); }, false},
        {"16-bit too large", [&] { return writer.SetInt(row, 2, 65536); }, false},
        {"8-bit lowest", [&] { return writer.SetInt(row, 3, -128); }, true},
        {"8-bit too large", [&] { return writer.SetInt(row, 4, 256); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.set(), c.ok);
    }

    std::string image;
    XlsOptions narrow;
    // One byte less than the cells need: 4 + 4 + 2 + 1 + 1 + 4 = 16, so 15 is refused.
    narrow.stride = writer.PackedWidth() - 1;
    EXPECT_FALSE(writer.Build(&image, narrow));
    XlsOptions wide;
    // The stride is stored in 16 bits, where 0x10000 would become 0.
    wide.stride = 0x10000;
    EXPECT_FALSE(writer.Build(&image, wide));

    XlsWriter tall({3});
    // Adds 65536 rows, one more than the 16-bit row count can express.
    for (int i = 0; i < 0x10000; ++i) tall.AddRow();
    EXPECT_FALSE(tall.Build(&image));
    // The string was empty at the start, so none of the three refused builds may have left partial
    // output in it.
    EXPECT_TRUE(image.empty());
}

}  // namespace
