/*
 * Lets the player pick a move target on the map in a loop of its own, for one army or a group.
 * RunGunzeiMoveTargetPick opens the window, sets army and armyList, which the loop and the plate
 * marks read, then runs it and closes it. In each pass HandlePointer has the balloon manager find
 * the target under the pointer, feeds it to the route preview and passes clicks on. Take stores
 * the target in chosen and clears running; the ways of giving up clear running alone, so a chosen
 * of kind None means that nothing was picked.
 */
#include "screens/commands/select_gunzei_idou_win.h"

#include <algorithm>
#include <cstddef>

#include "app/application.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "march/gunzei_func.h"
#include "march/target_func.h"
#include "rules/bushou_getters.h"
#include "rules/city_values.h"
#include "rules/force_relations.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"
#include "rules/town.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "stage/overlay/balloon_manager.h"
#include "stage/overlay/selection_display.h"
#include "stage/overlay/stage_arrows.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kIdouCancelKind = 11;
constexpr int kIdouForceCount = 60;
// Place indexes form one range: cities 0 to 59, towns 60 to 359, gates 360 to 379. Each constant
// is the first index past its group.
constexpr int kIdouCityCount = 60;
constexpr int kIdouTownEnd = 360;
constexpr int kIdouGateEnd = 380;

bool IsIdouForce(int force) { return force >= 0 && force < kIdouForceCount; }

// The map's own cursor (the one shown while no control is under the pointer), which the frame's
// mouse pass keeps.
void ApplyIdouCursor(int kind) {
    CWindowLayerSet& layers = GetWindowLayers();
    layers.defaultCursorKind = kind;
    // While a control is hovered the shown cursor is left alone and only the default changes.
    if (layers.hovered == nullptr) layers.cursorKind = kind;
    if (CApplication* application = GetApplication(); application != nullptr) application->UpdateCursor();
}

// The preview let go; the routes other windows stored stay.
void ResetIdouRoutePreview(CStageArrows& arrows) {
    arrows.previewSource = nullptr;
    arrows.previewArmy = nullptr;
    arrows.previewTarget.Clear();
    // Both states go to idle, so that no requested preview is left waiting after the selection.
    arrows.requestedState = CStageArrows::kIdle;
    arrows.state = CStageArrows::kIdle;
}

}  // namespace

int GetTargetForceId(const STargetRef& target) {
    switch (target.Kind()) {
    case TargetKind::Army: {
        const CGunzeiFunc* army = target.GetArmy();
        return army != nullptr ? GetGunzeiForceIdById(army->GetIndex()) : -1;
    }
    case TargetKind::Place: {
        const CPlaceFunc* place = target.GetPlace();
        // A missing place becomes -1, which fits none of the ranges below and so ends in the -1
        // after them.
        const int index = place != nullptr ? static_cast<int>(place->GetIndex()) : -1;
        if (index >= 0 && index < kIdouCityCount) return GetCityForceIdById(index);
        // Each group is indexed from its own start: place 75 is town 15, place 365 is gate 5.
        if (index >= kIdouCityCount && index < kIdouTownEnd) return GetTownForceIdById(index - kIdouCityCount);
        if (index >= kIdouTownEnd && index < kIdouGateEnd) {
            // The gate's force is read straight from the game data, so a value outside 0 to 59 is
            // turned into -1 here.
            const int force = GetGameData().gates[static_cast<std::size_t>(index - kIdouTownEnd)].forceId;
            return IsIdouForce(force) ? force : -1;
        }
        return -1;
    }
    default: return -1;
    }
}

void CCmnSelectGunzeiIdouWinBase::Open() {
    CCmnSelectStageWinBase::Open();
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // Remembers whether armyMove was raised here; Close leaves the flag alone otherwise.
    flagSet_ = FindPlayerGunzei(1) >= 0;
    if (flagSet_) screen.armyMove = 1;
    chosen = STargetRef{};
    // Placed from the middle and the lower edge of the screen: at 1280 by 720 the button stands at
    // x 578, y 660.
    cancelButton.Setup(kSelectIdouCancelId, kIdouCancelKind, GetScreenWidth() / 2 - 62, GetScreenHeight() - 60, 1.0f);
    cancelButton.SetVisible(true);
    cancelButton.SetPressSound(2);
    cancelButton.SetThirdSound(2);
    cancelButton.SetClickHandler(this, &CCmnSelectGunzeiIdouWinBase::OnButtonClick);
    AddChild(&cancelButton, kWindowLayerCount);
}

void CCmnSelectGunzeiIdouWinBase::Close() {
    // The button is a member of this window, so it has to leave the layers before the window is
    // destroyed.
    GetWindowLayers().RemoveView(&cancelButton);
    ApplyIdouCursor(0);
    // No cursor kind equals -1, so the next UpdateCursor applies its kind whatever it is.
    appliedCursor = -1;
    armyList = nullptr;
    if (flagSet_ && FindPlayerGunzei(1) >= 0) GetStrategyWinMgr().armyMove = 0;
    flagSet_ = false;
    CCmnSelectStageWinBase::Close();
}

