// Stream sets and their files: the list's sources, the lists refused, reads through the file
// system and from memory, the file's references keeping a set alive, and the demo music files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "engine/io/file_system.h"
#include "engine/io/input_stream.h"
#include "engine/system/allocator.h"
#include "engine/system/system.h"
#include "platform/file.h"
#include "sound/engine/sound_stream.h"
#include "tests/support/demo_folder.h"
#include "tests/support/test_env.h"
#include "tools/databuild/sound_list_writer.h"

namespace {

using vhgl::CSoundStreamset;

// Seven is odd, so any 256 bytes in a row are all different, and a read from a slightly wrong
// offset cannot match by chance. The pattern repeats every 256 bytes.
std::vector<std::uint8_t> Stream(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
}

void PutWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) { std::memcpy(&bytes[at], &v, 4); }

// A system object with its file system, a mount "SND:" over the test's folder and a heap of sets.
class SoundStreamTest : public ::testing::Test {
protected:
    static constexpr std::size_t kSystemBlock = 16 << 20;
    // The order matters: the system is built inside block_, the file system comes from the system,
    // and the mount must stand before a test opens a SND: path. The block count is taken after
    // InitHeap, so TearDown compares only what came later.
    void SetUp() override {
        // aligned_alloc wants a size that is a multiple of the alignment, which 16 MiB is for 64.
        block_ = std::aligned_alloc(64, kSystemBlock);
        ASSERT_NE(block_, nullptr);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0x20007, 10, 2, 1, 0, 0}};
        system_ = vhgl::CreateSystem(block_, kSystemBlock, &params);
        ASSERT_NE(system_, nullptr);
        fs_ = system_->GetFileSystem();
        ASSERT_NE(fs_, nullptr);
        ASSERT_EQ(fs_->Mount(("C:" + zorel::test::TestRoot()).c_str(), "SND:"), vhgl::kFsOk);
        ASSERT_TRUE(heap_.InitHeap(heapBlock_.data(), heapBlock_.size(), 4, 4, 16));
        before_ = heap_.GetUsedBlockCount();
    }
    // Runs after each test of the fixture, so tests of refused lists are also checked for blocks
    // that were not given back. The system goes before its memory is freed.
    void TearDown() override {
        EXPECT_EQ(heap_.GetUsedBlockCount(), before_) << "a set kept its block";
        system_->Release();
        std::free(block_);
    }

    // Opens the list as a stream and passes on the source of the set's bytes: a path, a memory
    // block, or an open handle split into its low and high 32 bits. With none of them the list
    // itself is the source. The caller owns the set returned and must release it before TearDown
    // counts the blocks.
    CSoundStreamset* Read(const std::vector<std::uint8_t>& list, const char* name, const void* memory = nullptr,
                          std::uint32_t size = 0, std::uint64_t handle = 0) {
        vhgl::CByteArrayInputStream stream;
        EXPECT_TRUE(stream.Open(list.data(), 0, static_cast<std::uint32_t>(list.size())));
        return vhgl::ReadSoundListFile(nullptr, &stream, name, memory, size, 0, static_cast<std::uint32_t>(handle),
                                       static_cast<std::uint32_t>(handle >> 32), &heap_);
    }

    void* block_ = nullptr;
    vhgl::CDX9System* system_ = nullptr;
    vhgl::CFileSystem* fs_ = nullptr;
    // Declared before heap_, so it is destroyed after the heap that manages it.
    std::vector<std::uint8_t> heapBlock_ = std::vector<std::uint8_t>(4u << 20);
    vhgl::CSafeMemoryAllocator heap_;
    std::int32_t before_ = 0;
};

