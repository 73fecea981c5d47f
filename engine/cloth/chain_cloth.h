// Chain cloths: a chain of links hanging from a pivot in the root's space, each link driving one
// bone, stepped as Verlet particles (one per link end) with stretch, swing-and-tilt and twist
// corrections, wind, drag across each link and collisions; the end may be pinned to another bone.
// No record of the model data makes one: CreateChainCloth builds one from data its caller owns.
#pragma once

#include <cstdint>

#include "engine/cloth/cloth_base.h"

namespace vhgl {

class CModelObject;

// One link's parameters (32 bytes): its bone, its rest length at byte 16, then the drag
// coefficients along its y and z axes and its own drag factor.
struct S_CHAIN_CLOTH_LINK_DATA {
    std::int32_t bone;
    std::uint32_t unused[3];
    float rest;
    float dragY;
    float dragZ;
    float dragFactor;
};
static_assert(sizeof(S_CHAIN_CLOTH_LINK_DATA) == 32);

struct S_CHAIN_CLOTH_DATA {
    std::int32_t tipBone = -1;
    std::uint32_t count = 0;  // at least 2
    const S_CHAIN_CLOTH_LINK_DATA* links = nullptr;
};

struct S_CHAIN_CLOTH_PARAMS {
    std::int32_t rootNode = 0;
    float rate = 60.0f;
    float warmUp = 0.0f;
    float warmUpStep = 0.0f;
    float drag = 0.0f;
    float slide = 0.0f;
    float windStrength = 0.0f;
    float noiseScale = 0.0f;
    float stretch = 1.0f;
    float twist = 0.0f;
    float swingCorrection = 0.0f;
    float tiltCorrection = 0.0f;
    float damping = 0.0f;
    std::uint32_t iterations = 1;
    float deadAngle = 0.0f;
    float swingLimit = 0.0f;
    float tiltLimit = 0.0f;
    const S_MATRIX* tipAttachment = nullptr;  // the tip point in the tip bone's space (translation row)
    std::uint32_t groupCount = 0;
    const std::int32_t* groups = nullptr;
};

struct S_CHAIN_CLOTH_LINK {
    S_VECTOR4 position;
    S_VECTOR4 previous;
    S_CHAIN_CLOTH_LINK* parent;
    S_MATRIX frame;
    S_MATRIX inverse;
    float rest;
    float dragZ;
    float dragY;
    float length;
    float dragFactor;
    std::int32_t bone;
    S_MATRIX restLocal;
    S_VECTOR4 referenceY;
    S_VECTOR4 referenceZ;
};

class CChainClothObject final : public CClothBaseObject {
public:
    CChainClothObject(const S_CLOTH_BASE_DESC& desc, const S_CHAIN_CLOTH_DATA& data, const S_CHAIN_CLOTH_PARAMS& params,
                      S_CHAIN_CLOTH_LINK* links);
    void ComputeDisabledMask() override;

    void Update(float dt, const S_CLOTH_NODE_SNAPSHOT* snapshot);
    void Reset(const S_CLOTH_NODE_SNAPSHOT* snapshot, bool scaleWarmUp);
    void Step(float dt, const S_CLOTH_NODE_SNAPSHOT* snapshot);
    void FollowTip(const S_CLOTH_NODE_SNAPSHOT* snapshot);
    void WriteBones(S_CLOTH_SET& owner, const S_CLOTH_NODE_SNAPSHOT* snapshot) const;
    void StretchPass();
    void SwingTiltPass();
    void TwistPass();
    static void AimLink(S_CHAIN_CLOTH_LINK& link, const S_VECTOR4& point);
    static void RebuildLink(S_CHAIN_CLOTH_LINK& link);

    S_CHAIN_CLOTH_PARAMS params;
    S_CHAIN_CLOTH_DATA data;
    S_CHAIN_CLOTH_LINK* links;
    float remainder = 0.0f;
    float simulatedTime = 0.0f;
    S_VECTOR4 tipTarget{0, 0, 0, 1};
    std::uint32_t stepsRun = 0;

private:
    [[nodiscard]] bool Tracks() const { return params.tipAttachment != nullptr && data.tipBone != rootNode; }
    [[nodiscard]] S_MATRIX LocalBind(std::int32_t bone) const;
    [[nodiscard]] S_MATRIX ReferenceFrame(std::uint32_t i) const;
};

// Null for fewer than two links or when the block cannot be had.
[[nodiscard]] CChainClothObject* CreateChainCloth(S_CLOTH_SET& set, const S_CHAIN_CLOTH_DATA& data,
                                                  const S_CHAIN_CLOTH_PARAMS& params, CModelData* modelData,
                                                  CModelObject* model, CModelData* second,
                                                  std::uint32_t extraColliders, bool doubleBuffered);
void UpdateChainCloth(CClothBaseObject& cloth, float dt, S_CLOTH_NODE_SNAPSHOT* snapshot);
void WriteChainClothBones(CClothBaseObject& cloth, S_CLOTH_SET& set, const S_CLOTH_NODE_SNAPSHOT* snapshot);

}  // namespace vhgl
