/*
 * Works out the figures of a city and draws them in three balloons: a general one, one for the
 * value that the screen mode selects, and one for the military columns. SetCityRef resolves the
 * city and sets the caption. The Draw methods then read the city afresh on each call, so changed
 * values show without another SetCityRef. Each Draw places the frame and flag first, lays
 * everything else out from the origin this returns, and queues its primitives last. The general
 * balloon also moves away once when the command menu opens.
 */
#include "screens/mapinfo/city_balloons.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "data/bushou.h"
#include "data/city.h"
#include "data/city_taikyuu.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/town.h"
#include "data/town_kind.h"
#include "rules/city_lists.h"
#include "rules/city_values.h"
#include "rules/record_ids.h"
#include "screens/mapinfo/city_pane_values.h"
#include "screens/mapinfo/info_text.h"
#include "screens/strategy_screen.h"
#include "stage/overlay/balloon_manager.h"
#include "text/columns/city_columns.h"
#include "text/font_layout.h"
#include "text/text_tables.h"
#include "ui/sprites/frame_painters.h"
#include "ui/instances/map_balloons.h"
#include "ui/sprites/rsc_station.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kCityBalloonLabel = 13;
constexpr int kCityBalloonValue = 9;
constexpr int kCityBalloonNoLetter = 3160;
constexpr int kCityBalloonOwnCap = 9999;
constexpr int kCityBalloonOwnSupportCap = 5000;
// The town and retainer bonus: a category-4 town adds by its grade, a retainer with key-retainer
// skill 0 adds once; the balloon shows hundredths dropped.
constexpr int kCityBalloonBonusCategory = 4;
// Indexed by the kind's codeB. After the division by 100 in GetCityBalloonFigures the grades show
// as 2, 5 and 100.
constexpr std::array<int, 3> kCityBalloonBonusByGrade = {200, 500, 10000};
constexpr int kCityBalloonRetainerBonus = 3000;
constexpr int kCityBalloonRetainerSkill = 0;
// The town kinds that yield, and the cap of a kind's value.
constexpr std::array<int, 3> kCityBalloonYieldKinds = {18, 19, 20};
// Applied to each town before its value is divided by 10, so one town adds at most 30000.
constexpr long long kCityBalloonYieldCap = 300000;
// The military icons of columns 36, 37 and 38: their sprite bases and places.
constexpr std::array<int, 3> kCityBalloonIconBase = {1993, 1999, 1996};
// The places are 20 apart and the icons 20 wide, so the three stand edge to edge from 124 to 184.
constexpr std::array<float, 3> kCityBalloonIconX = {124, 144, 164};
constexpr int kCityBalloonMilitaryCap = 3000;
// The icons fill a glyph's square, whatever the size of their sprite.
constexpr float kCityBalloonIconSize = 20;

// A null city gives a null text, which lets the Draw methods pass their city on without testing
// it. The key is an output that is not needed here.
const char* CityBalloonCell(int column, const CCity* c) {
    int key = 0;
    return c != nullptr ? GetCityColumnValue(column, c, &key, nullptr) : nullptr;
}

// Without a strategy screen the mode is 0, for which GetNaiseiBalloonValue has no case.
int CityBalloonScreenMode() { return g_StrategyScreen != nullptr ? g_StrategyScreen->m_ScreenMode : 0; }

// The map's balloon layer is switched off and no map-target selection runs.
bool CityBalloonLayerOff() {
    // A counter above 0 means switched off. A running selection overrides that, and without a
    // strategy screen nothing can override it.
    if (GetWindowLayers().DisableCounter(kMapBalloonLayer) <= 0) return false;
    return g_StrategyScreen == nullptr || !g_StrategyScreen->m_InSelection;
}

bool CityBalloonHasRetainerSkill(int officer) {
    const CBushou* record = FindBushou(officer);
    // An id without a record counts as not having the skill, so the callers can pass -1 for an
    // empty post.
    return record != nullptr && record->juushinSkillId == kCityBalloonRetainerSkill;
}

// A key retainer of the city, its corps or the corps' force in the first post holds skill 0.
bool CityBalloonRetainerBonus(const CCity& city) {
    const CGame& game = GetGameData();
    // Looks at the city, then its corps, then the corps' force, and stops at the first holder. The
    // answer is yes or no, so several holders still bring one bonus.
    if (CityBalloonHasRetainerSkill(city.GetJuushinId(0))) return true;
    // Without a valid corps the force cannot be reached either, so the search ends here.
    if (city.gundanId >= CGundan::kCount) return false;
    const CGundan& corps = game.gundans[city.gundanId];
    // An id at or past the officer count marks an empty post and becomes -1.
    if (CityBalloonHasRetainerSkill(corps.juushinId[0] < CBushou::kCount ? corps.juushinId[0] : -1)) return true;
    if (corps.forceId >= CForce::kCount) return false;
    const std::uint16_t head = game.forces[corps.forceId].juushinId[0];
    return CityBalloonHasRetainerSkill(head < CBushou::kCount ? head : -1);
}

