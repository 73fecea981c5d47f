// The system data: the player's play options and play record, kept over all games in
// "sysdata.zrl" in the user folder. The file is a 4096-byte image of sections ("Environment",
// "Play Config" with the 512 option bytes, "End", then "PlayRecord" with the record), zeros to
// the end, scrambled like the save slots; an image stored plain is read unchanged. The display
// and sound settings live in the settings store and are not in it.
#pragma once

#include <cstdint>
#include <string>

#include "data/user_data_file.h"

class CArchive;
class CEnvironment;
class CPlayRecord;

inline constexpr std::uint32_t kSystemDataSize = 4096;
inline constexpr const char* kSystemDataFileName = "sysdata.zrl";

// The one play record, built together with the settings object on first use.
[[nodiscard]] CPlayRecord& GetPlayRecord();

// The play options and the play record back to their defaults.
void ResetSystemData();

// The sections of the image through the archive. On any failure both the play options and the
// play record go back to their defaults and the result is false.
[[nodiscard]] bool SerializeSystemData(CEnvironment& environment, CArchive& archive);

// Scramble a 4096-byte image in place with the stream from its start.
void ScrambleSystemData(void* image);
// Restore it in place: an image that already begins with "Environment" is plain; otherwise the
// stream is taken off, and then it must begin so. False when it does not.
[[nodiscard]] bool UnscrambleSystemData(void* image);

// The file in the user folder; false without one.
[[nodiscard]] bool SystemDataPath(std::string& path);

// Writes the options and the play record. With `update` set and a player's officer in the game,
// the officers he has met go into the play record first (and fifty of them met unlock flag 39).
// True when the whole file was written; the old file stays otherwise. A file that start-up could
// not use and left in place is not written.
[[nodiscard]] bool SaveSystemData(bool update);

// Reads the file into the options and the play record; true when it was read and accepted.
// A file that cannot be read whole changes nothing; one whose sections do not match resets
// both to their defaults.
[[nodiscard]] bool LoadSystemData();
// The same, telling why a read was not accepted.
[[nodiscard]] UserFileRead ReadSystemDataFile();

// Start-up: first removes what killed saves left in the user folder, then reads the file; when
// there is none, writes one with the defaults; when its bytes are wrong, keeps it beside (as
// "sysdata.zrl.bak", or the next free numbered name) before writing the defaults; when it cannot
// be read, leaves it and keeps the defaults in memory. A reset says so (ReportUserFileReset).
// False only without a user folder or when the defaults could not be written.
bool LoadSystemDataAtStartUp();
