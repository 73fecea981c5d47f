/*
 * Writes the report straight to the standard error descriptor through write and
 * backtrace_symbols_fd, neither of which needs the heap, then hands the signal back to its default
 * action.
 */
#include "tools/tour/crash_report.h"

#include <execinfo.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <initializer_list>

namespace tour {
namespace {

// Null until InstallCrashReport sets it; the handler then prints "?" for the screen.
CurrentScreenName g_crashCurrent = nullptr;

void CrashWrite(const char* text) {
    if (text == nullptr) return;
    if (::write(STDERR_FILENO, text, std::strlen(text)) < 0) return;
}

[[maybe_unused]] void CrashHandler(int signal) {
    CrashWrite("zorel_tour: ");
    CrashWrite(strsignal(signal));
    CrashWrite(" on the screen ");
    CrashWrite(g_crashCurrent != nullptr ? g_crashCurrent() : "?");
    CrashWrite("; the calls:\n");
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
    // The signal stays blocked while its handler runs, so the raise below is left pending and ends
    // the process by the default action once the handler returns.
    std::signal(signal, SIG_DFL);
    (void)std::raise(signal);
}

}  // namespace

void InstallCrashReport(CurrentScreenName current) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    (void)current;
#else
    g_crashCurrent = current;
    // The first call loads the unwinder, which must not happen inside the handler.
    void* frame[1];
    (void)::backtrace(frame, 1);
    struct sigaction action {};
    action.sa_handler = &CrashHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) (void)::sigaction(signal, &action, nullptr);
#endif
}

}  // namespace tour
