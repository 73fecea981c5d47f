// An input stream over a file of the file system: every read is a waited file-system read.
#pragma once

#include <cstdint>

#include "engine/io/input_stream.h"

namespace vhgl {

class CFileSystem;

class CSimpleFileInputStream : public IInputStream {
public:
    // Reads through the system object's file system.
    CSimpleFileInputStream() = default;
    // Reads through the given file system (null: the system object's).
    explicit CSimpleFileInputStream(CFileSystem* fileSystem) : fileSystem_(fileSystem) {}
    // Closes the file.
    ~CSimpleFileInputStream() override;
    CSimpleFileInputStream(const CSimpleFileInputStream&) = delete;
    CSimpleFileInputStream& operator=(const CSimpleFileInputStream&) = delete;

    // Closes any file it has, then opens the path for reading (the flags' other bits, such as
    // a native path, are kept) and waits for it. False, with no file, on failure.
    [[nodiscard]] bool Open(const char* path, std::uint32_t flags = 0, int priority = 2, int unused = 0);
    // Closes the file, waiting; the close result (0 without a file). The id is cleared.
    int Close();

    // Close.
    void Reset() override;
    // Moves up to n bytes on (never past the end); how far it moved, 0 on failure.
    [[nodiscard]] std::uint32_t Skip(std::uint32_t n) override;
    [[nodiscard]] std::uint32_t ReadByte(std::uint8_t* destination) override;
    [[nodiscard]] std::uint32_t Read(void* buffer, std::uint32_t offset, std::uint32_t n) override;

    // The request id of the open file, 0 when none.
    [[nodiscard]] std::uint64_t GetRequestId() const { return id_; }

private:
    [[nodiscard]] CFileSystem* FileSystem() const;

    CFileSystem* fileSystem_ = nullptr;
    std::uint64_t id_ = 0;
};

}  // namespace vhgl
