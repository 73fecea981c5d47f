/*
 * Checks CArchive, a cursor over a caller's buffer whose Transfer calls serve both writing and
 * reading, with the mode given to Open choosing direction and byte order. The round-trip tests
 * open a writer on a heap block, compare its bytes, then open a reader on the same block and
 * compare the values. TransferSectionTag, AlignArchive and TransferRun go through the same
 * archive, so they share its position and its failed state. Once that state is set, transfers move
 * nothing until the archive is opened again.
 */
#include "app/archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A heap block of exactly the given size, so that the address checker catches any access past
// its end.
struct ExactBlock {
    // A size of 0 still allocates one byte while size stays 0, so that an empty buffer has an
    // address to open.
    explicit ExactBlock(std::size_t n, std::uint8_t fill = 0) : data(new std::uint8_t[n == 0 ? 1 : n]), size(n) {
        std::memset(data.get(), fill, n);
    }
    // Copies by length, so zero bytes inside the string are kept.
    explicit ExactBlock(const std::string& bytes) : ExactBlock(bytes.size()) {
        std::memcpy(data.get(), bytes.data(), bytes.size());
    }
    // Built from pointer and length, since the blocks hold zero bytes that would end a plain C
    // string early.
    [[nodiscard]] std::string Str() const { return std::string(reinterpret_cast<const char*>(data.get()), size); }
    [[nodiscard]] std::uint32_t Size() const { return static_cast<std::uint32_t>(size); }
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size;
};

// 26 + 5 = 31 characters, which with the closing NUL fill a 32-byte tag.
constexpr const char* kName31 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde";
// One character more, which leaves no room for the NUL.
constexpr const char* kName32 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef";

// Writes one tag into a 32-byte buffer and returns the bytes.
std::string WrittenTag(ArchiveMode mode, const char* name) {
    // The block holds exactly one tag, so a longer write would run past its end.
    ExactBlock block(32);
    CArchive archive;
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns a string.
    EXPECT_TRUE(archive.Open(mode, block.Size(), block.data.get()));
    EXPECT_TRUE(TransferSectionTag(archive, name));
    EXPECT_EQ(archive.Position(), 32u);
    return block.Str();
}

// ---------------------------------------------------------------------------------------------
// Opening and the modes

TEST(ArchiveTest, StartsClosedAndRefusesUse) {
    CArchive archive;
    EXPECT_EQ(archive.Mode(), ArchiveMode::Closed);
    EXPECT_EQ(archive.Capacity(), 0u);
    EXPECT_FALSE(archive.IsReading());
    EXPECT_FALSE(archive.Failed());
    // A value other than zero, so that a refused transfer that still cleared its field would show.
    std::uint32_t value = 7;
    EXPECT_EQ(archive.Transfer32(value), 0u);
    EXPECT_EQ(value, 7u);
    // The archive began without a failure; trying to use it while closed is what sets one.
    EXPECT_TRUE(archive.Failed());
    EXPECT_FALSE(TransferSectionTag(archive, "Game"));
}

