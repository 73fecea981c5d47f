// The working lists of a new game's set-up, read by its dialogs while the set-up runs.
#pragma once

#include <vector>

class CBushou;

// The registered and additional officers that may enter the game.
extern std::vector<CBushou*> EntryList;
// Every officer the player may choose.
extern std::vector<CBushou*> PlayerCandidates;
// Officers lifted from hidden (state 1) or absent (state 0) to free for the choice.
extern std::vector<CBushou*> RaisedHiddenOfficers;
extern std::vector<CBushou*> RaisedAbsentOfficers;
// The chosen officer's id, -1 while none is.
extern int ChosenOfficer;

// True when the scenario counts every officer as of age, else when the officer is older than 14.
[[nodiscard]] bool IsEntryOfficerOfAge(const CBushou& officer);

// Called by the entry dialog when it opens and when the player confirms the entries.
void BuildEntryList();
void PlaceEntryOfficers();
