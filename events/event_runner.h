// The event runner's share of play on the map: the strategy frame's set-up prepares it and reads
// its scene data; leaving the frame releases them.
//
// Provisional: until the story events are built there are no scenes to read; preparing succeeds
// unless a test makes it fail.
#pragma once

// True when the runner is ready and its scene data is read.
[[nodiscard]] bool PrepareEventRunner();
void ReleaseEventRunnerScenes();
[[nodiscard]] bool IsEventRunnerPrepared();

// A story event is running its scene; false until the story events exist unless a test sets it.
[[nodiscard]] bool IsEventRunnerBusy();

// Test hook: preparing fails while set.
void SetEventRunnerFails(bool fails);
// Test hook: the runner reads as busy while set.
void SetEventRunnerBusy(bool busy);
// For tests: not prepared, not failing, not busy.
void ResetEventRunner();
