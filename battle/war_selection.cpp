// The player's hand in the battle: the selection and its rules (single pick, toggle, box,
// order-group keys), the unit command window's opening and the start and cancelling of a
// command, the battle clock held while a command is chosen, the withdrawal, the picks under the
// cursor and the deployment phase's picks.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "app/app_main.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/order_queue.h"
#include "battle/tactic_fields.h"
#include "battle/unit_commands.h"
#include "battle/war_effect_slots.h"
#include "battle/screen/battle_scene_win.h"
#include "battle/war_field.h"
#include "battle/war_field_grid.h"
#include "battle/war_mode.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "engine/system/math_types.h"
#include "march/battle_record_fields.h"
#include "render/picking.h"
#include "render/view.h"
#include "render/view_module.h"
#include "render/view_set.h"
#include "rules/bushou_intimacy.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "stage/overlay/balloon_manager.h"
#include "ui/system/fade_filter.h"
#include "ui/toolkit/input_state.h"

namespace {

constexpr int kSelectionSound = 0;
constexpr int kCloseSound = 2;
// Compared with a squared distance in pixels, so a press and release less than 4 pixels apart make
// a click. An offset of (3, 2) gives 13 and is a click, while (4, 0) gives 16 and is a drag.
constexpr int kSelectionClickSquare = 16;
// The number keys 1-5 of the keyboard device call order groups 1-5.
constexpr std::array<int, 5> kSelectionGroupKeys{30, 31, 32, 33, 34};
constexpr int kSelectionGroups = 5;
constexpr int kSelectionUnits = 1000;
constexpr int kSelectionOfficers = 1300;
constexpr int kSelectionWithdrawFade = 60;
// Starting distance for the ground searches. In the search for the nearest unit it is also the
// limit: a unit 1000 or more away is not taken.
constexpr float kSelectionNearest = 1000.0f;
// Speed codes of the time control; 94 marks one that was paused before.
constexpr int kSelectionSpeedSlow = 91;
constexpr int kSelectionSpeedFast = 93;
constexpr int kSelectionSpeedPaused = 94;

// Only the pointer is kept, so the camera object must live until SetWarTestCamera is called with
// another one or with null. While it is set, projection and ground picking go through it instead
// of the main view.
const SWarTestCamera* g_selectionCamera = nullptr;

// Turns a world point into screen coordinates. For a point whose depth falls outside 0 to 1 the
// main view's path answers false and leaves screen unwritten, so callers must test the result
// before reading it.
bool SelectionProject(const float world[3], float screen[2]) {
    if (g_selectionCamera != nullptr) return g_selectionCamera->project(world, screen);
    const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(vhgl::S_VECTOR4{world[0], world[1], world[2], 1.0f});
    if (s.z < 0.0f || s.z > 1.0f) return false;
    screen[0] = s.x;
    screen[1] = s.y;
    return true;
}

void SelectionSound(int id) {
    if (!IsQuitRequested()) (void)PlaySe(id);
}

// The target kind byte of the tactic record (0-4); -1 for a record that fails its test.
int SelectionTacticTargetKind(int tactic) {
    // The range is tested before the table is indexed. The -1 matches none of the kinds 1, 2 and 3
    // that BeginCommand looks for, so a bad tactic number simply brings up no marker.
    if (tactic < 0 || tactic >= CTactics::kCount) return -1;
    const CTactics& record = GetGameData().tactics[static_cast<std::size_t>(tactic)];
    return record.IsValid() ? tactic_field::GetByte(record, tactic_field::kTargetKind) : -1;
}

bool SelectionCommandable(const CWarUnit* unit) { return unit != nullptr && IsPlayerCommandable(unit->record); }

// The lists are packed from slot 0 and the first null ends them. A gap in the middle would hide
// the units behind it from this search and from the loops over the selection.
bool SelectionHas(const WarUnitList& list, const CWarUnit* unit) {
    for (const CWarUnit* u : list) {
        if (u == nullptr) break;
        if (u == unit) return true;
    }
    return false;
}

// The first free slot of a list of 20 takes the unit; a full list takes nothing.
void SelectionAppend(WarUnitList& list, CWarUnit* unit) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(kWarUnitCount); ++i) {
        if (list[i] == nullptr) {
            list[i] = unit;
            return;
        }
    }
}

// The marks are taken off while the list still names its units. Emptying the list first would
// leave their selected flags set with nothing left to find them by.
void SelectionClear(WarUnitList& list) {
    for (CWarUnit* u : list) {
        if (u == nullptr) break;
        u->selected = 0;
    }
    CWarField::EmptyList(list);
}

