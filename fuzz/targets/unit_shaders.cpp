// The unit figures' shader pack (archive entry 251) read as the figures' set-up reads it: the
// pack checked, each of its first eighteen items made into a shader on the headless device (item
// 16 the replace-colour shader) and handed to the technique table under its technique, the
// sides' colours and a rim colour set, then every shader released.
//
// A refused pack loads nothing. Of an accepted one, an item holds a slot exactly when the
// technique table took its shader under the item's technique; the release empties the table and
// gives back every byte of the libraries, the shaders and the device objects.
#include <cstdint>
#include <memory>

#include "battle/figures/figure_draw.h"
#include "engine/shader/accessory_registry.h"
#include "engine/shader/shader_file.h"
#include "engine/system/system.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_device.h"
#include "fuzz/support/fuzz_env.h"
#include "render/view_set.h"

namespace {

CClothDrawSection* g_section = nullptr;

void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    ZOREL_FUZZ_CHECK(zorel::fuzz::CreateFuzzGraphicsDevice() != nullptr);
    vhgl::RegisterLibraryShaderAccessories();
    static auto section = std::make_unique<CClothDrawSection>();
    section->InitClothDrawSection();
    g_section = section.get();
}

std::int32_t ShaderBytes() {
    return vhgl::GetSystem()->GetCurrentAllocator()->GetTaggedSize(vhgl::kShaderLibraryCategory);
}

int Run(const std::uint8_t* data, std::size_t size) {
    const std::int32_t device = zorel::fuzz::DeviceMemoryBytes();
    const std::int32_t shaders = ShaderBytes();
    CClothDrawSection& section = *g_section;
    if (size <= UINT32_MAX && section.LoadUnitShadersFrom(data, static_cast<std::uint32_t>(size))) {
        const TechniqueShaderTable& table = GetTechniqueShaderTable();
        for (int item = 0; item < kUnitShaderCount; ++item) {
            const std::int32_t slot = section.UnitShaderSlot(item);
            if (slot == kNoUnitShaderSlot) continue;
            ZOREL_FUZZ_CHECK(slot >= 0 && slot < static_cast<std::int32_t>(kTechniqueSlots));
            const auto at = static_cast<std::size_t>(slot);
            ZOREL_FUZZ_CHECK(table.shader[at] != nullptr && table.techniqueIndex[at] == item);
            CUnitMainModelObject object;
            object.rimSlots[0] = 0;
            section.BeginBuffer(0);
            (void)section.AddRimColour(0, {1.0f, 0.5f, 0.0f, 1.0f});
            section.ApplyRimColour(*table.shader[at], object, 0);
        }
        ZOREL_FUZZ_CHECK((section.ReplaceColourConstant() >= 0) ==
                         (section.UnitShaderSlot(kUnitReplaceColourItem) != kNoUnitShaderSlot));
        section.SetReplaceColour(0);
        section.SetReplaceColour(1);
    }
    section.ReleaseUnitShaders();
    for (int item = 0; item < kUnitShaderCount; ++item) ZOREL_FUZZ_CHECK(section.UnitShaderSlot(item) == kNoUnitShaderSlot);
    for (const vhgl::CShader* shader : GetTechniqueShaderTable().shader) ZOREL_FUZZ_CHECK(shader == nullptr);
    ZOREL_FUZZ_CHECK(ShaderBytes() == shaders);
    ZOREL_FUZZ_CHECK(zorel::fuzz::DeviceMemoryBytes() == device);
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(unit_shaders, SetUp, Run)
