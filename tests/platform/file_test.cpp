/*
 * Checks platform::File, the path functions, the whole-file reader and the atomic writer against
 * the real file system below the test's own folder. A test typically puts a file in place with
 * WriteTestFile, acts through the platform call, and then looks at the disk again through Slurp,
 * ModeOf or FolderEntries, so that the effect is checked as well as the return value. The tests of
 * interrupted transfers run a File call on a second thread over a FIFO while the main thread sends
 * signals and moves the bytes. Some tests change state that the whole process shares, such as TZ,
 * the umask, the current folder, the SIGUSR1 action or the armed write fault, so they depend on
 * that state being put back or used up.
 */
#include "platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_test_hooks.h"
#include "tests/support/test_env.h"
#include "tests/support/thread_state.h"

namespace {

using platform::File;
using platform::OpenMode;
using platform::SeekFrom;
using zorel::test::TestPath;
using zorel::test::WriteTestFile;

// Goes through ReadWholeFile, which is itself under test here. A failed read is reported but does
// not stop the test; the caller then compares against an empty string.
std::string Slurp(const std::string& path) {
    std::string text;
    EXPECT_TRUE(platform::ReadWholeFile(path, text)) << path;
    return text;
}

// Hidden names are included, which is what lets the tests see a leftover temporary. The order is
// whatever readdir gives, so callers compare counts or a single name. A folder that cannot be
// opened gives an empty list and no failure.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    // The mask drops the file type bits: a folder with st_mode 040755 gives 0755.
    return st.st_mode & 07777;
}

// --- open modes ---------------------------------------------------------------------------------

TEST(File, ReadFailsOnAMissingFile) {
    File file;
    EXPECT_FALSE(file.Open(TestPath("missing.bin"), OpenMode::Read));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(platform::FileExists(TestPath("missing.bin")));
}

// This is what sets ReadWrite apart from Create: the failed open must not leave a new file behind.
TEST(File, ReadWriteFailsOnAMissingFile) {
    File file;
    EXPECT_FALSE(file.Open(TestPath("missing.bin"), OpenMode::ReadWrite));
    EXPECT_FALSE(platform::FileExists(TestPath("missing.bin")));
}

TEST(File, ReadOpensAndReadsAnExistingFile) {
    const std::string path = WriteTestFile("a.bin", "hello");
    File file;
    ASSERT_TRUE(file.Open(path, OpenMode::Read));
    EXPECT_EQ(file.Size(), 5);
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 5), 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    // A file opened for reading cannot be written.
    EXPECT_EQ(file.Write("x", 1), -1);
    EXPECT_EQ(file.WriteAt(0, "x", 1), -1);
    file.Close();
    // The refused writes must also have left the bytes alone.
    EXPECT_EQ(Slurp(path), "hello");
}

TEST(File, WriteCreatesAMissingFile) {
    const std::string path = TestPath("new.bin");
    File file;
    ASSERT_TRUE(file.Open(path, OpenMode::Write));
    EXPECT_EQ(file.Write("abc", 3), 3);
    file.Close();
    EXPECT_EQ(Slurp(path), "abc");
}

TEST(File, WriteTruncatesAnExistingFile) {
    const std::string path = WriteTestFile("a.bin", "old content that is long");
    File file;
    ASSERT_TRUE(file.Open(path, OpenMode::Write));
    // Checked before anything is written, so it is the open itself that empties the file.
    EXPECT_EQ(file.Size(), 0);
    EXPECT_EQ(file.Write("new", 3), 3);
    // Write mode is for writing only.
    char c;
    EXPECT_EQ(file.ReadAt(0, &c, 1), -1);
    file.Close();
    EXPECT_EQ(Slurp(path), "new");
}

TEST(File, ReadWriteKeepsTheContent) {
    const std::string path = WriteTestFile("a.bin", "0123456789");
    File file;
    ASSERT_TRUE(file.Open(path, OpenMode::ReadWrite));
    EXPECT_EQ(file.Size(), 10);
    EXPECT_EQ(file.Seek(4, SeekFrom::Begin), 4);
    EXPECT_EQ(file.Write("ab", 2), 2);
    // Reading and writing share one position: the write at 4 moved it to 6, so this read, with no
    // seek before it, gets "6789".
    char buffer[4] = {};
    EXPECT_EQ(file.Read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    file.Close();
    EXPECT_EQ(Slurp(path), "0123ab6789");
}

TEST(File, CreateMakesAMissingFile) {
    const std::string path = TestPath("made.bin");
    File file;
    ASSERT_TRUE(file.Open(path, OpenMode::Create));
    EXPECT_EQ(file.Size(), 0);
    EXPECT_EQ(file.Write("xy", 2), 2);
    // The write left the position at 2, the end of the file, where a read would return 0.
    EXPECT_EQ(file.Seek(0, SeekFrom::Begin), 0);
    char buffer[2] = {};
    EXPECT_EQ(file.Read(buffer, 2), 2);  // Create is for reading and writing
    EXPECT_EQ(std::string(buffer, 2), "xy");
    file.Close();
    EXPECT_TRUE(platform::FileExists(path));
}

TEST(File, CreateDoesNotTruncate) {
    const std::string path = WriteTestFile("a.bin", "keep me");
    File file;
    ASSERT_TRUE(file.Open(path, OpenMode::Create));
    EXPECT_EQ(file.Size(), 7);
    // An existing file opens at its start, not at its end as for appending.
    EXPECT_EQ(file.Tell(), 0);
    file.Close();
    EXPECT_EQ(Slurp(path), "keep me");
}

// The system's open accepts a folder for reading, so the refusal in Read mode takes a check of its
// own; opening a folder for writing already fails in the system call.
TEST(File, AFolderIsNotAFile) {
    File file;
    EXPECT_FALSE(file.Open(zorel::test::TestRoot(), OpenMode::Read));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Open(zorel::test::TestRoot(), OpenMode::Create));
    EXPECT_FALSE(file.Open(zorel::test::TestRoot(), OpenMode::Write));
}

