// Stand-in until the terrain renderer is built: the least the stage's set-up, release and frame
// ask of it.
#pragma once

#include "stage/core/stage_base.h"

class CStageRender : public CStagePartStandIn {
public:
    CStageRender() : CStagePartStandIn("CStageRender") {}
};
