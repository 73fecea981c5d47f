// What the stage's tests share: the graphics library's system object, a game heap large enough
// for the stage's own heap and its terrain arena (pages untouched until used), a data archive of
// the test's own entries, and a stage as a program start has it. Every test ends with the stage
// released and the game heap as it began.
#pragma once

#include <optional>
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdlib>
#include <map>
#include <string>

#include "app/call_log.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "engine/device/graphics_device.h"
#include "engine/scene/scene.h"
#include "engine/system/system.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "render/display_list_mgr.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "stage/scenery/stage_environment.h"
#include "tests/support/bytes.h"
#include "tests/support/game_heap_lock.h"
#include "tests/support/headless_device.h"
#include "tests/support/test_env.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/g1t_writer.h"
#include "tools/databuild/stage_models.h"
#include "tests/support/effect_rings.h"

namespace zorel::test {

// A stage file's header: four characters of magic, four of version.
inline std::string StageHeader(const char* magic, const char* version) { return std::string(magic, 4) + std::string(version, 4); }

// A ground section of w x h cells, every byte 0.
inline std::string GroundSectionBytes(std::uint32_t w, std::uint32_t h) {
    const std::size_t body = std::size_t{w + 1} * (h + 1) * 8 + std::size_t{w} * h * 4 + std::size_t{w} * h / 16;
    return ByteWriter().U32(w).U32(h).Fill(body).Str();
}

// A texture pack of n 4 x 4 textures of one level.
inline std::string TexturePack(int n) {
    databuild::G1tPack pack;
    for (int i = 0; i < n; ++i) {
        databuild::G1tTexture t;
        t.format = 1;
        t.log2Width = 2;
        t.log2Height = 2;
        t.mipFilter = 0;
        t.image = databuild::G1tPattern(4 * 4 * 4, static_cast<std::uint32_t>(i + 1));
        pack.textures.push_back(t);
    }
    std::string bytes;
    EXPECT_TRUE(databuild::WriteG1t(pack, &bytes));
    return bytes;
}

// Every pack the stage resources load for the land map, each with as many textures as the
// resources take from it (the season grounds two, so that the ground's slot 3 is filled).
inline std::map<int, std::string> StageTextureEntries() {
    std::map<int, std::string> entries;
    const std::pair<int, int> packs[] = {
        {351, 1}, {352, 3}, {353, 2}, {355, 1}, {356, 1}, {357, 2}, {359, 1}, {360, 1}, {361, 2}, {363, 1},
        {364, 1}, {365, 2}, {367, 1}, {368, 1}, {488, 1}, {489, 3}, {490, 3}, {492, 1}, {493, 1}, {494, 3},
        {498, 1}, {499, 1}, {501, 1},
    };
    for (const auto& [entry, textures] : packs) entries[entry] = TexturePack(textures);
    return entries;
}

// A model link pack of n items, each the same small flat-shaded house.
inline std::string ModelLinkPack(std::size_t n) {
    const std::vector<std::string> items(n, databuild::StageModelG1m("house"));
    std::string pack;
    EXPECT_TRUE(databuild::ZpItemPack(items, &pack));
    return pack;
}

// A texture link pack: items of the given texture counts.
inline std::string TextureLinkPack(const std::vector<int>& textures) {
    std::vector<std::string> items;
    for (int n : textures) items.push_back(TexturePack(n));
    std::string pack;
    EXPECT_TRUE(databuild::ZpItemPack(items, &pack));
    return pack;
}

// The model registry's land packs: the object textures, the city models (every id of the pack),
// the city textures (18 sets of 9, six gate sets of 1), the district and building models.
inline std::map<int, std::string> StageModelEntries() {
    std::vector<int> cityTextures(18, 9);
    cityTextures.resize(24, 1);
    return {{506, TexturePack(4)},
            {507, ModelLinkPack(218)},
            {508, TextureLinkPack(cityTextures)},
            {509, ModelLinkPack(28)},
            {510, ModelLinkPack(48)}};
}

// The stage's shader link file with its eighteen entries empty: every kind without a shader.
inline std::string EmptyShaderLinkFile() {
    ByteWriter bytes;
    bytes.U32(18);
    for (int i = 0; i < 18; ++i) bytes.U32(0).U32(0);
    return bytes.Str();
}

// The shader the view set's scene draws with now (none without a scene).
inline vhgl::CShader* ViewSceneShader() {
    const vhgl::CScene* scene = GetViewSet().scene;
    return scene != nullptr ? scene->activeShader : nullptr;
}

class StageFixture : public ::testing::Test {
protected:
    // Room for the demo's stage models beside the stage's own device objects.
    static constexpr std::size_t kSystemBlock = 48 << 20;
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
        // The stage's workers share the heap with the main thread under its lock, as in the game.
        ASSERT_TRUE(heapLock_.Take(system_));
        // The render manager's slots, for the effects the stage plays.
        rings_.emplace();
        ASSERT_TRUE(rings_->Ready());
        // The display lists are there before the stage, as start-up makes them.
        ASSERT_TRUE(CreateDisplayListMgr());
        ASSERT_TRUE(GetDisplayListMgr()->Init());
        startFree_ = GetGameHeap().FreeBytes();
        folder_ = TestPath("stage_game");
        SetDataArchiveFolder(folder_);
        CStage::ResetForTests();
        ResetStageEnvironment();
    }

