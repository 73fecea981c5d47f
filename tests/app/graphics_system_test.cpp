// The graphics-system object over the headless back ends: the order of start-up, the failures
// that end it and those that do not, the screen settings with their fall-back, the release in
// reverse order and the graphics lock around drawing.
#include "app/graphics_system.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/game_heap.h"
#include "app/graphics_services.h"
#include "app/memory_blocks.h"
#include "app/render_targets.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "engine/device/texture.h"
#include "engine/io/file_system_start.h"
#include "engine/system/system_test_hooks.h"
#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "platform/sync.h"
#include "render/shadow_scene.h"
#include "tests/app/frame_test_support.h"

namespace zorel::test {
namespace {

namespace hl = platform::gfx::headless;
using Strings = std::vector<std::string>;

bool Inside(const void* p, const void* block, std::size_t size) {
    const auto* b = static_cast<const std::uint8_t*>(block);
    const auto* q = static_cast<const std::uint8_t*>(p);
    return q >= b && q < b + size;
}

// ---------------------------------------------------------------------------------------------
// What the fixture watches: the file system's description, and a sound device that notes what
// stood when it was made and when it went.

struct Watch {
    Strings events;
    std::int32_t openFiles = -1;
    std::int32_t firstWord = -1;
    int soundMade = 0;
    bool presentedBeforeSound = false;
    bool opens = true;
};
Watch g_watch;

std::uint32_t WatchedMemorySize(const vhgl::S_FILE_SYSTEM_DESC& desc) {
    g_watch.firstWord = desc.words[0];
    g_watch.openFiles = desc.words[1];
    return vhgl::GetFileSystemMemorySize(desc);
}
vhgl::CFileSystem* WatchedStart(void* memory, std::uint32_t size, const vhgl::S_FILE_SYSTEM_DESC& desc) {
    g_watch.events.push_back("file system");
    return vhgl::StartFileSystem(memory, size, desc);
}
void WatchedStop(vhgl::CFileSystem* fileSystem) {
    g_watch.events.push_back("file system stopped");
    vhgl::StopFileSystem(fileSystem);
}

// The sound library's engine: the headless mixer, noting when the sound device asked for it.
platform::audio::Result MakeWatchedEngine(platform::audio::Engine** engine) {
    ++g_watch.soundMade;
    g_watch.events.push_back("sound device");
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    g_watch.presentedBeforeSound = device != nullptr && device->GetPlatformDevice() != nullptr;
    platform::audio::HeadlessAudioOptions options;
    options.deviceOpens = g_watch.opens;
    platform::audio::HeadlessEngine* headless = nullptr;
    const platform::audio::Result r = platform::audio::CreateHeadlessEngine(&headless, options);
    *engine = headless;
    return r;
}

// The memory blocks and the game heap as at start, headless defaults, no graphics system; each
// test ends with everything released and the game heap as it began.
class GraphicsSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::StartUp());
        hl::ResetConfig();
        hl::SetCallLogForNewDevices(true);  // some tests read the device's calls
        ResetFrameState();
        vhsl::CVhslDeviceCore::SetEngineFactory(&MakeWatchedEngine);
        ResetScreenSettings();
        g_watch = Watch{};
        const vhgl::test_hooks::S_FILE_SYSTEM_HOOKS hooks{&WatchedMemorySize, &WatchedStart, &WatchedStop};
        vhgl::test_hooks::SetFileSystemHooks(&hooks);
        ASSERT_TRUE(ReserveMemoryBlocks());
        heapFree_ = GetGameHeap().FreeBytes();
    }

    void TearDown() override {
        DestroyGraphicsSystem();
        DestroyApplication();
        EXPECT_EQ(GetGraphicsSystem(), nullptr);
        EXPECT_EQ(vhgl::GetGraphicsDevice(), nullptr);
        EXPECT_EQ(vhgl::GetSystem(), nullptr);
        EXPECT_EQ(graphics_services::GetGraphicsServices().lock, nullptr);
        if (GetGameHeap().HasRegion()) {
            EXPECT_EQ(GetGameHeap().FreeBytes(), heapFree_) << "something stayed in the game heap";
        }
        FreeMemoryBlocks();
        vhgl::test_hooks::SetFileSystemHooks(nullptr);
        ResetFrameState();
        vhsl::CVhslDeviceCore::SetEngineFactory(nullptr);
        ResetScreenSettings();
        hl::ResetConfig();
        platform::ShutDown();
    }

    static CGraphicsSystem& Graphics() { return *GetGraphicsSystem(); }
    static platform::gfx::Device* PlatformDevice() { return Graphics().GetDevice()->GetPlatformDevice(); }

    std::size_t heapFree_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Start-up

