// G1M models read from memory over the headless device, as the game's loaders read them
// (ReadModelDataChunks with the default allocator and callback), then walked the way the drawing
// code walks them, cloned, dressed in the cloth its records describe (one step in the bind pose),
// and released.
//
// Every input leaves the device and the allocator as it found them: a refused model releases
// whatever it made, and a read one gives it all back with its last reference.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/cloth/cloth_scratch.h"
#include "engine/cloth/cloth_set.h"
#include "engine/device/stream.h"
#include "engine/io/input_stream.h"
#include "engine/scene/model_data.h"
#include "engine/system/allocator.h"
#include "engine/system/matrix.h"
#include "engine/system/system.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_device.h"
#include "fuzz/support/fuzz_env.h"

namespace {

vhgl::CDX9GraphicsDevice* g_device = nullptr;

void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    g_device = zorel::fuzz::CreateFuzzGraphicsDevice();
}

// Every index the tables hold stays inside its table.
void Walk(const vhgl::CModelData& m) {
    if (m.meshGroups == nullptr) return;
    for (std::uint32_t g = 0; g < m.meshGroups->count; ++g) {
        const vhgl::S_MESH_GROUP& group = m.meshGroups->groups[g];
        ZOREL_FUZZ_CHECK(group.skeleton != nullptr);
        for (std::uint32_t b = 0; b < group.BindingCount(); ++b) {
            const vhgl::S_MATERIAL_BINDING& binding = group.bindings[b];
            for (std::uint32_t k = 0; k < binding.submeshCount; ++k) {
                ZOREL_FUZZ_CHECK(m.submeshes != nullptr && binding.submeshes[k] < m.submeshes->count);
                const vhgl::S_MODEL_SUBMESH& s = m.submeshes->records[binding.submeshes[k]];
                ZOREL_FUZZ_CHECK(s.vertexLayout < m.vertexLayouts->count && s.indexBuffer < m.indexBuffers->count);
                const vhgl::CDX9IndexStream* indices = m.indexBuffers->records[s.indexBuffer].stream;
                for (std::uint32_t d = 0; d < s.drawCallCount; ++d) {
                    ZOREL_FUZZ_CHECK(std::uint64_t{s.drawCalls[d].startIndex} + s.drawCalls[d].indexCount <=
                                     indices->indexCount);
                }
            }
        }
    }
}

// The cloth set of the model's cloth records, stepped once with every node at the origin.
void Dress(vhgl::CModelData* m) {
    std::uint32_t nodes = 0;
    for (std::uint32_t i = 0; i < m->skeletonSetCount; ++i) nodes = std::max<std::uint32_t>(nodes, m->skeletonSets[i].nodeCount);
    std::vector<vhgl::S_MATRIX> matrices(std::size_t{nodes} + 1, vhgl::MatrixIdentity());
    vhgl::CClothModelObject figure;
    figure.AttachWithCloth(nullptr, m, nullptr, nullptr, nullptr, 0, true, false);
    figure.attach.first.nodeMatrices = matrices.data() + 1;
    if (figure.clothSet != nullptr) vhgl::StepClothSetDirect(*figure.clothSet, 1.0f / 30);
    figure.ReleaseResources();
}

int Run(const std::uint8_t* data, std::size_t size) {
    vhgl::IMemoryAllocator* allocator = vhgl::GetDefaultAllocator();
    const std::int32_t blocks = allocator->GetUsedBlockCount();
    const std::int32_t memory = zorel::fuzz::DeviceMemoryBytes();
    vhgl::CByteArrayInputStream stream;
    if (size <= UINT32_MAX && stream.Open(data, 0, static_cast<std::uint32_t>(size))) {
        if (vhgl::CModelData* model = vhgl::ReadModelDataChunks(&stream, g_device, nullptr, nullptr); model != nullptr) {
            ZOREL_FUZZ_CHECK(model->GetRefCount() == 1);
            Walk(*model);
            Dress(model);
            vhgl::CModelData* clone = vhgl::CloneModelData(model);
            (void)model->Release();
            if (clone != nullptr) {
                Walk(*clone);
                ZOREL_FUZZ_CHECK(clone->Release() == 0);
            }
        }
    }
    vhgl::ResetShaderNameRegistry();
    vhgl::DestroySharedClothScratch();
    ZOREL_FUZZ_CHECK(allocator->GetUsedBlockCount() == blocks);
    ZOREL_FUZZ_CHECK(zorel::fuzz::DeviceMemoryBytes() == memory);
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(g1m_model, SetUp, Run)
