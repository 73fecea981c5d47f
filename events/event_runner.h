// The event runner's share of play on the map: the strategy frame's set-up prepares it and reads
// its scene data; leaving the frame releases them.
//
// Preparing takes the scenario's command scripts and succeeds unless a test makes it fail; the
// two-dimensional scenes have no data yet.
#pragma once

// True when the runner is ready and its scene data is read.
[[nodiscard]] bool PrepareEventRunner();
void ReleaseEventRunnerScenes();
[[nodiscard]] bool IsEventRunnerPrepared();

// A story event is running its scene: a command script runs, or a test says so.
[[nodiscard]] bool IsEventRunnerBusy();

// Test hook: preparing fails while set.
void SetEventRunnerFails(bool fails);
// Test hook: the runner reads as busy while set.
void SetEventRunnerBusy(bool busy);
// For tests: not prepared, not failing, not busy.
void ResetEventRunner();
