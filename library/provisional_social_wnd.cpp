/*
 * Stands in for the screen with records: openings on one officer go to a list of pairs, the other
 * openings, runs and closes to the call log, and the chosen officer comes from a queue filled
 * beforehand. The queue, the list and the close handler are shared by the whole program and carry
 * over between uses.
 */
#include "library/provisional_social_wnd.h"

#include <deque>
#include <string>

#include "app/call_log.h"

namespace {

SocialWndHandler g_closeHandler = nullptr;

std::deque<int>& Choices() {
    static std::deque<int> choices;
    return choices;
}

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
    // Only stored here; CloseSocialWnd logs its call and does not run the handler.
    g_closeHandler = handler;
    RecordCall("OpenSocialWndFocused");
}

void CloseSocialWnd() { RecordCall("CloseSocialWnd"); }

SocialWndHandler GetSocialWndCloseHandler() { return g_closeHandler; }

void OpenSocialWndCandidates(const std::vector<int>& officers) {
    RecordCall("SocialWndCandidates " + std::to_string(officers.size()));
}

int GetSocialWndChosenBushou() {
    if (Choices().empty()) return 1300;
    // Reading an answer uses it up: a script of 5, 9 gives 5, then 9, then 1300.
    const int chosen = Choices().front();
    Choices().pop_front();
    return chosen;
}

// Replaces whatever was left of an earlier script.
void ScriptSocialWndChoices(std::vector<int> officers) { Choices() = std::deque<int>(officers.begin(), officers.end()); }