TEST(ArchiveTest, OpenStoresTheModeAndZeroesOnlyWhenWriting) {
    struct Case {
        ArchiveMode mode;
        bool reading;
        bool swapped;
        bool zeroed;
    };
    const Case cases[] = {
        {ArchiveMode::Write, false, false, true},
        {ArchiveMode::Read, true, false, false},
        {ArchiveMode::WriteSwapped, false, true, true},
        {ArchiveMode::ReadSwapped, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The fill tells a zeroed buffer from an untouched one.
        ExactBlock block(40, 0xAA);
        CArchive archive;
        ASSERT_TRUE(archive.Open(c.mode, block.Size(), block.data.get()));
        EXPECT_EQ(archive.Mode(), c.mode);
        EXPECT_EQ(archive.IsReading(), c.reading);
        EXPECT_EQ(archive.IsSwapped(), c.swapped);
        EXPECT_EQ(archive.Position(), 0u);
        EXPECT_EQ(archive.Remaining(), 40u);
        EXPECT_EQ(block.Str(), std::string(40, c.zeroed ? '\0' : '\xAA'));
    }
}

TEST(ArchiveTest, OpenRefusesNoBufferAndTheClosedMode) {
    ExactBlock block(8, 0xAA);
    CArchive archive;
    EXPECT_FALSE(archive.Open(ArchiveMode::Write, 8, static_cast<void*>(nullptr)));
    EXPECT_EQ(archive.Mode(), ArchiveMode::Closed);
    EXPECT_FALSE(archive.Open(ArchiveMode::Closed, block.Size(), block.data.get()));
    EXPECT_EQ(archive.Mode(), ArchiveMode::Closed);
    // Neither refused call may have zeroed the buffer.
    EXPECT_EQ(block.Str(), std::string(8, '\xAA'));

    // A buffer that must not be written opens only for reading.
    const std::uint8_t* readOnly = block.data.get();
    EXPECT_FALSE(archive.OpenReadOnly(ArchiveMode::Write, block.Size(), readOnly));
    EXPECT_FALSE(archive.OpenReadOnly(ArchiveMode::WriteSwapped, block.Size(), readOnly));
    // The refusal must come before the zeroing that opening for writing does, or read-only bytes
    // would be overwritten.
    EXPECT_EQ(block.Str(), std::string(8, '\xAA'));
    // The same archive opens normally after the refusals, so they leave nothing behind that blocks
    // it.
    ASSERT_TRUE(archive.OpenReadOnly(ArchiveMode::ReadSwapped, block.Size(), readOnly));
    std::uint16_t value = 0;
    // Both bytes are 0xAA, so the value reads the same in either byte order.
    EXPECT_EQ(archive.Transfer16(value), 2u);
    EXPECT_EQ(value, 0xAAAA);
}

// ---------------------------------------------------------------------------------------------
// Byte order of the values

TEST(ArchiveTest, ValuesKeepOrReverseTheirBytesByMode) {
    struct Case {
        const char* name;
        std::uint32_t width;
        std::uint32_t value;
        std::string plain;    // modes 0 and 1
        std::string swapped;  // modes 2 and 3
    };
    // Plain modes put the low byte first, so 0x1234 is stored as 34 12, and swapped modes put the
    // high byte first. A single byte has no order and is the same in both.
    const Case cases[] = {
        {"byte", 1, 0xA5, "\xA5", "\xA5"},
        {"16-bit", 2, 0x1234, "\x34\x12", "\x12\x34"},
        {"32-bit", 4, 0x12345678, "\x78\x56\x34\x12", "\x12\x34\x56\x78"},
    };
    for (const Case& c : cases) {
        for (const bool swapped : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (swapped ? " swapped" : " plain"));
            const std::string& expected = swapped ? c.swapped : c.plain;
            // The block is as wide as the value, so the transfer has to end exactly at the
            // capacity.
            ExactBlock block(c.width);
            CArchive writer;
            ASSERT_TRUE(writer.Open(swapped ? ArchiveMode::WriteSwapped : ArchiveMode::Write, block.Size(),
                                    block.data.get()));
            std::uint8_t v8 = static_cast<std::uint8_t>(c.value);
            std::uint16_t v16 = static_cast<std::uint16_t>(c.value);
            std::uint32_t v32 = c.value;
            // The width picks the one transfer that runs; the other two variables are just carried
            // along.
            const std::uint32_t moved = c.width == 1   ? writer.Transfer8(v8)
                                        : c.width == 2 ? writer.Transfer16(v16)
                                                       : writer.Transfer32(v32);
            EXPECT_EQ(moved, c.width);
            EXPECT_EQ(block.Str(), expected);

            CArchive reader;
            ASSERT_TRUE(reader.Open(swapped ? ArchiveMode::ReadSwapped : ArchiveMode::Read, block.Size(),
                                    block.data.get()));
            // Cleared so that the values compared below can come only from the reader.
            v8 = 0;
            v16 = 0;
            v32 = 0;
            const std::uint32_t read = c.width == 1   ? reader.Transfer8(v8)
                                       : c.width == 2 ? reader.Transfer16(v16)
                                                      : reader.Transfer32(v32);
            EXPECT_EQ(read, c.width);
            // The three widths convert to a common 32-bit unsigned type here, so the one expected
            // value serves them all.
            EXPECT_EQ(c.width == 1 ? v8 : c.width == 2 ? v16 : v32, c.value);
            // Reading leaves the buffer as it was.
            EXPECT_EQ(block.Str(), expected);
        }
    }
}

