/*
 * Finds the desktop's opener on PATH and starts it with one address as its argument. Opening a
 * page runs two steps in order, find and then spawn, and an empty path from the first ends the
 * call before the second. Both steps can be replaced through a table held by pointer, and a null
 * table or entry falls back to the real function. A started process is reaped on a detached
 * thread, so the caller never waits for the browser.
 */
#include "platform/web_page.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <thread>

extern char** environ;

namespace platform {

namespace {

constexpr const char* kOpenerName = "xdg-open";

const WebPageSpawner* g_spawner = nullptr;

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string FindWebPageOpener() {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return {};
    std::string_view rest(path);
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        // The last entry has no colon after it; substr(0, npos) then takes the whole rest.
        const std::string_view folder = rest.substr(0, colon);
        // An empty entry (or a relative one) would name the current folder: never searched.
        if (!folder.empty() && folder.front() == '/') {
            std::string candidate(folder);
            candidate += '/';
            candidate += kOpenerName;
            if (IsExecutableFile(candidate)) return candidate;
        }
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return {};
}

bool SpawnWebPageOpener(const std::string& opener, const char* address) {
    if (opener.empty() || address == nullptr || address[0] == '\0') return false;
    // posix_spawnp takes non-const char pointers, so the const inputs are copied into strings of
    // our own.
    std::string program = opener;
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, opener.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // The opener hands the page to the browser and ends; nobody waits for it but this thread.
    std::thread([child] {
        int status = 0;
        // A signal may interrupt the wait, so it is repeated until the child is reaped and leaves
        // no zombie.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

// Only the pointer is kept: the table must outlive its use, or be reset with null.
void SetWebPageSpawner(const WebPageSpawner* spawner) { g_spawner = spawner; }

bool OpenWebPage(const char* address) {
    auto find = g_spawner != nullptr && g_spawner->find != nullptr ? g_spawner->find : &FindWebPageOpener;
    auto spawn = g_spawner != nullptr && g_spawner->spawn != nullptr ? g_spawner->spawn : &SpawnWebPageOpener;
    const std::string opener = find();
    if (opener.empty()) return false;
    return spawn(opener, address);
}

}  // namespace platform
