// Provisional: the move command of an officer (to a place, with his own army when he leads one).
// Until the command exists a run is recorded and carried out at once: an army (0-999) gets the
// place as its target, an officer on foot starts his journey there (GetBushouMapPosition).
#pragma once

#include <vector>

class CCmdIdouExec {
public:
    // True when the move is carried out.
    bool Run();

    int officerId = -1;
    int place = -1;
    int armyId = -1;
};

[[nodiscard]] std::vector<CCmdIdouExec>& GetProvisionalMoveCommands();
