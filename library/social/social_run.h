// How the rest of the game reaches the relationship screen: the openings (as a browser on an
// officer, over a list of officers, as a picker, and the two announcements), the decision
// handler a caller may give it, the modal run and the faded close. After the run the caller
// reads the screen's state (`SocialState()`): `pickedBushou` (-1: none chosen), `leftForMap`
// (a visit or a move was started from the screen) and `menuVisit`. The callers' own flags
// (`fromDialog`, `fromSetup`, `debateMode`) are set before the opening and cleared after the run.
// Main thread only.
#pragma once

#include <vector>

#include "ui/toolkit/view.h"

class CBushou;
struct SocialScreenState;

// Opens the browser centred on the officer (-1, or 1300 or more: the default centre), between
// two 12-unit fades, and shows the screen's help topic once.
void OpenSocialWnd(int officerId);
// The same over the given officers only (the debate's).
void OpenSocialWndOnList(int officerId, const std::vector<int>& officers);
// The picker over the officers' records (a record of an id of 1300 or more stands for none).
void PickBushouOnSocialWnd(const std::vector<const CBushou*>& records);
void OpenSocialWndListMode(const std::vector<int>& officers);
// The announcement of one officer's change towards the player (mark type 0-3).
void OpenSocialWndOnBushou(int officerId, int markType);
// The announcement of a bond between two officers (kind 0 formed, 1 deepened), with what each
// learned of the other and the two bond ids.
void OpenSocialWndOnPair(int first, int second, int kind, int learnedFirst, int learnedSecond, int bondOne,
                         int bondTwo);
// The handler fired when the screen ends with a decision; none closes the screen faded.
void SetSocialWndHandler(const CControlHandler& handler);
template <class Owner>
void SetSocialWndHandler(Owner* owner, void (Owner::*member)()) {
    SetSocialWndHandler(CControlHandler(owner, member));
}
// Runs the opened screen until it ends its run (or the frame ends), then fires the handler or
// closes the screen.
void RunSocialWnd();
void CloseSocialWndFaded();

// For the players that drive the game without a person: called in place of the run's frames,
// it answers the open screen through its state (a pick, a decision, or leaving at once). None
// (the default) runs the screen's frames.
using SocialWndDouble = void (*)(SocialScreenState& state);
void InstallSocialWndDouble(SocialWndDouble answer);
[[nodiscard]] SocialWndDouble GetSocialWndDouble();
// The answer of the players that never look at the screen: they leave it as it opened, as a
// right click does (no officer chosen).
void LeaveSocialWndAtOnce(SocialScreenState& state);
