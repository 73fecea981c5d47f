// Provisional move command, recorded.
#include "command/provisional_move_command.h"

bool CCmdIdouExec::Run() {
    GetProvisionalMoveCommands().push_back(*this);
    return true;
}

std::vector<CCmdIdouExec>& GetProvisionalMoveCommands() {
    static std::vector<CCmdIdouExec> runs;
    return runs;
}
