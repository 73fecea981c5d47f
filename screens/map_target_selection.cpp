// The map-target selection runs, the counted map selection, the plate buttons of a run and the
// sortie's two markers.
#include "screens/map_target_selection.h"

#include <cstddef>

#include "app/app_main.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "battle/figures/figure_action.h"
#include "battle/figures/unit_model_manager.h"
#include "data/city.h"
#include "dialogs/sortie_dialog_link.h"
#include "march/gunzei_func.h"
#include "march/army_sound_flag.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "render/picking.h"
#include "render/view_module.h"
#include "render/view_set.h"
#include "ui/toolkit/button_sets.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "stage/overlay/balloon_manager.h"
#include "stage/overlay/selection_display.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Control ids up to this one are command ids.
constexpr int kPickLastCommandId = 3221;
// The image kinds of the selection buttons with which a right click ends a browse (click mode 0).
constexpr int kPickInfoKindA = 22;
constexpr int kPickInfoKindB = 17;
// The region view a counted selection leaves a focused city for.
constexpr double kPickRegionDistance = 24000.0;
// The sortie dialog's controls.
constexpr int kPickConfirmId = 493;
constexpr int kPickEmptyId = 494;
constexpr int kPickButton496 = 496;
constexpr int kPickButton497 = 497;
constexpr int kPickMapGuideText = 56;
constexpr int kPickNoGuideText = -1;
constexpr int kPickGuideLimit = 500;
// The caption's system button a sortie pick brings back once a target is added: the third, the
// relationships, which every command dialog keeps at hand.
constexpr int kPickShownSystemButton = 2;
// Marker figures face north-east; road nodes below this index may carry one.
constexpr float kPickMarkerHeading = 0.7853982f;
constexpr int kPickNodeLimit = 2500;
// Marker windows stand this far above their figure's projected point.
constexpr int kPickMarkerWinRise = 70;

// PickControlId gives -1 where no control stands, so the lower bound also keeps an absent control
// from counting as a command.
[[nodiscard]] bool IsPickCommandId(int id) { return id >= 0 && id <= kPickLastCommandId; }
[[nodiscard]] int PickControlId(const CCmnControl* control) { return control != nullptr ? control->GetId() : -1; }

// The sortie dialog's controls that hold the pointer: its target list (407-411), its two map
// buttons (1092-1093) and its guide (289).
[[nodiscard]] bool IsSortieListId(int id) { return (id >= 407 && id <= 411) || id == 1092 || id == 1093 || id == 289; }
[[nodiscard]] bool IsSortieMapButtonId(int id) { return id == 1092 || id == 1093 || id == 289; }
// The dialog's controls that keep the balloons away while hovered.
[[nodiscard]] bool IsSortieDialogHoverId(int id, bool withGuideButton) {
    return (id >= 493 && id <= 497) || IsSortieListId(id) || (withGuideButton && id == 310);
}

// The selection's button set ends a browse on a right click when its second button is a decide
// or a back button.
[[nodiscard]] bool IsPickInfoSelection(const CCmnButtonSet* buttons) {
    if (buttons == nullptr) return false;
    const int kind = buttons->buttons[1].imageKind;
    return kind == kPickInfoKindA || kind == kPickInfoKindB;
}

[[nodiscard]] bool IsPickRightClick() {
    const CMouseState* mouse = FindMouseState();
    return mouse != nullptr && mouse->IsClick(kMouseRight);
}

// The balloons off after a run: inactive, nothing pointed or chosen, every window closed.
void StopSelectionBalloons() {
    CBalloonManager& balloons = GetBalloonManager();
    if (balloons.enabled != 0) {
        balloons.SetEnabled(false);
        balloons.selected.Clear();
        balloons.HideAll();
    }
    GetMapFocus().RememberTarget(STargetRef{});
}

void SetSelectionSwitches(std::uint8_t value) {
    GetBalloonManager().showNodeMarkers = value;
    GetStageSelectionDisplay().selectionSwitch = value;
}

[[nodiscard]] bool PlateButtonContains(const CCmnControl& control, int px, int py) {
    return RectContainsPoint(control.GetAbsoluteRect(), SViewPoint{px, py});
}

