/*
 * Decides what start-up does with a user file once it has been read, and keeps two lists for the
 * run: held paths and notices. SettleUserFileAtStartUp asks MayWriteDefaults, which may move a
 * damaged file aside or hold it, then reports, then calls the writer it was given. A hold is only
 * an entry in the list: it works because a writer such as SaveSystemData asks IsUserFileHeld
 * first.
 */
#include "data/user_data_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "app/game_heap.h"
#include "data/edit_data.h"
#include "data/save_slot.h"
#include "data/system_data.h"
#include "platform/file.h"

namespace {

// Numbered copies beyond this many are not made: the file then stays where it is.
constexpr unsigned kMaxBackups = 1000;

// Paths are matched as exact strings, so a hold and its later query must spell the path the same
// way.
std::set<std::string>& Holds() {
    static std::set<std::string> holds;
    return holds;
}

std::vector<UserFileNotice>& Notices() {
    static std::vector<UserFileNotice> notices;
    return notices;
}

// Anything at all at the path, a dangling link too.
bool SomethingAt(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    // A name counts as free only when nothing is known to be there; after another error, such as
    // no access, it counts as taken and is passed over.
    return error ? error.value() != ENOENT : std::filesystem::exists(status);
}

}  // namespace

std::string DamagedFileBackupPath(const std::string& path, unsigned number) {
    return number == 0 ? path + ".bak" : path + ".bak." + std::to_string(number);
}

bool KeepDamagedFileBeside(const std::string& path, std::string* keptAs) {
    // With ".bak" and ".bak.1" taken, the file becomes ".bak.2".
    for (unsigned number = 0; number < kMaxBackups; ++number) {
        const std::string backup = DamagedFileBackupPath(path, number);
        if (SomethingAt(backup)) continue;
        if (!platform::RenameFile(path, backup)) return false;
        // Set only after the rename worked, so an empty keptAs tells UserFileNoticeText that the
        // file was not moved.
        if (keptAs != nullptr) *keptAs = backup;
        return true;
    }
    return false;
}

bool MayWriteDefaults(UserFileRead result, const std::string& path, std::string* keptAs) {
    switch (result) {
        case UserFileRead::Missing:
            return true;
        case UserFileRead::Damaged:
            if (KeepDamagedFileBeside(path, keptAs)) return true;
            HoldUserFile(path);
            return false;
        case UserFileRead::Unreadable:
            HoldUserFile(path);
            return false;
        // Loaded needs no defaults and Unavailable tells nothing about the file, so neither writes
        // or holds.
        case UserFileRead::Loaded:
        case UserFileRead::Unavailable:
            break;
    }
    return false;
}

void HoldUserFile(const std::string& path) { Holds().insert(path); }

bool IsUserFileHeld(const std::string& path) { return Holds().count(path) != 0; }

void ReleaseUserFileHolds() { Holds().clear(); }

std::string UserFileNoticeText(const UserFileNotice& notice) {
    std::string text = notice.path;
    // Tested first, because keptAs is empty for an unreadable file too and would pick the wrong
    // line below.
    if (notice.read == UserFileRead::Unreadable) {
        text += " could not be read; it is left as it is, and this run uses the defaults and does not write it";
    } else if (!notice.keptAs.empty()) {
        text += " is damaged; it is kept as " + notice.keptAs + " and the defaults take its place";
    } else {
        text += " is damaged and could not be moved aside; it is left as it is, and this run uses the defaults"
                " and does not write it";
    }
    return text;
}

void ReportUserFileReset(const UserFileNotice& notice) {
    std::fprintf(stderr, "zorel: %s\n", UserFileNoticeText(notice).c_str());
    Notices().push_back(notice);
}

std::vector<UserFileNotice> TakeUserFileNotices() {
    std::vector<UserFileNotice> taken;
    // The swap hands over the whole list and leaves the kept one empty in one step.
    taken.swap(Notices());
    return taken;
}

bool SettleUserFileAtStartUp(UserFileRead read, const std::string& path, bool (*writeDefaults)()) {
    if (read == UserFileRead::Loaded) return true;
    // Without memory or a user folder there is nothing to hold, report or write.
    if (read == UserFileRead::Unavailable) return false;
    UserFileNotice notice{path, read, {}};
    // Runs before the report, since it fills in the backup name that the notice prints, and before
    // the write, since the damaged file must leave the path first.
    const bool mayWrite = MayWriteDefaults(read, path, &notice.keptAs);
    // A missing file, as on a first run, is no loss and gives no notice.
    if (read != UserFileRead::Missing) ReportUserFileReset(notice);
    // A held file keeps its bytes; the defaults stand in memory.
    return mayWrite ? writeDefaults() : true;
}

void RemoveStaleUserFileTemporaries() {
    std::string path;
    if (SystemDataPath(path)) (void)platform::RemoveStaleTemporaries(path);
    if (EditDataPath(path)) (void)platform::RemoveStaleTemporaries(path);
    for (int slot = 0; slot < kSaveSlotCount; ++slot) {
        if (SaveSlotPath(path, slot)) (void)platform::RemoveStaleTemporaries(path);
    }
}

HeapImage::HeapImage(std::size_t size) : bytes_(static_cast<std::uint8_t*>(GameHeapAlloc(16, size))) {
    // The sections need not fill the image; these zeros are what a save leaves after the last one.
    if (bytes_ != nullptr) std::memset(bytes_, 0, size);
}

HeapImage::~HeapImage() { GameHeapFree(bytes_); }

UserFileRead ReadFileImage(const std::string& path, std::uint8_t* image, std::uint32_t size) {
    platform::File file;
    // The reason is taken from errno straight after the failed open, before another call can
    // change it.
    if (!file.Open(path, platform::OpenMode::Read)) {
        // Only a file that is not there is missing; one that is there but will not open (no
        // descriptor left, no access, a folder in its place) says nothing about its bytes.
        return errno == ENOENT ? UserFileRead::Missing : UserFileRead::Unreadable;
    }
    const std::int64_t got = file.Read(image, size);
    file.Close();
    if (got < 0) return UserFileRead::Unreadable;
    // With a size of 4096, a file of 4000 bytes is Damaged; bytes past the size are not looked at.
    return got == static_cast<std::int64_t>(size) ? UserFileRead::Loaded : UserFileRead::Damaged;
}