TEST_F(SoundStreamTest, AMusicListOfSize28ReadsItsEntryAndTheNamedFileAtIt) {
    const std::vector<std::uint8_t> stream = Stream(300);
    const std::vector<std::uint8_t> file = databuild::WriteMusicFile(stream);
    zorel::test::WriteTestFile("bgm/BGM01.g1l", std::string(file.begin(), file.end()));
    vhgl::CByteArrayInputStream list;
    ASSERT_TRUE(list.Open(file.data(), 0, static_cast<std::uint32_t>(file.size())));
    CSoundStreamset* set = vhgl::ReadSoundListFile(nullptr, &list, "SND:/bgm/BGM01.g1l", nullptr, 0, 0, 0, 0, &heap_);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(list.GetPosition(), 28u) << "the header and the one entry's 4 bytes";
    std::uint32_t offset = 0;
    ASSERT_TRUE(set->EntryOffset(0, &offset));
    EXPECT_EQ(offset, databuild::kMusicStreamOffset);
    EXPECT_FALSE(set->EntryOffset(1, &offset));
    vhgl::CSoundStreamFile* f = set->File();
    EXPECT_TRUE(f->IsOpen());
    EXPECT_FALSE(f->IsMemory());
    EXPECT_EQ(f->Size(), file.size());
    EXPECT_EQ(f->Kind(), vhsl::kStrFileFixed);
    std::vector<std::uint8_t> got(16);
    ASSERT_EQ(f->Read(got.data(), 16, databuild::kMusicStreamOffset + 100, 0, nullptr), vhsl::kStrFileOk);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), stream.begin() + 100));
    // Only 8 of the 16 bytes exist from here. A short read counts as a failure, not as a partial
    // success.
    EXPECT_EQ(f->Read(got.data(), 16, static_cast<std::uint32_t>(file.size()) - 8, 0, nullptr),
              vhsl::kStrFileReadFailed);
    // File modes go to the handle and come back mapped.
    for (const auto& [mode, back] : std::vector<std::pair<std::uint32_t, int>>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}) {
        EXPECT_EQ(f->Reserved14(mode), 0);
        EXPECT_EQ(f->Reserved12(), back) << mode;
    }
    EXPECT_EQ(f->Reserved14(5), vhsl::kStrFileBadArgument);
    EXPECT_EQ(set->Release(), 0);
}

