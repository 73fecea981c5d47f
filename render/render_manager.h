// The render manager's entry that the 2-D effect prims call: the effect layers of a mask drawn at
// the prim's place among the 2-D prims.
//
// Provisional: until the render side is built it draws nothing and records each mask it is given,
// for the callers that check it. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class CEffectSlot;

namespace vhgl {
struct S_MATRIX;
}

class CRenderManager {
public:
    // Starts effect kind N at the position (three values) with a direction (null: none) and a
    // horizontal and vertical scale, for the owner tag; the effect slot, or null when none can be
    // had (render/play_render.h).
    [[nodiscard]] static CEffectSlot* PlayEffectAt(int kind, const float* position, const float* direction,
                                                   float scaleX, float scaleY, int owner);
    // Starts effect kind N at a world matrix (its translation row is the place) for the owner tag,
    // keeping the slot in *keep when given; the slot, or null when none can be had. An effect
    // nobody keeps plays once: as nothing plays yet, its slot is free again for the next start
    // (the record keeps what it was told until then).
    static CEffectSlot* PlayEffect(int kind, const vhgl::S_MATRIX& at, CEffectSlot** keep, int owner);
    // Starts effect kind N once at the colour block's place (its translation) with its colour;
    // the slot is not kept.
    static CEffectSlot* PlayEffectColoured(int kind, const vhgl::S_MATRIX& block, const float colour[4]);
    // Every running effect stopped (when the map changes under them).
    static void StopAllEffects();
    // Draws the effect layers of the mask (14 bits), each in its own scene pass.
    static void DrawEffectLayers(std::uint32_t mask, int pass);

    // The masks given since the last clear (the latest 256), in call order.
    [[nodiscard]] static const std::vector<std::uint32_t>& DrawnLayerMasks();
    static void ClearDrawnLayerMasks();
};

// The rule the placed objects share to let an effect go: an active slot is stopped (unless it is
// already stopping) and marked as asked to stop; a slot no longer active goes back to the free
// state (effect kind 423). Either way the pointer is cleared; the render manager owns the slot.
inline constexpr int kFreeEffectKind = 423;
void ReleaseEffectSlot(CEffectSlot*& slot);
