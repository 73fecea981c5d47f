// Opening a web page in the user's browser: the desktop's opener ("xdg-open", looked up in PATH)
// started with the address as its one argument, straight from an argument list and never
// through a shell, so no address can run anything else. The child is reaped in the background.
// Tests swap the spawner for one of their own.
#pragma once

#include <string>

namespace platform {

// The full path of the program that opens web addresses; empty when PATH has none.
[[nodiscard]] std::string FindWebPageOpener();
// Starts the opener with the address; true when the program was started.
[[nodiscard]] bool SpawnWebPageOpener(const std::string& opener, const char* address);

// The two steps of opening a page, for tests to replace (null: the real ones above).
struct WebPageSpawner {
    std::string (*find)() = nullptr;
    bool (*spawn)(const std::string& opener, const char* address) = nullptr;
};
void SetWebPageSpawner(const WebPageSpawner* spawner);

// Finds the opener and starts it with the address (through the installed spawner, if any):
// false when there is no opener or it could not be started.
[[nodiscard]] bool OpenWebPage(const char* address);

}  // namespace platform
