#include "app/graphics_system_services.h"

namespace provisional {

// ---------------------------------------------------------------------------------------------
// The sound device

namespace {

SoundDeviceFactory g_soundDeviceFactory = nullptr;

}  // namespace

vhgl::CResource* CreateSoundDevice(std::uint32_t adapter, const SoundDeviceParams& params,
                                   vhgl::IMemoryAllocator* allocator) {
    if (g_soundDeviceFactory == nullptr || allocator == nullptr) return nullptr;
    return g_soundDeviceFactory(adapter, params, allocator);
}

void SetSoundDeviceFactory(SoundDeviceFactory factory) { g_soundDeviceFactory = factory; }
void ResetSoundDeviceFactory() { g_soundDeviceFactory = nullptr; }

// ---------------------------------------------------------------------------------------------
// The application's inputs

namespace {

GraphicsApplicationInputs g_applicationInputs;

}  // namespace

const GraphicsApplicationInputs& GetGraphicsApplicationInputs() { return g_applicationInputs; }
void SetGraphicsApplicationInputs(const GraphicsApplicationInputs& inputs) { g_applicationInputs = inputs; }
void ResetGraphicsApplicationInputs() { g_applicationInputs = GraphicsApplicationInputs{}; }

}  // namespace provisional
