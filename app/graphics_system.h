// The graphics-system object: the program's side of the graphics and sound libraries. It creates
// the graphics library's system object inside memory block 0, gives the graphics device and the
// sound device a memory pool each, creates both devices with the application's window and
// settings, and releases all of it at the end.
//
// The device pool's critical section is the program's graphics lock: the frame step draws under
// it, and worker threads take it when they create or release device resources. It is installed
// as the graphics services' lock (graphics_services.h) from the moment the device pool stands,
// together with the render-texture creation through the device.
//
// Start-up order: system object, device pool, sound pool, graphics device, its presentation,
// sound device. Release runs the other way round. Main thread only, apart from the lock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/device/graphics_device.h"
#include "engine/system/allocator.h"
#include "engine/system/system.h"
#include "sound/engine/sound_device.h"

namespace platform {
class CriticalSection;
}

// ---------------------------------------------------------------------------------------------
// Constants

inline constexpr std::int32_t kDevicePoolSize = 0x500000;   // 5 MiB
inline constexpr std::int32_t kSoundPoolSize = 0x6E00000;   // 110 MiB
inline constexpr std::int32_t kGraphicsPoolAlignment = 16;
// The allocation category of the program's loads and pools.
inline constexpr vhgl::S_ALLOC_TAG kGraphicsPoolTag{44, 0};

// Behaviour flags of the device: vertex processing by hardware or software, multithreaded.
inline constexpr std::uint32_t kDeviceBehaviourHardware = 68;
inline constexpr std::uint32_t kDeviceBehaviourSoftware = 36;

// The presentation is sized to the screen in effect, kept within these.
inline constexpr std::uint32_t kPresentMinWidth = 1024;
inline constexpr std::uint32_t kPresentMaxWidth = 1920;
inline constexpr std::uint32_t kPresentMinHeight = 720;
inline constexpr std::uint32_t kPresentMaxHeight = 1200;

// The system object's parameters: the file-system words 0x20007, 10 (open files), 0, 1, 0, 0 and
// no system to share.
[[nodiscard]] vhgl::S_SYSTEM_PARAMS GraphicsSystemParams();

// The presentation record for a back buffer of width x height: two back buffers of A8R8G8B8,
// depth D24S8 of the same size, immediate presentation, no multisampling, sRGB.
[[nodiscard]] vhgl::S_DX9_GD_DISPLAY_PARAM PresentationFor(std::uint32_t width, std::uint32_t height);

// ---------------------------------------------------------------------------------------------
// The graphics-system object

// One pool: a block from the system allocator, its critical section (one reference held here) and
// the exclusive allocator over the whole block (its object in the game heap).
struct GraphicsPool {
    void* block = nullptr;
    vhgl::CDX9CriticalSection* section = nullptr;
    vhgl::CExclusiveSafeMemoryAllocator* allocator = nullptr;
    [[nodiscard]] bool Exists() const { return allocator != nullptr; }
};

class CGraphicsSystem {
public:
    CGraphicsSystem() = default;
    ~CGraphicsSystem() = default;
    CGraphicsSystem(const CGraphicsSystem&) = delete;
    CGraphicsSystem& operator=(const CGraphicsSystem&) = delete;

    // Builds the one object on first use and runs Setup. When Setup fails, what it built is
    // released again before the false result. A graphics system that already stands gives true
    // without building anything.
    [[nodiscard]] static bool Create();

    // The start-up steps: parameters from the application, the system object in memory block 0,
    // the device and sound pools, the graphics device, its presentation, the sound device (a
    // missing one is not an error). False at the first failing step, with the steps before it
    // left standing.
    [[nodiscard]] bool Setup();
    // A pool each; false when the system object is missing or a step fails (nothing of the pool
    // is kept then). True, with nothing changed, when the pool stands.
    [[nodiscard]] bool CreateDevicePool();
    [[nodiscard]] bool CreateSoundPool();

    // Resets the device with a back buffer of width x height (kept within 1024-1920 x 720-1200),
    // in a window or full screen, the rest of the creation parameters unchanged. On success the
    // window flag becomes part of the creation parameters; false without a device or when the
    // reset fails (the device keeps its old window flag then).
    [[nodiscard]] bool ResetDevice(int width, int height, bool windowed);
    [[nodiscard]] vhgl::CDX9System* GetSystemObject() const { return system_; }
    [[nodiscard]] vhgl::CDX9GraphicsDevice* GetDevice() const { return device_; }
    // Null when the machine has no sound device.
    [[nodiscard]] vhgl::CSoundDevice* GetSoundDevice() const { return soundDevice_; }
    [[nodiscard]] const GraphicsPool& DevicePool() const { return devicePool_; }
    [[nodiscard]] const GraphicsPool& SoundPool() const { return soundPool_; }
    // The graphics lock; null before the device pool stands.
    [[nodiscard]] platform::CriticalSection* GetLock() const;

    // The device's creation parameters, replaced by every device reset.
    [[nodiscard]] const vhgl::S_DX9_GD_CREATE_PARAM& CreationParams() const { return createParams_; }
    void SetCreationParams(const vhgl::S_DX9_GD_CREATE_PARAM& params) { createParams_ = params; }
    [[nodiscard]] const vhgl::SSoundDeviceCreateParam& SoundParams() const { return soundParams_; }

private:
    friend bool SetupGraphicsDevice();
    friend void ReleaseGraphicsSystem();

    void FillParams();
    [[nodiscard]] bool CreatePool(GraphicsPool& pool, std::int32_t size);
    void FreePool(GraphicsPool& pool);

    GraphicsPool devicePool_;
    GraphicsPool soundPool_;
    vhgl::S_DX9_GD_CREATE_PARAM createParams_;
    vhgl::SSoundDeviceCreateParam soundParams_;
    vhgl::CDX9System* system_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
    vhgl::CSoundDevice* soundDevice_ = nullptr;
};

// The one object; null before Create and after DestroyGraphicsSystem.
[[nodiscard]] CGraphicsSystem* GetGraphicsSystem();

// Resets the device with the presentation of the screen size in effect (kept within
// 1024-1920 x 720-1200); false when there is no device or the reset fails.
[[nodiscard]] bool SetupGraphicsDevice();

// When the system object exists: the graphics services are withdrawn, then the sound device and
// the graphics device are dropped (one reference each), the sound pool and then the device pool
// freed, and the system object's reference dropped. A second call does nothing.
void ReleaseGraphicsSystem();

// ReleaseGraphicsSystem, then the object itself goes (its pointer is cleared).
void DestroyGraphicsSystem();

// ---------------------------------------------------------------------------------------------
// Graphics services

// Fills an existing texture with texture n of a texture pack of `size` bytes held in memory (the
// picture caches and the glyph loader keep their textures and load new pictures into them): the
// pack texture's size and format word go into the texture's description, then every level is
// copied. The pack texture must have the texture's type, format and sizes; otherwise, or when the
// pack does not read, nothing is written and the result is false.
[[nodiscard]] bool CreateTextureFromG1tImage(const void* pack, std::size_t size, vhgl::CDX9Texture* texture,
                                             std::uint32_t n);
// The surface of level n of a texture, null when the texture has none.
[[nodiscard]] vhgl::CDX9Surface* GetTextureSurface(const vhgl::CDX9Texture* texture, std::uint32_t n);
