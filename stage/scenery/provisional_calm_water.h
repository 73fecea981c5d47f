// Stand-in until the land map's scenery builds the calm water: the least the terrain renderer
// asks of it. It keeps no meshes and draws nothing.
#pragma once

#include <cstdint>

#include "stage/core/stage_base.h"

class CStageDesc;
class CStageResource;
namespace vhgl {
class CDX9GraphicsDevice;
}  // namespace vhgl

class CCalmWater : public CStageBase {
public:
    CCalmWater() = default;
    virtual ~CCalmWater() = default;

    bool Setup(CStageDesc& desc, CStageResource& resources) {
        desc_ = &desc;
        resources_ = &resources;
        return true;
    }
    // A block shown near water: its mesh (the shared quad when useSharedQuad is set).
    void BuildBlockMesh(std::uint32_t bx, std::uint32_t bz, bool useSharedQuad) {
        (void)bx;
        (void)bz;
        (void)useSharedQuad;
    }
    // A block hidden or far: its buffers back to the water's banks.
    void ReleaseBlockMesh(std::uint32_t bx, std::uint32_t bz) {
        (void)bx;
        (void)bz;
    }
    // The device is lost: every block's buffers and the shared quad let go.
    void ReleaseAllBlockMeshes() {}
    void Draw(vhgl::CDX9GraphicsDevice* device) { (void)device; }
    void Release() {
        desc_ = nullptr;
        resources_ = nullptr;
    }

private:
    CStageDesc* desc_ = nullptr;
    CStageResource* resources_ = nullptr;
};
