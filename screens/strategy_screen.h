// The strategic-map screen: the one screen-sized control that stands over the 3-D map while a
// game is played. It holds every window shown over the map by value (the header with the clock,
// the system buttons, the main command bar, the mission letters, the minimap, the event log, the
// guides, the army list, the main information windows, the on-map command windows and one plate
// over each city, town, gate and army) and the state they share: the focused city, the screen
// mode, the info hold a map click starts, the popup of the moment and the figures the target
// windows follow. The strategy loop sets it up, opens and closes it and clears it; other code
// reaches it through its global pointer. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "march/target_ref.h"
#include "screens/clock_codes.h"
#include "screens/command_plans.h"
#include "screens/commands/select_kinds.h"
#include "screens/cursor_guide.h"
#include "screens/map_selection_state.h"
#include "screens/commands/army_menus.h"
#include "screens/commands/city_menu.h"
#include "screens/commands/player_menu.h"
#include "screens/commands/town_menu.h"
#include "screens/army_list_win.h"
#include "screens/map_command_windows.h"
#include "screens/map_hud_windows.h"
#include "screens/mapinfo/army_plate.h"
#include "screens/mapinfo/city_plate.h"
#include "screens/mapinfo/gate_plate.h"
#include "screens/mapinfo/map_balloon_windows.h"
#include "screens/mapinfo/town_plate.h"
#include "screens/on_map_plates.h"
#include "ui/prims/prim.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/time_control.h"

class CArtificialObject;
class CCmnButtonSet;
class CArtificialObjectManager;
class CEffectSlot;
class CGunzeiFunc;
class CTargetFunc;
class CTextLabel;
class CView;

// Set at a fresh start of play; read by the screen object and the main command bar.
extern bool MapIntroPending;
// Set by the start of a new game's play; read by the guidance and the command drivers.
extern bool FreshStartFlag;
// Counts the starts of play (read by the music choice, the guidance and the battle).
extern int PlayStartCounter;
// The map's marker animation switch, read by the army display and the screen; cleared while the
// change of season is shown over the map.
extern bool g_MapMarkerAnimOn;
// A city is focused on the map (mirrors the screen's own flag).
extern std::uint8_t g_CityFocusOn;

// A plate the pointer may take: shown and not locked by a selection.
[[nodiscard]] inline bool IsPlatePickable(const CStrategyInfoWindow& plate) {
    return plate.IsVisible() && plate.selectionLock == 0;
}

// An entry of the appointment list: the officer to appoint and the city he is to serve.
struct SAppointmentEntry {
    int officerId = -1;
    int cityId = -1;
};


// The counts of the screen's plates.
inline constexpr std::size_t kMapCityPlates = 60;
inline constexpr std::size_t kMapTownPlates = 300;
inline constexpr std::size_t kMapGatePlates = 20;
inline constexpr std::size_t kMapArmyPlates = 1000;
// The plates of officers travelling alone: one for each journey on the screen, up to this many.
inline constexpr std::size_t kMapJourneyPlates = 32;
// Unit-figure slots a target window may follow: 0 to 15659.
inline constexpr int kMapFigureSlots = 15660;

// A city label's rectangle as the spreading moves it.
struct SLabelRect {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

// The rubber-band frame of an army drag selection.
struct SMapDragFrame {
    bool shown = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    CPrimBoxLine box;
};

template <class T>
using MapPlate = CCmnInitAnimeWindowWithoutControl<T>;

class CStrategyWinMgr : public CCmnControl {
public:
    CStrategyWinMgr();
    ~CStrategyWinMgr() override;
    CStrategyWinMgr(const CStrategyWinMgr&) = delete;
    CStrategyWinMgr& operator=(const CStrategyWinMgr&) = delete;

    // Lifecycle: set up when the strategy loop object is built, cleared when it is destroyed;
    // opened when the strategy frame starts, closed when the loop ends or a field battle starts.
    void Init();
    void Clear();
    void Open();
    void Close();

    // The per-frame operations the current frame calls through window layer 1.
    void Update() override;
    void Draw() override;
    void DrawPass() override;
    void Input() override;

