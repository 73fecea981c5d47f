// The user folders under the documents folder. Paths are joined with '/'; the folder names are
// plain ASCII, so nothing here needs the code page.
#include <filesystem>
#include <string>
#include <system_error>

#include "app/application.h"
#include "platform/folders.h"

namespace {

// Makes the folder with every missing parent; true when it is a folder afterwards.
bool MakeFolder(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return true;
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

}  // namespace

bool GetUserDataFolder(std::string& folder) {
    const std::string documents = platform::DocumentsFolder();
    if (documents.empty() || !MakeFolder(documents)) return false;
    folder = documents + "/" + platform::kUserFolderName;
    return true;
}

bool GetRegisteredOfficerFolder(std::string& folder) {
    std::string user;
    if (!GetUserDataFolder(user)) return false;
    folder = user + "/" + platform::kRegisteredOfficerFolderName;
    return true;
}

bool CreateUserDataFolder() {
    std::string folder;
    return GetUserDataFolder(folder) && MakeFolder(folder);
}

bool CreateUserDataSubfolder(const char* name) {
    if (name == nullptr || *name == '\0') return false;
    const std::string part(name);
    if (part.find('/') != std::string::npos || part == "." || part == "..") return false;
    std::string folder;
    if (!GetUserDataFolder(folder) || !MakeFolder(folder)) return false;
    return MakeFolder(folder + "/" + part);
}
