// The sortie command's driver: its availability, and the candidate it runs on, which becomes the
// current sortie while it lives.
#pragma once

#include "command/sortie_plan.h"

class CCmdShutsujinExec : public CCmdShutsujinParam {
public:
    // Becomes the current sortie, reset, with no proposal result.
    CCmdShutsujinExec();

    // The sortie lock, then a base city of the officer (1300 or more: the player's officer) with
    // at least 1000 soldiers, and one whose food is above a 1000-soldier army's 30 days (360, or
    // 270 in a city with the stores facility). The reason names the first test that fails.
    [[nodiscard]] static bool CanExecute(int officer, char* reason, bool privilege);

    int proposalResult = -1;
    bool followUp = false;
};
