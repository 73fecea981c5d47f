// The map-target selection runs: the modal picks of a target on the 3-D map that commands start
// (the cities of a transfer or a request, a town, a road node, a sortie's targets and its muster
// point). A run puts the map into its pick mode, so that a left click on a place, an army or a
// road node appends it to the screen's pick list instead of opening command windows, and runs
// frames until its callbacks accept the pick, a control confirms or cancels, or the frame loop
// ends. The counted map selection takes the map out of a focused city while a sortie picks, and
// two markers show the sortie's muster point and target. Main thread only; the runs nest frames.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "march/target_ref.h"

class CCmnView;
class CStrategyWinMgr;

// The callbacks of a map-target selection; any may be empty. isValid and onChosen judge the pick
// list after a click (false from isValid refuses it with a sound; false from onChosen drops it
// quietly); onCommand decides on a command control (true ends the run as confirmed); onHover is
// told the command control under the pointer.
struct SMapSelectionCallbacks {
    std::function<bool(const std::vector<STargetRef>& picks)> isValid;
    std::function<bool(const std::vector<STargetRef>& picks)> onChosen;
    std::function<bool(int controlId, const std::vector<STargetRef>& picks)> onCommand;
    std::function<void(int controlId)> onHover;
};

// Where a selection starts from: an origin city (-1 none) whose place the route arrows start at.
struct SMapSelectionContext {
    std::uint8_t flag = 0;
    std::int32_t originCity = -1;
};

// The pick modes of a selection run: 2 takes map clicks as picks; 0 (the information and council
// selections) leaves the clicks to the map.
inline constexpr int kPickClickMode = 2;
inline constexpr int kPlainClickMode = 0;

// The selection of the command menus' selection windows. The result list is emptied first and
// holds the pick list at the end; true when it is not empty.
bool RunMapTargetSelection(CStrategyWinMgr& screen, std::vector<STargetRef>* result,
                           const SMapSelectionCallbacks& callbacks, int clickMode = kPickClickMode,
                           const SMapSelectionContext* context = nullptr);

// The callbacks of the sortie's target selection; any may be empty. onAdded takes each pick;
// suppressBalloons keeps the map balloons away while true; onConfirm (control 493), onEmpty (a
// right click or control 494) and the two further buttons 496 and 497 end the run when true.
struct SSortieSelectionCallbacks {
    std::function<void(const std::vector<STargetRef>& picks)> onAdded;
    std::function<bool()> suppressBalloons;
    std::function<bool()> onConfirm;
    std::function<bool()> onEmpty;
    std::function<bool()> onButton496;
    std::function<bool()> onButton497;
};

// The sortie dialog's picks of its targets, inside a counted map selection; the selection
// switches take the given value for the run (1 when null). True when the result is not empty.
bool RunSortieTargetSelection(CStrategyWinMgr& screen, std::vector<STargetRef>* result,
                              const SSortieSelectionCallbacks& callbacks, const std::uint8_t* selectionValue = nullptr);
// The sortie dialog's pick of its muster point, decided by the dialog's acceptance test.
bool RunMusterPointSelection(CStrategyWinMgr& screen, std::vector<STargetRef>* result);

// The counted map selection: only the outermost pair acts. The begin leaves a focused city for
// the region view and lets the minimap take clicks; the end brings the camera and the city back.
void BeginMapSelection(CStrategyWinMgr& screen);
void EndMapSelection(CStrategyWinMgr& screen);

// The buttons of the shown city plates for the screen mode, hovered, pressed and clicked by hand
// while a selection owns the map input: true when one was clicked in this pass.
bool HandlePlateButtons(CStrategyWinMgr& screen);

// The markers of a sortie's muster point (a road node below 2500) and target (a place, an army
// or a road node): a marker figure playing the motion with its label window over it.
void ShowMusterTarget(CStrategyWinMgr& screen, int node, int motion);
void HideMusterTarget(CStrategyWinMgr& screen);
void ShowSortieTarget(CStrategyWinMgr& screen, const STargetRef& target, int motion);
void HideSortieTarget(CStrategyWinMgr& screen);
// The map's focus on a sortie's target or its muster point for a force: the marker put there,
// flying that force's flag (none for a force outside 0-59).
void FocusSortieTarget(CStrategyWinMgr& screen, const STargetRef& target, int force);
void FocusMusterPoint(CStrategyWinMgr& screen, int node, int force);
// A marker's label window over the marker's world position, by the zoom level: above the point
// near the ground, a little below it from far away (the muster's a little lower at the region
// view). Nothing while the window is hidden or has no figure. The show places it, and the
// screen's update keeps it there while a pick runs.
void PlaceMarkerWindow(CCmnView& window, int figure, const std::array<float, 3>& position, bool muster);

// The guide text the sortie selection shows for the dialog's index at a zoom level: at the
// whole-map level some indexes have a variant of their own; 500 or more is no text (-1).
[[nodiscard]] int SortieGuideText(int index, int zoomLevel);
