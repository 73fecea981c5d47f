/*
 * Keeps the officer editor's records in one shared object and moves them to and from a fixed-size
 * image. Saving serializes the live object into a heap image, then writes that image to the file.
 * Reading fills a scratch object from the image and copies it to the live one only after every
 * section succeeded. Both directions share one serialization routine, so the archive's mode
 * decides whether the records are read or written.
 */
#include "data/edit_data.h"

#include "app/application.h"
#include "app/archive.h"
#include "app/game_heap.h"
#include "platform/file.h"
#include "platform/folders.h"

namespace {

constexpr const char* kBushouCustomTag = "BushouCustom";
constexpr const char* kEntryBushouTag = "EntryBushou";

template <class Records>
bool TransferRecords(Records& records, CArchive& archive) {
    for (auto& record : records) {
        // A record's own result can be true after a failed transfer, since CEntryBushou returns
        // only what SerializeExtra gives; the archive's failure state has to be tested as well.
        if (!record.Serialize(archive) || archive.Failed()) return false;
    }
    return true;
}

// A second editor data object from the game heap, cleared, for a read that must not touch the
// live one until it has succeeded.
class ScratchEditData {
public:
    ScratchEditData() : data_(GameNew<EditData>()) {
        if (data_ != nullptr) data_->Clear();
    }
    ~ScratchEditData() { GameDelete(data_); }
    // A copy would free the same object twice.
    ScratchEditData(const ScratchEditData&) = delete;
    ScratchEditData& operator=(const ScratchEditData&) = delete;
    [[nodiscard]] EditData* Get() const { return data_; }

private:
    EditData* data_;
};

}  // namespace

void EditData::Clear() {
    for (std::size_t i = 0; i < customs.size(); ++i) {
        // The id goes in first because the record's Clear keeps an id that is in range.
        customs[i].id = static_cast<std::int16_t>(i);
        customs[i].Clear();
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].id = static_cast<std::int16_t>(CEntryBushou::kFirstRegisteredId + static_cast<int>(i));
        entries[i].Clear();
    }
    for (std::size_t i = 0; i < contentEntries.size(); ++i) {
        contentEntries[i].id = static_cast<std::int16_t>(CEntryBushou::kFirstContentId + static_cast<int>(i));
        contentEntries[i].Clear();
    }
}

CBushouCustom* EditData::GetBushouCustom(int index) {
    if (index < 0 || index >= static_cast<int>(customs.size())) return nullptr;
    return &customs[static_cast<std::size_t>(index)];
}

CEntryBushou* EditData::GetEntryBushou(int officerId) {
    // Id 700 gives slot 0 and 849 gives slot 149; 850 gives 150 and so null.
    const int slot = officerId - CEntryBushou::kFirstRegisteredId;
    if (slot < 0 || slot >= CEntryBushou::kRegisteredCount) return nullptr;
    return &entries[static_cast<std::size_t>(slot)];
}

EditData& GetEditData() {
    // Construction alone leaves the officer entries with id -1; Clear numbers them, and a
    // successful read brings numbered ones from the scratch object.
    static EditData data;
    return data;
}

void ResetEditData() { GetEditData().Clear(); }

bool SerializeEditData(EditData& data, CArchive& archive) {
    AlignArchive(archive);
    if (!TransferSectionTag(archive, kBushouCustomTag) || !TransferRecords(data.customs, archive)) return false;
    AlignArchive(archive);
    if (!TransferSectionTag(archive, kEntryBushouTag) || !TransferRecords(data.entries, archive)) return false;
    AlignArchive(archive);
    return !archive.Failed();
}

bool EditDataPath(std::string& path) {
    std::string folder;
    if (!GetUserDataFolder(folder)) return false;
    path = platform::JoinPath(platform::JoinPath(folder, platform::kSaveDataFolderName), kEditDataFileName);
    return true;
}

bool SaveEditData() {
    HeapImage image(kEditDataSize);
    if (image.Get() == nullptr) return false;
    CArchive archive;
    if (!archive.Open(ArchiveMode::Write, kEditDataSize, image.Get())) return false;
    if (!SerializeEditData(GetEditData(), archive)) return false;
    std::string path;
    // The path and the hold are checked before anything on disk is touched, so a refusal leaves
    // the folder as it was.
    if (!EditDataPath(path) || IsUserFileHeld(path)) return false;
    (void)platform::RemoveStaleTemporaries(path);
    return platform::WriteFileAtomically(path, image.Get(), kEditDataSize);
}

UserFileRead ReadEditDataFile() {
    HeapImage image(kEditDataSize);
    ScratchEditData scratch;
    if (image.Get() == nullptr || scratch.Get() == nullptr) return UserFileRead::Unavailable;
    std::string path;
    if (!EditDataPath(path)) return UserFileRead::Unavailable;
    const UserFileRead read = ReadFileImage(path, image.Get(), kEditDataSize);
    if (read != UserFileRead::Loaded) return read;
    CArchive archive;
    if (!archive.OpenReadOnly(ArchiveMode::Read, kEditDataSize, image.Get())) return UserFileRead::Unavailable;
    if (!SerializeEditData(*scratch.Get(), archive)) return UserFileRead::Damaged;
    EditData& live = GetEditData();
    // Whole records are copied, including the ids that the scratch object's Clear assigned, as an
    // entry's id is not in the file. The additional-content entries are not stored either, so the
    // live ones stay untouched.
    live.customs = scratch.Get()->customs;
    live.entries = scratch.Get()->entries;
    return UserFileRead::Loaded;
}

bool LoadEditData() { return ReadEditDataFile() == UserFileRead::Loaded; }

bool LoadEditDataAtStartUp() {
    const UserFileRead read = ReadEditDataFile();
    std::string path;
    // The path is needed only for settling a read that failed; after a successful one it is passed
    // on empty.
    if (read != UserFileRead::Loaded && !EditDataPath(path)) return false;
    return SettleUserFileAtStartUp(read, path, &SaveEditData);
}
