// Provisional until the list views are built: the player officer's information list, recorded.
#include "command/provisional_player_commands.h"

void OpenBushouInfoList(const std::vector<int>& officers, int marked) {
    std::string line = "List";
    for (const int id : officers) line += " " + std::to_string(id);
    GetProvisionalPlayerCommands().push_back(line + " marked " + std::to_string(marked));
}

std::vector<std::string>& GetProvisionalPlayerCommands() {
    static std::vector<std::string> runs;
    return runs;
}
