// The shadow shader pack (archive entry 312) read as the shadow scene's set-up reads it: the pack
// checked, each of its first six items made into a shadow shader on the headless device and
// handed to the technique table under its technique, then every shader released.
//
// A refused pack loads nothing. Of an accepted one, a record holds a shader exactly when the
// technique table took it into a slot of that record's technique; the release empties the table
// and gives back every byte of the libraries, the shaders and the device objects.
#include <cstdint>

#include "app/archive_pack.h"
#include "engine/shader/shader_file.h"
#include "engine/system/system.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_device.h"
#include "fuzz/support/fuzz_env.h"
#include "render/shadow_scene.h"
#include "render/view_set.h"

namespace {

void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    ZOREL_FUZZ_CHECK(zorel::fuzz::CreateFuzzGraphicsDevice() != nullptr);
    ZOREL_FUZZ_CHECK(CreateShadowScene());
    GetShadowScene()->Init();
    ZOREL_FUZZ_CHECK(GetShadowScene()->shaderTable != nullptr);
}

std::int32_t ShaderBytes() {
    return vhgl::GetSystem()->GetCurrentAllocator()->GetTaggedSize(vhgl::kShaderLibraryCategory);
}

int Run(const std::uint8_t* data, std::size_t size) {
    const std::int32_t device = zorel::fuzz::DeviceMemoryBytes();
    const std::int32_t shaders = ShaderBytes();
    ShadowScene& shadows = *GetShadowScene();
    CArchivePack pack;
    if (pack.Adopt(const_cast<std::uint8_t*>(data), size, nullptr, false)) {
        shadows.LoadShadersFrom(pack);
        const TechniqueShaderTable& table = GetTechniqueShaderTable();
        for (std::uint32_t k = 0; k < kShadowShaderCount; ++k) {
            const SShadowShaderRecord& record = shadows.shaderTable[k];
            ZOREL_FUZZ_CHECK(record.technique == kShadowShaderTechniques[k]);
            if (record.shader == nullptr) {
                ZOREL_FUZZ_CHECK(record.slot == static_cast<std::int32_t>(kNoTechniqueSlot));
                continue;
            }
            ZOREL_FUZZ_CHECK(record.slot >= 0 && record.slot < static_cast<std::int32_t>(kTechniqueSlots));
            const auto at = static_cast<std::size_t>(record.slot);
            ZOREL_FUZZ_CHECK(table.shader[at] == record.shader && table.techniqueIndex[at] == record.technique);
        }
    }
    shadows.ReleaseShaders();
    for (std::uint32_t k = 0; k < kShadowShaderCount; ++k) ZOREL_FUZZ_CHECK(shadows.shaderTable[k].shader == nullptr);
    for (const vhgl::CShader* shader : GetTechniqueShaderTable().shader) ZOREL_FUZZ_CHECK(shader == nullptr);
    ZOREL_FUZZ_CHECK(ShaderBytes() == shaders);
    ZOREL_FUZZ_CHECK(zorel::fuzz::DeviceMemoryBytes() == device);
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(shadow_shaders, SetUp, Run)
