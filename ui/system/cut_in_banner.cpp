/*
 * Shows one officer's banner in two stages that share a single static CBushouCutInBanner.
 * PrepareCutInBanner picks the officer, sets the active flag and pumps frames until his portrait
 * is drawn or the wait runs out. DrawCutInBanner then lays out the other prims and both texts
 * again on each call and queues them all together. Drawing does nothing while the flag is clear;
 * Reset clears it, and so does a frame loop that ends during the wait.
 */
#include "ui/system/cut_in_banner.h"

#include <cstring>

#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "data/bushou.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "text/big5_text.h"
#include "text/font_layout.h"
#include "text/text_getters.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/painter_common.h"
#include "ui/sprites/sprite_setters.h"

namespace {

constexpr int kOfficerCount = 1300;
constexpr int kPortraitSlot = 3;
constexpr RSC_SPRITE_ID kBackdropSprite = 1937;
constexpr RSC_SPRITE_ID kBandSprite = 750;
constexpr RSC_SPRITE_ID kFrameSprite = 747;

// The prims outlive the call, so the hidden flag is set both ways: an empty text hides the prim,
// and the next text with content has to show it again.
void LayText(CPrimFont* prim, const char* text, float x, float y, float w, float h, float wrapWidth, float spacing) {
    CTextLayout* layout = GetTextLayout();
    if (layout == nullptr || text == nullptr || text[0] == '\0') {
        prim->SetHidden(true);
        return;
    }
    prim->SetHidden(false);
    layout->Init(x, y, w, h, 9, 18);
    layout->lineSpacing = spacing;
    // A wrapWidth of 0 keeps the wrapping that Init set, as for the name; the profile passes 494.
    if (wrapWidth > 0.0f) {
        layout->wrap = 1;
        layout->boxWidth = wrapWidth;
    }
    (void)layout->Draw(prim, text, 0.0f);
}

void CopyText(char (&buffer)[2048], const char* text) {
    std::memset(buffer, 0, sizeof buffer);
    if (text != nullptr) (void)CopyBig5Text(buffer, sizeof buffer, text, sizeof buffer - 1);
}

}  // namespace

void CBushouCutInBanner::Reset() {
    active = 0;
    officer = -1;
    face = -1;
}

CBushouCutInBanner& GetBushouCutInBanner() {
    static CBushouCutInBanner banner;
    return banner;
}

void PrepareCutInBanner(int id) {
    CBushouCutInBanner& banner = GetBushouCutInBanner();
    banner.active = 1;
    // Ids 0 to 1299 pass, while -1 or 1300 becomes 635, so the officer stays a valid index for the
    // table DrawCutInBanner reads.
    banner.officer = id >= 0 && id < kOfficerCount ? id : kBannerFallbackOfficer;
    banner.face = GetBushouKaoIdById(static_cast<std::uint32_t>(banner.officer), 2);
    banner.counter = 0;
    const int w = GetScreenWidth();
    const int h = GetScreenHeight();
    // The offsets belong to a 1280 x 720 area centred on the screen: at 1920 x 1080 the portrait
    // stands at 320 + 60 = 380 and 180 + 53 = 233.
    const SPrimPoint position{static_cast<float>((w - 1280) / 2 + 60), static_cast<float>((h - 720) / 2 + 53)};
    const SPrimPoint size{614.0f, 614.0f};
    // Without a portrait cache, or when the portrait does not come, the banner shows without it.
    banner.prims.portrait.SetHidden(true);
    // The portrait is tried before a frame is run, so one that is ready at once costs no wait.
    for (int frame = 0; frame < kBannerPortraitWaitFrames && IsPortraitCacheCreated(); ++frame) {
        if (DrawBushouFaceFull(&banner.prims.portrait, banner.face, &position, &size, kPortraitSlot)) {
            banner.prims.portrait.SetHidden(false);
            return;
        }
        if (RunFrame() != 0) {
            banner.active = 0;
            return;
        }
    }
}

void DrawCutInBanner() {
    CBushouCutInBanner& banner = GetBushouCutInBanner();
    if (banner.active == 0) return;
    SBannerPrims& p = banner.prims;
    const float w = static_cast<float>(GetScreenWidth());
    const float h = static_cast<float>(GetScreenHeight());
    const float x0 = static_cast<float>((GetScreenWidth() - 1280) / 2);
    const float y0 = static_cast<float>((GetScreenHeight() - 720) / 2);

    SetPrimSpriteRect(g_RscStationTable, &p.backdrop, kBackdropSprite, {0.0f, 0.0f}, {w, h});
    SetQuadSprite(g_RscStationTable, &p.band, kBandSprite);
    // The band starts half a screen to the left and is two screens wide: at a width of 1280 it
    // runs from -640 to 1920, past both edges.
    p.band.SetBox({-w / 2.0f, h - 168.0f}, {2.0f * w, 168.0f});
    SetStretchSprite(g_RscStationTable, &p.frame, kFrameSprite, {x0 + 598.0f, y0 + 166.0f}, {574.0f, 392.0f});
    if (const SRscSpriteRect* row = FindSpriteRow(kFrameSprite)) SetStretch9Slices(&p.frame, *row, 60, 8, 60, 60, 8, 60);
    SetPanelFrame(&p.separator, {x0 + 635.0f, y0 + 228.0f}, 500.0f);

    // Without a valid officer both texts are copied as empty, and LayText then hides their prims.
    const CBushou* record = banner.officer >= 0 && banner.officer < kOfficerCount
                                ? &GetGameData().bushous[static_cast<std::size_t>(banner.officer)]
                                : nullptr;
    CopyText(banner.nameText, record != nullptr ? record->GetFullName() : "");
    CopyText(banner.profileText, record != nullptr && record->id < kOfficerCount ? GetBushouText4(record->id) : "");
    LayText(&p.name, banner.nameText, x0 + 634.0f, y0 + 195.0f, 28.0f, 28.0f, 0.0f, 0.0f);
    LayText(&p.profile, banner.profileText, x0 + 635.0f, y0 + 239.0f, 19.0f, 20.0f, 494.0f, 10.0f);
    DrawLoadingEmblem(&p.indicator, {w - 237.0f, h - 150.0f}, banner.counter);

    if (g_Prim2DContext == nullptr || g_Prim2DContext->RangeCount() >= kDrawListMaxRanges) return;
    // The range starts at the first member and covers the whole struct, so SBannerPrims has to
    // hold nothing but prims, with backdrop first.
    g_Prim2DContext->QueuePrims(&p.backdrop, sizeof p, kDrawKeyDefault);
}
