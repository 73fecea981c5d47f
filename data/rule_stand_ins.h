// Provisional: the officer rules that the records need before the rules library exists. Each
// does the least its callers rely on and goes when the rules land.
#pragma once

class CBushou;

// The portrait of the officer for picture variant 0 or 1 (above 1: 0 in a unit, else 1), from
// his face set; -1 without one.
[[nodiscard]] int GetBushouKaoId(const CBushou* officer, int variant);

// Whether a face picture may be shown: every face below 1400.
[[nodiscard]] bool IsKaoIdAvailable(int faceId, int officerId);
