/*
 * Looks up sprites in the current station table and writes them to prims as plain sprites,
 * 3-slices, 9-slices or captured-screen glass. The Paint functions share one pattern: find the
 * row, hide the prim and return false if there is none, otherwise set it up and show it. The glass
 * functions build on that by pairing a mask that writes destination alpha with a screen copy drawn
 * only where the mask wrote. Both halves are shown or hidden together.
 */
#include "ui/sprites/painter_common.h"

#include "app/screen_settings.h"
#include "text/font_draw_list.h"
#include "ui/system/fade_filter.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/sprite_setters.h"

const SRscSpriteRect* FindSpriteRow(RSC_SPRITE_ID id) {
    RscStationStuff::CRscStationBase* station = FindRscStation(g_RscStationTable, id);
    return station != nullptr ? &station->GetSpriteRect(id) : nullptr;
}

SPrimPoint GetSpriteSize(RSC_SPRITE_ID id) {
    const SRscSpriteRect* row = FindSpriteRow(id);
    if (row == nullptr) return {};
    return {static_cast<float>(row->width), static_cast<float>(row->height)};
}

void SetStretch3Slices(CPrimStretch3* prim, const SRscSpriteRect& row, float first, float middle, float last,
                       bool horizontal) {
    prim->textureWidth = row.atlasWidth;
    prim->textureHeight = row.atlasHeight;
    // Cap size and texel size are set equal, so the ends keep the atlas scale while the box's
    // extra length falls to the middle.
    prim->firstCap = prim->firstTexels = first;
    prim->middleSize = prim->middleTexels = middle;
    prim->lastCap = prim->lastTexels = last;
    prim->horizontal = horizontal ? 1 : 0;
    prim->scaleFlag = 1;
}

void SetStretch9Slices(CPrimStretch9* prim, const SRscSpriteRect& row, float left, float centre, float right,
                       float top, float middle, float bottom) {
    prim->textureWidth = row.atlasWidth;
    prim->textureHeight = row.atlasHeight;
    // As with the 3-slice, screen and atlas sizes match for each column and row.
    prim->leftCap = prim->leftTexels = left;
    prim->middleWidth = prim->middleColumnTexels = centre;
    prim->rightCap = prim->rightTexels = right;
    prim->topCap = prim->topTexels = top;
    prim->middleHeight = prim->middleRowTexels = middle;
    prim->bottomCap = prim->bottomTexels = bottom;
    prim->scaleFlag = 1;
}

bool PaintStretch3(CPrimStretch3* prim, RSC_SPRITE_ID id, const SPrimPoint& position, const SPrimPoint& size,
                   float first, float middle, float last, bool horizontal) {
    const SRscSpriteRect* row = FindSpriteRow(id);
    if (row == nullptr) {
        // Only the hidden flag changes on failure; slices, box and colour keep their earlier
        // values.
        prim->SetHidden(true);
        return false;
    }
    SetStretch3Slices(prim, *row, first, middle, last, horizontal);
    prim->SetHidden(false);
    SetStretchSprite(g_RscStationTable, prim, id, position, size);
    return true;
}

bool PaintStretch9(CPrimStretch9* prim, RSC_SPRITE_ID id, const SPrimPoint& position, const SPrimPoint& size,
                   float left, float centre, float right, float top, float middle, float bottom) {
    const SRscSpriteRect* row = FindSpriteRow(id);
    if (row == nullptr) {
        prim->SetHidden(true);
        return false;
    }
    SetStretch9Slices(prim, *row, left, centre, right, top, middle, bottom);
    prim->SetHidden(false);
    SetStretchSprite(g_RscStationTable, prim, id, position, size);
    return true;
}

bool PaintSprite(CPrimSprt* prim, RSC_SPRITE_ID id, const SPrimPoint& position) {
    if (FindSpriteRow(id) == nullptr) {
        prim->SetHidden(true);
        return false;
    }
    prim->SetHidden(false);
    SetPrimSprite(g_RscStationTable, prim, id, position);
    return true;
}

void SetGlassPrim(CPrimSprt* glass, PrimTexture captured, const SPrimPoint& position, const SPrimPoint& size) {
    const float w = static_cast<float>(GetScreenWidth());
    const float h = static_cast<float>(GetScreenHeight());
    glass->texture = captured;
    // Dividing by the screen size makes the glass sample the pixels directly behind it. On a
    // screen 1920 wide, a box at x 480 and 240 wide gets U from 0.25 to 0.375.
    glass->uvLeft = position.x / w;
    glass->uvTop = position.y / h;
    glass->uvRight = position.x / w + size.x / w;
    glass->uvBottom = position.y / h + size.y / h;
    glass->SetBox(position, size);
    glass->SetPixelIndex(kPixelIndexGlass);
    glass->SetHidden(false);
}

void PaintButtonGlass(SGlassPrims* prims, RSC_SPRITE_ID mask, const SPrimPoint& position) {
    const PrimTexture captured = GetCapturedScreenTexture();
    // PaintSprite comes last because it shows the mask; the earlier tests stop before that when
    // there can be no glass.
    if (mask < 0 || captured == nullptr || !PaintSprite(&prims->mask, mask, position)) {
        prims->mask.SetHidden(true);
        prims->glass.SetHidden(true);
        return;
    }
    prims->mask.SetBlendIndex(kBlendMaskWrite);
    // The glass takes the mask's own size, so the two boxes coincide.
    SetGlassPrim(&prims->glass, captured, position, GetSpriteSize(mask));
    prims->glass.SetBlendIndex(kBlendMasked);
}

template <class Frame>
bool PaintBackdropGlass(TGlassBackdrop<Frame>* prims, bool show, const SPrimPoint& position, const SPrimPoint& size) {
    const PrimTexture captured = GetCapturedScreenTexture();
    // The mask's hidden flag tells whether its sprite was painted, so the caller must paint the
    // mask before this call. Since a failed call hides the mask, it has to be painted again before
    // the next attempt, or the glass stays off.
    if (!show || captured == nullptr || prims->mask.IsHidden()) {
        prims->mask.SetHidden(true);
        prims->glass.SetHidden(true);
        return false;
    }
    prims->mask.SetBlendIndex(kBlendMaskWrite);
    SetGlassPrim(&prims->glass, captured, position, size);
    prims->glass.SetBlendIndex(kBlendMasked);
    return true;
}

// The template body is in this source file, so other files link to these two instances. A further
// frame type needs its own line here and an extern one in the header.
template bool PaintBackdropGlass(SGlassBackdrop3*, bool, const SPrimPoint&, const SPrimPoint&);
template bool PaintBackdropGlass(SGlassBackdrop9*, bool, const SPrimPoint&, const SPrimPoint&);

std::uint32_t PrimColourOf(const UiColor& colour) {
    // The casts come before the shifts so that a high alpha is shifted as an unsigned value. Red
    // 0x11, green 0x22, blue 0x33 and alpha 0xFF give 0xFF332211.
    return static_cast<std::uint32_t>(colour.r) | static_cast<std::uint32_t>(colour.g) << 8 |
           static_cast<std::uint32_t>(colour.b) << 16 | static_cast<std::uint32_t>(colour.a) << 24;
}

void SetFontColour(CPrimFont* label, std::uint32_t colour) {
    // The colour is kept per glyph record, so a label without records has nothing to colour, and
    // records written later need another call.
    if (label->records == nullptr) return;
    for (std::uint32_t i = 0; i < label->count; ++i) label->records[i].textColour = colour;
}
