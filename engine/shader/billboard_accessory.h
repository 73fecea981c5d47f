// Billboards and sprites: "Billboard" and "BillboardShadow" turn what a shader draws into a card
// facing the camera or the light. Before each draw the accessory computes the card's
// local-to-world and local-to-projection matrices (or, for the eye-oriented kinds, the eye and
// the object's up axis) and, with "Switch", a stepped facing direction. "Type" chooses one of
// twelve kinds; "S3D" lets the substitute camera stand in for the current one.
#pragma once

#include <cstdint>

#include "engine/shader/shader_accessory.h"
#include "engine/system/math_types.h"

namespace vhgl {

struct S_CAMERA;

inline constexpr std::int32_t kBillboardTypeCount = 12;

// The parameters a "Billboard" record's accessory reserves before "Switch" (0 for a bad Type).
[[nodiscard]] std::uint32_t BillboardBaseParameterCount(std::int32_t type);

// The substitute camera ("S3D"): nothing in the engine sets it; null at start.
[[nodiscard]] const S_CAMERA* BillboardSubstituteCamera();
// Tests: back to none.
void ResetBillboardSubstituteCamera();

// The two basis builders: up axis kept (X = U x D normalised, Y = U normalised, Z = X x Y) and
// forward axis kept (Z = F normalised, X = U x F normalised, Y = Z x X).
[[nodiscard]] S_MATRIX BuildUpAxisBasis(const S_VECTOR4& d, const S_VECTOR4& u);

class CBillboardAccessory : public CShaderAccessory {
public:
    std::int32_t type = 0;
    std::int32_t switchMode = 0;
    bool s3d = false;
};

// Every kind but the no-rotation one: a declaration node of its flavour, and the kinds with
// matrices keep L2W and L2P bound to mBbL2W and mBbL2P.
class CBillboardFlavourAccessory : public CBillboardAccessory {
public:
    enum class Flavour : std::uint8_t { Default, DefaultWithRoll, UseW2V, UseW2VWithRoll, UsePos };
    const S_PARAMETER_RANGE* ReserveParameters(const S_PARAMETER_RANGE* previous) override;
    bool InitParameters(CShader& shader) override;
    void UpdateParameters(CShader& shader) override;
    [[nodiscard]] std::uint32_t FirstParameter() const { return node.first; }
    [[nodiscard]] std::uint32_t ReservedCount() const { return node.count; }
    // Parameter positions in the node (-1 when the flavour has none).
    [[nodiscard]] int ScaleIndex() const;
    [[nodiscard]] int RollIndex() const;
    [[nodiscard]] std::uint32_t DirectionIndex() const;

    Flavour flavour = Flavour::Default;
    S_PARAMETER_RANGE node;
    S_MATRIX localToWorld = {};
    S_MATRIX localToProjection = {};

private:
    void UpdateEyeOriented(CShader& shader);
    void StoreMatrices(CShader& shader, const S_MATRIX& m, const S_MATRIX& p);
    void UpdateDirection(CShader& shader, float a, float b);
};

class CBillboardDefaultParamAccessoryImplement : public CBillboardFlavourAccessory {};
class CBillboardDefaultParamWithRollAccessoryImplement : public CBillboardFlavourAccessory {};
class CBillboardUseW2VParamAccessoryImplement : public CBillboardFlavourAccessory {};
class CBillboardUseW2VParamWithRollAccessoryImplement : public CBillboardFlavourAccessory {};
class CBillboardUsePosParamAccessoryImplement : public CBillboardFlavourAccessory {};

class CSpriteAccessoryImplement final : public CBillboardUseW2VParamAccessoryImplement {};
class CBillboardAccessoryImplement final : public CBillboardDefaultParamAccessoryImplement {};
class CEyeOrientBillboardAccessoryImplement final : public CBillboardUsePosParamAccessoryImplement {};
class CSpriteShadowAccessoryImplement final : public CBillboardDefaultParamAccessoryImplement {};
class CBillboardShadowAccessoryImplement final : public CBillboardDefaultParamAccessoryImplement {};
class CSpriteShadowTypeCAccessoryImplement final : public CBillboardDefaultParamAccessoryImplement {};
class CBillboardShadowTypeCAccessoryImplement final : public CBillboardDefaultParamAccessoryImplement {};
class CEyeOrientBillboardShadowTypeCAccessoryImplement final : public CBillboardUsePosParamAccessoryImplement {};
class CSpriteWithRollAccessoryImplement final : public CBillboardUseW2VParamWithRollAccessoryImplement {};
class CBillboardWithRollAccessoryImplement final : public CBillboardDefaultParamWithRollAccessoryImplement {};
// Type 9: reserves and does nothing.
class CNoRotationBillboardAccessoryImplement final : public CBillboardAccessory {};

class CBillboardAccessoryCreator : public CShaderAccessoryCreator {
public:
    CBillboardAccessoryCreator() : CShaderAccessoryCreator("Billboard") {}
    // The base count of the Type plus one for a non-zero "Switch", two for "Switch" 4, whatever
    // the Type.
    [[nodiscard]] std::uint32_t GetParameterCount(const void* record) const override;
    [[nodiscard]] std::uint32_t GetSize(const void* record) const override;
    // Null for a missing or bad "Type" and, when it is read, a missing "S3D".
    [[nodiscard]] CShaderAccessory* Create(void* memory, const void* record) const override;

protected:
    explicit CBillboardAccessoryCreator(const char* name) : CShaderAccessoryCreator(name) {}
};

class CBillboardShadowAccessoryCreator final : public CBillboardAccessoryCreator {
public:
    CBillboardShadowAccessoryCreator() : CBillboardAccessoryCreator("BillboardShadow") {}
};

}  // namespace vhgl
