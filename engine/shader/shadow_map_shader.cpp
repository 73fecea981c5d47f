/*
 * Picks and loads the programs that draw shadow casters. Activate writes word 1 from the mapper
 * whose pass is open and GetPassCount writes word 0 from the device state; a changed word sets
 * kShaderResolveTechnique, which Commit acts on before it prepares textures and applies the pass.
 * The open pass is found through the currentTarget cell that mappers share, so Activate fails
 * while that cell is empty.
 */
#include "engine/shader/shadow_map_shader.h"

#include <cstring>

#include "engine/device/graphics_device.h"
#include "engine/shader/binding_table.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/shadow_mapper.h"

namespace vhgl {
namespace {

std::int32_t ReadWord(const std::uint8_t* block, std::uint32_t i) {
    std::int32_t v = 0;
    if (block != nullptr) std::memcpy(&v, block + 4 * i, 4);
    return v;
}

}  // namespace

CShadowMapShader::CShadowMapShader() { state |= kShaderAlternateTextures; }

void CShadowMapShader::OnLastRelease() {
    if (shadowMapper != nullptr) (void)shadowMapper->Release();
    shadowMapper = nullptr;
    CShader::OnLastRelease();
}

void CShadowMapShader::SetShadowMapper(CShadowMapper* mapper) {
    if (mapper != nullptr) (void)mapper->AddRef();
    shadowMapper = mapper;
}

// A null block means the applied one, so a null candidate or request in AcceptTechniqueBlock is
// read from there too. The size test covers the whole word: word 1 needs a block of at least 8
// bytes.
std::int32_t CShadowMapShader::Word(std::uint32_t i, const std::uint8_t* block) const {
    if (block == nullptr) block = appliedBlock;
    return file != nullptr && file->TechniqueBlockSize() >= 4 * (i + 1) ? ReadWord(block, i) : 0;
}

void CShadowMapShader::SetWord(std::uint32_t i, std::int32_t value) {
    if (appliedBlock == nullptr || file == nullptr || file->TechniqueBlockSize() < 4 * (i + 1)) return;
    // An unchanged word leaves the flag alone, so a run of similar casters doesn't resolve the
    // technique again.
    if (ReadWord(appliedBlock, i) == value) return;
    std::memcpy(appliedBlock + 4 * i, &value, 4);
    state |= kShaderResolveTechnique;
}

bool CShadowMapShader::Activate() {
    if (shadowMapper == nullptr || shadowMapper->owner == nullptr || stateManager == nullptr) return false;
    auto* current = static_cast<CShadowMapper*>(shadowMapper->owner->currentTarget);
    if (current == nullptr) return false;
    // A depth-format map leaves word 1 at its last colour class and so causes no resolve.
    if (current->formatClass != Word(1) && current->formatClass != kShadowFormatDepth) {
        SetWord(1, current->formatClass);
    }
    int swapped = -1;
    if (current != shadowMapper) {
        for (int i = 0; i < 4; ++i) {
            if (extraBlocks[i] == shadowMapper->shadowParams && extraBlocks[i] != nullptr) {
                swapped = i;
                break;
            }
        }
        // The open mapper's block borrows the slot until SetCurrentShader has run; the own
        // mapper's block then returns to it, ready for the search in the next Activate.
        if (swapped >= 0) extraBlocks[swapped] = current->shadowParams;
    }
    // Already current with other blocks than these (another mapper's set from an earlier pass):
    // detached first, so that the manager takes this pass's set.
    if (stateManager->GetCurrentShader() == this) {
        bool stale = false;
        for (std::uint32_t i = 0; i < 4; ++i) stale = stale || stateManager->Block(7 + i) != extraBlocks[i];
        if (stale) {
            stateManager->SetCurrentShader(nullptr);
            stateManager->SetVertexProgram(nullptr);
            stateManager->SetPixelProgram(nullptr);
        }
    }
    stateManager->SetCurrentShader(this);
    if (swapped >= 0) extraBlocks[swapped] = shadowMapper->shadowParams;
    if ((state & kShaderApplyPrograms) != 0 && !LoadPassPrograms()) {
        stateManager->SetUserBlock(6, nullptr);
        return false;
    }
    if (file != nullptr && file->PassCount() > 0) {
        const S_SHADER_PASS_ENTRY entry = file->PassEntry(passEntries);
        // A negative program index means the pass has no program for that stage, so null is set.
        stateManager->SetVertexProgram(entry.vertexProgram >= 0 ? vsBindings[entry.vertexProgram] : nullptr);
        stateManager->SetPixelProgram(entry.pixelProgram >= 0 ? psBindings[entry.pixelProgram] : nullptr);
    }
    return true;
}

std::uint32_t CShadowMapShader::GetPassCount() const {
    auto* self = const_cast<CShadowMapShader*>(this);
    bool alpha = forceAlphaKey != 0;
    if (device != nullptr) {
        const S_DX9_STATE_CACHE& s = device->States();
        // Blending has to be read before the call below switches it off; afterwards a blended
        // caster would count as opaque.
        alpha = alpha || s.alphaTestEnable != 0 || s.alphaBlend[0] != 0;
        if (s.alphaBlend[0] != 0) device->SetAlphaBlendEnable(0, 0);
    }
    self->SetWord(0, alpha ? 1 : 0);
    return CShader::GetPassCount();
}

bool CShadowMapShader::Commit() {
    if ((state & kShaderResolveTechnique) != 0) (void)ResolveTechnique();
    // Casters without alpha draw with no texture of this shader.
    if (Word(0, workingBlock) != 0) PrepareTextures();
    if ((state & kShaderApplyPrograms) != 0 && currentPass >= 0) (void)ApplyPass(static_cast<std::uint32_t>(currentPass));
    stateManager->CommitAll();
    return true;
}

bool CShadowMapShader::AcceptTechniqueBlock(const std::uint8_t* candidate, const std::uint8_t* request) {
    if (!CShader::AcceptTechniqueBlock(candidate, request)) return false;
    // Word 0 counts as a yes or no, so 1 and 2 match; word 1 has to be equal.
    const bool alphaA = Word(0, candidate) != 0;
    const bool alphaB = Word(0, request) != 0;
    return alphaA == alphaB && Word(1, candidate) == Word(1, request);
}

}  // namespace vhgl
