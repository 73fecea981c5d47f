// Stand-in until the unit figures' motions are built.
// The action and motion time of a siege weapon's figure. Until the figures play their motions a
// weapon's attack motion (action 2) counts one motion step a battle frame from its start and,
// after 30 steps, ends with the figure at rest (action 0); every other action stands at time 0.
#pragma once

#include <cstdint>

// Entry 0-24 starts the action (its motion time back to 0), and its figure plays it.
void StartHeikiFigureAction(int entry, int action);
// The action playing and its motion time; 0 for a bad entry.
[[nodiscard]] int GetHeikiFigureAction(int entry);
[[nodiscard]] float GetHeikiFigureMotionTime(int entry);
// One battle frame of the entry's motion.
void StepHeikiFigureMotion(int entry, std::uint32_t elapsed);
// Every entry's figure at rest.
void ResetHeikiFigureMotions();
