/*
 * Runs reads and writes through the file system and checks how the local-disk device's worker
 * splits them into chunks, orders them by priority and turns, and ends them on cancel, stop,
 * failure or shutdown. A ChunkLog records the chunks served and, when asked, holds the worker at
 * its first one; the scheduling tests queue or change other requests in that pause, then release
 * it and settle the requests, so the order does not depend on timing. The cache tests count chunks
 * too, to tell reads served from memory from reads that reached the file.
 */
#include "engine/io/fs_device.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel.h"
#include "tests/engine/fs_test_support.h"

namespace {

using namespace vhgl;
using zorel::test::ChunkLog;
using zorel::test::FsDesc;
using zorel::test::FsFixture;
using zorel::test::kFsLongWaitMs;
using zorel::test::PatternBytes;
using zorel::test::TestPath;
using zorel::test::WriteTestFile;

constexpr std::uint64_t kKiB = 1024;

// A local-disk device with small chunks (the run lengths stay the device's own), over files of
// 40 chunks.
class FsDeviceTest : public FsFixture {
protected:
    static constexpr std::uint64_t kChunk = 1024;
    static constexpr std::uint64_t kFileBytes = 40 * kChunk;

    // The settings are replaced before any read is queued. They start from the device's own, so
    // only the four chunk sizes change and a run stays at ten chunks.
    void SetUp() override {
        Start(FsDesc(kFsDescDeviceMask, 6));
        CFsDevice::STransfer transfer = Hdd().GetTransfer();
        transfer.firstRead = transfer.nextRead = kChunk;
        transfer.firstWrite = transfer.nextWrite = kChunk;
        Hdd().SetTransferForTest(transfer);
    }

    // Opens a new file of kFileBytes under the name.
    std::uint64_t OpenFile(const std::string& name, int priority = kFsDefaultPriority) {
        // The list follows the order of opening, so the first file opened is contents_[0]. The
        // seed uses the count before the push (10, then 11, and so on), which gives each file its
        // own data and exposes a read that lands in the wrong buffer.
        contents_.push_back(PatternBytes(kFileBytes, static_cast<unsigned>(contents_.size()) + 10));
        WriteTestFile("files/" + name, contents_.back());
        return OpenOk("DATA:/" + name, kFsOpenRead, priority);
    }

    // Queues a read of the whole file without waiting, into a buffer that outlives the file
    // system.
    const std::string& StartRead(std::uint64_t id) {
        // The worker writes through this pointer after the function has returned. A deque keeps
        // its strings in place when another is appended; a vector could move them and leave the
        // returned references dangling.
        std::string& into = buffers_.emplace_back(kFileBytes, '\0');
        std::uint64_t count = 0;
        EXPECT_EQ(fs_->Read(id, into.data(), kFileBytes, &count, true), kFsOk);
        // A read queued without waiting reports its full length at once; whether it succeeded is
        // known only after Settle.
        EXPECT_EQ(count, kFileBytes);
        return into;
    }

    std::vector<std::string> contents_;
    std::deque<std::string> buffers_;
};

// The letters of the runs of an order: "AAABB" -> {"A3", "B2"}.
std::vector<std::string> Runs(const std::string& order) {
    std::vector<std::string> runs;
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j < order.size() && order[j] == order[i]) ++j;
        runs.push_back(order[i] + std::to_string(j - i));
        i = j;
    }
    return runs;
}

