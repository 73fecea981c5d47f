// The model id of each placed-object kind 0-130: the buildings of the land map and the
// structures of a battle stage share one numbering of kinds.
#pragma once

inline constexpr int kObjectKinds = 131;

// The kind's model id; a kind outside 0-130 takes kind 0's.
[[nodiscard]] int ObjectKindModelId(int kind);
