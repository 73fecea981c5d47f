// Stand-in until the game-side rendering's terrain picking is built.
#include "render/provisional_terrain_pick.h"

#include "render/play_render.h"
#include "stage/core/stage_position.h"
#include "ui/toolkit/input_state.h"

bool PickTerrainPoint(vhgl::S_VECTOR4* out, bool /*useGround*/) {
    if (FindMouseState() == nullptr) return false;
    SScreenPoint pixel{};
    GetMousePos(&pixel.x, &pixel.y);
    // A copy: bringing the matrices up to date leaves the map's own view as the camera wrote it.
    CView view(GetMainMapView());
    vhgl::S_VECTOR4 origin{};
    vhgl::S_VECTOR4 direction{};
    ScreenToWorldRay(&origin, &direction, view, pixel);
    vhgl::S_VECTOR4 hit{};
    if (!PickTerrainAlongRay(&hit, origin, direction)) return false;
    if (out != nullptr) *out = hit;
    return true;
}
