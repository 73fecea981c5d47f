// Stand-in until the computer's tactic use is built.
// The planner's tactic attempt. Until tactics can be used in battle no tactic is tried.
#pragma once

// Answers whether a tactic was used: never yet.
[[nodiscard]] bool TryPlannerTactic();
