// Screen projection and terrain picking (see picking.h).
#include "render/picking.h"

#include "render/view_set.h"
#include "stage/core/stage_position.h"
#include "ui/toolkit/input_state.h"

bool ProjectToScreen(const vhgl::S_MATRIX& /*matrix*/, const vhgl::S_VECTOR4& /*point*/, const SScreenRect& /*rect*/,
                     vhgl::S_VECTOR4& /*out*/) {
    return false;
}
void ProjectToNdcIfVisible(vhgl::S_VECTOR4& /*out*/, const vhgl::S_VECTOR4& /*point*/) {}
void PixelToNdc(vhgl::S_VECTOR4& out, float /*px*/, float /*py*/) { out = vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f}; }
void GetPointerRay(vhgl::S_VECTOR4& origin, vhgl::S_VECTOR4& direction) {
    origin = vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f};
    direction = vhgl::S_VECTOR4{0.0f, -1.0f, 0.0f, 0.0f};
}
bool PointerRayAtHeight(vhgl::S_VECTOR4& /*out*/, float /*height*/) { return false; }
bool RayHitsUprightCylinder(float* /*distance*/, float /*radius*/, float /*height*/, const vhgl::S_VECTOR4& /*origin*/,
                            const vhgl::S_VECTOR4& /*direction*/, const vhgl::S_VECTOR4& /*base*/) {
    return false;
}
bool PointInTriangle(const vhgl::S_VECTOR4& /*point*/, const vhgl::S_VECTOR4& /*a*/, const vhgl::S_VECTOR4& /*b*/,
                     const vhgl::S_VECTOR4& /*c*/) {
    return false;
}
bool RayTriangleHit(vhgl::S_VECTOR4& /*hit*/, float* /*distance*/, const vhgl::S_VECTOR4& /*origin*/,
                    const vhgl::S_VECTOR4& /*direction*/, const vhgl::S_VECTOR4& /*a*/, const vhgl::S_VECTOR4& /*b*/,
                    const vhgl::S_VECTOR4& /*c*/) {
    return false;
}

bool PickTerrainPoint(vhgl::S_VECTOR4* out, bool /*useGround*/) {
    if (FindMouseState() == nullptr) return false;
    SScreenPoint pixel{};
    GetMousePos(&pixel.x, &pixel.y);
    CView view(GetMainView());
    vhgl::S_VECTOR4 origin{};
    vhgl::S_VECTOR4 direction{};
    ScreenToWorldRay(&origin, &direction, view, pixel);
    vhgl::S_VECTOR4 hit{};
    if (!PickTerrainAlongRay(&hit, origin, direction)) return false;
    if (out != nullptr) *out = hit;
    return true;
}

bool PickTerrainAtPixel(vhgl::S_VECTOR4* /*out*/, bool /*useGround*/, float /*px*/, float /*py*/) { return false; }
