// The file system's records: mounts, open files and requests. Shared by the file system and its
// devices; nothing outside engine/io/ includes this header.
//
// Locks (always taken in this order, never the other way):
//   file-system lock -> request lock -> open-file lock
//   device lock -> request lock -> open-file lock
// A caller that holds the file-system lock may take a device lock, but only after leaving the
// request lock; a device never takes the file-system lock while it holds its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/io/file_system.h"
#include "platform/file.h"
#include "platform/kernel.h"

namespace vhgl {

// One named mount. Its name and root never change while it is in use (mounts are not taken
// back), so a device may read them without a lock.
struct CFsMount {
    char name[kFsMountNameSize] = {};
    char root[kFsMountRootSize] = {};
    char current[kFsPathSize] = {};  // the current folder below the root ("" or "/...")
    CFsDevice* device = nullptr;
    CFsRequest* requests = nullptr;  // open on this mount (file-system lock)
    CFsMount* prev = nullptr;        // in the free or used list (file-system lock)
    CFsMount* next = nullptr;
};

// One open native file, shared by every request that reads it.
struct CFsFile {
    // File-system lock: state, flags, paths, device code, mount and the open count.
    int state = 0;  // 0 free, 1 open
    std::uint32_t flags = 0;
    char path[kFsPathSize] = {};              // below the mount, name code page
    char nativePath[kFsNativePathSize] = {};  // what the device opens (UTF-8)
    std::int32_t deviceCode = 0;
    CFsMount* mount = nullptr;
    std::int32_t openCount = 0;

    // Open-file lock: the native file, its size and times.
    platform::File native;
    std::uint64_t size = 0;
    S_FILE_TIME creationTime;
    S_FILE_TIME lastWriteTime;
    S_FILE_TIME lastAccessTime;
    platform::CriticalSection lock;
};

// One open file as one caller sees it.
struct CFsRequest {
    // Written under both the file-system lock and the request lock; read under either.
    std::uint64_t id = 0;  // 0 = free

    // Request lock.
    std::int32_t kind = -1;  // -1 none, 0 native file
    std::int32_t state = kFsStateFree;
    CFsMount* mount = nullptr;
    std::int32_t priority = kFsDefaultPriority;
    std::uint32_t flags = 0;
    CFsFile* file = nullptr;
    std::uint64_t windowStart = 0;  // nonzero only for a sub-file
    std::uint64_t size = 0;         // of the file, or of the window
    std::uint64_t position = 0;
    bool subFile = false;
    std::uint8_t* buffer = nullptr;  // the transfer's buffer (a write only reads it)
    std::uint64_t remaining = 0;     // bytes still to transfer
    std::uint64_t transferOffset = 0;  // within the window
    std::int32_t error = 0;            // valid in kFsStateFailed

    // Device lock: the place in the device's queues.
    int queue = -1;  // the queue it is in, -1 none
    CFsRequest* queuePrev = nullptr;
    CFsRequest* queueNext = nullptr;

    // File-system lock: the mount's list.
    CFsRequest* mountPrev = nullptr;
    CFsRequest* mountNext = nullptr;

    platform::CriticalSection lock;
    // Reset when an operation is queued, set when the device has finished it.
    platform::Event done{platform::ResetMode::Manual, true};
};

// --- paths (fs_path.cpp) -------------------------------------------------------------------------

// The next character of a name in the name code page (never past end).
[[nodiscard]] const char* FsNextChar(const char* p, const char* end, bool utf8);
// Copies a path with every '\\' turned into '/', character by character; false when it does not
// fit (capacity counts the terminator).
[[nodiscard]] bool FsCopySlashed(const char* text, bool utf8, char* out, std::size_t capacity);

// Maps the error number of a failed native call to a result code.
[[nodiscard]] int FsMapSystemError(int error);
[[nodiscard]] S_FILE_TIME FsFileTime(const platform::LocalTime& time);

}  // namespace vhgl