TEST_F(SoundStreamTest, ListsThatCannotHoldTheirEntriesOrAreCutShortGiveNone) {
    struct Case {
        const char* what;
        std::uint32_t listSize;
        std::uint32_t count;
        std::size_t bytes;  // what the list stream holds
        const char* magic;
        const char* version;
    };
    // The wrapping count is the subtle row: 0x40000001 * 4 is 4 in 32 bits, so 24 + 4 = 28 would
    // match the list size exactly and let a huge count through. The 40-byte row is consistent in
    // itself, 24 + 4 * 4, and fails only on the stream's 39 bytes.
    const Case cases[] = {
        {"no entry", 24, 0, 24, "_L1G", "0000"},
        {"size 24 with an entry", 24, 1, 24, "_L1G", "0000"},
        {"size below its entries", 28, 2, 32, "_L1G", "0000"},
        {"a count that wraps", 28, 0x40000001u, 28, "_L1G", "0000"},
        {"a list larger than its stream", 40, 4, 39, "_L1G", "0000"},
        {"a short header", 28, 1, 23, "_L1G", "0000"},
        {"a foreign magic", 28, 1, 28, "_L1H", "0000"},
        {"another version", 28, 1, 28, "_L1G", "0001"},
    };
    zorel::test::WriteTestFile("any.bin", std::string(64, 'x'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // At least 24 bytes are allocated so that the header writes below stay in bounds; the
        // resize then sets the length the row asks for, such as 23.
        std::vector<std::uint8_t> list(std::max<std::size_t>(c.bytes, 24), 0);
        std::memcpy(list.data(), c.magic, 4);
        std::memcpy(list.data() + 4, c.version, 4);
        // The header holds the total size at 8, the list size at 12 and the entry count at 20.
        // Entries of 4 bytes follow from 24, so a valid list size is at least 24 + 4 * count.
        PutWord(list, 8, 64);
        PutWord(list, 12, c.listSize);
        PutWord(list, 20, c.count);
        list.resize(c.bytes);
        EXPECT_EQ(Read(list, "SND:/any.bin"), nullptr);
    }
    // Read whole, the total must hold the entries too.
    std::vector<std::uint8_t> whole = databuild::WriteSoundList({0}, 27);
    // With no path, block or handle, the total size must cover the entries: one entry needs 24 + 4
    // = 28 bytes, and 27 is one short.
    EXPECT_EQ(Read(whole, nullptr), nullptr);
    // A plain (unlocked) allocator is refused.
    vhgl::CMemoryAllocator plain;
    std::vector<std::uint8_t> block(1u << 16);
    ASSERT_TRUE(plain.InitHeap(block.data(), block.size(), 4, 4, 16));
    // This list is well formed and its file was written above, so the refusal can be put down to
    // the allocator.
    const std::vector<std::uint8_t> good = databuild::WriteSoundList({0}, 28);
    vhgl::CByteArrayInputStream stream;
    ASSERT_TRUE(stream.Open(good.data(), 0, 28));
    EXPECT_EQ(vhgl::ReadSoundListFile(nullptr, &stream, "SND:/any.bin", nullptr, 0, 0, 0, 0, &plain), nullptr);
}

TEST_F(SoundStreamTest, AVoiceSetReadsItsBufferAndRefusesReadsPastItsEnd) {
    std::vector<std::uint8_t> buffer = Stream(245760);
    const std::vector<std::uint8_t> list = databuild::WriteSoundList({0}, 28);
    CSoundStreamset* set = Read(list, nullptr, buffer.data(), static_cast<std::uint32_t>(buffer.size()));
    ASSERT_NE(set, nullptr);
    vhgl::CSoundStreamFile* f = set->File();
    EXPECT_TRUE(f->IsMemory());
    std::vector<std::uint8_t> got(16, 0xEE);
    // Six of the 16 bytes would lie past the end. The whole range has to fit before anything is
    // copied, so the buffer keeps its 0xEE fill instead of receiving the first ten.
    EXPECT_EQ(f->Read(got.data(), 16, 245760 - 10, 0, nullptr), vhsl::kStrFileBadArgument);
    EXPECT_EQ(got, std::vector<std::uint8_t>(16, 0xEE)) << "nothing is copied";
    EXPECT_EQ(f->Read(got.data(), 16, 245760 - 16, 0, nullptr), vhsl::kStrFileOk);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), buffer.end() - 16));
    EXPECT_EQ(f->Read(nullptr, 16, 0, 0, nullptr), vhsl::kStrFileBadArgument);
    // Zero bytes succeed even at an offset far past the end.
    EXPECT_EQ(f->Read(got.data(), 0, 0x7FFFFFFF, 0, nullptr), vhsl::kStrFileOk);
    EXPECT_EQ(set->Release(), 0);
}

TEST_F(SoundStreamTest, AListReadWholeServesItsStreamsFromTheCopy) {
    // Two entries end the list at 24 + 8 = 32, where the first stream starts; the second starts at
    // 40 and the file ends at 48. Each stream byte holds its own offset, so the values read show
    // where they came from.
    std::vector<std::uint8_t> file = databuild::WriteSoundList({32, 40}, 48);
    file.resize(48, 0);
    for (std::size_t i = 32; i < 48; ++i) file[i] = static_cast<std::uint8_t>(i);
    CSoundStreamset* set = Read(file, nullptr);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->EntryCount(), 2u);
    std::uint32_t offset = 0;
    ASSERT_TRUE(set->EntryOffset(1, &offset));
    std::uint8_t got[8] = {};
    ASSERT_EQ(set->File()->Read(got, 8, offset, 0, nullptr), vhsl::kStrFileOk);
    EXPECT_EQ(got[0], 40);
    EXPECT_EQ(got[7], 47);
    EXPECT_EQ(set->Release(), 0);
}

