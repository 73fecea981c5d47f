// The render manager's entry that the 2-D effect prims call: the effect layers of a mask drawn at
// the prim's place among the 2-D prims.
//
// Provisional: until the render side is built it draws nothing and records each mask it is given,
// for the callers that check it. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class CRenderManager {
public:
    // Draws the effect layers of the mask (14 bits), each in its own scene pass.
    static void DrawEffectLayers(std::uint32_t mask, int pass);

    // The masks given since the last clear (the latest 256), in call order.
    [[nodiscard]] static const std::vector<std::uint32_t>& DrawnLayerMasks();
    static void ClearDrawnLayerMasks();
};
