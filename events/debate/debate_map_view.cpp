// The strategic map looked at from the debate's hall: the phase it interrupts is kept, the map's
// camera is the same at every look, and in the shown hall the map's windows come up in their
// reduced form with the back button while the frame draws the map instead of the hall.
#include <cstdint>
#include <vector>

#include "app/frame_services.h"
#include "app/run_frame.h"
#include "events/debate/debate_manager.h"
#include "data/bushou.h"
#include "data/ninmujou.h"
#include "events/match/match_entry.h"
#include "library/social/social_run.h"
#include "library/social/social_wnd.h"
#include "lists/info_bushou_list.h"
#include "lists/info_list.h"
#include "rules/record_ids.h"
#include "render/view_module.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "stage/scenery/stage_environment.h"
#include "ui/system/fade_filter.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace zessen {

namespace {

constexpr unsigned kMapViewFade = 3;
constexpr int kMapViewDefaultSet = 33;

// The first look keeps the map's camera as the hall found it; every later look starts there.
void TakeMapCamera(CCameraCtrl& camera, SCameraBlock& saved, bool& kept) {
    if (!kept) {
        saved = camera.Block();
        kept = true;
    } else {
        camera.SetBlock(saved);
    }
}

}  // namespace

void CManager::ViewMapFromDebate() {
    savedPhase = phase;
    SetPhase(DP_MAP_VIEW);
    CCameraCtrl& camera = GetStage().cameraCtrl;
    TakeMapCamera(camera, savedMapCamera, mapCameraSaved);
    camera.changed = true;
    camera.forceApply = true;
    if (!present) return;
    RequestViewModule(kViewModuleMap, false);
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.m_DebateMode = true;
    screen.Open();
    screen.ShowOnMapInfoWins(true);
    (void)GetMapFocus().SetFollowedArmy(nullptr);
    backButton.Open();
    // The hall's lighting gives way to the map's.
    GetStageEnvironment().RestorePreviousSet(0.0f);
    mapShown = true;
}

void CManager::ShowLetterOfficerInfo() {
    const DebateRequest& r = g_CurrentDebateRequest;
    CBushou* officer = r.letter != nullptr ? FindBushou(r.letter->GetTargetWord(3)) : nullptr;
    // Where nobody looks at the hall only a player standing in for the person sees the list.
    if (officer == nullptr || (!present && GetInfoBrowseDouble() == nullptr)) return;
    RunInfoIchiranBushouView({officer}, {}, 0, false);
    if (frame_services::IsQuitRequested()) left = true;
}

void CManager::ShowMissionRelations(const std::vector<int>& officers) {
    if (officers.empty() || (!present && GetSocialWndDouble() == nullptr)) return;
    TakeMapCamera(GetStage().cameraCtrl, savedMapCamera, mapCameraSaved);
    if (present) RequestViewModule(kViewModuleMap, false);
    CSocialWnd& screen = GetSocialWnd();
    screen.state.debateMode = 1;
    OpenSocialWndOnList(officers.front(), officers);
    RunSocialWnd();
    screen.state.debateMode = 0;
    if (present) RequestViewModule(kViewModuleDebate, false);
    if (frame_services::IsQuitRequested()) left = true;
}

void CManager::CloseMapView() {
    if (!mapShown) return;
    mapShown = false;
    backButton.Close();
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.Close();
    screen.ShowOnMapInfoWins(false);
    screen.m_DebateMode = false;
}

void CManager::StepMapView() {
    if (mapShown) {
        const CCmnControl* clicked = GetWindowLayers().activated;
        const bool button = clicked != nullptr && clicked->GetId() == CBackButtonWinBase::kBackButton;
        const CMouseState* mouse = FindMouseState();
        const bool right = mouse != nullptr && mouse->IsClick(kMouseRight);
        if (!button && !right) return;
        if (right) PlaySystemSe2();
        FadeOutScreenAndWait(kMapViewFade);
    }
    const bool shown = mapShown;
    SetPhase(savedPhase);
    if (!shown) return;
    RequestViewModule(kViewModuleDebate, false);
    CloseMapView();
    const int set = g_CurrentDebateRequest.kind;
    GetStageEnvironment().SelectSet(set >= 0 && set <= 3 ? kMapViewDefaultSet + set : kMapViewDefaultSet, 0.0f);
    if (RunFrame() != 0 || frame_services::IsQuitRequested()) {
        left = true;
        return;
    }
    FadeInScreenAndWait(kMapViewFade);
}

}  // namespace zessen
