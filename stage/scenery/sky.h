// What lies behind the map: the sky dome turned toward the sun, a haze dome over the horizon, the
// screen's background in two bands and the sun's three sprites.
#pragma once

#include "stage/core/stage_base.h"

class CStageDesc;
class CStageResource;
namespace vhgl {
class CDX9GraphicsDevice;
}  // namespace vhgl

class CSky : public CStageBase {
public:
    CSky();
    virtual ~CSky();

    // The dome, the background and the sun built (the sun's textures loaded). True.
    bool Setup(CStageDesc& desc, CStageResource& resources);
    // One of the eight sky states blended in (an index above 7 is ignored).
    void SetSkyState(int index);
    // The stage's frame: a pending blend advanced, the background placed.
    void Update();
    // The dome, the haze and the sun, in the reflection's variant or the main pass's.
    void Draw(vhgl::CDX9GraphicsDevice* device, bool reflection);
    // The main pass only, after Draw.
    void DrawBackground(vhgl::CDX9GraphicsDevice* device);
    void Release();
    // The device's loss and reset: the streams dropped and made again (the sun's textures kept);
    // false when they cannot be made.
    void ReleaseDeviceResources();
    bool RecreateDeviceResources();

    // The dome's size: the land map's or a battle map's, set by the stage.
    float horizontalScale = 0.0f;
    float verticalScale = 0.0f;

private:
    bool setUp_ = false;
};

// The stage's dome size: 380,000 across and 450,000 high on the land map, 100,000 and 120,000 on a
// battle map.
void SetSkyScales(CSky& sky, bool battleMap);
