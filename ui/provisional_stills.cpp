#include "ui/provisional_stills.h"

std::vector<std::string>& GetProvisionalStillLog() {
    static std::vector<std::string> log;
    return log;
}

void PushStillBackground(int still) { GetProvisionalStillLog().push_back("Still " + std::to_string(still)); }
void PopStillBackground() { GetProvisionalStillLog().emplace_back("PopStill"); }
