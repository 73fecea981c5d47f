/*
 * Lets the player pick a city from candidates split into modes. After Open, SetModeCandidates
 * stores one list per mode and settles the starting mode; Run then brackets the modal pick with
 * the plate lock. A click on the row during the pick comes back through OnModeChange, which swaps
 * candidates, highlight and unlocked plates together. The shared base works on a row that belongs
 * to the derived window.
 */
#include "screens/commands/select_request_win.h"

#include <cstdio>
#include <cstring>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/screen_settings.h"
#include "data/city.h"
#include "screens/strategy_screen.h"
#include "stage/overlay/selection_display.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kSelReqYouseiRowId = 422;
constexpr int kSelReqYoukyuuRowId = 426;
constexpr int kSelReqYouseiGuide = 27;
constexpr int kSelReqYoukyuuGuide = 26;
// The mode row's anchor: 16 in from the left, 56 up from the bottom.
constexpr int kSelReqRowX = 16;
constexpr int kSelReqRowRise = 56;
// The demand's mode buttons and the messages that explain an empty mode.
constexpr int kSelReqYoukyuuFirstButton = 428;
constexpr int kSelReqYoukyuuFirstMessage = 11059;
constexpr int kSelReqCities = 60;

}  // namespace

// The row is a member of the derived class and is not yet constructed here, so the reference may
// only be bound, not used.
CCmdSelectModeCityWinBase::CCmdSelectModeCityWinBase(CSelectModeButtonSet& row, int rowId, int guideText)
    : row_(row), rowId_(rowId), guideText_(guideText) {}

CCmdSelectYouseiCityWinBase::CCmdSelectYouseiCityWinBase()
    : CCmdSelectModeCityWinBase(modeButtons, kSelReqYouseiRowId, kSelReqYouseiGuide) {}

CCmdSelectYoukyuuCityWinBase::CCmdSelectYoukyuuCityWinBase()
    : CCmdSelectModeCityWinBase(modeButtons, kSelReqYoukyuuRowId, kSelReqYoukyuuGuide) {}

// The base destructors run after modeButtons is gone, so the row has to come off here. If the
// final window has already closed, the check makes this a no-op.
CCmdSelectYouseiCityWinBase::~CCmdSelectYouseiCityWinBase() {
    if (IsSelectionOpen()) CCmdSelectModeCityWinBase::Close();
}

CCmdSelectYoukyuuCityWinBase::~CCmdSelectYoukyuuCityWinBase() {
    if (IsSelectionOpen()) CCmdSelectModeCityWinBase::Close();
}

void CCmdSelectModeCityWinBase::Open() {
    if (IsSelectionOpen()) return;
    CCmnSelectCityWinBase::Open();
    // The base open does nothing while another selection is open; the row must not be added then.
    if (!IsSelectionOpen()) return;

    // Setup clears the row's availability, so candidates have to be given after Open. On a screen
    // 1080 high, y is 1024.
    row_.Setup(rowId_, kSelReqRowX, GetScreenHeight() - kSelReqRowRise, this);
    row_.SetOwnerCallback(this, &CCmdSelectModeCityWinBase::OnModeChange);
    row_.parent = this;
    row_.layer = layer;
    GetWindowLayers().AddView(&row_);
    row_.Build();
    row_.Select(currentMode);

    keyGuide.parent = this;
    keyGuide.layer = layer;
    GetWindowLayers().AddView(&keyGuide);
    keyGuide.SetText(GetMapScreenText(guideText_));
    keyGuide.SetVisible(false);
}

void CCmdSelectModeCityWinBase::Close() {
    if (!IsSelectionOpen()) return;
    // Undone before the base close, since afterwards the check above would return early and leave
    // these views registered.
    GetWindowLayers().RemoveView(&keyGuide);
    row_.DetachControlSet();
    GetWindowLayers().RemoveView(&row_);
    CCmnSelectCityWinBase::Close();
}

