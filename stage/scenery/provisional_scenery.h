// Stand-in until the map stage's grass, stage effect, stage sound and city view are built: each is
// the least the stage's set-up, release, frame and render passes ask of it, and draws nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "stage/core/stage_base.h"

class CEffectSlot;
namespace vhgl {
class CDX9GraphicsDevice;
}  // namespace vhgl

class CStageSound : public CStagePartStandIn {
public:
    CStageSound() : CStagePartStandIn("CStageSound") {}
};

class CGrassRender : public CStagePartStandIn {
public:
    CGrassRender() : CStagePartStandIn("CGrassRender") {}
    void Draw(vhgl::CDX9GraphicsDevice* device) { (void)device; }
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
