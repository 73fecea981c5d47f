// Provisional player-officer commands of the on-map buttons, recorded.
#include "command/provisional_player_commands.h"

namespace {

void Record(const std::string& line) { GetProvisionalPlayerCommands().push_back(line); }

std::string Party(const SPlayerPartyCommand& c) {
    return "Party " + std::to_string(c.officerId) + " " + std::to_string(c.armyId) + " " + std::to_string(c.place);
}

}  // namespace

bool SPlayerPartyCommand::CheckCommon() const {
    Record(Party(*this) + " common");
    return GetProvisionalPlayerCommandAnswers().pass;
}
bool SPlayerPartyCommand::CheckArmy() const {
    Record(Party(*this) + " army");
    return GetProvisionalPlayerCommandAnswers().pass;
}
bool SPlayerPartyCommand::CheckCity() const {
    Record(Party(*this) + " city");
    return GetProvisionalPlayerCommandAnswers().pass;
}
void SPlayerPartyCommand::Finish() const { Record(Party(*this) + " finish"); }

void OpenBushouInfoList(const std::vector<int>& officers, int marked) {
    std::string line = "List";
    for (const int id : officers) line += " " + std::to_string(id);
    Record(line + " marked " + std::to_string(marked));
}

ProvisionalPlayerCommandAnswers& GetProvisionalPlayerCommandAnswers() {
    static ProvisionalPlayerCommandAnswers answers;
    return answers;
}

std::vector<std::string>& GetProvisionalPlayerCommands() {
    static std::vector<std::string> runs;
    return runs;
}
