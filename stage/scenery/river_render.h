// The rivers of the map stage: each river of the river network a strip of water 30 units above the
// ground or the water under it, a patch where three rivers or more meet, drawn in a base pass and a
// running-water pass. Built when the rivers are read and when the device is reset.
#pragma once

#include "stage/core/stage_base.h"

class CRiverData;
class CStageDesc;
class CStageResource;
namespace vhgl {
class CDX9GraphicsDevice;
}  // namespace vhgl

class CRiverRender : public CStageBase {
public:
    CRiverRender();
    virtual ~CRiverRender();

    // The pointers kept and the declaration made. True.
    bool Setup(CStageDesc& desc, CStageResource& resources, CRiverData& riverData);
    // Each list's meshes released and built again from the river network.
    void BuildStrips();
    void BuildJunctions();
    void Release();
    // The stage's main pass, base first, on either map.
    void DrawBase(vhgl::CDX9GraphicsDevice* device);
    void DrawWater(vhgl::CDX9GraphicsDevice* device);

private:
    bool setUp_ = false;
};
