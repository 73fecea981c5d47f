// The registration of a map balloon window's part controls (see balloon_parts.h).
#include "march/balloon_parts.h"

#include "ui/toolkit/window_layers.h"

namespace {

// Parent and layer are set before AddView, which files the part under its layer. A window layer
// out of range leaves the part with the layer it already had.
void BalloonPartsJoin(CCmnWindow& window, CCmnControl& part) {
    part.parent = &window;
    if (window.layer >= 0 && window.layer < kWindowLayerCount) part.layer = window.layer;
    GetWindowLayers().AddView(&part);
}

}  // namespace

void AttachBalloonPart(CCmnWindow& window, CCmnSetVSTrans2D& part) {
    ResetControlTransform(part);
    BalloonPartsJoin(window, part);
}

void AttachBalloonPart(CCmnWindow& window, CCmnResetVSTrans2D& part) {
    part.prim = CPrimVSTrans2D{};
    BalloonPartsJoin(window, part);
}
