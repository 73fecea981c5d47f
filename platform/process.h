// The running process: the folder of its executable, and the end signals (Ctrl-C in a terminal,
// SIGINT, and the system's SIGTERM) turned into a mark that the program takes when it is ready.
#pragma once

#include <string>

namespace platform {

// The folder holding the running executable (the target of /proc/self/exe, links resolved),
// whatever the current folder is; empty when the system does not tell.
[[nodiscard]] std::string ExecutableFolder();

// From now on SIGINT and SIGTERM only set the end mark (system calls they interrupt restart).
// The handlers that were in place come back with RemoveEndSignalHandlers. A second call while
// installed changes nothing.
void InstallEndSignalHandlers();
void RemoveEndSignalHandlers();
// True once for every end signal (several that came before a take count as one), and clears
// the mark.
[[nodiscard]] bool TakeEndSignal();

}  // namespace platform
