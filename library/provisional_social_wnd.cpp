#include "library/provisional_social_wnd.h"

#include <string>

#include "app/call_log.h"

namespace {

SocialWndHandler g_closeHandler = nullptr;

}  // namespace

bool g_SocialWndOverDialog = false;

std::vector<std::pair<int, int>>& GetProvisionalSocialWndLog() {
    static std::vector<std::pair<int, int>> log;
    return log;
}

void OpenSocialWndOnBushou(int officerId, int mode) { GetProvisionalSocialWndLog().emplace_back(officerId, mode); }
void RunSocialWnd() { RecordCall(g_SocialWndOverDialog ? "RunSocialWnd over a dialog" : "RunSocialWnd"); }

void OpenSocialWndOnKizuna(int first, int second, int bond) {
    RecordCall("SocialWndKizuna " + std::to_string(first) + " " + std::to_string(second) + " " + std::to_string(bond));
}

void OpenSocialWnd(int mode) { RecordCall("OpenSocialWnd " + std::to_string(mode)); }

void OpenSocialWndFocused(CCmnControl* /*owner*/, SocialWndHandler handler) {
    g_closeHandler = handler;
    RecordCall("OpenSocialWndFocused");
}

void CloseSocialWnd() { RecordCall("CloseSocialWnd"); }

SocialWndHandler GetSocialWndCloseHandler() { return g_closeHandler; }
