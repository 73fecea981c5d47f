#include "platform/instance.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "platform/folders.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_env.h"

namespace {

using platform::InstanceResult;
using platform::SingleInstance;

constexpr const char* kMutexName = "VH_ZORVENHALD_13_MUTEX";

constexpr int kForever = -1;

// Looks for a request as the frame loop does, the hand-run clock moved past the interval between
// the instance's looks at its socket first. A request sent from this process is in the socket by
// the time its sender's Acquire returns, so one look tells whether it came.
bool FrontRequestCame(zorel::test::ManualClock& clock, SingleInstance& instance) {
    clock.AdvanceMs(1000);
    return instance.TakeFrontRequest();
}

// Looks until a request comes, from another process as well: however long that takes.
bool WaitForFrontRequest(zorel::test::ManualClock& clock, SingleInstance& instance) {
    while (!FrontRequestCame(clock, instance)) std::this_thread::yield();
    return true;
}

// Reads one byte from a pipe, waiting as long as it takes (kForever) or at most `ms`
// milliseconds; -1 on timeout or end.
int ReadByte(int fd, int ms = kForever) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, ms) != 1) return -1;
    unsigned char byte = 0;
    return ::read(fd, &byte, 1) == 1 ? byte : -1;
}

void WriteByte(int fd, unsigned char byte) { (void)!::write(fd, &byte, 1); }

bool IsDirectoryWithMode(const std::string& path, mode_t mode) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 07777) == mode;
}

std::string SocketPath() { return platform::RuntimeFolder() + "/" + kMutexName + ".sock"; }

// A raw client of the front-request socket.
int ConnectRaw(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A child process that takes the lock and holds it until its control pipe closes (or it is killed).
// It reports its Acquire result as 'F' (first), 'A' (another runs) or 'E', and then 'R' for every
// front request it takes.
class HolderProcess {
public:
    void Start() {
        int report[2];
        int control[2];
        ASSERT_EQ(::pipe(report), 0);
        ASSERT_EQ(::pipe(control), 0);
        pid_ = ::fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            ::close(report[0]);
            ::close(control[1]);
            Child(report[1], control[0]);
        }
        ::close(report[1]);
        ::close(control[0]);
        report_ = report[0];
        control_ = control[1];
    }
    [[nodiscard]] int NextReport(int ms = kForever) const { return ReadByte(report_, ms); }
    // Lets the child end by itself (it returns without releasing: the system drops the lock).
    void EndNormally() {
        ::close(control_);
        control_ = -1;
        Wait();
    }
    void Kill() {
        ASSERT_EQ(::kill(pid_, SIGKILL), 0);
        Wait();
    }
    [[nodiscard]] int Status() const { return status_; }
    ~HolderProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
        if (report_ >= 0) ::close(report_);
        if (control_ >= 0) ::close(control_);
    }

private:
    [[noreturn]] static void Child(int report, int control) {
        // The child looks at its socket on the real clock: no test moves its copy of the clock.
        platform::SetClockSource(nullptr);
        SingleInstance instance;
        const InstanceResult result = instance.Acquire(kMutexName);
        WriteByte(report, result == InstanceResult::First ? 'F' : result == InstanceResult::AnotherRuns ? 'A' : 'E');
        ::fcntl(control, F_SETFL, O_NONBLOCK);
        // Polls for requests every 5 ms, for as long as the parent keeps the pipe open.
        for (;;) {
            if (instance.TakeFrontRequest()) WriteByte(report, 'R');
            pollfd p{control, POLLIN, 0};
            if (::poll(&p, 1, 5) == 1) {
                char byte;
                if (::read(control, &byte, 1) == 0) break;  // the parent closed the pipe
            }
        }
        ::_exit(0);
    }
    void Wait() {
        while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

    pid_t pid_ = -1;
    int report_ = -1;
    int control_ = -1;
    int status_ = 0;
};

class InstanceTest : public ::testing::Test {
protected:
    void TearDown() override { platform::SetInstanceFallbackBaseForTesting(""); }

    // The instances look at their sockets on the platform's clock: the test moves it.
    zorel::test::ScopedManualClock clock_;

    // Points the instance folder at the /tmp fallback, with the test's own base for /tmp.
    std::string UseFallback() {
        ::unsetenv("XDG_RUNTIME_DIR");
        const std::string base = zorel::test::TestPath("tmp");
        std::filesystem::create_directories(base);
        ::chmod(base.c_str(), 01777);
        platform::SetInstanceFallbackBaseForTesting(base);
        return base + "/zorel-" + std::to_string(::geteuid());
    }
};

