/*
 * Lays sliced sprites over rectangles as frames, bars and window backs. The public setters mostly
 * choose a sprite and its slice sizes and hand them to PaintFrame, PaintBar or PaintWinBack, which
 * call the shared stretch painters. Window backs then go through PaintBackGlass, which looks at
 * the frame prim just painted, so the frame has to come first. The narration box measures its
 * message and fits a common back around it. Without a station table the frame and glass prims are
 * hidden.
 */
#include "ui/sprites/frame_painters.h"

#include "app/screen_settings.h"
#include "text/font_layout.h"
#include "text/message_manager.h"
#include "ui/system/fade_filter.h"
#include "ui/prims/draw_context.h"

namespace {

// Slice sizes across, then down. The setters fill this by position, so the field order matters.
struct Frame9 {
    RSC_SPRITE_ID sprite;
    float left, centre, right, top, middle, bottom;
};

void PaintFrame(CPrimStretch9* prim, const Frame9& f, const SPrimPoint& position, const SPrimPoint& size) {
    if (g_RscStationTable == nullptr) return prim->SetHidden(true);
    (void)PaintStretch9(prim, f.sprite, position, size, f.left, f.centre, f.right, f.top, f.middle, f.bottom);
}

// One size for all six slices: a cell of 8 cuts a 24 x 24 area into nine equal squares.
constexpr Frame9 All(RSC_SPRITE_ID sprite, float cell) { return {sprite, cell, cell, cell, cell, cell, cell}; }

// A horizontal bar as high as its sprite, or a vertical one as wide.
void PaintBar(CPrimStretch3* prim, RSC_SPRITE_ID sprite, const SPrimPoint& position, float length, bool horizontal,
              float first, float middle, float last) {
    if (g_RscStationTable == nullptr) return prim->SetHidden(true);
    const SPrimPoint own = GetSpriteSize(sprite);
    // For a 16 x 20 sprite and a length of 200, a horizontal bar is 200 x 20 and a vertical one 16
    // x 200.
    const SPrimPoint size = horizontal ? SPrimPoint{length, own.y} : SPrimPoint{own.x, length};
    (void)PaintStretch3(prim, sprite, position, size, first, middle, last, horizontal);
}

// Serves both the nine-slice and the three-slice backs. The position and size must be those the
// frame was painted with, or the glass and the frame would not coincide.
template <class Frame>
void PaintBackGlass(TWinBack<Frame>* prims, bool glass, const SPrimPoint& position, const SPrimPoint& size) {
    const PrimTexture captured = GetCapturedScreenTexture();
    // With the frame hidden, the glass alone would show as a bare pane, so it goes too.
    if (!glass || captured == nullptr || prims->frame.IsHidden()) return prims->glass.SetHidden(true);
    SetGlassPrim(&prims->glass, captured, position, size);
}

void PaintWinBack(SWinBack9* prims, RSC_SPRITE_ID sprite, const SPrimPoint& position, const SPrimPoint& size,
                  bool glass) {
    if (g_RscStationTable == nullptr) {
        prims->glass.SetHidden(true);
        prims->frame.SetHidden(true);
        return;
    }
    (void)PaintStretch9(&prims->frame, sprite, position, size, 8, 4, 8, 4, 12, 4);
    // Called after the frame is painted because it tests whether the frame is hidden.
    PaintBackGlass(prims, glass, position, size);
}

}  // namespace

void SetPlateSprite(CPrimStretch9* prim, const SPrimPoint& position, const SPrimPoint& size) {
    PaintFrame(prim, All(6, 8), position, size);
}
void SetPlateSpriteAlt(CPrimStretch9* prim, const SPrimPoint& position, const SPrimPoint& size) {
    PaintFrame(prim, All(8, 8), position, size);
}
void SetItemLabelFrame(CPrimStretch9* prim, const SPrimPoint& position, const SPrimPoint& size) {
    PaintFrame(prim, All(9, 8), position, size);
}
void SetKeyGuideFrame(CPrimStretch9* prim, const SPrimPoint& position, const SPrimPoint& size) {
    PaintFrame(prim, All(5, 8), position, size);
}
void SetInputBoxFrame(CPrimStretch9* prim, const SPrimPoint& position, const SPrimPoint& size) {
    PaintFrame(prim, {397, 8, 4, 8, 8, 4, 8}, position, size);
}
// The borders are 8 at the sides but 4 at top and bottom, the same cuts that PaintWinBack uses.
void SetBalloonFrame(CPrimStretch9* prim, const SPrimPoint& position, const SPrimPoint& size) {
    PaintFrame(prim, {339, 8, 4, 8, 4, 12, 4}, position, size);
}
void SetUnitNumberFrame(CPrimStretch9* prim, const SPrimPoint& position, const SPrimPoint& size) {
    PaintFrame(prim, All(1695, 4), position, size);
}
// With borders of 60, a box under 120 in either direction leaves nothing for the middle slice.
void SetLoadingWinFrame(CPrimStretch9* prim, const SPrimPoint& position, const SPrimPoint& size) {
    PaintFrame(prim, {747, 60, 8, 60, 60, 8, 60}, position, size);
}

