// The still-background manager's front window, its event effect window and the event frame
// (the letterbox bands).
#include <algorithm>

#include "app/render_targets.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "app/shared_services.h"
#include "render/render_manager.h"
#include "render/view_set.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/painter_common.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr RSC_SPRITE_ID kBottomTile = 465;
constexpr RSC_SPRITE_ID kTopTile = 466;
constexpr RSC_SPRITE_ID kEdgeLine = 453;
constexpr float kTileWidth = 160.0f;
constexpr float kTileHeight = 120.0f;
// Draw takes 2 off the counter each time, so a full slide lasts 25 draws.
constexpr std::uint32_t kBandSlide = 50;

}  // namespace

bool CStillBgWinMgrBase::CStillBgFrontWinBase::Init() {
    SetIdAndRect(-1, SViewRect{});
    CCmnWindow::Open();
    SetActive(false);
    return true;
}

void CStillBgWinMgrBase::CStillBgFrontWinBase::DrawPass() {
    if (!IsVisible()) return;
    (void)PushRenderTextureTarget(kStillBgFrontTexture, true);
    // Cleared before the effect managers are checked, so without them the texture is empty instead
    // of keeping the effects of an earlier frame.
    ClearRenderTextureTarget(kStillBgFrontTexture);
    CRenderManager* effects = GetRenderManager();
    if (GetPostEffectManager() != nullptr && effects != nullptr) effects->DrawEffectLayers(kStillBgFrontMask, false);
    PopRenderTextureTarget();
}

void CStillBgWinMgrBase::CStillBgFrontWinBase::Draw() {
    if (!IsVisible()) return;
    sprite.texture = RenderTextureOfSet(kStillBgFrontTexture);
    // Without its render texture the sprite would draw whatever texture the 2-D list bound last,
    // stretched over the whole screen: it draws nothing then.
    sprite.SetHidden(sprite.texture == nullptr);
    sprite.uvLeft = sprite.uvTop = 0.0f;
    sprite.uvRight = sprite.uvBottom = 1.0f;
    sprite.SetBox({0.0f, 0.0f}, {static_cast<float>(GetScreenWidth()), static_cast<float>(GetScreenHeight())});
    QueueControlPrims(&sprite, sizeof(sprite));
}

void CStillBgWinMgrBase::CEventEffectWin::Draw() {
    if (IsVisible() && GetPostEffectManager() != nullptr) QueueControlPrims(&prim, sizeof(prim));
}

// Starts a slide in or out; asking for the state already set does nothing. Draw carries the slide
// on in later frames, and only a slide out under a hidden manager is waited for here.
void CStillBgWinMgrBase::CEvent_Frame::SetShown(bool on) {
    if (on == shown) return;
    slidingOut = !on;
    shown = on;
    counter = kBandSlide;
    // Needed for the way out as well, since Draw has to run to move the bands; it clears the flag
    // itself when they are gone.
    visible = 1;
    if (on || manager == nullptr || manager->IsVisible()) return;
    for (int frames = 0; counter != 0 && frames < kStillBgWaitFrames; ++frames) {
        const std::uint32_t before = counter;
        // Only Draw lowers the counter, so a frame that leaves it unchanged means the bands are
        // not being drawn and waiting longer is pointless.
        if (RunFrame() != 0 || counter == before) break;
    }
}

void CStillBgWinMgrBase::CEvent_Frame::Draw() {
    if (!IsVisible() || (!shown && counter == 0)) return;
    // An odd 1 goes to 0 instead of wrapping round. The first draw of a slide in has counter 48,
    // hence rest 48 * 255 / 50 = 244 and alpha 11.
    counter = counter >= 2 ? counter - 2 : 0;
    const std::uint32_t rest = std::min(counter, kBandSlide) * 255 / kBandSlide;
    const std::uint32_t alpha = shown ? 255 - rest : rest;
    const float width = static_cast<float>(GetScreenWidth());
    const float height = static_cast<float>(GetScreenHeight());
    const float h0 = StillBgBandHeight(GetScreenHeight());
    const float t = static_cast<float>(counter) / static_cast<float>(kBandSlide);
    // At a height of 720 the band is 59 high. Sliding in, the bottom band goes from y = 720 up to
    // 661, and the 120-high top tiles from -120 to -61, which leaves their lowest 59 pixels on
    // screen.
    const float bottomY = shown ? height - h0 + h0 * t : height - h0 * t;
    const float topY = shown ? h0 - kTileHeight - h0 * t : h0 * t - kTileHeight;
    // Rounds up to whole tiles: a width of 1280 needs 8 and 1366 needs 9, before the cap of
    // kTiles.
    const int tiles = std::min(kTiles, static_cast<int>((width + kTileWidth - 1.0f) / kTileWidth));
    for (int b = 0; b < 2; ++b) {
        SBand& band = bands[b];
        const float y = b == 0 ? bottomY : topY;
        for (int i = 0; i < kTiles; ++i) {
            CPrimSprt& tile = band.tiles[i];
            const SPrimPoint at{kTileWidth * static_cast<float>(i), y};
            tile.SetHidden(false);
            SetPrimSpriteRect(g_RscStationTable, &tile, b == 0 ? kBottomTile : kTopTile, at, {kTileWidth, kTileHeight});
            tile.SetBox(at, {kTileWidth, kTileHeight});  // also without a sprite, which stays hidden
            tile.colour = WithAlpha(tile.colour, alpha);
            // The whole band is queued as one block, so tiles past the right edge must be hidden,
            // not skipped. This comes last because the loop shows each tile again first.
            if (i >= tiles) tile.SetHidden(true);
        }
        const float edgeY = b == 0 ? y : y + kTileHeight - 4.0f;
        (void)PaintStretch3(&band.edge, kEdgeLine, {-150.0f, edgeY}, {width + 300.0f, 4.0f}, 8.0f, 4.0f, 8.0f, true);
        band.edge.colour = WithAlpha(band.edge.colour, alpha);
        QueueControlPrims(&band.tiles[0], sizeof(SBand));
    }
    if (!shown && counter == 0) visible = 0;
}
