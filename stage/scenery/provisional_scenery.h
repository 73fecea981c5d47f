// Stand-in until the map stage's scenery parts are built (pattern map and outside area,
// road and river renderers, grass, sky, clouds, lens flare, stage effect, stage
// sound, city view): each is the least the stage's set-up, release, frame and render passes ask
// of it, and draws nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "stage/core/stage_base.h"

class CEffectSlot;
namespace vhgl {
class CDX9GraphicsDevice;
}  // namespace vhgl

class CPatternMap : public CStagePartStandIn {
public:
    CPatternMap() : CStagePartStandIn("CPatternMap") {}
    // The pattern texture handed to the receiving shaders for the frame.
    void Apply() {}
};

class CRoadRender : public CStagePartStandIn {
public:
    CRoadRender() : CStagePartStandIn("CRoadRender") {}
    // The frame's stream step, and the roads' draw.
    void Update() {}
    void Draw(vhgl::CDX9GraphicsDevice* device) { (void)device; }
};

class CRiverRender : public CStagePartStandIn {
public:
    CRiverRender() : CStagePartStandIn("CRiverRender") {}
    void DrawBase(vhgl::CDX9GraphicsDevice* device) { (void)device; }
    void DrawWater(vhgl::CDX9GraphicsDevice* device) { (void)device; }
};

class COutside : public CStagePartStandIn {
public:
    COutside() : CStagePartStandIn("COutside") {}
    void Draw(vhgl::CDX9GraphicsDevice* device) { (void)device; }
    // Drawn only while set: on the land map while the camera is near (the detail selection
    // writes it every frame).
    std::uint8_t enabled = 1;
};

class CSky : public CStagePartStandIn {
public:
    CSky() : CStagePartStandIn("CSky") {}
    // The dome, the haze and the sun, in the reflection's variant or the normal one.
    void Draw(vhgl::CDX9GraphicsDevice* device, bool reflection) {
        (void)device;
        (void)reflection;
    }
};

class CCloud : public CStagePartStandIn {
public:
    CCloud() : CStagePartStandIn("CCloud") {}
    void Draw(vhgl::CDX9GraphicsDevice* device) { (void)device; }
};

class CFarCloud : public CStagePartStandIn {
public:
    CFarCloud() : CStagePartStandIn("CFarCloud") {}
    void Draw(vhgl::CDX9GraphicsDevice* device) { (void)device; }
};

class CLensFlare : public CStagePartStandIn {
public:
    CLensFlare() : CStagePartStandIn("CLensFlare") {}
    void Draw(vhgl::CDX9GraphicsDevice* device) { (void)device; }
};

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
