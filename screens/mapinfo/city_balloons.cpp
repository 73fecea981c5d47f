#include "screens/mapinfo/city_balloons.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "data/bushou.h"
#include "data/city.h"
#include "rules/city_values.h"
#include "rules/record_ids.h"
#include "screens/mapinfo/info_text.h"
#include "screens/strategy_screen.h"
#include "text/columns/city_columns.h"
#include "text/font_layout.h"
#include "text/text_tables.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr int kCityBalloonLabel = 13;
constexpr int kCityBalloonValue = 9;
constexpr int kCityBalloonNoLetter = 3160;
constexpr int kCityBalloonOwnCap = 9999;
constexpr int kCityBalloonOwnSupportCap = 5000;

const char* CityBalloonCell(int column, const CCity* c) {
    int key = 0;
    return c != nullptr ? GetCityColumnValue(column, c, &key, nullptr) : nullptr;
}

int CityBalloonScreenMode() { return g_StrategyScreen != nullptr ? g_StrategyScreen->m_ScreenMode : 0; }

// The balloon's origin, with its frame and its city's force flag drawn and its texts hidden.
SPrimPoint CityBalloonBack(const CMapCityBalloonBase& balloon, CPrimStretch9* frame, SForceFlagPrims* flag,
                           CPrimFont* texts, std::size_t count, int w, int h) {
    const SViewPoint at = GetAbsolutePosition(balloon);
    const SPrimPoint origin{static_cast<float>(at.x), static_cast<float>(at.y)};
    SetBalloonFrame(frame, origin, {static_cast<float>(w), static_cast<float>(h)});
    DrawCityForceFlag(flag, {origin.x + 8, origin.y + 6}, balloon.ref.cityId);
    for (std::size_t i = 0; i < count; ++i) texts[i].SetHidden(true);
    return origin;
}

}  // namespace

void CMapCityBalloonBase::SetCityRef(const CityInfoRef& reference) {
    ref = reference;
    ref.Update();
    Refresh();
}

void CMapCityBalloonBase::Refresh() {
    SetCaption(ref.city != nullptr ? ref.city->GetName() : nullptr);
    ++refreshes;
}

SNaiseiBalloonValue GetNaiseiBalloonValue(const CCity* city, int screenMode) {
    SNaiseiBalloonValue v;
    if (city == nullptr) return v;
    switch (screenMode) {
    case 3:
        v = {505, GetCityShougyou(city), GetCityNaiseiLimit(city, 0, true), std::min<int>(city->shougyou, kCityBalloonOwnCap),
             false};
        break;
    case 4:
        v = {506, GetCityNougyou(city), GetCityNaiseiLimit(city, 1, true), std::min<int>(city->nougyou, kCityBalloonOwnCap),
             false};
        break;
    case 5:
        v = {507, GetCityBunka(city), GetCityNaiseiLimit(city, 2, true), std::min<int>(city->bunka, kCityBalloonOwnCap), false};
        break;
    case 6:
        v = {663, GetCityMinshin(city), GetCityMinshinLimit(city),
             std::min<int>(city->minshin, kCityBalloonOwnSupportCap), true};
        break;
    default: break;
    }
    return v;
}

void CountCityFreeHands(const CCity* city, int* withoutLetter, int* serving) {
    int free = 0;
    int all = 0;
    if (city != nullptr) {
        const CCity::BushouIdList& ids = city->officerLists[CCity::kServingOfficers];
        all = static_cast<int>(ids.Size());
        for (std::size_t n = 0; n < ids.Size(); ++n) {
            const CBushou* officer = FindBushou(ReadBushouId(ids.At(n)));
            if (officer != nullptr && (officer->ninmujouId < 0 || officer->ninmujouId >= kCityBalloonNoLetter)) ++free;
        }
    }
    if (withoutLetter != nullptr) *withoutLetter = free;
    if (serving != nullptr) *serving = all;
}

void CBalloonNaiseiInfoWinBase::Text(const char* text, float px, float py, int colour, float fit, int anchor) {
    if (nextText_ < prims.texts.size()) (void)DrawInfoText(&prims.texts[nextText_++], text, px, py, colour, fit, anchor);
}

