#include "platform/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <ctime>

#include "platform/clock.h"
#include "platform/folders.h"

namespace platform {
namespace {

constexpr std::size_t kMaxInstanceNameBytes = 64;
// What a second instance sends: the whole request, nothing more is ever read.
constexpr char kFrontRequest[] = "zorel:front\n";
constexpr int kFrontRequestBytes = static_cast<int>(sizeof kFrontRequest - 1);
// A connection that has not sent its whole request by then is dropped.
constexpr std::int64_t kPendingTimeoutMs = 2000;
// The socket is looked at no more often than this: a frame that comes sooner makes no system call.
constexpr std::int64_t kPollIntervalMs = 250;
// Connections taken per poll, so one frame never does unbounded work.
constexpr int kMaxAcceptsPerPoll = 16;
// A second instance retries a missing or refusing socket this often, 20 ms apart: the first
// instance may have taken the lock but not yet opened its socket.
constexpr int kConnectAttempts = 10;
constexpr int kMaxCountedRequests = 1 << 20;

std::string g_fallbackBase;  // empty: /tmp

// The platform's clock in milliseconds: the monotonic clock, or the one a test installs.
std::int64_t ClockMs() {
    const std::int64_t frequency = PerformanceFrequency();
    const std::int64_t counter = PerformanceCounter();
    return counter / frequency * 1000 + counter % frequency * 1000 / frequency;
}

void SleepMs(long ms) {
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// $XDG_RUNTIME_DIR: a directory owned by us that neither group nor others may write to.
int OpenRuntimeFolder(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// <base>/zorel-<uid>: created with mode 0700 when missing, then used only when it is a directory
// (not a link to one) owned by us with mode exactly 0700.
int OpenFallbackFolder(std::string& path) {
    const std::string base = g_fallbackBase.empty() ? std::string("/tmp") : g_fallbackBase;
    if (base.empty() || base.front() != '/') return -1;
    const uid_t uid = ::geteuid();
    path = base + "/zorel-" + std::to_string(uid);

    bool created = ::mkdir(path.c_str(), 0700) == 0;
    if (!created && errno != EEXIST) return -1;

    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) return -1;
    if (!S_ISDIR(link.st_mode) || link.st_uid != uid) return -1;  // a symbolic link is not S_ISDIR here

    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && st.st_dev == link.st_dev && st.st_ino == link.st_ino;
    // The umask may have taken bits off a folder we have just made ourselves.
    if (ok && created && (st.st_mode & 07777) != 0700) ok = ::fchmod(fd, 0700) == 0 && ::fstat(fd, &st) == 0;
    ok = ok && S_ISDIR(st.st_mode) && st.st_uid == uid && (st.st_mode & 07777) == 0700;
    if (!ok) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The folder of the lock, opened (the descriptor is returned) and checked; -1 when refused.
int OpenInstanceFolder(std::string& path) {
    const std::string runtime = RuntimeFolder();
    if (!runtime.empty()) {
        const int fd = OpenRuntimeFolder(runtime);
        if (fd >= 0) {
            path = runtime;
            return fd;
        }
    }
    return OpenFallbackFolder(path);
}

// The address of the socket `name` in the folder. A path too long for sun_path is reached through
// the folder's descriptor instead (/proc/self/fd/N/name). False when neither fits.
bool SocketAddress(int folderFd, const std::string& folder, const std::string& name, sockaddr_un& addr,
                   socklen_t& length) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::string path = folder + "/" + name;
    if (path.size() >= sizeof addr.sun_path) {
        path = "/proc/self/fd/" + std::to_string(folderFd) + "/" + name;
        if (path.size() >= sizeof addr.sun_path) return false;
    }
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return true;
}

bool PeerIsUs(int fd) {
    ucred cred{};
    socklen_t length = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && length == sizeof cred &&
           cred.uid == ::geteuid();
}

// Asks the instance that holds the lock to come to the front. False when it could not be reached.
bool SendFrontRequest(int folderFd, const std::string& folder, const std::string& socketName) {
    sockaddr_un addr{};
    socklen_t length = 0;
    if (!SocketAddress(folderFd, folder, socketName, addr, length)) return false;
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        if (attempt > 0) SleepMs(20);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), length) == 0) {
            const bool sent = PeerIsUs(fd) &&
                              ::send(fd, kFrontRequest, kFrontRequestBytes, MSG_NOSIGNAL) == kFrontRequestBytes;
            ::close(fd);
            return sent;
        }
        const int error = errno;
        ::close(fd);
        // Not there yet, or its queue of connections is full for the moment.
        if (error != ENOENT && error != ECONNREFUSED && error != EAGAIN && error != EINTR) return false;
    }
    return false;
}

// Listens on the socket `name` in the folder; only called while the lock is held, so whatever has
// that name is a leftover of an instance that has ended and may be removed.
int Listen(int folderFd, const std::string& folder, const std::string& socketName) {
    sockaddr_un addr{};
    socklen_t length = 0;
    if (!SocketAddress(folderFd, folder, socketName, addr, length)) return -1;
    if (::unlinkat(folderFd, socketName.c_str(), 0) != 0 && errno != ENOENT) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), length) != 0) {
        ::close(fd);
        return -1;
    }
    // bind made it with the umask's mode; the folder is private to us anyway, and this narrows it.
    if (::fchmodat(folderFd, socketName.c_str(), 0600, 0) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        ::unlinkat(folderFd, socketName.c_str(), 0);
        return -1;
    }
    return fd;
}

}  // namespace

