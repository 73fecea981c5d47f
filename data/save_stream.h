// The save stream of a whole game: the stream version, then the game's sections in a fixed order
// from "Game" to "End", each on a 32-byte boundary behind its 32-byte tag, then the "Patch1"
// block with two values of the player record. One routine runs for both directions.
#pragma once

#include <cstdint>

class CArchive;
class CGame;

// The body of a save slot: the stream followed by zeros.
inline constexpr std::uint32_t kSaveBodySize = 4193280;
inline constexpr std::uint32_t kSaveSectionCount = 46;
inline constexpr const char* kPatch1Tag = "Patch1";

// The tag of section 0-45 in stream order ("Game" first, "End" last); null beyond.
[[nodiscard]] const char* SaveSectionTag(std::uint32_t index);
// The sections whose records move no bytes, so that they hold only their tag.
[[nodiscard]] bool IsTagOnlySection(std::uint32_t index);

// The whole stream in the archive's direction. Reading stores the stream's version in
// LoadedSaveVersion and stops at the first tag that does not match or record that fails; a
// stream that ends after "End" loads with both "Patch1" values 0. The records lay out their
// bodies as LoadedSaveVersion says, in both directions; the version field always says 14.
[[nodiscard]] bool SerializeGame(CGame& game, CArchive& archive);

// Zeroes the buffer and writes the game data into it in the current layout. False when the
// stream does not fit.
[[nodiscard]] bool SaveGameToBuffer(void* buffer, std::uint32_t size);
// Reads a stream into the game data as it stands (nothing is cleared first, so what the stream
// does not carry keeps its value), and checks what it reads (CheckLoadedGame, each part as soon
// as its section is read): a stream whose records name records that do not exist, or whose
// counts are out of range, fails. A load that
// fails part-way or at the check leaves the game data exactly as it
// was before the call: a byte copy of the game data (but for the officers' relation marks and
// the cities' officer lists, which no stream writes) and a copy of the map sections' states are
// taken first and put back on failure. False also when the room for that copy cannot be had;
// the game data is then not touched.
[[nodiscard]] bool LoadGameFromBuffer(const void* buffer, std::uint32_t size);
// Reads and checks a stream as LoadGameFromBuffer does, but takes no copy of the game data or
// of the map sections' states: a stream that fails part-way leaves them with what was read of it
// (only the loaded version is put back). For a caller that replaces the game data and rebuilds
// the map sections itself when the read fails, and so need not pay for the copies on every load.
[[nodiscard]] bool ReadGameFromBufferUnkept(const void* buffer, std::uint32_t size);
