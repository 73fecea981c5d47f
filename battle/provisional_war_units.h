// Stand-in until the battle core is built.
// The battle units of the running real-time battle as the map's rules look them up.
// Until the battle core builds its battle root no battle unit exists, so nothing is found.
#pragma once

// A unit of the running battle: which side (0-2) it fights on.
class CWarUnit {
public:
    int side = -1;
};

// The battle unit that holds the unit (id below 1000), searched in the battle root's order;
// null when none.
[[nodiscard]] const CWarUnit* FindWarUnitByButai(int unitId);
