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

}  // namespace

std::uint32_t GetOnMapPlateColour(int colorId, std::uint8_t alpha) {
    if (colorId < 0 || colorId >= CForceColor::kCount) return WithAlpha(kPlateNoForceColour, alpha);
    return PrimColourOf(GetForceColor(static_cast<unsigned>(colorId), alpha));
}

void PaintOnMapPlate(SOnMapPlatePrims* prims, const SPrimPoint& position, const SPrimPoint& size, int colorId,
                     const char* name, bool hovered) {
    prims->fill.SetHidden(false);
    prims->fill.SetBox(position, size);
    prims->fill.colour = GetOnMapPlateColour(colorId, 224);
    prims->frame.SetHidden(false);
    prims->frame.SetBox(position, size);
    prims->frame.thickness = hovered ? 3.0f : 1.0f;
    prims->frame.colour = WithAlpha(kPlateFrameColour, 255);
    CTextLayout* layout = GetTextLayout();
    if (name == nullptr || name[0] == '\0' || layout == nullptr) return HidePrims(&prims->name);
    layout->Init(position.x + size.x / 2.0f, position.y + (size.y - kPlateNameSize) / 2.0f, kPlateNameSize,
                 kPlateNameSize, 9, 18);
    layout->anchor = kAnchorTopCentre;
    (void)layout->Draw(&prims->name, name, size.x);
    prims->name.SetHidden(false);
    SetFontColour(&prims->name, WithAlpha(kPlateNameColour, 255));
}

void QueueOnMapPlate(SOnMapPlatePrims* prims) {
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(&prims->fill, sizeof(SOnMapPlatePrims), kDrawKeyDefault);
}
