// The hook between the system object and the file system.
// InitDX9System asks for the memory the file system needs, allocates it from the system's current
// allocator with tag {2, 0} and starts the file system inside it; the system's last release stops
// it and frees that memory. The file system implements these three functions in engine/io/.
#pragma once

#include <cstdint>

namespace vhgl {

class CFileSystem;

// The file-system description: six signed 32-bit words: flags, open files, mounts, thread
// priority, cache size, spare. A first word of 0 starts no file system.
struct S_FILE_SYSTEM_DESC {
    std::int32_t words[6];
};

// The description CreateSystem uses when it is given no parameters.
inline constexpr S_FILE_SYSTEM_DESC kDefaultFileSystemDesc{{0x20007, 5, 0, 1, 0, 0}};

// The bytes the file system needs for this description.
[[nodiscard]] std::uint32_t GetFileSystemMemorySize(const S_FILE_SYSTEM_DESC& desc);
// Starts the file system inside memory (size bytes, 16-byte aligned); null when it cannot start
// (the caller then frees the memory).
[[nodiscard]] CFileSystem* StartFileSystem(void* memory, std::uint32_t size, const S_FILE_SYSTEM_DESC& desc);
// Stops a started file system (its threads are ended); its memory is then freed by the caller.
void StopFileSystem(CFileSystem* fileSystem);

}  // namespace vhgl
