// Stand-in until the map stage's nature models are built: the least the stage's set-up, release
// and render passes ask of it.
#pragma once

#include "stage/core/stage_base.h"

namespace vhgl {
class CSceneCoordinatorBase;
}  // namespace vhgl

class CStageObjectCoordinator;
struct SOrientedBoxList;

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
