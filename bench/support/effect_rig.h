// What the effect drawing benchmarks stand on: a system over memory of its own, the headless
// graphics device at 1280 x 720, an effect system and one display list; released in reverse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/device/graphics_device.h"
#include "engine/effect/effect_display_list.h"
#include "engine/effect/effect_system.h"
#include "engine/system/system.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"

namespace zorel::bench {

class EffectRig {
public:
    EffectRig(const EffectRig&) = delete;
    EffectRig& operator=(const EffectRig&) = delete;
    // A list of `items` items and `vertices` vertices (0: four an item); Ready() tells whether all
    // of it was made.
    EffectRig(std::size_t systemBytes, std::uint32_t items, std::uint32_t vertices) {
        platform::gfx::headless::ResetConfig();
        platform::gfx::headless::SetCallLogForNewDevices(false);
        memory_ = std::aligned_alloc(64, systemBytes);
        if (memory_ == nullptr) return;
        std::memset(memory_, 0, systemBytes);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        system_ = vhgl::CreateSystem(memory_, systemBytes, &params);
        native_ = platform::gfx::CreateHeadlessSystem();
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
        if (device_ == nullptr || !device_->ApplyDisplayParams(display, true)) return;
        const vhgl::S_EFFECT_SYSTEM_SETTINGS settings{0};
        effects_ = vhgl::CreateEffectSystem(device_, &settings, nullptr);
        if (effects_ != nullptr) list_ = effects_->CreateDisplayList(1024, items, 1, nullptr, vertices, 0);
    }
    ~EffectRig() {
        if (list_ != nullptr) list_->Release();
        if (effects_ != nullptr) effects_->Release();
        if (device_ != nullptr) device_->Release();
        if (native_ != nullptr) native_->Release();
        if (system_ != nullptr) system_->Release();
        std::free(memory_);
    }

    [[nodiscard]] bool Ready() const { return list_ != nullptr; }
    [[nodiscard]] vhgl::CEffectSystem* Effects() const { return effects_; }
    [[nodiscard]] vhgl::CDX9EffectDisplayList* List() const { return list_; }

private:
    void* memory_ = nullptr;
    vhgl::CDX9System* system_ = nullptr;
    platform::gfx::System* native_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
    vhgl::CEffectSystem* effects_ = nullptr;
    vhgl::CDX9EffectDisplayList* list_ = nullptr;
};

}  // namespace zorel::bench
