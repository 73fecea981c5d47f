/*
 * Presents one file-system request as a byte stream. The stream's open state is id_ alone: 0 means
 * closed, and Open stores an id only once the file system has returned kFsOk. Skip and Read answer
 * 0 for a closed stream or a failed call, so a caller cannot tell an error from the end.
 */
#include "engine/io/simple_file_input_stream.h"

#include "engine/io/file_system.h"
#include "engine/system/system.h"

namespace vhgl {

CSimpleFileInputStream::~CSimpleFileInputStream() { (void)Close(); }

CFileSystem* CSimpleFileInputStream::FileSystem() const {
    if (fileSystem_ != nullptr) return fileSystem_;
    CDX9System* system = GetSystem();
    return system != nullptr ? system->GetFileSystem() : nullptr;
}

// Whatever was open is closed first, so a failed Open leaves the stream closed, not on the old
// file.
bool CSimpleFileInputStream::Open(const char* path, std::uint32_t flags, int priority, int unused) {
    (void)Close();
    CFileSystem* fs = FileSystem();
    if (fs == nullptr) return false;
    std::uint64_t id = 0;
    if (fs->Open(path, flags | kFsOpenRead, priority, &id, unused, false) != kFsOk) return false;
    id_ = id;
    return true;
}

int CSimpleFileInputStream::Close() {
    if (id_ == 0) return kFsOk;
    CFileSystem* fs = FileSystem();
    std::uint64_t id = id_;
    // Cleared before the outcome is known: the stream counts as closed even if closing fails, and
    // a second Close returns kFsOk.
    id_ = 0;
    if (fs == nullptr) return kFsErrNotStarted;
    return fs->Close(&id, false);
}

void CSimpleFileInputStream::Reset() { (void)Close(); }

std::uint32_t CSimpleFileInputStream::Skip(std::uint32_t n) {
    CFileSystem* fs = FileSystem();
    if (id_ == 0 || fs == nullptr || n == 0) return 0;
    const std::uint64_t before = fs->GetPosition(id_);
    std::uint64_t after = 0;
    if (fs->Seek(id_, static_cast<std::int64_t>(n), kFsSeekCurrent, &after, false) != kFsOk) return 0;
    // The distance really moved is reported: from 100 to 130 with n = 50 gives 30. Moves backwards
    // or beyond n count as 0, which keeps the cast within 32 bits.
    if (after < before || after - before > n) return 0;
    return static_cast<std::uint32_t>(after - before);
}

std::uint32_t CSimpleFileInputStream::ReadByte(std::uint8_t* destination) {
    return destination != nullptr ? Read(destination, 0, 1) : 0;
}

std::uint32_t CSimpleFileInputStream::Read(void* buffer, std::uint32_t offset, std::uint32_t n) {
    CFileSystem* fs = FileSystem();
    if (id_ == 0 || fs == nullptr || buffer == nullptr || n == 0) return 0;
    std::uint64_t count = 0;
    if (fs->Read(id_, static_cast<std::uint8_t*>(buffer) + offset, n, &count, false) != kFsOk) return 0;
    // Never report more than was asked for.
    return count <= n ? static_cast<std::uint32_t>(count) : 0;
}

}  // namespace vhgl
