// Provisional until the list views are built: the information list of the player's officer that
// the on-map button opens (the officers' list window over the list, the marked officer's row
// marked; modal). Until then each opening is recorded as a line ("List 22 marked 22").
#pragma once

#include <string>
#include <vector>

void OpenBushouInfoList(const std::vector<int>& officers, int marked);

[[nodiscard]] std::vector<std::string>& GetProvisionalPlayerCommands();