TEST_F(GraphicsSystemTest, BuildsSystemPoolsAndDevicesInOrder) {
    ASSERT_TRUE(CreateApplication());
    CApplication& application = *GetApplication();
    ASSERT_NE(application.GetWindow(), nullptr);
    ASSERT_TRUE(CGraphicsSystem::Create());
    CGraphicsSystem& graphics = Graphics();
    void* block0 = GetMemoryBlocks().blocks[0];

    // The system object in block 0, with its file system of 10 open files.
    ASSERT_NE(graphics.GetSystemObject(), nullptr);
    EXPECT_EQ(graphics.GetSystemObject(), vhgl::GetSystem());
    EXPECT_TRUE(Inside(graphics.GetSystemObject(), block0, kMemoryBlockSizes[0]));
    EXPECT_EQ(g_watch.firstWord, 0x20007);
    EXPECT_EQ(g_watch.openFiles, 10);
    ASSERT_NE(graphics.GetSystemObject()->GetFileSystem(), nullptr);

    // Both pools from the system allocator, their allocators' objects in the game heap.
    const GraphicsPool& devicePool = graphics.DevicePool();
    const GraphicsPool& soundPool = graphics.SoundPool();
    for (const GraphicsPool* pool : {&devicePool, &soundPool}) {
        ASSERT_TRUE(pool->Exists());
        EXPECT_TRUE(Inside(pool->block, block0, kMemoryBlockSizes[0]));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pool->block) % 16, 0u);
        EXPECT_NE(GetGameHeap().FindBlock(pool->allocator), CWorkArena::kNoBlock);
        EXPECT_EQ(pool->allocator->GetCriticalSection(), pool->section);
    }
    EXPECT_NE(devicePool.section, soundPool.section);
    EXPECT_GE(graphics.GetSystemObject()->GetCurrentAllocator()->GetTaggedSize(44), kDevicePoolSize + kSoundPoolSize);
    EXPECT_LE(devicePool.allocator->GetHeapSize(), kDevicePoolSize);
    EXPECT_GT(devicePool.allocator->GetHeapSize(), kDevicePoolSize - 4096);
    EXPECT_LE(soundPool.allocator->GetHeapSize(), kSoundPoolSize);
    EXPECT_GT(soundPool.allocator->GetHeapSize(), kSoundPoolSize - 4096);

    // The device lives in the device pool and was made with the application's parameters.
    vhgl::CDX9GraphicsDevice* device = graphics.GetDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device, vhgl::GetGraphicsDevice());
    EXPECT_EQ(device->GetAllocator(), devicePool.allocator);
    EXPECT_TRUE(Inside(device, devicePool.block, kDevicePoolSize));
    const vhgl::S_DX9_GD_CREATE_PARAM& params = graphics.CreationParams();
    EXPECT_EQ(params.adapter, 0);
    EXPECT_EQ(params.deviceType, 1u);
    EXPECT_EQ(params.behaviourFlags, 68u);
    EXPECT_EQ(params.present.windowed, 1u);
    EXPECT_EQ(params.present.swapEffect, 1u);
    EXPECT_EQ(params.present.quadCapacity, 256u);
    EXPECT_EQ(params.focusWindow, application.GetWindow());
    EXPECT_EQ(params.present.deviceWindow, application.GetWindow());
    EXPECT_EQ(params.present.resolver, &application.GetResolver());
    EXPECT_EQ(params.nativeGfx, nullptr);

    // Its presentation: the screen in effect, two back buffers, told to the resolver.
    const vhgl::S_DX9_GD_DISPLAY_PARAM& display = device->DisplayParams();
    EXPECT_EQ(display.width, 1280u);
    EXPECT_EQ(display.height, 720u);
    EXPECT_EQ(display.backBufferCount, 2u);
    EXPECT_EQ(display.srgb, 1u);
    EXPECT_EQ(device->GetBackBufferCount(), 2u);
    EXPECT_TRUE(application.GetResolver().IsResetDone());

    // The sound device last, over the sound pool.
    EXPECT_EQ(g_watch.soundMade, 1);
    EXPECT_TRUE(g_watch.presentedBeforeSound);
    ASSERT_NE(graphics.GetSoundDevice(), nullptr);
    EXPECT_EQ(graphics.GetSoundDevice()->Allocator(), soundPool.allocator);
    EXPECT_EQ(graphics.SoundParams().flags, 0x180000u);
    EXPECT_EQ(graphics.GetSoundDevice()->Core()->OutputChannels(), 2u);
    EXPECT_EQ(graphics.GetSoundDevice()->Core()->CategoryCount(), 1u);
    EXPECT_EQ(vhgl::GetSoundDevice(0), graphics.GetSoundDevice());
    EXPECT_TRUE(Inside(graphics.GetSoundDevice(), soundPool.block, kSoundPoolSize));
    EXPECT_EQ(g_watch.events, (Strings{"file system", "sound device"}));

    // A second start builds nothing more.
    const std::int32_t systemRefs = graphics.GetSystemObject()->GetRefCount();
    ASSERT_TRUE(CGraphicsSystem::Create());
    EXPECT_EQ(GetGraphicsSystem(), &graphics);
    EXPECT_EQ(graphics.GetSystemObject()->GetRefCount(), systemRefs);
    EXPECT_EQ(g_watch.soundMade, 1);
}

