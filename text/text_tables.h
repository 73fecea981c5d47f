// The three text tables of the game: the game text table (19810 rows of names and labels), the
// system text table (3000 rows of interface texts) and the map screen text table (500 rows).
// They come from archive entry 1049: a pack of one item, which is itself a pack of three typed
// tables whose column 0 holds the texts; row N is text N.
//
// Every getter returns a NUL-terminated Big5 text that stays valid while the tables are loaded,
// or the shared empty text: never null. Main thread only; read-only once loaded.
#pragma once

#include <cstddef>

inline constexpr int kTextTableEntry = 1049;
inline constexpr int kGameTextCount = 19810;
inline constexpr int kSystemTextCount = 3000;
inline constexpr int kMapScreenTextCount = 500;

// Loads entry 1049 and binds the tables; true at once when they are already loaded. False when
// the entry cannot be loaded, has the wrong shape or cannot be copied (nothing is kept then).
[[nodiscard]] bool LoadTextTables();
// Binds the tables from the bytes of an entry 1049 image (the outer pack): item 0 is copied into
// the game heap. The same checks and result as LoadTextTables.
[[nodiscard]] bool AttachTextTables(const void* entry, std::size_t size);
// Frees the copy; the getters give the empty text again.
void ReleaseTextTables();
[[nodiscard]] bool AreTextTablesLoaded();

// The shared empty text.
[[nodiscard]] const char* EmptyText();

// Row n of the game text table (n below 19810).
[[nodiscard]] const char* GetGameText(int n);
// Row n of the system text table (n below 3000); the two differ only in how n is passed.
[[nodiscard]] const char* GetSystemText(int n);
[[nodiscard]] const char* GetSystemTextStd(const int& n);
// Row n of the map screen text table (n below 500).
[[nodiscard]] const char* GetMapScreenText(int n);
// System text n for n from 500 to 2499; the empty text otherwise.
[[nodiscard]] const char* GetLimitedSystemText(int n);
