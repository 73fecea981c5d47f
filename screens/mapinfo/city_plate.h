// The plate that floats over every city of the strategic map: the force flag, the city's name,
// optionally its soldiers, a durability gauge while the city is under attack, and, while the map
// screen runs a target selection, the pane that the pending command needs (its panes are built
// with the plate and only shown and hidden). Markers point out the targets of the player
// officer's mission or objective. The map screen holds one plate per city and sets its city,
// opens and updates it each frame for every city in view; the plate never runs modally.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "screens/city_plate_parts.h"
#include "screens/mapinfo/city_plate_icons.h"
#include "screens/mapinfo/city_plate_tables.h"
#include "screens/mapinfo/city_ref.h"
#include "screens/on_map_plates.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/map_info_painters.h"
#include "ui/toolkit/bar_controls.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/text_label.h"

class CCity;
struct SCityPlatePanes;

// The plate's own prims, in drawing order.
struct SCityPlatePrims {
    CPrimStretch3 back;        // 3-slice 1649 behind the labels or the pane
    CPrimStretch3 highlight;   // 3-slice 1616 under the pointer, pulsing
    CPrimSprt farHighlight;    // sprite 1617, pulsing
    CPrimStretch9 faceFrame;   // 9-slice 998 round the player officer's face
    CPrimSprt unused;          // never drawn
    SFacePlatePrims face;      // the player officer's face plate
    CPrimSprt hereMark;        // sprite 897: the player's officer is in this city
};

// A label's last measured text and its width (the plate refreshes a few times a frame).
struct SCityPlateMeasure {
    std::array<char, kTextLabelBytes + 1> text{};
    std::int32_t width = 0;
    bool valid = false;
};

class COnMapCityInfoWinBase : public CStrategyInfoWindow {
public:
    COnMapCityInfoWinBase();
    ~COnMapCityInfoWinBase() override;
    COnMapCityInfoWinBase(const COnMapCityInfoWinBase&) = delete;
    COnMapCityInfoWinBase& operator=(const COnMapCityInfoWinBase&) = delete;

    // Set up once with the screen: the plate's rectangle and layer, every child's rectangle and
    // parent, both labels, and each pane's own set-up.
    using CCmnWindow::Setup;
    bool Setup();
    // The screen's set-up call of its plates.
    bool Init() { return Setup(); }
    // The reference copied and resolved (an id of 60 or more becomes -1), the resolved id given
    // to every pane and each pane refreshed, then Refresh.
    void SetCity(const CityInfoRef& reference);
    // Only the city id, with no record and the state word 256.
    void SetCity(int cityId);
    // Refresh, then shown.
    void Open() override;
    void Close() override { SetVisible(false); }
    // Rewrites the flags, the gauge value, the labels, the soldier icon's place, the back
    // rectangle and the plate's width.
    void Refresh() override;
    void Update() override;
    void Draw() override;
    void DrawPass() override;
    // Forwarded to the sortie pane in a frame in which it was drawn, then to the shown panes'
    // buttons (InputPaneButtons).
    void Input() override;
    // The pointer over the buttons of the shown panes: each is hovered while the pointer is on
    // it, pressed by the left button going down on it and clicked (its action run) when the
    // button comes up on the button it went down on. True when the left button went down or up
    // on one of them this frame, so that the map does not take that click too.
    bool InputPaneButtons();
    // At the whole-map level only the small force flag takes the pointer.
    [[nodiscard]] bool HitTest(int px, int py) const override;
    // The screen's take-down of its windows: nothing of the plate stays on a list.
    void ClearEntryList() {}

    [[nodiscard]] const CCity* GetCityRecord() const { return cityRef.city; }
    // Kind 2 with the city's place; none without a record or a place.
    [[nodiscard]] STargetRef GetTargetRef() const;
    [[nodiscard]] const void* GetRecord() const override { return GetCityRecord(); }
    [[nodiscard]] STargetRef GetMapTarget() const override { return GetTargetRef(); }
    [[nodiscard]] int CityId() const { return cityRef.cityId; }
    // The absolute centre of the force flag (integer halves).
    void GetFlagCenter(std::int32_t* px, std::int32_t* py) const;
    // Screen modes 15-22 only: the city is the capital of its force (below 60).
    [[nodiscard]] bool IsDiplomacyTarget() const;
    // The player's force's first and second diplomacy values toward the city's force (raw
    // bytes); 0 without a player force or for a force id not below 60.
    [[nodiscard]] int GetPlayerDiploValue1() const;
    [[nodiscard]] int GetPlayerDiploValue2() const;

    // The plate's panes by kind (null for kNone).
    [[nodiscard]] CCmnControl* Pane(ECityPlatePane pane);
    [[nodiscard]] const CCmnControl* Pane(ECityPlatePane pane) const;
    [[nodiscard]] bool IsPaneVisible(ECityPlatePane pane) const;
    // The first visible pane, in member order (kNone when none shows).
    [[nodiscard]] ECityPlatePane VisiblePane() const;
    // The council pane's lock byte, set and cleared with the dimmed byte.
    void SetCouncilPaneLock(std::uint8_t lock);
    [[nodiscard]] std::uint8_t CouncilPaneLock() const;
    // The buttons of the pane a screen mode shows (1 and 2 the officer lists, 8 the two inputs,
    // 10 the sortie's remove button, 16 the captives' list), the count written.
    int PlateButtons(int mode, std::array<CCmnControl*, 2>* out);

    // Members, in order.
    CIconFlagMapCityWin cityFlag;
    CIconFlagSeiryokuWin forceFlag;
    CIconFlagMapShuurakuWin placeFlag;
    CIconCityHeishiWin soldierIcon;
    CMrkTargetYouseiWin requestMarker;
    CMrkTargetShimeiWin objectiveMarker;
    CMrkTargetNinmuWin missionMarker;
    CCmnBarWin gauge;
    CCmnString nameLabel;
    CCmnString soldierLabel;
    // The panes, from the move-order pane to the diplomacy pane (the two bars among them).
    std::unique_ptr<SCityPlatePanes> panes;
    CityInfoRef cityRef;
    SCityPlatePrims platePrims;
    std::int32_t pulse = 0;
    // The dimmed byte is the base's selection lock; the hidden byte is the base's ending byte.
    std::array<std::int32_t, 4> backRect{};

private:
    void RefreshFlags(int zoom, int mode);
    void RefreshGauge(int zoom);
    // Returns the running right edge after the labels and the icon.
    float RefreshLabels(int zoom, int mode);
    void RefreshWidth(int zoom, int mode);
    void DrawHighlight(int px, int py, int zoom, int mode, int allowance);
    void DrawBack(int px, int py, int zoom, int mode, int allowance);
    void DrawFace(int px, int py, int zoom);
    [[nodiscard]] int LabelBasedWidth(int extra, int allowance) const;

    SCityPlateMeasure nameMeasure_;
    SCityPlateMeasure soldierMeasure_;
};

// The input of the shown city plates (the screen's placed plates, in their order), before the
// map's own click: true when a pane button took the left button this frame.
bool InputShownCityPlates(COnMapCityInfoWinBase* const* plates, int count);