// With a list only its entries count, and army itself is a moving one only if it is listed.
bool CCmnSelectGunzeiIdouWinBase::IsMovingArmy(int armyId) const {
    if (armyList == nullptr) return armyId == army;
    return std::find(armyList->begin(), armyList->end(), armyId) != armyList->end();
}

void CCmnSelectGunzeiIdouWinBase::MarkMovingPlates(std::uint8_t value) const {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // army needs no range test because RunSelection turns away ids outside 0 to 999 first. The
    // group's ids come unchecked from the caller and are tested one by one below.
    screen.SetGunzeiInfoWinLock(army, value);
    if (armyList == nullptr) return;
    for (const int id : *armyList)
        if (id >= 0 && id <= 999) screen.SetGunzeiInfoWinLock(id, value);
}

bool CCmnSelectGunzeiIdouWinBase::RunSelection() {
    // Refused before any flag, plate or preview is touched, so there is nothing to put back.
    if (army < 0 || army > 999) return false;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    CBalloonManager& balloons = GetBalloonManager();
    balloons.enabled = 1;
    // The balloons' and the stage's selection flags, as an enclosing selection left them.
    SStageSelectionDisplay& display = GetStageSelectionDisplay();
    const std::uint8_t savedBalloonFlag = balloons.showNodeMarkers;
    const std::uint8_t savedStageFlag = display.selectionSwitch;
    balloons.showNodeMarkers = 1;
    display.selectionSwitch = 1;
    // The map shows the route the army would march to the pointed target.
    CStageArrows& arrows = GetStage().arrows;
    CGunzeiFunc* mover = GetGunzeiFunc(static_cast<std::uint32_t>(army));
    arrows.previewSource = mover;
    arrows.previewArmy = mover;
    // The preview starts without a target; HandlePointer fills it in from the balloons on each
    // pass that reaches the map.
    arrows.previewTarget.Clear();
    arrows.requestedState = CStageArrows::kPreviewRequested;
    screen.m_TargetPickActive = true;
    // The moving armies' plates are marked: they can be neither pointed nor taken.
    MarkMovingPlates(1);
    CWindowLayerSet& layers = GetWindowLayers();
    running = 1;
    while (running != 0) {
        layers.UpdateMouse();
        // A control that is pressed but not yet activated keeps the mouse to itself, so the same
        // press cannot also pick a target on the map.
        const bool controlHeld = layers.pressed != nullptr && layers.activated == nullptr;
        if (!controlHeld) HandlePointer();
        UpdateCursor();
        if (running == 0) break;
        // A nonzero return ends the loop with nothing taken, because a taken target has already
        // left through the break above.
        if (RunFrame() != 0) break;
    }
    // Both breaks and the loop's normal end arrive here, so the marks, the preview and the saved
    // flags are put back however the pick ended.
    screen.m_TargetPickActive = false;
    MarkMovingPlates(0);
    ResetIdouRoutePreview(arrows);
    balloons.showNodeMarkers = savedBalloonFlag;
    display.selectionSwitch = savedStageFlag;
    balloons.ResetSelection(false);
    return chosen.Kind() != TargetKind::None;
}

void CCmnSelectGunzeiIdouWinBase::HandlePointer() {
    const CMouseState* mouse = FindMouseState();
    const float mx = mouse != nullptr ? mouse->x : -1.0f;
    const float my = mouse != nullptr ? mouse->y : -1.0f;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // Over the command window the pass stops early: the pointed target, the preview and the last
    // position stay as they were, and no click is read.
    if (screen.IsPointerOnCommandWindow(static_cast<int>(mx), static_cast<int>(my))) return;
    CBalloonManager& balloons = GetBalloonManager();
    balloons.SetEnabled(true);
    // A new search for the target is requested only after a movement. lastX and lastY start at -1,
    // so a pointer on the screen counts as moved in the first pass.
    if (HasMapPointerMoved(false) || mx != lastX || my != lastY) balloons.repick = 1;
    lastX = mx;
    lastY = my;
    screen.m_MapPointerRect = GetStage().cameraCtrl.lastPickRect;
    // The request and the pointer rectangle must be set before Update, and current is read only
    // after it, so that the focus and the preview get this pass's target.
    balloons.Update();
    GetMapFocus().RememberTarget(balloons.current);
    GetStage().arrows.previewTarget = balloons.current;
    // Plates come before the map beneath them; a click they use up must not count as a map click
    // too.
    if (OnMapWindowClick()) return;
    if (mouse == nullptr || running == 0) return;
    if (mouse->IsClick(kMouseLeft)) OnLeftClick();
    else if (mouse->IsClick(kMouseRight)) OnRightClick();
}

