// The headless graphics device the drawing benchmarks stand on: a system over memory of its own
// and the device at 1280 x 720; released in reverse.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "engine/device/graphics_device.h"
#include "engine/system/system.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"

namespace zorel::bench {

// Construction goes from the raw block to the engine system, the headless platform system and the
// device, and stops at the first failure. Later pointers then stay null, so the destructor gives
// back just what was made.
class HeadlessDeviceRig {
public:
    HeadlessDeviceRig(const HeadlessDeviceRig&) = delete;
    HeadlessDeviceRig& operator=(const HeadlessDeviceRig&) = delete;
    // Device() is null when any of it could not be made.
    explicit HeadlessDeviceRig(std::size_t systemBytes) {
        platform::gfx::headless::ResetConfig();
        platform::gfx::headless::SetCallLogForNewDevices(false);
        // The size should be a multiple of the 64-byte alignment, as standard aligned_alloc asks;
        // 16 << 20 is one.
        memory_ = std::aligned_alloc(64, systemBytes);
        if (memory_ == nullptr) return;
        // Writing the whole block also faults its pages in here, before a benchmark starts timing.
        std::memset(memory_, 0, systemBytes);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        system_ = vhgl::CreateSystem(memory_, systemBytes, &params);
        native_ = platform::gfx::CreateHeadlessSystem();
        // Both systems are created before this check, so one may exist without the other; the
        // destructor tests each separately.
        if (system_ == nullptr || native_ == nullptr) return;
        vhgl::S_DX9_GD_CREATE_PARAM create;
        create.nativeGfx = native_;
        device_ = vhgl::CreateGraphicsDevice(&create, nullptr);
        vhgl::S_DX9_GD_DISPLAY_PARAM display;
        display.width = 1280;
        display.height = 720;
        display.backBufferCount = 2;
        display.backBufferFormat = vhgl::kFormatCodeA8R8G8B8;
        display.depthFormat = vhgl::kFormatCodeD24S8;
        display.depthWidth = 1280;
        display.depthHeight = 720;
        // A device that refuses the display settings is dropped at once, and nulling the pointer
        // keeps the destructor from releasing it twice.
        if (device_ != nullptr && !device_->ApplyDisplayParams(display, true)) {
            device_->Release();
            device_ = nullptr;
        }
    }
    ~HeadlessDeviceRig() {
        if (device_ != nullptr) device_->Release();
        if (native_ != nullptr) native_->Release();
        if (system_ != nullptr) system_->Release();
        // Freed last, since the system was created over this block; free accepts null.
        std::free(memory_);
    }

    // The rig keeps ownership, so callers must not use the pointer after the rig is gone.
    [[nodiscard]] vhgl::CDX9GraphicsDevice* Device() const { return device_; }

private:
    void* memory_ = nullptr;
    vhgl::CDX9System* system_ = nullptr;
    platform::gfx::System* native_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
};

}  // namespace zorel::bench