// The device is made with the vertex processing the application's device probe found (the
// probe falls back to software when hardware vertex processing cannot be had); a graphics system
// started without an application takes hardware vertex processing.
TEST_F(GraphicsSystemTest, BehaviourFollowsTheVertexProcessingCheck) {
    const struct {
        const char* what;
        bool application;
        bool noHardware;
        std::uint32_t behaviour;
    } cases[] = {{"hardware", true, false, 68}, {"software", true, true, 36}, {"no application", false, false, 68}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hl::SetFailure(hl::Failure::HardwareVertexProcessing, c.noHardware);
        if (c.application) {
            ASSERT_TRUE(CreateApplication());
            EXPECT_EQ(GetApplication()->GetDeviceProbe().hardwareVertexProcessing, !c.noHardware);
        }
        ASSERT_TRUE(CGraphicsSystem::Create());
        EXPECT_EQ(Graphics().CreationParams().behaviourFlags, c.behaviour);
        EXPECT_EQ(Graphics().GetDevice()->CreationParams().behaviourFlags, c.behaviour);
        EXPECT_NE(PlatformDevice(), nullptr);
        DestroyGraphicsSystem();
        DestroyApplication();
        hl::SetFailure(hl::Failure::HardwareVertexProcessing, false);
    }
}

// A screen-mode change resets the device and then clears each of the nine render textures
// once, so that no texture shows what it held before the reset.
TEST_F(GraphicsSystemTest, AScreenModeChangeClearsEveryRenderTextureOnce) {
    ASSERT_TRUE(CreateApplication());
    ASSERT_TRUE(CGraphicsSystem::Create());
    ASSERT_TRUE(InitRenderTargetSet());
    hl::ClearCalls(PlatformDevice());
    ASSERT_TRUE(GetApplication()->ResetDevice());
    bool reset = false;
    std::size_t clears = 0;
    for (const hl::CallRecord& call : hl::Calls(PlatformDevice())) {
        if (call.kind == hl::CallKind::Reset) reset = true;
        if (!reset || call.kind != hl::CallKind::Clear) continue;
        ++clears;
        EXPECT_EQ(call.args[2], 0u) << "transparent black";
    }
    EXPECT_TRUE(reset);
    EXPECT_EQ(clears, static_cast<std::size_t>(kRenderTargetEntryCount));
    DestroyRenderTargetSet();
}