TEST_F(FsDeviceTest, TwoReadersOfOnePriorityTakeTurnsOfTenChunks) {
    const std::uint64_t a = OpenFile("a.bin");
    const std::uint64_t b = OpenFile("b.bin");
    // Without the hold, the worker could finish A before B was queued, and no turns would be seen.
    ChunkLog log(Hdd(), true);
    const std::string& intoA = StartRead(a);
    ASSERT_TRUE(log.WaitHeld());  // A's first chunk is being served; B queues behind it
    const std::string& intoB = StartRead(b);
    log.Release();
    EXPECT_EQ(Settle(a), kFsStateIdle);
    EXPECT_EQ(Settle(b), kFsStateIdle);
    EXPECT_EQ(intoA, contents_[0]);
    EXPECT_EQ(intoB, contents_[1]);

    // With ten chunks to a run, 40 chunks make four runs for each file. A's held chunk counts
    // towards its first run.
    const std::vector<std::string> expected = {"A10", "B10", "A10", "B10", "A10", "B10", "A10", "B10"};
    EXPECT_EQ(Runs(log.Order({a, b})), expected);
    // Each file is read front to back in chunks of the device's size.
    std::uint64_t next[2] = {0, 0};
    // Taking turns must not disturb a file's own progress: after ten chunks of 1024 bytes A goes
    // on at 10240, although B was served in between.
    for (const ChunkLog::SChunk& c : log.Chunks()) {
        const int which = c.id == a ? 0 : 1;
        EXPECT_EQ(c.offset, next[which]);
        EXPECT_EQ(c.bytes, kChunk);
        next[which] += c.bytes;
    }
}

TEST_F(FsDeviceTest, HigherPriorityIsServedBeforeTheNextChunk) {
    const std::uint64_t a = OpenFile("a.bin");
    const std::uint64_t b = OpenFile("b.bin");
    const std::uint64_t c = OpenFile("c.bin", 5);
    ChunkLog log(Hdd(), true);
    (void)StartRead(a);
    ASSERT_TRUE(log.WaitHeld());
    (void)StartRead(b);
    const std::string& intoC = StartRead(c);
    log.Release();
    for (std::uint64_t id : {a, b, c}) EXPECT_EQ(Settle(id), kFsStateIdle);
    EXPECT_EQ(intoC, contents_[2]);
    // C runs to its end (nothing else of its priority waits); then A starts a new run.
    const std::vector<std::string> expected = {"A1", "C40", "A10", "B10", "A10", "B10", "A10", "B10", "A9", "B10"};
    // A's single chunk before C does not count towards its next run: 1 + 10 + 10 + 10 + 9 makes
    // 40, so the short run of nine comes last.
    EXPECT_EQ(Runs(log.Order({a, b, c})), expected);
}

TEST_F(FsDeviceTest, APriorityChangeTakesEffectAtTheNextPass) {
    const std::uint64_t a = OpenFile("a.bin");
    const std::uint64_t b = OpenFile("b.bin", 1);
    ChunkLog log(Hdd(), true);
    (void)StartRead(a);
    ASSERT_TRUE(log.WaitHeld());
    (void)StartRead(b);
    // The read of b is already queued here, so the worker must go by the priority at the time it
    // picks, not the one given at open. The chunk being served is not interrupted.
    ASSERT_EQ(fs_->SetPriority(b, 6), kFsOk);
    log.Release();
    EXPECT_EQ(Settle(a), kFsStateIdle);
    EXPECT_EQ(Settle(b), kFsStateIdle);
    const std::vector<std::string> expected = {"A1", "B40", "A39"};
    EXPECT_EQ(Runs(log.Order({a, b})), expected);
}

