// Two tests of one officer toward another that the relationship screen asks of each officer it
// shows: whether he can visit him now, and whether he can win him over.
#pragma once

// The visit test of the visit command (`CanVisitBushou`); the code is 0 when he may, else 4.
[[nodiscard]] bool IsBushouVisitable(int* code, int visitor, int visited);
// The target's closeness toward the officer must reach 50: code 2 then, else 4. False with 4 for
// bad or equal ids and for records not in use.
[[nodiscard]] bool CanWinOverBushou(int* code, int officer, int target);
