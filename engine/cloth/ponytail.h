// Ponytails: a strand of hair or a tassel as a chain of rigid segments hanging from one bone,
// bending and twisting against elastic joints, kept at their lengths, pushed by gravity, the
// root's motion, wind and drag, held by spring spheres, colliding with the model's shapes and
// optionally pinned at the tip to another bone. Each segment's frame drives its bone.
#pragma once

#include <cstdint>

#include "engine/cloth/cloth_base.h"
#include "engine/scene/model_cloth_records.h"

namespace vhgl {

class CModelObject;
struct S_BIND_POSE_RECORD;
struct S_CLOTH_ROOT_FRAME;
struct S_CLOTH_CONTACT;
struct S_TRIDIAGONAL_ROW;

struct S_PONYTAIL_SEGMENT {
    S_MATRIX frame;    // row 0 the axis, row 3 the origin
    S_MATRIX inverse;  // its rigid inverse; the translation row holds the predicted tip in a collision pass
    S_VECTOR4 tipVelocity;
    float rest, a, b, length;
    S_VECTOR4 stiffness;  // twist, bend about y, bend about z, 1
    S_VECTOR4 damping;
    float implicit[3];
    float twistDrag;
    float twistRate;
    float inverseArea;
    float inversePolar;
    std::int32_t node;
};

struct S_PONYTAIL_SPRING_SPHERE {
    S_VECTOR4 centre;
    std::int32_t segment;
    float stiffness, damping, radius;
};

struct S_PONYTAIL_FORCE {
    S_VECTOR4 force;
    float torque;
    float unused[3];
};

inline constexpr std::uint32_t kPonytailMaxSubSteps = 4;

class CPonytailObject final : public CClothBaseObject {
public:
    CPonytailObject(const S_CLOTH_BASE_DESC& desc, const S_PONYTAIL_RECORD& record, std::uint8_t* arrays);
    void ComputeDisabledMask() override;

    void Update(float dt, const S_CLOTH_NODE_SNAPSHOT* snapshot);
    void Reset(const S_CLOTH_NODE_SNAPSHOT* snapshot, bool scaleWarmUp);
    void Simulate(float dt, const S_CLOTH_NODE_SNAPSHOT* snapshot);
    void TrackTip(float t, const S_CLOTH_NODE_SNAPSHOT* snapshot);
    void WriteBones(S_CLOTH_SET& owner, const S_CLOTH_NODE_SNAPSHOT* snapshot) const;
    [[nodiscard]] bool TipPinned() const { return tipNode != -1; }

    // Segment operations.
    static void AimSegment(S_PONYTAIL_SEGMENT& s, const S_VECTOR4& point);
    static void AdvanceSegment(S_PONYTAIL_SEGMENT& s, S_VECTOR4& tip, float t, float stretchLimit);
    static void AdvanceAttachedSegment(S_PONYTAIL_SEGMENT& s, const S_VECTOR4& target, float t);
    static void SetSegmentFromMatrix(S_PONYTAIL_SEGMENT& s, const S_MATRIX& m);
    static void RotateFrameAboutX(S_MATRIX& frame, float angle);

    float rate;
    float remainder = 0.0f;
    float warmUp;
    float warmUpStep;
    float drag;
    float slide;
    std::uint32_t sphereCount = 0;
    S_PONYTAIL_SPRING_SPHERE* spheres = nullptr;
    const S_PONYTAIL_RECORD* record;
    std::uint32_t segmentCount;
    S_PONYTAIL_SEGMENT* segments = nullptr;
    S_MATRIX* jointRest = nullptr;
    S_MATRIX* tipOffset = nullptr;
    const S_BIND_POSE_RECORD* bindPose = nullptr;
    const std::int16_t* nodeMap = nullptr;
    std::int32_t mapCount = 0;
    float stretchLimit;
    S_MATRIX rootRestInverse{};
    float gustTime = 0.0f;
    float gustStrength;
    float gustFrequency;
    std::int32_t tipNode;
    std::uint32_t stepsRun = 0;

private:
    [[nodiscard]] S_MATRIX LocalBind(std::int32_t node) const;
    [[nodiscard]] S_MATRIX TipBone(const S_CLOTH_NODE_SNAPSHOT* snapshot);
    void SetUpSegments();
    void RestPose();
    void ProjectOutOfShapes(std::uint32_t shapeCount, S_CLOTH_COLLISION_SHAPE* shapes);
    void ExternalForces(S_PONYTAIL_FORCE* f, const S_CLOTH_ROOT_FRAME& frame) const;
    void SphereForces(S_PONYTAIL_FORCE* f) const;
    void JointTorques(S_PONYTAIL_FORCE* f, float h) const;
    void TipTorque(S_PONYTAIL_FORCE* f, const S_MATRIX& tipFrame, float h) const;
    void ApplyForces(const S_PONYTAIL_FORCE* f, float h);
    void CorrectLengths(float h, S_PONYTAIL_FORCE* directions, S_TRIDIAGONAL_ROW* rows);
    void RestoreLengths(float h, const S_VECTOR4& tip);
    void Collide(float h, std::uint32_t shapeCount, S_CLOTH_COLLISION_SHAPE* shapes, S_CLOTH_CONTACT* contacts,
                 S_VECTOR4& tip);
    void Advance(float h, S_VECTOR4& tip);
    void RemoveAxialVelocities(S_TRIDIAGONAL_ROW* rows);
    void Orthonormalise();
    void ApplyChainCorrections(const S_TRIDIAGONAL_ROW* rows, const S_PONYTAIL_FORCE* directions, bool axes);
};

[[nodiscard]] CClothBaseObject* CreatePonytailObject(S_CLOTH_SET& set, const void* record, CModelData* data,
                                                     CModelObject* model, CModelData* second,
                                                     std::uint32_t extraColliders, bool doubleBuffered);
void UpdatePonytail(CClothBaseObject& cloth, float dt, S_CLOTH_NODE_SNAPSHOT* snapshot);
void WritePonytailBones(CClothBaseObject& cloth, S_CLOTH_SET& set, const S_CLOTH_NODE_SNAPSHOT* snapshot);

}  // namespace vhgl
