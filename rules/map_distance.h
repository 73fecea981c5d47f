// The straight-line and road distance tests of the threat, intercept and relation rules. The
// unit length U is the mean road length between neighbouring place nodes of the loaded map;
// straight-line tests compare squared distances with n² x U² in 64 bits.
#pragma once

#include <cstdint>

class CNode;
class STargetRef;

// U² for the loaded road graph (1 without one).
[[nodiscard]] std::int64_t GetMapUnitLengthSquared();
// The reference (a place, an army or a graph node) stands more than n units from the graph node
// of the place index; false for other kinds, a missing node or a bad index.
[[nodiscard]] bool IsTargetBeyondReach(const STargetRef& ref, int placeIndex, int n);
// The road path from the reference's node to the node passes at most n target nodes (steps),
// the reference's army or place restricting the search.
[[nodiscard]] bool IsTargetWithinSteps(const STargetRef& ref, const CNode* node, int n);
// Not farther than n units from the place's node, and at most n links from it by road.
[[nodiscard]] bool IsTargetWithinReach(const STargetRef& ref, int placeIndex, int n);
