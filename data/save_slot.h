// The 50 save slots: files "savedata01.zrl" to "savedata50.zrl" in the user folder's
// "TC_SAVEDATA", each a 1024-byte header area (the slot header, then zeros) and a 4193280-byte
// body (the save stream, then zeros). Both parts are scrambled in the file; a part stored plain
// is read unchanged. A slot is written whole through a temporary file that replaces the old one
// only once every byte is on the disk, so a failed or interrupted save leaves the previous save.
#pragma once

#include <cstdint>
#include <string>

struct SSaveSlotHeader;

inline constexpr int kSaveSlotCount = 50;
inline constexpr std::uint32_t kSaveSlotFileSize = 4194304;

// A body read from a slot, waiting for the resume flow: a game-heap block of PendingLoadSize
// bytes, and the scenario its header names.
extern void* PendingLoadBuffer;
extern std::uint32_t PendingLoadSize;
extern int PendingLoadScenario;
// Frees the pending body and clears the three values.
void ReleasePendingLoad();

// The file of slot 0-49 (numbered 01-50); false for another slot or without a user folder.
[[nodiscard]] bool SaveSlotPath(std::string& path, int slot);

// Scramble the 1024-byte header area and the 4193280-byte body in place, each with the stream
// from its start; either may be null.
bool ScrambleSaveSlot(void* headerArea, void* body);
// Restore them in place. A header area whose first 14 bytes are already the magic, or a body
// whose first tag already reads "Game", is taken as plain. False when a part is still not
// right afterwards.
[[nodiscard]] bool UnscrambleSaveSlot(void* headerArea, void* body);

// Reads only the header of a slot into `header` (may be null) and fills its file time; true when
// the header is valid.
[[nodiscard]] bool ProbeSaveSlot(int slot, SSaveSlotHeader* header);
// Saves the running game into the slot with the player's comment (null: none). True only when
// the whole file was written; otherwise the slot's previous file is left as it was.
[[nodiscard]] bool WriteSaveSlot(int slot, const char* comment);
// What reading a slot came to.
enum class SaveSlotRead {
    Loaded,          // both parts complete and right: the body is pending
    Missing,         // no slot file, or no such slot or user folder
    Unreadable,      // the file is there but could not be opened or read
    Short,           // fewer bytes than a slot holds
    Damaged,         // the magic or the body's first tag is wrong even after restoring
    BadChecksum,     // the header's checksum does not match its bytes
    NoMemory,        // the game heap had no room for the file
};
// A slot's bytes as they lie in the file (scrambled or plain): the header area's checksum
// matches its 788 header bytes. `area` is the restored 1024-byte header area.
[[nodiscard]] bool SaveHeaderAreaChecksumMatches(const void* area);
// Reads a slot whole and, when both parts are complete and right and the header's checksum
// matches, leaves its body pending for the resume flow. Nothing pending changes on failure.
[[nodiscard]] SaveSlotRead ReadSaveSlotFile(int slot);
// The same, as the load flow asks it: true when the body is pending.
[[nodiscard]] bool ReadSaveSlot(int slot);
// The number of slots whose header is valid.
[[nodiscard]] int ScanSaveSlots();
