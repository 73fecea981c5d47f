// The post-effect shader file (".vps") built into a post effect the way the game loads one: the
// header and tables read and checked, the techniques and their functors built, the textures
// made by the texture creator, the programs made on the headless device; then every technique
// rendered once and a parameter container made and released.
//
// Every input leaves the allocator and the device as it found them (the post-effect system, its
// texture creator and the shared vertex programs are made once, in SetUp).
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

void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    g_device = zorel::fuzz::CreateFuzzGraphicsDevice();
    ZOREL_FUZZ_CHECK(g_device != nullptr);
    g_system = vhgl::CreatePostEffectSystem(nullptr, g_device);
    ZOREL_FUZZ_CHECK(g_system != nullptr);
    vhgl::CPostEffectTextureCreator* creator = vhgl::CreatePostEffectTextureCreator(nullptr, g_device, 32);
    ZOREL_FUZZ_CHECK(creator != nullptr);
    g_system->SetTextureCreator(creator);
    g_scene = g_device->CreateTextureWithSurfaces(64, 64, 1, vhgl::kFormatCodeA8R8G8B8, 0, 0);
    ZOREL_FUZZ_CHECK(g_scene != nullptr);
    creator->SetSlotTexture(g_scene, 0);
    creator->Release();
    ZOREL_FUZZ_CHECK(g_device->BeginScene(0, 0, 1.0f, 0));
}

std::int32_t PostEffectBytes() {
    return vhgl::GetSystem()->GetCurrentAllocator()->GetTaggedSize(vhgl::kAllocCategoryPostEffect);
}

int Run(const std::uint8_t* data, std::size_t size) {
    // Vertex programs the system caches stay; they are counted before the run.
    vhgl::CByteArrayInputStream stream;
    if (size > 0xFFFFFFFFu || !stream.Open(data, 0, static_cast<std::uint32_t>(size))) return 0;
    const std::uint32_t depth = g_device->GetRenderTargetDepth();
    const std::uint32_t fixed[2] = {128, 96};
    vhgl::CPostEffect* effect = g_system->CreatePostEffect(&stream, fixed);
    if (effect != nullptr) {
        const std::int32_t device = zorel::fuzz::DeviceMemoryBytes();
        const std::int32_t bytes = PostEffectBytes();
        vhgl::CPostEffectParamContainer* container = effect->CreateParamContainer(16);
        for (std::uint32_t t = 0; t < effect->TechniqueCount() && t < 16; ++t) {
            (void)effect->Render(g_scene, t, container);
            ZOREL_FUZZ_CHECK(g_device->GetRenderTargetDepth() == depth);
            ZOREL_FUZZ_CHECK(effect->Shader()->CurrentPass() == -1);
        }
        if (container != nullptr) container->Release();
        ZOREL_FUZZ_CHECK(PostEffectBytes() == bytes);
        ZOREL_FUZZ_CHECK(zorel::fuzz::DeviceMemoryBytes() == device);
        ZOREL_FUZZ_CHECK(effect->Release() == 0);
    }
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(post_effect, SetUp, Run)
