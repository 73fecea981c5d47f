// The frame stack: one current frame and up to three saved ones, and the count of frames that
// have been entered and not yet left (it decides how the filter window manager follows the
// frames). Main thread only.
#pragma once

#include "app/frame.h"

inline constexpr int kSavedFrameSlots = 3;

// Makes the frame current and enters it; the previous current frame is saved on top, or, with
// three already saved, left and dropped from the stack (it does not come back by a pop). The
// frame's pacing starts afresh. Returns the frame's state (0); 4, with nothing changed, for null.
[[nodiscard]] int PushFrame(CFrame* frame);
// Only for the current frame (else nothing): leaves it, and the top saved frame (if any)
// becomes current again without being entered again.
void PopFrame(CFrame* frame);

// The enter step on the frame just made current (nothing without one).
void EnterCurrentFrame();
// The leave step: the frame's Leave, the filter window manager, the still backgrounds, the
// frame's windows and layers, then the wait for the loading jobs (at most about 5 s once quit
// has been requested, without a limit otherwise).
void LeaveCurrentFrame(CFrame& frame);

// The current frame, null when the stack is empty.
[[nodiscard]] CFrame* GetCurrentFrame();
// The current frame, or the default frame when there is none.
[[nodiscard]] CFrame& GetActiveFrame();
[[nodiscard]] int GetSavedFrameCount();
// Saved frame 0 (bottom) to 2; null when empty or out of range.
[[nodiscard]] CFrame* GetSavedFrame(int index);
[[nodiscard]] int GetEnteredFrameCount();

// For tests: an empty stack and entered count without leaving anything; the default frame back
// to its start (running, its layers fresh, its fade clear).
void ResetFrameStack();
