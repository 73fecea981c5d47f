// The game's executable.

#include <cstdio>
#include <string>

#include "app/app_main.h"
#include "app/data_archive.h"
#include "app/static_init.h"
#include "platform/backend.h"
#include "platform/process.h"

int main() {
    // A Ctrl-C or SIGTERM ends the game through its shutdown, once it has started.
    platform::InstallEndSignalHandlers();
    // The data set lies beside the executable, wherever the game is started from.
    const std::string folder = platform::ExecutableFolder();
    SetDataArchiveFolder(folder.empty() ? std::string(".") : folder);
    if (!platform::StartUp()) {
        std::fprintf(stderr, "zorel: the platform layer cannot start\n");
        return 1;
    }
    int result = 0;
    {
        CStaticObjectsScope staticObjects;
        result = AppMain();
    }
    platform::ShutDown();
    platform::RemoveEndSignalHandlers();
    return result;
}