TEST_F(FsDeviceTest, ChunkSizesOfADisc) {
    // The disc's parameters on the local-disk device: 128 KiB first, then at most 256 KiB.
    Hdd().SetTransferForTest(CFsDevice::TransferForKind(kFsDeviceDisc));
    EXPECT_FALSE(Hdd().CanWrite());
    // The extra 1000 bytes keep the 300 KiB read clear of the end of the file. Its second chunk is
    // 172 KiB because that is what remains after 128, and it is below the 256 KiB limit.
    const std::string data = PatternBytes(300 * kKiB + 1000, 7);
    WriteTestFile("files/disc.bin", data);
    const std::uint64_t id = OpenOk("DATA:/disc.bin");
    std::string into(data.size(), '\0');
    ChunkLog log(Hdd());
    std::uint64_t count = 0;
    ASSERT_EQ(fs_->Read(id, into.data(), 300 * kKiB, &count), kFsOk);
    ASSERT_EQ(count, 300 * kKiB);
    std::vector<std::uint64_t> sizes;
    for (const ChunkLog::SChunk& c : log.Chunks()) sizes.push_back(c.bytes);
    EXPECT_EQ(sizes, (std::vector<std::uint64_t>{128 * kKiB, 172 * kKiB}));
    // A read that does not continue where the last one ended starts with a first chunk again.
    std::uint64_t position = 0;
    // The last read ended at 300 KiB, so going back to 0 breaks the sequence. The 200 KiB read
    // then splits into 128 and 72 instead of going out as one chunk.
    ASSERT_EQ(fs_->Seek(id, 0, kFsSeekBegin, &position), kFsOk);
    ASSERT_EQ(fs_->Read(id, into.data(), 200 * kKiB, &count), kFsOk);
    ASSERT_EQ(log.Chunks().size(), 4u);
    EXPECT_EQ(log.Chunks()[2].bytes, 128 * kKiB);
    EXPECT_EQ(log.Chunks()[3].bytes, 72 * kKiB);
    // A device without write chunks refuses writers.
    std::uint64_t writer = 0;
    EXPECT_EQ(fs_->Open("DATA:/w.bin", kFsOpenWrite | kFsOpenCreate, 2, &writer), kFsErrNotWritable);
}

TEST(FsDeviceKinds, TransferParameters) {
    const CFsDevice::STransfer disc = CFsDevice::TransferForKind(kFsDeviceDisc);
    EXPECT_EQ(disc.firstRead, 128 * kKiB);
    EXPECT_EQ(disc.nextRead, 256 * kKiB);
    EXPECT_EQ(disc.readRun, 30u);
    // A write size of zero goes with a device that refuses writers; ChunkSizesOfADisc shows the
    // effect on CanWrite and Open.
    EXPECT_EQ(disc.firstWrite, 0u);
    for (int kind : {kFsDeviceHdd, kFsDeviceNw}) {
        const CFsDevice::STransfer t = CFsDevice::TransferForKind(kind);
        EXPECT_EQ(t.firstRead, 512 * kKiB);
        EXPECT_EQ(t.nextRead, 512 * kKiB);
        EXPECT_EQ(t.firstWrite, 512 * kKiB);
        EXPECT_EQ(t.nextWrite, 512 * kKiB);
        EXPECT_EQ(t.readRun, 10u);
        EXPECT_EQ(t.writeRun, 10u);
    }
}

// Uses the base fixture, so the device keeps its own chunk sizes instead of the 1 KiB ones. 1536
// KiB makes three chunks of 512 KiB for the write and three more for reading back.
TEST_F(FsFixture, TheLocalDiskMovesHalfMebibyteChunks) {
    Start(FsDesc(kFsDescDeviceMask));
    const std::string data = PatternBytes(1536 * kKiB, 8);
    ChunkLog log(Hdd());
    std::uint64_t id = OpenOk("DATA:/big.bin", kFsOpenReadWrite | kFsOpenCreate);
    std::uint64_t count = 0;
    ASSERT_EQ(fs_->Write(id, data.data(), data.size(), &count), kFsOk);
    std::string back(data.size(), '\0');
    ASSERT_EQ(fs_->ReadAt(id, 0, back.data(), back.size(), &count), kFsOk);
    EXPECT_EQ(back, data);
    ASSERT_EQ(log.Chunks().size(), 6u);
    for (const ChunkLog::SChunk& c : log.Chunks()) EXPECT_EQ(c.bytes, 512 * kKiB);
    CloseOk(id);
}

