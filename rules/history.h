// The event history: the chronicle of the running game, a ring of 2000 dated one-line entries
// with a short title, a colour and a map position, newest first for its readers. Beside the
// ring the one reader of map positions that the entries (and every other rule) use.
#pragma once

#include "data/game.h"

// Writes a new entry over the oldest one and returns its index (0-1999): the day (one above
// 65535 is not stored), the colour (255 unless below 70), the title (only when at most 3 bytes;
// else empty), the text (only when at most 62 bytes; else empty), the position.
int AddJishouEntry(int day, int colorId, const char* title, const char* text, int x, int z);
// The same in the colour of the officer's force, titled with its name.
int AddBushouJishouEntry(int day, int officerId, const char* text, int x, int z);
// The same in the colour of the force (255 for a bad id), titled with its name cut to 3 bytes.
int AddForceJishouEntry(int day, int forceId, const char* text, int x, int z);
// The index of the n-th newest entry (0 the newest); -1 when there are not n + 1 entries.
[[nodiscard]] int GetJishouIndex(int n);

// The map position of a place (0-2499), truncated toward zero; 0 and 0 for none. Null outputs
// are passed over.
void GetPlaceMapPosition(int place, int* x, int* z);
// The map position of a city's place; 0 and 0 for an id of 60 or more.
void GetCityMapPosition(int cityId, int* x, int* z);
// The map position of the officer's city: his home city, or his present city when he stands in
// it (location kind 0-2) together with the player's officer. 0 and 0 for a null officer or no
// city.
void GetBushouCityMapPosition(const CBushou* officer, int* x, int* z);
