// Verlet cloths: a hanging grid (a cape, a banner) whose first particles are skinned to bones and
// whose others hang from them by distance constraints along rows, columns and diagonals, bend
// within swing and tilt limits and collide with the model's shapes; one Verlet step per call.
#pragma once

#include <cstdint>

#include "engine/cloth/cloth_base.h"
#include "engine/scene/model_cloth_records.h"

namespace vhgl {

class CModelObject;
struct S_CLOTH_TOPOLOGY;

class CVerletClothObject final : public CClothBaseObject {
public:
    CVerletClothObject(const S_CLOTH_BASE_DESC& desc, const S_VERLET_CLOTH_RECORD& record, std::uint8_t* arrays,
                       bool lockable);
    void ComputeDisabledMask() override;

    void Update(float dt, const S_CLOTH_NODE_SNAPSHOT* snapshot);
    void Reset(S_VECTOR4* normals, const S_CLOTH_NODE_SNAPSHOT* snapshot, bool scaleWarmUp);
    void Simulate(S_VECTOR4* normals, const S_CLOTH_NODE_SNAPSHOT* snapshot, float dt);
    void SkinFixedParticles(S_VECTOR4* out, S_VECTOR4* normals, const S_CLOTH_NODE_SNAPSHOT* snapshot);
    void SolveConstraints();
    void FlipOutputs(bool value);
    [[nodiscard]] float FalloffFactor(std::uint32_t particle) const;

    float rate;
    float normalDrag;
    float tangentialDrag;
    float slide;
    float remainder = 0.0f;
    S_VECTOR4* current = nullptr;
    S_VECTOR4* previous = nullptr;
    S_VECTOR4* output = nullptr;
    const S_VERLET_CLOTH_RECORD* record;
    float warmUp;
    float warmUpStep;
    float gustTime = 0.0f;
    float gustStrength;
    float gustFrequency;
    S_MATRIX restFrame{};
    S_MATRIX restInverse{};
    std::uint32_t parameters[20];  // record bytes 20-99
    std::uint32_t published = 0;
    S_VECTOR4* publishedBuffers[2] = {nullptr, nullptr};
    std::uint32_t falloffCount = 0;  // no code fills the curve: empty, so off
    const float* falloffCurve = nullptr;
    std::uint32_t count;
    std::uint32_t fixed;
    std::uint32_t stepsRun = 0;

private:
    [[nodiscard]] float Param(std::uint32_t offset) const;
    const S_VECTOR4* rest;
    const S_CLOTH_TOPOLOGY* links;
};

[[nodiscard]] CClothBaseObject* CreateVerletClothObject(S_CLOTH_SET& set, const void* record, CModelData* data,
                                                        CModelObject* model, CModelData* second,
                                                        std::uint32_t extraColliders, bool doubleBuffered);
void UpdateVerletCloth(CClothBaseObject& cloth, float dt, S_CLOTH_NODE_SNAPSHOT* snapshot);
void FlipVerletClothOutputs(CClothBaseObject& cloth, bool published);

}  // namespace vhgl
