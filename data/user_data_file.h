// What reading one of the player's own data files (the system data, the editor data) came to,
// and what start-up does about it. A missing file is written afresh with the defaults. A file
// whose bytes are wrong is first moved aside (every damaged copy is kept, numbered), so that no
// play record or registered officer is ever overwritten. A file that is there but cannot be read
// at all (no descriptor left, no access, a failing disk) is left alone: play goes on with the
// defaults in memory and the file is not written over for the rest of the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class UserFileRead {
    Loaded,       // read whole and accepted
    Missing,      // no file at the path
    Damaged,      // read, but short or its bytes do not parse
    Unreadable,   // there, but it could not be opened or read: nothing is known of its bytes
    Unavailable,  // no memory or no user folder: nothing about the file is known
};

// The names damaged copies are kept under: the file's own name with ".bak", then ".bak.1",
// ".bak.2" and so on; `number` 0 is ".bak".
[[nodiscard]] std::string DamagedFileBackupPath(const std::string& path, unsigned number = 0);

// Moves a damaged file to the first backup name that is free, so that no older copy is lost.
// The name it took goes to `keptAs` (may be null). False when it could not be moved (the file
// then stays where it is).
[[nodiscard]] bool KeepDamagedFileBeside(const std::string& path, std::string* keptAs = nullptr);

// Start-up's answer to a read: true when the defaults may be written over the path (the file
// is missing, or was damaged and has been moved aside). A file that could not be read, or a
// damaged one that could not be moved, is held instead: nothing writes it for the rest of the run.
[[nodiscard]] bool MayWriteDefaults(UserFileRead result, const std::string& path, std::string* keptAs = nullptr);

// Files that start-up found but could not use, and left as they are.
void HoldUserFile(const std::string& path);
[[nodiscard]] bool IsUserFileHeld(const std::string& path);
// Forgets every hold (a new run; tests).
void ReleaseUserFileHolds();

// Why a user file's content was replaced by its defaults at start-up.
struct UserFileNotice {
    std::string path;
    UserFileRead read = UserFileRead::Damaged;
    std::string keptAs;  // where the damaged copy went; empty when the file stayed in place
};
// The one line that tells of it: on standard error at once, and for the flow that shows it.
[[nodiscard]] std::string UserFileNoticeText(const UserFileNotice& notice);
// Writes the line on standard error and keeps the notice for the flow.
void ReportUserFileReset(const UserFileNotice& notice);
// The notices kept since the last call, oldest first; the list is empty afterwards.
[[nodiscard]] std::vector<UserFileNotice> TakeUserFileNotices();

// Start-up's handling of one file after its read: true when play can go on (the file was read,
// the defaults were written in its place, or the defaults stand in memory for a file that is
// held). `writeDefaults` writes the defaults over the path.
[[nodiscard]] bool SettleUserFileAtStartUp(UserFileRead read, const std::string& path, bool (*writeDefaults)());

// Removes what killed saves left in the user folder: the temporary files of the system data,
// the editor data and every save slot whose writer no longer runs. Our own files are not touched.
void RemoveStaleUserFileTemporaries();

// A zeroed image of a file, from the game heap (16-byte aligned), given back when it leaves
// scope. Get() is null when the heap had no room.
class HeapImage {
public:
    explicit HeapImage(std::size_t size);
    ~HeapImage();
    HeapImage(const HeapImage&) = delete;
    HeapImage& operator=(const HeapImage&) = delete;
    [[nodiscard]] std::uint8_t* Get() const { return bytes_; }

private:
    std::uint8_t* bytes_;
};

// Reads exactly `size` bytes from the start of the file into the image. Missing when there is
// no file, Unreadable when it cannot be opened or a read fails, Damaged when it holds fewer bytes.
[[nodiscard]] UserFileRead ReadFileImage(const std::string& path, std::uint8_t* image, std::uint32_t size);
