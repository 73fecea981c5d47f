// The five window layers of the main screen (7, 8, 3, 2 and 1), switched off and on together
// around every dialog, message sequence and still picture over the strategic map; while a
// battle runs a hide also holds the battle's own interface. The still-background switch and the
// screen fades of the development dialogs. Main thread only; with wait set the switch runs
// frames itself, so never call it from within a view's update.
#pragma once

// With wait, frames run until no view of the five layers is busy. Each layer counts its hides,
// so nested hides need as many shows.
void ShowMainScreenLayers(bool on, bool wait);
// Plain-function hooks for the still-background and event routines (the argument is ignored).
void ShowMainScreenLayersCallback(int ignored);
void HideMainScreenLayersCallback(int ignored);
// Calls the hook (when given) with the id; then pushes still background id when it is 0..32 and
// pops the top one for any other id.
void SwitchStillBackground(int id, void (*hook)(int));
// Fade the screen in or out over 30 units and wait, unless the game is quitting or the strategy
// loop is being left.
void FadeInMainScreen();
void FadeOutMainScreen();
