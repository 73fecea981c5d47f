// The material accessories of single features: "EnvMap" (Fresnel terms, reflection colour and
// the environment texture), "PatternMap" (a projected pattern texture), "EmiMap" (a pulsing
// emissive scale), "Rim" (rim-light sharpness and scale), "DetailMap" (the detail texture's
// tiling) and "NormalMapBlend" (blend weights and the two normal maps to blend).
#pragma once

#include <cstdint>

#include "engine/shader/accessory_support.h"
#include "engine/shader/shader_accessory.h"
#include "engine/system/math_types.h"

namespace vhgl {

// ---- "EnvMap": cRl, cF0, cRefr, rRefIdx, then the material inputs cRefIdx and cRefl; the
// transform form adds mW2E.
class CEnvMapAccessory : public CShaderAccessory {
public:
    enum : std::uint32_t { kRl = 0, kF0 = 1, kRefr = 2, kRRefIdx = 3, kRefIdx = 4, kRefl = 5 };
    ~CEnvMapAccessory() override;
    const S_PARAMETER_RANGE* ReserveParameters(const S_PARAMETER_RANGE* previous) override;
    bool InitParameters(CShader& shader) override;
    void UpdateParameters(CShader& shader) override;
    // Kind 6 only: the environment texture used when the material has none.
    void SetTexture(std::uint32_t kind, CDX9TexContext* value, void* texture, CShader& shader) override;
    [[nodiscard]] std::uint32_t FirstParameter() const { return node.first; }

    S_PARAMETER_RANGE node;
    S_HELD_TEXTURE environment = {};
    std::int32_t mapType = 0;
    std::int32_t reflection = 0;
    bool transform = false;
    bool rgbs = false;
    bool oldFresnel = false;
};

class CTransformEnvMapAccessory final : public CEnvMapAccessory {
public:
    const S_PARAMETER_RANGE* ReserveParameters(const S_PARAMETER_RANGE* previous) override;
    bool InitParameters(CShader& shader) override;

    S_PARAMETER_RANGE transformNode;
    S_MATRIX worldToEnvironment = {};
};

class CEnvMapAccessoryCreator final : public CShaderAccessoryCreator {
public:
    CEnvMapAccessoryCreator() : CShaderAccessoryCreator("EnvMap") {}
    [[nodiscard]] std::uint32_t GetParameterCount(const void* record) const override;
    [[nodiscard]] std::uint32_t GetSize(const void* record) const override;
    // Needs "MapType", "Reflection", "Transform" and "RGBS"; "OldFresnel" is optional.
    [[nodiscard]] CShaderAccessory* Create(void* memory, const void* record) const override;
};

// ---- "PatternMap": mW2Pt, fPtn, fPtnPlSub, fPtn1.
class CPatternMapAccessory final : public CShaderAccessory {
public:
    enum : std::uint32_t { kW2Pt = 0, kPtn = 1, kPtnPlSub = 2, kPtn1 = 3 };
    ~CPatternMapAccessory() override;
    const S_PARAMETER_RANGE* ReserveParameters(const S_PARAMETER_RANGE* previous) override;
    bool InitParameters(CShader& shader) override;
    void UpdateParameters(CShader& shader) override;
    void OnBindTextures(CShader& shader) override;
    void SetTexture(std::uint32_t kind, CDX9TexContext* value, void* texture, CShader& shader) override;
    [[nodiscard]] std::uint32_t FirstParameter() const { return node.first; }

    S_PARAMETER_RANGE node;
    S_HELD_TEXTURE pattern = {};
    std::int32_t stage = 0;
    S_MATRIX worldToPattern = {};
    float planes[2][4] = {};
};

class CPatternMapAccessoryCreator final : public CShaderAccessoryCreator {
public:
    CPatternMapAccessoryCreator() : CShaderAccessoryCreator("PatternMap") {}
    [[nodiscard]] std::uint32_t GetParameterCount(const void* record) const override;
    [[nodiscard]] std::uint32_t GetSize(const void* record) const override;
    // Needs "MapType".
    [[nodiscard]] CShaderAccessory* Create(void* memory, const void* record) const override;
};

// An oblique world-to-pattern projection along p (four floats) through A, for a pattern of
// w x h scrolled by (u, v).
void BuildPatternProjection(S_MATRIX& out, const float p[4], const S_MATRIX& a, float w, float h, float u, float v);

// ---- "EmiMap": emScl, then the inputs emFrq, emRange, emStart, emGScl.
class CEmissiveMapAccessory final : public CShaderAccessory {
public:
    enum : std::uint32_t { kScl = 0, kFrq = 1, kRange = 2, kStart = 3, kGScl = 4 };
    const S_PARAMETER_RANGE* ReserveParameters(const S_PARAMETER_RANGE* previous) override;
    bool InitParameters(CShader& shader) override;
    void UpdateParameters(CShader& shader) override;
    [[nodiscard]] std::uint32_t FirstParameter() const { return node.first; }

