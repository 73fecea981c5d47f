// The strategic-map screen as the strategy loop drives it (provisional; see strategy_screen.h).
#include "screens/strategy_screen.h"

#include <optional>

#include "command/main_screen_layers.h"
#include "data/game.h"

bool MapIntroPending = false;
bool FreshStartFlag = false;
int PlayStartCounter = 0;

namespace {

std::optional<CStrategyWinMgr> g_screenHolder;
CStrategyWinMgr& Screen() {
    if (!g_screenHolder) g_screenHolder.emplace();
    return *g_screenHolder;
}
CMainCommandBar g_bar;

}  // namespace

void CStrategyWinMgr::Init() { initialised = true; }

void CStrategyWinMgr::Clear() {
    initialised = false;
    handlers = {};
}

void CStrategyWinMgr::ShowScreen() {
    shown = true;
    infoWindowsOpen = true;
}

void CStrategyWinMgr::HideScreen() {
    shown = false;
    infoWindowsOpen = false;
}

CStrategyWinMgr& GetStrategyWinMgr() { return Screen(); }

bool CStrategyWinMgr::RunTargetSelection(std::vector<int>* /*results*/, bool (*/*isTarget*/)(int),
                                         bool (*/*confirm*/)(int), void (*/*onControl*/)(int),
                                         void (*/*onHover*/)(int), int /*kind*/, int /*presetCity*/) {
    ++targetSelections;
    return selectionAnswer;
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