TEST_F(FsDeviceTest, CancelEndsARunningReadAfterItsChunk) {
    const std::uint64_t a = OpenFile("a.bin");
    {
        ChunkLog log(Hdd(), true);
        (void)StartRead(a);
        ASSERT_TRUE(log.WaitHeld());
        EXPECT_EQ(fs_->GetState(a, nullptr), kFsStateReading);
        EXPECT_EQ(fs_->GetPosition(a), kFileBytes);  // where the read will end
        EXPECT_EQ(fs_->Cancel(a), kFsOk);
        EXPECT_EQ(fs_->Cancel(a), kFsOk);
        EXPECT_EQ(fs_->GetState(a, nullptr), kFsStateCancelling);
        std::uint64_t position = 0;
        EXPECT_EQ(fs_->Seek(a, 0, kFsSeekBegin, &position), kFsErrBusy);
        // Close takes the id by pointer, so it gets a copy and a stays usable for the calls below.
        std::uint64_t copy = a;
        EXPECT_EQ(fs_->Close(&copy), kFsErrBusy);
        log.Release();
        int error = 0;
        // The chunk being served is completed, and the cancel takes effect before the next one
        // starts. That leaves one chunk in the log and, once the error is cleared, the position at
        // 1024.
        EXPECT_EQ(Settle(a, &error), kFsStateFailed);
        EXPECT_EQ(error, kFsErrCancelled);
        EXPECT_EQ(log.Chunks().size(), 1u);
    }
    // The error stays until cleared; the chunk that was read counts.
    std::uint64_t count = 0;
    char byte;
    EXPECT_EQ(fs_->Read(a, &byte, 1, &count), kFsErrCancelled);
    std::uint64_t position = 0;
    EXPECT_EQ(fs_->Seek(a, 0, kFsSeekCurrent, &position), kFsErrCancelled);
    EXPECT_EQ(fs_->ClearError(a), kFsOk);
    EXPECT_EQ(fs_->GetPosition(a), kChunk);
    EXPECT_EQ(fs_->Cancel(a), kFsErrNothingToCancel);
    std::string rest(kFileBytes, '\0');
    // Asks for 40 KiB from position 1 KiB and so runs past the end of the file. That is no error:
    // the count comes back as 39 KiB, or 39936 bytes.
    ASSERT_EQ(fs_->Read(a, rest.data(), kFileBytes, &count), kFsOk);
    EXPECT_EQ(count, kFileBytes - kChunk);
    EXPECT_EQ(rest.substr(0, count), contents_[0].substr(kChunk));
    CloseOk(a);
}

TEST_F(FsDeviceTest, CancelOfAQueuedReadMovesNothing) {
    const std::uint64_t a = OpenFile("a.bin");
    const std::uint64_t b = OpenFile("b.bin");
    ChunkLog log(Hdd(), true);
    (void)StartRead(a);
    ASSERT_TRUE(log.WaitHeld());
    (void)StartRead(b);
    // The read of b still waits behind the held chunk, so it must fail as cancelled without a
    // single chunk being served for it.
    EXPECT_EQ(fs_->Cancel(b), kFsOk);
    log.Release();
    int error = 0;
    EXPECT_EQ(Settle(b, &error), kFsStateFailed);
    EXPECT_EQ(error, kFsErrCancelled);
    EXPECT_EQ(Settle(a), kFsStateIdle);
    EXPECT_EQ(log.Order({a, b}), std::string(40, 'A'));
}

