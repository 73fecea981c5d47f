#include "engine/shader/accessory_support.h"

#include <cmath>

#include "engine/device/texture_context.h"
#include "engine/shader/shader.h"

namespace vhgl {

namespace {

bool Same(float a, float b) { return a == b; }  // NaN is never the same

constexpr float kZeros[4] = {0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

// The range test comes first because shifting a 64-bit value by 64 or more is undefined.
bool ParameterUsed(const S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index) {
    return index < 64 && (block.active >> index & 1u) != 0;
}

bool ParameterChanged(const S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index) {
    return index < 64 && (block.changed >> index & 1u) != 0;
}

// Storing (1, 3) over an inline (1, 2) writes both components and marks the change; storing (1, 2)
// again marks nothing. Both return true, so the result does not tell whether anything changed.
// Components past n keep their values.
bool StoreComponents(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, const float* value, std::uint32_t n) {
    if (index >= block.count || block.parameters == nullptr) return false;
    S_SHADER_PARAMETER& p = block.parameters[index];
    if (n > 4) n = 4;
    bool same = p.storage == kParameterInline;
    for (std::uint32_t i = 0; same && i < n; ++i) same = Same(p.value[i], value[i]);
    if (same) return true;
    for (std::uint32_t i = 0; i < n; ++i) p.value[i] = value[i];
    p.storage = kParameterInline;
    MarkParameterChanged(block, index);
    return true;
}

const float* ParameterValue(const S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index) {
    if (index >= block.count || block.parameters == nullptr) return kZeros;
    return block.parameters[index].value;
}

// Numbering continues from the previous node: first 10 and count 4 give 14 here. The node keeps
// both pointers, so what they point to must outlive it.
const S_PARAMETER_RANGE* FillNode(S_PARAMETER_RANGE& node, const S_PARAMETER_RANGE* previous, std::uint32_t count,
                                  const S_PARAMETER_DESC* descs) {
    node.previous = previous;
    node.first = previous == nullptr ? 0 : previous->first + previous->count;
    node.count = count;
    node.descs = descs;
    return &node;
}

// Truncation goes towards zero, so -2.25 gives -0.25.
float SignedFraction(float v) {
    const double d = v;
    return static_cast<float>(d - std::trunc(d));
}

// The const_cast serves the lookup's signature; the entry is just read here. Stage 16 is one past
// the last, so PutStageTexture ignores it.
std::int32_t SamplerStage(const CShader& shader, std::int32_t code) {
    auto& registers = const_cast<S_SAMPLER_REGISTERS&>(shader.samplerRegisters);
    const S_SAMPLER_REGISTER* entry = SamplerRegisterEntry(registers.a, code);
    return entry != nullptr ? entry->stage : 16;
}

void PutStageTexture(CShader& shader, std::int32_t stage, const S_DX9_GD_TEX_CTX* texture) {
    if (stage < 0 || stage >= 16) return;
    shader.textures[stage] = texture;
}

std::uint32_t MaterialEntryCount(const CShader& shader) {
    return shader.material.textureCount < 16 ? shader.material.textureCount : 16;
}

std::uint32_t MaterialTextureKind(const CShader& shader, std::uint32_t entry) {
    return entry < 16 ? shader.material.textures[entry].samplerCodeA : 0;
}

const S_DX9_GD_TEX_CTX* MaterialTexture(const CShader& shader, std::uint32_t entry) {
    if (entry >= 16 || shader.textureList == nullptr) return nullptr;
    return shader.textureList->GetEntry(shader.material.textures[entry].textureIndex);
}

// Parameters are looked up by index, so the texture's position is searched first; the first match
// decides.
bool FindTextureTag(const CDX9TexContext* owner, const S_DX9_GD_TEX_CTX* texture, std::uint16_t key,
                    const std::uint32_t** words, std::uint32_t* bytes) {
    if (owner == nullptr || texture == nullptr) return false;
    for (std::uint32_t i = 0; i < owner->GetCount(); ++i) {
        if (owner->GetEntry(i) == texture) return owner->FindParameter(i, nullptr, key, words, bytes);
    }
    return false;
}

// The new reference is taken before the old is dropped, so holding the same owner again cannot
// release it in between.
void HoldTexture(S_HELD_TEXTURE& held, CDX9TexContext* owner, const void* texture) {
    if (owner != nullptr) owner->AddRef();
    CDX9TexContext* old = held.owner;
    held.owner = owner;
    held.texture = texture != nullptr ? static_cast<const S_DX9_GD_TEX_CTX*>(texture)
                                      : (owner != nullptr ? owner->GetEntry(0) : nullptr);
    if (old != nullptr) (void)old->Release();
}

// The fields are cleared before the release, so a second call does nothing.
void ReleaseHeldTexture(S_HELD_TEXTURE& held) {
    CDX9TexContext* old = held.owner;
    held.owner = nullptr;
    held.texture = nullptr;
    if (old != nullptr) (void)old->Release();
}

}  // namespace vhgl
