#include "battle/provisional_war_screen.h"

#include <cstddef>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "battle/unit_commands.h"
#include "ui/toolkit/input_state.h"

namespace {

CBattleSceneWin* g_sceneWin = nullptr;
bool g_figureBattleDrawing = false;

}  // namespace

void CWarScreenWindow::Record(const char* operation) const { RecordCall(std::string(name_) + "::" + operation); }

void CWarScreenWindow::Open() {
    open_ = 1;
    Record("Open");
}

void CWarScreenWindow::Close() {
    open_ = 0;
    Record("Close");
}

void CBattleNinmuInfoWin::Refresh() { Record("Refresh"); }

void CBattleUnitCmdWindow::Layout() {}

namespace {

// The list stands at the left of the field, one row per command.
constexpr int kCmdListLeft = 16;
constexpr int kCmdListTop = 160;
constexpr int kCmdListWidth = 160;
constexpr int kCmdListRow = 24;

}  // namespace

bool CBattleUnitCmdWindow::OpenForUnit(const CWarUnit* unit) {
    std::vector<SWarCommandEntry> list;
    entryCount = 0;
    if (BuildWarCommandList(list, unit)) {
        for (const SWarCommandEntry& e : list) {
            if (entryCount >= static_cast<int>(kinds.size())) break;
            kinds[static_cast<std::size_t>(entryCount)] = e.kind;
            enabled[static_cast<std::size_t>(entryCount)] = e.enabled ? 1 : 0;
            ++entryCount;
        }
    }
    multiForm = 0;
    chosenCommand = -1;
    chosenParam = -1;
    hoverValue = -1;
    rect = {kCmdListLeft, kCmdListTop, kCmdListWidth, kCmdListRow * entryCount};
    Open();
    return entryCount > 0;
}

void CBattleUnitCmdWindow::OpenForGroup(const CWarUnit* first) {
    (void)OpenForUnit(first);
    multiForm = 1;
}

void CBattleUnitCmdWindow::CloseList() {
    if (IsOpen()) Close();
    chosenCommand = -1;
    chosenParam = -1;
    hoverValue = -1;
}

bool CBattleUnitCmdWindow::ContainsPoint(int x, int y) const {
    return IsOpen() && x >= rect[0] && x < rect[0] + rect[2] && y >= rect[1] && y < rect[1] + rect[3];
}

void CBattleUnitCmdWindow::Step() {
    const CMouseState* mouse = FindMouseState();
    if (!IsOpen() || mouse == nullptr || (mouse->released & kMouseLeft) == 0) return;
    float px = 0.0f;
    float py = 0.0f;
    float rx = 0.0f;
    float ry = 0.0f;
    mouse->GetPressPos(kMouseLeft, &px, &py);
    mouse->GetReleasePos(kMouseLeft, &rx, &ry);
    const int x = static_cast<int>(rx);
    const int y = static_cast<int>(ry);
    if (!ContainsPoint(x, y) || !ContainsPoint(static_cast<int>(px), static_cast<int>(py))) return;
    const std::size_t row = static_cast<std::size_t>((y - rect[1]) / kCmdListRow);
    if (row < static_cast<std::size_t>(entryCount) && enabled[row] != 0) Choose(kinds[row]);
}

void CBattleUnitCmdWindow::Choose(int kind, int param) {
    chosenCommand = kind;
    chosenParam = param;
    Record(("Choose " + std::to_string(kind)).c_str());
}

void CBattleRectLineWin::Show(int left, int top, int width, int height) {
    rect = {left, top, width, height};
    if (!IsOpen()) Open();
}

void CBattleHeaderInfoWin::SetSpeedMode(int code) {
    speedCode = code;
    Record(("SetSpeedMode " + std::to_string(code)).c_str());
}

void CBattleCursorGuide::Refresh() { Record("Refresh"); }

void CBattleArrowMarker::Bind(int stage) { stageIndex = stage; }
void CBattleArrowMarker::ResetData() {}
void CBattleArrowMarker::Draw() { RecordCall("CBattleArrowMarker::Draw"); }

CBattleAreaLineManager::CBattleAreaLineManager() { lineBuffer.fill(0); }
void CBattleAreaLineManager::Init(int /*quads*/, int /*lines*/) { open = 1; }
bool CBattleAreaLineManager::Register() { return true; }
void CBattleAreaLineManager::Draw() { RecordCall("CBattleAreaLineManager::Draw"); }

void CBattleSceneWin::RequestCutIn(int officer, int kind, int /*flag*/, int /*extra*/) {
    requestedOfficer = officer;
    requestedKind = kind;
    RecordCall("CBattleSceneWin::RequestCutIn " + std::to_string(officer) + " " + std::to_string(kind));
}

CBattleSceneWin* GetBattleSceneWin() { return g_sceneWin; }
CBattleSceneWin* CreateBattleSceneWin() {
    if (g_sceneWin == nullptr) g_sceneWin = new CBattleSceneWin();
    return g_sceneWin;
}
void DestroyBattleSceneWin() {
    delete g_sceneWin;
    g_sceneWin = nullptr;
}

void ClearUnitBillboards() {}
void RebuildUnitBillboards(float /*scale*/) {}
void SetUnitFigureBattleDrawing(bool battle) { g_figureBattleDrawing = battle; }
bool IsUnitFigureBattleDrawing() { return g_figureBattleDrawing; }