TEST_F(FsDeviceTest, CancelAndCloseWhileReading) {
    const std::uint64_t a = OpenFile("a.bin");
    ChunkLog log(Hdd(), true);
    (void)StartRead(a);
    ASSERT_TRUE(log.WaitHeld());
    std::atomic<int> result{1};
    // CancelAndClose waits for the worker, which is held until Release. Called on this thread it
    // would block before Release could run, so it needs a thread of its own.
    std::thread closer([&] { result = fs_->CancelAndClose(a); });
    // The closer marks the read cancelled, then waits for the worker.
    while (fs_->GetState(a, nullptr) != kFsStateCancelling) platform::YieldThread();
    EXPECT_EQ(fs_->GetState(a, nullptr), kFsStateCancelling);
    // Released only once the cancel is visible; otherwise the worker could go on to further
    // chunks, and the log would hold more than one.
    log.Release();
    closer.join();
    EXPECT_EQ(result.load(), kFsOk);
    EXPECT_EQ(fs_->GetState(a, nullptr), kFsStateFree);
    EXPECT_EQ(log.Chunks().size(), 1u);
    // The records are free again.
    for (int i = 0; i < 6; ++i) CloseOk(OpenOk("DATA:/a.bin"));
    // An idle request is simply closed.
    EXPECT_EQ(fs_->CancelAndClose(OpenOk("DATA:/a.bin")), kFsOk);
}

TEST_F(FsDeviceTest, StopRefusesWhileWorkIsQueued) {
    const std::uint64_t a = OpenFile("a.bin");
    const std::string* intoA = nullptr;
    {
        ChunkLog log(Hdd(), true);
        intoA = &StartRead(a);
        ASSERT_TRUE(log.WaitHeld());
        // Both refusals must be without side effects: the worker keeps running, and the held read
        // later completes with the right bytes.
        EXPECT_EQ(Hdd().Stop(), kFsErrBusy);
        EXPECT_TRUE(Hdd().IsRunning());
        EXPECT_EQ(Hdd().StartWorker(0, 128 * 1024), kFsErrStarted);
        log.Release();
        EXPECT_EQ(Settle(a), kFsStateIdle);
    }
    EXPECT_EQ(*intoA, contents_[0]);
    CloseOk(a);
    // Once stopped, the device queues nothing.
    const std::uint64_t b = OpenFile("b.bin");
    ASSERT_EQ(Hdd().Stop(), kFsOk);
    EXPECT_FALSE(Hdd().IsRunning());
    std::uint64_t count = 0;
    char byte;
    // A refused read leaves the request failed, not idle. CancelAndClose below accepts it in that
    // state, without a ClearError first.
    EXPECT_EQ(fs_->Read(b, &byte, 1, &count), kFsErrState);
    EXPECT_EQ(fs_->GetState(b, nullptr), kFsStateFailed);
    ASSERT_EQ(Hdd().StartWorker(0, 128 * 1024), kFsOk);
    EXPECT_EQ(fs_->CancelAndClose(b), kFsOk);
}

TEST_F(FsDeviceTest, AFailedReadClosesTheSharedFile) {
    const std::uint64_t a = OpenFile("a.bin");
    std::uint64_t sub = 0;
    // The subfile covers the whole of a and shares its native file, which is how a failure on a
    // can reach it.
    ASSERT_EQ(fs_->OpenSubFile(a, 0, kFileBytes, kFsOpenRead, 2, &sub), kFsOk);
    // The file shrinks behind the file system's back: the read comes up short.
    WriteTestFile("files/a.bin", "short");
    std::string into(kFileBytes, '\0');
    std::uint64_t count = 0;
    // The range lay within the file when it was opened, so finding only 5 of the 40960 bytes is an
    // error, unlike a read that runs past the end.
    EXPECT_EQ(fs_->Read(a, into.data(), kFileBytes, &count), kFsErrShort);
    EXPECT_EQ(fs_->ClearError(a), kFsOk);
    // The native file is gone for every request that shares it.
    EXPECT_EQ(fs_->ReadAt(sub, 0, into.data(), 4, &count), kFsErrSystem);
    // ClearError makes the request usable again but does not reopen the native file. Four bytes
    // would fit into the five now on disk, so the failure is not one of length.
    EXPECT_EQ(fs_->ReadAt(a, 0, into.data(), 4, &count), kFsErrSystem);
    CloseOk(sub);
    CloseOk(a);
}

