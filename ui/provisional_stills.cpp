/*
 * Logs the still-background calls and passes pushes and pops on to the manager when there is one.
 * A depth counter runs alongside and answers whether a background is shown while no manager
 * exists; with a manager, its own stack decides.
 */
#include "ui/provisional_stills.h"

#include "ui/system/still_bg_win_mgr.h"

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
    if (CStillBgWinMgr* manager = GetStillBgWinMgr()) (void)manager->PushBackground(still, 0);
}

void PlayPlayerStatusScene(int cityId) {
    ++g_depth;
    GetProvisionalStillLog().push_back("StatusScene " + std::to_string(cityId));
}

void PopStillBackground() {
    // The depth stops at zero. If an extra pop took it to -1, the next push would only bring it
    // back to 0 and would not count as shown.
    if (g_depth > 0) --g_depth;
    GetProvisionalStillLog().emplace_back("PopStill");
    // The status scene pushes nothing on the manager yet: a pop it asks for finds nothing there.
    CStillBgWinMgr* manager = GetStillBgWinMgr();
    if (manager != nullptr && !manager->stack.empty()) (void)manager->PopBackground();
}

bool IsStillBackgroundShown() {
    if (const CStillBgWinMgr* manager = GetStillBgWinMgr()) return !manager->stack.empty();
    return g_depth > 0;
}
bool IsStillInTransition() { return false; }
void StartStillTransition(int steps) { GetProvisionalStillLog().push_back("StillTransition " + std::to_string(steps)); }
void RestoreStillTransition() { GetProvisionalStillLog().emplace_back("StillTransitionRestore"); }

void ResetProvisionalStills() {
    g_depth = 0;
    GetProvisionalStillLog().clear();
}
