// A test base with the graphics library's system object and its file system, the game heap, and
// the data archive read from the test's own folder "game". Tests write the archive they need with
// the demo-data builder's writer, then open it. At the end the archive is shut down and the game
// heap must hold what it held after set-up: a loader that keeps memory fails the test.
//
// For tests that link the application shell.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <string>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "engine/system/system.h"
#include "tests/support/test_env.h"

namespace zorel::test {

class ArchiveFixture : public ::testing::Test {
protected:
    static constexpr std::size_t kSystemBlock = 16 << 20;
    static constexpr std::size_t kHeapRegion = 16 << 20;

    void SetUp() override {
        block_ = std::aligned_alloc(64, kSystemBlock);
        ASSERT_NE(block_, nullptr);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0x20007, 10, 0, 1, 0, 0}};
        system_ = vhgl::CreateSystem(block_, kSystemBlock, &params);
        ASSERT_NE(system_, nullptr);
        if (lazyHeap_) {
            // Fresh pages read as zero and stay uncommitted until the heap touches them.
            region_ = ::mmap(nullptr, heapRegionSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                             -1, 0);
            if (region_ == MAP_FAILED) region_ = nullptr;
        } else {
            region_ = std::aligned_alloc(4096, heapRegionSize_);
        }
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, heapRegionSize_, lazyHeap_));
        startFree_ = GetGameHeap().FreeBytes();
        folder_ = TestPath("game");
        SetDataArchiveFolder(folder_);
    }

    // Runs after the test's own release steps (call it last from an overriding TearDown).
    void TearDown() override {
        ShutdownDataArchive();
        GetDataArchive().ClearSlots();
        SetDataArchiveFolder(".");
        if (GetGameHeap().HasRegion()) {
            EXPECT_EQ(GetGameHeap().FreeBytes(), startFree_) << "something kept game-heap memory";
            GetGameHeap().Detach();
        }
        if (lazyHeap_) {
            if (region_ != nullptr) ::munmap(region_, heapRegionSize_);
        } else {
            std::free(region_);
        }
        if (system_ != nullptr) system_->Release();
        std::free(block_);
    }

    // The folder the archive is read from.
    [[nodiscard]] const std::string& ArchiveFolder() const { return folder_; }

    void* block_ = nullptr;
    vhgl::CDX9System* system_ = nullptr;
    void* region_ = nullptr;
    // The game heap's size; a test base may set another before SetUp.
    std::size_t heapRegionSize_ = kHeapRegion;
    // The game heap's region is mapped from the system, reading as zero, rather than allocated and
    // cleared: a test touches only the pages it uses. A test base may clear it before SetUp for a
    // region allocated from the C heap.
    bool lazyHeap_ = true;
    std::size_t startFree_ = 0;
    std::string folder_;
};

}  // namespace zorel::test
