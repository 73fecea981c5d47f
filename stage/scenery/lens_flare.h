// The sun's lens flare over the map: a ring round the sun's place on the screen and a row of
// sprites along the line through the screen's centre, fading when the sun leaves the screen or
// goes behind the ground. Drawn in 2-D.
#pragma once

#include "stage/core/stage_base.h"

class CStageDesc;
class CStageResource;
namespace vhgl {
class CDX9GraphicsDevice;
}  // namespace vhgl

class CLensFlare : public CStageBase {
public:
    CLensFlare();
    virtual ~CLensFlare();

    // The pointers kept, the batches made. True.
    bool Create(CStageDesc& desc, CStageResource& resources);
    // The stage's frame: the sun placed.
    void Update();
    // Inside 2-D drawing.
    void Draw(vhgl::CDX9GraphicsDevice* device);
    void Release();

private:
    bool setUp_ = false;
};
