#include "library/provisional_social_wnd.h"

std::vector<std::pair<int, int>>& GetProvisionalSocialWndLog() {
    static std::vector<std::pair<int, int>> log;
    return log;
}

void OpenSocialWndOnBushou(int officerId, int mode) { GetProvisionalSocialWndLog().emplace_back(officerId, mode); }
void RunSocialWnd() {}
