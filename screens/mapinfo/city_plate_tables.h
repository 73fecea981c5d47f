// The city plate's fixed choices, as plain functions over their inputs so that each can be read
// (and checked) on its own: which pane and marker a plate shows in a screen mode at a zoom level,
// whether it stays shown, how wide it is with a pane and how wide its highlight and back plate
// are drawn, and the pulse of the highlight. No game state is read here.
#pragma once

#include <cstdint>

#include "ui/toolkit/view.h"

// The plate's panes and bars, in the plate's member order.
enum class ECityPlatePane : std::uint8_t {
    kNone,
    kMoveOrder,
    kTransferProposal,
    kProvisions,
    kRedistribution,
    kCorps,
    kViceroy,
    kGovernor,
    kGoodwill,
    kDemand,
    kPrisonerDemand,
    kAlliance,
    kBreaking,
    kReinforcement,
    kTruce,
    kAdvice,
    kSortie,
    kCouncil,
    kObjectiveCity,
    kDomesticBar,
    kTrainingBar,
    kDiplomacy,
};
inline constexpr int kCityPlatePaneCount = 21;  // every pane but kNone

// The plate's layout table (x, y, width, height), by index.
inline constexpr SViewRect kCityPlateLayout[12] = {
    {0, 0, 200, 44},   {14, 16, 178, 24}, {-16, 12, 216, 32}, {0, 14, 28, 28},
    {30, 18, 40, 20},  {74, 16, 20, 24},  {94, 18, 60, 20},   {0, 0, 124, 12},
    {-31, 13, 30, 30}, {-29, 15, 26, 26}, {-29, 15, 26, 26},  {-2, 12, 32, 32},
};
inline constexpr int kCityPlateLayoutPlate = 0;
inline constexpr int kCityPlateLayoutFlag = 3;
inline constexpr int kCityPlateLayoutName = 4;
inline constexpr int kCityPlateLayoutSoldierIcon = 5;
inline constexpr int kCityPlateLayoutSoldier = 6;
inline constexpr int kCityPlateLayoutGauge = 7;
inline constexpr int kCityPlateLayoutFaceFrame = 8;
inline constexpr int kCityPlateLayoutFace = 9;

// A pane's place on the plate (its own rectangle is only this point).
struct SCityPlatePanePlace {
    ECityPlatePane pane;
    std::int32_t x;
    std::int32_t y;
};
inline constexpr SCityPlatePanePlace kCityPlatePanePlaces[kCityPlatePaneCount] = {
    {ECityPlatePane::kMoveOrder, 0, -10},      {ECityPlatePane::kTransferProposal, 0, -10},
    {ECityPlatePane::kProvisions, 0, -32},     {ECityPlatePane::kRedistribution, 0, -34},
    {ECityPlatePane::kCorps, 0, -8},           {ECityPlatePane::kViceroy, 0, -16},
    {ECityPlatePane::kGovernor, 0, -16},       {ECityPlatePane::kGoodwill, 0, 12},
    {ECityPlatePane::kDemand, 0, -8},          {ECityPlatePane::kPrisonerDemand, 0, -10},
    {ECityPlatePane::kAlliance, 0, 12},        {ECityPlatePane::kBreaking, 0, 12},
    {ECityPlatePane::kReinforcement, 0, 12},   {ECityPlatePane::kTruce, 0, 12},
    {ECityPlatePane::kAdvice, 0, -8},          {ECityPlatePane::kSortie, 0, -36},
    {ECityPlatePane::kCouncil, 0, -32},        {ECityPlatePane::kObjectiveCity, 0, -32},
    {ECityPlatePane::kDomesticBar, 0, -6},     {ECityPlatePane::kTrainingBar, -4, -6},
    {ECityPlatePane::kDiplomacy, 0, 12},
};

inline constexpr int kCityPlateWholeMapZoom = 5;
inline constexpr int kCityPlateRegionZoom = 4;

// ---------------------------------------------------------------------------------------------
// Which pane, labels and markers a plate shows

// What a frame's Update shows, beside the pane: the label rule of the diplomacy selections and
// the gauge allowance.
enum class ECityPlateLabels : std::uint8_t {
    kAsRefreshed,  // the labels and the soldier icon as Refresh left them
    kHidden,       // both labels and the soldier icon hidden
    kShown,        // both labels shown, the soldier icon as Refresh left it
    kShownWithIcon,
};

struct SCityPlateChoice {
    ECityPlatePane pane = ECityPlatePane::kNone;
    ECityPlateLabels labels = ECityPlateLabels::kAsRefreshed;
    bool requestMarker = false;
    // The durability gauge may show (it shows when the city is also engaged by armies).
    bool gaugeAllowed = false;
    // The demand pane's mode (0 gold, 1 food) when the demand pane shows; -1 otherwise.
    std::int32_t demandMode = -1;
};

struct SCityPlateChoiceInputs {
    int mode = 0;
    int zoom = 0;
    bool dimmed = false;
    int demandMode = 0;
    bool closeView = false;
    // The move-order plan has an entry for the city.
    bool moveOrderEntry = false;
    // The plate is a diplomacy target (its city is the capital of its force, in modes 15-22).
    bool diplomacyTarget = false;
};

