// The library's file system: every file operation of the game and the library in an
// asynchronous form. Files are reached through named mounts (a name bound to a folder) or, when
// asked for, by native paths. Each drive kind has a device with one worker thread (fs_device.h)
// that opens, closes, reads and writes in bounded chunks; callers queue work and then wait for
// it or poll. Opening a file gives a 64-bit request id.
//
// Names passed in and out are in the name code page: code page 950 (Big5), or UTF-8 when the
// description says so. A Big5 character's second byte may be 0x5C ('\\'), so paths are always
// walked character by character, never byte by byte; they become UTF-8 only for the native call.
// On this platform every native path lies on the local disk, and a drive such as C: stands for
// the root of the one file-system tree: the mount root "C:/games/zorel" is the folder
// /games/zorel.
//
// The whole file system lives in one memory block (file_system_start.h); it is reached through
// the system object. Failures are the negative codes below; nothing is logged.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {
class CriticalSection;
}

namespace vhgl {

struct S_FILE_SYSTEM_DESC;
class CFsDevice;
class CFsBlockCache;
struct CFsMount;
struct CFsFile;
struct CFsRequest;

// --- the description (S_FILE_SYSTEM_DESC, file_system_start.h) ------------------------------

// Word 0: flags.
inline constexpr std::int32_t kFsDescDiscDevice = 0x1;          // start the disc device
inline constexpr std::int32_t kFsDescHddDevice = 0x2;           // start the local-disk device
inline constexpr std::int32_t kFsDescNetworkDevice = 0x4;       // start the network device
inline constexpr std::int32_t kFsDescDeviceMask = 0x7;          // at least one is required
inline constexpr std::int32_t kFsDescSlashNaming = 0x10000;     // mount names are like /C
inline constexpr std::int32_t kFsDescMountCurrent = 0x20000;    // mount the current folder's drive
inline constexpr std::int32_t kFsDescNativeFallback = 0x40000;  // Open may fall back to native paths
inline constexpr std::int32_t kFsDescBlockCache = 0x80000;      // keep a block cache of word 4 bytes
inline constexpr std::int32_t kFsDescUtf8Names = 0x200000;      // names are UTF-8, not code page 950
// Words 1-5.
inline constexpr int kFsDescWordFlags = 0;
inline constexpr int kFsDescWordOpenFiles = 1;  // open-file and request records
inline constexpr int kFsDescWordMounts = 2;     // mount records (besides the one of kFsDescMountCurrent)
inline constexpr int kFsDescWordPriority = 3;   // device threads' relative priority, -2..2
inline constexpr int kFsDescWordCacheBytes = 4;

// --- open flags ---------------------------------------------------------------------------------

inline constexpr std::uint32_t kFsOpenRead = 0x1;
inline constexpr std::uint32_t kFsOpenWrite = 0x2;
inline constexpr std::uint32_t kFsOpenReadWrite = 0x3;
inline constexpr std::uint32_t kFsOpenAccessMask = 0x3;  // 0 is refused
// When writing: create the file if needed; without kFsOpenKeep an existing file is emptied.
inline constexpr std::uint32_t kFsOpenCreate = 0x4;
inline constexpr std::uint32_t kFsOpenKeep = 0x8;
// Serve reads through the block cache and update it.
inline constexpr std::uint32_t kFsOpenCached = 0x40;
// The path is a native path; mounts are not consulted.
inline constexpr std::uint32_t kFsOpenNative = 0x1000;
// A mount path that cannot be resolved fails with that error instead of trying a native path.
inline constexpr std::uint32_t kFsOpenMountOnly = 0x2000;

// --- result codes -------------------------------------------------------------------------------

inline constexpr int kFsOk = 0;
inline constexpr int kFsErrArgument = -1;        // null pointer, bad description or mount name, ...
inline constexpr int kFsErrHasFileSystem = -2;   // the system object has a file system already
inline constexpr int kFsErrStarted = -3;         // already started, or the mount record is in use
inline constexpr int kFsErrNoMountRecord = -4;
inline constexpr int kFsErrNoRecord = -5;        // no free open-file or request record
inline constexpr int kFsErrPath = -6;            // bad or unresolvable path
inline constexpr int kFsErrMountExists = -7;
inline constexpr int kFsErrBusy = -8;            // the request is busy with another operation
inline constexpr int kFsErrNothingToCancel = -9;
inline constexpr int kFsErrNoDevice = -10;       // no device of the drive's kind was started
inline constexpr int kFsErrAlreadyOpen = -11;
inline constexpr int kFsErrNotStarted = -12;
inline constexpr int kFsErrState = -14;          // no such operation in this state, or queueing failed
inline constexpr int kFsErrName = -15;           // a name does not convert or does not fit
inline constexpr int kFsErrStaleId = -16;
inline constexpr int kFsErrThread = -17;         // a device thread could not be created
inline constexpr int kFsErrNotNative = -18;
inline constexpr int kFsErrNotOpen = -19;
inline constexpr int kFsErrCancelled = -20;
inline constexpr int kFsErrShort = -21;          // the transfer moved fewer bytes than asked
inline constexpr int kFsErrNotReadable = -22;
inline constexpr int kFsErrNotWritable = -23;    // or the device cannot write
inline constexpr int kFsErrNoMoreFiles = -24;
inline constexpr int kFsErrNotFound = -26;
inline constexpr int kFsErrSystem = -28;         // any other system error, or the handle is gone
inline constexpr int kFsErrExists = -34;

// --- request states -----------------------------------------------------------------------------

inline constexpr int kFsStateFree = 0;
inline constexpr int kFsStateIdle = 1;  // open, and the last operation finished
inline constexpr int kFsStateOpening = 2;
inline constexpr int kFsStateClosing = 3;
inline constexpr int kFsStateReading = 4;
inline constexpr int kFsStateWriting = 5;
inline constexpr int kFsStateCancelling = 7;
inline constexpr int kFsStateFailed = 8;  // the error stays until ClearError

inline constexpr int kFsDefaultPriority = 2;
inline constexpr int kFsPriorityCount = 8;  // 0-7, 7 served first

// Seek origins.
inline constexpr int kFsSeekBegin = 0;
inline constexpr int kFsSeekCurrent = 1;
inline constexpr int kFsSeekEnd = 2;

// Device kinds and the device codes files report.
inline constexpr int kFsDeviceDisc = 0;
inline constexpr int kFsDeviceHdd = 1;
inline constexpr int kFsDeviceNw = 2;
inline constexpr int kFsDeviceKindCount = 3;
inline constexpr std::int32_t kFsDeviceCodeDisc = 4;
inline constexpr std::int32_t kFsDeviceCodeHdd = 2;
inline constexpr std::int32_t kFsDeviceCodeNw = 0;

// Field sizes, terminator included.
inline constexpr std::size_t kFsMountNameSize = 256;
inline constexpr std::size_t kFsMountRootSize = 1024;
inline constexpr std::size_t kFsPathSize = 1024;        // a path below a mount (1023 bytes at most)
inline constexpr std::size_t kFsNativePathSize = 4096;  // a UTF-8 native path

// A local date and time.
struct S_FILE_TIME {
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t zero = 0;
};
static_assert(sizeof(S_FILE_TIME) == 8);

inline constexpr std::int32_t kFsInfoFile = 1;
inline constexpr std::int32_t kFsInfoDirectory = 2;

// What Stat and GetFileInfo report.
struct S_FILE_INFO {
    std::int32_t type = 0;        // kFsInfoFile or kFsInfoDirectory
    std::int32_t deviceCode = 0;  // kFsDeviceCode...
    std::uint64_t size = 0;
    S_FILE_TIME creationTime;
    S_FILE_TIME lastWriteTime;
    S_FILE_TIME lastAccessTime;
    char name[1024] = {};  // name code page, separators as '/'
};

// Where a mount path leads (CFileSystem::ResolvePath).
struct S_FS_RESOLVED_PATH {
    char mount[kFsMountNameSize] = {};  // the mount's name; empty for the root of all mounts
    char path[kFsPathSize] = {};        // below the mount's root, '/' separators ("" or "/...")
    char native[kFsNativePathSize] = {};  // the UTF-8 native path; empty without a mount
};

class CFileSystem {
public:
    // The bytes a file system with this description needs: the root, its records, one device per
    // device bit, the block cache and 64 bytes of alignment slack. 0 for a description that
    // InitFileSystem refuses (counts not positive, a priority outside -2..2, no device bit) or
    // whose size does not fit 32 bits.
    [[nodiscard]] static std::uint32_t FsRequiredSize(const S_FILE_SYSTEM_DESC& desc);

