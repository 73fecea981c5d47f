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

class CSocialMiniMapBase : public CCmnWindow {
public:
    CSocialMiniMapBase();
    // Opened at the map's corner anchor with its fixed size.
    void Open() override;
    // Inside the circle (squared distance from the centre below 3026); never while hidden.
    [[nodiscard]] bool HitTest(int px, int py) const override;
    // The frame and the dots of this frame's shown nodes.
    void Update() override;
    void Draw() override;

    // The plane point under the map point; false when it lies outside -3200..3199.
    [[nodiscard]] bool MiniMapToWorld(int px, int py, int* x, int* y) const;

    CPrimSprt frame;
    std::size_t dotCount = 0;
    std::array<CPrimSprt, kSocialOfficerCount> dots;
    CPrimSprt playerMark;
    // Where the map's centre stands on the screen (rebuilt every frame).
    double centreX = 0.0;
    double centreY = 0.0;
};

// The screen's one minimap.
[[nodiscard]] CSocialMiniMapBase& GetSocialMiniMap();
