// The council of the player's force as the tour and the council scene open its dialogs: the
// force's cities and its hostile neighbours, and two proposals made already (the force's domestic
// and armament goals, the player's officer their proposer and supporter), handed to the dialogs as
// the meeting hands them.
#pragma once

#include <string>
#include <vector>

#include "command/council_meeting.h"

namespace tour {

struct SForceCouncilView {
    std::vector<CCity*> cities;
    std::vector<CCity*> hostile;
    std::vector<CHyoujouMokuhyouParam> proposals;

    // False, with the reason, when the player has no force or its goals cannot be made.
    bool Fill(std::string* why);
    // The dialogs' request in the mode (0 the proposal choice or the host's decision, 2 the view).
    [[nodiscard]] SHyoujouDialogSetting Setting(int mode);
};

}  // namespace tour
