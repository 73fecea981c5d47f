// The frame step: one pass of the whole program. Every loop that waits for the player (flows,
// dialogs, message windows, pop-ups, events, battles) calls RunFrame once per pass and stops
// when it returns nonzero. Main thread only.
#pragma once

#include <cstdint>

#include "app/background_jobs.h"
#include "app/frame.h"

// The largest play time (1/60 s): just under 1000 hours.
inline constexpr std::uint32_t kMaxPlayTime = 215999999;

// One pass over the current frame (the default frame when there is none): input, background
// jobs, at most one window message, the two update halves, sound, a pending screen mode, the
// scene, present, pacing, the quit state and play time. Returns the frame's state.
[[nodiscard]] int RunFrame();
// count reduced passes (present and a pending screen mode, an empty scene), with neither input,
// messages, updates nor pacing: 4 as soon as quit has been requested, else 1.
[[nodiscard]] int RunFrameLight(int count);

// A program that never looks at its frames (the headless driver, which plays years in seconds)
// has them go undrawn: every update runs and fills its draw lists as ever, but the scene, its
// draws and the present are left out, and what the lists hold goes with the frame. Off by default.
void SetFramesUnseen(bool unseen);
[[nodiscard]] bool AreFramesUnseen();

// The first update half of a pass.
void UpdateCurrentFrame(CFrame& frame);
// Waits until frames 1/60-second ticks have passed since the last paced frame of the record,
// then stores the moment the wait ended. A record without a paced frame does not wait. On a clock
// that can be moved (the headless back end's frame clock) the clock is moved there instead.
void PaceFrame(FramePacing& record, int frames);
// The frame being run has nothing to do until the job on the "BackRead" thread ends (a loading
// screen): its pacing sleeps on the job as well as on its time, and on a clock that the frames
// move (which never gets there by itself) it waits up to a frame's length of real time for the
// job before moving the clock, rather than running the next frame at once. For this frame only.
void AwaitBackgroundJobThisFrame(BackgroundJob job);
// The length of one paced frame in 1/60-second ticks: loops that wait a fixed time add it per
// pass.
[[nodiscard]] constexpr int GetFrameTicks() { return 2; }
// The device's viewport over the whole screen in effect (depth 0 to 1), after flushing the
// pending 2-D batch.
void SetScreenViewport();
