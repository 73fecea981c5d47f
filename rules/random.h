// The repeatable random draw: every chance decision of the rules is a pure function of the game
// date, the game's random key and the caller's keys, so the same question within one period
// always gets the same answer, also after a save and a load.
#pragma once

// A number in [0, n), or 0 when n is 1 or less. The draw changes only when day / period changes
// (a period of 0 or below counts as 1); the keys name what the decision concerns, and a key of
// -1 zeroes the product of the date and the first four keys.
[[nodiscard]] int SeededRandom(int n, int period, int k1, int k2, int k3, int k4, int k5);

// SeededRandom with a period of one day.
[[nodiscard]] int SeededRandomOfDay(int n, int k1, int k2, int k3, int k4, int k5);
