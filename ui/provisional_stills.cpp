#include "ui/provisional_stills.h"

std::vector<std::string>& GetProvisionalStillLog() {
    static std::vector<std::string> log;
    return log;
}

namespace {

int g_depth = 0;

}  // namespace

void PushStillBackground(int still) {
    ++g_depth;
    GetProvisionalStillLog().push_back("Still " + std::to_string(still));
}

void PlayPlayerStatusScene(int cityId) {
    ++g_depth;
    GetProvisionalStillLog().push_back("StatusScene " + std::to_string(cityId));
}

void PopStillBackground() {
    if (g_depth > 0) --g_depth;
    GetProvisionalStillLog().emplace_back("PopStill");
}

bool IsStillBackgroundShown() { return g_depth > 0; }
bool IsStillInTransition() { return false; }
void StartStillTransition(int steps) { GetProvisionalStillLog().push_back("StillTransition " + std::to_string(steps)); }
void RestoreStillTransition() { GetProvisionalStillLog().emplace_back("StillTransitionRestore"); }

void ResetProvisionalStills() {
    g_depth = 0;
    GetProvisionalStillLog().clear();
}
