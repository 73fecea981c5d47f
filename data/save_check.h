// The check a loaded save stream must pass before the game takes it: every link between
// records that the stream carries names a record that exists (or none), the counts and the clock
// of the game state lie in their ranges, and the records that carry their own id carry the id of
// their place. A stream that fails is refused as a whole; it is never repaired.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CGame;

// True when the game data just read passes; otherwise false, with the first field that did not
// in `fault` (may be null), for example "officer 12: corps 130".
[[nodiscard]] bool CheckLoadedGame(const CGame& game, std::string* fault = nullptr);

// The parts of that check, in its order: each looks at the records of one kind (the state with
// the player's officer), so that a reader can check each kind as soon as its section is read,
// while its records are still in the processor's cache. Together, in any order, they pass
// exactly when CheckLoadedGame does.
enum class LoadCheckPart : std::uint8_t {
    State,
    Officers,
    Cities,
    Gates,
    Towns,
    Forces,
    Corps,
    Armies,
    Units,
    Items,
    Letters,
    Actions,
    BuildingKinds,
};
inline constexpr std::size_t kLoadCheckPartCount = 13;
[[nodiscard]] bool CheckLoadedPart(const CGame& game, LoadCheckPart part);