void CBalloonNaiseiInfoWinBase::Draw() {
    if (!IsVisible()) return;
    const CCity* c = ref.city;
    const SPrimPoint origin =
        CityBalloonBack(*this, &prims.frame, &prims.flag, prims.texts.data(), prims.texts.size(), kWidth, kHeight);
    const float x0 = origin.x;
    const float y0 = origin.y;
    nextText_ = 0;
    Text(CityBalloonCell(1, c), x0 + 32, y0 + 8, kCityBalloonValue, 40, kAnchorTopLeft);
    Text(GetSystemText(831), x0 + 96, y0 + 8, kCityBalloonLabel, 40, kAnchorTopLeft);
    Text(CityBalloonCell(29, c), x0 + 178, y0 + 8, kCityBalloonValue, 40, kAnchorTopRight);
    Text(GetSystemText(504), x0 + 8, y0 + 32, kCityBalloonLabel, 40, kAnchorTopLeft);
    Text(CityBalloonCell(18, c), x0 + 178, y0 + 32, kCityBalloonValue, 70, kAnchorTopRight);
    const SNaiseiBalloonValue v = GetNaiseiBalloonValue(c, CityBalloonScreenMode());
    Text(v.label >= 0 ? GetSystemText(v.label) : nullptr, x0 + 8, y0 + 56, kCityBalloonLabel, 40, kAnchorTopLeft);
    const float full = v.full > 0 ? static_cast<float>(v.full) : 1.0f;
    if (v.support) {
        HidePrims(&prims.gauge.back, &prims.gauge.firstMask, &prims.gauge.first, &prims.gauge.secondMask,
                  &prims.gauge.second, &prims.gauge.scale);
        DrawGaugeBar(&prims.bar, {x0 + 55, y0 + 64}, 75, static_cast<float>(v.value) / full);
    } else {
        HidePrims(&prims.bar.back, &prims.bar.mask, &prims.bar.fill);
        const int level = c != nullptr && c->hanei < 4 ? c->hanei : -1;
        DrawLevelGaugeShort(&prims.gauge, {x0 + 55, y0 + 64}, level, static_cast<float>(v.value) / full,
                            static_cast<float>(v.own) / full);
    }
    char buffer[32] = {};
    (void)std::snprintf(buffer, sizeof buffer, "%d", v.value);
    Text(buffer, x0 + 178, y0 + 56, kCityBalloonValue, 40, kAnchorTopRight);
    int free = 0;
    int serving = 0;
    CountCityFreeHands(c, &free, &serving);
    Text(GetSystemText(783), x0 + 8, y0 + 80, kCityBalloonLabel, 40, kAnchorTopLeft);
    (void)std::snprintf(buffer, sizeof buffer, "%d/%d", free, serving);
    Text(buffer, x0 + 178, y0 + 80, kCityBalloonValue, 90, kAnchorTopRight);
    QueueControlPrims(&prims);
}

void CBalloonKunrenInfoWinBase::Text(const char* text, float px, float py, int colour, float fit, int anchor) {
    if (nextText_ < prims.texts.size()) (void)DrawInfoText(&prims.texts[nextText_++], text, px, py, colour, fit, anchor);
}

void CBalloonKunrenInfoWinBase::Draw() {
    if (!IsVisible()) return;
    const CCity* c = ref.city;
    const SPrimPoint origin =
        CityBalloonBack(*this, &prims.frame, &prims.flag, prims.texts.data(), prims.texts.size(), kWidth, kHeight);
    const float x0 = origin.x;
    const float y0 = origin.y;
    nextText_ = 0;
    int free = 0;
    int serving = 0;
    CountCityFreeHands(c, &free, &serving);
    char officers[32] = {};
    (void)std::snprintf(officers, sizeof officers, "%d/%d", free, serving);
    Text(CityBalloonCell(1, c), x0 + 32, y0 + 8, kCityBalloonValue, 40, kAnchorTopLeft);
    Text(GetSystemText(562), x0 + 130, y0 + 8, kCityBalloonLabel, 80, kAnchorTopLeft);
    Text(CityBalloonCell(21, c), x0 + 282, y0 + 8, kCityBalloonValue, 70, kAnchorTopRight);
    Text(GetSystemText(504), x0 + 8, y0 + 32, kCityBalloonLabel, 40, kAnchorTopLeft);
    Text(CityBalloonCell(18, c), x0 + 140, y0 + 32, kCityBalloonValue, 70, kAnchorTopRight);
    Text(GetSystemText(783), x0 + 150, y0 + 32, kCityBalloonLabel, 40, kAnchorTopLeft);
    Text(officers, x0 + 282, y0 + 32, kCityBalloonValue, 90, kAnchorTopRight);
    Text(GetSystemText(711), x0 + 8, y0 + 56, kCityBalloonLabel, 80, kAnchorTopLeft);
    Text(CityBalloonCell(36, c), x0 + 140, y0 + 56, kCityBalloonValue, 40, kAnchorTopRight);
    Text(GetSystemText(712), x0 + 150, y0 + 56, kCityBalloonLabel, 80, kAnchorTopLeft);
    Text(CityBalloonCell(37, c), x0 + 282, y0 + 56, kCityBalloonValue, 40, kAnchorTopRight);
    Text(GetSystemText(713), x0 + 8, y0 + 80, kCityBalloonLabel, 80, kAnchorTopLeft);
    Text(CityBalloonCell(38, c), x0 + 140, y0 + 80, kCityBalloonValue, 40, kAnchorTopRight);
    QueueControlPrims(&prims);
}
