// The modal run of a command dialog over its candidate, as the order and trade drivers run it:
// built on the caller's stack inside the animated window over the dimming filter, given the
// candidate, opened, run, its controls detached, closed and destroyed. Main thread only.
#pragma once

#include "ui/toolkit/anime_window.h"

// True when the dialog ended with OK (its RunLoop's answer).
template <class Dialog, class Candidate>
bool RunCandidateDialog(Candidate& candidate) {
    CCmnAnimeWindowWithFilter<Dialog> dialog;
    dialog.SetCandidate(&candidate);
    dialog.Open();
    const bool ok = dialog.RunModal();
    dialog.DetachControls();
    dialog.Close();
    return ok;
}