TEST_F(InstanceTest, SecondObjectInTheSameProcessIsRefused) {
    SingleInstance first;
    ASSERT_EQ(first.Acquire(kMutexName), InstanceResult::First);
    EXPECT_TRUE(first.IsHeld());
    EXPECT_TRUE(std::filesystem::is_regular_file(platform::RuntimeFolder() + "/" + kMutexName + ".lock"));

    // Its own open file description: the flock conflicts even inside one process.
    SingleInstance second;
    EXPECT_EQ(second.Acquire(kMutexName), InstanceResult::AnotherRuns);
    EXPECT_FALSE(second.IsHeld());
    EXPECT_EQ(second.Acquire(kMutexName), InstanceResult::AnotherRuns);

    first.Release();
    EXPECT_FALSE(first.IsHeld());
    EXPECT_EQ(second.Acquire(kMutexName), InstanceResult::First);
    EXPECT_EQ(first.Acquire(kMutexName), InstanceResult::AnotherRuns);
}

TEST_F(InstanceTest, EndingTheObjectReleasesTheLock) {
    {
        SingleInstance first;
        ASSERT_EQ(first.Acquire(kMutexName), InstanceResult::First);
    }
    SingleInstance again;
    EXPECT_EQ(again.Acquire(kMutexName), InstanceResult::First);
}

TEST_F(InstanceTest, DifferentNamesDoNotConflict) {
    SingleInstance a;
    SingleInstance b;
    ASSERT_EQ(a.Acquire(kMutexName), InstanceResult::First);
    EXPECT_EQ(b.Acquire("OTHER_MUTEX"), InstanceResult::First);
}