    void TearDown() override {
        CStage::ResetForTests();
        DropDevice();
        ResetStageEnvironment();
        ShutdownDataArchive();
        GetDataArchive().ClearSlots();
        SetDataArchiveFolder(".");
        EXPECT_EQ(GetGameHeap().FreeBytes(), startFree_) << "the stage kept game-heap memory";
        rings_.reset();
        ReleaseDisplayListMgr();
        GetGameHeap().Detach();
        heapLock_.Drop();
        ::munmap(region_, kHeapRegion);
        system_->Release();
        std::free(block_);
    }

    std::optional<EffectRings> rings_;
    // The stage's preparation into a display-list buffer taken for writing, as the strategy
    // frame's second update makes it.
    static void PrepareFrame() {
        CDisplayListMgr& lists = *GetDisplayListMgr();
        ASSERT_TRUE(lists.BeginWrite());
        GetStage().PrepareDraw();
        lists.StoreViewState(lists.writeIndex);
        lists.EndWrite();
    }
    // The drawing's hold on the newest buffer: taken, and given back.
    static bool BeginFrameRead() { return GetDisplayListMgr()->BeginRead(); }
    static void EndFrameRead() { GetDisplayListMgr()->EndRead(); }

    // Writes the archive of these entries and opens it.
    void OpenArchive(const std::map<int, std::string>& entries) {
        databuild::ArchiveWriter writer;
        for (const auto& [entry, bytes] : entries) ASSERT_TRUE(writer.AddStored(entry, bytes)) << entry;
        ASSERT_TRUE(writer.Write(folder_));
        ASSERT_TRUE(InitDataArchive());
    }

    // A headless graphics device, given back after the stage at the end of the test, with the view
    // set's scene that start-up makes beside it (the stage's draws switch shaders through it).
    void MakeDevice() {
        ASSERT_TRUE(StartHeadlessDevice(&platformSystem_, &device_));
        ASSERT_NE(GetViewScene(), nullptr);
    }
    void DropDevice() {
        // The view set's scene the registry bound its models in goes with the device, as
        // shut-down lets it go.
        if (device_ != nullptr) GetViewSet().Release();
        StopHeadlessDevice(&platformSystem_, &device_);
    }
    // The device objects still held (every one is given back by the end of a test).
    [[nodiscard]] std::int32_t DeviceMemory() const {
        return system_->GetCurrentAllocator()->GetTaggedSize(vhgl::kAllocCategoryDevice);
    }

    void* block_ = nullptr;
    vhgl::CDX9System* system_ = nullptr;
    platform::gfx::System* platformSystem_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
    void* region_ = nullptr;
    GameHeapLock heapLock_;
    std::size_t startFree_ = 0;
    std::string folder_;
};

}  // namespace zorel::test
