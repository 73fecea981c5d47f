// Provisional: the player-officer commands that the on-map buttons start (the town commands 224
// and 225, the party command 241) and the information list of the player's officer. Until they
// exist each run is recorded as (command type, army or town id) and passes.
#pragma once

#include <utility>
#include <vector>

void RunPlayerTownCommand(int commandType, int officerId);
void RunPlayerPartyCommand(int officerId, int armyId);
void OpenPlayerInfoList(int officerId);
[[nodiscard]] std::vector<std::pair<int, int>>& GetProvisionalPlayerCommands();