TEST_F(FsDeviceTest, ShutdownWithWorkInFlight) {
    const std::uint64_t a = OpenFile("a.bin");
    const std::uint64_t b = OpenFile("b.bin");
    (void)StartRead(a);
    (void)StartRead(b);
    std::uint64_t opening = 0;
    // Opens, without waiting, a file that already has a read queued, so an open may still be
    // pending beside the two reads when Shutdown begins. The test closes none of the three
    // requests itself.
    ASSERT_EQ(fs_->Open("DATA:/a.bin", kFsOpenRead, 2, &opening, 0, true), kFsOk);
    // The reads are cancelled, every request is released and the threads end.
    Shutdown();
}

// --- the block cache -----------------------------------------------------------------------------

class FsCacheTest : public FsFixture {
protected:
    static constexpr std::uint64_t kFileBytes = 64 * kKiB;  // two cache lines

    // The budget counts 32768 + 4096 = 36864 bytes for a line, so four lines take 147456.
    void StartWithLines(int lines) {
        const auto perLine = static_cast<std::int32_t>(CFsBlockCacheLineCost());
        Start(FsDesc(kFsDescDeviceMask | kFsDescBlockCache, 5, 4, lines * perLine));
    }
    // What one line takes of the description's bytes.
    static std::uint64_t CFsBlockCacheLineCost() { return 32 * kKiB + 4096; }

    // Reads from offset 0 whatever the request's position, and cuts the result to the bytes
    // delivered, so a file shorter than kFileBytes can be compared with its own contents.
    std::string ReadAll(std::uint64_t id) {
        std::string into(kFileBytes, '\0');
        std::uint64_t count = 0;
        EXPECT_EQ(fs_->ReadAt(id, 0, into.data(), kFileBytes, &count), kFsOk);
        into.resize(count);
        return into;
    }
};

TEST_F(FsCacheTest, CachedReadsComeFromMemory) {
    StartWithLines(4);
    const std::string x = PatternBytes(kFileBytes, 20);
    WriteTestFile("files/x.bin", x);
    ChunkLog log(Hdd());
    const std::uint64_t id = OpenOk("DATA:/x.bin", kFsOpenRead | kFsOpenCached);
    EXPECT_EQ(ReadAll(id), x);
    // One chunk is enough to fill both lines, since 64 KiB is below the device's chunk size of 512
    // KiB.
    EXPECT_EQ(log.Chunks().size(), 1u);
    EXPECT_EQ(ReadAll(id), x);
    EXPECT_EQ(log.Chunks().size(), 1u);  // nothing read from the file
    // A part of a cached range, at an odd offset.
    std::string part(1000, '\0');
    std::uint64_t count = 0;
    // Offset 40000 falls 7232 bytes into the second line (32768 to 65535), so the copy starts in
    // the middle of a line.
    ASSERT_EQ(fs_->ReadAt(id, 40000, part.data(), 1000, &count), kFsOk);
    EXPECT_EQ(part, x.substr(40000, 1000));
    EXPECT_EQ(log.Chunks().size(), 1u);
    // A request without the cache flag reads the file.
    const std::uint64_t plain = OpenOk("DATA:/x.bin");
    EXPECT_EQ(ReadAll(plain), x);
    EXPECT_EQ(log.Chunks().size(), 2u);
    CloseOk(plain);
    CloseOk(id);
}

