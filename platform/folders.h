// The folders the game keeps its files in, after the freedesktop base-directory rules.
#pragma once

#include <string>

namespace platform {

// $HOME, else the password database's home folder.
[[nodiscard]] std::string HomeFolder();
// $XDG_CONFIG_HOME when absolute, else ~/.config.
[[nodiscard]] std::string ConfigFolder();
// $XDG_RUNTIME_DIR when absolute, else empty (callers fall back to /tmp with a per-user folder).
[[nodiscard]] std::string RuntimeFolder();
// The user's documents folder: $XDG_DOCUMENTS_DIR, else the XDG_DOCUMENTS_DIR line of
// the user-dirs file in the config folder, else ~/Documents. It is not created here.
[[nodiscard]] std::string DocumentsFolder();

// The game's folder under the documents folder, and its two subfolders.
inline constexpr const char* kUserFolderName = "VarnHolt/Zorel";
inline constexpr const char* kSaveDataFolderName = "TC_SAVEDATA";
inline constexpr const char* kRegisteredOfficerFolderName = "TC_TPERSON";

// documents/VarnHolt/Zorel.
[[nodiscard]] std::string UserFolder();
// Creates the user folder and its two subfolders with every missing parent.
[[nodiscard]] bool CreateUserFolders();

}  // namespace platform
