/*
 * Checks that reading, skipping and running out of bytes work alike whether a stream has its own
 * Read and Skip or takes them from the base over ReadByte. One table of step lists is run on a
 * CByteArrayInputStream and on a OneByteStream, both over the same ten bytes. The remaining tests
 * cover the memory stream's window, a refused Open, Remaining and Reset.
 */
#include "engine/io/input_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using vhgl::CByteArrayInputStream;
using vhgl::IInputStream;

// A stream that only knows how to read one byte, so Skip and Read come from the base.
class OneByteStream : public IInputStream {
public:
    explicit OneByteStream(std::string bytes) : bytes_(std::move(bytes)) {}
    std::uint32_t ReadByte(std::uint8_t* destination) override {
        // At the end the destination is left alone; RunSteps relies on this when it looks for its
        // '#' afterwards.
        if (at_ >= bytes_.size()) return 0;
        *destination = static_cast<std::uint8_t>(bytes_[at_++]);
        return 1;
    }

private:
    std::string bytes_;
    std::size_t at_ = 0;
};

// The bytes a stream reads, in a heap block of exactly their size so that a read past the end
// is caught by the address checker.
struct ExactStreamBlock {
    explicit ExactStreamBlock(const std::string& bytes) : data(new std::uint8_t[bytes.size()]), size(bytes.size()) {
        std::memcpy(data.get(), bytes.data(), bytes.size());
    }
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size;
};

enum class Op { Read, Skip, ReadByte };

// For a Read, bytes must be exactly result characters long, since RunSteps compares it with that
// much of the buffer. It stays empty for a Skip and for calls that deliver nothing.
struct Step {
    Op op;
    std::uint32_t n;       // bytes asked for (Read, Skip)
    std::uint32_t result;  // what the call returns
    std::string bytes;     // what Read or ReadByte delivered
};

struct ContractCase {
    const char* name;
    std::vector<Step> steps;
};

// gtest finds this overload through the argument's namespace and names the case in a failure
// message instead of dumping its bytes.
void PrintTo(const ContractCase& c, std::ostream* os) { *os << c.name; }

// The literal also has a terminating zero, so the tests pass the length 10 to keep that byte out
// of the stream.
constexpr char kData[] = "abcdefghij";  // 10 bytes

// In the first case the position goes 0, 4, 5, 8; the Read of 10 then finds two bytes left and
// returns 2, and the calls after it return 0.
const ContractCase kContractCases[] = {
    {"reads_skips_and_stops_at_the_end",
     {{Op::Read, 4, 4, "abcd"},
      {Op::ReadByte, 0, 1, "e"},
      {Op::Skip, 3, 3, ""},
      {Op::Read, 10, 2, "ij"},
      {Op::Read, 1, 0, ""},
      {Op::ReadByte, 0, 0, ""},
      {Op::Skip, 5, 0, ""}}},
    {"skip_beyond_the_end_returns_what_was_left",
     {{Op::ReadByte, 0, 1, "a"}, {Op::Skip, 20, 9, ""}, {Op::ReadByte, 0, 0, ""}, {Op::Read, 3, 0, ""}}},
    {"zero_counts_do_nothing", {{Op::Read, 0, 0, ""}, {Op::Skip, 0, 0, ""}, {Op::Read, 10, 10, "abcdefghij"}}},
};

// Runs the steps on a stream; Read writes at offset 2 of a buffer whose other bytes must stay.
void RunSteps(IInputStream& stream, const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        switch (step.op) {
            case Op::Read: {
                // Two guard bytes stand on each side of the n bytes asked for. The Read of 10 that
                // yields 2 uses 14 bytes: "##", "ij", then 10 + 2 - 2 = 10 untouched '#', so a
                // write beyond the delivered bytes shows up.
                std::string buffer(step.n + 4, '#');
                EXPECT_EQ(stream.Read(buffer.data(), 2, step.n), step.result);
                EXPECT_EQ(buffer.substr(0, 2), "##");
                EXPECT_EQ(buffer.substr(2, step.result), step.bytes);
                EXPECT_EQ(buffer.substr(2 + step.result), std::string(step.n + 2 - step.result, '#'));
                break;
            }
            case Op::Skip:
                EXPECT_EQ(stream.Skip(step.n), step.result);
                break;
            case Op::ReadByte: {
                std::uint8_t byte = '#';
                EXPECT_EQ(stream.ReadByte(&byte), step.result);
                EXPECT_EQ(std::string(1, static_cast<char>(byte)), step.result == 1 ? step.bytes : "#");
                break;
            }
        }
    }
}