// The kinds of the towns near the city that are its own (whose city it is).
template <class F>
void ForEachCityBalloonTownKind(const CCity& city, F&& f) {
    const CGame& game = GetGameData();
    for (const std::uint16_t t : city.officerLists[kCityNearTownList]) {
        if (t >= CTown::kCount) continue;
        const CTown& town = game.towns[t];
        // The list holds towns near the city, which may belong to another one; those are passed
        // over. The kind code is range-checked because it indexes the table of kinds next.
        if (town.cityId != city.id || town.scenarioCode >= CTownKind::kCount) continue;
        // Called once for each town, not for each kind, so two towns of one kind count twice.
        f(game.townKinds[town.scenarioCode]);
    }
}

// The balloon's origin, with its frame and its city's force flag drawn.
SPrimPoint CityBalloonBack(const CMapCityBalloonBase& balloon, CPrimStretch9* frame, SForceFlagPrims* flag, int w, int h) {
    // All three balloons add their offsets to this absolute position, so their contents move with
    // the window.
    const SViewPoint at = GetAbsolutePosition(balloon);
    const SPrimPoint origin{static_cast<float>(at.x), static_cast<float>(at.y)};
    SetBalloonFrame(frame, origin, {static_cast<float>(w), static_cast<float>(h)});
    DrawCityForceFlag(flag, {origin.x + 8, origin.y + 6}, balloon.ref.cityId);
    return origin;
}

}  // namespace

// Gives 0 up to 999, 1 from 1000 to 1999 and 2 from 2000 on. The result is added to a sprite base,
// so it has to stay within 0 to 2.
int GetCityMilitaryIconLevel(int value) {
    if (value < 1000) return 0;
    return value < 2000 ? 1 : 2;
}

// A null city returns the structure's default figures. Otherwise the towns are walked once for
// both the bonus and the yield, and the retainer bonus is added after them.
SCityBalloonFigures GetCityBalloonFigures(const CCity* city) {
    SCityBalloonFigures f;
    if (city == nullptr) return f;
    f.ceiling = GetCityTaikyuuLimit(city);
    f.weakest = GetCityWeakestTaikyuu(city, f.ceiling, GetCityTaikyuuCount(city));
    // The order must match kCityBalloonIconBase and kCityBalloonIconX, which Draw reads with the
    // same index; otherwise a level would appear on another value's icon.
    const std::array<int, 3> military = {city->yariJukuren, city->kibaJukuren, city->yumiJukuren};
    for (std::size_t i = 0; i < military.size(); ++i)
        f.iconLevel[i] = GetCityMilitaryIconLevel(std::min(military[i], kCityBalloonMilitaryCap));
    long long bonus = 0;
    long long yield = 0;
    ForEachCityBalloonTownKind(*city, [&bonus, &yield](const CTownKind& kind) {
        // The grade is checked against the table's size, so a kind with a higher grade adds
        // nothing.
        if (kind.codeA == kCityBalloonBonusCategory && kind.codeB < kCityBalloonBonusByGrade.size())
            bonus += kCityBalloonBonusByGrade[kind.codeB];
        // Separate from the bonus test, so a kind that meets both conditions adds to both sums.
        // The division by 10 drops its remainder for each town: two values of 15 give 1 + 1 = 2,
        // not 3.
        if (std::find(kCityBalloonYieldKinds.begin(), kCityBalloonYieldKinds.end(), kind.id) != kCityBalloonYieldKinds.end())
            yield += std::clamp<long long>(kind.valueA, 0, kCityBalloonYieldCap) / 10;
    });
    if (CityBalloonRetainerBonus(*city)) bonus += kCityBalloonRetainerBonus;
    // Towns of grades 0 and 1 with a retainer give 200 + 500 + 3000 = 3700, shown as 37. The
    // addends are all multiples of 100, so the division loses nothing.
    f.bonus = static_cast<int>(bonus / 100);
    // Limited to nine digits, which fits an int before the cast.
    f.yield = static_cast<int>(std::min<long long>(yield, 999999999));
    return f;
}

