// The picture caches over a real archive and the headless graphics device: the test writes the
// archive it needs with the demo-data builder's writers, opens it and creates the caches; the
// loads run on the real "BackRead" worker, and the test polls until they are done. At the end
// every cache is released and the game heap must be as it was.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/background_jobs.h"
#include "app/frame_services.h"
#include "engine/device/graphics_device.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "platform/kernel.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "engine/system/system.h"
#include "tests/support/frame_clock_scope.h"
#include "tests/support/test_env.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/picture_entries.h"
#include "ui/pictures/picture_caches.h"
#include "ui/pictures/portrait_cache.h"

namespace zorel::test {

// The graphics library's system object, the headless device and an archive of the test's own,
// for a scope; the caches are released at its end. The game heap is the test's.
class PictureWorld {
public:
    static constexpr std::size_t kSystemBlock = 16 << 20;

    PictureWorld() {
        platform::gfx::headless::ResetConfig();
        block_ = std::aligned_alloc(64, kSystemBlock);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0x20007, 10, 0, 1, 0, 0}};
        system_ = block_ != nullptr ? vhgl::CreateSystem(block_, kSystemBlock, &params) : nullptr;
        platformSystem_ = platform::gfx::CreateHeadlessSystem();
        if (platformSystem_ != nullptr) {
            vhgl::S_DX9_GD_CREATE_PARAM create;
            create.nativeGfx = platformSystem_;
            device_ = vhgl::CreateGraphicsDevice(&create, nullptr);
        }
        if (device_ != nullptr) (void)device_->ApplyDisplayParams(vhgl::S_DX9_GD_DISPLAY_PARAM{}, true);
        SetDataArchiveFolder(TestPath("game"));
    }
    ~PictureWorld() {
        ReleasePortraitCache();
        ReleaseItemPictureCache();
        ReleaseHelpPictureCache();
        ResetBackgroundJobTable();
        frame_services::ResetFrameServices();
        ShutdownDataArchive();
        GetDataArchive().ClearSlots();
        SetDataArchiveFolder(".");
        if (device_ != nullptr) device_->Release();
        if (platformSystem_ != nullptr) platformSystem_->Release();
        if (system_ != nullptr) system_->Release();
        std::free(block_);
        platform::gfx::headless::ResetConfig();
    }
    PictureWorld(const PictureWorld&) = delete;
    PictureWorld& operator=(const PictureWorld&) = delete;

    [[nodiscard]] bool Ready() const { return device_ != nullptr; }

    // Writes the archive (packed entries stored, loose ones as loose files) and opens it.
    [[nodiscard]] bool Open(const std::map<int, std::string>& entries, const std::map<int, std::string>& loose = {}) {
        databuild::ArchiveWriter writer;
        for (const auto& [entry, bytes] : entries) {
            if (!writer.AddStored(entry, bytes)) return false;
        }
        for (const auto& [entry, bytes] : loose) {
            if (!writer.AddLoose(entry, bytes)) return false;
        }
        return writer.Write(TestPath("game")) && InitDataArchive();
    }
    // The four portrait packs (faces each), the small-portrait pack, the motion table and the
    // entries given; then the portrait cache.
    [[nodiscard]] bool OpenPortraits(int faces = 2, std::map<int, std::string> extra = {},
                                     const std::map<int, std::string>& loose = {}, int motionRows = kFaceMotionRows) {
        for (int g = 0; g < 4; ++g) extra.emplace(6 + g, databuild::PortraitPack(g, faces));
        extra.emplace(kSmallPortraitPackEntry, databuild::SmallPortraitPack(faces));
        extra.emplace(kFaceMotionEntry, databuild::FaceMotionTable(motionRows));
        return Open(extra, loose) && CreatePortraitCache();
    }

private:
    void* block_ = nullptr;
    vhgl::CDX9System* system_ = nullptr;
    platform::gfx::System* platformSystem_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
};

// Polls until the condition holds, however long a loaded machine takes; true then.
inline bool Eventually(const std::function<bool()>& condition) {
    while (!condition()) platform::YieldThread();
    return true;
}
// Polls the job table until the job has run (done, still registered).
inline bool RunsOut(BackgroundJob job) {
    return Eventually([job] {
        PollBackgroundJobs();
        return GetBackgroundJobState(job) == kJobDone;
    });
}
// Draws frame by frame (polling the table and the caches first) until the draw succeeds.
inline bool DrawsWithin(const std::function<bool()>& draw) {
    return Eventually([&] {
        PollBackgroundJobs();
        PollPortraitCache();
        PollItemPictureCache();
        PollHelpPictureCache();
        return draw();
    });
}
inline bool LoadsSmallFace(int face, int slot) {
    CPrimSprt prim;
    return DrawsWithin([&] { return DrawBushouFaceSmall(&prim, face, {0.0f, 0.0f}, {72.0f, 72.0f}, slot, false); });
}

// A game heap of its own and a picture world.
class PictureFixture : public ::testing::Test {
protected:
    // The frames a case plays (a banner waiting for its portrait) take no wall-clock time; the
    // picture loader's work between two frames is done by the next.
    ScopedFrameClock frameClock_;
    // Room for the render manager's effect heaps beside the pictures (tests that play effects).
    static constexpr std::size_t kHeapRegion = 40 << 20;

    void SetUp() override {
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        startFree_ = GetGameHeap().FreeBytes();
        world_ = std::make_unique<PictureWorld>();
        ASSERT_TRUE(world_->Ready());
    }
    void TearDown() override {
        world_.reset();
        EXPECT_EQ(GetGameHeap().FreeBytes(), startFree_) << "a cache kept game-heap memory";
        GetGameHeap().Detach();
        std::free(region_);
    }
    void Open(const std::map<int, std::string>& entries, const std::map<int, std::string>& loose = {}) {
        ASSERT_TRUE(world_->Open(entries, loose));
    }
    void OpenPortraits(int faces = 2, std::map<int, std::string> extra = {},
                       const std::map<int, std::string>& loose = {}, int motionRows = kFaceMotionRows) {
        ASSERT_TRUE(world_->OpenPortraits(faces, std::move(extra), loose, motionRows));
    }

    void* region_ = nullptr;
    std::size_t startFree_ = 0;
    std::unique_ptr<PictureWorld> world_;
};

}  // namespace zorel::test
