// The strategic-map screen as the strategy loop drives it: the screen object with its clock
// control and handler slots, the on-map windows, the main command bar, the start-of-play
// presentation, and the flags that the loop, the screen and the command drivers share.
//
// Provisional: until the screen is built it has no windows; each part keeps only the state that
// its callers read back, and the main command bar is never clicked. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "screens/command_plans.h"
#include "screens/provisional_balloon_windows.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/time_control.h"

// Set at a fresh start of play; read by the screen object and the main command bar.
extern bool MapIntroPending;
// Set by the start of a new game's play; read by the guidance and the command drivers.
extern bool FreshStartFlag;
// Counts the starts of play (read by the music choice, the guidance and the battle).
extern int PlayStartCounter;
// The map's marker animation switch, read by the army display and the screen; cleared while the
// change of season is shown over the map.
extern bool g_MapMarkerAnimOn;

// The clock display's speed codes (speed 0-2 as 91-93).
inline constexpr int kClockCodeFirst = 91;

// The guide that points the cursor from one control to another. Until the screen has controls
// it keeps the last pair of targets it was given (a control id and a panel index).
class CCursorGuide {
public:
    void SetTargets(int fromControl, int toPanel) {
        from = fromControl;
        to = toPanel;
        ++calls;
    }
    int from = -1;
    int to = -1;
    int calls = 0;
};

// The minimap window of the map screen. Provisional: a plain window.
class CMinimapWinBase : public CCmnWindow {};

// An on-map information window as the map balloons ask of it: shown, and its own suppress byte.
struct SOnMapWindowState {
    bool visible = false;
    std::uint8_t suppress = 0;
    // Visible and not suppressed.
    [[nodiscard]] bool IsPickable() const { return visible && suppress == 0; }
};

// The main city information window: the city it shows, its lock byte and whether it is open.
struct SMainCityInfoWin {
    void SetCity(int id) { city = id >= 0 && id < 60 ? id : -1; }
    void Open() {
        open = true;
        ++opens;
    }
    int city = -1;
    std::uint8_t locked = 0;
    bool open = false;
    int opens = 0;
};

// The main army information window: the army reference it shows and whether it is open.
struct SMainArmyInfoWin {
    void Open() {
        open = true;
        ++opens;
    }
    GunzeiInfoRef ref;
    bool open = false;
    int opens = 0;
};

// An entry of the appointment list: the officer to appoint and the city he is to serve.
struct SAppointmentEntry {
    int officerId = -1;
    int cityId = -1;
};

// Screen modes of a map-target selection.
inline constexpr int kScreenModeSelectCity = 32;
inline constexpr int kScreenModeSelectTown = 33;
inline constexpr int kScreenModeSelectMove = 34;

class CStrategyWinMgr {
public:
    using Handler = std::function<void()>;
    static constexpr int kHandlerSlots = 6;

    // Set-up from the strategy loop's control, and its tear-down (the map balloons' windows with
    // them).
    void Init();
    void Clear();
    // Shown on window layer 1 with its windows open; hidden and off its layer.
    void ShowScreen();
    void HideScreen();
    void SetMapHudShown(bool shown) { hudShown = shown; }
    // Codes 91-93 set the clock control's speed and clear its hold (the stopped look) and
    // counter; 94 sets the hold and clears the counter; other codes change nothing.
    void SetClockSpeed(int code);
    [[nodiscard]] bool IsClockPaused() const { return timeControl.button.stopped != 0; }
    [[nodiscard]] int ClockCode() const { return timeControl.speedCode; }
    // The clock control's notify handler: the clock button calls handler slot 0, a speed button
    // sets the clock's speed; then the control takes the speed back.
    void OnTimeControl();
    void ShowCityInfoWin(bool on) { cityInfoShown = on; }
    void CloseInfoWindows() { infoWindowsOpen = false; }
    void OpenMissionLetterWindow() { missionLetterOpen = true; }
    // Drops the pending mission-letter prompt (its marker and the two records it names).
    void ResetLetterPrompt() {
        letterPrompt = 0;
        letterPromptValue = 0;
        if (letterPromptMarker == 0) return;
        letterPromptMarker = 0;
        letterPromptRefs = {-1, -1};
    }
    // The per-frame step: the pulse, and the map balloons (asked to pick again when the mouse
    // moved).
    void Step();
    // A cursor marker whose release had to wait for its busy slot is let go again.
    static void ReleaseWaitingCursorMarker();
    // The target selection on the map. Provisional: answers from selectionAnswer and counts.
    bool RunTargetSelection(std::vector<int>* results, bool (*isTarget)(int), bool (*confirm)(int),
                            void (*onControl)(int), void (*onHover)(int), int kind, int presetCity);

