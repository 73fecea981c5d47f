// The small file classes under the data archive: an existence and size test (CFileChecker), a
// reader that serves one request at a time with a bounded number of retries (CFileReader), its
// form for additional-content files (CWINDlcReader), and the "FileReader" and "FileWriter"
// workers that carry reads and writes off the calling thread.
//
// Every file access goes through the graphics library's file system; on this platform every
// path is a native path ('/'-separated), so both open modes name the file directly.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------------------------
// Every counted read raises the music manager's count of running archive reads before and lowers
// it after (sound/game_sound.h). Test observers: both hooks, when installed, are called around
// the same reads.

struct FileLayerHooks {
    void (*beginCountedRead)() = nullptr;
    void (*endCountedRead)() = nullptr;
};

void InstallFileLayerHooks(const FileLayerHooks& hooks);
void ResetFileLayerHooks();
[[nodiscard]] const FileLayerHooks& GetFileLayerHooks();
// The player has asked to quit: read loops give up.
[[nodiscard]] bool FileLayerQuitRequested();

// ---------------------------------------------------------------------------------------------
// Retries: a read that fails is tried again a few times over at most about a second (waiting on
// the platform clock), then the request fails.

inline constexpr int kFileReadAttempts = 4;
inline constexpr std::uint32_t kFileRetryPauseMs = 100;
inline constexpr std::uint32_t kFileRetryBudgetMs = 1000;

inline constexpr std::size_t kFilePathSize = 1024;

// The file system's open modes as the file layer uses them.
inline constexpr std::uint32_t kFileModeRead = 0x1 | 0x1000;        // read, native path
inline constexpr std::uint32_t kFileModeContent = 0x1 | 0x1000;     // additional content
inline constexpr std::uint32_t kFileModeWrite = 0x2 | 0x4 | 0x1000;  // write, create, native path

// ---------------------------------------------------------------------------------------------

class CFileChecker {
public:
    CFileChecker() = default;
    virtual ~CFileChecker();
    CFileChecker(const CFileChecker&) = delete;
    CFileChecker& operator=(const CFileChecker&) = delete;

    virtual void Nothing();
    // Copies the path (at most 1023 characters are kept; null empties it).
    virtual void SetPath(const char* path);
    [[nodiscard]] virtual bool Exists();
    // 0 when the file is missing.
    [[nodiscard]] virtual std::uint64_t Size();

    [[nodiscard]] const char* Path() const { return path_; }

private:
    char path_[kFilePathSize] = {};
};

class CFileReader {
public:
    CFileReader() = default;
    // Closes the file.
    virtual ~CFileReader();
    CFileReader(const CFileReader&) = delete;
    CFileReader& operator=(const CFileReader&) = delete;

    // When no file is open: opens the path, learns its size, cuts the request's size to it (0
    // becomes the whole file) and sets the position to 0. True when a file is open afterwards.
    [[nodiscard]] virtual bool Open();
    // The whole file into buffer (which holds FileSize() bytes after a successful Open).
    [[nodiscard]] virtual bool ReadWhole(void* buffer);
    // size bytes at offset into buffer, retried a bounded number of times; true only when every
    // byte was read.
    [[nodiscard]] virtual bool ReadRequest(void* buffer, std::uint64_t offset, std::uint64_t size);

    // Closes any open file and takes the new path (at most 1023 characters).
    void SetPath(const char* path);
    // Counted reads raise the music manager's count while they run (the archive's reader).
    void SetCounted(bool counted) { counted_ = counted; }
    void Close();

    [[nodiscard]] const char* Path() const { return path_; }
    [[nodiscard]] bool IsOpen() const { return file_ != 0; }
    [[nodiscard]] std::uint64_t FileSize() const { return fileSize_; }
    [[nodiscard]] std::uint64_t Position() const { return position_; }
    [[nodiscard]] std::uint64_t RequestSize() const { return size_; }

protected:
    // Opens with the mode given; shared by the two Open forms.
    [[nodiscard]] bool OpenWithMode(std::uint32_t mode);
    // One attempt: open, read at the offset; on failure the file is closed.
    [[nodiscard]] bool ReadOnce();
    void KeepRequest(void* buffer, std::uint64_t offset, std::uint64_t size);

private:
    char path_[kFilePathSize] = {};
    std::uint64_t file_ = 0;  // the file system's request id, 0 when none
    void* buffer_ = nullptr;
    std::uint64_t offset_ = 0;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
    std::uint64_t fileSize_ = 0;
    bool counted_ = false;
};

// A reader of additional-content files: opens in the additional-content mode; each request
// opens, seeks, reads once and closes, without retries.
class CWINDlcReader final : public CFileReader {
public:
    [[nodiscard]] bool Open() override;
    [[nodiscard]] bool ReadRequest(void* buffer, std::uint64_t offset, std::uint64_t size) override;
};

// ---------------------------------------------------------------------------------------------
// The file threads

// A file the writer keeps open between requests (id 0: none).
struct SFileWriteRecord {
    std::uint64_t file = 0;
};

// Creates the "FileReader" and "FileWriter" workers, idle, with their own locks; clears both
// requests. False when either cannot start (nothing is left running). True at once when running.
[[nodiscard]] bool StartFileThreads();
// Stops the writer, then the reader.
void StopFileThreads();
[[nodiscard]] bool AreFileThreadsRunning();

// Posts a read to the "FileReader" worker (run at once on the calling thread when the worker is
// not running); WaitFileRead waits for it and tells whether it succeeded.
void PostFileRead(CFileReader* reader, void* buffer, std::uint64_t offset, std::uint64_t size);
[[nodiscard]] bool WaitFileRead();

// Writes size bytes of buffer at offset of the path on the "FileWriter" worker and waits: the
// file is opened (created or emptied) unless the record has it open; a successful write leaves
// it open for the next request, a failure closes it.
[[nodiscard]] bool WriteFileOnWriter(SFileWriteRecord* record, const void* buffer, const char* path,
                                     std::uint64_t offset, std::uint64_t size);
// Closes the record's file.
void CloseFileWriteRecord(SFileWriteRecord* record);