// The general order begins for the first selected unit.
void SelectionBeginOrder(CWarField& root, bool sound) {
    // The command and its parameter must be set before BeginCommand, which reads both to decide
    // which markers to show. The caller must already have put a unit in the selection.
    root.command = kWarCommandOrder;
    root.commandParam = -1;
    root.commandTarget = {-1, -1, -1};
    (void)root.BeginCommand(sound, root.selection[0]);
    root.cmdPending = 1;
}

// Both positions are cut to whole pixels before they are subtracted. Without a mouse the answer is
// false, so LeftClick then goes on to the drag box and RightClick does nothing.
bool SelectionIsClick(int mask) {
    const CMouseState* mouse = FindMouseState();
    if (mouse == nullptr) return false;
    float px = 0.0f;
    float py = 0.0f;
    float rx = 0.0f;
    float ry = 0.0f;
    mouse->GetPressPos(mask, &px, &py);
    mouse->GetReleasePos(mask, &rx, &ry);
    const int dx = static_cast<int>(rx) - static_cast<int>(px);
    const int dy = static_cast<int>(ry) - static_cast<int>(py);
    return dx * dx + dy * dy < kSelectionClickSquare;
}

void SelectionReleasePos(int mask, int& x, int& y) {
    float fx = -1.0f;
    float fy = -1.0f;
    if (const CMouseState* mouse = FindMouseState()) mouse->GetReleasePos(mask, &fx, &fy);
    x = static_cast<int>(fx);
    y = static_cast<int>(fy);
}

// A unit counts for order groups: on the player's side, a record of a unit, troops left.
bool SelectionCountsForGroups(const CWarUnit* unit) {
    const CWarUnit* player = FindPlayerWarUnit();
    // Without a player unit on side 0 or 1 no unit counts at all. CollectOrderGroup then finds
    // nothing, and FindFreeOrderGroup sees every number unused and answers 1 if the battle root
    // exists.
    if (player == nullptr || (player->side != 0 && player->side != 1)) return false;
    if (unit == nullptr || unit->side != player->side || unit->record == nullptr) return false;
    if (unit->record->butaiId >= kSelectionUnits) return false;
    const CButai* butai = unit->GetButai();
    return butai != nullptr && butai->troops != 0;
}

// Each counting unit whose group no other counting unit shares loses it.
void SelectionDropLonelyGroups(CWarField& root) {
    for (CWarUnit* unit : root.units) {
        if (unit == nullptr) break;
        if (!SelectionCountsForGroups(unit)) continue;
        const int group = battle_butai_field::GetOrderGroup(*unit->record);
        if (group == 0) continue;
        bool shared = false;
        for (const CWarUnit* other : root.units) {
            if (other == nullptr) break;
            if (other != unit && SelectionCountsForGroups(other) && battle_butai_field::GetOrderGroup(*other->record) == group)
                shared = true;
        }
        // Clearing inside the loop cannot make another unit lonely, because a group is dropped
        // only when nobody else holds it. Units in groups 2, 2 and 3 end up in 2, 2 and 0.
        if (!shared) battle_butai_field::SetOrderGroup(*unit->record, 0);
    }
}

}  // namespace

void SetWarTestCamera(const SWarTestCamera* camera) { g_selectionCamera = camera; }

// The ray function of a test camera is optional, and without it the ordinary pointer ray is used.
// The fourth component is 1 for the origin, a point, and 0 for the direction, which must not be
// shifted by a translation.
void GetWarPointerRay(vhgl::S_VECTOR4& origin, vhgl::S_VECTOR4& direction) {
    if (g_selectionCamera == nullptr || g_selectionCamera->ray == nullptr) {
        GetPointerRay(origin, direction);
        return;
    }
    int x = -1;
    int y = -1;
    GetMousePos(&x, &y);
    float o[3] = {};
    float d[3] = {};
    g_selectionCamera->ray(x, y, o, d);
    origin = vhgl::S_VECTOR4{o[0], o[1], o[2], 1.0f};
    direction = vhgl::S_VECTOR4{d[0], d[1], d[2], 0.0f};
}

// ---------------------------------------------------------------------------------------------
// Clicks

bool CWarField::IsOverBattleWindow(int x, int y) const {
    if (headerWin.HitTest(x, y) || gunzeiInfoWin.HitTest(x, y) || userButaiInfoWin.HitTest(x, y))
        return true;
    // The minimap does not count while the drag box is open, so a box whose drag ends over the
    // minimap still reaches BoxSelect. The three windows tested above catch the release in either
    // case.
    return !rectLineWin.IsOpen() && minimapWin.HitTest(x, y);
}

