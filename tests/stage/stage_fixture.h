// What the stage's tests share: the graphics library's system object, a game heap large enough
// for the stage's own heap and its terrain arena (pages untouched until used), a data archive of
// the test's own entries, and a stage as a program start has it. Every test ends with the stage
// released and the game heap as it began.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdlib>
#include <map>
#include <string>

#include "app/call_log.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "engine/system/system.h"
#include "stage/core/stage.h"
#include "stage/scenery/stage_environment.h"
#include "tests/support/bytes.h"
#include "tests/support/test_env.h"
#include "tools/databuild/archive_writer.h"

namespace zorel::test {

// A stage file's header: four characters of magic, four of version.
inline std::string StageHeader(const char* magic, const char* version) { return std::string(magic, 4) + std::string(version, 4); }

// A ground section of w x h cells, every byte 0.
inline std::string GroundSectionBytes(std::uint32_t w, std::uint32_t h) {
    const std::size_t body = std::size_t{w + 1} * (h + 1) * 8 + std::size_t{w} * h * 4 + std::size_t{w} * h / 16;
    return ByteWriter().U32(w).U32(h).Fill(body).Str();
}

class StageFixture : public ::testing::Test {
protected:
    static constexpr std::size_t kSystemBlock = 16 << 20;
    static constexpr std::size_t kHeapRegion = std::size_t{256} << 20;

    void SetUp() override {
        block_ = std::aligned_alloc(64, kSystemBlock);
        ASSERT_NE(block_, nullptr);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0x20007, 10, 0, 1, 0, 0}};
        system_ = vhgl::CreateSystem(block_, kSystemBlock, &params);
        ASSERT_NE(system_, nullptr);
        region_ = ::mmap(nullptr, kHeapRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        ASSERT_NE(region_, MAP_FAILED);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion, true));
        startFree_ = GetGameHeap().FreeBytes();
        folder_ = TestPath("stage_game");
        SetDataArchiveFolder(folder_);
        CStage::ResetForTests();
        ResetStageEnvironment();
    }

    void TearDown() override {
        CStage::ResetForTests();
        ResetStageEnvironment();
        ShutdownDataArchive();
        GetDataArchive().ClearSlots();
        SetDataArchiveFolder(".");
        EXPECT_EQ(GetGameHeap().FreeBytes(), startFree_) << "the stage kept game-heap memory";
        GetGameHeap().Detach();
        ::munmap(region_, kHeapRegion);
        system_->Release();
        std::free(block_);
    }

    // Writes the archive of these entries and opens it.
    void OpenArchive(const std::map<int, std::string>& entries) {
        databuild::ArchiveWriter writer;
        for (const auto& [entry, bytes] : entries) ASSERT_TRUE(writer.AddStored(entry, bytes)) << entry;
        ASSERT_TRUE(writer.Write(folder_));
        ASSERT_TRUE(InitDataArchive());
    }

    void* block_ = nullptr;
    vhgl::CDX9System* system_ = nullptr;
    void* region_ = nullptr;
    std::size_t startFree_ = 0;
    std::string folder_;
};

}  // namespace zorel::test
