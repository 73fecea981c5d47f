// The town commands of an officer whose mission letter names a town (letter kind 25): the town
// work (command type 224), a stay of twenty days that wins the town over bit by bit, and the town
// persuasion (type 225), a debate with the town's defender some twenty to thirty days on that
// wins the rest of it at once. Both start a scheduled action (kinds 40 and 41) that the turn
// processing finishes. The player's main command bar, the computer-run officers and the march
// run the same objects; only the player's officer is asked and pays from his own purse. Main
// thread only.
//
// These are the officer's own commands; the force-level order that sends an envoy to a town
// (command/kaijuu_command.h) has the same name at global scope.
#pragma once

#include <cstddef>
#include <cstdint>

namespace personal_cmd {

inline constexpr int kKaijuuWorkCost = 300;
inline constexpr int kKaijuuPersuasionCost = 500;
inline constexpr int kKaijuuWorkDays = 20;

class CCmdKaijuuExec {
public:
    // The officer (an id below 0 or of 1300 or more: the player's officer) and the town his letter
    // of kind 25 names; none when he carries no such letter.
    void Init(int officer);

    std::int32_t officer = -1;
    std::int32_t town = -1;
    std::uint8_t isPlayer = 0;

protected:
    // False for no officer or no town. The player's officer is asked the question (the message
    // with its arguments set by the caller), and on a yes the quests hear of the town command.
    [[nodiscard]] bool ConfirmWith(int messageId) const;
    // The scheduled action of the kind, due in the days, with the officer in it; the cost comes
    // off the letter's budget (not below 0) and, for the player's officer, off his purse after
    // his voice line (voiceById: the plain voice call). False, with nothing changed, when every
    // record is in use.
    [[nodiscard]] bool Start(int kind, int days, int cost, bool voiceById) const;
};

class CCmdKaijuuWorkExec : public CCmdKaijuuExec {
public:
    // For the player's officer: the reason (64 bytes, cut at a character) when he may not.
    [[nodiscard]] bool CanExecute(char* buffer, std::size_t size) const;
    [[nodiscard]] bool Confirm() const;
    bool Apply() const;
};

class CCmdKaijuuPersuasionExec : public CCmdKaijuuExec {
public:
    [[nodiscard]] bool CanExecute(char* buffer, std::size_t size) const;
    [[nodiscard]] bool Confirm() const;
    // False, with nothing changed, when a quest of the player's officer takes the moment up.
    bool Apply() const;
    // The days until the debate: 20 to 29, the same draw for the officer within 30 days.
    [[nodiscard]] static int GetDebateDays(int officer);
};

// What the main command bar, the march and the computer-run officers call: Init, the player's
// availability, Confirm, then Apply. True when the action was started.
bool RunKaijuuCommand(int commandType, int officer);

}  // namespace personal_cmd

class CGunzeiFunc;
class CPlaceFunc;

// The player's party reaches a town: when his idle officer carries an unfinished letter of kind
// 25 for this town and his force holds less than all of the town's city, he is asked which of
// the two town commands to start (each offered only when available; the persuasion only for a
// town of another force) or neither. With a single answer left nothing is asked.
void RunTownArrivalChoice(const CGunzeiFunc* party, const CPlaceFunc* town);
// The same for the leader and town ids (the town's place index less 60).
void RunTownArrivalChoiceFor(int leaderId, int townId);
