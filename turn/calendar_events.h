// The month steps bound to the calendar and to the running scenario: the end of the game outside
// the playable years, the scripted dates of the historical scenarios, the hidden seal, the
// forgiving of one of the player's bad standings with a force, and the help pages for a new
// player at the end of the month. Their places in the month drivers are in month_drivers.cpp.
#pragma once

// January: from year 350 on, or in a year from -100 to 150, the year is announced and the running
// game ends.
void EndGameAtYearLimit();
// Every month: the groups of officers that the scenario's dates let go (data/
// calendar_event_table.h); nothing in a scenario whose mode byte is 1.
void ApplyScenarioDateRules();
// Quarter months: the seal hidden in a city may be found by the force that holds the city; the
// players of that force see the find, every player reads of it in the history.
void CheckSealDiscovery();
// Quarter months: one of the forces the player stands refused by (standing 4) may forgive him.
void EasePlayerForceStanding();
// The last step of every month: a help page for a new player, each shown once.
void ShowMonthEndHelp();

// The most frames the end of the game waits for the music's fade (a few seconds).
inline constexpr int kMusicFadeWaitFrames = 180;
