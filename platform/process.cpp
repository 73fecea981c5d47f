/*
 * Finds the executable's folder and turns end signals into a flag. The handler does nothing but
 * set a lock-free atomic, and TakeEndSignal reads and clears it in ordinary code. Installing saves
 * the previous signal actions, which removal puts back.
 */
#include "platform/process.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstddef>

namespace platform {
namespace {

std::atomic<bool> g_endSignal{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the mark is set from a signal handler");

constexpr int kEndSignals[] = {SIGINT, SIGTERM};
struct sigaction g_previous[std::size(kEndSignals)];
bool g_installed = false;

extern "C" void OnEndSignal(int) { g_endSignal.store(true, std::memory_order_relaxed); }

}  // namespace

std::string ExecutableFolder() {
    std::string path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    // readlink cuts a long target without an error, so a result that fills the buffer counts as a
    // failure.
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
    path.resize(static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || path[0] != '/') return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

void InstallEndSignalHandlers() {
    // Installing twice would save OnEndSignal itself as the previous action and lose the real one.
    if (g_installed) return;
    struct sigaction action {};
    action.sa_handler = &OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) (void)::sigaction(kEndSignals[i], &action, &g_previous[i]);
    g_installed = true;
}

void RemoveEndSignalHandlers() {
    if (!g_installed) return;
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) (void)::sigaction(kEndSignals[i], &g_previous[i], nullptr);
    g_installed = false;
}

// One exchange reads and clears, so a signal landing between two separate steps cannot be lost.
bool TakeEndSignal() { return g_endSignal.exchange(false, std::memory_order_relaxed); }

}  // namespace platform
