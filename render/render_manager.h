// The render manager's entry that the 2-D effect prims call: the effect layers of a mask drawn at
// the prim's place among the 2-D prims.
//
// Provisional: until the render side is built it draws nothing and records each mask it is given,
// for the callers that check it. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class CEffectSlot;

class CRenderManager {
public:
    // Starts effect kind N at the position (three values) with a direction (null: none) and a
    // horizontal and vertical scale, for the owner tag; the effect slot, or null when none can be
    // had (render/play_render.h).
    [[nodiscard]] static CEffectSlot* PlayEffectAt(int kind, const float* position, const float* direction,
                                                   float scaleX, float scaleY, int owner);
    // Draws the effect layers of the mask (14 bits), each in its own scene pass.
    static void DrawEffectLayers(std::uint32_t mask, int pass);

    // The masks given since the last clear (the latest 256), in call order.
    [[nodiscard]] static const std::vector<std::uint32_t>& DrawnLayerMasks();
    static void ClearDrawnLayerMasks();
};
