#include "data/user_data_file.h"

#include <cstring>

#include "app/game_heap.h"
#include "platform/file.h"

std::string DamagedFileBackupPath(const std::string& path) { return path + ".bak"; }

bool KeepDamagedFileBeside(const std::string& path) {
    return platform::RenameFile(path, DamagedFileBackupPath(path));
}

bool MayWriteDefaults(UserFileRead result, const std::string& path) {
    switch (result) {
        case UserFileRead::Missing:
            return true;
        case UserFileRead::Damaged:
            return KeepDamagedFileBeside(path);
        case UserFileRead::Loaded:
        case UserFileRead::Unavailable:
            break;
    }
    return false;
}

HeapImage::HeapImage(std::size_t size) : bytes_(static_cast<std::uint8_t*>(GameHeapAlloc(16, size))) {
    if (bytes_ != nullptr) std::memset(bytes_, 0, size);
}

HeapImage::~HeapImage() { GameHeapFree(bytes_); }

UserFileRead ReadFileImage(const std::string& path, std::uint8_t* image, std::uint32_t size) {
    platform::File file;
    if (!file.Open(path, platform::OpenMode::Read)) {
        return platform::FileExists(path) ? UserFileRead::Damaged : UserFileRead::Missing;
    }
    const bool whole = file.Read(image, size) == static_cast<std::int64_t>(size);
    file.Close();
    return whole ? UserFileRead::Loaded : UserFileRead::Damaged;
}
