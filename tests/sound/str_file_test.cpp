// Stream files: memory blocks and disk files read at explicit offsets, their kinds and their
// reference counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sound/library/str_file.h"
#include "tests/support/test_env.h"

namespace {

using namespace vhsl;

TEST(StreamFile, AMemoryReadPastTheEndCopiesNothing) {
    std::vector<std::uint8_t> block(64);
    // Each byte holds its own index, so the values read name the offset they came from.
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i);
    CVhslStrFile file;
    ASSERT_EQ(file.OpenMemory(block.data(), block.size(), nullptr), kStrFileOk);
    std::vector<std::uint8_t> out(10, 0xEE);
    // 55 + 10 is 65, one byte past the block, and the whole read is refused. The last offset that
    // fits is 54.
    EXPECT_EQ(file.Read(out.data(), 10, 64 - 9, 0, nullptr), kStrFileBadArgument);
    EXPECT_EQ(out, std::vector<std::uint8_t>(10, 0xEE));
    ASSERT_EQ(file.Read(out.data(), 10, 64 - 10, 0, nullptr), kStrFileOk);
    EXPECT_EQ(out[0], 54);
    EXPECT_EQ(out[9], 63);
    EXPECT_EQ(file.Read(out.data(), 10, 0, 1, nullptr), kStrFileBadArgument);  // beyond 4 GiB
    EXPECT_EQ(file.Read(nullptr, 10, 0, 0, nullptr), kStrFileBadArgument);
    // Zero bytes succeed even at an offset past the end.
    EXPECT_EQ(file.Read(out.data(), 0, 1000, 0, nullptr), kStrFileOk);
    // The address points into the caller's block, not at a copy, so the block must outlive the
    // file's use of it.
    EXPECT_EQ(file.AddressAt(8, 0), block.data() + 8);
}

TEST(StreamFile, ASecondOpenKeepsTheFirstFile) {
    std::vector<std::uint8_t> first(16, 1);
    std::vector<std::uint8_t> second(32, 2);
    CVhslStrFile file;
    ASSERT_EQ(file.OpenMemory(first.data(), first.size(), nullptr), kStrFileOk);
    EXPECT_EQ(file.OpenMemory(second.data(), second.size(), nullptr), kStrFileAlreadyOpen);
    const std::string path = zorel::test::WriteTestFile("stream.bin", "abcdef");
    // Starts at 99 to show that the refused open writes 0 here: only the return value tells that a
    // file was already open.
    std::uint32_t error = 99;
    EXPECT_EQ(file.OpenFile(path.c_str(), &error), kStrFileAlreadyOpen);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(file.Size(), 16u);
    EXPECT_EQ(file.AddressAt(0, 0), first.data());
}

TEST(StreamFile, KindsOfMemoryAndLocalFiles) {
    std::vector<std::uint8_t> block(8);
    CVhslStrFile memory;
    EXPECT_EQ(memory.Kind(), kStrFileClosed);
    EXPECT_FALSE(memory.IsOpen());
    // A refused open leaves the object closed, so the same object can open the real block next.
    EXPECT_EQ(memory.OpenMemory(nullptr, 8, nullptr), kStrFileBadArgument);
    ASSERT_EQ(memory.OpenMemory(block.data(), block.size(), nullptr), kStrFileOk);
    EXPECT_EQ(memory.Kind(), kStrFileMemory);
    EXPECT_TRUE(memory.IsMemory());

    const std::string path = zorel::test::WriteTestFile("music/track.bin", "0123456789");
    CVhslStrFile disk;
    ASSERT_EQ(disk.OpenFile(path.c_str(), nullptr), kStrFileOk);
    EXPECT_EQ(disk.Kind(), kStrFileFixed);
    EXPECT_FALSE(disk.IsMemory());
    EXPECT_EQ(disk.Size(), 10u);
    EXPECT_EQ(disk.AddressAt(0, 0), nullptr);
    char out[4] = {};
    ASSERT_EQ(disk.Read(out, 4, 6, 0, nullptr), kStrFileOk);
    EXPECT_EQ(std::string(out, 4), "6789");
    // Only three of the four bytes exist from offset 7 of 10.
    EXPECT_EQ(disk.Read(out, 4, 7, 0, nullptr), kStrFileReadFailed);  // short
    // Close puts the object back into its closed state, and the wide open below reuses it.
    EXPECT_EQ(disk.Close(nullptr), kStrFileOk);
    EXPECT_EQ(disk.Kind(), kStrFileClosed);
    EXPECT_EQ(disk.Read(out, 4, 0, 0, nullptr), kStrFileNotOpen);

    // A wide path reaches the same file.
    const std::wstring wide(path.begin(), path.end());
    // The wide path was made char by char, which gives the right name only for an ASCII path.
    ASSERT_EQ(disk.OpenFileWide(wide.c_str(), nullptr), kStrFileOk);
    EXPECT_EQ(disk.Kind(), kStrFileFixed);

    CVhslStrFile missing;
    std::uint32_t error = 0;
    EXPECT_EQ(missing.OpenFile(zorel::test::TestPath("none.bin").c_str(), &error), kStrFileOpenFailed);
    EXPECT_NE(error, 0u);
    EXPECT_EQ(missing.OpenFile(nullptr, nullptr), kStrFileBadArgument);
}

// Counts the hooks' calls.
class CountingFile final : public CVhslStrFile {
public:
    int first = 0;
    int last = 0;
    int OnFirstReference() override { return ++first; }
    // The added 100 tells the hook's value from a plain count: a Release that gives 101 must have
    // returned what the hook gave.
    int OnLastRelease() override { return 100 + ++last; }
};

TEST(StreamFile, TheFirstReferenceAndTheLastReleaseCallTheirHooks) {
    CountingFile file;
    EXPECT_FALSE(file.IsReferenced());
    EXPECT_EQ(file.AddRef(), 1u);
    EXPECT_EQ(file.AddRef(), 2u);
    EXPECT_TRUE(file.IsReferenced());
    EXPECT_EQ(file.first, 1);
    // One reference is left, so the count is returned and no hook runs. The next release is the
    // last and gives the hook's 101 in place of 0.
    EXPECT_EQ(file.Release(), 1);
    EXPECT_EQ(file.Release(), 101);
    EXPECT_EQ(file.last, 1);
    EXPECT_FALSE(file.IsReferenced());
}

}  // namespace
