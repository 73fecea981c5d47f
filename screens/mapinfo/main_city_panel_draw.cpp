// What the main city panel paints: the header of every page and the page of the chosen tab.
#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "data/bushou.h"
#include "data/city.h"
#include "data/city_taikyuu.h"
#include "march/target_func.h"
#include "rules/bushou_getters.h"
#include "rules/city_values.h"
#include "rules/record_ids.h"
#include "screens/mapinfo/city_pane_values.h"
#include "screens/mapinfo/info_text.h"
#include "screens/mapinfo/main_city_panel.h"
#include "screens/strategy_screen.h"
#include "text/columns/city_columns.h"
#include "text/font_layout.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/rsc_station.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr int kCityDrawLabel = 13;
constexpr int kCityDrawValue = 9;
constexpr int kCityDrawGood = 10;
constexpr int kCityDrawBad = 11;
constexpr int kCityDrawNoGovernorSprite = 963;
constexpr int kCityDrawGovernorSlot = 9;
constexpr int kCityDrawStateText = 1406;
constexpr int kCityDrawLocationAway = 4;

// The number comes back through the key pointer, not the return value; key starts at 0, so a
// column that writes no number reads as 0.
int CityDrawNumber(int column, const CCity* c) {
    int key = 0;
    (void)GetCityColumnValue(column, c, &key, nullptr);
    return key;
}

// Same lookup as CityDrawNumber, but it keeps the formatted text and drops the number. Rows that
// colour a value by its size therefore ask for the same column twice, once through each helper.
const char* CityDrawCell(int column, const CCity* c) {
    int key = 0;
    return GetCityColumnValue(column, c, &key, nullptr);
}

}  // namespace

// Hands out the caller's prims in order through nextText_, which this method advances but does not
// reset. Each page or header part must set nextText_ to 0 before its first call. Once count prims
// are used up, nothing more is drawn and the width returned is 0.
float CMainCityInfoWinBase::Text(CPrimFont* prims, std::size_t count, const char* text, float px, float py, int colour,
                                 float fit, int anchor) {
    return nextText_ < count ? DrawInfoText(&prims[nextText_++], text, px, py, colour, fit, anchor) : 0.0f;
}

