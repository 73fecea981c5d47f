// The music of a match against an officer: ten officers have a slot of their own, any other
// plays the second general slot when his record asks for it and the first otherwise. The slot
// plays the track the music settings give it, else the track of its own number. Main thread only.
#pragma once

// The music slot of a match against the officer (54-63).
[[nodiscard]] int GetMatchMusicSlot(int officer);
// Starts the match music against the officer at half volume (nothing without music).
void PlayMatchBgm(int officer);