// Needs count between 1 and kSelectModeMax, and no null list. It does not itself call
// SetCandidates or set the highlight.
void CCmdSelectModeCityWinBase::TakeModeLists(const std::vector<CCity*>* const* lists, int count) {
    int mode = count - 1;
    for (int i = 0; i < count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (&modeLists[k] != lists[i]) modeLists[k] = *lists[i];
    }
    // The last mode is the fallback and needs no test: sizes 0, 4, 2 give mode 1, and three empty
    // lists give mode 2.
    for (int i = 0; i < count - 1; ++i) {
        if (!modeLists[static_cast<std::size_t>(i)].empty()) {
            mode = i;
            break;
        }
    }
    currentMode = mode;
    NoteMode(mode);
    std::array<std::int32_t, kSelectModeMax> sizes{};
    for (int i = 0; i < count; ++i) {
        sizes[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(modeLists[static_cast<std::size_t>(i)].size());
    }
    row_.SetModes(sizes.data(), mode);
    row_.Select(mode);
    row_.SetEnabled(true);
    row_.SetVisible(true);
}

void CCmdSelectYouseiCityWinBase::SetModeCandidates(const std::vector<CCity*>& first, const std::vector<CCity*>& second) {
    const std::vector<CCity*>* const lists[2] = {&first, &second};
    TakeModeLists(lists, 2);
}

void CCmdSelectYoukyuuCityWinBase::SetModeCandidates(const std::vector<CCity*>& gold, const std::vector<CCity*>& food,
                                                     const std::vector<CCity*>& prisoners) {
    const std::vector<CCity*>* const lists[3] = {&gold, &food, &prisoners};
    TakeModeLists(lists, 3);
}

void CCmdSelectYoukyuuCityWinBase::NoteMode(int mode) { GetStrategyWinMgr().m_DemandMode = mode; }

void CCmdSelectModeCityWinBase::OnModeChange() {
    const int mode = row_.currentMode;
    // With no button selected the row reports its mode count, which is rejected here.
    if (mode < 0 || mode >= row_.ModeCount()) return;
    currentMode = mode;
    NoteMode(mode);
    const std::vector<CCity*>& list = modeLists[static_cast<std::size_t>(mode)];
    SetCandidates(list, listValue, listFlag);
    std::vector<int> ids;
    for (const CCity* city : list)
        if (city != nullptr) ids.push_back(city->GetId());
    SetStageHighlightCities(list);
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // Lock first, then unlock the new list's plates, so those of the previous mode do not stay
    // open.
    screen.SetSelectionLock(1);
    modeLocked = true;
    for (const int id : ids) {
        if (id >= 0 && id < kSelReqCities) screen.UnlockCityInfoWin(id);
    }
}

// templateRun casts self back from void*, so self must point to exactly the class that function
// belongs to.
bool CCmdSelectModeCityWinBase::RunInPlateLock(bool (*templateRun)(void*), void* self) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // Remembered now because a mode change can replace the candidates during the run. If they
    // start empty, modeLocked still gets the lock released.
    const bool locked = !candidates.empty();
    if (locked) {
        screen.SetSelectionLock(1);
        for (const CCity* city : candidates) {
            if (city->GetId() < kSelReqCities) screen.UnlockCityInfoWin(city->GetId());
        }
    }
    modeLocked = false;
    screen.m_CitySelectRunning = true;
    const bool chose = templateRun(self);
    screen.m_CitySelectRunning = false;
    if (locked || modeLocked) screen.SetSelectionLock(0);
    modeLocked = false;
    return chose;
}

bool CCmdSelectYouseiCityWin::Run() { return RunInPlateLock(&CCmdSelectYouseiCityWin::RunTemplate, this); }
bool CCmdSelectYoukyuuCityWin::Run() { return RunInPlateLock(&CCmdSelectYoukyuuCityWin::RunTemplate, this); }

// Control 429 is mode 1 and shows message 11060; a mode with cities leaves the guide line alone.
void CCmdSelectYoukyuuCityWinBase::OnControlHover(int controlId) {
    const int mode = controlId - kSelReqYoukyuuFirstButton;
    if (mode < 0 || mode >= modeButtons.ModeCount()) return;
    if (!modeLists[static_cast<std::size_t>(mode)].empty()) return;
    std::snprintf(hoverText, sizeof(hoverText), "%s", GetMessage(static_cast<std::uint32_t>(kSelReqYoukyuuFirstMessage + mode)));
    CFrame* frame = GetCurrentFrame();
    frame->keyGuide = hoverText;
    frame->keyGuideSet = true;
}
