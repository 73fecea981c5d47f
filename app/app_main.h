// The life of the program: the ordered start-up of the application, its memory and devices, the
// game's subsystems (InitGame), the loop over the four top-level flows (RunGameFlows), the quit
// flag every loop watches, and the shutdown in the reverse order. Main thread only.
#pragma once

// The whole life of the application. 0 when it ran and ended normally, and for a second start
// while the game runs (the running one is brought to the front); when start-up fails, one line
// naming the failing step goes to standard error and the result is 1.
[[nodiscard]] int AppMain();

// Starts the game subsystems in their fixed order; false at the first failing step that stops
// start-up (GetInitGameFailure names it).
[[nodiscard]] bool InitGame();
// The step that stopped the last InitGame, null when it succeeded or has not run.
[[nodiscard]] const char* GetInitGameFailure();
// Releases the game subsystems that were built, in the reverse order; safe after a partial
// start-up and a second time.
void ShutdownGame();

// Runs the flows from the opening on until one names no flow (anything outside 0-3) or quit is
// requested. Returns 0.
[[nodiscard]] int RunGameFlows();

// The quit flag: set once, by the quit confirmation; every loop of the game leaves when it is set.
[[nodiscard]] bool IsQuitRequested();
void RequestQuit();

// Whether closing the window may open the quit confirmation now: closing is not held off (the
// quit confirmation, film playback, the save and load flows), no archive entry is loading and no
// background job is running.
[[nodiscard]] bool IsCloseAllowed();
void SetCloseAllowed(bool allowed);

// Shared with the title screen: set before each opening run; the title's start menu focus
// (0-6), back to the first item after each opening run.
[[nodiscard]] bool& TitleFirstShow();
[[nodiscard]] int& TitleMenuFocus();