void SetPanelFrame(CPrimStretch3* prim, const SPrimPoint& position, float width) {
    PaintBar(prim, 290, position, width, true, 4, 4, 4);
}
void SetDividerFrame(CPrimStretch3* prim, const SPrimPoint& position, float height) {
    PaintBar(prim, 289, position, height, false, 4, 4, 4);
}
void SetTabFrame(CPrimStretch3* prim, const SPrimPoint& position, float width) {
    PaintBar(prim, 292, position, width, true, 8, 8, 8);
}
// The two ends of 124 take 248 of the width before the middle gets any.
void SetMessageStringFrame(CPrimStretch3* prim, const SPrimPoint& position, float width) {
    PaintBar(prim, 0, position, width, true, 124, 8, 124);
}
// Shares its sprite and cuts with SetMessageStringFrame, but the height is the caller's as well,
// so it goes round PaintBar, which would impose the sprite's own height.
void SetBattleSceneFrame(CPrimStretch3* prim, const SPrimPoint& position, const SPrimPoint& size) {
    if (g_RscStationTable == nullptr) return prim->SetHidden(true);
    (void)PaintStretch3(prim, 0, position, size, 124, 8, 124, true);
}
void SetMissionSummaryFrame(CPrimStretch3* prim, const SPrimPoint& position, float width) {
    PaintBar(prim, 7, position, width, true, 48, 4, 48);
}
void SetStillFrameBar(CPrimStretch3* prim, const SPrimPoint& position) {
    if (g_RscStationTable == nullptr) return prim->SetHidden(true);
    // On a 1280-wide screen this gives 1580, so a bar that starts up to 300 left of the screen
    // still reaches the right edge.
    const float width = static_cast<float>(GetScreenWidth()) + 300.0f;
    (void)PaintStretch3(prim, 453, position, {width, 4.0f}, 8, 4, 8, true);
}
void SetVScrollBarPartA(CPrimStretch3* prim, const SPrimPoint& position, float height) {
    PaintBar(prim, 298, position, height, false, 8, 4, 8);
}
void SetVScrollBarPartB(CPrimStretch3* prim, const SPrimPoint& position, float height) {
    PaintBar(prim, 296, position, height, false, 8, 4, 8);
}
void SetHScrollBarPartA(CPrimStretch3* prim, const SPrimPoint& position, float width) {
    PaintBar(prim, 299, position, width, true, 8, 4, 8);
}
void SetHScrollBarPartB(CPrimStretch3* prim, const SPrimPoint& position, float width) {
    PaintBar(prim, 297, position, width, true, 8, 4, 8);
}

void SetCommonWinBack(SWinBack9* prims, const SPrimPoint& position, const SPrimPoint& size, bool glass) {
    PaintWinBack(prims, 330, position, size, glass);
}
void SetDlgWinBack(SWinBack9* prims, const SPrimPoint& position, const SPrimPoint& size, bool glass) {
    PaintWinBack(prims, 331, position, size, glass);
}
void SetBattleMenuBack(SWinBack9* prims, const SPrimPoint& position, const SPrimPoint& size) {
    PaintWinBack(prims, 329, position, size, true);
}

void SetCaptionBarBack(SWinBack3* prims, const SPrimPoint& position, float width, bool glass, bool longCaption) {
    if (g_RscStationTable == nullptr) {
        prims->glass.SetHidden(true);
        prims->frame.SetHidden(true);
        return;
    }
    // The stretched slice of 4 sits at a different place in each sprite. The short caption has
    // ends of 492 and 4, the long one 352 and 300, so the fixed parts take 496 or 652 of the
    // width.
    const RSC_SPRITE_ID sprite = longCaption ? 452 : 332;
    const SPrimPoint size{width, GetSpriteSize(sprite).y};
    if (longCaption) {
        (void)PaintStretch3(&prims->frame, sprite, position, size, 352, 4, 300, true);
    } else {
        (void)PaintStretch3(&prims->frame, sprite, position, size, 492, 4, 4, true);
    }
    PaintBackGlass(prims, glass, position, size);
}

void DrawNarrationBox(SWinBack9* prims, CPrimFont* label, int messageId, SPrimPoint* backPosition,
                      SPrimPoint* backSize) {
    const float w = static_cast<float>(GetScreenWidth());
    const float h = static_cast<float>(GetScreenHeight());
    CTextLayout* layout = GetTextLayout();
    const char* text = GetMessage(static_cast<std::uint32_t>(messageId));
    STextSize measured;
    if (layout != nullptr && text != nullptr) {
        // Measure and Draw share this setup, so the measured size matches the text that is drawn.
        // The text starts 3 below the top of the back.
        layout->Init(w * 0.5f, h * 0.8f + 3.0f, 20.0f, 20.0f, 9, 18);
        layout->anchor = kAnchorTopCentre;
        (void)layout->Measure(text, &measured);
        (void)layout->Draw(label, text, 0.0f);
    }
    // A 400 x 40 text on a 1280 x 720 screen gets a back at (430, 576) of 420 x 46, which leaves
    // 10 at each side and 3 above and below.
    const SPrimPoint position{w * 0.5f - measured.width * 0.5f - 10.0f, h * 0.8f};
    const SPrimPoint size{measured.width + 20.0f, measured.height + 6.0f};
    SetCommonWinBack(prims, position, size, true);
    // Either output may be null if the caller has no use for it.
    if (backPosition != nullptr) *backPosition = position;
    if (backSize != nullptr) *backSize = size;
}