// A plate button shown unpressed, unless it keeps its own state.
void ShowPlateButtonUnpressed(CCmnControl& button) {
    if (!button.IsLatched() && !button.IsToggle()) button.SetPressed(false);
}

// The plate buttons of a screen mode on one city plate (the sortie's remove button only while
// shown).
void CollectPlateButtons(COnMapCityInfoWinBase& plate, int mode, std::vector<CCmnControl*>* out) {
    std::array<CCmnControl*, 2> buttons{};
    const int count = plate.PlateButtons(mode, &buttons);
    for (int i = 0; i < count; ++i) {
        CCmnControl* button = buttons[static_cast<std::size_t>(i)];
        if (mode == 10 && !button->IsVisible()) continue;
        out->push_back(button);
    }
}

// The world position of a grid cell, as the markers keep it.
[[nodiscard]] std::array<float, 3> PickCellPosition(std::int32_t x, std::int32_t z) {
    vhgl::S_VECTOR4 world{};
    GridToWorldPosition(&world, SGridPoint{x, z});
    return {world.x, world.y, world.z};
}

// A marker figure playing the motion at the position (a large flag of no force); its slot, or
// -1 without a free one.
[[nodiscard]] int CreatePickMarker(const std::array<float, 3>& position, int motion) {
    // Every failure gives -1: no manager, no free slot or no figure made. PlaceMarkerWindow,
    // FlyForceFlag and DestroyPickMarker all do nothing with that value, so the callers pass it on
    // unchecked.
    const figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    const int slot = manager != nullptr ? manager->FindFreeSlot() : -1;
    if (slot < 0) return -1;
    if (figures::CreateLargeFlagFigure(slot, vhgl::S_VECTOR4{position[0], position[1], position[2], 1.0f},
                                       kPickMarkerHeading) == nullptr)
        return -1;
    figures::PlayFigureAction(slot, motion);
    return slot;
}

// The caller's slot is changed to -1 once its figure is destroyed, so hiding the same marker twice
// cannot destroy a figure that has since taken the slot.
void DestroyPickMarker(std::int32_t& slot) {
    if (slot < 0 || slot >= kMapFigureSlots) return;
    if (figures::CUnitModelManager* manager = figures::GetUnitModelManager()) manager->DestroyFigureAt(slot);
    slot = -1;
}

// The sortie runs' shared pass: which of the runs it is and what differs between them.
struct SSortieRun {
    bool muster = false;
    const SSortieSelectionCallbacks* callbacks = nullptr;
};

