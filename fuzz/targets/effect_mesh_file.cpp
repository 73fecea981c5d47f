// G1EM effect-mesh files over the headless graphics device, read as the game reads its one file at
// start-up (the default allocator and the default hook).
//
// Every input leaves the device and the heaps as it found them once the container is released;
// a container that reads holds only records inside their meshes.
#include <cstdint>

#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/effect/effect_mesh.h"
#include "engine/io/input_stream.h"
#include "engine/system/system.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_device.h"
#include "fuzz/support/fuzz_env.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"

namespace {

namespace gfx = platform::gfx;

vhgl::CDX9GraphicsDevice* g_device = nullptr;

void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    g_device = zorel::fuzz::CreateFuzzGraphicsDevice();
}

std::uint32_t LiveResources() {
    const gfx::Device* native = g_device->GetPlatformDevice();
    return gfx::headless::LiveResourceCount(native, gfx::Pool::Managed) +
           gfx::headless::LiveResourceCount(native, gfx::Pool::Default);
}

void CheckContainer(const vhgl::CEffectMeshContainer& c) {
    for (std::uint32_t i = 0; i < c.meshCount; ++i) {
        const vhgl::S_EFFECT_MESH& m = c.meshes[i];
        ZOREL_FUZZ_CHECK(m.declaration != nullptr && m.vertexStream != nullptr && m.indexStream != nullptr);
    }
    for (std::uint32_t i = 0; i < c.recordCount; ++i) {
        const vhgl::S_EFFECT_MESH_RECORD& r = c.records[i];
        ZOREL_FUZZ_CHECK(r.mesh >= c.meshes && r.mesh < c.meshes + c.meshCount);
        ZOREL_FUZZ_CHECK(std::uint64_t{r.minVertex} + r.vertexCount <= r.mesh->vertexStream->size / r.mesh->stride);
        ZOREL_FUZZ_CHECK(std::uint32_t{r.firstIndex} + r.indexCount <= r.mesh->indexStream->indexCount);
    }
}

int Run(const std::uint8_t* data, std::size_t size) {
    if (size > 0xFFFFFFFFu) return 0;
    const zorel::fuzz::GameHeapMark mark;
    const std::uint32_t live = LiveResources();
    const std::int32_t memory = zorel::fuzz::DeviceMemoryBytes();
    vhgl::CByteArrayInputStream in;
    if (in.Open(data, 0, static_cast<std::uint32_t>(size))) {
        if (vhgl::CEffectMeshContainer* c = vhgl::ReadEffectMeshFile(g_device, &in, nullptr, nullptr)) {
            CheckContainer(*c);
            ZOREL_FUZZ_CHECK(c->Release() == 0);
        }
    }
    ZOREL_FUZZ_CHECK(LiveResources() == live);
    ZOREL_FUZZ_CHECK(zorel::fuzz::DeviceMemoryBytes() == memory);
    mark.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(effect_mesh_file, SetUp, Run)
