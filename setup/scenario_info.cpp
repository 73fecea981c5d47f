/*
 * Paints three panels about a scenario: a title banner with the start date, a map of city markers
 * in their forces' colours, and a box of explanation. They share one text routine and look at
 * their record again on each draw. The map's Draw also places the areas that the mouse is tested
 * against, so Update finds a city where the last Draw put it. For the map a null record means the
 * running game, while the other two then show an empty plate.
 */
#include "setup/scenario_info.h"

#include <algorithm>
#include <cstdio>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "data/scenario.h"
#include "rules/city_values.h"
#include "setup/bigmap_positions.h"
#include "setup/setup_paint.h"
#include "setup/setup_sprites.h"
#include "text/font_layout.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window.h"

namespace {

constexpr int kTextColour = 9;
constexpr float kGlyph = 18.0f;
constexpr int kNoForce = 69;
constexpr int kRingSprite = 756;
constexpr int kRingPhases = 60;
constexpr int kBannerWidth = 520;
constexpr int kExplainWidth = 520;
constexpr int kExplainHeight = 186;
// Together with the text's inset of 40 this leaves equal margins: 40 + 440 + 40 = 520, the width
// of the box.
constexpr float kExplainLineWidth = 440.0f;
constexpr float kExplainLineGap = 4.0f;

bool IsShown(const CScenario* record) { return record != nullptr && record->IsValid(); }

}  // namespace

void DrawScenarioText(CPrimFont* prim, const char* text, float x, float y, int colour, int anchor, float lineWidth) {
    CTextLayout* layout = GetTextLayout();
    if (layout == nullptr) return;
    layout->Init(x, y, kGlyph, kGlyph, colour, 0);
    layout->anchor = anchor;
    // Wrapping is switched on only by a positive width; the banner's texts leave it out. This has
    // to follow Init, which sets the layout up anew.
    if (lineWidth > 0.0f) {
        layout->wrap = 1;
        layout->boxWidth = lineWidth;
        layout->lineSpacing = kExplainLineGap;
    }
    if (layout->Draw(prim, text != nullptr ? text : "", 0.0f) > 0) QueueControlPrims(prim, sizeof(*prim));
}

// The result is the caller's own buffer and lives no longer than it does. A missing unit leaves
// the bare number, and a long text is cut to the buffer's size.
const char* FormatWithUnit(char (&buffer)[32], int value, int unitText) {
    const char* unit = GetSystemText(unitText);
    std::snprintf(buffer, sizeof buffer, "%d%s", value, unit != nullptr ? unit : "");
    return buffer;
}

int ShownScenarioYear(int startYear) { return std::clamp(startYear, -400, 350); }
// Months are stored from 0, so 0 shows as 1 and 11 as 12; values outside are held to the nearest
// end.
int ShownScenarioMonth(int startMonth) { return std::clamp(startMonth, 0, 11) + 1; }

// ---------------------------------------------------------------------------------------------
// Title

CScenarioTitleWin::CScenarioTitleWin() {
    width = 0;
    height = 0;
}

void CScenarioTitleWin::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const auto x = static_cast<float>(at.x);
    const auto y = static_cast<float>(at.y);
    PaintScenarioTitleBanner(&plate, {x, y}, static_cast<float>(kBannerWidth));
    QueueControlPrims(&plate, sizeof(plate));
    // The plate is queued before this test, so the banner stands empty while there is no valid
    // scenario.
    if (!IsShown(record)) return;
    char yearText[32];
    char monthText[32];
    // Year and month are aligned by their right edges, at 195 and 255, so their units stay in
    // place whatever the number of digits.
    DrawScenarioText(&year, FormatWithUnit(yearText, ShownScenarioYear(record->GetStartYear()), kYearUnitText), x + 195.0f, y + 6.0f,
             kTextColour, kAnchorTopRight);
    // The month is read as a signed byte: 0xFF becomes -1 and shows as month 1 instead of 12.
    DrawScenarioText(&month, FormatWithUnit(monthText, ShownScenarioMonth(static_cast<std::int8_t>(record->GetStartMonth())), kMonthUnitText),
             x + 255.0f, y + 6.0f, kTextColour, kAnchorTopRight);
    DrawScenarioText(&title, GetScenarioTitle(record->id), x + 275.0f, y + 6.0f, kTextColour, kAnchorTopLeft);
}

// ---------------------------------------------------------------------------------------------
// Minimap

SViewRect MinimapMarkerRect(int city) {
    if (city < 0 || city >= kMinimapCities) return {};
    const SMinimapPoint p = MinimapCityPoint(city);
    return {p.x, p.y, kMinimapMarkerSide, kMinimapMarkerSide};
}

// Each ring shrinks by 0.05 per phase, and the second follows ten phases behind. Ring 0 has scale
// 1.5 at phase 0 and 0.05 at 29; ring 1 has 1.45 at phase 11 and 0.05 at 39. -1 means the ring is
// not shown, which holds for both from phase 40 on.
float MinimapRingScale(int ring, int phase) {
    if (ring == 0 && phase >= 0 && phase <= 29) return 1.5f - 0.05f * static_cast<float>(phase);
    if (ring == 1 && phase >= 11 && phase <= 39) return 1.5f - 0.05f * static_cast<float>(phase - 10);
    return -1.0f;
}

CScenarioMinimapWin::CScenarioMinimapWin() {
    width = kMinimapWidth;
    height = kMinimapHeight;
    for (CCmnDrawView& view : cityViews) view.visible = 0;
    for (CPrimSprt& ring : rings) ring.SetHidden(true);
}