void MoveCityBalloonClearOfMenu(CCmnWindow& balloon) {
    // A hidden balloon returns without touching the flag, so the opening is still there for a
    // visible one to handle.
    if (!balloon.IsVisible() || g_StrategyScreen == nullptr || !g_StrategyScreen->m_CmdWinOpen) return;
    // Clearing the flag uses up the opening, so the balloon is placed once and does not follow the
    // pointer on later updates.
    g_StrategyScreen->m_CmdWinOpen = false;
    SBalloonPoint mouse{-1, -1};
    GetMousePos(&mouse.x, &mouse.y);
    const SBalloonPoint at = PlaceBalloonNearPoint(mouse, SBalloonPoint{balloon.width, balloon.height});
    balloon.x = at.x;
    balloon.y = at.y;
}

// The reference is resolved before Refresh, because the caption is read from the city it finds.
void CMapCityBalloonBase::SetCityRef(const CityInfoRef& reference) {
    ref = reference;
    ref.Update();
    Refresh();
}

void CMapCityBalloonBase::Refresh() {
    SetCaption(ref.city != nullptr ? ref.city->GetName() : nullptr);
    ++refreshes;
}

void CBalloonCityInfoWinBase::SetCity(int id) { SetCityRef(CityInfoRef{id, nullptr, kCityRefNoCity}); }

void CBalloonCityInfoWinBase::Update() { MoveCityBalloonClearOfMenu(*this); }

void CBalloonCityInfoWinBase::Draw() {
    // Besides its own visibility this balloon heeds the layer switch; the other two test
    // visibility alone.
    if (!IsVisible() || CityBalloonLayerOff()) return;
    const CCity* c = ref.city;
    const SPrimPoint origin =
        CityBalloonBack(*this, &prims.frame, &prims.flag, kWidth, kHeight);
    const float x0 = origin.x;
    const float y0 = origin.y;
    const SCityBalloonFigures f = GetCityBalloonFigures(c);
    // Hands the run this balloon's text primitives, so it must come before the first text is
    // drawn.
    texts_.Begin(prims.texts);
    texts_.Draw(CityBalloonCell(1, c), x0 + 32, y0 + 8, kCityBalloonValue, 40, kAnchorTopLeft);
    texts_.Draw(CityBalloonCell(14, c), x0 + 76, y0 + 8, kCityBalloonValue, 80, kAnchorTopLeft);
    texts_.Draw(GetSystemText(562), x0 + 8, y0 + 32, kCityBalloonLabel, 80, kAnchorTopLeft);
    texts_.Draw(CityBalloonCell(21, c), x0 + 180, y0 + 32, kCityBalloonValue, 60, kAnchorTopRight);
    // Two ints with their signs, the slash and the terminator need at most 24 bytes, so the texts
    // built here fit.
    char buffer[32] = {};
    texts_.Draw(GetSystemText(833), x0 + 8, y0 + 56, kCityBalloonLabel, 40, kAnchorTopLeft);
    (void)std::snprintf(buffer, sizeof buffer, "%d/%d", f.weakest, f.ceiling);
    // Anchored at the right, so values of different lengths line up at x 180 and grow to the left.
    texts_.Draw(buffer, x0 + 180, y0 + 56, kCityBalloonValue, 90, kAnchorTopRight);
    texts_.Draw(GetSystemText(783), x0 + 8, y0 + 92, kCityBalloonLabel, 40, kAnchorTopLeft);
    texts_.Draw(CityBalloonCell(44, c), x0 + 90, y0 + 92, kCityBalloonValue, 40, kAnchorTopRight);
    texts_.Draw(GetSystemText(837), x0 + 98, y0 + 92, kCityBalloonLabel, 40, kAnchorTopLeft);
    texts_.Draw(CityBalloonCell(46, c), x0 + 180, y0 + 92, kCityBalloonValue, 40, kAnchorTopRight);
    texts_.Draw(GetSystemText(1786), x0 + 8, y0 + 116, kCityBalloonLabel, 80, kAnchorTopLeft);
    for (std::size_t i = 0; i < prims.icons.size(); ++i) {
        const bool shown = g_RscStationTable != nullptr && c != nullptr;
        // Set on each draw because the primitives outlive it; an icon from an earlier city would
        // otherwise remain when there is no city.
        prims.icons[i].SetHidden(!shown);
        // The bases are 3 apart, one sprite for each level, so base 1993 with level 2 gives 1995
        // and stops short of the next base, 1996.
        if (shown)
            SetPrimSpriteRect(g_RscStationTable, &prims.icons[i],
                              static_cast<RSC_SPRITE_ID>(kCityBalloonIconBase[i] + f.iconLevel[i]),
                              {x0 + kCityBalloonIconX[i], y0 + 118}, {kCityBalloonIconSize, kCityBalloonIconSize});
    }
    texts_.Draw(GetSystemText(1787), x0 + 8, y0 + 140, kCityBalloonLabel, 80, kAnchorTopLeft);
    (void)std::snprintf(buffer, sizeof buffer, "+%d", f.bonus);
    texts_.Draw(buffer, x0 + 180, y0 + 140, kCityBalloonValue, 40, kAnchorTopRight);
    texts_.Draw(GetSystemText(1788), x0 + 8, y0 + 164, kCityBalloonLabel, 80, kAnchorTopLeft);
    (void)std::snprintf(buffer, sizeof buffer, "+%d", f.yield);
    texts_.Draw(buffer, x0 + 180, y0 + 164, kCityBalloonValue, 40, kAnchorTopRight);
    // Queues the whole structure, so a part that should not appear must have been hidden by now.
    QueueControlPrims(&prims);
}

