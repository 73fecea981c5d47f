// The start of every game: the tables of its scenario read into the records, and the runtime
// lists of the records in use rebuilt from them.
#pragma once

#include <cstddef>

inline constexpr int kScenarioTableCount = 29;

// The archive entries of scenario n: its pack of tables (n + 747, or n + 1338 for a scenario of
// the additional content) and its message set (1050, or n + 1538).
[[nodiscard]] int ScenarioPackEntry(int n);
[[nodiscard]] int ScenarioMessageEntry(int n);

// Switches the message set to the scenario's and reads its pack into the records. False for an
// entry beyond the archive or a pack that cannot be loaded (nothing is read then; the message set
// may already have been switched).
[[nodiscard]] bool LoadScenarioData(int n);
// LoadScenarioData for a saved game's stream to be read over: every officer's acquaintances,
// intimacy and relation marks are left as they were, as the stream carries the first two of
// every officer whole and the resume works out all the marks anew; the units, letters, battle
// bases, scheduled actions, chronicle entries and officers' texts, which the stream writes whole,
// only take their ids.
[[nodiscard]] bool LoadScenarioDataForSavedGame(int n);
// Reads a pack image of the 29 tables into the records and clears the records that no table
// fills, each with its index as id. False, with nothing read, for an image that is not a pack of
// at least 29 items. A table shorter than its records, or of another row width, gives wrong
// values, never a read outside the pack.
[[nodiscard]] bool ReadScenarioTables(const void* pack, std::size_t size);

// Empties the ten runtime lists of the game and refills each, in array order, with the records
// in use (officers in states 0-4, or in state 5 with a post other than 17).
void RebuildRuntimeLists();
