// Three small actions of the player's officer and the officers' own hourly actions: the ten-day
// action (a search of the city he is in, scheduled action kind 10), mission help (one officer
// joins the work by which another carries out his mission letter, which shortens it), and two
// availability tests of player commands that a story event may lock. Built on the stack, filled
// and run once. Main thread only.
#pragma once

#include <cstddef>
#include <span>

class TenDayAction {
public:
    // The officer, or the player's officer when the id is not an officer.
    void Init(int officer);
    // True at once for another officer; the player is asked.
    bool Confirm();
    // Confirm; when the player's officer said yes, the action is announced to the quests.
    bool ConfirmAndAnnounce();
    // Takes a free scheduled action due in ten days; false, with nothing changed, when all are
    // taken or the actor is none.
    bool Start();

    int actor = -1;
    bool actorIsPlayer = false;
};

class MissionHelp {
public:
    void InitHelp(int supporterId, int holderId);
    // The player's officer helps the officer who carries out the letter.
    void InitHelpFromLetter(int letterId);
    // Nothing when either is not an officer; otherwise asks, applies and rebuilds the map
    // screen's notices. Returns whether the help was accepted.
    bool RunHelp();
    // Settles the answer: computer officers accept silently; the player's officer is asked or
    // answers the offer.
    void AskHelp();
    // Applies the help (acquaintance and marks even on a refusal); true when it was accepted.
    bool ApplyHelp();

    int supporter = -1;
    int holder = -1;
    bool playerTakesPart = false;
    bool accepted = false;
    int daysGained = 0;
};

// The ten-day action's availability: false without a player officer or while its command lock
// is set (reason: a buffer of 64 characters, emptied first, then the lock's message).
[[nodiscard]] bool CanStartTenDayAction(char* reason);
// A command of the visit window: the message id is -1, or the lock's message when it is locked.
struct SVisitWindowCheck {
    int messageId = -1;
};
[[nodiscard]] bool CanUseVisitWindowCommand(SVisitWindowCheck* result);
// One of the officers is the player's officer; false for an empty list.
[[nodiscard]] bool AnyIsPlayer(std::span<const int> officers);
