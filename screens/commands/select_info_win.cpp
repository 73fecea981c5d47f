/*
 * Runs a map selection that refuses every direct pick and takes its answer from the decide button,
 * and moves the camera to a given place in steps. Open publishes the window in g_SelectInfoWin and
 * puts up the buttons, SetCandidates installs the pick's callbacks, RunPick runs the base's pick
 * and gathers the cities into results, and Close puts the caption's buttons back. SetCandidates
 * has to come before RunPick, which gives up without a pick list. UpdateCamera works apart from
 * the pick, one step per call, driven by cameraStep.
 */
#include "screens/commands/select_info_win.h"

#include "app/screen_settings.h"
#include "data/city.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "ui/system/filter_win_mgr.h"

// The pick's callbacks are plain functions and reach the window through this pointer; while it is
// null the control callbacks do nothing.
CCmnSelectInfoWinBase* g_SelectInfoWin = nullptr;

namespace {

constexpr int kSelInfoDecideKind = 17;
constexpr int kSelInfoListKind = 10;
constexpr int kSelInfoNoKind = -1;
constexpr int kSelInfoDecideWidth = 140;
constexpr int kSelInfoBottomRise = 68;
constexpr int kSelInfoListLeft = 453;
// The camera's zoom at the first step, and the level beyond which it counts as zoomed out.
constexpr double kSelInfoZoomDistance = 24000.0;
constexpr int kSelInfoZoomedOutLevel = 3;
// The focus glide of the third step, and the place indexes of the towns and the node limit.
constexpr int kSelInfoFocusSteps = 30;
// Ranges of the focus ids, each counted from 0 in its own group; only towns are shifted by 60 to
// become place indexes.
constexpr int kSelInfoCities = 60;
constexpr int kSelInfoTowns = 300;
constexpr int kSelInfoTownPlaceBase = 60;
constexpr int kSelInfoArmies = 1000;
constexpr int kSelInfoNodes = 2500;

// No picked target is ever accepted, whatever it is, so a click on a place does not become the
// choice.
bool SelInfoRefusePick(const std::vector<STargetRef>& /*picks*/) { return false; }

bool SelInfoControlClick(int controlId, const std::vector<STargetRef>& /*picks*/) {
    return g_SelectInfoWin != nullptr && g_SelectInfoWin->OnControlClick(controlId);
}

void SelInfoControlHover(int controlId) {
    if (g_SelectInfoWin != nullptr) g_SelectInfoWin->OnControlHover(controlId);
}

}  // namespace

CCmnSelectInfoWinBase::CCmnSelectInfoWinBase() = default;

CCmnSelectInfoWinBase::~CCmnSelectInfoWinBase() {
    // Closed here while its button sets still stand, so that none is left on a layer.
    if (IsSelectionOpen()) CCmnSelectInfoWinBase::Close();
    if (g_SelectInfoWin == this) g_SelectInfoWin = nullptr;
}

CCmnSelectHyoujouWinBase::CCmnSelectHyoujouWinBase() {
    // Starts with the camera steps already finished, so UpdateCamera does nothing unless
    // cameraStep is set again.
    cameraStep = kCameraDone;
    focusCity = focusTown = focusArmy = focusNode = -1;
}

void CCmnSelectInfoWinBase::SetCandidates(const std::vector<CCity*>& cities, int value) {
    candidates.clear();
    for (CCity* city : cities)
        if (city != nullptr) candidates.push_back(city);
    listViewValue = value;
    listViewByte = 1;
    // The pick writes into this window's own list, which RunPick empties before each run and reads
    // afterwards.
    pickList = &picks;
    pick.isValid = &SelInfoRefusePick;
    pick.onChosen = nullptr;
    pick.onCommand = &SelInfoControlClick;
    pick.onHover = &SelInfoControlHover;
    // The button's own flag: its set stays hidden, so the button is never shown nor clicked.
    listButtons.buttons[0].SetVisible(!candidates.empty());
}

void CCmnSelectInfoWinBase::Open() {
    if (IsSelectionOpen() || GetOpenSelection() != nullptr) return;
    g_SelectInfoWin = this;
    CCmnSelectStageWinBase::Open();

    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager != nullptr) {
        // The state is copied before the buttons are hidden, since Close restores the caption from
        // this copy.
        captionButtons.CopyState(manager->SystemButtons());
        for (CImageButton& b : manager->SystemButtons().buttons) {
            b.SetVisible(false);
            b.SetEnabled(true);
        }
    }

    const int w = GetScreenWidth();
    const int h = GetScreenHeight();
    // Centred by its width of 140: on a 1280 by 720 screen the set stands at x 570, y 652, and the
    // list button's set below at x 187.
    decideButtons.Setup(kSelectDecideSetId, kSelInfoNoKind, kSelInfoDecideKind, (w - kSelInfoDecideWidth) / 2,
                        h - kSelInfoBottomRise);
    decideButtons.layer = layer;
    for (CDlgButton& b : decideButtons.buttons) b.layer = layer;
    decideButtons.AddToFrame();
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.m_SelectionButtons = &decideButtons;

    listButtons.Setup(kSelectListSetId, kSelInfoListKind, kSelInfoNoKind, w / 2 - kSelInfoListLeft, h - kSelInfoBottomRise);
    listButtons.layer = layer;
    for (CImageButton& b : listButtons.buttons) b.layer = layer;
    listButtons.AddToFrame();
    listButtons.SetVisible(false);
    screen.m_SelectionSecond = &listButtons;

    results.clear();
    chosen.clear();
}