// One sortie-run loop over the pick list.
void RunSortieLoop(CStrategyWinMgr& screen, const SSortieRun& run) {
    // One pass reads the mouse, runs a frame and offers the input in turn to the dialog's list,
    // the plate buttons and the map; if one of the first two takes it, the pass ends there.
    // m_TargetPickActive is both the loop's condition and the map's answer: when HandleMapInput
    // leaves it false a pick has ended, and setting it true again keeps the run going.
    CWindowLayerSet& layers = GetWindowLayers();
    CBalloonManager& balloons = GetBalloonManager();
    SSortieDialogLink& dialog = GetSortieDialogLink();
    // An empty set stands in for missing callbacks, so the tests below need no null check on the
    // pointer; a callback that is not set does not end the run.
    const SSortieSelectionCallbacks none;
    const SSortieSelectionCallbacks& cb = run.callbacks != nullptr ? *run.callbacks : none;
    while (screen.m_TargetPickActive) {
        layers.UpdateMouse();
        // The camera keeps answering the mouse and keys while the player looks for his target.
        HandleCurrentModuleInput();
        if (RunFrame() != 0) {
            if (!run.muster) PlaySystemSe2();
            break;
        }
        if (IsSortieListId(PickControlId(layers.pressed))) {
            balloons.Update();
            if (IsSortieMapButtonId(PickControlId(layers.pressed))) dialog.guideLine = kPickMapGuideText;
            continue;
        }
        if (HandlePlateButtons(screen)) continue;
        const int zoom = GetStage().cameraCtrl.ZoomLevel();
        if (run.muster) {
            const int index = dialog.guideIndex;
            // In the overview index 24 becomes 89, while at another zoom it stays 24; an index of
            // 500 or more gives -1.
            dialog.guideLine = zoom == kOverviewZoomLevel && index == 24 ? 89 : index >= kPickGuideLimit ? kPickNoGuideText : index;
        } else {
            dialog.guideLine = SortieGuideText(dialog.guideIndex, zoom);
        }
        // The muster run asks the dialog link and the sortie run its callbacks. On a yes, or over
        // one of the dialog's controls, the map gets no input in this pass.
        const auto& suppress = run.muster ? dialog.suppressBalloons : cb.suppressBalloons;
        if ((suppress && suppress()) || IsSortieDialogHoverId(PickControlId(layers.hovered), !run.muster)) {
            balloons.Update();
            balloons.HideAll();
        } else {
            screen.HandleMapInput();
        }
        // With an empty list the pick ended without a target. The sortie run stops if onEmpty
        // agrees; the muster run has no such question and is armed again, so it is left through
        // the dialog's buttons, an accepted point or the end of the frames.
        if (!screen.m_TargetPickActive) {
            if (screen.m_PickList.empty()) {
                if (!run.muster && cb.onEmpty && cb.onEmpty()) {
                    PlaySystemSe2();
                    break;
                }
                screen.m_TargetPickActive = true;
            } else if (run.muster) {
                // A refused point is dropped and the run armed again. An accepted one, or one that
                // nobody checks, leaves the flag false and the list filled, which ends the loop
                // and becomes the result.
                if (dialog.acceptMusterPoint && !dialog.acceptMusterPoint(screen.m_PickList)) {
                    screen.m_PickList.clear();
                    screen.m_TargetPickActive = true;
                }
            } else if (cb.onAdded) {
                // A sortie may gather several targets in one run: the picks are handed over, the
                // list emptied and the flag set again. Targets given to onAdded are therefore not
                // in the list that RunSortieSelection returns at the end.
                cb.onAdded(screen.m_PickList);
                screen.m_PickList.clear();
                screen.m_TargetPickActive = true;
                if (CFilterWinMgr* filter = GetFilterWinMgr(); filter != nullptr) {
                    CImageButton& relationships = filter->SystemButtons().buttons[kPickShownSystemButton];
                    relationships.SetVisible(true);
                    relationships.SetEnabled(true);
                }
            }
        }
        const int captured = PickControlId(layers.activated);
        if (run.muster) {
            if (captured == kPickConfirmId || captured == kPickEmptyId) break;
            continue;
        }
        if (captured == kPickConfirmId) {
            layers.ClearFocus();
            if (cb.onConfirm && cb.onConfirm()) break;
        } else if (captured == kPickEmptyId) {
            screen.m_PlateClickOn = true;
            if (cb.onEmpty && cb.onEmpty()) break;
        } else if (captured == kPickButton496) {
            layers.ClearFocus();
            screen.m_PlateClickOn = true;
            if (cb.onButton496 && cb.onButton496()) break;
        } else if (captured == kPickButton497) {
            layers.ClearFocus();
            screen.m_PlateClickOn = true;
            if (cb.onButton497 && cb.onButton497()) break;
            screen.m_NextClickMode = kPickClickMode;
            screen.m_PickList.clear();
            balloons.ResetSelection(false);
            screen.m_TargetPickActive = true;
        }
    }
}