    // Clock and panels.
    // 91-93 set the clock's speed and clear its hold and counter; 94 holds it and clears the
    // counter; other codes change nothing.
    void SetClockSpeed(int code);
    void SyncClockWithZoom();
    void ReleaseClockButton();
    void ShowSidePanels(bool show);
    [[nodiscard]] bool IsMainCmdWinShown() const;
    [[nodiscard]] bool IsKeyGuideShown() const;
    // Types 0-14 guide a button of the command bar; any other type none (-1).
    void SetMainCmdGuide(int type);

    // On-map plates and the HUD.
    void ShowOnMapInfoWins(bool show);
    void SetMapHudShown(bool show);
    [[nodiscard]] bool IsCityInfoWinShown(int id) const;
    [[nodiscard]] bool IsTownInfoWinShown(int id) const;
    [[nodiscard]] bool IsGateInfoWinShown(int id) const;
    void SetSelectionLock(std::uint8_t flag);
    void UnlockCityInfoWin(int id);
    void UnlockTownInfoWin(int id);
    void UnlockGateInfoWin(int id);
    void SetGunzeiInfoWinLock(int armyId, std::uint8_t value);
    void SetEndingFlag(std::uint8_t flag);

    // Focus, information windows and popups.
    void CloseInfoWindows();
    void SetFocusCity(int city);
    void ShowCityInfoWin(bool show);
    // After a move or a sortie from a map menu: the input focus goes back to the information
    // panels, on to the next shown one, and the cursor guide points there.
    int CyclePanelFocus();
    void ClosePopupAndInfo();
    [[nodiscard]] SViewRect GetOpenCmdWinRect() const;
    void StartFollowPlayer();
    void UpdateFollowPlayer();

    // Selection support.
    [[nodiscard]] bool IsCityPickMode(bool withMode20) const;
    // In screen mode 1: the hovered or pressed control is the main command bar or one of its
    // buttons.
    [[nodiscard]] bool IsPanelControlFocused() const;
    int MarkCityOfTarget(const STargetRef& target);
    void UpdateMarkedCityWin();
    void PressMarkedCityButton();
    [[nodiscard]] bool IsPointedCityInOwnCities() const;
    [[nodiscard]] CTargetFunc* GetPointedPlace() const;
    [[nodiscard]] CGunzeiFunc* GetPointedArmy() const;

    // The plates: placement, spreading, drawing and pointing.
    void UpdateOnMapInfoWins();
    void SpreadCityLabels(COnMapCityInfoWinBase** plates, int count);
    [[nodiscard]] SLabelRect ClampLabelRect(const SLabelRect& rect, bool compact) const;
    void DrawOnMapInfoWins();
    // Updates the hovered plate and the pointed target; the plate clicked this frame or null.
    CStrategyInfoWindow* FindClickedPlate(bool* firstArmy);
    [[nodiscard]] const void* GetPointedTargetRecord() const;

    // Map input.
    void HandleMapInput();
    [[nodiscard]] bool IsPointerOnCommandWindow(int x, int y) const;
    void OnMapLeftClick();
    void OnMapRightClick();
    bool HandlePlateClick();

    // Click targets and the overlap chooser.
    bool ResolveClickTarget(STargetRef* target);
    // False only when the chooser was shown and cancelled.
    bool ChooseOverlappingTarget(STargetRef* target, CTargetFunc** place = nullptr);
    [[nodiscard]] bool IsCityPlateShown(int id) const;
    [[nodiscard]] bool IsTownPlateShown(int id) const;
    [[nodiscard]] bool IsArmyPlateShown(int id) const;

    // Click actions and the command windows' handlers.
    void OpenCommandWindows(const STargetRef& target);
    void AddClickedTarget(const STargetRef& target);
    // The city menus' handlers: one row per button id of what follows the click.
    void OnCityCommand();
    void OnCitySonotaCommand();
    void OnCitySubCommand();
    void OnArmyCommandDone();
    void OnArmyOtherCommandDone();
    void OnArmyGroupCommandDone();
    void OnPartyCommandDone();

    // The eight on-map command windows in the order of the members.
    [[nodiscard]] std::array<COnMapCommandWinBase*, 8> CommandWindows();
    [[nodiscard]] std::array<const COnMapCommandWinBase*, 8> CommandWindows() const;
    // The clock rule of the per-frame update for the zoom level (the controls with it).
    void UpdateClockForZoom(int level);
    // The info hold: frames run here until a control outside the opened window is pressed.
    void RunInfoHold();

