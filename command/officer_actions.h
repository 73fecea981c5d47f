// The four commands that send one officer of the acting force on a mission against other forces:
// investigation (a city), recruiting, scouting and rumour (an officer of another side). Each
// driver is its candidate: it checks availability, plays the conversation in which the order is
// proposed or given, approved or refused (with the dialog when the player's officer has a say),
// and on approval rewrites the acting officer's mission letter as the command's letter, assigned
// to the officer sent, with a due day covering the journey and the work and the envoy's draw.
#pragma once

#include <array>
#include <initializer_list>
#include <vector>

#include "command/stratagem_candidates.h"

enum class EOfficerAction { kChousa = 0, kTouyou = 1, kSakuteki = 2, kRyuugen = 3 };

// What the four drivers do differently.
struct SOfficerActionMember {
    int subCommand;
    int lock;
    int letterKind;
    int announceBase;  // the words before the dialog: + 0 .. + 4
    int applyBase;     // the words after it: + 0 .. + 21 (recruiting by its own table past + 8)
    int noCity;        // no city in reach, or no commanded city with a facility of kind 2; -1 none
    int noTarget;      // -1 none
    int noEnvoy;       // -1 none
    bool (*runDialog)(void* candidate);  // the command's dialog over its candidate; true for OK
};

// The four dialogs as the member table runs them.
[[nodiscard]] bool RunOfficerActionChousaDialog(void* candidate);
[[nodiscard]] bool RunOfficerActionTouyouDialog(void* candidate);
[[nodiscard]] bool RunOfficerActionSakutekiDialog(void* candidate);
[[nodiscard]] bool RunOfficerActionRyuugenDialog(void* candidate);

inline constexpr std::array<SOfficerActionMember, 4> kOfficerActionMembers = {{
    {184, 6, 20, 10782, 10797, -1, 10781, -1, &RunOfficerActionChousaDialog},
    {185, 7, 21, 10826, 10841, 10824, -1, 10825, &RunOfficerActionTouyouDialog},
    {186, 8, 22, 10888, 10903, 10885, 10886, 10887, &RunOfficerActionSakutekiDialog},
    {187, 9, 23, 10935, 10950, 10933, -1, 10934, &RunOfficerActionRyuugenDialog},
}};

[[nodiscard]] constexpr const SOfficerActionMember& GetOfficerActionMember(EOfficerAction action) {
    return kOfficerActionMembers[static_cast<std::size_t>(action)];
}

// Availability of the command for the officer, with the reason text when it is not.
[[nodiscard]] bool CanExecuteOfficerAction(EOfficerAction action, int officerId, char* reason);

// The recruiting approaches open against the target for the head (in the order 1, 2, 0; 3 alone
// when none), and the one the officer chooses.
[[nodiscard]] std::vector<int> ListTouyouApproaches(int targetId, int headId);
[[nodiscard]] int ChooseTouyouApproach(int targetId, int headId, int officerId);

class CCmdForceChousaExec : public CCmdForceChousaParam {
public:
    [[nodiscard]] static bool CanExecute(int officerId, char* reason) {
        return CanExecuteOfficerAction(EOfficerAction::kChousa, officerId, reason);
    }
    // The dialog's answer when it ran, else true.
    bool Run();
};

// Recruiting, scouting and rumour on the shared candidate.
template <EOfficerAction Action>
class CCmdForceOfficerExec : public CCmdForceOfficerParam {
public:
    [[nodiscard]] static bool CanExecute(int officerId, char* reason) {
        return CanExecuteOfficerAction(Action, officerId, reason);
    }
    bool Run();
};

using CCmdForceTouyouExec = CCmdForceOfficerExec<EOfficerAction::kTouyou>;
using CCmdForceSakutekiExec = CCmdForceOfficerExec<EOfficerAction::kSakuteki>;
using CCmdForceRyuugenExec = CCmdForceOfficerExec<EOfficerAction::kRyuugen>;

extern template class CCmdForceOfficerExec<EOfficerAction::kTouyou>;
extern template class CCmdForceOfficerExec<EOfficerAction::kSakuteki>;
extern template class CCmdForceOfficerExec<EOfficerAction::kRyuugen>;