TEST(ArchiveTest, SignedAndFloatFieldsTravelAsTheirBitPatterns) {
    // The fields take 1 + 1 + 2 + 4 + 4 = 12 bytes, which leaves 4 unused at the end.
    ExactBlock block(16);
    CArchive writer;
    ASSERT_TRUE(writer.Open(ArchiveMode::WriteSwapped, block.Size(), block.data.get()));
    std::int8_t s8 = -2;
    char text = '\xB0';
    std::int16_t s16 = -1;
    std::int32_t s32 = -0x12345678;
    float real = -1.5f;
    writer.Transfer8(s8);
    writer.Transfer8(text);
    writer.Transfer16(s16);
    writer.Transfer32(s32);
    writer.Transfer32(real);
    EXPECT_FALSE(writer.Failed());
    EXPECT_EQ(writer.Position(), 12u);
    // High byte first, -0x12345678 is ED CB A9 88 and -1.5f is BF C0 00 00. The length is passed
    // because the literal ends in zero bytes that would otherwise cut it short.
    EXPECT_EQ(block.Str().substr(0, 12), std::string("\xFE\xB0\xFF\xFF\xED\xCB\xA9\x88\xBF\xC0\x00\x00", 12));

    CArchive reader;
    ASSERT_TRUE(reader.Open(ArchiveMode::ReadSwapped, block.Size(), block.data.get()));
    s8 = 0;
    text = 0;
    s16 = 0;
    s32 = 0;
    real = 0;
    // The reader must call the same widths in the same order as the writer, since the stream says
    // nothing about where a field begins.
    reader.Transfer8(s8);
    reader.Transfer8(text);
    reader.Transfer16(s16);
    reader.Transfer32(s32);
    reader.Transfer32(real);
    EXPECT_EQ(s8, -2);
    EXPECT_EQ(text, '\xB0');
    EXPECT_EQ(s16, -1);
    EXPECT_EQ(s32, -0x12345678);
    EXPECT_EQ(real, -1.5f);
}

// A run of values moves the very bytes that as many single transfers move, in every mode, also
// from a position that is not a multiple of the width.
template <typename T>
void CheckRunMatchesSingles(const std::array<T, 5>& values) {
    constexpr std::uint32_t kWidth = sizeof(T);
    // Picks the transfer by the width of T at compile time. The other branches are discarded, so
    // they need not compile for T.
    const auto single = [](CArchive& archive, T& value) {
        if constexpr (kWidth == 1) {
            return archive.Transfer8(value);
        } else if constexpr (kWidth == 2) {
            return archive.Transfer16(value);
        } else {
            return archive.Transfer32(value);
        }
    };
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(std::to_string(kWidth) + (swapped ? "-byte swapped" : "-byte plain"));
        // One lead byte and five values, such as 1 + 4 * 5 = 21 bytes for 32-bit values.
        const std::uint32_t size = 1 + kWidth * 5;
        ExactBlock bySingles(size, 0xEE);
        ExactBlock byRun(size, 0xEE);
        CArchive one;
        CArchive run;
        ASSERT_TRUE(one.Open(swapped ? ArchiveMode::WriteSwapped : ArchiveMode::Write, size, bySingles.data.get()));
        ASSERT_TRUE(run.Open(swapped ? ArchiveMode::WriteSwapped : ArchiveMode::Write, size, byRun.data.get()));
        // The lead byte puts the run at position 1, which is off the boundary for 2-byte and
        // 4-byte values.
        std::uint8_t lead = 0x42;
        one.Transfer8(lead);
        run.Transfer8(lead);
        // Transfers take their field by reference because a reader stores into it, so the const
        // input is copied first.
        std::array<T, 5> written = values;
        for (T& value : written) single(one, value);
        // The result counts bytes, not values: five 16-bit values give 10.
        EXPECT_EQ(TransferRun(run, written), kWidth * 5);
        EXPECT_EQ(run.Position(), size);
        EXPECT_EQ(byRun.Str(), bySingles.Str());
        EXPECT_EQ(written, values) << "writing leaves the fields alone";

        CArchive reader;
        // Reads what the run wrote, after the comparison above has shown that it equals the single
        // transfers.
        ASSERT_TRUE(reader.Open(swapped ? ArchiveMode::ReadSwapped : ArchiveMode::Read, size, byRun.data.get()));
        reader.Transfer8(lead);
        std::array<T, 5> read{};
        EXPECT_EQ(TransferRun(reader, read), kWidth * 5);
        EXPECT_EQ(read, values);
        EXPECT_FALSE(reader.Failed());
    }
}

