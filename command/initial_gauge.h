// The gauge an officer starts with toward the ruler he comes to serve.
#pragma once

// 100 when the officer and the ruler of the corps's force stand at relation level 7 or more,
// otherwise the higher of 75 + (75 - their compatibility distance, at most 75) / 3 and
// 50 + (his present gauge, at most 100, + 1) / 2; 0 for the ruler himself, an id of 1300 or more
// or a corps without a ruler.
[[nodiscard]] int GetInitialBushouGauge(int officerId, int corpsId);
