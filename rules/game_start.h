// The start of every game: a new game set up from its scenario's tables, or a saved game
// restored over them, and the officer, city, corps and force data derived from either.
#pragma once

// Set after a saved game was restored, cleared at a new game; the strategy loop reads it and
// clears it.
extern unsigned char JustLoadedFlag;

// A new game of scenario n: the march state and the path finder reset, the scenario's tables
// read, then the runtime lists rebuilt and the game set up. False, with the records left as
// they were, when the tables cannot be read: the caller goes back to the set-up.
[[nodiscard]] bool StartNewGame(int n);

// Completes what the tables of a new game do not give: start date, acquaintances, family and
// force ties, intimacy, durability of cities and gates, options.
void SetupNewGame();

// Recomputes the officer, city, corps and force data that are never saved.
void RebuildBushouLists();
// Sets the relation marks and standing totals, which a save does not keep, as a load of that save
// would find them; run after the game is saved.
void SettleUnsavedRelationMarks();
// The same over the pair-by-pair relation pass: what SettleUnsavedRelationMarks must leave.
void SettleUnsavedRelationMarksPairByPair();

// Turns the pending loaded body into the running game. False when the pending scenario's tables
// cannot be read or the body does not load.
[[nodiscard]] bool ResumeGame();
// The same for a caller that has just rebuilt the march's state (RebuildMarchState) and has
// moved, launched or registered no army or place since, as the resume flow does: the march is
// not rebuilt a second time.
[[nodiscard]] bool ResumeGameAfterMarchRebuilt();
