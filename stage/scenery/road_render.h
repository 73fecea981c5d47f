// The roads of the land map: the road network's point groups laid on the ground as textured
// ribbons, with a patch where three roads or more meet. The map is cut into 9 x 7 tiles, each with
// its own meshes, drawn only while the ground near it is in view or the camera is high. The roads
// widen as the camera climbs and follow which routes are open, so they are rebuilt while the map
// runs: the worker "ThreadUpdateStream" builds into one of two buffer sets while the main thread
// draws the other, and a finished build is handed over by swapping the two under a lock.
#pragma once

#include <cstdint>

#include "stage/core/stage_base.h"

class CRoadData;
class CStageDesc;
class CStageResource;
namespace vhgl {
class CDX9GraphicsDevice;
}  // namespace vhgl

class CRoadRender : public CStageBase {
public:
    CRoadRender();
    virtual ~CRoadRender();

    // The stage's set-up: the pointers kept, the declaration and the four streams made, the worker
    // started (it waits for the first build's signal). True.
    bool StartStreamUpdateThread(CStageDesc& desc, CStageResource& resources, CRoadData& roadData);
    // After the object file is read: each tile's point groups and routes.
    void AssignTiles();
    // After the object file is read, and when the land map returns: each route's road shown or
    // hidden and its width applied.
    void UpdateRouteVisibility();
    // The strategy frame's set-up job: the first build on the calling thread, then the worker's.
    void InitialBuild();
    // Once a frame on the land map (main thread): the level, the hand-over and the tiles' visibility.
    void Update();
    // The stage's main pass on the land map.
    void Draw(vhgl::CDX9GraphicsDevice* device);
    // The whole build into the build set.
    void Rebuild();
    // The worker stopped, then every mesh and stream let go.
    void Release();

private:
    bool setUp_ = false;
};
