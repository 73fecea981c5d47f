// The area around the playable map: flat calm water over seventeen rectangles at one height,
// fading out as the camera climbs.
#pragma once

#include <cstdint>

#include "stage/core/stage_base.h"

class CStageDesc;
class CStageResource;
namespace vhgl {
class CDX9GraphicsDevice;
}  // namespace vhgl

class COutside : public CStageBase {
public:
    COutside();
    virtual ~COutside();

    // The rectangles from the terrain's outside list, the mesh built, both flags set. True.
    bool Setup(CStageDesc& desc, CStageResource& resources);
    // The declaration and both streams made again (also on a device reset).
    void BuildMesh();
    // The streams and the declaration let go (also on a device loss).
    void Release();
    void Draw(vhgl::CDX9GraphicsDevice* device);

    // Drawn only while set: on the land map while the camera is near (the detail selection
    // writes it every frame); a battle map clears both.
    std::uint8_t enabled = 0;
    std::uint8_t allowed = 0;

private:
    bool setUp_ = false;
};
