// The city selection window.
#include "screens/commands/select_city_win.h"

#include <algorithm>

#include "app/screen_settings.h"
#include "data/city.h"
#include "march/target_func.h"
#include "screens/strategy_screen.h"
#include "stage/core/stage.h"
#include "stage/overlay/selection_display.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/window_layers.h"

// The pick's callbacks capture nothing and reach the window through this pointer. Open sets it;
// Close and the destructor clear it when it still names their window.
CCmnSelectCityWinBase* g_SelectCityWin = nullptr;

namespace {

constexpr int kSelCityCount = 60;
constexpr int kSelCityNoKind = -1;
// The decide set stands centred above the bottom edge; the list set left of the centre.
constexpr int kSelCityDecideWidth = 140;
constexpr int kSelCityBottomRise = 68;
// Distance from the screen's centre to the set's left edge: on a width of 1280 it stands at 640 -
// 453 = 187.
constexpr int kSelCityListLeft = 453;

// The city of a pick: a place below 60 that has a city record; null otherwise.
CCity* SelCityOfPick(const STargetRef& target) {
    // The kind and the index are checked before the city is asked for. The result can still be
    // null, so callers test it.
    if (target.Kind() != TargetKind::Place) return nullptr;
    const CTargetFunc* place = target.GetTargetFunc();
    if (place == nullptr || place->GetIndex() >= static_cast<std::uint32_t>(kSelCityCount)) return nullptr;
    return target.GetCity();
}

// Open and Close both branch on these two tests, so the kind row must not change while the window
// is open, or Close would undo the wrong setup.
bool SelCityIsDiplomacy(const CCmnSelectStageWinBase& w) { return w.KindRow().highlight == ESelectHighlight::StageSetB; }
bool SelCityIsListView(const CCmnSelectStageWinBase& w) { return w.KindRow().highlight == ESelectHighlight::Toggle271; }

vhgl::S_VECTOR4 SelCityLookAt(const CCameraCtrl& camera) {
    return vhgl::S_VECTOR4{static_cast<float>(camera.lookAt.x), static_cast<float>(camera.lookAt.y),
                           static_cast<float>(camera.lookAt.z), 1.0f};
}

}  // namespace

// An empty pick is valid. Otherwise the first target that is a city decides, by id: with a
// non-city, city 12 and city 40 only 12 is looked up among the candidates. Without such a city or
// without an open window the answer is false.
bool IsPickedCityCandidate(const std::vector<STargetRef>& picks) {
    if (picks.empty()) return true;
    const CCity* city = nullptr;
    for (const STargetRef& target : picks) {
        if ((city = SelCityOfPick(target)) != nullptr) break;
    }
    if (city == nullptr || g_SelectCityWin == nullptr) return false;
    const auto& candidates = g_SelectCityWin->candidates;
    return std::any_of(candidates.begin(), candidates.end(),
                       [city](const CCity* c) { return c->GetId() == city->GetId(); });
}

CCmnSelectCityWinBase::CCmnSelectCityWinBase() = default;

CCmnSelectCityWinBase::~CCmnSelectCityWinBase() {
    if (IsSelectionOpen()) CCmnSelectCityWinBase::Close();
    // Covers a window whose Close did not run here, so no callback reaches a destroyed object.
    if (g_SelectCityWin == this) g_SelectCityWin = nullptr;
}

void CCmnSelectCityWinBase::SetCandidates(const std::vector<CCity*>& cities, std::int32_t value, std::uint8_t flag) {
    candidates.clear();
    for (CCity* city : cities) {
        // Null entries are left out here, which lets the other methods use the candidates without
        // a test.
        if (city != nullptr) candidates.push_back(city);
    }
    listValue = value;
    listFlag = flag;
    // The picks land in the window's own vector; RunPick gives up while this pointer is null.
    pickList = &picks;
    pick.isValid = IsPickedCityCandidate;
    pick.onChosen = nullptr;
    pick.onCommand = [](int controlId, const std::vector<STargetRef>&) {
        return g_SelectCityWin != nullptr && g_SelectCityWin->OnControlClick(controlId);
    };
    pick.onHover = [](int controlId) {
        if (g_SelectCityWin != nullptr) g_SelectCityWin->OnControlHover(controlId);
    };
    // With no candidates there is nothing to list, so the list button is hidden.
    listButtons.buttons[0].SetVisible(!candidates.empty());
    // The open's highlight had no candidates yet.
    if (IsSelectionOpen() && SelCityIsDiplomacy(*this)) HighlightCandidates();
}

// Ids outside 0..59 or not among the candidates are ignored. A match goes into both lists, because
// a later click on decide replaces result with chosen.
void CCmnSelectCityWinBase::AddChosenCity(int cityId) {
    if (cityId < 0 || cityId >= kSelCityCount) return;
    for (CCity* city : candidates) {
        if (city->GetId() == cityId) {
            result.push_back(city);
            chosen.push_back(city);
            return;
        }
    }
}

void CCmnSelectCityWinBase::HighlightCandidates() const { SetStageHighlightCities(candidates); }