TEST(ArchiveTest, RunsMoveTheSameBytesAsSingleTransfers) {
    // The values include the ends of the ranges and uneven byte patterns, so that lost sign bits
    // or bytes swapped in the wrong places change the result.
    CheckRunMatchesSingles<std::uint8_t>({0x01, 0x80, 0xFF, 0x7F, 0x00});
    CheckRunMatchesSingles<std::int8_t>({-1, -128, 127, 0, 5});
    // Bytes from 0x80 up are negative where char is signed, and the NUL in the middle must not end
    // the run.
    CheckRunMatchesSingles<char>({'\xB0', 'a', '\0', '\x7F', '\xFF'});
    CheckRunMatchesSingles<std::uint16_t>({0x1234, 0xFF00, 0x00FF, 0, 0xFFFF});
    CheckRunMatchesSingles<std::int16_t>({-1, -0x8000, 0x7FFF, 0x0102, 0});
    CheckRunMatchesSingles<std::uint32_t>({0x12345678u, 0xFF000000u, 0x000000FFu, 0, 0xFFFFFFFFu});
    CheckRunMatchesSingles<std::int32_t>({-1, -0x12345678, 0x7FFFFFFF, 0x01020304, 0});
    // Comparing floats treats -0.0 and 0.0 as equal, so the sign bit is covered by the comparison
    // of the written bytes.
    CheckRunMatchesSingles<float>({-1.5f, 0.0f, 3.25f, -0.0f, 1e30f});
}

// ---------------------------------------------------------------------------------------------
// Section tags

TEST(ArchiveTest, TagIsTheNamePaddedAndReversedWhenSwapped) {
    // 4 characters and 28 zero bytes make the 32 of a tag.
    EXPECT_EQ(WrittenTag(ArchiveMode::Write, "Game"), std::string("Game") + std::string(28, '\0'));
    EXPECT_EQ(WrittenTag(ArchiveMode::WriteSwapped, "Game"), std::string(28, '\0') + "emaG");

    // The longest name fills all but the last byte; swapped, the whole block is reversed.
    const std::string plain = WrittenTag(ArchiveMode::Write, kName31);
    EXPECT_EQ(plain, std::string(kName31) + '\0');
    std::string reversed = plain;
    std::reverse(reversed.begin(), reversed.end());
    // The closing NUL becomes the first byte of the swapped tag.
    EXPECT_EQ(WrittenTag(ArchiveMode::WriteSwapped, kName31), reversed);
}

TEST(ArchiveTest, TagNamesOf32CharactersOrNoneMoveNothing) {
    for (const ArchiveMode mode : {ArchiveMode::Write, ArchiveMode::Read}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // There is room for two tags, so the refusals come from the names and not from a lack of
        // space.
        ExactBlock block(64);
        CArchive archive;
        ASSERT_TRUE(archive.Open(mode, block.Size(), block.data.get()));
        EXPECT_FALSE(TransferSectionTag(archive, kName32));
        EXPECT_FALSE(TransferSectionTag(archive, nullptr));
        EXPECT_EQ(archive.Position(), 0u);
        // A name that cannot be used returns false without failing the archive, unlike a tag that
        // does not fit the buffer.
        EXPECT_FALSE(archive.Failed());
        EXPECT_EQ(block.Str(), std::string(64, '\0'));
    }
}

