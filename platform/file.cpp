/*
 * Wraps the POSIX file calls for Linux: an owning file handle, path and folder helpers, whole-file
 * reading and atomic replacement. Handle transfers run through ReadLoop and WriteLoop, which hide
 * interrupted and partial system calls, so a short read count means the end of the file. An atomic
 * write goes to a temporary file beside the target, is synced and then renamed over it. Its
 * temporary name carries the writer's process id, which the stale-file sweep later parses to tell
 * leftovers from files still being written. Failures come back as false, -1, 0 or an empty string,
 * mostly with the cause in errno. The process shares one mutex-guarded test fault and one atomic
 * name counter.
 */
#include "platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <mutex>

#include "platform/file_test_hooks.h"

// Offsets travel as 64-bit integers and are cast to off_t at each system call; a narrower off_t
// would cut off positions past 2 GiB.
static_assert(sizeof(off_t) >= 8, "64-bit file offsets are needed");

namespace platform {
namespace {

// The most that one read(2) or write(2) call is asked for; Linux moves at most ~2 GiB a call anyway.
constexpr std::int64_t kMaxChunk = std::int64_t{1} << 30;

// Keeps errno across the clean-up calls of a failure path.
class ErrnoKeeper {
public:
    // The value is captured at construction, so an instance must be created before the first
    // clean-up call that could overwrite errno.
    ErrnoKeeper() : saved_(errno) {}
    ~ErrnoKeeper() { errno = saved_; }
    ErrnoKeeper(const ErrnoKeeper&) = delete;
    ErrnoKeeper& operator=(const ErrnoKeeper&) = delete;

private:
    int saved_;
};

// Write empties an existing file, Create keeps its content and makes the file when absent, and
// ReadWrite fails when the file does not exist.
int OpenFlags(OpenMode mode) {
    switch (mode) {
        case OpenMode::Read: return O_RDONLY;
        case OpenMode::Write: return O_WRONLY | O_CREAT | O_TRUNC;
        case OpenMode::ReadWrite: return O_RDWR;
        case OpenMode::Create: return O_RDWR | O_CREAT;
    }
    // Reached only by a value outside the enumerators; it falls back to the mode that cannot
    // change a file.
    return O_RDONLY;
}

int OpenRetrying(const char* path, int flags, mode_t mode) {
    int fd;
    do {
        // O_CLOEXEC is set in the open call itself, so a program started from another thread at
        // that moment cannot inherit the descriptor.
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool FsyncRetrying(int fd) {
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

// Checks the arguments of a transfer; false (errno set) when they are unusable.
bool TransferArgumentsOk(int fd, const void* buffer, std::int64_t bytes, std::int64_t offset, bool positioned) {
    if (fd < 0) {
        errno = EBADF;
        return false;
    }
    // A null buffer is accepted for a count of zero, which lets an empty file be written from a
    // null pointer.
    if (bytes < 0 || (bytes > 0 && buffer == nullptr)) {
        errno = EINVAL;
        return false;
    }
    // The limit is tested by subtraction because offset + bytes could itself overflow. The count
    // is already known not to be negative here, so the subtraction cannot. With it, offset + done
    // stays in range throughout the loops.
    if (positioned && (offset < 0 || offset > std::numeric_limits<std::int64_t>::max() - bytes)) {
        errno = EINVAL;
        return false;
    }
    return true;
}

// Reads until the count is reached or the end of the file; -1 on an error.
std::int64_t ReadLoop(int fd, void* buffer, std::int64_t bytes, std::int64_t offset, bool positioned) {
    // After an error the bytes already read are not reported, and in the unpositioned form the
    // file position has still moved past them.
    if (!TransferArgumentsOk(fd, buffer, bytes, offset, positioned)) return -1;
    auto* at = static_cast<char*>(buffer);
    std::int64_t done = 0;
    while (done < bytes) {
        // Each round asks for what is left, up to 1 GiB: a 2.5 GiB request takes at least three
        // calls, the last for 0.5 GiB.
        const auto want = static_cast<std::size_t>(std::min(bytes - done, kMaxChunk));
        const ssize_t got = positioned ? ::pread(fd, at + done, want, static_cast<off_t>(offset + done))
                                       : ::read(fd, at + done, want);
        if (got < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (got == 0) break;  // end of the file
        done += got;
    }
    return done;
}

// Writes the whole count; -1 on an error.
std::int64_t WriteLoop(int fd, const void* buffer, std::int64_t bytes, std::int64_t offset, bool positioned) {
    // On -1 a first part of the data may already be in the file; callers that need all or nothing
    // go through WriteFileAtomically.
    if (!TransferArgumentsOk(fd, buffer, bytes, offset, positioned)) return -1;
    const auto* at = static_cast<const char*>(buffer);
    std::int64_t done = 0;
    while (done < bytes) {
        const auto want = static_cast<std::size_t>(std::min(bytes - done, kMaxChunk));
        const ssize_t put = positioned ? ::pwrite(fd, at + done, want, static_cast<off_t>(offset + done))
                                       : ::write(fd, at + done, want);
        if (put < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (put == 0) {  // no progress and no error: treat as a full disk rather than spin
            errno = ENOSPC;
            return -1;
        }
        done += put;
    }
    return done;
}

// Fills out only when the conversion succeeds and the year fits in 16 bits; otherwise out keeps
// its old content.
bool ToLocalTime(const timespec& when, LocalTime& out) {
    ::tzset();  // follow a TZ that changed since the last call
    const time_t seconds = when.tv_sec;
    tm local{};
    if (::localtime_r(&seconds, &local) == nullptr) return false;
    // tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 2 becomes year 2024,
    // month 3. Weekdays stay as tm has them, with 0 for Sunday.
    const long year = static_cast<long>(local.tm_year) + 1900;
    if (year < 0 || year > std::numeric_limits<std::uint16_t>::max()) return false;
    out.year = static_cast<std::uint16_t>(year);
    out.month = static_cast<std::uint8_t>(local.tm_mon + 1);
    out.day = static_cast<std::uint8_t>(local.tm_mday);
    out.dayOfWeek = static_cast<std::uint8_t>(local.tm_wday);
    out.hour = static_cast<std::uint8_t>(local.tm_hour);
    out.minute = static_cast<std::uint8_t>(local.tm_min);
    out.second = static_cast<std::uint8_t>(local.tm_sec);
    // Whole milliseconds, rounded down: 987654321 ns gives 987.
    out.millisecond = static_cast<std::uint16_t>(when.tv_nsec / 1000000);
    return true;
}

// Makes one folder of a CreateFolders walk; true when it is a folder afterwards.
bool EnsureFolder(const std::string& path, mode_t mode) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        errno = ENOTDIR;
        return false;
    }
    // Only a missing entry leads on to mkdir. Other errors, such as a parent that may not be
    // searched, go back to the caller with their errno.
    if (errno != ENOENT) return false;
    if (::mkdir(path.c_str(), mode) == 0) return true;
    if (errno != EEXIST) return false;
    // Someone else made it between the two calls, or a dangling link is in the way.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;
    return false;
}

// --- the injected write fault -------------------------------------------------------------

struct PendingFault {
    bool armed = false;
    std::int64_t afterBytes = 0;
    WriteFault kind = WriteFault::Error;
    // How many atomic writes still pass untouched before the fault strikes.
    std::int64_t skipCalls = 0;
};

// Guards g_fault, which the test functions set and any thread's atomic write may take.
std::mutex g_faultLock;
PendingFault g_fault;

// Called once per atomic write. It either counts down a skipped call or hands out the fault and
// disarms it, so a fault strikes once. With skipCalls 2, the first two writes get an unarmed
// fault, the third gets the armed one and the fourth is normal again.
PendingFault TakeWriteFault() {
    std::lock_guard<std::mutex> hold(g_faultLock);
    if (g_fault.armed && g_fault.skipCalls > 0) {
        --g_fault.skipCalls;
        return PendingFault{};
    }
    PendingFault taken = g_fault;
    g_fault = PendingFault{};
    return taken;
}

// --- temporary files -------------------------------------------------------------------------

std::atomic<std::uint64_t> g_temporarySerial{0};

// Longest piece of the target's name kept in a temporary name, so that the temporary name stays
// below the file system's limit of 255 bytes.
constexpr std::size_t kTemporaryNameKeep = 160;

// Creates a new, empty temporary file beside the target; its name is unique (O_EXCL).
bool CreateTemporary(const std::string& folder, const std::string& name, std::string& temporary, int& fd) {
    // The leading dot hides the file from plain listings. TemporaryWriter rebuilds this same stem
    // and expects the same three numbers, so both must change together.
    const std::string stem = "." + name.substr(0, kTemporaryNameKeep) + ".tmp-";
    const auto pid = static_cast<unsigned long>(::getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The serial keeps threads of one process apart. Relaxed order is enough because only the
        // uniqueness of the number matters, not its order against other memory.
        const std::uint64_t serial = g_temporarySerial.fetch_add(1, std::memory_order_relaxed);
        // The low 24 bits of the clock help when a later process gets the same id and its serial
        // starts at 0 again.
        const auto noise = static_cast<unsigned long long>(
            std::chrono::steady_clock::now().time_since_epoch().count() & 0xFFFFFF);
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, "%lx-%llx-%llx", pid, static_cast<unsigned long long>(serial), noise);
        temporary = JoinPath(folder, stem + suffix);
        fd = OpenRetrying(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) return true;
        // A name already taken is worth another try with a new serial; any other error would only
        // repeat itself.
        if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}


// The file a path names once every symbolic link on its last piece is followed (a link may
// name another); the path itself when it is no link. False (ELOOP) for a chain that does not end.
bool FollowLinks(const std::string& path, std::string& out) {
    out = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        // A path that does not exist yet also ends the walk with success, since it may be a file
        // about to be created.
        if (::lstat(out.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        char target[4096];
        // readlink adds no terminator, so one byte of the buffer is held back for it.
        const ssize_t length = ::readlink(out.c_str(), target, sizeof target - 1);
        if (length < 0) return false;
        target[length] = '\0';
        if (target[0] == '/') {
            out = target;
        } else {
            // A relative target counts from the link's own folder: /data/save pointing to
            // real/save becomes /data/real/save.
            const std::size_t slash = out.find_last_of('/');
            out = slash == std::string::npos ? std::string(target) : out.substr(0, slash + 1) + target;
        }
    }
    errno = ELOOP;
    return false;
}

// The writer's process id when `entry` is a temporary name that CreateTemporary made for a
// target called `name`: "." + name + ".tmp-" + three hexadecimal numbers joined by '-'.
bool TemporaryWriter(const std::string& entry, const std::string& name, unsigned long& pid) {
    // For the target save.dat, the entry .save.dat.tmp-1a2b-0-3f matches and gives pid 0x1a2b,
    // which is 6699. Names cut to the same first 160 bytes share a stem and cannot be told apart.
    const std::string stem = "." + name.substr(0, kTemporaryNameKeep) + ".tmp-";
    if (entry.size() <= stem.size() || entry.compare(0, stem.size(), stem) != 0) return false;
    int numbers = 0;
    bool inNumber = false;
    std::string first;
    for (std::size_t i = stem.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        if (hex) {
            if (!inNumber) ++numbers;
            inNumber = true;
            if (numbers == 1) first += c;
        } else if (c == '-' && inNumber && numbers < 3) {
            inNumber = false;
        } else {
            return false;
        }
    }
    // Fifteen hexadecimal digits are 60 bits, so strtoul cannot overflow a 64-bit unsigned long.
    if (numbers != 3 || !inNumber || first.size() > 15) return false;
    pid = std::strtoul(first.c_str(), nullptr, 16);
    return true;
}

}  // namespace

// --- File --------------------------------------------------------------------------------------

File::~File() { Close(); }

// -1 marks an empty handle. Setting it in the source keeps two objects from closing the same
// descriptor.
File::File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

bool File::Open(const std::string& path, OpenMode mode) {
    // The previous file is closed first, so a failed Open leaves the handle empty rather than on
    // the old file.
    Close();
    const int fd = OpenRetrying(path.c_str(), OpenFlags(mode), 0666);
    if (fd < 0) return false;
    struct stat st {};
    // Linux lets a folder be opened for reading, so the kind is checked on the descriptor. The
    // error is worked out before close, which may change errno.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        errno = error;
        return false;
    }
    fd_ = fd;
    return true;
}

void File::Close() {
    if (fd_ >= 0) {
        ::close(fd_);  // not retried: Linux releases the descriptor even when close reports EINTR
        fd_ = -1;
    }
}

// For pipes and many /proc entries the size is 0 although there is data to read; ReadWholeFile
// allows for that.
std::int64_t File::Size() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

std::int64_t File::Seek(std::int64_t offset, SeekFrom from) {
    if (fd_ < 0) return -1;
    int whence = SEEK_SET;
    switch (from) {
        case SeekFrom::Begin: whence = SEEK_SET; break;
        case SeekFrom::Current: whence = SEEK_CUR; break;
        case SeekFrom::End: whence = SEEK_END; break;
    }
    // lseek leaves the position alone when the new one would be negative or too large.
    return static_cast<std::int64_t>(::lseek(fd_, static_cast<off_t>(offset), whence));
}

std::int64_t File::Tell() const {
    if (fd_ < 0) return -1;
    return static_cast<std::int64_t>(::lseek(fd_, 0, SEEK_CUR));
}

// The 0 is a placeholder: unpositioned transfers ignore the offset and use and move the
// descriptor's own position.
std::int64_t File::Read(void* buffer, std::int64_t bytes) { return ReadLoop(fd_, buffer, bytes, 0, false); }

std::int64_t File::Write(const void* buffer, std::int64_t bytes) { return WriteLoop(fd_, buffer, bytes, 0, false); }

// pread and pwrite leave the file position alone, so positioned transfers do not disturb Read,
// Write or Tell.
std::int64_t File::ReadAt(std::int64_t offset, void* buffer, std::int64_t bytes) {
    return ReadLoop(fd_, buffer, bytes, offset, true);
}

std::int64_t File::WriteAt(std::int64_t offset, const void* buffer, std::int64_t bytes) {
    return WriteLoop(fd_, buffer, bytes, offset, true);
}

bool File::Flush() { return fd_ >= 0 && FsyncRetrying(fd_); }

bool File::LastWriteTime(LocalTime& out) const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return false;
    return ToLocalTime(st.st_mtim, out);
}

// --- paths ---------------------------------------------------------------------------------------

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Removes a link itself, not the file it names, and fails on a folder.
bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

// An existing file at the new name is replaced in one step. Both names must lie on the same file
// system, else errno is EXDEV.
bool RenameFile(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

bool CreateFolders(const std::string& path, FolderAccess access) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    // The mode applies only to folders made here, and the umask may narrow it; folders already
    // there keep theirs.
    const mode_t mode = access == FolderAccess::Private ? 0700 : 0755;
    std::string prefix = path.front() == '/' ? "/" : "";
    std::size_t pos = 0;
    while (pos < path.size()) {
        std::size_t end = path.find('/', pos);
        if (end == std::string::npos) end = path.size();
        // Empty pieces are skipped, so a//b/ makes a and then a/b. Folders made before a failure
        // stay in place.
        if (end > pos) {
            if (!prefix.empty() && prefix.back() != '/') prefix += '/';
            prefix.append(path, pos, end - pos);
            if (!EnsureFolder(prefix, mode)) return false;
        }
        pos = end + 1;
    }
    return FolderExists(prefix.empty() ? path : prefix);
}

bool LastWriteTime(const std::string& path, LocalTime& out) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return ToLocalTime(st.st_mtim, out);
}

std::string CurrentFolder() {
    std::string buffer(256, '\0');
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            buffer.resize(std::char_traits<char>::length(buffer.c_str()));
            return buffer;
        }
        // ERANGE means the buffer was too small, so it doubles from 256 bytes; the last attempt is
        // made with 2 MiB. Other errors, such as a folder that was removed, give an empty string.
        if (errno != ERANGE || buffer.size() > (std::size_t{1} << 20)) return {};
        buffer.resize(buffer.size() * 2);
    }
}

