// Stand-in until the relationship screen is built.
// The relationship screen opened on one officer from the officers' notices. Until
// the screen exists each opening is recorded (officer and mode) for the tests and returns at once.
#pragma once

#include <utility>
#include <vector>

// Centres the screen on the officer in the mode (1 word sent, 2 a standing relation begins).
void OpenSocialWndOnBushou(int officerId, int mode);
// Runs the screen opened last until the player leaves it.
void RunSocialWnd();
// Opens the screen on the bond between the two officers (the first drawn first), recorded in the
// call log as "SocialWndKizuna <first> <second> <bond>"; RunSocialWnd runs it.
void OpenSocialWndOnKizuna(int first, int second, int bond);

[[nodiscard]] std::vector<std::pair<int, int>>& GetProvisionalSocialWndLog();

// Opens the screen to choose one of the candidate officers (recorded as "SocialWndCandidates
// <count>"); after RunSocialWnd the chosen officer is taken from the script: each scripted
// answer is an officer id (1300 or more: none chosen), and a script run out chooses none.
void OpenSocialWndCandidates(const std::vector<int>& officers);
[[nodiscard]] int GetSocialWndChosenBushou();
void ScriptSocialWndChoices(std::vector<int> officers);

// Provisional: the relationship screen opened from the system buttons. Each call notes itself in
// the call log (app/call_log.h): "OpenSocialWnd <mode>", "OpenSocialWndFocused", "RunSocialWnd",
// "CloseSocialWnd".
class CCmnControl;
using SocialWndHandler = void (*)();
// Set while the relationship screen runs over a dialog.
extern bool g_SocialWndOverDialog;
void OpenSocialWnd(int mode);
void OpenSocialWndFocused(CCmnControl* owner, SocialWndHandler handler);
void CloseSocialWnd();
// The handler the last OpenSocialWndFocused gave; none before.
[[nodiscard]] SocialWndHandler GetSocialWndCloseHandler();
