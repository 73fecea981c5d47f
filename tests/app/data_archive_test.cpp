// The data archive: the index, stored, compressed and loose entries, the ".zp" decoding with its
// checks, bounded read retries, and the demo archive that the data builder writes.
#include "app/data_archive.h"
#include "app/data_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app_main.h"
#include "app/background_jobs.h"
#include "app/frame_services.h"
#include "app/game_heap.h"
#include "data/content_tables.h"
#include "engine/io/zp_image.h"
#include "engine/system/system.h"
#include "platform/file.h"
#include "tests/support/bytes.h"
#include "tests/support/demo_archive.h"
#include "tests/support/demo_folder.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_env.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/content_table_writer.h"
#include "tools/databuild/demo_entries.h"
#include "tools/databuild/zp_writer.h"

namespace {

using zorel::test::ByteWriter;

// Bytes that do not compress, so that their pieces are stored raw.
std::string Noise(std::size_t n, std::uint32_t seed = 1) {
    std::string out(n, '\0');
    for (char& c : out) {
        // Unsigned arithmetic wraps at 32 bits, and the top byte is taken because the low bits of
        // such a generator repeat after short periods. The same seed gives the same bytes again,
        // so tests call Noise a second time for the expected data.
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return out;
}

// Bytes that compress well but are not all alike.
std::string Text(std::size_t n) {
    std::string out;
    for (int i = 0; out.size() < n; ++i) out += "line " + std::to_string(i) + " of the chronicle\n";
    // The last line is cut to reach exactly n bytes. A shorter text is therefore the beginning of
    // a longer one: Text(1000) equals the first 1000 bytes of Text(3000), which the truncated-file
    // test relies on.
    out.resize(n);
    return out;
}

std::string ReadFile(const std::string& path) {
    std::string out;
    // A failed read is recorded without ending the test, and the caller goes on with whatever the
    // string holds.
    EXPECT_TRUE(platform::ReadWholeFile(path, out)) << path;
    return out;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Truncating keeps the tail of a longer earlier file from surviving. The stream is a
    // temporary, closed at the end of this statement, so the bytes can be read back as soon as the
    // function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string AsString(const void* bytes, std::size_t n) {
    // A failed load becomes a text of its own, so that it differs from an empty result and can be
    // compared without reading through null.
    return bytes != nullptr ? std::string(static_cast<const char*>(bytes), n) : std::string("<null>");
}

// A system object with its file system, the game heap over a region of the test's own and the
// archive's base folder in the test folder. Every test ends with the heap as it began.
class DataArchiveTest : public ::testing::Test {
protected:
    // The order matters: the system comes first because it creates the heap's lock, and the heap
    // must be set up before its free bytes are noted as the mark that TearDown compares against.
    void SetUp() override {
        block_ = std::aligned_alloc(64, kSystemBlock);
        ASSERT_NE(block_, nullptr);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0x20007, 10, 0, 1, 0, 0}};
        system_ = vhgl::CreateSystem(block_, kSystemBlock, &params);
        ASSERT_NE(system_, nullptr);
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        // As in the game, the heap is locked: loads and frees may come from several threads.
        vhgl::CDX9CriticalSection* lock = system_->CreateCriticalSection();
        ASSERT_NE(lock, nullptr);
        ASSERT_TRUE(GetGameHeap().AdoptLock(lock));
        startFree_ = GetGameHeap().FreeBytes();
        folder_ = zorel::test::TestPath("game");
        SetDataArchiveFolder(folder_);
        ResetFileLayerHooks();
    }
    // Undoes SetUp from the top down. The archive shuts down before the free bytes are compared,
    // the heap gives up its lock before the system that made it is released, and each memory block
    // is freed after its last user is gone.
    void TearDown() override {
        ShutdownDataArchive();
        GetDataArchive().ClearSlots();
        ResetFileLayerHooks();
        SetDataArchiveFolder(".");
        EXPECT_EQ(GetGameHeap().FreeBytes(), startFree_) << "a load kept game-heap memory";
        EXPECT_TRUE(GetGameHeap().CheckConsistency());
        GetGameHeap().DropLock();
        GetGameHeap().Detach();
        std::free(region_);
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so the system may not
        // exist here.
        if (system_ != nullptr) system_->Release();
        std::free(block_);
    }
    // Writes the archive and opens it with its file threads.
    void Open(const databuild::ArchiveWriter& writer) {
        // A fatal assertion in a helper leaves only the helper; the calling test goes on and then
        // fails on its own checks.
        ASSERT_TRUE(writer.Write(folder_));
        ASSERT_TRUE(InitDataArchive());
    }
    // The whole entry as a string, freeing the load.
    static std::string Load(int entry, std::uint64_t offset = 0, std::uint64_t size = 0) {
        const std::uint64_t total = GetArchiveEntrySize(entry);
        // The load returns only a pointer, so the length is worked out here. Size 0 means up to
        // the end and a longer size is cut: of 5000 bytes, offset 10 with size 99999 gives 4990.
        // Comparing size with total - offset avoids a sum that could overflow.
        const std::uint64_t length = offset < total ? (size != 0 && size < total - offset ? size : total - offset) : 0;
        void* bytes = LoadArchiveEntry(entry, nullptr, offset, size);
        std::string out = AsString(bytes, length);
        // The string already holds its own copy. This call is also reached with null when the load
        // failed.
        GameHeapFree(bytes);
        return out;
    }
    // Patches bytes of a file in place.
    static void Patch(const std::string& path, std::size_t at, const std::string& bytes) {
        std::string file = ReadFile(path);
        // The bytes must lie inside the file, as the patch replaces an equal number and keeps the
        // length. If they do not, the file is left as it was.
        ASSERT_LE(at + bytes.size(), file.size());
        file.replace(at, bytes.size(), bytes);
        WriteFile(path, file);
    }

