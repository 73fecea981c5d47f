/*
 * Paints one city's details beside the list: a head shared by the pages, then the values,
 * technologies, towns or buildings of the chosen page. Paint hides the last picture, draws the
 * head and hands pages 1 to 3 to their own methods, while page 0 is drawn in Paint itself. Sprites
 * are placed and queued before the text that belongs to them, and labels and rows are taken in
 * turn from pools shared by head and page. The building names and the balloon belong to the caller
 * and are passed in. The shown and fill members record what the last paint put up.
 */
#include "lists/info_city_pane.h"

#include <algorithm>
#include <string>

#include "data/bushou.h"
#include "data/city.h"
#include "data/city_tech.h"
#include "data/game.h"
#include "data/city_taikyuu.h"
#include "data/force.h"
#include "data/gundan.h"
#include "data/town.h"
#include "rules/city_front.h"
#include "rules/city_values.h"
#include "rules/city_lists.h"
#include "rules/force_names.h"
#include "rules/record_ids.h"
#include "rules/town.h"
#include "screens/mapinfo/house_balloon.h"
#include "text/columns/city_columns.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/painter_common.h"
#include "ui/sprites/rsc_station.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr int kCityPaneGaugeId = 893;
constexpr int kCityPanePlayerMarkSprite = 461;
// Serves as the cap on durability and also as the value of a city that counts no durability slots.
constexpr int kCityPaneDurabilityMax = 5000;
// The rows are 92 and then 90 apart, so their tops are looked up and not computed.
constexpr int kCityPaneTechRowY[3] = {247, 339, 429};

// Some callers need the key beside the text, such as the player mark, which tests it for -1. The
// others leave the pointer null, and a local takes the key.
const char* CityPaneValue(int column, const CCity* city, int* key = nullptr) {
    int own = 0;
    return GetCityColumnValue(column, city, key != nullptr ? key : &own, nullptr);
}

}  // namespace

// A ceiling of zero or less gives an empty bar instead of a division by zero. Otherwise the share
// is held to 0..1: 250 of 1000 gives 0.25, and 1500 of 1000 gives 1.
float GetInfoBarFraction(int value, int ceiling) {
    if (ceiling <= 0) return 0.0f;
    return std::clamp(static_cast<float>(value) / static_cast<float>(ceiling), 0.0f, 1.0f);
}

// Levels 0 to 3 pick the ceiling, so level 2 gives 4000. A null city or a level of 4 and above
// falls back to the lowest, 1000, not to the highest.
int GetInfoCityLevelCeiling(const CCity* city) {
    constexpr int kCeilings[4] = {1000, 2000, 4000, 6000};
    const int level = city != nullptr && city->hanei < 4 ? city->hanei : 0;
    return kCeilings[level];
}

int GetInfoCityDurability(const CCity* city) {
    if (city == nullptr) return 0;
    // A city with no counted slot reads as full, 5000, rather than as empty. The count is held to
    // the number of slots there are before it is tested.
    if (std::min(GetCityTaikyuuCount(city), static_cast<int>(CCity::kTaikyuuSlots)) <= 0) return kCityPaneDurabilityMax;
    return std::clamp(GetCityMinTaikyuu(city), 0, kCityPaneDurabilityMax);
}

// The icons come in pairs, the plain sprite and right after it the one for a technology done: kind
// 8 gives 2039, or 2040 when done. Kinds without a case use the first pair, 2035 and 2036.
int GetInfoCityTechIcon(int kind, bool done) {
    int icon = 2035;
    switch (kind) {
        case 1: case 7: icon = 2037; break;
        case 8: icon = 2039; break;
        case 2: case 12: case 13: icon = 2041; break;
        case 9: case 19: icon = 2043; break;
        case 14: icon = 2045; break;
        case 18: case 24: case 25: case 26: case 28: icon = 2047; break;
        case 27: icon = 2049; break;
        default: break;
    }
    return done ? icon + 1 : icon;
}