TEST_F(GraphicsSystemTest, GraphicsServicesUseTheDevicePoolLockAndTheDevice) {
    ASSERT_TRUE(CGraphicsSystem::Create());
    const graphics_services::GraphicsServices& services = graphics_services::GetGraphicsServices();
    ASSERT_NE(services.lock, nullptr);
    EXPECT_EQ(services.lock, Graphics().GetLock());
    EXPECT_EQ(services.lock, &Graphics().DevicePool().section->Section());
    ASSERT_NE(services.createRenderTexture, nullptr);

    // The render-target set makes its textures through them: one level, in the device pool.
    RenderTargetEntry entry;
    ASSERT_TRUE(CreateRenderTarget(entry, 320, 240, vhgl::kFormatCodeA8R8G8B8, 1));
    auto* texture = static_cast<vhgl::CDX9Texture*>(entry.textures[0]);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->entry.width, 320u);
    EXPECT_EQ(texture->entry.height, 240u);
    EXPECT_EQ(texture->entry.LevelCount(), 1u);
    EXPECT_EQ(texture->entry.FormatCode(), vhgl::kFormatCodeA8R8G8B8);
    EXPECT_EQ(texture->SurfaceCount(), 1u);
    EXPECT_TRUE(Inside(texture, Graphics().DevicePool().block, kDevicePoolSize));
    // A format the device cannot make gives no texture.
    RenderTargetEntry bad;
    EXPECT_FALSE(CreateRenderTarget(bad, 320, 240, 200, 0));
    EXPECT_EQ(bad.textures[0], nullptr);
    texture->Release();
}