bool CCmnSelectGunzeiIdouWinBase::OnMapWindowClick() {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    bool firstArmy = false;
    CStrategyInfoWindow* plate = screen.FindClickedPlate(&firstArmy);
    if (plate == nullptr) return false;
    CBalloonManager& balloons = GetBalloonManager();
    STargetRef target = balloons.current;
    // When the choice between overlapping targets yields nothing, the click is used up and the
    // selection goes on. target is a copy, so balloons.current keeps its value meanwhile.
    if (!firstArmy && !screen.ChooseOverlappingTarget(&target)) return true;
    switch (target.Kind()) {
    case TargetKind::Place:
    case TargetKind::GraphNode:
        if (target.Object() == nullptr) return true;
        Take(target);
        plate->Click();
        return true;
    case TargetKind::Army: {
        const CGunzeiFunc* other = target.GetArmy();
        // An officer's own journey uses the click up without being taken, and the loop continues.
        if (other == nullptr || other->IsTravellingParty()) return true;
        if (IsMovingArmy(other->GetIndex())) {
            balloons.ResetSelection(false);
            // False hands the click on, so HandlePointer still tries it as a plain map click.
            return false;
        }
        balloons.selected = target;
        Take(target);
        return true;
    }
    default: plate->Click(); return true;
    }
}

// Tests nothing itself: callers must first rule out empty objects, travelling parties and moving
// armies. Clearing running ends the loop before its next frame.
void CCmnSelectGunzeiIdouWinBase::Take(const STargetRef& target) {
    chosen = target;
    running = 0;
    PlaySystemSe0();
}

void CCmnSelectGunzeiIdouWinBase::OnLeftClick() {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.CloseInfoWindows();
    CBalloonManager& balloons = GetBalloonManager();
    // The pointed target as the map's own click takes it: a place only while its balloon is up.
    STargetRef target;
    // A click that hits no target drops the selection but still brings the main command window
    // back, as the end of this method does in the other cases.
    if (!screen.ResolveClickTarget(&target)) {
        balloons.ResetSelection(false);
        screen.m_MainCmdWin.Show(true);
        return;
    }
    switch (target.Kind()) {
    case TargetKind::Place:
    case TargetKind::GraphNode:
        if (target.Object() != nullptr) Take(target);
        else balloons.ResetSelection(false);
        break;
    case TargetKind::Army: {
        const CGunzeiFunc* other = target.GetArmy();
        if (other == nullptr) {
            balloons.ResetSelection(false);
        } else if (other->IsTravellingParty()) {
            // Only marked as selected; without Take the loop keeps running.
            balloons.selected = target;
        } else if (IsMovingArmy(other->GetIndex())) {
            balloons.ResetSelection(false);
        } else {
            balloons.selected = target;
            Take(target);
        }
        break;
    }
    case TargetKind::None: balloons.ResetSelection(false); break;
    default: balloons.selected = target; break;
    }
    screen.m_MainCmdWin.Show(true);
}

void CCmnSelectGunzeiIdouWinBase::OnRightClick() {
    // chosen is left untouched, so RunSelection returns false.
    running = 0;
    GetBalloonManager().ResetSelection(false);
    PlaySystemSe2();
}

void CCmnSelectGunzeiIdouWinBase::OnButtonClick() {
    CWindowLayerSet& layers = GetWindowLayers();
    // The handler gets no argument, so the id is read from the layers, and this is done before
    // ClearFocus.
    const int id = layers.GetActivatedControlId();
    if (id == kSelectIdouCancelAltId || id == kSelectIdouCancelId) running = 0;
    layers.ClearFocus();
}

void CCmnSelectGunzeiIdouWinBase::UpdateCursor() {
    // Without a player's officer the force is -1, which makes no target hostile.
    const int player = HasPlayerBushou() ? GetBushouForceIdById(static_cast<std::uint32_t>(GetPlayerBushouId())) : -1;
    const int target = GetTargetForceId(GetBalloonManager().current);
    // Both ids must be real forces before their relation is asked for: player force 3 over an
    // unowned town (-1) gives cursor kind 0.
    const bool hostile = IsIdouForce(player) && IsIdouForce(target) && AreForcesHostile(player, target, false, false);
    const int kind = hostile ? kSelectHostileCursor : 0;
    if (kind == appliedCursor) return;
    appliedCursor = kind;
    ++cursorChanges;
    ApplyIdouCursor(kind);
}

bool RunGunzeiMoveTargetPick(int armyId, const std::vector<int>* group, STargetRef* out) {
    if (armyId < 0 || armyId > 999) return false;
    CCmnSelectGunzeiIdouWin window;
    window.Open();
    window.army = armyId;
    // The list is borrowed, not copied, so the group has to stay alive until Close drops the
    // pointer.
    window.armyList = group;
    const bool taken = window.RunModal(group != nullptr);
    // out is written only on success; after a cancelled pick the caller's old value stands.
    if (taken && out != nullptr) *out = window.GetResult();
    window.Close();
    return taken;
}