// Posts 0 and 4 count as leading. Paint then leaves out the retainers' faces, captions and names,
// so a city without a governor, which gives false here, still shows them.
bool IsInfoCityGovernorLeader(const CCity* city) {
    const CBushou* governor = city != nullptr ? FindBushou(city->taishuId) : nullptr;
    return governor != nullptr && (governor->GetPost() == 0 || governor->GetPost() == 4);
}

void SInfoCityPane::HideAll() {
    for (CPrimStretch9& p : head.plates) HidePrims(&p);
    for (CPrimSprt& f : head.faces) HidePrims(&f);
    HidePrims(&head.flag.flag, &head.flag.label, &head.playerMark);
    for (CPrimStretch3& s : separators) HidePrims(&s);
    labels.HideAll();
    rows.HideAll();
    for (CCmnMarkerString& m : headMarks) m.SetVisible(false);
    for (CCmnMarkerString& m : retainerMarks) m.SetVisible(false);
    for (CCmnBarWin& b : bars) b.SetVisible(false);
    HidePrims(&tech.separator);
    for (CPrimStretch9& p : tech.plates) HidePrims(&p);
    for (CPrimSprt& i : tech.icons) HidePrims(&i);
    // The id records are emptied with -1 and not 0, so an unused cell cannot be taken for one that
    // shows id 0.
    shownTechIcons.fill(-1);
    firstFills = {};
    secondFills = {};
    shownDurability = 0;
    for (CPrimStretch9& p : towns.plates) HidePrims(&p);
    for (SForceFlagPrims& f : towns.flags) HidePrims(&f.flag, &f.label);
    for (CCmnMarkerString& m : townMarks) m.SetVisible(false);
    for (CPrimStretch9& p : buildingPlates) HidePrims(&p);
    // PaintTowns uses this count as its next free index. Without the reset the first cells of its
    // local array would stay null, and the loops that read them would fail.
    shownTownCount = 0;
    shownTownIds.fill(-1);
    shownTownMarks.fill(-1);
    shownTownFlags.fill(false);
}

