// Stand-in until the story events are built.
// The event scenes that the month steps run by number, and the story-event manager's
// officer slots and flag word that they read, until the story events are built. A scene only
// records its number and the four officer slots as they stood when it ran; a scene without a
// script shows nothing.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct SEventManagerState {
    std::array<int, 4> officerSlot{-1, -1, -1, -1};
    std::uint32_t flagWord = 0;
};
[[nodiscard]] SEventManagerState& GetEventManagerState();

// Runs the scene's script at once, without its conditions.
void RunEventScene(int scene);

struct SEventSceneRun {
    int scene = -1;
    std::array<int, 4> officerSlot{-1, -1, -1, -1};
};
[[nodiscard]] std::vector<SEventSceneRun>& EventSceneRuns();
// For tests: no scene run, the slots empty and the flag word 0.
void ResetProvisionalEventScenes();
