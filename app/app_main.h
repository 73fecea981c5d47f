// The life of the program: the ordered start-up of the application, its memory and devices, the
// game's subsystems (InitGame), the loop over the four top-level flows (RunGameFlows), the quit
// flag every loop watches, and the shutdown in the reverse order. Main thread only.
#pragma once

// The whole life of the application. 0 when it ran and ended normally, and for a second start
// while the game runs (the running one is brought to the front); when start-up fails, one line
// naming the failing step (and, for the data archive, the file and the folder) goes to standard
// error and the result is 1.
[[nodiscard]] int AppMain();
// The last AppMain ended at once because another instance of the game runs.
[[nodiscard]] bool EndedAsSecondInstance();

// Requests to end the game that come before it can end: an end signal (Ctrl-C, SIGTERM) at any
// time, and a close of the window while the game is starting (from the start of AppMain until
// its subsystems stand and no load or job of theirs runs any more). Each is remembered; once the
// game has started, sound is silenced and quit is requested, so that the game ends through its
// normal shutdown: for the close, once closing is allowed (IsCloseAllowed); for a signal, once no
// load or job runs, whatever holds a close off (a film, a save, the quit confirmation).
[[nodiscard]] bool IsStartingUp();
void RememberEndRequest();
[[nodiscard]] bool IsEndRequestPending();
// A close of the window that comes after start-up while closing is held off by a film, a save or
// a load is not lost: it is held, a film ends for it at once, and the quit confirmation asks it
// as soon as closing is allowed again (the window's message pump takes it, TakeHeldCloseRequest
// giving it up once askNow holds). A close during the confirmation itself is not held.
void HoldCloseRequest();
[[nodiscard]] bool IsCloseRequestHeld();
void DropHeldCloseRequest();
[[nodiscard]] bool TakeHeldCloseRequest(bool askNow);
// Takes in an end signal, ends start-up when its time has come and carries out a remembered
// request when it may. Called by the window's message pumps (once per frame) and by AppMain.
void PollEndRequests();

// Clears the quit flag, then starts the game subsystems in their fixed order; false at the first
// failing step that stops start-up (GetInitGameFailure names it).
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

