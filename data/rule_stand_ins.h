// Provisional: the officer rules that the records need before the rules library exists. Each
// does the least its callers rely on and goes when the rules land.
#pragma once

// Whether a face picture may be shown: every face below 1400.
[[nodiscard]] bool IsKaoIdAvailable(int faceId, int officerId);
