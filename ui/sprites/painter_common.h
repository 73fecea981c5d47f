// What the painters share. A painter is a free function that puts fixed sprites on the prims a
// window or control owns and sets their boxes, colours and settings each time its owner lays out
// or draws; it keeps no state (animations run on counters the caller owns and passes in). Without
// the station table every painter hides all of its prims.
//
// Blend modes painters write: 0 alpha blend, 1 additive, 3 masked (shows only where a mask was
// written), 4 masked additive, 6 mask write (only the destination alpha), 11 depth only.
//
// The glass backdrop: a window or button over a copy of the screen behind it, shaped by a mask
// sprite. Three prims in drawing order: the mask (blend 6), the glass (the captured screen with
// UVs of screen position / screen size, pixel index 9, blend 3), and the frame or face itself.
// Without a captured screen the mask and glass are hidden and only the frame draws.
#pragma once

#include <cstdint>

#include "app/ui_colors.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/rsc_station.h"

inline constexpr std::uint32_t kBlendAlpha = 0;
inline constexpr std::uint32_t kBlendAdditive = 1;
inline constexpr std::uint32_t kBlendMasked = 3;
inline constexpr std::uint32_t kBlendMaskedAdditive = 4;
inline constexpr std::uint32_t kBlendMaskWrite = 6;
inline constexpr std::uint32_t kBlendDepthOnly = 11;

// Prim groups in drawing order.
struct SGlassPrims {  // a button's glass: mask, then glass
    CPrimSprt mask;
    CPrimSprt glass;
};
template <class Frame>
struct TGlassBackdrop {  // mask, glass, then the frame over them
    Frame mask;
    CPrimSprt glass;
    Frame frame;
};
using SGlassBackdrop3 = TGlassBackdrop<CPrimStretch3>;
using SGlassBackdrop9 = TGlassBackdrop<CPrimStretch9>;
template <class Frame>
struct TWinBack {  // a window back: the glass under the frame
    CPrimSprt glass;
    Frame frame;
};
using SWinBack9 = TWinBack<CPrimStretch9>;
using SWinBack3 = TWinBack<CPrimStretch3>;

// The row of a sprite in the current station table; none without a table or for an id that
// finds no station.
[[nodiscard]] const SRscSpriteRect* FindSpriteRow(RSC_SPRITE_ID id);
// The sprite's size on screen; (0, 0) when it has no row.
[[nodiscard]] SPrimPoint GetSpriteSize(RSC_SPRITE_ID id);

// The slices of a 3-slice (screen and atlas alike), its orientation and the sprite's atlas size.
void SetStretch3Slices(CPrimStretch3* prim, const SRscSpriteRect& row, float first, float middle, float last,
                       bool horizontal);
// The columns and rows of a 9-slice and the sprite's atlas size.
void SetStretch9Slices(CPrimStretch9* prim, const SRscSpriteRect& row, float left, float centre, float right,
                       float top, float middle, float bottom);

// A stretch face: slices and the sprite over the box, shown; hidden (false) without the sprite.
bool PaintStretch3(CPrimStretch3* prim, RSC_SPRITE_ID id, const SPrimPoint& position, const SPrimPoint& size,
                   float first, float middle, float last, bool horizontal);
bool PaintStretch9(CPrimStretch9* prim, RSC_SPRITE_ID id, const SPrimPoint& position, const SPrimPoint& size,
                   float left, float centre, float right, float top, float middle, float bottom);
// A sprite at the position with its own size (scale mode 1), shown; hidden (false) without it.
bool PaintSprite(CPrimSprt* prim, RSC_SPRITE_ID id, const SPrimPoint& position);

// The glass prim over the box: the captured texture, UVs of the box over the screen size, pixel
// index 9, shown. The blend mode is the caller's.
void SetGlassPrim(CPrimSprt* glass, PrimTexture captured, const SPrimPoint& position, const SPrimPoint& size);

// A button's glass (mask sprite at its own size, blend 6; glass over the mask's box, blend 3);
// both hidden for mask id -1 or without a captured screen.
void PaintButtonGlass(SGlassPrims* prims, RSC_SPRITE_ID mask, const SPrimPoint& position);

// The mask and glass of a backdrop over the box; the mask prim must already carry its sprite.
// Both hidden (false) when show is false or nothing is captured.
template <class Frame>
bool PaintBackdropGlass(TGlassBackdrop<Frame>* prims, bool show, const SPrimPoint& position, const SPrimPoint& size);
extern template bool PaintBackdropGlass(SGlassBackdrop3*, bool, const SPrimPoint&, const SPrimPoint&);
extern template bool PaintBackdropGlass(SGlassBackdrop9*, bool, const SPrimPoint&, const SPrimPoint&);

// A colour record as the prims' colour word (red in the low byte).
[[nodiscard]] std::uint32_t PrimColourOf(const UiColor& colour);
// The label's glyphs take the fill colour.
void SetFontColour(CPrimFont* label, std::uint32_t colour);

template <class... P>
void HidePrims(P*... prims) {
    (prims->SetHidden(true), ...);
}