    bool m_Leaving = false;
    CCmnAnimeWindowLeft<CHeaderInfoWinBase> m_HeaderWin;
    CCmnAnimeWindowRight<CSystemButtonWinBase> m_SystemButtonWin;
    CCmnAnimeWindowLeft<CBtnMainCmdBase> m_MainCmdWin;
    CCmnAnimeWindowLeft<CNinmujouWinBase> m_NinmujouWin;
    CCmnAnimeWindowRight<CMinimapWinBase> m_MinimapWin;
    CCmnInitAnimeWindowLeft<CMainJishouLogWinBase> m_JishouLogWin;
    CCmnAnimeWindow<CKeyGuideWinBase> m_KeyGuideWin;
    CCursorGuide m_CursorGuide;
    CCmnInitAnimeWindowLeft<CMainLineNaviWinBase> m_LineNaviWin;
    std::int32_t m_RightPressX = -1;
    std::int32_t m_RightPressY = -1;
    bool m_RightDragged = false;
    bool m_InfoPending = false;
    // A visit asked for while the government office runs: it starts once the office has closed.
    bool m_PendingVisit = false;
    bool m_SubWinOpen = false;
    bool m_TargetPickActive = false;
    bool m_CityFocusOn = false;
    std::int32_t m_FocusCity = 0;
    bool m_OnMapInfoShown = false;
    bool m_InfoLayerOff = false;
    bool m_HudShownA = false;
    bool m_HudShownB = false;
    bool m_HudShownC = false;
    bool m_KeepHudHidden = false;
    std::int32_t m_ScreenMode = 0;
    // The plans of the transfer order, the redistribution and the corps organisation: each
    // command builds its own when it starts and it stays until the next build.
    CIdouMeireiPlan m_IdouPlan;
    CSaibunpaiCityList m_SaibunpaiList;
    CGundanHenseiPlan m_HenseiPlan;
    std::int32_t m_ClickMode = 0;
    std::int32_t m_NextClickMode = 0;
    float m_LastPointerX = 0.0f;
    float m_LastPointerY = 0.0f;
    CTargetFunc* m_FocusTarget = nullptr;
    std::vector<STargetRef> m_PickList;
    std::int32_t m_ShownCityCount = 0;
    std::int32_t m_ShownTownCount = 0;
    std::int32_t m_ShownGunzeiCount = 0;
    std::int32_t m_ShownGateCount = 0;
    std::array<MapPlate<COnMapCityInfoWinBase>, kMapCityPlates> m_CityInfoWins;
    std::array<MapPlate<COnMapTownInfoWinBase>, kMapTownPlates> m_TownInfoWins;
    std::array<MapPlate<COnMapGateInfoWinBase>, kMapGatePlates> m_GateInfoWins;
    std::array<MapPlate<COnMapGunzeiInfoWinBase>, kMapArmyPlates> m_GunzeiInfoWins;
    std::array<COnMapCityInfoWinBase*, kMapCityPlates> m_ShownCityWins{};
    std::array<COnMapTownInfoWinBase*, kMapTownPlates> m_ShownTownWins{};
    std::array<COnMapGateInfoWinBase*, kMapGatePlates> m_ShownGateWins{};
    std::array<COnMapGunzeiInfoWinBase*, kMapArmyPlates> m_ShownGunzeiWins{};
    std::array<MapPlate<COnMapBushouInfoWinBase>, kMapJourneyPlates> m_BushouInfoWins;
    std::int32_t m_ShownBushouCount = 0;
    CCmnInitAnimeWindow<CTargetShuuketsuWinBase> m_MusterTargetWin;
    CCmnInitAnimeWindow<CTargetShutsujinWinBase> m_SortieTargetWin;
    CCmnInitAnimeWindowLeft<CGunzeiListWinBase> m_GunzeiListWin;
    std::array<std::uint8_t, 2> m_GunzeiListFlags{};
    CCmnInitAnimeWindowRight<CMainCityInfoWinBase> m_CityInfoWin;
    CMainTownInfoWin m_TownInfoWin;
    CMainGunzeiInfoWin m_GunzeiInfoWin;
    COnMapCityCommandWin m_CityCmdWin;
    COnMapCitySonotaCommandWin m_CitySonotaCmdWin;
    COnMapCitySubCommandWin m_CitySubCmdWin;
    COnMapTownCommandWin m_TownCmdWin;
    COnMapGunzeiCommandWin m_GunzeiCmdWin;
    COnMapGunzeiSonotaCommandWin m_GunzeiSonotaCmdWin;
    COnMapGunzeiGroupCommandWin m_GunzeiGroupCmdWin;
    COnMapPlayerCommandWin m_PlayerCmdWin;
    CCmnWindow* m_ChooserWin = nullptr;
    bool m_CmdWinOpen = false;
    // While set, the open officer balloon moves beside the pointer at its next update (which clears it).
    bool m_BalloonPlacementRequest = false;
    CEffectSlot* m_PointerEffect = nullptr;
    STargetRef m_PointerTarget;
    std::int32_t m_MusterFigure = -1;
    std::int32_t m_SortieFigure = -1;
    std::array<float, 3> m_MusterPos{};
    std::array<float, 3> m_SortiePos{};
    bool m_PointerMarkerOn = false;
    std::int32_t m_TownSelectIndex = -1;
    std::array<std::uint8_t, 2> m_SubCmdMenuFlags{};
    std::array<std::int32_t, 4> m_CouncilValues{-1, -1, -1, -1};
    std::int32_t m_CmdValue = -1;
    bool m_DebateMode = false;
    // The demand's target selection shows the cities of this demand: 0 gold, 1 food, 2 prisoners.
    std::int32_t m_DemandMode = 0;
    bool m_CmdWinBusy = false;
    bool m_SelectBusy = false;
    std::int32_t m_BlinkCounter = 0;
    std::int32_t m_SavedClockCode = 0;
    // What the open selection window registers: its button set (the decide button second) and
    // its second control (the list button).
    CCmnButtonSet* m_SelectionButtons = nullptr;
    CCmnControl* m_SelectionSecond = nullptr;
    CTextLabel* m_SelectionCaption = nullptr;
    std::int32_t m_MarkedCity = 0;
    std::int32_t m_MarkedCityWin = 0;
    bool m_PlateClickOn = true;
    bool m_CaptionBlank = false;
    bool m_CitySelectRunning = false;
    std::array<std::uint8_t, 2> m_ListFlags{};
    CCmnWindow* m_PopupWin = nullptr;
    CCmnControl* m_PopupOwner = nullptr;
    bool m_SelectionOpen = false;
    // Set while a map-target selection window is open (the selections' base sets and clears it).
    bool m_InSelection = false;
    // The map pointer's present rectangle (left, top, right, bottom), written by the pointer logic.
    std::array<float, 4> m_MapPointerRect{};
    SMapDragFrame m_DragFrame;
    SMapSelectionState m_MapSelectState;