// The sortie runs: begin, the loop, end.
bool RunSortieSelection(CStrategyWinMgr& screen, std::vector<STargetRef>* result, const SSortieRun& run,
                        std::uint8_t switchValue) {
    // What the run changes is put back after the loop: the switches, the info-pending flag of a
    // sortie run, the click mode and, through EndMapSelection, the camera. The loop is left only
    // by breaks or its condition, so each way out passes through these steps.
    BeginMapSelection(screen);
    CBalloonManager& balloons = GetBalloonManager();
    const std::uint8_t savedSwitch = balloons.showNodeMarkers;
    const bool savedInfoPending = screen.m_InfoPending;
    if (!run.muster) screen.m_InfoPending = false;
    if (result != nullptr) result->clear();
    screen.m_PickList.clear();
    screen.m_NextClickMode = kPickClickMode;
    screen.m_TargetPickActive = true;
    SetSelectionSwitches(switchValue);
    balloons.ResetSelection(false);
    if (!run.muster) BeginRouteArrowSelection(nullptr);
    GetWindowLayers().UpdateMouse();
    screen.HandleMapInput();
    // The map input just before may already have cleared the flag; without setting it again the
    // loop could end before its first pass.
    screen.m_TargetPickActive = true;

    RunSortieLoop(screen, run);

    screen.m_TargetPickActive = false;
    EndMapSelection(screen);
    screen.m_NextClickMode = kPlainClickMode;
    CBalloonManager::ReleaseMarker(screen.m_PointerEffect);
    SetSelectionSwitches(savedSwitch);
    if (!run.muster) ClearSelectionRouteArrows();
    if (result != nullptr) *result = screen.m_PickList;
    if (!run.muster) screen.m_InfoPending = savedInfoPending;
    return !screen.m_PickList.empty();
}

}  // namespace

// Runs a single choice: the map fills the screen's pick list, isValid and then onChosen judge it,
// and command ids go to onCommand with the picks so far. The return value tells whether picks are
// left, not whether a command confirmed them. The army sound flag is 0 during the run and set to 1
// afterwards, whatever it was before.
bool RunMapTargetSelection(CStrategyWinMgr& screen, std::vector<STargetRef>* result,
                           const SMapSelectionCallbacks& callbacks, int clickMode, const SMapSelectionContext* context) {
    ArmySoundFlag() = 0;
    if (result != nullptr) result->clear();
    std::vector<STargetRef>& picks = screen.m_PickList;
    picks.clear();
    screen.m_NextClickMode = clickMode;
    screen.m_TargetPickActive = true;

    CBalloonManager& balloons = GetBalloonManager();
    const std::uint8_t savedSwitch = balloons.showNodeMarkers;
    SetSelectionSwitches(1);
    balloons.ResetSelection(false);
    const CTargetFunc* origin = nullptr;
    if (context != nullptr && context->originCity >= 0 && context->originCity < CMapFocus::kCities) {
        origin = GetPlaceFunc(static_cast<std::uint32_t>(context->originCity));
    }
    BeginRouteArrowSelection(origin);
    if (origin != nullptr) screen.m_PointerMarkerOn = true;

    screen.HandleMapInput();
    screen.m_TargetPickActive = true;
    screen.m_MapSelectState.capturedPlateButton = nullptr;
    bool confirmed = false;
    CWindowLayerSet& layers = GetWindowLayers();
    while (screen.m_TargetPickActive) {
        layers.UpdateMouse();
        // The camera keeps answering the mouse and keys: a candidate out of view can be brought
        // into it.
        HandleCurrentModuleInput();
        if (RunFrame() != 0) break;
        // A press that has begun on a control but is not yet an activation belongs to that
        // control; handing the same pass to the map would let one press act on both.
        if (layers.pressed != nullptr && layers.activated == nullptr) continue;
        if (HandlePlateButtons(screen)) continue;
        // A right click ends the run here only in the plain click mode, with a selection open and
        // no information pending; otherwise it is left to HandleMapInput.
        if (screen.m_InSelection && clickMode == kPlainClickMode && !screen.m_InfoPending &&
            IsPickInfoSelection(screen.m_SelectionButtons) && IsPickRightClick()) {
            break;
        }
        screen.HandleMapInput();
        if (!screen.m_TargetPickActive) {
            // Picks that isValid refuses are dropped with a sound and the run goes on. Those it
            // lets through go to onChosen, which can still refuse them, without a sound here. With
            // neither callback set, the first ended pick ends the run.
            if (callbacks.isValid && !callbacks.isValid(picks)) {
                PlaySystemSe3();
                picks.clear();
                screen.m_TargetPickActive = true;
            } else if (callbacks.onChosen) {
                layers.ClearFocus();
                if (callbacks.onChosen(picks)) {
                    layers.ClearFocus();
                } else {
                    picks.clear();
                    screen.m_TargetPickActive = true;
                }
            }
        }
        if (const int hovered = PickControlId(layers.hovered); IsPickCommandId(hovered) && callbacks.onHover) callbacks.onHover(hovered);
        // This is reached even in the pass in which a pick was accepted. A command that onCommand
        // takes ends the run as confirmed, and the picks may still be empty then; otherwise the
        // loop's condition decides.
        if (const int captured = PickControlId(layers.activated); IsPickCommandId(captured)) {
            layers.ClearFocus();
            if (callbacks.onCommand && callbacks.onCommand(captured, picks)) {
                confirmed = true;
                break;
            }
        }
    }

    screen.m_TargetPickActive = false;
    screen.m_PlateClickOn = true;
    screen.CloseInfoWindows();
    StopSelectionBalloons();
    screen.m_NextClickMode = kPlainClickMode;
    CBalloonManager::ReleaseMarker(screen.m_PointerEffect);
    SetSelectionSwitches(savedSwitch);
    ClearSelectionRouteArrows();
    screen.m_PointerMarkerOn = false;

    if (result != nullptr) *result = picks;
    // A confirmed command makes no sound here. Otherwise picks left in the list close with one
    // sound and an empty list with another, except when the program is quitting, which stays
    // silent.
    if (!confirmed) {
        if (!picks.empty()) {
            PlaySystemSe0();
        } else if (!IsQuitRequested()) {
            PlaySystemSe2();
        }
    }
    ArmySoundFlag() = 1;
    return !picks.empty();
}

