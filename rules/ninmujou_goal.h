// Whether a mission letter's goal is reached, read from the officer who carries it.
#pragma once

class CNinmujou;

// City works and towns (kinds 0, 1, 2, 11, 12, 25): his progress reaches the letter's goal;
// dealings with officers (20-23): his result code is 0 or more; diplomacy (30-35): it is 1 or
// more. Never for other kinds, a null letter or an id of 3160 or more.
[[nodiscard]] bool IsNinmujouAchieved(const CNinmujou* letter);
[[nodiscard]] bool IsNinmujouAchievedById(int letterId);