// The pane of the first choice (zoom levels 0-4), by screen mode; dimmed plates and the modes of
// the first two rules are handled before it.
struct SCityPlateModePane {
    ECityPlatePane pane;
    bool nearOnly;  // only below zoom level 4
};
[[nodiscard]] constexpr SCityPlateModePane CityPlateModePane(int mode) {
    switch (mode) {
        case 1: return {ECityPlatePane::kMoveOrder, false};
        case 2: return {ECityPlatePane::kTransferProposal, false};
        case 3:
        case 4:
        case 5:
        case 6: return {ECityPlatePane::kDomesticBar, true};
        case 7: return {ECityPlatePane::kProvisions, false};
        case 8: return {ECityPlatePane::kRedistribution, false};
        case 10: return {ECityPlatePane::kSortie, false};
        case 12: return {ECityPlatePane::kTrainingBar, true};
        case 24:
        case 33: return {ECityPlatePane::kCorps, false};
        case 25: return {ECityPlatePane::kViceroy, true};
        case 26: return {ECityPlatePane::kGovernor, true};
        default: return {ECityPlatePane::kNone, false};
    }
}

// The pane of the second choice (modes 15-22 on a plate that is not dimmed, below zoom level 5).
[[nodiscard]] constexpr ECityPlatePane CityPlateDiplomacyPane(int mode, int demandMode) {
    switch (mode) {
        case 15: return ECityPlatePane::kGoodwill;
        case 16:
            if (demandMode == 0 || demandMode == 1) return ECityPlatePane::kDemand;
            return demandMode == 2 ? ECityPlatePane::kPrisonerDemand : ECityPlatePane::kNone;
        case 17: return ECityPlatePane::kAlliance;
        case 18: return ECityPlatePane::kBreaking;
        case 19: return ECityPlatePane::kReinforcement;
        case 21: return ECityPlatePane::kTruce;
        case 22: return ECityPlatePane::kAdvice;
        default: return ECityPlatePane::kNone;
    }
}

[[nodiscard]] constexpr bool IsCityPlateCapitalMode(int mode) {
    return (mode >= 15 && mode <= 19) || mode == 21 || mode == 22;
}

[[nodiscard]] constexpr SCityPlateChoice ChooseCityPlatePane(const SCityPlateChoiceInputs& in) {
    SCityPlateChoice out;
    const int m = in.mode;
    const int z = in.zoom;
    if (z != kCityPlateWholeMapZoom) {
        if (m == 27 || m == 28 || in.closeView) {
            out.pane = ECityPlatePane::kCouncil;
        } else if (m == 29) {
            out.pane = ECityPlatePane::kObjectiveCity;
        } else if (IsCityPlateCapitalMode(m)) {
            out.labels = ECityPlateLabels::kHidden;
        } else if (!in.dimmed) {
            const SCityPlateModePane row = CityPlateModePane(m);
            const bool zoomOk = !row.nearOnly || z < kCityPlateRegionZoom;
            const bool entryOk = row.pane != ECityPlatePane::kMoveOrder || in.moveOrderEntry;
            if (zoomOk && entryOk) out.pane = row.pane;
        }
    }
    if (m >= 15 && m <= 22 && !in.dimmed && z < kCityPlateWholeMapZoom) {
        if (m == 20) {
            out.requestMarker = true;
            out.labels = ECityPlateLabels::kShownWithIcon;
        } else {
            out.pane = CityPlateDiplomacyPane(m, in.demandMode);
            if (out.pane == ECityPlatePane::kDemand) out.demandMode = in.demandMode;
            if (m == 22) out.labels = in.diplomacyTarget ? ECityPlateLabels::kShownWithIcon : ECityPlateLabels::kShown;
        }
    } else {
        out.gaugeAllowed = z < kCityPlateRegionZoom;
    }
    return out;
}

// The target markers: the mission marker first, the objective marker only when neither the
// request nor the mission marker shows; neither from zoom level 4 or in modes 27-30.
enum class ECityPlateMarker : std::uint8_t { kNone, kRequest, kMission, kObjective };

[[nodiscard]] constexpr ECityPlateMarker ChooseCityPlateMarker(bool requestMarker, bool hasPlayerOfficer,
                                                               bool missionTarget, bool workTarget, int mode,
                                                               int zoom) {
    if (requestMarker) return ECityPlateMarker::kRequest;
    if (!hasPlayerOfficer || zoom >= kCityPlateRegionZoom || (mode >= 27 && mode <= 30)) {
        return ECityPlateMarker::kNone;
    }
    if (missionTarget) return ECityPlateMarker::kMission;
    return workTarget ? ECityPlateMarker::kObjective : ECityPlateMarker::kNone;
}

