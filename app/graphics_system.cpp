/*
 * Builds the graphics system in layers and takes it down in reverse dependency order. The base
 * system lies over memory block 0, its allocator supplies a device pool and a sound pool, and each
 * pool feeds one device. Create makes the single held object and runs Setup, which skips layers
 * that already exist; when Setup fails, ReleaseGraphicsSystem undoes what was built. The shared
 * graphics services are published as soon as a lock exists, again once the device exists, and
 * withdrawn before anything is released.
 */
#include "app/graphics_system.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

#include "app/application.h"
#include "app/color_controller.h"
#include "app/game_heap.h"
#include "app/graphics_services.h"
#include "app/memory_blocks.h"
#include "app/screen_settings.h"
#include "engine/device/g1t_reader.h"
#include "engine/device/texture.h"
#include "platform/audio.h"
#include "platform/gfx/types.h"

vhgl::S_SYSTEM_PARAMS GraphicsSystemParams() {
    vhgl::S_SYSTEM_PARAMS params;
    params.fileSystem = {{0x20007, 10, 0, 1, 0, 0}};
    params.existing = nullptr;
    return params;
}

vhgl::S_DX9_GD_DISPLAY_PARAM PresentationFor(std::uint32_t width, std::uint32_t height) {
    vhgl::S_DX9_GD_DISPLAY_PARAM p;
    p.width = width;
    p.height = height;
    p.backBufferCount = 2;
    p.backBufferFormat = vhgl::kFormatCodeA8R8G8B8;
    p.depthFormat = vhgl::kFormatCodeD24S8;
    p.presentInterval = 0;
    p.kind = 9;
    p.multisample = 0;
    p.depthWidth = width;
    p.depthHeight = height;
    p.reserved = 1;
    p.srgb = 1;
    return p;
}

namespace {

// Empty until Create fills it, so GetGraphicsSystem gives null before then and after
// DestroyGraphicsSystem.
std::unique_ptr<CGraphicsSystem>& Holder() {
    static std::unique_ptr<CGraphicsSystem> system;
    return system;
}

// The presentation of a size, kept within the limits.
vhgl::S_DX9_GD_DISPLAY_PARAM ClampedPresentation(int width, int height) {
    // The clamp works on the signed value before the cast: a width of -1 becomes kPresentMinWidth,
    // where casting first would turn it into a huge number and give the maximum.
    const auto w = static_cast<std::uint32_t>(std::clamp<int>(width, kPresentMinWidth, kPresentMaxWidth));
    const auto h = static_cast<std::uint32_t>(std::clamp<int>(height, kPresentMinHeight, kPresentMaxHeight));
    return PresentationFor(w, h);
}

vhgl::S_DX9_GD_DISPLAY_PARAM ScreenPresentation() {
    return ClampedPresentation(GetScreenWidth(), GetScreenHeight());
}

// The render-texture service: one level through the device, or null without one.
vhgl::CResource* CreateRenderTexture(std::uint32_t width, std::uint32_t height, std::uint32_t formatKind,
                                     std::uint32_t usage) {
    // The system and device are looked up at each call, so the function can be installed before
    // the device exists and starts to work once it does.
    CGraphicsSystem* graphics = GetGraphicsSystem();
    vhgl::CDX9GraphicsDevice* device = graphics != nullptr ? graphics->GetDevice() : nullptr;
    if (device == nullptr) return nullptr;
    return device->CreateTextureWithSurfaces(width, height, 1, formatKind, 0, usage);
}

void InstallServices(const CGraphicsSystem& graphics) {
    graphics_services::GraphicsServices services;
    services.lock = graphics.GetLock();
    services.createRenderTexture = &CreateRenderTexture;
    // On the first of Setup's two installs there is no device yet, and deviceLock keeps its null
    // default.
    if (const vhgl::CDX9GraphicsDevice* device = graphics.GetDevice(); device != nullptr && device->GetDeviceLock() != nullptr) {
        services.deviceLock = &device->GetDeviceLock()->Section();
    }
    graphics_services::InstallGraphicsServices(services);
}

}  // namespace

CGraphicsSystem* GetGraphicsSystem() { return Holder().get(); }

bool CGraphicsSystem::Create() {
    std::unique_ptr<CGraphicsSystem>& holder = Holder();
    if (holder == nullptr) holder = std::make_unique<CGraphicsSystem>();
    // A failed Setup releases its device before Create returns, so a device found here means an
    // earlier set-up went through. The holder itself survives a failure and is reused by the next
    // attempt.
    if (holder->device_ != nullptr) return true;
    if (holder->Setup()) return true;
    ReleaseGraphicsSystem();
    return false;
}