TEST_F(SoundStreamTest, AMissingPathGivesNoneAndErrorTwo) {
    const std::vector<std::uint8_t> list = databuild::WriteSoundList({32}, 28);
    EXPECT_EQ(Read(list, "SND:/missing.g1l"), nullptr);
    vhgl::CSoundStreamFile file;
    std::uint32_t error = 0;
    EXPECT_EQ(file.OpenThroughFileSystem("SND:/missing.g1l", vhgl::kFsOpenRead, 5, 0, &error),
              vhsl::kStrFileOpenFailed);
    EXPECT_EQ(error, 2u);
    EXPECT_EQ(file.OpenThroughFileSystem(nullptr, vhgl::kFsOpenRead, 5, 0, &error), vhsl::kStrFileBadArgument);
    // The failed opens above leave the object closed, which this and the next two checks rely on.
    EXPECT_EQ(file.Read(&error, 4, 0, 0, &error), vhsl::kStrFileNotOpen);
    EXPECT_EQ(file.Reserved14(1), -6);
    EXPECT_EQ(file.Reserved12(), 2);
}

TEST_F(SoundStreamTest, ASetLivesWhileTheLibraryHoldsItsFile) {
    std::vector<std::uint8_t> buffer = Stream(64);
    const std::vector<std::uint8_t> list = databuild::WriteSoundList({0}, 28);
    CSoundStreamset* set = Read(list, nullptr, buffer.data(), 64);
    ASSERT_NE(set, nullptr);
    // A player's first reference to the file raises the set's count.
    EXPECT_EQ(set->File()->AddRef(), 1u);
    EXPECT_EQ(set->GetRefCount(), 2);
    // Two counts are at work: the file's own, and the set's, which gains one only on the file's
    // first reference. The file goes to 2 here while the set stays at 2, one for its creator and
    // one for the file.
    EXPECT_EQ(set->File()->AddRef(), 2u);
    EXPECT_EQ(set->GetRefCount(), 2);
    // The creator lets go while the stream still plays.
    EXPECT_EQ(set->Release(), 1);
    EXPECT_GT(heap_.GetUsedBlockCount(), before_);
    std::uint8_t got[4] = {};
    EXPECT_EQ(set->File()->Read(got, 4, 60, 0, nullptr), vhsl::kStrFileOk);
    // One file reference remains after this, so the set lives on. The release after it drops the
    // file's share, the last one, and set must not be used from then on.
    EXPECT_EQ(set->File()->Release(), 1);
    EXPECT_GT(heap_.GetUsedBlockCount(), before_);
    // The library's last release destroys the set (TearDown checks its block came back).
    EXPECT_EQ(set->File()->Release(), 0);
}

TEST_F(SoundStreamTest, AnAttachedHandleIsNeverClosedByTheSet) {
    zorel::test::WriteTestFile("voices.bin", std::string(100, 'v'));
    std::uint64_t id = 0;
    ASSERT_EQ(fs_->Open("SND:/voices.bin", vhgl::kFsOpenRead, 2, &id), vhgl::kFsOk);
    const std::vector<std::uint8_t> list = databuild::WriteSoundList({0}, 28);
    CSoundStreamset* set = Read(list, nullptr, nullptr, 0, id);
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->File()->IsAttached());
    EXPECT_EQ(set->File()->Size(), 100u);
    EXPECT_EQ(set->File()->Attach(id), vhsl::kStrFileBadArgument);
    char got[4] = {};
    EXPECT_EQ(set->File()->Read(got, 4, 96, 0, nullptr), vhsl::kStrFileOk);
    EXPECT_EQ(std::string(got, 4), "vvvv");
    EXPECT_EQ(set->Release(), 0);
    vhgl::S_FILE_INFO info;
    EXPECT_EQ(fs_->GetFileInfo(id, &info), vhgl::kFsOk) << "the handle is still open";
    // A range of the open file: the size comes from words 4 and 5.
    vhgl::CSoundStreamFile range;
    // Words 0 and 1 are the handle's low and high halves. The size reported must be the 20 given
    // here, not the file's 100.
    const std::uint32_t words[8] = {static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(id >> 32), 10, 0, 20, 0,
                                    vhgl::kFsOpenRead, 2};
    ASSERT_EQ(range.OpenRange(words, nullptr), vhsl::kStrFileOk);
    EXPECT_EQ(range.Size(), 20u);
    EXPECT_EQ(range.OpenRange(words, nullptr), vhsl::kStrFileAlreadyOpen);
    EXPECT_EQ(range.Close(nullptr), vhsl::kStrFileOk);
    EXPECT_FALSE(range.IsOpen());
    // This succeeds only if neither the set's release nor the range's Close has closed the handle.
    // The test opened it, so the test closes it.
    EXPECT_EQ(fs_->Close(&id), vhgl::kFsOk);
}

