/*
 * Moves the play options and the play record between memory and one fixed-size scrambled file
 * image. Saving and loading share SerializeSystemData, where the archive's mode sets the
 * direction, so the section order is the same both ways. A save fills a zeroed image, scrambles it
 * and writes it out; a load reads the image, unscrambles it and parses it straight into the live
 * objects.
 */
#include "data/system_data.h"

#include <cstring>

#include "app/application.h"
#include "app/archive.h"
#include "data/environment.h"
#include "data/game.h"
#include "data/play_record.h"
#include "data/rule_hooks.h"
#include "data/scrambler.h"
#include "platform/file.h"

namespace {

constexpr const char* kEnvironmentTag = "Environment";
// The letters without the closing NUL, so the compare looks at the text alone.
constexpr std::size_t kEnvironmentTagLength = 11;
constexpr const char* kPlayRecordTag = "PlayRecord";

// The play-record flag for fifty officers met.
constexpr unsigned kManyMetUnlock = 39;
// Compared with >, so 49 officers met leave the flag alone and the fiftieth sets it.
constexpr int kManyMetCount = 49;
// Officer kinds 0-3 count as officers of the world met.
constexpr std::uint8_t kLastWorldKind = 3;

bool BeginsPlain(const void* image) { return std::memcmp(image, kEnvironmentTag, kEnvironmentTagLength) == 0; }

// Every officer the player's officer knows (and he himself) is marked met; fifty met officers
// of the world unlock a flag.
void RecordMetOfficers(CPlayRecord& record) {
    const CBushou* player = DataPlayerBushou();
    if (player == nullptr) return;
    const CGame& game = GetGameData();
    const int self = static_cast<int>(game.player.bushouId);
    for (int id = 0; id < static_cast<int>(CPlayRecord::kBushouCount); ++id) {
        std::uint8_t& met = record.bushouFlag[static_cast<std::size_t>(id)];
        if (met != 0) continue;
        // Relations are asked only for ids below kRelationCount; an id past that can be marked
        // here only as the player's own officer.
        if (id == self || (id < CBushou::kRelationCount && player->KnowsBushou(id))) met = 1;
    }
    // Counted after the marking pass, so marks made just now and marks kept from earlier games
    // both count.
    int count = 0;
    for (std::size_t id = 0; id < CPlayRecord::kBushouCount; ++id) {
        if (game.bushous[id].kind <= kLastWorldKind && record.bushouFlag[id] != 0) ++count;
    }
    if (count > kManyMetCount) (void)DataSetPlayRecordUnlock(kManyMetUnlock);
}

bool TransferSections(CEnvironment& environment, CPlayRecord& record, CArchive& archive) {
    AlignArchive(archive);
    if (!TransferSectionTag(archive, kEnvironmentTag)) return false;
    if (!environment.SerializePlayConfig(archive)) return false;
    AlignArchive(archive);
    if (!TransferSectionTag(archive, kPlayRecordTag)) return false;
    if (!record.Serialize(archive)) return false;
    AlignArchive(archive);
    // The alignment steps are not checked one by one; the archive's failure state answers for
    // them.
    return !archive.Failed();
}

}  // namespace

CPlayRecord& GetPlayRecord() {
    (void)GetEnvironment();
    static CPlayRecord record;
    return record;
}

void ResetSystemData() {
    CPlayRecord& record = GetPlayRecord();
    GetEnvironment().ResetPlayConfig();
    record.Clear();
}

bool SerializeSystemData(CEnvironment& environment, CArchive& archive) {
    CPlayRecord& record = GetPlayRecord();
    if (TransferSections(environment, record, archive)) return true;
    // A read that stops halfway has already changed some live fields, so both objects are reset
    // rather than left half old and half new.
    environment.ResetPlayConfig();
    record.Clear();
    return false;
}

void ScrambleSystemData(void* image) { ScrambleBytes(image, image != nullptr ? kSystemDataSize : 0); }

bool UnscrambleSystemData(void* image) {
    if (image == nullptr) return false;
    // Tested before unscrambling, because taking the stream off a plain image would garble it.
    if (BeginsPlain(image)) return true;
    UnscrambleBytes(image, kSystemDataSize);
    return BeginsPlain(image);
}

bool SystemDataPath(std::string& path) {
    std::string folder;
    if (!GetUserDataFolder(folder)) return false;
    path = platform::JoinPath(folder, kSystemDataFileName);
    return true;
}

bool SaveSystemData(bool update) {
    // Has to come before serializing, or the new marks would miss this save.
    if (update) RecordMetOfficers(GetPlayRecord());
    HeapImage image(kSystemDataSize);
    if (image.Get() == nullptr) return false;
    CArchive archive;
    if (!archive.Open(ArchiveMode::Write, kSystemDataSize, image.Get())) return false;
    if (!SerializeSystemData(GetEnvironment(), archive)) return false;
    std::string path;
    if (!SystemDataPath(path) || IsUserFileHeld(path)) return false;
    // Works in place on the finished image, so every section must be in it by now.
    ScrambleSystemData(image.Get());
    (void)platform::RemoveStaleTemporaries(path);
    return platform::WriteFileAtomically(path, image.Get(), kSystemDataSize);
}

UserFileRead ReadSystemDataFile() {
    HeapImage image(kSystemDataSize);
    if (image.Get() == nullptr) return UserFileRead::Unavailable;
    std::string path;
    if (!SystemDataPath(path)) return UserFileRead::Unavailable;
    const UserFileRead read = ReadFileImage(path, image.Get(), kSystemDataSize);
    // Up to here the live objects are untouched, so a missing, short or unreadable file changes
    // nothing in memory.
    if (read != UserFileRead::Loaded) return read;
    if (!UnscrambleSystemData(image.Get())) return UserFileRead::Damaged;
    CArchive archive;
    // A failure to open the archive says nothing about the bytes, so it is not called Damaged and
    // start-up does not move the file aside.
    if (!archive.OpenReadOnly(ArchiveMode::Read, kSystemDataSize, image.Get())) return UserFileRead::Unavailable;
    return SerializeSystemData(GetEnvironment(), archive) ? UserFileRead::Loaded : UserFileRead::Damaged;
}

bool LoadSystemData() { return ReadSystemDataFile() == UserFileRead::Loaded; }

bool LoadSystemDataAtStartUp() {
    RemoveStaleUserFileTemporaries();
    const UserFileRead read = ReadSystemDataFile();
    std::string path;
    // After a good read the path stays empty; SettleUserFileAtStartUp returns before using it.
    if (read != UserFileRead::Loaded && !SystemDataPath(path)) return false;
    return SettleUserFileAtStartUp(read, path, [] { return SaveSystemData(false); });
}
