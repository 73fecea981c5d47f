// Provisional: the visit command of the player's officer, which opens the visit window when the
// visit is possible. Until the command exists it records the visited officer.
#pragma once

#include <vector>

void RunHoumonCommand(int visitedId);
[[nodiscard]] std::vector<int>& GetProvisionalHoumonCalls();
