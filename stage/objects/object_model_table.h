// The model each kind of placed building or battle structure draws: 131 kinds, 0-130; a kind
// above 130 draws kind 0's model.
#pragma once

inline constexpr int kObjectKinds = 131;

// The model id of the kind (kind 0's for one outside 0-130).
[[nodiscard]] int ObjectKindModelId(int kind);