// The head is drawn for whatever page is given. A page outside 0-3, such as the -1 of no selected
// tab, ends after the head. A null city or an id past the table ends after the hiding.
void SInfoCityPane::Paint(CCmnView& list, const CCity* city, int page, std::array<CCmnMarkerString, 16>* buildingNames,
                          CListHouseBalloon* balloon) {
    HideAll();
    // HideAll cannot reach the names and the balloon, as they are not members of the pane. Hiding
    // them here on each paint keeps them from staying up when the player leaves the buildings
    // page.
    if (buildingNames != nullptr)
        for (CCmnMarkerString& m : *buildingNames) m.SetVisible(false);
    if (balloon != nullptr) balloon->SetVisible(false);
    if (city == nullptr || city->id >= CCity::kCount) return;
    const auto label = [this, &list](const SViewRect& rect, const char* text, int anchor, int style) {
        // The lambda takes the anchor before the style, while SetUpInfoPaneLabel wants the style
        // first. In the calls below, a closing 1, 9 therefore means anchor 1 and style 9.
        DrawInfoPaneControl(SetUpInfoPaneLabel(labels.Next(), list, rect, text, style, anchor));
    };
    const auto row = [this, &list](const SViewRect& rect, int cells, int column, const char* value, int anchor) {
        // The caption comes from the same column number the caller reads the value from.
        DrawInfoPaneControl(
            SetUpInfoPaneRow(rows.Next(), list, rect, cells, GetCityColumnHeader(column), value, anchor, kInfoPaneValueStyle));
    };
    // The head. 1-4: the governor's face and plate, the key retainers unless he leads.
    const int governor = ReadBushouId(city->taishuId);
    PaintInfoLeaderFace(list, governor, 100, &head.plates[0], &head.faces[0]);
    const bool leader = IsInfoCityGovernorLeader(city);
    const std::array<int, 3> retainers{ReadBushouId(city->juushinId[0]), ReadBushouId(city->juushinId[1]),
                                       ReadBushouId(city->juushinId[2])};
    // Entry 0 of the plates and faces is the governor's; the retainers' begin at entry 1.
    if (!leader) PaintInfoRetainerFaces(list, retainers, &head.plates[1], &head.faces[1]);
    // 5. The force's flag.
    const int force = GetCityForceId(city);
    if (const CForce* f = FindForce(force)) {
        char name[4] = {};
        GetInfoForceFlagLabel(name, force);
        DrawForceFlag(&head.flag, InfoPanePoint(list, 100, 61), f->colorId < 70 ? f->colorId : -1, name, 255);
    }
    // 6. The mark of the player's officer's city.
    int playerKey = 0;
    const char* playerName = CityPaneValue(58, city, &playerKey);
    // A key of -1 leaves out both the mark and the name label further down. A missing station
    // table leaves out the mark alone.
    if (playerKey != -1 && !NoStationTable())
        (void)ShowInfoPaneSprite(&head.playerMark, kCityPanePlayerMarkSprite, InfoPanePoint(list, 694, 61));
    // 7. The head's prims.
    if (InfoPaneQueueRoom()) QueueControlPrims(&head);
    // 8. The head's marks.
    int markKey = 0;
    (void)CityPaneValue(5, city, &markKey);
    // Just the key of column 5 counts here, its text being dropped above; a key of 0 means no
    // mark.
    if (markKey != 0) DrawInfoPaneControl(SetUpInfoPaneMarker(&headMarks[0], list, {594, 61, 48, 24}, GetSystemText(812), 0));
    if (HasHostileNeighbourCity(city, false))
        DrawInfoPaneControl(SetUpInfoPaneMarker(&headMarks[1], list, {644, 61, 48, 24}, GetSystemText(1014), 0));
    // 9. The retainers' skill marks, whoever governs.
    PaintInfoRetainerMarks(list, retainers, retainerMarks);
    // 10. The head's strings.
    label({124, 63, 40, 20}, CityPaneValue(1, city), 1, 9);
    label({174, 63, 100, 20}, CityPaneValue(2, city), 1, 9);
    // The leader test sits in the loop condition and matches the one for the faces, so captions
    // and names appear only where retainer faces were painted.
    for (std::size_t n = 0; n < 3 && !leader; ++n) {
        const int x = kInfoRetainerX[n] + 8;
        const int column = 15 + static_cast<int>(n);
        label({x, 97, 80, 20}, GetCityColumnHeader(column), 1, 13);
        label({x, 161, 80, 20}, CityPaneValue(column, city), 4, 9);
    }
    if (playerKey != -1) label({730, 63, 80, 24}, playerName, 0, 9);
    // 11. The head's rows.
    struct SCityRow {
        SViewRect rect;
        int column;
        int cells;
        int anchor;
    };
    // Each entry reads rect, column, cells and anchor, while the row lambda takes the cells before
    // the column; the loop below puts them in the right order.
    constexpr SCityRow kHeadRows[9] = {
        {{294, 63, 90, 20}, 3, 4, 1},   {{404, 63, 70, 20}, 4, 2, 1},   {{494, 63, 90, 20}, 29, 4, 1},
        {{304, 115, 130, 20}, 14, 4, 1}, {{304, 141, 130, 20}, 49, 4, 1}, {{304, 167, 130, 20}, 8, 4, 1},
        {{464, 115, 90, 20}, 44, 4, 7},  {{464, 141, 90, 20}, 46, 4, 7},  {{464, 167, 90, 20}, 45, 4, 7},
    };
    for (const SCityRow& r : kHeadRows) row(r.rect, r.cells, r.column, CityPaneValue(r.column, city), r.anchor);
    if (page == 1) PaintTechnologies(list, city);
    if (page == 2) PaintTowns(list, city);
    if (page == 3) PaintBuildings(list, city, buildingNames, balloon);
    // From here on the values page is drawn; the other pages are finished.
    if (page != 0) return;
    // The values page. 1: the values against their ceilings.
    const int ceiling = GetInfoCityLevelCeiling(city);
    // The values are capped once here, so the figures written and the bars drawn work from the
    // same numbers.
    const int commerce = std::min<int>(city->shougyou, CCity::kDevelopMax);
    const int agriculture = std::min<int>(city->nougyou, CCity::kDevelopMax);
    const int culture = std::min<int>(city->bunka, CCity::kDevelopMax);
    const int support = std::min<int>(city->minshin, 5000);
    const int commerceBonus = GetCityTownShougyouBonus(city);
    const int agricultureBonus = GetCityTownNougyouBonus(city);
    const int supportBonus = GetCityTechBonus2(city);
    shownDurability = GetInfoCityDurability(city);
    const int durabilityBase = std::min<int>(city->extraWord, kCityPaneDurabilityMax);
    // The limit is split into a base and what lies above it. With a base of 3000 and a limit of
    // 3500 the line ends in 3000 +500, while the bar is measured against their sum, 3500.
    const int durabilityBonus = GetCityTaikyuuLimit(city) - durabilityBase;
    const int training[3] = {std::min<int>(city->yariJukuren, CCity::kJukurenMax),
                             std::min<int>(city->kibaJukuren, CCity::kJukurenMax),
                             std::min<int>(city->yumiJukuren, CCity::kJukurenMax)};
    // 2. The separators.
    constexpr int kSeparatorY[3] = {87, 214, 403};
    for (std::size_t n = 0; n < separators.size(); ++n)
        SetPanelFrame(&separators[n], InfoPanePoint(list, 96, kSeparatorY[n]), 826.0f);
    if (InfoPaneQueueRoom()) QueueControlPrims(&separators);
    // 3, 4. The gauges; a share outside 0..1 (a zero ceiling, a value above it) is held to it.
    const auto gauge = [this, &list](std::size_t n, int y, float first, float upper) {
        // The first argument is where the filled part ends and upper is where the bonus part ends.
        // The bar stores the second part as a difference: 0.5 and 0.6 give fractions of 0.5 and
        // 0.1. Passing the same value twice draws no bonus part, and an upper below first is held
        // to none.
        CCmnBarWin& bar = bars[n];
        bar.SetId(kCityPaneGaugeId);
        bar.counter = -1;
        PlaceInfoPaneView(bar, list, {96, y, 240, 8});
        bar.fractions[0] = first;
        bar.fractions[1] = std::max(upper - first, 0.0f);
        bar.fractions[2] = 0.0f;
        firstFills[n] = bar.fractions[0];
        secondFills[n] = bar.fractions[1];
        bar.Update();
        bar.Draw();
    };
    // The ceiling is 1000 plus the bonus: support of 900 with a bonus of 200 fills 900 of 1200, or
    // 0.75.
    const float supportShare = GetInfoBarFraction(support, 1000 + supportBonus);
    const float durabilityShare = GetInfoBarFraction(shownDurability, durabilityBase + durabilityBonus);
    gauge(0, 352, supportShare, supportShare);
    gauge(1, 388, durabilityShare, durabilityShare);
    // Measured against a fixed 6000, not the city's own ceiling, so bars of cities on different
    // levels can be compared. Commerce of 3000 with a bonus of 600 gives 0.5 and 0.1. The sum is
    // capped as well: 5800 with 600 leaves 200 of 6000 for the bonus part.
    gauge(2, 244, GetInfoBarFraction(std::min(commerce, 6000), 6000),
          GetInfoBarFraction(std::min(commerce + commerceBonus, 6000), 6000));
    gauge(3, 280, GetInfoBarFraction(std::min(agriculture, 6000), 6000),
          GetInfoBarFraction(std::min(agriculture + agricultureBonus, 6000), 6000));
    gauge(4, 316, GetInfoBarFraction(culture, 6000), GetInfoBarFraction(culture, 6000));
    for (std::size_t n = 0; n < 3; ++n) {
        const float share = GetInfoBarFraction(training[n], CCity::kJukurenMax);
        // Bars 5 to 7 are the three training values, at y 433, 469 and 505, each 21 below its text
        // line.
        gauge(5 + n, 433 + 36 * static_cast<int>(n), share, share);
    }
    // 5. The value cells: heading, value, bonus, slash, ceiling and ceiling bonus.
    const auto number = [](const char* format, int v) {
        // The text is built in a local buffer, so it is returned as a string of its own.
        char text[16] = {};
        (void)FormatDataText(text, sizeof text, format, {v});
        return std::string(text);
    };
    struct SValueLine {
        int column;
        int y;
        int value;
        bool hasBonus;
        int bonus;
        int ceiling;
        bool hasCeilingBonus;
        int ceilingBonus;
    };
    // Each line's bar lies 21 below its y, but the bars are numbered differently: commerce is bar
    // 2 and support bar 0. For commerce and agriculture the ceiling bonus adds the technology
    // bonus to the town bonus: a ceiling of 2000 with 300 and 100 is written as 2000 +400.
    const SValueLine lines[5] = {
        {30, 223, commerce, true, commerceBonus, ceiling, true, GetCityTechBonus1(city) + commerceBonus},
        {32, 259, agriculture, true, agricultureBonus, ceiling, true, GetCityTechBonus0(city) + agricultureBonus},
        {34, 295, culture, false, 0, ceiling, false, 0},
        {28, 331, support, false, 0, 1000, true, supportBonus},
        {41, 367, shownDurability, false, 0, durabilityBase, true, durabilityBonus},
    };
    for (const SValueLine& l : lines) {
        label({96, l.y, 40, 20}, GetCityColumnHeader(l.column), 1, 13);
        label({146, l.y, 40, 20}, number("%d", l.value).c_str(), 7, 9);
        // A bonus cell is written for the lines that have one, even when it is +0; the other lines
        // leave the gap empty.
        if (l.hasBonus) label({186, l.y, 50, 20}, number("+%d", l.bonus).c_str(), 1, 9);
        label({236, l.y, 10, 20}, "/", 4, 9);
        label({246, l.y, 40, 20}, number("%d", l.ceiling).c_str(), 7, 9);
        if (l.hasCeilingBonus) label({286, l.y, 50, 20}, number("+%d", l.ceilingBonus).c_str(), 1, 9);
    }
    // Columns 36 to 38 follow the order of the training array, which the bars above use too.
    for (int n = 0; n < 3; ++n) {
        const int y = 412 + 36 * n;
        label({96, y, 80, 20}, GetCityColumnHeader(36 + n), 1, 13);
        label({246, y, 40, 20}, number("%d", training[n]).c_str(), 7, 9);
        label({286, y, 10, 20}, "/", 4, 9);
        label({296, y, 40, 20}, number("%d", CCity::kJukurenMax).c_str(), 7, 9);
    }
    // 6. The value rows.
    constexpr SCityRow kValueRows[17] = {
        {{361, 223, 160, 20}, 18, 8, 7},  {{361, 249, 160, 20}, 50, 8, 7},  {{361, 275, 160, 20}, 51, 8, 7},
        {{361, 301, 160, 20}, 52, 8, 7},  {{541, 223, 160, 20}, 19, 8, 7},  {{541, 249, 160, 20}, 53, 8, 7},
        {{721, 249, 190, 20}, 21, 12, 7}, {{721, 275, 190, 20}, 54, 12, 7}, {{721, 301, 190, 20}, 23, 12, 7},
        {{721, 327, 190, 20}, 25, 12, 7}, {{721, 353, 190, 20}, 26, 12, 7}, {{361, 464, 190, 20}, 9, 8, 1},
        {{361, 490, 540, 20}, 10, 8, 1},  {{721, 464, 180, 20}, 12, 8, 1},  {{361, 412, 110, 20}, 63, 8, 1},
        {{501, 412, 110, 20}, 64, 8, 1},  {{641, 412, 150, 20}, 65, 12, 1},
    };
    for (const SCityRow& r : kValueRows) row(r.rect, r.cells, r.column, CityPaneValue(r.column, city), r.anchor);
    // Column 11 needs a unit text after its value, so it is joined here instead of standing in the
    // table above.
    char withUnit[64] = {};
    (void)FormatDataText(withUnit, sizeof withUnit, "%s%s", {CityPaneValue(11, city), GetSystemText(526)});
    row({571, 464, 130, 20}, 8, 11, withUnit, 1);
    // 7. The soldiers.
    label({761, 223, 120, 20}, GetCityColumnHeader(22), 1, 13);
    label({841, 223, 70, 20}, CityPaneValue(22, city), 7, 9);
}

