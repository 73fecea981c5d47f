// The drawing of the city plate's small controls and of its two bars.
#include "screens/mapinfo/city_plate_icons.h"

#include <algorithm>
#include <cstring>

#include "data/city.h"
#include "data/game.h"
#include "rules/city_values.h"
#include "screens/city_plate_parts.h"
#include "screens/mapinfo/city_plate_queries.h"
#include "text/font_layout.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/color_lightness.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/icon_controls.h"

namespace {

// The sprite at the control's place with its own size; hidden without the atlas.
bool PaintCityPlateSprite(CPrimSprt* prim, int sprite, const CCmnView& view) {
    // The station table is tested first, so PaintSprite is not reached without it. Either failure
    // hides the prim, which lets the Draw methods queue it whatever the result.
    if (g_RscStationTable == nullptr || !PaintSprite(prim, sprite, ControlOrigin(view))) {
        HidePrims(prim);
        return false;
    }
    return true;
}

// An id outside the city table gives null instead of an index past its end, so callers test the
// result before reading a field.
const CCity* CityPlatePartCity(int cityId) {
    return cityId >= 0 && cityId < CCity::kCount ? &GetGameData().cities[static_cast<std::size_t>(cityId)] : nullptr;
}

}  // namespace

void CIconCityHeishiWin::Draw() {
    if (!IsVisible()) return;
    if (PaintCityPlateSprite(&prim, kCityPlateSoldierSprite, *this)) {
        if (dimmed != 0) {
            UiColor tint;
            MakeLinearColor(tint, 255, 255, 255, 128);
            ScaleColorLightness(tint, 60.0f);
            prim.colour = PrimColourOf(tint);
        } else {
            // The prim is a member and outlives this call; writing full white keeps the colour
            // independent of an earlier dimmed draw.
            prim.colour = 0xFFFFFFFFu;
        }
    }
    QueueControlPrims(&prim);
}

void CMrkTargetYouseiWin::Draw() {
    if (!IsVisible()) return;
    (void)PaintCityPlateSprite(&prim, kCityPlateRequestSprite, *this);
    QueueControlPrims(&prim);
}

void CMrkTargetShimeiWin::Draw() {
    if (!IsVisible()) return;
    (void)PaintCityPlateSprite(&prim, kCityPlateObjectiveSprite, *this);
    QueueControlPrims(&prim);
}

void COnMapCityNaiseiBarInfoWin::Draw() {
    if (!IsVisible()) return;
    const CCity* city = CityPlatePartCity(cityId);
    const SCityNaiseiBarRow row = CityNaiseiBarRow(GetCityPlateScreenMode());
    // A negative caption id means the screen mode has no bar, and nothing is queued.
    if (city == nullptr || row.captionText < 0) return;
    int own = 0;
    int total = 0;
    // The caption id also selects the value pair: own is the field stored in the city, total comes
    // from the matching rules getter. Any other non-negative id falls to minshin.
    switch (row.captionText) {
        case 505: own = city->shougyou; total = GetCityShougyou(city); break;
        case 506: own = city->nougyou; total = GetCityNougyou(city); break;
        case 507: own = city->bunka; total = GetCityBunka(city); break;
        default: own = city->minshin; total = GetCityMinshin(city); break;
    }
    // The cap applies to the own value alone. With a cap of 800 and a scale of 1000, an own value
    // of 900 becomes 800 and fills 0.8 of the bar.
    own = std::min(own, row.ownCap);
    const char* text = GetSystemText(row.captionText);
    // strncpy writes no terminator when it truncates, so the buffer is zeroed first and its last
    // byte left out of the copy. A null text leaves an empty caption.
    captionText.fill('\0');
    if (text != nullptr) std::strncpy(captionText.data(), text, captionText.size() - 1);

    const SPrimPoint at = ControlOrigin(*this);
    const float base = static_cast<float>(own) / row.scale;
    const float sum = static_cast<float>(total) / row.scale;
    DrawCityNaiseiBar(&prims, {at.x + 75.0f, at.y + 5.0f}, std::min(base, 1.0f), 1.0f, std::min(sum, 1.0f), row.overlay);
    QueueControlPrims(&prims);
    // The bar is already queued here, so without a text layout it still appears, just without its
    // caption.
    if (CTextLayout* layout = GetTextLayout()) {
        layout->Init(at.x + 32.0f, at.y + 8.0f, 20.0f, 20.0f, 9, 0);
        layout->modeBits = 2;
        (void)layout->Draw(&caption, captionText.data(), 200.0f);
        QueueControlPrims(&caption);
    }
}

void COnMapCityKunrenInfoWin::Draw() {
    if (!IsVisible()) return;
    const CCity* city = CityPlatePartCity(cityId);
    if (city == nullptr) return;
    const int levels[3] = {CityKunrenLevel(city->yariJukuren), CityKunrenLevel(city->kibaJukuren),
                           CityKunrenLevel(city->yumiJukuren)};
    DrawCityKunrenPips(pips.data(), ControlOrigin(*this), levels);
    QueueControlPrims(&pips);
}