TEST_F(GraphicsSystemTest, FailingStepsEndStartUpAndReleaseWhatWasBuilt) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool reachesDevicePool;
    };
    void* savedBlock0 = nullptr;
    const Case cases[] = {
        {"memory block 0 missing",
         [&] {
             savedBlock0 = GetMemoryBlocks().blocks[0];
             GetMemoryBlocks().blocks[0] = nullptr;
         },
         false},
        {"no game heap for the pool allocators", [] { GetGameHeap().Detach(); }, false},
        {"no graphics system on the machine", [] { hl::SetFailure(hl::Failure::CreateSystem, true); }, true},
        {"the device cannot be made", [] { hl::SetFailure(hl::Failure::CreateDevice, true); }, true},
        {"hardware vertex processing refused",
         [] { hl::SetFailure(hl::Failure::HardwareVertexProcessing, true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ReserveMemoryBlocks());
        g_watch = Watch{};
        c.arrange();

        EXPECT_FALSE(CGraphicsSystem::Create());
        EXPECT_EQ(g_watch.soundMade, 0);
        ASSERT_NE(GetGraphicsSystem(), nullptr);
        EXPECT_EQ(Graphics().GetSystemObject(), nullptr);
        EXPECT_EQ(Graphics().GetDevice(), nullptr);
        EXPECT_FALSE(Graphics().DevicePool().Exists());
        EXPECT_FALSE(Graphics().SoundPool().Exists());
        EXPECT_EQ(vhgl::GetGraphicsDevice(), nullptr);
        EXPECT_EQ(vhgl::GetSystem(), nullptr);
        EXPECT_EQ(graphics_services::GetGraphicsServices().lock, nullptr);
        if (c.reachesDevicePool) {
            EXPECT_EQ(g_watch.events, (Strings{"file system", "file system stopped"}));
            EXPECT_EQ(GetGameHeap().FreeBytes(), heapFree_);
        }
        // The release that start-up's end runs finds nothing left to do.
        ReleaseGraphicsSystem();
        DestroyGraphicsSystem();

        if (savedBlock0 != nullptr) GetMemoryBlocks().blocks[0] = std::exchange(savedBlock0, nullptr);
        hl::ResetConfig();
        FreeMemoryBlocks();
    }
    ASSERT_TRUE(ReserveMemoryBlocks());
}

TEST_F(GraphicsSystemTest, MissingSoundDeviceDoesNotStopStartUp) {
    // The sound library finds no device.
    g_watch.opens = false;
    ASSERT_TRUE(CGraphicsSystem::Create());
    EXPECT_EQ(Graphics().GetSoundDevice(), nullptr);
    EXPECT_EQ(vhgl::GetSoundDevice(0), nullptr);
    EXPECT_NE(Graphics().GetDevice(), nullptr);
    EXPECT_TRUE(Graphics().SoundPool().Exists());
    EXPECT_NE(graphics_services::GetGraphicsServices().lock, nullptr);
    DestroyGraphicsSystem();
    EXPECT_EQ(g_watch.soundMade, 1);
}

// ---------------------------------------------------------------------------------------------
// Screen settings

// The fall-back to a 1280 x 720 window when the settings cannot be applied is the application's
// (ApplyScreenSettings); here the device's side of each reset.
TEST_F(GraphicsSystemTest, ResetDeviceKeepsTheWindowFlagOfTheLastGoodReset) {
    struct Case {
        const char* name;
        int width;
        int height;
        bool windowed;
        bool failResets;
        // What the device was reset with: width, height, windowed, succeeded.
        std::array<std::uint32_t, 4> reset;
    };
    const Case cases[] = {
        {"an existing full-screen mode", 1600, 900, false, false, {1600, 900, 0, 1}},
        {"a window", 1920, 1080, true, false, {1920, 1080, 1, 1}},
        {"a full-screen mode the adapter lacks", 1920, 1200, false, false, {1920, 1200, 0, 0}},
        {"a device that cannot be reset", 1600, 900, false, true, {1600, 900, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(CGraphicsSystem::Create());
        hl::ClearCalls(PlatformDevice());
        hl::SetFailure(hl::Failure::Reset, c.failResets);

        const bool succeeds = c.reset[3] == 1;
        EXPECT_EQ(Graphics().ResetDevice(c.width, c.height, c.windowed), succeeds);
        std::vector<std::array<std::uint32_t, 4>> resets;
        for (const hl::CallRecord& call : hl::Calls(PlatformDevice())) {
            if (call.kind != hl::CallKind::Reset) continue;
            resets.push_back({call.args[0], call.args[1], call.args[3], platform::gfx::Succeeded(call.result) ? 1u : 0u});
        }
        EXPECT_EQ(resets, (std::vector<std::array<std::uint32_t, 4>>{c.reset}));
        if (succeeds) {
            EXPECT_EQ(Graphics().GetDevice()->DisplayParams().width, static_cast<std::uint32_t>(c.width));
            EXPECT_EQ(Graphics().GetDevice()->DisplayParams().height, static_cast<std::uint32_t>(c.height));
            EXPECT_EQ(Graphics().CreationParams().present.windowed, c.windowed ? 1u : 0u);
        } else {
            EXPECT_EQ(Graphics().CreationParams().present.windowed, 1u) << "kept from before";
        }
        DestroyGraphicsSystem();
        hl::ResetConfig();
        hl::SetCallLogForNewDevices(true);
    }
}

TEST_F(GraphicsSystemTest, PresentationFollowsTheScreenSizeInEffect) {
    GetScreenSettings().width = 1600;
    GetScreenSettings().height = 900;
    ASSERT_TRUE(CGraphicsSystem::Create());
    EXPECT_EQ(Graphics().GetDevice()->DisplayParams().width, 1600u);
    EXPECT_EQ(Graphics().GetDevice()->DisplayParams().height, 900u);
    // A reset asked with a size outside the limits is kept within them.
    ASSERT_TRUE(Graphics().ResetDevice(4000, 100, true));
    EXPECT_EQ(Graphics().GetDevice()->DisplayParams().width, 1920u);
    EXPECT_EQ(Graphics().GetDevice()->DisplayParams().height, 720u);
    DestroyGraphicsSystem();
    EXPECT_FALSE(SetupGraphicsDevice()) << "no device";
}

// ---------------------------------------------------------------------------------------------
// Release

TEST_F(GraphicsSystemTest, ReleasesInReverseOrderOnce) {
    ASSERT_TRUE(CGraphicsSystem::Create());
    ASSERT_NE(vhgl::GetSoundDevice(0), nullptr);
    g_watch.events.clear();

    ReleaseGraphicsSystem();
    // The sound device went, and its slot with it; the system object (and its file system) last.
    EXPECT_EQ(vhgl::GetSoundDevice(0), nullptr);
    EXPECT_EQ(g_watch.events, (Strings{"file system stopped"}));
    EXPECT_EQ(vhgl::GetGraphicsDevice(), nullptr);
    EXPECT_EQ(vhgl::GetSystem(), nullptr);
    ASSERT_NE(GetGraphicsSystem(), nullptr);
    EXPECT_EQ(Graphics().GetSystemObject(), nullptr);
    EXPECT_FALSE(Graphics().DevicePool().Exists());
    EXPECT_FALSE(Graphics().SoundPool().Exists());
    EXPECT_EQ(GetGameHeap().FreeBytes(), heapFree_) << "the allocator objects went back";

    // A second release does nothing.
    ReleaseGraphicsSystem();
    EXPECT_EQ(g_watch.events.size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// The graphics lock

// A frame that, while it draws, asks another thread whether it can take the graphics lock.
class LockProbeFrame final : public LoggingFrame {
public:
    LockProbeFrame() : LoggingFrame("probe") {}
    void Draw() override {
        LoggingFrame::Draw();
        ++draws;
        inScene = vhgl::GetGraphicsDevice() != nullptr && vhgl::GetGraphicsDevice()->IsInScene();
        lockFreeWhileDrawing = OtherThreadCanLock();
    }
    static bool OtherThreadCanLock() {
        platform::CriticalSection* lock = graphics_services::GetGraphicsServices().lock;
        bool taken = false;
        std::thread other([&] {
            taken = lock->TryEnter();
            if (taken) lock->Leave();
        });
        other.join();
        return taken;
    }
    int draws = 0;
    bool inScene = false;
    bool lockFreeWhileDrawing = true;
};

TEST_F(GraphicsSystemTest, DrawingRunsUnderTheGraphicsLock) {
    ASSERT_TRUE(CGraphicsSystem::Create());
    LockProbeFrame frame;
    ASSERT_EQ(PushFrame(&frame), 0);
    EXPECT_TRUE(LockProbeFrame::OtherThreadCanLock()) << "free outside drawing";
    hl::ClearCalls(PlatformDevice());

    EXPECT_EQ(RunFrame(), 0);
    EXPECT_EQ(frame.draws, 1);
    EXPECT_TRUE(frame.inScene);
    EXPECT_FALSE(frame.lockFreeWhileDrawing);
    EXPECT_TRUE(LockProbeFrame::OtherThreadCanLock()) << "left after the scene";
    EXPECT_EQ(hl::CallCount(PlatformDevice(), hl::CallKind::BeginScene), 1u);
    EXPECT_EQ(hl::CallCount(PlatformDevice(), hl::CallKind::EndScene), 1u);
    EXPECT_EQ(hl::CallCount(PlatformDevice(), hl::CallKind::Present), 1u);
    PopFrame(&frame);
}

// The strategy set-up makes the shadow targets on its loader thread, under the device's lock,
// while the main thread draws and makes render targets under the graphics lock: both must take
// the two locks in the same order, the device's first (the thread-checking build reports any
// other order as a potential deadlock, and an unlucky run of this one would hang).
TEST_F(GraphicsSystemTest, ShadowTargetsMadeOnAWorkerTakeTheLocksInTheGraphicsLocksOrder) {
    ASSERT_TRUE(CGraphicsSystem::Create());
    ASSERT_TRUE(CreateShadowScene());
    // The main thread draws frames and makes render targets, each under the graphics lock.
    LockProbeFrame frame;
    ASSERT_EQ(PushFrame(&frame), 0);
    constexpr int kRounds = 40;
    std::atomic<int> ready{0};
    const auto lineUp = [&ready] {
        ready.fetch_add(1);
        while (ready.load() < 2) std::this_thread::yield();
    };
    int made = 0;
    std::thread worker([&] {
        lineUp();
        for (int round = 0; round < kRounds; ++round) {
            if (CreateShadowTargets() && GetShadowTexture() != nullptr) ++made;
            GetShadowScene()->ReleaseTargets();
        }
    });
    lineUp();
    RenderTargetEntry entry;
    int targets = 0;
    for (int round = 0; round < kRounds; ++round) {
        EXPECT_EQ(RunFrame(), 0);
        LockGraphicsSystem();
        if (CreateRenderTarget(entry, 64, 64, vhgl::kFormatCodeA8R8G8B8, 1)) ++targets;
        UnlockGraphicsSystem();
    }
    worker.join();
    PopFrame(&frame);
    EXPECT_EQ(made, kRounds);
    EXPECT_EQ(targets, kRounds);
    EXPECT_EQ(frame.draws, kRounds);
    if (entry.textures[0] != nullptr) entry.textures[0]->Release();
    DestroyShadowScene();
}

// ---------------------------------------------------------------------------------------------
// The device's cursor

TEST_F(GraphicsSystemTest, TheCursorImageBecomesTheDevicesCursor) {
    ASSERT_TRUE(CGraphicsSystem::Create());
    // The game's arrow cursor: its tip is the hot spot, the masked pixels are see-through.
    ASSERT_EQ(SetDeviceCursorFromIcon(0), platform::gfx::Result::Ok);
    const hl::CursorState cursor = hl::GetCursor(PlatformDevice());
    ASSERT_TRUE(cursor.set);
    EXPECT_EQ(cursor.width, 32u);
    EXPECT_EQ(cursor.height, 32u);
    EXPECT_EQ(cursor.hotX, 0u);
    EXPECT_EQ(cursor.hotY, 0u);
    ASSERT_EQ(cursor.pixels.size(), 32u * 32u);
    EXPECT_EQ(cursor.pixels[0], 0xFF000000u) << "the black edge at the tip";
    EXPECT_EQ(cursor.pixels[5 * 32 + 2], 0xFFFFFFFFu) << "white inside";
    EXPECT_EQ(cursor.pixels[31 * 32 + 31], 0u) << "transparent outside the arrow";

    // No image for the kind, or a device that refuses the cursor: the window's cursor stays.
    EXPECT_EQ(SetDeviceCursorFromIcon(9), platform::gfx::Result::Failed);
    hl::SetFailure(hl::Failure::Cursor, true);
    EXPECT_NE(SetDeviceCursorFromIcon(1), platform::gfx::Result::Ok);
    hl::ResetConfig();
}

}  // namespace
}  // namespace zorel::test