// The plate's visibility after Update's visibility rules, from the visibility it had.
struct SCityPlateShowInputs {
    bool wasVisible = false;
    int mode = 0;
    bool diplomacyToggle = false;
    bool selectionFlag = false;
    bool closeView = false;
    bool capital = false;  // the city is its own force's capital
    bool focusFlag = false;
    bool hidden = false;
};
[[nodiscard]] constexpr bool ChooseCityPlateShown(const SCityPlateShowInputs& in) {
    bool shown = in.wasVisible;
    const bool capitalsOnly = in.mode == 0 && in.diplomacyToggle && !in.selectionFlag && !in.closeView;
    if ((capitalsOnly && !in.capital) || in.focusFlag) shown = false;
    if ((!in.diplomacyToggle || in.selectionFlag || in.closeView) && !in.focusFlag) shown = true;
    if (in.hidden) shown = false;
    return shown;
}

// ---------------------------------------------------------------------------------------------
// Widths

// The three diplomacy values of the player's force toward the plate's force, each flagged by
// whether it reaches 10 (an absent value does not).
struct SCityPlateDiplo {
    bool present = false;  // the player has a force and the city's force id is below 60
    bool d1AtLeast10 = false;
    bool d2AtLeast10 = false;
    bool d3AtLeast10 = false;
};

// The plate's width while a diplomacy-selection pane shows (zoom levels 0-4); 0 for any other pane.
[[nodiscard]] constexpr int CityPlatePaneWidth(ECityPlatePane pane, const SCityPlateDiplo& d) {
    switch (pane) {
        case ECityPlatePane::kGoodwill:
        case ECityPlatePane::kDemand:
        case ECityPlatePane::kPrisonerDemand:
        case ECityPlatePane::kReinforcement: return d.d3AtLeast10 ? 130 : 120;
        case ECityPlatePane::kAlliance: return (d.d3AtLeast10 ? 206 : 196) - (d.d1AtLeast10 ? 0 : 10);
        case ECityPlatePane::kTruce: return (d.d3AtLeast10 ? 206 : 196) - (d.d2AtLeast10 ? 0 : 10);
        case ECityPlatePane::kBreaking: return (d.d1AtLeast10 ? 198 : 188) - (d.d2AtLeast10 ? 0 : 10);
        default: return 0;
    }
}

// How far the printed intimacy moves what follows it: 10 units for every character fewer than
// the four of "-100".
[[nodiscard]] constexpr int IntimacyTextOffset(int v) {
    if (v == -100) return 0;
    if (v <= -10 || v == 100) return -10;
    if (v >= 0 && v <= 9) return -30;
    return -20;
}

// The plate's width while the diplomacy pane shows.
struct SCityPlateDiploPane {
    bool playerForce = false;  // the player has a force and it is not the city's
    int intimacy = 0;
    bool d3AtLeast10 = false;
    bool firstMarkerShown = false;
    bool secondMarkerShown = false;
};
[[nodiscard]] constexpr int CityPlateDiplomacyWidth(const SCityPlateDiploPane& p) {
    if (!p.playerForce) return 260;
    const int v = p.intimacy;
    const int a = v < 0 ? -v : v;
    int w = v >= 0 ? 250 : 260;
    if (a <= 9) w -= 20;
    else if (a <= 99) w -= 10;
    if (!p.d3AtLeast10) w -= 10;
    if (!p.firstMarkerShown) w -= 48;
    if (!p.secondMarkerShown) w -= 48;
    return w;
}

// The highlight (base 276) and back plate (base 238) widths behind the diplomacy pane.
struct SCityPlateDiploBack {
    bool playerForce = false;   // the player has a force
    int intimacy = 0;
    bool d3AtLeast10 = false;
    bool anyAgreement = false;  // the player's first or second diplomacy value is not 0
    bool coalitionMark = false;
};
[[nodiscard]] constexpr int CityPlateDiplomacyBackWidth(int base, const SCityPlateDiploBack& b) {
    int w = base;
    if (!b.anyAgreement) w -= 48;
    if (!b.coalitionMark) w -= 48;
    if (!b.playerForce) return w - 20;
    w += IntimacyTextOffset(b.intimacy);
    if (!b.d3AtLeast10) w -= 10;
    return w;
}

// The highlight (hovered) or back plate width in the capital modes 15-19 and 21; 0 for mode 22
// and every other mode (they take the label-based width).
[[nodiscard]] constexpr int CityPlateModeBackWidth(int mode, bool highlight, const SCityPlateDiplo& d) {
    const int grow = highlight ? 38 : 0;
    switch (mode) {
        case 15:
        case 16:
        case 19: return 108 + grow - (d.d3AtLeast10 ? 0 : 10);
        case 17: return 184 + grow - (d.d3AtLeast10 ? 0 : 10) - (d.d1AtLeast10 ? 0 : 10);
        case 18: return 176 + grow - (d.d1AtLeast10 ? 0 : 10) - (d.d2AtLeast10 ? 0 : 10);
        case 21: return 184 + grow - (d.d3AtLeast10 ? 0 : 10) - (d.d2AtLeast10 ? 0 : 10);
        default: return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// The pulse

[[nodiscard]] constexpr int NextCityPlatePulse(int counter) { return (counter + 2) % 60; }
