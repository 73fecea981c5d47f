// What the benchmarks of the application shell share: the graphics library's system object with
// its file system, the game heap with its lock (the stage's workers use the heap beside the main
// thread), and a temporary folder of their own for the data archive,
// all given back when the world goes.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "engine/system/system.h"
#include "tests/support/demo_folder.h"
#include "tests/support/game_heap_lock.h"
#include "tools/databuild/archive_writer.h"

namespace bench {

class ArchiveWorld {
public:
    ArchiveWorld() = default;
    ArchiveWorld(const ArchiveWorld&) = delete;
    ArchiveWorld& operator=(const ArchiveWorld&) = delete;
    ~ArchiveWorld() {
        ShutdownDataArchive();
        SetDataArchiveFolder(".");
        GetGameHeap().Detach();
        heapLock_.Drop();
        if (system_ != nullptr) system_->Release();
        std::free(region_);
        std::free(block_);
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }

    // The system object, a game heap of heapRegion bytes and the empty folder.
    [[nodiscard]] bool Build(std::size_t heapRegion) {
        constexpr std::size_t kSystemBlock = 16u << 20;
        block_ = std::aligned_alloc(64, kSystemBlock);
        region_ = std::aligned_alloc(4096, heapRegion);
        if (block_ == nullptr || region_ == nullptr) return false;
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0x20007, 10, 0, 1, 0, 0}};
        system_ = vhgl::CreateSystem(block_, kSystemBlock, &params);
        if (system_ == nullptr || !GetGameHeap().Init(region_, heapRegion) || !heapLock_.Take(system_)) return false;
        std::string pattern = (std::filesystem::temp_directory_path() / "zorel-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return false;
        folder_ = pattern;
        return true;
    }

    // Where the archive is to be written before it is opened.
    [[nodiscard]] const std::string& Folder() const { return folder_; }

    [[nodiscard]] bool OpenArchive() {
        SetDataArchiveFolder(folder_);
        return InitDataArchive();
    }

    // Build, then the demo data's archive written into the folder and opened; false, with the
    // builder's reason when it has one, when a step fails.
    [[nodiscard]] bool BuildWithDemoArchive(std::size_t heapRegion, std::string* error) {
        return Build(heapRegion) && databuild::BuildDemoArchive(zorel::test::DemoFolder(), folder_, error) && OpenArchive();
    }

private:
    void* block_ = nullptr;
    vhgl::CDX9System* system_ = nullptr;
    void* region_ = nullptr;
    zorel::test::GameHeapLock heapLock_;
    std::string folder_;
};

}  // namespace bench