std::string SanitizeInstanceName(const std::string& name) {
    std::string out = name.substr(0, kMaxInstanceNameBytes);
    for (char& c : out) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '_' || c == '.' || c == '-';
        if (!keep) c = '_';
    }
    return out;
}

std::string InstanceFolder() {
    std::string path;
    const int fd = OpenInstanceFolder(path);
    if (fd < 0) return {};
    ::close(fd);
    return path;
}

void SetInstanceFallbackBaseForTesting(const std::string& base) { g_fallbackBase = base; }

SingleInstance::~SingleInstance() { Release(); }

InstanceResult SingleInstance::Acquire(const std::string& name) {
    Release();
    failure_.clear();
    const std::string stem = SanitizeInstanceName(name);
    if (stem.empty()) {
        failure_ = "the lock has no name";
        return InstanceResult::Error;
    }

    std::string folder;
    int folderFd = OpenInstanceFolder(folder);
    if (folderFd < 0) {
        failure_ = "no private folder for the lock: $XDG_RUNTIME_DIR is unset or not ours alone, and " +
                   (folder.empty() ? std::string("the fallback folder") : folder) +
                   " cannot be made or is not a folder of ours with mode 0700";
        return InstanceResult::Error;
    }

    const std::string lockName = stem + ".lock";
    const std::string socketName = stem + ".sock";
    // An open file description of our own: a flock on it conflicts with every other one.
    int lockFd = ::openat(folderFd, lockName.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    struct stat st {};
    if (lockFd < 0 || ::fstat(lockFd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        const std::string path = folder + "/" + lockName;
        failure_ = lockFd < 0 ? "cannot open the lock file " + path + ": " + std::strerror(errno)
                              : "the lock file " + path + " is not a file of ours";
        CloseFd(lockFd);
        CloseFd(folderFd);
        return InstanceResult::Error;
    }

    int locked;
    do {
        locked = ::flock(lockFd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        CloseFd(lockFd);
        InstanceResult result = InstanceResult::Error;
        if (error == EWOULDBLOCK) {
            // Reaching it or not, the other instance runs and this one must end.
            (void)SendFrontRequest(folderFd, folder, socketName);
            result = InstanceResult::AnotherRuns;
        } else {
            failure_ = "cannot lock " + folder + "/" + lockName + ": " + std::strerror(error);
        }
        CloseFd(folderFd);
        return result;
    }

    folderFd_ = folderFd;
    lockFd_ = lockFd;
    socketName_ = socketName;
    requests_ = 0;
    // Without the socket the instance is still single; it only cannot be called to the front.
    listenFd_ = Listen(folderFd_, folder, socketName_);
    return InstanceResult::First;
}

void SingleInstance::Release() {
    for (int i = 0; i < kMaxPending; ++i) ClosePending(i);
    CloseFd(listenFd_);
    if (lockFd_ >= 0 && folderFd_ >= 0 && !socketName_.empty()) {
        // Still holding the lock: the socket's name is ours to remove.
        ::unlinkat(folderFd_, socketName_.c_str(), 0);
    }
    CloseFd(lockFd_);  // drops the lock; the lock file stays (removing it would let two take it)
    CloseFd(folderFd_);
    socketName_.clear();
    requests_ = 0;
    nextPollMs_ = 0;
}

bool SingleInstance::TakeFrontRequest() {
    Poll();
    if (requests_ == 0) return false;
    --requests_;
    return true;
}

void SingleInstance::ClosePending(int index) {
    CloseFd(pending_[index].fd);
    pending_[index].received = 0;
}

void SingleInstance::Poll() {
    if (listenFd_ < 0) return;
    const std::int64_t now = ClockMs();
    if (now < nextPollMs_) return;
    nextPollMs_ = now + kPollIntervalMs;
    for (int i = 0; i < kMaxPending; ++i) {
        if (pending_[i].fd >= 0 && now >= pending_[i].deadlineMs) ClosePending(i);
    }

    for (int taken = 0; taken < kMaxAcceptsPerPoll; ++taken) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            break;  // EAGAIN: nothing more waits
        }
        if (!PeerIsUs(fd)) {
            ::close(fd);
            continue;
        }
        int slot = -1;
        for (int i = 0; i < kMaxPending && slot < 0; ++i) {
            if (pending_[i].fd < 0) slot = i;
        }
        if (slot < 0) {
            ::close(fd);
            continue;
        }
        pending_[slot].fd = fd;
        pending_[slot].received = 0;
        pending_[slot].deadlineMs = now + kPendingTimeoutMs;
    }

    for (int i = 0; i < kMaxPending; ++i) {
        Pending& p = pending_[i];
        while (p.fd >= 0) {
            char buffer[kFrontRequestBytes];
            const ssize_t got = ::recv(p.fd, buffer, static_cast<std::size_t>(kFrontRequestBytes - p.received), 0);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;  // the rest may come later
            if (got <= 0 || std::memcmp(buffer, kFrontRequest + p.received, static_cast<std::size_t>(got)) != 0) {
                ClosePending(i);  // ended early, failed, or not a request
                break;
            }
            p.received += static_cast<int>(got);
            if (p.received == kFrontRequestBytes) {
                if (requests_ < kMaxCountedRequests) ++requests_;
                ClosePending(i);
            }
        }
    }
}

}  // namespace platform