bool SetCurrentFolder(const std::string& path) { return ::chdir(path.c_str()) == 0; }

DriveKind GetDriveKind(const std::string& path) {
    struct stat st {};
    const char* probe = path.empty() ? "." : path.c_str();
    return ::stat(probe, &st) == 0 ? DriveKind::Fixed : DriveKind::NoRoot;
}

// Exactly one slash ends up between the parts: a/ with /b gives a/b. A first part of / is stripped
// to nothing and the pushed slash restores it, so / with x gives /x.
std::string JoinPath(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    while (!a.empty() && a.back() == '/') a.remove_suffix(1);
    while (!b.empty() && b.front() == '/') b.remove_prefix(1);
    std::string joined;
    joined.reserve(a.size() + 1 + b.size());
    joined.append(a);
    joined.push_back('/');
    joined.append(b);
    return joined;
}

// --- whole files -----------------------------------------------------------------------------------

bool WriteFileAtomically(const std::string& requested, const void* data, std::size_t bytes) {
    // Taken before the arguments are checked, so a call that is refused for them also uses up a
    // skip or the fault.
    const PendingFault fault = TakeWriteFault();
    if (requested.empty() || (bytes > 0 && data == nullptr) ||
        bytes > static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max())) {
        errno = EINVAL;
        return false;
    }
    std::string path;
    if (!FollowLinks(requested, path)) return false;
    // The temporary must be in the target's own folder, because rename cannot cross file systems:
    // save.dat gives the folder . and /save.dat gives /.
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
        errno = EISDIR;
        return false;
    }

    // The new file takes the old one's permission bits.
    bool keepMode = false;
    mode_t oldMode = 0;
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) {
            errno = EISDIR;
            return false;
        }
        keepMode = S_ISREG(old.st_mode);
        oldMode = old.st_mode & 0777;
    }

    std::string temporary;
    int fd = -1;
    if (!CreateTemporary(folder, name, temporary, fd)) return false;
    // Shared by the failures after the temporary exists: it closes the descriptor if still open
    // and removes the file, while the caller still sees the errno of the step that failed.
    auto fail = [&]() {
        ErrnoKeeper keep;
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    };

    // The mode given to open is narrowed by the umask, so the old bits have to be set explicitly.
    // A new target simply keeps what open gave it.
    if (keepMode && ::fchmod(fd, oldMode) != 0) return fail();

    const auto total = static_cast<std::int64_t>(bytes);
    // With 100 bytes to write and afterBytes 40, 40 are written before the fault; with afterBytes
    // 500 all 100 are. Either way the call fails before the rename and the old file stays.
    const std::int64_t allowed = fault.armed ? std::min(total, fault.afterBytes) : total;
    if (WriteLoop(fd, data, allowed, 0, false) != allowed) return fail();
    if (fault.armed) {
        if (fault.kind == WriteFault::Crash) {
            ::close(fd);  // the process "died": the kernel closes, nothing is renamed or removed
            errno = EIO;
            return false;
        }
        errno = ENOSPC;
        return fail();
    }
    // The data must reach the disk before the rename; otherwise a power loss could leave the new
    // name on an empty or partial file.
    if (!FsyncRetrying(fd)) return fail();
    const int closed = ::close(fd);
    // Cleared before the result is looked at, so that fail does not close a descriptor number
    // another thread may have been given meanwhile.
    fd = -1;
    if (closed != 0 && errno != EINTR) return fail();
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail();

    // Makes the rename itself durable. The new content is in place already, so a folder that
    // cannot be synced (some file systems refuse) does not turn the call into a failure.
    const int folderFd = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY, 0);
    if (folderFd >= 0) {
        FsyncRetrying(folderFd);
        ::close(folderFd);
    }
    return true;
}