int CScenarioMinimapWin::CityColour(int city) const {
    // Null and invalid records differ: null takes the city's colour from the running game, an
    // invalid one gives the colour for no force.
    if (record == nullptr) return SetupColorIndex(GetCityForceColorById(city));
    if (!record->IsValid() || city < 0 || city >= kMinimapCities) return kNoForce;
    return SetupColorIndex(record->bytesA[static_cast<std::size_t>(city)]);
}

int CScenarioMinimapWin::CityAt(int px, int py) const {
    for (int i = 0; i < kMinimapCities; ++i) {
        // Where two markers overlap, the city with the lower number wins.
        if (cityViews[static_cast<std::size_t>(i)].HitTest(px, py)) return i;
    }
    return -1;
}

void CScenarioMinimapWin::Update() {
    if (!IsVisible()) return;
    const CMouseState* mouse = GetMouseState();
    if (mouse == nullptr) return;
    const int city = CityAt(static_cast<int>(mouse->x), static_cast<int>(mouse->y));
    if (city < 0) return;
    CFrame& frame = GetActiveFrame();
    frame.narration.Ask(GetCityName(city));
}

void CScenarioMinimapWin::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const SRscSpriteRect* land = GetSetupSprite(57);
    if (land != nullptr) {
        SetSprtFromRectSized(&background, *land, SetupAtlas, {static_cast<float>(at.x), static_cast<float>(at.y)},
                             {static_cast<float>(kMinimapWidth), static_cast<float>(kMinimapHeight)});
        background.SetHidden(false);
    } else {
        background.SetHidden(true);
    }
    SPrimPoint ringCentre{};
    for (int i = 0; i < kMinimapCities; ++i) {
        const SViewRect r = MinimapMarkerRect(i);
        const SPrimPoint place{static_cast<float>(at.x + r.x), static_cast<float>(at.y + r.y)};
        SMarker& marker = markers[static_cast<std::size_t>(i)];
        PaintForceColorSwatch(&marker.swatch, &marker.frame, CityColour(i), place);
        CCmnDrawView& view = cityViews[static_cast<std::size_t>(i)];
        // The areas are kept in screen coordinates, ready to compare with the mouse, so they must
        // be set again whenever the window moves.
        view.x = at.x + r.x;
        view.y = at.y + r.y;
        view.width = r.width;
        view.height = r.height;
        view.visible = 1;
        if (i == highlightedCity) {
            // The rings centre on a point 0.3 of the way into the marker, not on its middle.
            ringCentre = {place.x + 0.3f * static_cast<float>(r.width), place.y + 0.3f * static_cast<float>(r.height)};
        }
    }
    if (highlightedCity >= 0 && highlightedCity < kMinimapCities) {
        const SPrimPoint own = GetSpriteSize(kRingSprite);
        for (int ring = 0; ring < 2; ++ring) {
            const float scale = MinimapRingScale(ring, ringPhase);
            if (scale < 0.0f) {
                rings[ring].SetHidden(true);
                continue;
            }
            // Half the scaled size is taken off the centre below, so the ring shrinks around a
            // fixed point instead of towards its corner.
            const SPrimPoint size{own.x * scale, own.y * scale};
            rings[ring].SetHidden(false);
            SetPrimSpriteRect(g_RscStationTable, &rings[ring], kRingSprite,
                              {ringCentre.x - size.x / 2.0f, ringCentre.y - size.y / 2.0f}, size);
        }
        // Two phases per draw make a cycle of 30 draws. Only even phases occur, the last ten of
        // them, 40 to 58, without a ring.
        ringPhase = (ringPhase + 2) % kRingPhases;
    } else {
        for (CPrimSprt& ring : rings) ring.SetHidden(true);
        // Starting over at 0 lets the next highlighted city begin with the largest ring. Going
        // straight from one city to another keeps the phase.
        ringPhase = 0;
    }
    QueueControlPrims(&background, sizeof(background));
    // All markers are queued as one run of memory from the first swatch on, so a marker may hold
    // nothing but primitives. The same goes for the rings.
    QueueControlPrims(&markers[0].swatch, sizeof(markers));
    QueueControlPrims(&rings[0], sizeof(rings));
}

void PlaceScenarioWindows(CCmnWindow& dialog, CScenarioMinimapWin& minimap, CScenarioTitleWin& title,
                          const CScenario* titleRecord) {
    minimap.x = 450;
    minimap.y = 29;
    minimap.width = kMinimapWidth;
    minimap.height = kMinimapHeight;
    // The map is set to the running game with no city highlighted, whatever an earlier use left in
    // it. Both windows are added by pointer, so the dialog has to remove them when it closes.
    minimap.record = nullptr;
    minimap.highlightedCity = -1;
    minimap.ringPhase = 0;
    minimap.SetVisible(true);
    dialog.AddChild(&minimap, kWindowLayerCount);
    title.x = 435;
    title.y = 13;
    title.record = titleRecord;
    title.SetVisible(true);
    dialog.AddChild(&title, kWindowLayerCount);
}

// ---------------------------------------------------------------------------------------------
// Explanation

void CScenarioExplainWin::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetDlgWinBack(&back, {static_cast<float>(at.x), static_cast<float>(at.y)},
                  {static_cast<float>(kExplainWidth), static_cast<float>(kExplainHeight)}, true);
    QueueControlPrims(&back.glass, sizeof(back));
    if (!IsShown(record)) return;
    DrawScenarioText(&text, GetScenarioExplanation(record->id), static_cast<float>(at.x + 40), static_cast<float>(at.y + 10),
             kTextColour, kAnchorTopLeft, kExplainLineWidth);
}
