// The government office's scene (its still background and music, by who resides in the city and
// the player's standing there) and the announcement of a change of an officer's court rank.
#pragma once

// Background ids of the office scene.
inline constexpr int kOfficeBgRankZero = 1;
inline constexpr int kOfficeBgRuler = 2;
inline constexpr int kOfficeBgPlain = 3;
inline constexpr int kOfficeBgOwn = 27;  // added to the three above for the player's own office

// The office background for the city (1-3, 28-30); -1 for a city id of 60 or more.
[[nodiscard]] int GetSeichouBackgroundId(int cityId);
// Stops the sound effects, pushes the office background and plays the office music; whether it
// pushed one (none for a city id of 60 or more), so that the caller pops only what it pushed.
bool ShowSeichouBackground(int cityId);

// Announces the change of B's rank from old to new (0-81, anything else none) granted by A, and
// records it in the history. B's rank is left as it was: the caller stores the new one.
void ShowRankChangeMessages(int granterId, int recipientId, int oldRank, int newRank);