    S_PARAMETER_RANGE node;
};

class CEmissiveMapAccessoryCreator final : public CShaderAccessoryCreator {
public:
    CEmissiveMapAccessoryCreator() : CShaderAccessoryCreator("EmiMap") {}
    [[nodiscard]] std::uint32_t GetParameterCount(const void* record) const override;
    [[nodiscard]] std::uint32_t GetSize(const void* record) const override;
    [[nodiscard]] CShaderAccessory* Create(void* memory, const void* record) const override;
};

// ---- "Rim": cRim, then the inputs rmSharp and rmScale.
class CRimLightingAccessory final : public CShaderAccessory {
public:
    enum : std::uint32_t { kRim = 0, kSharp = 1, kScale = 2 };
    const S_PARAMETER_RANGE* ReserveParameters(const S_PARAMETER_RANGE* previous) override;
    bool InitParameters(CShader& shader) override;
    void UpdateParameters(CShader& shader) override;
    [[nodiscard]] std::uint32_t FirstParameter() const { return node.first; }

    S_PARAMETER_RANGE node;
    bool external = false;  // "Target" 2: cRim is written by others
};

class CRimLightingAccessoryCreator final : public CShaderAccessoryCreator {
public:
    CRimLightingAccessoryCreator() : CShaderAccessoryCreator("Rim") {}
    [[nodiscard]] std::uint32_t GetParameterCount(const void* record) const override;
    [[nodiscard]] std::uint32_t GetSize(const void* record) const override;
    // Needs "Target".
    [[nodiscard]] CShaderAccessory* Create(void* memory, const void* record) const override;
};

// ---- "DetailMap": detailUVScale.
class CDetailMapAccessory final : public CShaderAccessory {
public:
    const S_PARAMETER_RANGE* ReserveParameters(const S_PARAMETER_RANGE* previous) override;
    bool InitParameters(CShader& shader) override;
    void UpdateParameters(CShader& shader) override;
    [[nodiscard]] std::uint32_t FirstParameter() const { return node.first; }

    S_PARAMETER_RANGE node;
    std::uint32_t flags = 0;  // "Mirror" | "TexCoord" << 2 | "Compress" << 3
};

class CDetailMapAccessoryCreator final : public CShaderAccessoryCreator {
public:
    CDetailMapAccessoryCreator() : CShaderAccessoryCreator("DetailMap") {}
    [[nodiscard]] std::uint32_t GetParameterCount(const void* record) const override;
    [[nodiscard]] std::uint32_t GetSize(const void* record) const override;
    // Needs "Mirror", "TexCoord" and "Compress".
    [[nodiscard]] CShaderAccessory* Create(void* memory, const void* record) const override;
};

// ---- "NormalMapBlend": fBW (sixteen float4) and the input fBlendRatio.
class CNormalMapBlendAccessory final : public CShaderAccessory {
public:
    const S_PARAMETER_RANGE* ReserveParameters(const S_PARAMETER_RANGE* previous) override;
    bool InitParameters(CShader& shader) override;
    void UpdateParameters(CShader& shader) override;
    [[nodiscard]] std::uint32_t FirstParameter() const { return node.first; }

    std::int32_t mirror = 0;
    std::int32_t texCoord = 0;
    std::int32_t compress = 0;
    bool specularMap = false;
    S_PARAMETER_RANGE node;
    float weights[16][4] = {};
};

class CNormalMapBlendAccessoryCreator final : public CShaderAccessoryCreator {
public:
    CNormalMapBlendAccessoryCreator() : CShaderAccessoryCreator("NormalMapBlend") {}
    [[nodiscard]] std::uint32_t GetParameterCount(const void* record) const override;
    [[nodiscard]] std::uint32_t GetSize(const void* record) const override;
    // Needs "Mirror", "TexCoord", "SpecularMap" and "Compress".
    [[nodiscard]] CShaderAccessory* Create(void* memory, const void* record) const override;
};

}  // namespace vhgl
