/*
 * Draws the relationship graph in miniature and turns points on it back into graph positions.
 * Update rebuilds the frame, a dot for visible nodes, the player's mark and the outline of the
 * camera's view from the shared screen state and the camera; Draw queues what the last Update
 * left, so Update has to run first. HitTest and MiniMapToWorld work from the window's current
 * rectangle instead and need no Update.
 */
#include "library/social/social_minimap.h"

#include <cmath>
#include <cstdint>

#include "engine/scene/camera.h"
#include "engine/system/matrix.h"
#include "library/social/social_camera.h"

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
constexpr float kSocialMiniMapOutlineNear = 10.0f;
constexpr float kSocialMiniMapParallel = 1.1920929e-5f;
// A light colour apart from the white dots it runs over and from the map's ground.
constexpr std::uint32_t kSocialMiniMapOutlineColour = 0xFFFFC040u;

}  // namespace

// Takes the four corners of the view's far plane back into the world and follows the line from the
// eye to each until it meets the plane z = 0. The results are in map pixels around the given
// centre. On a matrix without an inverse it returns false and leaves corners untouched.
bool GetSocialMiniMapOutline(const vhgl::S_CAMERA& camera, double centreX, double centreY,
                             std::array<SPrimPoint, 4>* corners) {
    // A copy whose far plane stands at the target, so that the corners lie around it.
    vhgl::CCamera view(camera);
    const float dx = view.target.x - view.eye.x;
    const float dy = view.target.y - view.eye.y;
    const float dz = view.target.z - view.eye.z;
    view.SetClipPlanes(kSocialMiniMapOutlineNear, std::sqrt(dx * dx + dy * dy + dz * dz));
    (void)view.UpdateMatrices(true, true);
    vhgl::S_MATRIX inverse{};
    if (!vhgl::MatrixInverse(inverse, view.viewProjection)) return false;
    const vhgl::S_VECTOR3 eye{view.eye.x, view.eye.y, view.eye.z};
    constexpr float kClip[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}};
    for (std::size_t i = 0; i < corners->size(); ++i) {
        const vhgl::S_VECTOR3 far = vhgl::TransformPoint({kClip[i][0], kClip[i][1], 1.0f}, inverse);
        vhgl::S_VECTOR3 at = far;
        const float run = far.z - eye.z;
        // Skips the division when the line runs almost parallel to the plane; the far corner is
        // then used as it is.
        if (std::fabs(run) >= kSocialMiniMapParallel) {
            // Share of the way from eye to far corner: eye z 500 and far z -100 give -500 / -600,
            // about 0.83. Outside 0 to 1 the plane is not met between them.
            const float t = -eye.z / run;
            if (t >= 0.0f && t <= 1.0f) at = {eye.x + t * (far.x - eye.x), eye.y + t * (far.y - eye.y), 0.0f};
        }
        (*corners)[i] = {static_cast<float>(centreX + at.x * kSocialMiniMapScale),
                         static_cast<float>(centreY + at.y * kSocialMiniMapScale)};
    }
    return true;
}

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
    // The anchor is asked for again at each opening, replacing the constructor's position at 0, 0.
    SetIdAndRect(kSocialMiniMapId, SViewRect{at.x, at.y, kSocialMiniMapWidth, kSocialMiniMapHeight});
}

bool CSocialMiniMapBase::HitTest(int px, int py) const {
    if (!IsVisible()) return false;
    const SViewRect r = GetAbsoluteRect();
    const int dx = px - (r.x + r.width / 2);
    const int dy = py - (r.y + r.height / 2);
    // A circle, not the window's rectangle: 55 pixels from the middle gives 3025 and is inside, 56
    // gives 3136 and is not.
    return dx * dx + dy * dy < 3026;
}

void CSocialMiniMapBase::Update() {
    const SViewRect r = GetAbsoluteRect();
    (void)PaintSprite(&frame, kSocialMiniMapFrameImage,
                      {static_cast<float>(r.x + 32), static_cast<float>(r.y)});
    centreX = r.x + r.width / 2.0;
    centreY = r.y + r.height / 2.0;
    dotCount = 0;
    // Hidden first, so that a player without a visible node leaves no mark from the frame before.
    playerMark.SetHidden(true);
    const int player = GetPlayerBushouId();
    for (const CSocialButton* node : SocialState().shown) {
        // Nodes beyond the capacity of dots are left out, which keeps dotCount within the array.
        if (node == nullptr || !node->IsVisible() || dotCount >= dots.size()) continue;
        // The live rectangle is read, so dots follow the nodes during a recentring.
        const int cx = node->x + node->width / 2;
        const int cy = node->y + node->height / 2;
        const SPrimPoint at{static_cast<float>(centreX + cx * kSocialMiniMapScale),
                            static_cast<float>(centreY + cy * kSocialMiniMapScale)};
        const bool own = node->OfficerId() == player;
        SetSocialMinimapMark(&dots[dotCount], at, own);
        ++dotCount;
        if (own) SetSocialMinimapMark(&playerMark, at, true);
    }
    // The map's transform: no rotation, its translation at the circle's centre.
    const double tx = r.x + 43 + kSocialMiniMapRadius;
    const double ty = r.y + 11 + kSocialMiniMapRadius;
    std::array<SPrimPoint, 4> corners{};
    const vhgl::CCamera* camera = GetSocCameraCtrl().camera;
    outlineShown = camera != nullptr && GetSocialMiniMapOutline(*camera, tx, ty, &corners);
    // The corners come in rows, so joining them 0, 1, 3, 2 goes round the edge; 0, 1, 2, 3 would
    // cross over.
    constexpr std::size_t kJoins[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
    for (std::size_t i = 0; i < outline.size(); ++i) {
        CPrimLine& line = outline[i];
        line.colour = kSocialMiniMapOutlineColour;
        line.start = corners[kJoins[i][0]];
        line.end = corners[kJoins[i][1]];
        line.SetHidden(!outlineShown);
    }
}

void CSocialMiniMapBase::Draw() {
    if (!IsVisible()) return;
    QueueControlPrims(&frame);
    // The dots go out as one run of memory whose length is given in bytes, limited to those filled
    // this time.
    if (dotCount > 0) QueueControlPrims(reinterpret_cast<CPrim*>(dots.data()), dotCount * sizeof(CPrimSprt));
    // Queued after the dots, as the player has a dot among them as well.
    QueueControlPrims(&playerMark);
    if (outlineShown) QueueControlPrims(reinterpret_cast<CPrim*>(outline.data()), outline.size() * sizeof(CPrimLine));
}

// Reverses the dots' scaling, cutting toward zero. x and y are written even when the result is
// false, so a caller must test it before using them; the accepted range is -3200 to 3199 on both
// axes.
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