// Returns how many files were removed, and 0 also when the folder cannot be opened. Temporaries
// with this process's own id go too, so no write to the same target may be running in it.
int RemoveStaleTemporaries(const std::string& requested) {
    std::string path;
    if (requested.empty() || !FollowLinks(requested, path)) return 0;
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) return 0;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    const auto self = static_cast<unsigned long>(::getpid());
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        unsigned long pid = 0;
        if (!TemporaryWriter(entry->d_name, name, pid)) continue;
        // Signal 0 delivers nothing and only tests whether the process exists; EPERM means it
        // does, so only ESRCH counts as gone. Ids of 0 or beyond pid_t are sorted out first, since
        // kill would take 0 as the caller's process group.
        const bool writerGone = pid != self && (pid == 0 || pid > static_cast<unsigned long>(std::numeric_limits<pid_t>::max()) ||
                                                (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH));
        if (pid != self && !writerGone) continue;
        const std::string temporary = JoinPath(folder, entry->d_name);
        struct stat st {};
        // lstat does not follow links, so a link or folder that happens to bear such a name is
        // left alone.
        if (::lstat(temporary.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(temporary.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

// The content is gathered in a local string and swapped in at the end, so out is unchanged when
// the call fails.
bool ReadWholeFile(const std::string& path, std::string& out) {
    File file;
    if (!file.Open(path, OpenMode::Read)) return false;
    std::string data;
    const std::int64_t size = file.Size();
    if (size < 0) return false;
    if (size > 0) {
        data.resize(static_cast<std::size_t>(size));
        const std::int64_t got = file.Read(data.data(), size);
        if (got < 0) return false;
        data.resize(static_cast<std::size_t>(got));
        if (got < size) {  // shrank while being read: what was there is the content
            out.swap(data);
            return true;
        }
    }
    // The size may be stale or unknown (a growing file, a pipe, /proc): read on to the end.
    char chunk[16384];
    for (;;) {
        const std::int64_t got = file.Read(chunk, sizeof chunk);
        if (got < 0) return false;
        data.append(chunk, static_cast<std::size_t>(got));
        // Read stops short only at the end of the file, so a chunk that is not full is the last.
        // For a file of steady size this loop runs once and gets 0 bytes.
        if (got < static_cast<std::int64_t>(sizeof chunk)) break;
    }
    out.swap(data);
    return true;
}

// --- test seam -------------------------------------------------------------------------------------

void SetWriteFaultForTest(std::int64_t failAfterBytes, WriteFault kind, int callsBefore) {
    std::lock_guard<std::mutex> hold(g_faultLock);
    if (failAfterBytes < 0) {
        g_fault = PendingFault{};
        return;
    }
    g_fault = PendingFault{true, failAfterBytes, kind, callsBefore > 0 ? callsBefore : 0};
}

void ClearWriteFaultForTest() {
    std::lock_guard<std::mutex> hold(g_faultLock);
    g_fault = PendingFault{};
}

}  // namespace platform