class StreamContractTest : public ::testing::TestWithParam<ContractCase> {};

// The memory stream's own Read and Skip must behave as the base forms built on ReadByte.
TEST_P(StreamContractTest, ByteArrayStream) {
    ExactStreamBlock block(std::string(kData, 10));
    CByteArrayInputStream stream;
    ASSERT_TRUE(stream.Open(block.data.get(), 0, 10));
    RunSteps(stream, GetParam().steps);
}

TEST_P(StreamContractTest, BaseFormsOverReadByte) {
    OneByteStream stream(std::string(kData, 10));
    RunSteps(stream, GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(Streams, StreamContractTest, ::testing::ValuesIn(kContractCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ByteArrayInputStreamTest, UnopenedOrEmptyStreamReadsNothing) {
    CByteArrayInputStream unopened;
    std::uint8_t byte = 0;
    char buffer[4] = {};
    EXPECT_EQ(unopened.ReadByte(&byte), 0u);
    EXPECT_EQ(unopened.Read(buffer, 0, 4), 0u);
    EXPECT_EQ(unopened.Skip(4), 0u);

    ExactStreamBlock block("xyz");
    CByteArrayInputStream empty;
    // A window of length 0 opens successfully. The block holds three bytes, but reads must go by
    // the length given.
    ASSERT_TRUE(empty.Open(block.data.get(), 1, 0));
    EXPECT_EQ(empty.ReadByte(&byte), 0u);
    EXPECT_EQ(empty.Read(buffer, 0, 4), 0u);
}

TEST(ByteArrayInputStreamTest, OpenReadsTheWindowAtTheOffset) {
    ExactStreamBlock block("0123456789");
    CByteArrayInputStream stream;
    ASSERT_TRUE(stream.Open(block.data.get(), 6, 4));
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, 0, 8), 4u);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    // The position counts from the start of the window, so it is 4 here and not 10.
    EXPECT_EQ(stream.GetPosition(), 4u);
}

TEST(ByteArrayInputStreamTest, NullBufferIsRefusedAndLeavesTheStreamAsItWas) {
    ExactStreamBlock block("abc");
    CByteArrayInputStream stream;
    ASSERT_TRUE(stream.Open(block.data.get(), 0, 3));
    std::uint8_t byte = 0;
    ASSERT_EQ(stream.ReadByte(&byte), 1u);
    // The refused Open must change neither the data nor the position: the next byte is 'b', not
    // 'a' again and not the end.
    EXPECT_FALSE(stream.Open(nullptr, 0, 3));
    EXPECT_EQ(stream.ReadByte(&byte), 1u);
    EXPECT_EQ(byte, 'b');
}

// Readers bound what a header claims by what is left; only a stream that knows says so.
TEST(ByteArrayInputStreamTest, RemainingFollowsReadsAndSkipsToTheEnd) {
    ExactStreamBlock block("0123456789");
    CByteArrayInputStream stream;
    ASSERT_TRUE(stream.Open(block.data.get(), 2, 8));
    EXPECT_EQ(stream.Remaining(), 8u);
    char buffer[4] = {};
    ASSERT_EQ(stream.Read(buffer, 0, 3), 3u);
    EXPECT_EQ(stream.Remaining(), 5u);
    EXPECT_EQ(stream.Skip(100), 5u);
    EXPECT_EQ(stream.Remaining(), 0u);
    stream.Reset();
    EXPECT_EQ(stream.Remaining(), 0u);

    // OneByteStream does not override Remaining, so the base answers with its marker value instead
    // of a count.
    OneByteStream unknown("abc");
    EXPECT_EQ(unknown.Remaining(), IInputStream::kUnknownRemaining);
}

TEST(ByteArrayInputStreamTest, ResetDetachesAndOpenStartsAgain) {
    ExactStreamBlock block("abc");
    CByteArrayInputStream stream;
    ASSERT_TRUE(stream.Open(block.data.get(), 0, 3));
    EXPECT_EQ(stream.Skip(2), 2u);
    stream.Reset();
    std::uint8_t byte = 0;
    EXPECT_EQ(stream.ReadByte(&byte), 0u);
    EXPECT_EQ(stream.GetSize(), 0u);
    EXPECT_EQ(stream.GetPosition(), 0u);

    // The block outlives the Reset and can be opened again; reading starts at 'a' although the
    // earlier position was 2.
    ASSERT_TRUE(stream.Open(block.data.get(), 0, 3));
    EXPECT_EQ(stream.ReadByte(&byte), 1u);
    EXPECT_EQ(byte, 'a');
}

}  // namespace
