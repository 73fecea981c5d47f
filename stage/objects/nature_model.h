// The trees of a battle stage: up to 4096 nature models drawn as instances of the model registry's
// nine nature objects, sorted into the terrain's blocks, levelled by distance each frame and swayed
// by one wind.
#pragma once

#include <cstdint>

#include "stage/core/stage_base.h"

class CArchive;
class CStageDesc;
class CStageObjectCoordinator;
struct SOrientedBoxList;
namespace vhgl {
class CCamera;
class CSceneCoordinatorBase;
}  // namespace vhgl

class CNatureModelManager : public CStagePartStandIn {
public:
    static constexpr unsigned kCapacity = 4096;

    CNatureModelManager() : CStagePartStandIn("CNatureModelManager") {}
    virtual ~CNatureModelManager() = default;

    [[nodiscard]] bool Init(CStageDesc* desc);
    void Clear();
    void BuildBlocks();
    // The battle stage file's tree section, read or written.
    [[nodiscard]] bool Load(CArchive& archive);
    // The trees of the battle stage's forest cells, in place of those read.
    void Generate();
    // Per frame on a battle stage, in this order.
    void UpdateVisibleBlocks(const vhgl::CCamera& camera);
    void SelectLevels(const vhgl::CCamera& camera);
    void AnimateWind();
    void SubmitMainPass(CStageObjectCoordinator& coordinator);
    void SubmitShadowMapCasters(SOrientedBoxList& list);
    void SubmitShadowPass(vhgl::CSceneCoordinatorBase& coordinator);

    std::uint8_t ready = 0;
    std::uint32_t treeCount = 0;
};