    static constexpr std::size_t kSystemBlock = 16 << 20;
    static constexpr std::size_t kHeapRegion = 32 << 20;
    void* block_ = nullptr;
    // The system object lives inside block_, so block_ may be freed only after the system is
    // released.
    vhgl::CDX9System* system_ = nullptr;
    void* region_ = nullptr;
    std::size_t startFree_ = 0;
    std::string folder_;
};

// ---------------------------------------------------------------------------------------------
// ".zp" images in memory

std::string Image(const std::string& data, databuild::ZpOptions options) {
    std::string image;
    // A failure to build is recorded but does not stop the caller, which then works with the image
    // as it was left.
    EXPECT_TRUE(databuild::WriteZpImage(data, options, &image));
    return image;
}

// A program finds the data beside it (a build folder) before the installed data folder relative to
// it, the installed one when only that exists (with its archive or without: a failed opening then
// names it), and its own folder when neither does.
TEST(DataFolderTest, BesideTheProgramThenTheInstalledFolderThenBesideAgain) {
    struct Case {
        const char* what;
        bool beside;
        bool installed;
        bool installedArchive;
        bool expectInstalled;
    };
    const Case cases[] = {
        {"a build folder", true, false, false, false},
        {"a build folder under an install", true, true, true, false},
        {"an installed program", false, true, true, true},
        {"an install without its archive", false, true, false, true},
        {"no data anywhere", false, false, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a tree of its own, prefix0/bin, prefix1/bin and so on, so that files made
        // for one case cannot be found by the next.
        const std::string bin = "prefix" + std::to_string(n++) + "/bin";
        const std::string installed = bin + "/" + InstalledDataFolderFromPrograms();
        ASSERT_TRUE(std::filesystem::create_directories(zorel::test::TestPath(bin))) << c.what;
        if (c.beside) zorel::test::WriteTestFile(bin + "/DATA0.ZRL", "index");
        if (c.installed) {
            ASSERT_TRUE(std::filesystem::create_directories(zorel::test::TestPath(installed))) << c.what;
        }
        if (c.installedArchive) zorel::test::WriteTestFile(installed + "/DATA0.ZRL", "index");
        // The installed folder is reached by a relative path from the program's folder, so the
        // expected path is put in normal form by text alone. The program's own folder is expected
        // exactly as it was given.
        const std::string expected = c.expectInstalled
                                         ? std::filesystem::path(zorel::test::TestPath(installed)).lexically_normal().string()
                                         : zorel::test::TestPath(bin);
        EXPECT_EQ(DataFolderFor(zorel::test::TestPath(bin)), expected) << c.what;
    }
    EXPECT_EQ(DataFolderFor(""), ".");
}

TEST_F(DataArchiveTest, ChunkedImagesDecodeRawAndZlibChunks) {
    struct Case {
        const char* name;
        std::string data;
        databuild::ZpOptions options;
    };
    // 5000 bytes give two full chunks and a short one, 100 bytes a single short chunk, and 4096
    // bytes end exactly on a chunk border. Noise does not shrink, which leads to raw chunks
    // without the flag.
    const std::vector<Case> cases = {
        {"text in 2048-byte chunks", Text(5000), {2048, 6, false, -1}},
        {"noise: every chunk raw", Noise(5000), {2048, 6, false, -1}},
        {"raw last chunk by the flag", Text(5000), {2048, 6, true, -1}},
        {"one short chunk", Text(100), {2048, 6, false, -1}},
        {"exact multiple of the chunk size", Text(4096), {2048, 6, false, -1}},
    };
    for (const Case& c : cases) {
        const std::string image = Image(c.data, c.options);
        std::uint32_t total = 0;
        void* out = DecompressZpImageNew(image.data(), image.size(), &total);
        EXPECT_EQ(total, c.data.size()) << c.name;
        // Compared as a truth value so that a failure does not print thousands of bytes.
        EXPECT_EQ(AsString(out, c.data.size()) == c.data, true) << c.name;
        GameHeapFree(out);
    }
}

// 5000 is 2 * 2048 + 904. The last piece must take its size from the total; three full pieces
// would come to 6144 bytes.
TEST_F(DataArchiveTest, FiveThousandBytesInChunksOf2048MakeThreeTheLastOf904) {
    const std::string image = Image(Text(5000), {2048, 6, false, -1});
    vhgl::SZpImageInfo info;
    ASSERT_TRUE(vhgl::ReadZpHeader(image.data(), image.size(), image.size(), &info));
    ASSERT_EQ(info.pieceCount, 3u);
    EXPECT_EQ(info.pieces[0].size, 2048u);
    EXPECT_EQ(info.pieces[2].size, 904u);
}

// A hand-made image: chunk 0's stored size of 2048 or more makes it raw; the last is raw only by
// the flag.
TEST_F(DataArchiveTest, RawChunkRules) {
    const std::string first = Noise(2048, 7);
    const std::string last = Text(904);
    std::string zlibLast;
    ASSERT_TRUE(databuild::AppendZlibChunk(last, 6, &zlibLast));
    struct Case {
        const char* name;
        std::uint32_t storedFirst;  // raw chunk 0 with padding bytes after its data
        bool rawLast;
    };
    for (const Case c : {Case{"stored size equal to the chunk", 2048, false},
                         Case{"stored size above the chunk", 2100, false},
                         Case{"flagged raw last chunk", 2048, true}}) {
        ByteWriter w;
        // The header is three zero bytes, the flag byte at 3, the total at 4, the chunk size at 8
        // and the chunk count at 12. The stored sizes follow from 16.
        w.Fill(3).U8(c.rawLast ? vhgl::kZpFlagRawLastPiece : 0).U32(2048 + 904).U32(2048).U32(2);
        w.U32(c.storedFirst).U32(static_cast<std::uint32_t>(c.rawLast ? last.size() : zlibLast.size()));
        // Pads the 24 bytes written so far to 2048, where the data of chunk 0 begins.
        w.Fill(2048 - w.Size());
        // A stored size of 2100 puts 52 bytes of 0xEE after the chunk's data, and a decoder that
        // copied the stored size would let them into the output. The next chunk starts on a
        // multiple of 128: 2048 + 2100 = 4148 is rounded up to 4224.
        w.Bytes(first).Fill(c.storedFirst - 2048, 0xEE).Align(128);
        w.Bytes(c.rawLast ? last : zlibLast);
        std::string out(2048 + 904, '\0');
        ASSERT_TRUE(DecompressZpImage(w.Str().data(), w.Size(), out.data(), out.size())) << c.name;
        EXPECT_TRUE(out == first + last) << c.name;
    }
}

TEST_F(DataArchiveTest, DamagedImagesAreRefused) {
    const std::string data = Text(5000);
    const std::string good = Image(data, {2048, 6, false, -1});
    vhgl::SZpImageInfo info;
    ASSERT_TRUE(vhgl::ReadZpHeader(good.data(), good.size(), good.size(), &info));
    // The first case flips a byte in this chunk. It has to be a zlib stream, where the change
    // upsets either the decoding or the checksum at its end; raw bytes are merely copied.
    ASSERT_FALSE(info.pieces[1].raw);
    const auto u32 = [](std::uint32_t v) { return ByteWriter().U32(v).Str(); };
    struct Case {
        const char* name;
        std::size_t at;
        std::string bytes;
    };
    // Byte 4 holds the total, 8 the chunk size, 12 the count and 16 + 4 * k the stored size of
    // chunk k. A total of 6000 still means three chunks, but the last would need 1904 bytes and
    // inflates to 904. The count limit of 508 follows from the header: 16 + 508 * 4 is 2048.
    const std::vector<Case> cases = {
        {"a flipped byte inside a zlib chunk", static_cast<std::size_t>(info.pieces[1].offset) + 20,
         std::string(1, static_cast<char>(good[info.pieces[1].offset + 20] ^ 0x40))},
        {"a total the chunks do not hold", 4, u32(6000)},
        {"a chunk size beyond 1 MiB", 8, u32(0x100001)},
        {"more than 508 chunks", 12, u32(509)},
        {"a stored size beyond the image", 16 + 4 * 2, u32(1 << 20)},
        {"a stored size larger than its chunk's record", 16 + 4, u32(info.pieces[1].storedSize + 200)},
    };
    for (const Case& c : cases) {
        std::string image = good;
        image.replace(c.at, c.bytes.size(), c.bytes);
        // Starts at a value that no case expects, so that the zero checked below shows that a
        // refused image also clears the total.
        std::uint32_t total = 77;
        EXPECT_EQ(DecompressZpImageNew(image.data(), image.size(), &total), nullptr) << c.name;
        EXPECT_EQ(total, 0u) << c.name;
    }
    // A chunk that inflates to nothing where its piece needs bytes.
    const std::string empty = Image(data, {2048, 6, false, 1});
    // The total is optional: null is passed for it here.
    EXPECT_EQ(DecompressZpImageNew(empty.data(), empty.size(), nullptr), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The packed archive

TEST_F(DataArchiveTest, StoredAndCompressedEntriesLoadWholeAndInWindows) {
    const std::string stored = Noise(3000, 3);
    const std::string compressed = Text(5000);
    databuild::ArchiveWriter writer;
    ASSERT_TRUE(writer.AddStored(1, stored));
    ASSERT_TRUE(writer.AddCompressed(2, compressed, {2048, 6, false, -1}));
    ASSERT_TRUE(writer.AddCompressed(3, Noise(5000, 9), {2048, 6, true, -1}));
    Open(writer);
    // Makes sure that entry 2 really takes the compressed path; otherwise the windows below would
    // test stored reads twice.
    ASSERT_TRUE(GetDataArchive().Slot(2).compressed);
    EXPECT_TRUE(ArchiveEntryExists(1));
    EXPECT_FALSE(ArchiveEntryExists(4));
    EXPECT_FALSE(ArchiveEntryExists(2716));
    EXPECT_EQ(GetArchiveEntrySize(2), 5000u);
    EXPECT_EQ(Load(1), stored);
    EXPECT_EQ(Load(2), compressed);
    EXPECT_EQ(Load(3), Noise(5000, 9));
    // A missing entry has size 0 and loads as null, which the helper turns into this text.
    EXPECT_EQ(Load(4), "<null>");

    struct Window {
        std::uint64_t offset;
        std::uint64_t size;
    };
    // Offset 2040 with 20 bytes takes 8 from the first chunk and 12 from the second. Offset 4095
    // starts on the last byte of the second chunk and runs 905 bytes to the end. 4999 is the very
    // last byte, and 99999 is cut to what is left.
    for (const Window w : {Window{0, 4}, Window{2040, 20}, Window{2048, 2048}, Window{4095, 0}, Window{100, 4900},
                           Window{4999, 1}, Window{10, 99999}}) {
        const std::size_t n = w.size == 0 ? std::string::npos : static_cast<std::size_t>(w.size);
        EXPECT_EQ(Load(2, w.offset, w.size), compressed.substr(w.offset, n)) << w.offset << "+" << w.size;
        // Entry 1 has only 3000 bytes, so the offsets 4095 and 4999 are drawn back to 2999. They
        // then give its last byte instead of a refused request.
        EXPECT_EQ(Load(1, w.offset < 3000 ? w.offset : 2999, w.size),
                  stored.substr(w.offset < 3000 ? w.offset : 2999, n));
    }
    // Into the caller's buffer, leaving the bytes after the window alone.
    std::string buffer(8, '#');
    // With a caller's buffer the same pointer comes back, so there is nothing to free. The window
    // takes two bytes from each side of the chunk border at 2048.
    EXPECT_EQ(LoadArchiveEntry(2, buffer.data(), 2046, 4), buffer.data());
    EXPECT_EQ(buffer, compressed.substr(2046, 4) + "####");
}

// A stored entry is read in pieces of at most 1 MiB, each from its own place in the data file.
std::atomic<int> g_countedReads{0};

TEST_F(DataArchiveTest, StoredEntriesOverAMebibyteAreReadPieceByPiece) {
    constexpr std::size_t kPiece = kStoredPieceSize;
    // 2 * 1048576 + 300001 is 2397153 bytes: two full pieces and a shorter third.
    const std::string big = Noise(2 * kPiece + 300001, 5);
    databuild::ArchiveWriter writer;
    // Another entry first, so that the big one does not begin the data file.
    ASSERT_TRUE(writer.AddStored(1, Noise(4099, 2)));
    ASSERT_TRUE(writer.AddStored(2, big));
    Open(writer);
    // With a start other than 0, a read that forgot to add the entry's own offset would bring back
    // bytes of entry 1.
    ASSERT_NE(GetDataArchive().Slot(2).offset, 0u);
    FileLayerHooks hooks;
    // The hooks capture nothing, so they count through a global. It is atomic because reads may
    // run on another thread than the test's.
    hooks.beginCountedRead = [] { g_countedReads.fetch_add(1); };
    hooks.endCountedRead = [] {};
    InstallFileLayerHooks(hooks);

    struct Case {
        std::uint64_t offset;
        std::uint64_t size;  // 0: to the end
        int reads;
    };
    // Pieces are counted from the start of the window and not from a grid in the entry. Offset 5
    // with exactly 1 MiB crosses a mebibyte border and is still one read. Offset 1 MiB - 1 with 1
    // MiB + 2 bytes takes two, where a fixed grid would need three.
    for (const Case c : {Case{0, 0, 3}, Case{7, 0, 3}, Case{kPiece + 3, 0, 2}, Case{5, kPiece, 1},
                         Case{5, kPiece + 1, 2}, Case{kPiece - 1, kPiece + 2, 2}, Case{2 * kPiece + 17, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.offset << "+" << c.size);
        g_countedReads = 0;
        const std::string got = Load(2, c.offset, c.size);
        const std::size_t n = c.size == 0 ? std::string::npos : static_cast<std::size_t>(c.size);
        EXPECT_TRUE(got == big.substr(c.offset, n)) << "the bytes differ";
        EXPECT_EQ(g_countedReads.load(), c.reads);
    }
}

// Closing the window is held off while an archive entry loads and while a background job runs.
std::atomic<int> g_closeAllowedDuringRead{-1};
// The gate that both test jobs wait at. A test must close it before registering its job and open
// it before waiting for that job, or the wait would not end.
std::atomic<bool> g_jobMayEnd{false};

void WaitingJob() {
    while (!g_jobMayEnd.load()) std::this_thread::yield();
}

TEST_F(DataArchiveTest, CloseIsHeldOffWhileAnEntryLoadsOrAJobRuns) {
    databuild::ArchiveWriter writer;
    ASSERT_TRUE(writer.AddStored(1, Text(300)));
    Open(writer);
    ASSERT_TRUE(IsCloseAllowed());

    FileLayerHooks hooks;
    // The variable starts at -1, so the 0 expected after the load shows both that the hook ran and
    // that closing was refused while it did.
    hooks.beginCountedRead = [] { g_closeAllowedDuringRead = IsCloseAllowed() ? 1 : 0; };
    hooks.endCountedRead = [] {};
    InstallFileLayerHooks(hooks);
    EXPECT_EQ(Load(1), Text(300));
    EXPECT_EQ(g_closeAllowedDuringRead.load(), 0);
    EXPECT_TRUE(IsCloseAllowed());

    g_jobMayEnd = false;
    ASSERT_TRUE(RegisterBackgroundJob(&WaitingJob, nullptr));
    // Polling is what starts a registered job, hence the check that it runs comes after this call.
    PollBackgroundJobs();
    ASSERT_TRUE(IsBackgroundJobRunning());
    EXPECT_FALSE(IsCloseAllowed());
    g_jobMayEnd = true;
    WaitForBackgroundJob(&WaitingJob);
    // The job has returned; the reader thread marks its run over a moment later.
    while (!IsBackgroundReaderIdle()) std::this_thread::yield();
    // Polled once more now that the reader is idle, so that the finished run is taken note of
    // before closing is asked about again.
    PollBackgroundJobs();
    EXPECT_TRUE(IsCloseAllowed());
    // The job list belongs to the whole process, so the job is taken out to leave nothing behind
    // for later tests.
    RemoveBackgroundJob(&WaitingJob);
    EXPECT_EQ(CountBackgroundJobs(), 0);
}

// A cancelled job's own loads give up; the main thread's loads go on while that job winds down.
std::atomic<int> g_cancelledJobLoad{-1};
std::atomic<bool> g_loadingJobBegun{false};

// Reports that it has begun, waits at the gate and only then loads, so the test can place its
// cancellation between the two. The result is 0 for a refused load and 1 for a granted one; -1
// means that this point was not reached.
void LoadingAfterCancelJob() {
    g_loadingJobBegun = true;
    while (!g_jobMayEnd.load()) std::this_thread::yield();
    void* bytes = LoadArchiveEntry(1, nullptr, 0, 0);
    g_cancelledJobLoad = bytes == nullptr ? 0 : 1;
    GameHeapFree(bytes);
}

TEST_F(DataArchiveTest, ACancelledJobsLoadsGiveUpButTheMainThreadsGoOn) {
    databuild::ArchiveWriter writer;
    ASSERT_TRUE(writer.AddStored(1, Text(300)));
    Open(writer);
    g_jobMayEnd = false;
    g_cancelledJobLoad = -1;
    g_loadingJobBegun = false;
    ASSERT_TRUE(RegisterBackgroundJob(&LoadingAfterCancelJob, nullptr));
    PollBackgroundJobs();
    ASSERT_TRUE(IsBackgroundJobRunning());
    // Cancelled once it has begun: a job not yet begun is taken back instead.
    while (!g_loadingJobBegun.load()) std::this_thread::yield();
    CancelBackgroundJobs();
    ASSERT_TRUE(IsBackgroundJobCancelled());
    // The job still waits at the gate here and the cancellation stands, so a load has to tell
    // whose thread it runs on rather than look at the cancellation alone.
    EXPECT_EQ(Load(1), Text(300));
    g_jobMayEnd = true;
    WaitForBackgroundJob(&LoadingAfterCancelJob);
    EXPECT_EQ(g_cancelledJobLoad.load(), 0);
    while (!IsBackgroundReaderIdle()) std::this_thread::yield();
    PollBackgroundJobs();
    // The cancellation ends with the job it was meant for; if it stayed set, the loads of later
    // jobs would be refused as well.
    EXPECT_FALSE(IsBackgroundJobCancelled());
}

TEST_F(DataArchiveTest, ARequestAtOrBeyondTheEndGivesNothing) {
    databuild::ArchiveWriter writer;
    ASSERT_TRUE(writer.AddStored(1, Text(300)));
    ASSERT_TRUE(writer.AddCompressed(2, Text(5000), {2048, 6, false, -1}));
    Open(writer);
    for (int entry : {1, 2}) {
        const std::uint32_t size = GetArchiveEntrySize(entry);
        // An offset equal to the size is the first one outside the entry. Beyond it, the unsigned
        // difference of size and offset would wrap to a huge length, so the offset has to be
        // checked before subtracting.
        EXPECT_EQ(LoadArchiveEntry(entry, nullptr, size, 0), nullptr) << entry;
        EXPECT_EQ(LoadArchiveEntry(entry, nullptr, size + 100, 4), nullptr) << entry;
    }
}

TEST_F(DataArchiveTest, ArchivesThatDoNotCheckAreNotOpened) {
    databuild::ArchiveWriter writer;
    ASSERT_TRUE(writer.AddStored(1, Text(300)));
    ASSERT_TRUE(writer.AddCompressed(2, Text(5000), {2048, 6, false, -1}));
    ASSERT_TRUE(writer.Write(folder_));
    const std::string index = folder_ + "/DATA0.ZRL";
    const std::string data = folder_ + "/DATA1.ZRL";
    const std::string goodIndex = ReadFile(index);
    const std::string goodData = ReadFile(data);
    // The undamaged pair is opened once, so that the refusals below can only come from the changes
    // made to it.
    ASSERT_TRUE(InitDataArchive());
    ShutdownDataArchive();

    struct Case {
        const char* name;
        std::string index;
        std::string data;
    };
    // Index records are 32 bytes long, so entry 1 begins at 32, with its size 8 bytes in. 100000
    // bytes reach far past the small data file.
    const std::string sizeOver = std::string(goodIndex).replace(32 + 8, 4, ByteWriter().U32(100000).Str());
    // Entry 2's record begins at 64 with its 8-byte offset. The new offset leaves 100 bytes in the
    // file, too few for the 2048-byte image header.
    const std::string offsetOver =
        std::string(goodIndex).replace(64, 8, ByteWriter().U64(goodData.size() - 100).Str());
    const std::vector<Case> cases = {
        {"a short index", goodIndex.substr(0, goodIndex.size() - 32), goodData},
        {"an empty index", "", goodData},
        {"a stored entry beyond the data file", sizeOver, goodData},
        {"a compressed entry without room for its header", offsetOver, goodData},
    };
    for (const Case& c : cases) {
        // Both files are written anew for each case, so the damage of one does not carry into the
        // next.
        WriteFile(index, c.index);
        WriteFile(data, c.data);
        EXPECT_FALSE(InitDataArchive()) << c.name;
        EXPECT_FALSE(ArchiveEntryExists(1)) << c.name;
    }
    // The index is made good again, which leaves the missing data file as the only reason to
    // refuse.
    WriteFile(index, goodIndex);
    ASSERT_TRUE(std::filesystem::remove(data));
    EXPECT_FALSE(InitDataArchive()) << "no data file";
}

TEST_F(DataArchiveTest, CompressedEntriesThatDoNotDecodeFailTheLoad) {
    const std::string text = Text(5000);
    databuild::ArchiveWriter writer;
    ASSERT_TRUE(writer.AddCompressed(2, text, {2048, 6, false, -1}));
    // Written without opening, because the files are patched first and each change is followed by
    // an opening of its own.
    ASSERT_TRUE(writer.Write(folder_));
    const std::string index = folder_ + "/DATA0.ZRL";
    const std::string data = folder_ + "/DATA1.ZRL";
    const std::string goodData = ReadFile(data);
    vhgl::SZpImageInfo info;
    // The archive has a single entry at the start of its data file, so offsets inside the image
    // are also offsets inside the file.
    ASSERT_TRUE(vhgl::ReadZpHeader(goodData.data(), goodData.size(), goodData.size(), &info));

    // An index that lies about the entry's size.
    Patch(index, 64 + 8, ByteWriter().U32(4999).Str());
    ASSERT_TRUE(InitDataArchive());
    EXPECT_EQ(LoadArchiveEntry(2, nullptr, 0, 0), nullptr) << "an entry lying about its size";
    ShutdownDataArchive();
    // Puts the true size back, so that the next failures come from the flipped byte alone.
    Patch(index, 64 + 8, ByteWriter().U32(5000).Str());

    // A flipped byte in the second chunk: loads that need it fail, others do not.
    const std::size_t at = static_cast<std::size_t>(info.pieces[1].offset) + 30;
    Patch(data, at, std::string(1, static_cast<char>(goodData[at] ^ 0x10)));
    ASSERT_TRUE(InitDataArchive());
    // The flip lies in the second chunk, bytes 2048 to 4095 of the data. The whole load and the
    // window at 2100 need that chunk. Bytes 0 to 99 and those from 4500 lie in the first and third
    // and still load, so only the chunks a window touches may be decoded.
    EXPECT_EQ(LoadArchiveEntry(2, nullptr, 0, 0), nullptr);
    EXPECT_EQ(LoadArchiveEntry(2, nullptr, 2100, 10), nullptr);
    EXPECT_EQ(Load(2, 0, 100), text.substr(0, 100));
    EXPECT_EQ(Load(2, 4500, 0), text.substr(4500));
    ShutdownDataArchive();
    WriteFile(data, goodData);

    // A zlib record of no bytes cannot hold its piece: the load fails at once, without reads
    // that fail and are retried.
    Patch(data, 16, ByteWriter().U32(0).Str());
    ASSERT_TRUE(InitDataArchive());
    zorel::test::ScopedManualClock clock;
    EXPECT_EQ(LoadArchiveEntry(2, nullptr, 0, 0), nullptr);
    EXPECT_EQ(LoadArchiveEntry(2, nullptr, 0, 10), nullptr);
    EXPECT_EQ(clock->SleptMs(), 0) << "the reads were retried";
}

// An index and an image header that claim 508 pieces of 1 MiB (532676608 bytes) over records of
// 128 bytes each: no record can inflate to its piece, so the claim is refused before the heap is
// asked for it. A header that does not describe the file is refused as early.
TEST_F(DataArchiveTest, AClaimedSizeTheImageCannotHoldIsNotAskedOfTheHeap) {
    constexpr std::uint32_t kPieces = 508;
    constexpr std::uint32_t kPiece = 1u << 20;
    constexpr std::uint32_t kClaim = kPieces * kPiece;
    databuild::ArchiveWriter writer;
    ASSERT_TRUE(writer.AddCompressed(2, Text(5000), {2048, 6, false, -1}));
    ASSERT_TRUE(writer.Write(folder_));
    const std::string index = folder_ + "/DATA0.ZRL";
    const std::string data = folder_ + "/DATA1.ZRL";
    ByteWriter header;
    header.U32(0).U32(kClaim).U32(kPiece).U32(kPieces);
    // 508 stored sizes of 4 bytes fill the header exactly: 16 + 2032 = 2048 bytes.
    for (std::uint32_t k = 0; k < kPieces; ++k) header.U32(128);
    std::string image = header.Str();
    // The whole file is 2048 + 508 * 128 = 67072 bytes. Deflate expands at most about 1032 to 1,
    // so a record of 128 bytes yields some 132 KB at best, far below the 1 MiB that its piece
    // claims.
    image.resize(2048 + static_cast<std::size_t>(kPieces) * 128, '\x78');
    vhgl::SZpImageInfo info;
    ASSERT_TRUE(vhgl::ReadZpHeader(image.data(), image.size(), image.size(), &info)) << "the header itself checks";
    struct Case {
        const char* name;
        std::uint32_t indexSize;
        std::uint32_t headerTotal;
    };
    const Case cases[] = {
        {"pieces their records cannot hold", kClaim, kClaim},
        {"an index size the header does not give", kClaim, 5000},
    };
    for (const Case& c : cases) {
        std::string bytes = image;
        bytes.replace(4, 4, ByteWriter().U32(c.headerTotal).Str());
        WriteFile(data, bytes);
        Patch(index, 64 + 8, ByteWriter().U32(c.indexSize).Str());
        // Opening has to succeed, as the refusal under test belongs to the load and not to the
        // index check.
        ASSERT_TRUE(InitDataArchive()) << c.name;
        // Clears the recorded maximum after the opening, so that only requests made by the two
        // loads are measured.
        ResetGameHeapLargestRequest();
        EXPECT_EQ(LoadArchiveEntry(2, nullptr, 0, 0), nullptr) << c.name;
        EXPECT_EQ(LoadArchiveEntry(2, nullptr, kPiece, 10), nullptr) << c.name;
        // The limit is a single piece, so the test also fails if a load asks for room for one
        // piece before refusing the claim.
        EXPECT_LT(GameHeapLargestRequest(), std::size_t{1} << 20) << c.name << ": the heap was asked for the claim";
        ShutdownDataArchive();
    }
}

TEST_F(DataArchiveTest, AnUnreadableFileFailsAfterAFewTimedRetries) {
    databuild::ArchiveWriter writer;
    ASSERT_TRUE(writer.AddStored(1, Text(3000)));
    Open(writer);
    // The data file loses its tail while the archive has it open: every read of entry 1 is short.
    std::filesystem::resize_file(folder_ + "/DATA1.ZRL", 1000);
    // Installed after the opening, so the clock counts only the sleeps of the failing load, and
    // the test does not have to wait for them.
    zorel::test::ScopedManualClock clock;
    EXPECT_EQ(LoadArchiveEntry(1, nullptr, 0, 0), nullptr);
    // Sleeps come between attempts and none follows the last one, which makes them one fewer than
    // the attempts.
    EXPECT_EQ(clock->SleepCalls(), kFileReadAttempts - 1);
    EXPECT_LE(clock->SleptMs(), static_cast<std::int64_t>(kFileRetryBudgetMs));
    EXPECT_FALSE(IsArchiveLoadBusy());
    // What is still there is read.
    EXPECT_EQ(Load(1, 0, 1000), Text(1000));
}

TEST_F(DataArchiveTest, QuitEndsLoadsAtOnce) {
    databuild::ArchiveWriter writer;
    ASSERT_TRUE(writer.AddStored(1, Text(300)));
    ASSERT_TRUE(writer.AddCompressed(2, Text(5000), {2048, 6, false, -1}));
    Open(writer);
    frame_services::RequestQuit();
    zorel::test::ScopedManualClock clock;
    EXPECT_EQ(LoadArchiveEntry(1, nullptr, 0, 0), nullptr);
    EXPECT_EQ(LoadArchiveEntry(2, nullptr, 0, 0), nullptr);
    // A load that gives up because of the quit request must not go through the timed retries
    // first.
    EXPECT_EQ(clock->SleepCalls(), 0);
    // The quit request is shared by the whole process; without this reset the load below and those
    // of later tests would give up too.
    frame_services::ResetFrameServices();
    EXPECT_EQ(Load(1), Text(300));
}

TEST_F(DataArchiveTest, CountedReadsReportToTheMusicManager) {
    databuild::ArchiveWriter writer;
    ASSERT_TRUE(writer.AddStored(1, Text(300)));
    ASSERT_TRUE(writer.AddCompressed(2, Text(5000), {2048, 6, false, -1}));
    Open(writer);
    // Static, so that hooks without captures can reach them. They keep their values if the test is
    // repeated in one process, which the checks below allow for.
    static std::atomic<int> running{0};
    static std::atomic<int> begun{0};
    FileLayerHooks hooks;
    hooks.beginCountedRead = [] { running.fetch_add(1), begun.fetch_add(1); };
    hooks.endCountedRead = [] { running.fetch_sub(1); };
    InstallFileLayerHooks(hooks);
    EXPECT_EQ(Load(1), Text(300));
    EXPECT_EQ(Load(2), Text(5000));
    // At least one counted read for each load; the number needed for a compressed entry is left
    // open.
    EXPECT_GE(begun.load(), 2);
    // Each begin must be matched by an end, or the count would stay above zero after the loads are
    // over.
    EXPECT_EQ(running.load(), 0);
}

TEST_F(DataArchiveTest, LoadsFromTwoThreadsRunOneAtATime) {
    const std::string text = Text(20000);
    databuild::ArchiveWriter writer;
    ASSERT_TRUE(writer.AddCompressed(2, text, {2048, 6, false, -1}));
    ASSERT_TRUE(writer.AddStored(3, Noise(7000)));
    Open(writer);
    std::atomic<int> wrong{0};
    const auto loader = [&](int entry, const std::string& expected) {
        for (int i = 0; i < 20; ++i) {
            // The last window starts at 19 * 97 = 1843 and ends at 4843, inside both entries, so
            // every load expects a full 3000 bytes. Mismatches are only counted here and are
            // judged after the join.
            if (Load(entry, static_cast<std::uint64_t>(i) * 97, 3000) != expected.substr(i * 97, 3000)) ++wrong;
        }
    };
    // The thread keeps its own copy of the expected bytes, so the reference in the loader stays
    // valid after this statement.
    std::thread other(loader, 3, Noise(7000));
    loader(2, text);
    other.join();
    EXPECT_EQ(wrong.load(), 0);
}

// ---------------------------------------------------------------------------------------------
// Loose entries and additional content

TEST_F(DataArchiveTest, ALooseEntryThatAppearsLaterIsFound) {
    databuild::ArchiveWriter writer;
    ASSERT_TRUE(writer.AddStored(1, Text(100)));
    // Opened before the loose file exists, so the later checks show that a file is looked for
    // again after it was found missing.
    Open(writer);
    const std::string path = folder_ + "/res/D00001.bin";
    ASSERT_EQ(LooseEntryPath(1208), path);
    EXPECT_EQ(GetArchiveEntrySize(1208), 0u);
    EXPECT_FALSE(ArchiveEntryExists(1208));
    EXPECT_EQ(LoadArchiveEntry(1208, nullptr, 0, 0), nullptr);
    WriteFile(path, "");
    EXPECT_EQ(GetArchiveEntrySize(1208), 0u) << "an empty loose file is no entry";
    EXPECT_FALSE(ArchiveEntryExists(1208));

    const std::string text = Text(3000);
    std::string image;
    ASSERT_TRUE(databuild::WriteZpImage(text, {1024, 6, false, -1}, &image));
    WriteFile(path, image);
    EXPECT_TRUE(ArchiveEntryExists(1208));
    EXPECT_EQ(GetArchiveEntrySize(1208), image.size());
    EXPECT_EQ(Load(1208), image) << "a loose entry loads as its file";
    // The window counts in bytes of the file, not of the decoded text, because LoadArchiveEntry
    // does not unpack loose images.
    EXPECT_EQ(Load(1208, 2048, 16), image.substr(2048, 16));
    std::uint32_t size = 0;
    // LoadArchiveData is the call that unpacks: the size it reports is that of the text and not of
    // the image.
    void* data = LoadArchiveData(1208, &size);
    EXPECT_EQ(size, text.size());
    EXPECT_EQ(AsString(data, size), text);
    GameHeapFree(data);

    // A damaged loose image gives nothing and keeps nothing.
    WriteFile(path, image.substr(0, image.size() - 10));
    // The file has changed under a number that was already looked up, so the slots are cleared and
    // the archive opened again before the next load.
    GetDataArchive().ClearSlots();
    ASSERT_TRUE(OpenDataArchive());
    // The size still holds 3000 from the good load, so the zero below has to be written by the
    // failing call.
    EXPECT_EQ(LoadArchiveData(1208, &size), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(DataArchiveTest, ContentFilesHandTheirTablesOn) {
    std::string scenario;
    std::string film;
    ASSERT_TRUE(databuild::ScenarioTableImage("extra", "", &scenario));
    ASSERT_TRUE(databuild::MovieTableImage("film", &film));
    databuild::ArchiveWriter writer;
    ASSERT_TRUE(writer.AddStored(1, Text(100)));
    databuild::ContentItem withLoose = databuild::ContentTableItem(40, scenario);
    withLoose.looseEntries = {1208, 1300};
    ASSERT_TRUE(writer.AddContentFile(7, {withLoose, {600, {}, {}}, databuild::ContentTableItem(231, film)}));
    Open(writer);
    ContentPackTables& tables = GetContentPackTables();
    ASSERT_TRUE(ReadContentFile(7)) << "content 600 carries no table and is passed over";
    EXPECT_STREQ(tables.GetScenarioTitle(9), "extra");
    EXPECT_STREQ(tables.GetMovieTitle(0), "film");
    ReleaseContentPackTables();
    EXPECT_FALSE(ReadContentFile(8)) << "no such file";

    // A header whose count runs past its item, and an item outside its file.
    const std::string path = ContentFilePath(7);
    const std::string good = ReadFile(path);
    const std::vector<std::pair<std::size_t, std::uint32_t>> damage = {{4 + 4, 100000}};
    for (const auto& [at, value] : damage) {
        // Each change is made to a fresh copy of the good file, so every refusal has a single
        // cause.
        WriteFile(path, std::string(good).replace(at, 4, ByteWriter().U32(value).Str()));
        EXPECT_FALSE(ReadContentFile(7));
    }
    std::string lying = good;
    // The first item's place is read from the file instead of being assumed: two bytes at 4, the
    // low one first, which is enough for a place below 65536.
    const std::uint32_t first = static_cast<std::uint8_t>(good[4]) | static_cast<std::uint8_t>(good[5]) << 8;
    // Byte 4 of the item tells how far into the item its header lies, so the two are added to get
    // a place in the file.
    const std::uint32_t headerAt = first + static_cast<std::uint8_t>(good[first + 4]);
    lying.replace(headerAt + 4, 4, ByteWriter().U32(40).Str());
    WriteFile(path, lying);
    EXPECT_FALSE(ReadContentFile(7));
}

// ---------------------------------------------------------------------------------------------
// The file writer

TEST_F(DataArchiveTest, TheWriterKeepsItsFileOpenBetweenRequests) {
    // This test opens no archive, so the file threads that carry out the writes are started
    // directly.
    ASSERT_TRUE(StartFileThreads());
    const std::string path = zorel::test::TestPath("out/save.bin");
    std::filesystem::create_directories(zorel::test::TestPath("out"));
    SFileWriteRecord record;
    ASSERT_TRUE(WriteFileOnWriter(&record, "head", path.c_str(), 0, 4));
    EXPECT_NE(record.file, 0u);
    // The same record is passed again and carries the open file from one request to the next.
    // Starting at 8 leaves bytes 4 to 7 unwritten.
    ASSERT_TRUE(WriteFileOnWriter(&record, "tail", path.c_str(), 8, 4));
    // Closed before reading back, so that everything written is in the file.
    CloseFileWriteRecord(&record);
    // The gap reads as zeros. The length 12 is given because a string made from the literal alone
    // would stop at the first zero byte.
    EXPECT_EQ(ReadFile(path), std::string("head\0\0\0\0tail", 12));
    SFileWriteRecord other;
    // The folder does not exist and is not created by the writer. The record stays at 0, so there
    // is no file to close afterwards.
    EXPECT_FALSE(WriteFileOnWriter(&other, "x", zorel::test::TestPath("missing/x.bin").c_str(), 0, 1));
    EXPECT_EQ(other.file, 0u);
}

// ---------------------------------------------------------------------------------------------
// The demo archive

// The archive that the builder wrote for the tests holds every entry of the listing as its builder
// makes it.
TEST_F(DataArchiveTest, TheDemoArchiveLoadsEntryByEntry) {
    const std::string& demo = zorel::test::DemoFolder();
    std::string error;
    ASSERT_TRUE(zorel::test::CopyDemoArchive(folder_, &error)) << error;
    ASSERT_TRUE(InitDataArchive());
    std::istringstream lines(ReadFile(demo + "/archive.txt"));
    int entries = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string number, kind, source;
        // Passes over lines of fewer than three words, remarks and content lines. The words are
        // read first, so number is not empty when its first character is looked at.
        if (!(words >> number >> kind >> source) || number[0] == '#' || number == "content") continue;
        const int entry = std::stoi(number);
        std::string expected;
        // For a built entry the third word names a builder and the rest are its arguments; for
        // other kinds it names a file in the demo folder whose bytes are expected unchanged.
        if (kind == "built") {
            // Made by the builder of its kind from the sources that follow.
            std::vector<std::string> args;
            for (std::string arg; words >> arg;) args.push_back(arg);
            std::string why;
            ASSERT_TRUE(databuild::BuildDemoEntry(source, demo, args, &expected, &why)) << why;
        } else {
            expected = ReadFile(demo + "/" + source);
        }
        ASSERT_TRUE(ArchiveEntryExists(entry)) << entry;
        std::uint32_t size = 0;
        void* data = LoadArchiveData(entry, &size);
        EXPECT_EQ(AsString(data, size), expected) << entry;
        GameHeapFree(data);
        ++entries;
    }
    // Without this, a listing with no usable line would pass without comparing anything.
    EXPECT_GT(entries, 0);
    EXPECT_TRUE(ReadContentFile(1));
    // A listing that names a file that is not there.
    const std::string broken = zorel::test::WriteTestFile("broken/archive.txt", "3 stored missing.txt\n");
    EXPECT_FALSE(databuild::BuildDemoArchive(zorel::test::TestPath("broken"), folder_, &error));
    // The failure has to name the missing file, so that a broken listing can be put right from the
    // message.
    EXPECT_NE(error.find("missing.txt"), std::string::npos);
}

}  // namespace
