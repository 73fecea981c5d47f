// The player officer's own commands by control id: the main bar's town, move and march codes
// (224-227), its city work buttons (228-231), the entries of the office, gate and street menus
// (235-251) and the mission-letter slots (279-288). RunPlayerCommand runs one command object or
// driver for the id and tells the issuing menu whether it stays open; beside it, the rules of
// which place-menu entries are shown and marked and which city buttons the bar shows, the switch
// of the command layers, and the command area the bar places its pop-ups in. Main thread only.
#pragma once

#include "ui/toolkit/view.h"

// True: nothing was carried out and the menu stays; false: the command ran and the caller may
// close. Ids without a row give true at once.
[[nodiscard]] bool RunPlayerCommand(int id);

// For 235-251: whether the entry applies to the player's officer at the focused city.
[[nodiscard]] bool IsPlayerCommandShown(int id);
// For 228-231, 235, 245 and 246: whether the entry carries the mission mark.
[[nodiscard]] bool IsPlayerCommandMarked(int id);
// For the city buttons 228-234: whether the bar shows the button.
[[nodiscard]] bool IsCityButtonHighlighted(int id);

// Layers 7 and 8 (the bar, the office and the menus) off or on together, through the layers'
// counters: every off needs its on.
void SetCommandLayersActive(bool on);
// The frame's activated control is one of the city buttons 228-234.
[[nodiscard]] bool IsCityCommandButtonActivated();

// The part of the screen between the bottom-left windows, the header, the right-hand information
// windows and the event log.
[[nodiscard]] SViewRect GetCommandArea();
// Moved (size kept) so that it lies inside the area.
[[nodiscard]] SViewRect ClampRectToCommandArea(const SViewRect& rect);
// x as the clamp; y raised to the area's top, and put above its point when it would pass the
// area's bottom.
[[nodiscard]] SViewRect PlaceRectInCommandArea(const SViewRect& rect);

// A row of a city-work dialog as its keyboard focus steps through the rows: the row's two
// navigation controls (none for a row without one).
struct SDialogFocusRow {
    const CCmnControl* first = nullptr;
    const CCmnControl* second = nullptr;
};
// Whether the row's first (A) or second (B) control may take the focus: enabled, and visible
// through its parents.
[[nodiscard]] bool IsDialogRowFocusableA(const SDialogFocusRow& row);
[[nodiscard]] bool IsDialogRowFocusableB(const SDialogFocusRow& row);

// The city of the screen's focused map object, -1 when it has none.
[[nodiscard]] int GetFocusedCommandCity();

// One row of the dispatcher: the id, whether layers 7 and 8 go off around the command, what the
// issuing menu gets back, and the command's run (true when it was carried out; none for the
// mission slots, which go to the screen's letter window).
enum class EPlayerDispatchResult : unsigned char {
    kStays,          // always true: the menu stays
    kCloses,         // always false
    kClosesWhenRan,  // false when the command ran, else true
};
struct SPlayerDispatchRow {
    int id;
    bool layersOff;
    EPlayerDispatchResult result;
    bool (*run)();
};
// The rows in id order.
[[nodiscard]] const SPlayerDispatchRow* GetPlayerDispatchRows(int* count);
[[nodiscard]] const SPlayerDispatchRow* FindPlayerDispatchRow(int id);

// The sortie from the gate: the driver run for (officer, city); true when it was applied. Tests
// put their own in its place; the previous one is returned.
using PlayerSortieRunner = bool (*)(int officer, int city);
PlayerSortieRunner SetPlayerSortieRunner(PlayerSortieRunner runner);