    // The officer of the last invitation (not asked again today), and the request the screen
    // opens next: its kind (14 a meeting with the officer) and officer; -1 none.
    // Set while a debate runs as the map's own mode, under the map's rules of the shadows' reach.
    std::uint8_t m_DebateMode = 0;
    int lastInvitationOfficer = -1;
    int pendingRequestKind = -1;
    int pendingRequestOfficer = -1;
    // The help notice of the mission letters: whether it is up, its text and second field, and
    // how often the notices were rebuilt.
    bool helpNoticeShown = false;
    std::array<char, 64> helpNoticeText{};
    int helpNoticeValue = 0;
    int noticeRebuilds = 0;

    bool initialised = false;
    bool shown = false;
    // The screen's state; in state 2 the rules leave their message boxes out and only write history.
    int state = 0;
    // The selection kind a selection window's open stored.
    std::int32_t mode = 0;
    // The mode the screen is to take up next: 13 when the player goes to a council himself; 0 none.
    std::int32_t pendingMode = 0;
    // Provisional: set while the player acts with a mission letter's special authority.
    std::int32_t privilegeMode = 0;
    // Provisional: the node a sortie's armies meet at, marked with the city of the planner's corps.
    void MarkMapNode(int node, int city) {
        markedNode = node;
        markedNodeCity = city;
    }
    int markedNode = -1;
    int markedNodeCity = -1;
    // Provisional: the city selected on the map in map-focus mode (-1 none).
    int focusedCity = -1;
    CCmnAnimeWindowRight<CMinimapWinBase> minimap;
    bool selectionAnswer = false;
    int targetSelections = 0;
    // The on-map windows are shown; covered while window layer 2 is switched off over them.
    bool hudShown = false;
    bool covered = false;
    // The display switch D2 (on when the screen is built, toggled by the map's system button 276)
    // and the override flag (set while a map-target selection window or the sortie dialog is open).
    std::uint8_t switchD2 = 1;
    // The further display switches D1 and D3-D6 that the information dialog shows.
    std::uint8_t switchD1 = 1;
    std::uint8_t switchD3 = 1;
    std::uint8_t switchD4 = 1;
    std::uint8_t switchD5 = 1;
    std::uint8_t switchD6 = 1;
    std::uint8_t switchOverride = 0;
    bool leaving = false;
    bool infoPending = false;
    bool infoWindowsOpen = false;
    bool infoWindowsHeld = false;
    bool missionLetterOpen = false;
    // The mission-letter prompt: its flag, value, marker and the two records it names.
    std::uint8_t letterPrompt = 0;
    int letterPromptValue = 0;
    std::uint16_t letterPromptMarker = 0;
    std::array<int, 2> letterPromptRefs{-1, -1};
    // The information selection window of the system buttons is running.
    bool selectInfoRunning = false;
    // Holds the follow-rate bars' pulse counter at 0 while set.
    std::uint8_t juuzokuPulseHeld = 0;
    // The screen's pulse, advanced by 2 a step and wrapped at 60: the army cards' blink phase.
    int pulseCounter = 0;
    // The clock control, on window layer 1 while the screen is shown.
    CTimeControl timeControl;
    bool cityInfoShown = false;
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
        return panelHoldHidden == 0 || (mode >= kScreenModeSelectCity && mode <= kScreenModeSelectMove);
    }
    bool panelControlsShown = true;
    std::uint8_t panelHoldHidden = 0;
    int panelSwitches = 0;
    // Provisional: the world position of the map's place marker's target while it is shown.
    bool markedTargetShown = false;
    std::array<float, 3> markedTarget{};
    // Four controls of the screen (the clock and three more) that a battle's end may disable.
    std::array<bool, 4> controlEnabled{true, true, true, true};
    std::array<Handler, kHandlerSlots> handlers{};
    int steps = 0;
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
    CCursorGuide cursorGuide;
    // What the map balloons read and write (the override flag above is the map's overlay flag,
    // set while a map-target selection is in progress): the army-move flag while the army-move
    // selection window is open; the two opened flags are set when a balloon opens a main
    // information window.
    std::uint8_t armyMove = 0;
    std::uint8_t mainInfoOpened = 0;
    std::uint8_t armyInfoOpened = 0;
    // The on-map windows of the cities, towns, gates and armies.
    std::array<SOnMapWindowState, 60> cityWindows{};
    std::array<SOnMapWindowState, 300> townWindows{};
    std::array<SOnMapWindowState, 20> gateWindows{};
    std::array<SOnMapWindowState, 1000> armyWindows{};
    // The three main information windows (city, army, officer).
    SMainCityInfoWin mainCityInfo;
    SMainArmyInfoWin mainArmyInfo;
    bool mainOfficerInfoOpen = false;
    [[nodiscard]] bool IsMainInfoWindowShown() const {
        return mainCityInfo.open || mainArmyInfo.open || mainOfficerInfoOpen;
    }
    std::vector<SAppointmentEntry> appointmentEntries;
    // The first display option: switch D4 on and the override off (the first item of the display
    // menu); the second: switches D3 and D6 on, or the override on (its fourth item).
    [[nodiscard]] bool IsDisplayOptionA() const { return switchD4 != 0 && switchOverride == 0; }
    [[nodiscard]] bool IsDisplayOptionB() const { return (switchD3 != 0 && switchD6 != 0) || switchOverride != 0; }
    // The screen rectangle of the open overlay window; empty while none is open.
    [[nodiscard]] SViewRect GetOverlayRect() const { return overlayRect; }
    SViewRect overlayRect{};
    // The mouse position of the last step; a move asks the balloons to pick again.
    int lastMouseX = -1;
    int lastMouseY = -1;
    // The plans of the transfer order, the redistribution and the corps organisation; each
    // command builds its own when it starts and it stays until the next build.
    CIdouMeireiPlan idouPlan;
    CSaibunpaiCityList saibunpaiList;
    CGundanHenseiPlan henseiPlan;
};

