// Files and folders of the local disk: the calls the game and the engine make on files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class OpenMode : std::uint8_t {
    Read,       // existing file, reading only
    Write,      // created or truncated, writing only
    ReadWrite,  // existing file, reading and writing
    Create,     // created when missing (not truncated), reading and writing
};

enum class SeekFrom : std::uint8_t { Begin, Current, End };

// A local date and time, as the file system reports the last write.
struct LocalTime {
    std::uint16_t year = 0;
    std::uint8_t month = 0;      // 1-12
    std::uint8_t day = 0;        // 1-31
    std::uint8_t dayOfWeek = 0;  // 0 Sunday
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint16_t millisecond = 0;
};

// What kind of device a path lies on. On this platform every native path is on a local disk.
enum class DriveKind : std::uint8_t { Unknown, NoRoot, Removable, Fixed, Remote, CdRom, RamDisk };

// An open file. Moves, does not copy; closes itself.
class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Closes a file already open first. A folder is not a file: opening one fails.
    [[nodiscard]] bool Open(const std::string& path, OpenMode mode);
    void Close();
    [[nodiscard]] bool IsOpen() const { return fd_ >= 0; }

    // Size in bytes, -1 on failure.
    [[nodiscard]] std::int64_t Size() const;
    // New position from the start, -1 on failure (the position is then unchanged).
    std::int64_t Seek(std::int64_t offset, SeekFrom from);
    [[nodiscard]] std::int64_t Tell() const;

    // Bytes done; -1 on failure. Reads stop short only at the end of the file.
    std::int64_t Read(void* buffer, std::int64_t bytes);
    std::int64_t Write(const void* buffer, std::int64_t bytes);
    // Positioned forms: the file position is not used or changed.
    std::int64_t ReadAt(std::int64_t offset, void* buffer, std::int64_t bytes);
    std::int64_t WriteAt(std::int64_t offset, const void* buffer, std::int64_t bytes);

    // Pushes written data to the disk.
    [[nodiscard]] bool Flush();
    [[nodiscard]] bool LastWriteTime(LocalTime& out) const;

private:
    int fd_ = -1;
};

[[nodiscard]] bool FileExists(const std::string& path);    // a regular file
[[nodiscard]] bool FolderExists(const std::string& path);  // a directory
[[nodiscard]] bool RemoveFile(const std::string& path);
// Renames, replacing an existing target in one step.
[[nodiscard]] bool RenameFile(const std::string& from, const std::string& to);
// Who may enter the folders that CreateFolders makes (folders that exist already keep theirs).
enum class FolderAccess : std::uint8_t {
    Shared,   // 0755 (before the umask): the user's documents and the game's files
    Private,  // 0700: the user's settings under the config folder
};
// Creates the folder with every missing parent; true when it exists afterwards. False when a
// piece of the path is not a folder (a regular file in the way) or a folder cannot be made.
[[nodiscard]] bool CreateFolders(const std::string& path, FolderAccess access = FolderAccess::Shared);
[[nodiscard]] bool LastWriteTime(const std::string& path, LocalTime& out);
[[nodiscard]] std::string CurrentFolder();
[[nodiscard]] bool SetCurrentFolder(const std::string& path);
// Fixed for any existing path (file or folder; an empty path is the current folder), NoRoot
// for a path that does not exist.
[[nodiscard]] DriveKind GetDriveKind(const std::string& path);

// Joins two path pieces with exactly one '/' between them; an empty piece gives the other.
[[nodiscard]] std::string JoinPath(std::string_view a, std::string_view b);

// Writes a whole file through a temporary file beside it that is renamed over the target,
// so that a reader sees either the old content or the new one, never a torn file. The new file
// keeps the permission bits of the file it replaces. A path that is a symbolic link is written
// through to the file it names (the temporary lies beside that file), so the link stays a link.
// On failure the old file is left intact and the temporary file is removed.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, const void* data, std::size_t bytes);
// Removes the temporary files that WriteFileAtomically calls for this path (the file a link
// names, as there) left behind when their process died mid-write: only regular files with the
// temporary's own name pattern, written by a process that no longer runs or by this one (the
// caller is then the one writer of the path). Returns how many it removed.
int RemoveStaleTemporaries(const std::string& path);
// Reads a whole file; false when it cannot be opened or read.
[[nodiscard]] bool ReadWholeFile(const std::string& path, std::string& out);

}  // namespace platform
