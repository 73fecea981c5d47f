// Provisional: the council order of the domain an officer serves, until the officer rules give
// it. A serving ruler works under his force's order, a serving corps leader under his corps'
// order, any other serving officer under his home city's order.
#pragma once

class CBushou;

struct BushouOrderContext {
    int level = -1;  // 2 force order, 1 corps order, 0 city order, -1 none
    int owner = -1;  // the force, corps or city
    int kind = 0;
    int daysLeft = 0;  // capped at 1080
};

[[nodiscard]] BushouOrderContext GetBushouOrderContext(const CBushou* officer);