void CGraphicsSystem::FillParams() {
    // The application's main window, what its device probe found and its device-lost resolver;
    // without an application object (a tool or test that starts the graphics alone) no window and
    // no resolver, with hardware vertex processing.
    CApplication* application = GetApplication();
    platform::Window* window = application != nullptr ? application->GetWindow() : nullptr;
    const bool hardware = application == nullptr || application->GetDeviceProbe().hardwareVertexProcessing;
    vhgl::S_DX9_GD_CREATE_PARAM params;
    params.adapter = 0;
    params.focusWindow = window;
    params.deviceType = static_cast<std::uint32_t>(platform::gfx::DeviceType::Hardware);
    params.behaviourFlags = hardware ? kDeviceBehaviourHardware : kDeviceBehaviourSoftware;
    params.nativeGfx = nullptr;
    params.existingDevice = nullptr;
    params.restoreMode = 0;
    params.present = vhgl::S_DX9_GD_PRESENT_VALUES{};
    params.present.refreshRate = 0;
    params.present.deviceWindow = window;
    params.present.windowed = 1;
    params.present.swapEffect = 1;
    params.present.quadCapacity = 256;
    params.present.resolver = application != nullptr ? &application->GetResolver() : nullptr;
    params.present.presentFlags = 0;
    // Kept in the object because device creation takes its address and ResetDevice later updates
    // its windowed flag.
    createParams_ = params;
    // Device 0 with a master limiter and equaliser, two channels and one category.
    soundParams_ = vhgl::SSoundDeviceCreateParam{};
    soundParams_.flags = vhsl::kCoreMasterLimiter | vhsl::kCoreEqualizer;
    soundParams_.channels = 2;
    soundParams_.categories = 1;
}

// Returns false at the first layer that fails and leaves the finished ones standing; Create does
// the clean-up. A missing sound device is the exception and does not fail the set-up.
bool CGraphicsSystem::Setup() {
    FillParams();
    RegisterShaderAccessories();

    if (system_ == nullptr) {
        // The memory blocks must be reserved before this runs; a null block 0 ends the set-up with
        // nothing built.
        void* block = GetMemoryBlocks().blocks[0];
        if (block == nullptr) return false;
        const vhgl::S_SYSTEM_PARAMS params = GraphicsSystemParams();
        system_ = vhgl::CreateSystem(block, kMemoryBlockSizes[0], &params);
        if (system_ == nullptr) return false;
    }

    if (!CreateDevicePool()) return false;
    // From here on there is a graphics lock.
    InstallServices(*this);
    if (!CreateSoundPool()) return false;

    if (device_ == nullptr) {
        device_ = vhgl::CreateGraphicsDevice(&createParams_, devicePool_.allocator);
        if (device_ == nullptr) return false;
    }
    // Now with the device's lock.
    InstallServices(*this);
    // FillParams puts no width or height in the create parameters; the screen's size reaches the
    // device through this reset.
    if (!SetupGraphicsDevice()) return false;

    // Without a sound device the game runs silently, and says so once.
    if (soundDevice_ == nullptr) {
        soundDevice_ = vhgl::CreateSoundDevice(0, &soundParams_, soundPool_.allocator);
        const std::string note = platform::audio::SilentOutputNote();
        if (soundDevice_ == nullptr) {
            std::fprintf(stderr, "zorel: no sound device opens: the game runs silent\n");
        } else if (!note.empty()) {
            std::fprintf(stderr, "zorel: %s\n", note.c_str());
        }
    }
    return true;
}

bool CGraphicsSystem::CreateDevicePool() { return CreatePool(devicePool_, kDevicePoolSize); }
bool CGraphicsSystem::CreateSoundPool() { return CreatePool(soundPool_, kSoundPoolSize); }

// Each step below runs when the one before gave a non-null result, so the single test of allocator
// catches a failure at any point. The pool's fields are written last, which leaves the pool
// untouched by a failed attempt.
bool CGraphicsSystem::CreatePool(GraphicsPool& pool, std::int32_t size) {
    if (pool.Exists()) return true;
    vhgl::IMemoryAllocator* systemAllocator = system_ != nullptr ? system_->GetCurrentAllocator() : nullptr;
    if (systemAllocator == nullptr) return false;

    void* block = systemAllocator->AllocAligned(size, kGraphicsPoolAlignment, kGraphicsPoolTag);
    vhgl::CDX9CriticalSection* section = block != nullptr ? system_->CreateCriticalSection() : nullptr;
    // Two heaps are involved: the allocator object sits in the game heap, while the memory it
    // manages is the block from the system's allocator. Each must go back to where it came from.
    void* memory = section != nullptr ? GameHeapAlloc(16, sizeof(vhgl::CExclusiveSafeMemoryAllocator)) : nullptr;
    vhgl::CExclusiveSafeMemoryAllocator* allocator = nullptr;
    if (memory != nullptr) {
        allocator = ::new (memory) vhgl::CExclusiveSafeMemoryAllocator(section);
        if (!allocator->InitHeap(block, static_cast<std::size_t>(size), 4, 4, 16)) {
            // Placement new built the object, so its destructor is called by hand before its
            // storage is freed.
            allocator->~CExclusiveSafeMemoryAllocator();
            GameHeapFree(memory);
            allocator = nullptr;
        }
    }
    if (allocator == nullptr) {
        if (section != nullptr) section->Release();
        if (block != nullptr) systemAllocator->Free(block);
        return false;
    }
    pool.block = block;
    pool.section = section;
    pool.allocator = allocator;
    return true;
}

