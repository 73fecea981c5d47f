/*
 * Works out the game's directories from the environment and creates the user folders on request.
 * Home, config and documents folders each try an absolute path from a variable before their
 * fallbacks, and the documents folder also searches user-dirs.dirs inside the config folder.
 * UserFolder builds on that result. Nothing is cached, so a changed environment shows in the next
 * call.
 */
#include "platform/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/file.h"

namespace platform {
namespace {

// Unset, empty and relative values all come back as an empty string.
std::string AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return {};
    return value;
}

// The value of one "NAME=\"...\"" line of the user-dirs file, with $HOME expanded.
std::string UserDirsEntry(const std::string& text, std::string_view name, const std::string& home) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.substr(0, name.size()) != name) continue;
        line.remove_prefix(name.size());
        // The equals sign must follow directly, so a longer name that begins with this one does
        // not match.
        if (line.empty() || line.front() != '=') continue;
        line.remove_prefix(1);
        if (line.size() < 2 || line.front() != '"') continue;
        std::size_t close = line.find('"', 1);
        if (close == std::string_view::npos) continue;
        std::string_view value = line.substr(1, close - 1);
        // Dropping the 5 characters of $HOME keeps the slash: with home /home/a, "$HOME/Docs"
        // becomes /home/a/Docs. Other relative values are passed over.
        if (value == "$HOME" || value.substr(0, 6) == "$HOME/") return home + std::string(value.substr(5));
        if (!value.empty() && value.front() == '/') return std::string(value);
    }
    return {};
}

}  // namespace

std::string HomeFolder() {
    std::string home = AbsoluteEnv("HOME");
    if (!home.empty()) return home;
    // Covers a process started without a usable HOME.
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return "/";
}

std::string ConfigFolder() {
    std::string config = AbsoluteEnv("XDG_CONFIG_HOME");
    if (!config.empty()) return config;
    return JoinPath(HomeFolder(), ".config");
}

std::string RuntimeFolder() { return AbsoluteEnv("XDG_RUNTIME_DIR"); }

std::string DocumentsFolder() {
    std::string docs = AbsoluteEnv("XDG_DOCUMENTS_DIR");
    if (!docs.empty()) return docs;
    const std::string home = HomeFolder();
    std::string text;
    if (ReadWholeFile(JoinPath(ConfigFolder(), "user-dirs.dirs"), text)) {
        docs = UserDirsEntry(text, "XDG_DOCUMENTS_DIR", home);
        // An entry naming the home folder itself means "no documents folder".
        if (!docs.empty() && docs != home && docs != home + "/") return docs;
    }
    return JoinPath(home, "Documents");
}

std::string UserFolder() { return JoinPath(DocumentsFolder(), kUserFolderName); }

bool CreateUserFolders() {
    const std::string user = UserFolder();
    // Stops at the first folder that cannot be created.
    return CreateFolders(user) && CreateFolders(JoinPath(user, kSaveDataFolderName)) &&
           CreateFolders(JoinPath(user, kRegisteredOfficerFolderName));
}

}  // namespace platform
