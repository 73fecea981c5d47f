// The road-node plates: flat textured plates laid on the terrain over the nodes of the road graph
// while a map-target selection shows them, handed to the figure table one plate a node. The plate
// grows with the camera distance and rises to the highest ground near the node from afar.
// Main thread only.
#pragma once

#include "engine/system/math_types.h"

class CFigureManager;
class CNode;
class CStageDesc;
namespace vhgl {
class CDX9TexContext;
}

class CNodeMarker {
public:
    // The plate texture pack: normal, highlighted and current plates.
    static constexpr int kTextureEntry = 504;

    CNodeMarker();
    ~CNodeMarker();
    CNodeMarker(const CNodeMarker&) = delete;
    CNodeMarker& operator=(const CNodeMarker&) = delete;

    // The stage's set-up: the terrain and the figure table kept, then the texture loaded; true
    // (a missing texture leaves the plates untextured).
    bool Setup(CStageDesc* stageDesc, CFigureManager* figureManager);
    // The texture let go.
    void Release();
    // Entry 504 read whole into a texture set at full size; false (and no texture) on a failure.
    bool LoadTexture();
    // The plate size from the camera distance.
    void UpdateSize();
    // One plate over a node.
    void AddMarker(const CNode* node, bool highlightAll, bool isCurrent);

    CStageDesc* terrain = nullptr;
    CFigureManager* figures = nullptr;
    float cameraDistance = 0.0f;
    float size = 300.0f;
    vhgl::S_MATRIX orientation;
    vhgl::CDX9TexContext* texture = nullptr;
};