// Write and Create make the file but not the folders above it; that is left to CreateFolders.
TEST(File, OpenFailsWhenTheFolderIsMissing) {
    File file;
    EXPECT_FALSE(file.Open(TestPath("no/such/folder/a.bin"), OpenMode::Write));
    EXPECT_FALSE(file.Open(TestPath("no/such/folder/a.bin"), OpenMode::Create));
}

TEST(File, TheDescriptorIsClosedOnExec) {
    const std::string path = WriteTestFile("a.bin", "x");
    // Open does not expose its descriptor, so look for the one that a fresh open took: it is the
    // lowest free one, which a probe reveals.
    const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    ::close(probe);
    File file;
    ASSERT_TRUE(file.Open(path, OpenMode::Read));
    // probe is closed by now and serves as a mere number. POSIX hands out the lowest free
    // descriptor, so Open should have taken the same one; if it had not, F_GETFD would give -1 and
    // the next check would stop the test.
    const int flags = ::fcntl(probe, F_GETFD);
    ASSERT_GE(flags, 0);
    EXPECT_NE(flags & FD_CLOEXEC, 0);
}

// Failure has to be -1 and not 0, because 0 is a real answer: an empty file, the start of the
// file, or a read at the end.
TEST(File, UnopenedFileFailsEveryCall) {
    File file;
    char c = 0;
    EXPECT_EQ(file.Size(), -1);
    EXPECT_EQ(file.Seek(0, SeekFrom::Begin), -1);
    EXPECT_EQ(file.Tell(), -1);
    EXPECT_EQ(file.Read(&c, 1), -1);
    EXPECT_EQ(file.Write(&c, 1), -1);
    EXPECT_EQ(file.ReadAt(0, &c, 1), -1);
    EXPECT_EQ(file.WriteAt(0, &c, 1), -1);
    EXPECT_FALSE(file.Flush());
    platform::LocalTime when;
    EXPECT_FALSE(file.LastWriteTime(when));
}

TEST(File, MovesAndClosesItself) {
    const std::string path = WriteTestFile("a.bin", "abc");
    File first;
    ASSERT_TRUE(first.Open(path, OpenMode::Read));
    File second(std::move(first));
    EXPECT_FALSE(first.IsOpen());  // NOLINT(bugprone-use-after-move): a moved-from file is closed
    EXPECT_TRUE(second.IsOpen());
    File third;
    third = std::move(second);
    EXPECT_TRUE(third.IsOpen());
    // The size shows that the open file came along through both moves, not just the open state.
    EXPECT_EQ(third.Size(), 3);
    // Reopening closes the first file.
    const std::string other = WriteTestFile("b.bin", "defg");
    ASSERT_TRUE(third.Open(other, OpenMode::Read));
    // The two files differ in length, 3 and 4 bytes, so the size tells which of them is open.
    EXPECT_EQ(third.Size(), 4);
}

// --- reading, writing, seeking ------------------------------------------------------------------

TEST(File, ReadStopsShortOnlyAtTheEnd) {
    const std::string path = WriteTestFile("a.bin", "abcdef");
    File file;
    ASSERT_TRUE(file.Open(path, OpenMode::Read));
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, 4), 4);
    // Four of the six bytes are gone, so a request for 16 gets the last 2, and the next one gets 0
    // as the sign of the end.
    EXPECT_EQ(file.Read(buffer, 16), 2);
    // Just the first two bytes are compared, since the rest of the buffer still holds "cd" from
    // the first read.
    EXPECT_EQ(std::string(buffer, 2), "ef");
    EXPECT_EQ(file.Read(buffer, 16), 0);
    EXPECT_EQ(file.Read(buffer, 0), 0);
    EXPECT_EQ(file.Read(buffer, -1), -1);
    EXPECT_EQ(file.Read(nullptr, 1), -1);
}

TEST(File, LargeTransfersRoundTrip) {
    // The extra 17 bytes keep the length from being a multiple of any power-of-two block size, so
    // the transfer ends with a partial block.
    std::string data(5 * 1024 * 1024 + 17, '\0');
    // Neighbouring bytes differ by 16 or 17 (0, 16, 32 and so on), so a lost or doubled byte
    // shifts the pattern and breaks the comparison.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 131) >> 3);
    const std::string path = TestPath("big.bin");
    File file;
    ASSERT_TRUE(file.Open(path, OpenMode::Write));
    ASSERT_EQ(file.Write(data.data(), static_cast<std::int64_t>(data.size())), static_cast<std::int64_t>(data.size()));
    ASSERT_TRUE(file.Flush());
    file.Close();
    EXPECT_EQ(Slurp(path), data);
}

TEST(File, SeekFromEachOrigin) {
    const std::string path = WriteTestFile("a.bin", "0123456789");
    File file;
    ASSERT_TRUE(file.Open(path, OpenMode::Read));
    EXPECT_EQ(file.Seek(3, SeekFrom::Begin), 3);
    // From 3, two forward gives 5 and one back gives 4. From the end, 10 - 2 gives 8, where the
    // byte read is '8'.
    EXPECT_EQ(file.Seek(2, SeekFrom::Current), 5);
    EXPECT_EQ(file.Seek(-1, SeekFrom::Current), 4);
    EXPECT_EQ(file.Tell(), 4);
    EXPECT_EQ(file.Seek(-2, SeekFrom::End), 8);
    char c = 0;
    EXPECT_EQ(file.Read(&c, 1), 1);
    EXPECT_EQ(c, '8');
    // Beyond the end is allowed; before the start fails and leaves the position alone.
    EXPECT_EQ(file.Seek(20, SeekFrom::Begin), 20);
    EXPECT_EQ(file.Read(&c, 1), 0);
    // 20 - 30 would be -10, before the start.
    EXPECT_EQ(file.Seek(-30, SeekFrom::Current), -1);
    EXPECT_EQ(file.Tell(), 20);
    EXPECT_EQ(file.Seek(-1, SeekFrom::Begin), -1);
    EXPECT_EQ(file.Tell(), 20);
}

