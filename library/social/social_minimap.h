// The relationship screen's overview map: a circle in a corner of the screen with a dot for
// every shown node and a mark on the player's officer. A click inside the circle is turned back
// into a point of the graph plane, where the screen moves its view.
#pragma once

#include <array>
#include <cstddef>

#include "library/social/social_state.h"
#include "ui/prims/prim.h"
#include "ui/toolkit/window.h"

inline constexpr int kSocialMiniMapId = 2860;
inline constexpr int kSocialMiniMapWidth = 196;
inline constexpr int kSocialMiniMapHeight = 132;
inline constexpr int kSocialMiniMapRadius = 55;
// From graph-plane pixels to map pixels (the plane's -3200..3199 fills the circle) and back.
inline constexpr double kSocialMiniMapScale = 0.0171875;
inline constexpr double kSocialMiniMapInverse = 58.18182;

namespace vhgl {
struct S_CAMERA;
}

// The corners of the part of the graph plane (z = 0) the camera sees, on the map: the far plane's
// four corners, each where the ray to it from the eye meets the plane, or the corner itself when
// the ray runs along the plane or meets it beyond the corner; then scaled to the map and moved to
// its centre. In corner order: clip (-1, -1), (1, -1), (-1, 1), (1, 1). False (the points as they
// were) when the camera's view cannot be inverted.
bool GetSocialMiniMapOutline(const vhgl::S_CAMERA& camera, double centreX, double centreY,
                             std::array<SPrimPoint, 4>* corners);

class CSocialMiniMapBase : public CCmnWindow {
public:
    CSocialMiniMapBase();
    // Opened at the map's corner anchor with its fixed size.
    void Open() override;
    // Inside the circle (squared distance from the centre below 3026); never while hidden.
    [[nodiscard]] bool HitTest(int px, int py) const override;
    // The frame, the dots of this frame's shown nodes and the outline of what the screen's camera
    // sees.
    void Update() override;
    void Draw() override;

    // The plane point under the map point; false when it lies outside -3200..3199.
    [[nodiscard]] bool MiniMapToWorld(int px, int py, int* x, int* y) const;

    CPrimSprt frame;
    std::size_t dotCount = 0;
    std::array<CPrimSprt, kSocialOfficerCount> dots;
    CPrimSprt playerMark;
    // The seen area's outline: corner 0 to 1, 1 to 3, 3 to 2 and 2 to 0.
    std::array<CPrimLine, 4> outline;
    bool outlineShown = false;
    // Where the map's centre stands on the screen (rebuilt every frame).
    double centreX = 0.0;
    double centreY = 0.0;
};

// The screen's one minimap.
[[nodiscard]] CSocialMiniMapBase& GetSocialMiniMap();
