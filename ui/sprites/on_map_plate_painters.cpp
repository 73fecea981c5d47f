/*
 * Fills in a plate of three prims and queues it for drawing. PaintOnMapPlate sets the fill and
 * frame afresh on each call, so no earlier hovered or dimmed look lingers, and QueueOnMapPlate
 * then hands over the whole struct. Colours are words with alpha in the top byte.
 */
#include "ui/sprites/on_map_plate_painters.h"

#include "app/ui_colors.h"
#include "data/force_color.h"
#include "text/font_layout.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/painter_common.h"

namespace {

constexpr std::uint32_t kPlateNoForceColour = 0x808080u;
constexpr std::uint32_t kPlateFrameColour = 0xF0E8D8u;
constexpr std::uint32_t kPlateNameColour = 0xFFFFFFu;
constexpr float kPlateNameSize = 14.0f;
constexpr std::uint32_t kPlateDimFrameColour = 0x606060u;
constexpr std::uint32_t kPlateDimNameColour = 0x909090u;
constexpr std::uint32_t kPlateDimShare = 3;

}  // namespace

std::uint32_t GetOnMapPlateColour(int colorId, std::uint8_t alpha) {
    // The range check precedes the unsigned cast, so an id of -1 turns grey instead of becoming a
    // huge index.
    if (colorId < 0 || colorId >= CForceColor::kCount) return WithAlpha(kPlateNoForceColour, alpha);
    return PrimColourOf(GetForceColor(static_cast<unsigned>(colorId), alpha));
}

std::uint32_t DimOnMapPlateColour(std::uint32_t colour) {
    std::uint32_t out = colour & 0xFF000000u;
    // Each channel is divided on its own so that no remainder spills into its neighbour:
    // 0xE0808080 becomes 0xE02A2A2A.
    for (int shift : {0, 8, 16}) out |= (((colour >> shift) & 0xFFu) / kPlateDimShare) << shift;
    return out;
}

void PaintOnMapPlate(SOnMapPlatePrims* prims, const SPrimPoint& position, const SPrimPoint& size, int colorId,
                     const char* name, bool hovered, bool dimmed) {
    prims->fill.SetHidden(false);
    prims->fill.SetBox(position, size);
    const std::uint32_t fill = GetOnMapPlateColour(colorId, 224);
    prims->fill.colour = dimmed ? DimOnMapPlateColour(fill) : fill;
    prims->frame.SetHidden(false);
    prims->frame.SetBox(position, size);
    // Dimming wins over hovering, so a dimmed plate keeps the thin frame.
    prims->frame.thickness = hovered && !dimmed ? 3.0f : 1.0f;
    prims->frame.colour = WithAlpha(dimmed ? kPlateDimFrameColour : kPlateFrameColour, 255);
    CTextLayout* layout = GetTextLayout();
    if (name == nullptr || name[0] == '\0' || layout == nullptr) return HidePrims(&prims->name);
    // The anchor is at the top, so half the spare height goes above the text: 5 for a plate 24
    // high.
    layout->Init(position.x + size.x / 2.0f, position.y + (size.y - kPlateNameSize) / 2.0f, kPlateNameSize,
                 kPlateNameSize, 9, 18);
    layout->anchor = kAnchorTopCentre;
    (void)layout->Draw(&prims->name, name, size.x);
    prims->name.SetHidden(false);
    // This recolours the glyph records the label holds now, so it must follow Draw.
    SetFontColour(&prims->name, WithAlpha(dimmed ? kPlateDimNameColour : kPlateNameColour, 255));
}

void QueueOnMapPlate(SOnMapPlatePrims* prims) {
    // The byte size spans the struct from its first member, so fill must stay first and only prims
    // may be added.
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(&prims->fill, sizeof(SOnMapPlatePrims), kDrawKeyDefault);
}