TEST_F(FsCacheTest, WritesKeepTheCacheTrue) {
    StartWithLines(4);
    WriteTestFile("files/x.bin", PatternBytes(kFileBytes, 21));
    // The reader fills both lines before anything is written, so a stale line would show in the
    // later comparisons. The writes at 100 and 40000 touch the first and the second line in turn.
    const std::uint64_t reader = OpenOk("DATA:/x.bin", kFsOpenRead | kFsOpenCached);
    (void)ReadAll(reader);
    std::uint64_t count = 0;
    std::uint64_t position = 0;

    // A cached writer updates the lines.
    std::uint64_t writer = OpenOk("DATA:/x.bin", kFsOpenReadWrite | kFsOpenCached);
    ASSERT_EQ(fs_->Seek(writer, 100, kFsSeekBegin, &position), kFsOk);
    ASSERT_EQ(fs_->Write(writer, "cached", 6, &count), kFsOk);
    CloseOk(writer);
    std::string expected;
    // The bytes on disk are the reference, which also shows that the cached write reached the file
    // and did not stay in memory.
    ASSERT_TRUE(platform::ReadWholeFile(TestPath("files/x.bin"), expected));
    EXPECT_EQ(expected.substr(100, 6), "cached");
    EXPECT_EQ(ReadAll(reader), expected);

    // A writer without the cache flag leaves no stale line behind.
    writer = OpenOk("DATA:/x.bin", kFsOpenReadWrite);
    ASSERT_EQ(fs_->Seek(writer, 40000, kFsSeekBegin, &position), kFsOk);
    ASSERT_EQ(fs_->Write(writer, "plain", 5, &count), kFsOk);
    CloseOk(writer);
    ASSERT_TRUE(platform::ReadWholeFile(TestPath("files/x.bin"), expected));
    EXPECT_EQ(ReadAll(reader), expected);

    // Nor does emptying the file and writing it anew.
    const std::string fresh = PatternBytes(kFileBytes, 22);
    // Opening with these flags empties the file while the reader still has it open. Only 1000
    // bytes are written back, so data from a kept line would make the last read too long or wrong.
    writer = OpenOk("DATA:/x.bin", kFsOpenWrite | kFsOpenCreate);
    ASSERT_EQ(fs_->Write(writer, fresh.data(), 1000, &count), kFsOk);
    CloseOk(writer);
    CloseOk(reader);
    const std::uint64_t again = OpenOk("DATA:/x.bin", kFsOpenRead | kFsOpenCached);
    EXPECT_EQ(ReadAll(again), fresh.substr(0, 1000));
    CloseOk(again);
}

TEST_F(FsCacheTest, TheLeastUsedLineGoes) {
    StartWithLines(2);
    const std::string x = PatternBytes(kFileBytes, 23);
    const std::string y = PatternBytes(kFileBytes, 24);
    WriteTestFile("files/x.bin", x);
    WriteTestFile("files/y.bin", y);
    ChunkLog log(Hdd());
    const std::uint64_t ix = OpenOk("DATA:/x.bin", kFsOpenRead | kFsOpenCached);
    const std::uint64_t iy = OpenOk("DATA:/y.bin", kFsOpenRead | kFsOpenCached);
    EXPECT_EQ(ReadAll(ix), x);
    EXPECT_EQ(ReadAll(iy), y);  // two lines in all: y's lines take x's places
    EXPECT_EQ(log.Chunks().size(), 2u);
    EXPECT_EQ(ReadAll(iy), y);
    EXPECT_EQ(log.Chunks().size(), 2u);
    // Reading y took both of x's lines, so x costs a third chunk. The repeated read of y just
    // before cost none, as its lines were still there.
    EXPECT_EQ(ReadAll(ix), x);
    EXPECT_EQ(log.Chunks().size(), 3u);
    CloseOk(ix);
    CloseOk(iy);
}

TEST_F(FsCacheTest, TooSmallABudgetMakesNoCache) {
    // 1000 bytes are fewer than the 36864 of a single line. Files can still be opened with the
    // cache flag, but each read goes to the file, hence two chunks for two reads.
    Start(FsDesc(kFsDescDeviceMask | kFsDescBlockCache, 5, 4, 1000));
    const std::string x = PatternBytes(kFileBytes, 25);
    WriteTestFile("files/x.bin", x);
    ChunkLog log(Hdd());
    const std::uint64_t id = OpenOk("DATA:/x.bin", kFsOpenRead | kFsOpenCached);
    EXPECT_EQ(ReadAll(id), x);
    EXPECT_EQ(ReadAll(id), x);
    EXPECT_EQ(log.Chunks().size(), 2u);
    CloseOk(id);
}

}  // namespace