// Runs once per frame and decides between hiding, the previewed city and the focused city. A
// preview lasts a single drawn frame: every way out of this method leaves preview at 0, so whoever
// wants the preview to stay must set it again before the next draw.
void CMainCityInfoWinBase::Draw() {
    const CCmnView* up = parent;
    const bool shown = IsVisible() && (up == nullptr || up->IsVisible());
    if (!shown) {
        preview = 0;
        return;
    }
    CStrategyWinMgr* screen = g_StrategyScreen;
    CMainGunzeiInfoWin* army = screen != nullptr ? &screen->m_GunzeiInfoWin : nullptr;
    const bool armyPreview = army != nullptr && army->preview != 0;
    // Without a preview the panel stands for the focused city, and it gives way when there is
    // none, when it was closed, or when the army panel needs the place.
    if (preview == 0) {
        if (focusRef.city == nullptr) return HideParts();
        // Closing also makes the window itself invisible, so later frames leave at the first test
        // of this method without reaching the army checks.
        if (closed != 0) {
            HideParts();
            SetVisible(false);
            return;
        }
        // The flag is used up here, so it hides the city panel for one frame; on the next draw the
        // ordinary visibility test below decides.
        if (army != nullptr && army->openedForPreview != 0) {
            army->openedForPreview = 0;
            return HideParts();
        }
        // The army panel has the right of the screen while it is up, unless it only previews.
        if (!armyPreview && army != nullptr && army->IsVisible()) return HideParts();
    } else if (armyPreview) {
        HideParts();
        preview = 0;
        return;
    }
    ShowBushouRows(true);
    // The record and its id must come from the same reference, since the flag and the march state
    // below go by the id while the rest goes by the record. A preview may carry a null city, which
    // is why the code below tests c again.
    const CCity* c = preview != 0 ? previewRef.city : focusRef.city;
    const int cityId = preview != 0 ? previewRef.cityId : focusRef.cityId;
    const SViewPoint at = GetAbsolutePosition(*this);
    const float x0 = static_cast<float>(at.x);
    const float y0 = static_cast<float>(at.y);

    SetCommonWinBack(&header.back, {x0, y0}, {static_cast<float>(kCityPanelWidth), static_cast<float>(kCityPanelHeight)},
                     true);
    SetTabFrame(&header.tabFrame, {x0, y0 + 26}, static_cast<float>(kCityPanelWidth));
    // A missing city and a city without a governor both give -1 and lead to the placeholder
    // sprite.
    const int governor = c != nullptr ? ReadBushouId(c->taishuId) : -1;
    if (governor >= 0) {
        const SPrimPoint position{x0, y0 + 28};
        const SPrimPoint size{186, 90};
        const int face = GetBushouKaoIdById(static_cast<std::uint32_t>(governor), 1);
        // If the portrait painter reports failure the face is hidden, and the placeholder is
        // hidden as well, so that frame shows neither.
        header.face.SetHidden(!DrawBushouFaceMedium(&header.face, face, &position, &size, kCityDrawGovernorSlot));
        header.noGovernor.SetHidden(true);
    } else {
        header.face.SetHidden(true);
        header.noGovernor.SetHidden(g_RscStationTable == nullptr);
        if (g_RscStationTable != nullptr)
            SetPrimSprite(g_RscStationTable, &header.noGovernor, kCityDrawNoGovernorSprite, {x0, y0 + 28});
    }
    DrawCityForceFlag(&header.flag, {x0 + 8, y0 + 28}, cityId);
    {
        // The name and the state each own a single prim and pass a count of 1. The cursor has to
        // go back to 0 before each of them; without the second reset it would stand at 1 and the
        // state would be refused.
        nextText_ = 0;
        (void)Text(&header.name, 1, CityDrawCell(1, c), x0 + 28, y0 + 30, kCityDrawValue, 40, kAnchorTopLeft);
        const CPlaceFunc* place = cityId >= 0 ? GetPlaceFunc(static_cast<std::uint32_t>(cityId)) : nullptr;
        nextText_ = 0;
        // Either flag is enough for the warning text; an id below 0 has no place record and counts
        // as untroubled.
        const bool troubled = place != nullptr && (place->flags & (CPlaceFunc::kFighting | CPlaceFunc::kBesieged)) != 0;
        (void)Text(&header.state, 1, troubled ? GetSystemText(kCityDrawStateText) : nullptr, x0 + 138, y0 + 30,
                   kCityDrawBad, 40, kAnchorTopLeft);
    }
    QueueControlPrims(&header);

    // The header has been queued by now, and one page follows. The officers page only gets its
    // separators here.
    switch (SelectedPage()) {
    case kCityPanelPageGeneral: DrawGeneralPage(c, x0, y0); break;
    case kCityPanelPageMilitary: DrawMilitaryPage(c, x0, y0); break;
    case kCityPanelPageOfficers:
        // Rows are 80 apart, so the separators fall at 194, 274, 354 and so on below the panel's
        // top.
        for (std::size_t i = 0; i < rowSeparators.size(); ++i)
            SetPanelFrame(&rowSeparators[i], {x0 + 2, y0 + 194 + 80.0f * static_cast<float>(i)}, 160);
        QueueControlPrims(&rowSeparators);
        break;
    default: break;
    }
    preview = 0;
}

