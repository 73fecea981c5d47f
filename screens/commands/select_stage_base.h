// The base of every map-target selection window: the windows a command dialog, a list view or an
// on-map command window builds on its own stack to let the player pick a target on the 3-D map
// (a city, a town, an army's destination, the cities of a move order or a redistribution).
//
// The base carries the open and close of the map screen's selection mode that every selection
// shares: the screen mode becomes the selection kind, the dimming filter goes, the HUD layers
// 3, 4 (with 6), 7, 9, 12 and 13 are switched off, the minimap scrolls the map, and the camera
// is copied and given back. Each step of the open has its undo beside it in one table, and the
// close runs those undos in its own order, so whatever the selection did in between, the screen
// comes back as it was. It also keeps the pick parameters the screen's pick loop runs with.
//
// Use: construct (usually as the window template's final class), set the kind unless the window
// does, Open, fill the candidates, set the caption, run, read the result, Close, destroy. Only
// one selection window is open at a time: a second Open does nothing until the first closes.
// A window destroyed while open closes first. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "march/target_ref.h"
#include "screens/commands/select_kinds.h"
#include "screens/map_target_selection.h"
#include "stage/camera/camera_ctrl.h"
#include "ui/toolkit/window.h"

// The decide button's set and the list button's set of a selection: base ids 390 and 392, so
// the decide button is 391 and the list button 393 in every selection.
inline constexpr int kSelectDecideSetId = 390;
inline constexpr int kSelectDecideId = 391;
inline constexpr int kSelectListSetId = 392;
inline constexpr int kSelectListId = 393;
// The layer every selection window stands on.
inline constexpr int kSelectStageLayer = 8;

class CCmnSelectStageWinBase : public CCmnWindow {
public:
    CCmnSelectStageWinBase();
    ~CCmnSelectStageWinBase() override;
    CCmnSelectStageWinBase(const CCmnSelectStageWinBase&) = delete;
    CCmnSelectStageWinBase& operator=(const CCmnSelectStageWinBase&) = delete;

    // The screen into the selection, then the window open (its id -1, its rectangle empty, and
    // inactive, so that the mouse reaches the map). Nothing while another selection is open.
    void Open() override;
    // The window closed and the screen out of the selection. Nothing unless this window is open.
    void Close() override;

    // The modal selection step: the screen's pick loop over the pick list with the pick
    // parameters; false at once without a pick list.
    virtual bool RunPick();
    // A command control clicked during the pick (true ends it) and the one under the pointer.
    virtual bool OnControlClick(int controlId);
    virtual void OnControlHover(int controlId);

    [[nodiscard]] bool IsSelectionOpen() const { return open_; }
    [[nodiscard]] const SSelectKindRow& KindRow() const { return FindSelectKind(selectionKind); }

    // The pick parameters: the list the pick loop fills (owned by the subclass; null when the
    // window does not run the loop), the accept test (isValid), the confirm test (onChosen, none
    // here), the control click (onCommand) and the control hover (onHover); the pick mode and
    // the city the loop starts pointing at (-1 none).
    std::vector<STargetRef>* pickList = nullptr;
    SMapSelectionCallbacks pick;
    int pickMode = kPickClickMode;
    int pickInitialCity = -1;

    // What the open found: a map object focused, the minimap's ignores-the-mouse bit, the
    // camera (copied when cameraCopied), the focused object's city (0-59, -1 none), the dimming
    // filter shown, and for the list views the diplomacy-view switch already on.
    bool focusedAtOpen = false;
    bool minimapIgnoredMouse = false;
    CCameraSnapshot cameraCopy;
    bool cameraCopied = false;
    std::int32_t focusedCity = -1;
    bool filterShownAtOpen = false;
    bool toggleAlreadyOn = false;

    // The screen mode while open (set by the subclass or the caller before Open) and the zoom
    // level a focused object is re-zoomed to.
    std::int32_t selectionKind = 0;
    std::int32_t zoomLevel = 2;

private:
    bool open_ = false;
};

// Whether the map pointer has moved from the camera's last pick: never while Enter is neither
// held nor remembered held; with `compareOnly` any difference of the two rectangles counts, else
// an empty present rectangle counts as not moved.
[[nodiscard]] bool HasMapPointerMoved(bool compareOnly);
// Enter's held state as the message window and the main city panel remembered it.
extern std::uint8_t g_MapPointerEnterHeld;

// The selection window that is open; null while none is.
[[nodiscard]] CCmnSelectStageWinBase* GetOpenSelection();

// The steps of the selection's open, in order, with the place of each undo in the close: for the
// test of the protocol and the readers of the table.
struct SSelectStepInfo {
    const char* name;
    int openOrder;   // 1-based place in the open
    int closeOrder;  // 1-based place in the close; 0 when the step has no undo
};
[[nodiscard]] std::vector<SSelectStepInfo> SelectProtocolSteps();