[[nodiscard]] CStrategyWinMgr& GetStrategyWinMgr();

// The target of the map's place marker, when it is shown: its world position in out.
[[nodiscard]] bool GetMarkedMapTarget(float out[3]);

// The hold flag of every on-map information window.
void SetOnMapInfoWindowsHeld(bool held);

// The main command bar of the map screen.
class CMainCommandBar {
public:
    void Show(bool on) { shown = on; }
    // Refreshes what the bar shows when a refresh is allowed.
    void Refresh() { ++refreshes; }
    // The per-pass update.
    void Update() {}

    bool shown = false;
    bool refreshRequested = false;
    bool refreshAllowed = true;
    int refreshes = 0;
};

[[nodiscard]] CMainCommandBar& GetMainCommandBar();

// Opens and runs the sub-command window of a clicked button of the main bar (none is clicked).
void OpenMainCommandMenu();
// Re-opens the screen of the player officer's present place for his location kind.
void ResumePlayerPlace(int locationKind);
// The start-of-play presentation of the player's officer: it switches the five main-screen
// layers on again; in a hero-story game it also clears FreshStartFlag and the start counter.
void RunStartOfPlayGuidance(bool heroStoryGame);

// The pairing test of a command's participants: neither officer's city byte is 0.
[[nodiscard]] bool AreBushouCitiesSet(int officerA, int officerB);

// For tests: the screen, the bar and the flags back to the start.
void ResetStrategyScreen();
