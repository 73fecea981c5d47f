// The animated grass of a battle stage over the engine's grass scene: which tiles carry grass and
// how dense, the wind and the camera for the grass shader, and the draw when the camera is close.
#pragma once

#include <cstdint>

#include "stage/core/stage_base.h"

class CStageDesc;
class CStageResource;
namespace vhgl {
class CDX9GraphicsDevice;
}  // namespace vhgl

class CGrassRender : public CStagePartStandIn {
public:
    CGrassRender() : CStagePartStandIn("CGrassRender") {}
    virtual ~CGrassRender() = default;

    [[nodiscard]] bool Setup(CStageDesc* desc, CStageResource* resources);
    void BuildGrassMap();
    void ResetScene();
    void Update();
    void Draw(vhgl::CDX9GraphicsDevice* device);

    std::uint8_t enabled = 1;
    // Set by the graphics quality; nothing reads it.
    bool dense = true;
    std::uint32_t grassTileCount = 0;
};