TEST_F(InstanceTest, ReleaseRemovesTheSocketAndKeepsTheLockFile) {
    SingleInstance first;
    ASSERT_EQ(first.Acquire(kMutexName), InstanceResult::First);
    struct stat st {};
    ASSERT_EQ(::lstat(SocketPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    first.Release();
    EXPECT_NE(::lstat(SocketPath().c_str(), &st), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(platform::RuntimeFolder() + "/" + kMutexName + ".lock"));
}

TEST_F(InstanceTest, FrontRequestReachesTheFirstInstanceOnce) {
    SingleInstance first;
    ASSERT_EQ(first.Acquire(kMutexName), InstanceResult::First);
    EXPECT_FALSE(first.TakeFrontRequest());

    SingleInstance second;
    ASSERT_EQ(second.Acquire(kMutexName), InstanceResult::AnotherRuns);
    EXPECT_TRUE(WaitForFrontRequest(clock_.Clock(), first));
    EXPECT_FALSE(first.TakeFrontRequest());
    EXPECT_FALSE(FrontRequestCame(clock_.Clock(), first));

    // Two more starts: two requests.
    ASSERT_EQ(second.Acquire(kMutexName), InstanceResult::AnotherRuns);
    SingleInstance third;
    ASSERT_EQ(third.Acquire(kMutexName), InstanceResult::AnotherRuns);
    EXPECT_TRUE(WaitForFrontRequest(clock_.Clock(), first));
    EXPECT_TRUE(WaitForFrontRequest(clock_.Clock(), first));
    EXPECT_FALSE(FrontRequestCame(clock_.Clock(), first));
    EXPECT_FALSE(second.TakeFrontRequest());  // nothing held: always false
}

TEST_F(InstanceTest, GarbageAndSilentClientsAreNotRequests) {
    SingleInstance first;
    ASSERT_EQ(first.Acquire(kMutexName), InstanceResult::First);

    const int silent = ConnectRaw(SocketPath());
    ASSERT_GE(silent, 0);
    const int garbage = ConnectRaw(SocketPath());
    ASSERT_GE(garbage, 0);
    const std::string junk(65536, 'x');
    (void)!::send(garbage, junk.data(), junk.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    const int prefix = ConnectRaw(SocketPath());  // the start of a request, then the end
    ASSERT_GE(prefix, 0);
    (void)!::send(prefix, "zorel:", 6, MSG_NOSIGNAL);
    ::close(prefix);

    EXPECT_FALSE(FrontRequestCame(clock_.Clock(), first));

    // The silent connection does not hold up a real request.
    SingleInstance second;
    ASSERT_EQ(second.Acquire(kMutexName), InstanceResult::AnotherRuns);
    EXPECT_TRUE(WaitForFrontRequest(clock_.Clock(), first));
    EXPECT_FALSE(FrontRequestCame(clock_.Clock(), first));
    ::close(silent);
    ::close(garbage);
}

TEST_F(InstanceTest, SecondProcessIsRefusedWhileTheFirstLivesAndAdmittedAfterItEnds) {
    HolderProcess holder;
    ASSERT_NO_FATAL_FAILURE(holder.Start());
    ASSERT_EQ(holder.NextReport(), 'F');

    SingleInstance parent;
    EXPECT_EQ(parent.Acquire(kMutexName), InstanceResult::AnotherRuns);
    EXPECT_EQ(holder.NextReport(), 'R');  // the request to come to the front reached the child
    EXPECT_EQ(parent.Acquire(kMutexName), InstanceResult::AnotherRuns);
    EXPECT_EQ(holder.NextReport(), 'R');

    holder.EndNormally();
    EXPECT_TRUE(WIFEXITED(holder.Status()));
    EXPECT_EQ(parent.Acquire(kMutexName), InstanceResult::First);
}

TEST_F(InstanceTest, SecondProcessIsAdmittedAfterTheFirstIsKilled) {
    HolderProcess holder;
    ASSERT_NO_FATAL_FAILURE(holder.Start());
    ASSERT_EQ(holder.NextReport(), 'F');

    SingleInstance parent;
    EXPECT_EQ(parent.Acquire(kMutexName), InstanceResult::AnotherRuns);
    EXPECT_EQ(holder.NextReport(), 'R');

    holder.Kill();
    ASSERT_TRUE(WIFSIGNALED(holder.Status()));
    EXPECT_EQ(WTERMSIG(holder.Status()), SIGKILL);

    // The killed child left its socket behind; the new holder replaces it and is reachable.
    ASSERT_EQ(parent.Acquire(kMutexName), InstanceResult::First);
    SingleInstance later;
    EXPECT_EQ(later.Acquire(kMutexName), InstanceResult::AnotherRuns);
    EXPECT_TRUE(WaitForFrontRequest(clock_.Clock(), parent));
}

TEST_F(InstanceTest, ChildProcessIsRefusedWhileTheParentHolds) {
    SingleInstance parent;
    ASSERT_EQ(parent.Acquire(kMutexName), InstanceResult::First);
    HolderProcess child;
    ASSERT_NO_FATAL_FAILURE(child.Start());
    EXPECT_EQ(child.NextReport(), 'A');
    EXPECT_TRUE(WaitForFrontRequest(clock_.Clock(), parent));
    child.EndNormally();
}

TEST_F(InstanceTest, RequestFromAnotherUserIsIgnored) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
    SingleInstance first;
    ASSERT_EQ(first.Acquire(kMutexName), InstanceResult::First);
    // Let another user reach the socket at all, so that only the peer check stands in the way.
    ASSERT_EQ(::chmod(zorel::test::TestRoot().c_str(), 0711), 0);
    ASSERT_EQ(::chmod(platform::RuntimeFolder().c_str(), 0711), 0);
    ASSERT_EQ(::chmod(SocketPath().c_str(), 0666), 0);

    const std::string path = SocketPath();
    int hold[2];
    ASSERT_EQ(::pipe(hold), 0);
    int written[2];
    ASSERT_EQ(::pipe(written), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(hold[1]);
        ::close(written[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        const int fd = ConnectRaw(path);
        if (fd < 0) ::_exit(3);
        // The instance may hang up on a stranger before the request is written: that refusal
        // counts as sent, since the request reached the instance either way.
        const bool sent = ::send(fd, "zorel:front\n", 12, MSG_NOSIGNAL) == 12 || errno == EPIPE || errno == ECONNRESET;
        WriteByte(written[1], sent ? 'S' : 'N');
        // Stays connected while the parent polls, until it closes the pipe.
        char byte;
        while (::read(hold[0], &byte, 1) < 0 && errno == EINTR) {
        }
        ::_exit(sent ? 0 : 4);
    }
    ::close(hold[0]);
    ::close(written[1]);
    // Once the stranger's request is in the socket, the instance's next look finds no request.
    EXPECT_EQ(ReadByte(written[0]), 'S');
    ::close(written[0]);
    EXPECT_FALSE(FrontRequestCame(clock_.Clock(), first));
    ::close(hold[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user could not send its request";
    EXPECT_FALSE(first.TakeFrontRequest());

    // Our own user is heard.
    const int fd = ConnectRaw(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::send(fd, "zorel:front\n", 12, MSG_NOSIGNAL), 12);
    ::close(fd);
    EXPECT_TRUE(WaitForFrontRequest(clock_.Clock(), first));
}

TEST_F(InstanceTest, LongFolderPathStillCarriesRequests) {
    // Longer than a socket address can hold (108 bytes).
    std::string deep = zorel::test::TestPath("runtime");
    while (deep.size() < 150) deep += "/a-rather-long-folder-name";
    std::filesystem::create_directories(deep);
    ASSERT_EQ(::chmod(deep.c_str(), 0700), 0);
    ::setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);

    SingleInstance first;
    ASSERT_EQ(first.Acquire(kMutexName), InstanceResult::First);
    EXPECT_TRUE(std::filesystem::is_socket(deep + "/" + kMutexName + ".sock"));
    SingleInstance second;
    EXPECT_EQ(second.Acquire(kMutexName), InstanceResult::AnotherRuns);
    EXPECT_TRUE(WaitForFrontRequest(clock_.Clock(), first));
}

TEST_F(InstanceTest, NameIsSanitised) {
    EXPECT_EQ(platform::SanitizeInstanceName(kMutexName), kMutexName);
    EXPECT_EQ(platform::SanitizeInstanceName("../a b/c\\d"), ".._a_b_c_d");
    EXPECT_EQ(platform::SanitizeInstanceName("許"), "___");
    EXPECT_EQ(platform::SanitizeInstanceName(std::string(100, 'n')).size(), 64u);

    SingleInstance instance;
    EXPECT_EQ(instance.Acquire(""), InstanceResult::Error);
    ASSERT_EQ(instance.Acquire("../escape"), InstanceResult::First);
    EXPECT_TRUE(std::filesystem::is_regular_file(platform::RuntimeFolder() + "/.._escape.lock"));
    EXPECT_FALSE(std::filesystem::exists(zorel::test::TestPath("escape.lock")));
}

TEST_F(InstanceTest, FallbackFolderIsCreatedPrivate) {
    const std::string folder = UseFallback();
    EXPECT_EQ(platform::InstanceFolder(), folder);
    EXPECT_TRUE(IsDirectoryWithMode(folder, 0700));

    SingleInstance first;
    ASSERT_EQ(first.Acquire(kMutexName), InstanceResult::First);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/" + kMutexName + ".lock"));
    SingleInstance second;
    EXPECT_EQ(second.Acquire(kMutexName), InstanceResult::AnotherRuns);
    EXPECT_TRUE(WaitForFrontRequest(clock_.Clock(), first));
}

TEST_F(InstanceTest, FallbackFolderMadeUnderATightUmaskGetsMode0700) {
    const std::string folder = UseFallback();
    const mode_t old = ::umask(0377);
    const std::string got = platform::InstanceFolder();
    ::umask(old);
    EXPECT_EQ(got, folder);
    EXPECT_TRUE(IsDirectoryWithMode(folder, 0700));
}

TEST_F(InstanceTest, FallbackRefusesAFolderWithAnotherMode) {
    const std::string folder = UseFallback();
    for (mode_t mode : {0755, 0770, 0711, 0777, 0500}) {
        std::filesystem::remove_all(folder);
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
        SingleInstance instance;
        EXPECT_EQ(instance.Acquire(kMutexName), InstanceResult::Error) << std::oct << mode;
        EXPECT_EQ(platform::InstanceFolder(), "") << std::oct << mode;
        EXPECT_TRUE(IsDirectoryWithMode(folder, mode)) << "the folder is refused, not changed";
    }
    std::filesystem::remove_all(folder);
}

TEST_F(InstanceTest, FallbackRefusesASymbolicLink) {
    const std::string folder = UseFallback();
    const std::string target = zorel::test::TestPath("tmp/elsewhere");
    ASSERT_EQ(::mkdir(target.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(target.c_str(), folder.c_str()), 0);

    SingleInstance instance;
    EXPECT_EQ(instance.Acquire(kMutexName), InstanceResult::Error);
    EXPECT_EQ(platform::InstanceFolder(), "");
    EXPECT_TRUE(std::filesystem::is_empty(target)) << "nothing is made through the link";
}

TEST_F(InstanceTest, FallbackRefusesAFile) {
    const std::string folder = UseFallback();
    const int fd = ::open(folder.c_str(), O_CREAT | O_WRONLY, 0700);
    ASSERT_GE(fd, 0);
    ::close(fd);
    SingleInstance instance;
    EXPECT_EQ(instance.Acquire(kMutexName), InstanceResult::Error);
}

TEST_F(InstanceTest, FallbackRefusesAFolderOfAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
    const std::string folder = UseFallback();
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    SingleInstance instance;
    EXPECT_EQ(instance.Acquire(kMutexName), InstanceResult::Error);
}

TEST_F(InstanceTest, RuntimeFolderThatOthersMayWriteIsNotUsed) {
    const std::string fallback = UseFallback();
    const std::string open = zorel::test::TestPath("open-runtime");
    std::filesystem::create_directories(open);
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    ::setenv("XDG_RUNTIME_DIR", open.c_str(), 1);
    EXPECT_EQ(platform::InstanceFolder(), fallback);

    ::setenv("XDG_RUNTIME_DIR", zorel::test::TestPath("runtime").c_str(), 1);
    EXPECT_EQ(platform::InstanceFolder(), zorel::test::TestPath("runtime"));
}

}  // namespace
