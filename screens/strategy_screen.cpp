// The strategic-map screen object: construction, set-up and clearing, opening and closing.
#include "screens/strategy_screen.h"

#include <algorithm>
#include <optional>

#include "app/screen_settings.h"
#include "command/main_screen_layers.h"
#include "data/game.h"
#include "march/figures/gunzei_manager.h"
#include "stage/overlay/balloon_manager.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

bool MapIntroPending = false;
bool FreshStartFlag = false;
int PlayStartCounter = 0;
bool g_MapMarkerAnimOn = true;
std::uint8_t g_CityFocusOn = 0;
CStrategyWinMgr* g_StrategyScreen = nullptr;

namespace {

std::optional<CStrategyWinMgr> g_screenHolder;
CStrategyWinMgr& Screen() {
    if (!g_screenHolder) g_screenHolder.emplace();
    return *g_screenHolder;
}
CMainCommandBar g_bar;

// Provisional: the clock control at the right end of the header band.
constexpr int kScreenLayer = 1;
constexpr int kClockRightInset = 88;
constexpr int kClockTop = 4;

}  // namespace

CStrategyWinMgr::CStrategyWinMgr() {
    m_TownInfoWin.visible = 0;
    width = GetScreenWidth();
    height = GetScreenHeight();
}

CStrategyWinMgr::~CStrategyWinMgr() = default;

void CStrategyWinMgr::Init() {
    if (g_StrategyScreen == nullptr) g_StrategyScreen = this;
    if (!initialised) GetBalloonManager().Init();
    initialised = true;
}

void CStrategyWinMgr::ReleaseWaitingCursorMarker() {
    CBalloonManager& balloons = GetBalloonManager();
    if (balloons.markerReleasePending == 0) return;
    balloons.markerReleasePending = 0;
    balloons.UpdateMarkerEffect(false);
}

void CStrategyWinMgr::Clear() {
    g_StrategyScreen = nullptr;
    if (initialised) GetBalloonManager().Clear();
    initialised = false;
    handlers = {};
    timeControl.RemoveFromFrame();
}

void CStrategyWinMgr::Step() {
    ++steps;
    pulseCounter = (pulseCounter + 2) % 60;
    ReleaseWaitingCursorMarker();
    if (!initialised) return;
    int mx = -1;
    int my = -1;
    GetMousePos(&mx, &my);
    CBalloonManager& balloons = GetBalloonManager();
    if (mx != lastMouseX || my != lastMouseY) balloons.repick = 1;
    lastMouseX = mx;
    lastMouseY = my;
    balloons.Update();
    // The far markers of the armies go on the 2-D list with the screen's drawing.
    GetGunzeiManager().FlushArmyMarkers();
}

void CStrategyWinMgr::ShowScreen() {
    shown = true;
    infoWindowsOpen = true;
    timeControl.RemoveFromFrame();
    timeControl.layer = kScreenLayer;
    timeControl.x = GetScreenWidth() - kClockRightInset;
    timeControl.y = kClockTop;
    timeControl.SetNotifyHandler(this, &CStrategyWinMgr::OnTimeControl);
    timeControl.AddToFrame();
}

void CStrategyWinMgr::HideScreen() {
    shown = false;
    infoWindowsOpen = false;
    timeControl.RemoveFromFrame();
}

void CStrategyWinMgr::SetClockSpeed(int code) {
    if (code == kClockCodeFirst + 3) {
        timeControl.button.stopped = 1;
    } else if (code >= kClockCodeFirst && code <= kClockCodeFirst + 2) {
        timeControl.SetSpeedMode(code);
        timeControl.button.stopped = 0;
    } else {
        return;
    }
    timeControl.button.counter = 0;
}

void CStrategyWinMgr::OnTimeControl() {
    const int id = GetWindowLayers().GetActivatedControlId();
    CGame& game = GetGameData();
    if (id == kTimeButtonId) {
        if (handlers[0]) handlers[0]();
    } else if (id >= kClockCodeFirst && id <= kClockCodeFirst + 2) {
        // The clicked button already shows the next speed: the control's code holds the one chosen.
        const int code = timeControl.speedCode;
        if (code >= kClockCodeFirst && code <= kClockCodeFirst + 2) {
            game.state.speed = static_cast<std::uint8_t>(code - kClockCodeFirst);
        }
    }
    timeControl.SetSpeedMode(kClockCodeFirst + std::min<int>(game.state.speed, 2));
}

CStrategyWinMgr& GetStrategyWinMgr() { return Screen(); }

bool CStrategyWinMgr::RunTargetSelection(std::vector<int>* /*results*/, bool (*/*isTarget*/)(int),
                                         bool (*/*confirm*/)(int), void (*/*onControl*/)(int),
                                         void (*/*onHover*/)(int), int /*kind*/, int /*presetCity*/) {
    ++targetSelections;
    return selectionAnswer;
}

bool GetMarkedMapTarget(float out[3]) {
    const CStrategyWinMgr& screen = Screen();
    if (!screen.markedTargetShown) return false;
    std::copy(screen.markedTarget.begin(), screen.markedTarget.end(), out);
    return true;
}

void SetOnMapInfoWindowsHeld(bool held) { Screen().infoWindowsHeld = held; }

CMainCommandBar& GetMainCommandBar() { return g_bar; }

void OpenMainCommandMenu() {}
void ResumePlayerPlace(int /*locationKind*/) {}

void RunStartOfPlayGuidance(bool heroStoryGame) {
    ShowMainScreenLayers(true, true);
    if (heroStoryGame) {
        FreshStartFlag = false;
        PlayStartCounter = 0;
    }
}

bool AreBushouCitiesSet(int officerA, int officerB) {
    const CGame& game = GetGameData();
    const auto cityByte = [&game](int id) {
        return static_cast<unsigned>(id) < CBushou::kCount ? game.bushous[static_cast<std::size_t>(id)].cityId : 0xFF;
    };
    return cityByte(officerA) != 0 && cityByte(officerB) != 0;
}

void ResetStrategyScreen() {
    g_screenHolder.emplace();
    g_bar = CMainCommandBar{};
    MapIntroPending = false;
    FreshStartFlag = false;
    PlayStartCounter = 0;
}
