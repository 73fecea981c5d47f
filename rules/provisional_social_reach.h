// Stand-in until the command rules name the two officer tests the relationship screen asks:
// whether an officer can visit another now, and whether he can win him over. Each gives the
// least answer: the visit test of the visit command, and a win-over that needs the target's
// closeness toward the officer of 50 or more. The reason codes are written as 0 (pass) or 4.
#pragma once

[[nodiscard]] bool IsBushouVisitable(int* code, int visitor, int visited);
[[nodiscard]] bool CanWinOverBushou(int* code, int officer, int target);