// Draws twelve cells in three rows of four. A cell without a technology keeps its plate but gets
// no icon and an empty name.
void SInfoCityPane::PaintTechnologies(CCmnView& list, const CCity* city) {
    // 1, 2. The separator, the title's plate and the cells' plates, each plate queued on its own.
    SetPanelFrame(&tech.separator, InfoPanePoint(list, 96, 87), 826.0f);
    // Plate 0 is the title's, so cell i uses plate i + 1.
    SetPlateSprite(&tech.plates[0], InfoPanePoint(list, 96, 215), {824.0f, 28.0f});
    // Cell 6 is column 2 of the middle row: x 96 + 416 = 512 and y 339.
    const auto cell = [](int i) { return SViewPoint{96 + 208 * (i % 4), kCityPaneTechRowY[i / 4]}; };
    for (int i = 0; i < 12; ++i) {
        const SViewPoint at = cell(i);
        SetPlateSprite(&tech.plates[static_cast<std::size_t>(i) + 1], InfoPanePoint(list, at.x, at.y), {200.0f, 84.0f});
    }
    if (InfoPaneQueueRoom())
        for (CPrimStretch9& plate : tech.plates) QueueControlPrims(&plate);
    // 3. The icons, the next sprite for a technology done.
    const CGame& game = GetGameData();
    for (int i = 0; i < 12; ++i) {
        const auto slot = static_cast<unsigned>(i);
        const int id = city->GetTechId(slot);
        // Besides empty slots and ids past the table, a missing station table skips the icon here;
        // the names below are still written.
        if (id < 0 || id >= CCityTech::kCount || NoStationTable()) continue;
        const int kind = game.cityTechs[static_cast<std::size_t>(id)].effectKind;
        // An effect kind above 49 is treated as 0 and so gets the first icon pair. Kind 14 gives
        // 2045, or 2046 once done.
        const int icon = GetInfoCityTechIcon(kind <= 49 ? kind : 0, city->GetTechDone(slot) != 0);
        const SViewPoint at = cell(i);
        if (ShowInfoPaneSprite(&tech.icons[slot], icon, InfoPanePoint(list, at.x + 74, at.y + 4)))
            shownTechIcons[slot] = icon;
    }
    // 4. Then everything as one range: each plate is queued twice this frame.
    if (InfoPaneQueueRoom()) QueueControlPrims(&tech);
    // 5. The title and the names, dimmed until done.
    DrawInfoPaneControl(SetUpInfoPaneLabel(labels.Next(), list, {468, 219, 80, 20}, GetSystemText(1121), 13, 4));
    for (int i = 0; i < 12; ++i) {
        const auto slot = static_cast<unsigned>(i);
        const int id = city->GetTechId(slot);
        // The done mark is asked for only when the slot holds a technology; an empty slot counts
        // as not done.
        const bool done = id >= 0 && city->GetTechDone(slot) != 0;
        const SViewPoint at = cell(i);
        DrawInfoPaneControl(SetUpInfoPaneLabel(labels.Next(), list, {at.x + 20, at.y + 60, 160, 20},
                                               id >= 0 ? GetCityTechName(id) : "", done ? 13 : 12, 4));
    }
}

