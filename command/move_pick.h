// The player's pick of a move destination on the strategic map: every map window is locked, the
// windows he may go to are unlocked (every city; the town of his kind-25 letter; the designated
// town; during an unfinished diplomatic letter the army his target force's ruler leads), and the
// accept filter decides each click. Main thread only.
#pragma once

#include <vector>

#include "march/target_ref.h"

inline constexpr int kIdouCancelControl = 391;

// The accept filter: true for an empty list or when any picked target may be the destination.
[[nodiscard]] bool IsIdouDestinationAllowed(const std::vector<STargetRef>& picked);
[[nodiscard]] bool IsIdouCancelButton(int control);
// Locks, unlocks and runs the screen's pick into the list; true when the player picked.
bool RunIdouDestinationPick(std::vector<STargetRef>* picked);
