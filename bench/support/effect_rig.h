// What the effect drawing benchmarks stand on: a system over memory of its own, the headless
// graphics device at 1280 x 720, an effect system and one display list; released in reverse.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bench/support/headless_device_rig.h"
#include "engine/effect/effect_display_list.h"
#include "engine/effect/effect_system.h"

namespace zorel::bench {

class EffectRig {
public:
    EffectRig(const EffectRig&) = delete;
    EffectRig& operator=(const EffectRig&) = delete;
    // A list of `items` items and `vertices` vertices (0: four an item); Ready() tells whether all
    // of it was made.
    EffectRig(std::size_t systemBytes, std::uint32_t items, std::uint32_t vertices) : device_(systemBytes) {
        if (device_.Device() == nullptr) return;
        const vhgl::S_EFFECT_SYSTEM_SETTINGS settings{0};
        effects_ = vhgl::CreateEffectSystem(device_.Device(), &settings, nullptr);
        if (effects_ != nullptr) list_ = effects_->CreateDisplayList(1024, items, 1, nullptr, vertices, 0);
    }
    ~EffectRig() {
        if (list_ != nullptr) list_->Release();
        if (effects_ != nullptr) effects_->Release();
    }

    [[nodiscard]] bool Ready() const { return list_ != nullptr; }
    [[nodiscard]] vhgl::CEffectSystem* Effects() const { return effects_; }
    [[nodiscard]] vhgl::CDX9EffectDisplayList* List() const { return list_; }

private:
    HeadlessDeviceRig device_;
    vhgl::CEffectSystem* effects_ = nullptr;
    vhgl::CDX9EffectDisplayList* list_ = nullptr;
};

}  // namespace zorel::bench