    // Builds and starts a file system inside memory (size bytes). Null out or memory, a size
    // below FsRequiredSize or a bad description: kFsErrArgument. A device that cannot start
    // shuts everything down and its code is returned; so is the error of mounting and entering
    // the current folder (kFsDescMountCurrent). On success *out is the root.
    [[nodiscard]] static int InitFileSystem(CFileSystem** out, const S_FILE_SYSTEM_DESC& desc, void* memory,
                                            std::uint32_t size);
    // Stops the file system: cancels and waits for what is queued, releases every request
    // (closing native files), stops the devices and destroys the records. Returns the memory
    // block it was built in, which the caller frees; the root is gone afterwards.
    [[nodiscard]] void* ShutdownFileSystem();

    [[nodiscard]] bool IsStarted() const { return started_; }
    [[nodiscard]] bool UsesSlashNaming() const { return slashNaming_; }
    // The device of a kind (null when it was not started).
    [[nodiscard]] CFsDevice* GetDevice(int kind) const;

    // Binds name to root (a drive and folder such as "C:" or "C:/games"). The third value is
    // not used.
    [[nodiscard]] int Mount(const char* root, const char* name, int unused = 0);
    // Makes the path's mount current with the path as its current folder.
    [[nodiscard]] int ChangeDirectory(const char* path);
    // Where a mount path leads, by the path rules (no file is touched).
    [[nodiscard]] int ResolvePath(const char* path, S_FS_RESOLVED_PATH* out);
    // Information on a file or folder by its mount path (the exact path; no pattern matching).
    [[nodiscard]] int Stat(const char* path, S_FILE_INFO* out);

