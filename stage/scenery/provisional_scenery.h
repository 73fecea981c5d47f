// Stand-in until the map stage's scenery parts are built (pattern map and outside area,
// road and river renderers, grass, sky, clouds, lens flare, stage effect, stage
// sound, city view): each is the least the stage's set-up, release and frame ask of it.
#pragma once

#include <cstdint>
#include <vector>

#include "stage/core/stage_base.h"

class CEffectSlot;

class CPatternMap : public CStagePartStandIn {
public:
    CPatternMap() : CStagePartStandIn("CPatternMap") {}
};

class CRoadRender : public CStagePartStandIn {
public:
    CRoadRender() : CStagePartStandIn("CRoadRender") {}
};

class CRiverRender : public CStagePartStandIn {
public:
    CRiverRender() : CStagePartStandIn("CRiverRender") {}
};

class COutside : public CStagePartStandIn {
public:
    COutside() : CStagePartStandIn("COutside") {}
    // Drawn only while set: on the land map while the camera is near (the detail selection
    // writes it every frame).
    std::uint8_t enabled = 1;
};

class CSky : public CStagePartStandIn {
public:
    CSky() : CStagePartStandIn("CSky") {}
};

class CCloud : public CStagePartStandIn {
public:
    CCloud() : CStagePartStandIn("CCloud") {}
};

class CFarCloud : public CStagePartStandIn {
public:
    CFarCloud() : CStagePartStandIn("CFarCloud") {}
};

class CLensFlare : public CStagePartStandIn {
public:
    CLensFlare() : CStagePartStandIn("CLensFlare") {}
};

class CStageSound : public CStagePartStandIn {
public:
    CStageSound() : CStagePartStandIn("CStageSound") {}
};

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
