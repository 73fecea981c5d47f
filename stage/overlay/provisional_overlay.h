// Stand-in until the marks over the map are built (arch marker, arrow texture marker, route
// arrows, figure manager, node marker): each is the least the stage's set-up, release and render
// passes ask of it, and draws nothing.
#pragma once

#include <cstdint>

#include "stage/core/stage_base.h"

namespace vhgl {
class CDX9GraphicsDevice;
class CSceneContext;
}  // namespace vhgl

class CArchMarker : public CStagePartStandIn {
public:
    CArchMarker() : CStagePartStandIn("CArchMarker") {}
    void Draw(vhgl::CDX9GraphicsDevice* device) { (void)device; }
};

class CArrowTexMarker : public CStagePartStandIn {
public:
    CArrowTexMarker() : CStagePartStandIn("CArrowTexMarker") {}
    // A batch of route pieces waits to be written out.
    [[nodiscard]] bool HasPendingBatch() const { return false; }
    void FlushBatch(vhgl::CDX9GraphicsDevice* device) { (void)device; }
    void Draw(vhgl::CDX9GraphicsDevice* device) { (void)device; }
};

class CStageArrows : public CStagePartStandIn {
public:
    CStageArrows() : CStagePartStandIn("CStageArrows") {}
    // The routes' arrows laid out for the frame's draw.
    void Rebuild() {}
};

class CFigureManager : public CStagePartStandIn {
public:
    CFigureManager() : CStagePartStandIn("CFigureManager") {}
    // The figures' light into the pass's light record.
    void ApplyPassLight(vhgl::CSceneContext* pass) { (void)pass; }
    // Draws the frame's figures and empties the table.
    void Draw(vhgl::CDX9GraphicsDevice* device) {
        (void)device;
        count = 0;
    }
    // The figures asked for this frame.
    std::uint32_t count = 0;
};

class CNodeMarker : public CStagePartStandIn {
public:
    CNodeMarker() : CStagePartStandIn("CNodeMarker") {}
};