    // Opens a file; *outId receives the request id. Priority 0-7. Without noWait the call waits
    // for the device to open the file; with it the id is returned at once and GetState polls.
    [[nodiscard]] int Open(const char* path, std::uint32_t flags, int priority, std::uint64_t* outId,
                           int unused = 0, bool noWait = false);
    // A read-only request over a byte window of an open file, sharing its native file.
    [[nodiscard]] int OpenSubFile(std::uint64_t sourceId, std::uint64_t offset, std::uint64_t size,
                                  std::uint32_t flags, int priority, std::uint64_t* outId);

    // Transfers queue on the file's device; *outCount receives the accepted count (a read is cut
    // to what lies before the end). Without noWait the call waits for the transfer.
    [[nodiscard]] int Read(std::uint64_t id, void* buffer, std::uint64_t count, std::uint64_t* outCount,
                           bool noWait = false);
    [[nodiscard]] int ReadAt(std::uint64_t id, std::uint64_t offset, void* buffer, std::uint64_t count,
                             std::uint64_t* outCount, bool noWait = false);
    [[nodiscard]] int Write(std::uint64_t id, const void* buffer, std::uint64_t count, std::uint64_t* outCount,
                            bool noWait = false);
    // New position from origin 0 (start), 1 (current) or 2 (end); a negative result becomes 0
    // and, unless allowPastEnd, a result past the end becomes the size.
    [[nodiscard]] int Seek(std::uint64_t id, std::int64_t offset, int origin, std::uint64_t* outPosition,
                           bool allowPastEnd = false);
    // The position; during a transfer the one it will have at its end. 0 for an invalid id.
    [[nodiscard]] std::uint64_t GetPosition(std::uint64_t id);
    [[nodiscard]] int GetFileInfo(std::uint64_t id, S_FILE_INFO* out);
    // The state (kFsState...) and, when failed, the error; 0 for an invalid id, -1 when stopped.
    [[nodiscard]] int GetState(std::uint64_t id, int* outError);
    // Waits until the request's operation has finished (or the time-out passes) and returns
    // GetState's answer; timeoutMs may be platform::kInfinite.
    [[nodiscard]] int WaitForRequest(std::uint64_t id, std::uint32_t timeoutMs, int* outError);
    // A failed request becomes idle.
    [[nodiscard]] int ClearError(std::uint64_t id);
    // 0-7; kFsDefaultPriority for an invalid id or a stopped file system.
    [[nodiscard]] int GetPriority(std::uint64_t id);
    // The device serves the request at the new priority from its next pass on; 0-7 only.
    [[nodiscard]] int SetPriority(std::uint64_t id, int priority);
    // Asks a queued or running transfer to stop; the device ends it with kFsErrCancelled after
    // the chunk in progress. kFsErrNothingToCancel when no transfer is on.
    [[nodiscard]] int Cancel(std::uint64_t id);
    // Closes the request; *id becomes 0 once it is closed (with noWait it stays set until the
    // device has closed the file). A request that shares its file only drops its share.
    [[nodiscard]] int Close(std::uint64_t* id, bool noWait = false);
    // Cancels any transfer, waits for the request to settle and closes it, by force when closing
    // fails. 0, kFsErrNotStarted or kFsErrStaleId.
    [[nodiscard]] int CancelAndClose(std::uint64_t id);

