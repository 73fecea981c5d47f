// Skinned cloths: each particle drives one bone of the model. Attached particles follow a weighted
// blend of bones or of other particles; the others are stepped by Verlet integration with link,
// diagonal, axis and angle-limit constraints, and each particle's frame becomes its bone's matrix.
#pragma once

#include <cstdint>

#include "engine/cloth/cloth_base.h"
#include "engine/scene/model_cloth_records.h"

namespace vhgl {

class CModelObject;

struct S_SKINNED_CLOTH_PARTICLE {
    std::int32_t left, right, upper, lower;
    float rightRest, lowerRest;
    std::uint32_t flags;  // bit 0: attached
    std::uint32_t unused;
};
static_assert(sizeof(S_SKINNED_CLOTH_PARTICLE) == 32);

struct S_SKINNED_CLOTH_ATTACHMENT {
    std::int32_t particle;
    std::int32_t count;
    std::int32_t influences[4];
    float weights[4];  // above 0: a bone; 0 or less: a particle, weighing its absolute value
    std::uint32_t unused[2];
};
static_assert(sizeof(S_SKINNED_CLOTH_ATTACHMENT) == 48);

struct S_SKINNED_CLOTH_RANGE {
    std::uint32_t first, last;  // inclusive
};

class CSkinnedClothObject final : public CClothBaseObject {
public:
    CSkinnedClothObject(const S_CLOTH_BASE_DESC& desc, const S_SKINNED_CLOTH_RECORD& record, std::uint8_t* arrays,
                        bool doubleBuffered);
    void ComputeDisabledMask() override;

    void Update(float dt, const S_CLOTH_NODE_SNAPSHOT* snapshot);
    void Reset(S_VECTOR4* normals, const S_CLOTH_NODE_SNAPSHOT* snapshot, bool scaleWarmUp);
    void Step(S_VECTOR4* normals, const S_CLOTH_NODE_SNAPSHOT* snapshot, float dt);
    void SkinAttached(S_VECTOR4* positions, S_VECTOR4* axes, const S_CLOTH_NODE_SNAPSHOT* snapshot);
    void SolveConstraints();
    void ComputeParticleMatrices();
    void WriteBones(S_CLOTH_SET& owner, const S_CLOTH_NODE_SNAPSHOT* snapshot) const;
    [[nodiscard]] bool Attached(std::int32_t p) const { return (particles[p].flags & 1u) != 0; }
    // The bytes of the own part for n particles (fixed part and arrays).
    [[nodiscard]] static std::uint32_t OwnSize(std::uint32_t n, bool doubleBuffered);

    float rate;
    float normalDrag;
    float tangentialDrag;
    float slide;
    float remainder = 0.0f;
    S_VECTOR4* current = nullptr;
    S_VECTOR4* previous = nullptr;
    S_VECTOR4* partner = nullptr;
    const S_SKINNED_CLOTH_RECORD* record;
    float warmUp;
    float warmUpStep;
    float simulatedTime = 0.0f;
    float windStrength;
    float noiseScale;
    S_MATRIX restFrame{};
    S_MATRIX restInverse{};
    std::uint32_t parameters[36];
    const float* blendWeights = nullptr;
    S_MATRIX* matrices = nullptr;
    std::uint32_t count;
    std::uint32_t stepsRun = 0;

private:
    [[nodiscard]] float Param(std::uint32_t offset) const;
    template <typename F>
    void ForEachRangeParticle(F&& f) const;
    const S_VECTOR4* rest;
    const S_SKINNED_CLOTH_PARTICLE* particles;
    const std::int32_t* bones;
};

[[nodiscard]] CClothBaseObject* CreateSkinnedClothObject(S_CLOTH_SET& set, const void* record, CModelData* data,
                                                         CModelObject* model, CModelData* second,
                                                         std::uint32_t extraColliders, bool doubleBuffered);
void UpdateSkinnedCloth(CClothBaseObject& cloth, float dt, S_CLOTH_NODE_SNAPSHOT* snapshot);
void WriteSkinnedClothBones(CClothBaseObject& cloth, S_CLOTH_SET& set, const S_CLOTH_NODE_SNAPSHOT* snapshot);

}  // namespace vhgl
