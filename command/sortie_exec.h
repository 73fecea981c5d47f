// The sortie command's driver: its availability, the run through the sortie dialog or the
// automatic plan, and the armies, letters, units and officers that the plan becomes. The
// candidate it runs on is the current sortie while it lives.
#pragma once

#include "command/sortie_plan.h"

class CCity;

class CCmdShutsujinExec : public CCmdShutsujinParam {
public:
    // Becomes the current sortie, reset, with no proposal result.
    CCmdShutsujinExec();

    // The sortie lock, then a base city of the officer (1300 or more: the player's officer) with
    // at least 1000 soldiers, and one whose food is above a 1000-soldier army's 30 days (360, or
    // 270 in a city with the stores facility). The reason names the first test that fails.
    [[nodiscard]] static bool CanExecute(int officer, char* reason, bool privilege);

    // The player plans, approves or joins through the dialog; a computer officer alone plans
    // automatically. True when the sortie was applied.
    bool Run();
    // One army per plan with a base city; a plan whose records are not all free, or whose
    // officer already marches, is skipped untouched. Always true.
    bool Apply();

    // The dialog's questions and answers.
    [[nodiscard]] bool CanOrderDirectly();
    void ShowApproval();
    void ShowRefusal();
    void ShowJoinRequest();
    void ShowJoinDeclined();

    void ShowProposal();
    void ShowInvitation();
    void ShowOrderToPlayer();
    void ShowPlayerJoins();
    void ShowDeparture();
    void AddHistoryEntry();
    void WarnInterception();

    int proposalResult = -1;
    bool followUp = false;

private:
    [[nodiscard]] bool PlayerInvolved() const;
    // True when the player's officer is among the plan's officers and the plan was applied.
    bool ApplyPlan(int index);
    void MarkObjectives(CCity& base) const;
    // The key retainer left in charge of the player's affairs while he marches.
    void LeavePlayerAffairs();
    [[nodiscard]] int CountPlans() const;
    [[nodiscard]] int KindPosition() const;
};