// Gathers the towns first, then goes over them once for plates, once for flags and once for text,
// so that the sprites of all cells are queued before the text. The gathered array, the sprites and
// the shown records share the cell index.
void SInfoCityPane::PaintTowns(CCmnView& list, const CCity* city) {
    // The city's towns in their list's order; the first twelve only.
    std::array<const CTown*, kInfoCityTownCells> shown{};
    const CGame& game = GetGameData();
    for (const std::uint16_t townId : city->officerLists[kCityHomeTownList]) {
        if (shownTownCount >= kInfoCityTownCells) break;
        // A bad id is skipped without using up a cell, so the towns after it close the gap and the
        // cells up to shownTownCount hold real towns.
        if (townId >= CTown::kCount) continue;
        shown[static_cast<std::size_t>(shownTownCount++)] = &game.towns[townId];
    }
    // Town 5 stands in column 1 of the second row: x 96 + 208 = 304 and y 222 + 92 = 314.
    const auto cell = [](int k) { return SViewPoint{96 + 208 * (k % 4), 222 + 92 * (k / 4)}; };
    // 1. The plates, each queued on its own.
    for (int k = 0; k < shownTownCount; ++k) {
        const SViewPoint at = cell(k);
        CPrimStretch9& plate = towns.plates[static_cast<std::size_t>(k)];
        SetPlateSprite(&plate, InfoPanePoint(list, at.x, at.y), {200.0f, 84.0f});
        if (InfoPaneQueueRoom()) QueueControlPrims(&plate);
    }
    // 2. The flag of the force whose corps holds the town's city.
    for (int k = 0; k < shownTownCount; ++k) {
        const auto at = static_cast<std::size_t>(k);
        const CTown& town = *shown[at];
        // The way goes from the town to its city, the city's corps and the corps' force. A missing
        // link gives -1, and a force that is not found leaves the cell without a flag.
        const CCity* holder = FindCity(ReadCityId(town.cityId));
        const CGundan* corps = holder != nullptr ? FindGundan(ReadGundanId(holder->gundanId)) : nullptr;
        const int force = corps != nullptr ? ReadForceId(corps->forceId) : -1;
        if (FindForce(force) == nullptr) continue;
        char name[4] = {};
        GetForceNameById(name, sizeof name, force);
        const CForce* holderForce = FindForce(GetCityForceId(holder));
        const int colour = holderForce != nullptr && holderForce->colorId < 70 ? holderForce->colorId : -1;
        const SViewPoint p = cell(k);
        DrawForceFlag(&towns.flags[at], InfoPanePoint(list, p.x + 20, p.y + 4), colour, name, 255);
        shownTownFlags[at] = true;
    }
    if (InfoPaneQueueRoom()) QueueControlPrims(&towns.flags);
    // 3-5. The name and kind, then the share and the holding mark of a town in use.
    for (int k = 0; k < shownTownCount; ++k) {
        const auto at = static_cast<std::size_t>(k);
        const CTown& town = *shown[at];
        const SViewPoint p = cell(k);
        // A town code of 0 replaces the name with a system text and blanks the kind, and the cell
        // ends before the share and the mark.
        const bool unknown = town.townCode == 0;
        shownTownIds[at] = town.id;
        const char* name = unknown ? GetSystemText(1418) : (town.id < CTown::kCount ? GetTownName(town.id) : "");
        // Kinds 0 to 29 have a name to look up; 30 and above are left blank.
        const char* kind = unknown || town.scenarioCode >= 30 ? "" : GetTownKindName(town.scenarioCode);
        DrawInfoPaneControl(SetUpInfoPaneLabel(labels.Next(), list, {p.x + 44, p.y + 6, 60, 20}, name, 7, 0));
        DrawInfoPaneControl(SetUpInfoPaneLabel(labels.Next(), list, {p.x + 20, p.y + 60, 160, 20}, kind, 7, 0));
        if (unknown) continue;
        char share[32] = {};
        (void)FormatDataText(share, sizeof share, "%d%s",
                             {GetTownCityForceShare(&town, city->id), GetSystemText(649)});
        DrawInfoPaneControl(SetUpInfoPaneRow(rows.Next(), list, {p.x + 20, p.y + 33, 110, 20}, 6, GetSystemText(747),
                                             share, 1, kInfoPaneValueStyle));
        // Plate 1 means the town's city is the one shown, 6 that it is another. The buildings page
        // uses the same pair for built and not built.
        const int plate = ReadCityId(town.cityId) == city->id ? 1 : 6;
        shownTownMarks[at] = plate;
        DrawInfoPaneControl(
            SetUpInfoPaneMarker(&townMarks[at], list, {p.x + 132, p.y + 31, 48, 24}, GetSystemText(1122), plate));
    }
}

