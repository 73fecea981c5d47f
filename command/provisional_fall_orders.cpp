// Provisional force handlers and transfer order (see provisional_fall_orders.h).
#include "command/provisional_fall_orders.h"

void RunForceAiHandler(int forceId, int kind, int rulerId, int, int, int) {
    GetProvisionalFallOrderLog().push_back("ForceAi " + std::to_string(forceId) + " " + std::to_string(kind) + " " + std::to_string(rulerId));
}

bool CCmdIdouMeireiExec::Run() {
    GetProvisionalFallOrderLog().push_back("Transfer " + std::to_string(officerId));
    return false;
}

std::vector<std::string>& GetProvisionalFallOrderLog() {
    static std::vector<std::string> log;
    return log;
}
