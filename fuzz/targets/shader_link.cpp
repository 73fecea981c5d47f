// The stage's shader link file (archive entry 505) read as the stage's set-up reads it: the table
// checked, each entry's library made into the shader of its kind on the headless device and
// handed to the technique table under its technique, then every shader released.
//
// A refused table leaves every slot empty; an accepted one fills only slots whose entry lay inside
// the file, each naming a table slot of its own technique. The release empties the table and
// gives back every byte of the libraries, the shaders and the device objects.
#include <cstdint>

#include "engine/shader/shader_file.h"
#include "engine/system/system.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_device.h"
#include "fuzz/support/fuzz_env.h"
#include "render/view_set.h"
#include "stage/scenery/stage_shaders.h"

namespace {

void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    ZOREL_FUZZ_CHECK(zorel::fuzz::CreateFuzzGraphicsDevice() != nullptr);
}

std::int32_t ShaderBytes() {
    return vhgl::GetSystem()->GetCurrentAllocator()->GetTaggedSize(vhgl::kShaderLibraryCategory);
}

int Run(const std::uint8_t* data, std::size_t size) {
    if (size > 0xFFFFFFFFu) return 0;
    const std::int32_t device = zorel::fuzz::DeviceMemoryBytes();
    const std::int32_t shaders = ShaderBytes();
    ReleaseTechniqueShaders();
    const auto bytes = static_cast<std::uint32_t>(size);
    ShaderLinkTable table;
    const bool readable = ReadShaderLinkTable(data, bytes, &table);
    StageShaderSlots slots;
    slots.fill(kNoStageShader);
    const bool whole = CreateStageShadersFrom(data, bytes, slots, nullptr);
    bool inside = readable;
    for (int i = 0; i < kStageShaderKinds; ++i) {
        const std::int32_t slot = slots[static_cast<std::size_t>(i)];
        inside = inside && table[static_cast<std::size_t>(i)].valid;
        if (slot == kNoStageShader) continue;
        ZOREL_FUZZ_CHECK(readable && table[static_cast<std::size_t>(i)].valid);
        ZOREL_FUZZ_CHECK(slot >= 0 && slot < static_cast<std::int32_t>(kTechniqueSlots));
        const TechniqueShaderTable& table = GetTechniqueShaderTable();
        const auto at = static_cast<std::size_t>(slot);
        ZOREL_FUZZ_CHECK(table.shader[at] != nullptr && table.techniqueIndex[at] == i + kStageShaderPassBase);
    }
    ZOREL_FUZZ_CHECK(whole == inside);
    ReleaseStageShaders(slots);
    for (const vhgl::CShader* shader : GetTechniqueShaderTable().shader) ZOREL_FUZZ_CHECK(shader == nullptr);
    ZOREL_FUZZ_CHECK(ShaderBytes() == shaders);
    ZOREL_FUZZ_CHECK(zorel::fuzz::DeviceMemoryBytes() == device);
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(shader_link, SetUp, Run)