void CCmnSelectCityWinBase::Open() {
    if (IsSelectionOpen() || GetOpenSelection() != nullptr) return;
    g_SelectCityWin = this;
    CCmnSelectStageWinBase::Open();
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    const int sw = GetScreenWidth();
    const int sh = GetScreenHeight();

    decideButtons.layer = layer;
    // The two sets use opposite slots: this one passes no kind for its first button, the list set
    // none for its second.
    decideButtons.Setup(kSelectDecideSetId, kSelCityNoKind, kSelectDecideKind, (sw - kSelCityDecideWidth) / 2,
                        sh - kSelCityBottomRise);
    decideButtons.AddToFrame();
    screen.m_SelectionButtons = &decideButtons;

    listButtons.layer = layer;
    listButtons.Setup(kSelectListSetId, kSelectListKind, kSelCityNoKind, sw / 2 - kSelCityListLeft, sh - kSelCityBottomRise);
    listButtons.AddToFrame();
    // Read before it is reset: a click on the list button sets the mode, and the next open shows
    // the set once on the strength of it.
    listButtons.SetVisible(listMode != 0);
    listMode = 0;
    screen.m_SelectionSecond = &listButtons.buttons[0];

    result.clear();
    chosen.clear();

    if (CFilterWinMgr* filter = GetFilterWinMgr(); filter != nullptr) {
        // The whole state is copied before the buttons change, and Close copies it back.
        captionButtons = filter->SystemButtons();
        CImageButton* buttons = filter->SystemButtons().buttons;
        buttons[0].SetVisible(false);
        buttons[1].SetVisible(false);
        for (int i = 0; i < 3; ++i) buttons[i].SetEnabled(true);
        buttons[2].SetVisible(true);
    }

    CCameraCtrl& cam = GetStage().cameraCtrl;
    if (SelCityIsDiplomacy(*this)) {
        CStage& stage = GetStage();
        savedDiplomacyView = stage.mapOverlay;
        stage.mapOverlay = 1;
        HighlightCandidates();
        // The camera is saved before it is snapped or moved, so that Close returns to the player's
        // own view.
        cam.SaveState(camera);
        cam.SnapToCurrent();
        cam.overview = false;
        (void)cam.MoveTo(1, false, SelCityLookAt(cam), kSelectRegionDistance, 0.0, cam.pitch);
    } else if (SelCityIsListView(*this)) {
        cam.SaveState(camera);
        cam.overview = true;
        cam.SnapToCurrent();
        vhgl::S_VECTOR4 at = SelCityLookAt(cam);
        double yaw = cam.yaw;
        double pitch = cam.pitch;
        // The locals start from the current view and are then given to MoveTo as its goal.
        cam.ComputeZoomTarget(kSelectWholeMapDistance, cam.distance, false, at, yaw, pitch);
        (void)cam.MoveTo(KindRow().farSteps, false, at, kSelectWholeMapDistance, yaw, pitch);
    }
}

void CCmnSelectCityWinBase::Close() {
    if (!IsSelectionOpen()) return;
    CCameraCtrl& cam = GetStage().cameraCtrl;
    // Mirrors the branches of Open; for other kinds neither the camera nor the overlay was saved,
    // so none is restored.
    if (SelCityIsDiplomacy(*this)) {
        GetStage().resources.ClearCityHighlight();
        GetStage().mapOverlay = savedDiplomacyView;
        cam.RestoreState(camera, true);
        savedDiplomacyView = 0;
    } else if (SelCityIsListView(*this)) {
        cam.overview = false;
        cam.RestoreState(camera, true);
    }

    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.m_SelectionButtons = nullptr;
    screen.m_SelectionSecond = nullptr;
    decideButtons.RemoveFromFrame();
    listButtons.RemoveFromFrame();

    if (CFilterWinMgr* filter = GetFilterWinMgr(); filter != nullptr) filter->SystemButtons().CopyState(captionButtons);

    CCmnSelectStageWinBase::Close();
    // A late callback of the pick finds no window.
    if (g_SelectCityWin == this) g_SelectCityWin = nullptr;
}

bool CCmnSelectCityWinBase::RunPick() {
    picks.clear();
    result.clear();
    if (pickList == nullptr) return false;
    pickMode = kPickClickMode;
    pickInitialCity = initialCity;
    const bool picked = CCmnSelectStageWinBase::RunPick();
    // Targets that are not cities are skipped, so result can be shorter than picks or even empty.
    if (picked) {
        for (const STargetRef& target : picks) {
            if (CCity* city = SelCityOfPick(target); city != nullptr) result.push_back(city);
        }
    }
    // True also without a pick when a command button filled result from chosen during the run, and
    // true for a pick that held no city.
    return !result.empty() || picked;
}

bool CCmnSelectCityWinBase::OnControlClick(int controlId) {
    // Both buttons end the run with the chosen cities; the list button also leaves listMode at 1.
    // Any other control resets the mode and lets the pick go on.
    if (controlId == kSelectDecideId || controlId == kSelectListId) {
        result = chosen;
        if (controlId == kSelectListId) listMode = 1;
        return true;
    }
    listMode = 0;
    return false;
}

// The lock is set for all plates first and then lifted for the candidates. Without candidates
// nothing is locked, and the false result tells ReleasePlateLock to leave the lock alone.
bool LockPlatesButCandidates(const std::vector<CCity*>& candidates) {
    if (candidates.empty()) return false;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.SetSelectionLock(1);
    for (const CCity* city : candidates) screen.UnlockCityInfoWin(city->GetId());
    return true;
}

void ReleasePlateLock(bool locked) {
    if (locked) GetStrategyWinMgr().SetSelectionLock(0);
}

bool CCmnSelectCityWin::Run() {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // The result is kept over the modal run, so the release matches what was locked even if the
    // candidates change meanwhile.
    const bool locked = LockPlatesButCandidates(candidates);
    // The flag is up exactly while the modal loop runs and comes down before the plates are
    // released.
    screen.m_CitySelectRunning = true;
    const bool chose = RunModal(true);
    screen.m_CitySelectRunning = false;
    ReleasePlateLock(locked);
    return chose;
}