// Fills the prims strictly in call order, then the gauges, and queues the whole group at the end.
// Adding a row takes one more slot from general.texts, and rows past its size are silently left
// out.
void CMainCityInfoWinBase::DrawGeneralPage(const CCity* c, float x0, float y0) {
    CPrimFont* t = general.texts.data();
    const std::size_t n = general.texts.size();
    nextText_ = 0;
    // Hidden first, so a slot this frame does not reach cannot go on showing text from an earlier
    // one.
    for (CPrimFont& prim : general.texts) prim.SetHidden(true);
    SetPanelFrame(&general.separators[0], {x0 + 2, y0 + 170}, 182);
    SetPanelFrame(&general.separators[1], {x0 + 2, y0 + 296}, 182);
    char buffer[64] = {};
    // Officers in the city among those serving it, of all serving it.
    int here = 0;
    int serving = 0;
    if (c != nullptr) {
        const CCity::BushouIdList& ids = c->officerLists[CCity::kServingOfficers];
        // The total counts every id in the list, even one that resolves to no officer; the loop
        // below is stricter. With five ids, one of them away and one staying in another city, the
        // row reads 3/5.
        serving = static_cast<int>(ids.Size());
        for (std::size_t k = 0; k < ids.Size(); ++k) {
            const CBushou* officer = FindBushou(ReadBushouId(ids.At(k)));
            if (officer != nullptr && officer->GetLocationKind() != kCityDrawLocationAway &&
                officer->GetPresentCityId() == c->id)
                ++here;
        }
    }
    (void)Text(t, n, GetSystemText(783), x0 + 8, y0 + 122, kCityDrawLabel, 80, kAnchorTopLeft);
    (void)std::snprintf(buffer, sizeof buffer, "%d/%d", here, serving);
    (void)Text(t, n, buffer, x0 + 178, y0 + 122, kCityDrawValue, 90, kAnchorTopRight);
    (void)Text(t, n, GetSystemText(837), x0 + 8, y0 + 146, kCityDrawLabel, 40, kAnchorTopLeft);
    (void)Text(t, n, CityDrawCell(46, c), x0 + 88, y0 + 146, kCityDrawValue, 40, kAnchorTopRight);
    (void)Text(t, n, GetSystemText(836), x0 + 98, y0 + 146, kCityDrawLabel, 40, kAnchorTopLeft);
    (void)Text(t, n, CityDrawCell(45, c), x0 + 178, y0 + 146, kCityDrawValue, 40, kAnchorTopRight);
    // Used twice below: it colours the row of column 29 and is handed to the three development
    // gauges. Without a city it is 0.
    const int level = c != nullptr ? c->hanei : 0;
    struct SGeneralRow {
        int y, label, column;
    };
    // Each entry is the offset from the panel's top, the text id of the label and the city column
    // that supplies the value.
    constexpr SGeneralRow kRows[5] = {{176, 831, 29}, {200, 504, 18}, {224, 521, 52}, {248, 564, 19}, {272, 841, 53}};
    for (const SGeneralRow& row : kRows) {
        const int value = CityDrawNumber(row.column, c);
        int colour = kCityDrawValue;
        // Column 29 is coloured by the city's level, not by its own number. The others differ in
        // how they treat the sign: -5 is bad in columns 18, 19 and 52 but plain in 53, where only
        // exactly 0 is bad; 0 is plain in column 52.
        switch (row.column) {
        case 29: colour = level == 0 ? kCityDrawBad : (level == 3 ? kCityDrawGood : kCityDrawValue); break;
        case 18:
        case 19: colour = value <= 0 ? kCityDrawBad : kCityDrawValue; break;
        case 52: colour = value < 0 ? kCityDrawBad : kCityDrawValue; break;
        default: colour = value == 0 ? kCityDrawBad : kCityDrawValue; break;
        }
        (void)Text(t, n, GetSystemText(row.label), x0 + 8, y0 + static_cast<float>(row.y), kCityDrawLabel, 80,
                   kAnchorTopLeft);
        (void)Text(t, n, CityDrawCell(row.column, c), x0 + 178, y0 + static_cast<float>(row.y), colour, 70,
                   kAnchorTopRight);
    }
    constexpr int kDevelopLabels[3] = {505, 506, 507};
    for (int kind = 0; kind < 3; ++kind) {
        const float ry = y0 + 308 + 44.0f * static_cast<float>(kind);
        (void)Text(t, n, GetSystemText(kDevelopLabels[kind]), x0 + 8, ry, kCityDrawLabel, 80, kAnchorTopLeft);
        const SCityPanelDevelopRow row = GetCityPanelDevelopRow(c, kind);
        char value[16] = {};
        char ceiling[16] = {};
        FormatCityPanelDevelopRow(row, value, sizeof value, ceiling, sizeof ceiling);
        // The ceiling goes first because its width places the value. If it is 40 wide, the value
        // ends at 138 instead of 178 and may take 50 instead of 90, so the two read as one
        // right-aligned text.
        const float w = Text(t, n, ceiling, x0 + 178, ry, kCityDrawValue, 0, kAnchorTopRight);
        (void)Text(t, n, value, x0 + 178 - w, ry, GetCityPanelDevelopColour(row), 90 - w, kAnchorTopRight);
        // A base of 0 or less becomes 1 to keep the divisions defined. With a base of 400, 300
        // shown and 200 own, the gauge gets 0.75 and 0.5.
        const float base = row.base > 0 ? static_cast<float>(row.base) : 1.0f;
        DrawLevelGaugeLong(&general.gauges[static_cast<std::size_t>(kind)], {x0 + 10, ry + 22}, level,
                           static_cast<float>(row.shown) / base, static_cast<float>(row.own) / base);
    }
    QueueControlPrims(&general);
}