bool RunSortieTargetSelection(CStrategyWinMgr& screen, std::vector<STargetRef>* result,
                              const SSortieSelectionCallbacks& callbacks, const std::uint8_t* selectionValue) {
    return RunSortieSelection(screen, result, SSortieRun{false, &callbacks}, selectionValue != nullptr ? *selectionValue : 1);
}

bool RunMusterPointSelection(CStrategyWinMgr& screen, std::vector<STargetRef>* result) {
    return RunSortieSelection(screen, result, SSortieRun{true, nullptr}, 1);
}

int SortieGuideText(int index, int zoomLevel) {
    // In the overview an index found in kFrom is replaced by the entry at the same position in
    // kTo, so the two lists must keep the same length and order. The limit applies afterwards:
    // index 22 gives 87 there and 22 at other zooms, index 24 stays 24, and 500 gives -1.
    if (zoomLevel == kOverviewZoomLevel) {
        constexpr int kFrom[] = {22, 23, 25, 101, 103, 105, 107, 109};
        constexpr int kTo[] = {87, 88, 90, 102, 104, 106, 108, 110};
        for (std::size_t i = 0; i < std::size(kFrom); ++i) {
            if (kFrom[i] == index) {
                index = kTo[i];
                break;
            }
        }
    }
    return index >= kPickGuideLimit ? kPickNoGuideText : index;
}