TEST(ArchiveTest, ReadingATagComparesItAsText) {
    struct Case {
        const char* name;
        std::string stream;  // the 32 bytes of the tag in the stream
        ArchiveMode mode;
        bool match;
    };
    // A match needs the same text up to the NUL, so a name that merely begins the other does not
    // match, whichever of the two is longer. An unswapped "Battle" read with swapping starts with
    // 26 zero bytes, which is an empty text. In the last case the texts differ at the 32nd
    // character, where one has its NUL and the other an "f".
    const Case cases[] = {
        {"Battle", std::string("Battle") + std::string(26, '\0'), ArchiveMode::Read, true},
        {"Battle", std::string("BattleBase") + std::string(22, '\0'), ArchiveMode::Read, false},
        {"BattleBase", std::string("Battle") + std::string(26, '\0'), ArchiveMode::Read, false},
        {"Battle", std::string("Battle") + std::string(26, '\0'), ArchiveMode::ReadSwapped, false},
        {"Battle", std::string(26, '\0') + "elttaB", ArchiveMode::ReadSwapped, true},
        {kName31, std::string(kName31) + '\0', ArchiveMode::Read, true},
        // Bytes after the first NUL are not compared.
        {"Game", std::string("Game\0junk", 9) + std::string(23, '\0'), ArchiveMode::Read, true},
        // A stream tag without any NUL still compares over 32 characters only.
        {kName31, std::string(kName32), ArchiveMode::Read, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The block is exactly the 32 bytes of the tag, so a comparison that ran on in search of a
        // NUL would leave it.
        ExactBlock block(c.stream);
        CArchive archive;
        ASSERT_TRUE(archive.Open(c.mode, block.Size(), block.data.get()));
        EXPECT_EQ(TransferSectionTag(archive, c.name), c.match);
        // A mismatch still uses up the 32 bytes and does not fail the archive; the result alone
        // reports it, so callers have to check it.
        EXPECT_EQ(archive.Position(), 32u);
        EXPECT_FALSE(archive.Failed());
    }
}

// ---------------------------------------------------------------------------------------------
// Alignment

TEST(ArchiveTest, AlignMovesToTheNext32ByteBoundaryFromTheBufferStart) {
    // The buffer starts off any 32-byte address, so that counting from address zero shows.
    std::vector<std::uint8_t> storage(5 + 96);
    std::uint8_t* buffer = storage.data() + 5;
    CArchive writer;
    ASSERT_TRUE(writer.Open(ArchiveMode::Write, 96, buffer));
    ASSERT_TRUE(TransferSectionTag(writer, "Game"));
    // The tag ended at 32, which is already a boundary, so this must not move.
    AlignArchive(writer);
    EXPECT_EQ(writer.Position(), 32u);
    std::uint32_t value = 0xFFFFFFFF;
    writer.Transfer32(value);
    // Four bytes of value end at 36, so the next boundary is 64 and 28 bytes are passed over.
    AlignArchive(writer);
    EXPECT_EQ(writer.Position(), 64u);
    // Opening for writing zeroed the buffer, and the padding must still be zero after the
    // alignment.
    EXPECT_EQ(std::string(buffer + 36, buffer + 64), std::string(28, '\0'));

    // Reading passes over whatever the padding holds.
    std::memset(buffer + 36, 0x5A, 28);
    CArchive reader;
    ASSERT_TRUE(reader.Open(ArchiveMode::Read, 96, buffer));
    EXPECT_TRUE(TransferSectionTag(reader, "Game"));
    // The reader repeats the writer's steps in order, which brings it to the same positions.
    reader.Transfer32(value);
    AlignArchive(reader);
    EXPECT_EQ(reader.Position(), 64u);
    EXPECT_FALSE(reader.Failed());
}

// ---------------------------------------------------------------------------------------------
// A record's one transfer routine, run in both directions

struct SampleRecord {
    std::uint16_t id = 0;
    std::int8_t mood = 0;
    char name[5] = {};
    std::int32_t gold = 0;
    float height = 0;
    std::int16_t units[8] = {};  // the content fills exactly one 32-byte block

    // `extra` reads or writes one byte more than the section holds, as a routine out of step
    // with the stream would.
    bool Transfer(CArchive& archive, bool extra = false) {
        // Starts the section on a boundary wherever the caller's previous data ended.
        AlignArchive(archive);
        // A wrong tag ends the routine before any field is touched.
        if (!TransferSectionTag(archive, "Sample")) return false;
        // The order and widths of these calls are the stream format for both directions, so
        // changing them makes existing streams unreadable.
        archive.Transfer16(id);
        archive.Transfer8(mood);
        for (char& c : name) archive.Transfer8(c);
        archive.Transfer32(gold);
        archive.Transfer32(height);
        for (std::int16_t& unit : units) archive.Transfer16(unit);
        if (extra) {
            std::uint8_t spare = 0;
            archive.Transfer8(spare);
        }
        // The content ends at 64 when the record starts at 0, and this call stays there. With the
        // extra byte the position is 65, and it moves on to 96.
        AlignArchive(archive);
        // The closing tag is checked first, then the failed state, which covers the field
        // transfers whose results were not looked at.
        return TransferSectionTag(archive, "End") && !archive.Failed();
    }
};

TEST(ArchiveTest, ARecordRoutineWritesAndReadsTheSameFields) {
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "swapped" : "plain");
        const ArchiveMode writeMode = swapped ? ArchiveMode::WriteSwapped : ArchiveMode::Write;
        const ArchiveMode readMode = swapped ? ArchiveMode::ReadSwapped : ArchiveMode::Read;
        SampleRecord original;
        original.id = 812;
        original.mood = -7;
        // Four characters and the literal's own NUL make up the 5 bytes copied.
        std::memcpy(original.name, "\xA4\xFD\xB3\xB3", 5);
        original.gold = -40000;
        original.height = 2.25f;
        // Gives 100, 101, 102, -1, 104 and so on. The values differ by position, so units read in
        // the wrong order would not compare equal.
        for (int i = 0; i < 8; ++i) original.units[i] = static_cast<std::int16_t>(i == 3 ? -1 : 100 + i);

        // Room for one more section, which the stream leaves as zeros.
        ExactBlock block(128);
        CArchive writer;
        ASSERT_TRUE(writer.Open(writeMode, block.Size(), block.data.get()));
        ASSERT_TRUE(original.Transfer(writer));
        // Tag, content and closing tag take 32 bytes apiece.
        EXPECT_EQ(writer.Position(), 96u);

        SampleRecord copy;
        CArchive reader;
        ASSERT_TRUE(reader.Open(readMode, block.Size(), block.data.get()));
        ASSERT_TRUE(copy.Transfer(reader));
        EXPECT_EQ(reader.Position(), 96u);
        EXPECT_EQ(copy.id, original.id);
        EXPECT_EQ(copy.mood, original.mood);
        EXPECT_EQ(std::memcmp(copy.name, original.name, 5), 0);
        EXPECT_EQ(copy.gold, original.gold);
        EXPECT_EQ(copy.height, original.height);
        EXPECT_EQ(std::memcmp(copy.units, original.units, sizeof copy.units), 0);

        // One byte too many pushes the reader past the boundary of the next tag.
        SampleRecord stepped;
        CArchive misread;
        ASSERT_TRUE(misread.Open(readMode, block.Size(), block.data.get()));
        EXPECT_FALSE(stepped.Transfer(misread, true));
        // The extra byte moves the closing tag from 64 to 96. There the reader finds zeros instead
        // of "End" and stops at 96 + 32 = 128, so the record is refused by the tag and not by an
        // overrun.
        EXPECT_EQ(misread.Position(), 128u);
    }
}

