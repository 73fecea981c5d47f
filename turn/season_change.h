// The change of season at the start of each quarter: while the stage reads the new season's
// scenery in the background, the season's effect fades in over the map with its sound, holds
// until the read is done and fades out again. A click skips the fades and the holds (and cuts
// the sound), never the wait for the stage. Main thread only; the show runs frames itself.
#pragma once

// The show of season 0-3 (January, April, July, October); nothing for another season or while a
// field battle runs.
void ShowSeasonChange(int season);

// The most frames the show waits for the stage's read (a few seconds): a stage that never
// reports its read done ends the wait there.
inline constexpr int kSeasonReadWaitFrames = 180;

// Test hooks: the frame step the show runs (RunFrame by default) and the click test (a left
// click released in place by default); null puts each back.
void SetSeasonChangeHooks(int (*frameStep)(), bool (*clicked)());
