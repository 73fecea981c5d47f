// The map's two cloud layers: a drifting cloud plane close over the land, drawn only while the
// camera is near the ground, and one large quad high over the whole map, drawn only from the
// farthest distances.
#pragma once

#include <cstdint>

#include "stage/core/stage_base.h"

class CStageDesc;
class CStageResource;
namespace vhgl {
class CDX9GraphicsDevice;
}  // namespace vhgl

class CCloud : public CStageBase {
public:
    CCloud();
    virtual ~CCloud();

    // The pointers kept and the texture loaded. True.
    bool Setup(CStageDesc& desc, CStageResource& resources);
    // The cloud plane made again with the season's texture (nothing in a season above 3).
    void LoadTexture();
    // The stage's frame: the layers' drift, the plane's values and its own step.
    void Update(float step);
    void Draw(vhgl::CDX9GraphicsDevice* device);
    void Release();

private:
    bool setUp_ = false;
};

class CFarCloud : public CStageBase {
public:
    CFarCloud();
    virtual ~CFarCloud();

    // The pointers kept, the declaration and the stream made, visible. True.
    bool Create(CStageDesc& desc, CStageResource& resources);
    void Draw(vhgl::CDX9GraphicsDevice* device);
    void Release();

    // Set every frame by the stage: the camera is far enough out.
    std::uint8_t visible = 0;

private:
    bool setUp_ = false;
};