// A fixed row taken in place: only a reader in the machine's byte order gets the bytes where they
// lie, and only while they are all there; every other case moves nothing and fails nothing.
TEST(ArchiveTest, ARowIsTakenInPlaceOnlyByADirectReaderWithRoomLeft) {
    // Plain streams have the low byte first, so a little-endian machine can use them as they lie,
    // and a big-endian one can use the swapped streams. The expected results therefore depend on
    // the machine that runs the test.
    const bool littleMachine = std::endian::native == std::endian::little;
    const ArchiveMode direct = littleMachine ? ArchiveMode::Read : ArchiveMode::ReadSwapped;
    const ArchiveMode reversed = littleMachine ? ArchiveMode::ReadSwapped : ArchiveMode::Read;
    struct Case {
        const char* name;
        ArchiveMode mode;
        std::uint32_t lead;  // bytes transferred first
        std::uint32_t take;
        bool failFirst;
        bool taken;
    };
    // The block has 10 bytes and 2 are used first, so taking 8 ends exactly at the capacity and
    // taking 9 would need 11. The failed reader asks for a single byte, which would fit, so its
    // refusal comes from the failure.
    const Case cases[] = {
        {"DirectReader", direct, 2, 5, false, true},
        {"DirectReaderToTheLastByte", direct, 2, 8, false, true},
        {"DirectReaderOneByteShort", direct, 2, 9, false, false},
        {"ReversedReader", reversed, 2, 5, false, false},
        {"Writer", ArchiveMode::Write, 2, 5, false, false},
        {"FailedReader", direct, 2, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExactBlock block(10, 0);
        // Numbers the bytes by position.
        for (std::uint8_t i = 0; i < 10; ++i) block.data[i] = i;
        CArchive archive;
        ASSERT_TRUE(archive.Open(c.mode, block.Size(), block.data.get()));
        std::uint16_t lead = 0;
        // Moves the 2 lead bytes that the table gives for its cases.
        archive.Transfer16(lead);
        if (c.failFirst) archive.Fail();
        const std::uint32_t before = archive.Position();
        const std::uint8_t* row = archive.TakeInPlace(c.take);
        if (c.taken) {
            // The row points into the buffer itself and not at a copy, so it is usable only while
            // the block lives.
            EXPECT_EQ(row, block.data.get() + c.lead);
            EXPECT_EQ(archive.Position(), before + c.take);
        } else {
            EXPECT_EQ(row, nullptr);
            EXPECT_EQ(archive.Position(), before);
            // A refusal does not set the failed state, so a caller can fall back to ordinary
            // transfers from the same position.
            EXPECT_EQ(archive.Failed(), c.failFirst);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Overruns

TEST(ArchiveTest, TransfersPastTheCapacityFailAndTheFailureSticks) {
    for (const ArchiveMode mode :
         {ArchiveMode::Write, ArchiveMode::Read, ArchiveMode::WriteSwapped, ArchiveMode::ReadSwapped}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // 4 + 2 bytes fit and leave one over.
        ExactBlock block(7, 0);
        CArchive archive;
        ASSERT_TRUE(archive.Open(mode, block.Size(), block.data.get()));
        std::uint32_t four = 0x11223344;
        std::uint16_t two = 0x5566;
        std::uint8_t one = 0x77;
        EXPECT_EQ(archive.Transfer32(four), 4u);
        EXPECT_EQ(archive.Transfer16(two), 2u);
        // One byte is left: a 16-bit value does not fit and moves nothing.
        const std::uint16_t before = two;
        // The comparison uses the value saved just before, because in the reading modes the
        // earlier transfer has already replaced 0x5566 with bytes from the block.
        EXPECT_EQ(archive.Transfer16(two), 0u);
        EXPECT_EQ(two, before);
        EXPECT_TRUE(archive.Failed());
        EXPECT_EQ(archive.Position(), 6u);
        // The byte that would fit is refused too, and so are tags and alignment.
        EXPECT_EQ(archive.Transfer8(one), 0u);
        EXPECT_EQ(one, 0x77);
        // AlignArchive has no result checked here, so the unchanged position below is what shows
        // that it did nothing.
        AlignArchive(archive);
        EXPECT_FALSE(TransferSectionTag(archive, "End"));
        EXPECT_EQ(archive.Position(), 6u);
        EXPECT_TRUE(archive.Failed());

        // Opening again starts afresh.
        ASSERT_TRUE(archive.Open(mode, block.Size(), block.data.get()));
        EXPECT_FALSE(archive.Failed());
        EXPECT_EQ(archive.Transfer32(four), 4u);
    }
}

// A run is all or nothing: one that does not fit moves none of its values, even those that would
// fit, and fails the archive; a failed or closed archive refuses even an empty run.
TEST(ArchiveTest, ARunPastTheCapacityMovesNothing) {
    for (const ArchiveMode mode :
         {ArchiveMode::Write, ArchiveMode::Read, ArchiveMode::WriteSwapped, ArchiveMode::ReadSwapped}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // One lead byte leaves 8, which is exactly four 16-bit values. Five would need 10.
        ExactBlock block(9, 0x33);
        CArchive archive;
        ASSERT_TRUE(archive.Open(mode, block.Size(), block.data.get()));
        std::uint8_t lead = 0x11;
        archive.Transfer8(lead);
        std::array<std::uint16_t, 4> fits = {1, 2, 3, 4};
        std::array<std::uint16_t, 5> tooLong = {5, 6, 7, 8, 9};
        std::array<std::uint16_t, 0> empty{};
        // Zero is also what a refused run returns, so the failed state has to be checked to tell
        // the two apart.
        EXPECT_EQ(TransferRun(archive, empty), 0u);
        EXPECT_FALSE(archive.Failed()) << "an empty run on a sound archive";
        // Taken after the open and the lead byte, since the writing modes have changed the block
        // by then.
        const std::string bytes = block.Str();
        EXPECT_EQ(TransferRun(archive, tooLong), 0u);
        EXPECT_TRUE(archive.Failed());
        EXPECT_EQ(archive.Position(), 1u);
        EXPECT_EQ(tooLong, (std::array<std::uint16_t, 5>{5, 6, 7, 8, 9}));
        // Four of the five values would have fitted, so a run that stopped partway would show here
        // when writing, and in the array when reading.
        EXPECT_EQ(block.Str(), bytes);
        EXPECT_EQ(TransferRun(archive, fits), 0u) << "the failure sticks";
        EXPECT_EQ(fits, (std::array<std::uint16_t, 4>{1, 2, 3, 4}));

        ASSERT_TRUE(archive.Open(mode, block.Size(), block.data.get()));
        archive.Transfer8(lead);
        // The same run that was refused after the failure now fits to the last byte.
        EXPECT_EQ(TransferRun(archive, fits), 8u);
        EXPECT_EQ(archive.Remaining(), 0u);
    }
    CArchive closed;
    std::array<std::uint8_t, 0> empty{};
    // The result is 0 here as well, but this time the archive is marked as failed.
    EXPECT_EQ(TransferRun(closed, empty), 0u);
    EXPECT_TRUE(closed.Failed());
}

TEST(ArchiveTest, TagsAndAlignmentPastTheCapacityFailWithoutMoving) {
    struct Case {
        const char* name;
        std::uint32_t capacity;
        std::uint32_t lead;  // bytes transferred before
        bool align;          // align, else transfer a tag
    };
    // A tag needs 32 bytes, so 31 left is one too few, both at the start and after 4 of 35 bytes.
    // Aligning from 36 would go to 64, past the capacity of 40.
    const Case cases[] = {
        {"tag with 31 bytes left", 31, 0, false},
        {"tag after a value, 31 left", 35, 4, false},
        {"empty buffer", 0, 0, false},
        {"boundary past the end", 40, 36, true},
    };
    for (const ArchiveMode mode : {ArchiveMode::Write, ArchiveMode::Read, ArchiveMode::ReadSwapped}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(static_cast<int>(mode)));
            ExactBlock block(c.capacity, 0);
            CArchive archive;
            ASSERT_TRUE(archive.Open(mode, block.Size(), block.data.get()));
            // Moves single bytes so that any lead can be reached.
            for (std::uint32_t i = 0; i < c.lead; ++i) {
                // Declared inside the loop because a reading archive overwrites it.
                std::uint8_t byte = 1;
                archive.Transfer8(byte);
            }
            if (c.align) {
                AlignArchive(archive);
            } else {
                EXPECT_FALSE(TransferSectionTag(archive, "Game"));
            }
            EXPECT_TRUE(archive.Failed());
            // The position stays at the lead, so a refused tag or alignment does not move partway
            // or stop at the capacity.
            EXPECT_EQ(archive.Position(), c.lead);
        }
    }
}

TEST(ArchiveTest, AlignEndingExactlyAtTheCapacityIsNoOverrun) {
    ExactBlock block(32);
    CArchive archive;
    ASSERT_TRUE(archive.Open(ArchiveMode::Write, block.Size(), block.data.get()));
    std::uint16_t value = 1;
    // Leaves the position at 2, and the next boundary, 32, is exactly the capacity.
    archive.Transfer16(value);
    AlignArchive(archive);
    EXPECT_EQ(archive.Position(), 32u);
    EXPECT_FALSE(archive.Failed());
    // Already on the boundary with nothing left, this must stay in place and not look for the next
    // one at 64.
    AlignArchive(archive);
    EXPECT_FALSE(archive.Failed());
}

TEST(ArchiveTest, ARoutineCanFailTheArchiveForADamagedValue) {
    ExactBlock block(8);
    CArchive archive;
    ASSERT_TRUE(archive.Open(ArchiveMode::Read, block.Size(), block.data.get()));
    // Nothing has gone wrong and all 8 bytes are left, so the refusal below can come only from
    // this call. A transfer routine can use it to reject a value it has read, and its later
    // transfers then do nothing.
    archive.Fail();
    std::uint32_t value = 3;
    EXPECT_EQ(archive.Transfer32(value), 0u);
    EXPECT_EQ(value, 3u);
    EXPECT_EQ(archive.Position(), 0u);
}

}  // namespace
