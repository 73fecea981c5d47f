#include "library/social/social_minimap.h"

#include <cmath>

#include "library/social/social_node.h"
#include "rules/player.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/sprites/painter_common.h"
#include "ui/sprites/social_painters.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr int kSocialMiniMapLayer = 11;
constexpr int kSocialMiniMapFrameImage = 1915;
constexpr int kSocialMiniMapPlaneLimit = 3200;

}  // namespace

CSocialMiniMapBase::CSocialMiniMapBase() {
    SetIdAndRect(kSocialMiniMapId, SViewRect{0, 0, kSocialMiniMapWidth, kSocialMiniMapHeight});
    layer = kSocialMiniMapLayer;
    SetVisible(false);
}

void CSocialMiniMapBase::Open() {
    CCmnWindow::Open();
    // Not its layer's active window: the screen reads the pointer over it itself.
    SetActive(false);
    const SAnchor at = GetSocialMinimapAnchor();
    SetIdAndRect(kSocialMiniMapId, SViewRect{at.x, at.y, kSocialMiniMapWidth, kSocialMiniMapHeight});
}

bool CSocialMiniMapBase::HitTest(int px, int py) const {
    if (!IsVisible()) return false;
    const SViewRect r = GetAbsoluteRect();
    const int dx = px - (r.x + r.width / 2);
    const int dy = py - (r.y + r.height / 2);
    return dx * dx + dy * dy < 3026;
}

void CSocialMiniMapBase::Update() {
    const SViewRect r = GetAbsoluteRect();
    (void)PaintSprite(&frame, kSocialMiniMapFrameImage,
                      {static_cast<float>(r.x + 32), static_cast<float>(r.y)});
    centreX = r.x + r.width / 2.0;
    centreY = r.y + r.height / 2.0;
    dotCount = 0;
    playerMark.SetHidden(true);
    const int player = GetPlayerBushouId();
    for (const CSocialButton* node : SocialState().shown) {
        if (node == nullptr || !node->IsVisible() || dotCount >= dots.size()) continue;
        const int cx = node->x + node->width / 2;
        const int cy = node->y + node->height / 2;
        const SPrimPoint at{static_cast<float>(centreX + cx * kSocialMiniMapScale),
                            static_cast<float>(centreY + cy * kSocialMiniMapScale)};
        const bool own = node->OfficerId() == player;
        SetSocialMinimapMark(&dots[dotCount], at, own);
        ++dotCount;
        if (own) SetSocialMinimapMark(&playerMark, at, true);
    }
}

void CSocialMiniMapBase::Draw() {
    if (!IsVisible()) return;
    QueueControlPrims(&frame);
    if (dotCount > 0) QueueControlPrims(reinterpret_cast<CPrim*>(dots.data()), dotCount * sizeof(CPrimSprt));
    QueueControlPrims(&playerMark);
}

bool CSocialMiniMapBase::MiniMapToWorld(int px, int py, int* x, int* y) const {
    // The map's transform: no rotation, its translation at the circle's centre.
    const SViewRect r = GetAbsoluteRect();
    const int tx = r.x + 43 + kSocialMiniMapRadius;
    const int ty = r.y + 11 + kSocialMiniMapRadius;
    const int wx = static_cast<int>(static_cast<double>(px - tx) * kSocialMiniMapInverse);
    const int wy = static_cast<int>(static_cast<double>(py - ty) * kSocialMiniMapInverse);
    *x = wx;
    *y = wy;
    return wx >= -kSocialMiniMapPlaneLimit && wx < kSocialMiniMapPlaneLimit && wy >= -kSocialMiniMapPlaneLimit &&
           wy < kSocialMiniMapPlaneLimit;
}

CSocialMiniMapBase& GetSocialMiniMap() {
    // It slides in from the right with the screen's layer.
    static CCmnAnimeWindowRight<CSocialMiniMapBase> map;
    return map;
}
