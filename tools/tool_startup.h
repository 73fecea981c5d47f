// What the command-line tools over the game's data do first: the engine's system object and the
// game heap in blocks of their own (kept for the whole run).
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <string>

#include "app/game_heap.h"
#include "engine/system/system.h"

namespace tools {

inline constexpr std::size_t kToolSystemBlock = 16 << 20;
// Room for the map stage's heap and terrain arena besides the game's own blocks; its pages are
// committed only as they are touched.
inline constexpr std::size_t kToolHeapRegion = std::size_t{256} << 20;

// The engine's system object and the game heap's region for a tool's run. Reserve is false when
// the memory cannot be had; Release frees them (after the heap is detached).
class ToolMemory {
public:
    [[nodiscard]] bool Reserve() {
        block_ = std::aligned_alloc(64, kToolSystemBlock);
        void* pages = ::mmap(nullptr, kToolHeapRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        region_ = pages != MAP_FAILED ? pages : nullptr;
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0x20007, 10, 0, 1, 0, 0}};
        system_ = block_ != nullptr ? vhgl::CreateSystem(block_, kToolSystemBlock, &params) : nullptr;
        return system_ != nullptr && region_ != nullptr && GetGameHeap().Init(region_, kToolHeapRegion, true);
    }
    void Release() {
        if (system_ != nullptr) system_->Release();
        if (region_ != nullptr) ::munmap(region_, kToolHeapRegion);
        std::free(block_);
        system_ = nullptr;
        region_ = nullptr;
        block_ = nullptr;
    }

private:
    void* block_ = nullptr;
    void* region_ = nullptr;
    vhgl::CDX9System* system_ = nullptr;
};

}  // namespace tools
