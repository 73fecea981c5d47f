// The main city panel at the right of the strategic map: the focused city (or, for one drawn
// frame, the city under the pointer) on three pages chosen by tabs - the city's people, money,
// food and development; its population, troops, training, walls and support with its twelve
// technologies; and its officers, four rows at a time with a scroll bar, each row with buttons
// for the relationship screen and for a visit. The screen owns one panel for the whole session.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "screens/mapinfo/city_ref.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/flag_painters.h"
#include "ui/sprites/gauge_painters.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/radio_group.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/window.h"

class CBushou;
class CCity;

inline constexpr int kCityPanelId = 332;
inline constexpr int kCityPanelWidth = 186;
inline constexpr int kCityPanelHeight = 440;
inline constexpr int kCityPanelLayer = 7;
inline constexpr int kCityPanelListButton = 333;
inline constexpr int kCityPanelPageGeneral = 334;
inline constexpr int kCityPanelPageMilitary = 335;
inline constexpr int kCityPanelPageOfficers = 336;
inline constexpr int kCityPanelTabGroup = 337;
inline constexpr int kCityPanelOfficerListButton = 339;
inline constexpr int kCityPanelFirstIcon = 340;
inline constexpr int kCityPanelScrollBar = 352;
inline constexpr int kCityPanelRows = 4;
inline constexpr int kCityPanelIcons = 12;

// A development row of the general page (commerce, agriculture or culture): the value shown with
// the towns' share, the city's own value, the ceiling of its prosperity level and the ceiling
// shown (with the towns and, for commerce and agriculture, the technology).
struct SCityPanelDevelopRow {
    int shown = 0;
    int own = 0;
    int base = 0;
    int ceiling = 0;
};
// Kind 0 commerce, 1 agriculture, 2 culture; zeros for a null city or another kind.
[[nodiscard]] SCityPanelDevelopRow GetCityPanelDevelopRow(const CCity* city, int kind);
// The row's two texts: "%d" of the shown value and "/%d" of the ceiling.
void FormatCityPanelDevelopRow(const SCityPanelDevelopRow& row, char* value, std::size_t valueSize, char* ceiling,
                               std::size_t ceilingSize);
// The value's colour slot: 10 once the shown value reaches the level's ceiling, else 9.
[[nodiscard]] int GetCityPanelDevelopColour(const SCityPanelDevelopRow& row);
// The sprite of a technology icon (kind 0-49, any other counts as 0), plus one when done.
[[nodiscard]] int GetCityTechIconSprite(int kind, bool done);
// The system text of an officer row's post marker for a post code; -1 (no marker) for 15 and above.
[[nodiscard]] int GetOfficerRowPostText(int post);

// One technology of the military page, 28 x 28.
class CIconGijutsuWin : public CCmnControl {
public:
    void Update() override;
    void Draw() override;

    CPrimSprt sprite;
    std::int32_t techId = -1;  // below 100, else none
    std::uint8_t done = 0;
};

// One officer row of the officer page, 158 x 70.
class CInfoBushouList : public CCmnControl {
public:
    // The row's place and its three buttons' ids; the markers hidden.
    void Setup(int relationId, int visitId, int faceId, int px, int py);
    void AddToFrame();
    void RemoveFromFrame();
    // The officer and portrait slot; while the row's click is handled they wait as pending.
    void SetOfficer(int officerId, int slot);
    void Update() override;
    void Draw() override;
    [[nodiscard]] bool CanTravelToVisit() const;
    // Asks and starts the journey to the row officer's home city; true when it was started.
    bool TravelToVisit();
    void OnButton();
    void OnFaceButton();
    void OnSocialWndClosed();
    void SetShown(bool shown);

    CImageButton relationButton;
    CImageButton visitButton;
    CCmnButton faceButton;
    CCmnMarkerString postMarker;
    CCmnMarkerString statusMarker;
    struct SPrims {
        CPrimSprt face;
        SForceFlagPrims flag;
        CPrimSprt icon;
        CPrimFont name;
        CPrimFont closeness;
    } prims;
    std::int32_t officerId = -1;
    std::int32_t pendingOfficerId = -1;
    std::int32_t slot = 14;
    std::int32_t pendingSlot = 14;
    std::uint8_t travel = 0;
    std::uint8_t pending = 0;
    std::uint8_t busy = 0;
};

