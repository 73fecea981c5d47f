// The unit figures' part of the shadow passes: the figures drawn as models this frame that throw
// a shadow, handed one by one to the renderer that draws the shadow maps. Main thread only, after
// the frame's update has listed and posed the figures.
#pragma once

#include "engine/system/math_types.h"

class CUnitMainModelObject;

namespace figures {

// The most figures one call hands over.
inline constexpr int kFigureShadowCastersPerCall = 50;

// A figure that casts: its body object, its bounding box as a box matrix (the half extents
// along the box's axes in the rows, the box's middle as the translation) and that middle.
struct SFigureShadowCaster {
    CUnitMainModelObject* body = nullptr;
    vhgl::S_MATRIX box{};
    vhgl::S_VECTOR4 centre{0.0f, 0.0f, 0.0f, 1.0f};
    // Whether the body is drawn for this caster: a crowd group's object, which draws the copies
    // of all its figures at once, is drawn for the first of them only; the others hand over
    // their boxes alone.
    bool drawn = true;
};

class IFigureShadowRenderer {
public:
    virtual void QueueShadowCaster(const SFigureShadowCaster& caster) = 0;

protected:
    ~IFigureShadowRenderer() = default;
};

// Walks the frame's model draw list in order and hands the renderer each figure with a body
// object whose status, and that of every figure up its attachment chain, is visible, that is of
// kind 12 while the one-on-one scenes hold the figures, whose option A is set, and whose place
// (its world matrix's translation) lies nearer the eye than `reach`; at most 50. A crowd figure
// sharing its group's object hands that object, drawn (with every copy of the group) for the
// first such figure of the call only. The number handed over; 0 without a manager.
int QueueFigureShadowCasters(const vhgl::S_VECTOR4& eye, float reach, IFigureShadowRenderer& renderer);

}  // namespace figures