// Takes the pool apart from the top: the allocator first, because it uses both the section and the
// block, then the section, then the block. The null tests make an empty pool a no-op.
void CGraphicsSystem::FreePool(GraphicsPool& pool) {
    if (pool.allocator != nullptr) {
        pool.allocator->Reset();
        pool.allocator->~CExclusiveSafeMemoryAllocator();
        GameHeapFree(pool.allocator);
    }
    if (pool.section != nullptr) pool.section->Release();
    // The block returns through the system's allocator, so system_ must still be set when a pool
    // is freed.
    if (pool.block != nullptr && system_ != nullptr) system_->GetCurrentAllocator()->Free(pool.block);
    // Clearing the pointers makes a second call harmless and, for the device pool, makes GetLock
    // return null.
    pool = GraphicsPool{};
}

// The graphics lock is the device pool's own section, so it exists exactly as long as that pool;
// the sound pool has a separate one.
platform::CriticalSection* CGraphicsSystem::GetLock() const {
    return devicePool_.section != nullptr ? &devicePool_.section->Section() : nullptr;
}

bool CGraphicsSystem::ResetDevice(int width, int height, bool windowed) {
    if (device_ == nullptr) return false;
    // A reference, not a copy: the windowed flag set below goes straight into the values the
    // device holds.
    vhgl::S_DX9_GD_PRESENT_VALUES& present = device_->PresentValues();
    const std::uint32_t before = present.windowed;
    present.windowed = windowed ? 1 : 0;
    if (!device_->Reset(ClampedPresentation(width, height), true)) {
        // A refused reset puts the flag back. Going from windowed to full screen, it is set from 1
        // to 0, and on failure returns to 1 while createParams_ was never changed.
        present.windowed = before;
        return false;
    }
    createParams_.present.windowed = present.windowed;
    return true;
}

// Resets the device to the size in the screen settings, clamped to the limits, and leaves the
// windowed flag alone; ResetDevice is the way to change that.
bool SetupGraphicsDevice() {
    CGraphicsSystem* graphics = GetGraphicsSystem();
    if (graphics == nullptr || graphics->device_ == nullptr) return false;
    return graphics->device_->Reset(ScreenPresentation(), true);
}

void ReleaseGraphicsSystem() {
    CGraphicsSystem* graphics = GetGraphicsSystem();
    // Setup makes system_ before the pools and devices, so a null here means there is nothing to
    // release. It also lets DestroyGraphicsSystem follow an earlier release.
    if (graphics == nullptr || graphics->system_ == nullptr) return;
    // Nobody may reach the lock or the device once they start to go.
    graphics_services::ResetGraphicsServices();
    if (graphics->soundDevice_ != nullptr) {
        graphics->soundDevice_->Release();
        graphics->soundDevice_ = nullptr;
    }
    if (graphics->device_ != nullptr) {
        graphics->device_->Release();
        graphics->device_ = nullptr;
    }
    // The pools go after both devices, which were created with these pools' allocators.
    graphics->FreePool(graphics->soundPool_);
    graphics->FreePool(graphics->devicePool_);
    // Last, because FreePool has just used this system's allocator to give back both blocks.
    graphics->system_->Release();
    graphics->system_ = nullptr;
}

void DestroyGraphicsSystem() {
    // Must come before the reset, since it finds the object through the holder.
    ReleaseGraphicsSystem();
    Holder().reset();
}

// A null texture gives false without the pack being looked at; otherwise image n of the pack is
// read into the texture's own entry.
bool CreateTextureFromG1tImage(const void* pack, std::size_t size, vhgl::CDX9Texture* texture, std::uint32_t n) {
    return texture != nullptr && vhgl::FillTextureFromG1tPack(pack, size, n, &texture->entry);
}

vhgl::CDX9Surface* GetTextureSurface(const vhgl::CDX9Texture* texture, std::uint32_t n) {
    return texture == nullptr ? nullptr : texture->GetSurface(n);
}
