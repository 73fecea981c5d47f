/*
 * Checks the reading of zlib data at two levels: single length-prefixed chunks taken from a
 * stream, and whole piece-based images with a header in front. The inputs are made with the writer
 * from tools/databuild, from seeded text and noise, and then cut, altered or decoded as they are.
 * Sources, outputs and scratch buffers are heap blocks of the exact size, so that even a one-byte
 * overrun is a memory error a checker can see. Most checks are tables of cases that run through
 * one parameterised test each. Besides the result, the chunk tests pin down how many bytes were
 * taken from the stream, since the next chunk is read from there.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/io/input_stream.h"
#include "engine/io/zlib_decompressor.h"
#include "engine/io/zp_image.h"
#include "tests/support/bytes.h"
#include "tools/databuild/zp_writer.h"

namespace {

using vhgl::CByteArrayInputStream;
using vhgl::CZlibDecompressor;
using zorel::test::ByteWriter;

// A heap block of exactly the given size, so that the address checker catches any access past
// its end. A size of 0 gives a null block.
struct ExactBlock {
    // The trailing parentheses zero the block, so output that was never written reads as zeros and
    // not as leftover heap content.
    explicit ExactBlock(std::size_t n) : data(n == 0 ? nullptr : new std::uint8_t[n]()), size(n) {}
    explicit ExactBlock(const std::string& bytes) : ExactBlock(bytes.size()) {
        // An empty string leaves data null, and memcpy must not be given a null pointer even for
        // zero bytes.
        if (!bytes.empty()) std::memcpy(data.get(), bytes.data(), bytes.size());
    }
    [[nodiscard]] std::string Str() const { return std::string(reinterpret_cast<const char*>(data.get()), size); }
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size;
};

// Text-like data that deflates well.
std::string TextData(std::size_t n, unsigned seed) {
    static const char* const kWords[] = {"castle ", "river ", "officer ", "gold ", "spring ", "autumn ",
                                         "banner ", "road ",  "rice ",    "horse ", "\n"};
    // The generator's sequence is fixed by the C++ standard, so one seed gives the same text on
    // every platform and the chunk sizes stay repeatable.
    std::mt19937 random(seed);
    std::string out;
    while (out.size() < n) out += kWords[random() % (sizeof kWords / sizeof kWords[0])];
    // The loop overshoots by up to a word; the cut makes the length exact, which the size
    // arithmetic of the cases depends on.
    out.resize(n);
    return out;
}

// Noise that deflate cannot shrink.
std::string NoiseData(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(random() & 0xFF);
    return out;
}

// Makes one record as the stream holds it: a 4-byte length followed by a zlib stream of that many
// bytes. Writing errors are reported here as test failures.
std::string Chunk(const std::string& data) {
    std::string out;
    EXPECT_TRUE(databuild::AppendZlibChunk(data, 6, &out));
    return out;
}

std::uint32_t LoadU32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    // Little-endian: the bytes 10 27 00 00 in hex give 0x2710, which is 10000. The cast to an
    // unsigned byte matters, because a negative char would otherwise fill the upper bits with
    // ones.
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(s[at + i]);
    return v;
}

void StoreU32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// ---------------------------------------------------------------------------------------------
// One chunk at a time

struct ChunkCase {
    std::string name;
    std::string stream;         // the bytes the stream holds
    std::uint32_t capacity;     // of the destination
    std::uint32_t scratchSize;  // 0: a null scratch, passed with a size of 64 KiB
    bool ok;
    // 0 in every case that fails, and also for the end marker and for a chunk that inflates to
    // nothing.
    std::uint32_t produced;
    // Counted on failure too: 4 when the length alone is enough to refuse, and the whole record
    // when it was read but could not be inflated.
    std::uint32_t consumed;
    std::string expected;  // the output when ok
};

// GoogleTest finds this overload through the argument's type and shows the case name in its
// messages in place of the raw bytes of the struct.
void PrintTo(const ChunkCase& c, std::ostream* os) { *os << c.name; }

std::vector<ChunkCase> ChunkCases() {
    const std::string text = TextData(1000, 1);
    const std::string chunk = Chunk(text);
    const std::uint32_t whole = static_cast<std::uint32_t>(chunk.size());
    // The zlib data alone, without the 4-byte length in front.
    const std::uint32_t length = whole - 4;
    const std::uint32_t roomy = 64 * 1024;

    std::string corruptData = chunk;
    // Flips bits in the middle of the compressed data, clear of the length in front and the check
    // value behind.
    corruptData[4 + length / 2] = static_cast<char>(corruptData[4 + length / 2] ^ 0x55);
    std::string corruptCheck = chunk;
    // The last byte belongs to the Adler-32 value that ends a zlib stream, so the data itself
    // inflates in full and only the final check can refuse it.
    corruptCheck.back() = static_cast<char>(corruptCheck.back() ^ 0x01);
    // Unlike the end marker, whose length is 0, this record has a real length and a valid zlib
    // stream that yields no bytes.
    const std::string emptyStream = Chunk("");

    // The scratch has to hold the chunk and the inflate state together. With length - 1 bytes the
    // chunk is refused after its length, so 4 bytes are consumed; with length + 256 the chunk is
    // read in full and only the state lacks room. The length 0xFFFFFFFC would wrap to 0 in 32 bits
    // once 4 is added, so a careless size check would let it through.
    return {
        {"end_marker", std::string(4, '\0'), 100, roomy, true, 0, 4, ""},
        {"length_cut_short", std::string(3, '\0'), 100, roomy, false, 0, 3, ""},
        {"data_cut_short", chunk.substr(0, whole - 5), 2000, roomy, false, 0, whole - 5, ""},
        {"chunk", chunk, 4096, roomy, true, 1000, whole, text},
        {"chunk_fills_the_destination_exactly", chunk, 1000, roomy, true, 1000, whole, text},
        {"following_chunk_is_left_in_the_stream", chunk + Chunk("more"), 1000, roomy, true, 1000, whole, text},
        {"stream_that_inflates_to_nothing", emptyStream, 16, roomy, true, 0,
         static_cast<std::uint32_t>(emptyStream.size()), ""},
        {"output_beyond_the_capacity", chunk, 999, roomy, false, 0, whole, ""},
        {"corrupt_deflate_data", corruptData, 1000, roomy, false, 0, whole, ""},
        {"corrupt_check_value", corruptCheck, 1000, roomy, false, 0, whole, ""},
        {"not_a_zlib_stream", ByteWriter().U32(8).Bytes("garbage!").Str(), 1000, roomy, false, 0, 12, ""},
        {"chunk_larger_than_the_scratch", chunk, 1000, length - 1, false, 0, 4, ""},
        {"scratch_holds_the_chunk_but_not_the_inflate_state", chunk, 1000, length + 256, false, 0, whole, ""},
        {"no_scratch", chunk, 1000, 0, false, 0, 4, ""},
        {"length_near_the_32_bit_limit", ByteWriter().U32(0xFFFFFFFCu).Bytes("abcd").Str(), 1000, roomy, false, 0, 4,
         ""},
    };
}

class DecompressChunkTest : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(DecompressChunkTest, ProducesAndConsumes) {
    const ChunkCase& c = GetParam();
    ExactBlock source(c.stream);
    ExactBlock destination(c.capacity);
    ExactBlock scratch(c.scratchSize);
    CByteArrayInputStream stream;
    ASSERT_TRUE(stream.Open(source.data.get(), 0, static_cast<std::uint32_t>(source.size)));

    CZlibDecompressor decompressor(0x10000);
    // Goes in as the capacity of the destination and comes back as the number of bytes written.
    std::uint32_t produced = c.capacity;
    // A value no case expects, so a call that leaves it untouched is noticed.
    std::uint32_t consumed = 12345;
    // For the null scratch a generous size is claimed, so the refusal has to come from the pointer
    // and not from the size.
    const std::uint32_t scratchSize = c.scratchSize == 0 ? 64 * 1024 : c.scratchSize;
    EXPECT_EQ(decompressor.DecompressChunk(destination.data.get(), &produced, &stream, &consumed,
                                           scratch.data.get(), scratchSize),
              c.ok);
    EXPECT_EQ(produced, c.produced);
    EXPECT_EQ(consumed, c.consumed);
    // The reported count and the stream's real position must agree, or a caller adding up the
    // counts would lose its place.
    EXPECT_EQ(stream.GetPosition(), c.consumed);
    if (c.ok) {
        EXPECT_EQ(destination.Str().substr(0, produced), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Chunks, DecompressChunkTest, ::testing::ValuesIn(ChunkCases()),
                         [](const auto& info) { return info.param.name; });

// A sequence of chunks read through one stream, one scratch reused for each; the scratch does
// not start on an aligned address.
TEST(ZlibDecompressorTest, ReadsASequenceUntilTheEndMarker) {
    const std::vector<std::string> pieces = {TextData(4096, 2), NoiseData(4096, 3), TextData(77, 4)};
    std::string bytes;
    for (const std::string& piece : pieces) bytes += Chunk(piece);
    // Four zero bytes read as a chunk length of 0, which marks the end.
    bytes.append(4, '\0');
    ExactBlock source(bytes);
    CByteArrayInputStream stream;
    ASSERT_TRUE(stream.Open(source.data.get(), 0, static_cast<std::uint32_t>(source.size)));

    CZlibDecompressor decompressor(4096);
    // One byte more than needed, so that the full work size still fits when the scratch is passed
    // from its second byte on.
    ExactBlock scratch(decompressor.GetWorkSize() + 1);
    std::uint32_t total = 0;
    for (const std::string& piece : pieces) {
        ExactBlock destination(4096);
        // Set again for each chunk, because the call replaces the capacity with the produced size;
        // after the 77-byte piece the next call would otherwise see a destination of 77 bytes.
        std::uint32_t produced = 4096;
        std::uint32_t consumed = 0;
        ASSERT_TRUE(decompressor.DecompressChunk(destination.data.get(), &produced, &stream, &consumed,
                                                 scratch.data.get() + 1, decompressor.GetWorkSize()));
        EXPECT_EQ(destination.Str().substr(0, produced), piece);
        total += consumed;
    }
    ExactBlock destination(4096);
    std::uint32_t produced = 4096;
    std::uint32_t consumed = 0;
    // The end marker counts as success with nothing produced. A reader tells it from a failure by
    // the return value, and has to look at the produced size to know when to stop.
    EXPECT_TRUE(decompressor.DecompressChunk(destination.data.get(), &produced, &stream, &consumed,
                                             scratch.data.get() + 1, decompressor.GetWorkSize()));
    EXPECT_EQ(produced, 0u);
    // The four bytes of the marker are counted as well, so the sum covers the whole input.
    EXPECT_EQ(total + consumed, bytes.size());
}

struct WorkSizeCase {
    std::uint32_t chunkSize;
    std::uint32_t workSize;
};

void PrintTo(const WorkSizeCase& c, std::ostream* os) { *os << "chunk size " << c.chunkSize; }

class WorkSizeTest : public ::testing::TestWithParam<WorkSizeCase> {};

// The advertised scratch holds a full chunk of data that does not compress, with the state.
TEST_P(WorkSizeTest, IsEnoughForAFullChunkOfNoise) {
    const WorkSizeCase& c = GetParam();
    CZlibDecompressor decompressor;
    // The size is changed after construction, so this also shows that the work size follows the
    // current chunk size and not the one the object started with.
    decompressor.SetChunkSize(c.chunkSize);
    EXPECT_EQ(decompressor.GetChunkSize(), c.chunkSize);
    ASSERT_EQ(decompressor.GetWorkSize(), c.workSize);

    // Noise is the demanding case: its zlib stream is slightly larger than the data, and the
    // scratch must hold all of it beside the inflate state.
    const std::string noise = NoiseData(c.chunkSize, 5);
    ExactBlock source(Chunk(noise));
    CByteArrayInputStream stream;
    ASSERT_TRUE(stream.Open(source.data.get(), 0, static_cast<std::uint32_t>(source.size)));
    ExactBlock destination(c.chunkSize);
    ExactBlock scratch(c.workSize);
    std::uint32_t produced = c.chunkSize;
    // The count of consumed bytes is optional; a null pointer is accepted for it.
    ASSERT_TRUE(decompressor.DecompressChunk(destination.data.get(), &produced, &stream, nullptr, scratch.data.get(),
                                             c.workSize));
    EXPECT_EQ(destination.Str(), noise);
}

// The expected sizes all equal n + n / 5 + 10240 in whole numbers. For 1000 that is 1000 + 200 +
// 10240 = 11440, and for 0x10000 it is 65536 + 13107 + 10240 = 88883.
INSTANTIATE_TEST_SUITE_P(ChunkSizes, WorkSizeTest,
                         ::testing::Values(WorkSizeCase{1, 10241}, WorkSizeCase{1000, 11440},
                                           WorkSizeCase{0x10000, 88883}, WorkSizeCase{0x20000, 167526}));

struct SkipCase {
    const char* name;
    std::vector<std::string> records;
    std::int32_t count;
    // The number of chunks skipped, or a negative value: -1 when the data ends inside a record, -2
    // when it ends cleanly between records before the count is reached.
    std::int32_t result;
    std::uint32_t consumed;  // of the bytes of all records
};

void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

std::vector<SkipCase> SkipCases() {
    const std::string a = Chunk(TextData(300, 6));
    const std::string b = Chunk(NoiseData(50, 7));
    const std::string end(4, '\0');
    const auto size = [](const std::string& s) { return static_cast<std::uint32_t>(s.size()); };
    // An end marker in the middle does not stop the skipping: it takes one from the count and four
    // bytes from the stream, and the chunk behind it is still reached. Records cut short consume
    // all the bytes there are.
    return {
        {"two_chunks", {a, b}, 2, 2, size(a) + size(b)},
        {"end_marker_counts_as_a_chunk", {a, end, b}, 3, 3, size(a) + 4 + size(b)},
        {"stops_after_the_count", {a, b}, 1, 1, size(a)},
        {"more_chunks_asked_than_there_are", {a, b}, 3, -2, size(a) + size(b)},
        {"length_cut_short", {a, b.substr(0, 3)}, 2, -1, size(a) + 3},
        {"data_cut_short", {a, b.substr(0, b.size() - 1)}, 2, -1, size(a) + size(b) - 1},
        {"nothing_asked", {a}, 0, 0, 0},
    };
}

class SkipChunksTest : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SkipChunksTest, CountsAndConsumes) {
    const SkipCase& c = GetParam();
    std::string bytes;
    for (const std::string& record : c.records) bytes += record;
    ExactBlock source(bytes);
    CByteArrayInputStream stream;
    ASSERT_TRUE(stream.Open(source.data.get(), 0, static_cast<std::uint32_t>(source.size)));
    CZlibDecompressor decompressor(4096);
    std::uint32_t consumed = 12345;
    // Skipping needs neither destination nor scratch, so the chunks are passed over by their
    // lengths without being inflated.
    EXPECT_EQ(decompressor.SkipChunks(c.count, &stream, &consumed), c.result);
    EXPECT_EQ(consumed, c.consumed);
}

INSTANTIATE_TEST_SUITE_P(Chunks, SkipChunksTest, ::testing::ValuesIn(SkipCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Whole images

struct Image {
    // The data before writing; bytes below is the finished image made from it.
    std::string data;
    std::string bytes;
    std::uint32_t pieceSize;
};

Image MakeImage(std::string data, const databuild::ZpOptions& options) {
    Image image{std::move(data), {}, 0};
    EXPECT_TRUE(databuild::WriteZpImage(image.data, options, &image.bytes));
    // LoadU32 does not check its range, so the length is tested before the piece size is read from
    // offset 8.
    if (image.bytes.size() >= 16) image.pieceSize = LoadU32(image.bytes, 8);
    return image;
}

// Decodes an image held in a block of its exact size into an output and a scratch of exact sizes.
bool Decode(const std::string& imageBytes, std::size_t outSize, std::size_t scratchSize, std::string* out) {
    ExactBlock image(imageBytes);
    ExactBlock output(outSize);
    ExactBlock scratch(scratchSize);
    const bool ok = vhgl::DecodeZpImage(image.data.get(), image.size, output.data.get(), output.size,
                                        scratch.data.get(), scratch.size);
    // Filled in on failure too, so the caller has to look at the returned result before using the
    // text.
    if (out != nullptr) *out = output.Str();
    return ok;
}

struct RoundTripCase {
    const char* name;
    // A function and not a string, so the data, up to 1.5 MiB, is made when a case runs and not
    // when the table is set up.
    std::function<std::string()> data;
    std::uint32_t pieceSize;  // 0: chosen by the writer
    bool rawLastPiece;
    std::uint32_t pieceCount;
    std::uint32_t expectedPieceSize;
    // Left empty where the single pieces are not checked.
    std::vector<bool> raw;  // per piece
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

// The piece count is the data size over the piece size, rounded up: 4096 * 2 + 1000 bytes give 3
// pieces with 1000 bytes in the last, and 200 * 1024 bytes in pieces of 0x10000 give 4. 508 pieces
// is the most an image can hold. A piece of noise is stored raw even when no raw piece was asked
// for, because deflating it would not make it smaller.
const RoundTripCase kRoundTripCases[] = {
    {"one_piece", [] { return TextData(5000, 10); }, 0x10000, false, 1, 0x10000, {false}},
    {"one_raw_piece", [] { return TextData(5000, 10); }, 0x10000, true, 1, 0x10000, {true}},
    {"three_pieces_short_last", [] { return TextData(4096 * 2 + 1000, 11); }, 4096, false, 3, 4096,
     {false, false, false}},
    {"three_pieces_raw_last", [] { return TextData(4096 * 2 + 1000, 11); }, 4096, true, 3, 4096,
     {false, false, true}},
    {"noise_in_the_middle_is_stored_raw",
     [] { return TextData(4096, 12) + NoiseData(4096, 13) + TextData(4096, 14); }, 4096, false, 3, 4096,
     {false, true, false}},
    {"noise_at_the_end_is_stored_raw", [] { return TextData(8192, 15) + NoiseData(500, 16); }, 4096, false, 3, 4096,
     {false, false, true}},
    {"most_pieces_last_one_full", [] { return TextData(508 * 256, 17); }, 256, false, 508, 256, {}},
    {"writer_chooses_the_piece_size", [] { return TextData(200 * 1024, 18); }, 0, false, 4, 0x10000, {}},
    {"largest_pieces", [] { return TextData(0x100000 + 0x80000, 19); }, 0x100000, false, 2, 0x100000,
     {false, false}},
    {"no_data", [] { return std::string(); }, 4096, false, 0, 4096, {}},
};

class ZpRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(ZpRoundTripTest, DecodesWhatWasWritten) {
    const RoundTripCase& c = GetParam();
    databuild::ZpOptions options;
    options.pieceSize = c.pieceSize;
    options.rawLastPiece = c.rawLastPiece;
    const Image image = MakeImage(c.data(), options);
    ASSERT_GE(image.bytes.size(), vhgl::kZpHeaderSize);

    // A loader that reads the header on its own: only the first 2048 bytes are looked at.
    ExactBlock header(image.bytes.substr(0, vhgl::kZpHeaderSize));
    auto info = std::make_unique<vhgl::SZpImageInfo>();
    // The size of the bytes at hand and the size of the whole image are passed separately; the
    // record positions are judged against the second.
    ASSERT_TRUE(vhgl::ReadZpHeader(header.data.get(), header.size, image.bytes.size(), info.get()));
    EXPECT_EQ(info->totalSize, image.data.size());
    EXPECT_EQ(info->pieceSize, c.expectedPieceSize);
    ASSERT_EQ(info->pieceCount, c.pieceCount);
    // The flag must also be set when the writer itself chose to store the last piece raw, as with
    // noise at the end. The test for a count above 0 comes first because the case without data has
    // an empty list, on which back() must not be called.
    EXPECT_EQ((info->flags & vhgl::kZpFlagRawLastPiece) != 0, c.pieceCount > 0 && c.raw.size() == c.pieceCount &&
                                                                  c.raw.back());
    for (std::size_t i = 0; i < c.raw.size(); ++i) EXPECT_EQ(info->pieces[i].raw, c.raw[i]) << "piece " << i;
    for (std::uint32_t i = 0; i < info->pieceCount; ++i) {
        // Records start on aligned positions, so there can be padding between one record and the
        // next.
        EXPECT_EQ(info->pieces[i].offset % vhgl::kZpRecordAlignment, 0u) << "piece " << i;
    }

    std::string out;
    ASSERT_TRUE(Decode(image.bytes, image.data.size(), vhgl::ZpScratchSize(info->pieceSize), &out));
    // Compared as a plain condition, so a mismatch does not print two texts of up to 1.5 MiB.
    EXPECT_TRUE(out == image.data);
}

INSTANTIATE_TEST_SUITE_P(Images, ZpRoundTripTest, ::testing::ValuesIn(kRoundTripCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZpImageTest, OneRawPieceIsTheHeaderFollowedByTheData) {
    databuild::ZpOptions options;
    options.pieceSize = 4096;
    options.rawLastPiece = true;
    const Image image = MakeImage(TextData(1000, 20), options);
    // Nothing is added after the last record: 1000 bytes of data make the image exactly 1000 bytes
    // longer than its header.
    EXPECT_EQ(image.bytes.size(), vhgl::kZpHeaderSize + 1000);
    EXPECT_EQ(image.bytes[3], 2);
    // The stored sizes start at offset 16, one word per piece; for a raw piece the stored size is
    // the data size.
    EXPECT_EQ(LoadU32(image.bytes, 16), 1000u);
    EXPECT_EQ(image.bytes.substr(vhgl::kZpHeaderSize), image.data);
}

struct WriterRefusal {
    const char* name;
    std::size_t dataSize;
    std::uint32_t pieceSize;
    int level;
};

void PrintTo(const WriterRefusal& c, std::ostream* os) { *os << c.name; }

class ZpWriterRefusalTest : public ::testing::TestWithParam<WriterRefusal> {};

TEST_P(ZpWriterRefusalTest, RefusesWhatTheFormatCannotHold) {
    const WriterRefusal& c = GetParam();
    databuild::ZpOptions options;
    options.pieceSize = c.pieceSize;
    options.level = c.level;
    std::string image;
    EXPECT_FALSE(databuild::WriteZpImage(TextData(c.dataSize, 21), options, &image));
}

// 509 * 64 + 1 bytes in pieces of 64 would need 510 pieces. The other two cases hold just 10
// bytes, so their size cannot be the reason for the refusal: 0x100001 is one byte above 1 MiB, and
// zlib's levels end at 9.
INSTANTIATE_TEST_SUITE_P(Writer, ZpWriterRefusalTest,
                         ::testing::Values(WriterRefusal{"more_than_508_pieces", 509 * 64 + 1, 64, 6},
                                           WriterRefusal{"piece_beyond_1_MiB", 10, 0x100001, 6},
                                           WriterRefusal{"level_beyond_9", 10, 4096, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// Images that are damaged or whose header lies. Every fixture lives in a block of its exact
// size, so a reader that trusts the header too far is caught reading past it.
struct DamageCase {
    const char* name;
    databuild::ZpOptions options;
    // Changes a copy of a sound image in place; it may also make it longer or shorter.
    std::function<void(std::string&)> damage;
    // Only the header check depends on this. Decoding must fail in every case.
    bool headerOk;  // the header still describes an image of that size
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

constexpr std::size_t kCountAt = 12;
constexpr std::size_t kTotalAt = 4;
constexpr std::size_t kPieceSizeAt = 8;
// The stored size of piece 2 is at 16 + 8 = 24. The last permitted piece, 507, ends its word at 16
// + 4 * 508 = 2048, exactly where the header ends.
constexpr std::size_t StoredAt(std::size_t piece) { return 16 + 4 * piece; }
constexpr std::uint32_t kPiece = 4096;

// An emptyChunkPiece of -1 names no piece, so by default the image is an ordinary one; 1 and 2
// stand for the middle and the last of the three pieces.
databuild::ZpOptions Options(bool rawLast = false, int emptyChunkPiece = -1) {
    databuild::ZpOptions options;
    options.pieceSize = kPiece;
    options.rawLastPiece = rawLast;
    options.emptyChunkPiece = emptyChunkPiece;
    return options;
}

// Each case breaks one rule and keeps the rest consistent, so that the intended check has to be
// the one that refuses. The intact image has 2 * 4096 + 1000 = 9192 bytes of data in three pieces.
// A count of 4 is therefore one too many, and a total of 3 * 4096 + 1 = 12289 is one byte more
// than three pieces hold.
const DamageCase kDamageCases[] = {
    {"empty_chunk_for_a_middle_piece", Options(false, 1), [](std::string&) {}, true},
    {"empty_chunk_for_the_last_piece", Options(false, 2), [](std::string&) {}, true},
    {"corrupted_chunk",
     Options(),
     [](std::string& s) {
         // Skips the length word of the first record and goes half its stored size further, which
         // lands inside the compressed data.
         const std::size_t at = vhgl::kZpHeaderSize + 4 + LoadU32(s, StoredAt(0)) / 2;
         s[at] = static_cast<char>(s[at] ^ 0x5A);
     },
     true},
    {"stored_size_cuts_the_chunk", Options(),
     [](std::string& s) { StoreU32(s, StoredAt(2), LoadU32(s, StoredAt(2)) - 1); }, true},
    {"chunk_length_beyond_the_scratch", Options(),
     [](std::string& s) { StoreU32(s, vhgl::kZpHeaderSize, 0xFFFFFFF0u); }, true},
    {"chunk_length_beyond_its_record", Options(),
     [](std::string& s) { StoreU32(s, vhgl::kZpHeaderSize, LoadU32(s, StoredAt(0))); }, true},
    {"count_beyond_508",
     Options(),
     [](std::string& s) {
         // Otherwise consistent: 509 empty chunks at the first record position, the last
         // stored size being the first word after the header.
         s.assign(vhgl::kZpHeaderSize + vhgl::kZpRecordAlignment, '\0');
         // The size word of piece 508 would be at 16 + 4 * 508 = 2048, the first byte behind the
         // header. It is zero here, so nothing but the limit on the count can refuse this image.
         StoreU32(s, kCountAt, 509);
         StoreU32(s, kPieceSizeAt, kPiece);
         StoreU32(s, kTotalAt, 509 * kPiece);
     },
     false},
    {"count_larger_than_the_total_needs", Options(), [](std::string& s) { StoreU32(s, kCountAt, 4); }, false},
    {"total_larger_than_the_pieces_hold", Options(),
     [](std::string& s) { StoreU32(s, kTotalAt, 3 * kPiece + 1); }, false},
    {"total_of_no_pieces", Options(), [](std::string& s) { StoreU32(s, kCountAt, 0); }, false},
    {"piece_size_zero", Options(), [](std::string& s) { StoreU32(s, kPieceSizeAt, 0); }, false},
    {"piece_size_beyond_1_MiB",
     Options(),
     [](std::string& s) {
         StoreU32(s, kPieceSizeAt, 0x100001);
         // All 9192 bytes would fit into one piece of this size, so a count of 1 agrees with the
         // total and only the size limit is broken.
         StoreU32(s, kCountAt, 1);
     },
     false},
    {"stored_size_past_the_end", Options(),
     [](std::string& s) { StoreU32(s, StoredAt(2), LoadU32(s, StoredAt(2)) + 1); }, false},
    {"stored_size_far_past_the_end", Options(), [](std::string& s) { StoreU32(s, StoredAt(0), 0xFFFFFFFFu); },
     false},
    {"padding_runs_past_the_end",
     Options(),
     [](std::string& s) {
         // Piece 0 claims everything after the header: it fits, but the next record would start
         // beyond the end.
         StoreU32(s, StoredAt(0), static_cast<std::uint32_t>(s.size() - vhgl::kZpHeaderSize));
     },
     false},
    {"raw_last_piece_shorter_than_the_piece", Options(true),
     [](std::string& s) {
         // Stored size and image both shrink by one byte, so the record still ends at the end of
         // the image. A raw last piece must hold exactly the 1000 bytes that remain of the total,
         // and 999 is refused.
         StoreU32(s, StoredAt(2), LoadU32(s, StoredAt(2)) - 1);
         s.pop_back();
     },
     false},
    {"shorter_than_the_header", Options(), [](std::string& s) { s.resize(vhgl::kZpHeaderSize - 1); }, false},
    // The header holds, but a record does not match its piece.
    {"zlib_record_longer_than_its_chunk_and_padding",
     Options(),
     [](std::string& s) {
         // The image grows by the same 200 bytes, so the record stays within it and the header is
         // accepted; the surplus shows only when the record is compared with its chunk.
         StoreU32(s, StoredAt(2), LoadU32(s, StoredAt(2)) + 200);
         s.append(200, '\0');
     },
     true},
    {"raw_record_beyond_the_loaders_scratch",
     Options(true),
     [](std::string& s) {
         // One byte more than the scratch of a loader using this piece size. The image is extended
         // to match, so the header passes and decoding has to notice the size before it copies the
         // record.
         const std::uint32_t stored = static_cast<std::uint32_t>(vhgl::ZpScratchSize(kPiece)) + 1;
         const std::uint32_t grow = stored - LoadU32(s, StoredAt(2));
         StoreU32(s, StoredAt(2), stored);
         s.append(grow, '\0');
     },
     true},
};

class ZpDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(ZpDamageTest, IsRefusedWithoutReadingPastTheImage) {
    const DamageCase& c = GetParam();
    Image image = MakeImage(TextData(2 * kPiece + 1000, 30), c.options);
    // Several cases address the stored size of piece 2 as the last one, so the image must have
    // exactly three pieces.
    ASSERT_EQ(LoadU32(image.bytes, kCountAt), 3u);
    ASSERT_NE(image.bytes.size() % vhgl::kZpRecordAlignment, 0u);  // the padding case needs a ragged end
    std::string bytes = image.bytes;
    c.damage(bytes);

    ExactBlock block(bytes);
    auto info = std::make_unique<vhgl::SZpImageInfo>();
    // The header is checked by itself first, which shows whether a case is caught there or only by
    // the decoding below.
    EXPECT_EQ(vhgl::ReadZpHeader(block.data.get(), block.size, block.size, info.get()), c.headerOk);
    // Output and scratch have the sizes the intact image needs, so the refusal is due to the
    // damage and not to a lack of room.
    EXPECT_FALSE(Decode(bytes, image.data.size(), vhgl::ZpScratchSize(kPiece), nullptr));
}

INSTANTIATE_TEST_SUITE_P(Images, ZpDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZpImageTest, TooSmallOutputOrScratchIsRefused) {
    const Image image = MakeImage(TextData(2 * kPiece + 1000, 31), Options());
    const std::size_t total = image.data.size();
    // Shows that the exact sizes are enough, so each refusal below comes from the one size that
    // was reduced.
    EXPECT_TRUE(Decode(image.bytes, total, vhgl::ZpScratchSize(kPiece), nullptr));
    EXPECT_FALSE(Decode(image.bytes, total - 1, vhgl::ZpScratchSize(kPiece), nullptr));
    // A size of 0 also makes the scratch pointer null.
    EXPECT_FALSE(Decode(image.bytes, total, 0, nullptr));
    EXPECT_FALSE(Decode(image.bytes, total, 1024, nullptr));
}

}  // namespace