// Picks the label, the value, its limit and the city's own share for modes 3 to 6. A null city or
// another mode returns the defaults.
SNaiseiBalloonValue GetNaiseiBalloonValue(const CCity* city, int screenMode) {
    SNaiseiBalloonValue v;
    if (city == nullptr) return v;
    switch (screenMode) {
    case 3:
        // The value comes from the rules' getter, while the own share is the city's stored field,
        // capped: a field of 12000 counts as 9999.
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
        // The last member marks this as the value for the plain bar. Its own share has the lower
        // cap of 5000, and the bar does not use it.
        v = {663, GetCityMinshin(city), GetCityMinshinLimit(city),
             std::min<int>(city->minshin, kCityBalloonOwnSupportCap), true};
        break;
    default: break;
    }
    return v;
}

// Either output may be null. Without a city both counts are 0, so callers never read unset values.
void CountCityFreeHands(const CCity* city, int* withoutLetter, int* serving) {
    int free = 0;
    int all = 0;
    if (city != nullptr) {
        const CCity::BushouIdList& ids = city->officerLists[CCity::kServingOfficers];
        // Counts the list's entries, including ids without a record, while the free count needs a
        // record; the free count therefore cannot exceed it.
        all = static_cast<int>(ids.Size());
        for (std::size_t n = 0; n < ids.Size(); ++n) {
            const CBushou* officer = FindBushou(ReadBushouId(ids.At(n)));
            // Letter ids 0 to 3159 mean the officer is busy; a negative id or one from 3160 on
            // means he is free.
            if (officer != nullptr && (officer->ninmujouId < 0 || officer->ninmujouId >= kCityBalloonNoLetter)) ++free;
        }
    }
    if (withoutLetter != nullptr) *withoutLetter = free;
    if (serving != nullptr) *serving = all;
}

