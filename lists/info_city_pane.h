// The detail pane of the city information list: a head (the governor's face, the key retainers,
// the force's flag, the city's names, region, province and level, its governor, force and corps,
// its officer counts and marks) and the page of the selected tab; the values page (commerce,
// agriculture, culture, public support, durability and training against their ceilings, with
// gauges, and the city's stores and troops) and the technology page (twelve slots with their icons
// and names), the town page (up to twelve towns with their holders' flags, the city's force's
// share and the holding mark) and the building page (four groups of four buildings, a balloon
// over the hovered one). Painted from the records every frame.
#pragma once

#include <array>

#include "lists/info_pane.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/flag_painters.h"
#include "ui/toolkit/bar_controls.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/text_label.h"

class CCity;
class CCmnView;
class CListHouseBalloon;

inline constexpr int kInfoCityTownCells = 12;

// A gauge's share: value / ceiling within 0..1, 0 for a ceiling of 0 or less.
[[nodiscard]] float GetInfoBarFraction(int value, int ceiling);
// The ceiling of commerce, agriculture and culture by the city's prosperity level (0-3; any other
// counts as 0): 1000, 2000, 4000, 6000.
[[nodiscard]] int GetInfoCityLevelCeiling(const CCity* city);
// The weakest wall or gate, each within the city's durability limit and 0..5000; 5000 for a city
// without walls or gates.
[[nodiscard]] int GetInfoCityDurability(const CCity* city);
// The icon of a technology of the kind (kinds above 49 as 0), the next sprite once it is done.
[[nodiscard]] int GetInfoCityTechIcon(int kind, bool done);
// Whether the governor rules the force or leads the corps (the key retainers are then not shown).
[[nodiscard]] bool IsInfoCityGovernorLeader(const CCity* city);

struct SInfoCityPane {
    void HideAll();
    // The city's head and the page (0 the values, 1 the technologies, 2 the towns, 3 the
    // buildings). The building names are the list's sixteen markers and the balloon the list's;
    // without them page 3 paints its plates and headings only.
    void Paint(CCmnView& list, const CCity* city, int page, std::array<CCmnMarkerString, 16>* buildingNames = nullptr,
               CListHouseBalloon* balloon = nullptr);

    struct SHeadPrims {
        std::array<CPrimStretch9, 4> plates;  // the governor's, then the three retainers'
        SForceFlagPrims flag;
        std::array<CPrimSprt, 4> faces;
        CPrimSprt playerMark;
    } head;
    std::array<CPrimStretch3, 3> separators;
    SInfoPanePool<CCmnString, 50> labels;
    SInfoPanePool<CKoumokuParamString, 27> rows;
    std::array<CCmnMarkerString, 2> headMarks;
    std::array<CCmnMarkerString, 3> retainerMarks;
    std::array<CCmnBarWin, 8> bars;  // the two ratio gauges, then the six value gauges
    struct STechPrims {
        CPrimStretch3 separator;
        std::array<CPrimStretch9, 13> plates;  // the title's, then the twelve cells'
        std::array<CPrimSprt, 12> icons;
    } tech;
    struct STownPrims {
        std::array<CPrimStretch9, kInfoCityTownCells> plates;
        std::array<SForceFlagPrims, kInfoCityTownCells> flags;
    } towns;
    std::array<CCmnMarkerString, kInfoCityTownCells> townMarks;
    std::array<CPrimStretch9, 4> buildingPlates;
    // What the last paint showed, for the tests.
    std::array<float, 8> firstFills{};
    std::array<float, 8> secondFills{};
    int shownDurability = 0;
    std::array<int, 12> shownTechIcons{};  // -1 for a slot without an icon
    int shownTownCount = 0;
    std::array<int, kInfoCityTownCells> shownTownIds{};    // -1 for no cell
    std::array<int, kInfoCityTownCells> shownTownMarks{};  // the mark's plate, -1 without a mark
    std::array<bool, kInfoCityTownCells> shownTownFlags{};

private:
    void PaintTechnologies(CCmnView& list, const CCity* city);
    void PaintTowns(CCmnView& list, const CCity* city);
    void PaintBuildings(CCmnView& list, const CCity* city, std::array<CCmnMarkerString, 16>* names,
                        CListHouseBalloon* balloon);
};