// Handles the release of the left button, the first match winning: a battle window swallows it,
// the deployment phase has its own handler, a short movement is a click and a longer one closes a
// drag box. A click toggles a unit, issues the command for an existing selection, or starts a
// selection when there is none.
bool CWarField::LeftClick() {
    int x = 0;
    int y = 0;
    SelectionReleasePos(kMouseLeft, x, y);
    if (IsOverBattleWindow(x, y)) return true;
    if (deployPhase != 0) {
        OnDeployLeftClick();
        return true;
    }
    if (SelectionIsClick(kMouseLeft)) {
        if (unitCmdWin.IsOpen() && unitCmdWin.ContainsPoint(x, y)) return true;
        // Control toggles units only while no valid command is set or the command window is open.
        // Once a command has been chosen and the window is gone, a Control-click with units
        // selected goes to IssueCommand like any other click.
        if (IsControlKeyDown() && ((command < 0 || command >= kWarCommandCount) || unitCmdWin.IsOpen())) {
            (void)ToggleHoveredUnit();
        } else if (selection[0] != nullptr) {
            IssueCommand();
        } else if (!unitCmdWin.IsOpen()) {
            (void)SelectForCommand();
        }
    } else if (rectLineWin.IsOpen()) {
        (void)BoxSelect(rectLineWin.line.x, rectLineWin.line.y, rectLineWin.line.width, rectLineWin.line.height);
    }
    // The unit noted at the press is used up by this release. Left in place, it would take
    // precedence over the hovered unit at the next click.
    clickedUnit = nullptr;
    return true;
}

