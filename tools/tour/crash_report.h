// What the tour says when it crashes: the signal, the screen it was on and the calls that led there,
// on standard error, before the process ends as the signal would have ended it. A crash on a loaded
// test machine is often not seen again at a desk; this report is what is left of it.
#pragma once

namespace tour {

// The name of the screen the tour is on; called from the signal handler, so it must only read.
using CurrentScreenName = const char* (*)();

// Installs the handler for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT (not in the sanitizer builds,
// which report a crash themselves).
void InstallCrashReport(CurrentScreenName current);

}  // namespace tour
