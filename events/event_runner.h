// The event runner's share of play on the map: the strategy frame's set-up prepares it and reads
// its scene data; leaving the frame releases them.
//
// Provisional: until the story events are built there are no scenes to read; preparing succeeds
// unless a test makes it fail.
#pragma once

#include <vector>

// True when the runner is ready and its scene data is read.
[[nodiscard]] bool PrepareEventRunner();
void ReleaseEventRunnerScenes();
[[nodiscard]] bool IsEventRunnerPrepared();

// A story event is running its scene; false until the story events exist unless a test sets it.
[[nodiscard]] bool IsEventRunnerBusy();

// The ten officer slots of a story event (slot 0 the player's officer, -1 empty).
inline constexpr int kEventOfficerSlots = 10;
void SetEventOfficerSlot(int index, int officer);
[[nodiscard]] int GetEventOfficerSlot(int index);
// Runs the story event's script by its id; until the story events exist nothing runs.
void RunEventById(int id);

// A script run: its id and the officer slots it was given.
struct SEventRun {
    int id = -1;
    int slots[kEventOfficerSlots] = {};
};
// Test hooks: the runs since the last call, oldest first.
[[nodiscard]] std::vector<SEventRun> TakeEventRuns();

// Test hook: preparing fails while set.
void SetEventRunnerFails(bool fails);
// Test hook: the runner reads as busy while set.
void SetEventRunnerBusy(bool busy);
// For tests: not prepared, not failing, not busy, every slot empty and no runs noted.
void ResetEventRunner();