void BeginMapSelection(CStrategyWinMgr& screen) {
    SMapSelectionState& state = screen.m_MapSelectState;
    // Only the outermost begin saves and changes anything; a nested one just counts, so the saved
    // camera and minimap bit are not overwritten with the values of the selection itself.
    if (++state.depth > 1) return;
    GetStageSelectionDisplay().focusSelection = true;
    state.minimapIgnoredMouse = screen.m_MinimapWin.IgnoresMouse();
    screen.m_MinimapWin.SetIgnoresMouse(false);
    state.cityFocusAtBegin = screen.m_CityFocusOn;
    state.cityAtBegin = -1;
    screen.m_SelectionOpen = true;
    if (!screen.m_CityFocusOn) return;

    const CCity* city = screen.m_FocusTarget != nullptr ? screen.m_FocusTarget->GetCity() : nullptr;
    const int cityId = city != nullptr ? city->GetId() : -1;
    // An id outside the focus range becomes -1. EndMapSelection then leaves the camera where it is
    // and focuses no city, even though cityFocusAtBegin is true.
    state.cityAtBegin = cityId >= 0 && cityId < CMapFocus::kCities ? cityId : -1;
    CCameraCtrl& camera = GetStage().cameraCtrl;
    // The order matters: the city's focus is released and the camera updated before its state is
    // saved, and the move to the region view comes last. Saved after the move, the state would
    // bring EndMapSelection back to the region view.
    camera.SnapToCurrent();
    (void)GetMapFocus().FocusPlace(nullptr, 0);
    (void)camera.Update(GetMainView());
    camera.GetState(state.camera);
    camera.SetLookAt(state.camera.lookAt);
    vhgl::S_VECTOR4 position{static_cast<float>(camera.lookAt.x), static_cast<float>(camera.lookAt.y),
                             static_cast<float>(camera.lookAt.z), 1.0f};
    double yaw = camera.yaw;
    double pitch = camera.pitch;
    camera.ComputeZoomTarget(kPickRegionDistance, camera.distance, false, position, yaw, pitch);
    (void)camera.MoveTo(0, false, position, kPickRegionDistance, yaw, pitch);
}

void EndMapSelection(CStrategyWinMgr& screen) {
    SMapSelectionState& state = screen.m_MapSelectState;
    if (state.depth == 0) return;
    if (--state.depth > 0) return;
    // The camera state is put back before the city is focused again, and both happen only if a
    // city was focused at the outermost begin; otherwise the view stays where the selection left
    // it.
    if (state.cityFocusAtBegin && state.cityAtBegin >= 0 && state.cityAtBegin < CMapFocus::kCities) {
        CCameraCtrl& camera = GetStage().cameraCtrl;
        camera.SetState(state.camera, true);
        camera.changed = true;
        (void)GetMapFocus().FocusCity(state.cityAtBegin, 0);
    }
    GetStageSelectionDisplay().focusSelection = false;
    GetBalloonManager().ResetSelection(false);
    screen.m_SelectionOpen = false;
    screen.m_MinimapWin.SetIgnoresMouse(state.minimapIgnoredMouse);
    state.depth = 0;
    state.minimapIgnoredMouse = false;
    state.cityAtBegin = -1;
    state.cityFocusAtBegin = false;
    screen.m_PlateClickOn = true;
}