TEST(SoundStreamFile, FileSystemCodesAndDevicesMap) {
    // -99 shares 1359 with -6, and in the second table the devices 5 and -1 share kind 5 with
    // device 0, so values outside the usual ones still give a defined result.
    const std::pair<int, std::uint32_t> errors[] = {{0, 0},    {-34, 183}, {-26, 2},   {-24, 18},
                                                    {-5, 4},   {-1, 160},  {-6, 1359}, {-99, 1359}};
    for (const auto& [code, error] : errors) EXPECT_EQ(vhgl::SoundFileErrorOfFs(code), error) << code;
    const std::pair<std::int32_t, std::uint32_t> kinds[] = {{0, 5}, {1, 3}, {2, 3}, {3, 3}, {4, 1}, {5, 5}, {-1, 5}};
    for (const auto& [device, kind] : kinds) EXPECT_EQ(vhgl::SoundFileKindOfDevice(device), kind) << device;
}

TEST(SoundStreamFile, WithoutAFileSystemReadsAndOpensGiveMinusFour) {
    // Precondition: no system may be alive, so this test has to do without the fixture.
    ASSERT_EQ(vhgl::GetSystem(), nullptr);
    vhgl::CSoundStreamFile file;
    std::uint8_t bytes[8] = {};
    ASSERT_EQ(file.OpenMemory(bytes, 8, nullptr), vhsl::kStrFileOk);
    // OpenMemory works without a system, yet a read gives -4 even from memory, so reading needs
    // the system whatever the source.
    EXPECT_EQ(file.Read(bytes, 4, 0, 0, nullptr), -4);
    vhgl::CSoundStreamFile other;
    EXPECT_EQ(other.OpenFile("SND:/a.g1l", nullptr), -4);
}

TEST(SoundStreamFile, TheDemoMusicFilesShareTheirStreamOffset) {
    for (const char* stream : {"theme-loop.vovs", "march-loop.ogg"}) {
        SCOPED_TRACE(stream);
        std::string bytes;
        std::string error;
        ASSERT_TRUE(databuild::BuildMusicList(zorel::test::DemoFolder(), {"sounds/streams.txt", stream}, &bytes, &error))
            << error;
        // The copy below takes 24 bytes from offset 8, up to byte 32, so the size is asserted
        // first.
        ASSERT_GT(bytes.size(), 32u);
        std::uint32_t words[6] = {};
        std::memcpy(words, bytes.data() + 8, sizeof(words));
        EXPECT_EQ(std::string(bytes, 0, 8), "_L1G0000");
        EXPECT_EQ(words[0], bytes.size());
        EXPECT_EQ(words[1], 28u);
        EXPECT_EQ(words[3], 1u);
        // Word 4 lies at offset 8 + 16 = 24, the list's one entry. It must be the same for both
        // kinds of stream.
        EXPECT_EQ(words[4], databuild::kMusicStreamOffset);
    }
}

}  // namespace
