// What reading one of the player's own data files (the system data, the editor data) came to,
// and what start-up does about it: a missing file is written afresh with the defaults, while a
// file that is there but cannot be used is first moved aside, so that no play record or
// registered officer is ever overwritten.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class UserFileRead {
    Loaded,       // read whole and accepted
    Missing,      // no file at the path
    Damaged,      // a file is there, but it cannot be opened, is short or does not parse
    Unavailable,  // no memory or no user folder: nothing about the file is known
};

// The name a damaged file is kept under: its own name with ".bak" added.
[[nodiscard]] std::string DamagedFileBackupPath(const std::string& path);

// Moves a damaged file to its backup name, replacing an older backup. False when it could not
// be moved (the file then stays where it is).
[[nodiscard]] bool KeepDamagedFileBeside(const std::string& path);

// Start-up's answer to a read: true when the defaults may be written over the path (the file
// is missing, or was damaged and has been moved aside).
[[nodiscard]] bool MayWriteDefaults(UserFileRead result, const std::string& path);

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
// no file, Damaged when it cannot be opened or holds fewer bytes.
[[nodiscard]] UserFileRead ReadFileImage(const std::string& path, std::uint8_t* image, std::uint32_t size);
