// Cloth sheets: grids of particles (skirts, capes, sleeves) whose first particles are pinned to
// bones and whose others hang from them by stretch, bend and hinge springs, chain constraints, air
// forces and collisions, stepped at a fixed rate with the unstepped time carried over.
#pragma once

#include <cstdint>

#include "engine/cloth/cloth_base.h"
#include "engine/scene/model_cloth_records.h"

namespace vhgl {

class CModelObject;
struct S_CLOTH_ROOT_FRAME;
struct S_CLOTH_TOPOLOGY;

struct S_STRETCH_SPRING {
    std::int16_t a, b, m, unused;
    float k, c;
};
struct S_BEND_SPRING {
    std::int16_t corner[4];  // A, B, C, D
    float ratio[4];
    float k, c;
};
struct S_HINGE_SPRING {
    std::uint16_t n, p, l, m;
    float k, c;
};
static_assert(sizeof(S_STRETCH_SPRING) == 16 && sizeof(S_BEND_SPRING) == 32 && sizeof(S_HINGE_SPRING) == 16);

struct S_CLOTH_SPRING_COUNTS {
    std::uint32_t stretch = 0, bend = 0, hinge = 0;
};
// The springs construction builds for the record (counted with the construction rule itself).
[[nodiscard]] S_CLOTH_SPRING_COUNTS CountClothSprings(const S_CLOTH_SHEET_RECORD& record);

// The most sub-steps a frame runs.
inline constexpr std::uint32_t kClothSheetMaxSubSteps = 4;

class CClothObject final : public CClothBaseObject {
public:
    CClothObject(const S_CLOTH_BASE_DESC& desc, const S_CLOTH_SHEET_RECORD& record, S_CLOTH_SPRING_COUNTS counts,
                 bool doubleBuffered);
    void ComputeDisabledMask() override;

    void Step(float dt, const S_CLOTH_NODE_SNAPSHOT* snapshot);
    void Reset(S_VECTOR4* normals, const S_CLOTH_NODE_SNAPSHOT* snapshot, bool adopted);
    void StepFixed(S_VECTOR4* normals, const S_CLOTH_NODE_SNAPSHOT* snapshot, float dt);
    void StepOnce(S_VECTOR4* normals, const S_CLOTH_NODE_SNAPSHOT* snapshot, float dt);
    void PosePins(S_VECTOR4* positionsOut, S_VECTOR4* normalsOut, const S_CLOTH_NODE_SNAPSHOT* snapshot);
    void FlipOutputs(bool value);
    [[nodiscard]] float Falloff(std::uint32_t particle) const;

    // Record values.
    [[nodiscard]] std::uint32_t Count() const { return count; }
    [[nodiscard]] std::uint32_t Pinned() const { return pinned; }
    [[nodiscard]] const S_CLOTH_TOPOLOGY* Topology() const { return topology; }

    float rate;
    float normalDrag;
    float tangentialDrag;
    float slide;
    std::uint32_t chainScratchSize = 0;
    S_CLOTH_SPRING_COUNTS springCounts;
    const S_CLOTH_SHEET_RECORD* record;
    S_STRETCH_SPRING* stretchSprings = nullptr;
    S_BEND_SPRING* bendSprings = nullptr;
    S_HINGE_SPRING* hingeSprings = nullptr;
    float remainder = 0.0f;
    S_VECTOR4* velocities = nullptr;
    S_VECTOR4* positions = nullptr;
    S_VECTOR4* previous = nullptr;
    float settlingTime;
    float settlingStep;
    float stretchExcess;
    float loopStiffness;
    float elapsed = 0.0f;
    float turbulenceStrength;
    float turbulenceScale;
    std::uint32_t published = 0;
    S_VECTOR4* publishedBuffers[2] = {nullptr, nullptr};
    std::uint32_t falloffCount = 2;
    float falloffTable[2] = {0.0f, 1.0f};
    std::uint32_t stepsRun = 0;  // sub-steps since construction

private:
    void AirForces(S_VECTOR4* forces, const S_VECTOR4* normals, const S_CLOTH_ROOT_FRAME& frame, bool weighted) const;
    void SpringForces(S_VECTOR4* forces, const S_VECTOR4* normals) const;
    void BuildSprings();
    void SubSteps(S_VECTOR4* normals, const S_CLOTH_NODE_SNAPSHOT* snapshot, S_CLOTH_ROOT_FRAME& frame, std::uint32_t k,
                  float h, bool once);

    std::uint32_t count;
    std::uint32_t pinned;
    const S_VECTOR4* rest;
    const S_CLOTH_TOPOLOGY* topology;
};

[[nodiscard]] CClothBaseObject* CreateClothSheet(S_CLOTH_SET& set, const void* record, CModelData* data,
                                                 CModelObject* model, CModelData* second,
                                                 std::uint32_t extraColliders, bool doubleBuffered);
void StepClothSheet(CClothBaseObject& cloth, float dt, S_CLOTH_NODE_SNAPSHOT* snapshot);
void FlipClothSheetOutputs(CClothBaseObject& cloth, bool published);

}  // namespace vhgl