// Draws four groups of four buildings. Without the names' markers just the plates and the headings
// appear, and without a balloon hovering shows nothing.
void SInfoCityPane::PaintBuildings(CCmnView& list, const CCity* city, std::array<CCmnMarkerString, 16>* names,
                                   CListHouseBalloon* balloon) {
    // The headings go by group in the order of the switch below, so a change to one needs the same
    // change in the other.
    constexpr int kGroupColumns[4] = {31, 33, 35, 39};
    // 1. The group plates as one range.
    for (std::size_t g = 0; g < buildingPlates.size(); ++g)
        SetPlateSprite(&buildingPlates[g], InfoPanePoint(list, 96, 222 + 70 * static_cast<int>(g)), {540.0f, 62.0f});
    if (InfoPaneQueueRoom()) QueueControlPrims(&buildingPlates);
    // 2, 3. The names, dimmed until built; the balloon over the hovered one.
    for (unsigned g = 0; g < 4 && names != nullptr; ++g) {
        for (unsigned j = 0; j < 4; ++j) {
            int kind = -1;
            int level = 0;
            switch (g) {
                case 0: kind = city->GetShougyouHouseId(j); level = city->GetShougyouHouseLevel(j); break;
                case 1: kind = city->GetNougyouHouseId(j); level = city->GetNougyouHouseLevel(j); break;
                case 2: kind = city->GetBunkaHouseId(j); level = city->GetBunkaHouseLevel(j); break;
                default: kind = city->GetExtraHouseId(j); level = city->GetExtraHouseLevel(j); break;
            }
            // A kind of 40 or more counts as no building: the marker is still placed and shown,
            // but with an empty name.
            if (kind >= 40) kind = -1;
            // Group 2, building 1 is marker 9, at x 106 + 130 = 236 and y 250 + 140 = 390.
            CCmnMarkerString& m = (*names)[4 * g + j];
            const SViewRect rect{106 + 130 * static_cast<int>(j), 250 + 70 * static_cast<int>(g), 130, 24};
            (void)SetUpInfoPaneMarker(&m, list, rect, kind >= 0 ? GetHouseName(kind) : "", level != 0 ? 1 : 6);
            // Paint hid the balloon at its start, so it disappears with the first paint in which
            // no marker is hovered. It is placed from the marker's own rect, one balloon height
            // above it.
            if (balloon != nullptr && m.IsHovered()) {
                balloon->SetVisible(true);
                balloon->parent = &list;
                balloon->cityId = city->id < CCity::kCount ? city->id : -1;
                balloon->SetTarget(kind, rect.x, rect.y - CListHouseBalloon::kHeight);
            }
            m.SetVisible(true);
        }
    }
    // 4. The headings.
    for (std::size_t g = 0; g < 4; ++g)
        DrawInfoPaneControl(SetUpInfoPaneLabel(labels.Next(), list, {326, 226 + 70 * static_cast<int>(g), 80, 20},
                                               GetCityColumnHeader(kGroupColumns[g]), 13, 0));
}
