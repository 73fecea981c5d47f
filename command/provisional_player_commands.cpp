// Provisional player-officer commands of the on-map buttons, recorded.
#include "command/provisional_player_commands.h"

void RunPlayerTownCommand(int commandType, int officerId) {
    GetProvisionalPlayerCommands().emplace_back(commandType, officerId);
}
void RunPlayerPartyCommand(int officerId, int armyId) {
    (void)officerId;
    GetProvisionalPlayerCommands().emplace_back(241, armyId);
}
void OpenPlayerInfoList(int officerId) { GetProvisionalPlayerCommands().emplace_back(379, officerId); }

std::vector<std::pair<int, int>>& GetProvisionalPlayerCommands() {
    static std::vector<std::pair<int, int>> runs;
    return runs;
}