int CWarField::RightClick() {
    int x = 0;
    int y = 0;
    SelectionReleasePos(kMouseRight, x, y);
    if (IsOverBattleWindow(x, y)) return 0;
    if (deployPhase != 0) {
        OnDeployRightClick();
        return 0;
    }
    if (!SelectionIsClick(kMouseRight)) return 0;
    // CancelCommand empties the selection and lets the clock go even when the command window is
    // closed. CloseUnitCmdWindow then acts, and plays its sound, only if the window is open.
    CancelCommand(false);
    CloseUnitCmdWindow(true, true);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// The selection

bool CWarField::SelectForCommand() {
    // The unit under the cursor at the press is preferred to the one hovered now, since up to the
    // release the mouse or the unit may have moved a little.
    CWarUnit* unit = clickedUnit != nullptr ? clickedUnit : GetHoveredWarUnit();
    if (!SelectionCommandable(unit)) return false;
    SelectionAppend(selection, unit);
    unit->selected = 1;
    SelectionBeginOrder(*this, true);
    return true;
}

// Selects a unit given by the caller rather than by the cursor. With add set, a unit already
// selected is taken out again; without it, the unit replaces the whole selection. During
// deployment the request goes to boxList through PickForDeployment and the selection is left
// alone.
void CWarField::SelectUnit(CWarUnit* unit, bool add) {
    if (deployPhase != 0) {
        PickForDeployment(unit, add);
        return;
    }
    if (!SelectionCommandable(unit)) return;
    if (add) {
        if (unit->selected != 0 || SelectionHas(selection, unit)) {
            (void)RemoveFromList(selection, unit);
            unit->selected = 0;
        } else {
            SelectionAppend(selection, unit);
            unit->selected = 1;
        }
    } else {
        AddToSelection(unit, true);
    }
    if (unitCmdWin.IsOpen()) {
        // Both calls keep the changed selection and make no sound. They must come before the lines
        // below, because CancelCommand sets command to -1 and CloseUnitCmdWindow sets cmdPending
        // to 0.
        CancelCommand(true);
        CloseUnitCmdWindow(false, false);
    }
    command = kWarCommandOrder;
    commandParam = -1;
    if (selection[0] != nullptr) {
        (void)BeginCommand(false, selection[0]);
        cmdPending = 1;
    }
}

// One unit and several units open the window in different ways, so it is closed and opened afresh
// to suit the count. An empty selection leaves the window as it is, and the caller has to close
// it.
void CWarField::RefreshUnitCmdWindow() {
    const int n = ListSize(selection);
    if (n == 1) {
        unitCmdWin.Close();
        (void)unitCmdWin.OpenForUnit(selection[0]);
    } else if (n > 1) {
        unitCmdWin.Close();
        unitCmdWin.Open();
    }
}

bool CWarField::ToggleHoveredUnit() {
    const int k = ListSize(selection);
    CWarUnit* unit = clickedUnit != nullptr ? clickedUnit : GetHoveredWarUnit();
    if (!SelectionCommandable(unit)) return false;
    if (SelectionHas(selection, unit)) {
        (void)RemoveFromList(selection, unit);
        unit->selected = 0;
    } else {
        SelectionAppend(selection, unit);
        unit->selected = 1;
    }
    const int n = ListSize(selection);
    // An unchanged count, as when a full list took no unit, means there is nothing to begin, close
    // or refresh.
    if (n == k) return false;
    if (k == 0) {
        SelectionBeginOrder(*this, true);
        return true;
    }
    // Taking out the last unit ends the whole command: the window closes, and CancelCommand(false)
    // removes the markers and releases the clock.
    if (n == 0) {
        if (unitCmdWin.IsOpen()) unitCmdWin.Close();
        cmdPending = 0;
        CancelCommand(false);
        return true;
    }
    // The window is rebuilt only when its form no longer fits the count. Going from 1 unit to 2
    // with groupMenu at 0 rebuilds it, while going from 2 to 3 with groupMenu set leaves it open
    // as it is.
    if ((n == 1 && unitCmdWin.groupMenu != 0) || (n > 1 && unitCmdWin.groupMenu == 0)) RefreshUnitCmdWindow();
    SelectionSound(kSelectionSound);
    return true;
}

// Adds to the list without emptying it first, and takes only units the player may command. All
// four edges count as inside: with x 100 and width 50, screen positions from 100 up to and
// including 150 match.
void CWarField::CollectUnitsInRect(WarUnitList& list, int x, int y, int width, int height) {
    for (CWarUnit* unit : units) {
        if (unit == nullptr) break;
        if (!SelectionCommandable(unit)) continue;
        float world[3];
        GetWarUnitRecordPosition(unit, world);
        float screen[2];
        if (!SelectionProject(world, screen)) continue;
        if (screen[0] >= static_cast<float>(x) && screen[0] <= static_cast<float>(x + width) && screen[1] >= static_cast<float>(y) &&
            screen[1] <= static_cast<float>(y + height))
            SelectionAppend(list, unit);
    }
}

// Refreshes the inBox mark of each unit while the box is being drawn. The mark is reset first, so
// a call after the box has closed removes it everywhere. Units the player cannot command are
// marked too, although BoxSelect will not take them.
void CWarField::MarkUnitsInDragBox() {
    const bool drawing = rectLineWin.IsOpen();
    const SViewPoint at = GetAbsolutePosition(rectLineWin.line);
    const float left = static_cast<float>(at.x);
    const float top = static_cast<float>(at.y);
    const float right = left + static_cast<float>(rectLineWin.line.width);
    const float bottom = top + static_cast<float>(rectLineWin.line.height);
    for (CWarUnit* unit : units) {
        if (unit == nullptr) break;
        unit->inBox = 0;
        if (!drawing || unit->record == nullptr) continue;
        float world[3];
        GetWarUnitRecordPosition(unit, world);
        float screen[2];
        if (SelectionProject(world, screen) && screen[0] >= left && screen[0] <= right && screen[1] >= top && screen[1] <= bottom)
            unit->inBox = 1;
    }
}

// The box adds to the selection and does not replace it. The result is the size of the whole
// selection: with 2 units selected and a box over one of them and one new unit, it returns 3.
int CWarField::BoxSelect(int x, int y, int width, int height) {
    const int k = ListSize(selection);
    WarUnitList found{};
    CollectUnitsInRect(found, x, y, width, height);
    for (CWarUnit* unit : found) {
        if (unit == nullptr) break;
        if (SelectionHas(selection, unit)) continue;
        SelectionAppend(selection, unit);
        unit->selected = 1;
    }
    const int n = ListSize(selection);
    // Only a selection that was empty before starts a new order. A command already under way goes
    // on, and at most the window changes between its forms for one and for several units.
    if (n > 0 && k == 0) {
        SelectionBeginOrder(*this, true);
    } else if (k != 0 && ((n == 1 && unitCmdWin.groupMenu != 0) || (n > 1 && unitCmdWin.groupMenu == 0))) {
        RefreshUnitCmdWindow();
    }
    return n;
}

void CWarField::SelectGroupKeys() {
    for (int g = 0; g < kSelectionGroups; ++g) {
        if (IsPadKeyPressed(kSelectionGroupKeys[static_cast<std::size_t>(g)])) SelectOrderGroup(g + 1, IsControlKeyDown());
    }
}

void CWarField::AddToSelection(CWarUnit* unit, bool clear) {
    // The null test comes before the clearing, so a null unit leaves the old selection standing.
    // With clear false there is no test for a unit already in the list, which is left to the
    // caller.
    if (unit == nullptr) return;
    if (clear) SelectionClear(selection);
    SelectionAppend(selection, unit);
    unit->selected = 1;
}

// ---------------------------------------------------------------------------------------------
// The command

int CWarField::BeginCommand(bool playSound, CWarUnit* unit) {
    // From here pauseByte stays 1 until CancelCommand(false) sets it back to 0.
    // CancelCommand(true) leaves it set, so the hold lasts while the player changes the command
    // for the same selection.
    pauseByte = 1;
    waypointCount = 0;
    commandPoint = {};
    for (auto& w : waypoints) w = {};
    if (playSound) SelectionSound(kSelectionSound);
    waypointMarker = 0;
    const CBattleSceneWin* scene = GetBattleSceneWin();
    // While a presentation runs or a battle scene is pending, waypointMarker stays 0, whatever the
    // command needs.
    const bool cutIn = IsBattlePresentationActive() || (scene != nullptr && scene->IsPending());
    if (!cutIn && unit != nullptr) {
        // The range of command is tested first because it indexes the table; -1 means that no
        // command is set.
        if (command >= 0 && command < kWarCommandCount &&
            (GetWarCommandTargets()[static_cast<std::size_t>(command)].mask & kWarTargetCell) != 0)
            waypointMarker = 1;
        // For a tactic the record's target kind decides as well: kinds 1 and 2 ask for the
        // waypoint marker, and kind 3 gets the overhead marker further down.
        if (command == kWarCommandTactics) {
            const int kind = SelectionTacticTargetKind(commandParam);
            if (kind == 1 || kind == 2) waypointMarker = 1;
        }
    }
    CWarEffectSlots* slots = GetWarEffectSlots();
    if (waypointMarker == 0 && slots != nullptr) slots->ReleaseLevelMarkers();
    if (unit != nullptr && command == kWarCommandTactics && SelectionTacticTargetKind(commandParam) == 3) {
        // The facing becomes a flat direction measured from the z axis: 0 gives (0, 0, 1), and a
        // quarter turn of about 1.571 gives (1, 0, 0).
        if (slots != nullptr) slots->ShowOverheadMarker(unit, vhgl::S_VECTOR4{std::sin(unit->facing), 0.0f, std::cos(unit->facing), 0.0f});
        aimMarker = 1;
    }
    if (aimMarker == 0 && slots != nullptr) slots->HideOverheadMarker();
    return waypointMarker;
}

// With keepSelection only the markers, the targets and the command itself are dropped, and the
// clock stays held for the next command. Without it the selection and the units' pending picks go
// as well, and the time control gets back what PauseForCommand took.
void CWarField::CancelCommand(bool keepSelection) {
    if (!keepSelection) {
        SelectionClear(selection);
        for (CWarUnit* unit : units) {
            if (unit == nullptr) break;
            unit->pendingPick = SWarPendingPick{};
        }
    }
    if (CWarEffectSlots* slots = GetWarEffectSlots()) {
        slots->ReleaseLevelMarkers();
        slots->HideTacticRange();
        slots->ReleaseTargetMarkers();
    }
    previewTactic = -1;
    waypointMarker = 0;
    aimMarker = 0;
    command = -1;
    commandParam = -1;
    markersCommand = 0;
    EmptyList(cmdTargets);
    commandTarget = {-1, -1, -1};
    if (keepSelection) return;
    cmdPending = 0;
    // Only a speed that was running is resumed. A stored 92 is set again and the pause lifted,
    // while 94 fails the test, so a battle the player had paused stays paused. A stored 0 means
    // that nothing was held.
    if (speedCode >= kSelectionSpeedSlow && speedCode <= kSelectionSpeedFast) {
        headerWin.SetSpeedMode(speedCode);
        headerWin.pauseByte = 0;
        headerWin.pauseCounter = 0;
    }
    speedCode = 0;
    headerWin.speedButtonsEnabled = 1;
    headerWin.otherButtonsEnabled = 1;
    headerWin.SetSpeedMode(headerWin.speedCode);
    pauseByte = 0;
}

// Stores the speed for CancelCommand(false) to restore and locks the header's buttons. Call it
// once per hold: the first call sets headerWin.pauseByte, so a second one before the cancel would
// store 94 in place of the speed, and the battle would stay paused afterwards.
void CWarField::PauseForCommand() {
    speedCode = headerWin.pauseByte != 0 ? kSelectionSpeedPaused : headerWin.speedCode;
    if (speedCode >= kSelectionSpeedSlow && speedCode <= kSelectionSpeedFast) {
        headerWin.pauseByte = 1;
        headerWin.pauseCounter = 0;
    }
    headerWin.speedButtonsEnabled = 0;
    headerWin.otherButtonsEnabled = 0;
}

// Does nothing at all when the window is closed, not even clearing the selection. A caller that
// needs the selection emptied in every case must use CancelCommand(false).
void CWarField::CloseUnitCmdWindow(bool clearSelection, bool playSound) {
    if (!unitCmdWin.IsOpen()) return;
    if (clearSelection) SelectionClear(selection);
    unitCmdWin.Close();
    cmdPending = 0;
    if (playSound) SelectionSound(kCloseSound);
}

void CWarField::RunUntargetedCommand(int kind) {
    // The loop runs over a copy, so changes to the selection while the commands are carried out
    // cannot disturb it. Each unit's earlier orders are reset before the new command is given, and
    // the selection is dropped only after the last unit.
    WarUnitList ordered = selection;
    for (CWarUnit* unit : ordered) {
        if (unit == nullptr) break;
        ResetOrdersKeepingKind24(unit->record);
        (void)ExecuteWarCommand(unit, kind, kWarTargetNone, 0, 0, nullptr, true, true);
    }
    CancelCommand(false);
}

// Leaves the battle by the player's wish. The command is cancelled first, which also empties the
// selection and releases the clock; then the time of leaving is stored, the player's relations are
// updated, and the end flag is set before the screen fades out.
void CWarField::Withdraw() {
    CancelCommand(false);
    if (unitCmdWin.IsOpen()) {
        SelectionClear(selection);
        unitCmdWin.Close();
        cmdPending = 0;
    }
    // The battle base remembers the day and the moment it was left, so that battle mode taken
    // up again goes on from there.
    if (CBattleBase* base = GetCurrentBattleBase())
        battle_base_field::SetLastFought(*base, GetGameData().GetDayCount(), battle_field::GetBattleTime(GetGameData().battle));
    if (CBushou* player = FindBushou(GetPlayerBushouId())) {
        for (int id = 0; id < kSelectionOfficers; ++id) {
            const CBushou* other = FindBushou(id);
            if (other == nullptr || other == player) continue;
            const int post = other->GetPost();
            // Officers at posts 15, 16, 17 and 19 are passed over; post 18 is not in this list and
            // is still handled.
            if (post == 15 || post == 16 || post == 17 || post == 19) continue;
            UpdateBushouRelationEvents(player, other, false, 0, 0, false);
        }
    }
    overFlag = 1;
    FadeOutScreenAndWait(kSelectionWithdrawFade);
}

// ---------------------------------------------------------------------------------------------
// The camera

void FocusCameraOnPoint(float x, float y, float z) {
    if (CViewModuleBase* module = GetCurrentViewModule()) module->SetTarget(vhgl::S_VECTOR4{x, y, z, 1.0f});
}

void FocusCameraOnWarUnit(int index) {
    // The index is checked against the size of the table before the lookup, so a caller may pass
    // -1 or a stale number and the camera stays where it is.
    const CWarUnit* unit = index >= 0 && index < kWarUnitCount ? FindWarUnitByIndex(index) : nullptr;
    if (unit == nullptr || unit->record == nullptr) return;
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    FocusCameraOnPoint(p[0], p[1], p[2]);
}

void FocusCameraOnPlayerUnit() {
    if (const CWarUnit* unit = FindPlayerWarUnit(); unit != nullptr && unit->record != nullptr)
        FocusCameraOnWarUnit(battle_butai_field::GetIndex(*unit->record));
}

// ---------------------------------------------------------------------------------------------
// Order groups

bool CWarField::CollectOrderGroup(int group, bool collect, bool keep) {
    // With collect false this is a pure question: it changes nothing and returns at the first
    // match. With collect true and keep false the old selection is cleared before the search, so
    // it is lost even if the group turns out to be empty.
    if (collect && !keep) SelectionClear(selection);
    bool found = false;
    for (CWarUnit* unit : units) {
        if (unit == nullptr) break;
        if (!SelectionCountsForGroups(unit) || battle_butai_field::GetOrderGroup(*unit->record) != group) continue;
        if (!collect) return true;
        found = true;
        if (!SelectionHas(selection, unit)) SelectionAppend(selection, unit);
        unit->selected = 1;
    }
    return found;
}

void CWarField::SelectOrderGroup(int group, bool keep) {
    // Asking first keeps the selection intact when the group has no units. It also ensures that a
    // unit is there to be collected, so selection[0] can be handed to BeginCommand below.
    if (!CollectOrderGroup(group, false, false)) return;
    const int n = ListSize(selection);
    (void)CollectOrderGroup(group, true, keep);
    if (n == 0) {
        command = kWarCommandOrder;
        commandParam = -1;
        (void)BeginCommand(true, selection[0]);
        cmdPending = 1;
        return;
    }
    RefreshUnitCmdWindow();
    SelectionSound(kSelectionSound);
}

// Returns the group shared by the selected units, or 0 if they differ. Groups 2 and 2 give 2 with
// several set; 2 and 3 give 0 with several and mixed set; a single unit in group 2 gives 2 with
// both flags false.
int CWarField::GetSelectionOrderGroup(bool& several, bool& mixed) const {
    several = false;
    mixed = false;
    int group = 0;
    bool first = true;
    for (const CWarUnit* unit : selection) {
        if (unit == nullptr) break;
        if (unit->record == nullptr) continue;
        const int g = battle_butai_field::GetOrderGroup(*unit->record);
        if (first) {
            group = g;
            first = false;
            continue;
        }
        several = true;
        if (g != group) {
            mixed = true;
            return 0;
        }
    }
    return group;
}

// Returns the lowest number from 1 to 5 that no counting unit holds: with 1 and 3 in use it is 2.
// A result of 0 means that all five are taken or there is no battle root, and 0 is also the value
// of a unit without a group.
int FindFreeOrderGroup() {
    const CWarField* root = GetWarField();
    if (root == nullptr) return 0;
    std::array<bool, kSelectionGroups + 1> used{};
    for (const CWarUnit* unit : root->units) {
        if (unit == nullptr) break;
        if (!SelectionCountsForGroups(unit)) continue;
        const int g = battle_butai_field::GetOrderGroup(*unit->record);
        if (g >= 1 && g <= kSelectionGroups) used[static_cast<std::size_t>(g)] = true;
    }
    for (int g = 1; g <= kSelectionGroups; ++g) {
        if (!used[static_cast<std::size_t>(g)]) return g;
    }
    return 0;
}

int CWarField::RenumberOrderGroup() {
    bool several = false;
    bool mixed = false;
    (void)GetSelectionOrderGroup(several, mixed);
    // The selected units give up their numbers and lonely groups are dropped before the search, so
    // both can be used again. If A and B leave groups 1 and 2 and only C remains in group 1, C
    // loses it and A and B become group 1, provided that all three count for groups.
    if (several) {
        for (CWarUnit* unit : selection) {
            if (unit == nullptr) break;
            if (unit->record != nullptr) battle_butai_field::SetOrderGroup(*unit->record, 0);
        }
        SelectionDropLonelyGroups(*this);
        const int group = FindFreeOrderGroup();
        for (CWarUnit* unit : selection) {
            if (unit == nullptr) break;
            if (unit->record != nullptr) battle_butai_field::SetOrderGroup(*unit->record, group);
        }
        return group;
    }
    // A single unit cannot form a group, so the call takes it out of its own, and a partner left
    // alone there loses the number too.
    if (selection[0] != nullptr && selection[0]->record != nullptr) battle_butai_field::SetOrderGroup(*selection[0]->record, 0);
    SelectionDropLonelyGroups(*this);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Picks under the cursor

void CWarField::PickUnitUnderCursor(CWarUnit*& hit, CWarUnit*& nearest) {
    // Gives two answers: hit is the unit actually under the cursor, and nearest is the same unit
    // or, if the ray misses them all, the closest one on the ground. Both may be null.
    hit = nullptr;
    nearest = nullptr;
    if (g_selectionCamera != nullptr) {
        // Straight down, a unit's pick cylinder is its footprint circle.
        float ground[4];
        if (GetCursorGroundPoint(ground)) {
            float best = kSelectionNearest;
            for (CWarUnit* unit : units) {
                if (unit == nullptr) break;
                float p[3];
                GetWarUnitRecordPosition(unit, p);
                const float d = std::hypot(p[0] - ground[0], p[2] - ground[2]);
                // Where footprints overlap, the unit whose centre is closer wins. The null test
                // lets the first match in whatever its distance.
                if (d <= unit->radius && (hit == nullptr || d < best)) {
                    best = d;
                    hit = unit;
                }
            }
        }
        // There is no search for a nearby unit under a test camera: a miss leaves both answers
        // null.
        nearest = hit;
        return;
    }
    vhgl::S_VECTOR4 origin{};
    vhgl::S_VECTOR4 direction{};
    GetWarPointerRay(origin, direction);
    float best = 2147483648.0f;
    for (CWarUnit* unit : units) {
        if (unit == nullptr) break;
        float p[3];
        GetWarUnitRecordPosition(unit, p);
        float distance = 0.0f;
        if (!RayHitsUprightCylinder(&distance, unit->radius, unit->pickHeight, origin, direction, vhgl::S_VECTOR4{p[0], p[1], p[2], 1.0f}))
            continue;
        if (distance < best) {
            best = distance;
            hit = unit;
        }
    }
    if (hit != nullptr) {
        nearest = hit;
        return;
    }
    float ground[4];
    if (!GetCursorGroundPoint(ground)) return;
    // The distance is measured along x and z only, so height plays no part: offsets of 3 and 4
    // give 5. Of two units equally far away, the earlier in the table is kept.
    float closest = kSelectionNearest;
    for (CWarUnit* unit : units) {
        if (unit == nullptr) break;
        float p[3];
        GetWarUnitRecordPosition(unit, p);
        const float d = std::sqrt((p[0] - ground[0]) * (p[0] - ground[0]) + (p[2] - ground[2]) * (p[2] - ground[2]));
        if (d < closest) {
            closest = d;
            nearest = unit;
        }
    }
}

// Fills out with x, y, width and height. An open command window gives the rectangle of its list,
// otherwise the projected map cursor gives a point of zero size. If the cursor cannot be
// projected, all four values stay 0.
void CWarField::GetBalloonAnchor(std::array<float, 4>& out) const {
    out = {};
    if (unitCmdWin.IsOpen()) {
        const SViewPoint at = GetAbsolutePosition(unitCmdWin.list);
        out = {static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(unitCmdWin.list.width),
               static_cast<float>(unitCmdWin.list.height)};
        return;
    }
    const vhgl::S_VECTOR4& cursor = MapCursorPoint();
    const float world[3] = {cursor.x, cursor.y, cursor.z};
    float screen[2];
    if (!SelectionProject(world, screen)) return;
    out[0] = screen[0];
    out[1] = screen[1];
}

// When the terrain pick misses, out is left unwritten, so its contents count only after a true
// result.
bool CWarField::GetCursorGroundPoint(float out[4]) const {
    if (g_selectionCamera != nullptr) {
        int x = -1;
        int y = -1;
        GetMousePos(&x, &y);
        return g_selectionCamera->unproject(x, y, out);
    }
    vhgl::S_VECTOR4 point{};
    if (!PickTerrainPoint(&point, true)) return false;
    out[0] = point.x;
    out[1] = point.y;
    out[2] = point.z;
    out[3] = point.w;
    return true;
}

void CWarField::UpdateUnitPlateHover() {
    CWarUnit* hit = nullptr;
    CWarUnit* nearest = nullptr;
    PickUnitUnderCursor(hit, nearest);
    // The unit under the cursor when the left button goes down is the clicked one.
    if (hit != nullptr && IsMouseButtonPressed(kMouseLeft)) clickedUnit = hit;
    // The plates are placed and the thing under the mouse found through them or in the field.
    plates.Update();
}

// ---------------------------------------------------------------------------------------------
// The deployment phase

void CWarField::PickForDeployment(CWarUnit* unit, bool add) {
    // Without add, the unit becomes the only pick, and a null unit just empties the list. With
    // add, a null unit or one already picked changes nothing.
    if (!add) {
        EmptyList(boxList);
        if (unit != nullptr) boxList[0] = unit;
    } else if (unit != nullptr && !SelectionHas(boxList, unit)) {
        SelectionAppend(boxList, unit);
    }
    clickedUnit = nullptr;
    FinishDeploymentPick();
}

// Rebuilds the selected marks from boxList by clearing every unit first, so a unit dropped from
// the list loses its mark. butaiSetWin is enabled only while nothing is picked.
void CWarField::FinishDeploymentPick() {
    for (CWarUnit* unit : units) {
        if (unit == nullptr) break;
        unit->selected = 0;
    }
    for (CWarUnit* unit : boxList) {
        if (unit == nullptr) break;
        unit->selected = 1;
    }
    butaiSetWin.enabled = boxList[0] == nullptr ? 1 : 0;
}

// Deployment takes two clicks: the first picks units of the player's side, Shift adding to them,
// and the second on a camp moves the picked units there. A unit under the cursor has precedence
// over a camp.
void CWarField::OnDeployLeftClick() {
    if (!SelectionIsClick(kMouseLeft)) return;
    if (clickedUnit != nullptr) {
        const CWarUnit* player = FindPlayerWarUnit();
        if (player != nullptr && player->side == clickedUnit->side) {
            if (IsShiftKeyDown()) {
                if (!SelectionHas(boxList, clickedUnit)) {
                    SelectionSound(kSelectionSound);
                    SelectionAppend(boxList, clickedUnit);
                }
            } else {
                EmptyList(boxList);
                SelectionSound(kSelectionSound);
                boxList[0] = clickedUnit;
            }
        }
        clickedUnit = nullptr;
    } else if (plates.hoveredKind == 1 && boxList[0] != nullptr) {
        const int camp = plates.hoveredIndex;
        SWarVec4 at;
        // The test is made with the first picked unit, and its result moves the whole list to the
        // same point. If it fails, the units stay picked and another camp can be tried.
        if (IsCampHeldByOwnSide(boxList[0], camp) && GetBattleCampPosition(camp, &at)) {
            for (CWarUnit* unit : boxList) {
                if (unit == nullptr) break;
                if (unit->record != nullptr) battle_butai_field::SetPosition(*unit->record, at.x, at.y, at.z);
            }
            EmptyList(boxList);
            SelectionSound(kSelectionSound);
        }
    }
    FinishDeploymentPick();
}

void CWarField::OnDeployRightClick() {
    if (!SelectionIsClick(kMouseRight)) return;
    // Read before the list is emptied, because the closing sound belongs only to a click that
    // really dropped a pick.
    const bool held = boxList[0] != nullptr;
    EmptyList(boxList);
    if (held) SelectionSound(kCloseSound);
    for (CWarUnit* unit : units) {
        if (unit == nullptr) break;
        unit->selected = 0;
    }
    butaiSetWin.enabled = 1;
}
