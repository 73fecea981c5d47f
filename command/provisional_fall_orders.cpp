// Provisional force handlers (see provisional_fall_orders.h).
#include "command/provisional_fall_orders.h"

// The last three arguments are ignored: force 4, kind 13, ruler 20 adds "ForceAi 4 13 20".
void RunForceAiHandler(int forceId, int kind, int rulerId, int, int, int) {
    GetProvisionalFallOrderLog().push_back("ForceAi " + std::to_string(forceId) + " " + std::to_string(kind) + " " + std::to_string(rulerId));
}

// Returned by reference, so a caller can also empty it.
std::vector<std::string>& GetProvisionalFallOrderLog() {
    static std::vector<std::string> log;
    return log;
}
