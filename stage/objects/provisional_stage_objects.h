// Stand-in until the map stage's placed objects are built (model registry, stage model objects,
// battle objects, nature models): each is the least the stage's set-up, release and render
// passes ask of it.
#pragma once

#include <vector>

#include "stage/core/stage_base.h"

namespace vhgl {
class CCamera;
class CScene;
class CSceneCoordinatorBase;
}  // namespace vhgl

class CArtificialObject;
class CStageObjectCoordinator;
struct SOrientedBoxList;

class CModelResource : public CStagePartStandIn {
public:
    CModelResource() : CStagePartStandIn("CModelResource") {}
};

// A model placed on the stage; it draws nothing yet.
class CStageModelObject {
public:
    void Draw(vhgl::CScene& scene) { (void)scene; }
};

class CBattleObjectManager : public CStagePartStandIn {
public:
    static constexpr unsigned kCapacity = 200;
    CBattleObjectManager() : CStagePartStandIn("CBattleObjectManager") {}
    // The visibility step: the pool's flags reset, then the objects near the camera join the draw
    // list (the pool is empty until the battle objects are placed).
    void ResetVisibility() {}
    void CullAndSelectLevels(const vhgl::CCamera& camera, std::vector<CArtificialObject*>& drawList,
                             float maxDistance) {
        (void)camera;
        (void)drawList;
        (void)maxDistance;
    }
};

class CNatureModelManager : public CStagePartStandIn {
public:
    static constexpr unsigned kCapacity = 4096;
    CNatureModelManager() : CStagePartStandIn("CNatureModelManager") {}
    // The trees of the visible blocks into the frame's coordinator, the shadow caster list and a
    // shadow coordinator (none are placed yet).
    void SubmitMainPass(CStageObjectCoordinator& coordinator) { (void)coordinator; }
    void SubmitShadowMapCasters(SOrientedBoxList& list) { (void)list; }
    void SubmitShadowPass(vhgl::CSceneCoordinatorBase& coordinator) { (void)coordinator; }
};
