// The officers' portraits as the painters and face buttons ask for them.
//
// Provisional: the portrait cache does not exist yet, so it counts as not loaded: every call
// returns false and leaves the prim untouched.
#pragma once

#include "ui/prims/prim.h"

inline constexpr int kPortraitCount = 1400;

// The portrait of a face id (0-1399) on the prim at the box, fitted by its aspect.
[[nodiscard]] bool DrawBushouFace(CPrimSprt* prim, int faceId, const SPrimPoint& position, const SPrimPoint& size);
// The portrait when it is ready in the cache slot (its load started otherwise).
[[nodiscard]] bool DrawBushouFaceSmall(CPrimSprt* prim, int faceId, const SPrimPoint& position,
                                       const SPrimPoint& size, int slot, bool mirrored);