class CMainCityInfoWinBase : public CCmnWindow {
public:
    CMainCityInfoWinBase();

    // The screen's set-up: the panel, its tabs, buttons, icons, rows and bar on the layer,
    // everything hidden.
    bool Init();
    // Everything off the frame's layer lists (screen tear-down).
    void Detach();
    // A refresh, then shown.
    void Open() override;
    // Hidden, and held hidden by the next draw until a city is set.
    void Close() override;
    void Update() override;
    void Draw() override;
    void Relayout() override;
    // The focused city (an id outside 0-59 is none); the three bytes are the screen's.
    void SetCity(int cityId, std::uint8_t a = 0, std::uint8_t b = 1, std::uint8_t c = 1);
    // The city under the pointer, for the next drawn frame.
    void SetPreviewCity(int cityId);
    [[nodiscard]] const CityInfoRef& GetCurrentCityRef() const;
    void Refresh();
    // No city: both references empty and the officer list gone.
    void ClearContent();
    void HideParts();
    void ShowBushouRows(bool shown);
    [[nodiscard]] int SelectedPage() const;
    // The tab's page chosen, as a click on it chooses it.
    void SelectPage(int page);
    // The control is one of the panel's own.
    [[nodiscard]] bool IsPanelControl(const CCmnControl* control) const;
    void OnCityListButton();
    void ShowCityInfoList();
    void ShowBushouInfoList();
    // The officers of the officer page in display order.
    [[nodiscard]] const std::vector<CBushou*>& Officers() const { return officers; }

    CityInfoRef focusRef;
    CityInfoRef previewRef;
    // The focused city id, as the screen reads it.
    std::int32_t city = -1;
    CSwitchControl tabGroup;
    CImageButton listButton;
    std::array<CImageButton, 3> tabs;
    struct SHeaderPrims {
        SWinBack9 back;
        CPrimStretch3 tabFrame;
        CPrimSprt face;
        CPrimSprt noGovernor;
        SForceFlagPrims flag;
        CPrimFont name;
        CPrimFont state;
    } header;
    struct SGeneralPrims {
        std::array<CPrimStretch3, 2> separators;
        std::array<SLevelGaugePrims, 3> gauges;
        std::array<CPrimFont, 25> texts;
    } general;
    struct SMilitaryPrims {
        std::array<CPrimStretch3, 3> separators;
        std::array<SLevelGaugePrims, 3> gauges;
        SGaugeBarPrims durability;
        std::array<CPrimFont, 20> texts;
    } military;
    CImageButton officerListButton;
    std::array<CIconGijutsuWin, kCityPanelIcons> icons;
    std::array<CPrimStretch3, 3> rowSeparators;
    std::array<CInfoBushouList, kCityPanelRows> rows;
    CVScrollBar scrollBar;
    char hint[64] = {};
    std::int32_t appliedPosition = 0;
    std::vector<CBushou*> officers;
    std::int32_t previousPage = -1;
    std::uint8_t preview = 0;
    std::uint8_t closed = 1;
    // The screen's bytes beside the panel.
    std::array<std::uint8_t, 3> flags{};
    std::uint8_t suppressOpen = 0;
    std::uint8_t animate = 1;
    std::uint8_t viewByte = 0;
    int refreshes = 0;

private:
    void BuildOfficerList(const CCity* c);
    void FillRows();
    void DrawGeneralPage(const CCity* c, float x0, float y0);
    void DrawMilitaryPage(const CCity* c, float x0, float y0);
    // The next font prim of the page's array, laid out and drawn; returns the text's width.
    float Text(CPrimFont* prims, std::size_t count, const char* text, float px, float py, int colour, float fit,
               int anchor);
    std::size_t nextText_ = 0;
    std::vector<CBushou*> scratch_;
};

// The refresh that the day's processing and the commands ask of the screen's panel.
void RefreshMainCityPanel();