void CCmnSelectInfoWinBase::Close() {
    // A second Close must not copy captionButtons back again, as the caption may have changed
    // since the first.
    if (!IsSelectionOpen()) return;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // Each pointer is cleared only if it still names this window's set, and before the sets leave
    // the frame.
    if (screen.m_SelectionButtons == &decideButtons) screen.m_SelectionButtons = nullptr;
    if (screen.m_SelectionSecond == &listButtons) screen.m_SelectionSecond = nullptr;
    decideButtons.RemoveFromFrame();
    listButtons.RemoveFromFrame();
    if (CFilterWinMgr* manager = GetFilterWinMgr(); manager != nullptr) manager->SystemButtons().CopyState(captionButtons);
    CCmnSelectStageWinBase::Close();
    if (g_SelectInfoWin == this) g_SelectInfoWin = nullptr;
}

bool CCmnSelectInfoWinBase::RunPick() {
    picks.clear();
    results.clear();
    if (pickList == nullptr) return false;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    pickMode = kPlainClickMode;
    pickInitialCity = -1;
    // The flag is up only while the base's pick runs, and comes down whether or not something was
    // picked.
    screen.m_CitySelectRunning = true;
    const bool picked = CCmnSelectStageWinBase::RunPick();
    screen.m_CitySelectRunning = false;
    if (picked) {
        for (const STargetRef& target : picks) {
            // Place indexes from 60 on are towns and gates, so only real cities get through to
            // results.
            if (target.Kind() != TargetKind::Place || target.Index() >= kSelInfoCities) continue;
            if (CCity* city = target.GetCity(); city != nullptr) results.push_back(city);
        }
    }
    // Also true when the pick ended as picked but gave no city, so a caller has to look at results
    // and not only at the return value.
    return !results.empty() || picked;
}

bool CCmnSelectInfoWinBase::OnControlClick(int controlId) {
    if (controlId != kSelectDecideId) return false;
    // The decide button answers with the chosen list as it stands, which may be empty.
    results = chosen;
    return true;
}

void CCmnSelectInfoWinBase::UpdateCamera() {
    CCameraCtrl& camera = GetStage().cameraCtrl;
    switch (cameraStep) {
    case kCameraZoom: {
        // The level is read before the zoom, which changes it; the next step needs to know whether
        // the map was zoomed out beforehand.
        const int levelBefore = camera.ZoomLevel();
        camera.ZoomToNow(kSelInfoZoomDistance);
        if (levelBefore > kSelInfoZoomedOutLevel) zoomedOut = 1;
        cameraStep = kCameraSettle;
        break;
    }
    case kCameraSettle:
        if (zoomedOut != 0) {
            zoomedOut = 0;
            // The overview mode is ended one call after the zoom, and only if the level was above
            // 3 before it.
            camera.overview = false;
        }
        cameraStep = kCameraFocus;
        break;
    case kCameraFocus: {
        CMapFocus& focus = GetMapFocus();
        // The first id in range wins, in the order city, town, army, node; the others are then
        // ignored. Town 15 becomes place 75.
        if (focusCity >= 0 && focusCity < kSelInfoCities) {
            focus.FocusTarget(GetPlaceFunc(static_cast<std::uint32_t>(focusCity)), kSelInfoFocusSteps);
        } else if (focusTown >= 0 && focusTown < kSelInfoTowns) {
            focus.FocusTarget(GetPlaceFunc(static_cast<std::uint32_t>(focusTown + kSelInfoTownPlaceBase)),
                              kSelInfoFocusSteps);
        } else if (focusArmy >= 0 && focusArmy < kSelInfoArmies) {
            focus.FocusTarget(GetGunzeiFunc(static_cast<std::uint32_t>(focusArmy)), kSelInfoFocusSteps);
        } else if (focusNode >= 0 && focusNode < kSelInfoNodes) {
            if (const CNode* node = GetNode(static_cast<std::uint32_t>(focusNode)); node != nullptr) {
                // A node has only grid coordinates, so they are turned into a world position
                // first. An id without a node leaves the camera where it is.
                vhgl::S_VECTOR4 at{};
                GridToWorldPosition(&at, SGridPoint{node->x, node->z});
                focus.FocusPosition(at, kSelInfoFocusSteps);
            }
        }
        // Finished even when no id was in range, so the glide is started at most once.
        cameraStep = kCameraDone;
        break;
    }
    default:
        break;
    }
}
