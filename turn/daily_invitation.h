// The day's invitation: as the last step of the day at hour 0 an officer of the player's present
// city may ask the player's officer for a meeting. A yes leaves a meeting request for the map
// screen; a no keeps every officer away for 30 days.
#pragma once

// The three officers of the day's invitation; -1 none.
struct SDailyInvitation {
    int inviter = -1;           // the player's officer
    int invitee = -1;           // the officer who asks
    int excludedOfficer = -1;   // the officer of the screen's last invitation, not asked today
};

// The record of the day's invitation (reset by RunDailyInvitation).
[[nodiscard]] SDailyInvitation& GetDailyInvitation();

// PrepareInvitation, ChooseInvitingOfficer and AskInvitation, each only after the one before
// succeeded; on yes the screen's pending request becomes a meeting (kind 14) with the invitee.
void RunDailyInvitation();
// Takes the screen's last-invitation officer (always, before any test); true when an invitation
// may come today.
bool PrepareInvitation();
[[nodiscard]] bool IsInvitationCandidate(int officerId);
// True when an invitee was chosen.
bool ChooseInvitingOfficer();
// Asks the player; true for yes.
bool AskInvitation();
