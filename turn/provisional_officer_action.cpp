// Provisional officer-interaction request (see provisional_officer_action.h).
#include "turn/provisional_officer_action.h"

// The values are joined in parameter order, so kind 1 for officer 7 begins "OfficerAction 1 7".
// Readers of the log depend on that order.
bool FillOfficerActionRequest(int kind, int officer, int a, int b, int extra, int flag, int weight) {
    std::string line = "OfficerAction";
    for (const int v : {kind, officer, a, b, extra, flag, weight}) line += " " + std::to_string(v);
    GetProvisionalOfficerActionLog().push_back(line);
    return true;
}

// Built on first use and shared by both request functions, so the order between their lines is
// kept.
std::vector<std::string>& GetProvisionalOfficerActionLog() {
    static std::vector<std::string> log;
    return log;
}

bool RequestOfficerActionCheck(int kind, int a, int b, int mode, int value) {
    std::string line = "OfficerRequest";
    for (const int v : {kind, a, b, mode, value}) line += " " + std::to_string(v);
    GetProvisionalOfficerActionLog().push_back(line);
    return false;
}
