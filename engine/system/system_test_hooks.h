// Test seams of the system object: the file-system start hooks can be replaced, so tests can
// drive InitDX9System's file-system steps (success, no memory, a start that fails) without the
// real file system. Not for game code.
#pragma once

#include <cstdint>

#include "engine/io/file_system_start.h"

namespace vhgl::test_hooks {

struct S_FILE_SYSTEM_HOOKS {
    std::uint32_t (*memorySize)(const S_FILE_SYSTEM_DESC& desc) = nullptr;
    CFileSystem* (*start)(void* memory, std::uint32_t size, const S_FILE_SYSTEM_DESC& desc) = nullptr;
    void (*stop)(CFileSystem* fileSystem) = nullptr;
};

// Installs replacements (copied); null puts back the file system's own functions. Only for use
// while no system object exists.
void SetFileSystemHooks(const S_FILE_SYSTEM_HOOKS* hooks);

}  // namespace vhgl::test_hooks
