// The check a loaded save stream must pass before the game takes it: every link between
// records that the stream carries names a record that exists (or none), the counts and the clock
// of the game state lie in their ranges, and the records that carry their own id carry the id of
// their place. A stream that fails is refused as a whole; it is never repaired.
#pragma once

#include <string>

class CGame;

// True when the game data just read passes; otherwise false, with the first field that did not
// in `fault` (may be null), for example "officer 12: corps 130".
[[nodiscard]] bool CheckLoadedGame(const CGame& game, std::string* fault = nullptr);