    // Kept for the windows of later screens (the header and its clock code, the mission
    // letters and their prompt, the command road, the map's furniture), which callers use today.
    // The officer the player's officer visited last (-1 none); the visit's focused officer is
    // m_CmdValue (read and reset by the visit).
    std::int32_t m_LastVisitedBushou = -1;
    // The officer of the last invitation (not asked again today), and the request the screen
    // opens next: its kind (14 a meeting with the officer) and officer; -1 none.
    int lastInvitationOfficer = -1;
    int pendingRequestKind = -1;
    int pendingRequestOfficer = -1;

    // The screen's state; in state 2 the rules leave their message boxes out and only write history.
    int messageState = 0;
    // Set by the player officer's arrival in a city: the strategy loop's pass runs the main bar's
    // council summons while the first is set (a city in focus) and clears it; the summons itself
    // runs once and clears the second.
    std::array<std::uint8_t, 2> m_ArrivalFlags{};
    // The mode the screen is to take up next: 13 when the player goes to a council himself; 0 none.
    std::int32_t pendingMode = 0;
    // Set while the player acts with a mission letter's special authority.
    std::int32_t privilegeMode = 0;
    // The map display the system buttons' switches ask for (the window holds the switches).
    [[nodiscard]] bool IsTownDisplayOn() const;
    [[nodiscard]] bool IsSwitch273On() const;
    [[nodiscard]] bool IsSwitch276On() const;
    // The information selection window of the system buttons is running.
    bool selectInfoRunning = false;
    // Holds the follow-rate bars' pulse counter at 0 while set.
    std::uint8_t juuzokuPulseHeld = 0;
    // The two further panels beside the city panel, shown or hidden.
    std::array<bool, 2> sidePanelShown{};
    // A request to refresh the city information, with its counter.
    std::uint8_t cityInfoRefresh = 0;
    int cityInfoRefreshCounter = 0;
    // The panel controls, shown or hidden as a whole: the map camera hides them on entering the
    // whole-map level and shows them on leaving it, unless the screen holds them hidden (outside
    // the target selections' modes 32-34).
    void ShowPanelControls(bool on) {
        panelControlsShown = on;
        ++panelSwitches;
    }
    [[nodiscard]] bool MayNotifyPanel() const {
        return panelHoldHidden == 0 || (m_ScreenMode >= kSelectKindCityList && m_ScreenMode <= kSelectKindMove);
    }
    bool panelControlsShown = true;
    std::uint8_t panelHoldHidden = 0;
    int panelSwitches = 0;
    // The world position of the map's place marker's target while it is shown.
    bool markedTargetShown = false;
    std::array<float, 3> markedTarget{};
    // Four controls of the screen (the clock and three more) that a battle's end may disable.
    std::array<bool, 4> controlEnabled{true, true, true, true};
    // The information panels (0-10) and the one that has the focus; a panel is visible while its
    // window is shown.
    static constexpr int kPanelCount = 11;
    [[nodiscard]] bool IsPanelVisible(int panel) const {
        return panel >= 0 && panel < kPanelCount && panelVisible[static_cast<std::size_t>(panel)];
    }
    std::array<bool, kPanelCount> panelVisible{};
    int focusedPanel = 0;
    // The current frame's focused control, the guide's starting point.
    int focusedControl = -1;
    // What the map balloons read and write (the override flag above is the map's overlay flag,
    // set while a map-target selection is in progress): the army-move flag while the army-move
    // selection window is open; the two opened flags are set when a balloon opens a main
    // information window.
    std::uint8_t armyMove = 0;
    std::uint8_t mainInfoOpened = 0;
    std::uint8_t armyInfoOpened = 0;
    std::vector<SAppointmentEntry> appointmentEntries;
    // The screen rectangle of the open overlay window; empty while none is open.
    [[nodiscard]] SViewRect GetOverlayRect() const { return overlayRect; }
    SViewRect overlayRect{};
    // The list views' two bytes: a list switched the screen layers off, and a list left the
    // dimming filter and caption up for the next list of a chain.
    std::uint8_t listLayersOff = 0;
    std::uint8_t listFilterKept = 0;
};

[[nodiscard]] CStrategyWinMgr& GetStrategyWinMgr();
// The screen of the running strategy loop: set by its set-up when none is, nulled by its clearing.
extern CStrategyWinMgr* g_StrategyScreen;
[[nodiscard]] CStrategyWinMgr& GetStrategyWinMgr();

// The target of the map's place marker, when it is shown: its world position in out.
[[nodiscard]] bool GetMarkedMapTarget(float out[3]);


// The main bar's clicked or queued control run: a place menu, the government office, a speech
// plate's letter, a mission-letter slot or a player-officer command; false only when a plate or a
// player-officer command said so.
bool OpenMainCommandMenu();
// The place window the player officer was in when the strategy loop last stopped, by his state
// byte: 1 the government office, 2 the visit; any other state nothing.
void ResumePlaceWindow(int state);

// The city-window refresh flag (cityInfoRefresh) set: the city information window refreshed and
// the flag cleared.
void RefreshCityInfoWinIfFlagged();

// Appends the visible models of the set that lie within the range of the view's target point
// (flag 1: only those whose box is in view).
void CollectPickModels(const CView& view, const CArtificialObjectManager& set, std::vector<CArtificialObject*>* out,
                       float range, int flag);
// The plates' orders: ascending depth key; and the drawing order (unhovered plates far to near,
// then the hovered ones).
[[nodiscard]] bool ComparePlateDepth(const CStrategyInfoWindow* a, const CStrategyInfoWindow* b);
[[nodiscard]] bool ComparePlateDrawOrder(const CStrategyInfoWindow* a, const CStrategyInfoWindow* b);
// Where a popup of the size goes near the desired point, off the map screen's bands and windows.
[[nodiscard]] SViewPoint FitPopupPosition(int x, int y, int width, int height);
// Run by the frame pump and every modal loop: latches the camera target under the pointer.
void LatchCameraTarget();
