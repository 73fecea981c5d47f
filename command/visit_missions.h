// The mission work of a visit: persuasion for a diplomatic letter (button 290), recruitment
// (293), investigation (294) and the invitation to the visitor's side (295). With the player's
// officer taking part the outcome is played out at once; between two computer-run officers the
// work goes on as a scheduled action whose due handler decides it later. Main thread only.
#pragma once

struct SHoumonActionArgs;

// An action's outcome code (preset by the caller to the code that goes on as a scheduled action)
// and the player's answer when the outcome is his to give (code 0).
class CHoumonAction {
public:
    int outcome = 0;
    bool answer = false;
};

// Each action: the window's availability test (reason: a message id, or -1) and the run, true
// when it reached its outcome's bookkeeping (the visit then ends).
class HoumonGaikouAction : public CHoumonAction {
public:
    [[nodiscard]] static bool CanExecute(const SHoumonActionArgs& args, int* reason);
    [[nodiscard]] bool Run(SHoumonActionArgs& args);
};
class HoumonTouyouAction : public CHoumonAction {
public:
    [[nodiscard]] static bool CanExecute(const SHoumonActionArgs& args, int* reason);
    [[nodiscard]] bool Run(SHoumonActionArgs& args);
};
class HoumonChousaAction : public CHoumonAction {
public:
    [[nodiscard]] static bool CanExecute(const SHoumonActionArgs& args, int* reason);
    [[nodiscard]] bool Run(SHoumonActionArgs& args);
};
class HoumonKanyuuAction : public CHoumonAction {
public:
    [[nodiscard]] static bool CanExecute(const SHoumonActionArgs& args, int* reason);
    [[nodiscard]] bool Run(SHoumonActionArgs& args);
};

// The officer's mission stage and progress as the recruitment, investigation and invitation
// keep them (stage -1 before the first visit).
[[nodiscard]] int GetBushouVisitMissionStage(int officerId);
[[nodiscard]] int GetBushouVisitMissionProgress(int officerId);
void SetBushouVisitMissionStage(int officerId, int stage);
void SetBushouVisitMissionProgress(int officerId, int value);
// When the officer's letter is achieved within its time, every officer it lists is marked as
// having achieved it.
void MarkVisitLetterAchieved(int officerId);
// The force an officer has promised himself to (-1 none) and the months the promise holds.
[[nodiscard]] int GetBushouPledgeForce(int officerId);
[[nodiscard]] int GetBushouPledgeMonths(int officerId);
void SetBushouPledge(int officerId, int forceId, int months);
// The average-or-peak worth of an officer: the larger of the mean of his four effective abilities
// and his best one squared over 100.
[[nodiscard]] int GetBushouVisitWorth(int officerId);
// Starts a scheduled action of the kind for the visitor and the target (both leave what they
// were doing first), due after the days; the record id, or -1 when none is free (nothing changes).
int StartVisitBehavior(int kind, int visitor, int target, int days);