// Tracks hover, press and release of the buttons on the city plates itself instead of through the
// window layers. It returns true only in the pass in which a button was clicked, and the selection
// loops then skip the map input. In other passes, even while a button is held, it returns false.
bool HandlePlateButtons(CStrategyWinMgr& screen) {
    if (!screen.m_OnMapInfoShown) return false;
    SMapSelectionState& state = screen.m_MapSelectState;
    const CWindowLayerSet& layers = GetWindowLayers();
    // A control of the window layers goes first: while one is hovered, pressed or activated, a
    // captured plate button is shown unpressed and let go before the plates are looked at.
    if (layers.hovered != nullptr || layers.pressed != nullptr || layers.activated != nullptr) {
        if (state.capturedPlateButton != nullptr) ShowPlateButtonUnpressed(*state.capturedPlateButton);
        state.capturedPlateButton = nullptr;
    }
    const int count = std::min<int>(screen.m_ShownCityCount, static_cast<int>(kMapCityPlates));
    std::vector<CCmnControl*> buttons;
    for (int i = 0; i < count; ++i) {
        COnMapCityInfoWinBase* plate = screen.m_ShownCityWins[static_cast<std::size_t>(i)];
        if (plate == nullptr || !plate->IsVisible()) continue;
        // In mode 10 the plate takes its input before its buttons are gathered, so that
        // CollectPlateButtons tests their visibility as Input left it.
        if (screen.m_ScreenMode == 10) plate->Input();
        CollectPlateButtons(*plate, screen.m_ScreenMode, &buttons);
    }
    // The muster marker's button stands among the plates, on their layer, and takes its clicks the
    // same way.
    CImageButton& musterButton = screen.m_MusterTargetWin.button;
    if (screen.m_MusterTargetWin.IsVisible() && musterButton.IsVisible()) buttons.push_back(&musterButton);
    if (buttons.empty()) return false;

    int px = -1;
    int py = -1;
    GetMousePos(&px, &py);
    CCmnControl* hovered = nullptr;
    for (CCmnControl* button : buttons) {
        // The first button in the list that contains the pointer wins and the others lose their
        // hover, so overlapping plates light a single button. The muster marker's button comes
        // last and yields to the plates.
        if (hovered == nullptr && button->IsVisible() && !button->IgnoresMouse() && PlateButtonContains(*button, px, py)) {
            hovered = button;
            button->SetHovered(true);
        } else {
            button->SetHovered(false);
        }
    }
    CCmnControl*& captured = state.capturedPlateButton;
    const CMouseState* mouse = FindMouseState();
    const bool held = mouse != nullptr && (mouse->held & kMouseLeft) != 0;
    // A click needs the release over the same enabled button that the press began on. The captured
    // button is still stored when this returns; a later pass with the mouse up lets it go.
    if (IsMouseButtonReleased(kMouseLeft) && captured != nullptr && captured->IsEnabled() && PlateButtonContains(*captured, px, py)) {
        // The marker's click asks which control the frame took it on.
        if (captured == &musterButton) GetWindowLayers().activated = captured;
        captured->Click();
        return true;
    }
    if (held) {
        // While the mouse button stays down the pressed look follows the pointer: off the button
        // it shows unpressed, back over it pressed again. Toggles and latched buttons keep their
        // own state.
        if (captured != nullptr) {
            if (!captured->IsLatched() && !captured->IsToggle())
                captured->SetPressed(captured->IsEnabled() && PlateButtonContains(*captured, px, py));
            return false;
        }
        int downX = -1;
        int downY = -1;
        GetMousePressPos(kMouseLeft, &downX, &downY);
        // The point where the press began must lie on the button as well, so dragging a held mouse
        // from the map onto a plate captures nothing.
        if (hovered != nullptr && hovered->IsVisible() && PlateButtonContains(*hovered, downX, downY)) {
            captured = hovered;
            captured->Press();
            if (captured->IsToggle()) {
                captured->SetPressed(!captured->IsPressed());
            } else if (captured->IsEnabled()) {
                captured->SetPressed(true);
            }
        }
        return false;
    }
    if (captured != nullptr) ShowPlateButtonUnpressed(*captured);
    captured = nullptr;
    return false;
}

void ShowMusterTarget(CStrategyWinMgr& screen, int node, int motion) {
    // The old marker goes first, so a node out of range or without a cell leaves no marker at all.
    HideMusterTarget(screen);
    if (node < 0 || node >= kPickNodeLimit) return;
    const CNode* cell = GetNode(static_cast<std::uint32_t>(node));
    if (cell == nullptr) return;
    screen.m_MusterPos = PickCellPosition(cell->x, cell->z);
    screen.m_MusterFigure = CreatePickMarker(screen.m_MusterPos, motion);
    (void)screen.m_MusterTargetWin.Init();
    screen.m_MusterTargetWin.Open();
    // The window has to be open before it is placed, since PlaceMarkerWindow ignores a hidden one.
    // Without a figure it opens but is not moved to the node.
    PlaceMarkerWindow(screen.m_MusterTargetWin, screen.m_MusterFigure, screen.m_MusterPos, true);
}

void HideMusterTarget(CStrategyWinMgr& screen) {
    DestroyPickMarker(screen.m_MusterFigure);
    if (screen.m_MusterTargetWin.IsVisible()) screen.m_MusterTargetWin.Close();
}

void ShowSortieTarget(CStrategyWinMgr& screen, const STargetRef& target, int motion) {
    HideSortieTarget(screen);
    std::int32_t x = 0;
    std::int32_t z = 0;
    switch (target.Kind()) {
        case TargetKind::Place:
        case TargetKind::Army: {
            const CTargetFunc* object = target.Object();
            if (object == nullptr) return;
            object->GetPosition(&x, &z);
            break;
        }
        case TargetKind::GraphNode: {
            const CNode* node = target.GetNodePtr();
            if (node == nullptr) return;
            x = node->x;
            z = node->z;
            break;
        }
        default: return;
    }
    screen.m_SortiePos = PickCellPosition(x, z);
    screen.m_SortieFigure = CreatePickMarker(screen.m_SortiePos, motion);
    (void)screen.m_SortieTargetWin.Init();
    screen.m_SortieTargetWin.Open();
    PlaceMarkerWindow(screen.m_SortieTargetWin, screen.m_SortieFigure, screen.m_SortiePos, false);
}