void CMainCityInfoWinBase::DrawMilitaryPage(const CCity* c, float x0, float y0) {
    CPrimFont* t = military.texts.data();
    const std::size_t n = military.texts.size();
    nextText_ = 0;
    for (CPrimFont& prim : military.texts) prim.SetHidden(true);
    SetPanelFrame(&military.separators[0], {x0 + 2, y0 + 218}, 182);
    SetPanelFrame(&military.separators[1], {x0 + 2, y0 + 296}, 182);
    SetPanelFrame(&military.separators[2], {x0 + 2, y0 + 373}, 182);
    // A positive town bonus colours both rows that follow, columns 22 and 21, as good; it does not
    // alter their numbers here.
    const int townPeople = c != nullptr ? GetCityTownJinkouBonus(c) : 0;
    const int peopleColour = townPeople > 0 ? kCityDrawGood : kCityDrawValue;
    char buffer[64] = {};
    (void)Text(t, n, GetSystemText(826), x0 + 8, y0 + 122, kCityDrawLabel, 80, kAnchorTopLeft);
    (void)Text(t, n, CityDrawCell(22, c), x0 + 178, y0 + 122, peopleColour, 90, kAnchorTopRight);
    (void)Text(t, n, GetSystemText(562), x0 + 8, y0 + 146, kCityDrawLabel, 80, kAnchorTopLeft);
    (void)Text(t, n, CityDrawCell(21, c), x0 + 178, y0 + 146, peopleColour, 60, kAnchorTopRight);
    (void)Text(t, n, GetSystemText(574), x0 + 8, y0 + 170, kCityDrawLabel, 80, kAnchorTopLeft);
    (void)Text(t, n, CityDrawCell(25, c), x0 + 178, y0 + 170, kCityDrawValue, 70, kAnchorTopRight);
    (void)Text(t, n, GetSystemText(1407), x0 + 8, y0 + 194, kCityDrawLabel, 80, kAnchorTopLeft);
    (void)std::snprintf(buffer, sizeof buffer, "%d", CityDrawNumber(23, c) + CityDrawNumber(26, c));
    (void)Text(t, n, buffer, x0 + 178, y0 + 194, kCityDrawValue, 70, kAnchorTopRight);
    // The index of the label is also the kind passed to GetCityJukuren and the index of the gauge,
    // so the order of these ids matters.
    constexpr int kTrainingLabels[3] = {714, 715, 716};
    for (int kind = 0; kind < 3; ++kind) {
        const float ry = y0 + 224 + 24.0f * static_cast<float>(kind);
        const int training = c != nullptr ? GetCityJukuren(c, kind) : 0;
        (void)Text(t, n, GetSystemText(kTrainingLabels[kind]), x0 + 8, ry, kCityDrawLabel, 40, kAnchorTopLeft);
        (void)std::snprintf(buffer, sizeof buffer, "%d", training);
        (void)Text(t, n, buffer, x0 + 178, ry, kCityDrawValue, 40, kAnchorTopRight);
        // 3000 fills the gauge: a training of 1500 gives 0.5. The level is fixed at 3, unlike the
        // gauges of the general page.
        DrawLevelGaugeShort(&military.gauges[static_cast<std::size_t>(kind)], {x0 + 55, ry + 8}, 3,
                            static_cast<float>(training) / 3000.0f, 0.0f);
    }
    // The same ceiling bounds the search for the weakest value and scales the bar below, so the
    // number and the bar agree.
    const int ceiling = c != nullptr ? GetCityTaikyuuLimit(c) : 0;
    const int weakest = GetCityWeakestTaikyuu(c, ceiling, c != nullptr ? GetCityTaikyuuCount(c) : 0);
    (void)Text(t, n, GetSystemText(833), x0 + 8, y0 + 302, kCityDrawLabel, 40, kAnchorTopLeft);
    (void)std::snprintf(buffer, sizeof buffer, "%d", weakest);
    (void)Text(t, n, buffer, x0 + 178, y0 + 302, kCityDrawValue, 40, kAnchorTopRight);
    DrawGaugeBar(&military.durability, {x0 + 55, y0 + 310}, 75, GetTaikyuuGaugeFill(weakest, ceiling));
    const int support = c != nullptr ? GetCityMinshin(c) : 0;
    // The base is 1000 plus the technology bonus, kept within 0-9999: a bonus of 500 gives 1500,
    // one of 9500 gives 9999. The support number turns to the good colour once it passes 1000,
    // whatever the ceiling is.
    const int supportCeiling = std::clamp((c != nullptr ? GetCityTechBonus2(c) : 0) + 1000, 0, 9999);
    (void)Text(t, n, GetSystemText(663), x0 + 8, y0 + 326, kCityDrawLabel, 40, kAnchorTopLeft);
    (void)std::snprintf(buffer, sizeof buffer, "%d/%d", support, supportCeiling);
    (void)Text(t, n, buffer, x0 + 178, y0 + 326, support > 1000 ? kCityDrawGood : kCityDrawValue, 90, kAnchorTopRight);
    (void)Text(t, n, GetSystemText(842), x0 + 8, y0 + 350, kCityDrawLabel, 80, kAnchorTopLeft);
    // The bonus only chooses the colour of the row; the text comes from column 54.
    const bool growthTech = c != nullptr && GetCityTechBonus12(c) > 0;
    (void)Text(t, n, CityDrawCell(54, c), x0 + 178, y0 + 350, growthTech ? kCityDrawGood : kCityDrawValue, 71,
               kAnchorTopRight);
    QueueControlPrims(&military);
}
