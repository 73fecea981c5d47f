// Texture animation: an accessory scrolls one texture-coordinate set of a material over the
// clock and can step it through the cells of a flip-book atlas, writing the offset into the
// common texture transforms txTrs01 .. txTrs67 (two sets each). Twelve creators: four for the
// colour textures' fixed sets and eight that find the set of a sampler code.
#pragma once

#include <cstdint>

#include "engine/shader/shader_accessory.h"

namespace vhgl {

inline constexpr std::uint32_t kTexAnimationKindCount = 12;

// The creator names by kind, and the sampler code of the kinds that look one up (-1 for the
// colour kinds 0 to 3).
[[nodiscard]] const char* TexAnimationName(std::uint32_t kind);
[[nodiscard]] std::int32_t TexAnimationSamplerCode(std::uint32_t kind);

// Scrolls set `set` by the scroll and flip-book parameters at `first` and `first + 1` of the
// shader's own block (sets outside 0 to 7 are ignored).
void UpdateTextureAnimation(CShader& shader, std::uint32_t first, std::int32_t set);

class CTexAnimationAccessory : public CShaderAccessory {
public:
    const S_PARAMETER_RANGE* ReserveParameters(const S_PARAMETER_RANGE* previous) override;
    [[nodiscard]] std::uint32_t FirstParameter() const { return node.first; }

    S_PARAMETER_RANGE node;
    std::uint32_t kind = 0;
};

// Kinds 0 to 3: the set is the kind.
class CColorTexAnimationAccessory final : public CTexAnimationAccessory {
public:
    bool InitParameters(CShader& shader) override;
    void UpdateParameters(CShader& shader) override;
};

// Kinds 4 to 11: the set of the first sampler table entry with the kind's code.
class CShaderTexAnimationAccessory final : public CTexAnimationAccessory {
public:
    static constexpr std::int32_t kNoSet = -0x8000;
    bool InitParameters(CShader& shader) override;
    void UpdateParameters(CShader& shader) override;
    void OnBindTextures(CShader& shader) override;

    std::int32_t set = kNoSet;
};

class CTextureAnimationAccessoryCreator final : public CShaderAccessoryCreator {
public:
    explicit CTextureAnimationAccessoryCreator(std::uint32_t kind)
        : CShaderAccessoryCreator(TexAnimationName(kind)), kind_(kind) {}
    [[nodiscard]] std::uint32_t GetParameterCount(const void* record) const override;
    [[nodiscard]] std::uint32_t GetSize(const void* record) const override;
    // Reads no option; null only for a kind outside 0 to 11.
    [[nodiscard]] CShaderAccessory* Create(void* memory, const void* record) const override;
    [[nodiscard]] std::uint32_t Kind() const { return kind_; }

private:
    std::uint32_t kind_;
};

}  // namespace vhgl