void HideSortieTarget(CStrategyWinMgr& screen) {
    DestroyPickMarker(screen.m_SortieFigure);
    if (screen.m_SortieTargetWin.IsVisible()) screen.m_SortieTargetWin.Close();
}

namespace {

constexpr int kFocusForces = 60;

// The marker's figure waves the force's flag.
void FlyForceFlag(int figure, int force) {
    if (figure < 0 || force < 0 || force >= kFocusForces) return;
    figures::SetFlagFigureDesign(figure, force, -1, 0);
}

}  // namespace

void FocusSortieTarget(CStrategyWinMgr& screen, const STargetRef& target, int force) {
    ShowSortieTarget(screen, target, kFigureActionFlag);
    FlyForceFlag(screen.m_SortieFigure, force);
}

void FocusMusterPoint(CStrategyWinMgr& screen, int node, int force) {
    // A place stands where its object stands; a bare road node where its cell lies.
    const CTargetFunc* place = node >= 0 && node < kPickNodeLimit ? GetPlaceFunc(static_cast<std::uint32_t>(node)) : nullptr;
    // The same number is first tried as a place and only then as a road node. With node -1 no
    // place is looked up, ShowMusterTarget takes the old marker away and the flag call has no
    // figure to work on.
    if (place == nullptr) {
        ShowMusterTarget(screen, node, kFigureActionFlag);
    } else {
        HideMusterTarget(screen);
        std::int32_t x = 0;
        std::int32_t z = 0;
        place->GetPosition(&x, &z);
        screen.m_MusterPos = PickCellPosition(x, z);
        screen.m_MusterFigure = CreatePickMarker(screen.m_MusterPos, kFigureActionFlag);
        (void)screen.m_MusterTargetWin.Init();
        screen.m_MusterTargetWin.Open();
        PlaceMarkerWindow(screen.m_MusterTargetWin, screen.m_MusterFigure, screen.m_MusterPos, true);
    }
    FlyForceFlag(screen.m_MusterFigure, force);
}

void PlaceMarkerWindow(CCmnView& window, int figure, const std::array<float, 3>& position, bool muster) {
    if (!window.IsVisible() || figure < 0 || figure >= kMapFigureSlots) return;
    const SScreenRect rect{0.0f, static_cast<float>(GetScreenWidth()), 0.0f, static_cast<float>(GetScreenHeight())};
    vhgl::S_VECTOR4 projected{0.0f, 0.0f, 0.0f, 1.0f};
    (void)ProjectToScreen(GetMainView().worldToPixel, vhgl::S_VECTOR4{position[0], position[1], position[2], 1.0f}, rect,
                          projected);
    const int sx = static_cast<int>(projected.x);
    const int sy = static_cast<int>(projected.y) - kPickMarkerWinRise;
    const int w = window.width;
    const int h = window.height;
    // The offsets depend on the zoom, and the divisions drop remainders. For a figure projected at
    // (400, 300) and a 120 x 90 window, sy is 230. The default zoom gives (340, 140), centred with
    // its lower edge at 230; the far zoom gives x 360 with y 290 for a muster and 260 for a
    // sortie; the overview gives (370, 296), as 90 / 4 counts as 22.
    switch (GetStage().cameraCtrl.ZoomLevel()) {
        case kFarZoomLevel:
            window.x = sx - w / 3;
            window.y = muster ? sy + 2 * (h / 3) : sy + h / 3;
            break;
        case kOverviewZoomLevel:
            window.x = sx - w / 4;
            window.y = sy + 3 * (h / 4);
            break;
        default:
            window.x = sx - w / 2;
            window.y = sy - h;
            break;
    }
}
