// The relationship screen answered by a test instead of by frames: while a ScopedSocialWndScript
// lives, each run of the screen takes the next scripted officer as its pick (1300 or more, or a
// script run out: none chosen) and ends; the announcements it was opened for are noted (officer
// and mark type, or the pair with its kind).
#pragma once

#include <deque>
#include <utility>
#include <vector>

#include "library/social/social_run.h"
#include "library/social/social_state.h"
#include "library/social/social_wnd.h"

namespace zorel::test {

struct SocialWndScript {
    std::deque<int> picks;
    // (officer, mark type) of each officer announcement, in order.
    std::vector<std::pair<int, int>> announcements;
    // Whether each run was opened over a dialog.
    std::vector<int> fromDialog;
};

inline SocialWndScript& GetSocialWndScript() {
    static SocialWndScript script;
    return script;
}

inline void AnswerScriptedSocialWnd(SocialScreenState& state) {
    SocialWndScript& script = GetSocialWndScript();
    if (state.announcedBushou >= 0 && GetSocialWnd().mode == kSocModeBushouAnnouncement)
        script.announcements.emplace_back(state.announcedBushou, state.markType);
    script.fromDialog.push_back(state.fromDialog);
    if (state.listMode != 0 && !script.picks.empty()) {
        const int pick = script.picks.front();
        script.picks.pop_front();
        if (pick >= 0 && pick < kSocialOfficerCount) {
            // A pick ends the run as a click on the officer's node does.
            state.pickedBushou = pick;
            state.running = 0;
            return;
        }
    }
    LeaveSocialWndAtOnce(state);
}

struct ScopedSocialWndScript {
    ScopedSocialWndScript() : saved_(GetSocialWndDouble()) {
        GetSocialWndScript() = SocialWndScript{};
        InstallSocialWndDouble(&AnswerScriptedSocialWnd);
    }
    ~ScopedSocialWndScript() {
        InstallSocialWndDouble(saved_);
        GetSocialWndScript() = SocialWndScript{};
    }
    ScopedSocialWndScript(const ScopedSocialWndScript&) = delete;
    ScopedSocialWndScript& operator=(const ScopedSocialWndScript&) = delete;

private:
    SocialWndDouble saved_;
};

// The picks of the next runs (each an officer id; 1300 or more: none).
inline void ScriptSocialWndChoices(std::vector<int> officers) {
    GetSocialWndScript().picks = std::deque<int>(officers.begin(), officers.end());
}

}  // namespace zorel::test
