// The post-effect shader file (".vps") built into a post effect the way the game loads one: the
// header and tables read and checked, the techniques and their functors built, the textures
// made by the texture creator, the programs made on the headless device; then every technique
// rendered once and a parameter container made and released.
//
// Every input leaves the allocator and the device as it found them (the post-effect system, its
// texture creator and the scene texture are made once, in SetUp). A render lends the container's
// own targets to the effect's texture list, so they go with the effect, not with the container:
// the device is compared once both are released.
#include <cstdint>

#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/io/input_stream.h"
#include "engine/shader/post_effect.h"
#include "engine/shader/post_effect_shader.h"
#include "engine/shader/post_effect_textures.h"
#include "engine/system/system.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_device.h"
#include "fuzz/support/fuzz_env.h"

namespace {

vhgl::CDX9GraphicsDevice* g_device = nullptr;
vhgl::CPostEffectSystem* g_system = nullptr;
vhgl::CDX9Texture* g_scene = nullptr;
vhgl::CPostEffectTextureCreator* g_creator = nullptr;

void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    g_device = zorel::fuzz::CreateFuzzGraphicsDevice();
    ZOREL_FUZZ_CHECK(g_device != nullptr);
    g_system = vhgl::CreatePostEffectSystem(nullptr, g_device);
    ZOREL_FUZZ_CHECK(g_system != nullptr);
    vhgl::CPostEffectTextureCreator* creator = vhgl::CreatePostEffectTextureCreator(nullptr, g_device, 32);
    ZOREL_FUZZ_CHECK(creator != nullptr);
    g_system->SetTextureCreator(creator);
    creator->Release();
    g_creator = creator;  // the system holds it from here
    g_scene = g_device->CreateTextureWithSurfaces(64, 64, 1, vhgl::kFormatCodeA8R8G8B8, 0, 0);
    ZOREL_FUZZ_CHECK(g_scene != nullptr);
    g_creator->SetSlotTexture(g_scene, 0);
    ZOREL_FUZZ_CHECK(g_device->BeginScene(0, 0, 1.0f, 0));
}

std::int32_t PostEffectBytes() {
    return vhgl::GetSystem()->GetCurrentAllocator()->GetTaggedSize(vhgl::kAllocCategoryPostEffect);
}

// One pass over the input: returns false when the input made no effect.
bool RunOnce(const std::uint8_t* data, std::size_t size) {
    vhgl::CByteArrayInputStream stream;
    if (!stream.Open(data, 0, static_cast<std::uint32_t>(size))) return false;
    const std::uint32_t depth = g_device->GetRenderTargetDepth();
    const std::uint32_t fixed[2] = {128, 96};
    // The pool's textures of the last pass may be handed out again, as at the start of a frame.
    g_creator->ResetUsage();
    vhgl::CPostEffect* effect = g_system->CreatePostEffect(&stream, fixed);
    if (effect == nullptr) return false;
    const std::int32_t bytes = PostEffectBytes();
    vhgl::CPostEffectParamContainer* container = effect->CreateParamContainer(16);
    const std::int32_t device = zorel::fuzz::DeviceMemoryBytes();
    for (std::uint32_t t = 0; t < effect->TechniqueCount() && t < 16; ++t) {
        (void)effect->Render(g_scene, t, container);
        ZOREL_FUZZ_CHECK(g_device->GetRenderTargetDepth() == depth);
        ZOREL_FUZZ_CHECK(effect->Shader()->CurrentPass() == -1);
    }
    ZOREL_FUZZ_CHECK(zorel::fuzz::DeviceMemoryBytes() == device);
    if (container != nullptr) container->Release();
    ZOREL_FUZZ_CHECK(PostEffectBytes() == bytes);
    ZOREL_FUZZ_CHECK(effect->Release() == 0);
    return true;
}

// The first pass may leave what the system and the device keep for later effects (vertex
// programs, pooled targets); the second pass over the same input must then leave nothing.
int Run(const std::uint8_t* data, std::size_t size) {
    if (size > 0xFFFFFFFFu || !RunOnce(data, size)) return 0;
    const std::int32_t device = zorel::fuzz::DeviceMemoryBytes();
    const std::int32_t bytes = PostEffectBytes();
    ZOREL_FUZZ_CHECK(RunOnce(data, size));
    ZOREL_FUZZ_CHECK(zorel::fuzz::DeviceMemoryBytes() == device);
    ZOREL_FUZZ_CHECK(PostEffectBytes() == bytes);
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(post_effect, SetUp, Run)