    // What a request id looks like: record index + 1 above a generation counter wide enough that
    // an id never comes back in practice.
    static constexpr int kIdGenerationBits = 44;

private:
    friend class CFsDevice;
    CFileSystem() = default;
    ~CFileSystem() = default;
    CFileSystem(const CFileSystem&) = delete;
    CFileSystem& operator=(const CFileSystem&) = delete;

    // With the lock held.
    [[nodiscard]] CFsRequest* FindRequestLocked(std::uint64_t id) const;
    [[nodiscard]] std::uint64_t NextIdLocked(const CFsRequest* request);
    [[nodiscard]] CFsRequest* TakeRequestLocked();
    [[nodiscard]] CFsFile* TakeFileLocked();
    void LinkToMountLocked(CFsRequest* request, CFsMount* mount);
    // Frees the request record and drops its share of the open file; the last share closes the
    // native file and frees the open-file record.
    void ReleaseRequestLocked(CFsRequest* request);
    [[nodiscard]] CFsMount* FindMountLocked(const char* name, std::size_t length, bool ignoreCase) const;
    [[nodiscard]] int ResolveLocked(const char* path, CFsMount** mount, char* relative) const;
    [[nodiscard]] int MountLocked(const char* root, const char* name);
    [[nodiscard]] int ChangeDirectoryLocked(const char* path);
    [[nodiscard]] int MountCurrentFolderLocked();
    [[nodiscard]] int NativePathOfMount(const CFsMount* mount, const char* relative, char* native) const;
    [[nodiscard]] int NativeRoute(const char* path, CFsMount** mount, char* relative, char* native) const;
    [[nodiscard]] int StartTransfer(std::uint64_t id, int kind, std::uint64_t offset, bool atPosition,
                                    void* buffer, std::uint64_t count, std::uint64_t* outCount, bool noWait);
    [[nodiscard]] int WaitForResult(std::uint64_t id, CFsRequest* request);
    // Called by a device once it has closed a request's native file: frees the request.
    void FinishClose(CFsRequest* request);
    void TearDown();

    bool started_ = false;
    platform::CriticalSection* lock_ = nullptr;
    CFsFile* files_ = nullptr;
    int fileCount_ = 0;
    CFsRequest* requests_ = nullptr;
    int requestCount_ = 0;
    CFsMount* mounts_ = nullptr;
    int mountCount_ = 0;
    CFsMount* freeMounts_ = nullptr;
    CFsMount* usedMounts_ = nullptr;  // newest first
    CFsDevice* devices_[kFsDeviceKindCount] = {};
    bool slashNaming_ = false;
    bool nativePaths_ = false;
    bool utf8Names_ = false;
    CFsMount* currentMount_ = nullptr;
    CFsBlockCache* cache_ = nullptr;
    void* memory_ = nullptr;
    std::uint64_t generation_ = 0;
};

}  // namespace vhgl