TEST(File, SeeksBeyondFourGiBOnASparseFile) {
    const std::string path = TestPath("sparse.bin");
    File file;
    ASSERT_TRUE(file.Open(path, OpenMode::Create));
    // The shift is done in 64 bits, as 5 << 30 does not fit in a 32-bit int. The file stays
    // sparse, so it takes up little space despite its size.
    const std::int64_t far = (std::int64_t{5} << 30) + 123;  // 5 GiB and a bit
    ASSERT_EQ(file.Seek(far, SeekFrom::Begin), far);
    EXPECT_EQ(file.Tell(), far);
    if (file.Write("tail", 4) != 4) {
        // Saved first, because closing and removing the file may change errno.
        const int error = errno;
        file.Close();
        (void)platform::RemoveFile(path);
        // These three mean a limit of the file system or a quota, which says nothing about File,
        // so the test is skipped; any other error is a failure.
        if (error == EFBIG || error == ENOSPC || error == EDQUOT) {
            GTEST_SKIP() << "the file system here refuses a file past 4 GiB (errno " << error << ")";
        }
        FAIL() << "write at 5 GiB failed, errno " << error;
    }
    EXPECT_EQ(file.Size(), far + 4);
    EXPECT_EQ(file.Tell(), far + 4);
    char buffer[4] = {};
    EXPECT_EQ(file.ReadAt(far, buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "tail");
    // The size is far + 4, so four back from the end is far again, and the read after it uses the
    // moved position instead of a given offset.
    EXPECT_EQ(file.Seek(-4, SeekFrom::End), far);
    EXPECT_EQ(file.Read(buffer, 4), 4);
    // The hole reads as zeros, and a positioned write past 4 GiB lands there.
    const std::int64_t hole = (std::int64_t{4} << 30) + 7;
    char zero = 'x';
    EXPECT_EQ(file.ReadAt(hole, &zero, 1), 1);
    EXPECT_EQ(zero, '\0');
    EXPECT_EQ(file.WriteAt(hole, "H", 1), 1);
    EXPECT_EQ(file.ReadAt(hole, &zero, 1), 1);
    EXPECT_EQ(zero, 'H');
    // The 32-bit truncation of the offset must not have been written to.
    EXPECT_EQ(file.ReadAt(hole - (std::int64_t{4} << 30), &zero, 1), 1);
    EXPECT_EQ(zero, '\0');
}

TEST(File, PositionedTransfersDoNotMoveThePosition) {
    const std::string path = WriteTestFile("a.bin", "0123456789");
    File file;
    ASSERT_TRUE(file.Open(path, OpenMode::ReadWrite));
    ASSERT_EQ(file.Seek(2, SeekFrom::Begin), 2);
    char buffer[3] = {};
    // The position stays at 2 throughout while the offsets given here go to 6, 0, 8, 10 and 12.
    EXPECT_EQ(file.ReadAt(6, buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "678");
    EXPECT_EQ(file.Tell(), 2);
    EXPECT_EQ(file.WriteAt(0, "AB", 2), 2);
    EXPECT_EQ(file.Tell(), 2);
    // A positioned read stops short only at the end.
    EXPECT_EQ(file.ReadAt(8, buffer, 3), 2);
    EXPECT_EQ(file.ReadAt(10, buffer, 3), 0);
    EXPECT_EQ(file.Tell(), 2);
    // A positioned write past the end grows the file, still without moving the position.
    EXPECT_EQ(file.WriteAt(12, "Z", 1), 1);
    // One byte at offset 12 makes 13 bytes; offsets 10 and 11 become a gap that reads as zeros.
    EXPECT_EQ(file.Size(), 13);
    EXPECT_EQ(file.Tell(), 2);
    // An ordinary read still starts at 2, so the real position is unmoved and not merely the value
    // that Tell reports.
    EXPECT_EQ(file.Read(buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "23");
    EXPECT_EQ(file.ReadAt(-1, buffer, 1), -1);
    EXPECT_EQ(file.WriteAt(-1, buffer, 1), -1);
    file.Close();
    // The length is given because the text holds NUL bytes; without it the string would end after
    // "AB23456789".
    EXPECT_EQ(Slurp(path), std::string("AB23456789\0\0Z", 13));
}

// Short transfers and interrupted calls: a pipe hands data over in the pieces the writer made,
// and a signal without SA_RESTART interrupts a blocked call.
extern "C" void IgnoreSignal(int) {}

// Gives SIGUSR1 an empty handler while the object lives. The handler has to exist: the default
// action would end the process, and an ignored signal would not interrupt a blocked call. The
// action belongs to the whole process, so the destructor puts the old one back.
class InterruptingSignal {
public:
    InterruptingSignal() {
        struct sigaction action {};
        action.sa_handler = IgnoreSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no SA_RESTART: blocked reads and writes fail with EINTR
        ::sigaction(SIGUSR1, &action, &old_);
    }
    ~InterruptingSignal() { ::sigaction(SIGUSR1, &old_, nullptr); }
    InterruptingSignal(const InterruptingSignal&) = delete;
    InterruptingSignal& operator=(const InterruptingSignal&) = delete;

private:
    struct sigaction old_ {};
};

// One Read of 100 bytes must gather ten pieces and outlast the signals between them. A Read that
// returned after the first piece would give 10, and one that took EINTR for a failure would give
// -1.
TEST(File, ReadLoopsOverShortAndInterruptedReads) {
    const std::string fifo = TestPath("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    InterruptingSignal signal;
    // O_RDWR on a FIFO does not wait for the other end, so the File's open does not block.
    const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    File file;
    ASSERT_TRUE(file.Open(fifo, OpenMode::Read));

    std::atomic<bool> done{false};
    std::int64_t got = 0;
    char buffer[100] = {};
    pthread_t readerThread{};
    std::atomic<long> readerId{0};
    // Set after the two thread ids are stored, so once the main thread sees it, both can be used.
    std::atomic<bool> started{false};
    std::thread reader([&] {
        readerThread = ::pthread_self();
        readerId = zorel::test::KernelThreadId();
        started = true;
        got = file.Read(buffer, sizeof buffer);
        done = true;
    });
    while (!started) std::this_thread::yield();
    std::string expected;
    // Ten pieces of ten bytes fill the request of 100 exactly, so the reader returns on its own;
    // the pipe does not have to be closed to end it. With five signals before each piece, up to
    // fifty interruptions are tried.
    for (int piece = 0; piece < 10; ++piece) {
        // Each signal comes while the reader sleeps in its read of the pipe.
        for (int i = 0; i < 5; ++i) {
            // A signal that arrives while the thread is running would not interrupt a read, so
            // each one waits for the reader to block again.
            EXPECT_TRUE(zorel::test::WaitUntilAsleep(readerId.load()));
            ::pthread_kill(readerThread, SIGUSR1);
        }
        const std::string bytes(10, static_cast<char>('a' + piece));
        ASSERT_EQ(::write(writer, bytes.data(), bytes.size()), 10);
        expected += bytes;
    }
    // got and buffer are plain variables that the reader thread writes; the join makes it valid to
    // look at them here.
    reader.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(got, 100);
    EXPECT_EQ(std::string(buffer, sizeof buffer), expected);
    ::close(writer);
}

// The mirror image of the read test: one Write of 4 MiB has to continue after each interruption
// from the byte it had reached, neither losing nor repeating any.
TEST(File, WriteLoopsOverShortAndInterruptedWrites) {
    const std::string fifo = TestPath("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    InterruptingSignal signal;
    const int readerFd = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(readerFd, 0);
    File file;
    ASSERT_TRUE(file.Open(fifo, OpenMode::ReadWrite));

    // Far more than the pipe holds, so the write blocks, is interrupted and goes on in pieces.
    std::string data(4 * 1024 * 1024, '\0');
    // i * 7 alone repeats every 256 bytes. Adding i >> 12 raises the values by one from each
    // 4096-byte block to the next (byte 0 is 0, byte 4096 is 1), so a block that is lost, repeated
    // or swapped with its neighbour shows.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + (i >> 12));
    std::int64_t put = 0;
    pthread_t writerThread{};
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    std::thread writer([&] {
        writerThread = ::pthread_self();
        started = true;
        put = file.Write(data.data(), static_cast<std::int64_t>(data.size()));
        finished = true;
    });
    while (!started) std::this_thread::yield();
    std::string received;
    received.reserve(data.size());
    char chunk[8192];
    // Drains the pipe until the writer is done and nothing more comes (a broken loop shows as
    // missing bytes, not as a hang).
    while (received.size() < data.size()) {
        // The thread is not joined until after the loop, so its handle stays valid even if the
        // write finishes right after this check.
        if (!finished) ::pthread_kill(writerThread, SIGUSR1);
        // readerFd is open for writing as well, so the pipe never reports an end of file. The wait
        // is therefore limited to 200 ms, after which the loop can see whether the writer has
        // finished.
        pollfd ready{readerFd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, 200);
        // Both conditions are needed: a quiet pipe may just mean that the writer has not come to
        // its next piece, and a finished writer may have left bytes in the pipe.
        if (polled == 0 && finished) break;
        // Covers a timeout while the writer is still at work and a poll that failed, for example
        // through a signal.
        if (polled <= 0) continue;
        const ssize_t n = ::read(readerFd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        ASSERT_GT(n, 0);
        received.append(chunk, static_cast<std::size_t>(n));
    }
    writer.join();
    EXPECT_EQ(put, static_cast<std::int64_t>(data.size()));
    // Compared inside EXPECT_TRUE, so a mismatch does not print two strings of 4 MiB.
    EXPECT_TRUE(received == data);
    ::close(readerFd);
}

TEST(File, FlushSucceedsOnAnOpenFile) {
    File file;
    ASSERT_TRUE(file.Open(TestPath("a.bin"), OpenMode::Write));
    EXPECT_EQ(file.Write("abc", 3), 3);
    EXPECT_TRUE(file.Flush());
}

// --- last-write time ------------------------------------------------------------------------------

class ScopedTimeZone {
public:
    // Sets the zone for the whole process until the object goes out of scope. tzset makes the C
    // library read TZ again, both here and when the old value comes back.
    explicit ScopedTimeZone(const char* zone) {
        // The text is copied, since the pointer from getenv may no longer be valid once setenv has
        // changed the variable.
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (old_) {
            ::setenv("TZ", old_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    // Empty when TZ was not set at all; the destructor then removes the variable instead of
    // setting it.
    std::optional<std::string> old_;
};

void SetModificationTime(const std::string& path, time_t seconds, long nanoseconds) {
    timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the access time as it is, so just the modification time changes.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = seconds;
    times[1].tv_nsec = nanoseconds;
    // A failure here returns from this helper alone; the test that called it goes on.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(File, LastWriteTimeIsTheLocalTimeOfTheModification) {
    // Taipei time without a time-zone database: eight hours east of UTC, no daylight saving.
    ScopedTimeZone zone("CST-8");
    const std::string path = WriteTestFile("a.bin", "x");
    // 2001-02-03 04:05:06.789 UTC, a Saturday.
    tm utc{};
    utc.tm_year = 2001 - 1900;
    // tm counts months from 0 and years from 1900, while LocalTime counts months from 1 and holds
    // the full year: February is 1 here and 2 in the checks below.
    utc.tm_mon = 1;
    utc.tm_mday = 3;
    utc.tm_hour = 4;
    utc.tm_min = 5;
    utc.tm_sec = 6;
    // timegm reads the fields as UTC whatever TZ says; mktime would have applied the zone set
    // above.
    const time_t seconds = ::timegm(&utc);
    // The fraction is cut to milliseconds, not rounded: 789.654321 ms must come out as 789, where
    // rounding would give 790.
    SetModificationTime(path, seconds, 789'654'321);

    platform::LocalTime byPath;
    ASSERT_TRUE(platform::LastWriteTime(path, byPath));
    EXPECT_EQ(byPath.year, 2001);
    EXPECT_EQ(byPath.month, 2);
    EXPECT_EQ(byPath.day, 3);
    // Days of the week count from Sunday as 0, so Saturday is 6.
    EXPECT_EQ(byPath.dayOfWeek, 6);
    EXPECT_EQ(byPath.hour, 12);  // local, not UTC
    EXPECT_EQ(byPath.minute, 5);
    EXPECT_EQ(byPath.second, 6);
    EXPECT_EQ(byPath.millisecond, 789);

    File file;
    ASSERT_TRUE(file.Open(path, OpenMode::Read));
    platform::LocalTime byFile;
    ASSERT_TRUE(file.LastWriteTime(byFile));
    // The open file and the path must give the same answer field by field, so the values spelled
    // out above hold for both.
    EXPECT_EQ(byFile.year, byPath.year);
    EXPECT_EQ(byFile.month, byPath.month);
    EXPECT_EQ(byFile.day, byPath.day);
    EXPECT_EQ(byFile.dayOfWeek, byPath.dayOfWeek);
    EXPECT_EQ(byFile.hour, byPath.hour);
    EXPECT_EQ(byFile.minute, byPath.minute);
    EXPECT_EQ(byFile.second, byPath.second);
    EXPECT_EQ(byFile.millisecond, byPath.millisecond);
}

// Eight hours more carry 20:30 past midnight, which changes the day, month, year and weekday
// together. A conversion that shifted the hour alone would fail on each of those.
TEST(File, LastWriteTimeCrossesTheDateLineInLocalTime) {
    ScopedTimeZone zone("CST-8");
    const std::string path = WriteTestFile("a.bin", "x");
    // 1999-12-31 20:30:00 UTC is already 2000-01-01 04:30 in Taipei, a Saturday.
    tm utc{};
    utc.tm_year = 1999 - 1900;
    utc.tm_mon = 11;
    utc.tm_mday = 31;
    utc.tm_hour = 20;
    utc.tm_min = 30;
    SetModificationTime(path, ::timegm(&utc), 0);
    platform::LocalTime when;
    ASSERT_TRUE(platform::LastWriteTime(path, when));
    EXPECT_EQ(when.year, 2000);
    EXPECT_EQ(when.month, 1);
    EXPECT_EQ(when.day, 1);
    // The UTC date is a Friday, which would be 5; the weekday has to follow the local date.
    EXPECT_EQ(when.dayOfWeek, 6);
    EXPECT_EQ(when.hour, 4);
    EXPECT_EQ(when.minute, 30);
    EXPECT_EQ(when.millisecond, 0);
}

TEST(File, LastWriteTimeOfAMissingFileFails) {
    platform::LocalTime when;
    EXPECT_FALSE(platform::LastWriteTime(TestPath("missing"), when));
}

// --- paths ------------------------------------------------------------------------------------------

TEST(Paths, ExistsRemoveAndKinds) {
    const std::string path = WriteTestFile("a.bin", "x");
    EXPECT_TRUE(platform::FileExists(path));
    EXPECT_FALSE(platform::FolderExists(path));
    EXPECT_TRUE(platform::FolderExists(zorel::test::TestRoot()));
    EXPECT_FALSE(platform::FileExists(zorel::test::TestRoot()));
    EXPECT_TRUE(platform::RemoveFile(path));
    EXPECT_FALSE(platform::FileExists(path));
    // The file is already gone, and removing a missing file counts as a failure.
    EXPECT_FALSE(platform::RemoveFile(path));
    // RemoveFile removes files, not folders.
    EXPECT_FALSE(platform::RemoveFile(TestPath("home")));
    EXPECT_TRUE(platform::FolderExists(TestPath("home")));
}

TEST(Paths, RenameReplacesAnExistingTarget) {
    const std::string from = WriteTestFile("from.bin", "new");
    const std::string to = WriteTestFile("to.bin", "old and longer");
    // A reader holding the old file keeps seeing it whole: the replacement is one step.
    File holder;
    ASSERT_TRUE(holder.Open(to, OpenMode::Read));
    EXPECT_TRUE(platform::RenameFile(from, to));
    EXPECT_FALSE(platform::FileExists(from));
    EXPECT_EQ(Slurp(to), "new");
    char buffer[32] = {};
    // The rename moves the name to the new file, while the old one lives on as long as holder has
    // it open: all 14 bytes are still there, though the path now gives "new".
    EXPECT_EQ(holder.Read(buffer, sizeof buffer), 14);
    EXPECT_EQ(std::string(buffer, 14), "old and longer");
}

TEST(Paths, RenameOfAMissingFileFails) {
    const std::string to = WriteTestFile("to.bin", "old");
    EXPECT_FALSE(platform::RenameFile(TestPath("missing"), to));
    // A failed rename must not have removed the target beforehand.
    EXPECT_EQ(Slurp(to), "old");
}

TEST(Paths, CreateFoldersMakesEveryParent) {
    const std::string deep = TestPath("a/b/c/d");
    // With 0022 set, the modes checked below do not depend on the umask the run started with. The
    // umask belongs to the whole process, so it is put back before the first check.
    const ::mode_t old = ::umask(0022);
    const bool made = platform::CreateFolders(deep);
    ::umask(old);
    EXPECT_TRUE(made);
    EXPECT_TRUE(platform::FolderExists(deep));
    // The topmost and the deepest folder are both checked, as the parents made on the way must get
    // the same mode as the last one.
    EXPECT_EQ(ModeOf(TestPath("a")), 0755u);
    EXPECT_EQ(ModeOf(deep), 0755u);
    // Existing already: still a success.
    EXPECT_TRUE(platform::CreateFolders(deep));
    EXPECT_TRUE(platform::CreateFolders(TestPath("a")));
    // Doubled and trailing slashes are harmless.
    EXPECT_TRUE(platform::CreateFolders(TestPath("x//y///z/")));
    EXPECT_TRUE(platform::FolderExists(TestPath("x/y/z")));
    EXPECT_TRUE(platform::CreateFolders("/"));
    // An empty path names no folder to make and fails, while "/" exists already and succeeds.
    EXPECT_FALSE(platform::CreateFolders(""));
}

TEST(Paths, CreateFoldersPrivateMakesOwnerOnlyFolders) {
    const ::mode_t old = ::umask(0022);
    const bool made = platform::CreateFolders(TestPath("p/q"), platform::FolderAccess::Private);
    ::umask(old);
    ASSERT_TRUE(made);
    // The parent made on the way is private too, not just the last folder.
    EXPECT_EQ(ModeOf(TestPath("p")), 0700u);
    EXPECT_EQ(ModeOf(TestPath("p/q")), 0700u);
    // A folder that exists keeps its mode.
    ASSERT_TRUE(platform::CreateFolders(TestPath("shared")));
    // Recorded instead of written out as a number, because this folder was made under the umask of
    // the run.
    const mode_t before = ModeOf(TestPath("shared"));
    ASSERT_TRUE(platform::CreateFolders(TestPath("shared/inner"), platform::FolderAccess::Private));
    EXPECT_EQ(ModeOf(TestPath("shared")), before);
    EXPECT_EQ(ModeOf(TestPath("shared/inner")), 0700u);
}

TEST(Paths, CreateFoldersFailsWhenAFileIsInTheWay) {
    WriteTestFile("a/file", "x");
    EXPECT_FALSE(platform::CreateFolders(TestPath("a/file")));  // the folder itself is a file
    // An existing file must stop the walk at that level; the next two checks see that nothing was
    // made below it and that the file is still there.
    EXPECT_FALSE(platform::CreateFolders(TestPath("a/file/b/c")));  // a parent is a file
    EXPECT_FALSE(platform::FolderExists(TestPath("a/file/b")));
    EXPECT_TRUE(platform::FileExists(TestPath("a/file")));
}

TEST(Paths, CreateFoldersTakesRelativePaths) {
    const std::string before = platform::CurrentFolder();
    ASSERT_TRUE(platform::SetCurrentFolder(zorel::test::TestRoot()));
    // The result is kept and checked after the old folder is back, so a failure cannot leave the
    // later tests running in the wrong folder.
    const bool made = platform::CreateFolders("rel/one/two");
    ASSERT_TRUE(platform::SetCurrentFolder(before));
    EXPECT_TRUE(made);
    EXPECT_TRUE(platform::FolderExists(TestPath("rel/one/two")));
}

TEST(Paths, CurrentFolderFollowsSetCurrentFolder) {
    const std::string before = platform::CurrentFolder();
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(platform::CreateFolders(TestPath("work")));
    ASSERT_TRUE(platform::SetCurrentFolder(TestPath("work")));
    // The path is resolved first because the system reports the current folder without symbolic
    // links, and the test folder may lie behind one. realpath allocates the result here, hence the
    // free.
    char* real = ::realpath(TestPath("work").c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    const std::string expected = real;
    std::free(real);
    const std::string now = platform::CurrentFolder();
    EXPECT_FALSE(platform::SetCurrentFolder(TestPath("missing")));
    // A failed change must leave the current folder where it was, so still has to equal expected.
    const std::string still = platform::CurrentFolder();
    ASSERT_TRUE(platform::SetCurrentFolder(before));
    EXPECT_EQ(now, expected);
    EXPECT_EQ(still, expected);
    EXPECT_EQ(platform::CurrentFolder(), before);
}

TEST(Paths, DriveKind) {
    const std::string file = WriteTestFile("a.bin", "x");
    EXPECT_EQ(platform::GetDriveKind("/"), platform::DriveKind::Fixed);
    EXPECT_EQ(platform::GetDriveKind(zorel::test::TestRoot()), platform::DriveKind::Fixed);
    EXPECT_EQ(platform::GetDriveKind(zorel::test::TestRoot() + "/"), platform::DriveKind::Fixed);
    // A path to a file is accepted as well and is answered for the place where the file lies.
    EXPECT_EQ(platform::GetDriveKind(file), platform::DriveKind::Fixed);
    EXPECT_EQ(platform::GetDriveKind(""), platform::DriveKind::Fixed);  // the current folder
    EXPECT_EQ(platform::GetDriveKind(TestPath("missing/")), platform::DriveKind::NoRoot);
    // Nothing is derived from the nearest existing parent: a missing path gives NoRoot even though
    // the test folder above it is on a fixed drive.
    EXPECT_EQ(platform::GetDriveKind(TestPath("missing/deeper")), platform::DriveKind::NoRoot);
}

TEST(Paths, JoinPathPutsExactlyOneSlash) {
    EXPECT_EQ(platform::JoinPath("a", "b"), "a/b");
    EXPECT_EQ(platform::JoinPath("a/", "b"), "a/b");
    EXPECT_EQ(platform::JoinPath("a", "/b"), "a/b");
    // Whole runs of slashes at the join shrink to one, not just a single slash on either side.
    EXPECT_EQ(platform::JoinPath("a//", "//b"), "a/b");
    EXPECT_EQ(platform::JoinPath("/", "b"), "/b");
    EXPECT_EQ(platform::JoinPath("/home/x", "VarnHolt/Zorel"), "/home/x/VarnHolt/Zorel");
    // An empty part adds no slash; otherwise the relative "b" would turn into the absolute "/b".
    EXPECT_EQ(platform::JoinPath("", "b"), "b");
    EXPECT_EQ(platform::JoinPath("a", ""), "a");
    EXPECT_EQ(platform::JoinPath("", ""), "");
}

// --- whole files ------------------------------------------------------------------------------------

TEST(WholeFile, ReadsEveryByte) {
    // The length is given so that the NUL bytes at both ends are kept. The line break and the
    // bytes above 0x7F must come back unchanged, as no text conversion takes place.
    const std::string bytes("\0\x01text\xA4\xA4\r\n\0", 11);
    const std::string path = WriteTestFile("a.bin", bytes);
    // Filled beforehand to show that the content replaces the old string instead of being appended
    // to it; the empty file further down has to clear it.
    std::string out = "stale";
    ASSERT_TRUE(platform::ReadWholeFile(path, out));
    EXPECT_EQ(out, bytes);
    ASSERT_TRUE(platform::ReadWholeFile(WriteTestFile("empty", ""), out));
    EXPECT_EQ(out, "");
}

TEST(WholeFile, ReadFailsAndLeavesTheOutputAlone) {
    std::string out = "untouched";
    EXPECT_FALSE(platform::ReadWholeFile(TestPath("missing"), out));
    EXPECT_FALSE(platform::ReadWholeFile(zorel::test::TestRoot(), out));
    // One check covers both failures, since neither may have touched the string.
    EXPECT_EQ(out, "untouched");
}

TEST(WholeFile, ReadsAFileThatReportsNoSize) {
    std::string out;
    // Files under /proc report a size of 0 although they have content. A reader that trusted the
    // size would return nothing, so it has to read on until the end.
    if (!platform::ReadWholeFile("/proc/self/status", out)) GTEST_SKIP() << "no /proc here";
    EXPECT_NE(out.find("Pid:"), std::string::npos);
}

TEST(AtomicWrite, CreatesAndReplaces) {
    const std::string path = TestPath("save.bin");
    ASSERT_TRUE(platform::WriteFileAtomically(path, "first", 5));
    EXPECT_EQ(Slurp(path), "first");
    ASSERT_TRUE(platform::WriteFileAtomically(path, "second, longer", 14));
    EXPECT_EQ(Slurp(path), "second, longer");
    ASSERT_TRUE(platform::WriteFileAtomically(path, "", 0));
    // Writing no bytes leaves an empty file, not a missing one: Slurp reports a failure of its own
    // if the file cannot be read.
    EXPECT_EQ(Slurp(path), "");
    // Nothing is left beside the target.
    EXPECT_EQ(FolderEntries(zorel::test::TestRoot()).size(), 6u);  // home config runtime data cache save.bin
}

TEST(AtomicWrite, AReaderOfTheOldFileKeepsItWhole) {
    const std::string path = WriteTestFile("save.bin", "old content");
    File reader;
    ASSERT_TRUE(reader.Open(path, OpenMode::Read));
    // Writing into the existing file would change what the open reader sees; putting a new file
    // under the name leaves it all 11 bytes of the old one.
    ASSERT_TRUE(platform::WriteFileAtomically(path, "new", 3));
    char buffer[32] = {};
    EXPECT_EQ(reader.Read(buffer, sizeof buffer), 11);
    EXPECT_EQ(std::string(buffer, 11), "old content");
    EXPECT_EQ(Slurp(path), "new");
}

TEST(AtomicWrite, KeepsThePermissionsOfTheOldFile) {
    const std::string path = WriteTestFile("save.bin", "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    // The name now belongs to a newly made file, so the mode 0640 is there just because the writer
    // carried it over.
    ASSERT_TRUE(platform::WriteFileAtomically(path, "new", 3));
    EXPECT_EQ(ModeOf(path), 0640u);
}

TEST(AtomicWrite, TakesARelativePath) {
    const std::string before = platform::CurrentFolder();
    ASSERT_TRUE(platform::SetCurrentFolder(zorel::test::TestRoot()));
    // The path has no folder part, so the temporary has to be made in the current folder.
    const bool written = platform::WriteFileAtomically("plain.txt", "abc", 3);
    ASSERT_TRUE(platform::SetCurrentFolder(before));
    EXPECT_TRUE(written);
    EXPECT_EQ(Slurp(TestPath("plain.txt")), "abc");
}

TEST(AtomicWrite, FailsWhenTheFolderIsMissing) {
    EXPECT_FALSE(platform::WriteFileAtomically(TestPath("no/folder/save.bin"), "x", 1));
    // The atomic writer does not make missing folders, not even the first of them.
    EXPECT_FALSE(platform::FolderExists(TestPath("no")));
}

TEST(AtomicWrite, FailsOnAFolderAndLeavesItAlone) {
    ASSERT_TRUE(platform::CreateFolders(TestPath("target")));
    WriteTestFile("target/inside", "x");
    EXPECT_FALSE(platform::WriteFileAtomically(TestPath("target"), "x", 1));
    EXPECT_TRUE(platform::FileExists(TestPath("target/inside")));
    // The sixth entry is target itself, beside the five folders that every test starts with.
    EXPECT_EQ(FolderEntries(zorel::test::TestRoot()).size(), 6u);  // no temporary left
}

TEST(AtomicWrite, FailsInAFolderItMayNotWrite) {
    // Permission bits do not hold root back, so the write would succeed there.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    const std::string path = WriteTestFile("locked/save.bin", "old");
    // 0500 allows listing and entering the folder but not adding names to it. The file itself
    // could still be written; it is the temporary beside it that cannot be made.
    ASSERT_EQ(::chmod(TestPath("locked").c_str(), 0500), 0);
    const bool written = platform::WriteFileAtomically(path, "new", 3);
    ::chmod(TestPath("locked").c_str(), 0700);
    EXPECT_FALSE(written);
    EXPECT_EQ(Slurp(path), "old");
}

TEST(AtomicWrite, AnInjectedErrorLeavesTheOldFileAndNoTemporary) {
    const std::string path = WriteTestFile("saves/slot.bin", "the old content");
    const std::string fresh = "the new content, longer than the old one";
    // The write fails after 7 of the 40 bytes, with the temporary already begun, so the writer has
    // to clean up after itself.
    platform::SetWriteFaultForTest(7, platform::WriteFault::Error);
    // Cleared first, so the ENOSPC below must have been set by the write and left intact by the
    // cleaning up.
    errno = 0;
    EXPECT_FALSE(platform::WriteFileAtomically(path, fresh.data(), fresh.size()));
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(Slurp(path), "the old content");
    EXPECT_EQ(FolderEntries(TestPath("saves")), std::vector<std::string>{"slot.bin"});
    // The fault was used up: the next write goes through.
    ASSERT_TRUE(platform::WriteFileAtomically(path, fresh.data(), fresh.size()));
    EXPECT_EQ(Slurp(path), fresh);
}

TEST(AtomicWrite, AnInjectedCrashLeavesTheOldFileAndATornTemporary) {
    const std::string path = WriteTestFile("saves/slot.bin", "the old content");
    const std::string fresh = "the new content, longer than the old one";
    // Unlike Error, Crash skips the cleaning up, as if the process had ended in the middle of the
    // write.
    platform::SetWriteFaultForTest(9, platform::WriteFault::Crash);
    EXPECT_FALSE(platform::WriteFileAtomically(path, fresh.data(), fresh.size()));
    EXPECT_EQ(Slurp(path), "the old content");
    // The torn temporary lies beside the target, as after a crash, holding what was written.
    std::vector<std::string> entries = FolderEntries(TestPath("saves"));
    ASSERT_EQ(entries.size(), 2u);
    // The folder lists its two entries in no fixed order, so the temporary is whichever is not the
    // target.
    const std::string temporary = entries[0] == "slot.bin" ? entries[1] : entries[0];
    EXPECT_EQ(temporary.rfind(".slot.bin.tmp-", 0), 0u) << temporary;
    // Nine bytes were let through, so the temporary holds "the new c".
    EXPECT_EQ(Slurp(TestPath("saves/" + temporary)), fresh.substr(0, 9));
    // A later write is not disturbed by the leftover.
    ASSERT_TRUE(platform::WriteFileAtomically(path, fresh.data(), fresh.size()));
    EXPECT_EQ(Slurp(path), fresh);
}

TEST(AtomicWrite, AFaultCoveringTheWholeContentStillStopsBeforeTheRename) {
    const std::string path = WriteTestFile("slot.bin", "old");
    // The limit lies far beyond the 3 bytes of content, so all of them are written and the fault
    // has to strike after that.
    platform::SetWriteFaultForTest(1000, platform::WriteFault::Error);
    EXPECT_FALSE(platform::WriteFileAtomically(path, "new", 3));
    EXPECT_EQ(Slurp(path), "old");
}

TEST(AtomicWrite, AClearedFaultDoesNothing) {
    const std::string path = WriteTestFile("slot.bin", "old");
    platform::SetWriteFaultForTest(0, platform::WriteFault::Crash);
    platform::ClearWriteFaultForTest();
    ASSERT_TRUE(platform::WriteFileAtomically(path, "new", 3));
    platform::SetWriteFaultForTest(0);
    // Takes away the fault armed at 0 bytes on the line before, which would have made the next
    // write fail.
    platform::SetWriteFaultForTest(-1);  // a negative count disarms too
    ASSERT_TRUE(platform::WriteFileAtomically(path, "newer", 5));
    EXPECT_EQ(Slurp(path), "newer");
}

TEST(AtomicWrite, ALongNameStillGetsATemporary) {
    // Linux file systems commonly allow names of 255 bytes. This one fits, but a dot before it and
    // ".tmp-" after it already make 256, so the temporary's name cannot contain the whole of it.
    const std::string name(250, 'n');
    const std::string path = TestPath(name);
    ASSERT_TRUE(platform::WriteFileAtomically(path, "x", 1));
    EXPECT_EQ(Slurp(path), "x");
}

// Three writers replace the file thirty times each while a reader checks that it sees one content
// or the other, never a mixture.
TEST(AtomicWrite, ConcurrentWritersNeverTearTheFile) {
    const std::string path = TestPath("shared.bin");
    // The two contents differ in both letter and length, so a mixture as well as a cut-off file
    // equals neither.
    const std::string a(64 * 1024, 'a');
    const std::string b(96 * 1024, 'b');
    // The file exists before the threads start, so the reader has something to see from the
    // beginning.
    ASSERT_TRUE(platform::WriteFileAtomically(path, a.data(), a.size()));
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < 3; ++w) {
        writers.emplace_back([&, w] {
            // Writers 0 and 2 write a, writer 1 writes b, so the file is contested both with equal
            // and with different content.
            const std::string& mine = w % 2 == 0 ? a : b;
            for (int i = 0; i < 30; ++i) {
                if (!platform::WriteFileAtomically(path, mine.data(), mine.size())) ++failures;
            }
        });
    }
    std::thread reader([&] {
        while (!stop) {
            std::string seen;
            // A read that fails is passed over; what counts as a failure is a successful read of
            // the wrong bytes.
            if (platform::ReadWholeFile(path, seen) && seen != a && seen != b) ++failures;
        }
    });
    // The writers are joined before stop is set, which keeps the reader going until the last
    // replacement is done.
    for (auto& t : writers) t.join();
    stop = true;
    reader.join();
    EXPECT_EQ(failures.load(), 0);
    // Five folders and shared.bin: after ninety competing writes no temporary may remain.
    EXPECT_EQ(FolderEntries(zorel::test::TestRoot()).size(), 6u);
}

}  // namespace
