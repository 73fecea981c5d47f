// Stand-in until the map stage's scenery parts are built (resources, pattern map and outside area,
// road and river networks with their renderers, grass, sky, clouds, lens flare, stage effect, stage
// sound, city view): each is the least the stage's set-up, release and frame ask of it.
#pragma once

#include <vector>

#include "stage/core/stage_base.h"

class CEffectSlot;

#define ZOREL_STAGE_STAND_IN(name)                       \
    class name : public CStagePartStandIn {              \
    public:                                              \
        name() : CStagePartStandIn(#name) {}             \
    }

ZOREL_STAGE_STAND_IN(CStageResource);
ZOREL_STAGE_STAND_IN(CPatternMap);
ZOREL_STAGE_STAND_IN(CRoadData);
ZOREL_STAGE_STAND_IN(CRoadRender);
ZOREL_STAGE_STAND_IN(CRiverData);
ZOREL_STAGE_STAND_IN(CRiverRender);
ZOREL_STAGE_STAND_IN(COutside);
ZOREL_STAGE_STAND_IN(CSky);
ZOREL_STAGE_STAND_IN(CCloud);
ZOREL_STAGE_STAND_IN(CFarCloud);
ZOREL_STAGE_STAND_IN(CLensFlare);
ZOREL_STAGE_STAND_IN(CStageSound);

#undef ZOREL_STAGE_STAND_IN

class CGrassRender : public CStagePartStandIn {
public:
    CGrassRender() : CStagePartStandIn("CGrassRender") {}
    bool dense = true;
};

// The effects placed from the stage's effect file are its own.
class CStageEffect : public CStagePartStandIn {
public:
    CStageEffect() : CStagePartStandIn("CStageEffect") {}
    float heightOffset = 50.0f;
    float distanceFactor = 0.1f;
    float interval = 10.0f;
    bool enabled[3] = {true, true, true};
    int quality = 1;
    std::vector<CEffectSlot*> placed;
};

class CCityView : public CStagePartStandIn {
public:
    CCityView() : CStagePartStandIn("CCityView") {}
    bool walkersEnabled = true;
    int releaseCountdown = 0;
};