void CBalloonNaiseiInfoWinBase::Draw() {
    if (!IsVisible()) return;
    const CCity* c = ref.city;
    const SPrimPoint origin =
        CityBalloonBack(*this, &prims.frame, &prims.flag, kWidth, kHeight);
    const float x0 = origin.x;
    const float y0 = origin.y;
    texts_.Begin(prims.texts);
    texts_.Draw(CityBalloonCell(1, c), x0 + 32, y0 + 8, kCityBalloonValue, 40, kAnchorTopLeft);
    texts_.Draw(GetSystemText(831), x0 + 96, y0 + 8, kCityBalloonLabel, 40, kAnchorTopLeft);
    texts_.Draw(CityBalloonCell(29, c), x0 + 178, y0 + 8, kCityBalloonValue, 40, kAnchorTopRight);
    texts_.Draw(GetSystemText(504), x0 + 8, y0 + 32, kCityBalloonLabel, 40, kAnchorTopLeft);
    texts_.Draw(CityBalloonCell(18, c), x0 + 178, y0 + 32, kCityBalloonValue, 70, kAnchorTopRight);
    const SNaiseiBalloonValue v = GetNaiseiBalloonValue(c, CityBalloonScreenMode());
    // A negative label stands for no label and passes a null text instead of looking one up.
    texts_.Draw(v.label >= 0 ? GetSystemText(v.label) : nullptr, x0 + 8, y0 + 56, kCityBalloonLabel, 40, kAnchorTopLeft);
    // A limit of 0 or less is replaced by 1, so the ratios below never divide by zero. A value of
    // 6000 with a limit of 8000 fills 0.75.
    const float full = v.full > 0 ? static_cast<float>(v.full) : 1.0f;
    if (v.support) {
        // The bar and the level gauge share one place and are queued together at the end. The one
        // not in use must be hidden, or it would still show from an earlier mode.
        HidePrims(&prims.gauge.back, &prims.gauge.firstMask, &prims.gauge.first, &prims.gauge.secondMask,
                  &prims.gauge.second, &prims.gauge.scale);
        DrawGaugeBar(&prims.bar, {x0 + 55, y0 + 64}, 75, static_cast<float>(v.value) / full);
    } else {
        HidePrims(&prims.bar.back, &prims.bar.mask, &prims.bar.fill);
        // Levels 0 to 3 are passed on; a higher one, or no city, becomes -1.
        const int level = c != nullptr && c->hanei < 4 ? c->hanei : -1;
        // Both ratios use the same limit, so the whole value and the own share can be compared on
        // one scale.
        DrawLevelGaugeShort(&prims.gauge, {x0 + 55, y0 + 64}, level, static_cast<float>(v.value) / full,
                            static_cast<float>(v.own) / full);
    }
    char buffer[32] = {};
    (void)std::snprintf(buffer, sizeof buffer, "%d", v.value);
    texts_.Draw(buffer, x0 + 178, y0 + 56, kCityBalloonValue, 40, kAnchorTopRight);
    int free = 0;
    int serving = 0;
    CountCityFreeHands(c, &free, &serving);
    texts_.Draw(GetSystemText(783), x0 + 8, y0 + 80, kCityBalloonLabel, 40, kAnchorTopLeft);
    (void)std::snprintf(buffer, sizeof buffer, "%d/%d", free, serving);
    texts_.Draw(buffer, x0 + 178, y0 + 80, kCityBalloonValue, 90, kAnchorTopRight);
    QueueControlPrims(&prims);
}

void CBalloonKunrenInfoWinBase::Draw() {
    if (!IsVisible()) return;
    const CCity* c = ref.city;
    const SPrimPoint origin =
        CityBalloonBack(*this, &prims.frame, &prims.flag, kWidth, kHeight);
    const float x0 = origin.x;
    const float y0 = origin.y;
    texts_.Begin(prims.texts);
    int free = 0;
    int serving = 0;
    CountCityFreeHands(c, &free, &serving);
    char officers[32] = {};
    (void)std::snprintf(officers, sizeof officers, "%d/%d", free, serving);
    // The layout has two columns 142 apart: labels start at 8 and 150, and values end at 140 and
    // 282.
    texts_.Draw(CityBalloonCell(1, c), x0 + 32, y0 + 8, kCityBalloonValue, 40, kAnchorTopLeft);
    texts_.Draw(GetSystemText(562), x0 + 130, y0 + 8, kCityBalloonLabel, 80, kAnchorTopLeft);
    texts_.Draw(CityBalloonCell(21, c), x0 + 282, y0 + 8, kCityBalloonValue, 70, kAnchorTopRight);
    texts_.Draw(GetSystemText(504), x0 + 8, y0 + 32, kCityBalloonLabel, 40, kAnchorTopLeft);
    texts_.Draw(CityBalloonCell(18, c), x0 + 140, y0 + 32, kCityBalloonValue, 70, kAnchorTopRight);
    texts_.Draw(GetSystemText(783), x0 + 150, y0 + 32, kCityBalloonLabel, 40, kAnchorTopLeft);
    texts_.Draw(officers, x0 + 282, y0 + 32, kCityBalloonValue, 90, kAnchorTopRight);
    texts_.Draw(GetSystemText(711), x0 + 8, y0 + 56, kCityBalloonLabel, 80, kAnchorTopLeft);
    // Columns 36 to 38 appear here as their cell texts, where the general balloon shows icons for
    // three levels.
    texts_.Draw(CityBalloonCell(36, c), x0 + 140, y0 + 56, kCityBalloonValue, 40, kAnchorTopRight);
    texts_.Draw(GetSystemText(712), x0 + 150, y0 + 56, kCityBalloonLabel, 80, kAnchorTopLeft);
    texts_.Draw(CityBalloonCell(37, c), x0 + 282, y0 + 56, kCityBalloonValue, 40, kAnchorTopRight);
    texts_.Draw(GetSystemText(713), x0 + 8, y0 + 80, kCityBalloonLabel, 80, kAnchorTopLeft);
    texts_.Draw(CityBalloonCell(38, c), x0 + 140, y0 + 80, kCityBalloonValue, 40, kAnchorTopRight);
    QueueControlPrims(&prims);
}
